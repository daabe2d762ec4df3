/*
 * Checks the category constraint rule, the tariff list, the pre-filling of a quote's tariff lines
 * and the three choice dialogs (tariff, installation type, installer). Each test builds a
 * CatalogueTemporaire, fills its tables with SQL through executer, and either calls the pricing
 * functions directly on catalogue.dm or drives a dialog. To drive a dialog, the test gives
 * utilisateur.piloterDialogue a callback for the dialog's name, then runs the dialog with
 * ExecuterModal; the callback clicks and types inside it and returns an int, and the test compares
 * that with what ExecuterModal yields. init and cleanup wrap every test and every data row around
 * the one scripted user.
 */
#include "Capture.h"
#include "CatalogueTemporaire.h"
#include "ChoixDeTest.h"
#include "ListesDeTest.h"
#include "TestMain.h"
#include "UtilisateurScripte.h"

#include "catalogue/TObjectCode.h"
#include "model/TMenuiserie.h"
#include "model/TMenuiseries.h"
#include "model/TPoseMenuiserie.h"
#include "pricing/CalculsDevis.h"
#include "pricing/ContraintesCategorie.h"
#include "pricing/TFichePoseChoix.h"
#include "pricing/TFichePoseurChoix.h"
#include "pricing/TFicheTarifChoix.h"

#include "ui_TFichePoseChoix.h"
#include "ui_TFichePoseurChoix.h"
#include "ui_TFicheTarifChoix.h"

#include <QStyle>

namespace {
// "NOM=valeur" entries become the item's properties.
void donnerProprietes(TMenuiserie &menuiserie, const QStringList &proprietes)
{
    // Values keep their blanks ("LARGEUR= 1200" gives " 1200"), and each entry is added as it
    // comes.
    for (const QString &propriete : proprietes) {
        // For "HAUTEUR=1500" this is 7, so the name is "HAUTEUR" and the value starts at 8:
        // "1500". Without '=' it is -1, and QString's left(-1) and mid(0) both give the whole
        // entry as name and value.
        const int egal = propriete.indexOf(u'=');
        menuiserie.proprietes().Add(propriete.left(egal), propriete.mid(egal + 1));
    }
}

// Turns text into an SQL string literal by doubling each single quote: Porte d'entrée becomes
// 'Porte d''entrée'.
QString litteral(const QString &texte)
{
    // A copy, because QString::replace changes the string it is called on and texte is const.
    QString echappe = texte;
    return u'\'' + echappe.replace(u'\'', QStringLiteral("''")) + u'\'';
}

// The operands of a new catalogue, plus one the constraint rule does not know.
int operande(const QString &code)
{
    // The position in this list gives the IdOperande written into CategorieContrainte.
    const QStringList codes = {QStringLiteral("PERIMETRE"),       QStringLiteral("HAUTEUR"),
                               QStringLiteral("LARGEUR"),         QStringLiteral("VANTAIL"),
                               QStringLiteral("LARGEUR_VANTAIL"), QStringLiteral("EPAISSEUR")};
    // "HAUTEUR" is at index 1 and gives 2; "EPAISSEUR" gives 6, the row ajouterOperandeInconnu
    // inserts. A code not in the list gives -1 + 1 = 0.
    return int(codes.indexOf(code)) + 1;
}

// Gives EPAISSEUR a real Operande row, so its constraints point at an operand that exists but that
// the rule does not handle. The data rows expect such a constraint to refuse the category, unlike
// an IdOperande with no row at all.
void ajouterOperandeInconnu(CatalogueTemporaire &catalogue)
{
    catalogue.executer(QStringLiteral(
        "INSERT INTO Operande (IdOperande, Libelle, Code) VALUES (6, 'Epaisseur', 'EPAISSEUR')"));
}

// "CODE|operateur|valeur": the operator and the value are stored as written, blanks included.
void ajouterContrainte(CatalogueTemporaire &catalogue, int idCategorie, const QString &contrainte)
{
    // Split without trimming, so "HAUTEUR| >|1000" keeps " >" as the operator. Every entry must
    // have exactly the three parts.
    const QStringList parties = contrainte.split(u'|');
    // The category id is written unquoted, the operand as its number from operande, the operator
    // and value as quoted literals.
    catalogue.executer(QStringLiteral("INSERT INTO CategorieContrainte (IdCategorie, IdOperande, "
                                      "Operateur, Valeur) VALUES (%1, %2, %3, %4)")
                           .arg(idCategorie)
                           .arg(operande(parties.at(0)))
                           .arg(litteral(parties.at(1)), litteral(parties.at(2))));
}

// A catalogue of every case the tariff list must tell apart. Types: 1 "Fenêtre" (host code
// 10101), 2 "Volet roulant" (10300), 3 "Porte d'entrée" (a code holding an apostrophe).
// Categories 13 (no type) and 14 (a type that is gone) are never listed.
void remplirCatalogueTarifs(CatalogueTemporaire &c)
{
    c.executer(QStringLiteral("INSERT INTO CategorieType (IdCategorieType, Libelle, "
                              "KestrovaLibelle) VALUES (1, 'Fenêtre', '10101')"));
    c.executer(QStringLiteral("INSERT INTO CategorieType (IdCategorieType, Libelle, "
                              "KestrovaLibelle) VALUES (2, 'Volet roulant', '10300')"));
    // The host code is written with a doubled quote, so the stored code is 10'50. The filter by
    // code must then quote it when it builds its own query.
    c.executer(QStringLiteral("INSERT INTO CategorieType (IdCategorieType, Libelle, "
                              "KestrovaLibelle) VALUES (3, 'Porte d''entrée', '10''50')"));
    // Category 11 has an empty label, so its caption is the type's label alone ("Fenêtre"); the
    // others read as type and category ("Fenêtre 2 vantaux"). Type -1 means no type, and 99 has no
    // CategorieType row.
    const struct {
        int id;
        const char *libelle;
        int type;
    } categories[] = {{10, "2 vantaux", 1},     {11, "", 1},          {12, "motorisé", 2},
                      {13, "sans type", -1},    {14, "disparue", 99}, {15, "standard", 3},
                      {16, "grande hauteur", 1}};
    // Labels go through litteral, so accented text and any quote reach SQL as proper literals.
    for (const auto &categorie : categories)
        c.executer(QStringLiteral("INSERT INTO Categorie (IdCategorie, Libelle, IdCategorieType) "
                                  "VALUES (%1, %2, %3)")
                       .arg(categorie.id)
                       .arg(litteral(QString::fromUtf8(categorie.libelle)))
                       .arg(categorie.type));
    // Category 10 fits two-leaf items only, and 16 fits items at least 2000 high; the other
    // categories have no constraint.
    ajouterContrainte(c, 10, QStringLiteral("VANTAIL|=|2"));
    ajouterContrainte(c, 16, QStringLiteral("HAUTEUR|>=|2000"));
    // IdTarif, IdPose, IdCategorie, IdPoseur, Prix: identifier order is not label order.
    const char *const tarifs[] = {"1, 1, 12, 0, 150", "2, 1, 10, 0, 185", "3, 1, 13, 0, 99",
                                  "4, 1, 11, 0, 120", "5, 1, 14, 0, 77",  "6, 1, 10, 1, 130",
                                  "7, 2, 10, 0, 170", "8, 1, 15, 0, 380", "9, 1, 16, 0, 260"};
    // For pose 1 and installer 0, the general tariffs are 2, 4, 9 (Fenêtre), 1 (Volet) and 8
    // (Porte). Tariff 3 (category 13) and 5 (category 14) are never listed, 6 belongs to installer
    // 1 and 7 to pose 2. That gives the five rows of the unfiltered list.
    for (const char *tarif : tarifs)
        c.executer(QStringLiteral("INSERT INTO Tarif (IdTarif, IdPose, IdCategorie, IdPoseur, "
                                  "Prix) VALUES (") +
                   QString::fromLatin1(tarif) + u')');
}

// The label goes through litteral, so accented labels are stored as written.
void insererPose(CatalogueTemporaire &c, int id, const QString &libelle)
{
    c.executer(QStringLiteral("INSERT INTO Pose (IdPose, Libelle) VALUES (%1, %2)")
                   .arg(id)
                   .arg(litteral(libelle)));
}
} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data supplies the rows its namesake
// reads with QFETCH, and init and cleanup run around every row.
class TestChoix : public QObject {
    Q_OBJECT
private slots:
    // Resets the scripted user before each test and each data row, so scripted callbacks, messages
    // and errors do not carry over.
    void init() { utilisateur.reinitialiser(); }
    // Checks the scripted user once the test or row has finished.
    void cleanup() { VERIFIER_UTILISATEUR(utilisateur); }

