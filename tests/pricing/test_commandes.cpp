#include "Capture.h"
#include "CatalogueTemporaire.h"
#include "DevisDeTest.h"
#include "EcranDeTest.h"
#include "TestMain.h"
#include "UtilisateurScripte.h"

#include "catalogue/TObjectCode.h"
#include "model/TMenuiseries.h"
#include "model/TPoseMenuiserie.h"
#include "model/TQuincailleries.h"
#include "model/TTarif.h"
#include "platform/Gestionnaire.h"
#include "platform/Nombres.h"
#include "platform/TexteWindows.h"
#include "pricing/CommandesDevis.h"
#include "pricing/ReglesDevis.h"
#include "pricing/TFicheModeNormal.h"
#include "pricing/TFichePoseChoix.h"
#include "pricing/TFichePoseurChoix.h"
#include "pricing/TFicheQuincaillerieChoix.h"
#include "pricing/TFicheQuincaillerieDetail.h"
#include "pricing/TFicheTarifChoix.h"

#include "ui_TFicheModeNormal.h"
#include "ui_TFichePoseChoix.h"
#include "ui_TFichePoseurChoix.h"
#include "ui_TFicheQuincaillerieChoix.h"
#include "ui_TFicheQuincaillerieDetail.h"
#include "ui_TFicheTarifChoix.h"

#include <QSignalSpy>

// The demo catalogue, installation type 1 ("Pose en rénovation", VAT type 2, export code of its
// own): general tariffs 1 ("Fenêtre 1 vantail", 145,00), 13 ("Fenêtre 2 vantaux", 185,00) and 121
// ("Porte d'entrée standard", 380,00); installer 1 (Lefèvre) charges 101,50, 129,50 and 266,00
// for them (tariffs 2, 14, 122), installer 2 (Garnier) 104,50, 133,00 and 273,50 (3, 15, 123).

namespace {
// A line of the quote file: catalogue tariff, price, installer (id, name, price), VAT type and
// rate, hardware as raw XML.
QString ligne(const char *idTarif, const char *prix, const char *idPoseur = "",
              const char *nomPoseur = "", const char *prixPoseur = "0", int typeTva = 3,
              const char *tva = "20", const QString &quincailleries = QString())
{
    return QStringLiteral("<tarif id=\"%1\" libelle=\"Ligne %1\" prix=\"%2\" "
                          "quincaillerie_incluse=\"1\" code_export=\"X\"><poseur id=\"%3\" "
                          "nom=\"%4\" prix=\"%5\" siret=\"\" rge=\"\"/><tva type_tva=\"%6\" "
                          "libelle=\"TVA\" valeur=\"%7\"/><quincailleries>%8</quincailleries>"
                          "</tarif>")
        .arg(QString::fromUtf8(idTarif), QString::fromUtf8(prix), QString::fromUtf8(idPoseur),
             QString::fromUtf8(nomPoseur), QString::fromUtf8(prixPoseur))
        .arg(typeTva)
        .arg(QString::fromUtf8(tva), quincailleries);
}

QStringList textes(std::initializer_list<const char *> liste)
{
    QStringList resultat;
    for (const char *texte : liste)
        resultat << QString::fromUtf8(texte);
    return resultat;
}

// The item's own installation type 1, VAT type 3.
const QString PoseDeLaMenuiserie =
    QStringLiteral("<pose id=\"1\" libelle=\"Pose en rénovation\" code_export=\"RENO\">"
                   "<tva type_tva=\"3\" libelle=\"TVA 20 %\" valeur=\"20\"/></pose>");

// A quote of installation type 1 holding these items (raw XML), delivery not chosen.
QString devis(CatalogueTemporaire &c, const QString &menuiseries)
{
    return ecrireDevis(c.dossier(),
                       poseDevisXml(QStringLiteral("1"), QStringLiteral("Pose en rénovation"),
                                    QStringLiteral("<livraison choix=\"0\" prix=\"45\"/>"), 2,
                                    QStringLiteral("10")) +
                           QStringLiteral("<menuiseries>") + menuiseries +
                           QStringLiteral("</menuiseries>"));
}
} // namespace

class TestCommandes : public QObject {
    Q_OBJECT
private slots:
    void init() { utilisateur.reinitialiser(); }
    void cleanup() { VERIFIER_UTILISATEUR(utilisateur); }

    void poseurCommun_data();
    void poseurCommun();
    void choixDeLivraison_data();
    void choixDeLivraison();
    void ajouterSansPoseDemandeLaPoseDAbord();
    void ajouterDonneLePoseurPartage_data();
    void ajouterDonneLePoseurPartage();
    void ligneAjouteeJamaisEnRouge();
    void dupliquerCopieTout();
    void dupliquerSansTvaPrendCelleDeLaPose();
    void modifierMontreTousLesMontants();
    void supprimer_data();
    void supprimer();
    void supprimerToutApresQuestion_data();
    void supprimerToutApresQuestion();
    void commandesSansSelection();
    void deselectionDeLaLigne();
    void poseurAffecteATousLesTarifsSansPoseur_data();
    void poseurAffecteATousLesTarifsSansPoseur();
    void tvaDuTarifEtDeLaMenuiserie_data();
    void tvaDuTarifEtDeLaMenuiserie();
    void poseDeLaMenuiserie_data();
    void poseDeLaMenuiserie();
    void tauxDeTvaAbsentDeLaConfiguration();
    void quincaillerieIncluse();
    void actualiserLesPrix();
    void actualiserNonNeChangeRien();
    void actualiserToutLeDevisEnQuelquesLectures();
    void actualiserRecalculeLesQuantites();
    void quincailleriesDuTarifEtGlobales();
    void identifiantsQuiNeSontPasDesNombres();
    void devisValideEtRouvertAuCentimePres();
    void capture();
    void memeDevisSurLesDeuxMoteurs();

private:
    std::unique_ptr<TFicheModeNormal> ouvrir(CatalogueTemporaire &c, const QString &fichier)
    {
        return OuvrirEcran(c, fichier);
    }

    void choisirTarif(const QString &libelle) { ChoisirTarif(utilisateur, libelle); }
    void choisirPose(const QString &libelle) { ChoisirPose(utilisateur, libelle); }
    void choisirPoseur(const QString &code) { ChoisirPoseur(utilisateur, code); }

    static void cliquer(QAbstractButton *bouton)
    {
        QVERIFY(bouton->isEnabled());
        QTest::mouseClick(bouton, Qt::LeftButton);
    }

    // The user picks the entry of a VAT type in a combo.
    static void choisirTva(QComboBox *combo, int typeTva)
    {
        if (!ChoisirTva(combo, typeTva))
            QFAIL("type de TVA absent de la liste");
    }

    UtilisateurScripte utilisateur;
};

void TestCommandes::poseurCommun_data()
{
    QTest::addColumn<QStringList>("poseurs"); // poseur_id of the item's lines, in order
    QTest::addColumn<QString>("attendu");
    QTest::newRow("aucune ligne") << QStringList() << QString();
    QTest::newRow("tous le même") << textes({"12", "12"}) << QStringLiteral("12");
    QTest::newRow("deux poseurs") << textes({"12", "15"}) << QString();
    QTest::newRow("lignes sans poseur avant")
        << textes({"", "", "12", "12"}) << QStringLiteral("12");
    QTest::newRow("ligne sans poseur après") << textes({"12", ""}) << QString();
    QTest::newRow("aucun poseur") << textes({"", ""}) << QString();
}

void TestCommandes::poseurCommun()
{
    QFETCH(QStringList, poseurs);
    QFETCH(QString, attendu);
    TTarifs tarifs;
    for (const QString &poseur : poseurs)
        tarifs.Ajouter().setPoseur_id(poseur);
    QCOMPARE(PoseurCommun(tarifs), attendu);
}

void TestCommandes::choixDeLivraison_data()
{
    // The four options as "1" (chosen) or "0", in order: delivery, difficult delivery, road
    // permit, handling.
    QTest::addColumn<QString>("avant");
    QTest::addColumn<int>("option");
    QTest::addColumn<bool>("choisie");
    QTest::addColumn<QString>("apres");
    QTest::newRow("un extra choisit la livraison") << "0000" << 2 << true << "1010";
    QTest::newRow("sans livraison, aucun extra") << "1111" << 0 << false << "0000";
    QTest::newRow("un extra retiré garde la livraison") << "1100" << 1 << false << "1000";
    QTest::newRow("la livraison seule") << "0000" << 0 << true << "1000";
    QTest::newRow("un extra de plus") << "1001" << 3 << true << "1001";
}

void TestCommandes::choixDeLivraison()
{
    QFETCH(QString, avant);
    QFETCH(int, option);
    QFETCH(bool, choisie);
    QFETCH(QString, apres);
    TPoseLivraison pose;
    for (int o = 0; o < NbOptionsLivraison; ++o)
        ChoisirLivraison(pose, o, avant.at(o) == u'1');
    const auto choix = [&pose] {
        QString texte;
        for (int o = 0; o < NbOptionsLivraison; ++o)
            texte += LivraisonChoisie(pose, o) ? u'1' : u'0';
        return texte;
    };
    QCOMPARE(choix(), avant);
    ChoisirLivraison(pose, option, choisie);
    QCOMPARE(choix(), apres);
}

