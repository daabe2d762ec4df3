/*
 * Drives the normal-mode quote screen, TFicheModeNormal, through Qt Test slots. Each case builds a
 * throwaway demo catalogue and writes or copies an exchange file into its folder. It then opens
 * the screen on that file and checks the lines, VAT, delivery prices, totals and what "Valider"
 * writes or refuses. One scripted user object stands in for every person at the keyboard: the type
 * choice, yes/no answers and dialog handling are queued on it before the action that triggers
 * them, and its messages are read back afterwards. Written files are compared byte for byte with a
 * snapshot taken before opening, or read back through DevisRelu, and the archives folder is listed
 * to see what "Valider" left there.
 */
#include "Capture.h"
#include "CatalogueTemporaire.h"
#include "DevisDeTest.h"
#include "EcranDeTest.h"
#include "TestMain.h"
#include "UtilisateurScripte.h"

#include "exchange/LectureEchange.h"
#include "model/TMenuiseries.h"
#include "model/TPoseMenuiserie.h"
#include "model/TQuincailleries.h"
#include "model/TTarif.h"
#include "platform/DossierProgramme.h"
#include "platform/Erreurs.h"
#include "platform/Gestionnaire.h"
#include "platform/Nombres.h"
#include "platform/TexteWindows.h"
#include "pricing/CalculsDevis.h"
#include "pricing/TFicheModeNormal.h"
#include "pricing/TFichePoseChoix.h"

#include "ui_TFicheModeNormal.h"
#include "ui_TFichePoseChoix.h"
#include "ui_TFichePoseurChoix.h"
#include "ui_TFicheTarifChoix.h"

#include <QDir>
#include <QSignalSpy>

namespace {
// An exchange file written by "Valider", read again.
struct DevisRelu {
    // Reads the exchange file straight into the four members below, passing the catalogue folder
    // with "relu" appended as the call's second argument. A test can then compare what "Valider"
    // wrote with what the screen held before it closed.
    DevisRelu(CatalogueTemporaire &c, const QString &fichier)
    {
        LireFichierEchange(fichier, c.dossier() + QStringLiteral("relu"), pose, globales,
                           menuiseries, lecture);
    }
    TPoseLivraison pose;
    TQuincailleries globales{20};
    TMenuiseries menuiseries;
    // Its complete flag is checked after reading a validated file, to prove that the whole file
    // parsed back.
    TLectureEchange lecture;
};
} // namespace

// Each private slot is one Qt Test case, and a slot ending in _data feeds the rows of the slot
// with the same name minus the suffix. The UtilisateurScripte member lives for the whole run and
// is shared by every case, so it is reset in init before each case and verified in cleanup after
// it.
class TestModeNormal : public QObject {
    Q_OBJECT
private slots:
    // Clears the answers and recorded messages that the previous case left on the shared scripted
    // user.
    void init() { utilisateur.reinitialiser(); }
    void cleanup() { VERIFIER_UTILISATEUR(utilisateur); }

    void devisDemoSansPoseDemandeLaPoseEtPreRemplit();
    void devisAvecLignesNonPreRempli();
    void lignesProposeesAvecLaTvaDeLeurPose_data();
    void lignesProposeesAvecLaTvaDeLeurPose();
    void ligneSansTva();
    void navigationEtMode();
    void lignesEnRouge();
    void tvaDeLaLivraisonToujoursAVingtPourCent();
    void livraisonDecocheeDecocheLesAutres();
    void prixDeLivraisonIncorrect_data();
    void prixDeLivraisonIncorrect();
    void prixDeLivraisonTapeAvantValider();
    void deuxPrixDeLivraisonTapesAvantValider();
    void changerLaPoseDuDevisRemplaceCelleDeChaqueMenuiserie();
    void prixDeLivraisonSaisiGardeSiLUtilisateurLeVeut_data();
    void prixDeLivraisonSaisiGardeSiLUtilisateurLeVeut();
    void validerEcritLeDevisEtLesDeuxArchives();
    void fermerSansValiderNEcritRien();
    void lectureInterrompueRefuseDEcrire();
    void echapNeFermePasLEcran();
    void fermerApresModificationDemande();
    void totauxApresChangementDePose();
    void menuiserieSansQuantiteLisible();
    void montantsHorsLimitesRefuses_data();
    void montantsHorsLimitesRefuses();

private:
    // Returns the screen already opened on the file. Any choice the opening may ask for, such as
    // the installation type of a quote without one, must be queued on the scripted user before
    // this call.
    std::unique_ptr<TFicheModeNormal> ouvrir(CatalogueTemporaire &c, const QString &fichier)
    {
        return OuvrirEcran(c, fichier);
    }
    // Queues, by its label, the installation type that the scripted user will pick in the next
    // type-choice dialog.
    void choisirPose(const QString &libelle) { ChoisirPose(utilisateur, libelle); }

    UtilisateurScripte utilisateur;
};

void TestModeNormal::devisDemoSansPoseDemandeLaPoseEtPreRemplit()
{
    // The sample quote is copied into the temporary folder so that the opening and any later
    // writing never touch the shipped example.
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    QFile::copy(CheminExemple(QStringLiteral("devis.xml")),
                c.dossier() + QStringLiteral("devis.xml"));
    // The sample has no installation type, so opening it brings up the choice dialog. That is why
    // "Pose en neuf" is queued before ouvrir and not after it.
    choisirPose(QStringLiteral("Pose en neuf"));
    auto fiche = ouvrir(c, c.dossier() + QStringLiteral("devis.xml"));
    // The id is looked up in the demo catalogue rather than written into the test, so the check
    // follows whatever ids the catalogue was built with.
    const QString idPose =
        c.valeur(QStringLiteral("SELECT IdPose FROM Pose WHERE Libelle = 'Pose en neuf'"));

    QCOMPARE(fiche->PoseDevis().id(), idPose);
    QCOMPARE(fiche->ui->lvPose->item(0)->text(), QStringLiteral("Pose en neuf"));
    QCOMPARE(fiche->PoseDevis().tva().valeur(), 20.0);
    QCOMPARE(NbRangees(*fiche->ui->lvListe), fiche->Menuiseries().Count());
    // Column 2 of the first row shows 1350, the size on which the category choice checked further
    // down rests.
    QCOMPARE(TexteRangee(*fiche->ui->lvListe, 0, 2), QStringLiteral("1350"));
    // Every item and every pre-filled line takes the chosen installation type and its VAT, and
    // every line is the general tariff of a category of the item's host code.
    for (const TMenuiserie &m : fiche->Menuiseries()) {
        QCOMPARE(m.pose().id(), idPose);
        QVERIFY2(m.tarifs().Count() >= 1, qPrintable(m.libelle()));
        for (const TTarif &t : m.tarifs()) {
            // VAT type 3 is the type carried by "Pose en neuf", the same 20 % as checked on the
            // quote's type above.
            QCOMPARE(t.tva().type_tva(), 3);
            // Both sides go through FormatMontant, so the comparison is made at two decimals.
            // prixGeneral returns the catalogue text with a decimal point, which is turned into a
            // comma so that StrToFloat reads it in the French form.
            QCOMPARE(FormatMontant(t.prix()),
                     FormatMontant(StrToFloat(prixGeneral(c, t.id()).replace(u'.', u','))));
            // A pre-filled line copies the quote's export code, includes hardware and has no
            // installer yet. Validating such a line later raises the "Pas de poseur" finding.
            QCOMPARE(t.code_export(), fiche->PoseDevis().code_export());
            QVERIFY(t.quincaillerie_incluse());
            QVERIFY(t.poseur_id().isEmpty());
        }
    }
    // A 1350 mm window with two leaves gets the "2 vantaux" category only.
    const TMenuiserie &fenetre = fiche->Menuiseries()[0];
    QCOMPARE(fenetre.tarifs().Count(), 1);
    QCOMPARE(fenetre.tarifs()[0].libelle(), QStringLiteral("Fenêtre 2 vantaux"));

    // The first item is shown with its lines, its VAT and its totals, computed with the VAT.
    QCOMPARE(fiche->MenuiserieCourante(), &fiche->Menuiseries()[0]);
    QCOMPARE(fiche->TarifCourant(), &fenetre.tarifs()[0]);
    QCOMPARE(fiche->ui->lvPoseMenuiserie->item(0)->text(), QStringLiteral("Pose en neuf"));
    QCOMPARE(fiche->ui->lblTvaMenuiserie->text(), QStringLiteral("20"));
    QCOMPARE(fiche->ui->cbTvaMenuiserie->currentText(), QStringLiteral("TVA 20 %"));
    // The totals use 2 × prix, so this window counts twice. For a 100,00 line the screen would
    // show 20,00 of VAT in column 3, 200,00 HT and 240,00 including tax.
    const double prix = fenetre.tarifs()[0].prix();
    QCOMPARE(TexteRangee(*fiche->ui->lvCategorie, 0, 3), FormatMontant(prix * 0.2));
    QCOMPARE(fiche->ui->lblTotalMenuiserieHt->text(), FormatMontant(2 * prix));
    QCOMPARE(fiche->ui->lblTotalMenuiserieTtc->text(), FormatMontant(2 * prix * 1.2));
    QCOMPARE(fiche->ui->lblTarifTvaValeur->text(), QStringLiteral("20,00"));
    // The first item is current on opening, so only "Suivant" is enabled.
    QVERIFY(!fiche->ui->btnPrecedent->isEnabled());
    QVERIFY(fiche->ui->btnSuivant->isEnabled());

    // Delivery is checked from the start and priced from the installation type.
    QVERIFY(fiche->ui->cbLivraison->isChecked());
    // The delivery price comes from the installation type and is shown with two decimals and a
    // comma.
    QCOMPARE(fiche->ui->edtLivraison->text(), QStringLiteral("45,00"));
    // The screen's own totals helper computes the items' part, and only delivery is added by hand.
    // Delivery is taxed at 20 % whatever the quote's rate, so it adds 45 HT and 45 × 1,2 = 54
    // including tax.
    const TTotauxDevis t = CalculerTotauxDevis(fiche->PoseDevis(), fiche->Menuiseries(),
                                               fiche->QuincailleriesGlobales());
    QCOMPARE(fiche->ui->lblTotalLivraisonHt->text(), QStringLiteral("45,00"));
    QCOMPARE(fiche->ui->lblTotalHt->text(), FormatMontant(45 + t.menuiseriesHt));
    QCOMPARE(fiche->ui->lblTotalTtc->text(), FormatMontant(45 * 1.2 + t.menuiseriesTtc));
    // Saves an image of the screen under this name.
    CapturerFenetre(*fiche, QStringLiteral("TFicheModeNormal_demo"));
}

