/*
 * Table-driven Qt tests of the value rules, one row per kind of value and typed text. lecture_data
 * gives, for each TGenreValeur, either the value LireValeur must return or the exact refusal
 * reason it must put in defaut, and lecture checks each row. message checks the full sentences
 * built by MessageValeurRefusee and ExplicationRefus. texteStocke reads values through the
 * dedicated readers and checks the text TexteValeur gives back, while formatDecimales and
 * texteRecherche cover decimal formatting and search normalization.
 */
#include "TestMain.h"

#include "model/ReglesValeurs.h"
#include "platform/ModeleListe.h"
#include "platform/Nombres.h"

#include <QObject>

// Registering TGenreValeur with the meta-type system is what lets QTest::addColumn<TGenreValeur>
// and QFETCH carry it as a data column.
Q_DECLARE_METATYPE(TGenreValeur)

// Every kind of typed number through its one rule: what it accepts, with the value read, and
// what it refuses, with the reason the message gives.
class TestReglesValeurs : public QObject {
    Q_OBJECT
private slots:
    void lecture_data();
    void lecture();
    void message();
    void texteStocke();
    void formatDecimales_data();
    void formatDecimales();
    void texteRecherche();
};

// Each row gives a value, a minimum and a maximum number of decimals, and the expected text with a
// comma. Decimals are padded up to the minimum, rounded at the maximum, and trailing zeros beyond
// the minimum are dropped: 12.5 with 2..4 gives "12,50", while 7.0 with 0..2 gives "7".
void TestReglesValeurs::formatDecimales_data()
{
    QTest::addColumn<double>("valeur");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("texte");
    QTest::newRow("deux décimales au moins") << 12.5 << 2 << 4 << "12,50";
    QTest::newRow("quatre quand il les a") << 0.0125 << 2 << 4 << "0,0125";
    // 0,12345 rounded at the fourth decimal: 0,1235.
    QTest::newRow("arrondi à la quatrième") << 0.12345 << 2 << 4 << "0,1235";
    QTest::newRow("entier") << 100.0 << 2 << 4 << "100,00";
    QTest::newRow("négatif") << -3.0 << 2 << 4 << "-3,00";
    // -0.00001 rounds to zero at four decimals, and the row expects "0,00" with no minus sign left
    // over.
    QTest::newRow("presque zéro négatif") << -0.00001 << 2 << 4 << "0,00";
    QTest::newRow("sans minimum") << 1234.5 << 0 << 2 << "1234,5";
    QTest::newRow("sans minimum, entier") << 7.0 << 0 << 2 << "7";
}

void TestReglesValeurs::formatDecimales()
{
    QFETCH(double, valeur);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(QString, texte);
    QCOMPARE(FormatDecimales(valeur, minimum, maximum), texte);
}

// The search's text: accents and case aside, beyond Latin-1 too.
void TestReglesValeurs::texteRecherche()
{
    // Accents are dropped (É gives e, Ç gives c) and case is folded, while Œ and Ł keep a letter
    // of their own in lowercase rather than being split or stripped.
    QCOMPARE(TexteRecherche(QStringLiteral("Équerre ŒUVRE Ça Ł")), QStringLiteral("equerre œuvre ca ł"));
    // The uppercase and titlecase forms of the digraph must give the same search text as the
    // lowercase one; the test compares two results rather than naming the expected text.
    QCOMPARE(TexteRecherche(QStringLiteral("Ǆ ǅ ǆ")), TexteRecherche(QStringLiteral("ǆ ǆ ǆ")));
}