void TestCommandes::ajouterSansPoseDemandeLaPoseDAbord()
{
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    auto fiche = ouvrir(c, devis(c, menuiserie(QStringLiteral("Sans pose"), SansCode)));
    QVERIFY(fiche->Menuiseries()[0].pose().id().isEmpty());

    // The item's installation type is asked first, then the tariff of that type.
    choisirPose(QStringLiteral("Pose en neuf")); // type 2, VAT type 3 (20 %)
    choisirTarif(QStringLiteral("Fenêtre 2 vantaux"));
    cliquer(fiche->ui->btnAjouter);

    const TMenuiserie &m = fiche->Menuiseries()[0];
    QCOMPARE(m.pose().id(), QStringLiteral("2"));
    QCOMPARE(m.tarifs().Count(), 1);
    const TTarif &t = m.tarifs()[0];
    // "Pose en neuf", category "Fenêtre 2 vantaux": general tariff 14 at 157,50.
    QCOMPARE(t.id(), c.valeur(QStringLiteral("SELECT IdTarif FROM Tarif WHERE IdPose = 2 AND "
                                             "IdCategorie = 2 AND IdPoseur = 0")));
    QCOMPARE(t.libelle(), QStringLiteral("Fenêtre 2 vantaux"));
    QCOMPARE(t.prix(), 157.5);
    QVERIFY(t.quincaillerie_incluse());
    QCOMPARE(t.code_export(),
             c.valeur(QStringLiteral("SELECT CodeExport FROM Pose WHERE IdPose = 2")));
    QVERIFY(!t.code_export().isEmpty());
    QCOMPARE(t.tva().type_tva(), 3);
    QVERIFY(t.poseur_id().isEmpty());
    // Its row, selected: 157,50 × 20 % = 31,50; 189,00 all in.
    QCOMPARE(fiche->TarifCourant(), &t);
    QCOMPARE(Rangee(*fiche->ui->lvCategorie, 0),
             (textes({"Fenêtre 2 vantaux", "0,00", "157,50", "31,50", "189,00"})));
    QVERIFY(RangeeSelectionnee(*fiche->ui->lvCategorie, 0));
    for (int colonne = 1; colonne < 5; ++colonne)
        QCOMPARE(DonneeRangee(*fiche->ui->lvCategorie, 0, colonne, Qt::TextAlignmentRole).toInt(),
                 int(Qt::AlignRight | Qt::AlignVCenter));
    QCOMPARE(fiche->ui->lblTotalMenuiserieTtc->text(), QStringLiteral("189,00"));
}

void TestCommandes::ajouterDonneLePoseurPartage_data()
{
    QTest::addColumn<QString>("lignes");
    QTest::addColumn<QString>("poseur");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<double>("prixAchat");
    QTest::newRow("un seul poseur")
        << ligne("13", "185", "1", "Lefèvre", "129,5") + ligne("121", "380", "1", "Lefèvre", "266")
        << QStringLiteral("1") << QStringLiteral("Lefèvre Menuiserie Pose") << 101.5; // tariff 2
    QTest::newRow("deux poseurs") << ligne("13", "185", "1", "Lefèvre", "129,5") +
                                         ligne("121", "380", "2", "Garnier", "273,5")
                                  << ""
                                  << "" << 0.0;
    QTest::newRow("aucune ligne") << ""
                                  << ""
                                  << "" << 0.0;
}

void TestCommandes::ajouterDonneLePoseurPartage()
{
    QFETCH(QString, lignes);
    QFETCH(QString, poseur);
    QFETCH(QString, nom);
    QFETCH(double, prixAchat);
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    auto fiche = ouvrir(
        c, devis(c, menuiserie(QStringLiteral("Fenêtre"), Fenetre, lignes, PoseDeLaMenuiserie)));
    const int avant = fiche->Menuiseries()[0].tarifs().Count();
    choisirTarif(QStringLiteral("Fenêtre 1 vantail"));
    cliquer(fiche->ui->btnAjouter);
    const TTarif &t = fiche->Menuiseries()[0].tarifs()[avant];
    QCOMPARE(t.poseur_id(), poseur);
    QCOMPARE(t.poseur_nom(), nom);
    QCOMPARE(t.poseur_prix(), prixAchat);
    QCOMPARE(fiche->ui->edtPoseur->text(), nom);
}

// A tariff chosen takes the catalogue's price, kept as a line keeps it: a fresh line is never
// red, even for a price of more than two decimals (185,004, shown and kept as 185,00).
void TestCommandes::ligneAjouteeJamaisEnRouge()
{
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    c.executer(QStringLiteral("UPDATE Tarif SET Prix = 185.004 WHERE IdTarif = 13"));
    auto fiche = ouvrir(
        c, devis(c, menuiserie(QStringLiteral("Fenêtre"), Fenetre, QString(), PoseDeLaMenuiserie)));
    choisirTarif(QStringLiteral("Fenêtre 2 vantaux"));
    cliquer(fiche->ui->btnAjouter);
    const TTarifs &tarifs = fiche->Menuiseries()[0].tarifs();
    QCOMPARE(tarifs[tarifs.Count() - 1].prix(), 185.0);
    QVERIFY(!fiche->TarifEnRouge(tarifs.Count() - 1));
    QVERIFY(!fiche->MenuiserieEnRouge(0));
}

void TestCommandes::dupliquerCopieTout()
{
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    const QString quincaillerie = QStringLiteral(
        "<quincaillerie id=\"4\" libelle=\"Vis\" libelle2=\"\" tarif_vente=\"32\" "
        "tarif_achat=\"18,5\" nb_pieces=\"100\" nb_pieces_ml=\"2,5\" quantite=\"2\" secable=\"0\" "
        "code_export=\"V\"/>");
    auto fiche = ouvrir(c, devis(c, menuiserie(QStringLiteral("Fenêtre"), Fenetre,
                                               ligne("13", "190", "1", "Lefèvre", "129,5", 1, "5,5",
                                                     quincaillerie))));
    cliquer(fiche->ui->btnDupliquer);
    TTarifs &tarifs = fiche->Menuiseries()[0].tarifs();
    QCOMPARE(tarifs.Count(), 2);
    const TTarif &source = tarifs[0];
    const TTarif &copie = tarifs[1];
    QCOMPARE(copie.id(), source.id());
    QCOMPARE(copie.prix(), 190.0);
    QCOMPARE(copie.poseur_nom(), QStringLiteral("Lefèvre"));
    QCOMPARE(copie.poseur_prix(), 129.5);
    QCOMPARE(copie.tva().valeur(), 5.5);
    QCOMPARE(copie.code_export(), QStringLiteral("X"));
    QCOMPARE(copie.quincailleries().Count(), 1);
    QVERIFY(&copie.quincailleries()[0] != &source.quincailleries()[0]);
    QCOMPARE(copie.quincailleries()[0].tarif_achat(), 18.5);
    QCOMPARE(fiche->TarifCourant(), &copie);
    // Each line with its own hardware: 2 × 32,00 = 64,00 included; (190 + 64) × 2 lines × 2
    // windows = 1016,00.
    QCOMPARE(fiche->ui->lblTotalHt->text(), QStringLiteral("1016,00"));
}

// A copy of a line keeps the source's VAT; a source without one (type -1) gives the copy the
// VAT of the item's installation type, else the quote's.
void TestCommandes::dupliquerSansTvaPrendCelleDeLaPose()
{
    TPoseLivraison poseDevis;
    poseDevis.tva().setType_tva(2);
    poseDevis.tva().setValeur(10);
    TMenuiserie m;
    TTarif &avecTva = m.tarifs().Ajouter();
    avecTva.tva().setType_tva(1);
    avecTva.tva().setValeur(5.5);
    TTarif &sansTva = m.tarifs().Ajouter();
    QCOMPARE(DupliquerTarif(m, poseDevis, avecTva).tva().valeur(), 5.5);
    QCOMPARE(DupliquerTarif(m, poseDevis, sansTva).tva().type_tva(), 2); // the quote's
    m.pose().tva().setType_tva(3);
    m.pose().tva().setValeur(20);
    QCOMPARE(DupliquerTarif(m, poseDevis, sansTva).tva().type_tva(), 3); // the item's
    QCOMPARE(m.tarifs().Count(), 5);
}

void TestCommandes::modifierMontreTousLesMontants()
{
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    auto fiche = ouvrir(
        c, devis(c, menuiserie(QStringLiteral("Porte"), PorteEntree,
                               ligne("1", "100", "1", "Lefèvre", "70"), PoseDeLaMenuiserie)));
    choisirTarif(QStringLiteral("Porte d'entrée standard"));
    cliquer(fiche->ui->btnModifier);
    const TTarif &t = fiche->Menuiseries()[0].tarifs()[0];
    QCOMPARE(t.id(), QStringLiteral("121"));
    QCOMPARE(t.prix(), 380.0);
    QCOMPARE(t.code_export(), QStringLiteral("RENO"));
    // Installer and VAT stay: 380,00 × 20 % = 76,00; 456,00 all in. The installer is paid his
    // price for the new category, Lefèvre's 266,00 (tariff 122), no longer the 70,00 of the
    // former one.
    QCOMPARE(t.poseur_id(), QStringLiteral("1"));
    QCOMPARE(t.poseur_prix(), 266.0);
    QCOMPARE(Rangee(*fiche->ui->lvCategorie, 0),
             (textes({"Porte d'entrée standard", "266,00", "380,00", "76,00", "456,00"})));
    QVERIFY(RangeeSelectionnee(*fiche->ui->lvCategorie, 0));
    QCOMPARE(fiche->ui->lblTotalMenuiserieHt->text(), QStringLiteral("380,00"));
    QCOMPARE(InfobulleRangee(*fiche->ui->lvCategorie, 0), QString());

    // A category Lefèvre has no tariff for: his price is 0, and the line says why.
    c.executer(QStringLiteral("DELETE FROM Tarif WHERE IdPose = 1 AND IdPoseur = 1 AND "
                              "IdCategorie = (SELECT IdCategorie FROM Tarif WHERE IdTarif = 1)"));
    choisirTarif(QStringLiteral("Fenêtre 1 vantail"));
    cliquer(fiche->ui->btnModifier);
    QCOMPARE(t.id(), QStringLiteral("1"));
    QCOMPARE(t.poseur_prix(), 0.0);
    QCOMPARE(InfobulleRangee(*fiche->ui->lvCategorie, 0),
             QStringLiteral("Pas de tarif pour ce poseur"));
}

