/*
 * Builds new catalogues: the eight catalogue tables with their look-up indexes and operand rows,
 * the KestrovaLibelle reference table of host item codes, and an optional demo data set. A SQLite
 * catalogue is built in a hidden temporary file beside its target while a lock file is held,
 * filled in one transaction, and then given its final name without ever overwriting an existing
 * file, so a failed or killed build leaves no catalogue. Leftovers of killed builds are removed
 * before each new build. A PostgreSQL catalogue is built in one write transaction after a check,
 * made under that transaction's lock, that the database holds no catalogue table yet. Schema
 * statements are written in SQLite's dialect, and PourLeMoteur rewrites them for PostgreSQL.
 */
#include "catalogue/SchemaCatalogue.h"

#include "catalogue/TDMPose.h"
#include "platform/Erreurs.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryFile>

#include <cmath>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
// One row of KestrovaLibelle, whose unique constraint is on the three numbers: "10501" gives
// famille 1, typeFamille 5, typeModele 1.
struct CodeHote {
    const char *code;
    int famille;
    int typeFamille;
    int typeModele;
    const char *nom;
};

// The host's item codes: the family digit, then the family type and the model type on two
// digits each.
const CodeHote codesHote[] = {
    {"10100", 1, 1, 0, "Menuiseries"},
    {"10101", 1, 1, 1, "Sans V.R."},
    {"10102", 1, 1, 2, "V.R. dans la hauteur"},
    {"10103", 1, 1, 3, "V.R. compris hauteur"},
    {"10200", 1, 2, 0, "Volet Battant"},
    {"10300", 1, 3, 0, "Volet Roulant"},
    {"10400", 1, 4, 0, "Bloc Porte"},
    {"10500", 1, 5, 0, "Porte d'entrée"},
    {"10501", 1, 5, 1, "Imposte"},
    {"10502", 1, 5, 2, "Latéral"},
    {"10600", 1, 6, 0, "Porte de Garage"},
    {"10700", 1, 7, 0, "Grille de défense"},
    {"10800", 1, 8, 0, "Persienne"},
};

// Writes text as an SQL string literal by doubling its single quotes: "Porte d'entrée" becomes
// 'Porte d''entrée'. This is needed because the insertions are returned as plain text, without
// bound values.
QString litteral(const QString &texte)
{
    QString echappe = texte;
    echappe.replace(u'\'', QStringLiteral("''"));
    return u'\'' + echappe + u'\'';
}

// The eight tables that come with a catalogue file (the ninth, KestrovaLibelle, is the
// restructuring's), with the indexes the screens' look-ups use.
const char *const schema[] = {
    "CREATE TABLE Categorie (IdCategorie INTEGER PRIMARY KEY AUTOINCREMENT, Libelle VARCHAR(100), "
    "IdCategorieType INTEGER)",
    "CREATE TABLE CategorieType (IdCategorieType INTEGER PRIMARY KEY AUTOINCREMENT, "
    "Libelle VARCHAR(100), KestrovaLibelle VARCHAR(5), MotsClefs VARCHAR(100))",
    "CREATE TABLE CategorieContrainte (IdCategorieContrainte INTEGER PRIMARY KEY AUTOINCREMENT, "
    "IdCategorie INTEGER, IdOperande INTEGER, Operateur VARCHAR(2), Valeur VARCHAR(20))",
    "CREATE TABLE Operande (IdOperande INTEGER PRIMARY KEY, Libelle VARCHAR(50), "
    "Code VARCHAR(50))",
    "CREATE TABLE Pose (IdPose INTEGER PRIMARY KEY AUTOINCREMENT, Libelle VARCHAR(50), "
    "CodeExport VARCHAR(50), Livraison REAL, LivraisonCompliquee REAL, Autorisation REAL, "
    "Manutention REAL, TypeTva INTEGER, CodeExportLivraison VARCHAR(50), "
    "CodeExportLivraisonCompliquee VARCHAR(50), CodeExportAutorisation VARCHAR(50), "
    "CodeExportManutention VARCHAR(50))",
    "CREATE TABLE Poseur (IdPoseur INTEGER PRIMARY KEY AUTOINCREMENT, Code VARCHAR(50), "
    "Nom VARCHAR(100), Rue1 VARCHAR(100), Rue2 VARCHAR(100), Cp VARCHAR(10), Ville VARCHAR(100), "
    "Tel VARCHAR(30), Fax VARCHAR(30), Portable VARCHAR(30), Mail VARCHAR(100), "
    "Contact VARCHAR(100), Siret VARCHAR(14), RGE VARCHAR(25))",
    "CREATE TABLE Tarif (IdTarif INTEGER PRIMARY KEY AUTOINCREMENT, IdPose INTEGER, "
    "IdCategorie INTEGER, IdPoseur INTEGER, Prix REAL)",
    "CREATE TABLE Quincaillerie (IdQuincaillerie INTEGER PRIMARY KEY AUTOINCREMENT, "
    "CodeExport VARCHAR(100), Libelle VARCHAR(100), Libelle2 VARCHAR(100), TarifVente REAL, "
    "TarifAchat REAL, NbPieces REAL, NbPiecesML REAL, Secable INTEGER)",
    // The operands the constraint rule evaluates.
    "INSERT INTO Operande (IdOperande, Libelle, Code) VALUES (1, 'Périmètre', 'PERIMETRE')",
    "INSERT INTO Operande (IdOperande, Libelle, Code) VALUES (2, 'Hauteur', 'HAUTEUR')",
    "INSERT INTO Operande (IdOperande, Libelle, Code) VALUES (3, 'Largeur', 'LARGEUR')",
    "INSERT INTO Operande (IdOperande, Libelle, Code) VALUES (4, 'Nombre de vantaux', 'VANTAIL')",
    "INSERT INTO Operande (IdOperande, Libelle, Code) VALUES (5, 'Largeur par vantail', "
    "'LARGEUR_VANTAIL')",
};