void TestModeNormal::devisAvecLignesNonPreRempli()
{
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    // poseDevisXml takes the quote's type id, its label, the delivery XML, the VAT type and the
    // VAT value. Every test below builds its quote's pose element in this shape.
    const QString pose = poseDevisXml(QStringLiteral("1"), QStringLiteral("Pose en rénovation"),
                                      QString(), 2, QStringLiteral("10,00"));
    const QString fichier = ecrireDevis(
        c.dossier(), pose + QStringLiteral("<menuiseries>") +
                         menuiserie(QStringLiteral("Avec ligne"), PorteEntree,
                                    ligneTarif(c, QStringLiteral("1"), QStringLiteral("99,00"))) +
                         menuiserie(QStringLiteral("Sans ligne"), Fenetre) +
                         QStringLiteral("</menuiseries>"));
    // The item that already has a line keeps only that line, and its sibling without lines stays
    // empty. Pre-filling is not applied to a quote that already holds a line.
    auto fiche = ouvrir(c, fichier);
    QCOMPARE(fiche->Menuiseries()[0].tarifs().Count(), 1);
    QCOMPARE(fiche->Menuiseries()[1].tarifs().Count(), 0);

    // Without any line, an item with a host code is pre-filled, one without is not.
    const QString fichier2 = ecrireDevis(
        c.dossier(),
        pose + QStringLiteral("<menuiseries>") + menuiserie(QStringLiteral("Sans code"), SansCode) +
            menuiserie(QStringLiteral("Fenêtre"), Fenetre) + QStringLiteral("</menuiseries>"));
    // With no line anywhere, "Sans code" stays empty while "Fenêtre" gets one line, so the host
    // code is what pre-filling needs.
    auto fiche2 = ouvrir(c, fichier2);
    QCOMPARE(fiche2->Menuiseries()[0].tarifs().Count(), 0);
    QCOMPARE(fiche2->Menuiseries()[1].tarifs().Count(), 1);
    // The item without lines shows an empty line panel.
    QCOMPARE(NbRangees(*fiche2->ui->lvCategorie), 0);
    // TarifCourant is null rather than a pointer into an empty list, and the item total shows
    // 0,00.
    QVERIFY(!fiche2->TarifCourant());
    QCOMPARE(fiche2->ui->lblTotalMenuiserieHt->text(), QStringLiteral("0,00"));
}

void TestModeNormal::lignesProposeesAvecLaTvaDeLeurPose_data()
{
    QTest::addColumn<QString>("poseMenuiserie"); // the item's pose element, raw XML
    // The price of the proposed line, written as FormatMontant shows it.
    QTest::addColumn<QString>("prix");
    // The VAT type the proposed line must carry. In these rows, type 2 is the 10 % rate and type 3
    // is the 20 % rate.
    QTest::addColumn<int>("typeTva");
    QTest::addColumn<QString>("codeExport");
    QTest::addColumn<QStringList>("totaux"); // the quote's HT, VAT and all-in

    // The quote is "Pose en rénovation" (VAT type 2, 10 %). A 1350 mm window of 2 leaves, 2 of
    // them, gets the category "Fenêtre 2 vantaux".
    // Reopened after a validation without lines: its item carries the quote's type. 185,00 at
    // 10 % = 18,50; 2 windows: 370,00, 37,00, 407,00.
    QTest::newRow("devis validé sans ligne, rouvert")
        << QStringLiteral("<pose id=\"1\" libelle=\"Pose en rénovation\" code_export=\"RENO\">"
                          "<tva type_tva=\"2\" libelle=\"TVA 10 %\" valeur=\"10\"/></pose>")
        << QStringLiteral("185,00") << 2 << QStringLiteral("RENO")
        << QStringList{QStringLiteral("370,00"), QStringLiteral("37,00"), QStringLiteral("407,00")};
    // A host that fills the item's type with another: the tariff of that type, "Pose en neuf",
    // 185 x 0,85 = 157,25, to the half unit 157,50, at its 20 % = 31,50; 2 windows: 315,00,
    // 63,00, 378,00.
    QTest::newRow("pose de la menuiserie remplie par l'hôte")
        << QStringLiteral("<pose id=\"2\" libelle=\"Pose en neuf\" code_export=\"NEUF\">"
                          "<tva type_tva=\"3\" libelle=\"TVA 20 %\" valeur=\"20\"/></pose>")
        << QStringLiteral("157,50") << 3 << QStringLiteral("NEUF")
        << QStringList{QStringLiteral("315,00"), QStringLiteral("63,00"), QStringLiteral("378,00")};
    // No type for the item: the quote's, code "POSE" of the quote's pose element.
    QTest::newRow("sans pose de la menuiserie")
        << QString() << QStringLiteral("185,00") << 2 << QStringLiteral("POSE")
        << QStringList{QStringLiteral("370,00"), QStringLiteral("37,00"), QStringLiteral("407,00")};
}

