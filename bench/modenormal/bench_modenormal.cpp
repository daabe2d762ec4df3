// Times the pricing screen's jobs on quotes as estimators open them, against a catalogue that
// served for years (the large catalogue of the tariff choice benchmark, with the products of the
// quotes and their hardware), on each catalogue engine:
// - the first activation (reading the exchange file, pre-filling the tariff lines, red marks,
//   totals) of 300 items of 1 to 5 lines, with 300 and with 10 different host codes;
// - the price refresh of 300 items of 3 lines with 2 hardware lines each;
// - the hardware dialog opened on 100 lines, every line's red mark looked up.
//   bench_modenormal [--sqlite | --postgresql] [postgresql://...]

#include "CatalogueVolumineux.h"
#include "Moteurs.h"

#include "catalogue/TDMPose.h"
#include "model/TMenuiseries.h"
#include "model/TPoseMenuiserie.h"
#include "model/TQuincailleries.h"
#include "platform/DossierProgramme.h"
#include "platform/Interactions.h"
#include "platform/TexteWindows.h"
#include "pricing/CalculsDevis.h"
#include "pricing/ControleurDevis.h"
#include "pricing/TFicheModeNormal.h"
#include "pricing/TFicheQuincaillerieDetail.h"

#include "ui_TFicheQuincaillerieDetail.h"

#include <QApplication>
#include <QDialog>
#include <QTableWidget>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
constexpr int nbMenuiseries = 300;
constexpr int repetitions = 7;

// The user of the benchmark says yes to every question; a message or an error box stops it.
class Approbateur : public Interactions {
public:
    void afficherMessage(const QString &texte) override { arreter(texte); }
    bool confirmer(const QString &, TParDefaut) override { return true; }
    bool questionOuiNon(const QString &, TParDefaut) override { return true; }
    TReponse questionOuiNonAnnuler(const QString &) override { return TReponse::Oui; }
    void afficherErreur(const QString &texte) override { arreter(texte); }
    // The refresh's differences are applied as shown; any other dialog is closed.
    int executerModal(QDialog &dialogue) override
    {
        return qstrcmp(dialogue.metaObject()->className(), "TFicheActualisationTarifs") == 0
                   ? QDialog::Accepted
                   : QDialog::Rejected;
    }
    QString choisirFichierOuvrir(QWidget *, const ChoixFichier &) override { return {}; }
    QString choisirFichierEnregistrer(QWidget *, const ChoixFichier &) override { return {}; }

private:
    [[noreturn]] static void arreter(const QString &texte)
    {
        std::fprintf(stderr, "unexpected: %s\n", qPrintable(texte));
        std::exit(1);
    }
};

std::unique_ptr<TFicheModeNormal> ouvrir(TDMPose &dm, const QString &fichier)
{
    auto ecran = std::make_unique<TFicheModeNormal>(dm);
    ecran->SetFichierRecuperation(fichier);
    return ecran;
}

void mesurer(const TParametresCatalogue &parametres, const QString &moteur, const QString &dossier,
             TBilan &bilan)
{
    TDMPose dm;
    CreerCatalogueVolumineux(dm, parametres);
    AjouterProduitsDevis(dm);
    dm.rxTva.Insert(3, QStringLiteral("TVA 20 %"), 20);

    std::unique_ptr<TFicheModeNormal> ecran;
    for (const int nbCodes : {NbCodesDevis, 10}) {
        const QString fichier = dossier + QStringLiteral("/devis%1.xml").arg(nbCodes);
        EcrireFichier(fichier, DevisHote(nbMenuiseries, nbCodes));
        const QString nom = QStringLiteral("first activation, %1 items, %2 host codes")
                                .arg(nbMenuiseries)
                                .arg(nbCodes);
        const double mediane = MesurerApres(
            qPrintable(nom), repetitions, [&] { ecran.reset(); },
            [&] {
                ecran = ouvrir(dm, fichier);
                ecran->FormActivate();
            });
        std::printf("    %d items, %d pre-filled lines\n", ecran->Menuiseries().Count(),
                    ecran->Menuiseries().NbTarifs());
        bilan.Duree(nom, moteur, mediane, nbCodes == NbCodesDevis ? 150 : 50);
    }
    Mesurer("  AfficherTotaux", 20, [&] { ecran->AfficherTotaux(); });
    Mesurer("  CalculerTotauxDevis", 20, [&] {
        CalculerTotauxDevis(ecran->PoseDevis(), ecran->Menuiseries(),
                            ecran->QuincailleriesGlobales());
    });

    const QString chiffre = dossier + QStringLiteral("/chiffre.xml");
    EcrireFichier(chiffre, DevisChiffre(nbMenuiseries));
    Approbateur approbateur;
    installerInteractions(&approbateur);
    const QString refresh =
        QStringLiteral("price refresh, %1 items x 3 lines x 2 hardware lines").arg(nbMenuiseries);
    const double actualisation = MesurerApres(
        qPrintable(refresh), repetitions,
        [&] {
            ecran = ouvrir(dm, chiffre);
            ecran->FormActivate();
        },
        [&] { ecran->btnActualiserClick(); });
    bilan.Duree(refresh, moteur, actualisation, 100);
    // What makes the refresh undoable: the whole quote kept before and after it.
    Mesurer("  whole quote kept for undo", 20,
            [&] { ecran->Controleur().Capturer(TPortee::Tout); });
    const QString annulation = QStringLiteral("price refresh undone, %1 items").arg(nbMenuiseries);
    const double annulee = MesurerApres(
        qPrintable(annulation), repetitions,
        [&] {
            ecran = ouvrir(dm, chiffre);
            ecran->FormActivate();
            ecran->btnActualiserClick();
        },
        [&] { ecran->btnAnnulerClick(); });
    std::printf("    %d step undone\n",
                ecran->Controleur().Pile().count() - ecran->Controleur().Pile().index());
    bilan.Duree(annulation, moteur, annulee, 100);
    ecran.reset();

    TMenuiserie fenetre;
    RemplirFenetre(fenetre, 1);
    TQuincailleries lignes;
    RemplirQuincailleriesDevis(lignes, 100);
    int rouges = 0;
    const QString dialogue = QStringLiteral("hardware dialog opened on 100 lines, red marks");
    const double ouverture = Mesurer(qPrintable(dialogue), repetitions, [&] {
        TFicheQuincaillerieDetail detail(dm);
        detail.SetMenuiseries(TMenuiseriesCotees{&fenetre});
        detail.SetQuincailleries(lignes);
        detail.show();
        detail.ui->sgListe->viewport()->grab();
        // As the user scrolls down the list, every line is painted.
        rouges = 0;
        for (int r = 0; r < lignes.Count(); ++r)
            rouges += detail.LigneEnRouge(r) ? 1 : 0;
        detail.hide();
    });
    std::printf("    %d lines, %d in red\n", lignes.Count(), rouges);
    bilan.Duree(dialogue, moteur, ouverture, 50);
    installerInteractions(nullptr);
}
} // namespace

int main(int argc, char **argv)
{
    PreparerEnvironnement();
    QApplication application(argc, argv);
    TMoteursBench moteurs(argc, argv);
    DefinirDossierProgramme(moteurs.Dossier());
    moteurs.MesurerSurChacun(
        QStringLiteral("bench_modenormal"),
        [&](const TParametresCatalogue &parametres, const QString &moteur, TBilan &bilan) {
            mesurer(parametres, moteur, moteurs.Dossier(), bilan);
        });
    return 0;
}
