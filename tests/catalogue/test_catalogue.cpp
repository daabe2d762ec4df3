#include "CatalogueTemporaire.h"
#include "SansDroitDEcriture.h"
#include "TestMain.h"
#include "UtilisateurScripte.h"

#include "catalogue/CopieCatalogue.h"
#include "catalogue/SchemaCatalogue.h"
#include "catalogue/TDMPose.h"
#include "catalogue/TObjectCode.h"
#include "model/TTva.h"
#include "platform/DossierProgramme.h"
#include "platform/Erreurs.h"
#include "platform/FichierIni.h"
#include "platform/TexteWindows.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLockFile>
#include <QMutex>
#include <QProcess>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidgetItem>
#include <QTemporaryDir>
#include <QThread>
#include <QTreeWidget>
#include <QXmlStreamReader>

#include <atomic>
#include <memory>

#include <sys/stat.h>
#include <sys/wait.h>

namespace {
const QStringList codesAttendus = {
    QStringLiteral("10100"), QStringLiteral("10101"), QStringLiteral("10102"),
    QStringLiteral("10103"), QStringLiteral("10200"), QStringLiteral("10300"),
    QStringLiteral("10400"), QStringLiteral("10500"), QStringLiteral("10501"),
    QStringLiteral("10502"), QStringLiteral("10600"), QStringLiteral("10700"),
    QStringLiteral("10800")};

// The rows of a SELECT, each as its columns' texts joined by "|".
QStringList lignes(TRequete &requete, const QString &sql)
{
    requete.SetSQL(sql);
    requete.Open();
    QStringList resultat;
    for (requete.First(); !requete.Eof(); requete.Next()) {
        QStringList colonnes;
        for (const QString &colonne : requete.FieldNames())
            colonnes.append(requete.FieldAsString(colonne));
        resultat.append(colonnes.join(u'|'));
    }
    requete.Close();
    return resultat;
}

bool surPostgreSQL()
{
    return CatalogueTemporaire::SurPostgreSQL();
}

// The order rows were inserted in, as the engine keeps it.
QString ordreInsertion()
{
    return surPostgreSQL() ? QStringLiteral("ctid") : QStringLiteral("rowid");
}

// A table's columns, in lower case (PostgreSQL folds the names), in their order.
QStringList colonnes(CatalogueTemporaire &catalogue, const QString &table)
{
    const QSqlRecord champs = catalogue.dm.Orvane.base().record(
        surPostgreSQL() ? catalogue.parametres().schema + u'.' + table.toLower() : table);
    QStringList noms;
    for (int i = 0; i < champs.count(); ++i)
        noms << champs.fieldName(i).toLower();
    return noms;
}

// Whether another instance could take the catalogue's write lock at once.
QString verrouPourUneAutreInstance(CatalogueTemporaire &catalogue)
{
    if (surPostgreSQL()) {
        TDMPose autre;
        autre.Orvane.SetParametres(catalogue.parametres());
        autre.Orvane.Open();
        autre.qryExec.SetSQL(QStringLiteral("SET lock_timeout = '100ms'"));
        autre.qryExec.ExecSQL();
        try {
            TTransaction transaction(autre.Orvane);
            return QStringLiteral("libre");
        } catch (const EDatabaseError &erreur) {
            return erreur.message();
        }
    }
    QSqlDatabase base =
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("autre instance"));
    base.setDatabaseName(catalogue.chemin());
    base.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
    base.open();
    QString etat;
    {
        QSqlQuery q(base);
        etat = q.exec(QStringLiteral("BEGIN IMMEDIATE")) ? QStringLiteral("libre")
                                                         : q.lastError().text();
        q.exec(QStringLiteral("ROLLBACK"));
    }
    base.close();
    base = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("autre instance"));
    return etat;
}

// The whole stored schema, to tell that a run changed nothing.
QString schema(CatalogueTemporaire &catalogue)
{
    TRequete requete(catalogue.dm.Orvane);
    if (surPostgreSQL())
        return lignes(requete,
                      QStringLiteral("SELECT table_name, column_name, data_type, ordinal_position "
                                     "FROM information_schema.columns WHERE table_schema = "
                                     "current_schema() ORDER BY table_name, ordinal_position"))
                   .join(u'\n') +
               lignes(requete, QStringLiteral("SELECT indexname, indexdef FROM pg_indexes WHERE "
                                              "schemaname = current_schema() ORDER BY indexname"))
                   .join(u'\n');
    return lignes(requete,
                  QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY name"))
        .join(u'\n');
}

// A catalogue as an older version of the program left it: no KestrovaLibelle, no column
// KestrovaLibelle in CategorieType, no Siret nor RGE in Poseur; with a few rows.
void vieillir(CatalogueTemporaire &catalogue)
{
    catalogue.executer(QStringLiteral("DROP TABLE KestrovaLibelle"));
    catalogue.executer(QStringLiteral("ALTER TABLE CategorieType DROP COLUMN KestrovaLibelle"));
    catalogue.executer(QStringLiteral("ALTER TABLE Poseur DROP COLUMN Siret"));
    catalogue.executer(QStringLiteral("ALTER TABLE Poseur DROP COLUMN RGE"));
    catalogue.executer(QStringLiteral(
        "INSERT INTO CategorieType (Libelle, MotsClefs) VALUES ('Fenêtre', 'fenêtre')"));
    catalogue.executer(
        QStringLiteral("INSERT INTO Poseur (Code, Nom, Ville) VALUES ('P1', 'Durand', 'Nantes')"));
}

std::unique_ptr<TDMPose> ouvrir(const TParametresCatalogue &parametres)
{
    auto dm = std::make_unique<TDMPose>();
    dm->Orvane.SetParametres(parametres);
    dm->Orvane.Open();
    return dm;
}
} // namespace

class TestCatalogue : public QObject {
    Q_OBJECT
private slots:
    void init() { utilisateur.reinitialiser(); }
    void cleanup() { VERIFIER_UTILISATEUR(utilisateur); }

    // Engine
    void ouvertureFichierAbsentOuInvalide_data();
    void ouvertureFichierAbsentOuInvalide();
    void connexionRefusee();
    void adresseDuCatalogue_data();
    void adresseDuCatalogue();
    void parametresParNom();
    void parametresTexteNulEtLiteraux();
    void caractereNulMemeTexteSurLesDeuxMoteurs();
    void lectureEtLignesAffectees();
    void conversionsDeChamps_data();
    void conversionsDeChamps();
    void erreursDeChamps();
    void erreurMoteur();
    void instructionsPreparees();
    void colonnesAjouteesApresPreparation();
    void parcourirLongueListe();
    void parcourirInterrompu_data();
    void parcourirInterrompu();
    void parcourirParLots_data();
    void parcourirParLots();
    void objetTable();
    void dernierAutoIncrement();
    void transactionAnnuleeOuValidee();
    void reglagesDeConnexion_data();
    void reglagesDeConnexion();
    void valeurQuoteeJusquAuServeur();
    void modeDuJournal_data();
    void modeDuJournal();
    void systemesDeFichiersReseau_data();
    void systemesDeFichiersReseau();
    void serveurDeTestFerme();

    // PostgreSQL set up as administrators make it
    void schemasCommeLesAdministrateurs();
    void verrouParCatalogue();

    // Restructuring
    void restructurationFichierAncien();
    void restructurationIdempotente();
    void restructurationKestrovaExistante_data();
    void restructurationKestrovaExistante();
    void restructurationPoseurAvecSiretSansRge();
    void restructurationInsertionRefusee();
    void restructurationCreationRefusee();
    void restructurationTableAbsente();
    void restructurationAttendLeVerrou();

    // New and demo catalogues
    void nouveauCatalogue();
    void catalogueExistantJamaisRemplace();
    void outilRefuseDEcraser();
    void deuxOutilsCreentEnMemeTemps();
    void copieEntreMoteurs();
    void copieDUneSourceEnLectureSeule();
    void copieRefuseUneSourceIncomplete();
    void constructionInterrompueNettoyee();
    void logoNeRemplaceQuUneImage();
    void outilMetAJour();
    void catalogueDemoAccordeAuxExemples();

    // Several instances on one file
    void deuxInstancesLisentEtEcrivent();
    void transactionFaitAttendreLAutreEcrivain();
    void ecrituresConcurrentesSansPerte();

    // VAT table and look-ups
    void rxTvaOrdreInverse();
    void rechercheTva_data();
    void rechercheTva();
    void remplirComboTvaDeuxFois();

    // Combo boxes and list views
    void selectionnerCode();
    void codeSelectionne();
    void viderComboLibereLesObjets();
    void viderListeLibereLesObjets();

private:
    UtilisateurScripte utilisateur;
};

// ---------------------------------------------------------------------------------------------
// Engine

void TestCatalogue::ouvertureFichierAbsentOuInvalide_data()
{
    QTest::addColumn<QByteArray>("contenu"); // empty: no file at all
    QTest::addColumn<QString>("debutMessage");
    QTest::newRow("absent") << QByteArray()
                            << QStringLiteral("Le fichier de la base de données n'existe pas : ");
    QTest::newRow("pas une base") << QByteArray("[Poseur]\r\nNb=0\r\n" + QByteArray(600, 'x'))
                                  << QStringLiteral("Impossible d'ouvrir la base de données ");
}

void TestCatalogue::ouvertureFichierAbsentOuInvalide()
{
    if (surPostgreSQL())
        QSKIP("Les fichiers SQLite ; le serveur est éprouvé par connexionRefusee");
    QFETCH(QByteArray, contenu);
    QFETCH(QString, debutMessage);
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("Orvane.abs"));
    if (!contenu.isEmpty())
        EcrireFichier(chemin, contenu);

    TDMPose dm;
    dm.Orvane.SetDatabaseFileName(chemin);
    try {
        dm.Orvane.Open();
        QFAIL("Open should have failed");
    } catch (const EDatabaseError &erreur) {
        QVERIFY2(erreur.message().startsWith(debutMessage), qPrintable(erreur.message()));
        QVERIFY(erreur.message().contains(chemin));
    }
    QVERIFY(!dm.Orvane.GetConnected());
    // Never created, never altered.
    QCOMPARE(QFile::exists(chemin), !contenu.isEmpty());
    if (!contenu.isEmpty())
        QCOMPARE(LireFichier(chemin), contenu);
}

void TestCatalogue::connexionRefusee()
{
    // A database the server does not have: the server's own text, and no connection.
    TParametresCatalogue parametres =
        surPostgreSQL()
            ? CatalogueTemporaire(CatalogueTemporaire::Vide).parametres()
            : TParametresCatalogue::DepuisTexte(QStringLiteral("postgresql://orvane@/absente"
                                                               "?host=/nulle/part"));
    parametres.base = QStringLiteral("base_absente");
    TDMPose dm;
    dm.Orvane.SetParametres(parametres);
    try {
        dm.Orvane.Open();
        QFAIL("Open should have failed");
    } catch (const EDatabaseError &erreur) {
        QVERIFY2(erreur.message().startsWith(
                     QStringLiteral("Impossible de se connecter au catalogue (base PostgreSQL "
                                    "base_absente sur ")),
                 qPrintable(erreur.message()));
        // Followed by the server's text, which names the database (or the socket it looked for).
        QVERIFY2(erreur.message().size() > 80, qPrintable(erreur.message()));
    }
    QVERIFY(!dm.Orvane.GetConnected());
}

void TestCatalogue::adresseDuCatalogue_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("relu");
    QTest::addColumn<QString>("hote");
    QTest::addColumn<int>("port");
    QTest::newRow("fichier") << QStringLiteral("/srv/Orvane.abs")
                             << QStringLiteral("/srv/Orvane.abs")
                             << QStringLiteral("/srv/Orvane.abs") << QString() << 5432;
    QTest::newRow("hôte et port") << QStringLiteral("postgresql://estimateur@bureau:5433/catalogue")
                                  << QStringLiteral("base PostgreSQL catalogue sur bureau")
                                  << QStringLiteral("postgresql://estimateur@bureau:5433/catalogue")
                                  << QStringLiteral("bureau") << 5433;
    QTest::newRow("socket locale") << QStringLiteral("postgresql://orvane@/orvane?host=/tmp/pg")
                                   << QStringLiteral("base PostgreSQL orvane sur /tmp/pg")
                                   << QStringLiteral("postgresql://orvane@/orvane?host=/tmp/pg")
                                   << QStringLiteral("/tmp/pg") << 5432;
    QTest::newRow("service et schéma")
        << QStringLiteral("postgres:///?service=orvane&schema=atelier")
        << QStringLiteral("service PostgreSQL orvane")
        << QStringLiteral("postgresql:/?service=orvane&schema=atelier") << QString() << 5432;
}

void TestCatalogue::adresseDuCatalogue()
{
    QFETCH(QString, texte);
    QFETCH(QString, description);
    QFETCH(QString, relu);
    QFETCH(QString, hote);
    QFETCH(int, port);
    const TParametresCatalogue parametres = TParametresCatalogue::DepuisTexte(texte);
    QCOMPARE(parametres.Description(), description);
    QCOMPARE(parametres.EnTexte(), relu);
    const TParametresCatalogue encore = TParametresCatalogue::DepuisTexte(parametres.EnTexte());
    QCOMPARE(encore.EnTexte(), relu);
    for (const TParametresCatalogue &lus : {parametres, encore}) {
        QCOMPARE(lus.hote, hote);
        QCOMPARE(lus.port, port);
    }
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, TParametresCatalogue::DepuisTexte(
                                                 QStringLiteral("postgresql://x@h/b?inconnu=1")));
}