    void contraintes_data();
    void contraintes();
    // Reuses the rows of contraintes_data, so each case also goes through the paths that read many
    // categories' constraints at once.
    void contraintesDeLaListeEtDuPreRemplissage_data() { contraintes_data(); }
    void contraintesDeLaListeEtDuPreRemplissage();
    void preRemplissageDeTousLesCodes();
    void listeTarifs_data();
    void listeTarifs();
    void activationAfficheLesDimensions();
    void dimensionNonEntiereArreteActivation();
    void choixDuPrix_data();
    void choixDuPrix();
    void doubleClicSansSelection();
    void preselectionDuTarif();
    void rechercheDesTarifs_data();
    void rechercheDesTarifs();
    void triDesTarifs();
    void choixPose_data();
    void choixPose();
    void choixPoseCatalogueVide();
    void poseursParNom();
    void poseurPreselectionne();
    void doubleClicSurLaZoneVideDesPoseurs();
    void captures();

private:
    // Shared by all tests. It runs the callbacks given to piloterDialogue and keeps the messages
    // and errors read back with prendreMessages and prendreErreurs.
    UtilisateurScripte utilisateur;
};

// Each row: the category's constraints ("CODE|operateur|valeur"), the item's properties, and
// whether the category is offered. A row with one constraint also checks EvaluerContrainte alone.
void TestChoix::contraintes_data()
{
    QTest::addColumn<QStringList>("contraintesCategorie");
    QTest::addColumn<QStringList>("proprietes");
    QTest::addColumn<bool>("autorisee");

    // Two constraints on one operand make a half-open range, and both must hold: 1000 <= h < 2000.
    const QStringList entre1000et2000 = {QStringLiteral("HAUTEUR|>=|1000"),
                                         QStringLiteral("HAUTEUR|<|2000")};
    QTest::newRow("hauteur 1500 entre 1000 et 2000")
        << entre1000et2000 << QStringList{QStringLiteral("HAUTEUR=1500")} << true;
    QTest::newRow("hauteur 2000 hors de [1000, 2000[")
        << entre1000et2000 << QStringList{QStringLiteral("HAUTEUR=2000")} << false;
    // The item has no HAUTEUR, so it counts as 0, and 0 >= 1000 fails.
    QTest::newRow("sans hauteur, la hauteur vaut 0")
        << entre1000et2000 << QStringList{QStringLiteral("LARGEUR=1500")} << false;
    // The property name is matched whatever its case: "hauteur" is read as HAUTEUR, and 1999 lies
    // in the range.
    QTest::newRow("nom de propriété en minuscules")
        << entre1000et2000 << QStringList{QStringLiteral("hauteur=1999")} << true;
    QTest::newRow("aucune contrainte") << QStringList() << QStringList() << true;

    QTest::newRow("= tenu") << QStringList{QStringLiteral("VANTAIL|=|2")}
                            << QStringList{QStringLiteral("VANTAIL=2")} << true;
    QTest::newRow("= manqué") << QStringList{QStringLiteral("VANTAIL|=|2")}
                              << QStringList{QStringLiteral("VANTAIL=3")} << false;
    // Strict comparison: 1200 > 1200 is false, while the next row shows 1200 <= 1200 holding.
    QTest::newRow("> à la limite") << QStringList{QStringLiteral("LARGEUR|>|1200")}
                                   << QStringList{QStringLiteral("LARGEUR=1200")} << false;
    QTest::newRow("<= à la limite") << QStringList{QStringLiteral("LARGEUR|<=|1200")}
                                    << QStringList{QStringLiteral("LARGEUR=1200")} << true;
    // The PERIMETRE given is used, 5000 <= 6000. A perimeter worked out from the height alone
    // would already be 2 × 9000 = 18000 and fail.
    QTest::newRow("périmètre explicite")
        << QStringList{QStringLiteral("PERIMETRE|<=|6000")}
        << QStringList{QStringLiteral("PERIMETRE=5000"), QStringLiteral("HAUTEUR=9000")} << true;
    // Only the known spellings of an operator are accepted; "=>" makes the constraint fail rather
    // than being read as >=.
    QTest::newRow("opérateur =>") << QStringList{QStringLiteral("HAUTEUR|=>|1000")}
                                  << QStringList{QStringLiteral("HAUTEUR=1500")} << false;
    QTest::newRow("opérateur précédé d'un blanc")
        << QStringList{QStringLiteral("HAUTEUR| >|1000")}
        << QStringList{QStringLiteral("HAUTEUR=1500")} << false;

    // LARGEUR_VANTAIL is the width divided by the number of leaves, as the rows below work out.
    const QStringList parVantail600 = {QStringLiteral("LARGEUR_VANTAIL|<=|600")};
    QTest::newRow("1250 / 2 = 625 > 600")
        << parVantail600 << QStringList{QStringLiteral("LARGEUR=1250"), QStringLiteral("VANTAIL=2")}
        << false;
    QTest::newRow("1250 / 3 = 416 <= 600")
        << parVantail600 << QStringList{QStringLiteral("LARGEUR=1250"), QStringLiteral("VANTAIL=3")}
        << true;
    // Without VANTAIL, or with 0 leaves, no width per leaf exists and the category is refused
    // rather than divided by zero.
    QTest::newRow("largeur par vantail sans vantail")
        << parVantail600 << QStringList{QStringLiteral("LARGEUR=1250")} << false;
    QTest::newRow("largeur par vantail avec 0 vantail")
        << parVantail600 << QStringList{QStringLiteral("LARGEUR=1250"), QStringLiteral("VANTAIL=0")}
        << false;
    // Whole-number division: 1201 / 2 gives 600, not 600.5, so <= 600 holds.
    QTest::newRow("division entière : 1201 / 2 = 600")
        << parVantail600 << QStringList{QStringLiteral("LARGEUR=1201"), QStringLiteral("VANTAIL=2")}
        << true;

    // EPAISSEUR has an Operande row (see ajouterOperandeInconnu) but the rule knows no such code,
    // so the category is refused.
    QTest::newRow("opérande inconnu") << QStringList{QStringLiteral("EPAISSEUR|>=|0")}
                                      << QStringList{QStringLiteral("EPAISSEUR=50")} << false;
    // One unknown constraint refuses the category even when the others hold.
    QTest::newRow("contrainte inconnue après une contrainte tenue")
        << QStringList{QStringLiteral("HAUTEUR|>=|1000"), QStringLiteral("EPAISSEUR|>=|0")}
        << QStringList{QStringLiteral("HAUTEUR=1500")} << false;

    // A limit that is not a whole number counts as 0.
    QTest::newRow("limite \"1 000\" vaut 0 : 5 >= 0")
        << QStringList{QStringLiteral("HAUTEUR|>=|1 000")}
        << QStringList{QStringLiteral("HAUTEUR=5")} << true;
    // The limit "1 000" counts as 0, so 500 < 0 is false.
    QTest::newRow("limite \"1 000\" vaut 0 : 500 < 0 faux")
        << QStringList{QStringLiteral("HAUTEUR|<|1 000")}
        << QStringList{QStringLiteral("HAUTEUR=500")} << false;
    // "12,5" also counts as 0, so 1 > 0 holds.
    QTest::newRow("limite \"12,5\" vaut 0") << QStringList{QStringLiteral("VANTAIL|>|12,5")}
                                            << QStringList{QStringLiteral("VANTAIL=1")} << true;
    // The item's "1500,5" counts as 0 too, so 0 < 10 holds.
    QTest::newRow("valeur de l'article non entière vaut 0")
        << QStringList{QStringLiteral("HAUTEUR|<|10")}
        << QStringList{QStringLiteral("HAUTEUR=1500,5")} << true;
}

