/*
 * Tests the article administration end to end: the CSV reader, writer and decoder, the list window
 * and its editor, export and import of the Quincaillerie table, and the minimum-margin setting.
 * Each test builds a CatalogueTemporaire, fills the table through SQL, opens a window and drives
 * it through the one UtilisateurScripte member, then compares the table through `articles`, which
 * gives one "|"-joined string per row. The scripted user has to be set up before the click that
 * needs it: `piloterDialogue` for a modal editor, `repondre` for a yes/no question,
 * `choisirFichier` for a file dialog. `init` and `cleanup` wrap every test and every data row with
 * a reset and a check of that user.
 */
#include "Capture.h"
#include "CatalogueTemporaire.h"
#include "ListesDeTest.h"
#include "TestMain.h"
#include "UtilisateurScripte.h"

#include "admin/QuincaillerieCatalogue.h"
#include "admin/TFicheAdministration.h"
#include "startup/ImportConfiguration.h"
#include "admin/TFicheParamMarge.h"
#include "admin/TFicheQuincaillerie.h"
#include "admin/TFicheQuincaillerieListe.h"
#include "catalogue/TObjectCode.h"
#include "platform/Csv.h"
#include "platform/DossierProgramme.h"
#include "platform/Erreurs.h"
#include "platform/ParametresModule.h"
#include "platform/TexteWindows.h"

#include "ui_TFicheAdministration.h"
#include "ui_TFicheParamMarge.h"
#include "ui_TFicheQuincaillerie.h"
#include "ui_TFicheQuincaillerieListe.h"

#include <QFile>
#include <QProcess>

namespace {
// The articles as the tests compare them: CodeExport|Libelle|Libelle2|TarifVente|TarifAchat|
// NbPieces|NbPiecesML|Secable, numbers in their shortest form, ordered by export code.
const QString sqlArticles = QStringLiteral(
    "SELECT CodeExport, Libelle, Libelle2, TarifVente, TarifAchat, NbPieces, NbPiecesML, Secable "
    "FROM Quincaillerie ORDER BY CodeExport");

// Rows come back with numbers in their shortest decimal-comma form, as the expected lists show:
// 1.1 reads "1,1" and 28 reads "28". Ordering by CodeExport keeps the comparisons independent of
// insertion order and identifiers.
QStringList articles(CatalogueTemporaire &c)
{
    return c.lignes(sqlArticles);
}

// Two articles that an import must replace, or keep when it is refused.
void articlesAnciens(CatalogueTemporaire &c)
{
    // The fixed identifiers 1 and 2 matter elsewhere. An imported file naming identifier 1 updates
    // ANC-1 in place. After an import without identifiers, new rows start at 3. Most import tests
    // compare against these two rows to show that a refused or failed import left the catalogue
    // untouched.
    c.executer(QStringLiteral(
        "INSERT INTO Quincaillerie (IdQuincaillerie, CodeExport, Libelle, Libelle2, TarifVente, "
        "TarifAchat, NbPieces, NbPiecesML, Secable) VALUES (1, 'ANC-1', 'Ancien article', '', "
        "1, 1, 1, 0, 0), (2, 'ANC-2', 'Autre ancien', 'lot', 2, 2, 1, 0, 1)"));
}
// These are the two inserted rows as `articles` returns them. ANC-2 is stored with Secable 1, so
// it is the one row ending in "1", and its Libelle2 "lot" fills the third field.
const QStringList anciens = {QStringLiteral("ANC-1|Ancien article||1|1|1|0|0"),
                             QStringLiteral("ANC-2|Autre ancien|lot|2|2|1|0|1")};

// The articles of the export fixture: quotes, a semicolon, accents and signs of Windows-1252, a
// price of more than two decimals, an article without labels.
void articlesDeReference(CatalogueTemporaire &c)
{
    // The statement is built with fromUtf8 because it holds accents, a euro sign and guillemets.
    // The apostrophe of "d'étanchéité" is doubled as SQL requires. QUI-VIDE, with both labels
    // empty, has identifier 5; exportEchoue uses it to force a character with no Windows-1252
    // byte.
    c.executer(QString::fromUtf8(
        "INSERT INTO Quincaillerie (IdQuincaillerie, CodeExport, Libelle, Libelle2, TarifVente, "
        "TarifAchat, NbPieces, NbPiecesML, Secable) VALUES "
        "(1, 'QUI-VIS-440', 'Vis à bois \"inox\" 4x40', 'Boîte de 100; tête fraisée', 12.5, "
        "7.25, 100, 2.5, 0), "
        "(2, 'QUI-CHEV-6', 'Cheville nylon Ø 6', 'Sachet de 50', 0.35, 0.0125, 50, 4, 1), "
        "(3, 'QUI-MOUSSE', 'Mousse expansive — « pistolet »', 'Prix en €', 1234.5, 0, 1, 0.2, "
        "0), "
        "(4, 'QUI-BANDE', 'Bande d''étanchéité 15 mm', '\"\"', 28, 15.4, 12, 1, 1), "
        "(5, 'QUI-VIDE', '', '', 0, 0, 1, 0, 0)"));
}
// Sorted by export code, QUI-BANDE comes first and QUI-VIS-440 last. The numbers are in their
// shortest form: 12.5 becomes "12,5", 28 becomes "28", and 0.0125 keeps its four decimals. The
// same list is expected after each export and re-import and after reading the spreadsheet-saved
// fixture, so any loss in a round trip shows here.
const QStringList reference = {
    QString::fromUtf8("QUI-BANDE|Bande d'étanchéité 15 mm|\"\"|28|15,4|12|1|1"),
    QString::fromUtf8("QUI-CHEV-6|Cheville nylon Ø 6|Sachet de 50|0,35|0,0125|50|4|1"),
    QString::fromUtf8("QUI-MOUSSE|Mousse expansive — « pistolet »|Prix en €|1234,5|0|1|0,2|0"),
    QStringLiteral("QUI-VIDE|||0|0|1|0|0"),
    QString::fromUtf8("QUI-VIS-440|Vis à bois \"inox\" 4x40|Boîte de 100; tête fraisée|12,5|"
                      "7,25|100|2,5|0")};

// ORVANE_FIXTURES_DIR is a string literal joined to the subfolder at compile time. The result is
// only a path, and callers read it through `lire`, which gives empty bytes if the file is missing.
QString fixture(const QString &nom)
{
    return QStringLiteral(ORVANE_FIXTURES_DIR "/quincaillerie/") + nom;
}

// Text of the test written in UTF-8, as a Windows-1252 file holds it.
QByteArray cp1252(const char *texte)
{
    // Used wherever a fixture row holds accents, so that the import sees single-byte characters as
    // a spreadsheet saving in Windows-1252 would write them, not the UTF-8 of the source text.
    return EncoderWindows1252(QString::fromUtf8(texte));
}

const QByteArray enTete = "\"CodeExport\";\"Libelle\";\"Libelle2\";\"TarifVente\";"
                          "\"TarifAchat\";\"NbPieces\";\"NbPiecesML\";\"Secable\";\r\n";

// QFile's WriteOnly mode truncates, so a file written here replaces whatever was at the path.
// exportFormat and exportEchoue depend on this to place known former content before checking
// whether the export replaced it or left it alone.
void ecrire(const QString &chemin, const QByteArray &octets)
{
    QFile fichier(chemin);
    QVERIFY(fichier.open(QIODevice::WriteOnly));
    QCOMPARE(fichier.write(octets), octets.size());
}

// A missing or unreadable file gives an empty array, not a failure. The margin test therefore
// checks existence separately with QFile::exists, and callers comparing with an empty array also
// accept "no file".
QByteArray lire(const QString &chemin)
{
    QFile fichier(chemin);
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
}

// Selecting all, deleting, then inserting replaces the whole text, even with an empty string.
// QLineEdit::insert validates the result as typing would, which setText does not, so an edit's own
// rules still apply to what the tests enter.
void saisir(QLineEdit *edition, const QString &texte)
{
    edition->selectAll();
    edition->del();
    edition->insert(texte);
}

// The editor's entries: labels, export code, the four numbers, the check box.
QStringList entrees(const TFicheQuincaillerie &f)
{
    // The order here is both labels, then the code, then the four numbers and the box. This
    // differs from sqlArticles, where the code comes first. `remplir` takes values in this same
    // order, so `entrees` after `remplir` gives back the values that were filled in.
    return {f.ui->edtLibelle->text(),
            f.ui->edtLibelle2->text(),
            f.ui->edtCodeExport->text(),
            f.ui->edtTarifVente->text(),
            f.ui->edtTarifAchat->text(),
            f.ui->edtNbPieces->text(),
            f.ui->edtNbPiecesML->text(),
            f.ui->cbSecable->isChecked() ? QStringLiteral("O") : QStringLiteral("N")};
}

// The eighth value ticks the box only when it is exactly "O". Any other text, "N" included, leaves
// it unticked.
void remplir(TFicheQuincaillerie &f, const QStringList &valeurs)
{
    saisir(f.ui->edtLibelle, valeurs.at(0));
    saisir(f.ui->edtLibelle2, valeurs.at(1));
    saisir(f.ui->edtCodeExport, valeurs.at(2));
    saisir(f.ui->edtTarifVente, valeurs.at(3));
    saisir(f.ui->edtTarifAchat, valeurs.at(4));
    saisir(f.ui->edtNbPieces, valeurs.at(5));
    saisir(f.ui->edtNbPiecesML, valeurs.at(6));
    f.ui->cbSecable->setChecked(valeurs.at(7) == QStringLiteral("O"));
}

QString iniMarge(const CatalogueTemporaire &c)
{
    // This is the settings file the margin window reads and writes, inside the catalogue's
    // temporary folder. Every margin test writes it, or leaves it absent, before building
    // TFicheParamMarge, and reads it back afterwards with `lire`.
    return c.dossier() + QStringLiteral("Module_Orvane.ini");
}
// One article, key 4: "Vis 4x40", sold by boxes of 100 that may be split.
void insererVis(CatalogueTemporaire &catalogue)
{
    // Identifier 4 is fixed so that the duplicate made in modificationEtDuplication takes 5, and
    // so that articleSupprimeAilleurs can delete the row by its key while the editor is open.
    catalogue.executer(QStringLiteral(
        "INSERT INTO Quincaillerie (IdQuincaillerie, CodeExport, Libelle, Libelle2, TarifVente, "
        "TarifAchat, NbPieces, NbPiecesML, Secable) VALUES (4, 'VIS-440', 'Vis 4x40', "
        "'Boîte de 100', 12.5, 7.25, 100, 2.5, 1)"));
}
} // namespace

// Qt Test runs each private slot as a test, and each `_data` slot supplies rows to the slot of the
// same name without the suffix. `init` and `cleanup` run around every test function and every data
// row.
class TestQuincaillerieAdmin : public QObject {
    Q_OBJECT
private slots:
    // The reset keeps scripted answers, file choices and messages left by one test or row from
    // being used by the next.
    void init() { utilisateur.reinitialiser(); }
    void cleanup() { VERIFIER_UTILISATEUR(utilisateur); }

    // Each of these slots runs once per row added by `lecteurCsv_data`, with the row's values
    // fetched through QFETCH.
    void lecteurCsv_data();
    void lecteurCsv();
    void ligneCsv();
    void decodageCsv_data();
    void decodageCsv();
    void decodageUtf8Invalide();

    void liste();
    void titreCompte_data();
    void titreCompte();
    void sansSelection_data();
    void sansSelection();
    void suppression();
    void editeurControles_data();
    void editeurControles();
    void modificationEtDuplication();
    void articleSupprimeAilleurs();
    void longuesValeursMontreesEntieres();

    void exportFormat();
    void exportEchoue();
    void importFichiers_data();
    void importFichiers();
    void importQuestion_data();
    void importQuestion();
    void importRefuseParLUtilisateur();
    void deuxImportsDansUneFenetre();
    void importFichierAbsent();
    void importErreurDuMoteur_data();
    void importErreurDuMoteur();
    void importInterrompu();
    void exportImporteALIdentique();
    void importGardeLesIdentifiants();
    void fichierEnregistreParLibreOffice();

