/*
 * Qt tests of the platform layer: money and number formatting and the StrTo* parsers, and TIniFile
 * reading and writing on files in a QTemporaryDir. They also cover Windows-1252 and charset
 * conversion, file errors, program folder paths, the scripted user seam (messages, questions, file
 * choices, modal dialogs, errors raised from handlers), ordering of codes by TOrdreAscii against a
 * French QCollator, and searching a TModeleListe through TFiltreListe. One UtilisateurScripte is
 * shared by every test function: init resets it before each, and cleanup passes it to
 * VERIFIER_UTILISATEUR after each. A test that leaves unscripted interactions on purpose therefore
 * resets it itself before returning.
 */
#include "Capture.h"
#include "TestMain.h"
#include "UtilisateurScripte.h"

#include "platform/DossierProgramme.h"
#include "platform/Erreurs.h"
#include "platform/FichierIni.h"
#include "platform/Gestionnaire.h"
#include "platform/Interactions.h"
#include "platform/ModeleListe.h"
#include "platform/Nombres.h"
#include "platform/TexteWindows.h"

#include <QCollator>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <limits>

namespace {
// Thin wrappers over the platform file functions; they raise EFileError on failure rather than
// returning empty, as ecritureEchoueeGardeLAncienFichier checks.
QByteArray lire(const QString &chemin)
{
    return LireFichier(chemin);
}

void ecrire(const QString &chemin, const QByteArray &octets)
{
    EcrireFichier(chemin, octets);
}

// A small dialog, as the screens build them, for the seam's tests.
class DialogueSaisie : public QDialog {
    Q_OBJECT
public:
    // The line edit is named "edtValeur" so that a scripted handler can reach it through findChild
    // without knowing this class. The dialog is scripted and reported under the class name that
    // Q_OBJECT records.
    DialogueSaisie()
    {
        edtValeur = new QLineEdit(this);
        edtValeur->setObjectName(QStringLiteral("edtValeur"));
        auto *disposition = new QVBoxLayout(this);
        disposition->addWidget(edtValeur);
    }
    QLineEdit *edtValeur;
};
} // namespace

class TestPlatform : public QObject {
    Q_OBJECT
private slots:
    void init() { utilisateur.reinitialiser(); }
    void cleanup() { VERIFIER_UTILISATEUR(utilisateur); }

    void formatMontant_data();
    void formatMontant();
    void formatMontantSommes();
    void montantEcrivable();
    void formatNombre_data();
    void formatNombre();
    void conversionReelle_data();
    void conversionReelle();
    void conversionEntiere_data();
    void conversionEntiere();

    void iniLecture_data();
    void iniLecture();
    void iniSectionsDansLOrdreDuFichier();
    void iniEcritureGardeLeReste();
    void iniEcritureCreeLeFichier();
    void iniUtf8AvecBom();
    void iniOctetsIndecodablesGardes_data();
    void iniOctetsIndecodablesGardes();

    void windows1252AllerRetour();
    void windows1252CaractereImpossible();
    void jeuDeCaracteresIndisponible();
    void ecritureEchoueeGardeLAncienFichier();

    void dossierProgramme();

    void ordreDesCodes_data();
    void ordreDesCodes();
    void ordreDesCodesCommeLeCollateur();
    void rechercheDansUneListe_data();
    void rechercheDansUneListe();

    void messageEtQuestionScriptes();
    void dialogueScripte();
    void inattenduRapporte();
    void erreurDUnGestionnaireAfficheeParLaBoiteStandard();
    void erreurEchappeeAfficheeParLApplication();

private:
    // One scripted user shared by all test functions; init resets it before each of them.
    UtilisateurScripte utilisateur;
};

