/*
 * Exercises the administration screens (list screens, the editors of categories, installation
 * types, category types and constraints, and the hub) on a temporary catalogue. Most tests fill
 * that catalogue with remplirCatalogue and give the host's VAT rates through donnerTva, then build
 * a screen and drive it with mouse clicks. Dialogs that a click opens modally are answered by
 * handlers registered on the utilisateur member under the dialog's class name before that click,
 * and yes/no answers are queued with repondre. After the action each test compares what the screen
 * shows with what the catalogue holds, often read through a second connection. init and cleanup
 * reset and check that scripted user around every test row.
 */
#include "Capture.h"
#include "CatalogueTemporaire.h"
#include "ListesDeTest.h"
#include "TestMain.h"
#include "UtilisateurScripte.h"

#include "admin/EditionCatalogue.h"
#include "admin/ListesCatalogue.h"
#include "admin/TFicheAdministration.h"
#include "admin/TFicheCategorie.h"
#include "admin/TFicheCategorieListe.h"
#include "admin/TFicheCategorieType.h"
#include "admin/TFicheCategorieTypeListe.h"
#include "admin/TFicheContrainte.h"
#include "admin/TFicheOperandeListe.h"
#include "admin/TFichePose.h"
#include "admin/TFichePoseListe.h"
#include "admin/TFichePoseurListe.h"
#include "ui_TFichePoseurListe.h"
#include "catalogue/TObjectCode.h"
#include "platform/DossierProgramme.h"

#include "ui_TFicheAdministration.h"
#include "ui_TFicheCategorie.h"
#include "ui_TFicheCategorieListe.h"
#include "ui_TFicheCategorieType.h"
#include "ui_TFicheCategorieTypeListe.h"
#include "ui_TFicheContrainte.h"
#include "ui_TFichePose.h"
#include "ui_TFichePoseListe.h"

#include <QHeaderView>
#include <QImage>
#include <QTableView>
#include <QPainter>

#include <functional>
#include <memory>

namespace {
// The host's VAT rates, in record order (Insert places each before the previous one).
void donnerTva(TDMPose &dm, const QList<std::tuple<int, QString, double>> &taux)
{
    // Walks the list from its last tuple to its first, so that inserting each before the previous
    // one leaves the records in the list's order: {1, 2, 3} is inserted as 3, then 2, then 1, and
    // reads back as 1, 2, 3.
    for (auto it = taux.crbegin(); it != taux.crend(); ++it)
        dm.rxTva.Insert(std::get<0>(*it), std::get<1>(*it), std::get<2>(*it));
}

// The three rates most tests rely on: type 1 at 20, type 2 at 5.5 and type 3 at 10. Installation
// type 2 points to VAT type 7, which this table leaves out so that it stays unknown.
void tvaHabituelles(TDMPose &dm)
{
    // The tuples hold the type number, its label and its rate; the editors format the rate with
    // two decimals and a comma ("5,50 %").
    donnerTva(dm, {{1, QStringLiteral("Normale"), 20},
                   {2, QStringLiteral("Réduite"), 5.5},
                   {3, QStringLiteral("Intermédiaire"), 10}});
}

// A small catalogue with every case the lists tell apart.
// Types: 1 "Fenêtre" (10101, Sans V.R.), 2 "Volet roulant" (10300), 3 "Porte" (00000, none).
// Categories: 10 "PVC" and 14 "" of type 1, 11 "alu" of type 2, 12 "orpheline" of a type that is
// gone, 13 "sans type" (-1). Category 10 has three constraints (100 to 102), 11 one (103).
// Installation types: 1 "Pose en rénovation" (VAT 2), 2 "Dépose totale" (VAT 7, unknown),
// 3 "Pose en neuf" (VAT 1). Installers 5 "Lefèvre Pose" (P001) and 6 "Atelier Garnier" (P002).
// Tariffs 1 to 3 are category 10's (general and installer 5), 4 is category 11's.
void remplirCatalogue(CatalogueTemporaire &c)
{
    // Identifiers are written explicitly so that the tests can name rows, and new rows get the
    // next ones (category 15, type 4, installation type 4, constraint 104). Category 12 points to
    // type 99, which does not exist, and category 13 to -1. A tariff with IdPoseur 0 is a general
    // one. The NULL RGE of installer 5 shows as an empty cell.
    const char *const instructions[] = {
        "INSERT INTO CategorieType (IdCategorieType, Libelle, KestrovaLibelle, MotsClefs) VALUES "
        "(1, 'Fenêtre', '10101', 'fenêtre'), (2, 'Volet roulant', '10300', ''), "
        "(3, 'Porte', '00000', NULL)",
        "INSERT INTO Categorie (IdCategorie, Libelle, IdCategorieType) VALUES (10, 'PVC', 1), "
        "(11, 'alu', 2), (12, 'orpheline', 99), (13, 'sans type', -1), (14, '', 1)",
        "INSERT INTO CategorieContrainte (IdCategorieContrainte, IdCategorie, IdOperande, "
        "Operateur, Valeur) VALUES (100, 10, 4, '=', '2'), (101, 10, 2, '<', '1800'), "
        "(102, 10, 3, '<=', '1200'), (103, 11, 3, '>', '1800')",
        "INSERT INTO Pose (IdPose, Libelle, CodeExport, Livraison, LivraisonCompliquee, "
        "Autorisation, Manutention, TypeTva, CodeExportLivraison, CodeExportLivraisonCompliquee, "
        "CodeExportAutorisation, CodeExportManutention) VALUES "
        "(1, 'Pose en rénovation', 'POSE-RENO', 45, 85, 35, 30.5, 2, 'LIV', 'LIVC', 'AUT', "
        "'MAN'), (2, 'Dépose totale', 'DEP', 40, 80, 30, 25, 7, '', '', '', ''), "
        "(3, 'Pose en neuf', 'POSE-NEUF', 0, 0, 0, 0, 1, '', '', '', '')",
        "INSERT INTO Poseur (IdPoseur, Code, Nom, Rue1, Rue2, Cp, Ville, Siret, RGE) VALUES "
        "(5, 'P001', 'Lefèvre Pose', '12 rue des Tilleuls', 'ZA du Moulin', '44300', 'Nantes', "
        "'81234567800015', NULL), (6, 'P002', 'Atelier Garnier', '5 impasse des Acacias', '', "
        "'49000', 'Angers', '52345678900021', 'E-E2')",
        "INSERT INTO Tarif (IdTarif, IdPose, IdCategorie, IdPoseur, Prix) VALUES "
        "(1, 1, 10, 0, 185), (2, 1, 10, 5, 130), (3, 3, 10, 0, 160), (4, 1, 11, 0, 150)",
    };
    // The statements run in array order, types before the categories that point to them; each
    // literal is decoded as UTF-8 so that the accented labels reach the catalogue intact.
    for (const char *instruction : instructions)
        c.executer(QString::fromUtf8(instruction));
    // The VAT rates go to dm in memory rather than through SQL; they must be present before any
    // installation-type screen is built, since its list and rate label are filled from them.
    tvaHabituelles(c.dm);
}

// Matches the whole text with case counted, so "Porte" cannot select "Porte d'entrée". When no
// entry matches, QVERIFY2 records the failure with the missing text and returns from choisir only,
// leaving the selection unchanged.
void choisir(QComboBox *combo, const QString &texte)
{
    // findText returns -1 when no entry has the text.
    const int index = combo->findText(texte, Qt::MatchExactly | Qt::MatchCaseSensitive);
    QVERIFY2(index >= 0, qPrintable(texte));
    combo->setCurrentIndex(index);
}

// What the user types replaces the edit's text (within its maximum length).
void saisir(QLineEdit *edition, const QString &texte)
{
    // Selecting everything and deleting it first makes an empty texte clear the edit; insert then
    // adds the text the way typing does, so the edit's maximum length still cuts it.
    edition->selectAll();
    edition->del();
    edition->insert(texte);
}

// One entry per combo item, as "code|text", with the code taken through CodeSelectionne for that
// index: "3|Intermédiaire" is the VAT entry of type 3 in poseChargementEtTva.
QStringList entrees(const QComboBox &combo)
{
    QStringList resultat;
    // Runs over every item in combo order, including the placeholder items such as "<Aucun>".
    for (int i = 0; i < combo.count(); ++i)
        resultat << CodeSelectionne(&combo, i) + u'|' + combo.itemText(i);
    return resultat;
}

// Returns nullptr when the window has no button of that name, which enduring tests use to click a
// button only on the editors that have it (btnContraintesAjouter).
QPushButton *bouton(QWidget &fiche, const QString &nom)
{
    return fiche.findChild<QPushButton *>(nom);
}

// Unlike bouton, a missing button fails the test with its name, and nothing is clicked.
void cliquer(QWidget &fiche, const QString &nom)
{
    QPushButton *b = bouton(fiche, nom);
    QVERIFY2(b, qPrintable(nom));
    QTest::mouseClick(b, Qt::LeftButton);
}

// Every list screen names its table lvListe; the pointer is dereferenced without a check, so the
// window passed must have one.
QTableView &liste(QWidget &fiche)
{
    return *fiche.findChild<QTableView *>(QStringLiteral("lvListe"));
}

// A list screen by its class name, built (and so filled) on the catalogue.
std::unique_ptr<QDialog> creerListe(const QString &classe, TDMPose &dm)
{
    // Any class name not matched below gets the operand list. Each screen is built on dm, so the
    // rows are already there before show, as listes checks.
    if (classe == QLatin1String("TFicheCategorieListe"))
        return std::make_unique<TFicheCategorieListe>(dm);
    if (classe == QLatin1String("TFichePoseListe"))
        return std::make_unique<TFichePoseListe>(dm);
    if (classe == QLatin1String("TFicheCategorieTypeListe"))
        return std::make_unique<TFicheCategorieTypeListe>(dm);
    if (classe == QLatin1String("TFichePoseurListe"))
        return std::make_unique<TFichePoseurListe>(dm);
    return std::make_unique<TFicheOperandeListe>(dm);
}

// An editor by its class name, on the row identifiant (the category, installation type or
// category type).
std::unique_ptr<QDialog> creerEditeur(const QString &classe, TDMPose &dm,
                                      const QString &identifiant, bool duplication = false)
{
    // Sets the row before the editor is shown, so that it opens on that row. The duplication flag
    // reaches only the category and category-type editors; TFichePose receives none. Any other
    // class name gets a category-type editor.
    if (classe == QLatin1String("TFicheCategorie")) {
        auto fiche = std::make_unique<TFicheCategorie>(dm);
        fiche->SetIdCategorie(identifiant);
        fiche->SetDuplication(duplication);
        return fiche;
    }
    if (classe == QLatin1String("TFichePose")) {
        auto fiche = std::make_unique<TFichePose>(dm);
        fiche->SetIdPose(identifiant);
        return fiche;
    }
    auto fiche = std::make_unique<TFicheCategorieType>(dm);
    fiche->SetIdCategorieType(identifiant);
    fiche->SetDuplication(duplication);
    return fiche;
}

// Returns nullptr when the window has no edit of that name; callers dereference it at once.
QLineEdit *edition(QWidget &fiche, const QString &nom)
{
    return fiche.findChild<QLineEdit *>(nom);
}

// Answers the next constraint dialog: operand, operator and value chosen, then "Valider".
UtilisateurScripte::Pilote contrainte(const QString &operande, const QString &operateur,
                                      const QString &valeur)
{
    // The lambda copies the three texts, so the handler still holds them when the dialog opens
    // later. The static_cast takes the dialog for a TFicheContrainte, so the handler must be
    // registered under that class name only. It returns the dialog's result, Accepted once Valider
    // took the entry.
    return [=](QDialog &dialogue) {
        auto &f = static_cast<TFicheContrainte &>(dialogue);
        dialogue.show();
        choisir(f.ui->cmbOperande, operande);
        choisir(f.ui->cmbOperateur, operateur);
        saisir(f.ui->edtValeur, valeur);
        QTest::mouseClick(f.ui->btnValider, Qt::LeftButton);
        return dialogue.result();
    };
}

// Ordered by identifier so that the newest constraint is always the last line, as the tests read
// with last(); lines look like "100|10|4|=|2" (constraint, category, operand, operator, value).
const QString sqlContraintes =
    QStringLiteral("SELECT IdCategorieContrainte, IdCategorie, IdOperande, Operateur, Valeur FROM "
                   "CategorieContrainte ORDER BY IdCategorieContrainte");
} // namespace

// Each private slot is a test function; a slot with the _data suffix fills the rows that the slot
// of the same name fetches with QFETCH.
class TestAdmin : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test row, so that answers, handlers and messages left by one row never
    // reach the next.
    void init() { utilisateur.reinitialiser(); }
    // Runs VERIFIER_UTILISATEUR on the scripted user after each row, before the next init resets
    // it.
    void cleanup() { VERIFIER_UTILISATEUR(utilisateur); }

    void listes_data();
    void listes();
    void listesVides_data();
    void listesVides();
    void suppression_data();
    void suppression();
    void suppressionDUneCategorieDejaPartie();
    void suppressionDUnPoseurDeLaConfiguration();
    void editeurAnnuleReconstruitLaListe_data();
    void editeurAnnuleReconstruitLaListe();

    void categorieSansTypeNiLibelle();
    void categorieDontLeTypeEstParti();
    void apostrophesStockeesTellesQuelles();
    void duplicationDUneCategorie();
    void contrainteRetireePuisAnnuleeOuValidee_data();
    void contrainteRetireePuisAnnuleeOuValidee();
    void ajoutEtModificationDeContraintes();
    void contrainteDontLOperandeEstParti();
    void categorieEnregistreeToutOuRien_data();
    void categorieEnregistreeToutOuRien();
    void contraintesDUneAutreCategorieIntouchees();
    void enregistrementDUneLigneSupprimeeAilleurs_data();
    void enregistrementDUneLigneSupprimeeAilleurs();
    void libelleDeCopie_data();
    void libelleDeCopie();
    void duplicationDUnLibelleLong_data();
    void duplicationDUnLibelleLong();
    void valeursLonguesMontreesEntieres_data();
    void valeursLonguesMontreesEntieres();

    void poseControles_data();
    void poseControles();
    void poseChargementEtTva();
    void poseSansTva1();
    void typeDeCategorie();
    void duplicationDUnTypeDeCategorie();

    void poseListeTvaEcarteeDuCodeExport();
    void hubOuvreSesEcrans_data();
    void hubOuvreSesEcrans();
    void hubResteOuvertSurEchap();
    void captures();

private:
    // Shared by all the tests: it takes the messages, errors and questions that the screens put to
    // the user, answers the questions from the queue filled by repondre and drives dialogs by
    // class name.
    UtilisateurScripte utilisateur;
};

