/*
 * Qt Test cases for the quote model: owning lists, amounts rounded as the exchange file stores
 * them, totals for hardware, tariff lines, items and quotes, delivery options, property lookup,
 * and the copying of installation types and VAT rates. Helpers in the anonymous namespace build
 * hardware lines, tariff lines, property lists and installation types. Each test builds its
 * objects with them and checks the totals against figures worked out by hand in its data rows. A
 * data-driven test pairs a _data slot, which fills named columns, with the slot of the same name,
 * which reads them by QFETCH and compares them by QTEST. Compte counts its live instances, so the
 * list test can see exactly when an element is freed.
 */
#include "TestMain.h"

#include "model/TListeObjets.h"
#include "model/TMenuiserie.h"
#include "model/TMenuiseries.h"
#include "model/TPose.h"
#include "model/TPoseMenuiserie.h"
#include "model/TPropriete.h"
#include "model/TProprietes.h"
#include "model/TQuincaillerie.h"
#include "model/TQuincailleries.h"
#include "model/TTarif.h"
#include "model/TTarifs.h"
#include "model/TTva.h"

#include "model/EchapperXml.h"
#include "platform/Erreurs.h"
#include "platform/Nombres.h"

#include <QObject>
#include <QStringList>

#include <cmath>
#include <memory>

namespace {

// An element that counts its live instances, to see what a list frees and when.
struct Compte {
    // Static counter: every constructor adds one and the destructor takes one away, so it must be
    // reset before a test counts with it.
    static int vivants;
    int valeur = 0;
    Compte() { ++vivants; }
    explicit Compte(int v)
        : valeur(v)
    {
        ++vivants;
    }
    ~Compte() { --vivants; }
    // Copying is deleted, so each counted instance was built by one of the two constructors, and
    // elements reach a list only by unique_ptr.
    Compte(const Compte &) = delete;
    Compte &operator=(const Compte &) = delete;
};
int Compte::vivants = 0;

// Fills the new line in place and returns a reference into the list; chercherQuincaillerie
// compares that address after adding more lines, so the test expects elements to stay where they
// are.
TQuincaillerie &AjouterQuincaillerie(TQuincailleries &liste, const QString &id, double vente,
                                     double achat, double quantite)
{
    TQuincaillerie &ligne = liste.Ajouter();
    ligne.setId(id);
    ligne.setTarif_vente(vente);
    ligne.setTarif_achat(achat);
    ligne.setQuantite(quantite);
    return ligne;
}

// Only the rate value of the line's VAT is set, so its type stays at the default -1 that
// valeursInitiales checks.
TTarif &AjouterTarif(TTarifs &tarifs, double prix, double taux, double poseurPrix)
{
    TTarif &tarif = tarifs.Ajouter();
    tarif.setPrix(prix);
    tarif.tva().setValeur(taux);
    tarif.setPoseur_prix(poseurPrix);
    return tarif;
}

// The example line: 200 at 5,5 %, installer paid 120, one hardware line of 3 units at 10 (6 to
// buy).
TTarif &AjouterLigneExemple(TTarifs &tarifs, bool incluse)
{
    TTarif &tarif = AjouterTarif(tarifs, 200, 5.5, 120);
    // The hardware sells 3 × 10 = 30 HT and costs 3 × 6 = 18; at its own 20 % its VAT is 6.
    AjouterQuincaillerie(tarif.quincailleries(), QStringLiteral("7"), 10, 6, 3);
    // Decides whether those 30 count in the line's totals; the line keeps its hardware either way.
    tarif.setQuincaillerie_incluse(incluse);
    return tarif;
}

// "ID=valeur" pairs, in order.
void RemplirProprietes(TProprietes &proprietes, const QStringList &paires)
{
    // Splits at the first '=', so a value may itself hold '=' and "HAUTEUR=" gives an empty value;
    // every data row holds one '='.
    for (const QString &paire : paires) {
        const int egal = paire.indexOf(u'=');
        proprietes.Add(paire.left(egal), paire.mid(egal + 1));
    }
}

// For id "4" and VAT type 2 this gives label "Pose 4", export code "P4" and rate label "Taux 2",
// the values appliquerPose looks for after the copy.
void RemplirPose(TPose &pose, const QString &id, int typeTva, double taux)
{
    pose.setId(id);
    pose.setLibelle(QStringLiteral("Pose ") + id);
    pose.setCode_export(QStringLiteral("P") + id);
    pose.tva().setType_tva(typeTva);
    pose.tva().setLibelle(QStringLiteral("Taux ") + QString::number(typeTva));
    pose.tva().setValeur(taux);
}

} // namespace

// Each private slot is one test case; a slot ending in _data supplies the rows for the slot of the
// same name. The class is declared in this .cpp with Q_OBJECT, so test_model.moc is included at
// the end of the file.
class TestModel : public QObject {
    Q_OBJECT
private slots:
    void valeursInitiales();

    void listePossedeSesElements();
    void listeIndicesHorsLimites();

    void montantsGardesCommeLeFichier_data();
    void montantsGardesCommeLeFichier();
    void montantsGardesCommeLeFichierEnNombre();

    void totauxQuincailleries();
    void chercherQuincaillerie();
    void totauxLigneTarif_data();
    void totauxLigneTarif();
    void totauxPlusieursLignes();

    void totauxMenuiserie_data();
    void totauxMenuiserie();
    void totauxDevis_data();
    void totauxDevis();
    void nbTarifs();

    void totalLivraison_data();
    void totalLivraison();

    void chercherPropriete_data();
    void chercherPropriete();
    void valeurDe_data();
    void valeurDe();

    void copierQuincaillerie();
    void copierTva();
    void appliquerPose();
    void appliquerTva();
};