// The indexes of the screens' look-ups. The tariff of a category of an installation type, for
// an installer or the general one, is the most frequent: its three columns make one index, which
// the engines prefer to the two shorter ones.
const char *const indexRecherche[] = {
    "CREATE INDEX IF NOT EXISTS Tarif_PosePoseur ON Tarif (IdPose, IdPoseur)",
    "CREATE INDEX IF NOT EXISTS Tarif_Categorie ON Tarif (IdCategorie)",
    "CREATE INDEX IF NOT EXISTS Tarif_PoseCategoriePoseur ON Tarif (IdPose, IdCategorie, IdPoseur)",
    "CREATE INDEX IF NOT EXISTS CategorieContrainte_Categorie ON CategorieContrainte (IdCategorie)",
    "CREATE INDEX IF NOT EXISTS Categorie_CategorieType ON Categorie (IdCategorieType)",
    "CREATE INDEX IF NOT EXISTS Poseur_Code ON Poseur (Code)",
};

// Runs one statement that has no parameters; SetSQL first drops the query's previous result and
// parameter values, and failures come out of ExecSQL as exceptions.
void executer(TRequete &requete, const QString &sql)
{
    requete.SetSQL(sql);
    requete.ExecSQL();
}

// ---------------------------------------------------------------------------------------------
// The demo catalogue. Installers P001 to P003 and VAT types 1 to 3 are those of
// examples/config.ini; the host codes of the category types cover the items of
// examples/devis.xml.

struct PoseDemo {
    const char *libelle;
    const char *codeExport;
    double livraison, compliquee, autorisation, manutention;
    int typeTva;
    double coefficient; // applied to the reference prices of the categories
};

// The rows go in this order into an empty Pose table, so their keys are 1 to 3; the tariff loop
// writes pose + 1 as IdPose instead of reading the inserted key.
const PoseDemo posesDemo[] = {
    {"Pose en rénovation", "POSE-RENO", 45, 85, 35, 30, 2, 1.0},
    {"Pose en neuf", "POSE-NEUF", 45, 85, 35, 30, 3, 0.85},
    {"Rénovation énergétique", "POSE-ENER", 45, 85, 35, 30, 1, 1.1},
};

struct PoseurDemo {
    const char *code, *nom, *rue1, *rue2, *cp, *ville, *tel, *fax, *portable, *mail, *contact,
        *siret, *rge;
    // For example, a general price of 123.5 at a share of 0.70 gives 86.45, which arrondi makes
    // 86.5.
    double partPrix; // the installer's share of the sale price
};