// Each list screen on the same catalogue: caption, columns, rows with their identifiers, the row
// selected after the build, and the buttons the user sees.
void TestAdmin::listes_data()
{
    // Rows are compared as "identifier|cell|cell"; choisie is the first cell of the selected row,
    // empty when nothing is selected; boutons lists each visible push button as "objectName|text"
    // in the order findChildren gives them.
    QTest::addColumn<QString>("classe");
    QTest::addColumn<QString>("titre");
    QTest::addColumn<QStringList>("colonnes");
    QTest::addColumn<QStringList>("attendues");
    QTest::addColumn<QString>("choisie");
    QTest::addColumn<QStringList>("boutons");

    // Ordered by caption, whatever the case: the SELECT's order would put "Volet roulant alu"
    // before "orpheline". A type that is gone leaves the label alone; a category without label
    // keeps the blank after its type.
    QTest::newRow("catégories") << QStringLiteral("TFicheCategorieListe")
                                << QStringLiteral("Liste des catégories")
                                << QStringList{QStringLiteral("Libellé")}
                                << QStringList{QStringLiteral("14|Fenêtre "),
                                               QStringLiteral("10|Fenêtre PVC"),
                                               QStringLiteral("12|orpheline"),
                                               QStringLiteral("13|sans type"),
                                               QStringLiteral("11|Volet roulant alu")}
                                << QStringLiteral("Fenêtre ")
                                << QStringList{QStringLiteral("btnAjouter|Ajouter"),
                                               QStringLiteral("btnDupliquer|Dupliquer"),
                                               QStringLiteral("btnModifier|Modifier"),
                                               QStringLiteral("btnSupprimer|Supprimer"),
                                               QStringLiteral("btnVerifier|Vérifier les "
                                                              "catégories"),
                                               QStringLiteral("btnFermer|Fermer")};
    // VAT 2 is 5.5 %, VAT 1 is 20 %, VAT 7 is not in the host's table.
    QTest::newRow("poses") << QStringLiteral("TFichePoseListe") << QStringLiteral("Liste des poses")
                           << QStringList{QStringLiteral("Libellé"), QStringLiteral("TVA"),
                                          QStringLiteral("Code export")}
                           << QStringList{QStringLiteral("2|Dépose totale||DEP"),
                                          QStringLiteral("3|Pose en neuf|20,00|POSE-NEUF"),
                                          QStringLiteral("1|Pose en rénovation|5,50|POSE-RENO")}
                           << QStringLiteral("Dépose totale")
                           << QStringList{QStringLiteral("btnCategorieAjouter|Ajouter"),
                                          QStringLiteral("btnCategorieModifier|Modifier"),
                                          QStringLiteral("btnCategorieSupprimer|Supprimer"),
                                          QStringLiteral("btnFermer|Fermer")};
    // "00000" names no host code.
    QTest::newRow("types de catégorie")
        << QStringLiteral("TFicheCategorieTypeListe")
        << QStringLiteral("Liste des types de catégorie")
        << QStringList{QStringLiteral("Libellé"), QStringLiteral("Code Kestrova")}
        << QStringList{QStringLiteral("1|Fenêtre|Sans V.R."), QStringLiteral("3|Porte|"),
                       QStringLiteral("2|Volet roulant|Volet Roulant")}
        << QString()
        << QStringList{
               QStringLiteral("btnAjouter|Ajouter"), QStringLiteral("btnDupliquer|Dupliquer"),
               QStringLiteral("btnModifier|Modifier"), QStringLiteral("btnSupprimer|Supprimer"),
               QStringLiteral("btnFermer|Fermer")};
    // The installer with identifier 6 comes before 5 although its code is P002. A NULL or empty
    // column (RGE, Rue2) shows as an empty cell, and only deletion and closing are offered.
    QTest::newRow("poseurs")
        << QStringLiteral("TFichePoseurListe") << QStringLiteral("Liste des poseurs")
        << QStringList{QStringLiteral("Code"),  QStringLiteral("Nom"), QStringLiteral("Rue1"),
                       QStringLiteral("Rue2"),  QStringLiteral("Cp"),  QStringLiteral("Ville"),
                       QStringLiteral("Siret"), QStringLiteral("RGE")}
        << QStringList{QStringLiteral("6|P002|Atelier Garnier|5 impasse des Acacias||49000|Angers|"
                                      "52345678900021|E-E2"),
                       QStringLiteral("5|P001|Lefèvre Pose|12 rue des Tilleuls|ZA du Moulin|44300|"
                                      "Nantes|81234567800015|")}
        << QString()
        << QStringList{QStringLiteral("btnCategorieSupprimer|Supprimer"),
                       QStringLiteral("btnFermer|Fermer")};
    // The operands of a new catalogue; the three commands exist but are hidden.
    QTest::newRow("opérandes")
        << QStringLiteral("TFicheOperandeListe") << QStringLiteral("Liste des opérandes")
        << QStringList{QStringLiteral("Libellé"), QStringLiteral("Code")}
        << QStringList{QStringLiteral("2|Hauteur|HAUTEUR"), QStringLiteral("3|Largeur|LARGEUR"),
                       QStringLiteral("5|Largeur par vantail|LARGEUR_VANTAIL"),
                       QStringLiteral("4|Nombre de vantaux|VANTAIL"),
                       QStringLiteral("1|Périmètre|PERIMETRE")}
        << QString() << QStringList{QStringLiteral("btnFermer|Fermer")};
}

// One row per list screen, all on the same filled catalogue.
void TestAdmin::listes()
{
    QFETCH(QString, classe);
    QFETCH(QString, titre);
    QFETCH(QStringList, colonnes);
    QFETCH(QStringList, attendues);
    QFETCH(QString, choisie);
    QFETCH(QStringList, boutons);

    CatalogueTemporaire catalogue;
    remplirCatalogue(catalogue);
    // Counted once the catalogue is filled and before the screen exists, so the comparison after
    // closing covers only the objects the list created for its rows.
    const int objetsAvant = NombreObjetsCode();
    {
        // The block destroys the screen before the catalogue, which the screen still uses until
        // then.
        const std::unique_ptr<QDialog> fiche = creerListe(classe, catalogue.dm);
        fiche->show();
        QCOMPARE(fiche->windowTitle(), titre);
        QCOMPARE(EntetesDeListe(liste(*fiche)), colonnes);
        QCOMPARE(LignesDeListe(liste(*fiche)), attendues);
        QCOMPARE(SelectionDeListe(liste(*fiche)), choisie);
        QStringList visibles;
        // A hidden button must also be disabled: this is how the operand list's three hidden
        // commands are checked, since they never appear in visibles.
        for (const QPushButton *b : fiche->findChildren<QPushButton *>()) {
            if (b->isVisible())
                visibles << b->objectName() + u'|' + b->text();
            else
                QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        }
        // The order of visibles follows findChildren, so an added or moved button changes this
        // comparison.
        QCOMPARE(visibles, boutons);
        // Only the installation-type list shows rates: the cell in row 1 (the second row), column
        // 1 (TVA) must be right-aligned; masking with AlignRight ignores the vertical alignment
        // bits.
        if (classe == QLatin1String("TFichePoseListe"))
            QCOMPARE(AlignementCellule(liste(*fiche), 1, 1) & Qt::AlignRight, int(Qt::AlignRight));
        // Closing frees the rows' code objects.
        QTest::mouseClick(bouton(*fiche, QStringLiteral("btnFermer")), Qt::LeftButton);
        // btnFermer hides the screen without destroying it, so the object count can be compared
        // here, inside the block.
        QVERIFY(!fiche->isVisible());
        QCOMPARE(NombreObjetsCode(), objetsAvant);
    }
}

// The operand list has no row here: its only visible command is Fermer, which needs no row.
void TestAdmin::listesVides_data()
{
    // boutons are clicked in list order and messages are expected in the same order, one message
    // per click.
    QTest::addColumn<QString>("classe");
    QTest::addColumn<QStringList>("boutons");
    QTest::addColumn<QStringList>("messages");

    // The category row clicks the three commands that need a selected row; Ajouter and Vérifier
    // les catégories are left out because they need none.
    QTest::newRow("catégories")
        << QStringLiteral("TFicheCategorieListe")
        << QStringList{QStringLiteral("btnDupliquer"), QStringLiteral("btnModifier"),
                       QStringLiteral("btnSupprimer")}
        << QStringList{
               QStringLiteral(
                   "Vous devez sélectionner une catégorie pour effectuer une duplication."),
               QStringLiteral(
                   "Vous devez sélectionner une catégorie pour effectuer une modification."),
               QStringLiteral(
                   "Vous devez sélectionner une catégorie pour effectuer une suppression.")};
    QTest::newRow("poses")
        << QStringLiteral("TFichePoseListe")
        << QStringList{QStringLiteral("btnCategorieModifier"),
                       QStringLiteral("btnCategorieSupprimer")}
        << QStringList{
               QStringLiteral("Vous devez sélectionner une pose pour effectuer une modification."),
               QStringLiteral("Vous devez sélectionner une pose pour effectuer une suppression.")};
    QTest::newRow("types de catégorie")
        << QStringLiteral("TFicheCategorieTypeListe")
        << QStringList{QStringLiteral("btnDupliquer"), QStringLiteral("btnModifier"),
                       QStringLiteral("btnSupprimer")}
        << QStringList{QStringLiteral("Vous devez sélectionner un type de catégorie pour effectuer "
                                      "une duplication."),
                       QStringLiteral("Vous devez sélectionner un type de catégorie pour effectuer "
                                      "une modification."),
                       QStringLiteral("Vous devez sélectionner un type de catégorie pour effectuer "
                                      "une suppression.")};
    QTest::newRow("poseurs")
        << QStringLiteral("TFichePoseurListe")
        << QStringList{QStringLiteral("btnCategorieSupprimer")}
        << QStringList{
               QStringLiteral("Vous devez sélectionner un poseur pour effectuer une suppression.")};
}

// An empty table: an empty list, nothing selected, and each command that needs a row says so and
// does nothing else (no editor, no question).
void TestAdmin::listesVides()
{
    QFETCH(QString, classe);
    QFETCH(QStringList, boutons);
    QFETCH(QStringList, messages);

    // No remplirCatalogue here: every table is empty, so each list has no row.
    CatalogueTemporaire catalogue;
    const std::unique_ptr<QDialog> fiche = creerListe(classe, catalogue.dm);
    fiche->show();
    QCOMPARE(NombreDeLignes(liste(*fiche)), 0);
    QCOMPARE(SelectionDeListe(liste(*fiche)), QString());
    // Each click shows its message and returns; any editor or question it opened would be left
    // unanswered and would change the messages or questions the scripted user holds.
    for (const QString &nom : boutons)
        cliquer(*fiche, nom);
    QCOMPARE(utilisateur.prendreMessages(), messages);
    // The screen stays open after all the refusals.
    QVERIFY(fiche->isVisible());
}

// restes holds four comma lists of identifiers: categories, constraints, tariffs, and the rows of
// the screen's own table.
void TestAdmin::suppression_data()
{
    QTest::addColumn<QString>("classe");
    QTest::addColumn<QString>("bouton");
    QTest::addColumn<QString>("ligne");
    QTest::addColumn<bool>("oui");
    QTest::addColumn<QString>("question"); // "": refused without a question
    QTest::addColumn<QString>("refus");
    QTest::addColumn<QString>("choisie"); // after the rebuild: the row that followed the deleted one
    // What remains: identifiers of categories, of constraints, of tariffs, of the screen's table.
    QTest::addColumn<QStringList>("restes");

    // The full sets before any deletion, used by the rows where nothing goes.
    const QString categories = QStringLiteral("10,11,12,13,14");
    const QString contraintes = QStringLiteral("100,101,102,103");
    const QString tarifs = QStringLiteral("1,2,3,4");
    // The question names the category by its type then its label ("Fenêtre PVC") and counts what
    // goes with it: constraints 100 to 102 and tariffs 1 to 3.
    const QString questionCategorie =
        QStringLiteral("Etes-vous sûr de vouloir supprimer cette catégorie : Fenêtre PVC ?\n\n"
                       "Ses 3 contraintes et ses 3 tarifs seront supprimés avec elle.");

    // Category 10: constraints 100 to 102, tariffs 1 to 3.
    QTest::newRow("une catégorie, ses contraintes et tous ses tarifs")
        << QStringLiteral("TFicheCategorieListe") << QStringLiteral("btnSupprimer")
        << QStringLiteral("Fenêtre PVC") << true << questionCategorie << QString()
        << QStringLiteral("orpheline")
        << QStringList{QStringLiteral("11,12,13,14"), QStringLiteral("103"), QStringLiteral("4"),
                       QStringLiteral("11,12,13,14")};
    // With Non, the selection stays on the row that was chosen and every table keeps its rows.
    QTest::newRow("la réponse Non ne supprime rien")
        << QStringLiteral("TFicheCategorieListe") << QStringLiteral("btnSupprimer")
        << QStringLiteral("Fenêtre PVC") << false << questionCategorie << QString()
        << QStringLiteral("Fenêtre PVC") << QStringList{categories, contraintes, tarifs, categories};
    // Installation type 1: tariffs 1, 2 and 4.
    QTest::newRow("une pose et ses tarifs")
        << QStringLiteral("TFichePoseListe") << QStringLiteral("btnCategorieSupprimer")
        << QStringLiteral("Pose en rénovation") << true
        << QStringLiteral("Etes-vous sûr de vouloir supprimer cette pose : Pose en rénovation ?\n\n"
                          "Ses 3 tarifs seront supprimés avec elle.")
        << QString() << QStringLiteral("Pose en neuf")
        << QStringList{categories, contraintes, QStringLiteral("3"), QStringLiteral("2,3")};
    // No category points to type 3, so it may go; the selection then moves to "Volet roulant", the
    // row that followed "Porte".
    QTest::newRow("un type sans catégorie")
        << QStringLiteral("TFicheCategorieTypeListe") << QStringLiteral("btnSupprimer")
        << QStringLiteral("Porte") << true
        << QStringLiteral("Etes-vous sûr de vouloir supprimer ce type de catégorie : Porte ?")
        << QString() << QStringLiteral("Volet roulant")
        << QStringList{categories, contraintes, tarifs, QStringLiteral("1,2")};
    // Categories 10 and 14 are of type 1: deleting it would leave them unreachable.
    QTest::newRow("un type qui a des catégories est gardé")
        << QStringLiteral("TFicheCategorieTypeListe") << QStringLiteral("btnSupprimer")
        << QStringLiteral("Fenêtre") << true << QString()
        << QStringLiteral("Impossible de supprimer ce type de catégorie : Fenêtre.\n2 catégories "
                          "en dépendent : supprimez-les ou changez leur type avant de le "
                          "supprimer.")
        << QStringLiteral("Fenêtre")
        << QStringList{categories, contraintes, tarifs, QStringLiteral("1,2,3")};
    // Installer 5: tariff 2.
    QTest::newRow("un poseur et son tarif")
        << QStringLiteral("TFichePoseurListe") << QStringLiteral("btnCategorieSupprimer")
        << QStringLiteral("P001") << true
        << QStringLiteral("Etes-vous sûr de vouloir supprimer ce poseur : P001 ?\n\nSon tarif "
                          "sera supprimé avec lui.")
        << QString() << QStringLiteral("P002")
        << QStringList{categories, contraintes, QStringLiteral("1,3,4"), QStringLiteral("6")};
}