// These defaults feed every total: an unchosen VAT type is -1 with a rate of 0, and hardware is
// taxed at 20.
void TestModel::valeursInitiales()
{
    const TTva tva;
    QCOMPARE(tva.type_tva(), -1);
    QCOMPARE(tva.libelle(), QString());
    QCOMPARE(tva.valeur(), 0.0);

    TTarif tarif;
    // A new tariff line counts its hardware unless told otherwise.
    QVERIFY(tarif.quincaillerie_incluse());
    QCOMPARE(tarif.quincailleries().Count(), 0);
    QCOMPARE(tarif.quincailleries().taux_tva(), 20.0);
    QCOMPARE(tarif.tva().type_tva(), -1);
    QCOMPARE(tarif.tva().valeur(), 0.0);
    tarif.setPrix(150);
    // With a rate of 0 the VAT is 0 and the all-in price equals the price, so 150 stays 150.
    QCOMPARE(tarif.PrixTva(), 0.0);
    QCOMPARE(tarif.PrixTtc(), 150.0);

    QCOMPARE(TQuincailleries().taux_tva(), 20.0);
    const TQuincaillerie ligne;
    QCOMPARE(ligne.quantite(), 0.0);
    QCOMPARE(ligne.secable(), 0);
    QCOMPARE(ligne.nb_pieces_ml(), 0.0);

    // A new delivery has no option chosen, so its total is 0 whatever its prices.
    const TPoseLivraison livraison;
    QVERIFY(!livraison.livraison_choix());
    QVERIFY(!livraison.livraison_compliquee_choix());
    QVERIFY(!livraison.livraison_autorisation_choix());
    QVERIFY(!livraison.livraison_manutention_choix());
    QCOMPARE(livraison.TotalLivraisonHt(), 0.0);
    QVERIFY(livraison.id().isEmpty());
    QCOMPARE(livraison.tva().type_tva(), -1);

    const TMenuiserie menuiserie;
    QCOMPARE(menuiserie.quantite(), 0);
    QVERIFY(menuiserie.pose().id().isEmpty());
    QCOMPARE(menuiserie.pose().tva().type_tva(), -1);
    QCOMPARE(menuiserie.proprietes().Count(), 0);
    QCOMPARE(menuiserie.tarifs().Count(), 0);
    QCOMPARE(menuiserie.TotalTtc(), 0.0);
}

void TestModel::listePossedeSesElements()
{
    Compte::vivants = 0;
    {
        TListeObjets<Compte> liste;
        for (int i = 0; i < 5; ++i)
            liste.Add(std::make_unique<Compte>(i));
        QCOMPARE(Compte::vivants, 5);

        // Deleting index 1 frees the element holding 1 at once, and the element holding 2 moves up
        // to index 1.
        liste.Delete(1);
        QCOMPARE(Compte::vivants, 4);
        QCOMPARE(liste[1].valeur, 2);

        // An element of another list is neither removed nor freed.
        Compte etranger(99);
        // Remove returns -1 for an element the list does not hold and frees nothing, so the count
        // reads 5: four in the list plus etranger.
        QCOMPARE(liste.Remove(&etranger), -1);
        QCOMPARE(Compte::vivants, 5);

        // The list now holds 0, 2, 3, 4, so index 2 is the element holding 3.
        Compte *troisieme = &liste[2];
        QCOMPARE(liste.IndexOf(troisieme), 2);
        // Remove returns the index the element had and frees it: 4 live, three in the list plus
        // etranger.
        QCOMPARE(liste.Remove(troisieme), 2);
        QCOMPARE(liste.IndexOf(troisieme), -1);
        QCOMPARE(Compte::vivants, 4);

        // Extraire gives ownership back without freeing: the list drops to 2, 4 while the element
        // lives on in extrait.
        std::unique_ptr<Compte> extrait = liste.Extraire(0);
        QCOMPARE(extrait->valeur, 0);
        QCOMPARE(liste.Count(), 2);
        // Inserting at index 1 gives 2, 0, 4, read back by iterating over references.
        liste.Insert(1, std::move(extrait));
        QList<int> ordre;
        for (const Compte &c : liste)
            ordre << c.valeur;
        QCOMPARE(ordre, (QList<int>{2, 0, 4}));

        // Clear frees the three held elements and only etranger remains, so 1.
        liste.Clear();
        QCOMPARE(liste.Count(), 0);
        QCOMPARE(Compte::vivants, 1);

        // Ajouter builds default elements in place, each counted by Compte().
        liste.Ajouter();
        liste.Ajouter();
        QCOMPARE(Compte::vivants, 3);
    }
    // Leaving the scope destroys etranger and the list, which frees its last two elements: 0 left.
    QCOMPARE(Compte::vivants, 0);
}

void TestModel::listeIndicesHorsLimites()
{
    TTarifs tarifs;
    // Valid indices run from 0 to Count() - 1; each call here is outside that range, or passes a
    // null element, and throws EListError.
    QVERIFY_THROWS_EXCEPTION(EListError, tarifs.Items(0));
    tarifs.Ajouter();
    QVERIFY_THROWS_EXCEPTION(EListError, tarifs[1]);
    QVERIFY_THROWS_EXCEPTION(EListError, tarifs.Items(-1));
    QVERIFY_THROWS_EXCEPTION(EListError, tarifs.Delete(1));
    QVERIFY_THROWS_EXCEPTION(EListError, tarifs.Extraire(-1));
    QVERIFY_THROWS_EXCEPTION(EListError, tarifs.Insert(2, std::make_unique<TTarif>()));
    QVERIFY_THROWS_EXCEPTION(EListError, tarifs.Add(nullptr));
    // The failed calls leave the list as it was, with the one line added.
    QCOMPARE(tarifs.Count(), 1);
}