void TestChoix::contraintes()
{
    QFETCH(QStringList, contraintesCategorie);
    QFETCH(QStringList, proprietes);
    QFETCH(bool, autorisee);

    CatalogueTemporaire catalogue;
    // Needed by the EPAISSEUR rows, whose constraints must point at an existing operand.
    ajouterOperandeInconnu(catalogue);
    // Category 7 has type -1, so it has no type; CategorieAutorisee is judged here on constraints
    // alone.
    catalogue.executer(QStringLiteral(
        "INSERT INTO Categorie (IdCategorie, Libelle, IdCategorieType) VALUES (7, 'c', -1)"));
    for (const QString &contrainte : contraintesCategorie)
        ajouterContrainte(catalogue, 7, contrainte);
    // A constraint of another category must not count.
    ajouterContrainte(catalogue, 8, QStringLiteral("HAUTEUR|<|0"));
    TMenuiserie menuiserie;
    donnerProprietes(menuiserie, proprietes);

    // The category id is passed as text.
    QCOMPARE(CategorieAutorisee(catalogue.dm, QStringLiteral("7"), menuiserie), autorisee);
    // EvaluerContrainte judges one constraint from its three raw parts, so only single-constraint
    // rows can be compared with the category's verdict.
    if (contraintesCategorie.size() == 1) {
        const QStringList parties = contraintesCategorie.first().split(u'|');
        QCOMPARE(EvaluerContrainte(parties.at(0), parties.at(1), parties.at(2), menuiserie),
                 autorisee);
    }
}

// The same rule where the constraints of many categories are read at once: the tariff list,
// with and without a host code, and the pre-filling of a quote's lines.
void TestChoix::contraintesDeLaListeEtDuPreRemplissage()
{
    QFETCH(QStringList, contraintesCategorie);
    QFETCH(QStringList, proprietes);
    QFETCH(bool, autorisee);

    CatalogueTemporaire catalogue;
    ajouterOperandeInconnu(catalogue);
    // Both categories share type 1 (host code 10101), and each has one general tariff of pose 1:
    // tariff 1 for category 7, tariff 2 for category 8.
    catalogue.executer(QStringLiteral("INSERT INTO CategorieType (IdCategorieType, Libelle, "
                                      "KestrovaLibelle) VALUES (1, 'Fenêtre', '10101')"));
    catalogue.executer(QStringLiteral("INSERT INTO Categorie (IdCategorie, Libelle, "
                                      "IdCategorieType) VALUES (7, 'c', 1), (8, 'd', 1)"));
    catalogue.executer(QStringLiteral("INSERT INTO Tarif (IdTarif, IdPose, IdCategorie, IdPoseur, "
                                      "Prix) VALUES (1, 1, 7, 0, 100), (2, 1, 8, 0, 200)"));
    for (const QString &contrainte : contraintesCategorie)
        ajouterContrainte(catalogue, 7, contrainte);
    // A constraint on an operand the catalogue does not have is no constraint; one of another
    // category does not count.
    catalogue.executer(QStringLiteral("INSERT INTO CategorieContrainte (IdCategorie, IdOperande, "
                                      "Operateur, Valeur) VALUES (7, 42, '=', '999')"));
    // Category 8's impossible constraint keeps tariff 2 out of every filtered list, so only tariff
    // 1 can depend on the row.
    ajouterContrainte(catalogue, 8, QStringLiteral("HAUTEUR|<|0"));

    // Collects, in list order, the ids TarifsOfferts gives for pose "1"; sansFiltrage true asks
    // for the list without filters.
    auto offerts = [&](const TMenuiserie &menuiserie, bool sansFiltrage) {
        QStringList ids;
        for (const TTarifOffert &tarif :
             TarifsOfferts(catalogue.dm, QStringLiteral("1"), menuiserie, sansFiltrage))
            ids << tarif.idTarif;
        return ids;
    };
    const QStringList attendus = autorisee ? QStringList{QStringLiteral("1")} : QStringList();
    // This item has no host-code property, so only the constraints filter it.
    TMenuiserie sansCode;
    donnerProprietes(sansCode, proprietes);
    QCOMPARE(offerts(sansCode, false), attendus);

    TPoseLivraison pose;
    pose.setId(QStringLiteral("1"));
    TMenuiseries menuiseries;
    // The item must live inside menuiseries, since PreRemplirTarifs works on the whole collection.
    // The reference is kept and its tariffs are read after the call.
    TMenuiserie &avecCode = menuiseries.Ajouter();
    donnerProprietes(avecCode, proprietes);
    avecCode.proprietes().Add(QStringLiteral("KESTROVA_LIBELLE_CODE"), QStringLiteral("10101"));
    QCOMPARE(offerts(avecCode, false), attendus);
    // Unfiltered, both tariffs come back whatever the constraints say.
    QCOMPARE(offerts(avecCode, true), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));

    // The return value counts the lines added, which must equal the filtered list.
    QCOMPARE(PreRemplirTarifs(catalogue.dm, pose, menuiseries), int(attendus.size()));
    QStringList preRemplis;
    for (const TTarif &tarif : avecCode.tarifs())
        preRemplis << tarif.id();
    QCOMPARE(preRemplis, attendus);
}