// Inserted in this order, these get IdPoseur 1 to 3; Tarif rows with IdPoseur 0 hold the general
// tariff.
const PoseurDemo poseursDemo[] = {
    {"P001", "Lefèvre Menuiserie Pose", "12 rue des Tilleuls", "ZA du Moulin", "44300", "Nantes",
     "02 40 12 34 56", "02 40 12 34 57", "06 12 34 56 78", "contact@lefevre-pose.fr",
     "Julien Lefèvre", "81234567800015", "E-E123456", 0.70},
    {"P002", "Atelier Garnier", "5 impasse des Acacias", "", "49000", "Angers", "02 41 23 45 67",
     "", "06 23 45 67 89", "atelier.garnier@orange.fr", "Sophie Garnier", "52345678900021",
     "E-E234567", 0.72},
    {"P003", "Bernard Rénovation Habitat", "28 avenue de la Gare", "Bâtiment B", "85000",
     "La Roche-sur-Yon", "02 51 34 56 78", "02 51 34 56 70", "07 34 56 78 90",
     "devis@bernard-renovation.fr", "Marc Bernard", "43456789000034", "E-E345678", 0.68},
};

struct ContrainteDemo {
    int operande; // IdOperande
    const char *operateur;
    const char *valeur;
};

struct CategorieDemo {
    int type; // index in typesDemo
    const char *libelle;
    double prix; // reference general sale price
    // Each entry becomes one CategorieContrainte row of the category; an empty list, as for
    // "basculante", inserts none.
    QVector<ContrainteDemo> contraintes;
};

struct TypeDemo {
    const char *libelle;
    const char *code;
    const char *motsClefs;
};

// Each code is one of the codesHote codes. CategorieDemo.type is an index into this array, not a
// database key.
const TypeDemo typesDemo[] = {
    {"Fenêtre", "10101", "fenêtre porte-fenêtre"},
    {"Fenêtre avec volet roulant", "10103", "fenêtre coffre volet roulant"},
    {"Volet roulant", "10300", "volet roulant"},
    {"Volet battant", "10200", "volet battant persienne"},
    {"Porte d'entrée", "10500", "porte entrée"},
    {"Porte de garage", "10600", "porte garage sectionnelle basculante"},
};

// The values 1 to 5 are the IdOperande of the Operande rows inserted with the schema.
enum { Perimetre = 1, Hauteur, Largeur, Vantail, LargeurVantail };

// Within each type, the constraints split the categories at one threshold. For example, the
// two-leaf windows are divided at a height of 1800, with "<" on one side and ">=" on the other.
const CategorieDemo categoriesDemo[] = {
    {0, "1 vantail", 145, {{Vantail, "=", "1"}}},
    {0, "2 vantaux", 185, {{Vantail, "=", "2"}, {Hauteur, "<", "1800"}}},
    {0, "2 vantaux grande hauteur", 230, {{Vantail, "=", "2"}, {Hauteur, ">=", "1800"}}},
    {0, "3 vantaux et plus", 290, {{Vantail, ">=", "3"}}},
    {1, "jusqu'à 1200 mm de large", 260, {{Largeur, "<=", "1200"}}},
    {1, "plus de 1200 mm de large", 320, {{Largeur, ">", "1200"}}},
    {2, "jusqu'à 1800 mm de large", 150, {{Largeur, "<=", "1800"}}},
    {2, "plus de 1800 mm de large", 210, {{Largeur, ">", "1800"}}},
    {3, "2 vantaux", 120, {{Vantail, "=", "2"}, {LargeurVantail, "<=", "600"}}},
    {3, "2 vantaux larges", 160, {{Vantail, "=", "2"}, {LargeurVantail, ">", "600"}}},
    {4, "standard", 380, {{Hauteur, "<=", "2250"}}},
    {4, "grande hauteur", 450, {{Hauteur, ">", "2250"}}},
    {5, "sectionnelle", 520, {{Perimetre, "<=", "10000"}}},
    {5, "basculante", 420, {}},
};

struct QuincaillerieDemo {
    const char *codeExport, *libelle, *libelle2;
    double vente, achat, nbPieces, nbPiecesMl;
    int secable;
};

const QuincaillerieDemo quincailleriesDemo[] = {
    {"QUI-MOUSSE-750", "Mousse expansive polyuréthane", "Cartouche 750 ml", 14.90, 8.20, 1, 0.2, 0},
    {"QUI-SILICONE-310", "Mastic silicone neutre blanc", "Cartouche 310 ml", 9.50, 4.80, 1, 0.15,
     0},
    {"QUI-BANDE-12M", "Bande de calfeutrement précomprimée", "Rouleau de 12 m", 28.00, 15.40, 12, 1,
     1},
    {"QUI-VIS-112", "Vis de fixation cadre 7,5 x 112", "Boîte de 100", 32.00, 18.50, 100, 2.5, 0},
    {"QUI-CALES-200", "Cales de pose assorties", "Sachet de 200", 19.90, 9.90, 200, 4, 0},
    {"QUI-HAB-40", "Habillage aluminium blanc 40 mm", "Barre de 3 m", 21.60, 12.10, 3, 1, 1},
};