void TestModel::montantsGardesCommeLeFichier_data()
{
    QTest::addColumn<double>("montant");
    QTest::addColumn<double>("garde");
    // Amounts are rounded to two decimals, half away from zero: 12,345 gives 12,35 and -2,675
    // gives -2,68.
    QTest::newRow("deux décimales") << 24.48 << 24.48;
    QTest::newRow("millièmes arrondis") << 0.612 << 0.61;
    QTest::newRow("demi-centime vers le haut") << 12.345 << 12.35;
    // 1,005 is 1,00499999999999989... in binary, 1,00500000000000 in its 15 digits.
    QTest::newRow("demi-centime en binaire") << 1.005 << 1.01;
    QTest::newRow("135,795") << 135.795 << 135.80;
    // 2,675 is also just below the half in binary, yet it rounds to -2,68 like its decimal form.
    QTest::newRow("négatif") << -2.675 << -2.68;
    QTest::newRow("un demi-centime") << 0.005 << 0.01;
    // Less than half a cent gives 0; for -0,004 the expected result is a plain zero, which the
    // sign check in the test slot enforces.
    QTest::newRow("moins d'un demi-centime") << 0.004 << 0.0;
    QTest::newRow("moins d'un demi-centime, négatif") << -0.004 << 0.0;
    // 1e20 has no cents to round and is kept as it is.
    QTest::newRow("sans centimes") << 1e20 << 1e20;
    // Its 15 digits round beyond a double: kept, for the writer to refuse it.
    QTest::newRow("au-delà d'un double une fois écrit")
        << 1.7976931348623157e308 << 1.7976931348623157e308;
    QTest::newRow("zéro") << 0.0 << 0.0;
}

// Every amount and quantity is kept as the exchange file will hold it once written and read
// again, so the screen sums what the host reads.
void TestModel::montantsGardesCommeLeFichier()
{
    QFETCH(double, montant);
    QFETCH(double, garde);
    QCOMPARE(MontantEcrit(montant), garde);
    // What the writer writes, read back as the reader reads it.
    if (MontantEcrivable(montant))
        QCOMPARE(MontantEcrit(montant), StrToFloat(MontantXml(montant)));
    // -0 == 0 holds for doubles, so the sign bit is checked on its own: a result may be negative
    // only when the expected value is, and -0,004 must come back as +0.
    QVERIFY(!std::signbit(MontantEcrit(montant)) || garde < 0);

    // Every setter of an amount or quantity, on a hardware line, a tariff line, a VAT rate or a
    // delivery, is expected to round the same way, so each getter reads back garde.
    TQuincaillerie ligne;
    ligne.setQuantite(montant);
    ligne.setTarif_vente(montant);
    ligne.setTarif_achat(montant);
    ligne.setNb_pieces(montant);
    ligne.setNb_pieces_ml(montant);
    for (double v : {ligne.quantite(), ligne.tarif_vente(), ligne.tarif_achat(), ligne.nb_pieces(),
                     ligne.nb_pieces_ml()})
        QCOMPARE(v, garde);
    TTarif tarif;
    tarif.setPrix(montant);
    tarif.setPoseur_prix(montant);
    tarif.tva().setValeur(montant);
    QCOMPARE(tarif.prix(), garde);
    QCOMPARE(tarif.poseur_prix(), garde);
    QCOMPARE(tarif.tva().valeur(), garde);
    // The constructor rounds its rate like the setter does.
    QCOMPARE(TTva(1, QString(), montant).valeur(), garde);
    TPoseLivraison pose;
    pose.setLivraison_prix(montant);
    pose.setLivraison_compliquee_prix(montant);
    pose.setLivraison_autorisation_prix(montant);
    pose.setLivraison_manutention_prix(montant);
    for (double v : {pose.livraison_prix(), pose.livraison_compliquee_prix(),
                     pose.livraison_autorisation_prix(), pose.livraison_manutention_prix()})
        QCOMPARE(v, garde);
}

// Amounts of every size and of up to four decimals, and some with binary noise: each is kept as
// the writer writes it and the reader reads it back.
void TestModel::montantsGardesCommeLeFichierEnNombre()
{
    // faux counts mismatches, and premier records only the first, since faux++ == 0 is true just
    // once.
    int faux = 0;
    QString premier;
    auto verifier = [&](double montant) {
        const double garde = MontantEcrit(montant);
        const double relu = StrToFloat(MontantXml(montant));
        if (garde != relu && faux++ == 0)
            premier = QString::number(montant, 'g', 17);
    };
    // From -20 to 200 in steps of 0,0037, 59 460 amounts of up to four decimals; multiplying each
    // by 1,1 adds binary noise.
    for (qint64 dixMilliemes = -200000; dixMilliemes <= 2000000; dixMilliemes += 37) {
        verifier(dixMilliemes / 10000.0);
        verifier(dixMilliemes / 10000.0 * 1.1);
    }
    // Starting at 0,125, each step multiplies by 7,3 and adds 0,005, which covers every order of
    // magnitude below 1e15 with fractional parts.
    for (double grand = 0.125; grand < 1e15; grand = grand * 7.3 + 0.005)
        verifier(grand);
    // Fails once, with the count and the first bad amount, rather than once per amount.
    QVERIFY2(faux == 0,
             qPrintable(QString::number(faux) + QStringLiteral(" faux, dont ") + premier));
}

void TestModel::totauxQuincailleries()
{
    TQuincailleries vide;
    QCOMPARE(vide.TotalHt(), 0.0);
    QCOMPARE(vide.TotalTtc(), 0.0);

    TQuincailleries liste;
    // 3 × 10 = 30 sold and 3 × 6 = 18 bought; 0,5 × 4,5 = 2,25 sold and 0,5 × 2,25 = 1,125 bought.
    AjouterQuincaillerie(liste, QStringLiteral("1"), 10, 6, 3);
    AjouterQuincaillerie(liste, QStringLiteral("2"), 4.5, 2.25, 0.5);
    QCOMPARE(liste.TotalAchatHt(), 18 + 1.125);
    QCOMPARE(liste.TotalHt(), 30 + 2.25);
    // 32,25 HT at the default 20 % gives 6,45, and 32,25 + 6,45 = 38,7.
    QCOMPARE(liste.TotalTva(), 6.45);
    QCOMPARE(liste.TotalTtc(), 38.7);
}