// Every line proposed takes the VAT of its item's installation type (or the quote's), whatever
// the order of the steps: a quote whose items already carry their type gets no line at 0 %.
void TestModeNormal::lignesProposeesAvecLaTvaDeLeurPose()
{
    QFETCH(QString, poseMenuiserie);
    QFETCH(QString, prix);
    QFETCH(int, typeTva);
    QFETCH(QString, codeExport);
    QFETCH(QStringList, totaux);
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    // The quote itself is always "Pose en rénovation" at VAT type 2 and 10 %. Only the item's own
    // pose element changes from row to row, through menuiserie's fourth argument.
    const QString fichier = ecrireDevis(
        c.dossier(), poseDevisXml(QStringLiteral("1"), QStringLiteral("Pose en rénovation"),
                                  QString(), 2, QStringLiteral("10")) +
                         QStringLiteral("<menuiseries>") +
                         menuiserie(QStringLiteral("Fenêtre"), Fenetre, QString(), poseMenuiserie) +
                         QStringLiteral("</menuiseries>"));
    auto fiche = ouvrir(c, fichier);
    // Taken by reference into the screen's items, so it reflects the lines as the screen holds
    // them after opening.
    const TTarifs &tarifs = fiche->Menuiseries()[0].tarifs();
    QCOMPARE(tarifs.Count(), 1);
    QCOMPARE(FormatMontant(tarifs[0].prix()), prix);
    QCOMPARE(tarifs[0].tva().type_tva(), typeTva);
    QCOMPARE(tarifs[0].code_export(), codeExport);
    // The three quote totals of the row: HT, VAT and all-in. No delivery is chosen in this quote.
    QCOMPARE(fiche->ui->lblTotalHt->text(), totaux.at(0));
    QCOMPARE(fiche->ui->lblTotalTva->text(), totaux.at(1));
    QCOMPARE(fiche->ui->lblTotalTtc->text(), totaux.at(2));
    // The proposed line has no installer: the check says so, and is passed.
    QStringList constats;
    // Given a list, VerificationPassee records the rows of the check dialog into it and passes the
    // check. That is how the number of findings can be asserted.
    VerificationPassee(utilisateur, &constats);
    QTest::mouseClick(fiche->ui->btnValider, Qt::LeftButton);
    QCOMPARE(constats.size(), 1);
    // The only finding is the missing installer. A line left at 0 % would add a "Pas de taux de
    // TVA" row, as it does in ligneSansTva.
    QVERIFY2(constats.first().endsWith(QStringLiteral("|Pas de poseur")),
             qPrintable(constats.first()));
    QCOMPARE(fiche->result(), int(QDialog::Accepted));
    // Reading the written file back proves that the VAT type survives "Valider", not only the
    // display.
    const DevisRelu relu(c, fichier);
    QCOMPARE(relu.menuiseries[0].tarifs()[0].tva().type_tva(), typeTva);
}

// A line an older module wrote without VAT takes its item's when the quote opens; one that no
// rate can reach stops "Valider", named with its item.
void TestModeNormal::ligneSansTva()
{
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    // The line has VAT type -1 and value 0,00. The screen must replace this with a real rate
    // rather than compute the line at 0 %.
    const QString sansTva = QStringLiteral(
        "<tarif id=\"13\" libelle=\"Fenêtre 2 vantaux\" prix=\"185,00\" "
        "quincaillerie_incluse=\"1\"><tva type_tva=\"-1\" libelle=\"\" valeur=\"0,00\"/>"
        "</tarif>");
    // The quote's type carries VAT type 2: 185,00 × 10 % × 2 windows = 37,00.
    auto fiche = ouvrir(
        c, ecrireDevis(c.dossier(), poseDevisXml(QStringLiteral("1"), QStringLiteral("Pose"),
                                                 QString(), 2, QStringLiteral("10")) +
                                        QStringLiteral("<menuiseries>") +
                                        menuiserie(QStringLiteral("Fenêtre"), Fenetre, sansTva) +
                                        QStringLiteral("</menuiseries>")));
    // The line now carries the quote's type 2, taken when the quote opened.
    QCOMPARE(fiche->Menuiseries()[0].tarifs()[0].tva().type_tva(), 2);
    QCOMPARE(fiche->ui->lblTotalTva->text(), QStringLiteral("37,00"));

    // Without any rate to take, "Valider" refuses and names the line and its item.
    const QString fichier =
        ecrireDevis(c.dossier(), poseDevisXml(QStringLiteral("1"), QStringLiteral("Pose"),
                                              QString(), -1, QStringLiteral("0")) +
                                     QStringLiteral("<menuiseries>") +
                                     menuiserie(QStringLiteral("Fenêtre"), Fenetre, sansTva)
                                         .replace(QStringLiteral("code=\"C\""),
                                                  QStringLiteral("code=\"F001\"")) +
                                     QStringLiteral("</menuiseries>"));
    // A snapshot of the file, to prove below that a refused validation leaves it byte for byte
    // unchanged.
    const QByteArray avant = LireFichier(fichier);
    auto sansTaux = ouvrir(c, fichier);
    // The check names the line, and "Valider quand même" is out of reach.
    QStringList constats;
    bool quandMeme = true;
    // Handles the check dialog by its class name: it records the dialog's rows and whether the
    // bypass button is enabled, then rejects the dialog so that "Valider" stops.
    utilisateur.piloterDialogue(QStringLiteral("TFicheVerificationDevis"), [&](QDialog &d) {
        constats = RangeesDuDialogue(d);
        quandMeme = d.findChild<QPushButton *>(QStringLiteral("btnValiderQuandMeme"))->isEnabled();
        return int(QDialog::Rejected);
    });
    QTest::mouseClick(sansTaux->ui->btnValider, Qt::LeftButton);
    // Each row reads item code, line label and finding, with one row per problem on the line and
    // the installer row first.
    QCOMPARE(constats, (QStringList{QStringLiteral("F001|Fenêtre 2 vantaux|Pas de poseur"),
                                    QStringLiteral("F001|Fenêtre 2 vantaux|Pas de taux de TVA")}));
    QVERIFY(!quandMeme);
    // result() stays Rejected because the screen was never accepted.
    QCOMPARE(sansTaux->result(), int(QDialog::Rejected));
    QCOMPARE(LireFichier(fichier), avant);
}

void TestModeNormal::navigationEtMode()
{
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    const QString pose = poseDevisXml(QStringLiteral("1"), QStringLiteral("Pose en rénovation"),
                                      QString(), 2, QStringLiteral("10,00"));
    // With a single item, neither arrow is enabled.
    auto seule =
        ouvrir(c, ecrireDevis(c.dossier(), pose + QStringLiteral("<menuiseries>") +
                                               menuiserie(QStringLiteral("Seule"), Fenetre) +
                                               QStringLiteral("</menuiseries>")));
    QVERIFY(!seule->ui->btnPrecedent->isEnabled());
    QVERIFY(!seule->ui->btnSuivant->isEnabled());

    auto fiche =
        ouvrir(c, ecrireDevis(c.dossier(), pose + QStringLiteral("<menuiseries>") +
                                               menuiserie(QStringLiteral("Une"), Fenetre) +
                                               menuiserie(QStringLiteral("Deux"), PorteEntree) +
                                               menuiserie(QStringLiteral("Trois"), SansCode) +
                                               QStringLiteral("</menuiseries>")));
    // The items are 0 Fenetre, 1 PorteEntree and 2 SansCode. The last one has no host code, so it
    // gets no line and shows an empty line panel.
    QTest::mouseClick(fiche->ui->btnSuivant, Qt::LeftButton);
    QCOMPARE(fiche->MenuiserieCourante(), &fiche->Menuiseries()[1]);
    QVERIFY(fiche->ui->btnPrecedent->isEnabled());
    // Moving to another item also refreshes the description memo with that item's text.
    QCOMPARE(fiche->ui->memoDescription->toPlainText(), QStringLiteral("Description de Deux"));
    QTest::mouseClick(fiche->ui->btnSuivant, Qt::LeftButton);
    QCOMPARE(fiche->MenuiserieCourante(), &fiche->Menuiseries()[2]);
    QVERIFY(!fiche->ui->btnSuivant->isEnabled());
    QCOMPARE(NbRangees(*fiche->ui->lvCategorie), 0);
    QTest::mouseClick(fiche->ui->btnPrecedent, Qt::LeftButton);
    QCOMPARE(fiche->MenuiserieCourante(), &fiche->Menuiseries()[1]);
    // Going back rebuilds the line panel from the lines of the now-current item.
    QCOMPARE(NbRangees(*fiche->ui->lvCategorie), fiche->Menuiseries()[1].tarifs().Count());

    // The mode button switches between the item list and the description memo, and its caption
    // names the view it would switch to. The & marks the caption's keyboard mnemonic.
    QCOMPARE(fiche->ui->btnMode->text(), QStringLiteral("Voir la &description de la menuiserie"));
    QTest::mouseClick(fiche->ui->btnMode, Qt::LeftButton);
    QVERIFY(fiche->ui->lvListe->isHidden());
    QVERIFY(!fiche->ui->memoDescription->isHidden());
    QCOMPARE(fiche->ui->btnMode->text(), QStringLiteral("Voir la &liste des menuiseries"));
    QTest::mouseClick(fiche->ui->btnMode, Qt::LeftButton);
    QVERIFY(!fiche->ui->lvListe->isHidden());
}