// Rounds to the nearest half unit, with halves rounded away from zero: 145 × 0.85 = 123.25, which
// doubles to 246.5, rounds to 247 and halves to 123.5.
double arrondi(double prix)
{
    return std::round(prix * 2) / 2; // to the half unit of currency
}

// Fills the demo data through dm.qryExec, using named parameters, in this order: installation
// types, installers, category types, categories with their constraints and tariffs, then hardware.
// The caller supplies the transaction.
void remplirDemo(TDMPose &dm)
{
    TRequete &q = dm.qryExec;
    for (const PoseDemo &pose : posesDemo) {
        q.SetSQL(QStringLiteral(
            "INSERT INTO Pose (Libelle, CodeExport, Livraison, LivraisonCompliquee, Autorisation, "
            "Manutention, TypeTva, CodeExportLivraison, CodeExportLivraisonCompliquee, "
            "CodeExportAutorisation, CodeExportManutention) VALUES (:Libelle, :CodeExport, "
            ":Livraison, :LivraisonCompliquee, :Autorisation, :Manutention, :TypeTva, "
            ":CodeExportLivraison, :CodeExportLivraisonCompliquee, :CodeExportAutorisation, "
            ":CodeExportManutention)"));
        const QString code = QString::fromUtf8(pose.codeExport);
        q.SetParamText(QStringLiteral("Libelle"), QString::fromUtf8(pose.libelle));
        q.SetParamText(QStringLiteral("CodeExport"), code);
        q.SetParamFloat(QStringLiteral("Livraison"), pose.livraison);
        q.SetParamFloat(QStringLiteral("LivraisonCompliquee"), pose.compliquee);
        q.SetParamFloat(QStringLiteral("Autorisation"), pose.autorisation);
        q.SetParamFloat(QStringLiteral("Manutention"), pose.manutention);
        q.SetParamInteger(QStringLiteral("TypeTva"), pose.typeTva);
        q.SetParamText(QStringLiteral("CodeExportLivraison"), code + QStringLiteral("-LIV"));
        q.SetParamText(QStringLiteral("CodeExportLivraisonCompliquee"),
                       code + QStringLiteral("-LIVC"));
        q.SetParamText(QStringLiteral("CodeExportAutorisation"), code + QStringLiteral("-AUT"));
        q.SetParamText(QStringLiteral("CodeExportManutention"), code + QStringLiteral("-MAN"));
        q.ExecSQL();
    }

    for (const PoseurDemo &p : poseursDemo) {
        q.SetSQL(QStringLiteral(
            "INSERT INTO Poseur (Code, Nom, Rue1, Rue2, Cp, Ville, Tel, Fax, Portable, Mail, "
            "Contact, Siret, RGE) VALUES (:Code, :Nom, :Rue1, :Rue2, :Cp, :Ville, :Tel, :Fax, "
            ":Portable, :Mail, :Contact, :Siret, :RGE)"));
        const char *const valeurs[] = {p.code,    p.nom,   p.rue1, p.rue2,     p.cp,
                                       p.ville,   p.tel,   p.fax,  p.portable, p.mail,
                                       p.contact, p.siret, p.rge};
        const char *const noms[] = {"Code", "Nom",      "Rue1", "Rue2",    "Cp",    "Ville", "Tel",
                                    "Fax",  "Portable", "Mail", "Contact", "Siret", "RGE"};
        // 13 is the length of both arrays, which pair each parameter name with its value by
        // position.
        for (int i = 0; i < 13; ++i)
            q.SetParamText(QString::fromLatin1(noms[i]), QString::fromUtf8(valeurs[i]));
        q.ExecSQL();
    }

    // The inserted keys, in the order of typesDemo, so that CategorieDemo.type leads to the real
    // IdCategorieType.
    QVector<qint64> idsTypes;
    for (const TypeDemo &type : typesDemo) {
        q.SetSQL(QStringLiteral("INSERT INTO CategorieType (Libelle, KestrovaLibelle, MotsClefs) "
                                "VALUES (:Libelle, :KestrovaLibelle, :MotsClefs)"));
        q.SetParamText(QStringLiteral("Libelle"), QString::fromUtf8(type.libelle));
        q.SetParamText(QStringLiteral("KestrovaLibelle"), QString::fromUtf8(type.code));
        q.SetParamText(QStringLiteral("MotsClefs"), QString::fromUtf8(type.motsClefs));
        q.ExecSQL();
        // On PostgreSQL this asks the session for lastval(), so it must follow this insert with no
        // other insert in between.
        idsTypes.append(q.LastInsertId());
    }

    for (const CategorieDemo &categorie : categoriesDemo) {
        q.SetSQL(QStringLiteral("INSERT INTO Categorie (Libelle, IdCategorieType) VALUES "
                                "(:Libelle, :IdCategorieType)"));
        q.SetParamText(QStringLiteral("Libelle"), QString::fromUtf8(categorie.libelle));
        q.SetParamInteger(QStringLiteral("IdCategorieType"), idsTypes.at(categorie.type));
        q.ExecSQL();
        // Read before the constraint inserts, which would otherwise replace the last inserted key.
        const qint64 idCategorie = q.LastInsertId();

        for (const ContrainteDemo &contrainte : categorie.contraintes) {
            q.SetSQL(QStringLiteral("INSERT INTO CategorieContrainte (IdCategorie, IdOperande, "
                                    "Operateur, Valeur) VALUES (:IdCategorie, :IdOperande, "
                                    ":Operateur, :Valeur)"));
            q.SetParamInteger(QStringLiteral("IdCategorie"), idCategorie);
            q.SetParamInteger(QStringLiteral("IdOperande"), contrainte.operande);
            q.SetParamText(QStringLiteral("Operateur"), QString::fromLatin1(contrainte.operateur));
            q.SetParamText(QStringLiteral("Valeur"), QString::fromLatin1(contrainte.valeur));
            q.ExecSQL();
        }

        // The general sale tariff of every installation type, then each installer's price.
        for (int pose = 0; pose < int(std::size(posesDemo)); ++pose) {
            const double prix = arrondi(categorie.prix * posesDemo[pose].coefficient);
            // The bound is inclusive: poseur 0 writes the general tariff and 1 to 3 write each
            // installer's price. This gives 3 × 4 = 12 Tarif rows per category.
            for (int poseur = 0; poseur <= int(std::size(poseursDemo)); ++poseur) {
                q.SetSQL(QStringLiteral("INSERT INTO Tarif (IdPose, IdCategorie, IdPoseur, Prix) "
                                        "VALUES (:IdPose, :IdCategorie, :IdPoseur, :Prix)"));
                q.SetParamInteger(QStringLiteral("IdPose"), pose + 1);
                q.SetParamInteger(QStringLiteral("IdCategorie"), idCategorie);
                q.SetParamInteger(QStringLiteral("IdPoseur"), poseur);
                // An installer's price is taken from the already rounded general price and rounded
                // again: 123.5 × 0.70 = 86.45, which becomes 86.5.
                q.SetParamFloat(QStringLiteral("Prix"),
                                poseur == 0 ? prix
                                            : arrondi(prix * poseursDemo[poseur - 1].partPrix));
                q.ExecSQL();
            }
        }
    }

    for (const QuincaillerieDemo &article : quincailleriesDemo) {
        q.SetSQL(QStringLiteral(
            "INSERT INTO Quincaillerie (CodeExport, Libelle, Libelle2, TarifVente, TarifAchat, "
            "NbPieces, NbPiecesML, Secable) VALUES (:CodeExport, :Libelle, :Libelle2, "
            ":TarifVente, :TarifAchat, :NbPieces, :NbPiecesML, :Secable)"));
        q.SetParamText(QStringLiteral("CodeExport"), QString::fromUtf8(article.codeExport));
        q.SetParamText(QStringLiteral("Libelle"), QString::fromUtf8(article.libelle));
        q.SetParamText(QStringLiteral("Libelle2"), QString::fromUtf8(article.libelle2));
        q.SetParamFloat(QStringLiteral("TarifVente"), article.vente);
        q.SetParamFloat(QStringLiteral("TarifAchat"), article.achat);
        q.SetParamFloat(QStringLiteral("NbPieces"), article.nbPieces);
        q.SetParamFloat(QStringLiteral("NbPiecesML"), article.nbPiecesMl);
        q.SetParamInteger(QStringLiteral("Secable"), article.secable);
        q.ExecSQL();
    }
    // Empty text clears the query's statement, parameters and its link to a prepared statement.
    q.SetSQL(QString());
}