    void valeurMargeMini_data();
    void valeurMargeMini();
    void marge_data();
    void marge();
    void margeAnnuleeNeChangeRien();

    void hubOuvreQuincaillerieEtMarges();
    void captures();

private:
    // Imports the bytes through the list's "Importer"; answers the question with oui when it comes.
    void importer(CatalogueTemporaire &c, TFicheQuincaillerieListe &fiche, const QByteArray &octets,
                  bool oui);

    // This one scripted user is shared by every slot and the `importer` helper. Handlers given to
    // `piloterDialogue` run later, when the window under test opens the dialog, so variables they
    // capture by reference have to outlive that moment.
    UtilisateurScripte utilisateur;
};

// ---------------------------------------------------------------------------------------------
// CSV reading and writing

void TestQuincaillerieAdmin::lecteurCsv_data()
{
    // The CSV text given to TLecteurCsv as a QString, so decoding plays no part in these rows.
    QTest::addColumn<QString>("texte");
    // Each record read: its line, then its fields joined by "|"; a quoting fault adds "!" and the
    // field at fault.
    QTest::addColumn<QStringList>("enregistrements");

    // Quoted fields followed by a separator: the last separator of a line adds an empty field, so
    // "a";"b"; gives the three fields a, b and empty, printed as "1:a|b|".
    QTest::newRow("format de l'export")
        << QStringLiteral("\"a\";\"b\";\r\n\"c\";\"\";\r\n")
        << QStringList{QStringLiteral("1:a|b|"), QStringLiteral("2:c||")};
    // Inside quotes, a doubled quote reads as one. The second field is six quotes: an opening
    // quote, two doubled quotes and a closing quote, which read as two quote characters.
    QTest::newRow("guillemets doublés") << QStringLiteral("\"Vis \"\"inox\"\"\";\"\"\"\"\"\"\r\n")
                                        << QStringList{QStringLiteral("1:Vis \"inox\"|\"\"")};
    // The separator and both line-end forms inside quotes stay in the field. The next record, "d",
    // is still numbered 2 because the counter counts records, not physical lines.
    QTest::newRow("point-virgule et fins de ligne entre guillemets")
        << QStringLiteral("\"a;b\";\"l1\r\nl2\nl3\";c\r\nd\r\n")
        << QStringList{QStringLiteral("1:a;b|l1\r\nl2\nl3|c"), QStringLiteral("2:d")};
    // Text ending without a line end still gives its record "c|d", and Position reaches Taille.
    QTest::newRow("dernière ligne sans fin")
        << QStringLiteral("a;b\r\nc;d")
        << QStringList{QStringLiteral("1:a|b"), QStringLiteral("2:c|d")};
    // A blank line is a record with one empty field, a lone CR ends a line as LF and CR LF do, and
    // ";" gives two empty fields. So six records come from "a", blank, "b", "c", blank and ";".
    QTest::newRow("LF, CR et lignes vides")
        << QStringLiteral("a\n\nb\rc\r\n\r\n;\n")
        << QStringList{QStringLiteral("1:a"), QStringLiteral("2:"), QStringLiteral("3:b"),
                       QStringLiteral("4:c"), QStringLiteral("5:"), QStringLiteral("6:|")};
    // A quote inside an unquoted field is kept as a plain character and raises no fault.
    QTest::newRow("guillemet dans un champ sans guillemets")
        << QStringLiteral("12\" ;x\"y\"") << QStringList{QStringLiteral("1:12\" |x\"y\"")};
    // Empty text gives no record. Position and Taille are both zero, so the final check still
    // holds.
    QTest::newRow("texte vide") << QString() << QStringList();
    // A quote that never closes takes the rest of the text, line ends included, into field 1
    // (counted from zero). That is why one record holds everything and ends with "!1".
    QTest::newRow("guillemet jamais fermé") << QStringLiteral("a;\"b;c\r\nd;e\r\n")
                                            << QStringList{QStringLiteral("1:a|b;c\r\nd;e\r\n!1")};
    // Text after a closing quote is joined to the field, giving "a b", and marked as a fault on
    // field 0. Reading goes on normally, so "d" is record 2 with no fault.
    QTest::newRow("texte après le guillemet fermant")
        << QStringLiteral("\"a\" b;c\r\nd\r\n")
        << QStringList{QStringLiteral("1:a b|c!0"), QStringLiteral("2:d")};
}

// Records as a spreadsheet reads them: quotes undoubled, separators and line breaks inside quotes
// kept, every line end, a last line with or without its end, rows counted as it counts them.
void TestQuincaillerieAdmin::lecteurCsv()
{
    QFETCH(QString, texte);
    QFETCH(QStringList, enregistrements);

    // The reader is built on the whole text and records are pulled one at a time. Ligne, Champs
    // and ChampErrone describe the record the last Suivant read.
    TLecteurCsv lecteur(texte);
    QStringList lus;
    while (lecteur.Suivant()) {
        QString lu = QString::number(lecteur.Ligne()) + u':' + lecteur.Champs().join(u'|');
        // ChampErrone is tested against zero because zero is a valid field index. A value below
        // zero means the record had no quoting fault.
        if (lecteur.ChampErrone() >= 0)
            lu += u'!' + QString::number(lecteur.ChampErrone());
        lus << lu;
    }
    QCOMPARE(lus, enregistrements);
    // After the last record the position has to be at the end of the text, so no trailing bytes
    // are skipped, even after an unclosed quote.
    QCOMPARE(lecteur.Position(), lecteur.Taille());
}

void TestQuincaillerieAdmin::ligneCsv()
{
    // Every field is quoted, the empty one included, and each line ends with a separator and CR
    // LF, as in `enTete`. Doubled quotes protect the embedded quote, and quoting protects the ";".
    QCOMPARE(LigneCsv({QStringLiteral("Vis \"inox\""), QStringLiteral("a;b"), QString()}),
             QStringLiteral("\"Vis \"\"inox\"\"\";\"a;b\";\"\";\r\n"));
}

void TestQuincaillerieAdmin::decodageCsv_data()
{
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<QString>("texte");

    // Each row pairs raw bytes with the text they must decode to. Bytes that are not valid UTF-8
    // are read as Windows-1252, a leading byte-order mark is dropped, and plain ASCII reads the
    // same either way.
    QTest::newRow("Windows-1252") << QByteArray("\xC9querre \x80 \xAB"
                                                "a\xBB")
                                  << QString::fromUtf8("Équerre € «a»");
    QTest::newRow("UTF-8 avec marque")
        << QByteArray("\xEF\xBB\xBF\xC3\x89querre \xE2\x82\xAC") << QString::fromUtf8("Équerre €");
    QTest::newRow("UTF-8 sans marque")
        << QByteArray("\xC3\x89querre \xE2\x82\xAC") << QString::fromUtf8("Équerre €");
    QTest::newRow("ASCII") << QByteArray("Vis;2,50") << QStringLiteral("Vis;2,50");
}

void TestQuincaillerieAdmin::decodageCsv()
{
    QFETCH(QByteArray, octets);
    QFETCH(QString, texte);
    // DecoderCsv takes the bytes as read from the file and returns a QString. The reader is given
    // that text afterwards.
    QCOMPARE(DecoderCsv(octets), texte);
}

// A file that declares UTF-8 and is not is refused rather than read with substitutes.
void TestQuincaillerieAdmin::decodageUtf8Invalide()
{
    // The mark announces UTF-8 and the following byte does not fit it, so an EConvertError is
    // expected instead of text with replacement characters.
    QVERIFY_THROWS_EXCEPTION(EConvertError, DecoderCsv(QByteArray("\xEF\xBB\xBF\xC9querre")));
}

// ---------------------------------------------------------------------------------------------
// List and editor

// The rows show the export code, both labels, the numbers with the decimals they have (two at
// least, four at most) and "O" for a divisible article; they are ordered by export code as the user reads it, the first one selected.
void TestQuincaillerieAdmin::liste()
{
    // The three codes are chosen so that reading order differs from byte order. "Cale", "écrou",
    // "vis-2" is the order with case and accents set aside. In bytes, the é of "écrou" would sort
    // after "vis-2".
    CatalogueTemporaire catalogue;
    catalogue.executer(QString::fromUtf8(
        "INSERT INTO Quincaillerie (IdQuincaillerie, CodeExport, Libelle, Libelle2, TarifVente, "
        "TarifAchat, NbPieces, NbPiecesML, Secable) VALUES "
        "(7, 'vis-2', 'Vis', 'Boîte', 12.5, 0.0125, 100, 2.5, 1), "
        "(8, 'écrou', 'Écrou', '', 1234.5, 1, 10, 0, 0), "
        "(9, 'Cale', 'Cale', 'Sachet', 0, 0, 0, 0, 1)"));
    TFicheQuincaillerieListe fiche(catalogue.dm);
    // There are eight visible headers. Each line of LignesDeListe below has nine fields, starting
    // with the row's identifier (9, 8, 7), then the eight displayed columns.
    QCOMPARE(EntetesDeListe(*fiche.ui->lvListe),
             (QStringList{QStringLiteral("Code Export"), QString::fromUtf8("Libellé"),
                          QString::fromUtf8("Libellé 2"), QStringLiteral("P.V."),
                          QStringLiteral("P.A."), QStringLiteral("NbPieces"),
                          QStringLiteral("NbPiecesML"), QStringLiteral("S.")}));
    // Prices show at least two and at most four decimals: 12.5 shows as "12,50", 0.0125 as
    // "0,0125", and 100 pieces as "100,00". A non-divisible article shows an empty last cell, not
    // "N".
    QCOMPARE(LignesDeListe(*fiche.ui->lvListe),
             (QStringList{QStringLiteral("9|Cale|Cale|Sachet|0,00|0,00|0,00|0,00|O"),
                          QString::fromUtf8("8|écrou|Écrou||1234,50|1,00|10,00|0,00|"),
                          QStringLiteral("7|vis-2|Vis|Boîte|12,50|0,0125|100,00|2,50|O")}));
    QCOMPARE(SelectionDeListe(*fiche.ui->lvListe), QStringLiteral("Cale"));
    QCOMPARE(fiche.windowTitle(), QStringLiteral("Liste de la quincaillerie : 3 enregistrements"));
    // Column 3, the sale price, is right-aligned and vertically centred, as numbers are.
    QCOMPARE(AlignementCellule(*fiche.ui->lvListe, 0, 3), int(Qt::AlignRight | Qt::AlignVCenter));
    // The export and import ticks are hidden until a successful export or import.
    QVERIFY(!fiche.ui->imgYes->isVisibleTo(&fiche));
    QVERIFY(!fiche.ui->imgYesImport->isVisibleTo(&fiche));
}

void TestQuincaillerieAdmin::titreCompte_data()
{
    // The expected caption for a catalogue of that many articles.
    QTest::addColumn<int>("nombre");
    QTest::addColumn<QString>("titre");
    // With no article the caption carries no count. One article takes the singular
    // "enregistrement".
    QTest::newRow("vide") << 0 << QStringLiteral("Liste de la quincaillerie");
    QTest::newRow("un") << 1 << QStringLiteral("Liste de la quincaillerie : 1 enregistrement");
    QTest::newRow("deux") << 2 << QStringLiteral("Liste de la quincaillerie : 2 enregistrements");
}

// The caption counts the articles, and follows every change.
void TestQuincaillerieAdmin::titreCompte()
{
    QFETCH(int, nombre);
    QFETCH(QString, titre);
    CatalogueTemporaire catalogue;
    // No IdQuincaillerie is given, so the engine assigns identifiers. Distinct codes Q0, Q1 avoid
    // two rows differing only in identifier.
    for (int i = 0; i < nombre; ++i)
        catalogue.executer(QStringLiteral("INSERT INTO Quincaillerie (CodeExport, Libelle) "
                                          "VALUES ('Q%1', 'Article')")
                               .arg(i));
    // The window is never shown: its caption is already set once it is constructed.
    TFicheQuincaillerieListe fiche(catalogue.dm);
    QCOMPARE(fiche.windowTitle(), titre);
}