void TestCatalogue::parametresParNom()
{
    CatalogueTemporaire catalogue;
    TRequete &q = catalogue.dm.qryExec;
    q.SetSQL(QStringLiteral("INSERT INTO Quincaillerie (CodeExport, Libelle, TarifVente, Secable) "
                            "VALUES (:Code, :Libelle, :Prix, :Secable)"));
    q.SetParamText(QStringLiteral("code"), QStringLiteral("Q-1")); // names ignore case
    q.SetParamText(QStringLiteral("Libelle"), QStringLiteral("Vis d'ancrage"));
    q.SetParamFloat(QStringLiteral("Prix"), 12.5);
    q.SetParamInteger(QStringLiteral("Secable"), 1);
    QCOMPARE(q.ExecSQL(), 1);

    // A name used twice is bound twice; an identifier given as text is bound as its number.
    TRequete &s = catalogue.dm.qrySelect;
    s.SetSQL(QStringLiteral("SELECT Libelle, TarifVente, Secable FROM Quincaillerie "
                            "WHERE (CodeExport = :code OR Libelle2 = :CODE) AND Secable = :s"));
    s.SetParamText(QStringLiteral("Code"), QStringLiteral("Q-1"));
    s.SetParamIdentifiant(QStringLiteral("S"), QStringLiteral("1"));
    s.Open();
    QCOMPARE(s.RecordCount(), 1);
    QCOMPARE(s.FieldAsString(QStringLiteral("libelle")), QStringLiteral("Vis d'ancrage"));
    QCOMPARE(s.FieldAsFloat(QStringLiteral("TarifVente")), 12.5);
    QCOMPARE(s.FieldAsInteger(QStringLiteral("Secable")), 1);

    // A new SQL text clears the parameters: one left unset is NULL.
    s.SetSQL(QStringLiteral("SELECT CAST(:code AS VARCHAR(10)) IS NULL AS Nul"));
    s.Open();
    QCOMPARE(s.FieldAsInteger(QStringLiteral("Nul")), 1);

    // Clearing by hand, and setting NULL explicitly.
    s.SetSQL(QStringLiteral("SELECT CAST(:a AS VARCHAR(10)) IS NULL AS A, CAST(:b AS INTEGER) IS "
                            "NULL AS B"));
    s.SetParamText(QStringLiteral("a"), QStringLiteral("x"));
    s.SetParamInteger(QStringLiteral("b"), 3);
    s.ClearParams();
    s.SetParamInteger(QStringLiteral("b"), 3);
    s.Open();
    QCOMPARE(s.FieldAsInteger(QStringLiteral("A")), 1);
    QCOMPARE(s.FieldAsInteger(QStringLiteral("B")), 0);
    s.SetParamNull(QStringLiteral("b"));
    s.Open();
    QCOMPARE(s.FieldAsInteger(QStringLiteral("B")), 1);
}

void TestCatalogue::parametresTexteNulEtLiteraux()
{
    CatalogueTemporaire catalogue(CatalogueTemporaire::Demo);
    TRequete &s = catalogue.dm.qrySelect;
    // A null QString binds the empty text, so "LIKE :filtre || '%'" keeps every row.
    s.SetSQL(QStringLiteral("SELECT count(*) AS n FROM Quincaillerie WHERE "
                            "UPPER(Libelle) LIKE UPPER(:filtre) || '%'"));
    s.SetParamText(QStringLiteral("filtre"), QString());
    s.Open();
    QVERIFY(s.FieldAsInteger(QStringLiteral("n")) > 0);
    QCOMPARE(s.FieldAsInteger(QStringLiteral("n")),
             catalogue.valeur(QStringLiteral("SELECT count(*) FROM Quincaillerie")).toLongLong());

    // A colon inside a literal, a quoted name or a comment is not a parameter.
    s.SetSQL(QStringLiteral("SELECT ':pas' AS t, 'l''heure :x' AS u, CAST(:vrai AS VARCHAR(3)) "
                            "AS v -- :non\n"));
    s.SetParamText(QStringLiteral("vrai"), QStringLiteral("oui"));
    s.Open();
    QCOMPARE(s.FieldAsString(QStringLiteral("t")), QStringLiteral(":pas"));
    QCOMPARE(s.FieldAsString(QStringLiteral("u")), QStringLiteral("l'heure :x"));
    QCOMPARE(s.FieldAsString(QStringLiteral("v")), QStringLiteral("oui"));
}

// A text with a NUL character (a broken spreadsheet, a host's file): PostgreSQL refused the
// statement, SQLite stored the character. Both store the text without it.
void TestCatalogue::caractereNulMemeTexteSurLesDeuxMoteurs()
{
    CatalogueTemporaire catalogue;
    TRequete &q = catalogue.dm.qryExec;
    q.SetSQL(QStringLiteral("INSERT INTO Quincaillerie (CodeExport, Libelle, Secable) VALUES "
                            "(:Code, :Libelle, 0)"));
    q.SetParamText(QStringLiteral("Code"), QStringLiteral("VIS") + QChar(0) + QStringLiteral("-6"));
    q.SetParam(QStringLiteral("Libelle"), QVariant(QString(QChar(0)) + QStringLiteral("Vis")));
    QCOMPARE(q.ExecSQL(), 1);
    QCOMPARE(catalogue.lignes(QStringLiteral("SELECT CodeExport, Libelle, length(Libelle) FROM "
                                             "Quincaillerie")),
             QStringList{QStringLiteral("VIS-6|Vis|3")});
}

void TestCatalogue::lectureEtLignesAffectees()
{
    CatalogueTemporaire catalogue(CatalogueTemporaire::Demo);
    TRequete &s = catalogue.dm.qrySelect;
    s.SetSQL(QStringLiteral("SELECT Code FROM KestrovaLibelle ORDER BY Code DESC;"));
    s.Open();
    QVERIFY(s.Active());
    QCOMPARE(s.RecordCount(), 13);
    QCOMPARE(s.FieldAsString(QStringLiteral("Code")), QStringLiteral("10800"));
    int vues = 0;
    for (; !s.Eof(); s.Next())
        ++vues;
    QCOMPARE(vues, 13);
    s.Next(); // past the end stays at the end
    QVERIFY(s.Eof());
    QCOMPARE(s.FieldAsString(QStringLiteral("Code")), QString());
    s.First();
    QCOMPARE(s.FieldAsString(QStringLiteral("Code")), QStringLiteral("10800"));
    s.Close();
    QCOMPARE(s.RecordCount(), 0);

    // The statements of the Parts, as they are written: names in any case, numbers in quotes.
    const QString tarifsGeneraux = catalogue.valeur(
        QStringLiteral("SELECT count(*) FROM Tarif WHERE IdPose = 1 AND IdPoseur = 0"));
    TRequete &e = catalogue.dm.qryExec;
    e.SetSQL(
        QStringLiteral("UPDATE tarif SET prix = prix + 1 WHERE idPose = '1' AND Idposeur = 0"));
    QCOMPARE(QString::number(e.ExecSQL()), tarifsGeneraux);
    QCOMPARE(QString::number(e.GetRowsAffected()), tarifsGeneraux);
    e.SetSQL(QStringLiteral("DELETE FROM Tarif WHERE IdPose = 999"));
    QCOMPARE(e.ExecSQL(), 0);
    QCOMPARE(e.GetRowsAffected(), 0);
    e.SetSQL(QStringLiteral(
        "INSERT INTO Tarif (idPose, idCategorie, idPoseur, Prix) SELECT DISTINCT "
        "CAST(:idPoseSec AS INTEGER) AS idPose, idCategorie, CAST(:idPoseurSec AS INTEGER) AS "
        "idPoseur, Prix FROM Tarif WHERE idPose = :idPoseInit AND idPoseur = :idPoseurInit"));
    e.SetParamIdentifiant(QStringLiteral("idPoseSec"), QStringLiteral("3"));
    e.SetParamIdentifiant(QStringLiteral("idPoseurSec"), QStringLiteral("7"));
    e.SetParamIdentifiant(QStringLiteral("idPoseInit"), QStringLiteral("1"));
    e.SetParamIdentifiant(QStringLiteral("idPoseurInit"), QStringLiteral("0"));
    QCOMPARE(QString::number(e.ExecSQL()), tarifsGeneraux);
    QCOMPARE(catalogue.valeur(
                 QStringLiteral("SELECT count(*) FROM Tarif WHERE IdPose = 3 AND IdPoseur = 7")),
             tarifsGeneraux);
}

void TestCatalogue::conversionsDeChamps_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<qint64>("entier");
    QTest::addColumn<double>("reel");
    QTest::addColumn<bool>("nul");
    QTest::newRow("entier") << QStringLiteral("42") << QStringLiteral("42") << qint64(42) << 42.0
                            << false;
    QTest::newRow("réel") << QStringLiteral("12.5") << QStringLiteral("12,5") << qint64(13) << 12.5
                          << false;
    QTest::newRow("réel entier") << QStringLiteral("120.0") << QStringLiteral("120") << qint64(120)
                                 << 120.0 << false;
    QTest::newRow("texte entier") << QStringLiteral("'7'") << QStringLiteral("7") << qint64(7)
                                  << 7.0 << false;
    QTest::newRow("texte réel SQL")
        << QStringLiteral("'2.25'") << QStringLiteral("2.25") << qint64(0) << 2.25 << false;
    QTest::newRow("texte réel français")
        << QStringLiteral("'2,25'") << QStringLiteral("2,25") << qint64(0) << 2.25 << false;
    QTest::newRow("NULL") << QStringLiteral("NULL") << QString() << qint64(0) << 0.0 << true;
    QTest::newRow("texte vide") << QStringLiteral("''") << QString() << qint64(0) << 0.0 << false;
}

void TestCatalogue::conversionsDeChamps()
{
    QFETCH(QString, expression);
    QFETCH(QString, texte);
    QFETCH(qint64, entier);
    QFETCH(double, reel);
    QFETCH(bool, nul);
    CatalogueTemporaire catalogue;
    TRequete &s = catalogue.dm.qrySelect;
    s.SetSQL(QStringLiteral("SELECT ") + expression + QStringLiteral(" AS Champ"));
    s.Open();
    QCOMPARE(s.FieldAsString(QStringLiteral("CHAMP")), texte);
    QCOMPARE(s.FieldAsFloat(QStringLiteral("champ")), reel);
    QCOMPARE(s.FieldIsNull(QStringLiteral("Champ")), nul);
    if (!texte.contains(u'.') && !texte.contains(u','))
        QCOMPARE(s.FieldAsInteger(QStringLiteral("Champ")), entier);
}

void TestCatalogue::erreursDeChamps()
{
    CatalogueTemporaire catalogue;
    TRequete &s = catalogue.dm.qrySelect;
    s.SetSQL(QStringLiteral("SELECT 'abc' AS Texte, '2.25' AS Reel"));
    s.Open();
    QVERIFY_THROWS_EXCEPTION(EConvertError, s.FieldAsInteger(QStringLiteral("Texte")));
    QVERIFY_THROWS_EXCEPTION(EConvertError, s.FieldAsFloat(QStringLiteral("Texte")));
    QVERIFY_THROWS_EXCEPTION(EConvertError, s.FieldAsInteger(QStringLiteral("Reel")));
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, s.FieldAsString(QStringLiteral("Inconnue")));
}

void TestCatalogue::erreurMoteur()
{
    CatalogueTemporaire catalogue;
    TRequete &s = catalogue.dm.qrySelect;
    s.SetSQL(QStringLiteral("SELECT * FROM Inexistante"));
    try {
        s.Open();
        QFAIL("Open should have failed");
    } catch (const EDatabaseError &erreur) {
        QVERIFY2(erreur.message().contains(QStringLiteral("Inexistante"), Qt::CaseInsensitive),
                 qPrintable(erreur.message()));
    }
    QVERIFY(!s.Active());
    catalogue.dm.qryExec.SetSQL(QStringLiteral("INSERT INTO KestrovaLibelle (Code) VALUES (1)"));
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, catalogue.dm.qryExec.ExecSQL());
}