void TestModel::chercherQuincaillerie()
{
    TQuincailleries liste;
    // The first of two lines with the same id wins, the match is whole and case-sensitive, and an
    // empty id finds nothing.
    TQuincaillerie &premiere = AjouterQuincaillerie(liste, QStringLiteral("A12"), 1, 1, 1);
    AjouterQuincaillerie(liste, QStringLiteral("B"), 2, 2, 2);
    AjouterQuincaillerie(liste, QStringLiteral("A12"), 3, 3, 3);

    QCOMPARE(liste.Chercher(QStringLiteral("A12")), &premiere);
    QCOMPARE(liste.Chercher(QStringLiteral("B"))->tarif_vente(), 2.0);
    QCOMPARE(liste.Chercher(QStringLiteral("a12")), nullptr);
    QCOMPARE(liste.Chercher(QStringLiteral("A1")), nullptr);
    QCOMPARE(liste.Chercher(QString()), nullptr);
    const TQuincailleries &lecture = liste;
    // The const overload returns the same element.
    QCOMPARE(lecture.Chercher(QStringLiteral("A12")), &premiere);
}

// A line's price is taxed at its own rate, and its hardware, taxed at 20 %, counts only when
// incluse is set; the purchase total is the installer's price plus the hardware bought, also only
// when included. In the third row, 100 at 10 % gives 10, and 2 × 10 = 20 of hardware gives 4, so
// 120 HT, 14 VAT, 134 all in, and 50 + 2 × 4 = 58 bought.
void TestModel::totauxLigneTarif_data()
{
    QTest::addColumn<double>("prix");
    QTest::addColumn<double>("taux");
    QTest::addColumn<double>("poseurPrix");
    QTest::addColumn<double>("venteQuinc");
    QTest::addColumn<double>("achatQuinc");
    QTest::addColumn<double>("quantiteQuinc");
    QTest::addColumn<bool>("incluse");
    QTest::addColumn<double>("prixTva");
    QTest::addColumn<double>("totalHt");
    QTest::addColumn<double>("totalTva");
    QTest::addColumn<double>("totalTtc");
    QTest::addColumn<double>("totalAchatHt");
    QTest::addColumn<double>("totalQuincaillerieHt");

    // 200 + 30 = 230 HT, 11 + 6 = 17 VAT, 247 all in, 120 + 18 = 138 bought.
    QTest::newRow("quincaillerie incluse") << 200.0 << 5.5 << 120.0 << 10.0 << 6.0 << 3.0 << true
                                           << 11.0 << 230.0 << 17.0 << 247.0 << 138.0 << 30.0;
    // Without the hardware: 200 HT, 11 VAT, 211 all in, 120 bought, 0 of hardware.
    QTest::newRow("quincaillerie non incluse")
        << 200.0 << 5.5 << 120.0 << 10.0 << 6.0 << 3.0 << false << 11.0 << 200.0 << 11.0 << 211.0
        << 120.0 << 0.0;
    // The hardware is taxed at 20 % whatever the line's rate.
    QTest::newRow("taux de la ligne sans effet sur la quincaillerie")
        << 100.0 << 10.0 << 50.0 << 10.0 << 4.0 << 2.0 << true << 10.0 << 120.0 << 14.0 << 134.0
        << 58.0 << 20.0;
    // The quantity is kept as the file holds it, 0,33: 12,5 x 0,33 = 4,125; VAT 20 % 0,825;
    // 4,95 all in; bought 3,3 x 0,33 = 1,089.
    QTest::newRow("quantité fractionnaire, gardée à deux décimales")
        << 0.0 << 20.0 << 0.0 << 12.5 << 3.3 << 0.333 << true << 0.0 << 4.125 << 0.825 << 4.95
        << 1.089 << 4.125;
    // A rate left at 0 taxes nothing: 150 HT is 150 all in.
    QTest::newRow("taux jamais choisi") << 150.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << true << 0.0
                                        << 150.0 << 0.0 << 150.0 << 0.0 << 0.0;
    // The price is kept as the file holds it, 0,13: 0,13 x 5,5 % = 0,00715; 0,13715 all in.
    QTest::newRow("TVA de quelques millièmes")
        << 0.125 << 5.5 << 0.1 << 0.0 << 0.0 << 0.0 << true << 0.00715 << 0.13 << 0.00715 << 0.13715
        << 0.1 << 0.0;
}

void TestModel::totauxLigneTarif()
{
    QFETCH(double, prix);
    QFETCH(double, taux);
    QFETCH(double, poseurPrix);
    QFETCH(double, venteQuinc);
    QFETCH(double, achatQuinc);
    QFETCH(double, quantiteQuinc);
    QFETCH(bool, incluse);

    TTarifs tarifs;
    TTarif &tarif = AjouterTarif(tarifs, prix, taux, poseurPrix);
    AjouterQuincaillerie(tarif.quincailleries(), QStringLiteral("1"), venteQuinc, achatQuinc,
                         quantiteQuinc);
    tarif.setQuincaillerie_incluse(incluse);

    QTEST(tarif.PrixTva(), "prixTva");
    // PrixTtc is checked as prix + PrixTva in every row, and PrixAchat is the installer's price
    // alone, without hardware.
    QCOMPARE(tarif.PrixTtc(), tarif.prix() + tarif.PrixTva());
    QCOMPARE(tarif.PrixAchat(), poseurPrix);
    // The totals are read from the list, so they go through the sums of TTarifs.
    QTEST(tarifs.TotalHt(), "totalHt");
    QTEST(tarifs.TotalTva(), "totalTva");
    QTEST(tarifs.TotalTtc(), "totalTtc");
    QTEST(tarifs.TotalAchatHt(), "totalAchatHt");
    QTEST(tarifs.TotalQuincaillerieHt(), "totalQuincaillerieHt");
    // Excluded hardware stays on the line.
    QCOMPARE(tarif.quincailleries().Count(), 1);
}