void TestQuincaillerieAdmin::sansSelection_data()
{
    // The object name of the button to click, looked up with findChild.
    QTest::addColumn<QString>("bouton");
    QTest::addColumn<QString>("message");
    QTest::newRow("dupliquer") << QStringLiteral("btnDupliquer")
                               << QString::fromUtf8("Vous devez sélectionner une quincaillerie "
                                                    "pour effectuer une duplication.");
    QTest::newRow("modifier") << QStringLiteral("btnModifier")
                              << QString::fromUtf8("Vous devez sélectionner une quincaillerie "
                                                   "pour effectuer une modification.");
    QTest::newRow("supprimer") << QStringLiteral("btnSupprimer")
                               << QString::fromUtf8("Vous devez sélectionner une quincaillerie "
                                                    "pour effectuer une suppression.");
}

// An empty catalogue gives an empty list: the commands that need an article say so.
void TestQuincaillerieAdmin::sansSelection()
{
    // The list's three commands that need a selected article are each clicked on an empty list.
    // Each must give its own message and open no editor.
    QFETCH(QString, bouton);
    QFETCH(QString, message);
    CatalogueTemporaire catalogue;
    TFicheQuincaillerieListe fiche(catalogue.dm);
    fiche.show();
    QCOMPARE(NombreDeLignes(*fiche.ui->lvListe), 0);
    // findChild looks the button up by its object name from the row, so one test body covers the
    // three commands.
    QTest::mouseClick(fiche.findChild<QPushButton *>(bouton), Qt::LeftButton);
    QCOMPARE(utilisateur.prendreMessages(), QStringList{message});
}

// Deleting asks first, Non the default, names the article by its label and export code, and says
// when the article was already gone; the list is rebuilt in every case.
void TestQuincaillerieAdmin::suppression()
{
    // Deletion is tested on a two-article list so that it can be checked where the selection goes
    // afterwards.
    CatalogueTemporaire catalogue;
    articlesAnciens(catalogue);
    TFicheQuincaillerieListe fiche(catalogue.dm);
    fiche.show();
    // ANC-2 is selected so that the question must name the second article, not the first row
    // selected at opening.
    CliquerLigne(*fiche.ui->lvListe, QStringLiteral("ANC-2"));

    // One answer is scripted before each click that asks a question. This first "Non" must leave
    // both rows.
    utilisateur.repondre(false);
    QTest::mouseClick(fiche.ui->btnSupprimer, Qt::LeftButton);
    QCOMPARE(articles(catalogue), anciens);

    utilisateur.repondre(true);
    QTest::mouseClick(fiche.ui->btnSupprimer, Qt::LeftButton);
    // The same question was asked twice, once answered Non and once Oui. Its text is built from
    // the label and, in brackets, the export code.
    QCOMPARE(utilisateur.questionsPosees(),
             QStringList(2, QString::fromUtf8("Etes-vous sûr de vouloir supprimer cette "
                                              "quincaillerie : Autre ancien (ANC-2) ?")));
    // Every question asked had Non as its default button.
    QCOMPARE(utilisateur.questionsNonParDefaut(), utilisateur.questionsPosees());
    QCOMPARE(articles(catalogue), QStringList{anciens.first()});
    QCOMPARE(fiche.windowTitle(), QStringLiteral("Liste de la quincaillerie : 1 enregistrement"));
    // After deleting ANC-2 the selection moves to the remaining ANC-1, and the caption switches to
    // the singular.
    QCOMPARE(SelectionDeListe(*fiche.ui->lvListe), QStringLiteral("ANC-1"));

    // Another instance deleted it meanwhile.
    catalogue.executer(QStringLiteral("DELETE FROM Quincaillerie"));
    // The window still shows ANC-1 with identifier 1, so this deletion targets a row that the
    // direct SQL delete just removed.
    utilisateur.repondre(true);
    QTest::mouseClick(fiche.ui->btnSupprimer, Qt::LeftButton);
    // The failure message names the article by its identifier "(1)", not its label. The list is
    // rebuilt anyway, leaving zero rows and a caption without a count.
    QCOMPARE(utilisateur.prendreMessages(),
             QStringList{QString::fromUtf8("La suppression de la quincaillerie (1) n'a pas "
                                           "réussi.")});
    QCOMPARE(NombreDeLignes(*fiche.ui->lvListe), 0);
    QCOMPARE(fiche.windowTitle(), QStringLiteral("Liste de la quincaillerie"));
}

void TestQuincaillerieAdmin::editeurControles_data()
{
    QTest::addColumn<QStringList>("valeurs"); // labels, code, sale, purchase, pieces, per metre
    QTest::addColumn<QString>("message");     // "" when accepted
    QTest::addColumn<QString>("focus");       // the edit that gets the focus on a refusal
    QTest::addColumn<QString>("stocke");      // the article stored when accepted

    // Builds an editor entry where only the four numbers vary. Label, second label and code are
    // fixed, and the box is ticked ("O").
    auto article = [](const char *vente, const char *achat, const char *pieces, const char *ml) {
        return QStringList{QStringLiteral("Vis 4x40"), QStringLiteral("Boîte"),
                           QStringLiteral("VIS-440"),  QString::fromUtf8(vente),
                           QString::fromUtf8(achat),   QString::fromUtf8(pieces),
                           QString::fromUtf8(ml),      QStringLiteral("O")};
    };
    // The common end of every price refusal: the rule and two examples. The purchase and sale
    // messages append it after the specific reason.
    const QString prix = QString::fromUtf8(
        "Attendu : un nombre positif ou nul d'au plus quatre décimales (12,50 ou 0,0125).");
    // The end of a refusal on the number of pieces, which must be strictly positive. The
    // pieces-per-metre rule allows zero and has its own ending.
    const QString pieces = QString::fromUtf8(
        "Attendu : un nombre supérieur à zéro d'au plus quatre décimales (1 ou 2,5).");
    // Zero prices and a single piece are accepted. The stored row reads "0|0|1|0|1": the ticked
    // box is stored as 1.
    QTest::newRow("prix nuls, une pièce") << article("0", "0", "1", "0") << QString() << QString()
                                          << QStringLiteral("VIS-440|Vis 4x40|Boîte|0|0|1|0|1");
    // A comma, or a point from the numeric keypad, are both accepted, and spaces around a number
    // are ignored. " 7.25 " is stored as 7,25, and 0,0125 keeps its four decimals.
    QTest::newRow("décimales à la virgule ou au point du pavé numérique")
        << article("12,5", " 7.25 ", "100", "0,0125") << QString() << QString()
        << QStringLiteral("VIS-440|Vis 4x40|Boîte|12,5|7,25|100|0,0125|1");
    // With the label cleared and every number invalid, only the label is reported. One message is
    // given at a time, in the order of the checks.
    QStringList sansLibelle = article("-1", "x", "0", "0");
    sansLibelle[0].clear();
    QTest::newRow("libellé vide, signalé avant les nombres")
        << sansLibelle << QString::fromUtf8("Veuillez renseigner le libellé.")
        << QStringLiteral("edtLibelle") << QString();
    // "abc" is not a number. The message quotes it in guillemets, then adds the expected form.
    QTest::newRow("tarif d'achat abc")
        << article("0", "abc", "1", "0")
        << QString::fromUtf8("Veuillez renseigner/corriger le tarif d'achat.\n« abc » n'est pas un "
                             "nombre. ") +
               prix
        << QStringLiteral("edtTarifAchat") << QString();
    // Both prices are negative here, but only the purchase price is reported, because it is
    // checked before the sale price.
    QTest::newRow("achat avant vente")
        << article("-1", "-0,01", "1", "0")
        << QString::fromUtf8("Veuillez renseigner/corriger le tarif d'achat.\n« -0,01 » est "
                             "négatif. ") +
               prix
        << QStringLiteral("edtTarifAchat") << QString();
    // 0,00125 has five decimals. Only sale and purchase prices are in error in this row, and the
    // sale price is reported.
    QTest::newRow("tarif de vente à cinq décimales")
        << article("0,00125", "0", "1", "0")
        << QString::fromUtf8("Veuillez renseigner/corriger le tarif de vente.\n« 0,00125 » a plus "
                             "de quatre décimales. ") +
               prix
        << QStringLiteral("edtTarifVente") << QString();
    // Zero pieces is refused as null, while the invalid "x" per metre goes unreported because
    // pieces are checked first.
    QTest::newRow("aucune pièce par boîte")
        << article("0", "0", "0", "x")
        << QString::fromUtf8("Veuillez renseigner/corriger le nombre de pièces.\n« 0 » est nul. ") +
               pieces
        << QStringLiteral("edtNbPieces") << QString();
    // An empty pieces-per-metre value gets its own wording, "La valeur est vide". Its rule allows
    // zero, shown by the example "(0 ou 2,5)".
    QTest::newRow("pièces ML vide")
        << article("0", "0", "1", "")
        << QString::fromUtf8("Veuillez renseigner/corriger le nombre de pièces ML.\nLa valeur est "
                             "vide. Attendu : un nombre positif ou nul d'au plus quatre décimales "
                             "(0 ou 2,5).")
        << QStringLiteral("edtNbPiecesML") << QString();
}

// "Valider" checks the label, then the purchase price, the sale price, the pieces and the pieces
// per metre, each by the rule of its kind; a refusal says what is wrong and expected, keeps the
// editor open with what was typed and takes the focus to the edit. A new article starts with one
// piece per sale unit, which pricing can use.
void TestQuincaillerieAdmin::editeurControles()
{
    // Each row fills a new-article editor and validates it. It then checks either the stored row
    // or the refusal message, the focus and the values kept on screen.
    QFETCH(QStringList, valeurs);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QFETCH(QString, stocke);

    CatalogueTemporaire catalogue;
    TFicheQuincaillerie fiche(catalogue.dm);
    QStringList auDepart;
    QStringList messages;
    QStringList restees;
    QString focusVu;
    // Registered before ExecuterModal, this handler runs once the editor is executed modally. Its
    // result becomes the result ExecuterModal returns.
    utilisateur.piloterDialogue(QStringLiteral("TFicheQuincaillerie"), [&](QDialog &dialogue) {
        dialogue.show();
        // Read before filling, so the new-article defaults are checked: empty texts, prices 0, one
        // piece, 0 per metre, and the box unticked.
        auDepart = entrees(fiche);
        remplir(fiche, valeurs);
        fiche.ui->edtCodeExport->setFocus();
        // `click()` does not move the focus, unlike a mouse click. Any focus change seen
        // afterwards is the editor's own doing after a refusal.
        fiche.ui->btnValider->click(); // as from the keyboard: the focus stays on the edit
        messages = utilisateur.prendreMessages();
        // A dialog still visible after Valider means it was refused. Only then is there a focus
        // and retained text to check.
        if (dialogue.isVisible()) {
            focusVu = fiche.focusWidget() ? fiche.focusWidget()->objectName() : QString();
            dialogue.hide();
            // Hiding and showing again simulates reactivating the dialog. The texts read
            // afterwards must still be those typed, so showing must not reload the article.
            dialogue.show(); // activated again: nothing is reloaded
            restees = entrees(fiche);
            // Fermer ends a refused dialog with Rejected, which ExecuterModal returns.
            QTest::mouseClick(fiche.ui->btnFermer, Qt::LeftButton);
        }
        return dialogue.result();
    });
    const int resultat = ExecuterModal(fiche);
    // These are the defaults of a new article in `entrees` order: one piece per unit, nothing else
    // filled, not divisible.
    QCOMPARE(auDepart,
             (QStringList{QString(), QString(), QString(), QStringLiteral("0"), QStringLiteral("0"),
                          QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("N")}));
    if (message.isEmpty()) {
        QCOMPARE(resultat, int(QDialog::Accepted));
        QCOMPARE(messages, QStringList());
        QCOMPARE(articles(catalogue), QStringList{stocke});
    } else {
        QCOMPARE(resultat, int(QDialog::Rejected));
        QCOMPARE(messages, QStringList{message});
        // The editor kept exactly what was typed, including invalid text, so the user can correct
        // it.
        QCOMPARE(restees, valeurs);
        QCOMPARE(focusVu, focus);
        // A refusal writes nothing: the catalogue, which was empty, stays empty.
        QCOMPARE(articles(catalogue), QStringList());
    }
}