// Amounts always get exactly two decimals and a comma, with no thousands separator. Negative zero
// and negatives that round to zero are printed without a minus sign.
void TestPlatform::formatMontant_data()
{
    QTest::addColumn<double>("valeur");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("milliers sans séparateur") << 1234.5 << QStringLiteral("1234,50");
    QTest::newRow("négatif") << -3.0 << QStringLiteral("-3,00");
    QTest::newRow("zéro") << 0.0 << QStringLiteral("0,00");
    QTest::newRow("zéro négatif") << -0.0 << QStringLiteral("0,00");
    QTest::newRow("arrondi à zéro") << -0.001 << QStringLiteral("0,00");
    QTest::newRow("arrondi au centime") << 0.335 << QStringLiteral("0,34");
    // 0.1 + 0.2 is 0.30000000000000004 in binary and must still print "0,30".
    QTest::newRow("somme binaire") << 0.1 + 0.2 << QStringLiteral("0,30");
    QTest::newRow("un tiers") << 1.0 / 3.0 << QStringLiteral("0,33");
    QTest::newRow("million") << 1234567.891 << QStringLiteral("1234567,89");
    QTest::newRow("quinze chiffres") << 1234567890123.456 << QStringLiteral("1234567890123,46");
    // Half cents go up, decided on the 15-digit decimal form rather than on the binary value.
    // 123,45 + 10 % = 123,45 + 12,345 = 135,795
    QTest::newRow("TTC à 10 % sur un demi-centime")
        << 123.45 + 10 * 0.01 * 123.45 << QStringLiteral("135,80");
    // 89,00 × 5,5 % = 4,895
    QTest::newRow("TVA à 5,5 % sur un demi-centime") << 5.5 * 0.01 * 89.0 << QStringLiteral("4,90");
    // 0,45 × 10 % = 0,045
    QTest::newRow("petite TVA sur un demi-centime") << 10 * 0.01 * 0.45 << QStringLiteral("0,05");
    // -0.005 gives "-0,01": a half cent rounds away from zero for negatives too.
    QTest::newRow("demi-centime négatif") << -0.005 << QStringLiteral("-0,01");
    QTest::newRow("juste sous le demi-centime") << 0.0049 << QStringLiteral("0,00");
    // 999.995 rounds up and carries through every digit to "1000,00".
    QTest::newRow("retenue jusqu'aux unités") << 999.995 << QStringLiteral("1000,00");
    // 15 significant digits: 12345678901234,56 is 12345678901234,6 → two decimals "…,60".
    QTest::newRow("quatorze chiffres entiers")
        << 12345678901234.56 << QStringLiteral("12345678901234,60");
    // 1e15 still gets its two decimals; the next row shows where that stops.
    QTest::newRow("dix puissance quinze") << 1e15 << QStringLiteral("1000000000000000,00");
    // From 1e16 on a double holds no cents: a whole number of 15 significant digits.
    QTest::newRow("dix puissance seize") << 1e16 << QStringLiteral("10000000000000000");
    // 123456789012345678 → 15 digits 123456789012346, then three zeros.
    QTest::newRow("dix-huit chiffres")
        << -123456789012345678.0 << QStringLiteral("-123456789012346000");
}

void TestPlatform::formatMontantSommes()
{
    // 3 × 1,005 = 3,015 and 7 × 0,105 = 0,735, summed line by line as the totals are: the
    // binary sums fall just under the half cent (3,0149999… and 0,73499…).
    double trois = 0;
    for (int i = 0; i < 3; ++i)
        trois += 1.005;
    // Rounding straight from the binary sum 3,0149999… would give 3,01; the expected 3,02 comes
    // from first taking the 15-digit decimal form 3,015.
    QCOMPARE(FormatMontant(trois), QStringLiteral("3,02"));
    double sept = 0;
    for (int i = 0; i < 7; ++i)
        sept += 0.105;
    QCOMPARE(FormatMontant(sept), QStringLiteral("0,74"));
    // 1000 × 0,115 = 115 exactly; the binary sum is 114,9999999999981.
    double mille = 0;
    for (int i = 0; i < 1000; ++i)
        mille += 0.115;
    QCOMPARE(FormatMontant(mille), QStringLiteral("115,00"));
}

// Any finite amount that formats within range is writable, even -1e300, but infinity and NaN are
// not. The largest double is finite yet still refused.
void TestPlatform::montantEcrivable()
{
    QVERIFY(MontantEcrivable(1234.5));
    QVERIFY(MontantEcrivable(-1e300));
    QVERIFY(!MontantEcrivable(std::numeric_limits<double>::infinity()));
    QVERIFY(!MontantEcrivable(std::numeric_limits<double>::quiet_NaN()));
    // The largest double rounds, at 15 digits, to 1,79769313486232e308: beyond the range.
    const double plusGrand = std::numeric_limits<double>::max();
    // 1,79769313486232e308 written out in full, with no decimals since it is above 1e16, is 309
    // digits long.
    QCOMPARE(FormatMontant(plusGrand).size(), 309);
    QVERIFY(FormatMontant(plusGrand).startsWith(QStringLiteral("179769313486232000")));
    QVERIFY(!MontantEcrivable(plusGrand));
}

void TestPlatform::formatMontant()
{
    QFETCH(double, valeur);
    QFETCH(QString, attendu);
    QCOMPARE(FormatMontant(valeur), attendu);
}

// Whole values print without decimals, others with a comma and only the decimals they need, and no
// digit grouping.
void TestPlatform::formatNombre_data()
{
    QTest::addColumn<double>("valeur");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("entier") << 20.0 << QStringLiteral("20");
    QTest::newRow("cinq et demi") << 5.5 << QStringLiteral("5,5");
    QTest::newRow("douze et demi") << 12.5 << QStringLiteral("12,5");
    QTest::newRow("cent") << 100.0 << QStringLiteral("100");
    QTest::newRow("grand sans séparateur") << 123456.0 << QStringLiteral("123456");
}

void TestPlatform::formatNombre()
{
    QFETCH(double, valeur);
    QFETCH(QString, attendu);
    QCOMPARE(FormatNombre(valeur), attendu);
}