// A statement is prepared once for its text, whichever query runs it; each run takes its own
// values and keeps its own rows. A failed run, or the connection closed and opened again, leaves
// the text usable.
void TestCatalogue::instructionsPreparees()
{
    CatalogueTemporaire catalogue(CatalogueTemporaire::Demo);
    const QString sql =
        QStringLiteral("SELECT Code, Nom FROM KestrovaLibelle WHERE Code = :Code ORDER BY Code");
    TRequete &a = catalogue.dm.qrySelect;
    TRequete &b = catalogue.dm.qrySousSelect;
    a.SetSQL(sql);
    a.SetParamText(QStringLiteral("Code"), QStringLiteral("10100"));
    a.Open();
    b.SetSQL(sql);
    b.SetParamText(QStringLiteral("code"), QStringLiteral("10800"));
    b.Open();
    QCOMPARE(a.FieldAsString(QStringLiteral("Nom")), QStringLiteral("Menuiseries"));
    QCOMPARE(b.FieldAsString(QStringLiteral("Nom")), QStringLiteral("Persienne"));
    // Run again without its value, the parameter is NULL: no row.
    b.SetSQL(sql);
    b.Open();
    QCOMPARE(b.RecordCount(), 0);
    QCOMPARE(a.RecordCount(), 1);
    if (surPostgreSQL())
        QCOMPARE(catalogue.valeur(QStringLiteral(
                     "SELECT count(*) FROM pg_prepared_statements WHERE statement LIKE "
                     "'%FROM KestrovaLibelle WHERE Code = $1 ORDER BY Code%'")),
                 QStringLiteral("1"));

    // A duplicate code fails; the same text then inserts another.
    TRequete &e = catalogue.dm.qryExec;
    const QString insertion =
        QStringLiteral("INSERT INTO KestrovaLibelle (Code, Famille, TypeFamille, TypeModele, Nom) "
                       "VALUES (:Code, 9, 9, :Modele, 'Essai')");
    e.SetSQL(insertion);
    e.SetParamText(QStringLiteral("Code"), QStringLiteral("10100"));
    e.SetParamInteger(QStringLiteral("Modele"), 1);
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, e.ExecSQL());
    e.SetSQL(insertion);
    e.SetParamText(QStringLiteral("Code"), QStringLiteral("90000"));
    e.SetParamInteger(QStringLiteral("Modele"), 2);
    QCOMPARE(e.ExecSQL(), 1);

    catalogue.dm.Orvane.Close();
    catalogue.dm.Orvane.Open();
    a.SetSQL(sql);
    a.SetParamText(QStringLiteral("Code"), QStringLiteral("90000"));
    a.Open();
    QCOMPARE(a.FieldAsString(QStringLiteral("Nom")), QStringLiteral("Essai"));
}

// A statement run before its table gained a column, from another instance or from this one,
// reads the table as it is now.
void TestCatalogue::colonnesAjouteesApresPreparation()
{
    CatalogueTemporaire catalogue(CatalogueTemporaire::Demo);
    TRequete &s = catalogue.dm.qrySelect;
    const QString sql = QStringLiteral("SELECT * FROM Poseur WHERE Code = :Code");
    // The columns read, and the installer's name.
    auto lire = [&] {
        s.SetSQL(sql);
        s.SetParamText(QStringLiteral("Code"), QStringLiteral("P001"));
        s.Open();
        return s.FieldNames().size();
    };
    const auto avant = lire();
    // A statement naming its columns, prepared before the change.
    TRequete &nom = catalogue.dm.qrySousSelect;
    auto lireNom = [&] {
        nom.SetSQL(QStringLiteral("SELECT Nom FROM Poseur WHERE Code = :Code"));
        nom.SetParamText(QStringLiteral("Code"), QStringLiteral("P002"));
        nom.Open();
        return nom.FieldAsString(QStringLiteral("Nom"));
    };
    QCOMPARE(lireNom(), QStringLiteral("Atelier Garnier"));
    {
        TDMPose autre;
        autre.Orvane.SetParametres(catalogue.parametres());
        autre.Orvane.Open();
        autre.qryExec.SetSQL(QStringLiteral("ALTER TABLE Poseur ADD COLUMN Agrement VARCHAR(10)"));
        autre.qryExec.ExecSQL();
    }
    QCOMPARE(lire(), avant + 1);
    QCOMPARE(s.FieldAsString(QStringLiteral("Nom")), QStringLiteral("Lefèvre Menuiserie Pose"));
    QCOMPARE(s.FieldAsString(QStringLiteral("agrement")), QString());
    QCOMPARE(lireNom(), QStringLiteral("Atelier Garnier"));

    TTable poseur(catalogue.dm.Orvane, QStringLiteral("Poseur"));
    poseur.Open();
    poseur.AddField(QStringLiteral("Zone"), QStringLiteral("VARCHAR(10)"));
    QCOMPARE(lire(), avant + 2);
    QCOMPARE(s.FieldAsString(QStringLiteral("Nom")), QStringLiteral("Lefèvre Menuiserie Pose"));
    QCOMPARE(s.FieldAsString(QStringLiteral("ZONE")), QString());
}

// A long list read row by row gets every row, in a transaction too; a statement run on the
// connection while the rows come in (which the server's stream cannot take) is an error, never a
// list cut short.
namespace {
// Articles 1 to nombre, each priced at its number.
void articlesNumerotes(CatalogueTemporaire &catalogue, int nombre)
{
    catalogue.executer(
        QStringLiteral("INSERT INTO Quincaillerie (CodeExport, Libelle, Libelle2, TarifVente, "
                       "TarifAchat, NbPieces, NbPiecesML, Secable) SELECT 'C' || i, 'a' || i, '', "
                       "i, i, 1, 0, 0 FROM (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + "
                       "1 FROM n WHERE i < %1) SELECT i FROM n) AS n")
            .arg(nombre));
}
} // namespace

void TestCatalogue::parcourirLongueListe()
{
    CatalogueTemporaire catalogue;
    articlesNumerotes(catalogue, 3000);
    TRequete &q = catalogue.dm.qrySelect;
    auto lire = [&](const std::function<void(int)> &pendant) {
        q.SetSQL(QStringLiteral("SELECT IdQuincaillerie, TarifVente FROM Quincaillerie"));
        double somme = 0;
        int lues = 0;
        q.Parcourir([&] { somme = 0, lues = 0; },
                    [&](const TRequete &r) {
                        somme += r.FieldAsFloat(1);
                        pendant(++lues);
                    });
        return qMakePair(lues, somme);
    };
    // 1 + 2 + ... + 3000 = 3000 x 3001 / 2 = 4501500.
    const auto attendu = qMakePair(3000, 4501500.0);
    QCOMPARE(lire([](int) {}), attendu);
    {
        TTransaction transaction(catalogue.dm.Orvane);
        QCOMPARE(lire([](int) {}), attendu);
        transaction.Commit();
    }
    bool erreur = false;
    QPair<int, double> lu;
    try {
        lu = lire([&](int n) {
            if (n == 10) {
                catalogue.dm.qryExec.SetSQL(
                    QStringLiteral("UPDATE Pose SET Libelle = 'x' WHERE 1 = 0"));
                catalogue.dm.qryExec.ExecSQL();
            }
        });
    } catch (const EDatabaseError &) {
        erreur = true;
    }
    QVERIFY2(erreur || lu == attendu, qPrintable(QString::number(lu.first)));
    // The connection goes on.
    QCOMPARE(lire([](int) {}), attendu);
}

void TestCatalogue::parcourirInterrompu_data()
{
    QTest::addColumn<QString>("sql");
    QTest::newRow("sans paramètre")
        << QStringLiteral("SELECT IdQuincaillerie FROM Quincaillerie WHERE TarifVente > 0");
    // Prepared, and shared with Open() of the same text.
    QTest::newRow("avec paramètre")
        << QStringLiteral("SELECT IdQuincaillerie FROM Quincaillerie WHERE TarifVente > :Min");
}

// A read row by row left by an exception of its caller while rows are still coming in: the
// connection goes on, in a transaction too, and the same text opened whole gives all its rows.
void TestCatalogue::parcourirInterrompu()
{
    QFETCH(QString, sql);
    CatalogueTemporaire catalogue;
    articlesNumerotes(catalogue, 20000);
    TDMPose &dm = catalogue.dm;
    struct Abandon {};
    auto preparer = [&](double minimum) {
        dm.qrySelect.SetSQL(sql);
        if (sql.contains(u':'))
            dm.qrySelect.SetParamFloat(QStringLiteral("Min"), minimum);
    };
    // The rows read, the walk left at row arret (never for 0).
    auto parcourir = [&](int arret) {
        preparer(0);
        int lues = 0;
        dm.qrySelect.Parcourir([&] { lues = 0; },
                               [&](const TRequete &) {
                                   if (++lues == arret)
                                       throw Abandon{};
                               });
        return lues;
    };
    QVERIFY_THROWS_EXCEPTION(Abandon, parcourir(10));
    QCOMPARE(parcourir(0), 20000);
    {
        TTransaction transaction(dm.Orvane);
        QVERIFY_THROWS_EXCEPTION(Abandon, parcourir(10));
        dm.qryExec.SetSQL(
            QStringLiteral("UPDATE Quincaillerie SET Libelle = 'b' WHERE IdQuincaillerie = 1"));
        QCOMPARE(dm.qryExec.ExecSQL(), 1);
        transaction.Commit();
    }
    QCOMPARE(catalogue.lignesAilleurs(
                 QStringLiteral("SELECT Libelle FROM Quincaillerie WHERE IdQuincaillerie = 1")),
             QStringList{QStringLiteral("b")});
    // Prices 19991 to 20000 above 19990 (without the parameter, all 20000).
    preparer(19990);
    dm.qrySelect.Open();
    QCOMPARE(dm.qrySelect.RecordCount(), sql.contains(u':') ? 10 : 20000);
    dm.qrySelect.Close();
    QCOMPARE(parcourir(0), 20000);
}

void TestCatalogue::parcourirParLots_data()
{
    QTest::addColumn<int>("demandes");
    QTest::newRow("aucun") << 0;
    QTest::newRow("un") << 1;
    QTest::newRow("entre deux tailles de lot") << 9;
    QTest::newRow("plus que le plus grand lot") << 700;
}

// Every value asked for is looked up once, whatever lots it falls in; the NULLs that pad the
// last lot match nothing. The statement's other parameters stay set for every lot.
void TestCatalogue::parcourirParLots()
{
    QFETCH(int, demandes);
    CatalogueTemporaire catalogue;
    // Articles 1 to 600, "a1" to "a600".
    catalogue.executer(QStringLiteral(
        "INSERT INTO Quincaillerie (IdQuincaillerie, Libelle) WITH RECURSIVE n(i) AS (SELECT 1 "
        "UNION ALL SELECT i + 1 FROM n WHERE i < 600) SELECT i, 'a' || i FROM n"));
    QVector<QVariant> ids;
    for (int i = 1; i <= demandes; ++i)
        ids.append(i);
    QStringList lus;
    int lots = 0;
    ParcourirParLots(
        catalogue.dm.qrySelect,
        QStringLiteral("SELECT Libelle FROM Quincaillerie WHERE IdQuincaillerie IN (%1) AND "
                       "Libelle <> :Exclu"),
        ids,
        [&](TRequete &q) {
            ++lots;
            q.SetParamText(QStringLiteral("Exclu"), QStringLiteral("a5"));
        },
        [&](const TRequete &q) { lus << q.FieldAsString(QStringLiteral("Libelle")); });
    QStringList attendus;
    for (int i = 1; i <= qMin(demandes, 600); ++i)
        if (i != 5)
            attendus << QStringLiteral("a") + QString::number(i);
    lus.sort();
    attendus.sort();
    QCOMPARE(lus, attendus);
    // Lots of 1, 8, 32, 128 or 512 values: 9 values take one lot of 32, 700 two of 512.
    QCOMPARE(lots, demandes <= 512 ? (demandes > 0 ? 1 : 0) : 2);
}

void TestCatalogue::objetTable()
{
    CatalogueTemporaire catalogue;
    catalogue.executer(QStringLiteral("INSERT INTO CategorieType (Libelle) VALUES ('A'), ('B')"));

    TTable table(catalogue.dm.Orvane, QStringLiteral("categorietype"));
    QVERIFY(table.GetTableExists());
    table.Open();
    table.Close();
    QVERIFY(table.FindField(QStringLiteral("MOTSCLEFS")));
    QVERIFY(!table.FindField(QStringLiteral("Couleur")));
    QCOMPARE(table.RecordCount(), 2);

    table.AddField(QStringLiteral("Couleur"), QStringLiteral("VARCHAR(20)"));
    QVERIFY(table.FindField(QStringLiteral("couleur")));
    TRequete requete(catalogue.dm.Orvane);
    QCOMPARE(lignes(requete, QStringLiteral("SELECT Libelle, Couleur FROM CategorieType "
                                            "ORDER BY IdCategorieType")),
             QStringList({QStringLiteral("A|"), QStringLiteral("B|")}));
    QVERIFY_THROWS_EXCEPTION(EDatabaseError,
                             table.AddField(QStringLiteral("X"), QStringLiteral("TEXT; DROP")));

    table.SetTableName(QStringLiteral("Absente"));
    QVERIFY(!table.GetTableExists());
    QVERIFY(!table.FindField(QStringLiteral("Couleur")));
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, table.Open());
}

void TestCatalogue::dernierAutoIncrement()
{
    CatalogueTemporaire catalogue;
    TTable &table = catalogue.dm.tblCategorie;
    QCOMPARE(table.LastAutoincValue(), qint64(0));

    TRequete &e = catalogue.dm.qryExec;
    for (int i = 0; i < 3; ++i) {
        e.SetSQL(QStringLiteral("INSERT INTO Categorie (Libelle, IdCategorieType) VALUES "
                                "(:Libelle, -1)"));
        e.SetParamText(QStringLiteral("Libelle"), QStringLiteral("C") + QString::number(i));
        e.ExecSQL();
    }
    QCOMPARE(table.LastAutoincValue(), qint64(3));
    QCOMPARE(e.LastInsertId(), qint64(3));
    // A key is never given twice, even after the last row is deleted.
    catalogue.executer(QStringLiteral("DELETE FROM Categorie WHERE IdCategorie = 3"));
    QCOMPARE(table.LastAutoincValue(), qint64(3));
    catalogue.executer(QStringLiteral("INSERT INTO Categorie (Libelle) VALUES ('D')"));
    QCOMPARE(table.LastAutoincValue(), qint64(4));
}

