#include "TestMain.h"

#include "model/TMenuiseries.h"
#include "model/TPoseMenuiserie.h"
#include "model/TQuincailleries.h"
#include "model/TTarif.h"
#include "pricing/CalculsDevis.h"
#include "pricing/MargesDevis.h"

#include <optional>

namespace {
std::optional<double> mini(double valeur)
{
    return valeur;
}


// An item of the model: its quantite field and its QUANTITE property.
TMenuiserie &ajouterMenuiserie(TMenuiseries &menuiseries, int quantite, const QString &propriete)
{
    TMenuiserie &m = menuiseries.Ajouter();
    m.setQuantite(quantite);
    TPropriete &p = m.proprietes().Ajouter();
    p.setId(QStringLiteral("QUANTITE"));
    p.setValeur(propriete);
    return m;
}

TTarif &ajouterTarif(TMenuiserie &menuiserie, double prix, double prixPoseur)
{
    TTarif &t = menuiserie.tarifs().Ajouter();
    t.setPrix(prix);
    t.setPoseur_prix(prixPoseur);
    return t;
}

void ajouterQuincaillerie(TQuincailleries &liste, double vente, double achat, double quantite)
{
    TQuincaillerie &q = liste.Ajouter();
    q.setTarif_vente(vente);
    q.setTarif_achat(achat);
    q.setQuantite(quantite);
}

QString alerte(const char *taux, const char *minimum)
{
    return QStringLiteral("Marge %1 % inférieure à la marge mini de %2 %")
        .arg(QString::fromUtf8(taux), QString::fromUtf8(minimum));
}
} // namespace

class TestMarges : public QObject {
    Q_OBJECT
private slots:
    void margeDUneLigne_data();
    void margeDUneLigne();
    void margesDuDevisSurSesTotaux();
};

void TestMarges::margeDUneLigne_data()
{
    QTest::addColumn<double>("achat");
    QTest::addColumn<double>("vente");
    QTest::addColumn<std::optional<double>>("minimum");
    QTest::addColumn<QString>("texte"); // the rate as shown; empty without a rate
    QTest::addColumn<bool>("insuffisante");
    QTest::addColumn<QString>("message");
    const std::optional<double> aucune;
    QTest::newRow("sans poseur") << 0.0 << 150.0 << mini(15) << QString() << false << QString();
    QTest::newRow("achat négatif") << -10.0 << 5.0 << mini(15) << QString() << false << QString();
    // 1e300 × 100 / 1e-300 is beyond a double.
    QTest::newRow("taux infini") << 1e-300 << 1e300 << mini(15) << QString() << false << QString();
    // (100 − 100) / 100 = 0
    QTest::newRow("prix égaux") << 100.0 << 100.0 << mini(15) << QStringLiteral("0,0 %") << true
                                << alerte("0,0", "15");
    QTest::newRow("prix égaux, marge mini 0")
        << 100.0 << 100.0 << mini(0) << QStringLiteral("0,0 %") << false << QString();
    // 18,50 / 100 = 18,5 %
    QTest::newRow("au-dessus") << 100.0 << 118.5 << mini(15) << QStringLiteral("18,5 %") << false
                               << QString();
    // 15 / 100 = 15 %: at the minimum is not below it.
    QTest::newRow("à la marge mini")
        << 100.0 << 115.0 << mini(15) << QStringLiteral("15,0 %") << false << QString();
    // 10,10 / 100 = 10,1 %, which binary arithmetic makes 10,0999999…
    QTest::newRow("à la marge mini, au bruit binaire près")
        << 100.0 << 110.1 << mini(10.1) << QStringLiteral("10,1 %") << false << QString();
    // 10 / 120 = 8,333 %
    QTest::newRow("au-dessous") << 120.0 << 130.0 << mini(15) << QStringLiteral("8,3 %") << true
                                << alerte("8,3", "15");
    // −10 / 100 = −10 %
    QTest::newRow("marge négative, mini 0")
        << 100.0 << 90.0 << mini(0) << QStringLiteral("-10,0 %") << true << alerte("-10,0", "0");
    QTest::newRow("mini négatif, au-dessus")
        << 100.0 << 90.0 << mini(-15) << QStringLiteral("-10,0 %") << false << QString();
    // −15 / 100 = −15 %
    QTest::newRow("mini négatif, atteint")
        << 100.0 << 85.0 << mini(-15) << QStringLiteral("-15,0 %") << false << QString();
    // −20 / 100 = −20 %
    QTest::newRow("mini négatif, au-dessous")
        << 100.0 << 80.0 << mini(-15) << QStringLiteral("-20,0 %") << true
        << alerte("-20,0", "-15");
    // −80 / 80 = −100 %
    QTest::newRow("vente nulle") << 80.0 << 0.0 << mini(0) << QStringLiteral("-100,0 %") << true
                                 << alerte("-100,0", "0");
    QTest::newRow("vente nulle sans marge mini")
        << 80.0 << 0.0 << aucune << QStringLiteral("-100,0 %") << false << QString();
    // −50 / 100 = −50 %
    QTest::newRow("sans marge mini")
        << 100.0 << 50.0 << aucune << QStringLiteral("-50,0 %") << false << QString();
    // 14,96 / 100 = 14,96 %: "15,0 %" would not read below 15.
    QTest::newRow("une décimale ne suffit pas")
        << 100.0 << 114.96 << mini(15) << QStringLiteral("14,96 %") << true
        << alerte("14,96", "15");
    // 15,04 / 100 = 15,04 %, at a minimum of 15,04: "15,0 %" would read below it.
    QTest::newRow("marge mini à deux décimales, atteinte")
        << 100.0 << 115.04 << mini(15.04) << QStringLiteral("15,04 %") << false << QString();
    // 20 / 200 = 10 %
    QTest::newRow("marge mini 12,5") << 200.0 << 220.0 << mini(12.5) << QStringLiteral("10,0 %")
                                     << true << alerte("10,0", "12,5");
    // 33 / 400 = 8,25 %: the half goes away from zero.
    QTest::newRow("demi") << 400.0 << 433.0 << aucune << QStringLiteral("8,3 %") << false
                          << QString();
    // −0,0005 / 1000 = −0,00005 %: no sign on a rate shown as zero.
    QTest::newRow("presque nulle")
        << 1000.0 << 999.9995 << aucune << QStringLiteral("0,0 %") << false << QString();
}

