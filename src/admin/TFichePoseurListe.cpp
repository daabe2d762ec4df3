#include "admin/TFichePoseurListe.h"

#include "ui_TFichePoseurListe.h"

#include "catalogue/ConfigurationHote.h"

#include <QTreeWidgetItem>

TFichePoseurListe::TFichePoseurListe(TDMPose &dm, QWidget *parent)
    : TFicheListe(dm, parent)
    , ui(std::make_unique<Ui::TFichePoseurListe>())
{
    ui->setupUi(this);
    Brancher(ui->lvListe, {nullptr, nullptr, nullptr, ui->btnCategorieSupprimer, ui->btnFermer},
             {TDesignation::Masculin(QStringLiteral("poseur")),
              SuppressionPoseur(),
              /* premiereSelectionnee */ false,
              /* triee */ false,
              {60, 200, 170, 130, 55, 160, 120, 120}});
}

TFichePoseurListe::~TFichePoseurListe() = default;

QVector<TLigneListe> TFichePoseurListe::LireLignes()
{
    return LignesPoseurs(m_dm);
}

QString TFichePoseurListe::ComplementSuppression(const QTreeWidgetItem &ligne) const
{
    // The first column is the installer's code, by which the start finds him in the host's file.
    if (!CodesPoseursConfiguration(fichierConfiguration).contains(ligne.text(0)))
        return QString();
    return QStringLiteral("Ce poseur figure dans la configuration du logiciel de devis : il sera "
                          "recréé au prochain démarrage, sans ses tarifs.");
}