// Every item of a quote gets the general tariffs of its own host code, in category then tariff
// order, as far as its dimensions allow; items of one code share the catalogue's rows.
void TestChoix::preRemplissageDeTousLesCodes()
{
    CatalogueTemporaire catalogue;
    remplirCatalogueTarifs(catalogue);
    // Traced against remplirCatalogueTarifs. The first item meets category 10 (two leaves) and 11
    // but is too low for 16, giving tariffs 2 and 4. The second has no code and gets nothing. The
    // third and fourth match types 3 and 2 by code, getting 8 and 1. The fifth has three leaves
    // and is 2100 high, getting 4 and 9. The sixth's code has no type. The seventh gets 2, 4 and
    // 9.
    const QStringList items[] = {
        {QStringLiteral("KESTROVA_LIBELLE_CODE=10101"), QStringLiteral("VANTAIL=2"),
         QStringLiteral("HAUTEUR=1500")},
        {QStringLiteral("VANTAIL=2")},
        {QStringLiteral("KESTROVA_LIBELLE_CODE=10'50")},
        {QStringLiteral("KESTROVA_LIBELLE_CODE=10300")},
        {QStringLiteral("KESTROVA_LIBELLE_CODE=10101"), QStringLiteral("VANTAIL=3"),
         QStringLiteral("HAUTEUR=2100")},
        {QStringLiteral("KESTROVA_LIBELLE_CODE=99999")},
        {QStringLiteral("KESTROVA_LIBELLE_CODE=10101"), QStringLiteral("VANTAIL=2"),
         QStringLiteral("HAUTEUR=2500")},
    };
    TPoseLivraison pose;
    pose.setId(QStringLiteral("1"));
    // Each added line carries this export code, as checked below.
    pose.setCode_export(QStringLiteral("POSE-1"));
    TMenuiseries menuiseries;
    for (const QStringList &proprietes : items)
        donnerProprietes(menuiseries.Ajouter(), proprietes);

    // Lines 2 + 0 + 1 + 1 + 2 + 0 + 3.
    QCOMPARE(PreRemplirTarifs(catalogue.dm, pose, menuiseries), 9);
    QList<QStringList> lignes;
    for (const TMenuiserie &menuiserie : menuiseries) {
        QStringList siennes;
        // Every pre-filled line has hardware included and no installer. Its label is the caption
        // of the tariff list, and QString::number(185.0) gives "185".
        for (const TTarif &t : menuiserie.tarifs()) {
            QCOMPARE(t.code_export(), QStringLiteral("POSE-1"));
            QVERIFY(t.quincaillerie_incluse());
            QVERIFY(t.poseur_id().isEmpty());
            siennes << t.id() + u'|' + t.libelle() + u'|' + QString::number(t.prix());
        }
        lignes << siennes;
    }
    const QString fenetre2 = QStringLiteral("2|Fenêtre 2 vantaux|185");
    const QString fenetre = QStringLiteral("4|Fenêtre|120");
    const QString grande = QStringLiteral("9|Fenêtre grande hauteur|260");
    const QList<QStringList> attendues = {{fenetre2, fenetre},
                                          {},
                                          {QStringLiteral("8|Porte d'entrée standard|380")},
                                          {QStringLiteral("1|Volet roulant motorisé|150")},
                                          {fenetre, grande},
                                          {},
                                          {fenetre2, fenetre, grande}};
    QCOMPARE(lignes, attendues);
}

void TestChoix::listeTarifs_data()
{
    QTest::addColumn<QStringList>("proprietes");
    QTest::addColumn<bool>("sansFiltrage");
    QTest::addColumn<QStringList>("attendues");

    // The last cell is the reason the filters would leave the tariff out.
    const QString fenetre2 = QStringLiteral("2|Fenêtre 2 vantaux|185,00|");
    const QString fenetre = QStringLiteral("4|Fenêtre|120,00|");
    const QString volet = QStringLiteral("1|Volet roulant motorisé|150,00|");
    const QString porte = QStringLiteral("8|Porte d'entrée standard|380,00|");
    const QString grande = QStringLiteral("9|Fenêtre grande hauteur|260,00|");
    const QStringList fenetre1500 = {QStringLiteral("KESTROVA_LIBELLE_CODE=10101"),
                                     QStringLiteral("VANTAIL=2"), QStringLiteral("HAUTEUR=1500")};

    // Tariffs 2 and 4 only: 9 needs a height of 2000, and 1 and 8 have other host codes.
    QTest::newRow("code et contraintes") << fenetre1500 << false << QStringList{fenetre2, fenetre};
    // Other types by their host code; "grande hauteur" by HAUTEUR >= 2000, 1500 being below.
    QTest::newRow("sans filtrage : tous les types, jamais sans type")
        << fenetre1500 << true
        << QStringList{volet + QStringLiteral("Code 10101 ≠ 10300"), fenetre2, fenetre,
                       porte + QStringLiteral("Code 10101 ≠ 10'50"),
                       grande + QStringLiteral("Hauteur 1500 < 2000")};
    // Three leaves rule out category 10, and the missing HAUTEUR counts as 0, under 2000, so only
    // the unconstrained 4 is left.
    QTest::newRow("autre nombre de vantaux")
        << QStringList{QStringLiteral("KESTROVA_LIBELLE_CODE=10101"), QStringLiteral("VANTAIL=3")}
        << false << QStringList{fenetre};
    // With no code every type passes: two leaves meet category 10 and 2100 meets category 16's
    // 2000.
    QTest::newRow("sans code, les contraintes seules")
        << QStringList{QStringLiteral("VANTAIL=2"), QStringLiteral("HAUTEUR=2100")} << false
        << QStringList{volet, fenetre2, fenetre, porte, grande};
    // The stored code 10'50 is matched in full, quote included.
    QTest::newRow("code avec une apostrophe")
        << QStringList{QStringLiteral("KESTROVA_LIBELLE_CODE=10'50")} << false
        << QStringList{porte};
    // A code no type has leaves an empty list; the constraints are not reached.
    QTest::newRow("code d'aucun type")
        << QStringList{QStringLiteral("KESTROVA_LIBELLE_CODE=99999")} << false << QStringList();
}

// The list as the user sees it after opening the dialog and, for some rows, clicking "Sans
// filtrage": the general tariffs of the installation type, in identifier order.
void TestChoix::listeTarifs()
{
    QFETCH(QStringList, proprietes);
    QFETCH(bool, sansFiltrage);
    QFETCH(QStringList, attendues);

    CatalogueTemporaire catalogue;
    remplirCatalogueTarifs(catalogue);
    TMenuiserie menuiserie;
    donnerProprietes(menuiserie, proprietes);

    TFicheTarifChoix fiche(catalogue.dm);
    fiche.SetMenuiserie(menuiserie);
    fiche.SetIdPose(QStringLiteral("1"));
    QStringList vues;
    // Runs when ExecuterModal shows the dialog named here. The checkbox is clicked before the rows
    // are read, so the read rows are the unfiltered list.
    utilisateur.piloterDialogue(QStringLiteral("TFicheTarifChoix"), [&](QDialog &dialogue) {
        dialogue.show();
        auto &f = static_cast<TFicheTarifChoix &>(dialogue);
        if (sansFiltrage)
            QTest::mouseClick(f.ui->cbSansFiltrage, Qt::LeftButton);
        vues = LignesDeListe(*f.ui->lvListe);
        return int(QDialog::Rejected);
    });
    // The callback's Rejected is what the modal run reports.
    QCOMPARE(ExecuterModal(fiche), int(QDialog::Rejected));
    QCOMPARE(vues, attendues);
}

void TestChoix::activationAfficheLesDimensions()
{
    CatalogueTemporaire catalogue;
    TMenuiserie menuiserie;
    // "LARGEUR= 1200" carries a blank, yet the label shows 1200.
    donnerProprietes(menuiserie, {QStringLiteral("HAUTEUR=1350"), QStringLiteral("LARGEUR= 1200"),
                                  QStringLiteral("VANTAIL=2"), QStringLiteral("PERIMETRE=1")});
    TFicheTarifChoix fiche(catalogue.dm);
    // Before an item is given and FormActivate runs, the labels show 0.
    QCOMPARE(fiche.ui->lblHauteur->text(), QStringLiteral("0"));
    fiche.SetMenuiserie(menuiserie);
    // FormActivate is called directly; the dialog is never shown.
    fiche.FormActivate();
    QCOMPARE(fiche.ui->lblHauteur->text(), QStringLiteral("1350"));
    QCOMPARE(fiche.ui->lblLargeur->text(), QStringLiteral("1200"));
    QCOMPARE(fiche.ui->lblVantail->text(), QStringLiteral("2"));
    // Always two heights and two widths, whatever PERIMETRE says.
    QCOMPARE(fiche.ui->lblPerimetre->text(), QStringLiteral("5100"));
}