void TestModeNormal::lignesEnRouge()
{
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    const QString pose = poseDevisXml(QStringLiteral("1"), QStringLiteral("Pose en rénovation"),
                                      QString(), 2, QStringLiteral("10,00"));
    // A line for category 1 at price 0, which differs from the catalogue's general price.
    const QString ligne = ligneTarif(c, QStringLiteral("1"), QStringLiteral("0"));
    // The general tariff is the one with IdPoseur = 0. Its price, formatted the way the screen
    // formats prices, builds a second line that matches the catalogue exactly.
    const QString idTarif = c.valeur(
        QStringLiteral("SELECT MIN(IdTarif) FROM Tarif WHERE IdPose = 1 AND IdPoseur = 0"));
    const QString general = FormatMontant(StrToFloat(prixGeneral(c, idTarif).replace(u'.', u',')));
    const QString auPrixGeneral = ligneTarif(c, QStringLiteral("1"), general);
    // One tariff id absent from the catalogue and one empty id, so neither line has a general
    // price to compare with.
    const QString inconnue = QStringLiteral(
        "<tarif id=\"999999\" libelle=\"Hors catalogue\" prix=\"12,00\"><tva type_tva=\"3\" "
        "valeur=\"20\"/></tarif><tarif id=\"\" libelle=\"Sans identifiant\" prix=\"5,00\"/>");
    auto fiche = ouvrir(
        c,
        ecrireDevis(c.dossier(),
                    pose + QStringLiteral("<menuiseries>") +
                        menuiserie(QStringLiteral("Prix changé"), Fenetre, auPrixGeneral + ligne) +
                        menuiserie(QStringLiteral("Au tarif"), Fenetre, auPrixGeneral) +
                        menuiserie(QStringLiteral("Hors catalogue"), Fenetre, inconnue) +
                        QStringLiteral("</menuiseries>")));
    // TarifEnRouge takes a row of the current item, here the first item "Prix changé". Row 0, at
    // the general price, is not red; row 1, at price 0, is.
    QVERIFY(!fiche->TarifEnRouge(0));
    QVERIFY(fiche->TarifEnRouge(1));
    // An item is red as soon as one of its lines is red. "Au tarif" has only a matching line, so
    // it is not red.
    QVERIFY(fiche->MenuiserieEnRouge(0));
    QVERIFY(!fiche->MenuiserieEnRouge(1));
    // A line whose tariff has no general price in the catalogue is never red, nor is one
    // without identifier.
    QVERIFY(!fiche->MenuiserieEnRouge(2));
    // The colours are computed ahead of time. After a price is changed in place,
    // CalculerLignesEnRouge must run before MenuiserieEnRouge can reflect the change.
    fiche->Menuiseries()[1].tarifs()[0].setPrix(1);
    fiche->CalculerLignesEnRouge();
    QVERIFY(fiche->MenuiserieEnRouge(1));
    // Selecting row 2 makes "Hors catalogue" current for the captured image.
    ChoisirRangee(*fiche->ui->lvListe, 2);
    CapturerFenetre(*fiche, QStringLiteral("TFicheModeNormal_rouge"));
    // Painting asks the catalogue nothing: the rows keep their colour without it.
    c.dm.Orvane.Close();
    QVERIFY(fiche->MenuiserieEnRouge(0));
    QVERIFY(fiche->MenuiserieEnRouge(1));
    // Repainting the list while the catalogue is closed must still work, because the colours come
    // from the values already computed.
    fiche->ui->lvListe->viewport()->repaint();
}

void TestModeNormal::tvaDeLaLivraisonToujoursAVingtPourCent()
{
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    // Delivery and handling are chosen, at 50,00 and 10,004; the two other options are not. Each
    // option has its own export code.
    const QString livraisons =
        QStringLiteral("<livraison choix=\"1\" prix=\"50,00\" code_export=\"L\"/>"
                       "<livraison_compliquee choix=\"0\" prix=\"30,00\" code_export=\"LC\"/>"
                       "<livraison_autorisation choix=\"0\" prix=\"20,00\" code_export=\"A\"/>"
                       "<livraison_manutention choix=\"1\" prix=\"10,004\" code_export=\"M\"/>");
    // An empty item list, so every total comes from delivery alone.
    auto fiche =
        ouvrir(c, ecrireDevis(c.dossier(), poseDevisXml(QStringLiteral("3"),
                                                        QStringLiteral("Rénovation énergétique"),
                                                        livraisons, 1, QStringLiteral("5,50")) +
                                               QStringLiteral("<menuiseries/>")));
    // The quote's own rate is 5,50 %, which delivery does not use.
    QCOMPARE(fiche->ui->lblTvaValeur->text(), QStringLiteral("5,50"));
    QVERIFY(fiche->ui->cbLivraison->isChecked());
    QVERIFY(fiche->ui->cbLivraisonManutention->isChecked());
    QVERIFY(!fiche->ui->cbLivraisonCompliquee->isChecked());
    // Prices are stored as displayed.
    QCOMPARE(fiche->ui->edtLivraisonManutention->text(), QStringLiteral("10,00"));
    // The stored handling price is 10, not 10,004, so the rounding made for display also applies
    // to the quote.
    QCOMPARE(fiche->PoseDevis().livraison_manutention_prix(), 10.0);
    // 50,00 + 10,00 = 60,00 HT. VAT at 20 %, not at the quote's 5,5 %, gives 12,00, so the total
    // including tax is 72,00.
    QCOMPARE(fiche->ui->lblTotalLivraisonHt->text(), QStringLiteral("60,00"));
    QCOMPARE(fiche->ui->lblTotalTva->text(), QStringLiteral("12,00"));
    QCOMPARE(fiche->ui->lblTotalTtc->text(), QStringLiteral("72,00"));
    // With no items, the purchase total stays at zero.
    QCOMPARE(fiche->ui->lblTotalAchatHt->text(), QStringLiteral("0,00"));
}

void TestModeNormal::livraisonDecocheeDecocheLesAutres()
{
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    auto fiche = ouvrir(
        c,
        ecrireDevis(c.dossier(),
                    poseDevisXml(QStringLiteral("1"), QStringLiteral("Pose"),
                                 QStringLiteral("<livraison choix=\"1\" prix=\"45\"/>"
                                                "<livraison_compliquee choix=\"1\" prix=\"85\"/>"),
                                 2, QStringLiteral("10")) +
                        QStringLiteral("<menuiseries/>")));
    // Delivery and difficult delivery are both chosen: 45 + 85 = 130,00 HT.
    QCOMPARE(fiche->ui->lblTotalLivraisonHt->text(), QStringLiteral("130,00"));
    // Unchecking "Livraison" clears the dependent option as well, both on screen and in the quote.
    QTest::mouseClick(fiche->ui->cbLivraison, Qt::LeftButton);
    QVERIFY(!fiche->ui->cbLivraisonCompliquee->isChecked());
    QVERIFY(!fiche->PoseDevis().livraison_choix());
    QVERIFY(!fiche->PoseDevis().livraison_compliquee_choix());
    QCOMPARE(fiche->ui->lblTotalLivraisonHt->text(), QStringLiteral("0,00"));
    // An option needs delivery: checking it checks "Livraison" again.
    QTest::mouseClick(fiche->ui->cbLivraisonAutorisation, Qt::LeftButton);
    QVERIFY(fiche->ui->cbLivraison->isChecked());
    QVERIFY(fiche->PoseDevis().livraison_autorisation_choix());
    // The total is back to 45,00: delivery counts again at its price, and the authorisation option
    // adds nothing to it here.
    QCOMPARE(fiche->ui->lblTotalLivraisonHt->text(), QStringLiteral("45,00"));
}

void TestModeNormal::prixDeLivraisonIncorrect_data()
{
    QTest::addColumn<QString>("edition");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("affiche"); // the edit, once the price is refused
    // The message start shared by the base-delivery rows. Each row appends its own reason.
    const QString livraison =
        QStringLiteral("Veuillez saisir un chiffre correct pour la livraison\nLe prix de la "
                       "livraison");
    // An empty entry, a negative one, one with a thousands separator and one with three decimals
    // are each refused with their own reason.
    QTest::newRow("vide") << "edtLivraison"
                          << "" << livraison + QStringLiteral(" est vide.") << "45,00";
    QTest::newRow("moins un") << "edtLivraison"
                              << "-1" << livraison + QStringLiteral(" : « -1 » est négatif.")
                              << "45,00";
    QTest::newRow("séparateur de milliers")
        << "edtLivraison"
        << "1 000" << livraison + QStringLiteral(" : « 1 000 » n'est pas un nombre.") << "45,00";
    QTest::newRow("trois décimales")
        << "edtLivraison"
        << "12,505" << livraison + QStringLiteral(" : « 12,505 » a plus de deux décimales.")
        << "45,00";
    // The other edits use their own wording. The last column is that option's price in the quote
    // that the test slot builds.
    QTest::newRow("compliquée")
        << "edtLivraisonCompliquee"
        << "abc"
        << QStringLiteral(
               "Veuillez saisir un chiffre correct pour la livraison compliquée\nLe prix "
               "de la livraison compliquée : « abc » n'est pas un nombre.")
        << "85,00";
    QTest::newRow("autorisation")
        << "edtLivraisonAutorisation"
        << ""
        << QStringLiteral("Veuillez saisir un chiffre correct pour l'autorisation\nLe prix de "
                          "l'autorisation de voirie est vide.")
        << "35,00";
    QTest::newRow("manutention")
        << "edtLivraisonManutention"
        << "x"
        << QStringLiteral("Veuillez saisir un chiffre correct pour la manutention.\nLe prix de la "
                          "manutention : « x » n'est pas un nombre.")
        << "30,00";
}