// "Modifier" opens the article as stored and writes it back changed; "Dupliquer" opens it as
// "<label> - copie" and inserts a second article, the first unchanged; "Annuler" writes nothing.
// The list is rebuilt after each.
void TestQuincaillerieAdmin::modificationEtDuplication()
{
    // One article, VIS-440 with identifier 4, is edited, duplicated and edited again. Each time
    // the editor's starting values and the stored rows are checked.
    CatalogueTemporaire catalogue;
    insererVis(catalogue);
    TFicheQuincaillerieListe liste(catalogue.dm);
    liste.show();
    QStringList ouvertes;
    // Registers one editor handler. An empty `nouvelles` leaves the values as opened, and
    // `valider` chooses Valider or Fermer.
    auto piloter = [&](const QStringList &nouvelles, bool valider) {
        utilisateur.piloterDialogue(
            QStringLiteral("TFicheQuincaillerie"), [&, nouvelles, valider](QDialog &dialogue) {
                auto &f = static_cast<TFicheQuincaillerie &>(dialogue);
                dialogue.show();
                ouvertes << entrees(f).join(u'|');
                if (!nouvelles.isEmpty())
                    remplir(f, nouvelles);
                QTest::mouseClick(valider ? f.ui->btnValider : f.ui->btnFermer, Qt::LeftButton);
                return dialogue.result();
            });
    };

    // Different values are typed but the dialog closes with Fermer, so the modification opened
    // next must write nothing.
    piloter({QStringLiteral("Autre"), QString(), QStringLiteral("X"), QStringLiteral("1"),
             QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("N")},
            false);
    QTest::mouseClick(liste.ui->btnModifier, Qt::LeftButton);
    // The duplicate is validated unchanged, so the only difference is the " - copie" the editor
    // added to the label.
    piloter({}, true);
    QTest::mouseClick(liste.ui->btnDupliquer, Qt::LeftButton);
    // The first entry is the stored article as Modifier opened it. The second is the duplicate's
    // starting values, with the label suffixed and everything else copied.
    QCOMPARE(ouvertes, (QStringList{QStringLiteral("Vis 4x40|Boîte de 100|VIS-440|12,5|7,25|100|"
                                                   "2,5|O"),
                                    QStringLiteral("Vis 4x40 - copie|Boîte de 100|VIS-440|12,5|"
                                                   "7,25|100|2,5|O")}));
    // The first row is unchanged despite the cancelled edit. The copy was inserted under the next
    // identifier, 5.
    QCOMPARE(catalogue.lignes(QStringLiteral("SELECT IdQuincaillerie, Libelle FROM Quincaillerie "
                                             "ORDER BY IdQuincaillerie")),
             (QStringList{QStringLiteral("4|Vis 4x40"), QStringLiteral("5|Vis 4x40 - copie")}));
    QCOMPARE(liste.windowTitle(), QStringLiteral("Liste de la quincaillerie : 2 enregistrements"));

    // Both rows have code VIS-440, so the copy, whose label sorts after "Vis 4x40", is the second
    // row.
    liste.ui->lvListe->selectRow(1);
    // The identifier kept by the list for the selected row, appended as text to the WHERE clause
    // below.
    const QString modifie = liste.CodeSelectionne();
    piloter({QStringLiteral("Vis 5x50"), QStringLiteral("Vrac"), QStringLiteral("VIS-550"),
             QStringLiteral("0,5"), QStringLiteral("0,25"), QStringLiteral("1"),
             QStringLiteral("3"), QStringLiteral("N")},
            true);
    QTest::mouseClick(liste.ui->btnModifier, Qt::LeftButton);
    // Secable stored as 0 because the new values put "N" in the box.
    QCOMPARE(catalogue.lignes(QStringLiteral("SELECT CodeExport, Libelle, Libelle2, TarifVente, "
                                             "TarifAchat, NbPieces, NbPiecesML, Secable FROM "
                                             "Quincaillerie WHERE IdQuincaillerie = ") +
                              modifie),
             QStringList{QStringLiteral("VIS-550|Vis 5x50|Vrac|0,5|0,25|1|3|0")});
    // Modification updates in place: there are still two articles.
    QCOMPARE(catalogue.valeur(QStringLiteral("SELECT count(*) FROM Quincaillerie")),
             QStringLiteral("2"));
}

// Another instance deletes the article while its editor is open: "Valider" writes nothing, says
// why, and leaves the editor open with what the user typed.
void TestQuincaillerieAdmin::articleSupprimeAilleurs()
{
    CatalogueTemporaire catalogue;
    insererVis(catalogue);
    TFicheQuincaillerieListe liste(catalogue.dm);
    liste.show();
    QStringList messages;
    bool resteOuvert = false;
    QString libelle;
    // The handler fills the editor, then deletes the row behind its back through SQL before
    // clicking Valider. This reproduces a deletion from another workstation while the editor is
    // open.
    utilisateur.piloterDialogue(QStringLiteral("TFicheQuincaillerie"), [&](QDialog &dialogue) {
        auto &f = static_cast<TFicheQuincaillerie &>(dialogue);
        dialogue.show();
        remplir(f, {QStringLiteral("Vis 5x50"), QStringLiteral("Vrac"), QStringLiteral("VIS-550"),
                    QStringLiteral("0,5"), QStringLiteral("0,25"), QStringLiteral("1"),
                    QStringLiteral("3"), QStringLiteral("N")});
        catalogue.executer(QStringLiteral("DELETE FROM Quincaillerie WHERE IdQuincaillerie = 4"));
        QTest::mouseClick(f.ui->btnValider, Qt::LeftButton);
        messages = utilisateur.prendreMessages();
        // The editor must still be open after the refusal, holding the label typed.
        resteOuvert = dialogue.isVisible();
        libelle = f.ui->edtLibelle->text();
        QTest::mouseClick(f.ui->btnFermer, Qt::LeftButton);
        return dialogue.result();
    });
    QTest::mouseClick(liste.ui->btnModifier, Qt::LeftButton);
    QCOMPARE(messages, QStringList{QStringLiteral(
                           "L'article n'existe plus : il a été supprimé depuis un autre poste.")});
    QVERIFY(resteOuvert);
    QCOMPARE(libelle, QStringLiteral("Vis 5x50"));
    // No row is written back: the update finds no article, and none is inserted in its place.
    QCOMPARE(catalogue.valeur(QStringLiteral("SELECT count(*) FROM Quincaillerie")),
             QStringLiteral("0"));
}

// Values as long as the edits allow, or longer (a catalogue filled by another program): the
// editor shows them whole, and a duplicate's label keeps its " - copie" within the 100
// characters by shortening the original.
void TestQuincaillerieAdmin::longuesValeursMontreesEntieres()
{
    CatalogueTemporaire catalogue;
    // 100 characters, as many as the label column holds, so the duplicate's suffix cannot simply
    // be added.
    const QString libelle(100, u'L');
    // Longer than its column only where the engine keeps it (SQLite); PostgreSQL refuses it.
    const QString code(catalogue.dm.Orvane.EstPostgreSQL() ? 100 : 120, u'C');
    // The values are placed into the SQL with `arg`. They contain only the letters L and C, so no
    // quoting is needed.
    catalogue.executer(QStringLiteral("INSERT INTO Quincaillerie (IdQuincaillerie, CodeExport, "
                                      "Libelle, Secable) VALUES (4, '%1', '%2', 0)")
                           .arg(code, libelle));
    TFicheQuincaillerieListe liste(catalogue.dm);
    liste.show();
    QStringList vus;
    // This editor is opened by Dupliquer. It is read, then closed with Fermer, so nothing is
    // inserted.
    utilisateur.piloterDialogue(QStringLiteral("TFicheQuincaillerie"), [&](QDialog &dialogue) {
        auto &f = static_cast<TFicheQuincaillerie &>(dialogue);
        dialogue.show();
        vus << f.ui->edtLibelle->text() << f.ui->edtCodeExport->text();
        QTest::mouseClick(f.ui->btnFermer, Qt::LeftButton);
        return dialogue.result();
    });
    QTest::mouseClick(liste.ui->btnDupliquer, Qt::LeftButton);
    // 100 - 8 = 92 characters of the label, then " - copie" (8 characters).
    QCOMPARE(vus, (QStringList{QString(92, u'L') + QStringLiteral(" - copie"), code}));
}

// ---------------------------------------------------------------------------------------------
// Export and import

// The export writes the header and one line per article, ordered by export code, every field
// quoted with its quotes doubled, numbers with two decimals (more when the price needs them),
// in Windows-1252 with CR LF; the tick shows once it is done.
void TestQuincaillerieAdmin::exportFormat()
{
    // The export of the five reference articles is compared byte for byte with a fixture, after
    // old content has been placed at the destination.
    CatalogueTemporaire catalogue;
    articlesDeReference(catalogue);
    TFicheQuincaillerieListe fiche(catalogue.dm);
    fiche.show();
    const QString chemin = catalogue.dossier() + QStringLiteral("export_quincaillerie.csv");
    // Former content at the target path: the export must replace it entirely, not append to it.
    ecrire(chemin, "ancien contenu");
    utilisateur.choisirFichier(chemin);
    QTest::mouseClick(fiche.ui->btnExporter, Qt::LeftButton);

    // The record of file dialogs outlives the tests: the last one is this test's.
    const ChoixFichier choix = utilisateur.fichiersDemandes().constLast();
    // The file dialog proposes the name "export_quincaillerie.csv", no initial folder and a
    // CSV-only filter.
    QCOMPARE(choix.titre, QString::fromUtf8("Sélection du fichier où exporter"));
    QCOMPARE(choix.nomFichier, QStringLiteral("export_quincaillerie.csv"));
    QCOMPARE(choix.dossierInitial, QString());
    QCOMPARE(choix.filtre, QStringLiteral("Fichier export (.csv) (*.csv)"));
    // A byte comparison covers quoting, doubled quotes, decimals, Windows-1252 and CR LF at once.
    QCOMPARE(lire(chemin), lire(fixture(QStringLiteral("export.csv"))));
    QVERIFY(fiche.ui->imgYes->isVisible());
    // The progress bar runs to the number of articles, 5, and ends full.
    QCOMPARE(fiche.ui->pbExportation->maximum(), 5);
    QCOMPARE(fiche.ui->pbExportation->value(), 5);
}

// A failed export says so, shows no tick and leaves the file that was there as it was.
void TestQuincaillerieAdmin::exportEchoue()
{
    // Two failures are checked: a path in a folder that does not exist, then a character that
    // Windows-1252 cannot hold.
    CatalogueTemporaire catalogue;
    articlesDeReference(catalogue);
    catalogue.executer(QString::fromUtf8("UPDATE Quincaillerie SET Libelle = 'Ω' WHERE "
                                         "CodeExport = 'QUI-VIDE'"));
    TFicheQuincaillerieListe fiche(catalogue.dm);
    fiche.show();

    // The folder "absent" is never created, so the file cannot be created and the first message is
    // about creation, not writing.
    utilisateur.choisirFichier(catalogue.dossier() + QStringLiteral("absent/export.csv"));
    QTest::mouseClick(fiche.ui->btnExporter, Qt::LeftButton);
    QCOMPARE(utilisateur.prendreMessages(),
             QStringList{QString::fromUtf8(
                 "Exportation - Une erreur est survenue pendant la création du fichier.")});
    // The tick is hidden after a failure.
    QVERIFY(!fiche.ui->imgYes->isVisible());

    // Ω has no byte in Windows-1252: no substitute is written in its place.
    const QString chemin = catalogue.dossier() + QStringLiteral("export.csv");
    // An existing file at the path must come out of the failed export byte for byte the same.
    ecrire(chemin, "export de la veille");
    utilisateur.choisirFichier(chemin);
    QTest::mouseClick(fiche.ui->btnExporter, Qt::LeftButton);
    const QStringList messages = utilisateur.prendreMessages();
    QCOMPARE(messages.size(), 1);
    // The message quotes the line as it would have been written. It ends with the article's
    // identifier, 5, as a ninth quoted field after Secable "N".
    QCOMPARE(messages.first().section(u'\n', 0, 0),
             QString::fromUtf8("Exportation - Une erreur est survenue pendant l'écriture du "
                               "fichier : \"QUI-VIDE\";\"Ω\";\"\";\"0,00\";\"0,00\";\"1,00\";"
                               "\"0,00\";\"N\";\"5\";"));
    // The character and its line in the file: the header, then QUI-VIDE fifth of the five.
    QCOMPARE(messages.first().section(u'\n', 1),
             QString::fromUtf8("Le caractère « Ω » (U+03a9) ne peut pas être écrit dans le jeu de "
                               "caractères Windows-1252, ligne 5 du fichier."));
    // The former file is intact. The export writes nothing to the path when a line cannot be
    // encoded.
    QCOMPARE(lire(chemin), QByteArray("export de la veille"));
    QVERIFY(!fiche.ui->imgYes->isVisible());
}