// The dialog's own dimensions are read strictly: the error box shows the conversion error and the
// list stays empty, although the constraint rule would have counted the value as 0.
void TestChoix::dimensionNonEntiereArreteActivation()
{
    CatalogueTemporaire catalogue;
    remplirCatalogueTarifs(catalogue);
    TMenuiserie menuiserie;
    donnerProprietes(menuiserie, {QStringLiteral("HAUTEUR=1500"), QStringLiteral("LARGEUR=12,5")});
    TFicheTarifChoix fiche(catalogue.dm);
    fiche.SetMenuiserie(menuiserie);
    fiche.SetIdPose(QStringLiteral("1"));
    // Starts at -1, so a callback that never ran fails the comparison with 0.
    int rangees = -1;
    utilisateur.piloterDialogue(QStringLiteral("TFicheTarifChoix"), [&](QDialog &dialogue) {
        dialogue.show();
        rangees = NombreDeLignes(*static_cast<TFicheTarifChoix &>(dialogue).ui->lvListe);
        return int(QDialog::Rejected);
    });
    ExecuterModal(fiche);
    QCOMPARE(rangees, 0);
    // The bad width must have raised exactly one error box, and that box must quote "12,5".
    const QStringList erreurs = utilisateur.prendreErreurs();
    QCOMPARE(erreurs.size(), 1);
    QVERIFY2(erreurs.first().contains(QStringLiteral("12,5")), qPrintable(erreurs.first()));
}

void TestChoix::choixDuPrix_data()
{
    QTest::addColumn<QVariant>("prixCatalogue");
    QTest::addColumn<QString>("cellule");
    QTest::addColumn<double>("prixChoisi");

    // A NULL price shows an empty cell and is chosen as 0.
    QTest::newRow("prix nul") << QVariant() << QString() << 0.0;
    QTest::newRow("prix ordinaire") << QVariant(1234.5) << QStringLiteral("1234,50") << 1234.5;
    // The catalogue's price, whatever the cell shows of it.
    QTest::newRow("le prix du catalogue, affiché arrondi")
        << QVariant(99.996) << QStringLiteral("100,00") << 99.996;
    QTest::newRow("prix zéro") << QVariant(0.0) << QStringLiteral("0,00") << 0.0;
}

// A double click on a row chooses it: identifier, caption and the catalogue's price.
void TestChoix::choixDuPrix()
{
    QFETCH(QVariant, prixCatalogue);
    QFETCH(QString, cellule);
    QFETCH(double, prixChoisi);

    CatalogueTemporaire catalogue;
    catalogue.executer(QStringLiteral("INSERT INTO CategorieType (IdCategorieType, Libelle, "
                                      "KestrovaLibelle) VALUES (1, 'Volet battant', '10200')"));
    catalogue.executer(QStringLiteral("INSERT INTO Categorie (IdCategorie, Libelle, "
                                      "IdCategorieType) VALUES (5, '2 vantaux', 1)"));
    // Seventeen significant digits store the double exactly; a null QVariant writes SQL NULL.
    // Tariff 42 is a general tariff of pose 3.
    catalogue.executer(QStringLiteral("INSERT INTO Tarif (IdTarif, IdPose, IdCategorie, IdPoseur, "
                                      "Prix) VALUES (42, 3, 5, 0, %1)")
                           .arg(prixCatalogue.isNull()
                                    ? QStringLiteral("NULL")
                                    : QString::number(prixCatalogue.toDouble(), 'g', 17)));
    TMenuiserie menuiserie;
    TFicheTarifChoix fiche(catalogue.dm);
    // The item has no properties, so it has no code, and the category has no constraint: the one
    // tariff is listed.
    fiche.SetMenuiserie(menuiserie);
    fiche.SetIdPose(QStringLiteral("3"));
    QString vue;
    utilisateur.piloterDialogue(QStringLiteral("TFicheTarifChoix"), [&](QDialog &dialogue) {
        dialogue.show();
        QTableView &liste = *static_cast<TFicheTarifChoix &>(dialogue).ui->lvListe;
        vue = LignesDeListe(liste).join(u';');
        // Double-clicking the row accepts the dialog, so dialogue.result() returns Accepted.
        DoubleCliquerLigne(liste, QStringLiteral("Volet battant 2 vantaux"));
        return dialogue.result();
    });
    QCOMPARE(ExecuterModal(fiche), int(QDialog::Accepted));
    QCOMPARE(vue, QStringLiteral("42|Volet battant 2 vantaux|") + cellule + u'|');
    QCOMPARE(fiche.GetIdTarif(), QStringLiteral("42"));
    QCOMPARE(fiche.GetLibelle(), QStringLiteral("Volet battant 2 vantaux"));
    QCOMPARE(fiche.GetPrix(), prixChoisi);
}

// Nothing selected, a double click on the empty part of the list or Enter asks for a row and the
// dialog stays open.
void TestChoix::doubleClicSansSelection()
{
    CatalogueTemporaire catalogue;
    remplirCatalogueTarifs(catalogue);
    TMenuiserie menuiserie;
    TFicheTarifChoix fiche(catalogue.dm);
    fiche.SetMenuiserie(menuiserie);
    fiche.SetIdPose(QStringLiteral("1"));
    QStringList messages;
    bool ouverte = false;
    // Checked later above 0, so the click in the empty part is made beside real rows.
    int rangees = 0;
    utilisateur.piloterDialogue(QStringLiteral("TFicheTarifChoix"), [&](QDialog &dialogue) {
        dialogue.show();
        QTableView &liste = *static_cast<TFicheTarifChoix &>(dialogue).ui->lvListe;
        rangees = NombreDeLignes(liste);
        // ZoneVideDeLaVue gives a point of the viewport outside every row.
        QTest::mouseDClick(liste.viewport(), Qt::LeftButton, {}, ZoneVideDeLaVue(liste));
        // Enter with nothing selected is the second attempt; each attempt adds one message.
        QTest::keyClick(&liste, Qt::Key_Return);
        messages = utilisateur.prendreMessages();
        ouverte = dialogue.isVisible();
        // With the dialog still open, "Fermer" closes it and the result is Rejected.
        QTest::mouseClick(static_cast<TFicheTarifChoix &>(dialogue).ui->btnFermer, Qt::LeftButton);
        return dialogue.result();
    });
    QCOMPARE(ExecuterModal(fiche), int(QDialog::Rejected));
    QVERIFY(rangees > 0);
    QCOMPARE(messages, QStringList(2, QStringLiteral("Veuillez sélectionner un tarif")));
    QVERIFY(ouverte);
    QCOMPARE(fiche.GetIdTarif(), QString());
}