// A delivery price is read when its edit is left or Enter pressed, not while it is typed; one the
// rule refuses is said with its reason, and the edit shows the price the quote keeps.
void TestModeNormal::prixDeLivraisonIncorrect()
{
    QFETCH(QString, edition);
    QFETCH(QString, texte);
    QFETCH(QString, message);
    QFETCH(QString, affiche);
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    // All four options are chosen: 45 + 85 + 35 + 30 = 195,00, the total that a refused entry must
    // leave intact.
    auto fiche = ouvrir(
        c,
        ecrireDevis(c.dossier(),
                    poseDevisXml(QStringLiteral("1"), QStringLiteral("Pose"),
                                 QStringLiteral("<livraison choix=\"1\" prix=\"45\"/>"
                                                "<livraison_compliquee choix=\"1\" prix=\"85\"/>"
                                                "<livraison_autorisation choix=\"1\" prix=\"35\"/>"
                                                "<livraison_manutention choix=\"1\" prix=\"30\"/>"),
                                 2, QStringLiteral("10")) +
                        QStringLiteral("<menuiseries/>")));
    // The edit is found by the row's object name. QVERIFY fails the row if no such edit exists on
    // the form.
    auto *champ = fiche->findChild<QLineEdit *>(edition);
    QVERIFY(champ);
    // Erasing the price key by key says nothing.
    fiche->show();
    champ->setFocus();
    // The cursor goes to the end and five Backspaces erase a price such as "45,00" key by key. No
    // message may appear while this is done.
    champ->end(false);
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(champ, Qt::Key_Backspace);
    // setText does not emit editingFinished, so the signal is emitted by hand. That emission is
    // what triggers the reading of the price.
    champ->setText(texte);
    QVERIFY(utilisateur.prendreMessages().isEmpty());
    emit champ->editingFinished();
    const QStringList messages = utilisateur.prendreMessages();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.at(0).startsWith(message), qPrintable(messages.at(0)));
    // The stored prices are unchanged, and so is the total; the edit shows the one kept.
    QCOMPARE(champ->text(), affiche);
    // TotalLivraisonHt still reads 195: the refused text changed nothing in the quote.
    QCOMPARE(fiche->PoseDevis().TotalLivraisonHt(), 195.0);
    QCOMPARE(fiche->ui->lblTotalLivraisonHt->text(), QStringLiteral("195,00"));
    // A point reads as a comma: 12,5 in place of the option's price.
    QTest::keyClick(champ, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(champ, QStringLiteral("12.5"));
    // Enter reads the price typed, and neither validates nor closes the screen.
    QSignalSpy fermee(fiche.get(), &QDialog::finished);
    QTest::keyClick(champ, Qt::Key_Return);
    QCOMPARE(fermee.count(), 0);
    QCOMPARE(champ->text(), QStringLiteral("12,50"));
    // In the "compliquée" row this gives 195 − 85 + 12,5 = 122,50.
    QCOMPARE(fiche->PoseDevis().TotalLivraisonHt(),
             195.0 - StrToFloat(affiche) + 12.5); // the option's price replaced by 12,50
}

// "Valider" reads a price still being typed: refused, nothing is written; taken, it is written.
void TestModeNormal::prixDeLivraisonTapeAvantValider()
{
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    const QString fichier = ecrireDevis(
        c.dossier(), poseDevisXml(QStringLiteral("1"), QStringLiteral("Pose"),
                                  QStringLiteral("<livraison choix=\"1\" prix=\"45\"/>"), 2,
                                  QStringLiteral("10")) +
                         QStringLiteral("<menuiseries/>"));
    const QByteArray avant = LireFichier(fichier);
    auto fiche = ouvrir(c, fichier);
    // No editingFinished is sent, so only the reading that "Valider" does itself can catch this
    // text.
    fiche->ui->edtLivraison->setText(QStringLiteral("4O,00")); // a letter O
    fiche->btnValiderClick();
    // One message for the refused price. result() stays Rejected and the file is left untouched.
    QCOMPARE(utilisateur.prendreMessages().size(), 1);
    QCOMPARE(fiche->result(), int(QDialog::Rejected));
    QCOMPARE(LireFichier(fichier), avant);
    // With valid text, "Valider" reads 40, accepts, and writes the price with two decimals and a
    // comma.
    fiche->ui->edtLivraison->setText(QStringLiteral("40"));
    fiche->btnValiderClick();
    QCOMPARE(fiche->result(), int(QDialog::Accepted));
    QVERIFY(LireFichier(fichier).contains("<livraison choix=\"1\" prix=\"40,00\""));
}

// Two prices typed and not read yet: "Valider" reads both, the first taken not showing the
// quote's price again over the second.
void TestModeNormal::deuxPrixDeLivraisonTapesAvantValider()
{
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    const QString fichier =
        ecrireDevis(c.dossier(), poseDevisXml(QStringLiteral("1"), QStringLiteral("Pose"),
                                              QStringLiteral("<livraison choix=\"1\" prix=\"45\"/>"
                                                             "<livraison_manutention choix=\"1\" "
                                                             "prix=\"30\"/>"),
                                              2, QStringLiteral("10")) +
                                     QStringLiteral("<menuiseries/>"));
    auto fiche = ouvrir(c, fichier);
    // Both edits hold new text and neither has emitted editingFinished.
    fiche->ui->edtLivraison->setText(QStringLiteral("40"));
    fiche->ui->edtLivraisonManutention->setText(QStringLiteral("12,5"));
    fiche->btnValiderClick();
    QCOMPARE(fiche->result(), int(QDialog::Accepted));
    const QByteArray ecrit = LireFichier(fichier);
    // Both typed prices reach the file. If reading the first price redisplayed the quote's prices,
    // the second one would be lost before it was read.
    QVERIFY(ecrit.contains("<livraison choix=\"1\" prix=\"40,00\""));
    QVERIFY(ecrit.contains("<livraison_manutention choix=\"1\" prix=\"12,50\""));
}