void TestCatalogue::transactionAnnuleeOuValidee()
{
    CatalogueTemporaire catalogue;
    const auto nombre = [&] {
        return catalogue.valeur(QStringLiteral("SELECT count(*) FROM Pose"));
    };
    {
        TTransaction transaction(catalogue.dm.Orvane);
        catalogue.executer(QStringLiteral("INSERT INTO Pose (Libelle) VALUES ('A')"));
        {
            TTransaction interieure(catalogue.dm.Orvane); // a savepoint of the outer one
            catalogue.executer(QStringLiteral("INSERT INTO Pose (Libelle) VALUES ('B')"));
        }
        QCOMPARE(nombre(), QStringLiteral("1"));
    }
    QCOMPARE(nombre(), QStringLiteral("0"));
    {
        TTransaction transaction(catalogue.dm.Orvane);
        catalogue.executer(QStringLiteral("INSERT INTO Pose (Libelle) VALUES ('A')"));
        TTransaction interieure(catalogue.dm.Orvane);
        catalogue.executer(QStringLiteral("INSERT INTO Pose (Libelle) VALUES ('B')"));
        interieure.Commit();
        transaction.Commit();
    }
    QCOMPARE(nombre(), QStringLiteral("2"));
    // A new transaction can start after the others ended.
    TTransaction apres(catalogue.dm.Orvane);
    apres.Commit();
}

void TestCatalogue::reglagesDeConnexion_data()
{
    QTest::addColumn<QString>("adresse");
    QTest::addColumn<QString>("options"); // libpq's, as Qt is given them; "" for a refusal
    QTest::addColumn<QString>("relue");
    const QString defauts =
        QStringLiteral("connect_timeout='10';keepalives='1';keepalives_idle='30';"
                       "keepalives_interval='10';keepalives_count='3';tcp_user_timeout='30000';"
                       "application_name='Orvane'");
    QTest::newRow("par défaut") << QStringLiteral("postgresql://orvane@serveur/orvane") << defauts
                                << QStringLiteral("postgresql://orvane@serveur/orvane");
    // The administrator's settings replace the defaults and go after the service; quoted as
    // libpq reads them, blanks and apostrophes included.
    QTest::newRow("TLS et nom du poste")
        << QStringLiteral("postgresql://orvane@serveur/orvane?service=bureau&sslmode=verify-full&"
                          "sslrootcert=/etc/orvane/ca%20du%20bureau.crt&application_name=Poste%20d"
                          "'accueil&connect_timeout=3")
        << QStringLiteral("keepalives='1';keepalives_idle='30';keepalives_interval='10';"
                          "keepalives_count='3';tcp_user_timeout='30000';service='bureau';"
                          "sslmode='verify-full';sslrootcert='/etc/orvane/ca du bureau.crt';"
                          "application_name='Poste d\\'accueil';connect_timeout='3'")
        << QStringLiteral("postgresql://orvane@serveur/orvane?service=bureau&sslmode=verify-full&"
                          "sslrootcert=/etc/orvane/ca%20du%20bureau.crt&application_name=Poste%20d"
                          "'accueil&connect_timeout=3");
    // Qt hands libpq the options separated by ";": a value holding one is refused, not cut.
    QTest::newRow("point-virgule")
        << QStringLiteral("postgresql://orvane@serveur/orvane?application_name=a%3Bsslmode=disable")
        << QString() << QString();
    QTest::newRow("paramètre inconnu")
        << QStringLiteral("postgresql://orvane@serveur/orvane?options=-c%20x") << QString()
        << QString();
}

// What an administrator gives of libpq's settings reaches it whole, and nothing else does.
void TestCatalogue::reglagesDeConnexion()
{
    QFETCH(QString, adresse);
    QFETCH(QString, options);
    QFETCH(QString, relue);
    try {
        const TParametresCatalogue parametres = TParametresCatalogue::DepuisTexte(adresse);
        QVERIFY2(!options.isEmpty(), "a refusal was expected");
        QCOMPARE(parametres.OptionsDeConnexion(), options);
        QCOMPARE(parametres.EnTexte(), relue);
        QCOMPARE(TParametresCatalogue::DepuisTexte(relue).OptionsDeConnexion(), options);
    } catch (const EDatabaseError &erreur) {
        QVERIFY2(options.isEmpty(), qPrintable(erreur.message()));
    }
    // A password written in the address is used, and never shown.
    const QString avecMotDePasse =
        QStringLiteral("postgresql://orvane:s3cr%3Bet@serveur/orvane?inconnu=1");
    try {
        TParametresCatalogue::DepuisTexte(avecMotDePasse);
        QFAIL("an unknown setting was accepted");
    } catch (const EDatabaseError &erreur) {
        QVERIFY2(!erreur.message().contains(QStringLiteral("s3cr")), qPrintable(erreur.message()));
    }
    try {
        TParametresCatalogue::DepuisTexte(
            QStringLiteral("postgresql://orvane:s3cret@serveur:port"));
        QFAIL("an address without a port number was accepted");
    } catch (const EDatabaseError &erreur) {
        QVERIFY2(!erreur.message().contains(QStringLiteral("s3cret")),
                 qPrintable(erreur.message()));
    }
    QCOMPARE(TParametresCatalogue::DepuisTexte(avecMotDePasse.left(avecMotDePasse.indexOf(u'?')))
                 .motDePasse,
             QStringLiteral("s3cr;et"));
}

// A value with blanks and apostrophes reaches the server as written.
void TestCatalogue::valeurQuoteeJusquAuServeur()
{
    if (!surPostgreSQL())
        QSKIP("Settings of the PostgreSQL server");
    CatalogueTemporaire catalogue;
    TParametresCatalogue parametres = catalogue.parametres();
    parametres.AjouterOption(QStringLiteral("application_name"),
                             QStringLiteral("Poste d'accueil \\ bureau 2"));
    auto dm = ouvrir(parametres);
    QCOMPARE(lignes(dm->qrySelect, QStringLiteral("SELECT current_setting('application_name')")),
             QStringList{QStringLiteral("Poste d'accueil \\ bureau 2")});
}

void TestCatalogue::modeDuJournal_data()
{
    QTest::addColumn<bool>("walDemande");
    QTest::addColumn<bool>("laisseEnWal");    // by another program or an older version
    QTest::addColumn<bool>("ouvertAilleurs"); // another program of this computer reads it in WAL
    QTest::addColumn<QString>("attendu");
    QTest::newRow("par défaut") << false << false << false << QStringLiteral("delete");
    QTest::newRow("laissé en WAL, ramené") << false << true << false << QStringLiteral("delete");
    QTest::newRow("laissé en WAL, ouvert ailleurs")
        << false << true << true << QStringLiteral("wal");
    QTest::newRow("WAL demandé") << true << false << false << QStringLiteral("wal");
    QTest::newRow("WAL demandé, déjà") << true << true << false << QStringLiteral("wal");
}

// The rollback journal, which every workstation can use, unless an administrator asked WAL for a
// file of one computer. A file left in WAL is brought back as soon as nobody else has it open;
// while somebody has, this computer uses it as it is.
void TestCatalogue::modeDuJournal()
{
    if (surPostgreSQL())
        QSKIP("SQLite's journal");
    QFETCH(bool, walDemande);
    QFETCH(bool, laisseEnWal);
    QFETCH(bool, ouvertAilleurs);
    QFETCH(QString, attendu);
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("Orvane.abs"));
    CreerCatalogue(chemin);
    QSqlDatabase autre =
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("autre"));
    autre.setDatabaseName(chemin);
    QVERIFY(autre.open());
    {
        QSqlQuery q(autre);
        if (laisseEnWal)
            QVERIFY(q.exec(QStringLiteral("PRAGMA journal_mode=WAL")));
        q.finish();
    }
    QSqlQuery lecture(autre);
    if (ouvertAilleurs)
        QVERIFY(lecture.exec(QStringLiteral("BEGIN")) &&
                lecture.exec(QStringLiteral("SELECT count(*) FROM Pose")) && lecture.next());
    else
        autre.close();
    {
        TParametresCatalogue parametres;
        parametres.fichier = chemin;
        parametres.journalWal = walDemande;
        auto dm = ouvrir(parametres);
        QCOMPARE(dm->Orvane.ModeJournal(), attendu);
        // Readable and writable in that mode.
        dm->qryExec.SetSQL(QStringLiteral("INSERT INTO Pose (Libelle) VALUES ('Essai')"));
        QCOMPARE(dm->qryExec.ExecSQL(), 1);
    }
    lecture = QSqlQuery();
    autre.close();
    autre = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("autre"));
    // The mode is written in the file's header: 2 for WAL, 1 for the rollback journal.
    const QByteArray entete = LireFichier(chemin).left(20);
    QCOMPARE(int(entete.at(18)), attendu == QStringLiteral("wal") ? 2 : 1);
}

void TestCatalogue::systemesDeFichiersReseau_data()
{
    QTest::addColumn<qulonglong>("type"); // statfs's f_type
    QTest::addColumn<bool>("reseau");
    QTest::newRow("NFS") << qulonglong(0x6969) << true;
    QTest::newRow("CIFS") << qulonglong(0xFF534D42) << true;
    QTest::newRow("SMB2") << qulonglong(0xFE534D42) << true;
    QTest::newRow("9p") << qulonglong(0x01021997) << true;
    // sshfs and a desktop's GVfs share are FUSE mounts, all of one type.
    QTest::newRow("FUSE") << qulonglong(0x65735546) << true;
    QTest::newRow("ext4") << qulonglong(0xEF53) << false;
    QTest::newRow("tmpfs") << qulonglong(0x01021994) << false;
    QTest::newRow("btrfs") << qulonglong(0x9123683E) << false;
}

// A network share never gets WAL, whatever the settings say.
void TestCatalogue::systemesDeFichiersReseau()
{
    QFETCH(qulonglong, type);
    QFETCH(bool, reseau);
    QCOMPARE(SystemeDeFichiersReseau(static_cast<unsigned long>(type)), reseau);
}

// The test run's server trusts every connection that reaches its socket: only its own user may
// enter the socket's folder.
void TestCatalogue::serveurDeTestFerme()
{
    if (!surPostgreSQL())
        QSKIP("The test run's PostgreSQL server");
    const QString dossier =
        TParametresCatalogue::DepuisTexte(qEnvironmentVariable("ORVANE_TEST_POSTGRESQL")).hote;
    struct stat infos;
    QVERIFY(::stat(QFile::encodeName(dossier).constData(), &infos) == 0);
    QCOMPARE(infos.st_mode & 0777, mode_t(0700));
}

// ---------------------------------------------------------------------------------------------
// PostgreSQL set up as administrators make it

namespace {
// A database of its own on the test server, with a role of its own, both dropped at the end.
class BaseDeTest {
public:
    BaseDeTest()
        : m_serveur(
              TParametresCatalogue::DepuisTexte(qEnvironmentVariable("ORVANE_TEST_POSTGRESQL")))
        , m_nom(QStringLiteral("orvane_admin_%1").arg(QCoreApplication::applicationPid()))
    {
        executer(m_serveur, QStringLiteral("DROP DATABASE IF EXISTS ") + m_nom);
        executer(m_serveur, QStringLiteral("DROP ROLE IF EXISTS ") + m_nom);
        executer(m_serveur, QStringLiteral("CREATE ROLE ") + m_nom + QStringLiteral(" LOGIN"));
        executer(m_serveur, QStringLiteral("CREATE DATABASE ") + m_nom);
        m_base = m_serveur;
        m_base.base = m_nom;
    }
    ~BaseDeTest()
    {
        try {
            executer(m_serveur, QStringLiteral("DROP DATABASE IF EXISTS ") + m_nom +
                                    QStringLiteral(" WITH (FORCE)"));
            executer(m_serveur, QStringLiteral("DROP ROLE IF EXISTS ") + m_nom);
        } catch (const EPlatformError &) {
        }
    }
    // The server's superuser in this database.
    const TParametresCatalogue &base() const { return m_base; }
    // The role named after the database, as its user.
    TParametresCatalogue utilisateur() const
    {
        TParametresCatalogue p = m_base;
        p.utilisateur = m_nom;
        return p;
    }
    const QString &nom() const { return m_nom; }
    static void executer(const TParametresCatalogue &parametres, const QString &sql)
    {
        auto dm = ouvrir(parametres);
        dm->qryExec.SetSQL(sql);
        dm->qryExec.ExecSQL();
    }

private:
    TParametresCatalogue m_serveur;
    QString m_nom;
    TParametresCatalogue m_base;
};
} // namespace