void TestCommandes::supprimer_data()
{
    QTest::addColumn<int>("lignes");
    QTest::addColumn<int>("retiree");
    QTest::addColumn<int>("selectionnee");         // -1: none
    QTest::addColumn<QStringList>("prixRestants"); // lines priced 100, 200, 300 in that order
    QTest::newRow("la seule") << 1 << 0 << -1 << QStringList();
    QTest::newRow("la première") << 3 << 0 << 0
                                 << QStringList{QStringLiteral("200,00"), QStringLiteral("300,00")};
    QTest::newRow("celle du milieu")
        << 3 << 1 << 0 << QStringList{QStringLiteral("100,00"), QStringLiteral("300,00")};
    QTest::newRow("la dernière") << 3 << 2 << 1
                                 << QStringList{QStringLiteral("100,00"), QStringLiteral("200,00")};
}

void TestCommandes::supprimer()
{
    QFETCH(int, lignes);
    QFETCH(int, retiree);
    QFETCH(int, selectionnee);
    QFETCH(QStringList, prixRestants);
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    QString xml;
    for (int i = 0; i < lignes; ++i)
        xml += ligne("1", QByteArray::number(100 * (i + 1)).constData());
    auto fiche = ouvrir(c, devis(c, menuiserie(QStringLiteral("Fenêtre"), Fenetre, xml)));
    ChoisirRangee(*fiche->ui->lvCategorie, retiree);
    cliquer(fiche->ui->btnSupprimer);

    const TTarifs &tarifs = fiche->Menuiseries()[0].tarifs();
    QCOMPARE(tarifs.Count(), lignes - 1);
    QCOMPARE(NbRangees(*fiche->ui->lvCategorie), lignes - 1);
    for (int i = 0; i < tarifs.Count(); ++i)
        QCOMPARE(TexteRangee(*fiche->ui->lvCategorie, i, 2), prixRestants.at(i));
    if (selectionnee < 0) {
        QVERIFY(AucuneRangeeSelectionnee(*fiche->ui->lvCategorie));
        QVERIFY(!fiche->TarifCourant());
        for (QLabel *l : {fiche->ui->lblTotalMenuiserieAchatHt, fiche->ui->lblTotalMenuiserieHt,
                          fiche->ui->lblTotalMenuiserieTva, fiche->ui->lblTotalMenuiserieTtc,
                          fiche->ui->lblTotalHt})
            QCOMPARE(l->text(), QStringLiteral("0,00"));
    } else {
        QVERIFY(RangeeSelectionnee(*fiche->ui->lvCategorie, selectionnee));
        QCOMPARE(fiche->TarifCourant(), &tarifs[selectionnee]);
    }
}

void TestCommandes::supprimerToutApresQuestion_data()
{
    QTest::addColumn<bool>("oui");
    QTest::newRow("oui") << true;
    QTest::newRow("non") << false;
}

// Removing every line asks first, Non being the answer of a hurried Enter; Non keeps them.
void TestCommandes::supprimerToutApresQuestion()
{
    QFETCH(bool, oui);
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    auto fiche = ouvrir(
        c, devis(c, menuiserie(QStringLiteral("Fenêtre"), Fenetre,
                               ligne("1", "100", "1", "Lefèvre", "70") + ligne("13", "200"))));
    utilisateur.repondre(oui);
    cliquer(fiche->ui->btnSupprimerTout);
    const QString question = QStringLiteral("Supprimer les 2 lignes de la menuiserie ?");
    QCOMPARE(utilisateur.questionsPosees(), QStringList{question});
    QCOMPARE(utilisateur.questionsNonParDefaut(), QStringList{question});
    QCOMPARE(fiche->Menuiseries()[0].tarifs().Count(), oui ? 0 : 2);
    QCOMPARE(NbRangees(*fiche->ui->lvCategorie), oui ? 0 : 2);
    QCOMPARE(fiche->TarifCourant() == nullptr, oui);
    QCOMPARE(fiche->ui->edtPoseur->text().isEmpty(), oui);
    // (100 + 200) × 1,2 × 2 windows = 720,00 all in, when kept.
    QCOMPARE(fiche->ui->lblTotalTtc->text(),
             oui ? QStringLiteral("0,00") : QStringLiteral("720,00"));
    // Nothing left to remove: nothing is asked.
    if (oui) {
        cliquer(fiche->ui->btnSupprimerTout);
        QCOMPARE(utilisateur.questionsPosees().size(), 1);
    }
}

void TestCommandes::commandesSansSelection()
{
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    auto fiche = ouvrir(c, devis(c, menuiserie(QStringLiteral("Sans ligne"), SansCode)));
    cliquer(fiche->ui->btnSupprimer);
    cliquer(fiche->ui->btnModifier);
    cliquer(fiche->ui->btnDupliquer);
    QCOMPARE(utilisateur.prendreMessages(),
             (QStringList{QStringLiteral("Vous devez sélectionner un tarif de pose de la "
                                         "menuiserie C pour effectuer une suppression."),
                          QStringLiteral("Vous devez sélectionner un tarif de pose de la "
                                         "menuiserie C pour pouvoir le modifier."),
                          QStringLiteral("Vous devez sélectionner un tarif de pose de la "
                                         "menuiserie C pour pouvoir le dupliquer.")}));
    // Without a line, the line panel is disabled: its commands act on no line.
    for (QWidget *commande : std::initializer_list<QWidget *>{
             fiche->ui->btnPoseur, fiche->ui->edtPoseur, fiche->ui->cmbTVA,
             fiche->ui->cbQuincaillerie, fiche->ui->btnQuincaillerie})
        QVERIFY2(!commande->isEnabled(), qPrintable(commande->objectName()));

    // Without an item (an empty quote), the item commands say so.
    auto vide = ouvrir(c, devis(c, QString()));
    for (QAbstractButton *bouton :
         {vide->ui->btnAjouter, vide->ui->btnDupliquer, vide->ui->btnModifier,
          vide->ui->btnSupprimer, vide->ui->btnSupprimerTout})
        cliquer(bouton);
    vide->lvPoseMenuiserieClick();
    QCOMPARE(utilisateur.prendreMessages(),
             QStringList(6, QStringLiteral("Vous n'avez pas sélectionné une menuiserie")));
}

// A Ctrl+click that takes the selection away leaves no current line: the line panel is disabled,
// and what it would do reaches no hidden line.
void TestCommandes::deselectionDeLaLigne()
{
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    auto fiche = ouvrir(c, devis(c, menuiserie(QStringLiteral("Fenêtre"), Fenetre,
                                               ligne("1", "100") + ligne("13", "200"))));
    fiche->show();
    QTreeView *lignes = fiche->ui->lvCategorie;
    QVERIFY(fiche->TarifCourant());
    QVERIFY(fiche->ui->pnlCategorieInfos->isEnabled());
    QTest::mouseClick(lignes->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      lignes->visualRect(lignes->model()->index(0, 0)).center());
    QVERIFY(AucuneRangeeSelectionnee(*lignes));
    QVERIFY(!fiche->TarifCourant());
    QVERIFY(!fiche->ui->pnlCategorieInfos->isEnabled());
    fiche->cbQuincaillerieClick();
    fiche->cmbTVAChange();
    for (const TTarif &t : fiche->Menuiseries()[0].tarifs()) {
        QVERIFY(t.quincaillerie_incluse());
        QCOMPARE(t.tva().valeur(), 20.0);
    }
    // Selected again, the line is current and its panel enabled.
    QTest::mouseClick(lignes->viewport(), Qt::LeftButton, {},
                      lignes->visualRect(lignes->model()->index(1, 0)).center());
    QCOMPARE(fiche->TarifCourant(), &fiche->Menuiseries()[0].tarifs()[1]);
    QVERIFY(fiche->ui->pnlCategorieInfos->isEnabled());
}

void TestCommandes::poseurAffecteATousLesTarifsSansPoseur_data()
{
    QTest::addColumn<bool>("oui");
    QTest::newRow("oui") << true;
    QTest::newRow("non") << false;
}

