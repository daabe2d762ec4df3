// "Actualiser les tarifs" shown before it is applied: the differences the catalogue makes, the
// rows the user keeps, and the window that shows them.
#include "Capture.h"
#include "CatalogueTemporaire.h"
#include "EcranDeTest.h"
#include "DevisDeTest.h"
#include "TestMain.h"
#include "UtilisateurScripte.h"

#include "exchange/EcritureEchange.h"
#include "exchange/LectureEchange.h"
#include "model/TMenuiseries.h"
#include "model/TPoseMenuiserie.h"
#include "model/TQuincailleries.h"
#include "model/TTarif.h"
#include "platform/Interactions.h"
#include "pricing/ActualisationTarifs.h"
#include "pricing/CalculsDevis.h"
#include "pricing/CommandesDevis.h"
#include "pricing/TFicheActualisationTarifs.h"

#include "ui_TFicheActualisationTarifs.h"
#include "ui_TFicheModeNormal.h"
#include "ui_TFichePoseChoix.h"
#include "ui_TFichePoseurChoix.h"
#include "ui_TFicheTarifChoix.h"

#include <QTableView>

#include <functional>

namespace {
// Category 1: general tariff 10 at 100, installer 5's tariff 11 at 60. Category 2: general 20 at
// 200, installer 5's 21 at 120. Articles: 1 "Vis" (32, 18,50, 10 pieces a unit, 2,5 a metre,
// sold whole), 2 "Cheville" (8, 4, 50 a unit, 1 a metre, may be cut).
void remplirCatalogue(CatalogueTemporaire &c)
{
    c.executer(QStringLiteral("INSERT INTO Tarif (IdTarif, IdPose, IdCategorie, IdPoseur, Prix) "
                              "VALUES (10, 1, 1, 0, 100), (11, 1, 1, 5, 60), (20, 1, 2, 0, 200), "
                              "(21, 1, 2, 5, 120)"));
    c.executer(QStringLiteral(
        "INSERT INTO Quincaillerie (IdQuincaillerie, Libelle, TarifVente, TarifAchat, NbPieces, "
        "NbPiecesML, Secable) VALUES (1, 'Vis', 32, 18.5, 10, 2.5, 0), "
        "(2, 'Cheville', 8, 4, 50, 1, 1)"));
}

// A quote priced from that catalogue, as the pricing screen holds it.
struct Devis {
    TPoseLivraison pose;
    TMenuiseries menuiseries;
    TQuincailleries globales;