// A deletion says what goes with the row and takes it all in one transaction, Non being the
// default answer; what would leave rows pointing to nothing is refused with the reason. Read
// from a second connection, as another workstation sees it.
void TestAdmin::suppression()
{
    // Each row: select the line, queue the answer if a question is expected, click, then compare
    // questions, messages, the catalogue and the rebuilt list.
    QFETCH(QString, classe);
    QFETCH(QString, bouton);
    QFETCH(QString, ligne);
    QFETCH(bool, oui);
    QFETCH(QString, question);
    QFETCH(QString, refus);
    QFETCH(QString, choisie);
    QFETCH(QStringList, restes);

    CatalogueTemporaire catalogue;
    remplirCatalogue(catalogue);
    const std::unique_ptr<QDialog> fiche = creerListe(classe, catalogue.dm);
    fiche->show();
    // Selects by the first cell's text, which must be unique in the list.
    CliquerLigne(liste(*fiche), ligne);
    // An answer is queued only when a question is expected; a refusal asks nothing, so there is
    // nothing to answer.
    if (!question.isEmpty())
        utilisateur.repondre(oui);
    cliquer(*fiche, bouton);

    const QStringList questions = question.isEmpty() ? QStringList() : QStringList{question};
    // The question is compared twice: once as asked, once among the questions whose default answer
    // is Non.
    QCOMPARE(utilisateur.questionsPosees(), questions);
    QCOMPARE(utilisateur.questionsNonParDefaut(), questions);
    QCOMPARE(utilisateur.prendreMessages(), refus.isEmpty() ? QStringList() : QStringList{refus});
    // Reads one identifier column from the second connection, joined with commas: after deleting
    // category 10, "SELECT IdCategorie FROM Categorie ORDER BY IdCategorie" gives "11,12,13,14".
    auto identifiants = [&](const QString &table, const QString &cle) {
        return catalogue
            .lignesAilleurs(QStringLiteral("SELECT ") + cle + QStringLiteral(" FROM ") + table +
                            QStringLiteral(" ORDER BY ") + cle)
            .join(u',');
    };
    // Maps each list class to its table and key for the fourth entry of restes.
    const QMap<QString, QPair<QString, QString>> tables = {
        {QStringLiteral("TFicheCategorieListe"),
         {QStringLiteral("Categorie"), QStringLiteral("IdCategorie")}},
        {QStringLiteral("TFichePoseListe"), {QStringLiteral("Pose"), QStringLiteral("IdPose")}},
        {QStringLiteral("TFicheCategorieTypeListe"),
         {QStringLiteral("CategorieType"), QStringLiteral("IdCategorieType")}},
        {QStringLiteral("TFichePoseurListe"),
         {QStringLiteral("Poseur"), QStringLiteral("IdPoseur")}}};
    // The first three entries are read for every row whatever the screen, so a deletion that
    // touched another table shows here.
    const QStringList vus = {
        identifiants(QStringLiteral("Categorie"), QStringLiteral("IdCategorie")),
        identifiants(QStringLiteral("CategorieContrainte"),
                     QStringLiteral("IdCategorieContrainte")),
        identifiants(QStringLiteral("Tarif"), QStringLiteral("IdTarif")),
        identifiants(tables.value(classe).first, tables.value(classe).second)};
    QCOMPARE(vus, restes);
    // The list is built again from the catalogue.
    bool presente = false;
    // The row is looked for by its first cell; it must be gone only after a confirmed deletion
    // that was not refused.
    for (int i = 0; i < NombreDeLignes(liste(*fiche)); ++i)
        presente = presente || TexteCellule(liste(*fiche), i, 0) == ligne;
    // Present when the answer was Non or the deletion was refused.
    QCOMPARE(presente, !oui || !refus.isEmpty());
    // After a deletion the selection goes to the row that followed the deleted one.
    QCOMPARE(SelectionDeListe(liste(*fiche)), choisie);
}

// An installer the host's configuration lists comes back at the next start: the question says
// so before he is deleted.
void TestAdmin::suppressionDUnPoseurDeLaConfiguration()
{
    // Only the question is checked here: with the answer Non, nothing is deleted.
    CatalogueTemporaire catalogue;
    remplirCatalogue(catalogue);
    // The file is written in the catalogue's directory, so it goes with the temporary catalogue.
    const QString configuration = catalogue.dossier() + QStringLiteral("config.ini");
    QFile fichier(configuration);
    QVERIFY(fichier.open(QIODevice::WriteOnly));
    // A section Poseur with Nb=1 and one section Poseur0 whose Code is P002, lines ended by CRLF.
    fichier.write("[Poseur]\r\nNb=1\r\n[Poseur0]\r\nCode=P002\r\nNom=Atelier Garnier\r\n");
    fichier.close();
    TFichePoseurListe fiche(catalogue.dm);
    // Set before the deletion so the list can compare the selected code with the installers the
    // file names.
    fiche.SetFichierConfiguration(configuration);
    fiche.show();
    CliquerLigne(*fiche.ui->lvListe, QStringLiteral("P002"));
    // Non: the test checks the wording only, and the installer stays.
    utilisateur.repondre(false);
    QTest::mouseClick(fiche.ui->btnCategorieSupprimer, Qt::LeftButton);
    QCOMPARE(utilisateur.questionsPosees(),
             QStringList{QStringLiteral(
                 "Etes-vous sûr de vouloir supprimer ce poseur : P002 ?\n\nCe poseur figure dans "
                 "la configuration du logiciel de devis : il sera recréé au prochain démarrage, "
                 "sans ses tarifs.")});
}

// Another instance deleted the category meanwhile: the failure is said, its constraints and
// tariffs are deleted all the same and the list shows the catalogue as it is.
void TestAdmin::suppressionDUneCategorieDejaPartie()
{
    // The list is built and the row selected before the other instance deletes the category, so
    // the screen still shows it.
    CatalogueTemporaire catalogue;
    remplirCatalogue(catalogue);
    TFicheCategorieListe fiche(catalogue.dm);
    fiche.show();
    CliquerLigne(*fiche.ui->lvListe, QStringLiteral("Fenêtre PVC"));
    // Only the category row goes; its constraints and tariffs stay until the deletion below.
    catalogue.executer(QStringLiteral("DELETE FROM Categorie WHERE IdCategorie = 10"));
    // The confirmation is still asked, since the screen does not know the row is gone.
    utilisateur.repondre(true);
    QTest::mouseClick(fiche.ui->btnSupprimer, Qt::LeftButton);

    // The message carries the category's identifier in brackets.
    QCOMPARE(utilisateur.prendreMessages(),
             QStringList{QStringLiteral("La suppression de la catégorie (10) n'a pas réussi.")});
    QCOMPARE(catalogue.lignes(QStringLiteral("SELECT IdCategorieContrainte FROM "
                                             "CategorieContrainte WHERE IdCategorie = 10")),
             QStringList());
    QCOMPARE(catalogue.lignes(QStringLiteral("SELECT IdTarif FROM Tarif WHERE IdCategorie = 10")),
             QStringList());
    // The list is rebuilt from the catalogue: categories 11 to 14 remain, four rows.
    QCOMPARE(NombreDeLignes(*fiche.ui->lvListe), 4);
}

void TestAdmin::editeurAnnuleReconstruitLaListe_data()
{
    // ajout is run from the second connection while the editor is open; nouvelle is the caption
    // its row gets; choisie is the selection expected after the rebuild.
    QTest::addColumn<QString>("classe");
    QTest::addColumn<QString>("bouton");
    QTest::addColumn<QString>("editeur");
    QTest::addColumn<QString>("ligne");
    QTest::addColumn<QString>("ajout"); // what another instance adds while the editor is open
    QTest::addColumn<QString>("nouvelle");
    QTest::addColumn<QString>("choisie");

    // The inserted category has no identifier: the engine gives one; its caption joins its type's
    // label, "Volet roulant", and its own.
    QTest::newRow("catégories")
        << QStringLiteral("TFicheCategorieListe") << QStringLiteral("btnModifier")
        << QStringLiteral("TFicheCategorie") << QStringLiteral("sans type")
        << QStringLiteral("INSERT INTO Categorie (Libelle, IdCategorieType) VALUES ('ajoutée', 2)")
        << QStringLiteral("Volet roulant ajoutée") << QStringLiteral("sans type");
    // The installation type is given VAT 1, which the host lists, so the row shows like the
    // others.
    QTest::newRow("poses")
        << QStringLiteral("TFichePoseListe") << QStringLiteral("btnCategorieModifier")
        << QStringLiteral("TFichePose") << QStringLiteral("Pose en neuf")
        << QStringLiteral("INSERT INTO Pose (Libelle, TypeTva) VALUES ('Ajoutée', 1)")
        << QStringLiteral("Ajoutée") << QStringLiteral("Pose en neuf");
    // A copy cancelled: the other workstation's new row is not taken for it.
    QTest::newRow("types, copie annulée")
        << QStringLiteral("TFicheCategorieTypeListe") << QStringLiteral("btnDupliquer")
        << QStringLiteral("TFicheCategorieType") << QStringLiteral("Porte")
        << QStringLiteral("INSERT INTO CategorieType (Libelle) VALUES ('Ajouté')")
        << QStringLiteral("Ajouté") << QStringLiteral("Porte");
}

// Whatever the editor's result, the list is built again from the catalogue when it closes, and
// the selection stays on the row the editor was opened on.
void TestAdmin::editeurAnnuleReconstruitLaListe()
{
    // Each row counts the list's rows, opens the editor on one row, lets another instance add a
    // row, then closes the editor with Fermer.
    QFETCH(QString, classe);
    QFETCH(QString, bouton);
    QFETCH(QString, editeur);
    QFETCH(QString, ligne);
    QFETCH(QString, ajout);
    QFETCH(QString, nouvelle);
    QFETCH(QString, choisie);

    CatalogueTemporaire catalogue;
    remplirCatalogue(catalogue);
    const std::unique_ptr<QDialog> fiche = creerListe(classe, catalogue.dm);
    fiche->show();
    // Counted before the editor opens, so that one more row after it closes shows the list was
    // read again.
    const int rangees = NombreDeLignes(liste(*fiche));
    CliquerLigne(liste(*fiche), ligne);
    // The handler runs while the editor is shown: the insertion happens during its modal run, then
    // Fermer makes the editor's result Rejected.
    utilisateur.piloterDialogue(editeur, [&](QDialog &dialogue) {
        dialogue.show();
        catalogue.executer(ajout);
        cliquer(dialogue, QStringLiteral("btnFermer"));
        return dialogue.result();
    });
    // The click opens the editor modally; the handler above answers it before the click returns.
    cliquer(*fiche, bouton);
    // One more row, although the editor was cancelled.
    QCOMPARE(NombreDeLignes(liste(*fiche)), rangees + 1);
    // Joining all rows with ';' lets contains find the new caption after its identifier's '|',
    // whatever that identifier is.
    QVERIFY(LignesDeListe(liste(*fiche)).join(u';').contains(u'|' + nouvelle));
    QCOMPARE(SelectionDeListe(liste(*fiche)), choisie);
}

// A category is saved only with a category type: "<Aucun type de catégorie>", proposed for a new
// one, is refused with or without a label, since such a category is never offered in a quote. A
// type alone, without label, is enough.
void TestAdmin::categorieSansTypeNiLibelle()
{
    // The handler tries three times: nothing typed (refused), a label without type (refused, focus
    // on the type), then a type without label (accepted).
    CatalogueTemporaire catalogue;
    remplirCatalogue(catalogue);
    // No SetIdCategorie: the editor works on a new category.
    TFicheCategorie fiche(catalogue.dm);
    QString typePropose;
    QString affichee = QStringLiteral("?");
    QStringList messages;
    QString focus;
    // The handler reads the proposal first, before anything is changed.
    utilisateur.piloterDialogue(QStringLiteral("TFicheCategorie"), [&](QDialog &dialogue) {
        dialogue.show();
        typePropose = fiche.ui->cmbCategorieType->currentText();
        affichee = fiche.ui->lblCategorieAffichee->text();
        QTest::mouseClick(fiche.ui->btnValider, Qt::LeftButton);
        saisir(fiche.ui->edtCategorieLibelle, QStringLiteral("coulissant"));
        QTest::mouseClick(fiche.ui->btnValider, Qt::LeftButton);
        messages = utilisateur.prendreMessages();
        focus = fiche.focusWidget() ? fiche.focusWidget()->objectName() : QString();
        // The label is emptied again, so the accepted category shows that a type alone is enough.
        saisir(fiche.ui->edtCategorieLibelle, QString());
        choisir(fiche.ui->cmbCategorieType, QStringLiteral("Porte"));
        QTest::mouseClick(fiche.ui->btnValider, Qt::LeftButton);
        return dialogue.result();
    });
    // ExecuterModal runs the editor; the handler registered for TFicheCategorie answers it.
    QCOMPARE(ExecuterModal(fiche), int(QDialog::Accepted));
    QCOMPARE(typePropose, QStringLiteral("<Aucun type de catégorie>"));
    QCOMPARE(affichee, QString());
    QCOMPARE(messages,
             (QStringList{QStringLiteral("Veuillez choisir un type de catégorie ou renseigner le "
                                         "libellé."),
                          QStringLiteral("Veuillez choisir un type de catégorie : une catégorie "
                                         "sans type n'est jamais proposée dans les devis.")}));
    QCOMPARE(focus, QStringLiteral("cmbCategorieType"));
    // The new category takes 15, the next identifier after 14.
    QCOMPARE(fiche.GetIdCategorie(), QStringLiteral("15"));
    // Stored with an empty label and type 3, "Porte".
    QCOMPARE(
        catalogue.lignes(QStringLiteral(
            "SELECT IdCategorie, Libelle, IdCategorieType FROM Categorie WHERE IdCategorie > 14")),
        QStringList{QStringLiteral("15||3")});
}

