#include "admin/TFichePoseurListe.h"

#include "ui_TFichePoseurListe.h"

TFichePoseurListe::TFichePoseurListe(TDMPose &dm, QWidget *parent)
    : TFicheListe(dm, parent)
    , ui(std::make_unique<Ui::TFichePoseurListe>())
{
    ui->setupUi(this);
    Brancher(ui->lvListe, {nullptr, nullptr, nullptr, ui->btnCategorieSupprimer, ui->btnFermer},
             {TDesignation::Masculin(QStringLiteral("poseur")),
              {QStringLiteral("Poseur"), QStringLiteral("IdPoseur"), {}},
              /* premiereSelectionnee */ false,
              /* triee */ false,
              {60, 200, 170, 130, 55, 160, 120, 120}});
}

TFichePoseurListe::~TFichePoseurListe() = default;

QVector<TLigneListe> TFichePoseurListe::LireLignes()
{
    return LignesPoseurs(m_dm);
}