// The rate, whether it is below the minimum, and what the screen writes of it.
void TestMarges::margeDUneLigne()
{
    QFETCH(double, achat);
    QFETCH(double, vente);
    QFETCH(std::optional<double>, minimum);
    QFETCH(QString, texte);
    QFETCH(bool, insuffisante);
    QFETCH(QString, message);
    const TMarge m = Marge(achat, vente, minimum);
    QCOMPARE(m.taux.has_value(), !texte.isEmpty());
    if (m.taux)
        QCOMPARE(TexteTauxDeMarge(*m.taux, minimum), texte);
    QCOMPARE(m.insuffisante, insuffisante);
    QCOMPARE(TexteAlerteMarge(m, minimum), message);

    // A line: its own price against its installer's, its hardware aside.
    TTarif tarif;
    tarif.setPrix(vente);
    tarif.setPoseur_prix(achat);
    ajouterQuincaillerie(tarif.quincailleries(), 1000, 0, 1);
    const TMarge ligne = MargeTarif(tarif, minimum);
    QCOMPARE(ligne.taux, m.taux);
    QCOMPARE(ligne.insuffisante, insuffisante);
}

// Items and the quote on their purchase and sale totals: hardware included where the line
// includes it, the item's quantite, the quote's QUANTITE and global hardware; never delivery.
void TestMarges::margesDuDevisSurSesTotaux()
{
    TMenuiseries menuiseries;
    TMenuiserie &fenetre = ajouterMenuiserie(menuiseries, 3, QStringLiteral("2"));
    TTarif &a = ajouterTarif(fenetre, 200, 120);
    ajouterQuincaillerie(a.quincailleries(), 10, 6, 3);
    TTarif &sansPoseur = ajouterTarif(fenetre, 50, 0);

    TMenuiserie &porte = ajouterMenuiserie(menuiseries, 1, QStringLiteral("1"));
    TTarif &c = ajouterTarif(porte, 90, 100);
    c.setQuincaillerie_incluse(false);
    ajouterQuincaillerie(c.quincailleries(), 40, 5, 1);

    TQuincailleries globales(20);
    ajouterQuincaillerie(globales, 20, 30, 1);
    TPoseLivraison pose;
    pose.setLivraison_choix(true);
    pose.setLivraison_prix(500);

    const std::optional<double> quinze = mini(15);
    // Line a: (200 − 120) / 120 = 66,67 %, its hardware aside; the line without installer: none.
    QCOMPARE(TexteTauxDeMarge(*MargeTarif(a, quinze).taux, quinze), QStringLiteral("66,7 %"));
    QVERIFY(!MargeTarif(sansPoseur, quinze).taux);
    // The window, 3 of them: bought 3 × (120 + 3 × 6) = 414, sold 3 × (200 + 3 × 10 + 50) = 840;
    // 426 / 414 = 102,9 %.
    const TMarge m1 = MargeMenuiserie(fenetre, quinze);
    QCOMPARE(TexteTauxDeMarge(*m1.taux, quinze), QStringLiteral("102,9 %"));
    QVERIFY(!m1.insuffisante);
    // The door, its lock not included: (90 − 100) / 100 = −10 %, below 15.
    const TMarge m2 = MargeMenuiserie(porte, quinze);
    QCOMPARE(TexteAlerteMarge(m2, quinze), alerte("-10,0", "15"));

    // The quote: bought 2 × 138 + 1 × 100 + 30 = 406, sold 2 × 280 + 1 × 90 + 20 = 670, the
    // 500,00 of delivery left out; 264 / 406 = 65,0 % (with the delivery it would be 188,2 %).
    const TTotauxDevis totaux = CalculerTotauxDevis(pose, menuiseries, globales);
    QCOMPARE(totaux.livraisonHt, 500.0);
    const TMarge devis = MargeDevis(totaux, quinze);
    QCOMPARE(TexteTauxDeMarge(*devis.taux, quinze), QStringLiteral("65,0 %"));
    QVERIFY(!devis.insuffisante);
    // With a minimum of 70 it is below.
    QCOMPARE(TexteAlerteMarge(MargeDevis(totaux, mini(70)), mini(70)), alerte("65,0", "70"));
}
ORVANE_TEST_MAIN(TestMarges)
#include "test_marges.moc"