// Category 12's type is gone: it shows as unknown, never replaced behind the user's back, and the
// category is saved only once the user has chosen an existing type.
void TestAdmin::categorieDontLeTypeEstParti()
{
    // Category 12 points to type 99, which no row of CategorieType holds.
    CatalogueTemporaire catalogue;
    remplirCatalogue(catalogue);
    TFicheCategorieListe liste(catalogue.dm);
    liste.show();
    CliquerLigne(*liste.ui->lvListe, QStringLiteral("orpheline"));
    QString type;
    QString affichee;
    QStringList messages;
    bool resteOuverte = false;
    // The first Valider, with the label changed but the type still unknown, must be refused and
    // leave the dialog open; the second, after choosing "Porte", saves.
    utilisateur.piloterDialogue(QStringLiteral("TFicheCategorie"), [&](QDialog &dialogue) {
        auto &f = static_cast<TFicheCategorie &>(dialogue);
        dialogue.show();
        type = f.ui->cmbCategorieType->currentText();
        affichee = f.ui->lblCategorieAffichee->text();
        saisir(f.ui->edtCategorieLibelle, QStringLiteral("renommée"));
        QTest::mouseClick(f.ui->btnValider, Qt::LeftButton);
        messages = utilisateur.prendreMessages();
        resteOuverte = dialogue.isVisible();
        choisir(f.ui->cmbCategorieType, QStringLiteral("Porte"));
        QTest::mouseClick(f.ui->btnValider, Qt::LeftButton);
        return dialogue.result();
    });
    QTest::mouseClick(liste.ui->btnModifier, Qt::LeftButton);
    // The missing type is shown with its number, not replaced by another type.
    QCOMPARE(type, QStringLiteral("<Type inconnu (99)>"));
    QCOMPARE(affichee, QStringLiteral("orpheline"));
    QCOMPARE(messages, QStringList{QStringLiteral("Le type de cette catégorie n'existe plus : "
                                                  "veuillez choisir un type de catégorie.")});
    QVERIFY(resteOuverte);
    // The label and the chosen type are written together: "renommée" with type 3.
    QCOMPARE(catalogue.valeur(QStringLiteral(
                 "SELECT Libelle || '|' || IdCategorieType FROM Categorie WHERE IdCategorie = 12")),
             QStringLiteral("renommée|3"));
    // The rebuilt list shows the new caption, type label first.
    QVERIFY(LignesDeListe(*liste.ui->lvListe).contains(QStringLiteral("12|Porte renommée")));
}

// Labels and codes holding apostrophes are stored and shown as typed.
void TestAdmin::apostrophesStockeesTellesQuelles()
{
    // Each text holds apostrophes, the character that quotes SQL strings.
    CatalogueTemporaire catalogue;
    remplirCatalogue(catalogue);
    const QString libelle = QStringLiteral("Porte d'entrée l'été");
    const QString valeur = QStringLiteral("1000");

    TFicheCategorieListe categories(catalogue.dm);
    categories.show();
    // Registered before the category handler: the category editor's Ajouter opens the constraint
    // dialog, which this handler answers with Hauteur, ">" and 1000.
    utilisateur.piloterDialogue(QStringLiteral("TFicheContrainte"),
                                contrainte(QStringLiteral("Hauteur"), QStringLiteral(">"), valeur));
    utilisateur.piloterDialogue(QStringLiteral("TFicheCategorie"), [&](QDialog &dialogue) {
        auto &f = static_cast<TFicheCategorie &>(dialogue);
        dialogue.show();
        choisir(f.ui->cmbCategorieType, QStringLiteral("Porte"));
        saisir(f.ui->edtCategorieLibelle, libelle);
        QTest::mouseClick(f.ui->btnContraintesAjouter, Qt::LeftButton);
        QTest::mouseClick(f.ui->btnValider, Qt::LeftButton);
        return dialogue.result();
    });
    // Ajouter on the list opens a new category editor, answered by the handler above.
    QTest::mouseClick(categories.ui->btnAjouter, Qt::LeftButton);
    // The new category is 15, the next identifier after 14.
    QCOMPARE(
        catalogue.valeur(QStringLiteral("SELECT Libelle FROM Categorie WHERE IdCategorie = 15")),
        libelle);
    // Hauteur is operand 2.
    QCOMPARE(catalogue.lignes(QStringLiteral("SELECT IdOperande, Operateur, Valeur FROM "
                                             "CategorieContrainte WHERE IdCategorie = 15")),
             QStringList{QStringLiteral("2|>|1000")});
    QVERIFY(LignesDeListe(*categories.ui->lvListe).contains(u"15|Porte " + libelle));

    const QString type = QStringLiteral("Volet d'été l'hiver");
    // A new category type: it takes identifier 4, after types 1 to 3.
    TFicheCategorieType editeurType(catalogue.dm);
    utilisateur.piloterDialogue(QStringLiteral("TFicheCategorieType"), [&](QDialog &dialogue) {
        dialogue.show();
        saisir(editeurType.ui->edtLibelle, type);
        saisir(editeurType.ui->edtMotsClefs, QStringLiteral("l'un d'eux"));
        QTest::mouseClick(editeurType.ui->btnValider, Qt::LeftButton);
        return dialogue.result();
    });
    QCOMPARE(ExecuterModal(editeurType), int(QDialog::Accepted));
    QCOMPARE(catalogue.lignes(QStringLiteral("SELECT Libelle, MotsClefs FROM CategorieType WHERE "
                                             "IdCategorieType = 4")),
             QStringList{type + QStringLiteral("|l'un d'eux")});

    // A new installation type: identifier 4, after 1 to 3.
    TFichePose editeurPose(catalogue.dm);
    utilisateur.piloterDialogue(QStringLiteral("TFichePose"), [&](QDialog &dialogue) {
        dialogue.show();
        saisir(editeurPose.ui->edtLibelle, QStringLiteral("Pose d'un volet l'été"));
        saisir(editeurPose.ui->edtCodeExport, QStringLiteral("D'E"));
        QTest::mouseClick(editeurPose.ui->btnValider, Qt::LeftButton);
        return dialogue.result();
    });
    QCOMPARE(ExecuterModal(editeurPose), int(QDialog::Accepted));
    QCOMPARE(
        catalogue.lignes(QStringLiteral("SELECT Libelle, CodeExport FROM Pose WHERE IdPose = 4")),
        QStringList{QStringLiteral("Pose d'un volet l'été|D'E")});
}

// A duplicate shows the source's label with " - copie" and copies of its constraints, and is
// stored as a new category with three new constraint rows; the source keeps its own.
void TestAdmin::duplicationDUneCategorie()
{
    CatalogueTemporaire catalogue;
    remplirCatalogue(catalogue);
    // Counted before the list exists; compared after the block, once the list and its rows are
    // destroyed.
    const int objetsAvant = NombreObjetsCode();
    {
        TFicheCategorieListe liste(catalogue.dm);
        liste.show();
        CliquerLigne(*liste.ui->lvListe, QStringLiteral("Fenêtre PVC"));
        QString libelle;
        QString affichee;
        QStringList contraintes;
        // The handler reads the editor before validating, so it sees what duplication proposes.
        utilisateur.piloterDialogue(QStringLiteral("TFicheCategorie"), [&](QDialog &dialogue) {
            auto &f = static_cast<TFicheCategorie &>(dialogue);
            dialogue.show();
            libelle = f.ui->edtCategorieLibelle->text();
            affichee = f.ui->lblCategorieAffichee->text();
            contraintes = LignesDeListe(*f.ui->lvContraintes);
            QTest::mouseClick(f.ui->btnValider, Qt::LeftButton);
            return dialogue.result();
        });
        // Dupliquer opens the editor on the selected category, which the handler above answers.
        QTest::mouseClick(liste.ui->btnDupliquer, Qt::LeftButton);
        QCOMPARE(libelle, QStringLiteral("PVC - copie"));
        QCOMPARE(affichee, QStringLiteral("Fenêtre PVC - copie"));
        // Sorted by operand; none carries a stored constraint's identifier.
        QCOMPARE(contraintes, (QStringList{QStringLiteral("|Hauteur|2|<|1800"),
                                           QStringLiteral("|Largeur|3|<=|1200"),
                                           QStringLiteral("|Nombre de vantaux|4|=|2")}));
        // The copies are stored as 104 to 106 in the order the editor shows them (by operand),
        // with category 15, while 100 to 103 keep their rows.
        QCOMPARE(catalogue.lignes(sqlContraintes),
                 (QStringList{QStringLiteral("100|10|4|=|2"), QStringLiteral("101|10|2|<|1800"),
                              QStringLiteral("102|10|3|<=|1200"), QStringLiteral("103|11|3|>|1800"),
                              QStringLiteral("104|15|2|<|1800"), QStringLiteral("105|15|3|<=|1200"),
                              QStringLiteral("106|15|4|=|2")}));
        // The copy keeps the source's type, 1.
        QCOMPARE(
            catalogue.lignes(QStringLiteral("SELECT IdCategorie, Libelle, IdCategorieType FROM "
                                            "Categorie WHERE IdCategorie IN (10, 15)")),
            (QStringList{QStringLiteral("10|PVC|1"), QStringLiteral("15|PVC - copie|1")}));
        // Without tariffs.
        QCOMPARE(
            catalogue.valeur(QStringLiteral("SELECT count(*) FROM Tarif WHERE IdCategorie = 15")),
            QStringLiteral("0"));
        // The rebuilt list holds the copy's row, type label first.
        QVERIFY(
            LignesDeListe(*liste.ui->lvListe).contains(QStringLiteral("15|Fenêtre PVC - copie")));
    }
    QCOMPARE(NombreObjetsCode(), objetsAvant);
}

void TestAdmin::contrainteRetireePuisAnnuleeOuValidee_data()
{
    // valider picks the button that closes the editor: Valider writes the removal, Fermer drops
    // it.
    QTest::addColumn<bool>("valider");
    QTest::addColumn<QStringList>("restes");

    // The removal only leaves the editor's list; closing without Valider keeps constraint 101 in
    // the catalogue.
    QTest::newRow("annulé : la contrainte reste")
        << false
        << QStringList{QStringLiteral("100"), QStringLiteral("101"), QStringLiteral("102")};
    QTest::newRow("validé : la contrainte est supprimée")
        << true << QStringList{QStringLiteral("100"), QStringLiteral("102")};
}

void TestAdmin::contrainteRetireePuisAnnuleeOuValidee()
{
    QFETCH(bool, valider);
    QFETCH(QStringList, restes);

    // Category 10 has three constraints; the one on Hauteur is 101.
    CatalogueTemporaire catalogue;
    remplirCatalogue(catalogue);
    TFicheCategorie fiche(catalogue.dm);
    fiche.SetIdCategorie(QStringLiteral("10"));
    QStringList avant;
    QStringList apres;
    // Answers yes to the removal question the Supprimer click asks.
    utilisateur.repondre(true);
    utilisateur.piloterDialogue(QStringLiteral("TFicheCategorie"), [&](QDialog &dialogue) {
        dialogue.show();
        avant = LignesDeListe(*fiche.ui->lvContraintes);
        CliquerLigne(*fiche.ui->lvContraintes, QStringLiteral("Hauteur"));
        QTest::mouseClick(fiche.ui->btnContraintesSupprimer, Qt::LeftButton);
        apres = LignesDeListe(*fiche.ui->lvContraintes);
        // The removal is shown (apres) either way; only Valider writes it.
        QTest::mouseClick(valider ? fiche.ui->btnValider : fiche.ui->btnFermer, Qt::LeftButton);
        return dialogue.result();
    });
    // The result is not checked: what matters is what the catalogue keeps.
    ExecuterModal(fiche);
    QCOMPARE(utilisateur.questionsPosees(),
             QStringList{QStringLiteral(
                 "Etes-vous sûr de vouloir supprimer cette contrainte : Hauteur ?")});
    // Stored constraints carry their identifiers.
    QCOMPARE(avant, (QStringList{QStringLiteral("101|Hauteur|2|<|1800"),
                                 QStringLiteral("102|Largeur|3|<=|1200"),
                                 QStringLiteral("100|Nombre de vantaux|4|=|2")}));
    QCOMPARE(apres, (QStringList{QStringLiteral("102|Largeur|3|<=|1200"),
                                 QStringLiteral("100|Nombre de vantaux|4|=|2")}));
    // Only category 10's constraints are read, ordered by identifier.
    QCOMPARE(
        catalogue.lignes(QStringLiteral("SELECT IdCategorieContrainte FROM CategorieContrainte "
                                        "WHERE IdCategorie = 10 ORDER BY 1")),
        restes);
}