// The last column is the exact reason expected in defaut; when it is empty the text must be
// accepted, and only then does attendu matter.
void TestReglesValeurs::lecture_data()
{
    QTest::addColumn<TGenreValeur>("genre");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<double>("attendu"); // -1: refused
    QTest::addColumn<QString>("defaut");

    const auto pose = TGenreValeur::PrixPose;
    const auto quinc = TGenreValeur::PrixQuincaillerie;
    const auto pieces = TGenreValeur::PiecesConditionnement;
    const auto ml = TGenreValeur::PiecesParMetre;
    const auto contrainte = TGenreValeur::ValeurContrainte;
    const auto marge = TGenreValeur::MargeMini;
    const auto quantite = TGenreValeur::Quantite;
    // ok is an empty QString, so rows that use it expect no refusal reason at all.
    const QString ok;
    const QString pasNombre = QStringLiteral("n'est pas un nombre");

    QTest::newRow("prix entier") << pose << "45" << 45.0 << ok;
    QTest::newRow("prix virgule") << pose << "12,50" << 12.5 << ok;
    // A point is accepted as the decimal separator here, unlike StrToFloat in the platform tests,
    // which refuses "12.50".
    QTest::newRow("prix point du pavé numérique") << pose << "12.5" << 12.5 << ok;
    QTest::newRow("blancs autour") << pose << "  7,25 " << 7.25 << ok;
    QTest::newRow("zéro") << pose << "0" << 0.0 << ok;
    QTest::newRow("moins zéro") << pose << "-0" << 0.0 << ok;
    QTest::newRow("virgule finale") << pose << "12," << 12.0 << ok;
    QTest::newRow("virgule initiale") << pose << ",5" << 0.5 << ok;
    QTest::newRow("zéros finals") << pose << "12,3400" << 12.34 << ok;
    // A negative price gets its own reason rather than the generic one, so the sign is judged on a
    // text that otherwise reads as a number.
    QTest::newRow("négatif") << pose << "-45" << -1.0 << QStringLiteral("est négatif");
    // An exponent, a thousands separator (plain or narrow space), a point mixed with a comma, and
    // a leading plus all fall under the same generic reason.
    QTest::newRow("exposant") << pose << "1e3" << -1.0 << pasNombre;
    QTest::newRow("trois décimales") << pose << "12,345" << -1.0
                                     << QStringLiteral("a plus de deux décimales");
    QTest::newRow("séparateur de milliers") << pose << "1 000" << -1.0 << pasNombre;
    QTest::newRow("espace fine") << pose << QString::fromUtf8("1\u202f000") << -1.0 << pasNombre;
    QTest::newRow("point et virgule") << pose << "1.000,5" << -1.0 << pasNombre;
    QTest::newRow("signe plus") << pose << "+5" << -1.0 << pasNombre;
    QTest::newRow("vide") << pose << "" << -1.0 << QStringLiteral("est vide");
    QTest::newRow("virgule seule") << pose << "," << -1.0 << pasNombre;
    QTest::newRow("texte") << pose << "abc" << -1.0 << pasNombre;
    // "123456789" reads as a number but is refused as too large; the bound itself is not visible
    // here.
    QTest::newRow("prix démesuré") << pose << "123456789" << -1.0 << QStringLiteral("est trop grand");
    // PrixQuincaillerie allows four decimals where PrixPose allows two, so five decimals are
    // refused with the four-decimal wording.
    QTest::newRow("quincaillerie quatre décimales") << quinc << "0,0125" << 0.0125 << ok;
    QTest::newRow("quincaillerie cinq décimales") << quinc << "0,01255" << -1.0
                                                  << QStringLiteral("a plus de quatre décimales");
    QTest::newRow("pièces par boîte") << pieces << "100" << 100.0 << ok;
    // PiecesConditionnement refuses zero whatever its written form, including "0,00", while
    // PiecesParMetre in the next rows accepts it.
    QTest::newRow("pièces par boîte nulles") << pieces << "0" << -1.0 << QStringLiteral("est nul");
    QTest::newRow("pièces par boîte 0,00") << pieces << "0,00" << -1.0 << QStringLiteral("est nul");
    QTest::newRow("pièces au mètre nulles") << ml << "0" << 0.0 << ok;
    QTest::newRow("pièces au mètre") << ml << "2,5" << 2.5 << ok;
    QTest::newRow("contrainte") << contrainte << "1200" << 1200.0 << ok;
    QTest::newRow("contrainte zéros devant") << contrainte << "0012" << 12.0 << ok;
    QTest::newRow("contrainte blanc de milliers") << contrainte << "1 200" << -1.0 << pasNombre;
    QTest::newRow("contrainte unité") << contrainte << "1200mm" << -1.0 << pasNombre;
    // ValeurContrainte must be whole: "12,5" is refused with the integer wording, yet "1200,0" is
    // accepted because its value is whole.
    QTest::newRow("contrainte décimale") << contrainte << "12,5" << -1.0
                                         << QStringLiteral("n'est pas un nombre entier");
    QTest::newRow("contrainte 1200,0") << contrainte << "1200,0" << 1200.0 << ok;
    QTest::newRow("contrainte négative") << contrainte << "-1" << -1.0 << QStringLiteral("est négatif");
    // Pricing counts a limit as a whole number of at most 2^31 - 1 = 2147483647; one above
    // would read 0 there, so that the category is never or always offered.
    QTest::newRow("contrainte la plus grande") << contrainte << "2147483647" << 2147483647.0 << ok;
    // One above 2147483647 is refused with the bound in the message. The 20- and 21-digit rows
    // check that very long inputs still get this same reason rather than another one.
    QTest::newRow("contrainte au-delà") << contrainte << "2147483648" << -1.0
                                        << QStringLiteral("est trop grand (au plus 2147483647)");
    QTest::newRow("contrainte 20 chiffres") << contrainte << "12345678901234567890" << -1.0
                                            << QStringLiteral("est trop grand (au plus 2147483647)");
    QTest::newRow("contrainte 21 chiffres") << contrainte << "123456789012345678901" << -1.0
                                            << QStringLiteral("est trop grand (au plus 2147483647)");
    QTest::newRow("marge") << marge << "12,5" << 12.5 << ok;
    // MargeMini refuses both -1 and -5 as negative, so -1 has no special meaning for this kind.
    QTest::newRow("marge -1") << marge << "-1" << -1.0 << QStringLiteral("est négatif");
    QTest::newRow("marge -5") << marge << "-5" << -1.0 << QStringLiteral("est négatif");
    // Quantite accepts a point as the decimal separator but refuses digits grouped by a blank.
    QTest::newRow("quantité point") << quantite << "2.5" << 2.5 << ok;
    QTest::newRow("quantité milliers") << quantite << "1 000" << -1.0 << pasNombre;
    const auto pourcent = TGenreValeur::Pourcentage;
    QTest::newRow("hausse") << pourcent << "3" << 3.0 << ok;
    QTest::newRow("baisse") << pourcent << "-2,5" << -2.5 << ok;
    // Pourcentage accepts a decrease such as "-2,5" but refuses "-100" as too small.
    QTest::newRow("baisse de 100 %") << pourcent << "-100" << -1.0 << QStringLiteral("est trop petit");
    QTest::newRow("pourcentage à trois décimales") << pourcent << "1,125" << -1.0
                                                   << QStringLiteral("a plus de deux décimales");
}