// An instruction of the schema as the engine writes it: SQLite's auto-increment keys are
// PostgreSQL's identity columns (given by default, so a copied catalogue keeps its
// identifiers), its REAL a double precision.
QString PourLeMoteur(QString instruction, TMoteurCatalogue moteur)
{
    // Only " REAL" with its leading space is replaced, so "Livraison REAL," becomes "Livraison
    // DOUBLE PRECISION," and a column name is never touched. Statements for SQLite come back
    // unchanged.
    if (moteur == TMoteurCatalogue::PostgreSQL) {
        instruction.replace(QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT"),
                            QStringLiteral("INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"));
        instruction.replace(QStringLiteral(" REAL"), QStringLiteral(" DOUBLE PRECISION"));
    }
    return instruction;
}

// Creates the tables and operand rows, then the reference table and its rows, and then the demo
// data. The demo data can only be inserted once its tables exist.
void remplir(TDMPose &dm, bool demo)
{
    CreerTablesCatalogue(dm, true);
    executer(dm.qryExec, TexteCreationKestrovaLibelle());
    for (const QString &insertion : InsertionsKestrovaLibelle())
        executer(dm.qryExec, insertion);
    if (demo)
        remplirDemo(dm);
    dm.qryExec.SetSQL(QString());
}