// The constraint dialog proposes the first operand, "<" and "0" for a new constraint, shows a
// constraint's own values when it is modified, and refuses an empty value; a value need not be a
// number. The constraint commands need a selected row.
void TestAdmin::ajoutEtModificationDeContraintes()
{
    // Two constraint handlers are registered: the first answers the dialog that Ajouter opens, the
    // second the one that Modifier opens, as reprise holding the values the first stored shows.
    CatalogueTemporaire catalogue;
    remplirCatalogue(catalogue);
    TFicheCategorie fiche(catalogue.dm);
    QStringList proposition;
    QStringList reprise;
    QStringList messagesDialogue;
    QStringList operateurs;
    QStringList contraintes;
    QStringList messagesSelection;
    QStringList refus;
    QString focus;
    utilisateur.piloterDialogue(QStringLiteral("TFicheContrainte"), [&](QDialog &dialogue) {
        auto &f = static_cast<TFicheContrainte &>(dialogue);
        dialogue.show();
        // The proposal of a new constraint, read before any change.
        proposition = QStringList{f.ui->cmbOperande->currentText(),
                                  f.ui->cmbOperateur->currentText(), f.ui->edtValeur->text()};
        // All operators, in the combo's order.
        for (int i = 0; i < f.ui->cmbOperateur->count(); ++i)
            operateurs << f.ui->cmbOperateur->itemText(i);
        choisir(f.ui->cmbOperande, QStringLiteral("Largeur"));
        choisir(f.ui->cmbOperateur, QStringLiteral(">="));
        // Pricing reads whole millimetres: what it could not read is refused here, a limit
        // beyond what it counts (read 0, the category never offered) as well.
        for (const QString &illisible : {QStringLiteral("abc"), QStringLiteral("1 200"),
                                         QStringLiteral("12,5"), QStringLiteral("9999999999")}) {
            saisir(f.ui->edtValeur, illisible);
            QTest::mouseClick(f.ui->btnValider, Qt::LeftButton);
        }
        refus = utilisateur.prendreMessages();
        focus = f.focusWidget() ? f.focusWidget()->objectName() : QString();
        // Spaces around and a leading zero are accepted; the stored value is 1200, as reprise
        // shows.
        saisir(f.ui->edtValeur, QStringLiteral(" 01200 "));
        QTest::mouseClick(f.ui->btnValider, Qt::LeftButton);
        return dialogue.result();
    });
    // The second dialog opens on the constraint just added, then takes 900 after an empty value is
    // refused.
    utilisateur.piloterDialogue(QStringLiteral("TFicheContrainte"), [&](QDialog &dialogue) {
        auto &f = static_cast<TFicheContrainte &>(dialogue);
        dialogue.show();
        reprise = QStringList{f.ui->cmbOperande->currentText(), f.ui->cmbOperateur->currentText(),
                              f.ui->edtValeur->text()};
        saisir(f.ui->edtValeur, QString());
        QTest::mouseClick(f.ui->btnValider, Qt::LeftButton);
        messagesDialogue = utilisateur.prendreMessages();
        saisir(f.ui->edtValeur, QStringLiteral("900"));
        QTest::mouseClick(f.ui->btnValider, Qt::LeftButton);
        return dialogue.result();
    });
    // The category handler clicks the constraint commands before any constraint exists, to get the
    // two selection messages, then builds the category.
    utilisateur.piloterDialogue(QStringLiteral("TFicheCategorie"), [&](QDialog &dialogue) {
        dialogue.show();
        // btnModifier is the constraint command; nothing is selected yet.
        QTest::mouseClick(fiche.ui->btnModifier, Qt::LeftButton);
        QTest::mouseClick(fiche.ui->btnContraintesSupprimer, Qt::LeftButton);
        messagesSelection = utilisateur.prendreMessages();
        choisir(fiche.ui->cmbCategorieType, QStringLiteral("Fenêtre"));
        saisir(fiche.ui->edtCategorieLibelle, QStringLiteral("coulissant"));
        // Opens the first constraint dialog.
        QTest::mouseClick(fiche.ui->btnContraintesAjouter, Qt::LeftButton);
        // Selects the new constraint by its operand caption, so that Modifier opens the second
        // dialog on it.
        CliquerLigne(*fiche.ui->lvContraintes, QStringLiteral("Largeur"));
        QTest::mouseClick(fiche.ui->btnModifier, Qt::LeftButton);
        // The new constraint has no stored identifier yet: its line starts with '|'.
        contraintes = LignesDeListe(*fiche.ui->lvContraintes);
        QTest::mouseClick(fiche.ui->btnValider, Qt::LeftButton);
        return dialogue.result();
    });
    QCOMPARE(ExecuterModal(fiche), int(QDialog::Accepted));
    QCOMPARE(messagesSelection,
             (QStringList{
                 QStringLiteral(
                     "Vous devez sélectionner une contrainte pour effectuer une modification."),
                 QStringLiteral(
                     "Vous devez sélectionner une contrainte pour effectuer une suppression.")}));
    QCOMPARE(proposition,
             (QStringList{QStringLiteral("Hauteur"), QStringLiteral("<"), QStringLiteral("0")}));
    QCOMPARE(operateurs,
             (QStringList{QStringLiteral("<"), QStringLiteral("<="), QStringLiteral("="),
                          QStringLiteral(">"), QStringLiteral(">=")}));
    // Appended to each refusal message.
    const QString attendu = QStringLiteral(
        " Attendu : un nombre entier positif ou nul, en millimètres ou en vantaux (1200).");
    // 9999999999 is beyond 2147483647, the largest signed 32-bit integer, so it is refused as too
    // large rather than as not a number.
    QCOMPARE(refus,
             (QStringList{QStringLiteral("Veuillez corriger la valeur.\n« abc » n'est pas un "
                                         "nombre.") +
                              attendu,
                          QStringLiteral("Veuillez corriger la valeur.\n« 1 200 » n'est pas un "
                                         "nombre.") +
                              attendu,
                          QStringLiteral("Veuillez corriger la valeur.\n« 12,5 » n'est pas un "
                                         "nombre entier.") +
                              attendu,
                          QStringLiteral("Veuillez corriger la valeur.\n« 9999999999 » est trop "
                                         "grand (au plus 2147483647).") +
                              attendu}));
    // The focus goes back to the value after a refusal.
    QCOMPARE(focus, QStringLiteral("edtValeur"));
    // Kept as pricing reads it.
    QCOMPARE(reprise,
             (QStringList{QStringLiteral("Largeur"), QStringLiteral(">="), QStringLiteral("1200")}));
    QCOMPARE(messagesDialogue, QStringList{QStringLiteral("Veuillez renseigner une valeur")});
    QCOMPARE(contraintes, QStringList{QStringLiteral("|Largeur|3|>=|900")});
    // Written once the category is validated: constraint 104 of category 15, operand 3 (Largeur),
    // ">=" and 900.
    QCOMPARE(catalogue.lignes(sqlContraintes).last(), QStringLiteral("104|15|3|>=|900"));
    QCOMPARE(catalogue.valeur(QStringLiteral(
                 "SELECT Libelle || '|' || IdCategorieType FROM Categorie WHERE IdCategorie = 15")),
             QStringLiteral("coulissant|1"));
}

// A constraint on an operand that is gone shows an empty caption; opened in the dialog it has no
// operand, and "Valider" asks for one.
void TestAdmin::contrainteDontLOperandeEstParti()
{
    CatalogueTemporaire catalogue;
    remplirCatalogue(catalogue);
    // Category 13 gets a constraint on operand 9, which no operand row holds.
    catalogue.executer(QStringLiteral("INSERT INTO CategorieContrainte (IdCategorieContrainte, "
                                      "IdCategorie, IdOperande, Operateur, Valeur) VALUES (110, "
                                      "13, 9, '>', '5')"));
    TFicheCategorie fiche(catalogue.dm);
    fiche.SetIdCategorie(QStringLiteral("13"));
    QStringList avant;
    // Set by the handler; -1 means the combo had no selection.
    int operande = 0;
    QStringList messages;
    QStringList apres;
    utilisateur.piloterDialogue(QStringLiteral("TFicheContrainte"), [&](QDialog &dialogue) {
        auto &f = static_cast<TFicheContrainte &>(dialogue);
        dialogue.show();
        // The constraint's operand is not in the combo, so nothing is selected.
        operande = f.ui->cmbOperande->currentIndex();
        // Valider without operand is refused and the dialog stays open.
        QTest::mouseClick(f.ui->btnValider, Qt::LeftButton);
        messages = utilisateur.prendreMessages();
        choisir(f.ui->cmbOperande, QStringLiteral("Hauteur"));
        QTest::mouseClick(f.ui->btnValider, Qt::LeftButton);
        return dialogue.result();
    });
    utilisateur.piloterDialogue(QStringLiteral("TFicheCategorie"), [&](QDialog &dialogue) {
        dialogue.show();
        avant = LignesDeListe(*fiche.ui->lvContraintes);
        // The constraint shows an empty operand caption, so an empty text selects it.
        CliquerLigne(*fiche.ui->lvContraintes, QString());
        QTest::mouseClick(fiche.ui->btnModifier, Qt::LeftButton);
        apres = LignesDeListe(*fiche.ui->lvContraintes);
        // Category 13's type is -1: a type must be chosen before the category can be saved.
        choisir(fiche.ui->cmbCategorieType, QStringLiteral("Porte"));
        QTest::mouseClick(fiche.ui->btnValider, Qt::LeftButton);
        return dialogue.result();
    });
    QCOMPARE(ExecuterModal(fiche), int(QDialog::Accepted));
    QCOMPARE(avant, QStringList{QStringLiteral("110||9|>|5")});
    QCOMPARE(operande, -1);
    QCOMPARE(messages, QStringList{QStringLiteral("Veuillez sélectionner une opérande")});
    QCOMPARE(apres, QStringList{QStringLiteral("110|Hauteur|2|>|5")});
    // The constraint keeps its identifier, 110, and now points to operand 2.
    QCOMPARE(catalogue.lignes(sqlContraintes).last(), QStringLiteral("110|13|2|>|5"));
}

void TestAdmin::categorieEnregistreeToutOuRien_data()
{
    // An empty identifier makes the editor work on a new category; "10" opens an existing one.
    QTest::addColumn<QString>("idCategorie");
    QTest::newRow("nouvelle catégorie") << QString();
    QTest::newRow("catégorie existante") << QStringLiteral("10");
}

// The engine refuses a constraint half way: the error box shows its text, the editor stays open
// with what the user typed, and the catalogue is as it was (no category with part of its
// constraints, no removed constraint gone, no label changed).
void TestAdmin::categorieEnregistreeToutOuRien()
{
    // The failure comes on the second new constraint, after the first insert and, for category 10,
    // after the removal of 101: the test shows that all of it is undone.
    QFETCH(QString, idCategorie);

    CatalogueTemporaire catalogue;
    remplirCatalogue(catalogue);
    // Makes the catalogue fail any INSERT into CategorieContrainte whose value is '999', with the
    // text "panne du moteur".
    catalogue.refuser(QStringLiteral("INSERT"), QStringLiteral("CategorieContrainte"),
                      QStringLiteral("NEW.Valeur = '999'"), QStringLiteral("panne du moteur"));
    // Snapshots taken before the editor opens, compared after it closes.
    const QStringList categoriesAvant =
        catalogue.lignes(QStringLiteral("SELECT * FROM Categorie ORDER BY IdCategorie"));
    const QStringList contraintesAvant = catalogue.lignes(sqlContraintes);

    TFicheCategorie fiche(catalogue.dm);
    fiche.SetIdCategorie(idCategorie);
    QStringList erreurs;
    bool resteOuverte = false;
    QString libelle;
    // Only the existing category has a stored constraint to remove, which asks a question.
    if (!idCategorie.isEmpty())
        utilisateur.repondre(true); // removing a stored constraint
    // The two constraint handlers answer the two Ajouter clicks in order: 1000 is accepted by the
    // catalogue, 999 is refused.
    utilisateur.piloterDialogue(
        QStringLiteral("TFicheContrainte"),
        contrainte(QStringLiteral("Hauteur"), QStringLiteral(">"), QStringLiteral("1000")));
    utilisateur.piloterDialogue(
        QStringLiteral("TFicheContrainte"),
        contrainte(QStringLiteral("Largeur"), QStringLiteral("<"), QStringLiteral("999")));
    utilisateur.piloterDialogue(QStringLiteral("TFicheCategorie"), [&](QDialog &dialogue) {
        dialogue.show();
        saisir(fiche.ui->edtCategorieLibelle, QStringLiteral("changée"));
        choisir(fiche.ui->cmbCategorieType, QStringLiteral("Porte"));
        if (!idCategorie.isEmpty()) {
            CliquerLigne(*fiche.ui->lvContraintes, QStringLiteral("Hauteur"));
            QTest::mouseClick(fiche.ui->btnContraintesSupprimer, Qt::LeftButton);
        }
        QTest::mouseClick(fiche.ui->btnContraintesAjouter, Qt::LeftButton);
        QTest::mouseClick(fiche.ui->btnContraintesAjouter, Qt::LeftButton);
        QTest::mouseClick(fiche.ui->btnValider, Qt::LeftButton);
        // The engine's failure goes to the error box, read with prendreErreurs and not with the
        // messages.
        erreurs = utilisateur.prendreErreurs();
        resteOuverte = dialogue.isVisible();
        libelle = fiche.ui->edtCategorieLibelle->text();
        // Fermer after the failure gives a Rejected result.
        QTest::mouseClick(fiche.ui->btnFermer, Qt::LeftButton);
        return dialogue.result();
    });
    QCOMPARE(ExecuterModal(fiche), int(QDialog::Rejected));
    QCOMPARE(erreurs.size(), 1);
    QVERIFY2(erreurs.first().contains(QStringLiteral("panne du moteur")),
             qPrintable(erreurs.first()));
    QVERIFY(resteOuverte);
    QCOMPARE(libelle, QStringLiteral("changée"));
    // The label, the type and the constraints are all as they were.
    QCOMPARE(catalogue.lignes(QStringLiteral("SELECT * FROM Categorie ORDER BY IdCategorie")),
             categoriesAvant);
    QCOMPARE(catalogue.lignes(sqlContraintes), contraintesAvant);
}

// The category writes touch only the category's own constraints: an identifier of another
// category's constraint (a stale editor) neither deletes nor rewrites it.
void TestAdmin::contraintesDUneAutreCategorieIntouchees()
{
    CatalogueTemporaire catalogue;
    remplirCatalogue(catalogue);
    // Category 11 holds one constraint, 103, on operand 3.
    const TCategorieLue lue = LireCategorie(catalogue.dm, QStringLiteral("11"));
    QVERIFY(lue.trouvee);
    QCOMPARE(lue.contraintes.size(), 1);
    QCOMPARE(lue.contraintes.first().libelleOperande, QStringLiteral("Largeur"));

    // Saves category 11 with constraint 100 (category 10's) given as its own and 101 (also
    // category 10's) given as removed; the call still returns the category's identifier.
    const std::optional<QString> id = EnregistrerCategorie(
        catalogue.dm, QStringLiteral("11"), QStringLiteral("alu"), QStringLiteral("2"),
        {{QStringLiteral("100"), QStringLiteral("2"), QStringLiteral("Hauteur"),
          QStringLiteral(">"), QStringLiteral("5")}},
        {QStringLiteral("101")});
    QCOMPARE(id, std::optional<QString>(QStringLiteral("11")));
    // Neither 100 nor 101 is changed, and no row is added for the constraint given with identifier
    // 100.
    QCOMPARE(catalogue.lignes(sqlContraintes),
             (QStringList{QStringLiteral("100|10|4|=|2"), QStringLiteral("101|10|2|<|1800"),
                          QStringLiteral("102|10|3|<=|1200"), QStringLiteral("103|11|3|>|1800")}));

    // The constraints of a category that is gone are still read.
    catalogue.executer(QStringLiteral("DELETE FROM Categorie WHERE IdCategorie = 10"));
    // trouvee is false since the category row is gone, yet constraints 100 to 102 are read.
    const TCategorieLue partie = LireCategorie(catalogue.dm, QStringLiteral("10"));
    QVERIFY(!partie.trouvee);
    QCOMPARE(partie.contraintes.size(), 3);
}