void TestReglesValeurs::lecture()
{
    QFETCH(TGenreValeur, genre);
    QFETCH(QString, texte);
    QFETCH(double, attendu);
    QFETCH(QString, defaut);
    // defaut is compared first, so a wrong reason fails the row before the value is looked at.
    // valeur is dereferenced only once Acceptee() has been verified.
    const TValeurLue lue = LireValeur(genre, texte);
    QCOMPARE(lue.defaut, defaut);
    if (!defaut.isEmpty()) {
        QVERIFY(!lue.Acceptee());
    } else {
        QVERIFY(lue.Acceptee());
        QCOMPARE(*lue.valeur, attendu);
    }
}

void TestReglesValeurs::message()
{
    // The label comes first, then " : ", then the input quoted exactly as typed (surrounding
    // blanks included), then the reason. A newline follows, then "Attendu :" with the rule for
    // PrixPose and its examples.
    QCOMPARE(MessageValeurRefusee(QStringLiteral("Le prix de Fenêtre PVC"), QStringLiteral(" -45 "),
                                  TGenreValeur::PrixPose),
             QString::fromUtf8("Le prix de Fenêtre PVC : « -45 » est négatif.\nAttendu : un nombre "
                               "positif ou nul d'au plus deux décimales (45 ou 12,50)."));
    // With an empty input the quoted part is left out, so the reason follows the label directly.
    QCOMPARE(MessageValeurRefusee(QStringLiteral("La valeur"), QString(),
                                  TGenreValeur::ValeurContrainte),
             QString::fromUtf8("La valeur est vide.\nAttendu : un nombre entier positif ou nul, "
                               "en millimètres ou en vantaux (1200)."));
    // ExplicationRefus has no label and keeps the expectation on the same line after ". " instead
    // of a newline.
    QCOMPARE(ExplicationRefus(QStringLiteral("0,01255"), TGenreValeur::PrixQuincaillerie),
             QString::fromUtf8("« 0,01255 » a plus de quatre décimales. Attendu : un nombre "
                               "positif ou nul d'au plus quatre décimales (12,50 ou 0,0125)."));
}

// A value read is stored in the user's form, with the decimals it has.
void TestReglesValeurs::texteStocke()
{
    // "12.5" read as a margin comes back as "12,5" rather than "12,50", "0012" comes back as "12",
    // and "0.0125" keeps its four decimals.
    QCOMPARE(TexteValeur(*LireTauxMargeMini(QStringLiteral("12.5")).valeur), QStringLiteral("12,5"));
    QCOMPARE(TexteValeur(*LireValeurContrainte(QStringLiteral("0012")).valeur),
             QStringLiteral("12"));
    QCOMPARE(TexteValeur(*LirePrixQuincaillerie(QStringLiteral("0.0125")).valeur),
             QStringLiteral("0,0125"));
}

ORVANE_TEST_MAIN(TestReglesValeurs)
#include "test_regles_valeurs.moc"