void TestModel::totauxPlusieursLignes()
{
    TTarifs tarifs;
    // Only the first of these three lines brings hardware, so the hardware total stays at 30.
    AjouterLigneExemple(tarifs, true);
    AjouterLigneExemple(tarifs, false);
    AjouterTarif(tarifs, 100, 10, 60);
    QCOMPARE(tarifs.TotalHt(), 230.0 + 200 + 100);
    QCOMPARE(tarifs.TotalTva(), 17.0 + 11 + 10);
    QCOMPARE(tarifs.TotalTtc(), 247.0 + 211 + 110);
    QCOMPARE(tarifs.TotalAchatHt(), 138.0 + 120 + 60);
    QCOMPARE(tarifs.TotalQuincaillerieHt(), 30.0);

    // Deleting the first line leaves 200 + 100 = 300 HT.
    tarifs.Delete(0);
    QCOMPARE(tarifs.TotalHt(), 300.0);
    tarifs.Clear();
    QCOMPARE(tarifs.TotalTtc(), 0.0);
}

void TestModel::totauxMenuiserie_data()
{
    QTest::addColumn<int>("quantite");
    QTest::addColumn<bool>("exemple");
    QTest::addColumn<double>("totalHt");
    QTest::addColumn<double>("totalTva");
    QTest::addColumn<double>("totalTtc");
    QTest::addColumn<double>("totalAchatHt");

    // One line of 100 at 10 %, installer paid 60; with "exemple", the example line is added.
    QTest::newRow("quantité 3") << 3 << false << 300.0 << 30.0 << 330.0 << 180.0;
    // Per unit, 100 + 230 = 330 HT, 10 + 17 = 27 VAT, 110 + 247 = 357 all in and 60 + 138 = 198
    // bought; times 3 this gives 990, 81, 1071 and 594.
    QTest::newRow("quantité 3 avec quincaillerie") << 3 << true << 990.0 << 81.0 << 1071.0 << 594.0;
    // A quantity of 0 zeroes every total, whatever the lines hold.
    QTest::newRow("quantité 0") << 0 << true << 0.0 << 0.0 << 0.0 << 0.0;
}

void TestModel::totauxMenuiserie()
{
    QFETCH(int, quantite);
    QFETCH(bool, exemple);

    TMenuiserie menuiserie;
    menuiserie.setQuantite(quantite);
    // The item totals use the quantite field, never the QUANTITE property.
    menuiserie.proprietes().Add(QStringLiteral("QUANTITE"), QStringLiteral("7"));
    AjouterTarif(menuiserie.tarifs(), 100, 10, 60);
    if (exemple)
        AjouterLigneExemple(menuiserie.tarifs(), true);

    QTEST(menuiserie.TotalHt(), "totalHt");
    QTEST(menuiserie.TotalTva(), "totalTva");
    QTEST(menuiserie.TotalTtc(), "totalTtc");
    QTEST(menuiserie.TotalAchatHt(), "totalAchatHt");
}

void TestModel::totauxDevis_data()
{
    // Included: 2 × 230 + 3 × 100 = 760 HT, 2 × 17 + 3 × 10 = 64 VAT, 2 × 247 + 3 × 110 = 824 all
    // in, 2 × 138 + 3 × 60 = 456 bought and 2 × 30 = 60 of hardware.
    QTest::addColumn<int>("quantiteA");
    QTest::addColumn<int>("quantiteB");
    QTest::addColumn<bool>("incluse");
    QTest::addColumn<double>("totalHt");
    QTest::addColumn<double>("totalTva");
    QTest::addColumn<double>("totalTtc");
    QTest::addColumn<double>("totalAchatHt");
    QTest::addColumn<double>("totalQuincaillerieHt");

    // A: the example line (230 / 17 / 247 / 138 / 30 included, 200 / 11 / 211 / 120 / 0 not);
    // B: 100 at 10 %, installer paid 60. 2 × A + 3 × B.
    QTest::newRow("2 et 3, quincaillerie incluse")
        << 2 << 3 << true << 760.0 << 64.0 << 824.0 << 456.0 << 60.0;
    // Not included: 2 × 200 + 3 × 100 = 700 HT, 2 × 11 + 3 × 10 = 52 VAT, 752 all in, 2 × 120 + 3
    // × 60 = 420 bought.
    QTest::newRow("2 et 3, quincaillerie non incluse")
        << 2 << 3 << false << 700.0 << 52.0 << 752.0 << 420.0 << 0.0;
    // A quantity of 0 drops A entirely and leaves B once.
    QTest::newRow("0 et 1") << 0 << 1 << true << 100.0 << 10.0 << 110.0 << 60.0 << 0.0;
}

// The quote counts each item as many times as its quantite says, as the item's own totals do;
// its QUANTITE property, whatever it holds, plays no part.
void TestModel::totauxDevis()
{
    QFETCH(int, quantiteA);
    QFETCH(int, quantiteB);
    QFETCH(bool, incluse);

    TMenuiseries menuiseries;
    TMenuiserie &a = menuiseries.Ajouter();
    a.setQuantite(quantiteA);
    a.proprietes().Add(QStringLiteral("LARGEUR"), QStringLiteral("800"));
    // The names differ in case and one value is not a number, so no spelling of the name is taken
    // for the count.
    a.proprietes().Add(QStringLiteral("quantite"), QStringLiteral("7"));
    AjouterLigneExemple(a.tarifs(), incluse);
    TMenuiserie &b = menuiseries.Ajouter();
    b.setQuantite(quantiteB);
    b.proprietes().Add(QStringLiteral("Quantite"), QStringLiteral("deux"));
    AjouterTarif(b.tarifs(), 100, 10, 60);

    QTEST(menuiseries.TotalHt(), "totalHt");
    QTEST(menuiseries.TotalTva(), "totalTva");
    QTEST(menuiseries.TotalTtc(), "totalTtc");
    QTEST(menuiseries.TotalAchatHt(), "totalAchatHt");
    QTEST(menuiseries.TotalQuincaillerieHt(), "totalQuincaillerieHt");
    // The quote's total is the sum of its items' own.
    QCOMPARE(menuiseries.TotalHt(), a.TotalHt() + b.TotalHt());
    QCOMPARE(menuiseries.TotalAchatHt(), a.TotalAchatHt() + b.TotalAchatHt());
}