// A catalogue in a schema named after its user (PostgreSQL's own recommendation), without
// Schema=, beside the leftovers of an old catalogue in public; a schema name with capitals;
// names that match several schemas or none: each works, or is refused at once with a clear
// message. Every name reaches SQL quoted.
void TestCatalogue::schemasCommeLesAdministrateurs()
{
    if (!surPostgreSQL())
        QSKIP("PostgreSQL's schemas");
    BaseDeTest base;
    const QString role = base.nom();
    BaseDeTest::executer(base.base(),
                         QStringLiteral("CREATE SCHEMA %1 AUTHORIZATION %1").arg(role));
    // The old catalogue's leftovers: a table of it in public, with a row.
    BaseDeTest::executer(base.base(),
                         QStringLiteral("CREATE TABLE public.pose (idpose integer, libelle text)"));
    BaseDeTest::executer(base.base(),
                         QStringLiteral("INSERT INTO public.pose VALUES (1, 'Ancienne')"));
    BaseDeTest::executer(base.base(), QStringLiteral("GRANT ALL ON public.pose TO ") + role);
    CreerCatalogue(base.utilisateur(), true);
    {
        auto dm = ouvrir(base.utilisateur());
        QCOMPARE(dm->Orvane.Schema(), role);
        QCOMPARE(lignes(dm->qrySelect, QStringLiteral("SELECT count(*) FROM Pose")),
                 QStringList{QStringLiteral("3")});
        dm->RestructureBase();
        TTable table(dm->Orvane, QStringLiteral("KestrovaLibelle"));
        QVERIFY(table.GetTableExists());
    }
    QCOMPARE(utilisateur.prendreMessages(), QStringList());

    // A schema with capitals, made quoted: named as written, or in another case when no other
    // schema has that name.
    BaseDeTest::executer(base.base(), QStringLiteral("CREATE SCHEMA \"Atelier Nord\""));
    TParametresCatalogue atelier = base.base();
    atelier.schema = QStringLiteral("Atelier Nord");
    CreerCatalogue(atelier, false);
    for (const QString &nom : {QStringLiteral("Atelier Nord"), QStringLiteral("atelier nord")}) {
        atelier.schema = nom;
        auto dm = ouvrir(atelier);
        QCOMPARE(dm->Orvane.Schema(), QStringLiteral("Atelier Nord"));
        QCOMPARE(lignes(dm->qrySelect, QStringLiteral("SELECT count(*) FROM KestrovaLibelle")),
                 QStringList{QStringLiteral("13")});
        QVERIFY(TTable(dm->Orvane, QStringLiteral("Tarif")).GetTableExists());
    }
    BaseDeTest::executer(base.base(), QStringLiteral("CREATE SCHEMA \"atelier nord\""));
    const QStringList refus[] = {
        {QStringLiteral("ATELIER NORD"), QStringLiteral("plusieurs schémas s'appellent")},
        {QStringLiteral("absent\"; DROP SCHEMA public; --"), QStringLiteral("n'existe pas")}};
    for (const QStringList &cas : refus) {
        atelier.schema = cas.at(0);
        TDMPose dm;
        dm.Orvane.SetParametres(atelier);
        try {
            dm.Orvane.Open();
            QFAIL("schéma accepté");
        } catch (const EDatabaseError &erreur) {
            QVERIFY2(erreur.message().contains(cas.at(1)), qPrintable(erreur.message()));
        }
    }
    auto dm = ouvrir(base.base());
    QCOMPARE(lignes(dm->qrySelect, QStringLiteral("SELECT libelle FROM public.pose")),
             QStringList{QStringLiteral("Ancienne")});
}

// ---------------------------------------------------------------------------------------------
// Restructuring

void TestCatalogue::restructurationFichierAncien()
{
    CatalogueTemporaire catalogue;
    vieillir(catalogue);

    catalogue.dm.RestructureBase();

    TRequete requete(catalogue.dm.Orvane);
    const QStringList kestrova =
        lignes(requete, QStringLiteral("SELECT Code, Famille, TypeFamille, TypeModele, Nom FROM "
                                       "KestrovaLibelle ORDER BY ") +
                            ordreInsertion());
    QCOMPARE(kestrova.size(), 13);
    QStringList codes;
    for (const QString &ligne : kestrova)
        codes.append(ligne.section(u'|', 0, 0));
    QCOMPARE(codes, codesAttendus);
    QCOMPARE(kestrova.at(7), QStringLiteral("10500|1|5|0|Porte d'entrée"));
    QCOMPARE(kestrova.at(11), QStringLiteral("10700|1|7|0|Grille de défense"));

    QVERIFY(colonnes(catalogue, QStringLiteral("CategorieType"))
                .contains(QStringLiteral("kestrovalibelle")));
    const QStringList poseur = colonnes(catalogue, QStringLiteral("Poseur"));
    QCOMPARE(poseur.mid(poseur.size() - 2),
             QStringList({QStringLiteral("siret"), QStringLiteral("rge")}));
    // Existing rows kept, with an empty code.
    QCOMPARE(lignes(requete, QStringLiteral("SELECT Libelle, MotsClefs, KestrovaLibelle FROM "
                                            "CategorieType")),
             QStringList({QStringLiteral("Fenêtre|fenêtre|")}));
    QCOMPARE(lignes(requete, QStringLiteral("SELECT IdPoseur, Code, Nom, Ville, Siret, RGE FROM "
                                            "Poseur")),
             QStringList({QStringLiteral("1|P1|Durand|Nantes||")}));
    // The key and the unique index hold.
    catalogue.dm.qryExec.SetSQL(QStringLiteral(
        "INSERT INTO KestrovaLibelle (Code, Famille, TypeFamille, TypeModele) VALUES "
        "('19999', 1, 1, 0)"));
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, catalogue.dm.qryExec.ExecSQL());
}

void TestCatalogue::restructurationIdempotente()
{
    CatalogueTemporaire catalogue;
    vieillir(catalogue);
    catalogue.dm.RestructureBase();
    const QString apresPremiere = schema(catalogue);
    TRequete requete(catalogue.dm.Orvane);
    const QStringList lignesApres = lignes(
        requete, QStringLiteral("SELECT * FROM KestrovaLibelle ORDER BY ") + ordreInsertion());

    catalogue.dm.RestructureBase();

    QCOMPARE(schema(catalogue), apresPremiere);
    QCOMPARE(lignes(requete,
                    QStringLiteral("SELECT * FROM KestrovaLibelle ORDER BY ") + ordreInsertion()),
             lignesApres);
    // A catalogue made current from the start is not changed either.
    {
        CatalogueTemporaire neuf;
        QCOMPARE(CheminCatalogue(), neuf.chemin());
        const QString avant = schema(neuf);
        neuf.dm.RestructureBase();
        QCOMPARE(schema(neuf), avant);
    }
    QCOMPARE(CheminCatalogue(), catalogue.chemin());
    // cleanup() checks that no message was shown.
}

void TestCatalogue::restructurationKestrovaExistante_data()
{
    QTest::addColumn<int>("lignesAvant");
    QTest::addColumn<int>("lignesApres");
    QTest::newRow("vide: remplie") << 0 << 13;
    QTest::newRow("une ligne: laissée") << 1 << 1;
}

void TestCatalogue::restructurationKestrovaExistante()
{
    QFETCH(int, lignesAvant);
    QFETCH(int, lignesApres);
    CatalogueTemporaire catalogue;
    catalogue.executer(QStringLiteral("DELETE FROM KestrovaLibelle"));
    if (lignesAvant == 1)
        catalogue.executer(QStringLiteral("INSERT INTO KestrovaLibelle (Code, Famille, "
                                          "TypeFamille, TypeModele, Nom) VALUES ('10600', 1, 6, "
                                          "0, 'Porte de Garage')"));

    catalogue.dm.RestructureBase();

    QCOMPARE(catalogue.valeur(QStringLiteral("SELECT count(*) FROM KestrovaLibelle")),
             QString::number(lignesApres));
    QCOMPARE(catalogue.valeur(QStringLiteral("SELECT Code FROM KestrovaLibelle ORDER BY ") +
                              ordreInsertion()),
             lignesAvant == 1 ? QStringLiteral("10600") : QStringLiteral("10100"));
}

void TestCatalogue::restructurationPoseurAvecSiretSansRge()
{
    CatalogueTemporaire catalogue;
    catalogue.executer(QStringLiteral("ALTER TABLE Poseur DROP COLUMN RGE"));
    catalogue.dm.RestructureBase();
    const QStringList poseur = colonnes(catalogue, QStringLiteral("Poseur"));
    QVERIFY(poseur.contains(QStringLiteral("siret")));
    QVERIFY(!poseur.contains(QStringLiteral("rge")));
}

void TestCatalogue::restructurationInsertionRefusee()
{
    // One seed row refused by the engine: its message, and the twelve others inserted.
    CatalogueTemporaire catalogue;
    catalogue.executer(QStringLiteral("DELETE FROM KestrovaLibelle"));
    catalogue.refuser(QStringLiteral("INSERT"), QStringLiteral("KestrovaLibelle"),
                      QStringLiteral("NEW.Code = '10501'"), QStringLiteral("code refusé"));

    // While the message is up, another instance starting on the catalogue can take the write
    // lock at once: the message waits for the user, the lock does not.
    QStringList verrouPendantLeMessage;
    utilisateur.pendantLesMessages(
        [&](const QString &) { verrouPendantLeMessage << verrouPourUneAutreInstance(catalogue); });

    catalogue.dm.RestructureBase();

    QCOMPARE(verrouPendantLeMessage, QStringList{QStringLiteral("libre")});
    QCOMPARE(utilisateur.prendreMessages(),
             QStringList({QStringLiteral("TDMPose::RestructureBase : Erreur sur l'insertion dans "
                                         "la table KestrovaLibelle\ncode refusé")}));
    TRequete requete(catalogue.dm.Orvane);
    QStringList attendus = codesAttendus;
    attendus.removeAll(QStringLiteral("10501"));
    QCOMPARE(lignes(requete, QStringLiteral("SELECT Code FROM KestrovaLibelle ORDER BY ") +
                                 ordreInsertion()),
             attendus);
}

void TestCatalogue::restructurationCreationRefusee()
{
    // A view in the table's place: the creation fails, the seed rows are not tried, and the
    // column steps still run (here a Poseur that lost Siret but kept RGE: Siret is added).
    CatalogueTemporaire catalogue;
    catalogue.executer(QStringLiteral("DROP TABLE KestrovaLibelle"));
    catalogue.executer(QStringLiteral("CREATE VIEW KestrovaLibelle AS SELECT 1 AS Code"));
    catalogue.executer(QStringLiteral("ALTER TABLE Poseur DROP COLUMN Siret"));

    catalogue.dm.RestructureBase();

    const QStringList messages = utilisateur.prendreMessages();
    QVERIFY2(messages.size() == 1, qPrintable(messages.join(u'#')));
    QVERIFY2(messages.first().startsWith(
                 QStringLiteral("TDMPose::RestructureBase : Erreur sur la création de la table "
                                "KestrovaLibelle\n")),
             qPrintable(messages.first()));
    QVERIFY(messages.first().size() > 80); // followed by the engine's text
    const QStringList poseur = colonnes(catalogue, QStringLiteral("Poseur"));
    QVERIFY(poseur.contains(QStringLiteral("siret")));
    QCOMPARE(poseur.count(QStringLiteral("rge")), 1);
}

// Another instance holds the write lock through a whole start-up: the user is asked once, and on
// Non the restructuring stops with one clear message and changes nothing; the next start does
// it all without a question.
void TestCatalogue::restructurationAttendLeVerrou()
{
    CatalogueTemporaire catalogue;
    vieillir(catalogue);
    const QStringList poseurAvant = colonnes(catalogue, QStringLiteral("Poseur"));
    {
        const std::unique_ptr<TDMPose> autre = ouvrir(catalogue.parametres());
        TTransaction verrou(autre->Orvane);
        // The engine gives up waiting at once rather than after its 10 s.
        QSqlQuery attente(catalogue.dm.Orvane.base());
        QVERIFY(attente.exec(catalogue.dm.Orvane.EstPostgreSQL()
                                 ? QStringLiteral("SET lock_timeout = '50ms'")
                                 : QStringLiteral("PRAGMA busy_timeout = 50")));
        utilisateur.repondre(false);
        catalogue.dm.RestructureBase();
        QCOMPARE(utilisateur.questionsPosees(),
                 QStringList{QStringLiteral(
                     "Le catalogue est en cours de modification sur un autre poste. Réessayer ?")});
        QCOMPARE(utilisateur.prendreMessages(),
                 QStringList{QStringLiteral("Le catalogue est en cours de modification sur un "
                                            "autre poste : l'opération est abandonnée, rien n'a "
                                            "été modifié.")});
        TTable kestrova(catalogue.dm.Orvane, QStringLiteral("KestrovaLibelle"));
        QVERIFY(!kestrova.GetTableExists());
        QCOMPARE(colonnes(catalogue, QStringLiteral("Poseur")), poseurAvant);
    }
    utilisateur.reinitialiser();

    catalogue.dm.RestructureBase();
    QVERIFY(utilisateur.questionsPosees().isEmpty());
    QVERIFY(utilisateur.prendreMessages().isEmpty());
    QCOMPARE(catalogue.valeur(QStringLiteral("SELECT count(*) FROM KestrovaLibelle")),
             QStringLiteral("13"));
    QVERIFY(colonnes(catalogue, QStringLiteral("Poseur")).contains(QStringLiteral("rge")));
}

