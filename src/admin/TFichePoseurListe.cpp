/*
 * Lists the installers with their address, Siret and RGE columns, first ordered by name; only
 * deletion and closing are offered. The deletion's question gains a warning when the host's
 * configuration file, set through SetFichierConfiguration, still names the installer by his code.
 */
#include "admin/TFichePoseurListe.h"

#include "ui_TFichePoseurListe.h"

#include "catalogue/ConfigurationHote.h"


TFichePoseurListe::TFichePoseurListe(TDMPose &dm, QWidget *parent)
    : TFicheListe(dm, parent)
    , ui(std::make_unique<Ui::TFichePoseurListe>())
{
    ui->setupUi(this);
    QVector<TColonne> colonnes;
    for (const char *titre : {"Code", "Nom", "Rue1", "Rue2", "Cp", "Ville", "Siret", "RGE"})
        colonnes.append({QString::fromLatin1(titre)});
    Brancher({ui->lvListe, ui->edtRecherche, ui->lblCompte},
             {nullptr, nullptr, nullptr, ui->btnCategorieSupprimer, ui->btnFermer},
             {TDesignation::Masculin(QStringLiteral("poseur")),
              SuppressionPoseur(),
              /* premiereSelectionnee */ false,
              colonnes,
              /* by name */ 1,
              {60, 200, 170, 130, 55, 160, 120, 120}});
}

TFichePoseurListe::~TFichePoseurListe() = default;

QVector<TLigneListe> TFichePoseurListe::LireLignes()
{
    return LignesPoseurs(m_dm);
}

QString TFichePoseurListe::ComplementSuppression(const TLigneListe &ligne) const
{
    // The first column is the installer's code, by which the start finds him in the host's file.
    if (!CodesPoseursConfiguration(fichierConfiguration).contains(ligne.cellules.value(0)))
        return QString();
    // E.g. an installer whose code the configuration still lists is deleted here with his tariffs,
    // then comes back at the next start without them, hence the warning.
    return QStringLiteral("Ce poseur figure dans la configuration du logiciel de devis : il sera "
                          "recréé au prochain démarrage, sans ses tarifs.");
}