// In a PostgreSQL database (or one of its schemas) that holds no catalogue yet, all or nothing.
void construireDansLaBase(const TParametresCatalogue &parametres, bool demo)
{
    TDMPose dm;
    dm.Orvane.SetParametres(parametres);
    dm.Orvane.Open();
    // Asked again under the write lock: two tools creating the catalogue at once make it once,
    // and the second one says so.
    TTransaction transaction(dm.Orvane);
    if (ContientUnCatalogue(dm))
        throw EDatabaseError(QStringLiteral("Le catalogue existe déjà : ") +
                             parametres.Description());
    remplir(dm, demo);
    // Any exception before this point leaves the transaction uncommitted, and its destructor rolls
    // it back, so the database is left as it was.
    transaction.Commit();
}

void construire(const QString &chemin, bool demo)
{
    // The builder receives the name of the empty temporary file. SetDatabaseFileName switches the
    // connection to SQLite on that file, which must already exist, since it is opened without
    // creating it.
    ConstruireFichier(chemin, [demo](const QString &temporaire) {
        TDMPose dm;
        dm.Orvane.SetDatabaseFileName(temporaire);
        dm.Orvane.Open();
        TTransaction transaction(dm.Orvane);
        remplir(dm, demo);
        transaction.Commit();
        // Closed before returning so that the file is complete and released before it is named.
        dm.Orvane.Close();
    });
}
} // namespace

QString TexteCreationKestrovaLibelle()
{
    // The table's key and unique index keep their names, as table constraints.
    return QStringLiteral("CREATE TABLE KestrovaLibelle (") +
           QStringLiteral("Code VARCHAR(5) NOT NULL,") +
           QStringLiteral("Famille INTEGER NOT NULL,") +
           QStringLiteral("TypeFamille INTEGER NOT NULL,") +
           QStringLiteral("TypeModele INTEGER NOT NULL,") + QStringLiteral("Nom VARCHAR(50),") +
           QStringLiteral("CONSTRAINT \"Primary\" PRIMARY KEY (Code),") +
           QStringLiteral("CONSTRAINT \"Unique\" UNIQUE (Famille, TypeFamille, TypeModele)") +
           QStringLiteral(");");
}

// One INSERT per codesHote row, with its values written in. For "10501" this gives: INSERT INTO
// KestrovaLibelle (...) values ('10501', 1, 5, 1, 'Imposte');
QStringList InsertionsKestrovaLibelle()
{
    QStringList insertions;
    for (const CodeHote &code : codesHote) {
        insertions.append(
            QStringLiteral("INSERT INTO KestrovaLibelle (Code, Famille, TypeFamille, TypeModele, "
                           "Nom) values (") +
            litteral(QString::fromLatin1(code.code)) + QStringLiteral(", ") +
            QString::number(code.famille) + QStringLiteral(", ") +
            QString::number(code.typeFamille) + QStringLiteral(", ") +
            QString::number(code.typeModele) + QStringLiteral(", ") +
            litteral(QString::fromUtf8(code.nom)) + QStringLiteral(");"));
    }
    return insertions;
}