void TestCatalogue::restructurationTableAbsente()
{
    // A failing column step shows the engine's text alone and the next step still runs.
    CatalogueTemporaire catalogue;
    catalogue.executer(QStringLiteral("DROP TABLE CategorieType"));
    catalogue.executer(QStringLiteral("ALTER TABLE Poseur DROP COLUMN RGE"));
    catalogue.executer(QStringLiteral("ALTER TABLE Poseur DROP COLUMN Siret"));

    catalogue.dm.RestructureBase();

    const QStringList messages = utilisateur.prendreMessages();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().contains(QStringLiteral("CategorieType")),
             qPrintable(messages.first()));
    QVERIFY(colonnes(catalogue, QStringLiteral("Poseur")).contains(QStringLiteral("rge")));
}

// ---------------------------------------------------------------------------------------------
// New and demo catalogues

void TestCatalogue::nouveauCatalogue()
{
    CatalogueTemporaire catalogue;
    TRequete requete(catalogue.dm.Orvane);
    TTable table(catalogue.dm.Orvane);
    for (const QString &nom : TablesCatalogue()) {
        table.SetTableName(nom);
        QVERIFY2(table.GetTableExists(), qPrintable(nom));
    }
    QCOMPARE(TablesCatalogue().size(), 9);
    QCOMPARE(lignes(requete, QStringLiteral("SELECT Code FROM Operande ORDER BY IdOperande")),
             QStringList({QStringLiteral("PERIMETRE"), QStringLiteral("HAUTEUR"),
                          QStringLiteral("LARGEUR"), QStringLiteral("VANTAIL"),
                          QStringLiteral("LARGEUR_VANTAIL")}));
    QCOMPARE(lignes(requete, QStringLiteral("SELECT Code FROM KestrovaLibelle ORDER BY ") +
                                 ordreInsertion()),
             codesAttendus);
    for (const QString &nom :
         {QStringLiteral("Categorie"), QStringLiteral("Pose"), QStringLiteral("Poseur"),
          QStringLiteral("Tarif"), QStringLiteral("Quincaillerie")})
        QCOMPARE(catalogue.valeur(QStringLiteral("SELECT count(*) FROM ") + nom),
                 QStringLiteral("0"));
    // The look-ups of the screens have their index.
    if (surPostgreSQL()) {
        QCOMPARE(catalogue.valeur(QStringLiteral("SELECT count(*) FROM pg_indexes WHERE "
                                                 "schemaname = current_schema() AND indexname = "
                                                 "'tarif_poseposeur'")),
                 QStringLiteral("1"));
        QCOMPARE(catalogue.dm.Orvane.ModeJournal(), QString());
        return;
    }
    const QString plan = lignes(requete, QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM Tarif "
                                                        "WHERE IdPose = 1 AND IdPoseur = 0"))
                             .join(u' ');
    QVERIFY2(plan.contains(QStringLiteral("INDEX")), qPrintable(plan));
    // The rollback journal, which every workstation can use.
    QCOMPARE(catalogue.dm.Orvane.ModeJournal(), QStringLiteral("delete"));
    // No temporary file is left beside it.
    QCOMPARE(QDir(catalogue.dossier())
                 .entryList(QDir::Files | QDir::Hidden)
                 .filter(QStringLiteral("Orvane.abs.")),
             QStringList());
}

void TestCatalogue::catalogueExistantJamaisRemplace()
{
    if (surPostgreSQL()) {
        // A database (here a schema) that holds a catalogue is refused whole.
        CatalogueTemporaire catalogue(CatalogueTemporaire::Demo);
        const QString avant = catalogue.valeur(QStringLiteral("SELECT count(*) FROM Tarif"));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, CreerCatalogue(catalogue.parametres(), true));
        QCOMPARE(catalogue.valeur(QStringLiteral("SELECT count(*) FROM Tarif")), avant);
        return;
    }
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("Orvane.abs"));
    EcrireFichier(chemin, "mon catalogue");
    QVERIFY_THROWS_EXCEPTION(EFileError, CreerCatalogue(chemin));
    QVERIFY_THROWS_EXCEPTION(EFileError, CreerCatalogueDemo(chemin));
    QCOMPARE(LireFichier(chemin), QByteArray("mon catalogue"));
    QCOMPARE(QDir(dossier.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList({QStringLiteral("Orvane.abs")}));
}

namespace {
// Where a test puts a new catalogue on the run's engine: a file of the folder, or an empty
// schema of the test server, dropped with the object.
class EmplacementVide {
public:
    explicit EmplacementVide(const QString &nom)
    {
        if (!surPostgreSQL()) {
            m_parametres.fichier = m_dossier.filePath(nom + QStringLiteral(".abs"));
            return;
        }
        m_parametres =
            TParametresCatalogue::DepuisTexte(qEnvironmentVariable("ORVANE_TEST_POSTGRESQL"));
        m_serveur = m_parametres;
        m_parametres.schema = nom + QString::number(QCoreApplication::applicationPid());
        executer(QStringLiteral("DROP SCHEMA IF EXISTS ") + m_parametres.schema +
                 QStringLiteral(" CASCADE"));
        executer(QStringLiteral("CREATE SCHEMA ") + m_parametres.schema);
    }
    ~EmplacementVide()
    {
        if (surPostgreSQL())
            executer(QStringLiteral("DROP SCHEMA IF EXISTS ") + m_parametres.schema +
                     QStringLiteral(" CASCADE"));
    }
    const TParametresCatalogue &parametres() const { return m_parametres; }
    QString texte() const { return m_parametres.EnTexte(); }

private:
    void executer(const QString &sql)
    {
        TDMPose dm;
        dm.Orvane.SetParametres(m_serveur);
        dm.Orvane.Open();
        dm.qryExec.SetSQL(sql);
        dm.qryExec.ExecSQL();
    }

    QTemporaryDir m_dossier;
    TParametresCatalogue m_parametres;
    TParametresCatalogue m_serveur;
};

QStringList toutesLesLignes(const TParametresCatalogue &parametres)
{
    auto dm = ouvrir(parametres);
    QStringList resultat;
    for (const QString &table : TablesCatalogue()) {
        TTable t(dm->Orvane, table);
        if (!t.GetTableExists())
            continue;
        resultat << table;
        resultat << lignes(dm->qrySelect, QStringLiteral("SELECT * FROM ") + table +
                                              QStringLiteral(" ORDER BY 1"));
    }
    return resultat;
}
} // namespace

void TestCatalogue::copieEntreMoteurs()
{
    // The office's SQLite file of an older version: no KestrovaLibelle, no Siret nor RGE, and a
    // tariff deleted after the last one was given (its key must never come back).
    QTemporaryDir dossier;
    const QString ancien = dossier.filePath(QStringLiteral("ancien.abs"));
    CreerCatalogueDemo(ancien);
    TParametresCatalogue source;
    source.fichier = ancien;
    {
        auto dm = ouvrir(source);
        for (const char *sql :
             {"DROP TABLE KestrovaLibelle", "ALTER TABLE Poseur DROP COLUMN RGE",
              "ALTER TABLE Poseur DROP COLUMN Siret", "DELETE FROM Tarif WHERE IdTarif = 168",
              "UPDATE Poseur SET Nom = 'L''Atelier « Ébène »' WHERE IdPoseur = 2",
              "DELETE FROM Quincaillerie"}) {
            dm->qryExec.SetSQL(QString::fromUtf8(sql));
            dm->qryExec.ExecSQL();
        }
    }

    qint64 articlesDemo = 0;
    {
        auto dm = ouvrir(source);
        articlesDemo = TTable(dm->Orvane, QStringLiteral("Quincaillerie")).LastAutoincValue();
    }
    QVERIFY(articlesDemo > 0);

    EmplacementVide cible(QStringLiteral("copie"));
    const QString rapport = CopierCatalogue(source, cible.parametres());
    QVERIFY2(rapport.contains(QStringLiteral("Tarif : 167 ligne(s)")), qPrintable(rapport));
    {
        auto dm = ouvrir(cible.parametres());
        TRequete &q = dm->qrySelect;
        QCOMPARE(lignes(q, QStringLiteral("SELECT count(*) FROM KestrovaLibelle")),
                 QStringList{QStringLiteral("13")});
        QCOMPARE(lignes(q, QStringLiteral("SELECT Nom, Siret, RGE FROM Poseur WHERE IdPoseur = 2")),
                 QStringList{QStringLiteral("L'Atelier « Ébène »||")});
        // The demo's 168 tariffs were given keys 1 to 168: the next one is 169.
        dm->qryExec.SetSQL(QStringLiteral(
            "INSERT INTO Tarif (IdPose, IdCategorie, IdPoseur, Prix) VALUES (1, 1, 0, 1.5)"));
        dm->qryExec.ExecSQL();
        QCOMPARE(dm->qryExec.LastInsertId(), qint64(169));
        dm->qryExec.SetSQL(QStringLiteral("DELETE FROM Tarif WHERE IdTarif = 169"));
        dm->qryExec.ExecSQL();
        // The demo's hardware articles, all deleted, had keys up to its article count.
        dm->qryExec.SetSQL(QStringLiteral(
            "INSERT INTO Quincaillerie (CodeExport, Libelle, Secable) VALUES ('X', 'x', 0)"));
        dm->qryExec.ExecSQL();
        QCOMPARE(dm->qryExec.LastInsertId(), qint64(articlesDemo + 1));
        dm->qryExec.SetSQL(QStringLiteral("DELETE FROM Quincaillerie"));
        dm->qryExec.ExecSQL();
    }
    const QStringList copiee = toutesLesLignes(cible.parametres());

    // A target that holds a catalogue is refused and left as it was.
    QVERIFY_THROWS_EXCEPTION(EPlatformError, CopierCatalogue(source, cible.parametres()));
    QCOMPARE(toutesLesLignes(cible.parametres()), copiee);

    // And back into a new file: the same rows.
    TParametresCatalogue retour;
    retour.fichier = dossier.filePath(QStringLiteral("retour.abs"));
    CopierCatalogue(cible.parametres(), retour);
    QCOMPARE(toutesLesLignes(retour), copiee);
    // Shared like the catalogue it came from, not private as its temporary file was.
    QCOMPARE(QFileInfo(retour.fichier).permissions(), QFileInfo(ancien).permissions());
    {
        // Keys 169 and the next article's, given in the copy then deleted, never come back.
        auto dm = ouvrir(retour);
        dm->qryExec.SetSQL(QStringLiteral(
            "INSERT INTO Tarif (IdPose, IdCategorie, IdPoseur, Prix) VALUES (1, 1, 0, 1.5)"));
        dm->qryExec.ExecSQL();
        QCOMPARE(dm->qryExec.LastInsertId(), qint64(170));
        dm->qryExec.SetSQL(QStringLiteral(
            "INSERT INTO Quincaillerie (CodeExport, Libelle, Secable) VALUES ('X', 'x', 0)"));
        dm->qryExec.ExecSQL();
        QCOMPARE(dm->qryExec.LastInsertId(), qint64(articlesDemo + 2));
    }
    QCOMPARE(QDir(dossier.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral("ancien.abs"), QStringLiteral("retour.abs")}));
}

// A backup on read-only media (the file and its folder not writable, the file in WAL as an older
// version left it): copied whole, and never changed, its journal mode included.
void TestCatalogue::copieDUneSourceEnLectureSeule()
{
    if (surPostgreSQL())
        QSKIP("A file's permissions: the SQLite run");
    QTemporaryDir media;
    QTemporaryDir destination;
    const QString source = media.filePath(QStringLiteral("sauvegarde.abs"));
    CreerCatalogueDemo(source);
    {
        QSqlDatabase base =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("wal"));
        base.setDatabaseName(source);
        QVERIFY(base.open());
        QSqlQuery(base).exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        base.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("wal"));
    const QByteArray avant = LireFichier(source);
    QCOMPARE(int(avant.at(18)), 2);
    TParametresCatalogue depuis;
    depuis.fichier = source;
    TParametresCatalogue vers;
    vers.fichier = destination.filePath(QStringLiteral("Orvane.abs"));
    QString rapport;
    {
        SansDroitDEcriture lectureSeule({source, media.path()}, {destination.path()});
        rapport = CopierCatalogue(depuis, vers);
    }
    QVERIFY2(rapport.contains(QStringLiteral("Tarif : 168 ligne(s)")), qPrintable(rapport));
    QCOMPARE(LireFichier(source), avant);
    QCOMPARE(QDir(media.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("sauvegarde.abs")});
    QCOMPARE(toutesLesLignes(vers), toutesLesLignes(depuis));
}

// A source that lacks one of the catalogue's tables is refused whole: nothing is written.
void TestCatalogue::copieRefuseUneSourceIncomplete()
{
    QTemporaryDir dossier;
    TParametresCatalogue source;
    source.fichier = dossier.filePath(QStringLiteral("incomplet.abs"));
    CreerCatalogueDemo(source.fichier);
    {
        auto dm = ouvrir(source);
        dm->qryExec.SetSQL(QStringLiteral("DROP TABLE Quincaillerie"));
        dm->qryExec.ExecSQL();
    }
    EmplacementVide cible(QStringLiteral("incomplete"));
    try {
        CopierCatalogue(source, cible.parametres());
        QFAIL("une source incomplète a été copiée");
    } catch (const EDatabaseError &erreur) {
        QVERIFY2(erreur.message().contains(QStringLiteral("il y manque Quincaillerie")),
                 qPrintable(erreur.message()));
    }
    if (surPostgreSQL())
        QCOMPARE(toutesLesLignes(cible.parametres()), QStringList());
    else
        QVERIFY(!QFileInfo::exists(cible.parametres().fichier));
}