    TTarif &tarif(int t) { return menuiseries[0].tarifs()[t]; }
    TQuincaillerie &vis() { return tarif(0).quincailleries()[0]; }
    QString document() const { return ConstruireDocumentSortie(pose, true, globales, menuiseries); }
};

TQuincaillerie &ajouterArticle(TQuincailleries &liste, const char *id, const char *libelle,
                               double vente, double achat, double pieces, double piecesML,
                               double quantite, int secable)
{
    TQuincaillerie &q = liste.Ajouter();
    q.setId(QString::fromLatin1(id));
    q.setLibelle(QString::fromUtf8(libelle));
    q.setTarif_vente(vente);
    q.setTarif_achat(achat);
    q.setNb_pieces(pieces);
    q.setNb_pieces_ml(piecesML);
    q.setQuantite(quantite);
    q.setSecable(secable);
    return q;
}

void ajouterLigne(TMenuiserie &m, const char *id, const char *libelle, double prix, double achat)
{
    TTarif &t = m.tarifs().Ajouter();
    t.setId(QString::fromLatin1(id));
    t.setLibelle(QString::fromUtf8(libelle));
    t.setPrix(prix);
    t.setPoseur_id(QStringLiteral("5"));
    t.setPoseur_nom(QStringLiteral("Martin"));
    t.setPoseur_prix(achat);
    t.tva().Copier(TTva(3, QStringLiteral("TVA 20 %"), 20));
}

// Item F001, twice, 1000 x 500: "Pose fenêtre" (tariff 10 at 100, installer 5 at 60, one Vis
// counted on the perimeter: 3 m x 2,5 / 10 = 0,75, so 1) and "Pose volet" (tariff 20 at 200,
// installer 5 at 120); the quote's hardware: 2 Cheville read from the file (sides unknown).
// Sale: (100 + 32 x 1 + 200) x 2 + 8 x 2 = 680 HT, 816 TTC (all at 20 %).
// Purchase: (60 + 18,50 x 1 + 120) x 2 + 4 x 2 = 405.
void remplirDevis(Devis &d)
{
    TMenuiserie &m = d.menuiseries.Ajouter();
    m.setCode(QStringLiteral("F001"));
    m.setQuantite(2);
    m.proprietes().Add(QStringLiteral("HAUTEUR"), QStringLiteral("1000"));
    m.proprietes().Add(QStringLiteral("LARGEUR"), QStringLiteral("500"));
    ajouterLigne(m, "10", "Pose fenêtre", 100, 60);
    ajouterLigne(m, "20", "Pose volet", 200, 120);
    ajouterArticle(m.tarifs()[0].quincailleries(), "1", "Vis", 32, 18.5, 10, 2.5, 1, 0)
        .setCotesComptees(TCotesComptees{2, 2});
    ajouterArticle(d.globales, "2", "Cheville", 8, 4, 50, 1, 2, 1);
}

QStringList textes(const QVector<TDifference> &differences)
{
    QStringList lignes;
    for (const TDifference &d : differences)
        lignes << QStringList{d.designation, d.ligne, TexteChangement(d), TexteAvant(d),
                              TexteApres(d)}
                      .join(u'|');
    return lignes;
}

// Four changes at once: the window fenêtre's general price 100 -> 110, installer 5's price for it
// 60 -> 65, the Vis at 30 in boxes of 5 (its quantity 3 m x 2,5 / 5 = 1,5, so 2), the shutter's
// tariff 20 deleted.
const QString QuatreChangements = QStringLiteral(
    "UPDATE Tarif SET Prix = 110 WHERE IdTarif = 10;UPDATE Tarif SET Prix = 65 WHERE IdTarif = 11;"
    "UPDATE Quincaillerie SET TarifVente = 30, NbPieces = 5 WHERE IdQuincaillerie = 1;"
    "DELETE FROM Tarif WHERE IdTarif = 20");

void changerCatalogue(CatalogueTemporaire &c, const QString &sql)
{
    for (const QString &instruction : sql.split(u';', Qt::SkipEmptyParts))
        c.executer(instruction);
}

// The refresh as the pricing screen runs it: nothing to change is said without the window;
// otherwise the rows ticked in the window are applied, and the packagings changed returned.
QStringList actualiser(TDMPose &dm, Devis &d)
{
    const QVector<TDifference> differences = ListerDifferences(dm, d.menuiseries, d.globales);
    if (differences.isEmpty()) {
        ShowMessage(MessageTarifsAJour());
        return {};
    }
    TFicheActualisationTarifs fiche(differences, d.pose, d.menuiseries, d.globales);
    if (ExecuterModal(fiche) != QDialog::Accepted)
        return {};
    return AppliquerDifferences(d.menuiseries, d.globales, fiche.DifferencesChoisies());
}

// Space on a row of the list, as the user ticks it from the keyboard.
void espace(TFicheActualisationTarifs &fiche, int rangee)
{
    QTableView *vue = fiche.ui->lvDifferences;
    vue->setCurrentIndex(fiche.Modele().index(rangee, TModeleDifferences::Changement));
    QTest::keyClick(vue, Qt::Key_Space);
}

QVector<bool> coches(const TModeleDifferences &modele)
{
    QVector<bool> resultat;
    for (int r = 0; r < modele.rowCount(); ++r)
        resultat << modele.Cochee(r);
    return resultat;
}
} // namespace