// Lines are counted across all items, and an item without lines adds 0: 0 + 2 + 1 = 3, then 0 + 0
// + 1 = 1 once the second item is cleared.
void TestModel::nbTarifs()
{
    TMenuiseries menuiseries;
    QCOMPARE(menuiseries.NbTarifs(), 0);
    menuiseries.Ajouter();
    TMenuiserie &deuxieme = menuiseries.Ajouter();
    AjouterTarif(deuxieme.tarifs(), 1, 0, 0);
    AjouterTarif(deuxieme.tarifs(), 2, 0, 0);
    AjouterTarif(menuiseries.Ajouter().tarifs(), 3, 0, 0);
    QCOMPARE(menuiseries.NbTarifs(), 3);
    deuxieme.tarifs().Clear();
    QCOMPARE(menuiseries.NbTarifs(), 1);
}

void TestModel::totalLivraison_data()
{
    QTest::addColumn<QList<bool>>("choix");
    QTest::addColumn<double>("total");

    // Prices 50, 30, 20 and 10 in option order.
    QTest::newRow("aucune option") << QList<bool>{false, false, false, false} << 0.0;
    QTest::newRow("livraison et manutention") << QList<bool>{true, false, false, true} << 60.0;
    QTest::newRow("compliquée et autorisation") << QList<bool>{false, true, true, false} << 50.0;
    QTest::newRow("toutes") << QList<bool>{true, true, true, true} << 110.0;
}

void TestModel::totalLivraison()
{
    QFETCH(QList<bool>, choix);

    TPoseLivraison pose;
    pose.setLivraison_prix(50);
    pose.setLivraison_compliquee_prix(30);
    pose.setLivraison_autorisation_prix(20);
    pose.setLivraison_manutention_prix(10);
    // choix holds the four choices in the same order as the prices above.
    pose.setLivraison_choix(choix[0]);
    pose.setLivraison_compliquee_choix(choix[1]);
    pose.setLivraison_autorisation_choix(choix[2]);
    pose.setLivraison_manutention_choix(choix[3]);

    QTEST(pose.TotalLivraisonHt(), "total");
    // A price whose option is not chosen is kept, only not counted.
    QCOMPARE(pose.livraison_compliquee_prix(), 30.0);
    QCOMPARE(pose.livraison_manutention_prix(), 10.0);
}

// Lookup ignores case, accented letters included, but accents still count. The first match wins,
// only whole names match, and the test expects the id back in upper case whatever case it was
// added in.
void TestModel::chercherPropriete_data()
{
    QTest::addColumn<QStringList>("proprietes");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<int>("indexTrouve"); // -1: none
    QTest::addColumn<QString>("idLu");

    const QStringList dimensions{QStringLiteral("hauteur=1200"), QStringLiteral("Largeur=800"),
                                 QStringLiteral("LARGEUR=900")};
    QTest::newRow("HAUTEUR") << dimensions << QStringLiteral("HAUTEUR") << 0
                             << QStringLiteral("HAUTEUR");
    QTest::newRow("Hauteur") << dimensions << QStringLiteral("Hauteur") << 0
                             << QStringLiteral("HAUTEUR");
    QTest::newRow("hauteur") << dimensions << QStringLiteral("hauteur") << 0
                             << QStringLiteral("HAUTEUR");
    QTest::newRow("le premier LARGEUR")
        << dimensions << QStringLiteral("largeur") << 1 << QStringLiteral("LARGEUR");
    QTest::newRow("absent") << dimensions << QStringLiteral("VANTAIL") << -1 << QString();
    QTest::newRow("préfixe seulement") << dimensions << QStringLiteral("HAUT") << -1 << QString();
    QTest::newRow("lettres accentuées") << QStringList{QStringLiteral("côté=gauche")}
                                        << QStringLiteral("CÔTÉ") << 0 << QStringLiteral("CÔTÉ");
    QTest::newRow("accents comptent")
        << QStringList{QStringLiteral("côté=gauche")} << QStringLiteral("COTE") << -1 << QString();
    QTest::newRow("liste vide") << QStringList{} << QStringLiteral("HAUTEUR") << -1 << QString();
}

void TestModel::chercherPropriete()
{
    QFETCH(QStringList, proprietes);
    QFETCH(QString, nom);
    QFETCH(int, indexTrouve);

    TProprietes liste;
    RemplirProprietes(liste, proprietes);

    const TPropriete *trouvee = liste.Chercher(nom);
    // indexTrouve of -1 means no match is expected, so only the null result is checked.
    if (indexTrouve < 0) {
        QCOMPARE(trouvee, nullptr);
        return;
    }
    // The comparison is by address, so the lookup must return the element held by the list.
    QCOMPARE(trouvee, &liste[indexTrouve]);
    QTEST(trouvee->id(), "idLu");
}