// A new, demo or copy run killed half way leaves its temporary file: the next run for that file
// removes it (and its journal) once its builder is gone, never one still being built; the
// catalogue made is readable by the group, not by everyone.
void TestCatalogue::constructionInterrompueNettoyee()
{
    if (surPostgreSQL())
        QSKIP("Files of the SQLite run");
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("Nouveau.abs"));
    const QString abandonne = dossier.filePath(QStringLiteral(".Nouveau.abs.Ab3dEf"));
    const QString enCours = dossier.filePath(QStringLiteral(".Nouveau.abs.Xy9zZz"));
    const QString ancien = dossier.filePath(QStringLiteral(".Nouveau.abs.Old123"));
    const QString recent = dossier.filePath(QStringLiteral(".Nouveau.abs.New456"));
    for (const QString &fichier :
         QStringList{abandonne, abandonne + QStringLiteral("-journal"), enCours, ancien, recent})
        EcrireFichier(fichier, "SQLite format 3");
    // The builder of the first was killed: its lock names a process that is gone.
    const pid_t enfant = fork();
    if (enfant == 0) {
        QLockFile verrou(abandonne + QStringLiteral(".verrou"));
        verrou.tryLock(0);
        _exit(0);
    }
    QVERIFY(enfant > 0);
    waitpid(enfant, nullptr, 0);
    QVERIFY(QFileInfo::exists(abandonne + QStringLiteral(".verrou")));
    // The second is being built by a live process (this one).
    QLockFile vivant(enCours + QStringLiteral(".verrou"));
    QVERIFY(vivant.tryLock(0));
    // Two made before builders held a lock: one of last night, one of a minute ago.
    QFile vieux(ancien);
    QVERIFY(vieux.open(QIODevice::ReadWrite));
    QVERIFY(vieux.setFileTime(QDateTime::currentDateTime().addSecs(-7200),
                              QFileDevice::FileModificationTime));
    vieux.close();

    const mode_t masque = umask(022);
    QProcess outil;
    outil.start(QStringLiteral(ORVANE_OUTIL_CATALOGUE), {QStringLiteral("new"), chemin});
    QVERIFY(outil.waitForFinished(60000));
    umask(masque);
    QVERIFY2(outil.exitCode() == 0, outil.readAllStandardError().constData());
    QCOMPARE(
        QDir(dossier.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
        (QStringList{QStringLiteral(".Nouveau.abs.New456"), QStringLiteral(".Nouveau.abs.Xy9zZz"),
                     QStringLiteral(".Nouveau.abs.Xy9zZz.verrou"), QStringLiteral("Nouveau.abs")}));
    struct stat infos;
    QVERIFY(::stat(QFile::encodeName(chemin).constData(), &infos) == 0);
    // Read and write for its owner and group (0660), within the umask 022: 0640.
    QCOMPARE(infos.st_mode & 0777, mode_t(0640));
}

// The owner of a server's catalogue brings it up to the program's version with the tool, as a
// start would, when the workstations' role may not change tables.
void TestCatalogue::outilMetAJour()
{
    CatalogueTemporaire catalogue;
    vieillir(catalogue);
    QProcess outil;
    outil.start(QStringLiteral(ORVANE_OUTIL_CATALOGUE),
                {QStringLiteral("update"), catalogue.parametres().EnTexte()});
    QVERIFY(outil.waitForFinished(60000));
    QVERIFY2(outil.exitCode() == 0, outil.readAllStandardError().constData());
    QCOMPARE(catalogue.valeur(QStringLiteral("SELECT count(*) FROM KestrovaLibelle")),
             QStringLiteral("13"));
    QVERIFY(colonnes(catalogue, QStringLiteral("Poseur")).contains(QStringLiteral("rge")));
    // A place without a catalogue is not given one.
    EmplacementVide vide(QStringLiteral("sans_catalogue"));
    if (!surPostgreSQL())
        EcrireFichier(vide.parametres().fichier, QByteArray());
    outil.start(QStringLiteral(ORVANE_OUTIL_CATALOGUE), {QStringLiteral("update"), vide.texte()});
    QVERIFY(outil.waitForFinished(60000));
    QVERIFY(outil.exitCode() != 0);
    QVERIFY(QString::fromLocal8Bit(outil.readAllStandardError())
                .contains(QStringLiteral("Le catalogue n'existe pas")));
}

// The logo's command replaces an image, never another file given by mistake (the catalogue).
void TestCatalogue::logoNeRemplaceQuUneImage()
{
    if (surPostgreSQL())
        QSKIP("Files of the SQLite run");
    QTemporaryDir dossier;
    const QString catalogue = dossier.filePath(QStringLiteral("Orvane.abs"));
    CreerCatalogueDemo(catalogue);
    const QByteArray avant = LireFichier(catalogue);
    const QString logo = dossier.filePath(QStringLiteral("Orvane.bmp"));
    QImage ancien(10, 10, QImage::Format_RGB32);
    ancien.fill(Qt::red);
    QVERIFY(ancien.save(logo, "BMP"));
    QProcess outil;
    outil.start(QStringLiteral(ORVANE_OUTIL_CATALOGUE), {QStringLiteral("logo"), catalogue});
    QVERIFY(outil.waitForFinished(60000));
    QVERIFY(outil.exitCode() != 0);
    QVERIFY(QString::fromLocal8Bit(outil.readAllStandardError())
                .contains(QStringLiteral("n'est pas une image")));
    QCOMPARE(LireFichier(catalogue), avant);
    outil.start(QStringLiteral(ORVANE_OUTIL_CATALOGUE), {QStringLiteral("logo"), logo});
    QVERIFY(outil.waitForFinished(60000));
    QCOMPARE(outil.exitCode(), 0);
    QCOMPARE(QImage(logo).size(), QSize(450, 250));
}

// Two catalogues in two schemas of one database do not wait for each other's writes, and a copy
// from one to the other does not wait for itself.
void TestCatalogue::verrouParCatalogue()
{
    if (!surPostgreSQL())
        QSKIP("PostgreSQL's advisory lock");
    CatalogueTemporaire premier(CatalogueTemporaire::Demo);
    CatalogueTemporaire second;
    TTransaction ecriture(premier.dm.Orvane);
    QCOMPARE(verrouPourUneAutreInstance(second), QStringLiteral("libre"));
    // The same catalogue's lock is held: the other instance's user is asked, and gives up.
    utilisateur.repondre(false);
    QVERIFY(verrouPourUneAutreInstance(premier) != QStringLiteral("libre"));
    QCOMPARE(utilisateur.questionsPosees().size(), 1);
    utilisateur.reinitialiser();
    ecriture.Commit();

    EmplacementVide cible(QStringLiteral("copie_schema"));
    const QString rapport = CopierCatalogue(premier.parametres(), cible.parametres());
    QVERIFY2(rapport.contains(QStringLiteral("Tarif : 168 ligne(s)")), qPrintable(rapport));
    QVERIFY(utilisateur.questionsPosees().isEmpty());
}

// Two offices' tools create the catalogue in one place at the same moment: one makes it, the
// other says it exists, never with the engine's words; what is there is one whole catalogue.
void TestCatalogue::deuxOutilsCreentEnMemeTemps()
{
    // The two finish within a few milliseconds of each other only now and then: ten rounds.
    for (int essai = 0; essai < 10; ++essai) {
        EmplacementVide vide(QStringLiteral("deux_outils"));
        QProcess outils[2];
        for (QProcess &outil : outils)
            outil.start(QStringLiteral(ORVANE_OUTIL_CATALOGUE),
                        {QStringLiteral("demo"), vide.texte()});
        int reussis = 0;
        for (QProcess &outil : outils) {
            QVERIFY(outil.waitForFinished(60000));
            const QString erreur = QString::fromLocal8Bit(outil.readAllStandardError());
            if (outil.exitCode() == 0) {
                ++reussis;
                continue;
            }
            QVERIFY2(erreur.contains(QStringLiteral("existe déjà")), qPrintable(erreur));
        }
        QCOMPARE(reussis, 1);
        auto dm = ouvrir(vide.parametres());
        TRequete &q = dm->qrySelect;
        // The demo's 168 tariffs, once.
        QCOMPARE(lignes(q, QStringLiteral("SELECT count(*) FROM Tarif")),
                 QStringList{QStringLiteral("168")});
    }
}

void TestCatalogue::outilRefuseDEcraser()
{
    if (surPostgreSQL()) {
        // The tool creates a catalogue in an empty database, then refuses to make another there.
        EmplacementVide vide(QStringLiteral("outil"));
        QProcess outil;
        outil.start(QStringLiteral(ORVANE_OUTIL_CATALOGUE), {QStringLiteral("new"), vide.texte()});
        QVERIFY(outil.waitForFinished(60000));
        QVERIFY2(outil.exitCode() == 0, outil.readAllStandardError().constData());
        const QStringList cree = toutesLesLignes(vide.parametres());
        outil.start(QStringLiteral(ORVANE_OUTIL_CATALOGUE), {QStringLiteral("demo"), vide.texte()});
        QVERIFY(outil.waitForFinished(60000));
        QVERIFY(outil.exitCode() != 0);
        QVERIFY(QString::fromLocal8Bit(outil.readAllStandardError())
                    .contains(QStringLiteral("Le catalogue existe déjà")));
        QCOMPARE(toutesLesLignes(vide.parametres()), cree);
        return;
    }
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("Nouveau.abs"));
    QProcess outil;
    outil.start(QStringLiteral(ORVANE_OUTIL_CATALOGUE), {QStringLiteral("new"), chemin});
    QVERIFY(outil.waitForFinished(60000));
    QCOMPARE(outil.exitCode(), 0);
    const QByteArray cree = LireFichier(chemin);

    outil.start(QStringLiteral(ORVANE_OUTIL_CATALOGUE), {QStringLiteral("demo"), chemin});
    QVERIFY(outil.waitForFinished(60000));
    QVERIFY(outil.exitCode() != 0);
    QVERIFY(QString::fromLocal8Bit(outil.readAllStandardError()).contains(chemin));
    QCOMPARE(LireFichier(chemin), cree);
}

void TestCatalogue::catalogueDemoAccordeAuxExemples()
{
    CatalogueTemporaire catalogue(CatalogueTemporaire::Demo);
    TRequete requete(catalogue.dm.Orvane);

    // Every host code of the demo quote has a category type with general tariffs.
    QFile devis(CheminExemple(QStringLiteral("devis.xml")));
    QVERIFY(devis.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&devis);
    QSet<QString> codes;
    int menuiseries = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QStringLiteral("menuiserie"))
            ++menuiseries;
        if (xml.name() == QStringLiteral("propriete") &&
            xml.attributes().value(QStringLiteral("id")) == QStringLiteral("KESTROVA_LIBELLE_CODE"))
            codes.insert(xml.attributes().value(QStringLiteral("valeur")).toString());
        QVERIFY2(xml.name() != QStringLiteral("pose"), "the user chooses the installation");
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QVERIFY(menuiseries >= 4 && menuiseries <= 6);
    QVERIFY(!codes.isEmpty());
    for (const QString &code : codes) {
        QVERIFY2(catalogue
                         .valeur(QStringLiteral("SELECT count(*) FROM Tarif t, Categorie c, "
                                                "CategorieType ct WHERE t.IdCategorie = "
                                                "c.IdCategorie AND c.IdCategorieType = "
                                                "ct.IdCategorieType AND t.IdPoseur = 0 AND "
                                                "ct.KestrovaLibelle = '") +
                                 code + QStringLiteral("'"))
                         .toInt() > 0,
                 qPrintable(code));
        QCOMPARE(catalogue.valeur(QStringLiteral("SELECT count(*) FROM KestrovaLibelle WHERE "
                                                 "Code = '") +
                                  code + QStringLiteral("'")),
                 QStringLiteral("1"));
    }

    // The VAT types of the installation types and the installers are those of config.ini.
    const TIniFile config(CheminExemple(QStringLiteral("config.ini")));
    QSet<QString> typesTva;
    for (int i = 0; i < config.ReadInteger(QStringLiteral("TVA"), QStringLiteral("Nb"), 0); ++i)
        typesTva.insert(QString::number(config.ReadInteger(
            QStringLiteral("TVA") + QString::number(i), QStringLiteral("TypeTva"), -1)));
    QCOMPARE(typesTva.size(), 3);
    const QStringList typesPose =
        lignes(requete, QStringLiteral("SELECT DISTINCT TypeTva FROM Pose"));
    QVERIFY(!typesPose.isEmpty());
    for (const QString &type : typesPose)
        QVERIFY2(typesTva.contains(type), qPrintable(type));

    QSet<QString> codesPoseurs;
    for (int i = 0; i < config.ReadInteger(QStringLiteral("Poseur"), QStringLiteral("Nb"), 0); ++i)
        codesPoseurs.insert(config.ReadString(QStringLiteral("Poseur") + QString::number(i),
                                              QStringLiteral("Code"), QString()));
    const QStringList poseurs = lignes(requete, QStringLiteral("SELECT Code FROM Poseur"));
    QCOMPARE(QSet<QString>(poseurs.begin(), poseurs.end()), codesPoseurs);
    // Installer tariffs point at installers of the catalogue.
    QCOMPARE(catalogue.valeur(QStringLiteral("SELECT count(*) FROM Tarif WHERE IdPoseur <> 0 AND "
                                             "IdPoseur NOT IN (SELECT IdPoseur FROM Poseur)")),
             QStringLiteral("0"));

    // Both files are Windows-1252 text (é is one byte), the configuration with CR LF.
    const QByteArray octetsConfig = LireFichier(CheminExemple(QStringLiteral("config.ini")));
    QVERIFY(octetsConfig.contains("Lef\xe8vre"));
    QCOMPARE(octetsConfig.count("\r\n"), octetsConfig.count('\n'));
    QVERIFY(LireFichier(CheminExemple(QStringLiteral("devis.xml"))).contains("Fen\xeatre"));
}