class TestActualisation : public QObject {
    Q_OBJECT
private slots:
    void init() { utilisateur.reinitialiser(); }
    void cleanup() { VERIFIER_UTILISATEUR(utilisateur); }

    void differences_data();
    void differences();
    void choix_data();
    void choix();
    void totauxEtRetablissementLaissentLeDevis();
    void fenetre();
    void fenetreAuClavier();
    void annuler();
    void tarifsAJour();
    void fichierEchangeApresUneLigneDecochee();

private:
    UtilisateurScripte utilisateur;
};

void TestActualisation::differences_data()
{
    QTest::addColumn<QString>("changement");
    QTest::addColumn<QStringList>("lignes");
    QTest::addColumn<double>("achatApres");
    QTest::addColumn<double>("htApres");

    QTest::newRow("rien n'a changé") << QString() << QStringList() << 405.0 << 680.0;
    // Kept with two decimals, as the line would keep it: the same price.
    QTest::newRow("moins d'un centime")
        << QStringLiteral("UPDATE Tarif SET Prix = 100.004 WHERE IdTarif = 10") << QStringList()
        << 405.0 << 680.0;
    // (110 + 32 + 200) x 2 + 16 = 700.
    QTest::newRow("prix d'un tarif")
        << QStringLiteral("UPDATE Tarif SET Prix = 110 WHERE IdTarif = 10")
        << QStringList{QStringLiteral("F001|Pose fenêtre|prix de vente|100,00|110,00")} << 405.0
        << 700.0;
    // (65 + 18,50 + 120) x 2 + 8 = 415.
    QTest::newRow("prix du poseur")
        << QStringLiteral("UPDATE Tarif SET Prix = 65 WHERE IdTarif = 11")
        << QStringList{QStringLiteral("F001|Pose fenêtre|prix d'achat du poseur|60,00|65,00")}
        << 415.0 << 680.0;
    // The Vis at 30 in boxes of 5: 3 m x 2,5 / 5 = 1,5, sold whole, 2. Sale (100 + 30 x 2 +
    // 200) x 2 + 16 = 736; purchase (60 + 18,50 x 2 + 120) x 2 + 8 = 442.
    QTest::newRow("prix et conditionnement d'un article")
        << QStringLiteral(
               "UPDATE Quincaillerie SET TarifVente = 30, NbPieces = 5 WHERE IdQuincaillerie = 1")
        << QStringList{QStringLiteral("F001|Pose fenêtre|prix et conditionnement de « Vis »|prix "
                                      "de vente 32,00 ; 10 pièces par unité|prix de vente 30,00 ; "
                                      "5 pièces par unité"),
                       QStringLiteral("F001|Pose fenêtre|quantité de « Vis »|1,00|2,00")}
        << 442.0 << 736.0;
    // A price alone: no quantity. Purchase 405 - 4 x 2 + 5 x 2 = 407.
    QTest::newRow("prix d'achat d'un article global")
        << QStringLiteral("UPDATE Quincaillerie SET TarifAchat = 5 WHERE IdQuincaillerie = 2")
        << QStringList{QStringLiteral("Quincailleries globales||prix et conditionnement de "
                                      "« Cheville »|prix d'achat 4,00|prix d'achat 5,00")}
        << 407.0 << 680.0;
    QTest::newRow("tarif supprimé")
        << QStringLiteral("DELETE FROM Tarif WHERE IdTarif = 20")
        << QStringList{QStringLiteral("F001|Pose volet|tarif supprimé du catalogue|200,00|"
                                      "inchangé")}
        << 405.0 << 680.0;
    QTest::newRow("article supprimé")
        << QStringLiteral("DELETE FROM Quincaillerie WHERE IdQuincaillerie = 2")
        << QStringList{QStringLiteral("Quincailleries globales||article « Cheville » supprimé du "
                                      "catalogue|prix de vente 8,00 ; prix d'achat 4,00 ; 50 "
                                      "pièces par unité ; 1 pièce par mètre|inchangé")}
        << 405.0 << 680.0;
}