// StrToFloat accepts a comma only, so "12.50" is refused here although LireValeur accepts it.
// Surrounding blanks are trimmed, while group separators and trailing letters make the text
// invalid.
void TestPlatform::conversionReelle_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<bool>("valide");
    QTest::addColumn<double>("valeur");
    QTest::newRow("virgule") << QStringLiteral("12,50") << true << 12.5;
    QTest::newRow("entier") << QStringLiteral("200") << true << 200.0;
    QTest::newRow("négatif") << QStringLiteral("-1") << true << -1.0;
    QTest::newRow("blancs autour") << QStringLiteral("  5,5 ") << true << 5.5;
    QTest::newRow("point refusé") << QStringLiteral("12.50") << false << 0.0;
    QTest::newRow("point de 5.5") << QStringLiteral("5.5") << false << 0.0;
    QTest::newRow("séparateur de groupe") << QStringLiteral("1 234,56") << false << 0.0;
    QTest::newRow("espace fine") << QStringLiteral("1\u202f234,56") << false << 0.0;
    QTest::newRow("vide") << QString() << false << 0.0;
    QTest::newRow("blancs seuls") << QStringLiteral("   ") << false << 0.0;
    QTest::newRow("suite de lettres") << QStringLiteral("12,5abc") << false << 0.0;
    QTest::newRow("lettres") << QStringLiteral("abc") << false << 0.0;
}

void TestPlatform::conversionReelle()
{
    QFETCH(QString, texte);
    QFETCH(bool, valide);
    QFETCH(double, valeur);
    if (valide) {
        QCOMPARE(StrToFloat(texte), valeur);
        QCOMPARE(StrToFloatDef(texte, -1), valeur);
    } else {
        // On refusal StrToFloat throws EConvertError while StrToFloatDef returns its default.
        // Checking with both -1 and 0 proves the result comes from the argument and not from the
        // text.
        QVERIFY_THROWS_EXCEPTION(EConvertError, StrToFloat(texte));
        QCOMPARE(StrToFloatDef(texte, -1), -1.0);
        QCOMPARE(StrToFloatDef(texte, 0), 0.0);
    }
}

// A plus sign, surrounding blanks and leading zeros are accepted. A comma, an inner blank, a lone
// sign, hexadecimal and values past the int range are refused.
void TestPlatform::conversionEntiere_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<bool>("valide");
    QTest::addColumn<int>("valeur");
    QTest::newRow("simple") << QStringLiteral("42") << true << 42;
    QTest::newRow("négatif") << QStringLiteral("-1") << true << -1;
    QTest::newRow("signe plus") << QStringLiteral("+7") << true << 7;
    QTest::newRow("blancs autour") << QStringLiteral(" 3 ") << true << 3;
    QTest::newRow("zéros devant") << QStringLiteral("007") << true << 7;
    QTest::newRow("décimal") << QStringLiteral("12,5") << false << 0;
    QTest::newRow("milliers") << QStringLiteral("1 000") << false << 0;
    QTest::newRow("vide") << QString() << false << 0;
    QTest::newRow("signe seul") << QStringLiteral("-") << false << 0;
    QTest::newRow("hexadécimal") << QStringLiteral("0x10") << false << 0;
    // 99999999999 exceeds 2147483647 and must be refused rather than wrapped around.
    QTest::newRow("trop grand") << QStringLiteral("99999999999") << false << 0;
}

void TestPlatform::conversionEntiere()
{
    QFETCH(QString, texte);
    QFETCH(bool, valide);
    QFETCH(int, valeur);
    if (valide) {
        QCOMPARE(StrToInt(texte), valeur);
        QCOMPARE(StrToIntDef(texte, -1), valeur);
    } else {
        QVERIFY_THROWS_EXCEPTION(EConvertError, StrToInt(texte));
        QCOMPARE(StrToIntDef(texte, -1), -1);
    }
}

void TestPlatform::iniLecture_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("cle");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("entier");
    QTest::addColumn<double>("reel");
    // Defaults: "?" for text, -1 for integers, 0 for reals.
    QTest::newRow("casse de la section et de la clé") << "tva0"
                                                      << "typetva"
                                                      << "1" << 1 << 1.0;
    // ReadInteger falls back to -1 on "5,5", while ReadFloat reads it. On "5.5" in the next row
    // ReadFloat falls back to 0, since a point is refused.
    QTest::newRow("virgule gardée") << "TVA0"
                                    << "Valeur"
                                    << "5,5" << -1 << 5.5;
    QTest::newRow("point refusé en réel") << "TVA1"
                                          << "Valeur"
                                          << "5.5" << -1 << 0.0;
    QTest::newRow("blancs autour") << "TVA1"
                                   << "Libelle"
                                   << "TVA normale" << -1 << 0.0;
    // The surrounding double quotes are removed, and the ';' inside them is kept as part of the
    // value rather than starting a comment.
    QTest::newRow("guillemets") << "TVA1"
                                << "Code"
                                << "a;b" << -1 << 0.0;
    // Backslashes are kept as they are, so "\n" in the value is not an escape.
    QTest::newRow("barre oblique inverse") << "Poseur0"
                                           << "Dossier"
                                           << "C:\\Temp\\new" << -1 << 0.0;
    QTest::newRow("accent Windows-1252") << "Poseur0"
                                         << "Nom"
                                         << "Sébastien & Fils" << -1 << 0.0;
    QTest::newRow("valeur vide") << "Poseur0"
                                 << "Fax"
                                 << "" << -1 << 0.0;
    QTest::newRow("clé absente") << "Poseur0"
                                 << "Mail"
                                 << "?" << -1 << 0.0;
    QTest::newRow("section absente") << "Poseur9"
                                     << "Nom"
                                     << "?" << -1 << 0.0;
    // A line starting with ';' is a comment, so ";Nom" is never found as a key.
    QTest::newRow("commentaire ignoré") << "Poseur0"
                                        << ";Nom"
                                        << "?" << -1 << 0.0;
    // [Poseur] holds Nb=2 then nb=5; keys match without case and the first one wins.
    QTest::newRow("première occurrence") << "Poseur"
                                         << "Nb"
                                         << "2" << 2 << 2.0;
    // Single quotes around a value are stripped as double quotes are.
    QTest::newRow("apostrophes") << "TVA1"
                                 << "Cp"
                                 << "69 000" << -1 << 0.0;
    // An unpaired apostrophe is kept.
    QTest::newRow("apostrophe seule gardée") << "TVA1"
                                             << "Nom"
                                             << "'Dupont" << -1 << 0.0;
    // "'Lyon'" loses only its outer double quotes, so the inner single quotes stay.
    QTest::newRow("une seule paire retirée") << "TVA1"
                                             << "Ville"
                                             << "'Lyon'" << -1 << 0.0;
    // Libelle exists only in the second [TVA0], which is not read, so the default comes back.
    QTest::newRow("section répétée : la première") << "tva0"
                                                   << "Libelle"
                                                   << "?" << -1 << 0.0;
}