void TestCommandes::poseurAffecteATousLesTarifsSansPoseur()
{
    QFETCH(bool, oui);
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    // Garnier has no price for "Porte d'entrée standard" here.
    c.executer(QStringLiteral("DELETE FROM Tarif WHERE IdTarif = 123"));
    auto fiche = ouvrir(
        c, devis(c, menuiserie(QStringLiteral("Une"), Fenetre,
                               ligne("1", "145") + ligne("13", "185", "1", "Lefèvre", "129,5")) +
                        menuiserie(QStringLiteral("Deux"), PorteEntree, ligne("121", "380"))));
    choisirPoseur(QStringLiteral("P002"));
    utilisateur.repondre(oui);
    cliquer(fiche->ui->btnPoseur);

    // One line left without installer, the door's, for which Garnier has no tariff.
    QCOMPARE(utilisateur.questionsPosees(),
             QStringList{QStringLiteral(
                 "Voulez-vous affecter le poseur au tarif de pose du devis qui n'en a pas ?\nIl "
                 "n'a pas de tarif pour ce poseur : son prix d'achat restera à 0,00.")});
    const TTarif &choisie = fiche->Menuiseries()[0].tarifs()[0];
    QCOMPARE(choisie.poseur_id(), QStringLiteral("2"));
    QCOMPARE(choisie.poseur_nom(), QStringLiteral("Atelier Garnier"));
    QCOMPARE(choisie.poseur_prix(), 104.5); // tariff 3
    QCOMPARE(fiche->ui->edtPoseur->text(), QStringLiteral("Atelier Garnier"));
    QCOMPARE(TexteRangee(*fiche->ui->lvCategorie, 0, 1), QStringLiteral("104,50"));
    // A line that has an installer keeps him.
    QCOMPARE(fiche->Menuiseries()[0].tarifs()[1].poseur_id(), QStringLiteral("1"));
    const TTarif &autre = fiche->Menuiseries()[1].tarifs()[0];
    QCOMPARE(autre.poseur_id(), oui ? QStringLiteral("2") : QString());
    QCOMPARE(autre.poseur_prix(), 0.0); // no price of Garnier for it
    // Purchase: (104,50 + 129,50) × 2 windows = 468,00; the door adds 0.
    QCOMPARE(fiche->ui->lblTotalAchatHt->text(), QStringLiteral("468,00"));
    // The door's line, given Garnier, is marked, and so is its item's row.
    QCOMPARE(InfobulleRangee(*fiche->ui->lvListe, 1),
             oui ? QStringLiteral("1 ligne : Pas de tarif pour ce poseur") : QString());
    cliquer(fiche->ui->btnSuivant);
    QCOMPARE(InfobulleRangee(*fiche->ui->lvCategorie, 0),
             oui ? QStringLiteral("Pas de tarif pour ce poseur") : QString());
    cliquer(fiche->ui->btnPrecedent);

    // With every line assigned, nothing more is asked.
    utilisateur.reinitialiser();
    if (oui) {
        choisirPoseur(QStringLiteral("P001"));
        cliquer(fiche->ui->btnPoseur);
        QVERIFY(utilisateur.questionsPosees().isEmpty());
        QCOMPARE(fiche->Menuiseries()[0].tarifs()[0].poseur_prix(), 101.5); // tariff 2
    }
}

void TestCommandes::tvaDuTarifEtDeLaMenuiserie_data()
{
    QTest::addColumn<bool>("aLaMenuiserie");
    QTest::addColumn<bool>("auxTarifs");
    QTest::addColumn<double>("tvaMenuiserie");
    QTest::addColumn<double>("tvaAutreLigne");
    QTest::newRow("oui, oui") << true << true << 5.5 << 5.5;
    QTest::newRow("oui, non") << true << false << 5.5 << 20.0;
    QTest::newRow("non") << false << false << 20.0 << 20.0;
}

void TestCommandes::tvaDuTarifEtDeLaMenuiserie()
{
    QFETCH(bool, aLaMenuiserie);
    QFETCH(bool, auxTarifs);
    QFETCH(double, tvaMenuiserie);
    QFETCH(double, tvaAutreLigne);
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    auto fiche =
        ouvrir(c, devis(c, menuiserie(QStringLiteral("Fenêtre"), Fenetre,
                                      ligne("1", "100") + ligne("13", "200"), PoseDeLaMenuiserie)));
    utilisateur.repondre(aLaMenuiserie);
    if (aLaMenuiserie)
        utilisateur.repondre(auxTarifs);
    choisirTva(fiche->ui->cmbTVA, 1);

    QStringList questions{QStringLiteral(
        "Voulez-vous affecter la nouvelle TVA de ce tarif de pose à la menuiserie ?")};
    if (aLaMenuiserie)
        questions << QStringLiteral(
            "Voulez-vous affecter la nouvelle TVA aux tarifs de pose de cette menuiserie ?");
    QCOMPARE(utilisateur.questionsPosees(), questions);
    const TMenuiserie &m = fiche->Menuiseries()[0];
    QCOMPARE(m.tarifs()[0].tva().valeur(), 5.5);
    QCOMPARE(m.pose().tva().valeur(), tvaMenuiserie);
    QCOMPARE(m.tarifs()[1].tva().valeur(), tvaAutreLigne);
    // 100,00 × 5,5 % = 5,50 on the line; the other: 200 × 5,5 % = 11,00 or × 20 % = 40,00.
    QCOMPARE(TexteRangee(*fiche->ui->lvCategorie, 0, 3), QStringLiteral("5,50"));
    QCOMPARE(TexteRangee(*fiche->ui->lvCategorie, 1, 3),
             tvaAutreLigne == 5.5 ? QStringLiteral("11,00") : QStringLiteral("40,00"));
    QCOMPARE(fiche->ui->lblTarifTvaValeur->text(), QStringLiteral("5,50"));
    QCOMPARE(fiche->ui->lblTvaMenuiserie->text(),
             aLaMenuiserie ? QStringLiteral("5,5") : QStringLiteral("20"));
    // Going to the line's own rate again asks nothing: it is the item's.
    utilisateur.reinitialiser();
    if (aLaMenuiserie) {
        choisirTva(fiche->ui->cmbTVA, 1);
        QVERIFY(utilisateur.questionsPosees().isEmpty());
    }
}

void TestCommandes::poseDeLaMenuiserie_data()
{
    QTest::addColumn<bool>("tvaDeLaPose"); // the answer about the line with its own VAT
    QTest::addColumn<double>("tvaPropre");
    QTest::addColumn<QString>("totalTva");
    QTest::newRow("TVA de la pose pour toutes les lignes") << true
                                                           << 5.5
                                                           // 743 × 5,5 % × 2 = 81,73
                                                           << QStringLiteral("81,73");
    QTest::newRow("TVA propre gardée") << false
                                       << 10.0
                                       // (159,50 + 203,50) × 5,5 % + 380 × 10 % = 57,965; × 2
                                       << QStringLiteral("115,93");
}

