#include "admin/TFichePoseListe.h"

#include "ui_TFichePoseListe.h"

#include "admin/TFichePose.h"
#include "platform/Interactions.h"

TFichePoseListe::TFichePoseListe(TDMPose &dm, QWidget *parent)
    : TFicheListe(dm, parent)
    , ui(std::make_unique<Ui::TFichePoseListe>())
{
    ui->setupUi(this);
    Brancher(ui->lvListe,
             {ui->btnCategorieAjouter, nullptr, ui->btnCategorieModifier, ui->btnCategorieSupprimer,
              ui->btnFermer},
             {TDesignation::Feminin(QStringLiteral("pose")),
              {QStringLiteral("Pose"), QStringLiteral("IdPose"), {}},
              /* premiereSelectionnee */ true,
              /* triee */ false,
              {300, 80, 180}});
}

TFichePoseListe::~TFichePoseListe() = default;

QVector<TLigneListe> TFichePoseListe::LireLignes()
{
    return LignesPoses(m_dm);
}

// The list has no "Dupliquer": an installation type is never duplicated.
void TFichePoseListe::OuvrirEditeur(const QString &identifiant, bool)
{
    TFichePose editeur(m_dm, this);
    editeur.SetIdPose(identifiant);
    ExecuterModal(editeur);
}