// ValeurDe is expected to return the first value whose name matches regardless of case, untouched,
// and an empty string when there is none. A PERIMETRE that no property holds is expected as 2 ×
// (HAUTEUR + LARGEUR).
void TestModel::valeurDe_data()
{
    QTest::addColumn<QStringList>("proprietes");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("valeur");

    const QStringList fenetre{QStringLiteral("HAUTEUR=1200"), QStringLiteral("LARGEUR=800"),
                              QStringLiteral("VANTAIL=2")};
    QTest::newRow("sans regard à la casse")
        << fenetre << QStringLiteral("hauteur") << QStringLiteral("1200");
    QTest::newRow("valeur gardée telle quelle")
        << QStringList{QStringLiteral("KESTROVA_LIBELLE_CODE= Fen ÉTÉ ")}
        << QStringLiteral("kestrova_libelle_code") << QStringLiteral(" Fen ÉTÉ ");
    QTest::newRow("le premier de deux")
        << QStringList{QStringLiteral("LARGEUR=800"), QStringLiteral("largeur=900")}
        << QStringLiteral("Largeur") << QStringLiteral("800");
    QTest::newRow("VANTAIL absent")
        << QStringList{QStringLiteral("HAUTEUR=1200")} << QStringLiteral("VANTAIL") << QString();
    QTest::newRow("PERIMETRE explicite")
        << (fenetre + QStringList{QStringLiteral("PERIMETRE=5000")}) << QStringLiteral("PERIMETRE")
        << QStringLiteral("5000");
    QTest::newRow("PERIMETRE explicite non numérique")
        << (fenetre + QStringList{QStringLiteral("Perimetre=n/a")}) << QStringLiteral("perimetre")
        << QStringLiteral("n/a");
    // 2 × (1200 + 800) = 4000.
    QTest::newRow("PERIMETRE dérivé")
        << fenetre << QStringLiteral("Perimetre") << QStringLiteral("4000");
    // The first LARGEUR, 500, is used: 2 × (700 + 500) = 2400.
    QTest::newRow("PERIMETRE dérivé du premier de deux")
        << QStringList{QStringLiteral("LARGEUR=500"), QStringLiteral("HAUTEUR=700"),
                       QStringLiteral("LARGEUR=900")}
        << QStringLiteral("PERIMETRE") << QStringLiteral("2400");
    // With HAUTEUR or LARGEUR missing, the derived value is 0 even though the other one is
    // present.
    QTest::newRow("PERIMETRE sans HAUTEUR") << QStringList{QStringLiteral("LARGEUR=800")}
                                            << QStringLiteral("PERIMETRE") << QStringLiteral("0");
    QTest::newRow("PERIMETRE sans LARGEUR") << QStringList{QStringLiteral("HAUTEUR=1200")}
                                            << QStringLiteral("PERIMETRE") << QStringLiteral("0");
    QTest::newRow("PERIMETRE sans propriétés")
        << QStringList{} << QStringLiteral("PERIMETRE") << QStringLiteral("0");
    // A dimension that is present but not an integer counts as 0, and the other one still counts:
    // 2 × (0 + 800) = 1600.
    QTest::newRow("dimension non entière comptée 0")
        << QStringList{QStringLiteral("HAUTEUR=1200,5"), QStringLiteral("LARGEUR=800")}
        << QStringLiteral("PERIMETRE") << QStringLiteral("1600");
    QTest::newRow("dimensions vides")
        << QStringList{QStringLiteral("HAUTEUR="), QStringLiteral("LARGEUR=abc")}
        << QStringLiteral("PERIMETRE") << QStringLiteral("0");
    // 2 × (2147483647 + 2147483647) = 8589934588 exceeds the int range, so this row fails if the
    // sum wraps in 32 bits.
    QTest::newRow("dimensions extrêmes sans débordement")
        << QStringList{QStringLiteral("HAUTEUR=2147483647"), QStringLiteral("LARGEUR=2147483647")}
        << QStringLiteral("PERIMETRE") << QStringLiteral("8589934588");
    // A negative dimension is added as it is: 2 × (-100 + 300) = 400.
    QTest::newRow("dimension négative")
        << QStringList{QStringLiteral("HAUTEUR=-100"), QStringLiteral("LARGEUR=300")}
        << QStringLiteral("PERIMETRE") << QStringLiteral("400");
}

void TestModel::valeurDe()
{
    QFETCH(QStringList, proprietes);
    QFETCH(QString, nom);

    TMenuiserie menuiserie;
    RemplirProprietes(menuiserie.proprietes(), proprietes);
    // Read through a const reference, so the const ValeurDe is the one tested.
    const TProprietes &lecture = menuiserie.proprietes();
    QTEST(lecture.ValeurDe(nom), "valeur");
    // Lookups never add anything.
    QCOMPARE(lecture.Count(), proprietes.size());
}

// Every field is given a distinct value, and the labels carry '&' and 'Ø', so a field that Copier
// skips or alters shows up.
void TestModel::copierQuincaillerie()
{
    TQuincaillerie source;
    source.setId(QStringLiteral("42"));
    source.setLibelle(QStringLiteral("Vis inox & chevilles"));
    source.setLibelle2(QStringLiteral("Ø 6"));
    source.setTarif_achat(1.25);
    source.setTarif_vente(2.5);
    source.setNb_pieces(100);
    source.setNb_pieces_ml(0.25);
    source.setQuantite(1.5);
    source.setSecable(1);
    source.setCode_export(QStringLiteral("VIS6"));

    TQuincaillerie copie;
    copie.Copier(source);
    QCOMPARE(copie.id(), source.id());
    QCOMPARE(copie.libelle(), source.libelle());
    QCOMPARE(copie.libelle2(), source.libelle2());
    QCOMPARE(copie.tarif_achat(), 1.25);
    QCOMPARE(copie.tarif_vente(), 2.5);
    QCOMPARE(copie.nb_pieces(), 100.0);
    QCOMPARE(copie.nb_pieces_ml(), 0.25);
    QCOMPARE(copie.quantite(), 1.5);
    QCOMPARE(copie.secable(), 1);
    QCOMPARE(copie.code_export(), source.code_export());

    // The copy is independent of its source.
    copie.setQuantite(9);
    QCOMPARE(source.quantite(), 1.5);
}