// Switching an item to another installation type gives each line the new type's tariff of the
// same category and its installer's price for it; a line whose category has no tariff for the
// new type keeps its own, said; a VAT chosen for a line is not replaced without asking.
void TestCommandes::poseDeLaMenuiserie()
{
    QFETCH(bool, tvaDeLaPose);
    QFETCH(double, tvaPropre);
    QFETCH(QString, totalTva);
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    // "Rénovation énergétique" (type 3) has no tariff for "Porte d'entrée standard" (category
    // 11), and Garnier none for "Fenêtre 2 vantaux" (category 2) under it.
    c.executer(QStringLiteral("DELETE FROM Tarif WHERE IdPose = 3 AND IdCategorie = 11"));
    c.executer(
        QStringLiteral("DELETE FROM Tarif WHERE IdPose = 3 AND IdCategorie = 2 AND IdPoseur = 2"));
    auto fiche = ouvrir(c, devis(c, menuiserie(QStringLiteral("Fenêtre"), Fenetre,
                                               ligne("1", "145", "1", "Lefèvre", "101,5") +
                                                   ligne("13", "185", "2", "Garnier", "133") +
                                                   ligne("121", "380", "", "", "0", 2, "10"),
                                               PoseDeLaMenuiserie) +
                                        menuiserie(QStringLiteral("Autre"), SansCode)));
    choisirPose(QStringLiteral("Rénovation énergétique")); // type 3, VAT type 1 (5,5 %)
    utilisateur.repondre(tvaDeLaPose);
    QTest::mouseClick(
        fiche->ui->lvPoseMenuiserie->viewport(), Qt::LeftButton, {},
        fiche->ui->lvPoseMenuiserie->visualItemRect(fiche->ui->lvPoseMenuiserie->item(0)).center());
    QCOMPARE(utilisateur.questionsPosees(),
             QStringList{QStringLiteral(
                 "Une ligne a une TVA choisie pour elle, différente de celle de sa menuiserie. Lui "
                 "appliquer la TVA de la pose « Rénovation énergétique » (TVA 5,5 %) ?")});
    QCOMPARE(utilisateur.prendreMessages(),
             QStringList{QStringLiteral("Une ligne n'a pas de tarif pour la pose « Rénovation "
                                        "énergétique » : elle garde son tarif et son prix, et elle "
                                        "est marquée.")});
    const TMenuiserie &m = fiche->Menuiseries()[0];
    QCOMPARE(m.pose().id(), QStringLiteral("3"));
    QCOMPARE(m.pose().libelle(), QStringLiteral("Rénovation énergétique"));
    QCOMPARE(m.pose().tva().valeur(), 5.5);
    // Type 3 prices are 1,1 times type 1's, to the half unit: 145 × 1,1 = 159,50 and 185 × 1,1 =
    // 203,50; Lefèvre's share, 70 %: 159,50 × 0,7 = 111,65, to the half unit 111,50.
    const QString idPose3 = QStringLiteral("SELECT IdTarif FROM Tarif WHERE IdPose = 3 AND "
                                           "IdPoseur = 0 AND IdCategorie = ");
    QCOMPARE(m.tarifs()[0].id(), c.valeur(idPose3 + QStringLiteral("1")));
    QCOMPARE(m.tarifs()[0].prix(), 159.5);
    QCOMPARE(m.tarifs()[0].poseur_prix(), 111.5);
    QCOMPARE(m.tarifs()[0].code_export(), QStringLiteral("POSE-ENER"));
    QCOMPARE(m.tarifs()[1].id(), c.valeur(idPose3 + QStringLiteral("2")));
    QCOMPARE(m.tarifs()[1].prix(), 203.5);
    QCOMPARE(m.tarifs()[1].poseur_prix(), 0.0); // Garnier has none
    QCOMPARE(m.tarifs()[1].tva().valeur(), 5.5);
    // The door keeps its tariff, its price and its code.
    QCOMPARE(m.tarifs()[2].id(), QStringLiteral("121"));
    QCOMPARE(m.tarifs()[2].prix(), 380.0);
    QCOMPARE(m.tarifs()[2].code_export(), QStringLiteral("X"));
    QCOMPARE(m.tarifs()[2].tva().valeur(), tvaPropre);
    for (int ligne = 0; ligne < 3; ++ligne)
        QVERIFY(!fiche->TarifEnRouge(ligne));
    // The lines the new type leaves without a price are marked, and their item's row.
    const QString sansPose = QStringLiteral("Pas de tarif pour la pose « Rénovation énergétique »");
    const QString sansPoseur = QStringLiteral("Pas de tarif pour ce poseur");
    QCOMPARE(InfobulleRangee(*fiche->ui->lvCategorie, 0), QString());
    QCOMPARE(InfobulleRangee(*fiche->ui->lvCategorie, 1), sansPoseur);
    QCOMPARE(InfobulleRangee(*fiche->ui->lvCategorie, 2), sansPose);
    QCOMPARE(InfobulleRangee(*fiche->ui->lvListe, 0),
             QStringLiteral("1 ligne : ") + sansPoseur + QStringLiteral("\n1 ligne : ") + sansPose);
    QVERIFY(!DonneeRangee(*fiche->ui->lvCategorie, 2, 0, Qt::DecorationRole).isNull());
    if (tvaDeLaPose) {
        ChoisirRangee(*fiche->ui->lvCategorie, 1);
        CapturerFenetre(*fiche, QStringLiteral("TFicheModeNormal_changement_pose"));
        ChoisirRangee(*fiche->ui->lvCategorie, 0);
    }
    QCOMPARE(fiche->ui->lvPoseMenuiserie->item(0)->text(),
             QStringLiteral("Rénovation énergétique"));
    QCOMPARE(fiche->ui->cbTvaMenuiserie->currentText(), QStringLiteral("TVA 5,5 %"));
    QCOMPARE(Rangee(*fiche->ui->lvCategorie, 0),
             // 159,50 × 5,5 % = 8,7725, 168,2725 all in
             (textes({"Ligne 1", "111,50", "159,50", "8,77", "168,27"})));
    // 2 windows: (159,50 + 203,50 + 380,00) × 2 = 1486,00; bought 111,50 × 2 = 223,00.
    QCOMPARE(fiche->ui->lblTotalMenuiserieHt->text(), QStringLiteral("1486,00"));
    QCOMPARE(fiche->ui->lblTotalMenuiserieTva->text(), totalTva);
    QCOMPARE(fiche->ui->lblTotalMenuiserieAchatHt->text(), QStringLiteral("223,00"));
    // The other item and the quote keep theirs.
    QCOMPARE(fiche->Menuiseries()[1].pose().id(), QString());
    QCOMPARE(fiche->PoseDevis().id(), QStringLiteral("1"));

    // "Actualiser les tarifs" now looks the prices up through the new type: nothing moves.
    utilisateur.reinitialiser();
    cliquer(fiche->ui->btnActualiser);
    QCOMPARE(utilisateur.prendreMessages(),
             QStringList{QStringLiteral("Les tarifs du devis sont à jour.")});
    QCOMPARE(m.tarifs()[0].prix(), 159.5);
    QCOMPARE(m.tarifs()[1].prix(), 203.5);
    QCOMPARE(fiche->ui->lblTotalMenuiserieHt->text(), QStringLiteral("1486,00"));
}

void TestCommandes::tauxDeTvaAbsentDeLaConfiguration()
{
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    // The host's configuration knows VAT types 1 and 3 only.
    c.dm.rxTva.Insert(1, QStringLiteral("TVA 5,5 %"), 5.5);
    c.dm.rxTva.Insert(3, QStringLiteral("TVA 20 %"), 20);
    TFicheModeNormal fiche(c.dm);
    fiche.SetFichierRecuperation(devis(
        c, menuiserie(QStringLiteral("Fenêtre"), Fenetre, ligne("1", "100"), PoseDeLaMenuiserie)));
    fiche.FormActivate();
    const QString message = QStringLiteral(
        "Le taux de TVA de type 2 est absent de la configuration : la TVA n'a pas été modifiée.");

    // The item: the type is applied, its VAT and its line's stay at 20 %, and the user is told.
    choisirPose(QStringLiteral("Pose en rénovation"));
    fiche.Menuiseries()[0].pose().setId(QString()); // another type, so the choice changes it
    fiche.lvPoseMenuiserieClick();
    QCOMPARE(utilisateur.prendreMessages(), QStringList{message});
    QCOMPARE(fiche.Menuiseries()[0].pose().id(), QStringLiteral("1"));
    QCOMPARE(fiche.Menuiseries()[0].pose().tva().valeur(), 20.0);
    QCOMPARE(fiche.Menuiseries()[0].tarifs()[0].tva().valeur(), 20.0);

    // The quote: the same.
    choisirPose(QStringLiteral("Rénovation énergétique"));
    fiche.lvPoseClick(); // VAT type 1: known
    QVERIFY(utilisateur.prendreMessages().isEmpty());
    QCOMPARE(fiche.Menuiseries()[0].tarifs()[0].tva().valeur(), 5.5);
    choisirPose(QStringLiteral("Pose en rénovation"));
    fiche.lvPoseClick();
    QCOMPARE(utilisateur.prendreMessages(), QStringList{message});
    QCOMPARE(fiche.PoseDevis().id(), QStringLiteral("1"));
    QCOMPARE(fiche.PoseDevis().libelle(), QStringLiteral("Pose en rénovation"));
    QCOMPARE(fiche.PoseDevis().tva().valeur(), 5.5);
    QCOMPARE(fiche.Menuiseries()[0].pose().id(), QStringLiteral("1"));
    QCOMPARE(fiche.Menuiseries()[0].tarifs()[0].tva().valeur(), 5.5);
}

void TestCommandes::quincaillerieIncluse()
{
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    const QString vis = QStringLiteral(
        "<quincaillerie id=\"4\" libelle=\"Vis\" tarif_vente=\"32\" tarif_achat=\"18,5\" "
        "nb_pieces=\"100\" nb_pieces_ml=\"2,5\" quantite=\"2\"/>");
    auto fiche = ouvrir(c, devis(c, menuiserie(QStringLiteral("Porte"), PorteEntree,
                                               ligne("121", "380", "", "", "0", 3, "20", vis))));
    // 380,00 + 2 × 32,00 = 444,00
    QCOMPARE(fiche->ui->lblTotalMenuiserieHt->text(), QStringLiteral("444,00"));
    cliquer(fiche->ui->cbQuincaillerie);
    QVERIFY(!fiche->Menuiseries()[0].tarifs()[0].quincaillerie_incluse());
    QCOMPARE(fiche->ui->lblTotalMenuiserieHt->text(), QStringLiteral("380,00"));
    QCOMPARE(fiche->ui->lblTotalQuincailleriesHt->text(), QStringLiteral("0,00"));
    cliquer(fiche->ui->cbQuincaillerie);
    QCOMPARE(fiche->ui->lblTotalHt->text(), QStringLiteral("444,00"));
}