void TestActualisation::differences()
{
    QFETCH(QString, changement);
    QFETCH(QStringList, lignes);
    QFETCH(double, achatApres);
    QFETCH(double, htApres);

    CatalogueTemporaire c;
    remplirCatalogue(c);
    changerCatalogue(c, changement);
    Devis d;
    remplirDevis(d);

    const QVector<TDifference> differences = ListerDifferences(c.dm, d.menuiseries, d.globales);
    QCOMPARE(textes(differences), lignes);
    const TTotauxActualisation totaux =
        TotauxActualisation(d.pose, d.menuiseries, d.globales, differences);
    QCOMPARE(totaux.achatHtAvant, 405.0);
    QCOMPARE(totaux.htAvant, 680.0);
    QCOMPARE(totaux.ttcAvant, 816.0); // 680 x 1,2
    QCOMPARE(totaux.achatHtApres, achatApres);
    QCOMPARE(totaux.htApres, htApres);
    QCOMPARE(totaux.ttcApres, htApres * 1.2); // everything at 20 %

    // Applied, the quote has the totals announced, and the catalogue nothing more to change.
    AppliquerDifferences(d.menuiseries, d.globales, differences);
    const TTotauxDevis apres = CalculerTotauxDevis(d.pose, d.menuiseries, d.globales);
    QCOMPARE(apres.achatHt, achatApres);
    QCOMPARE(apres.ht, htApres);
    QVERIFY(AucunChangement(ListerDifferences(c.dm, d.menuiseries, d.globales)));
}

// The four changes at once, the rows chosen among them: [0] the window's price, [1] its
// installer's, [2] the Vis's price and packaging, [3] its quantity, [4] the shutter's tariff gone.
void TestActualisation::choix_data()
{
    QTest::addColumn<QVector<int>>("choisies");
    QTest::addColumn<double>("prix");
    QTest::addColumn<double>("achat");
    QTest::addColumn<double>("venteVis");
    QTest::addColumn<double>("piecesVis");
    QTest::addColumn<double>("quantiteVis");
    QTest::addColumn<QStringList>("conditionnements");

    const QString devenue =
        QStringLiteral("« Vis » de la menuiserie F001 : quantité 1,00 devenue 2,00");
    const QString gardee = QStringLiteral("« Vis » de la menuiserie F001 : quantité 1,00 gardée, "
                                          "à recalculer dans le détail des quincailleries");
    QTest::newRow("tout") << QVector<int>{0, 1, 2, 3, 4} << 110.0 << 65.0 << 30.0 << 5.0 << 2.0
                          << QStringList{devenue};
    QTest::newRow("sans le poseur")
        << QVector<int>{0, 2, 3, 4} << 110.0 << 60.0 << 30.0 << 5.0 << 2.0 << QStringList{devenue};
    QTest::newRow("article sans sa quantité")
        << QVector<int>{2} << 100.0 << 60.0 << 30.0 << 5.0 << 1.0 << QStringList{gardee};
    // The quantity follows the packaging: without it, it stays.
    QTest::newRow("quantité sans son article")
        << QVector<int>{3} << 100.0 << 60.0 << 32.0 << 10.0 << 1.0 << QStringList();
    QTest::newRow("le tarif supprimé seul")
        << QVector<int>{4} << 100.0 << 60.0 << 32.0 << 10.0 << 1.0 << QStringList();
    QTest::newRow("rien") << QVector<int>{} << 100.0 << 60.0 << 32.0 << 10.0 << 1.0
                          << QStringList();
}