void TestModeNormal::changerLaPoseDuDevisRemplaceCelleDeChaqueMenuiserie()
{
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    // The item "Une" carries its own type, "Pose en neuf", which differs from the quote's type.
    // Changing the quote's type must overwrite it.
    const QString poseItem =
        QStringLiteral("<pose id=\"2\" libelle=\"Pose en neuf\" code_export=\"N\">"
                       "<tva type_tva=\"3\" libelle=\"TVA 20 %\" valeur=\"20\"/></pose>");
    const QString fichier = ecrireDevis(
        c.dossier(),
        poseDevisXml(QStringLiteral("1"), QStringLiteral("Pose en rénovation"),
                     QStringLiteral("<livraison choix=\"1\" prix=\"45\"/><livraison_manutention "
                                    "choix=\"1\" prix=\"30\"/>"),
                     2, QStringLiteral("10")) +
            QStringLiteral("<menuiseries>") +
            menuiserie(QStringLiteral("Une"), Fenetre,
                       ligneTarif(c, QStringLiteral("1"), QStringLiteral("100")), poseItem) +
            menuiserie(QStringLiteral("Deux"), PorteEntree) + QStringLiteral("</menuiseries>"));
    auto fiche = ouvrir(c, fichier);
    QCOMPARE(fiche->Menuiseries()[0].pose().id(), QStringLiteral("2"));

    // The choice is queued first, then the first row of the quote-type list is clicked at its
    // centre to open the choice dialog.
    choisirPose(QStringLiteral("Rénovation énergétique"));
    QTest::mouseClick(fiche->ui->lvPose->viewport(), Qt::LeftButton, {},
                      fiche->ui->lvPose->visualItemRect(fiche->ui->lvPose->item(0)).center());
    QCOMPARE(fiche->PoseDevis().id(), QStringLiteral("3"));
    QCOMPARE(fiche->PoseDevis().libelle(), QStringLiteral("Rénovation énergétique"));
    // "Rénovation énergétique" carries VAT type 1, the 5,5 % rate.
    QCOMPARE(fiche->PoseDevis().tva().type_tva(), 1);
    QCOMPARE(fiche->ui->lblTvaValeur->text(), QStringLiteral("5,50"));
    QCOMPARE(fiche->ui->lvPose->item(0)->text(), QStringLiteral("Rénovation énergétique"));
    // Delivery keeps its choice with the new type's price; the other options are cleared.
    QVERIFY(fiche->ui->cbLivraison->isChecked());
    // Handling is unchecked, but its stored price stays 30, so checking it again later restores
    // that price.
    QVERIFY(!fiche->ui->cbLivraisonManutention->isChecked());
    QCOMPARE(fiche->ui->edtLivraison->text(), QStringLiteral("45,00"));
    QCOMPARE(fiche->PoseDevis().livraison_manutention_prix(), 30.0);
    QCOMPARE(fiche->ui->lblTotalLivraisonHt->text(), QStringLiteral("45,00"));
    // Every item, including "Deux" which had no type of its own, gets the quote's new type, and
    // every line takes its rate.
    for (const TMenuiserie &m : fiche->Menuiseries()) {
        QCOMPARE(m.pose().id(), QStringLiteral("3"));
        QCOMPARE(m.pose().tva().valeur(), 5.5);
        for (const TTarif &t : m.tarifs())
            QCOMPARE(t.tva().valeur(), 5.5);
    }
    // The current item is shown again with its new installation type.
    QCOMPARE(fiche->ui->lvPoseMenuiserie->item(0)->text(),
             QStringLiteral("Rénovation énergétique"));
    // This label shows "5,5", while the quote's rate label above shows "5,50": the two labels are
    // formatted differently.
    QCOMPARE(fiche->ui->lblTvaMenuiserie->text(), QStringLiteral("5,5"));
    // The line takes the new type's tariff of its category, "Fenêtre 1 vantail": 145 × 1,1 =
    // 159,50, its VAT 159,50 × 5,5 % = 8,7725, shown 8,77; and the type's export code.
    const TTarif &ligne = fiche->Menuiseries()[0].tarifs()[0];
    // The same category, 1, now under the new type's id 3, with IdPoseur = 0 for the general
    // tariff.
    QCOMPARE(ligne.id(), c.valeur(QStringLiteral("SELECT IdTarif FROM Tarif WHERE IdPose = 3 AND "
                                                 "IdCategorie = 1 AND IdPoseur = 0")));
    QCOMPARE(ligne.prix(), 159.5);
    QCOMPARE(ligne.code_export(), QStringLiteral("POSE-ENER"));
    QCOMPARE(TexteRangee(*fiche->ui->lvCategorie, 0, 2), QStringLiteral("159,50"));
    QCOMPARE(TexteRangee(*fiche->ui->lvCategorie, 0, 3), QStringLiteral("8,77"));
    // The new price is the general one, so the line is not red.
    QVERIFY(!fiche->TarifEnRouge(0));
}

void TestModeNormal::prixDeLivraisonSaisiGardeSiLUtilisateurLeVeut_data()
{
    // remplacer is the answer given to the question. livraison is the price expected afterwards:
    // the new type's 45,00 when replaced, or the typed 50,00 when kept.
    QTest::addColumn<bool>("remplacer");
    QTest::addColumn<QString>("livraison");
    QTest::newRow("remplacé") << true << QStringLiteral("45,00");
    QTest::newRow("gardé") << false << QStringLiteral("50,00");
}

// A delivery price the user typed (50,00 where "Pose en rénovation" has 45,00) is not replaced
// by the new type's without asking; the others follow the new type.
void TestModeNormal::prixDeLivraisonSaisiGardeSiLUtilisateurLeVeut()
{
    QFETCH(bool, remplacer);
    QFETCH(QString, livraison);
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    auto fiche = ouvrir(
        c, ecrireDevis(c.dossier(),
                       poseDevisXml(QStringLiteral("1"), QStringLiteral("Pose en rénovation"),
                                    QStringLiteral("<livraison choix=\"1\" prix=\"50\"/>"
                                                   "<livraison_compliquee choix=\"1\" "
                                                   "prix=\"85\"/>"),
                                    2, QStringLiteral("10")) +
                           QStringLiteral("<menuiseries/>")));
    // The type and the answer are queued, then lvPoseClick is called directly instead of clicking
    // the list.
    choisirPose(QStringLiteral("Pose en neuf"));
    utilisateur.repondre(remplacer);
    fiche->lvPoseClick();
    // Exactly one question is asked, and it concerns only the typed price. The difficult delivery,
    // still at its catalogue price, is not asked about.
    QCOMPARE(utilisateur.questionsPosees(),
             QStringList{QStringLiteral("Ce prix de livraison a été saisi (Livraison : 50,00). Le "
                                        "remplacer par celui de la pose « Pose en neuf » ?")});
    QCOMPARE(fiche->ui->edtLivraison->text(), livraison);
    QCOMPARE(FormatMontant(fiche->PoseDevis().livraison_prix()), livraison);
    // The difficult delivery had the catalogue's price: it takes the new type's, unchecked.
    QCOMPARE(fiche->PoseDevis().livraison_compliquee_prix(), 85.0);
    // The total equals the base delivery alone, because the type change leaves the difficult
    // delivery unchecked.
    QCOMPARE(fiche->ui->lblTotalLivraisonHt->text(), livraison);
}

void TestModeNormal::validerEcritLeDevisEtLesDeuxArchives()
{
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    QFile::copy(CheminExemple(QStringLiteral("devis.xml")),
                c.dossier() + QStringLiteral("devis.xml"));
    const QString fichier = c.dossier() + QStringLiteral("devis.xml");
    // The sample has no type, so the choice is queued before opening, as in the first test.
    choisirPose(QStringLiteral("Pose en rénovation"));
    auto fiche = ouvrir(c, fichier);
    // The HT total is taken before validating, to compare it with the total computed from the file
    // read back.
    const double totalHt = CalculerTotauxDevis(fiche->PoseDevis(), fiche->Menuiseries(),
                                               fiche->QuincailleriesGlobales())
                               .ht;
    const int lignes = fiche->Menuiseries().NbTarifs();
    // accepted is emitted only when "Valider" succeeds.
    QSignalSpy fermee(fiche.get(), &QDialog::accepted);
    // The demo quote's lines have no installer yet: the check is passed.
    VerificationPassee(utilisateur);
    QTest::mouseClick(fiche->ui->btnValider, Qt::LeftButton);
    QCOMPARE(fermee.count(), 1);

    const DevisRelu relu(c, fichier);
    QVERIFY(relu.lecture.complete);
    QCOMPARE(relu.pose.libelle(), QStringLiteral("Pose en rénovation"));
    QVERIFY(relu.pose.livraison_choix());
    QCOMPARE(relu.menuiseries.NbTarifs(), lignes);
    // Both totals go through FormatMontant, so the comparison holds at two decimals even if
    // reading back changes the last bits of a double.
    QCOMPARE(FormatMontant(CalculerTotauxDevis(relu.pose, relu.menuiseries, relu.globales).ht),
             FormatMontant(totalHt));
    // The listing is sorted by name, so the input copy (.entree.xml) comes before the output
    // (.sortie.xml). The output must match the written exchange file byte for byte.
    const QStringList archives = QDir(DossierArchives()).entryList(QDir::Files, QDir::Name);
    QCOMPARE(archives.size(), 2);
    QVERIFY(archives.at(0).endsWith(QStringLiteral(".entree.xml")));
    QVERIFY(archives.at(1).endsWith(QStringLiteral(".sortie.xml")));
    QCOMPARE(LireFichier(DossierArchives() + archives.at(1)), LireFichier(fichier));
}