void TestQuincaillerieAdmin::importer(CatalogueTemporaire &c, TFicheQuincaillerieListe &fiche,
                                      const QByteArray &octets, bool oui)
{
    // Each call overwrites the same file, so tests that import several times in a row always read
    // the latest bytes.
    const QString chemin = c.dossier() + QStringLiteral("import_quincaillerie.csv");
    ecrire(chemin, octets);
    utilisateur.choisirFichier(chemin);
    // An answer is scripted only for imports expected to ask. When `oui` is false, the caller
    // either scripts a Non itself or expects the file to be refused before any question.
    if (oui)
        utilisateur.repondre(true);
    QTest::mouseClick(fiche.ui->btnImporter, Qt::LeftButton);
}

void TestQuincaillerieAdmin::importFichiers_data()
{
    QTest::addColumn<QByteArray>("fichier");
    QTest::addColumn<QStringList>("attendus"); // the articles after the import; none: refused
    QTest::addColumn<QStringList>("message");  // the refusal, line by line

    // An empty list stands for "refused" in `attendus`. For accepted rows it also fills `message`.
    const QStringList aucun;
    // The first line of a refusal with a single error. Plural counts have their own first line in
    // the rows below.
    const QString refus1 =
        QString::fromUtf8("Importation - Le fichier n'a pas été importé, il contient 1 erreur :");

    // Imported whole.
    QTest::newRow("format de l'export")
        << enTete + cp1252("\"A1\";\"Vis\";\"Boîte\";\"2,50\";\"1,20\";\"100,00\";\"2,50\";\"O\";"
                           "\r\n\"A2\";\"Clou\";\"\";\"0,00\";\"0,00\";\"1,00\";\"0,00\";\"N\";"
                           "\r\n")
        << QStringList{QString::fromUtf8("A1|Vis|Boîte|2,5|1,2|100|2,5|1"),
                       QStringLiteral("A2|Clou||0|0|1|0|0")}
        << aucun;
    // A semicolon and doubled quotes inside quotes stay in the label. A lowercase "n" reads as not
    // divisible.
    QTest::newRow("guillemets doublés et point-virgule entre guillemets")
        << enTete + QByteArray("\"A1\";\"Vis \"\"inox\"\"; A2\";\"lot \"\"10\"\"\";\"1\";\"2\";"
                               "\"3\";\"4\";\"n\";\r\n")
        << QStringList{QStringLiteral("A1|Vis \"inox\"; A2|lot \"10\"|1|2|3|4|0")} << aucun;
    // The final record, with no line end, is imported like the others.
    QTest::newRow("dernière ligne sans fin de ligne")
        << enTete + QByteArray("\"A1\";\"Vis\";\"\";\"1\";\"1\";\"1\";\"1\";\"N\";\r\n"
                               "\"A2\";\"Clou\";\"\";\"1\";\"1\";\"1\";\"1\";\"O\"")
        << QStringList{QStringLiteral("A1|Vis||1|1|1|1|0"), QStringLiteral("A2|Clou||1|1|1|1|1")}
        << aucun;
    // Leading and trailing blank lines are skipped, as is a line of separators only. The header is
    // still recognised with LF line ends after a blank first line.
    QTest::newRow("lignes vides ignorées, fins de ligne LF")
        << QByteArray("\n") + enTete.chopped(2) + QByteArray("\n\n;;;;;;;\nA1;Vis;;1;1;1;1;N\n\n")
        << QStringList{QStringLiteral("A1|Vis||1|1|1|1|0")} << aucun;
    // No header, fields unquoted, and the purchase price and pieces per metre left empty, which
    // read as 0. "non" reads as not divisible. An empty number of pieces is refused by a later
    // row.
    QTest::newRow("tableur : sans guillemets ni en-tête, nombres vides")
        << cp1252("A1;Vis à bois;Boîte de 100;2,5;1,25;100;2,5;O\r\n"
                  "A2;\"Clou; tête plate\";;3;;1;;non\r\n")
        << QStringList{QString::fromUtf8("A1|Vis à bois|Boîte de 100|2,5|1,25|100|2,5|1"),
                       QString::fromUtf8("A2|Clou; tête plate||3|0|1|0|0")}
        << aucun;
    // Header names match whatever their case. Text fields are not trimmed: the label keeps its
    // trailing space, "Équerre € ". "OUI" means divisible.
    QTest::newRow("UTF-8 avec marque, en-tête sans guillemets")
        << QByteArray("\xEF\xBB\xBF"
                      "codeexport;LIBELLE;Libelle2;TarifVente;TarifAchat;NbPieces;NbPiecesML;"
                      "Secable\r\nA1;\xC3\x89querre \xE2\x82\xAC ;;1;1;1;1;OUI\r\n")
        << QStringList{QString::fromUtf8("A1|Équerre € ||1|1|1|1|1")} << aucun;
    // Divisibility is read with case and surrounding spaces set aside: o, Oui, nOn and " N " give
    // 1, 1, 0, 0.
    QTest::newRow("sécable en tous sens")
        << QByteArray("A1;a;;0;0;1;0;o\nA2;b;;0;0;1;0;Oui\nA3;c;;0;0;1;0;nOn\nA4;d;;0;0;1;0; N \n")
        << QStringList{QStringLiteral("A1|a||0|0|1|0|1"), QStringLiteral("A2|b||0|0|1|0|1"),
                       QStringLiteral("A3|c||0|0|1|0|0"), QStringLiteral("A4|d||0|0|1|0|0")}
        << aucun;
    // A quoted label spanning CR LF keeps the line break in the stored text. Bytes that are not
    // UTF-8 are read as Windows-1252.
    QTest::newRow("libellé sur deux lignes")
        << enTete + QByteArray("\"A1\";\"Vis\";\"rang\xE9"
                               "e 1\r\nrang\xE9"
                               "e 2\";\"1\";"
                               "\"1\";\"1\";\"1\";\"N\";\r\n")
        << QStringList{QString::fromUtf8("A1|Vis|rangée 1\r\nrangée 2|1|1|1|1|0")} << aucun;
    // Exactly 100 characters is accepted. The row "libellé de 101 caractères" below is refused.
    QTest::newRow("libellé de 100 caractères")
        << QByteArray("A1;") + QByteArray(100, 'x') + QByteArray(";;1;1;1;1;N\r\n")
        << QStringList{QStringLiteral("A1|") + QString(100, u'x') + QStringLiteral("||1|1|1|1|0")}
        << aucun;

    // A keypad point in a price, "2.50", is stored as 2,5.
    QTest::newRow("prix avec le point du pavé numérique")
        << enTete + QByteArray("\"A1\";\"Vis\";\"\";\"2.50\";\"1\";\"1\";\"1\";\"N\";\r\n")
        << QStringList{QStringLiteral("A1|Vis||2,5|1|1|1|0")} << aucun;
    // A header with the Identifiant column allows rows with an identifier, an empty one, or none
    // at all (eight columns). The three rows are imported.
    QTest::newRow("identifiants : colonne d'en-tête et lignes sans")
        << QByteArray("CodeExport;Libelle;Libelle2;TarifVente;TarifAchat;NbPieces;NbPiecesML;"
                      "Secable;Identifiant\r\nA1;Vis;;1;1;1;1;N;2\r\nA2;Clou;;1;1;1;1;N;\r\n"
                      "A3;Pointe;;1;1;1;1;N\r\n")
        << QStringList{QStringLiteral("A1|Vis||1|1|1|1|0"), QStringLiteral("A2|Clou||1|1|1|1|0"),
                       QStringLiteral("A3|Pointe||1|1|1|1|0")}
        << aucun;

    // Refused, with the line as a spreadsheet numbers it and the column's name.
    const QString prixQuincaillerie = QString::fromUtf8(
        "Attendu : un nombre positif ou nul d'au plus quatre décimales (12,50 ou 0,0125).");
    QTest::newRow("prix à cinq décimales")
        << QByteArray("A1;Vis;;0,01255;1;1;1;N\r\n") << aucun
        << QStringList{refus1, QString::fromUtf8("Ligne 1, colonne TarifVente : « 0,01255 » a "
                                                 "plus de quatre décimales. ") +
                                   prixQuincaillerie};
    // Zero and empty pieces give two errors. The first line switches to the plural "2 erreurs".
    QTest::newRow("pièces par boîte nulles ou vides")
        << QByteArray("A1;Vis;;1;1;0;1;N\r\nA2;Vis;;1;1;;1;N\r\n") << aucun
        << QStringList{QString::fromUtf8("Importation - Le fichier n'a pas été importé, il "
                                         "contient 2 erreurs :"),
                       QString::fromUtf8("Ligne 1, colonne NbPieces : « 0 » est nul. Attendu : "
                                         "un nombre supérieur à zéro d'au plus quatre décimales "
                                         "(1 ou 2,5)."),
                       QString::fromUtf8("Ligne 2, colonne NbPieces : La valeur est vide. Attendu "
                                         ": un nombre supérieur à zéro d'au plus quatre décimales "
                                         "(1 ou 2,5).")};
    // Identifier "x12" is not a number, so it is refused even before the catalogue is checked for
    // it.
    QTest::newRow("identifiant qui n'en est pas un")
        << QByteArray("A1;Vis;;1;1;1;1;N;x12\r\n") << aucun
        << QStringList{refus1, QString::fromUtf8("Ligne 1, colonne Identifiant : « x12 » n'est "
                                                 "pas un identifiant d'article.")};
    QTest::newRow("identifiant donné deux fois")
        << QByteArray("A1;Vis;;1;1;1;1;N;7\r\nA2;Clou;;1;1;1;1;N;7\r\n") << aucun
        << QStringList{refus1, QString::fromUtf8("Ligne 2, colonne Identifiant : l'identifiant "
                                                 "7 est déjà celui de la ligne 1.")};
    QTest::newRow("sécable ni O ni N")
        << QByteArray("A1;Vis;;1;1;1;1;X\r\n") << aucun
        << QStringList{refus1,
                       QString::fromUtf8("Ligne 1, colonne Secable : « X » n'est ni O ni N.")};
    QTest::newRow("sécable vide")
        << QByteArray("A1;Vis;;1;1;1;1;\r\n") << aucun
        << QStringList{refus1,
                       QStringLiteral("Ligne 1, colonne Secable : vide au lieu de O ou N.")};
    QTest::newRow("sept colonnes")
        << enTete + QByteArray("\"A1\";\"Vis\";\"\";\"1\";\"1\";\"1\";\"1\"\r\n") << aucun
        << QStringList{refus1, QStringLiteral("Ligne 2 : 7 colonnes au lieu de 8, ou de 9 avec "
                                              "l'identifiant.")};
    // A single field is singular: "1 colonne".
    QTest::newRow("une colonne")
        << QByteArray("A1\r\n") << aucun
        << QStringList{refus1, QStringLiteral("Ligne 1 : 1 colonne au lieu de 8, ou de 9 avec "
                                              "l'identifiant.")};
    // Eleven fields split at the separators, but the trailing separator's empty field is not
    // counted, as in the export format, so the message says 10.
    QTest::newRow("colonnes en trop")
        << QByteArray("A1;Vis;;1;1;1;1;N;;en trop;\r\n") << aucun
        << QStringList{refus1, QStringLiteral("Ligne 1 : 10 colonnes au lieu de 8, ou de 9 avec "
                                              "l'identifiant.")};
    // The limit is in characters: 101 "x" are reported with their count and the maximum of 100.
    QTest::newRow("libellé de 101 caractères")
        << enTete + QByteArray("A1;") + QByteArray(101, 'x') + QByteArray(";;1;1;1;1;N\r\n")
        << aucun
        << QStringList{refus1, QString::fromUtf8("Ligne 2, colonne Libelle : le texte a 101 "
                                                 "caractères, 100 au plus.")};
    // A negative number of pieces gets the pieces rule, not the price rule.
    QTest::newRow("nombre négatif")
        << QByteArray("A1;Vis;;1;1;-1;1;N\r\n") << aucun
        << QStringList{refus1, QString::fromUtf8("Ligne 1, colonne NbPieces : « -1 » est "
                                                 "négatif. Attendu : un nombre supérieur à zéro "
                                                 "d'au plus quatre décimales (1 ou 2,5).")};
    // The quote opened in the label never closes and takes the rest of the file, so A2 raises no
    // error of its own.
    QTest::newRow("guillemet jamais fermé")
        << enTete + QByteArray("\"A1\";\"Vis;1;1;1;1;N\r\nA2;Clou;;1;1;1;1;N\r\n") << aucun
        << QStringList{refus1, QString::fromUtf8("Ligne 2, colonne Libelle : le guillemet "
                                                 "ouvrant n'est jamais fermé.")};
    // The text after the closing quote is " 4x40", with its leading space, hence two spaces inside
    // the guillemets.
    QTest::newRow("texte après un guillemet fermant")
        << QByteArray("\"A1\";\"Vis\" 4x40;;1;1;1;1;N\r\n") << aucun
        << QStringList{refus1, QString::fromUtf8("Ligne 1, colonne Libelle : «  4x40 » suit le "
                                                 "guillemet fermant.")};
    // Lines are numbered like spreadsheet rows: header 1, A1 2, blank 3, the two-line A2 4, and A3
    // 5, where "abc" is.
    QTest::newRow("lignes comptées comme dans un tableur")
        << enTete + QByteArray("A1;Vis;;1;1;1;1;N\r\n\r\nA2;\"deux\r\nlignes\";;1;1;1;1;N\r\n"
                               "A3;Clou;;1;abc;1;1;N\r\n")
        << aucun
        << QStringList{refus1, QString::fromUtf8("Ligne 5, colonne TarifAchat : « abc » n'est "
                                                 "pas un nombre. ") +
                                   prixQuincaillerie};
    // Libelle2 before Libelle is refused with a message listing the required order, which allows
    // Identifiant at the end.
    QTest::newRow("en-tête dans le désordre")
        << QByteArray("CodeExport;Libelle2;Libelle;TarifVente;TarifAchat;NbPieces;NbPiecesML;"
                      "Secable\r\nA1;Vis;;1;1;1;1;N\r\n")
        << aucun
        << QStringList{refus1, QString::fromUtf8("Ligne 1 : l'en-tête doit nommer les colonnes "
                                                 "CodeExport;Libelle;Libelle2;TarifVente;"
                                                 "TarifAchat;NbPieces;NbPiecesML;Secable dans "
                                                 "cet ordre, puis Identifiant ou rien.")};
    // Unlike the editor, the import reports every error on a line, in column order: sale price,
    // purchase price, then divisibility.
    QTest::newRow("plusieurs erreurs sur une ligne")
        << QByteArray("A1;Vis;;x;-2;1;1;Z\r\n") << aucun
        << QStringList{
               QString::fromUtf8(
                   "Importation - Le fichier n'a pas été importé, il contient 3 erreurs :"),
               QString::fromUtf8("Ligne 1, colonne TarifVente : « x » n'est pas un nombre. ") +
                   prixQuincaillerie,
               QString::fromUtf8("Ligne 1, colonne TarifAchat : « -2 » est négatif. ") +
                   prixQuincaillerie,
               QString::fromUtf8("Ligne 1, colonne Secable : « Z » n'est ni O ni N.")};
    QByteArray douze = enTete;
    QStringList dix = {QString::fromUtf8(
        "Importation - Le fichier n'a pas été importé, il contient 12 erreurs :")};
    for (int i = 0; i < 12; ++i) {
        douze += QByteArray("A;Vis;;1;1;1;1;?\r\n");
        if (i < 10)
            dix << QString::fromUtf8("Ligne %1, colonne Secable : « ? » n'est ni O ni N.")
                       .arg(i + 2);
    }
    dix << QStringLiteral("et 2 autres erreurs.");
    QTest::newRow("douze erreurs : les dix premières") << douze << aucun << dix;
    // A file without articles changes nothing and says so, whether it holds a header or nothing at
    // all.
    const QStringList vide = {QString::fromUtf8(
        "Importation - Le fichier ne contient aucun article : la quincaillerie n'a pas été "
        "modifiée.")};
    QTest::newRow("en-tête seul") << enTete << aucun << vide;
    QTest::newRow("fichier vide") << QByteArray() << aucun << vide;
}