void TestPlatform::iniLecture()
{
    QFETCH(QString, section);
    QFETCH(QString, cle);
    QFETCH(QString, texte);
    QFETCH(int, entier);
    QFETCH(double, reel);
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("config.ini"));
    // The same file is rebuilt for every row, with CRLF endings and Windows-1252 bytes for the
    // accented name.
    ecrire(chemin, EncoderWindows1252(QStringLiteral(
                       "; configuration de l'hôte\r\n"
                       "[Poseur]\r\nNb=2\r\nnb=5\r\n\r\n"
                       "[Poseur0]\r\nNom=Sébastien & Fils\r\n;Nom=commentaire\r\nFax=\r\n"
                       "Dossier=C:\\Temp\\new\r\n"
                       "[TVA0]\r\nTypeTva=1\r\nValeur=5,5\r\n"
                       "[TVA1]\r\nLibelle =   TVA normale  \r\nValeur=5.5\r\nCode=\"a;b\"\r\n"
                       "Cp='69 000'\r\nNom='Dupont\r\nVille=\"'Lyon'\"\r\n"
                       "[TVA0]\r\nLibelle=seconde section du même nom\r\n")));
    const TIniFile ini(chemin);
    QCOMPARE(ini.ReadString(section, cle, QStringLiteral("?")), texte);
    QCOMPARE(ini.ReadInteger(section, cle, -1), entier);
    // All three readers run on every row, so each row also fixes how the integer and real readers
    // treat its text.
    QCOMPARE(ini.ReadFloat(section, cle, 0), reel);
}

void TestPlatform::iniSectionsDansLOrdreDuFichier()
{
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("config.ini"));
    // "[ poseur0 ]" is listed trimmed. "[POSEUR2]" matches Poseur2 without case and is dropped
    // from the list, which keeps the first spelling.
    ecrire(chemin, "[Poseur]\r\nNb=3\r\n[Poseur2]\r\n[ poseur0 ]\r\n[POSEUR2]\r\nx=1\r\n[TVA]\r\n");
    const TIniFile ini(chemin);
    QCOMPARE(ini.ReadSections(), (QStringList{QStringLiteral("Poseur"), QStringLiteral("Poseur2"),
                                              QStringLiteral("poseur0"), QStringLiteral("TVA")}));
    // The second [POSEUR2] is not read: its key belongs to no section that is found.
    QCOMPARE(ini.ReadString(QStringLiteral("Poseur2"), QStringLiteral("x"), QStringLiteral("?")),
             QStringLiteral("?"));
}

// WriteFloat with "MARGE" and "Mini" finds [Marge] and mini without case, and rewrites that line
// with the key as written and a comma decimal. A new key in an existing section goes after that
// section's last key, and a new section is appended after a blank line. The comment, the blank
// line and the Windows-1252 é are left untouched.
void TestPlatform::iniEcritureGardeLeReste()
{
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("Module_Orvane.ini"));
    const QByteArray avant = EncoderWindows1252(
        QStringLiteral("; réglages\r\n[Marge]\r\nmini=10\r\nAutre=é\r\n\r\n[Divers]\r\nCle=1\r\n"));
    ecrire(chemin, avant);
    TIniFile ini(chemin);
    ini.WriteFloat(QStringLiteral("MARGE"), QStringLiteral("Mini"), 12.5);
    ini.WriteString(QStringLiteral("Divers"), QStringLiteral("Nouvelle"), QStringLiteral("oui"));
    ini.WriteInteger(QStringLiteral("Neuve"), QStringLiteral("N"), 3);
    QCOMPARE(
        DecoderWindows1252(lire(chemin)),
        QStringLiteral("; réglages\r\n[Marge]\r\nMini=12,5\r\nAutre=é\r\n\r\n[Divers]\r\nCle=1\r\n"
                       "Nouvelle=oui\r\n\r\n[Neuve]\r\nN=3\r\n"));
    const TIniFile relu(chemin);
    QCOMPARE(relu.ReadFloat(QStringLiteral("Marge"), QStringLiteral("Mini"), 0), 12.5);
    QVERIFY(relu.SectionExists(QStringLiteral("neuve")));
    QVERIFY(!relu.SectionExists(QStringLiteral("Absente")));
}