void TestModeNormal::fermerSansValiderNEcritRien()
{
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    QFile::copy(CheminExemple(QStringLiteral("devis.xml")),
                c.dossier() + QStringLiteral("devis.xml"));
    const QString fichier = c.dossier() + QStringLiteral("devis.xml");
    const QByteArray avant = LireFichier(fichier);
    choisirPose(QStringLiteral("Pose en rénovation"));
    auto fiche = ouvrir(c, fichier);
    // Closing an unchanged quote asks nothing and writes nothing.
    fiche->close();
    QCOMPARE(LireFichier(fichier), avant);
    // Only the input archive exists, and it was already written when the quote was opened.
    const QStringList archives = QDir(DossierArchives()).entryList(QDir::Files);
    QCOMPARE(archives.size(), 1);
    QVERIFY(archives.at(0).endsWith(QStringLiteral(".entree.xml")));
}

// After a partial read the user is told at once, the element named, and the quote is shown
// read-only: it can be looked at, never changed nor written.
void TestModeNormal::lectureInterrompueRefuseDEcrire()
{
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    // A VAT type of "x" is not an integer, so reading stops at this line.
    const QString tarifMauvaiseTva =
        QStringLiteral("<tarif id=\"1\" libelle=\"L\" prix=\"10\"><tva type_tva=\"x\"/></tarif>");
    // "Coupée" is given the code F002 so that the message can name it. Only "Lue" ends up kept,
    // and "Perdue", after the broken item, is never read.
    const QString fichier = ecrireDevis(
        c.dossier(),
        poseDevisXml(QStringLiteral("1"), QStringLiteral("Pose"), QString(), 2,
                     QStringLiteral("10")) +
            QStringLiteral("<menuiseries>") + menuiserie(QStringLiteral("Lue"), Fenetre) +
            menuiserie(QStringLiteral("Coupée"), Fenetre, tarifMauvaiseTva)
                .replace(QStringLiteral("code=\"C\""), QStringLiteral("code=\"F002\"")) +
            menuiserie(QStringLiteral("Perdue"), Fenetre) + QStringLiteral("</menuiseries>"));
    const QByteArray avant = LireFichier(fichier);
    // The screen is built here by hand rather than through ouvrir. remplirTva runs, the screen is
    // constructed, the file is set, and FormActivate runs inside ExecuterGestionnaire, so the
    // message given on opening can be caught and checked.
    remplirTva(c.dm);
    TFicheModeNormal fiche(c.dm);
    fiche.SetFichierRecuperation(fichier);
    ExecuterGestionnaire([&] { fiche.FormActivate(); });
    // A partial read is reported as a message, not as an error.
    QVERIFY(utilisateur.prendreErreurs().isEmpty());
    QCOMPARE(utilisateur.prendreMessages(),
             QStringList{QStringLiteral(
                 "Le fichier d'échange n'a pas pu être lu entièrement :\nLe type de TVA « x » de "
                 "la ligne « L » de la menuiserie F002 n'est pas un nombre entier.\nLe devis est "
                 "affiché en lecture seule : il ne peut pas être validé, et le fichier d'échange "
                 "est laissé tel quel.")});
    // What was read can be looked at...
    QCOMPARE(NbRangees(*fiche.ui->lvListe), 1);
    QCOMPARE(fiche.MenuiserieCourante(), &fiche.Menuiseries()[0]);
    QVERIFY(fiche.ui->lvListe->isEnabled());
    QVERIFY(fiche.ui->lvCategorie->isEnabled());
    // ... but nothing changes it, and it is never written over the host's file.
    QVERIFY(!fiche.LectureComplete());
    // Every control that edits the quote, chooses a type or validates is disabled.
    for (QWidget *commande : std::initializer_list<QWidget *>{
             fiche.ui->btnValider, fiche.ui->btnAjouter, fiche.ui->btnSupprimerTout,
             fiche.ui->btnActualiser, fiche.ui->edtLivraison, fiche.ui->cbLivraison,
             fiche.ui->lvPose, fiche.ui->lvPoseMenuiserie, fiche.ui->cbTvaMenuiserie,
             fiche.ui->cmbTVA, fiche.ui->btnPoseur, fiche.ui->btnQuincailleriesGlobales,
             fiche.ui->cbPriseDeCote})
        QVERIFY2(!commande->isEnabled(), qPrintable(commande->objectName()));
    // "Valider" is refused again with a message, and the host's file stays byte for byte as it
    // was.
    fiche.btnValiderClick();
    const QStringList messages = utilisateur.prendreMessages();
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages.at(0).startsWith(QStringLiteral("Le devis n'a pas pu être lu entièrement")));
    QCOMPARE(LireFichier(fichier), avant);
    // The quote is not marked as modified, so the screen has nothing to warn about when it closes.
    QVERIFY(!fiche.DevisModifie());
    CapturerFenetre(fiche, QStringLiteral("TFicheModeNormal_lecture_seule"));
    // A later activation does not read the file a second time.
    fiche.FormActivate();
    QCOMPARE(fiche.Menuiseries().Count(), 1);
}

namespace {
// Three items of one line at 100,00 each, VAT type 2 (10 %), delivery not chosen.
QString troisMenuiseriesADixPourCent(CatalogueTemporaire &c, const QString &quantiteTroisieme)
{
    // A line at 100,00 with VAT type 2 at 10 %, shared by all three items.
    const QString ligne = QStringLiteral(
        "<tarif id=\"1\" libelle=\"Ligne\" prix=\"100,00\" quincaillerie_incluse=\"1\">"
        "<tva type_tva=\"2\" libelle=\"TVA 10 %\" valeur=\"10\"/></tarif>");
    // SansCode is a list of properties. Element 2 is replaced with the third item's QUANTITE, so a
    // test can give that item an unreadable quantity such as "deux".
    QStringList troisieme = SansCode;
    troisieme.replace(2, QStringLiteral("QUANTITE=") + quantiteTroisieme);
    // Delivery is priced at 45 but not chosen, so it adds nothing until a test checks it.
    return ecrireDevis(c.dossier(),
                       poseDevisXml(QStringLiteral("1"), QStringLiteral("Pose en rénovation"),
                                    QStringLiteral("<livraison choix=\"0\" prix=\"45\"/>"), 2,
                                    QStringLiteral("10")) +
                           QStringLiteral("<menuiseries>") +
                           menuiserie(QStringLiteral("Une"), SansCode, ligne) +
                           menuiserie(QStringLiteral("Deux"), SansCode, ligne) +
                           menuiserie(QStringLiteral("Trois"), troisieme, ligne) +
                           QStringLiteral("</menuiseries>"));
}
} // namespace

void TestModeNormal::echapNeFermePasLEcran()
{
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    auto fiche = ouvrir(c, troisMenuiseriesADixPourCent(c, QStringLiteral("1")));
    fiche->show();
    QSignalSpy fermee(fiche.get(), &QDialog::finished);
    // Changing the delivery price marks the quote as modified before Escape is pressed.
    fiche->ui->edtLivraison->setText(QStringLiteral("50,00"));
    emit fiche->ui->edtLivraison->editingFinished();
    // Escape is sent to the edit and then to the dialog. By default a QDialog would reject and
    // close on Escape; here finished never fires.
    QTest::keyClick(fiche->ui->edtLivraison, Qt::Key_Escape);
    QTest::keyClick(fiche.get(), Qt::Key_Escape);
    QCOMPARE(fermee.count(), 0);
    QVERIFY(fiche->isVisible());
    QCOMPARE(fiche->Menuiseries().Count(), 3);
    // The typed price survives both key presses.
    QCOMPARE(fiche->PoseDevis().livraison_prix(), 50.0);
}

void TestModeNormal::fermerApresModificationDemande()
{
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    const QString fichier = troisMenuiseriesADixPourCent(c, QStringLiteral("1"));
    const QByteArray avant = LireFichier(fichier);
    auto fiche = ouvrir(c, fichier);
    fiche->show();
    QSignalSpy fermee(fiche.get(), &QDialog::finished);
    const QString question =
        QStringLiteral("Fermer sans valider ? Les modifications du devis seront perdues.");

    // A price changed: the close box asks, and "Non" keeps the screen and its quote.
    fiche->ui->edtLivraison->setText(QStringLiteral("50,00"));
    emit fiche->ui->edtLivraison->editingFinished();
    QVERIFY(fiche->DevisModifie());
    // Answering "Non" to the close question keeps the screen and its three items.
    utilisateur.repondre(false);
    fiche->close();
    QCOMPARE(utilisateur.questionsPosees(), QStringList{question});
    QVERIFY(fiche->isVisible());
    QCOMPARE(fermee.count(), 0);
    QCOMPARE(fiche->Menuiseries().Count(), 3);

    // The same price typed back: nothing to lose, no question.
    fiche->ui->edtLivraison->setText(QStringLiteral("45,00"));
    emit fiche->ui->edtLivraison->editingFinished();
    QVERIFY(!fiche->DevisModifie());
    // cbPriseDeCote starts checked, so unchecking it is a real change and DevisModifie turns true
    // again.
    fiche->ui->cbPriseDeCote->setChecked(false);
    QVERIFY(fiche->DevisModifie());
    // This time "Oui" closes the screen. That makes two questions in all, one finished signal, and
    // a file left exactly as it was.
    utilisateur.repondre(true);
    fiche->close();
    QCOMPARE(utilisateur.questionsPosees().size(), 2);
    QCOMPARE(fermee.count(), 1);
    QCOMPARE(LireFichier(fichier), avant);
}