// Each file is either imported whole, in place of the former articles, or refused with the
// line and column of each fault, the catalogue unchanged.
void TestQuincaillerieAdmin::importFichiers()
{
    // Each row imports one file over the two former articles. A refused file is checked against
    // its message and the former rows, and an accepted one against the new rows.
    QFETCH(QByteArray, fichier);
    QFETCH(QStringList, attendus);
    QFETCH(QStringList, message);

    CatalogueTemporaire catalogue;
    articlesAnciens(catalogue);
    TFicheQuincaillerieListe fiche(catalogue.dm);
    fiche.show();
    // A question is answered Oui only when the row expects articles, so a refused file must be
    // rejected before any question.
    importer(catalogue, fiche, fichier, !attendus.isEmpty());
    if (attendus.isEmpty()) {
        // The messages are joined, then split at line breaks, so a single box holding several
        // lines compares line by line with the expected list.
        QCOMPARE(utilisateur.prendreMessages().join(u'\n').split(u'\n'), message);
        QCOMPARE(utilisateur.questionsPosees(), QStringList());
        QCOMPARE(articles(catalogue), anciens);
        QVERIFY(!fiche.ui->imgYesImport->isVisible());
    } else {
        QCOMPARE(utilisateur.prendreMessages(), QStringList());
        QCOMPARE(articles(catalogue), attendus);
        // The list is rebuilt with one row per imported article.
        QCOMPARE(NombreDeLignes(*fiche.ui->lvListe), attendus.size());
        QVERIFY(fiche.ui->imgYesImport->isVisible());
    }
    // The file dialog's title, proposed name and filter are checked for every row, refused or not.
    const ChoixFichier choix = utilisateur.fichiersDemandes().constLast();
    QCOMPARE(choix.titre, QString::fromUtf8("Sélection du fichier à importer"));
    QCOMPARE(choix.nomFichier, QStringLiteral("import_quincaillerie.csv"));
    QCOMPARE(choix.filtre, QString::fromUtf8("Fichier à importer (*.csv)"));
}

void TestQuincaillerieAdmin::importQuestion_data()
{
    // Whether the file carries the Identifiant column, which changes the question from a count of
    // updates to a warning about replacement.
    QTest::addColumn<bool>("avecIdentifiants");
    QTest::addColumn<int>("nouveaux");
    QTest::addColumn<QList<int>>("plan"); // updated, added, deleted
    QTest::addColumn<QString>("question");
    const QString sansIdentifiants =
        QString::fromUtf8(" : le fichier n'a pas de colonne Identifiant, les devis existants ne "
                          "retrouveront plus ces articles à l'actualisation des tarifs.");
    QTest::newRow("identifiants")
        << true << 120 << QList<int>{100, 20, 3}
        << QString::fromUtf8("Importer 120 articles ? 100 seront mis à jour, 20 ajoutés, 3 "
                             "supprimés.");
    QTest::newRow("un seul, mis à jour")
        << true << 1 << QList<int>{1, 0, 0}
        << QString::fromUtf8("Importer 1 article ? 1 sera mis à jour.");
    QTest::newRow("ajoutés et un supprimé")
        << true << 2 << QList<int>{0, 2, 1}
        << QString::fromUtf8("Importer 2 articles ? 2 seront ajoutés, 1 supprimé.");
    QTest::newRow("sans identifiants, plusieurs")
        << false << 3 << QList<int>{0, 3, 6}
        << QString::fromUtf8("Importer 3 articles ? Les 6 articles actuels de la quincaillerie "
                             "seront remplacés") +
               sansIdentifiants;
    QTest::newRow("sans identifiants, un article actuel")
        << false << 2 << QList<int>{0, 2, 1}
        << QString::fromUtf8("Importer 2 articles ? L'article actuel de la quincaillerie sera "
                             "remplacé") +
               sansIdentifiants;
    QTest::newRow("catalogue vide") << false << 1 << QList<int>{0, 1, 0}
                                    << QStringLiteral("Importer 1 article ?");
}

void TestQuincaillerieAdmin::importQuestion()
{
    QFETCH(bool, avecIdentifiants);
    QFETCH(int, nouveaux);
    QFETCH(QList<int>, plan);
    QFETCH(QString, question);
    // The import is built by hand, with `nouveaux` empty articles, so the question's text is
    // checked without a file or a catalogue.
    TImportQuincaillerie import;
    import.avecIdentifiants = avecIdentifiants;
    import.articles.resize(nouveaux);
    // The plan lists updated, added and deleted counts. Zero counts are left out of the text: with
    // {1, 0, 0} only "1 sera mis à jour" remains.
    QCOMPARE(QuestionImportQuincaillerie(import, {plan.at(0), plan.at(1), plan.at(2)}), question);
}

// "Non" to the question changes nothing; "Oui" replaces the articles, moves the bar to its end,
// shows the tick and rebuilds the list with its count.
void TestQuincaillerieAdmin::importRefuseParLUtilisateur()
{
    // One file of three articles is refused by the user, then imported, to check the refusal and
    // then the complete success.
    CatalogueTemporaire catalogue;
    articlesAnciens(catalogue);
    TFicheQuincaillerieListe fiche(catalogue.dm);
    fiche.show();
    const QByteArray fichier = QByteArray("A1;a;;0;0;1;0;N\r\nA2;b;;0;0;1;0;N\r\n"
                                          "A3;c;;0;0;1;0;N\r\n");
    // Scripted before `importer`, which adds no answer when its last argument is false, so this
    // Non is the answer the import receives.
    utilisateur.repondre(false);
    importer(catalogue, fiche, fichier, false);
    const QString question = QString::fromUtf8(
        "Importer 3 articles ? Les 2 articles actuels de la quincaillerie seront remplacés : le "
        "fichier n'a pas de colonne Identifiant, les devis existants ne retrouveront plus ces "
        "articles à l'actualisation des tarifs.");
    QCOMPARE(utilisateur.questionsPosees(), QStringList{question});
    QCOMPARE(utilisateur.questionsNonParDefaut(), QStringList{question});
    QCOMPARE(articles(catalogue), anciens);
    QVERIFY(!fiche.ui->imgYesImport->isVisible());
    // After a Non the progress bar has not moved.
    QCOMPARE(fiche.ui->pbImporter->value(), 0);

    importer(catalogue, fiche, fichier, true);
    QCOMPARE(articles(catalogue).size(), 3);
    QCOMPARE(fiche.windowTitle(), QStringLiteral("Liste de la quincaillerie : 3 enregistrements"));
    // The bar's maximum is the number of imported articles, 3, and it ends full.
    QCOMPARE(fiche.ui->pbImporter->maximum(), 3);
    QCOMPARE(fiche.ui->pbImporter->value(), 3);
    QVERIFY(fiche.ui->imgYesImport->isVisible());
    // Every article is new: none keeps the identifier of a former one.
    QCOMPARE(catalogue.valeur(QStringLiteral("SELECT min(IdQuincaillerie) FROM Quincaillerie")),
             QStringLiteral("3"));
}

