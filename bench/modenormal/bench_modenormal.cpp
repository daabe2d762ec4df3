// Times the pricing screen's first activation (reading the exchange file and pre-filling the
// tariff lines) and its quote totals, for a quote of 300 items with host codes against the large
// catalogue of the tariff choice benchmark.

#include "CatalogueVolumineux.h"

#include "catalogue/TDMPose.h"
#include "exchange/LectureEchange.h"
#include "model/TMenuiseries.h"
#include "model/TPoseMenuiserie.h"
#include "model/TQuincailleries.h"
#include "platform/DossierProgramme.h"
#include "platform/TexteWindows.h"
#include "pricing/CalculsDevis.h"
#include "pricing/TFicheModeNormal.h"

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>

#include <cstdio>

namespace {
constexpr int nbMenuiseries = 300;
constexpr int repetitions = 3;

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));

    QTemporaryDir dossier;
    DefinirDossierProgramme(dossier.path());
    TDMPose dm;
    CreerCatalogueVolumineux(dm, CheminCatalogue());
    dm.rxTva.Insert(3, QStringLiteral("TVA 20 %"), 20);
    const QString fichier = dossier.filePath(QStringLiteral("devis.xml"));
    EcrireFichierTexte(fichier, DevisCatalogueVolumineux(nbMenuiseries));

    int lignes = 0;
    Mesurer("reading and pre-filling, without window", repetitions, [&] {
        TPoseLivraison pose;
        TQuincailleries globales(TQuincailleries::TauxTvaQuincaillerie);
        TMenuiseries menuiseries;
        TLectureEchange lecture;
        LireFichierEchange(fichier, DossierArchives() + QStringLiteral("bench"), pose, globales,
                           menuiseries, lecture);
        PreRemplirTarifs(dm, pose, menuiseries);
        lignes = menuiseries.NbTarifs();
    });
    std::printf("    %d items, %d pre-filled lines\n", nbMenuiseries, lignes);

    std::unique_ptr<TFicheModeNormal> fiche;
    Mesurer("first activation of the pricing screen", repetitions, [&] {
        fiche = std::make_unique<TFicheModeNormal>(dm);
        fiche->SetFichierRecuperation(fichier);
        fiche->FormActivate();
    });
    Mesurer("AfficherTotaux", 20, [&] { fiche->AfficherTotaux(); });
    Mesurer("CalculerTotauxDevis", 20, [&] {
        CalculerTotauxDevis(fiche->PoseDevis(), fiche->Menuiseries(),
                            fiche->QuincailleriesGlobales());
    });
    fiche.reset();
    dm.Orvane.Close();
    return 0;
}