void TestModeNormal::totauxApresChangementDePose()
{
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    auto fiche = ouvrir(c, troisMenuiseriesADixPourCent(c, QStringLiteral("1")));
    QCOMPARE(fiche->ui->lblTotalTva->text(), QStringLiteral("30,00")); // 3 × 100 × 10 %
    choisirPose(QStringLiteral("Rénovation énergétique"));             // VAT type 1, 5,5 %
    // lvPoseClick is called directly, after the type choice has been queued.
    fiche->lvPoseClick();
    // Each line takes the type's tariff of its category "Fenêtre 1 vantail": 145 × 1,1 = 159,50.
    // 3 × 159,50 = 478,50 HT; 478,50 × 5,5 % = 26,3175, shown 26,32; 504,8175, shown 504,82.
    // No delivery.
    QCOMPARE(fiche->ui->lblTotalHt->text(), QStringLiteral("478,50"));
    QCOMPARE(fiche->ui->lblTotalTva->text(), QStringLiteral("26,32"));
    QCOMPARE(fiche->ui->lblTotalTtc->text(), QStringLiteral("504,82"));
    // The current item: 159,50 × 5,5 % = 8,7725, shown 8,77.
    QCOMPARE(fiche->ui->lblTotalMenuiserieTva->text(), QStringLiteral("8,77"));
}

// An item without a readable quantity is named once when the quote opens and counts for 1 in
// every total, the list and the file; the totals stay live.
void TestModeNormal::menuiserieSansQuantiteLisible()
{
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    // "deux" is not a number, so the third item's quantity cannot be read.
    const QString fichier = troisMenuiseriesADixPourCent(c, QStringLiteral("deux"));
    QByteArray contenu = LireFichier(fichier);
    // The third item is F003.
    contenu.replace(contenu.lastIndexOf("code=\"C\""), 8, "code=\"F003\"");
    EcrireFichier(fichier, contenu);
    remplirTva(c.dm);
    // The screen is opened by hand, as in lectureInterrompueRefuseDEcrire, so that the message
    // given on opening is caught.
    auto fiche = std::make_unique<TFicheModeNormal>(c.dm);
    fiche->SetFichierRecuperation(fichier);
    ExecuterGestionnaire([&] { fiche->FormActivate(); });
    QCOMPARE(utilisateur.prendreMessages(),
             QStringList{QStringLiteral(
                 "La menuiserie F003 n'a pas de quantité lisible : elle compte pour 1.")});
    QVERIFY(utilisateur.prendreErreurs().isEmpty());
    // Row 2, column 1 of the list shows the quantity counted for the third item.
    QCOMPARE(TexteRangee(*fiche->ui->lvListe, 2, 1), QStringLiteral("1"));
    // 3 × 100,00 = 300,00 HT; 300,00 × 10 % = 30,00; 330,00.
    QCOMPARE(fiche->ui->lblTotalHt->text(), QStringLiteral("300,00"));
    QCOMPARE(fiche->ui->lblTotalTva->text(), QStringLiteral("30,00"));
    QCOMPARE(fiche->ui->lblTotalTtc->text(), QStringLiteral("330,00"));
    // The item panel counts the same quantity.
    ChoisirRangee(*fiche->ui->lvListe, 2);
    QCOMPARE(fiche->ui->lblTotalMenuiserieHt->text(), QStringLiteral("100,00"));
    // Still live after a change: the delivery chosen at 45,00 adds 45,00 and 9,00 of VAT.
    QTest::mouseClick(fiche->ui->cbLivraison, Qt::LeftButton);
    QVERIFY(fiche->PoseDevis().livraison_choix());
    QCOMPARE(fiche->ui->lblTotalHt->text(), QStringLiteral("345,00"));
    QCOMPARE(fiche->ui->lblTotalTtc->text(), QStringLiteral("384,00"));
    QVERIFY(utilisateur.prendreErreurs().isEmpty());
    // The file holds the quantity counted.
    VerificationPassee(utilisateur);
    // The write happens inside ExecuterGestionnaire.
    ExecuterGestionnaire([&] { fiche->btnValiderClick(); });
    QVERIFY(
        LireFichier(fichier).contains("code=\"F003\" libelle=\"Trois\" description=\"Description "
                                      "de Trois\" quantite=\"1\""));
}

void TestModeNormal::montantsHorsLimitesRefuses_data()
{
    // The third item's quantity, written into its QUANTITE property.
    QTest::addColumn<QString>("quantite");
    // The VAT value of the one line.
    QTest::addColumn<QString>("tva");
    // The start of the one refusal expected.
    QTest::addColumn<QString>("message");
    // Twice the largest double: the totals are infinite.
    QTest::newRow("total infini") << "2"
                                  << "20"
                                  << QStringLiteral("Le devis ne peut pas être validé : le montant "
                                                    "« Total Menuiserie(s) HT » est trop grand "
                                                    "pour être calculé.");
    // Once: the totals hold, but the price itself rounds, at 15 digits, beyond a double.
    QTest::newRow("prix illisible une fois écrit")
        << "1"
        << "0"
        << QStringLiteral("Le devis contient un montant qui ne peut pas être écrit dans le fichier "
                          "d'échange");
}

void TestModeNormal::montantsHorsLimitesRefuses()
{
    QFETCH(QString, quantite);
    QFETCH(QString, tva);
    QFETCH(QString, message);
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    // Property 2 of SansCode receives the row's quantity.
    QStringList proprietes = SansCode;
    proprietes.replace(2, QStringLiteral("QUANTITE=") + quantite);
    const QString fichier = ecrireDevis(
        c.dossier(),
        poseDevisXml(QStringLiteral("1"), QStringLiteral("Pose"),
                     QStringLiteral("<livraison choix=\"0\" prix=\"45\"/>"), 2,
                     QStringLiteral("10")) +
            QStringLiteral("<menuiseries>") +
            menuiserie(
                QStringLiteral("Immense"), proprietes,
                QStringLiteral("<tarif id=\"1\" libelle=\"L\" prix=\"1,7976931348623157e308\">"
                               "<tva type_tva=\"3\" valeur=\"%1\"/></tarif>")
                    .arg(tva)) +
            QStringLiteral("</menuiseries>"));
    const QByteArray avant = LireFichier(fichier);
    auto fiche = ouvrir(c, fichier);
    // accepted must never fire, because the amounts cannot be written.
    QSignalSpy validee(fiche.get(), &QDialog::accepted);
    // The line has no installer: the check is passed, and the amount then refused.
    VerificationPassee(utilisateur);
    ExecuterGestionnaire([&] { fiche->btnValiderClick(); });
    // Messages and errors are merged. The test does not assert which of the two carries the
    // refusal, only that exactly one is given.
    const QStringList dits = utilisateur.prendreMessages() + utilisateur.prendreErreurs();
    QCOMPARE(dits.size(), 1);
    QVERIFY2(dits.at(0).startsWith(message), qPrintable(dits.at(0)));
    QCOMPARE(validee.count(), 0);
    QCOMPARE(LireFichier(fichier), avant);
    // No infinite value was written as text into the file.
    QVERIFY(!LireFichier(fichier).contains("inf"));
    // No output archive is written for a validation that was refused.
    QCOMPARE(QDir(DossierArchives()).entryList({QStringLiteral("*.sortie.xml")}).size(), 0);
}

// The test-main macro from TestMain.h runs this class's cases. The moc output included below
// provides the Q_OBJECT code for the class defined in this .cpp file.
ORVANE_TEST_MAIN(TestModeNormal)
#include "test_modenormal.moc"