// Each import of one window reaches the catalogue as another workstation reads it, the second as
// well as the first, after a "Non" as well.
void TestQuincaillerieAdmin::deuxImportsDansUneFenetre()
{
    // The demo catalogue is restructured and its installers imported from the example settings, so
    // the window runs on a catalogue set up as at start-up.
    CatalogueTemporaire catalogue(CatalogueTemporaire::Demo);
    catalogue.dm.RestructureBase();
    ImporterPoseurs(catalogue.dm, CheminExemple(QStringLiteral("config.ini")));
    // The administration hub is open alongside the list, as when the list is reached from it.
    TFicheAdministration hub(catalogue.dm);
    hub.show();
    TFicheQuincaillerieListe fiche(catalogue.dm);
    fiche.show();
    const QString codes = QStringLiteral("SELECT CodeExport FROM Quincaillerie ORDER BY CodeExport");

    // Each step reads the codes through `lignesAilleurs`, the view the existing comment calls
    // another workstation's, so the test also checks the data is visible there.
    importer(catalogue, fiche, "A1;a;;1;1;1;0;N\r\n", true);
    QCOMPARE(catalogue.lignesAilleurs(codes), QStringList{QStringLiteral("A1")});
    // A Non scripted before this import: `importer` adds no answer here, and A1 must stay.
    utilisateur.repondre(false);
    importer(catalogue, fiche, "B1;b;;1;1;1;0;N\r\nB2;b;;1;1;1;0;N\r\n", false);
    QCOMPARE(catalogue.lignesAilleurs(codes), QStringList{QStringLiteral("A1")});
    importer(catalogue, fiche, "B1;b;;1;1;1;0;N\r\nB2;b;;1;1;1;0;N\r\n", true);
    QCOMPARE(catalogue.lignesAilleurs(codes), (QStringList{QStringLiteral("B1"), QStringLiteral("B2")}));
    importer(catalogue, fiche, "C1;c;;1;1;1;0;N\r\n", true);
    QCOMPARE(catalogue.lignesAilleurs(codes), QStringList{QStringLiteral("C1")});
    // No message was shown during these imports.
    QCOMPARE(utilisateur.prendreMessages(), QStringList());
}

void TestQuincaillerieAdmin::importFichierAbsent()
{
    // The list is never shown. The import button is still clicked, to check the missing-file
    // message, which gives the full path.
    CatalogueTemporaire catalogue;
    TFicheQuincaillerieListe fiche(catalogue.dm);
    const QString chemin = catalogue.dossier() + QStringLiteral("absent.csv");
    utilisateur.choisirFichier(chemin);
    QTest::mouseClick(fiche.ui->btnImporter, Qt::LeftButton);
    QCOMPARE(utilisateur.prendreMessages(),
             QStringList{QStringLiteral("Importation - Le fichier d'importation n'existe pas : ") +
                         chemin});
    utilisateur.choisirFichier(QString()); // the user cancels
    QTest::mouseClick(fiche.ui->btnImporter, Qt::LeftButton);
}

void TestQuincaillerieAdmin::importErreurDuMoteur_data()
{
    // The statement the engine is made to refuse, INSERT or DELETE.
    QTest::addColumn<QString>("operation");
    // The condition under which it is refused. Empty means every statement of that kind.
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("erreur"); // the first line of the error box
    // The row whose code is BOUM is the third in the file, so the insert fails at article 3 after
    // two rows went in.
    QTest::newRow("insertion refusée au troisième article")
        << QStringLiteral("INSERT") << QStringLiteral("NEW.CodeExport = 'BOUM'")
        << QString::fromUtf8("Importation - Une erreur est survenue pendant l'insertion de "
                             "l'article 3 (BOUM). La quincaillerie n'a pas été modifiée.");
    // Refusing DELETE makes emptying the table fail before any insert.
    QTest::newRow("vidage refusé")
        << QStringLiteral("DELETE") << QString()
        << QString::fromUtf8("Importation - Une erreur est survenue pendant le vidage de la "
                             "table Quincaillerie. La quincaillerie n'a pas été modifiée.");
}

// The engine refuses a statement half way: the error box says so with the engine's text, and
// the catalogue holds its former articles, none of the new ones.
void TestQuincaillerieAdmin::importErreurDuMoteur()
{
    QFETCH(QString, operation);
    QFETCH(QString, condition);
    QFETCH(QString, erreur);
    CatalogueTemporaire catalogue;
    articlesAnciens(catalogue);
    // The engine is made to return "refus du moteur" for the chosen statement on the Quincaillerie
    // table. `accepter` lifts this further down.
    catalogue.refuser(operation, QStringLiteral("Quincaillerie"), condition,
                      QStringLiteral("refus du moteur"));
    TFicheQuincaillerieListe fiche(catalogue.dm);
    fiche.show();
    // BOUM is third of four. For the INSERT row, two new articles are already in when the error
    // comes.
    importer(catalogue, fiche,
             QByteArray("A1;a;;0;0;1;0;N\r\nA2;b;;0;0;1;0;N\r\nBOUM;c;;0;0;1;0;N\r\n"
                        "A4;d;;0;0;1;0;N\r\n"),
             true);
    // The failure goes through the error box, not the message box, and there is a single box.
    const QStringList erreurs = utilisateur.prendreErreurs();
    QCOMPARE(erreurs.size(), 1);
    QCOMPARE(erreurs.first().section(u'\n', 0, 0), erreur);
    QVERIFY(erreurs.first().contains(QStringLiteral("refus du moteur")));
    // The engine's message alone: no severity, server context or SQLSTATE.
    for (const QString &technique : {QStringLiteral("ERROR:"), QStringLiteral("CONTEXT:"),
                                     QStringLiteral("(P0001)")})
        QVERIFY2(!erreurs.first().contains(technique), qPrintable(erreurs.first()));
    // The former articles are all there and no new one remains, whichever statement failed.
    QCOMPARE(articles(catalogue), anciens);
    QVERIFY(!fiche.ui->imgYesImport->isVisible());
    // The catalogue is usable at once: the transaction did not stay open.
    catalogue.accepter(QStringLiteral("Quincaillerie"));
    // Once the refusal is lifted a new import succeeds. An open transaction left by the failed
    // import would block or skew this one.
    importer(catalogue, fiche, QByteArray("A1;a;;0;0;1;0;N\r\n"), true);
    QCOMPARE(articles(catalogue), QStringList{QStringLiteral("A1|a||0|0|1|0|0")});
}

// The program killed half way through the import, after 500 of 2,000 articles: the next user of
// the catalogue finds the former articles, and can import again.
void TestQuincaillerieAdmin::importInterrompu()
{
    // A separate program imports a file of 2,000 articles, kills itself after 500, and the
    // catalogue is checked for traces.
    CatalogueTemporaire catalogue;
    articlesAnciens(catalogue);
    QByteArray fichier;
    // Distinct codes Q0 to Q1999, each valid, so nothing is refused before the inserts.
    for (int i = 0; i < 2000; ++i)
        fichier += "Q" + QByteArray::number(i) + ";Article;;1;1;1;1;N\r\n";
    const QString chemin = catalogue.dossier() + QStringLiteral("import.csv");
    ecrire(chemin, fichier);

    QProcess processus;
    // The program gets the catalogue's connection as text, the file and the number of articles
    // after which it dies.
    processus.start(QStringLiteral(IMPORTER_QUINCAILLERIE_INTERROMPU),
                    {catalogue.parametres().EnTexte(), chemin, QStringLiteral("500")});
    // Wait up to 60 seconds. A crash exit is required, so a normal end would mean the interruption
    // never took place.
    QVERIFY(processus.waitForFinished(60000));
    QCOMPARE(processus.exitStatus(), QProcess::CrashExit);
    // The program prints the number of articles inserted before dying, proving the kill came
    // mid-import.
    QCOMPARE(processus.readAllStandardOutput(), QByteArray("500\n"));
    QCOMPARE(articles(catalogue), anciens);

    // A direct replacement must succeed on the interrupted catalogue. The values 1, 2, 3, 4 and 1
    // come back as sale price, purchase price, pieces, pieces per metre and divisible.
    RemplacerQuincailleries(catalogue.dm,
                            {TQuincaillerieSaisie{QStringLiteral("N1"), QStringLiteral("Nouveau"),
                                                  QString(), 1, 2, 3, 4, 1, QString()}});
    QCOMPARE(articles(catalogue), QStringList{QStringLiteral("N1|Nouveau||1|2|3|4|1")});
}

// An exported file imported again gives the same articles, quotes and semicolons included, each
// under its own identifier, so that quotes keep finding them.
void TestQuincaillerieAdmin::exportImporteALIdentique()
{
    // The reference articles are exported and imported back twice, checking contents and
    // identifiers after each round.
    CatalogueTemporaire catalogue;
    articlesDeReference(catalogue);
    QCOMPARE(articles(catalogue), reference);
    const QString sqlIdentifiants =
        QStringLiteral("SELECT IdQuincaillerie, CodeExport FROM Quincaillerie ORDER BY 1");
    // Identifiers before the round trips. Each import must keep them, since the export carries
    // them.
    const QStringList identifiants = catalogue.lignes(sqlIdentifiants);
    TFicheQuincaillerieListe fiche(catalogue.dm);
    fiche.show();
    const QString chemin = catalogue.dossier() + QStringLiteral("aller-retour.csv");
    for (int tour = 0; tour < 2; ++tour) {
        utilisateur.choisirFichier(chemin);
        QTest::mouseClick(fiche.ui->btnExporter, Qt::LeftButton);
        // Bytes read from the export just written, so the import sees exactly what the export
        // produced.
        importer(catalogue, fiche, lire(chemin), true);
        QCOMPARE(articles(catalogue), reference);
        QCOMPARE(catalogue.lignes(sqlIdentifiants), identifiants);
    }
    // With identifiers present, the five articles are counted as updates, not as replacements.
    QCOMPARE(utilisateur.questionsPosees().constLast(),
             QString::fromUtf8("Importer 5 articles ? 5 seront mis à jour."));
    // The second export, made after two imports, still equals the fixture byte for byte.
    QCOMPARE(lire(chemin), lire(fixture(QStringLiteral("export.csv"))));
}

// A yearly price file: the export changed in a spreadsheet (a price raised, an article added
// without identifier, one with an identifier this catalogue never had, one removed) updates in
// place the articles it names, adds the others and deletes the one removed, after a question in
// numbers whose default is Non. Another workstation sees it all.
void TestQuincaillerieAdmin::importGardeLesIdentifiants()
{
    CatalogueTemporaire catalogue;
    articlesAnciens(catalogue); // 1 ANC-1, 2 ANC-2
    TFicheQuincaillerieListe fiche(catalogue.dm);
    fiche.show();
    // A price file with the Identifiant column: ANC-1 named by its identifier 1 with a new price,
    // NEU-1 without identifier, NEU-2 with 99, and ANC-2 absent.
    importer(catalogue, fiche,
             QByteArray("CodeExport;Libelle;Libelle2;TarifVente;TarifAchat;NbPieces;NbPiecesML;"
                        "Secable;Identifiant\r\n"
                        "ANC-1;Ancien article;;1,10;1;1;0;N;1\r\n"
                        "NEU-1;Nouveau;;5;4;1;0;N;\r\n"
                        "NEU-2;Venu d'ailleurs;;6;4;1;0;N;99\r\n"),
             true);
    // One updated (ANC-1), two added (NEU-1 and NEU-2) and one deleted (ANC-2, absent from the
    // file).
    const QString question =
        QString::fromUtf8("Importer 3 articles ? 1 sera mis à jour, 2 ajoutés, 1 supprimé.");
    QCOMPARE(utilisateur.questionsPosees(), QStringList{question});
    QCOMPARE(utilisateur.questionsNonParDefaut(), QStringList{question});
    // ANC-1 keeps its identifier 1; the new ones take 3 and 4 (99 is not this catalogue's).
    QCOMPARE(catalogue.lignesAilleurs(QStringLiteral(
                 "SELECT IdQuincaillerie, CodeExport, TarifVente FROM Quincaillerie ORDER BY 1")),
             (QStringList{QStringLiteral("1|ANC-1|1,1"), QStringLiteral("3|NEU-1|5"),
                          QStringLiteral("4|NEU-2|6")}));
}