// A missing file reads as empty and gives the defaults. The first write creates it holding only
// the section and the key, with CRLF endings and no leading blank line.
void TestPlatform::iniEcritureCreeLeFichier()
{
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("nouveau.ini"));
    TIniFile ini(chemin);
    QVERIFY(!ini.SectionExists(QStringLiteral("Marge")));
    QCOMPARE(ini.ReadInteger(QStringLiteral("Marge"), QStringLiteral("Mini"), 7), 7);
    ini.WriteInteger(QStringLiteral("Marge"), QStringLiteral("Mini"), 15);
    QCOMPARE(lire(chemin), QByteArray("[Marge]\r\nMini=15\r\n"));
}

// A file with a UTF-8 byte-order mark is decoded as UTF-8. After a write it keeps the mark and the
// UTF-8 bytes, while every line ending becomes CRLF, not only the new line's.
void TestPlatform::iniUtf8AvecBom()
{
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("utf8.ini"));
    ecrire(chemin,
           QByteArray("\xEF\xBB\xBF[Poseur0]\nNom=") + QStringLiteral("Hélène").toUtf8() + "\n");
    TIniFile ini(chemin);
    QCOMPARE(ini.ReadString(QStringLiteral("Poseur0"), QStringLiteral("Nom"), QString()),
             QStringLiteral("Hélène"));
    ini.WriteString(QStringLiteral("Poseur0"), QStringLiteral("Ville"), QStringLiteral("Sète"));
    QCOMPARE(lire(chemin), QByteArray("\xEF\xBB\xBF[Poseur0]\r\nNom=") +
                               QStringLiteral("Hélène").toUtf8() +
                               "\r\nVille=" + QStringLiteral("Sète").toUtf8() + "\r\n");
}

void TestPlatform::iniOctetsIndecodablesGardes_data()
{
    QTest::addColumn<QByteArray>("avant");
    QTest::addColumn<QByteArray>("apres");
    // A UTF-8 file (its byte-order mark) with a Windows-1252 "é" (0xE9), which UTF-8 cannot
    // decode, and a lone continuation byte: the lines not written keep them.
    QTest::newRow("UTF-8 et octets invalides")
        << QByteArray("\xEF\xBB\xBF[Poseur0]\nNom=H\xE9l\xE8ne\n[Marge]\nMini=10\nNote=\x80\n")
        << QByteArray("\xEF\xBB\xBF[Poseur0]\r\nNom=H\xE9l\xE8ne\r\n[Marge]\r\nMini=12,5\r\n"
                      "Note=\x80\r\n");
    // Windows-1252 bytes that the code page leaves undefined (0x81, 0x8D) and a NUL.
    QTest::newRow("Windows-1252 et octets non définis")
        << QByteArrayLiteral("[Marge]\r\nMini=10\r\n[Autre]\r\nA=\x81\x8D\x00z\r\n")
        << QByteArrayLiteral("[Marge]\r\nMini=12,5\r\n[Autre]\r\nA=\x81\x8D\x00z\r\n");
}

// The margin's save writes one key: every other line keeps its bytes, even those that do not
// decode (they used to come back as U+FFFD, three other bytes).
void TestPlatform::iniOctetsIndecodablesGardes()
{
    QFETCH(QByteArray, avant);
    QFETCH(QByteArray, apres);
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("Module_Orvane.ini"));
    ecrire(chemin, avant);
    // The temporary TIniFile is discarded at once, and the file is checked right after, so
    // WriteString must write immediately.
    TIniFile(chemin).WriteString(QStringLiteral("Marge"), QStringLiteral("Mini"),
                                 QStringLiteral("12,5"));
    QCOMPARE(lire(chemin), apres);
}

// EcrireFichierTexte writes Windows-1252, one byte per character: é is 0xE9, € is 0x80 and Œ is
// 0x8C. LireFichierTexte must return the exact text.
void TestPlatform::windows1252AllerRetour()
{
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("export.csv"));
    const QString texte = QStringLiteral("Libellé;Prix €;Œuvre « spéciale »\r\n");
    EcrireFichierTexte(chemin, texte);
    const QByteArray octets = lire(chemin);
    QVERIFY(octets.contains("Libell\xE9"));
    QVERIFY(octets.contains("Prix \x80"));
    QVERIFY(octets.contains("\x8C"));
    QCOMPARE(octets.size(), texte.size()); // one byte a character
    QCOMPARE(LireFichierTexte(chemin), texte);
}

void TestPlatform::windows1252CaractereImpossible()
{
    // A character with no Windows-1252 byte makes the encoding throw instead of substituting
    // another character.
    QVERIFY_THROWS_EXCEPTION(EConvertError, EncoderWindows1252(QStringLiteral("prix en ₹")));
}