void TestModel::copierTva()
{
    const TTva source(3, QStringLiteral("Taux réduit"), 5.5);

    TTva tva;
    tva.Copier(source);
    QCOMPARE(tva.type_tva(), 3);
    QCOMPARE(tva.libelle(), QStringLiteral("Taux réduit"));
    QCOMPARE(tva.valeur(), 5.5);

    TTarif tarif;
    tarif.setPrix(200);
    tarif.SetTva(source);
    QCOMPARE(tarif.tva().type_tva(), 3);
    QCOMPARE(tarif.tva().libelle(), QStringLiteral("Taux réduit"));
    // 200 × 5,5 % = 11, so SetTva brings the rate value along with the type and label.
    QCOMPARE(tarif.PrixTva(), 11.0);

    TPose pose;
    pose.SetTva(source);
    QCOMPARE(pose.tva().type_tva(), 3);
    QCOMPARE(pose.tva().libelle(), QStringLiteral("Taux réduit"));
    QCOMPARE(pose.tva().valeur(), 5.5);
}

void TestModel::appliquerPose()
{
    // A TPoseLivraison is passed where a TPose is taken, both to RemplirPose and to AppliquerPose.
    TPoseLivraison devis;
    RemplirPose(devis, QStringLiteral("4"), 2, 10);
    devis.setLivraison_choix(true);

    TMenuiseries menuiseries;
    TMenuiserie &sansLigne = menuiseries.Ajouter();
    TMenuiserie &avecLigne = menuiseries.Ajouter();
    RemplirPose(avecLigne.pose(), QStringLiteral("1"), 1, 20);
    TTarif &ligne = AjouterTarif(avecLigne.tarifs(), 100, 20, 50);
    // The line gets its own VAT type 1 at 20 %, which applying an installation type must leave
    // alone.
    ligne.tva().setType_tva(1);

    // Every item, with or without tariff lines, takes the quote's installation type, and no line
    // is added to the empty item.
    menuiseries.AppliquerPose(devis);
    for (const TMenuiserie &menuiserie : menuiseries) {
        QCOMPARE(menuiserie.pose().id(), QStringLiteral("4"));
        QCOMPARE(menuiserie.pose().libelle(), QStringLiteral("Pose 4"));
        QCOMPARE(menuiserie.pose().code_export(), QStringLiteral("P4"));
        QCOMPARE(menuiserie.pose().tva().type_tva(), 2);
        QCOMPARE(menuiserie.pose().tva().libelle(), QStringLiteral("Taux 2"));
        QCOMPARE(menuiserie.pose().tva().valeur(), 10.0);
    }
    QCOMPARE(sansLigne.tarifs().Count(), 0);
    // Tariff lines keep their own rate.
    QCOMPARE(avecLigne.tarifs().Count(), 1);
    QCOMPARE(ligne.tva().type_tva(), 1);
    QCOMPARE(ligne.tva().valeur(), 20.0);

    // The item holds a copy: later changes to the source do not reach it.
    devis.setId(QStringLiteral("5"));
    devis.tva().setValeur(5.5);
    QCOMPARE(sansLigne.pose().id(), QStringLiteral("4"));
    QCOMPARE(sansLigne.pose().tva().valeur(), 10.0);

    // One item alone.
    TPose autre;
    RemplirPose(autre, QStringLiteral("9"), 3, 5.5);
    // Applied to one item, the installation type changes that item only.
    avecLigne.AppliquerPose(autre);
    QCOMPARE(avecLigne.pose().id(), QStringLiteral("9"));
    QCOMPARE(sansLigne.pose().id(), QStringLiteral("4"));
}

// AppliquerTva is expected to set the type, label and rate on every tariff line of every item, and
// to leave an empty list or an item without lines as it is.
void TestModel::appliquerTva()
{
    const TTva taux(2, QStringLiteral("Intermédiaire"), 10);

    TTarifs vide;
    vide.AppliquerTva(taux);
    QCOMPARE(vide.Count(), 0);

    TMenuiseries menuiseries;
    TMenuiserie &premiere = menuiseries.Ajouter();
    AjouterTarif(premiere.tarifs(), 100, 20, 0);
    AjouterLigneExemple(premiere.tarifs(), true);
    menuiseries.Ajouter();
    TMenuiserie &troisieme = menuiseries.Ajouter();
    AjouterTarif(troisieme.tarifs(), 50, 0, 0);
    RemplirPose(troisieme.pose(), QStringLiteral("1"), 1, 20);

    menuiseries.AppliquerTva(taux);
    for (const TMenuiserie &menuiserie : menuiseries)
        for (const TTarif &tarif : menuiserie.tarifs()) {
            QCOMPARE(tarif.tva().type_tva(), 2);
            QCOMPARE(tarif.tva().libelle(), QStringLiteral("Intermédiaire"));
            QCOMPARE(tarif.tva().valeur(), 10.0);
        }
    // Hardware keeps its own rate; the item's installation type keeps its rate.
    QCOMPARE(premiere.tarifs()[1].quincailleries().taux_tva(), 20.0);
    // After the change, 100 × 10 % = 10 and 200 × 10 % = 20, while the example hardware keeps 20 %
    // on 30, which gives 6: 36 in all.
    QCOMPARE(premiere.tarifs().TotalTva(), 10.0 + 20 + 6);
    QCOMPARE(troisieme.pose().tva().valeur(), 20.0);

    // The rate of one of the item's own lines can be the source.
    premiere.tarifs()[0].tva().setValeur(5.5);
    premiere.tarifs()[0].tva().setType_tva(3);
    // The source is a reference into the item's own first line, which is among the lines being
    // overwritten, yet the second line is expected to get 5,5 and type 3.
    premiere.AppliquerTva(premiere.tarifs()[0].tva());
    QCOMPARE(premiere.tarifs()[1].tva().valeur(), 5.5);
    QCOMPARE(premiere.tarifs()[1].tva().type_tva(), 3);
    // Only premiere was given the new rate, so troisieme keeps 10.
    QCOMPARE(troisieme.tarifs()[0].tva().valeur(), 10.0);
}

ORVANE_TEST_MAIN(TestModel)
#include "test_model.moc"