void TestCommandes::actualiserLesPrix()
{
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    // The hardware line holds last year's prices of article 4 (now 32,00 / 18,50 / 100 / 2,5).
    const QString vis = QStringLiteral(
        "<quincaillerie id=\"4\" libelle=\"Vis\" tarif_vente=\"30\" tarif_achat=\"17\" "
        "nb_pieces=\"50\" nb_pieces_ml=\"2\" quantite=\"3\"/>");
    auto fiche =
        ouvrir(c, devis(c, menuiserie(QStringLiteral("Fenêtre"), Fenetre,
                                      ligne("1", "150", "1", "Lefèvre", "90", 3, "20", vis) +
                                          ligne("999999", "12"))));
    TQuincaillerie &habillage = fiche->QuincailleriesGlobales().Ajouter();
    habillage.setId(QStringLiteral("6"));
    habillage.setLibelle(QStringLiteral("Habillage"));
    QVERIFY(fiche->TarifEnRouge(0));
    QVERIFY(fiche->MenuiserieEnRouge(0));
    QStringList apercu;
    ActualisationAppliquee(utilisateur, true, &apercu);
    cliquer(fiche->ui->btnActualiser);
    QVERIFY(utilisateur.questionsPosees().isEmpty());
    // Every difference is shown before it is applied, the tariff gone from the catalogue too.
    QCOMPARE(apercu,
             (QStringList{
                 QStringLiteral("C|Ligne 1|prix de vente|150,00|145,00"),
                 QStringLiteral("C|Ligne 1|prix d'achat du poseur|90,00|101,50"),
                 QStringLiteral("C|Ligne 1|prix et conditionnement de « Vis »|prix de vente "
                                "30,00 ; prix d'achat 17,00 ; 50 pièces par unité ; 2 pièces par "
                                "mètre|prix de vente 32,00 ; prix d'achat 18,50 ; 100 pièces par "
                                "unité ; 2,5 pièces par mètre"),
                 QStringLiteral("C|Ligne 999999|tarif supprimé du catalogue|12,00|inchangé"),
                 QStringLiteral("Quincailleries globales||prix et conditionnement de « Habillage "
                                "»|prix de vente 0,00 ; prix d'achat 0,00 ; 0 pièce par unité ; 0 "
                                "pièce par mètre|prix de vente 21,60 ; prix d'achat 12,10 ; 3 "
                                "pièces par unité ; 1 pièce par mètre")}));
    // Both packagings changed; both lines were read from the file, their sides unknown.
    QCOMPARE(utilisateur.prendreMessages(),
             QStringList{QStringLiteral(
                 "Le conditionnement de ces articles a changé dans le catalogue :\n"
                 "« Vis » de la menuiserie C : quantité 3,00 gardée, à recalculer dans le détail "
                 "des quincailleries\n"
                 "« Habillage » des quincailleries globales : quantité 0,00 gardée, à recalculer "
                 "dans le détail des quincailleries")});

    const TTarif &t = fiche->Menuiseries()[0].tarifs()[0];
    QCOMPARE(t.prix(), 145.0);        // general tariff 1
    QCOMPARE(t.poseur_prix(), 101.5); // Lefèvre's tariff 2
    const TQuincaillerie &q = t.quincailleries()[0];
    QCOMPARE(q.tarif_vente(), 32.0);
    QCOMPARE(q.tarif_achat(), 18.5);
    QCOMPARE(q.nb_pieces(), 100.0);
    QCOMPARE(q.nb_pieces_ml(), 2.5);
    QCOMPARE(q.quantite(), 3.0); // not computed again
    // A line whose tariff the catalogue lacks keeps its price.
    QCOMPARE(fiche->Menuiseries()[0].tarifs()[1].prix(), 12.0);
    QCOMPARE(fiche->QuincailleriesGlobales()[0].tarif_vente(), 21.6); // article 6
    // At the general price again: no longer red.
    QVERIFY(!fiche->TarifEnRouge(0));
    QVERIFY(!fiche->MenuiserieEnRouge(0));
    // 145,00 × 20 % = 29,00, 174,00 all in; hardware 3 × 32,00 = 96,00 HT, 3 × 18,50 = 55,50.
    QCOMPARE(Rangee(*fiche->ui->lvCategorie, 0),
             (textes({"Ligne 1", "101,50", "145,00", "29,00", "174,00"})));
    QCOMPARE(fiche->ui->lblQuincaillerieHt->text(), QStringLiteral("96,00"));
    QCOMPARE(fiche->ui->lblQuincaillerieAchat->text(), QStringLiteral("55,50"));
    QCOMPARE(fiche->ui->lblQuincailleriesGlobalesHt->text(), QStringLiteral("0,00")); // quantity 0
}

void TestCommandes::actualiserNonNeChangeRien()
{
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    auto fiche =
        ouvrir(c, devis(c, menuiserie(QStringLiteral("Fenêtre"), Fenetre, ligne("1", "150"))));
    ActualisationAppliquee(utilisateur, false);
    cliquer(fiche->ui->btnActualiser);
    QCOMPARE(fiche->Menuiseries()[0].tarifs()[0].prix(), 150.0);
    QVERIFY(fiche->TarifEnRouge(0));
}

// The refresh reads the catalogue for the whole quote at once: each line still gets its own
// general price, its own installer's most recent price, and its articles' values, whatever the
// spelling of its identifiers; what the catalogue lacks stays as it was.
void TestCommandes::actualiserToutLeDevisEnQuelquesLectures()
{
    CatalogueTemporaire c;
    // Category 1: general 100, installer 5 at 60 then 65 (the most recent), installer 7 at 70.
    // Category 2: general 200 of type 1, 210 of type 2.
    c.executer(QStringLiteral(
        "INSERT INTO Tarif (IdTarif, IdPose, IdCategorie, IdPoseur, Prix) VALUES "
        "(10, 1, 1, 0, 100), (11, 1, 1, 5, 60), (12, 1, 1, 5, 65), (13, 1, 1, 7, 70), "
        "(20, 1, 2, 0, 200), (21, 2, 2, 0, 210)"));
    c.executer(QStringLiteral(
        "INSERT INTO Quincaillerie (IdQuincaillerie, Libelle, TarifVente, TarifAchat, NbPieces, "
        "NbPiecesML, Secable) VALUES (1, 'Vis', 32, 18.5, 100, 2.5, 0), "
        "(2, 'Cheville', 8, 4, 50, 1, 1)"));

    TMenuiseries menuiseries;
    TMenuiserie &m = menuiseries.Ajouter();
    // Identifier, price, installer, installer's price; then the expected price and installer's
    // price.
    const struct {
        const char *id;
        double prix;
        const char *poseur;
        double achat;
        double prixAttendu;
        double achatAttendu;
    } lignes[] = {
        {"10", 90, "5", 0, 100, 65},   // installer 5's most recent tariff
        {" 10", 90, "7", 0, 100, 70},  // the same tariff, another installer
        {"20", 150, "5", 33, 200, 33}, // installer 5 has no price for category 2
        {"12", 1, "", 0, 100, 0},      // an installer's tariff: its category's general price
        {"21", 1, "7", 44, 210, 44},   // type 2's general price
        {"abc", 5, "x", 6, 5, 6},      // no such tariff nor installer
        {"99", 7, "5", 8, 7, 8},       // a tariff gone from the catalogue
    };
    for (const auto &ligne : lignes) {
        TTarif &t = m.tarifs().Ajouter();
        t.setId(QString::fromLatin1(ligne.id));
        t.setPrix(ligne.prix);
        t.setPoseur_id(QString::fromLatin1(ligne.poseur));
        t.setPoseur_prix(ligne.achat);
    }
    TQuincaillerie &ancienne = m.tarifs()[0].quincailleries().Ajouter();
    ancienne.setId(QStringLiteral(" 1"));
    ancienne.setTarif_vente(30);
    ancienne.setQuantite(3);
    m.tarifs()[1].quincailleries().Ajouter().setId(QStringLiteral("3")); // article gone
    TQuincailleries globales;
    globales.Ajouter().setId(QStringLiteral("2"));

    ActualiserPrix(c.dm, menuiseries, globales);
    for (int i = 0; i < int(std::size(lignes)); ++i) {
        QCOMPARE(m.tarifs()[i].prix(), lignes[i].prixAttendu);
        QCOMPARE(m.tarifs()[i].poseur_prix(), lignes[i].achatAttendu);
    }
    const TQuincaillerie &vis = m.tarifs()[0].quincailleries()[0];
    QCOMPARE(vis.tarif_vente(), 32.0);
    QCOMPARE(vis.tarif_achat(), 18.5);
    QCOMPARE(vis.nb_pieces(), 100.0);
    QCOMPARE(vis.nb_pieces_ml(), 2.5);
    QCOMPARE(vis.quantite(), 3.0);
    QCOMPARE(m.tarifs()[1].quincailleries()[0].tarif_vente(), 0.0);
    QCOMPARE(globales[0].tarif_vente(), 8.0);
    QCOMPARE(globales[0].nb_pieces(), 50.0);
}