void TestPlatform::jeuDeCaracteresIndisponible()
{
    // A character set the system lacks is an error, not an empty text.
    QVERIFY_THROWS_EXCEPTION(EConvertError, DecoderTexte("abc", "x-jeu-inexistant"));
    // The charset is named by its label; 0x80 read as windows-1252 is the euro sign.
    QCOMPARE(DecoderTexte("\x80", "windows-1252"), QStringLiteral("€"));
}

void TestPlatform::ecritureEchoueeGardeLAncienFichier()
{
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("devis.xml"));
    ecrire(chemin, "ancien");
    // A folder where the file should be: the write fails and raises; nothing else changes.
    QVERIFY_THROWS_EXCEPTION(EFileError,
                             EcrireFichier(dossier.path() + QStringLiteral("/absent/x.xml"), "x"));
    // Reading a missing file raises EFileError too, rather than returning no bytes.
    QVERIFY_THROWS_EXCEPTION(EFileError,
                             LireFichier(dossier.filePath(QStringLiteral("absent.xml"))));
    // The failed write elsewhere in the folder must leave this existing file's content intact.
    QCOMPARE(lire(chemin), QByteArray("ancien"));
}

// Every path is derived from the folder set by DefinirDossierProgramme, which is given a trailing
// '/'. An empty string goes back to a folder that also ends with '/'. That reset also keeps later
// tests from using a folder QTemporaryDir deletes when this function returns.
void TestPlatform::dossierProgramme()
{
    QTemporaryDir dossier;
    DefinirDossierProgramme(dossier.path());
    const QString d = dossier.path() + u'/';
    QCOMPARE(DossierProgramme(), d);
    QCOMPARE(CheminCatalogue(), d + QStringLiteral("Orvane.abs"));
    QCOMPARE(CheminLogo(), d + QStringLiteral("Orvane.bmp"));
    QCOMPARE(CheminParametresModule(), d + QStringLiteral("Module_Orvane.ini"));
    QCOMPARE(DossierArchives(), d + QStringLiteral("Xml/"));
    DefinirDossierProgramme(QString());
    QVERIFY(DossierProgramme().endsWith(u'/'));
}

// ShowMessage needs no scripted answer and is only recorded. The two queued answers are used in
// order, true by Confirmer and then false by QuestionOuiNon. choisirFichier sets the path the next
// file dialog returns.
void TestPlatform::messageEtQuestionScriptes()
{
    ShowMessage(QStringLiteral("Veuillez sélectionner un tarif"));
    utilisateur.repondre(true);
    utilisateur.repondre(false);
    QVERIFY(Confirmer(QStringLiteral("Etes-vous sûr ?")));
    QVERIFY(!QuestionOuiNon(QStringLiteral("Voulez-vous actualiser tous les prix des tarifs ?")));
    QCOMPARE(utilisateur.prendreMessages(),
             QStringList{QStringLiteral("Veuillez sélectionner un tarif")});
    QCOMPARE(utilisateur.questionsPosees().size(), 2);
    utilisateur.choisirFichier(QStringLiteral("/tmp/export_tarifs.csv"));
    ChoixFichier choix;
    choix.titre = QStringLiteral("Exporter");
    QCOMPARE(ChoisirFichierEnregistrer(nullptr, choix), QStringLiteral("/tmp/export_tarifs.csv"));
}

void TestPlatform::dialogueScripte()
{
    DialogueSaisie dialogue;
    // Instead of showing the dialog, the scripted handler fills the field and returns Accepted.
    // ExecuterModal passes that result back, and the text stays in the real widget.
    utilisateur.piloterDialogue(QStringLiteral("DialogueSaisie"), [](QDialog &d) {
        d.findChild<QLineEdit *>(QStringLiteral("edtValeur"))->setText(QStringLiteral("12,5"));
        return int(QDialog::Accepted);
    });
    QCOMPARE(ExecuterModal(dialogue), int(QDialog::Accepted));
    QCOMPARE(dialogue.edtValeur->text(), QStringLiteral("12,5"));
    CapturerFenetre(dialogue, QStringLiteral("platform_dialogue"));
}

// An unscripted dialog is rejected and an unscripted question is answered no. Both are named in
// the report, and the final reset keeps cleanup's check from failing this test.
void TestPlatform::inattenduRapporte()
{
    DialogueSaisie dialogue;
    QCOMPARE(ExecuterModal(dialogue), int(QDialog::Rejected));
    QVERIFY(!Confirmer(QStringLiteral("Question imprévue ?")));
    QVERIFY(!utilisateur.toutEstAttendu());
    QVERIFY(utilisateur.rapport().contains(QStringLiteral("DialogueSaisie")));
    QVERIFY(utilisateur.rapport().contains(QStringLiteral("Question imprévue ?")));
    utilisateur.reinitialiser();
}