void TestAdmin::enregistrementDUneLigneSupprimeeAilleurs_data()
{
    QTest::addColumn<QString>("classe");
    // The SQL the other instance runs while the editor is open.
    QTest::addColumn<QStringList>("suppression"); // what the other instance runs
    QTest::addColumn<QString>("message");

    // Deletes the category with its constraints and tariffs, as the list's deletion does.
    QTest::newRow("catégorie")
        << QStringLiteral("TFicheCategorie")
        << QStringList{QStringLiteral("DELETE FROM Categorie WHERE IdCategorie = 10"),
                       QStringLiteral("DELETE FROM CategorieContrainte WHERE IdCategorie = 10"),
                       QStringLiteral("DELETE FROM Tarif WHERE IdCategorie = 10")}
        << QStringLiteral(
               "La catégorie n'existe plus : elle a été supprimée depuis un autre poste.");
    QTest::newRow("pose") << QStringLiteral("TFichePose")
                          << QStringList{QStringLiteral("DELETE FROM Pose WHERE IdPose = 1")}
                          << QStringLiteral(
                                 "La pose n'existe plus : elle a été supprimée depuis un autre "
                                 "poste.");
    QTest::newRow("type de catégorie")
        << QStringLiteral("TFicheCategorieType")
        << QStringList{QStringLiteral("DELETE FROM CategorieType WHERE IdCategorieType = 1")}
        << QStringLiteral(
               "Le type de catégorie n'existe plus : il a été supprimé depuis un autre poste.");
}

// Another instance deletes the row while the editor is open: "Valider" writes nothing (no
// constraint of a category that is gone), says why, and leaves the editor open as it was.
void TestAdmin::enregistrementDUneLigneSupprimeeAilleurs()
{
    // The editor opens on category 10, or on row 1 of the other tables.
    QFETCH(QString, classe);
    QFETCH(QStringList, suppression);
    QFETCH(QString, message);

    CatalogueTemporaire catalogue;
    remplirCatalogue(catalogue);
    const bool categorie = classe == QLatin1String("TFicheCategorie");
    const std::unique_ptr<QDialog> editeur =
        creerEditeur(classe, catalogue.dm, categorie ? QStringLiteral("10") : QStringLiteral("1"));
    // The category editor names its label edit differently from the two others.
    QLineEdit *libelle = edition(*editeur, categorie ? QStringLiteral("edtCategorieLibelle")
                                                     : QStringLiteral("edtLibelle"));
    // Only the category editor has Ajouter, and so a constraint dialog to answer.
    if (categorie)
        utilisateur.piloterDialogue(
            QStringLiteral("TFicheContrainte"),
            contrainte(QStringLiteral("Hauteur"), QStringLiteral(">"), QStringLiteral("1000")));
    // Reads every row of the five tables, ordered by their first column, so any write shows as a
    // difference.
    auto etat = [&] {
        QStringList lignes;
        for (const char *table :
             {"Categorie", "CategorieContrainte", "Tarif", "Pose", "CategorieType"})
            lignes << catalogue.lignes(QStringLiteral("SELECT * FROM ") +
                                       QString::fromLatin1(table) + QStringLiteral(" ORDER BY 1"));
        return lignes;
    };
    QStringList etatApresSuppression;
    QStringList messages;
    bool resteOuverte = false;
    QString libelleGarde;
    utilisateur.piloterDialogue(classe, [&](QDialog &dialogue) {
        dialogue.show();
        saisir(libelle, QStringLiteral("renommée"));
        // bouton returns nullptr on the installation-type and category-type editors, which have no
        // constraint command.
        if (QPushButton *ajouter = bouton(dialogue, QStringLiteral("btnContraintesAjouter")))
            QTest::mouseClick(ajouter, Qt::LeftButton);
        // The deletion runs after the user's changes and before Valider.
        for (const QString &instruction : suppression)
            catalogue.executer(instruction);
        // Taken after the deletion, so the comparison tests only what Valider would write.
        etatApresSuppression = etat();
        cliquer(dialogue, QStringLiteral("btnValider"));
        messages = utilisateur.prendreMessages();
        resteOuverte = dialogue.isVisible();
        libelleGarde = libelle->text();
        cliquer(dialogue, QStringLiteral("btnFermer"));
        return dialogue.result();
    });
    QCOMPARE(ExecuterModal(*editeur), int(QDialog::Rejected));
    QCOMPARE(messages, QStringList{message});
    QVERIFY(resteOuverte);
    QCOMPARE(libelleGarde, QStringLiteral("renommée"));
    // Nothing was written by Valider: no row and no constraint of a category that is gone.
    QCOMPARE(etat(), etatApresSuppression);
}

void TestAdmin::libelleDeCopie_data()
{
    QTest::addColumn<QString>("libelle");
    QTest::addColumn<int>("longueurMax");
    QTest::addColumn<QString>("copie");

    // "PVC" plus " - copie" is 11 characters, far under 100.
    QTest::newRow("court") << QStringLiteral("PVC") << 100 << QStringLiteral("PVC - copie");
    // 12 + 8 = 20: it just fits.
    QTest::newRow("juste à la limite")
        << QStringLiteral("Coulissant 2") << 20 << QStringLiteral("Coulissant 2 - copie");
    // 13 + 8 = 21 > 20: the label keeps 20 - 8 = 12 characters.
    QTest::newRow("un caractère de trop")
        << QStringLiteral("Coulissant 2v") << 20 << QStringLiteral("Coulissant 2 - copie");
    // 14 - 8 = 6 characters would end inside the emoji, characters 6 and 7 (a surrogate pair)
    // after the 5 of "Baie ": the emoji goes whole.
    QTest::newRow("sans couper un caractère en deux")
        << QStringLiteral("Baie \U0001F600 vitrée") << 14 << QStringLiteral("Baie  - copie");
}

// Calls LibelleCopie directly, without a screen.
void TestAdmin::libelleDeCopie()
{
    QFETCH(QString, libelle);
    QFETCH(int, longueurMax);
    QFETCH(QString, copie);
    QCOMPARE(LibelleCopie(libelle, longueurMax), copie);
}

void TestAdmin::duplicationDUnLibelleLong_data()
{
    QTest::addColumn<QString>("classe");
    QTest::addColumn<QString>("table");
    // The label is built as longueur - 1 'a' followed by one 'z', so a cut at the end removes the
    // 'z' first.
    QTest::addColumn<int>("longueur"); // of the source's label, which ends with a z
    QTest::addColumn<QString>("copie");

    // 92 is 100 minus the 8 characters of " - copie".
    const QString a92(92, u'a');
    const QString suffixe = QStringLiteral(" - copie");
    // The edits and the columns hold 100 characters; " - copie" takes 8 of them.
    QTest::newRow("catégorie, 92 + 8 = 100 : entière")
        << QStringLiteral("TFicheCategorie") << QStringLiteral("Categorie") << 92
        << QString(91, u'a') + u'z' + suffixe;
    // 93 + 8 = 101: the label keeps 92 characters, all 'a', and the 'z' goes.
    QTest::newRow("catégorie, 93 + 8 = 101 : le z est coupé")
        << QStringLiteral("TFicheCategorie") << QStringLiteral("Categorie") << 93 << a92 + suffixe;
    // A stored label already beyond the column is cut the same way; PostgreSQL cannot hold it, so
    // the test skips it there.
    QTest::newRow("catégorie de 120 caractères déjà stockée")
        << QStringLiteral("TFicheCategorie") << QStringLiteral("Categorie") << 120 << a92 + suffixe;
    // 100 + 8 = 108: the type's label keeps its first 92 characters.
    QTest::newRow("type de catégorie, 100 + 8")
        << QStringLiteral("TFicheCategorieType") << QStringLiteral("CategorieType") << 100
        << a92 + suffixe;
}

// A duplicate of a long label keeps " - copie" in full and fits the column: the source's label
// gives up its end, in the edit as in the catalogue.
void TestAdmin::duplicationDUnLibelleLong()
{
    // Stores the long label, opens the editor in duplication mode, reads the proposed label and
    // validates it.
    QFETCH(QString, classe);
    QFETCH(QString, table);
    QFETCH(int, longueur);
    QFETCH(QString, copie);

    // Only labels over 100 characters need the file engine.
    if (longueur > 100 && CatalogueTemporaire::SurPostgreSQL())
        QSKIP("PostgreSQL does not store a value longer than its column");
    CatalogueTemporaire catalogue;
    remplirCatalogue(catalogue);
    // For 93: 92 'a' then 'z'.
    const QString libelle = QString(longueur - 1, u'a') + u'z';
    const bool categorie = classe == QLatin1String("TFicheCategorie");
    const QString source = categorie ? QStringLiteral("10") : QStringLiteral("1");
    // %1 fills both the table and its key: "UPDATE Categorie SET Libelle = '…' WHERE IdCategorie =
    // 10".
    catalogue.executer(
        QStringLiteral("UPDATE %1 SET Libelle = '%2' WHERE Id%1 = %3").arg(table, libelle, source));
    // The last argument asks for a duplicate of the source row.
    const std::unique_ptr<QDialog> editeur = creerEditeur(classe, catalogue.dm, source, true);
    QString vu;
    utilisateur.piloterDialogue(classe, [&](QDialog &dialogue) {
        dialogue.show();
        vu = edition(dialogue, categorie ? QStringLiteral("edtCategorieLibelle")
                                         : QStringLiteral("edtLibelle"))
                 ->text();
        cliquer(dialogue, QStringLiteral("btnValider"));
        return dialogue.result();
    });
    // Valider stores the copy as a new row.
    QCOMPARE(ExecuterModal(*editeur), int(QDialog::Accepted));
    QCOMPARE(vu, copie);
    // The copy is the table's fifth row of its kind (categories 10 to 14, types 1 to 3).
    QCOMPARE(
        catalogue.valeur(QStringLiteral("SELECT Libelle FROM %1 WHERE Id%1 = %2")
                             .arg(table, categorie ? QStringLiteral("15") : QStringLiteral("4"))),
        copie);
}

void TestAdmin::valeursLonguesMontreesEntieres_data()
{
    QTest::addColumn<QString>("classe");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("identifiant");
    QTest::addColumn<QString>("colonne");
    QTest::addColumn<QString>("nomEdition");
    // Each length is beyond the edit's limit (100 or 50), so a stored value would be cut if the
    // edit's limit applied to it.
    QTest::addColumn<int>("longueur"); // beyond the edit's limit, the column's: 100 or 50

    // 130 for a label whose edit holds 100.
    QTest::newRow("libellé de catégorie")
        << QStringLiteral("TFicheCategorie") << QStringLiteral("Categorie") << QStringLiteral("10")
        << QStringLiteral("Libelle") << QStringLiteral("edtCategorieLibelle") << 130;
    // 70 and 60 for fields whose edits hold 50.
    QTest::newRow("libellé de pose")
        << QStringLiteral("TFichePose") << QStringLiteral("Pose") << QStringLiteral("1")
        << QStringLiteral("Libelle") << QStringLiteral("edtLibelle") << 70;
    QTest::newRow("code export de manutention")
        << QStringLiteral("TFichePose") << QStringLiteral("Pose") << QStringLiteral("1")
        << QStringLiteral("CodeExportManutention") << QStringLiteral("edtManutentionCodeExport")
        << 60;
    QTest::newRow("mots clefs") << QStringLiteral("TFicheCategorieType")
                                << QStringLiteral("CategorieType") << QStringLiteral("1")
                                << QStringLiteral("MotsClefs") << QStringLiteral("edtMotsClefs")
                                << 120;
}

// A value stored longer than its edit's limit (the file engine does not enforce a column's
// length) shows whole and is written back whole, not cut without a word.
void TestAdmin::valeursLonguesMontreesEntieres()
{
    // Stores the long value, opens the editor, reads the edit and writes it back through Valider.
    QFETCH(QString, classe);
    QFETCH(QString, table);
    QFETCH(QString, identifiant);
    QFETCH(QString, colonne);
    QFETCH(QString, nomEdition);
    QFETCH(int, longueur);

    // Only the file engine lets a value outgrow its column.
    if (CatalogueTemporaire::SurPostgreSQL())
        QSKIP("PostgreSQL does not store a value longer than its column");
    CatalogueTemporaire catalogue;
    remplirCatalogue(catalogue);
    // The text ends with "fin": for 70, 67 'x' then "fin", so a cut shows as a missing end.
    const QString longue = QString(longueur - 3, u'x') + QStringLiteral("fin");
    // The same UPDATE form as in duplicationDUnLibelleLong, with the column named as well.
    catalogue.executer(QStringLiteral("UPDATE %1 SET %2 = '%3' WHERE Id%1 = %4")
                           .arg(table, colonne, longue, identifiant));
    const std::unique_ptr<QDialog> editeur = creerEditeur(classe, catalogue.dm, identifiant);
    QString vu;
    utilisateur.piloterDialogue(classe, [&](QDialog &dialogue) {
        dialogue.show();
        vu = edition(dialogue, nomEdition)->text();
        cliquer(dialogue, QStringLiteral("btnValider"));
        return dialogue.result();
    });
    QCOMPARE(ExecuterModal(*editeur), int(QDialog::Accepted));
    // The edit shows the whole value despite its limit.
    QCOMPARE(vu, longue);
    // Written back whole, so opening and validating does not shorten it.
    QCOMPARE(
        catalogue.valeur(
            QStringLiteral("SELECT %2 FROM %1 WHERE Id%1 = %3").arg(table, colonne, identifiant)),
        longue);
}