void TestActualisation::choix()
{
    QFETCH(QVector<int>, choisies);
    QFETCH(double, prix);
    QFETCH(double, achat);
    QFETCH(double, venteVis);
    QFETCH(double, piecesVis);
    QFETCH(double, quantiteVis);
    QFETCH(QStringList, conditionnements);

    CatalogueTemporaire c;
    remplirCatalogue(c);
    changerCatalogue(c, QuatreChangements);
    Devis d;
    remplirDevis(d);
    const QVector<TDifference> differences = ListerDifferences(c.dm, d.menuiseries, d.globales);
    QCOMPARE(differences.size(), 5);
    QVector<TDifference> lignes;
    for (int i : choisies)
        lignes << differences.at(i);

    QCOMPARE(AppliquerDifferences(d.menuiseries, d.globales, lignes), conditionnements);
    QCOMPARE(d.tarif(0).prix(), prix);
    QCOMPARE(d.tarif(0).poseur_prix(), achat);
    QCOMPARE(d.vis().tarif_vente(), venteVis);
    QCOMPARE(d.vis().nb_pieces(), piecesVis);
    QCOMPARE(d.vis().quantite(), quantiteVis);
    // The shutter's line keeps its price whatever is chosen.
    QCOMPARE(d.tarif(1).prix(), 200.0);
    QCOMPARE(d.tarif(1).poseur_prix(), 120.0);
}

// Working out the totals after, and putting back what was applied, leave the quote exactly as
// it was: the window only reads it.
void TestActualisation::totauxEtRetablissementLaissentLeDevis()
{
    CatalogueTemporaire c;
    remplirCatalogue(c);
    changerCatalogue(c, QuatreChangements);
    changerCatalogue(c, QStringLiteral("UPDATE Quincaillerie SET TarifAchat = 5"));
    Devis d;
    remplirDevis(d);
    const QString avant = d.document();
    const QVector<TDifference> differences = ListerDifferences(c.dm, d.menuiseries, d.globales);
    TotauxActualisation(d.pose, d.menuiseries, d.globales, differences);
    QCOMPARE(d.document(), avant);
    AppliquerDifferences(d.menuiseries, d.globales, differences);
    QVERIFY(d.document() != avant);
    RetablirDifferences(d.menuiseries, d.globales, differences);
    QCOMPARE(d.document(), avant);
    // A row that does not fit the quote (another quote's) changes nothing of it either.
    QVector<TDifference> etrangeres = differences;
    TDifference horsDuDevis = differences.at(0);
    horsDuDevis.menuiserie = 7;
    etrangeres << horsDuDevis;
    QVERIFY_THROWS_EXCEPTION(EListError,
                             TotauxActualisation(d.pose, d.menuiseries, d.globales, etrangeres));
    QCOMPARE(d.document(), avant);
}