namespace {
// Gives the finished file its name, never over a file that appeared meanwhile (another tool
// making the same catalogue): QFile::rename would copy over it. A hard link fails when the name
// is taken, and the temporary name goes with the temporary file; without hard links (some
// network shares), a plain rename.
void nommer(QTemporaryFile &temporaire, const QString &chemin)
{
#ifdef Q_OS_UNIX
    if (::link(QFile::encodeName(temporaire.fileName()).constData(),
               QFile::encodeName(chemin).constData()) == 0)
        return;
    // EEXIST means the name is taken, and the code goes straight to the error; any other failure
    // of link falls back to a rename.
    if (errno != EEXIST)
#endif
    {
        if (!QFileInfo::exists(chemin) && QFile::rename(temporaire.fileName(), chemin)) {
            temporaire.setAutoRemove(false);
            return;
        }
    }
    // The message depends on what is found at chemin now: "exists" when a file is there, and
    // "cannot create" otherwise.
    throw EFileError((QFileInfo::exists(chemin)
                          ? QStringLiteral("Le fichier existe déjà : ")
                          : QStringLiteral("Impossible de créer le fichier : ")) +
                     chemin);
}

} // namespace

void ConstruireFichier(const QString &chemin,
                       const std::function<void(const QString &temporaire)> &construire)
{
    const QFileInfo cible(chemin);
    // Checked before anything is made, so an existing catalogue costs no temporary file.
    if (cible.exists())
        throw EFileError(QStringLiteral("Le fichier existe déjà : ") + chemin);
    // Runs before this build's own temporary file exists, so that file cannot be taken for an
    // abandoned one.
    NettoyerConstructionsInterrompues(chemin);
    QTemporaryFile temporaire(cible.absolutePath() + QStringLiteral("/.") + cible.fileName() +
                              QStringLiteral(".XXXXXX"));
    if (!temporaire.open())
        throw EFileError(QStringLiteral("Impossible de créer le fichier : ") + chemin);
    // Only the name is needed: the builder reopens the file through SQLite, and the file stays on
    // disk until the QTemporaryFile is destroyed.
    temporaire.close();
    // Held while the file is built: a later run knows a file whose builder is gone.
    QLockFile verrou(temporaire.fileName() + QStringLiteral(".verrou"));
    // With a stale time of 0, a lock counts as stale only when its owning process is gone, never
    // by its age.
    verrou.setStaleLockTime(0);
    verrou.tryLock(0);
    // Runs at scope exit on success and on failure. It is declared last, so it runs before the
    // lock is released and before the QTemporaryFile removes its file.
    auto retirerAnnexes = qScopeGuard([&temporaire] {
        for (const char *annexe : {"-journal", "-wal", "-shm"})
            QFile::remove(temporaire.fileName() + QLatin1String(annexe));
    });

    // An exception from the builder leaves this function before naming, and the scope exits remove
    // the temporary file, its annexes and its lock.
    construire(temporaire.fileName());

    nommer(temporaire, chemin);
    // The temporary file was private to its owner; a catalogue is shared with the group of the
    // workstations' users, not with everybody (it holds the installers' phone numbers and
    // SIRET).
#ifdef Q_OS_UNIX
    const mode_t masque = umask(0);
    // umask can only be read by setting it, so it is set to 0 and put back at once. With umask 022
    // the file becomes 0640; with 002 it becomes 0660.
    umask(masque);
    ::chmod(QFile::encodeName(chemin).constData(), 0660 & ~masque);
#endif
}

void NettoyerConstructionsInterrompues(const QString &chemin)
{
    const QFileInfo cible(chemin);
    QDir dossier(cible.absolutePath());
    // For "cat.db" the prefix is ".cat.db.", the start of every temporary name ConstruireFichier
    // makes for it.
    const QString prefixe = QStringLiteral(".") + cible.fileName() + u'.';
    // Exactly six letters or digits, the part that QTemporaryFile writes in place of XXXXXX. Names
    // such as ".cat.db.Ab12Cd-wal" or ".cat.db.Ab12Cd.verrou" do not match.
    static const QRegularExpression forme(QStringLiteral("^[A-Za-z0-9]{6}$"));
    const QStringList noms =
        dossier.entryList({prefixe + u'*'}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &nom : noms) {
        const QString suffixe = nom.mid(prefixe.size());
        if (!forme.match(suffixe).hasMatch())
            continue; // an annex (-journal...) or the lock, which go with their file
        const QString temporaire = dossier.filePath(nom);
        const QString nomVerrou = temporaire + QStringLiteral(".verrou");
        bool abandonne = false;
        if (QFileInfo::exists(nomVerrou)) {
            // The lock of a builder still at work on this computer holds; one whose process is
            // gone is stale and taken over.
            QLockFile verrou(nomVerrou);
            verrou.setStaleLockTime(0);
            // Taking the lock succeeds only when no live process holds it. Unlocking then removes
            // the lock file.
            abandonne = verrou.tryLock(0);
            if (abandonne)
                verrou.unlock();
        } else {
            // Made before builders held a lock: left alone while it may still be in use.
            abandonne =
                QFileInfo(temporaire).lastModified().secsTo(QDateTime::currentDateTime()) > 3600;
        }
        if (!abandonne)
            continue;
        // The empty suffix removes the temporary file itself, before its journals.
        for (const char *annexe : {"", "-journal", "-wal", "-shm"})
            QFile::remove(temporaire + QLatin1String(annexe));
    }
}