// The tariff given on entry is selected; a double click on it chooses it. A double click on the
// empty part of the list does not: there, as on Windows, it leaves no row selected.
void TestChoix::preselectionDuTarif()
{
    CatalogueTemporaire catalogue;
    remplirCatalogueTarifs(catalogue);
    TMenuiserie menuiserie;
    TFicheTarifChoix fiche(catalogue.dm);
    fiche.SetMenuiserie(menuiserie);
    fiche.SetIdPose(QStringLiteral("1"));
    // Tariff 8 is the row "Porte d'entrée standard", priced 380.
    fiche.SetIdTarif(QStringLiteral("8"));
    QString selectionne;
    QString courante;
    QStringList messages;
    utilisateur.piloterDialogue(QStringLiteral("TFicheTarifChoix"), [&](QDialog &dialogue) {
        dialogue.show();
        QTableView &liste = *static_cast<TFicheTarifChoix &>(dialogue).ui->lvListe;
        selectionne = SelectionDeListe(liste);
        courante = liste.currentIndex().data().toString();
        // This clears the preselection and asks for a row. The dialog stays open, so the row is
        // then chosen by its own double click.
        QTest::mouseDClick(liste.viewport(), Qt::LeftButton, {}, ZoneVideDeLaVue(liste));
        messages = utilisateur.prendreMessages();
        if (dialogue.isVisible())
            DoubleCliquerLigne(liste, QStringLiteral("Porte d'entrée standard"));
        return dialogue.result();
    });
    QCOMPARE(ExecuterModal(fiche), int(QDialog::Accepted));
    QCOMPARE(selectionne, QStringLiteral("Porte d'entrée standard"));
    // The keys start from it.
    QCOMPARE(courante, selectionne);
    // One message, from the click in the empty part; the double click on the row raises none.
    QCOMPARE(messages, QStringList{QStringLiteral("Veuillez sélectionner un tarif")});
    QCOMPARE(fiche.GetIdTarif(), QStringLiteral("8"));
    QCOMPARE(fiche.GetPrix(), 380.0);
}

void TestChoix::rechercheDesTarifs_data()
{
    QTest::addColumn<QString>("saisie");
    QTest::addColumn<QStringList>("restes");
    QTest::addColumn<QString>("compte");
    // The count label is empty while nothing is typed, as the first row expects.
    QTest::addColumn<QString>("choisi"); // by Enter, "" for none

    // Nothing typed, nothing is selected yet: Enter asks for a row.
    QTest::newRow("rien") << QString()
                          << QStringList{QStringLiteral("Volet roulant motorisé"),
                                         QStringLiteral("Fenêtre 2 vantaux"),
                                         QStringLiteral("Fenêtre"),
                                         QStringLiteral("Porte d'entrée standard"),
                                         QStringLiteral("Fenêtre grande hauteur")}
                          << QString() << QString();
    // Accents and case aside, in any column: "fenetre" finds "Fenêtre".
    QTest::newRow("sans accent") << QStringLiteral("fenetre")
                                 << QStringList{QStringLiteral("Fenêtre 2 vantaux"),
                                                QStringLiteral("Fenêtre"),
                                                QStringLiteral("Fenêtre grande hauteur")}
                                 << QStringLiteral("3 sur 5")
                                 << QStringLiteral("Fenêtre 2 vantaux");
    QTest::newRow("majuscules accentuées")
        << QStringLiteral("ENTRÉE") << QStringList{QStringLiteral("Porte d'entrée standard")}
        << QStringLiteral("1 sur 5") << QStringLiteral("Porte d'entrée standard");
    // The comma narrows the match to "150,00", the price cell of the Volet roulant row; no other
    // price holds "150,".
    QTest::newRow("un prix") << QStringLiteral("150,")
                             << QStringList{QStringLiteral("Volet roulant motorisé")}
                             << QStringLiteral("1 sur 5")
                             << QStringLiteral("Volet roulant motorisé");
    // Nothing left: Enter has no first row to choose and asks for one.
    QTest::newRow("aucun") << QStringLiteral("zinc") << QStringList() << QStringLiteral("0 sur 5")
                           << QString();
}

// What is typed in "Rechercher" keeps the rows holding it, as it is typed; Enter then chooses the
// first of them.
void TestChoix::rechercheDesTarifs()
{
    QFETCH(QString, saisie);
    QFETCH(QStringList, restes);
    QFETCH(QString, compte);
    QFETCH(QString, choisi);

    CatalogueTemporaire catalogue;
    remplirCatalogueTarifs(catalogue);
    TMenuiserie menuiserie;
    // Two leaves, 2100 high and no code: all five general tariffs of pose 1 are listed, giving the
    // "sur 5".
    donnerProprietes(menuiserie, {QStringLiteral("VANTAIL=2"), QStringLiteral("HAUTEUR=2100")});
    TFicheTarifChoix fiche(catalogue.dm);
    fiche.SetMenuiserie(menuiserie);
    fiche.SetIdPose(QStringLiteral("1"));
    QStringList vues;
    QString compteVu;
    QStringList messages;
    utilisateur.piloterDialogue(QStringLiteral("TFicheTarifChoix"), [&](QDialog &dialogue) {
        dialogue.show();
        auto &f = static_cast<TFicheTarifChoix &>(dialogue);
        // keyClicks types one character at a time, so the filter runs as each one arrives.
        QTest::keyClicks(f.ui->edtRecherche, saisie);
        vues = TextesDeLaVue(*f.ui->lvListe);
        compteVu = f.ui->lblCompte->text();
        QTest::keyClick(f.ui->edtRecherche, Qt::Key_Return);
        messages = utilisateur.prendreMessages();
        return dialogue.result();
    });
    const int resultat = ExecuterModal(fiche);
    QCOMPARE(vues, restes);
    QCOMPARE(compteVu, compte);
    // Accepted exactly when Enter found a row to choose.
    QCOMPARE(resultat, int(choisi.isEmpty() ? QDialog::Rejected : QDialog::Accepted));
    QCOMPARE(fiche.GetLibelle(), choisi);
    QCOMPARE(messages, choisi.isEmpty()
                           ? QStringList{QStringLiteral("Veuillez sélectionner un tarif")}
                           : QStringList());
}

// A click on a header sorts by its column: labels in French order (the accent beside its letter,
// case aside), prices as numbers; the choice is the row's, whatever the order.
void TestChoix::triDesTarifs()
{
    CatalogueTemporaire catalogue;
    catalogue.executer(QStringLiteral("INSERT INTO CategorieType (IdCategorieType, Libelle, "
                                      "KestrovaLibelle) VALUES (1, 'Store', '10700')"));
    // The labels differ only by accent and case, apart from "Zinc".
    const char *const categories[] = {"(1, 'Zinc', 1)", "(2, 'Écran', 1)", "(3, 'ecran', 1)",
                                      "(4, 'étage', 1)"};
    for (const char *categorie : categories)
        catalogue.executer(QStringLiteral("INSERT INTO Categorie (IdCategorie, Libelle, "
                                          "IdCategorieType) VALUES ") +
                           QString::fromUtf8(categorie));
    // Prices whose texts sort otherwise than their values: 9,00 < 85,00 < 120,00 < 1000,00.
    const char *const tarifs[] = {"(1, 1, 1, 0, 120)", "(2, 1, 2, 0, 9)", "(3, 1, 3, 0, 1000)",
                                  "(4, 1, 4, 0, 85)"};
    for (const char *tarif : tarifs)
        catalogue.executer(QStringLiteral("INSERT INTO Tarif (IdTarif, IdPose, IdCategorie, "
                                          "IdPoseur, Prix) VALUES ") +
                           QString::fromLatin1(tarif));
    TMenuiserie menuiserie;
    TFicheTarifChoix fiche(catalogue.dm);
    fiche.SetMenuiserie(menuiserie);
    fiche.SetIdPose(QStringLiteral("1"));
    QStringList ordres[3];
    utilisateur.piloterDialogue(QStringLiteral("TFicheTarifChoix"), [&](QDialog &dialogue) {
        dialogue.show();
        QTableView &liste = *static_cast<TFicheTarifChoix &>(dialogue).ui->lvListe;
        ordres[0] = TextesDeLaVue(liste);
        QHeaderView *entete = liste.horizontalHeader();
        // Clicks 5 pixels into the header section of column 0, then column 1, halfway down. After
        // each click the captions are read in their new order.
        for (int colonne : {0, 1}) {
            QTest::mouseClick(
                entete->viewport(), Qt::LeftButton, {},
                QPoint(entete->sectionViewportPosition(colonne) + 5, entete->height() / 2));
            ordres[colonne + 1] = TextesDeLaVue(liste);
        }
        // After sorting by price, this row is tariff 4 at 85. The checks below show the choice
        // follows the row, not its position.
        DoubleCliquerLigne(liste, QStringLiteral("Store étage"));
        return dialogue.result();
    });
    QCOMPARE(ExecuterModal(fiche), int(QDialog::Accepted));
    // Opened in the tariffs' own order.
    QCOMPARE(ordres[0],
             (QStringList{QStringLiteral("Store Zinc"), QStringLiteral("Store Écran"),
                          QStringLiteral("Store ecran"), QStringLiteral("Store étage")}));
    // The bare letter before the accented one, case aside; "Zinc" last, not first as in bytes.
    QCOMPARE(ordres[1], (QStringList{QStringLiteral("Store ecran"), QStringLiteral("Store Écran"),
                                     QStringLiteral("Store étage"), QStringLiteral("Store Zinc")}));
    // Sorted by price: 9, 85, 120, 1000.
    QCOMPARE(ordres[2], (QStringList{QStringLiteral("Store Écran"), QStringLiteral("Store étage"),
                                     QStringLiteral("Store Zinc"), QStringLiteral("Store ecran")}));
    QCOMPARE(fiche.GetIdTarif(), QStringLiteral("4"));
    QCOMPARE(fiche.GetPrix(), 85.0);
}