void TestAdmin::poseControles_data()
{
    // prix holds the four texts typed, in the order of the four edits below.
    QTest::addColumn<QString>("libelle");
    QTest::addColumn<QStringList>("prix"); // delivery, difficult delivery, permit, handling
    QTest::addColumn<QString>("message");  // "" when accepted
    QTest::addColumn<QString>("focus");    // the edit that gets the focus on a refusal

    const QString pose = QStringLiteral("Pose en applique");
    // A new installation type shows "0" in each price; these rows keep them.
    const QStringList zeros(4, QStringLiteral("0"));
    const QString attendu = QStringLiteral(
        " Attendu : un nombre positif ou nul d'au plus deux décimales (45 ou 12,50).");
    QTest::newRow("prix à zéro") << pose << zeros << QString() << QString();
    // Decimal comma and dot are both read, spaces around are dropped: stored as 12,5, 80, 35 and
    // 0,75.
    QTest::newRow("décimales à la virgule ou au point du pavé numérique")
        << pose
        << QStringList{QStringLiteral("12,5"), QStringLiteral("80"), QStringLiteral(" 35 "),
                       QStringLiteral("0.75")}
        << QString() << QString();
    QTest::newRow("libellé vide") << QString() << zeros
                                  << QStringLiteral("Veuillez renseigner le libellé.")
                                  << QStringLiteral("edtLibelle");
    // A refusal names the price and says why, then the expected form is appended.
    QTest::newRow("livraison négative")
        << pose
        << QStringList{QStringLiteral("-1"), QStringLiteral("0"), QStringLiteral("0"),
                       QStringLiteral("0")}
        << QStringLiteral("Veuillez renseigner/corriger la livraison.\n« -1 » est négatif.") +
               attendu
        << QStringLiteral("edtLivraison");
    QTest::newRow("livraison compliquée vide")
        << pose
        << QStringList{QStringLiteral("0"), QString(), QStringLiteral("0"), QStringLiteral("0")}
        << QStringLiteral("Veuillez renseigner/corriger la livraison compliquée.\nLa valeur est "
                          "vide.") +
               attendu
        << QStringLiteral("edtLivraisonCompliquee");
    QTest::newRow("autorisation non numérique")
        << pose
        << QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("abc"),
                       QStringLiteral("0")}
        << QStringLiteral("Veuillez renseigner/corriger l'autorisation.\n« abc » n'est pas un "
                          "nombre.") +
               attendu
        << QStringLiteral("edtAutorisation");
    // Three decimals are refused, even though the amount is not negative.
    QTest::newRow("manutention à trois décimales")
        << pose
        << QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                       QStringLiteral("12,345")}
        << QStringLiteral("Veuillez renseigner/corriger la manutention.\n« 12,345 » a plus de "
                          "deux décimales.") +
               attendu
        << QStringLiteral("edtManutention");
    // The second price is refused before the fourth, as the order of checks goes.
    QTest::newRow("deux prix faux : le premier est signalé")
        << pose
        << QStringList{QStringLiteral("0"), QStringLiteral("-0,01"), QStringLiteral("0"),
                       QStringLiteral("x")}
        << QStringLiteral("Veuillez renseigner/corriger la livraison compliquée.\n« -0,01 » est "
                          "négatif.") +
               attendu
        << QStringLiteral("edtLivraisonCompliquee");
    // The label is checked first, so a negative price is not reported.
    QTest::newRow("libellé vide avant les prix")
        << QString()
        << QStringList{QStringLiteral("-5"), QStringLiteral("0"), QStringLiteral("0"),
                       QStringLiteral("0")}
        << QStringLiteral("Veuillez renseigner le libellé.") << QStringLiteral("edtLibelle");
}

// "Valider" checks the label, then the four prices in order; a refusal keeps the editor open with
// what was typed, even when the window is activated again, and puts the focus on the price.
void TestAdmin::poseControles()
{
    // Types the four prices and the label, validates, and on a refusal checks the focus and what
    // the edits keep.
    QFETCH(QString, libelle);
    QFETCH(QStringList, prix);
    QFETCH(QString, message);
    QFETCH(QString, focus);

    CatalogueTemporaire catalogue;
    remplirCatalogue(catalogue);
    TFichePose fiche(catalogue.dm);
    // Same order as prix: delivery, difficult delivery, permit, handling.
    const QList<QLineEdit *> editions = {fiche.ui->edtLivraison, fiche.ui->edtLivraisonCompliquee,
                                         fiche.ui->edtAutorisation, fiche.ui->edtManutention};
    QStringList prixDeDepart;
    QStringList messages;
    QString focusVu;
    QStringList saisies;
    utilisateur.piloterDialogue(QStringLiteral("TFichePose"), [&](QDialog &dialogue) {
        dialogue.show();
        // Records each starting value before replacing it.
        for (int i = 0; i < 4; ++i) {
            prixDeDepart << editions.at(i)->text();
            saisir(editions.at(i), prix.at(i));
        }
        saisir(fiche.ui->edtLibelle, libelle);
        // The focus starts elsewhere, so a refusal must move it to the edit it names.
        fiche.ui->edtCodeExport->setFocus();
        fiche.ui->btnValider->click(); // as from the keyboard: the focus stays on the edit

        messages = utilisateur.prendreMessages();
        // The editor is still shown only after a refusal.
        if (dialogue.isVisible()) {
            focusVu = fiche.focusWidget() ? fiche.focusWidget()->objectName() : QString();
            // Hiding then showing the dialog activates it again; the typed texts must survive it.
            dialogue.hide();
            dialogue.show();
            for (QLineEdit *edition : editions)
                saisies << edition->text();
            // Fermer gives the Rejected result checked below.
            QTest::mouseClick(fiche.ui->btnFermer, Qt::LeftButton);
        }
        return dialogue.result();
    });
    const int resultat = ExecuterModal(fiche);
    QCOMPARE(prixDeDepart, QStringList(4, QStringLiteral("0")));
    // Reads the new installation type, 4; an empty list means nothing was stored.
    const QStringList lues = catalogue.lignes(
        QStringLiteral("SELECT IdPose, Libelle, Livraison, LivraisonCompliquee, Autorisation, "
                       "Manutention, TypeTva FROM Pose WHERE IdPose = 4"));
    // value(0) returns an empty string when nothing was read.
    const QString stockee = lues.value(0);
    if (message.isEmpty()) {
        QCOMPARE(resultat, int(QDialog::Accepted));
        QCOMPARE(messages, QStringList());
        // The new installation type is stored with the VAT type 1, proposed by default.
        const bool decimales = prix.first() == QStringLiteral("12,5");
        // Prices read back with a decimal comma, and TypeTva 1.
        QCOMPARE(stockee, decimales ? QStringLiteral("4|Pose en applique|12,5|80|35|0,75|1")
                                    : QStringLiteral("4|Pose en applique|0|0|0|0|1"));
    } else {
        QCOMPARE(resultat, int(QDialog::Rejected));
        QCOMPARE(messages, QStringList{message});
        QCOMPARE(saisies, prix);
        QCOMPARE(stockee, QString());
        QCOMPARE(focusVu, focus);
    }
}

