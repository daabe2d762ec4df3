// Times the price refresh of a priced quote of 300 items of many products, 1 to 5 lines an item
// (900 lines) with 2 hardware lines each, one line in four and one article in five out of date,
// against the large catalogue of the other benchmarks, on each catalogue engine:
// - the refresh applied at once (ActualiserPrix), as "Actualiser les tarifs" did;
// - its preview: the differences listed, then the same with the window "Actualisation des
//   tarifs" opened and painted;
// - the check of the quote before "Valider".
//   bench_actualisation [--sqlite | --postgresql] [postgresql://...]

#include "CatalogueVolumineux.h"
#include "Moteurs.h"

#include "catalogue/TDMPose.h"
#include "exchange/LectureEchange.h"
#include "model/TMenuiseries.h"
#include "model/TPoseMenuiserie.h"
#include "model/TQuincailleries.h"
#include "platform/DossierProgramme.h"
#include "platform/TexteWindows.h"
#include "pricing/ActualisationTarifs.h"
#include "pricing/CommandesDevis.h"
#include "pricing/TFicheActualisationTarifs.h"
#include "pricing/VerificationDevis.h"

#include "ui_TFicheActualisationTarifs.h"

#include <QApplication>

#include <cstdio>
#include <memory>

namespace {
constexpr int nbMenuiseries = 300;
constexpr int repetitions = 7;

struct Devis {
    TPoseLivraison pose;
    TMenuiseries menuiseries;
    TQuincailleries globales;
};

std::unique_ptr<Devis> lire(const QString &fichier)
{
    auto devis = std::make_unique<Devis>();
    TLectureEchange lecture;
    LireFichierEchange(fichier, fichier + QStringLiteral(".archive"), devis->pose, devis->globales,
                       devis->menuiseries, lecture);
    return devis;
}

void mesurer(const TParametresCatalogue &parametres, const QString &moteur, const QString &dossier,
             TBilan &bilan)
{
    TDMPose dm;
    CreerCatalogueVolumineux(dm, parametres);
    AjouterProduitsDevis(dm);
    const QString fichier = dossier + QStringLiteral("/chiffre.xml");
    EcrireFichier(fichier, DevisChiffre(nbMenuiseries, true));
    std::unique_ptr<Devis> devis = lire(fichier);
    std::printf("    %d items, %d lines\n", devis->menuiseries.Count(),
                devis->menuiseries.NbTarifs());

    const QString nom = QStringLiteral("%1 items, 1 to 5 lines: ").arg(nbMenuiseries);
    const QString direct = nom + QStringLiteral("refresh applied at once");
    bilan.Duree(direct, moteur,
                MesurerApres(
                    qPrintable(direct), repetitions, [&] { devis = lire(fichier); },
                    [&] { ActualiserPrix(dm, devis->menuiseries, devis->globales); }),
                100);

    devis = lire(fichier);
    QVector<TDifference> differences;
    const QString liste = nom + QStringLiteral("differences listed");
    bilan.Duree(
        liste, moteur,
        Mesurer(qPrintable(liste), repetitions,
                [&] { differences = ListerDifferences(dm, devis->menuiseries, devis->globales); }),
        100);
    std::printf("    %lld differences\n", qlonglong(differences.size()));

    const QString apercu = nom + QStringLiteral("differences listed and window opened");
    bilan.Duree(apercu, moteur,
                Mesurer(qPrintable(apercu), repetitions,
                        [&] {
                            TFicheActualisationTarifs fiche(
                                ListerDifferences(dm, devis->menuiseries, devis->globales),
                                devis->pose, devis->menuiseries, devis->globales);
                            fiche.show();
                            fiche.grab();
                            fiche.hide();
                        }),
                200);

    // Ticking a row works the totals out again on the whole quote.
    TFicheActualisationTarifs fiche(differences, devis->pose, devis->menuiseries, devis->globales);
    int rangee = 0;
    Mesurer("  a row unticked, totals again", 20, [&] {
        fiche.Modele().Cocher(rangee, !fiche.Modele().Cochee(rangee));
        rangee = (rangee + 1) % int(differences.size());
    });

    const QString verification = nom + QStringLiteral("check before Valider");
    int constats = 0;
    bilan.Duree(
        verification, moteur,
        Mesurer(qPrintable(verification), repetitions,
                [&] { constats = int(VerifierDevis(dm, devis->menuiseries, 15.0).size()); }),
        100);
    std::printf("    %d findings\n", constats);
}
} // namespace

int main(int argc, char **argv)
{
    PreparerEnvironnement();
    QApplication application(argc, argv);
    TMoteursBench moteurs(argc, argv);
    DefinirDossierProgramme(moteurs.Dossier());
    moteurs.MesurerSurChacun(
        QStringLiteral("bench_actualisation"),
        [&](const TParametresCatalogue &parametres, const QString &moteur, TBilan &bilan) {
            mesurer(parametres, moteur, moteurs.Dossier(), bilan);
        });
    return 0;
}