// A hardware line whose packaging changed in the catalogue is computed again with its own sides
// and its item's dimensions (the quote's items, as many times as their quantity, for the global
// hardware); one read from the file, whose sides are unknown, keeps its quantity; each is said.
void TestCommandes::actualiserRecalculeLesQuantites()
{
    CatalogueTemporaire c;
    c.executer(QStringLiteral("INSERT INTO Tarif (IdTarif, IdPose, IdCategorie, IdPoseur, Prix) "
                              "VALUES (10, 1, 1, 0, 100)"));
    // Now 50 pieces a unit, 1 a metre; the lines hold last year's 10 a unit.
    c.executer(QStringLiteral(
        "INSERT INTO Quincaillerie (IdQuincaillerie, Libelle, TarifVente, TarifAchat, NbPieces, "
        "NbPiecesML, Secable) VALUES (2, 'Cheville', 8, 4, 50, 1, 1)"));
    TMenuiseries menuiseries;
    TMenuiserie &m = menuiseries.Ajouter();
    m.setCode(QStringLiteral("F001"));
    m.setQuantite(3);
    m.proprietes().Add(QStringLiteral("HAUTEUR"), QStringLiteral("1000"));
    m.proprietes().Add(QStringLiteral("LARGEUR"), QStringLiteral("500"));
    TTarif &t = m.tarifs().Ajouter();
    t.setId(QStringLiteral("10"));
    auto cheville = [](TQuincailleries &liste, double quantite, bool cotesConnues) {
        TQuincaillerie &q = liste.Ajouter();
        q.setId(QStringLiteral("2"));
        q.setLibelle(QStringLiteral("Cheville"));
        q.setTarif_vente(8);
        q.setNb_pieces(10);
        q.setNb_pieces_ml(1);
        q.setSecable(1);
        q.setQuantite(quantite);
        if (cotesConnues)
            q.setCotesComptees(TCotesComptees{2, 2});
        return &q;
    };
    // The perimeter of one item, 2 × 1 + 2 × 0,5 = 3 m: 3 × 1 / 10 = 0,30 before.
    const TQuincaillerie *deLaLigne = cheville(t.quincailleries(), 0.3, true);
    // Of the 3 items, 9 m: 9 × 1 / 10 = 0,90 before.
    TQuincailleries globales;
    const TQuincaillerie *globale = cheville(globales, 0.9, true);
    const TQuincaillerie *lue = cheville(globales, 0.9, false);

    const QStringList changees = ActualiserPrix(c.dm, menuiseries, globales);
    // 3 m × 1 / 50 = 0,06; 9 m × 1 / 50 = 0,18.
    QCOMPARE(deLaLigne->quantite(), 0.06);
    QCOMPARE(globale->quantite(), 0.18);
    QCOMPARE(lue->quantite(), 0.9);
    QCOMPARE(lue->nb_pieces(), 50.0);
    QCOMPARE(changees,
             (QStringList{QStringLiteral("« Cheville » de la menuiserie F001 : quantité 0,30 "
                                         "devenue 0,06"),
                          QStringLiteral("« Cheville » des quincailleries globales : quantité "
                                         "0,90 devenue 0,18"),
                          QStringLiteral("« Cheville » des quincailleries globales : quantité "
                                         "0,90 gardée, à recalculer dans le détail des "
                                         "quincailleries")}));
    // Prices alone changing say nothing.
    c.executer(QStringLiteral("UPDATE Quincaillerie SET TarifVente = 9"));
    QCOMPARE(ActualiserPrix(c.dm, menuiseries, globales), QStringList());
    QCOMPARE(globales[0].tarif_vente(), 9.0);
}

void TestCommandes::quincailleriesDuTarifEtGlobales()
{
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    auto fiche =
        ouvrir(c, devis(c, menuiserie(QStringLiteral("Fenêtre"), Fenetre, ligne("1", "145")) +
                               menuiserie(QStringLiteral("Porte"), PorteEntree)));
    // The line's hardware: the dialog sees the current item only and edits the line's list.
    int hauteurs = 0;
    utilisateur.piloterDialogue(QStringLiteral("TFicheQuincaillerieDetail"), [&](QDialog &d) {
        auto &detail = static_cast<TFicheQuincaillerieDetail &>(d);
        detail.FormActivate();
        hauteurs = detail.GetTotalHauteur();
        TQuincaillerie &vis = fiche->Menuiseries()[0].tarifs()[0].quincailleries().Ajouter();
        vis.setTarif_vente(32);
        vis.setQuantite(2);
        return int(QDialog::Accepted);
    });
    cliquer(fiche->ui->btnQuincaillerie);
    QCOMPARE(hauteurs, 1350);
    // 2 × 32,00 = 64,00 on the line; the item and the quote count its 2 windows:
    // 2 × (145 + 64) = 418,00.
    QCOMPARE(fiche->ui->lblQuincaillerieHt->text(), QStringLiteral("64,00"));
    QCOMPARE(fiche->ui->lblTotalMenuiserieHt->text(), QStringLiteral("418,00"));
    QCOMPARE(fiche->ui->lblTotalMenuiseriesHt->text(), QStringLiteral("418,00"));

    // The quote's hardware: every item counts, as many times as its quantity: 2 windows of
    // 1350 and a door of 2150, 2 × 1350 + 2150 = 4850.
    utilisateur.piloterDialogue(QStringLiteral("TFicheQuincaillerieDetail"), [&](QDialog &d) {
        auto &detail = static_cast<TFicheQuincaillerieDetail &>(d);
        detail.FormActivate();
        hauteurs = detail.GetTotalHauteur();
        TQuincaillerie &mousse = fiche->QuincailleriesGlobales().Ajouter();
        mousse.setTarif_vente(10);
        mousse.setQuantite(1);
        return int(QDialog::Accepted);
    });
    cliquer(fiche->ui->btnQuincailleriesGlobales);
    QCOMPARE(hauteurs, 4850);
    QCOMPARE(fiche->ui->lblQuincailleriesGlobalesHt->text(), QStringLiteral("10,00"));
    QCOMPARE(fiche->ui->lblTotalQuincailleriesGlobalesHt->text(), QStringLiteral("10,00"));
    QCOMPARE(fiche->ui->lblTotalHt->text(), QStringLiteral("428,00"));
}

void TestCommandes::identifiantsQuiNeSontPasDesNombres()
{
    // Identifiers from the host's file reach the catalogue as values: "1 OR 1=1" finds nothing.
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    TTarif tarif;
    tarif.setId(QStringLiteral("1 OR 1=1"));
    QVERIFY(!PrixGeneral(c.dm, tarif));
    QVERIFY(!PrixPoseur(c.dm, tarif, QStringLiteral("1")));
    tarif.setId(QStringLiteral("1"));
    QVERIFY(!PrixPoseur(c.dm, tarif, QStringLiteral("0 OR 1=1")));
    QCOMPARE(LirePoseur(c.dm, QStringLiteral("1 OR 1=1")).nom, QString());
    QCOMPARE(*PrixPoseur(c.dm, tarif, QStringLiteral("1")), 101.5);
}

namespace {
// The article of this identifier picked in the next article choice, in perimeter mode.
void choisirArticle(UtilisateurScripte &utilisateur, const QString &id)
{
    utilisateur.piloterDialogue(QStringLiteral("TFicheQuincaillerieChoix"), [id](QDialog &d) {
        auto &choix = static_cast<TFicheQuincaillerieChoix &>(d);
        d.show();
        SelectionnerRangeeDeCode(*choix.ui->lvListe, id);
        choix.lvListeDblClick();
        return choix.result();
    });
}

// The next hardware detail: "Ajouter" once, then "Fermer".
void ajouterParLeDetail(UtilisateurScripte &utilisateur, const QString &id)
{
    choisirArticle(utilisateur, id);
    utilisateur.piloterDialogue(QStringLiteral("TFicheQuincaillerieDetail"), [](QDialog &d) {
        auto &detail = static_cast<TFicheQuincaillerieDetail &>(d);
        d.show();
        QTest::mouseClick(detail.ui->btnAjouter, Qt::LeftButton);
        QTest::mouseClick(detail.ui->btnFermer, Qt::LeftButton);
        return d.result();
    });
}

// Every amount of the bottom panel and of the item panel, as shown.
QStringList totauxAffiches(const TFicheModeNormal &fiche)
{
    QStringList totaux;
    for (const QLabel *l :
         {fiche.ui->lblTotalLivraisonHt, fiche.ui->lblTotalMenuiseriesHt,
          fiche.ui->lblTotalQuincailleriesHt, fiche.ui->lblTotalQuincailleriesGlobalesHt,
          fiche.ui->lblTotalAchatHt, fiche.ui->lblTotalHt, fiche.ui->lblTotalTva,
          fiche.ui->lblTotalTtc, fiche.ui->lblTotalMenuiserieAchatHt,
          fiche.ui->lblTotalMenuiserieHt, fiche.ui->lblTotalMenuiserieTva,
          fiche.ui->lblTotalMenuiserieTtc, fiche.ui->lblQuincailleriesGlobalesAchat,
          fiche.ui->lblQuincailleriesGlobalesHt, fiche.ui->lblQuincailleriesGlobalesTva,
          fiche.ui->lblQuincailleriesGlobalesTtc})
        totaux << l->objectName() + u'=' + l->text();
    return totaux;
}
} // namespace