// An installation type opens with its values; a VAT type the host no longer lists gives way to
// type 1. The VAT list is ordered by label and shows the selected rate.
void TestAdmin::poseChargementEtTva()
{
    CatalogueTemporaire catalogue;
    remplirCatalogue(catalogue);
    QStringList valeurs;
    QStringList tva;
    QString tauxAvant;
    QString tauxApres;
    // Installation type 4 points to VAT type 9, which the host does not list; the other columns
    // take their defaults.
    catalogue.executer(QStringLiteral("INSERT INTO Pose (IdPose, Libelle, TypeTva) VALUES (4, "
                                      "'Pose d''essai', 9)"));
    // Each installation type is opened, read, and validated as shown; type 2 also has its VAT
    // changed.
    for (const QString &id : {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4")}) {
        // A new editor per identifier, destroyed at the end of each pass.
        TFichePose fiche(catalogue.dm);
        fiche.SetIdPose(id);
        utilisateur.piloterDialogue(QStringLiteral("TFichePose"), [&](QDialog &dialogue) {
            dialogue.show();
            valeurs << QStringList{fiche.ui->edtLibelle->text(),
                                   fiche.ui->edtCodeExport->text(),
                                   fiche.ui->edtLivraison->text(),
                                   fiche.ui->edtLivraisonCompliquee->text(),
                                   fiche.ui->edtAutorisation->text(),
                                   fiche.ui->edtManutention->text(),
                                   fiche.ui->cmbTVA->currentText(),
                                   fiche.ui->lblTvaTaux->text(),
                                   fiche.ui->edtLivraisonCodeExport->text(),
                                   fiche.ui->edtLivraisonCompliqueeCodeExport->text(),
                                   fiche.ui->edtAutorisationCodeExport->text(),
                                   fiche.ui->edtManutentionCodeExport->text()}
                           .join(u'|');
            // Type 2 points to VAT 7: its list and rate are read, then Intermédiaire is chosen to
            // see the rate follow, and Normale is chosen last, so type 1 is stored.
            if (id == QStringLiteral("2")) {
                tva = entrees(*fiche.ui->cmbTVA);
                tauxAvant = fiche.ui->lblTvaTaux->text();
                choisir(fiche.ui->cmbTVA, QStringLiteral("Intermédiaire"));
                tauxApres = fiche.ui->lblTvaTaux->text();
                choisir(fiche.ui->cmbTVA, QStringLiteral("Normale"));
            }
            QTest::mouseClick(fiche.ui->btnValider, Qt::LeftButton);
            return dialogue.result();
        });
        QCOMPARE(ExecuterModal(fiche), int(QDialog::Accepted));
    }
    // An unknown VAT type shows "<TVA inconnue (type N)>" and the rate "taux inconnu"; the empty
    // export codes of types 2 and 4 show as empty edits.
    QCOMPARE(
        valeurs,
        (QStringList{QStringLiteral("Pose en rénovation|POSE-RENO|45|85|35|30,5|Réduite|5,50 %|LIV|"
                                    "LIVC|AUT|MAN"),
                     QStringLiteral("Dépose totale|DEP|40|80|30|25|<TVA inconnue (type 7)>|taux "
                                    "inconnu||||"),
                     QStringLiteral("Pose d'essai||0|0|0|0|<TVA inconnue (type 9)>|taux "
                                    "inconnu||||")}));
    // A VAT type the host does not list is shown as unknown, after the host's.
    QCOMPARE(tva, (QStringList{QStringLiteral("3|Intermédiaire"), QStringLiteral("1|Normale"),
                               QStringLiteral("2|Réduite"),
                               QStringLiteral("7|<TVA inconnue (type 7)>")}));
    // The rate of the unknown VAT type before any choice.
    QCOMPARE(tauxAvant, QStringLiteral("taux inconnu"));
    QCOMPARE(tauxApres, QStringLiteral("10,00 %"));
    // Written back unchanged, the unknown VAT type included, unless the user chose another.
    QCOMPARE(catalogue.lignes(QStringLiteral(
                 "SELECT IdPose, Libelle, CodeExport, Livraison, LivraisonCompliquee, "
                 "Autorisation, Manutention, TypeTva, CodeExportLivraison FROM Pose WHERE IdPose "
                 "IN (1, 2, 4) ORDER BY IdPose")),
             (QStringList{QStringLiteral("1|Pose en rénovation|POSE-RENO|45|85|35|30,5|2|LIV"),
                          QStringLiteral("2|Dépose totale|DEP|40|80|30|25|1|"),
                          QStringLiteral("4|Pose d'essai||0|0|0|0|9|")}));
}

// Without a VAT type 1 the first rate is proposed; without any rate the editor refuses to store
// an installation type that would have no VAT.
void TestAdmin::poseSansTva1()
{
    CatalogueTemporaire catalogue;
    // Only types 2 and 3: no type 1.
    donnerTva(catalogue.dm,
              {{2, QStringLiteral("Réduite"), 5.5}, {3, QStringLiteral("Intermédiaire"), 10}});
    QString proposee;
    {
        TFichePose fiche(catalogue.dm);
        utilisateur.piloterDialogue(QStringLiteral("TFichePose"), [&](QDialog &dialogue) {
            dialogue.show();
            proposee = fiche.ui->cmbTVA->currentText() + u'|' + fiche.ui->lblTvaTaux->text();
            saisir(fiche.ui->edtLibelle, QStringLiteral("Pose"));
            QTest::mouseClick(fiche.ui->btnValider, Qt::LeftButton);
            return dialogue.result();
        });
        QCOMPARE(ExecuterModal(fiche), int(QDialog::Accepted));
    }
    // Intermédiaire, type 3, is first in the label-sorted list and is proposed.
    QCOMPARE(proposee, QStringLiteral("Intermédiaire|10,00 %"));
    // The only installation type in this catalogue, stored with type 3.
    QCOMPARE(catalogue.valeur(QStringLiteral("SELECT TypeTva FROM Pose")), QStringLiteral("3"));

    // Every rate removed: the second editor has none to offer.
    catalogue.dm.rxTva.Clear();
    TFichePose fiche(catalogue.dm);
    QStringList messages;
    QString taux = QStringLiteral("?");
    utilisateur.piloterDialogue(QStringLiteral("TFichePose"), [&](QDialog &dialogue) {
        dialogue.show();
        taux = fiche.ui->lblTvaTaux->text();
        saisir(fiche.ui->edtLibelle, QStringLiteral("Sans TVA"));
        QTest::mouseClick(fiche.ui->btnValider, Qt::LeftButton);
        messages = utilisateur.prendreMessages();
        QTest::mouseClick(fiche.ui->btnFermer, Qt::LeftButton);
        return dialogue.result();
    });
    QCOMPARE(ExecuterModal(fiche), int(QDialog::Rejected));
    // No rate: the rate label is empty.
    QCOMPARE(taux, QString());
    QCOMPARE(messages, QStringList{QStringLiteral("Aucun taux de TVA n'est défini dans la "
                                                  "configuration : la pose ne peut pas être "
                                                  "enregistrée.")});
    // The refused installation type adds no row: only the first one is there.
    QCOMPARE(catalogue.valeur(QStringLiteral("SELECT count(*) FROM Pose")), QStringLiteral("1"));
}

// A category type: the host codes are offered after "<Aucun>", which stores "00000"; a label is
// required, keywords are not; a stored code that matches no entry shows "<Aucun>".
void TestAdmin::typeDeCategorie()
{
    CatalogueTemporaire catalogue;
    remplirCatalogue(catalogue);
    // Code 99999 is not one of the host codes offered.
    catalogue.executer(QStringLiteral("UPDATE CategorieType SET KestrovaLibelle = '99999' WHERE "
                                      "IdCategorieType = 2"));
    QStringList codes;
    QString propose;
    QStringList messages;
    {
        TFicheCategorieType fiche(catalogue.dm);
        // The first Valider, without label, is refused; the second, with "Coulissant", stores type
        // 4 with the proposed "<Aucun>".
        utilisateur.piloterDialogue(QStringLiteral("TFicheCategorieType"), [&](QDialog &dialogue) {
            dialogue.show();
            codes = entrees(*fiche.ui->cmbCategorieType);
            propose = fiche.ui->cmbCategorieType->currentText();
            QTest::mouseClick(fiche.ui->btnValider, Qt::LeftButton);
            messages = utilisateur.prendreMessages();
            saisir(fiche.ui->edtLibelle, QStringLiteral("Coulissant"));
            QTest::mouseClick(fiche.ui->btnValider, Qt::LeftButton);
            return dialogue.result();
        });
        QCOMPARE(ExecuterModal(fiche), int(QDialog::Accepted));
    }
    // "<Aucun>", then the 13 host codes by name.
    QCOMPARE(codes.size(), 14);
    QCOMPARE(codes.mid(0, 3),
             (QStringList{QStringLiteral("00000|<Aucun>"), QStringLiteral("10400|Bloc Porte"),
                          QStringLiteral("10700|Grille de défense")}));
    QCOMPARE(codes.last(), QStringLiteral("10300|Volet Roulant"));
    QCOMPARE(propose, QStringLiteral("<Aucun>"));
    QCOMPARE(messages, QStringList{QStringLiteral("Veuillez renseigner le libellé.")});
    // "<Aucun>" is stored as 00000, and keywords not typed are stored empty.
    QCOMPARE(catalogue.lignes(QStringLiteral("SELECT Libelle, KestrovaLibelle, MotsClefs FROM "
                                             "CategorieType WHERE IdCategorieType = 4")),
             QStringList{QStringLiteral("Coulissant|00000|")});

    // A host code missing from the reference table is shown as unknown and kept, unless the user
    // chooses another.
    const QString sqlType = QStringLiteral(
        "SELECT Libelle, KestrovaLibelle FROM CategorieType WHERE IdCategorieType = 2");
    // Two passes on type 2: validated unchanged, then with another code chosen.
    for (const bool changer : {false, true}) {
        TFicheCategorieType fiche(catalogue.dm);
        fiche.SetIdCategorieType(QStringLiteral("2"));
        utilisateur.piloterDialogue(QStringLiteral("TFicheCategorieType"), [&](QDialog &dialogue) {
            dialogue.show();
            propose = fiche.ui->cmbCategorieType->currentText();
            if (changer)
                choisir(fiche.ui->cmbCategorieType, QStringLiteral("Persienne"));
            QTest::mouseClick(fiche.ui->btnValider, Qt::LeftButton);
            return dialogue.result();
        });
        QCOMPARE(ExecuterModal(fiche), int(QDialog::Accepted));
        // In both passes the unknown code is shown as such before any change.
        QCOMPARE(propose, QStringLiteral("<Code inconnu : 99999>"));
        // Unchanged, the unknown code is kept; another choice stores that entry's code.
        QCOMPARE(catalogue.lignes(sqlType),
                 QStringList{changer ? QStringLiteral("Volet roulant|10800")
                                     : QStringLiteral("Volet roulant|99999")});
        // Restores the unknown code, so the second pass starts from it as the first did.
        catalogue.executer(QStringLiteral("UPDATE CategorieType SET KestrovaLibelle = '99999' "
                                          "WHERE IdCategorieType = 2"));
    }
}

// A duplicate of a category type is a new type labelled like the source with " - copie", with
// the same code and keywords and no categories; the source is unchanged.
void TestAdmin::duplicationDUnTypeDeCategorie()
{
    CatalogueTemporaire catalogue;
    remplirCatalogue(catalogue);
    // Snapshot of every category, compared after the duplicate is stored.
    const QStringList categoriesAvant =
        catalogue.lignes(QStringLiteral("SELECT * FROM Categorie ORDER BY IdCategorie"));
    TFicheCategorieTypeListe liste(catalogue.dm);
    liste.show();
    // Type 1, "Fenêtre", with keywords "fenêtre".
    CliquerLigne(*liste.ui->lvListe, QStringLiteral("Fenêtre"));
    QString vue;
    utilisateur.piloterDialogue(QStringLiteral("TFicheCategorieType"), [&](QDialog &dialogue) {
        auto &f = static_cast<TFicheCategorieType &>(dialogue);
        dialogue.show();
        vue = f.ui->edtLibelle->text() + u'|' + f.ui->cmbCategorieType->currentText() + u'|' +
              f.ui->edtMotsClefs->text();
        QTest::mouseClick(f.ui->btnValider, Qt::LeftButton);
        return dialogue.result();
    });
    // Dupliquer opens the editor on the selected type, answered by the handler above.
    QTest::mouseClick(liste.ui->btnDupliquer, Qt::LeftButton);
    QCOMPARE(vue, QStringLiteral("Fenêtre - copie|Sans V.R.|fenêtre"));
    // The copy is type 4, with the source's code and keywords.
    QCOMPARE(catalogue.lignes(QStringLiteral("SELECT IdCategorieType, Libelle, KestrovaLibelle, "
                                             "MotsClefs FROM CategorieType WHERE IdCategorieType "
                                             "IN (1, 4) ORDER BY 1")),
             (QStringList{QStringLiteral("1|Fenêtre|10101|fenêtre"),
                          QStringLiteral("4|Fenêtre - copie|10101|fenêtre")}));
    // The duplicate takes no category with it.
    QCOMPARE(catalogue.lignes(QStringLiteral("SELECT * FROM Categorie ORDER BY IdCategorie")),
             categoriesAvant);
    // The list row shows the code's label, not the code.
    QVERIFY(
        LignesDeListe(*liste.ui->lvListe).contains(QStringLiteral("4|Fenêtre - copie|Sans V.R.")));
    // The selection lands on the copy.
    QCOMPARE(SelectionDeListe(*liste.ui->lvListe), QStringLiteral("Fenêtre - copie"));
}

// The right-aligned VAT rate and the export code after it are drawn apart, not run together
// ("20,00POSE-NEUF").
void TestAdmin::poseListeTvaEcarteeDuCodeExport()
{
    CatalogueTemporaire catalogue;
    remplirCatalogue(catalogue);
    TFichePoseListe fiche(catalogue.dm);
    fiche.show();
    QTableView &l = *fiche.ui->lvListe;
    // Row 1 is "Pose en neuf": VAT cell in column 1, export code in column 2.
    QCOMPARE(TexteCellule(l, 1, 1) + u'|' + TexteCellule(l, 1, 2), QStringLiteral("20,00|POSE-NEUF"));
    // Grabs the table's drawn area, so the test sees the pixels as painted.
    const QImage image = l.viewport()->grab().toImage();
    // The vertical span of row 1; only these rows of pixels are searched.
    const QRect rangee = l.visualRect(l.model()->index(1, 0));
    // The text's pixels are the dark ones; the row is not selected.
    auto encre = [&](int x) {
        for (int y = rangee.top(); y <= rangee.bottom(); ++y)
            if (qGray(image.pixel(x, y)) < 128)
                return true;
        return false;
    };
    // The left edge of the export-code column, in viewport coordinates.
    const int debutCode = l.horizontalHeader()->sectionViewportPosition(2);
    // Walks left from the pixel before the code column to the last inked column of the VAT text,
    // stopping at the VAT column's edge.
    int finTva = debutCode - 1;
    while (finTva > l.horizontalHeader()->sectionViewportPosition(1) && !encre(finTva))
        --finTva;
    // Walks right to the first inked column of the export code, within the code column.
    int code = debutCode;
    while (code < debutCode + l.columnWidth(2) && !encre(code))
        ++code;
    // The style's own margins leave 8 px between the two texts in the tests' font, which reads
    // as one word; two characters' room is wanted.
    QVERIFY2(code - finTva - 1 >= 2 * l.fontMetrics().averageCharWidth(),
             qPrintable(QStringLiteral("%1 px").arg(code - finTva - 1)));
}

void TestAdmin::hubOuvreSesEcrans_data()
{
    // bouton is the hub's button, classe the screen it opens, titre that screen's caption.
    QTest::addColumn<QString>("bouton");
    QTest::addColumn<QString>("classe");
    QTest::addColumn<QString>("titre");

    QTest::newRow("poses") << QStringLiteral("btnPose") << QStringLiteral("TFichePoseListe")
                           << QStringLiteral("Liste des poses");
    QTest::newRow("poseurs") << QStringLiteral("btnPoseur") << QStringLiteral("TFichePoseurListe")
                             << QStringLiteral("Liste des poseurs");
    QTest::newRow("types de catégorie")
        << QStringLiteral("btnCategorieType") << QStringLiteral("TFicheCategorieTypeListe")
        << QStringLiteral("Liste des types de catégorie");
    QTest::newRow("catégories") << QStringLiteral("btnCategorie")
                                << QStringLiteral("TFicheCategorieListe")
                                << QStringLiteral("Liste des catégories");
    QTest::newRow("opérandes") << QStringLiteral("btnOperande")
                               << QStringLiteral("TFicheOperandeListe")
                               << QStringLiteral("Liste des opérandes");
}

// Each button opens its screen modally, built on the catalogue before it shows. The tariff,
// hardware and margin buttons are tested with their screens.
void TestAdmin::hubOuvreSesEcrans()
{
    // The handler reads the screen while it is open modally, then closes it with Fermer.
    QFETCH(QString, bouton);
    QFETCH(QString, classe);
    QFETCH(QString, titre);

    CatalogueTemporaire catalogue;
    remplirCatalogue(catalogue);
    TFicheAdministration hub(catalogue.dm);
    hub.show();
    QString titreVu;
    int rangees = 0;
    QWidget *proprietaire = nullptr;
    // Registered before the click, so it answers the screen that the hub opens.
    utilisateur.piloterDialogue(classe, [&](QDialog &dialogue) {
        dialogue.show();
        titreVu = dialogue.windowTitle();
        // A positive count shows the screen was filled before it was shown.
        rangees = NombreDeLignes(liste(dialogue));
        proprietaire = dialogue.parentWidget();
        cliquer(dialogue, QStringLiteral("btnFermer"));
        return dialogue.result();
    });
    cliquer(hub, bouton);
    QCOMPARE(titreVu, titre);
    QVERIFY(rangees > 0);
    // The screen is parented to the hub.
    QCOMPARE(proprietaire, &hub);
    // The hub stays open after its screen closes.
    QVERIFY(hub.isVisible());
}

// The hub is a working window: Escape, on the window or on one of its buttons, leaves it open;
// its close box closes it. A list screen is a dialog and closes on Escape.
void TestAdmin::hubResteOuvertSurEchap()
{
    // An empty catalogue is enough: no list is read here.
    CatalogueTemporaire catalogue;
    TFicheAdministration hub(catalogue.dm);
    hub.show();
    QCOMPARE(hub.windowTitle(), QStringLiteral("Kestrova - Orvane - Administration"));
    QTest::keyClick(&hub, Qt::Key_Escape);
    QVERIFY(hub.isVisible());
    hub.ui->btnPose->setFocus();
    // Escape on a button, with the focus on it, also leaves the hub open.
    QTest::keyClick(hub.ui->btnPose, Qt::Key_Escape);
    QVERIFY(hub.isVisible());
    // The hub was neither accepted nor rejected by Escape; its result keeps the value it started
    // with.
    QCOMPARE(hub.result(), int(QDialog::Rejected));

    // Parented to the hub, as the hub's own buttons open it.
    TFicheOperandeListe operandes(catalogue.dm, &hub);
    operandes.show();
    QTest::keyClick(&operandes, Qt::Key_Escape);
    QVERIFY(!operandes.isVisible());

    // close returns true: nothing keeps the hub from closing.
    QVERIFY(hub.close());
    QVERIFY(!hub.isVisible());
}

// Every window of the administration on the demo catalogue, written under build/captures.
void TestAdmin::captures()
{
    // The demo catalogue, with the same three rates as tvaHabituelles.
    CatalogueTemporaire catalogue(CatalogueTemporaire::Demo);
    donnerTva(catalogue.dm, {{1, QStringLiteral("Normale"), 20},
                             {2, QStringLiteral("Réduite"), 5.5},
                             {3, QStringLiteral("Intermédiaire"), 10}});
    // A 600 by 333 bitmap with a text on a flat background, saved at CheminLogo before the hub is
    // built.
    QImage logo(600, 333, QImage::Format_RGB32);
    logo.fill(QColor(0, 70, 140));
    QPainter peintre(&logo);
    peintre.setPen(Qt::white);
    peintre.setFont(QFont(QStringLiteral("Sans"), 48, QFont::Bold));
    peintre.drawText(logo.rect(), Qt::AlignCenter, QStringLiteral("Orvane"));
    peintre.end();
    QVERIFY(logo.save(CheminLogo(), "BMP"));

    TFicheAdministration hub(catalogue.dm);
    // CapturerFenetre returns an empty string on failure.
    QVERIFY(!CapturerFenetre(hub, QStringLiteral("TFicheAdministration")).isEmpty());
    QCOMPARE(hub.windowTitle(), QStringLiteral("Kestrova - Orvane - Administration"));

    const QStringList listes = {
        QStringLiteral("TFicheCategorieListe"), QStringLiteral("TFichePoseListe"),
        QStringLiteral("TFicheCategorieTypeListe"), QStringLiteral("TFichePoseurListe"),
        QStringLiteral("TFicheOperandeListe")};
    // Each list must have rows on the demo catalogue, or its capture would show an empty table.
    for (const QString &classe : listes) {
        const std::unique_ptr<QDialog> fiche = creerListe(classe, catalogue.dm);
        QVERIFY(NombreDeLignes(liste(*fiche)) > 0);
        QVERIFY(!CapturerFenetre(*fiche, classe).isEmpty());
    }

    TFicheCategorie categorie(catalogue.dm);
    // Category 2 of the demo catalogue, which has two constraints.
    categorie.SetIdCategorie(QStringLiteral("2")); // "2 vantaux", two constraints
    categorie.show();
    QCOMPARE(categorie.ui->lvContraintes->topLevelItemCount(), 2);
    // Selects the first constraint so that the capture shows a selected row.
    categorie.ui->lvContraintes->setCurrentItem(categorie.ui->lvContraintes->topLevelItem(0));
    QVERIFY(!CapturerFenetre(categorie, QStringLiteral("TFicheCategorie")).isEmpty());
    QCOMPARE(categorie.windowTitle(), QStringLiteral("Gestion des catégories"));

    // Filled through its setters, with no handler: it is captured, not run.
    TFicheContrainte dialogue(catalogue.dm);
    dialogue.SetIdOperande(QStringLiteral("2"));
    dialogue.SetOperateur(QStringLiteral("<"));
    dialogue.SetValeur(QStringLiteral("1800"));
    QVERIFY(!CapturerFenetre(dialogue, QStringLiteral("TFicheContrainte")).isEmpty());
    QCOMPARE(dialogue.windowTitle(), QStringLiteral("Création/modification d'une contrainte"));

    // Installation type 1 of the demo catalogue.
    TFichePose pose(catalogue.dm);
    pose.SetIdPose(QStringLiteral("1"));
    QVERIFY(!CapturerFenetre(pose, QStringLiteral("TFichePose")).isEmpty());
    QCOMPARE(pose.windowTitle(), QStringLiteral("Gestion des poses"));

    // Category type 2 of the demo catalogue.
    TFicheCategorieType type(catalogue.dm);
    type.SetIdCategorieType(QStringLiteral("2"));
    QVERIFY(!CapturerFenetre(type, QStringLiteral("TFicheCategorieType")).isEmpty());
    QCOMPARE(type.windowTitle(), QStringLiteral("Gestion des types de catégorie"));
}

ORVANE_TEST_MAIN(TestAdmin)
#include "test_admin.moc"