// The window with the mouse's and the buttons' ways: all ticked at first, a row that changes
// nothing without tick, the totals following the ticks, the quantity with its article.
void TestActualisation::fenetre()
{
    CatalogueTemporaire c;
    remplirCatalogue(c);
    changerCatalogue(c, QuatreChangements);
    Devis d;
    remplirDevis(d);
    TFicheActualisationTarifs fiche(ListerDifferences(c.dm, d.menuiseries, d.globales), d.pose,
                                    d.menuiseries, d.globales);
    const TModeleDifferences &modele = fiche.Modele();
    QCOMPARE(fiche.windowTitle(), QStringLiteral("Actualisation des tarifs"));
    QCOMPARE(modele.rowCount(), 5);
    QCOMPARE(coches(modele), (QVector<bool>{true, true, true, true, false}));
    QVERIFY(!(modele.flags(modele.index(4, 0)) & Qt::ItemIsUserCheckable));
    QCOMPARE(modele.headerData(TModeleDifferences::Apres, Qt::Horizontal).toString(),
             QStringLiteral("Après"));
    // All: sale (110 + 30 x 2 + 200) x 2 + 16 = 756, TTC 907,20; purchase (65 + 18,50 x 2 + 120)
    // x 2 + 8 = 452.
    QCOMPARE(fiche.ui->lblTotalHtValeur->text(), QStringLiteral("680,00 → 756,00"));
    QCOMPARE(fiche.ui->lblTotalTtcValeur->text(), QStringLiteral("816,00 → 907,20"));
    QCOMPARE(fiche.ui->lblTotalAchatHtValeur->text(), QStringLiteral("405,00 → 452,00"));
    QCOMPARE(fiche.ui->lblCompte->text(), QStringLiteral("4 modification(s) cochée(s) sur 4"));
    QVERIFY(!fiche.ui->btnToutCocher->isEnabled());
    fiche.show();
    CapturerFenetre(fiche, QStringLiteral("TFicheActualisationTarifs"));

    // The Vis's row unticked (as the view does for a click on its box): its quantity goes too.
    // Sale (110 + 32 + 200) x 2 + 16 = 700; purchase (65 + 18,50 + 120) x 2 + 8 = 415.
    fiche.Modele().setData(modele.index(2, 0), Qt::Unchecked, Qt::CheckStateRole);
    QCOMPARE(coches(modele), (QVector<bool>{true, true, false, false, false}));
    QCOMPARE(fiche.ui->lblTotalHtValeur->text(), QStringLiteral("680,00 → 700,00"));
    QCOMPARE(fiche.ui->lblTotalAchatHtValeur->text(), QStringLiteral("405,00 → 415,00"));
    // The quantity ticked again brings its article with it.
    fiche.Modele().setData(modele.index(3, 0), Qt::Checked, Qt::CheckStateRole);
    QCOMPARE(coches(modele), (QVector<bool>{true, true, true, true, false}));
    // The article alone may go without its quantity.
    fiche.Modele().setData(modele.index(3, 0), Qt::Unchecked, Qt::CheckStateRole);
    QCOMPARE(coches(modele), (QVector<bool>{true, true, true, false, false}));

    QTest::mouseClick(fiche.ui->btnToutDecocher, Qt::LeftButton);
    QCOMPARE(coches(modele), (QVector<bool>{false, false, false, false, false}));
    QCOMPARE(fiche.ui->lblTotalHtValeur->text(), QStringLiteral("680,00 → 680,00"));
    QCOMPARE(fiche.ui->lblCompte->text(), QStringLiteral("0 modification(s) cochée(s) sur 4"));
    QVERIFY(!fiche.ui->btnToutDecocher->isEnabled());
    QVERIFY(fiche.DifferencesChoisies().isEmpty());
    QTest::mouseClick(fiche.ui->btnToutCocher, Qt::LeftButton);
    QCOMPARE(coches(modele), (QVector<bool>{true, true, true, true, false}));
    QCOMPARE(fiche.DifferencesChoisies().size(), 4);
    QTest::mouseClick(fiche.ui->btnAppliquer, Qt::LeftButton);
    QCOMPARE(fiche.result(), int(QDialog::Accepted));
    // The window itself changed nothing.
    QCOMPARE(d.tarif(0).prix(), 100.0);

    // Every control the keyboard reaches has a name for a screen reader.
    QStringList sansNom;
    for (const QWidget *controle : fiche.findChildren<QWidget *>())
        if (controle->focusPolicy() != Qt::NoFocus && controle->accessibleName().isEmpty())
            sansNom << controle->objectName();
    QCOMPARE(sansNom, QStringList());
}