void TestPlatform::erreurDUnGestionnaireAfficheeParLaBoiteStandard()
{
    QWidget fenetre;
    auto *bouton = new QPushButton(QStringLiteral("Valider"), &fenetre);
    int apres = 0;
    // StrToInt throws EConvertError inside the handler, so ++apres never runs. Gestionnaire turns
    // the exception into an error shown to the user, and its message is the one checked below.
    QObject::connect(bouton, &QPushButton::clicked, &fenetre, Gestionnaire([&] {
                         StrToInt(QStringLiteral("abc"));
                         ++apres;
                     }));
    fenetre.show();
    QTest::mouseClick(bouton, Qt::LeftButton);
    QCOMPARE(apres, 0);
    QCOMPARE(utilisateur.prendreErreurs(),
             QStringList{QStringLiteral("'abc' n'est pas une valeur entière correcte")});
    // The program goes on: the next click is handled again.
    QTest::mouseClick(bouton, Qt::LeftButton);
    // The second click reports one more error, so the first exception neither broke the connection
    // nor left errors queued.
    QCOMPARE(utilisateur.prendreErreurs().size(), 1);
}

namespace {
// An object whose own event handler raises, as a window's overridden handler might.
class RecepteurFautif : public QObject {
public:
    // Events of type QEvent::User throw an EFileError; every other event goes to QObject::event as
    // usual.
    bool event(QEvent *evenement) override
    {
        if (evenement->type() == QEvent::User)
            throw EFileError(QStringLiteral("Impossible d'ouvrir le fichier devis.xml"));
        return QObject::event(evenement);
    }
};
} // namespace

void TestPlatform::erreurEchappeeAfficheeParLApplication()
{
    RecepteurFautif recepteur;
    QEvent evenement(QEvent::User);
    // The EFileError thrown inside the receiver does not leave sendEvent: the call returns false
    // and the error's text is recorded for the user.
    QCOMPARE(QCoreApplication::sendEvent(&recepteur, &evenement), false);
    QCOMPARE(utilisateur.prendreErreurs(),
             QStringList{QStringLiteral("Impossible d'ouvrir le fichier devis.xml")});
}

// The ordering and search slots defined below are members declared in the class, so defining them
// after the entry point changes nothing.
ORVANE_TEST_MAIN(TestPlatform)
namespace {
// The collator of the lists.
QCollator CollateurDesListes()
{
    // French collation with numeric mode, where digit runs compare by value, and without case: the
    // reference order that the ASCII keys must reproduce.
    QCollator collateur(QLocale(QLocale::French, QLocale::France));
    collateur.setNumericMode(true);
    collateur.setCaseSensitivity(Qt::CaseInsensitive);
    return collateur;
}

int Signe(int n)
{
    // Collators and std::string::compare return any magnitude, so results are reduced to -1, 0 or
    // 1 before comparing.
    return (n > 0) - (n < 0);
}

// The order of two texts by their ASCII keys: -1, 0 or 1.
int OrdreAscii(const TOrdreAscii &ordre, const QString &a, const QString &b)
{
    // 2 is returned when either text cannot be keyed; it equals no expected -1, 0 or 1, so such a
    // pair counts as a mismatch. Otherwise the two keys are compared byte by byte.
    std::string cleA;
    std::string cleB;
    if (!ordre.AjouterCle(a, cleA) || !ordre.AjouterCle(b, cleB))
        return 2;
    return Signe(cleA.compare(cleB));
}
} // namespace

void TestPlatform::ordreDesCodes_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("ordre");
    // Numbers by value, wherever they are; leading zeros and case aside; a text before its longer
    // ones; punctuation before digits before letters.
    QTest::newRow("2 avant 10") << QStringLiteral("QUI-2") << QStringLiteral("QUI-10") << -1;
    QTest::newRow("zéros en tête") << QStringLiteral("a007") << QStringLiteral("A7") << 0;
    QTest::newRow("zéro") << QStringLiteral("0") << QStringLiteral("000") << 0;
    QTest::newRow("vide") << QString() << QStringLiteral(" ") << -1;
    QTest::newRow("préfixe") << QStringLiteral("VIS") << QStringLiteral("VIS-1") << -1;
    QTest::newRow("nombre puis lettre") << QStringLiteral("12b") << QStringLiteral("123") << -1;
    QTest::newRow("tiret et chiffre") << QStringLiteral("-") << QStringLiteral("0") << -1;
    QTest::newRow("chiffre et lettre") << QStringLiteral("9") << QStringLiteral("a") << -1;
    QTest::newRow("casse") << QStringLiteral("Zinc") << QStringLiteral("zinc") << 0;
}

// Texts of printable ASCII keyed without the collator sort as the collator does.
void TestPlatform::ordreDesCodes()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, ordre);
    const QCollator collateur = CollateurDesListes();
    const TOrdreAscii ordreAscii(collateur);
    // Keys are only compared once Utilisable reports the ASCII order usable for this collator.
    QVERIFY(ordreAscii.Utilisable());
    QCOMPARE(Signe(collateur.compare(a, b)), ordre);
    QCOMPARE(OrdreAscii(ordreAscii, a, b), ordre);
    // Swapping the arguments must negate the result, which checks that the key order is
    // antisymmetric.
    QCOMPARE(OrdreAscii(ordreAscii, b, a), -ordre);
}