// The closing round trip: a quote priced on the screen (lines proposed, hardware of fractional
// quantities on a line and on the quote, an installer given to every line, the quote's
// installation type changed, another installer for one line), validated, then reopened, shows
// the same totals to the cent, worked out by hand.
void TestCommandes::devisValideEtRouvertAuCentimePres()
{
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    const QString fichier = ecrireDevis(
        c.dossier(),
        poseDevisXml(QStringLiteral("1"), QStringLiteral("Pose en rénovation"),
                     QStringLiteral("<livraison choix=\"1\" prix=\"45\"/>"), 2,
                     QStringLiteral("10")) +
            QStringLiteral("<menuiseries>") + menuiserie(QStringLiteral("Fenêtre"), Fenetre) +
            menuiserie(QStringLiteral("Porte"), PorteEntree) + QStringLiteral("</menuiseries>"));
    auto fiche = ouvrir(c, fichier);
    // Proposed: "Fenêtre 2 vantaux" (tariff 13) for the 2 windows, "Porte d'entrée standard"
    // (121) for the door.
    QCOMPARE(fiche->Menuiseries()[0].tarifs().Count(), 1);
    QCOMPARE(fiche->Menuiseries()[1].tarifs().Count(), 1);

    // The window's line: a band sold by the 12 m roll, cut, 1 piece a metre, on the perimeter of
    // one window, 2 × 1,35 + 2 × 1,20 = 5,1 m: 5,1 / 12 = 0,425, kept as 0,43.
    ajouterParLeDetail(utilisateur,
                       c.valeur(QStringLiteral("SELECT IdQuincaillerie FROM Quincaillerie WHERE "
                                               "CodeExport = 'QUI-BANDE-12M'")));
    cliquer(fiche->ui->btnQuincaillerie);
    QCOMPARE(fiche->Menuiseries()[0].tarifs()[0].quincailleries()[0].quantite(), 0.43);
    // The quote's hardware: aluminium trim sold by the 3 m bar, cut, on the perimeter of every
    // item as many times as its quantity: heights 2 × 1350 + 2150 = 4850 mm, widths 2 × 1200 +
    // 900 = 3300 mm; 2 × 4,85 + 2 × 3,3 = 16,3 m / 3 = 5,4333, kept as 5,43.
    ajouterParLeDetail(utilisateur,
                       c.valeur(QStringLiteral("SELECT IdQuincaillerie FROM Quincaillerie WHERE "
                                               "CodeExport = 'QUI-HAB-40'")));
    cliquer(fiche->ui->btnQuincailleriesGlobales);
    QCOMPARE(fiche->QuincailleriesGlobales()[0].quantite(), 5.43);

    // Garnier for the window's line, and for the door's when asked.
    choisirPoseur(QStringLiteral("P002"));
    utilisateur.repondre(true);
    cliquer(fiche->ui->btnPoseur);
    // The quote goes to "Pose en neuf" (VAT type 3, 20 %): the lines take its tariffs.
    choisirPose(QStringLiteral("Pose en neuf"));
    fiche->lvPoseClick();
    // Then Lefèvre for the door.
    cliquer(fiche->ui->btnSuivant);
    choisirPoseur(QStringLiteral("P001"));
    cliquer(fiche->ui->btnPoseur);
    QVERIFY(utilisateur.toutEstAttendu());

    // "Pose en neuf" is 0,85 of "Pose en rénovation", to the half unit: the window's 185 ×
    // 0,85 = 157,25, 157,50; the door's 380 × 0,85 = 323,00. Garnier's share is 72 %: 157,50 ×
    // 0,72 = 113,40, 113,50; Lefèvre's 70 %: 323 × 0,70 = 226,10, 226,00.
    const TTarif &fenetre = fiche->Menuiseries()[0].tarifs()[0];
    const TTarif &porte = fiche->Menuiseries()[1].tarifs()[0];
    QCOMPARE(fenetre.prix(), 157.5);
    QCOMPARE(fenetre.poseur_prix(), 113.5);
    QCOMPARE(fenetre.tva().valeur(), 20.0);
    QCOMPARE(porte.prix(), 323.0);
    QCOMPARE(porte.poseur_prix(), 226.0);
    QCOMPARE(porte.tva().valeur(), 20.0);

    // A window: 157,50 + 0,43 × 28,00 = 157,50 + 12,04 = 169,54 sold; VAT 31,50 + 2,408 =
    // 33,908; bought 113,50 + 0,43 × 15,40 = 113,50 + 6,622 = 120,122. Two of them: 339,08,
    // 67,816, 406,896 all in, bought 240,244; their band 24,08.
    // The door: 323,00 sold, 64,60 VAT, 387,60 all in, bought 226,00.
    // Global hardware: 5,43 × 21,60 = 117,288 sold, 23,4576 VAT, 140,7456 all in; bought
    // 5,43 × 12,10 = 65,703.
    // Delivery: 45,00, 9,00 VAT.
    // The quote: sold 45 + 339,08 + 323 + 117,288 = 824,368; VAT 9 + 67,816 + 64,60 + 23,4576 =
    // 164,8736; all in 824,368 + 164,8736 = 989,2416; bought 240,244 + 226 + 65,703 = 531,947.
    // The door's panel is shown (quantity 1).
    const QStringList attendus = {QStringLiteral("lblTotalLivraisonHt=45,00"),
                                  QStringLiteral("lblTotalMenuiseriesHt=662,08"), // 339,08 + 323
                                  QStringLiteral("lblTotalQuincailleriesHt=24,08"),
                                  QStringLiteral("lblTotalQuincailleriesGlobalesHt=117,29"),
                                  QStringLiteral("lblTotalAchatHt=531,95"),
                                  QStringLiteral("lblTotalHt=824,37"),
                                  QStringLiteral("lblTotalTva=164,87"),
                                  QStringLiteral("lblTotalTtc=989,24"),
                                  QStringLiteral("lblTotalMenuiserieAchatHt=226,00"),
                                  QStringLiteral("lblTotalMenuiserieHt=323,00"),
                                  QStringLiteral("lblTotalMenuiserieTva=64,60"),
                                  QStringLiteral("lblTotalMenuiserieTtc=387,60"),
                                  QStringLiteral("lblQuincailleriesGlobalesAchat=65,70"),
                                  QStringLiteral("lblQuincailleriesGlobalesHt=117,29"),
                                  QStringLiteral("lblQuincailleriesGlobalesTva=23,46"),
                                  QStringLiteral("lblQuincailleriesGlobalesTtc=140,75")};
    QCOMPARE(totauxAffiches(*fiche), attendus);
    cliquer(fiche->ui->btnValider);
    QCOMPARE(fiche->result(), int(QDialog::Accepted));

    // Reopened: the same totals, to the cent, and the window's the same as before.
    auto rouverte = ouvrir(c, fichier);
    cliquer(rouverte->ui->btnSuivant);
    QCOMPARE(totauxAffiches(*rouverte), attendus);
    QCOMPARE(rouverte->Menuiseries()[0].tarifs()[0].quincailleries()[0].quantite(), 0.43);
    cliquer(rouverte->ui->btnPrecedent);
    // A window: 2 × 169,54 = 339,08 sold; 67,816 VAT; 406,896 all in; 240,244 bought.
    QCOMPARE(rouverte->ui->lblTotalMenuiserieHt->text(), QStringLiteral("339,08"));
    QCOMPARE(rouverte->ui->lblTotalMenuiserieTva->text(), QStringLiteral("67,82"));
    QCOMPARE(rouverte->ui->lblTotalMenuiserieTtc->text(), QStringLiteral("406,90"));
    QCOMPARE(rouverte->ui->lblTotalMenuiserieAchatHt->text(), QStringLiteral("240,24"));
    QVERIFY(!rouverte->DevisModifie());
    CapturerFenetre(*rouverte, QStringLiteral("TFicheModeNormal_rouvert"));
}

void TestCommandes::capture()
{
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    auto fiche = ouvrir(
        c, devis(c, menuiserie(QStringLiteral("Fenêtre séjour"), Fenetre,
                               ligne("13", "185", "1", "Lefèvre Menuiserie Pose", "129,5") +
                                   ligne("1", "160", "1", "Lefèvre Menuiserie Pose", "101,5") +
                                   ligne("121", "380"),
                               PoseDeLaMenuiserie) +
                        menuiserie(QStringLiteral("Porte d'entrée"), PorteEntree,
                                   ligne("121", "380"))));
    ChoisirRangee(*fiche->ui->lvCategorie, 0);
    QVERIFY(fiche->TarifEnRouge(1));
    QCOMPARE(fiche->ui->edtPoseur->text(), QStringLiteral("Lefèvre Menuiserie Pose"));
    CapturerFenetre(*fiche, QStringLiteral("TFicheModeNormal_commandes"));
}

// The whole pricing road on the demo quote (installation type, pre-filling, a line added, an
// installer, a VAT rate, "Valider"), on a catalogue of each engine: the same exchange file.
void TestCommandes::memeDevisSurLesDeuxMoteurs()
{
    if (!CatalogueTemporaire::SurPostgreSQL())
        QSKIP("Runs in the PostgreSQL run of the suite, against a SQLite catalogue beside it");
    QByteArray ecrits[2];
    for (int n = 0; n < 2; ++n) {
        CatalogueTemporaire c(CatalogueTemporaire::Demo, n == 0
                                                             ? CatalogueTemporaire::SQLite
                                                             : CatalogueTemporaire::MoteurDuTest);
        QVERIFY(c.dm.Orvane.EstPostgreSQL() == (n == 1));
        const QString fichier = c.dossier() + QStringLiteral("devis.xml");
        QVERIFY(QFile::copy(CheminExemple(QStringLiteral("devis.xml")), fichier));
        choisirPose(QStringLiteral("Pose en rénovation"));
        auto fiche = ouvrir(c, fichier);
        choisirTarif(QStringLiteral("Porte d'entrée standard"));
        cliquer(fiche->ui->btnAjouter);
        choisirPoseur(QStringLiteral("P002"));
        utilisateur.repondre(true);
        cliquer(fiche->ui->btnPoseur);
        utilisateur.repondre(false);
        choisirTva(fiche->ui->cmbTVA, 1);
        cliquer(fiche->ui->btnValider);
        QVERIFY(utilisateur.toutEstAttendu());
        utilisateur.reinitialiser();
        ecrits[n] = LireFichier(fichier);
    }
    QVERIFY(ecrits[0].contains("Atelier Garnier"));
    QCOMPARE(ecrits[1], ecrits[0]);
}

ORVANE_TEST_MAIN(TestCommandes)
#include "test_commandes.moc"