void TestChoix::choixPose_data()
{
    QTest::addColumn<QString>("idEntree");
    QTest::addColumn<QString>("preselection");
    QTest::addColumn<QString>("idChoisi"); // "" when "Valider" must refuse

    // With no id given, the first label in French order is preselected: "Dépose totale", id 2.
    QTest::newRow("sans identifiant, la première par libellé")
        << QString() << QStringLiteral("Dépose totale") << QStringLiteral("2");
    QTest::newRow("identifiant connu")
        << QStringLiteral("3") << QStringLiteral("Pose en neuf") << QStringLiteral("3");
    // Id 99 has no row, so nothing is preselected and "Valider" must refuse.
    QTest::newRow("identifiant disparu") << QStringLiteral("99") << QString() << QString();
}

// The installation types in French order of their labels ("Écran" among the e, not after "Z"),
// each with its icon; the one given preselected, and "Valider" takes it.
void TestChoix::choixPose()
{
    QFETCH(QString, idEntree);
    QFETCH(QString, preselection);
    QFETCH(QString, idChoisi);

    CatalogueTemporaire catalogue;
    insererPose(catalogue, 1, QStringLiteral("Pose en rénovation"));
    insererPose(catalogue, 2, QStringLiteral("Dépose totale"));
    insererPose(catalogue, 3, QStringLiteral("Pose en neuf"));
    insererPose(catalogue, 4, QStringLiteral("Écran de pose"));
    TFichePoseChoix fiche(catalogue.dm);
    fiche.SetIdPose(idEntree);
    // A single icon is given, yet every row must show one (see the check below).
    fiche.SetImages({fiche.style()->standardIcon(QStyle::SP_DirHomeIcon)});
    fiche.RemplirListe();

    QStringList libelles;
    QString preselectionVue;
    QStringList messages;
    bool iconesPresentes = true;
    utilisateur.piloterDialogue(QStringLiteral("TFichePoseChoix"), [&](QDialog &dialogue) {
        auto &f = static_cast<TFichePoseChoix &>(dialogue);
        dialogue.show();
        libelles = TextesDeLaVue(*f.ui->lvListe);
        // Every row must carry a non-null icon in its DecorationRole.
        for (int i = 0; i < f.ui->lvListe->model()->rowCount(); ++i)
            iconesPresentes = iconesPresentes && !f.ui->lvListe->model()
                                                      ->index(i, 0)
                                                      .data(Qt::DecorationRole)
                                                      .value<QIcon>()
                                                      .isNull();
        // The text of the first selected index, or empty when none is selected.
        const QModelIndexList choisies = f.ui->lvListe->selectionModel()->selectedIndexes();
        preselectionVue = choisies.isEmpty() ? QString() : choisies.first().data().toString();
        QTest::mouseClick(f.ui->btnValider, Qt::LeftButton);
        messages = utilisateur.prendreMessages();
        // When "Valider" refused, the dialog is still open and "Fermer" ends it.
        if (dialogue.isVisible())
            QTest::mouseClick(f.ui->btnFermer, Qt::LeftButton);
        return dialogue.result();
    });
    const int resultat = ExecuterModal(fiche);
    QCOMPARE(libelles,
             (QStringList{QStringLiteral("Dépose totale"), QStringLiteral("Écran de pose"),
                          QStringLiteral("Pose en neuf"), QStringLiteral("Pose en rénovation")}));
    QVERIFY(iconesPresentes);
    QCOMPARE(preselectionVue, preselection);
    if (idChoisi.isEmpty()) {
        QCOMPARE(messages, QStringList{QStringLiteral("Veuillez sélectionner une pose.")});
        QCOMPARE(resultat, int(QDialog::Rejected));
    } else {
        QCOMPARE(messages, QStringList());
        QCOMPARE(resultat, int(QDialog::Accepted));
        QCOMPARE(fiche.GetIdPose(), idChoisi);
    }
}

void TestChoix::choixPoseCatalogueVide()
{
    CatalogueTemporaire catalogue;
    TFichePoseChoix fiche(catalogue.dm);
    // No poses and no icons: the list stays empty and "Valider" refuses.
    fiche.RemplirListe(); // no image list given
    int entrees = -1;
    QStringList messages;
    bool ouverte = false;
    utilisateur.piloterDialogue(QStringLiteral("TFichePoseChoix"), [&](QDialog &dialogue) {
        auto &f = static_cast<TFichePoseChoix &>(dialogue);
        dialogue.show();
        entrees = f.ui->lvListe->model()->rowCount();
        QTest::mouseClick(f.ui->btnValider, Qt::LeftButton);
        messages = utilisateur.prendreMessages();
        ouverte = dialogue.isVisible();
        QTest::mouseClick(f.ui->btnFermer, Qt::LeftButton);
        return dialogue.result();
    });
    QCOMPARE(ExecuterModal(fiche), int(QDialog::Rejected));
    QCOMPARE(entrees, 0);
    QCOMPARE(messages, QStringList{QStringLiteral("Veuillez sélectionner une pose.")});
    QVERIFY(ouverte);
}

namespace {
// Installers whose names sort otherwise in French than in bytes: "Écran" and "étage" among the e,
// "ecran" beside "Écran", all before "Zinc".
void insererPoseurs(CatalogueTemporaire &catalogue)
{
    // Codes sort otherwise than names: A01 belongs to the last name. One installer has a NULL RGE,
    // and another has only blanks past its name.
    const char *const poseurs[] = {
        "5, 'A01', 'Zinc Pose', '12 rue des Tilleuls', 'ZA du Moulin', '44300', 'Nantes', "
        "'81234567800015', 'E-E1'",
        "6, 'Z99', 'Écran Garnier', '5 impasse des Acacias', '', '49000', 'Angers', "
        "'52345678900021', 'E-E2'",
        "7, 'M50', 'étage Habitat', '28 avenue de la Gare', 'Bâtiment B', '85000', "
        "'La Roche-sur-Yon', '43456789000034', NULL",
        "8, 'B20', 'ecran Menuiserie', '', '', '', '', '', ''"};
    for (const char *poseur : poseurs)
        catalogue.executer(QStringLiteral("INSERT INTO Poseur (IdPoseur, Code, Nom, Rue1, Rue2, "
                                          "Cp, Ville, Siret, RGE) VALUES (") +
                           QString::fromUtf8(poseur) + u')');
}
} // namespace