// The keyboard alone, through the screen's way of opening it: Space ticks and unticks the
// current row, Enter applies what is ticked.
void TestActualisation::fenetreAuClavier()
{
    CatalogueTemporaire c;
    remplirCatalogue(c);
    changerCatalogue(c, QuatreChangements);
    Devis d;
    remplirDevis(d);
    QString achat;
    utilisateur.piloterDialogue(
        QStringLiteral("TFicheActualisationTarifs"), [&](QDialog &dialogue) {
            auto &fiche = static_cast<TFicheActualisationTarifs &>(dialogue);
            fiche.show();
            espace(fiche, 1); // the installer's price unticked
            espace(fiche, 4); // a row that changes nothing has no tick
            espace(fiche, 2); // the Vis unticked, and its quantity
            espace(fiche, 2); // ticked again, without its quantity
            achat = fiche.ui->lblTotalAchatHtValeur->text();
            QTest::keyClick(fiche.ui->lvDifferences, Qt::Key_Return);
            return fiche.result();
        });
    QCOMPARE(actualiser(c.dm, d),
             QStringList{QStringLiteral("« Vis » de la menuiserie F001 : quantité 1,00 gardée, à "
                                        "recalculer dans le détail des quincailleries")});
    // Purchase (60 + 18,50 x 1 + 120) x 2 + 8 = 405: the Vis's purchase price is the same.
    QCOMPARE(achat, QStringLiteral("405,00 → 405,00"));
    QCOMPARE(d.tarif(0).prix(), 110.0);
    QCOMPARE(d.tarif(0).poseur_prix(), 60.0);
    QCOMPARE(d.vis().tarif_vente(), 30.0);
    QCOMPARE(d.vis().nb_pieces(), 5.0);
    QCOMPARE(d.vis().quantite(), 1.0);
}

// "Annuler" and Escape leave the quote as it was.
void TestActualisation::annuler()
{
    CatalogueTemporaire c;
    remplirCatalogue(c);
    changerCatalogue(c, QuatreChangements);
    Devis d;
    remplirDevis(d);
    const QString avant = d.document();
    utilisateur.piloterDialogue(QStringLiteral("TFicheActualisationTarifs"), [](QDialog &fiche) {
        fiche.show();
        QTest::keyClick(&fiche, Qt::Key_Escape);
        return fiche.result();
    });
    utilisateur.piloterDialogue(QStringLiteral("TFicheActualisationTarifs"), [](QDialog &d) {
        auto &fiche = static_cast<TFicheActualisationTarifs &>(d);
        fiche.show();
        QTest::mouseClick(fiche.ui->btnAnnuler, Qt::LeftButton);
        return fiche.result();
    });
    QCOMPARE(actualiser(c.dm, d), QStringList());
    QCOMPARE(actualiser(c.dm, d), QStringList());
    QCOMPARE(d.document(), avant);
}

// A quote already up to date is said so, without the window; twice in a row, the second refresh
// finds nothing left.
void TestActualisation::tarifsAJour()
{
    CatalogueTemporaire c;
    remplirCatalogue(c);
    changerCatalogue(c, QStringLiteral("UPDATE Tarif SET Prix = 110 WHERE IdTarif = 10"));
    Devis d;
    remplirDevis(d);
    utilisateur.piloterDialogue(QStringLiteral("TFicheActualisationTarifs"), [](QDialog &d) {
        auto &fiche = static_cast<TFicheActualisationTarifs &>(d);
        QTest::mouseClick(fiche.ui->btnAppliquer, Qt::LeftButton);
        return fiche.result();
    });
    actualiser(c.dm, d);
    QCOMPARE(d.tarif(0).prix(), 110.0);
    actualiser(c.dm, d);
    QCOMPARE(utilisateur.prendreMessages(), QStringList{QStringLiteral("Les tarifs du devis sont à "
                                                                       "jour.")});
}