// Against the collator itself, on random texts of the characters that codes hold, digits and
// punctuation heavy; a text of another character is not keyed.
void TestPlatform::ordreDesCodesCommeLeCollateur()
{
    const QCollator collateur = CollateurDesListes();
    const TOrdreAscii ordreAscii(collateur);
    QVERIFY(ordreAscii.Utilisable());
    // A fixed seed gives the same 4000 texts on every run, so a reported mismatch can be
    // reproduced.
    QRandomGenerator hasard(28);
    QString tous;
    // Every printable ASCII character, from space (0x20) to '~' (0x7E).
    for (char16_t c = 0x20; c < 0x7F; ++c)
        tous += QChar(c);
    const QString frequents = QStringLiteral("0012099aAbZz -_./");
    QStringList textes;
    for (int i = 0; i < 4000; ++i) {
        QString texte;
        const int longueur = int(hasard.bounded(9));
        for (int k = 0; k < longueur; ++k) {
            // One character in three comes from all printable ASCII and the rest from the frequent
            // set, which favors leading zeros, case pairs and punctuation. Lengths run from 0 to
            // 8.
            const QString &parmi = hasard.bounded(3) == 0 ? tous : frequents;
            texte += parmi.at(int(hasard.bounded(int(parmi.size()))));
        }
        textes << texte;
    }
    int differences = 0;
    QString exemple;
    for (int i = 0; i + 1 < textes.size(); ++i) {
        // Each text is compared with its successor and with one random text, possibly itself,
        // where 0 is expected.
        for (const int j : {i + 1, int(hasard.bounded(int(textes.size())))}) {
            const int attendu = Signe(collateur.compare(textes[i], textes[j]));
            if (OrdreAscii(ordreAscii, textes[i], textes[j]) != attendu) {
                ++differences;
                // Only the last mismatch is kept as an example, reported together with the count.
                exemple = QStringLiteral("\"%1\" / \"%2\": %3")
                              .arg(textes[i], textes[j])
                              .arg(attendu);
            }
        }
    }
    QVERIFY2(differences == 0, qPrintable(QString::number(differences) + u' ' + exemple));
    std::string cle;
    QVERIFY(!ordreAscii.AjouterCle(QStringLiteral("Équerre"), cle));
    QVERIFY(!ordreAscii.AjouterCle(QStringLiteral("a\tb"), cle));
    // Both refusals leave cle empty, so a text that cannot be keyed appends nothing to the output
    // string.
    QVERIFY(cle.empty());
}

void TestPlatform::rechercheDansUneListe_data()
{
    QTest::addColumn<QString>("saisie");
    QTest::addColumn<QStringList>("restes");
    // Accents and case aside, letters that keep a form of their own (œ, ł, ß), in any column but
    // never across two.
    QTest::newRow("accent") << QStringLiteral("EQUERRE") << QStringList{QStringLiteral("1")};
    QTest::newRow("œ") << QStringLiteral("ŒIL") << QStringList{QStringLiteral("2")};
    // "lodz" finds nothing, because ł is not reduced to l.
    QTest::newRow("ł") << QStringLiteral("lodz") << QStringList();
    QTest::newRow("ł accentué") << QStringLiteral("ŁÓDŹ") << QStringList{QStringLiteral("3")};
    QTest::newRow("ß") << QStringLiteral("STRAßE") << QStringList{QStringLiteral("4")};
    // A character past the table of simple forms: the row made through the decomposition.
    QTest::newRow("€") << QStringLiteral("0 €") << QStringList{QStringLiteral("3")};
    QTest::newRow("seconde colonne") << QStringLiteral("12,5")
                                     << QStringList{QStringLiteral("1"), QStringLiteral("4")};
    // "e1" would match only across the end of Équerre and the start of its price, so columns are
    // searched one at a time, not joined.
    QTest::newRow("à cheval") << QStringLiteral("e1") << QStringList();
    QTest::newRow("rien") << QString()
                          << QStringList{QStringLiteral("1"), QStringLiteral("2"),
                                         QStringLiteral("3"), QStringLiteral("4")};
}

// The search of a list keeps the rows where a column holds what is typed.
void TestPlatform::rechercheDansUneListe()
{
    QFETCH(QString, saisie);
    QFETCH(QStringList, restes);
    // Two columns, Libellé and Prix; Remplacer takes each row as a code followed by its cell
    // texts.
    TModeleListe modele({{QStringLiteral("Libellé")}, {QStringLiteral("Prix")}});
    modele.Remplacer({{QStringLiteral("1"), {QStringLiteral("Équerre"), QStringLiteral("12,50")}},
                      {QStringLiteral("2"), {QStringLiteral("Œillet"), QStringLiteral("3,00")}},
                      {QStringLiteral("3"), {QStringLiteral("Łódź"), QStringLiteral("1,00 €")}},
                      {QStringLiteral("4"), {QStringLiteral("Straße"), QStringLiteral("12,50")}}});
    TFiltreListe filtre(&modele);
    // Before and after the search's texts are made ahead of the first key.
    for (const bool preparee : {false, true}) {
        if (preparee)
            modele.PreparerRecherche();
        // The search is cleared first, so each pass applies saisie anew whatever the previous pass
        // left behind.
        filtre.SetRecherche(QString());
        filtre.SetRecherche(saisie);
        QStringList codes;
        for (int r = 0; r < filtre.rowCount(); ++r)
            codes << filtre.index(r, 0).data(TModeleListe::RoleCode).toString();
        QCOMPARE(codes, restes);
    }
}

#include "test_platform.moc"