// The export fixture opened by LibreOffice Calc and saved again as CSV (semicolon, Windows-1252;
// see tests/fixtures/quincaillerie/README) imports back as the same articles.
void TestQuincaillerieAdmin::fichierEnregistreParLibreOffice()
{
    CatalogueTemporaire catalogue;
    articlesAnciens(catalogue);
    TFicheQuincaillerieListe fiche(catalogue.dm);
    fiche.show();
    // The spreadsheet-saved fixture is read as bytes. An empty result would mean the fixture is
    // missing.
    const QByteArray fichier = lire(fixture(QStringLiteral("libreoffice.csv")));
    QVERIFY(!fichier.isEmpty());
    // The re-saved file has to differ from the export, otherwise this test would only repeat
    // exportImporteALIdentique.
    QVERIFY2(fichier != lire(fixture(QStringLiteral("export.csv"))), "LibreOffice a réécrit");
    importer(catalogue, fiche, fichier, true);
    // Once decoded and read, the re-saved file gives the same five articles as the reference.
    QCOMPARE(articles(catalogue), reference);
}

// ---------------------------------------------------------------------------------------------
// Margin

void TestQuincaillerieAdmin::valeurMargeMini_data()
{
    // The text that ValeurMargeMini reads.
    QTest::addColumn<QString>("texte");
    QTest::addColumn<bool>("acceptee");
    QTest::addColumn<double>("valeur");
    // These readings are looser than what the margin window accepts: -5 is accepted here but
    // refused by the window, while -1 and "-1,00" are both rejected.
    QTest::newRow("15") << QStringLiteral("15") << true << 15.0;
    QTest::newRow("12,5") << QStringLiteral("12,5") << true << 12.5;
    QTest::newRow("-5") << QStringLiteral("-5") << true << -5.0;
    QTest::newRow("0") << QStringLiteral("0") << true << 0.0;
    // A point is refused here, though the window accepts it and writes "12,5". Reading takes only
    // the comma form the window writes.
    QTest::newRow("12.5") << QStringLiteral("12.5") << false << 0.0;
    QTest::newRow("-1") << QStringLiteral("-1") << false << 0.0;
    QTest::newRow("-1,00") << QStringLiteral("-1,00") << false << 0.0;
    QTest::newRow("vide") << QString() << false << 0.0;
    QTest::newRow("abc") << QStringLiteral("abc") << false << 0.0;
}

// The rule the pricing screen will read the margin with: a number in the user's format, -1
// excepted.
void TestQuincaillerieAdmin::valeurMargeMini()
{
    QFETCH(QString, texte);
    QFETCH(bool, acceptee);
    QFETCH(double, valeur);
    // An empty optional means refused. Its value is compared only when the text is accepted.
    const std::optional<double> lue = ValeurMargeMini(texte);
    QCOMPARE(lue.has_value(), acceptee);
    if (acceptee)
        QCOMPARE(*lue, valeur);
}

void TestQuincaillerieAdmin::marge_data()
{
    QTest::addColumn<QByteArray>("avant"); // the settings file; none when empty
    QTest::addColumn<QString>("affiche");
    QTest::addColumn<QString>("saisie");
    QTest::addColumn<QByteArray>("apres"); // unchanged when the text is refused
    QTest::addColumn<QString>("defaut");   // why it is refused

    // An unrelated section, which must survive a save and stay unchanged after a refusal.
    const QByteArray autre = "[Divers]\r\nCle=valeur\r\n";
    // With no file the window shows 0. Saving 15 creates the file with a [Marge] section and a
    // Mini key.
    QTest::newRow("sans fichier : 0, puis 15 crée la section")
        << QByteArray() << QStringLiteral("0") << QStringLiteral("15")
        << QByteArray("[Marge]\r\nMini=15\r\n") << QString();
    // The other section is kept and the value is replaced in place, 10 becoming 12,5.
    QTest::newRow("12,5 gardé, le reste du fichier aussi")
        << autre + "[Marge]\r\nMini=10\r\n" << QStringLiteral("10") << QStringLiteral("12,5")
        << autre + "[Marge]\r\nMini=12,5\r\n" << QString();
    // Written in the user's form, which pricing reads back.
    QTest::newRow("12.5 du pavé numérique écrit 12,5")
        << QByteArray("[marge]\r\nmini=8\r\n") << QStringLiteral("8") << QStringLiteral("12.5")
        << QByteArray("[marge]\r\nMini=12,5\r\n") << QString();
    // Refused: the file keeps its former bytes and the message gives the reason.
    QTest::newRow("-5 refusé") << autre << QStringLiteral("0") << QStringLiteral("-5") << autre
                               << QString::fromUtf8("« -5 » est négatif.");
    // With no file, the refusal creates none: `apres` is empty and the existence check below
    // expects no file.
    QTest::newRow("-1 refusé") << QByteArray() << QStringLiteral("0") << QStringLiteral("-1")
                               << QByteArray() << QString::fromUtf8("« -1 » est négatif.");
    QTest::newRow("vide refusé") << autre << QStringLiteral("0") << QString() << autre
                                 << QStringLiteral("La valeur est vide.");
}

// The margin shows as stored ("0" without one); "Valider" stores a percentage of zero or more in
// the user's form, and refuses anything else with the reason, writing nothing.
void TestQuincaillerieAdmin::marge()
{
    QFETCH(QByteArray, avant);
    QFETCH(QString, affiche);
    QFETCH(QString, saisie);
    QFETCH(QByteArray, apres);
    QFETCH(QString, defaut);

    CatalogueTemporaire catalogue;
    const QString ini = iniMarge(catalogue);
    // An empty `avant` means no file, which gives the window its "0" default.
    if (!avant.isEmpty())
        ecrire(ini, avant);
    TFicheParamMarge fiche(catalogue.dm);
    QString vu;
    QStringList messages;
    // Registered before ExecuterModal. The handler reads the shown value, types the new one,
    // validates, and closes with Fermer only if a refusal kept the dialog open.
    utilisateur.piloterDialogue(QStringLiteral("TFicheParamMarge"), [&](QDialog &dialogue) {
        dialogue.show();
        vu = fiche.ui->edtMargeMini->text();
        saisir(fiche.ui->edtMargeMini, saisie);
        QTest::mouseClick(fiche.ui->btnValider, Qt::LeftButton);
        messages = utilisateur.prendreMessages();
        if (dialogue.isVisible())
            QTest::mouseClick(fiche.ui->btnFermer, Qt::LeftButton);
        return dialogue.result();
    });
    const int resultat = ExecuterModal(fiche);
    QCOMPARE(vu, affiche);
    // Each accepted row changes the file and each refused row leaves it alone, so comparing the
    // two byte arrays tells which outcome the row expects.
    const bool acceptee = apres != avant;
    QCOMPARE(resultat, int(acceptee ? QDialog::Accepted : QDialog::Rejected));
    // The refusal has a fixed first line, the reason from `defaut`, then the rule with its
    // examples.
    const QString refus = QString::fromUtf8("La marge mini est mal renseignée.\n") + defaut +
                          QString::fromUtf8(" Attendu : un pourcentage positif ou nul d'au plus "
                                            "deux décimales (15 ou 12,5).");
    QCOMPARE(messages, acceptee ? QStringList() : QStringList{refus});
    // The file exists afterwards only when the row expects content, so a refusal on an absent file
    // creates none.
    QCOMPARE(QFile::exists(ini), !apres.isEmpty());
    QCOMPARE(lire(ini), apres);
}

void TestQuincaillerieAdmin::margeAnnuleeNeChangeRien()
{
    // A file with a comment line and spaces around "=" must come through a cancelled dialog byte
    // for byte.
    CatalogueTemporaire catalogue;
    const QString ini = iniMarge(catalogue);
    ecrire(ini, "; réglages\r\n[Marge]\r\nMini = 7,5\r\n");
    TFicheParamMarge fiche(catalogue.dm);
    utilisateur.piloterDialogue(QStringLiteral("TFicheParamMarge"), [&](QDialog &dialogue) {
        dialogue.show();
        // A new value is typed but the dialog is closed with Fermer, so it must not be written.
        saisir(fiche.ui->edtMargeMini, QStringLiteral("30"));
        QTest::mouseClick(fiche.ui->btnFermer, Qt::LeftButton);
        return dialogue.result();
    });
    QCOMPARE(ExecuterModal(fiche), int(QDialog::Rejected));
    QCOMPARE(lire(ini), QByteArray("; réglages\r\n[Marge]\r\nMini = 7,5\r\n"));
    // The file is still read as 7,5 despite the spaces around "=". -1 stands in for a missing
    // value, which would fail the comparison.
    QCOMPARE(LireMargeMini().value_or(-1), 7.5);
}

// ---------------------------------------------------------------------------------------------
// Hub and captures

void TestQuincaillerieAdmin::hubOuvreQuincaillerieEtMarges()
{
    // The demo catalogue has six articles, which the list's caption must show when opened from the
    // hub.
    CatalogueTemporaire catalogue(CatalogueTemporaire::Demo);
    TFicheAdministration hub(catalogue.dm);
    hub.show();
    QStringList vus;
    // Both handlers are registered before any click. Each handler records the window title, and
    // records "sans parent" when the dialog's parent is not the hub.
    for (const QString &classe :
         {QStringLiteral("TFicheQuincaillerieListe"), QStringLiteral("TFicheParamMarge")}) {
        utilisateur.piloterDialogue(classe, [&](QDialog &dialogue) {
            dialogue.show();
            vus << dialogue.windowTitle();
            if (dialogue.parentWidget() != &hub)
                vus << QStringLiteral("sans parent");
            // Each dialog is closed through its button named "btnFermer", found by object name,
            // since the two dialog classes differ.
            QTest::mouseClick(dialogue.findChild<QPushButton *>(QStringLiteral("btnFermer")),
                              Qt::LeftButton);
            return dialogue.result();
        });
    }
    QVERIFY(hub.ui->btnQuincaillerie->isEnabled());
    QVERIFY(hub.ui->btnCoefficient->isEnabled());
    QTest::mouseClick(hub.ui->btnQuincaillerie, Qt::LeftButton);
    QTest::mouseClick(hub.ui->btnCoefficient, Qt::LeftButton);
    // Two titles and no "sans parent", so both dialogs opened with the hub as parent.
    QCOMPARE(vus, (QStringList{QStringLiteral("Liste de la quincaillerie : 6 enregistrements"),
                               QString::fromUtf8("Paramétrage des marges")}));
    // The hub is still visible after both dialogs closed.
    QVERIFY(hub.isVisible());
}

// The three windows on the demo catalogue, written under build/captures, the list after an
// export and an import.
void TestQuincaillerieAdmin::captures()
{
    CatalogueTemporaire catalogue(CatalogueTemporaire::Demo);
    // The list is captured after a demo export re-imported with Oui, so it shows the tick and the
    // rebuilt list.
    TFicheQuincaillerieListe liste(catalogue.dm);
    liste.show();
    const QString chemin = catalogue.dossier() + QStringLiteral("capture.csv");
    utilisateur.choisirFichier(chemin);
    QTest::mouseClick(liste.ui->btnExporter, Qt::LeftButton);
    importer(catalogue, liste, lire(chemin), true);
    QVERIFY(!CapturerFenetre(liste, QStringLiteral("TFicheQuincaillerieListe")).isEmpty());

    TFicheQuincaillerie article(catalogue.dm);
    // The editor loads the demo's QUI-BANDE-12M by its identifier, read from the catalogue, not
    // fixed in the test.
    article.SetIdQuincaillerie(
        catalogue.valeur(QStringLiteral("SELECT IdQuincaillerie FROM Quincaillerie WHERE "
                                        "CodeExport = 'QUI-BANDE-12M'")));
    QVERIFY(!CapturerFenetre(article, QStringLiteral("TFicheQuincaillerie")).isEmpty());
    // Checked after the capture: the editor had loaded the intended article when it was captured.
    QCOMPARE(article.ui->edtCodeExport->text(), QStringLiteral("QUI-BANDE-12M"));

    // Written before the margin window is built, as in `marge`, so the capture shows 12,5.
    ecrire(iniMarge(catalogue), "[Marge]\r\nMini=12,5\r\n");
    TFicheParamMarge marge(catalogue.dm);
    QVERIFY(!CapturerFenetre(marge, QStringLiteral("TFicheParamMarge")).isEmpty());
}

// The test class is declared with Q_OBJECT in this source file, so the moc output included just
// after has to be compiled with it.
ORVANE_TEST_MAIN(TestQuincaillerieAdmin)
#include "test_quincaillerie_admin.moc"