void CreerCatalogue(const QString &chemin)
{
    construire(chemin, false);
}

void CreerCatalogueDemo(const QString &chemin)
{
    construire(chemin, true);
}

// SQLite goes through the file build, and any other engine goes through the in-database build.
void CreerCatalogue(const TParametresCatalogue &parametres, bool demo)
{
    if (parametres.moteur == TMoteurCatalogue::SQLite)
        construire(parametres.fichier, demo);
    else
        construireDansLaBase(parametres, demo);
}

// When operandes is false, the schema's INSERT statements are skipped and only tables and indexes
// are made. The index statements are sent without PourLeMoteur; they use IF NOT EXISTS, so running
// them again does nothing.
void CreerTablesCatalogue(TDMPose &dm, bool operandes)
{
    for (const char *instruction : schema) {
        const QString texte = QString::fromUtf8(instruction);
        if (operandes || !texte.startsWith(QStringLiteral("INSERT")))
            executer(dm.qryExec, PourLeMoteur(texte, dm.Orvane.Moteur()));
    }
    for (const QString &instruction : IndexCatalogue())
        executer(dm.qryExec, instruction);
    dm.qryExec.SetSQL(QString());
}

QStringList IndexCatalogue()
{
    QStringList instructions;
    for (const char *instruction : indexRecherche)
        instructions << QString::fromLatin1(instruction);
    return instructions;
}

// Takes each index name from its statement with the regular expression. On PostgreSQL, unquoted
// names are folded, so "Tarif_PosePoseur" is looked up as "tarif_poseposeur" in the connection's
// schema; on SQLite the comparison ignores case.
QStringList IndexManquants(TDMPose &dm)
{
    static const QRegularExpression nomIndex(QStringLiteral("IF NOT EXISTS (\\w+)"));
    QStringList manquants;
    for (const QString &instruction : IndexCatalogue()) {
        const QString nom = nomIndex.match(instruction).captured(1);
        const TConnexion::TResultat resultat =
            dm.Orvane.EstPostgreSQL()
                ? dm.Orvane.Executer(QStringLiteral("SELECT indexname FROM pg_catalog.pg_indexes "
                                                    "WHERE schemaname = ? AND indexname = ?"),
                                     {dm.Orvane.Schema(), nom.toLower()})
                : dm.Orvane.Executer(QStringLiteral("SELECT name FROM sqlite_master WHERE type = "
                                                    "'index' AND name = ? COLLATE NOCASE"),
                                     {nom});
        if (resultat.nbLignes() == 0)
            manquants << instruction;
    }
    return manquants;
}

const QStringList &TablesCatalogue()
{
    static const QStringList tables{QStringLiteral("Categorie"),
                                    QStringLiteral("CategorieType"),
                                    QStringLiteral("CategorieContrainte"),
                                    QStringLiteral("Operande"),
                                    QStringLiteral("Pose"),
                                    QStringLiteral("Poseur"),
                                    QStringLiteral("Tarif"),
                                    QStringLiteral("Quincaillerie"),
                                    QStringLiteral("KestrovaLibelle")};
    return tables;
}

// Returns true as soon as one of the nine tables exists, so a partial catalogue also counts. Each
// lookup ignores case and, on PostgreSQL, searches only the catalogue's schema.
bool ContientUnCatalogue(TDMPose &dm)
{
    TTable table(dm.Orvane);
    for (const QString &nom : TablesCatalogue()) {
        table.SetTableName(nom);
        if (table.GetTableExists())
            return true;
    }
    return false;
}