// A quote priced, its catalogue changed four ways, refreshed with the installer's price
// unticked: the exchange file written after holds the new values of the rows ticked and the old
// one of the row unticked.
void TestActualisation::fichierEchangeApresUneLigneDecochee()
{
    CatalogueTemporaire c;
    remplirCatalogue(c);
    const QString vis = QStringLiteral(
        "<quincaillerie id=\"1\" libelle=\"Vis\" tarif_vente=\"32\" tarif_achat=\"18,5\" "
        "nb_pieces=\"10\" nb_pieces_ml=\"2,5\" quantite=\"1\" secable=\"0\"/>");
    const QString fichier = ecrireDevis(
        c.dossier(),
        poseDevisXml(QStringLiteral("1"), QStringLiteral("Pose"), QString(), 3,
                     QStringLiteral("20")) +
            QStringLiteral("<menuiseries>") +
            menuiserie(QStringLiteral("Fenêtre"),
                       {QStringLiteral("HAUTEUR=1000"), QStringLiteral("LARGEUR=500")},
                       ligneTarifPosee(QStringLiteral("10"), QStringLiteral("100"),
                                       QStringLiteral("5"), QStringLiteral("Martin"),
                                       QStringLiteral("60"), vis) +
                           ligneTarifPosee(QStringLiteral("20"), QStringLiteral("200"),
                                           QStringLiteral("5"), QStringLiteral("Martin"),
                                           QStringLiteral("120"))) +
            QStringLiteral("</menuiseries>"));
    auto ecran = OuvrirEcran(c, fichier);
    changerCatalogue(c, QuatreChangements);

    // "Actualiser les tarifs" on the screen: the installer's price unticked, the rest applied.
    TChangement decoche = TChangement::PrixVente;
    utilisateur.piloterDialogue(QStringLiteral("TFicheActualisationTarifs"), [&](QDialog &d) {
        auto &fiche = static_cast<TFicheActualisationTarifs &>(d);
        decoche = fiche.Modele().Differences().at(1).changement;
        fiche.Modele().setData(fiche.Modele().index(1, 0), Qt::Unchecked, Qt::CheckStateRole);
        QTest::mouseClick(fiche.ui->btnAppliquer, Qt::LeftButton);
        return fiche.result();
    });
    QTest::mouseClick(ecran->ui->btnActualiser, Qt::LeftButton);
    QCOMPARE(decoche, TChangement::PrixAchatPoseur);
    // Read from the file, the Vis's sides are unknown: its quantity stays, and is said.
    QCOMPARE(utilisateur.prendreMessages(),
             QStringList{QStringLiteral(
                 "Le conditionnement de ces articles a changé dans le catalogue :\n« Vis » de la "
                 "menuiserie C : quantité 1,00 gardée, à recalculer dans le détail des "
                 "quincailleries")});
    // One item. Sale: 110 + 30 x 1 + 200 = 340 HT; purchase: 60 (kept) + 18,50 x 1 + 120 = 198,50.
    QCOMPARE(ecran->ui->lblTotalHt->text(), QStringLiteral("340,00"));
    QCOMPARE(ecran->ui->lblTotalAchatHt->text(), QStringLiteral("198,50"));

    // "Valider": the shutter's tariff is no longer in the catalogue, which the check says first.
    QStringList constats;
    VerificationPassee(utilisateur, &constats);
    QTest::mouseClick(ecran->ui->btnValider, Qt::LeftButton);
    QCOMPARE(constats, QStringList{QStringLiteral("C|Ligne 20|Tarif supprimé du catalogue")});
    QCOMPARE(ecran->result(), int(QDialog::Accepted));

    Devis relu;
    TLectureEchange lecture;
    LireFichierEchange(fichier, c.dossier() + QStringLiteral("relu"), relu.pose, relu.globales,
                       relu.menuiseries, lecture);
    QVERIFY(lecture.complete);
    QCOMPARE(relu.tarif(0).prix(), 110.0);       // ticked: the new general price
    QCOMPARE(relu.tarif(0).poseur_prix(), 60.0); // unticked: the old price, not 65
    QCOMPARE(relu.vis().tarif_vente(), 30.0);
    QCOMPARE(relu.vis().tarif_achat(), 18.5);
    QCOMPARE(relu.vis().nb_pieces(), 5.0);
    QCOMPARE(relu.vis().quantite(), 1.0);
    QCOMPARE(relu.tarif(1).prix(), 200.0); // its tariff gone: unchanged
    QCOMPARE(relu.tarif(1).poseur_prix(), 120.0);
}

ORVANE_TEST_MAIN(TestActualisation)
#include "test_actualisation.moc"