// Listed by name in French order on either engine, whatever their code, with the cells in the
// columns' order; a double click on a row chooses it.
void TestChoix::poseursParNom()
{
    CatalogueTemporaire catalogue;
    insererPoseurs(catalogue);
    TFichePoseurChoix fiche(catalogue.dm);
    // "Écran Garnier" before "ecran Menuiserie": the accent counts only between equal names.
    const QStringList attendues = {
        QStringLiteral("6|Z99|Écran Garnier|5 impasse des Acacias||49000|Angers|E-E2|"
                       "52345678900021"),
        QStringLiteral("8|B20|ecran Menuiserie||||||"),
        QStringLiteral("7|M50|étage Habitat|28 avenue de la Gare|Bâtiment B|85000|"
                       "La Roche-sur-Yon||43456789000034"),
        QStringLiteral("5|A01|Zinc Pose|12 rue des Tilleuls|ZA du Moulin|44300|Nantes|E-E1|"
                       "81234567800015")};
    // Read without showing the dialog. A row is id | code | name | the two streets | postcode |
    // town | RGE | SIRET: RGE comes before SIRET, though the insert gives them the other way
    // round, and NULL shows as empty.
    QCOMPARE(LignesDeListe(*fiche.ui->lvListe), attendues);
    // Nothing is selected when no installer is given.
    QCOMPARE(SelectionDeListe(*fiche.ui->lvListe), QString());

    utilisateur.piloterDialogue(QStringLiteral("TFichePoseurChoix"), [&](QDialog &dialogue) {
        dialogue.show();
        QTableView &liste = *static_cast<TFichePoseurChoix &>(dialogue).ui->lvListe;
        // A click selects without choosing.
        CliquerLigne(liste, QStringLiteral("Z99"));
        // If the single click had closed the dialog, the callback stops here and the Accepted
        // check then fails.
        if (!dialogue.isVisible())
            return dialogue.result();
        // M50 is installer 7.
        DoubleCliquerLigne(liste, QStringLiteral("M50"));
        return dialogue.result();
    });
    QCOMPARE(ExecuterModal(fiche), int(QDialog::Accepted));
    QCOMPARE(fiche.GetIdPoseur(), QStringLiteral("7"));
}

// The line's installer is the row selected, and the current one the keys start from.
void TestChoix::poseurPreselectionne()
{
    CatalogueTemporaire catalogue;
    insererPoseurs(catalogue);
    TFichePoseurChoix fiche(catalogue.dm);
    // Selecting installer 7 also makes it the current index, so the arrow keys start from it.
    fiche.SetIdPoseur(QStringLiteral("7"));
    QCOMPARE(SelectionDeListe(*fiche.ui->lvListe), QStringLiteral("M50"));
    QCOMPARE(fiche.ui->lvListe->currentIndex().data().toString(), QStringLiteral("M50"));
    // An unknown id clears the earlier selection.
    fiche.SetIdPoseur(QStringLiteral("99"));
    QCOMPARE(SelectionDeListe(*fiche.ui->lvListe), QString());
}

// A double click on the empty part of the list, once a row was selected from the keyboard,
// chooses nothing: it asks for an installer, and the dialog stays open.
void TestChoix::doubleClicSurLaZoneVideDesPoseurs()
{
    CatalogueTemporaire catalogue;
    // A single installer with only its code and name.
    catalogue.executer(
        QStringLiteral("INSERT INTO Poseur (IdPoseur, Code, Nom) VALUES (1, 'P1', 'Seul')"));
    TFichePoseurChoix fiche(catalogue.dm);
    QStringList messages;
    bool ouverte = false;
    utilisateur.piloterDialogue(QStringLiteral("TFichePoseurChoix"), [&](QDialog &dialogue) {
        dialogue.show();
        auto &f = static_cast<TFichePoseurChoix &>(dialogue);
        // Down selects the only row from the keyboard before the double click in the empty part.
        QTest::keyClick(f.ui->lvListe, Qt::Key_Down);
        QTest::mouseDClick(f.ui->lvListe->viewport(), Qt::LeftButton, {},
                           ZoneVideDeLaVue(*f.ui->lvListe));
        messages = utilisateur.prendreMessages();
        ouverte = dialogue.isVisible();
        QTest::mouseClick(f.ui->btnFermer, Qt::LeftButton);
        return dialogue.result();
    });
    QCOMPARE(ExecuterModal(fiche), int(QDialog::Rejected));
    QCOMPARE(messages, QStringList{QStringLiteral("Veuillez sélectionner un poseur")});
    QVERIFY(ouverte);
    // Nothing was chosen, so the id stays empty after "Fermer".
    QCOMPARE(fiche.GetIdPoseur(), QString());
}

// The three dialogs on the demo catalogue, written under build/captures for a look.
void TestChoix::captures()
{
    // The demo catalogue rather than an empty one, so the lists have enough rows to show.
    CatalogueTemporaire catalogue(CatalogueTemporaire::Demo);
    TMenuiserie menuiserie;
    donnerProprietes(menuiserie,
                     {QStringLiteral("KESTROVA_LIBELLE_CODE=10101"), QStringLiteral("HAUTEUR=1350"),
                      QStringLiteral("LARGEUR=1200"), QStringLiteral("VANTAIL=2")});

    TFicheTarifChoix tarifs(catalogue.dm);
    tarifs.SetMenuiserie(menuiserie);
    tarifs.SetIdPose(QStringLiteral("1"));
    tarifs.show();
    // Unfiltered, the demo catalogue must give more than five rows.
    QTest::mouseClick(tarifs.ui->cbSansFiltrage, Qt::LeftButton);
    QVERIFY(NombreDeLignes(*tarifs.ui->lvListe) > 5);
    // A selected row is shown in the first capture.
    tarifs.ui->lvListe->selectRow(2);
    QVERIFY(!CapturerFenetre(tarifs, QStringLiteral("TFicheTarifChoix")).isEmpty());
    // The second capture shows the list filtered by a search typed without its accent.
    QTest::keyClicks(tarifs.ui->edtRecherche, QStringLiteral("fenetre"));
    QVERIFY(!CapturerFenetre(tarifs, QStringLiteral("TFicheTarifChoix_recherche")).isEmpty());

    TFichePoseChoix poses(catalogue.dm);
    poses.SetImages({poses.style()->standardIcon(QStyle::SP_DirHomeIcon)});
    poses.RemplirListe();
    poses.show();
    QVERIFY(!CapturerFenetre(poses, QStringLiteral("TFichePoseChoix")).isEmpty());

    TFichePoseurChoix poseurs(catalogue.dm);
    poseurs.show();
    QVERIFY(NombreDeLignes(*poseurs.ui->lvListe) >= 3);
    QVERIFY(!CapturerFenetre(poseurs, QStringLiteral("TFichePoseurChoix")).isEmpty());
}

// The test_choix.moc file included after this line holds the meta-object code for TestChoix, which
// declares Q_OBJECT in this .cpp file.
ORVANE_TEST_MAIN(TestChoix)
#include "test_choix.moc"