// ---------------------------------------------------------------------------------------------
// Several instances on one file

void TestCatalogue::deuxInstancesLisentEtEcrivent()
{
    CatalogueTemporaire catalogue;
    auto autre = ouvrir(catalogue.parametres());

    catalogue.executer(QStringLiteral("INSERT INTO Pose (Libelle) VALUES ('Pose A')"));
    TRequete &s = autre->qrySelect;
    s.SetSQL(QStringLiteral("SELECT Libelle FROM Pose"));
    s.Open();
    QCOMPARE(s.FieldAsString(QStringLiteral("Libelle")), QStringLiteral("Pose A"));

    autre->qryExec.SetSQL(QStringLiteral("UPDATE Pose SET Libelle = 'Pose B'"));
    QCOMPARE(autre->qryExec.ExecSQL(), 1);
    QCOMPARE(catalogue.valeur(QStringLiteral("SELECT Libelle FROM Pose")),
             QStringLiteral("Pose B"));
}

void TestCatalogue::transactionFaitAttendreLAutreEcrivain()
{
    CatalogueTemporaire catalogue;
    std::atomic<bool> ecrit{false};
    QString erreur;
    std::unique_ptr<QThread> ecrivain;
    {
        TTransaction transaction(catalogue.dm.Orvane);
        catalogue.executer(QStringLiteral("INSERT INTO Pose (Libelle) VALUES ('premier')"));
        // Another instance writes meanwhile: it waits for the lock instead of failing.
        ecrivain.reset(QThread::create([&] {
            try {
                auto autre = ouvrir(catalogue.parametres());
                TTransaction sienne(autre->Orvane);
                autre->qryExec.SetSQL(
                    QStringLiteral("INSERT INTO Pose (Libelle) VALUES ('second')"));
                autre->qryExec.ExecSQL();
                sienne.Commit();
                ecrit = true;
            } catch (const EPlatformError &e) {
                erreur = e.message();
            }
        }));
        ecrivain->start();
        QThread::msleep(400);
        QVERIFY(!ecrit);
        transaction.Commit();
    }
    QVERIFY(ecrivain->wait(20000));
    QVERIFY2(ecrit, qPrintable(erreur));
    TRequete requete(catalogue.dm.Orvane);
    QCOMPARE(lignes(requete, QStringLiteral("SELECT Libelle FROM Pose ORDER BY IdPose")),
             QStringList({QStringLiteral("premier"), QStringLiteral("second")}));
}

void TestCatalogue::ecrituresConcurrentesSansPerte()
{
    // Read-modify-write from two instances at once: none fails, none is lost.
    CatalogueTemporaire catalogue;
    catalogue.executer(QStringLiteral("INSERT INTO Pose (Libelle, Livraison) VALUES ('C', 0)"));
    const int tours = 150;
    QStringList erreurs;
    QMutex verrou;
    auto travail = [&] {
        try {
            auto dm = ouvrir(catalogue.parametres());
            for (int i = 0; i < tours; ++i) {
                TTransaction transaction(dm->Orvane);
                dm->qrySelect.SetSQL(QStringLiteral("SELECT Livraison FROM Pose"));
                dm->qrySelect.Open();
                const double valeur = dm->qrySelect.FieldAsFloat(QStringLiteral("Livraison"));
                dm->qryExec.SetSQL(QStringLiteral("UPDATE Pose SET Livraison = :v"));
                dm->qryExec.SetParamFloat(QStringLiteral("v"), valeur + 1);
                dm->qryExec.ExecSQL();
                transaction.Commit();
            }
        } catch (const EPlatformError &e) {
            QMutexLocker garde(&verrou);
            erreurs.append(e.message());
        }
    };
    std::unique_ptr<QThread> a(QThread::create(travail));
    std::unique_ptr<QThread> b(QThread::create(travail));
    a->start();
    b->start();
    QVERIFY(a->wait(60000));
    QVERIFY(b->wait(60000));
    QCOMPARE(erreurs, QStringList());
    QCOMPARE(catalogue.valeur(QStringLiteral("SELECT Livraison FROM Pose")),
             QString::number(2 * tours));
}

// ---------------------------------------------------------------------------------------------
// VAT table and look-ups

void TestCatalogue::rxTvaOrdreInverse()
{
    TRxTva rx;
    rx.Insert(1, QStringLiteral("TVA 5,5 %"), 5.5);
    rx.Insert(2, QStringLiteral("TVA 10 %"), 10);
    rx.Insert(3, QStringLiteral("Un libellé beaucoup trop long pour le champ"), 20);
    QCOMPARE(rx.RecordCount(), 3);
    QCOMPARE(rx.Enregistrements().at(0).TypeTva, 3);
    QCOMPARE(rx.Enregistrements().at(1).TypeTva, 2);
    QCOMPARE(rx.Enregistrements().at(2).TypeTva, 1);
    QCOMPARE(rx.Enregistrements().at(0).Libelle, QStringLiteral("Un libellé beaucoup trop long "));
    QCOMPARE(rx.Enregistrements().at(2).Valeur, 5.5);
    rx.Clear();
    QCOMPARE(rx.RecordCount(), 0);
    rx.Insert(4, QStringLiteral("x"), 1);
    rx.Insert(5, QStringLiteral("y"), 2);
    QCOMPARE(rx.Enregistrements().first().TypeTva, 5);
}

void TestCatalogue::rechercheTva_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("trouve");
    QTest::addColumn<QString>("libelle");
    QTest::addColumn<double>("valeur");
    QTest::newRow("présent") << 1 << true << QStringLiteral("TVA 5,5 %") << 5.5;
    QTest::newRow("absent") << 9 << false << QString() << -1.0;
    // Inserted "ancien" then "nouveau": records are "nouveau", "ancien"; the last one wins.
    QTest::newRow("doublon: le dernier") << 2 << true << QStringLiteral("ancien") << 10.0;
    QTest::newRow("type zéro") << 0 << true << QStringLiteral("Exonéré") << 0.0;
}

void TestCatalogue::rechercheTva()
{
    QFETCH(int, type);
    QFETCH(bool, trouve);
    QFETCH(QString, libelle);
    QFETCH(double, valeur);
    TDMPose dm;
    dm.rxTva.Insert(0, QStringLiteral("Exonéré"), 0);
    dm.rxTva.Insert(1, QStringLiteral("TVA 5,5 %"), 5.5);
    dm.rxTva.Insert(2, QStringLiteral("ancien"), 10);
    dm.rxTva.Insert(2, QStringLiteral("nouveau"), 20);

    const std::unique_ptr<TTva> tva = dm.TrouverTva(type);
    QCOMPARE(bool(tva), trouve);
    QCOMPARE(dm.ValeurTva(type), valeur);
    if (tva) {
        QCOMPARE(tva->type_tva(), type);
        QCOMPARE(tva->libelle(), libelle);
        QCOMPARE(tva->valeur(), valeur);
    }
}

void TestCatalogue::remplirComboTvaDeuxFois()
{
    TDMPose dm;
    dm.rxTva.Insert(1, QStringLiteral("TVA 5,5 %"), 5.5);
    dm.rxTva.Insert(3, QStringLiteral("TVA 20 %"), 20);
    QComboBox combo;
    AjouterCode(&combo, QStringLiteral("déjà là"), QStringLiteral("x"));
    dm.RemplirComboTva(&combo);
    dm.RemplirComboTva(&combo);
    QStringList entrees;
    for (int i = 0; i < combo.count(); ++i)
        entrees.append(combo.itemText(i) + u'=' + CodeSelectionne(&combo, i));
    QCOMPARE(entrees, QStringList({QStringLiteral("déjà là=x"), QStringLiteral("TVA 20 %=3"),
                                   QStringLiteral("TVA 5,5 %=1"), QStringLiteral("TVA 20 %=3"),
                                   QStringLiteral("TVA 5,5 %=1")}));
    ViderCombo(&combo);
}

// ---------------------------------------------------------------------------------------------
// Combo boxes and list views

void TestCatalogue::selectionnerCode()
{
    QComboBox combo;
    AjouterCode(&combo, QStringLiteral("Pose A"), QStringLiteral("12"));
    AjouterCode(&combo, QStringLiteral("Pose B"), QStringLiteral("7"));
    AjouterCode(&combo, QStringLiteral("Pose B bis"), QStringLiteral("7"));
    AjouterCode(&combo, QStringLiteral("Code"), QStringLiteral("abc"));
    combo.setCurrentIndex(-1);

    SelectionnerCode(&combo, QStringLiteral("99")); // unknown: still no selection
    QCOMPARE(combo.currentIndex(), -1);
    SelectionnerCode(&combo, QStringLiteral("7")); // the first entry carrying it
    QCOMPARE(combo.currentIndex(), 1);
    SelectionnerCode(&combo, QStringLiteral("ABC")); // case counts: unchanged
    QCOMPARE(combo.currentIndex(), 1);
    SelectionnerCode(&combo, QStringLiteral("abc"));
    QCOMPARE(combo.currentIndex(), 3);
    SelectionnerCode(&combo, QString());
    QCOMPARE(combo.currentIndex(), 3);
    ViderCombo(&combo);
}

void TestCatalogue::codeSelectionne()
{
    QComboBox combo;
    AjouterCode(&combo, QStringLiteral("A"), QStringLiteral("12"));
    QCOMPARE(CodeSelectionne(&combo, -1), QString());
    QCOMPARE(CodeSelectionne(&combo, 0), QStringLiteral("12"));
    QCOMPARE(CodeSelectionne(&combo, 5), QString());
    QCOMPARE(CodeDe(ObjetDe(&combo, 0)), QStringLiteral("12"));
    QCOMPARE(CodeDe(nullptr), QString());
    combo.addItem(QStringLiteral("sans objet")); // not through the helpers
    QCOMPARE(CodeSelectionne(&combo, 1), QString());
    ViderCombo(&combo);
}

void TestCatalogue::viderComboLibereLesObjets()
{
    const int avant = NombreObjetsCode();
    QComboBox combo;
    for (int i = 0; i < 5; ++i)
        AjouterCode(&combo, QStringLiteral("E") + QString::number(i), QString::number(i));
    QCOMPARE(NombreObjetsCode(), avant + 5);
    ViderCombo(&combo);
    QCOMPARE(combo.count(), 0);
    QCOMPARE(NombreObjetsCode(), avant);
    ViderCombo(&combo); // empty already
    QCOMPARE(NombreObjetsCode(), avant);
}

void TestCatalogue::viderListeLibereLesObjets()
{
    const int avant = NombreObjetsCode();
    QTreeWidget liste;
    for (int i = 0; i < 4; ++i) {
        auto *ligne = new QTreeWidgetItem(&liste, {QStringLiteral("L") + QString::number(i)});
        if (i != 2) // a row without an object is skipped
            AttacherCode(ligne, QString::number(10 + i));
    }
    AttacherCode(liste.topLevelItem(0), QStringLiteral("remplacé")); // frees the former object
    QCOMPARE(NombreObjetsCode(), avant + 3);
    QCOMPARE(CodeDe(ObjetDe(liste.topLevelItem(0))), QStringLiteral("remplacé"));
    QCOMPARE(CodeDe(ObjetDe(liste.topLevelItem(1))), QStringLiteral("11"));
    QCOMPARE(ObjetDe(liste.topLevelItem(2)), nullptr);

    ViderObjet(liste.topLevelItem(1));
    QCOMPARE(ObjetDe(liste.topLevelItem(1)), nullptr);
    QCOMPARE(NombreObjetsCode(), avant + 2);

    ViderListe(&liste);
    QCOMPARE(liste.topLevelItemCount(), 0);
    QCOMPARE(NombreObjetsCode(), avant);
    QVERIFY(liste.updatesEnabled());

    // An entry removed without the helpers still frees its object.
    QComboBox combo;
    AjouterCode(&combo, QStringLiteral("A"), QStringLiteral("1"));
    AjouterCode(&combo, QStringLiteral("B"), QStringLiteral("2"));
    combo.removeItem(0);
    QCOMPARE(NombreObjetsCode(), avant + 1);
    {
        QTableWidgetItem cellule;
        AttacherCode(&cellule, QStringLiteral("Q7"));
        QCOMPARE(CodeDe(ObjetDe(&cellule)), QStringLiteral("Q7"));
        auto *ligne = new QTreeWidgetItem(&liste, {QStringLiteral("seule")});
        AttacherCode(ligne, QStringLiteral("9"));
        QCOMPARE(NombreObjetsCode(), avant + 3);
        delete ligne;
    }
    QCOMPARE(NombreObjetsCode(), avant + 1);
}

ORVANE_TEST_MAIN(TestCatalogue)
#include "test_catalogue.moc"
