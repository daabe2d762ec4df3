#include "Concurrence.h"
#include "TestMain.h"
#include "UtilisateurPendantQuestion.h"
#include "UtilisateurScripte.h"

#include "CatalogueTemporaire.h"
#include "admin/EditionCatalogue.h"
#include "admin/QuincaillerieCatalogue.h"
#include "catalogue/AttenteVerrou.h"
#include "catalogue/TDMPose.h"
#include "platform/Erreurs.h"

#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>

#include <functional>
#include <memory>
#include <vector>

namespace {
const QString questionVerrou =
    QStringLiteral("Le catalogue est en cours de modification sur un autre poste. Réessayer ?");
const QString messageAbandon =
    QStringLiteral("Le catalogue est en cours de modification sur un autre poste : l'opération "
                   "est abandonnée, rien n'a été modifié.");

// Makes the engine of the data module give up waiting for a lock at once rather than after 10 s,
// so the tests that hold the lock elsewhere do not wait for it.
void attenteCourte(TDMPose &dm)
{
    QSqlQuery requete(dm.Orvane.base());
    QVERIFY(requete.exec(dm.Orvane.EstPostgreSQL() ? QStringLiteral("SET lock_timeout = '50ms'")
                                                   : QStringLiteral("PRAGMA busy_timeout = 50")));
}

// Another workstation's data module on the same catalogue.
struct AutrePoste {
    explicit AutrePoste(const CatalogueTemporaire &catalogue)
    {
        dm.Orvane.SetParametres(catalogue.parametres());
        dm.Orvane.Open();
    }
    TDMPose dm;
};
} // namespace

class TestConcurrence : public QObject {
    Q_OBJECT

private slots:
    void init() { utilisateur.reinitialiser(); }

    void verrouReconnu_data();
    void verrouReconnu();
    void verrouTenuAilleurs_data();
    void verrouTenuAilleurs();
    void verrouLibereAvantLaReponse();
    void validationAttendLesLecteurs_data();
    void validationAttendLesLecteurs();
    void importAbandonneNeChangeRien();
    void fichesAttendentLeVerrou_data();
    void fichesAttendentLeVerrou();

    void ecrituresSimultanees_data();
    void ecrituresSimultanees();

private:
    void preparer(CatalogueTemporaire &catalogue);

    UtilisateurScripte utilisateur;
};

void TestConcurrence::verrouReconnu_data()
{
    QTest::addColumn<bool>("postgresql");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("verrou");
    QTest::newRow("SQLite occupé") << false << QStringLiteral("5") << true;
    QTest::newRow("SQLite table verrouillée") << false << QStringLiteral("6") << true;
    // SQLITE_BUSY_SNAPSHOT: 5 | (2 << 8).
    QTest::newRow("SQLite code étendu") << false << QStringLiteral("517") << true;
    QTest::newRow("SQLite syntaxe") << false << QStringLiteral("1") << false;
    QTest::newRow("SQLite lecture seule") << false << QStringLiteral("8") << false;
    QTest::newRow("PostgreSQL lock_timeout") << true << QStringLiteral("55P03") << true;
    // 42501 & 0xFF is 5: a SQLSTATE is never read as a SQLite code.
    QTest::newRow("PostgreSQL droits") << true << QStringLiteral("42501") << false;
    QTest::newRow("PostgreSQL sans code") << true << QString() << false;
}

// Only the engine's own code for a lock that another connection holds counts, read the way of
// the engine that gave it.
void TestConcurrence::verrouReconnu()
{
    QFETCH(bool, postgresql);
    QFETCH(QString, code);
    QFETCH(bool, verrou);
    const QSqlError erreur(QStringLiteral("pilote"), QStringLiteral("texte du moteur"),
                           QSqlError::StatementError, code);
    QCOMPARE(
        VerrouOccupe(postgresql ? TMoteurCatalogue::PostgreSQL : TMoteurCatalogue::SQLite, erreur),
        verrou);
}

void TestConcurrence::verrouTenuAilleurs_data()
{
    QTest::addColumn<QList<bool>>("reponses");
    QTest::newRow("Non") << QList<bool>{false};
    QTest::newRow("Oui puis Non") << QList<bool>{true, false};
    QTest::newRow("Oui trois fois puis Non") << QList<bool>{true, true, true, false};
}

// Another workstation holds the write lock longer than the engine waits: the user is asked, in
// his words, whether to try again; each Oui waits again, Non gives up with a clear message, never
// the engine's text. Once the other workstation is done, writing goes through without a
// question.
void TestConcurrence::verrouTenuAilleurs()
{
    QFETCH(QList<bool>, reponses);
    CatalogueTemporaire catalogue;
    AutrePoste autre(catalogue);
    attenteCourte(catalogue.dm);
    auto verrou = std::make_unique<TTransaction>(autre.dm.Orvane);

    for (const bool oui : reponses)
        utilisateur.repondre(oui);
    try {
        TTransaction transaction(catalogue.dm.Orvane);
        QFAIL("le verrou d'un autre poste a été pris");
    } catch (const EDatabaseError &erreur) {
        QCOMPARE(erreur.message(), messageAbandon);
    }
    QCOMPARE(utilisateur.questionsPosees(), QStringList(reponses.size(), questionVerrou));
    VERIFIER_UTILISATEUR(utilisateur);
    utilisateur.reinitialiser();

    verrou.reset();
    TTransaction transaction(catalogue.dm.Orvane);
    catalogue.dm.qryExec.SetSQL(QStringLiteral("INSERT INTO Pose (Libelle) VALUES ('Neuve')"));
    catalogue.dm.qryExec.ExecSQL();
    transaction.Commit();
    QCOMPARE(catalogue.valeur(QStringLiteral("SELECT Libelle FROM Pose")), QStringLiteral("Neuve"));
    QVERIFY(utilisateur.questionsPosees().isEmpty());
}

// The other workstation finishes while the question is up: Oui takes the lock, and the write
// lands.
void TestConcurrence::verrouLibereAvantLaReponse()
{
    CatalogueTemporaire catalogue;
    AutrePoste autre(catalogue);
    attenteCourte(catalogue.dm);
    auto verrou = std::make_unique<TTransaction>(autre.dm.Orvane);
    autre.dm.qryExec.SetSQL(QStringLiteral("INSERT INTO Pose (Libelle) VALUES ('Autre poste')"));
    autre.dm.qryExec.ExecSQL();

    utilisateur.repondre(true);
    {
        UtilisateurPendantQuestion pendant(utilisateur, [&] {
            if (verrou)
                verrou->Commit();
            verrou.reset();
        });
        TTransaction transaction(catalogue.dm.Orvane);
        catalogue.dm.qryExec.SetSQL(QStringLiteral("INSERT INTO Pose (Libelle) VALUES ('Ici')"));
        catalogue.dm.qryExec.ExecSQL();
        transaction.Commit();
    }
    QCOMPARE(utilisateur.questionsPosees(), QStringList{questionVerrou});
    QCOMPARE(catalogue.lignes(QStringLiteral("SELECT Libelle FROM Pose ORDER BY IdPose")),
             (QStringList{QStringLiteral("Autre poste"), QStringLiteral("Ici")}));
    VERIFIER_UTILISATEUR(utilisateur);
}

void TestConcurrence::validationAttendLesLecteurs_data()
{
    QTest::addColumn<bool>("oui");
    QTest::newRow("Non") << false;
    QTest::newRow("Oui, la lecture finie") << true;
}

namespace {
// Another workstation reading through a bare connection of its own, giving up a lock after
// attente milliseconds.
class LecteurNu {
public:
    LecteurNu(const QString &fichier, const QString &nom, int attente)
        : m_nom(nom)
    {
        QSqlDatabase base = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_nom);
        base.setDatabaseName(fichier);
        base.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(attente));
        QVERIFY(base.open());
    }
    ~LecteurNu()
    {
        QSqlDatabase::database(m_nom, false).close();
        QSqlDatabase::removeDatabase(m_nom);
    }
    QSqlDatabase base() const { return QSqlDatabase::database(m_nom, false); }

private:
    QString m_nom;
};
} // namespace

// A catalogue in rollback-journal mode: the commit waits for another workstation's reading to
// end. A long one is asked about like the lock at the start, never told in the engine's words;
// and while the question is up nothing is held, so a third workstation still reads (SQLite's
// PENDING lock, kept by a waiting COMMIT, would stop every new reader). Non writes nothing; Oui,
// once the reading is over, writes the whole change.
void TestConcurrence::validationAttendLesLecteurs()
{
    QFETCH(bool, oui);
    CatalogueTemporaire catalogue;
    if (catalogue.dm.Orvane.EstPostgreSQL())
        QSKIP("A PostgreSQL commit never waits for readers");
    QCOMPARE(catalogue.dm.Orvane.ModeJournal(), QStringLiteral("delete"));
    catalogue.executer(QStringLiteral("INSERT INTO Pose (Libelle) VALUES ('Avant')"));
    attenteCourte(catalogue.dm);
    LecteurNu autre(catalogue.chemin(), QStringLiteral("lecteur_autre_poste"), 50);
    QSqlQuery lecture(autre.base());
    QVERIFY(lecture.exec(QStringLiteral("BEGIN")));
    QVERIFY(lecture.exec(QStringLiteral("SELECT count(*) FROM Pose")) && lecture.next());
    LecteurNu troisieme(catalogue.chemin(), QStringLiteral("lecteur_troisieme_poste"), 200);

    utilisateur.repondre(oui);
    {
        UtilisateurPendantQuestion pendant(utilisateur, [&] {
            QSqlQuery lue(troisieme.base());
            QVERIFY2(lue.exec(QStringLiteral("SELECT Libelle FROM Pose")) && lue.next(),
                     qPrintable(lue.lastError().text()));
            QCOMPARE(lue.value(0).toString(), QStringLiteral("Avant"));
            lue.finish();
            if (oui) {
                lecture.finish();
                QVERIFY(lecture.exec(QStringLiteral("COMMIT")));
            }
        });
        TTransaction transaction(catalogue.dm.Orvane);
        catalogue.dm.qryExec.SetSQL(QStringLiteral("INSERT INTO Pose (Libelle) VALUES ('Ici')"));
        catalogue.dm.qryExec.ExecSQL();
        catalogue.dm.qryExec.SetSQL(QStringLiteral("UPDATE Pose SET CodeExport = 'X'"));
        QCOMPARE(catalogue.dm.qryExec.ExecSQL(), 2);
        try {
            transaction.Commit();
            QVERIFY(oui);
        } catch (const EDatabaseError &erreur) {
            QVERIFY(!oui);
            QCOMPARE(erreur.message(), messageAbandon);
        }
    }
    QCOMPARE(utilisateur.questionsPosees(), QStringList{questionVerrou});
    if (!oui) {
        lecture.finish();
        QVERIFY(lecture.exec(QStringLiteral("COMMIT")));
    }
    lecture = QSqlQuery();
    QCOMPARE(catalogue.lignes(QStringLiteral("SELECT Libelle, CodeExport FROM Pose ORDER BY "
                                             "IdPose")),
             oui ? (QStringList{QStringLiteral("Avant|X"), QStringLiteral("Ici|X")})
                 : QStringList{QStringLiteral("Avant|")});
    VERIFIER_UTILISATEUR(utilisateur);
}

// A hardware import given up while another workstation writes: the clear message, and the
// catalogue keeps its articles.
void TestConcurrence::importAbandonneNeChangeRien()
{
    CatalogueTemporaire catalogue;
    catalogue.executer(QStringLiteral("INSERT INTO Quincaillerie (CodeExport, Libelle, Secable) "
                                      "VALUES ('ANCIEN', 'Ancien article', 0)"));
    AutrePoste autre(catalogue);
    attenteCourte(catalogue.dm);
    TTransaction verrou(autre.dm.Orvane);

    TQuincaillerieSaisie nouveau;
    nouveau.codeExport = QStringLiteral("NOUVEAU");
    utilisateur.repondre(false);
    try {
        RemplacerQuincailleries(catalogue.dm, {nouveau});
        QFAIL("import fait sous le verrou d'un autre poste");
    } catch (const EDatabaseError &erreur) {
        QCOMPARE(erreur.message(), messageAbandon);
    }
    QCOMPARE(utilisateur.questionsPosees(), QStringList{questionVerrou});
    QCOMPARE(catalogue.lignes(QStringLiteral("SELECT CodeExport FROM Quincaillerie")),
             QStringList{QStringLiteral("ANCIEN")});
    VERIFIER_UTILISATEUR(utilisateur);
}

void TestConcurrence::fichesAttendentLeVerrou_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("id"); // empty: a new row
    QTest::newRow("pose modifiée") << QStringLiteral("Pose") << QStringLiteral("1");
    QTest::newRow("pose nouvelle") << QStringLiteral("Pose") << QString();
    QTest::newRow("type de catégorie") << QStringLiteral("CategorieType") << QStringLiteral("1");
    QTest::newRow("article") << QStringLiteral("Quincaillerie") << QStringLiteral("1");
    QTest::newRow("article nouveau") << QStringLiteral("Quincaillerie") << QString();
}

// The editors' saves wait for another workstation's write lock like every other write: the
// question, and on Non the clear message with the row as it was.
void TestConcurrence::fichesAttendentLeVerrou()
{
    QFETCH(QString, table);
    QFETCH(QString, id);
    CatalogueTemporaire catalogue;
    catalogue.executer(QStringLiteral("INSERT INTO Pose (IdPose, Libelle) VALUES (1, 'Pose')"));
    catalogue.executer(QStringLiteral(
        "INSERT INTO CategorieType (IdCategorieType, Libelle) VALUES (1, 'Fenêtre')"));
    catalogue.executer(QStringLiteral("INSERT INTO Quincaillerie (IdQuincaillerie, CodeExport, "
                                      "Libelle, Secable) VALUES (1, 'VIS', 'Vis', 0)"));
    const QString contenu = QStringLiteral("SELECT * FROM ") + table;
    const QStringList avant = catalogue.lignes(contenu);
    AutrePoste autre(catalogue);
    attenteCourte(catalogue.dm);
    TTransaction verrou(autre.dm.Orvane);

    utilisateur.repondre(false);
    try {
        if (table == QLatin1String("Pose")) {
            TPoseSaisie pose;
            pose.libelle = QStringLiteral("Changée");
            (void)EnregistrerPose(catalogue.dm, id, pose);
        } else if (table == QLatin1String("CategorieType")) {
            (void)EnregistrerCategorieType(catalogue.dm, id, {QStringLiteral("Changé"), {}, {}});
        } else {
            TQuincaillerieSaisie article;
            article.libelle = QStringLiteral("Changé");
            (void)EnregistrerQuincaillerie(catalogue.dm, id, article);
        }
        QFAIL("écrit sous le verrou d'un autre poste");
    } catch (const EDatabaseError &erreur) {
        QCOMPARE(erreur.message(), messageAbandon);
    }
    QCOMPARE(utilisateur.questionsPosees(), QStringList{questionVerrou});
    QCOMPARE(catalogue.lignes(contenu), avant);
    VERIFIER_UTILISATEUR(utilisateur);
}

// The catalogue the writer processes share (see Concurrence.h): two installation types, one
// category type with NombreCategories categories, installers 1 to 5, the general tariff of type 1
// and its copy for installer 5 with type 2, and the articles of a first import.
void TestConcurrence::preparer(CatalogueTemporaire &catalogue)
{
    catalogue.executer(QStringLiteral("INSERT INTO Pose (IdPose, Libelle) VALUES (1, 'Source')"));
    catalogue.executer(QStringLiteral("INSERT INTO Pose (IdPose, Libelle) VALUES (2, 'Commune')"));
    catalogue.executer(
        QStringLiteral("INSERT INTO CategorieType (IdCategorieType, Libelle) VALUES (1, 'Type')"));
    for (int i = 0; i < NombreCategories; ++i) {
        // Labels C00..C11: the grid lists them in this order.
        catalogue.executer(QStringLiteral("INSERT INTO Categorie (IdCategorie, Libelle, "
                                          "IdCategorieType) VALUES (%1, 'C%2', 1)")
                               .arg(i + 1)
                               .arg(i, 2, 10, QLatin1Char('0')));
        for (const char *couple : {"1, %1, 0", "2, %1, 5"})
            catalogue.executer(QStringLiteral("INSERT INTO Tarif (IdPose, IdCategorie, IdPoseur, "
                                              "Prix) VALUES (") +
                               QString::fromLatin1(couple).arg(i + 1) +
                               QStringLiteral(", %1)").arg(PrixSource(i)));
    }
    for (int p = 1; p <= NombrePoseursPrepares; ++p)
        catalogue.executer(QStringLiteral("INSERT INTO Poseur (IdPoseur, Code, Nom) VALUES (%1, "
                                          "'S%1', 'Poseur %1')")
                               .arg(p));
    for (int k = 0; k < NombreArticles(9, 0); ++k)
        catalogue.executer(QStringLiteral("INSERT INTO Quincaillerie (CodeExport, Libelle, "
                                          "Secable) VALUES ('%1%2', 'Article', 0)")
                               .arg(PrefixeArticles(9, 0))
                               .arg(k));
}

void TestConcurrence::ecrituresSimultanees_data()
{
    QTest::addColumn<QStringList>("operations");
    QTest::addColumn<int>("tours");
    const QString poseurs = QStringLiteral("poseurs");
    const QString quincaillerie = QStringLiteral("quincaillerie");
    const QString grille = QStringLiteral("grille");
    const QString copie = QStringLiteral("copie");
    const QString lecteur = QStringLiteral("lecteur");
    QTest::newRow("deux copies vers la même cible") << QStringList{copie, copie} << 30;
    QTest::newRow("trois copies et une liste") << QStringList{copie, copie, copie, lecteur} << 30;
    QTest::newRow("quatre démarrages") << QStringList{poseurs, poseurs, poseurs, poseurs} << 3;
    QTest::newRow("trois imports de quincaillerie et une liste")
        << QStringList{quincaillerie, quincaillerie, quincaillerie, lecteur} << 6;
    QTest::newRow("quatre grilles") << QStringList{grille, grille, grille, grille} << 6;
    QTest::newRow("démarrage, import, grille et copie")
        << QStringList{poseurs, quincaillerie, grille, copie} << 6;
}

// Two to four instances writing the catalogue at once through the data layer, each its own
// process: none of them shows its user anything but, at worst, the question of a catalogue busy
// elsewhere (answered Oui), and the catalogue holds every write, each whole.
void TestConcurrence::ecrituresSimultanees()
{
    QFETCH(QStringList, operations);
    QFETCH(int, tours);
    CatalogueTemporaire catalogue;
    preparer(catalogue);
    const QString signal = catalogue.dossier() + QStringLiteral("partez");

    // The start-up import: twenty installers every instance's configuration names, and ten of
    // its own.
    auto configuration = [&](int numero) {
        QString texte = QStringLiteral("[Poseur]\r\nNb=30\r\n");
        for (int i = 0; i < 30; ++i)
            texte += QStringLiteral("[Poseur%1]\r\nCode=%2\r\nNom=Poseur %2 selon %3\r\n")
                         .arg(i)
                         .arg(i < 20 ? QStringLiteral("C%1").arg(i)
                                     : QStringLiteral("N%1-%2").arg(numero).arg(i))
                         .arg(numero);
        const QString chemin = catalogue.dossier() + QStringLiteral("config%1.ini").arg(numero);
        QFile fichier(chemin);
        if (!fichier.open(QIODevice::WriteOnly) || fichier.write(texte.toLatin1()) < 0)
            return QString();
        return chemin;
    };

    std::vector<std::unique_ptr<QProcess>> instances;
    for (int numero = 0; numero < operations.size(); ++numero) {
        QStringList arguments{operations.at(numero), catalogue.parametres().EnTexte(), signal,
                              QString::number(numero), QString::number(tours)};
        if (operations.at(numero) == QStringLiteral("poseurs"))
            arguments << configuration(numero);
        instances.push_back(std::make_unique<QProcess>());
        instances.back()->start(QStringLiteral(ECRIVAIN_CONCURRENT), arguments);
        QVERIFY(instances.back()->waitForStarted());
    }
    QThread::msleep(300); // every instance has opened the catalogue and waits
    QFile depart(signal);
    QVERIFY(depart.open(QIODevice::WriteOnly));
    depart.close();

    int questions = 0;
    for (int numero = 0; numero < operations.size(); ++numero) {
        QProcess &instance = *instances.at(numero);
        if (operations.at(numero) == QStringLiteral("lecteur")) {
            continue; // stopped once every writer is done
        }
        QVERIFY(instance.waitForFinished(300000));
        const QByteArray sortie = instance.readAllStandardOutput();
        QVERIFY2(instance.exitStatus() == QProcess::NormalExit && instance.exitCode() == 0,
                 qPrintable(operations.at(numero) + QStringLiteral(" : ") +
                            QString::fromUtf8(instance.readAllStandardError())));
        questions += sortie.mid(sortie.indexOf("questions ") + 10).trimmed().toInt();
    }
    QFile fin(signal + QStringLiteral(".fin"));
    QVERIFY(fin.open(QIODevice::WriteOnly));
    fin.close();
    for (int numero = 0; numero < operations.size(); ++numero) {
        QProcess &instance = *instances.at(numero);
        if (operations.at(numero) != QStringLiteral("lecteur"))
            continue;
        QVERIFY(instance.waitForFinished(300000));
        QVERIFY2(instance.exitStatus() == QProcess::NormalExit && instance.exitCode() == 0,
                 instance.readAllStandardError().constData());
        qInfo("%s", instance.readAllStandardOutput().trimmed().replace('\n', ", ").constData());
    }
    qInfo("%d question(s) d'un catalogue occupé, répondues Oui", questions);

    // Installers: one row per code, whoever wrote it last; every instance's own ones.
    const int demarrages = int(operations.count(QStringLiteral("poseurs")));
    QStringList attendus;
    for (int p = 1; p <= NombrePoseursPrepares; ++p)
        attendus << QStringLiteral("S%1|1").arg(p);
    for (int i = 0; i < 20 && demarrages > 0; ++i)
        attendus << QStringLiteral("C%1|1").arg(i);
    for (int numero = 0; numero < operations.size(); ++numero)
        if (operations.at(numero) == QStringLiteral("poseurs"))
            for (int i = 20; i < 30; ++i)
                attendus << QStringLiteral("N%1-%2|1").arg(numero).arg(i);
    attendus.sort();
    QStringList poseurs = catalogue.lignes(
        QStringLiteral("SELECT Code, COUNT(*) FROM Poseur GROUP BY Code ORDER BY Code"));
    poseurs.sort();
    QCOMPARE(poseurs, attendus);

    // Hardware: the whole of the last import, not a mix; the articles before when none ran.
    int dernierNumero = 9;
    int dernierTour = 0;
    if (operations.contains(QStringLiteral("quincaillerie"))) {
        const QString code = catalogue.valeur(
            QStringLiteral("SELECT CodeExport FROM Quincaillerie ORDER BY IdQuincaillerie DESC"));
        dernierNumero = code.mid(1, code.indexOf(u'-') - 1).toInt();
        dernierTour = code.section(u'-', 1, 1).toInt();
        QCOMPARE(dernierTour, tours);
        QCOMPARE(operations.at(dernierNumero), QStringLiteral("quincaillerie"));
    }
    QCOMPARE(catalogue.valeur(QStringLiteral("SELECT COUNT(*) FROM Quincaillerie")),
             QString::number(NombreArticles(dernierNumero, dernierTour)));
    QCOMPARE(catalogue.valeur(QStringLiteral("SELECT COUNT(*) FROM Quincaillerie WHERE CodeExport "
                                             "LIKE '") +
                              PrefixeArticles(dernierNumero, dernierTour) + QStringLiteral("%'")),
             QString::number(NombreArticles(dernierNumero, dernierTour)));

    // Grids: each instance's own grid as its last round saved it, one tariff a category; in the
    // shared general tariff, every raise of every instance.
    for (int numero = 0; numero < operations.size(); ++numero) {
        if (operations.at(numero) != QStringLiteral("grille"))
            continue;
        QStringList grille;
        for (int i = 0; i < NombreCategories; ++i)
            if (tours % 2 == 0 || i % 3 != 0)
                grille << QStringLiteral("%1|%2").arg(i + 1).arg(100 * tours + i);
        QCOMPARE(catalogue.lignes(QStringLiteral("SELECT IdCategorie, Prix FROM Tarif WHERE "
                                                 "IdPose = 1 AND IdPoseur = %1 ORDER BY "
                                                 "IdCategorie")
                                      .arg(numero + 1)),
                 grille);
    }
    QStringList hausses;
    for (int i = 0; i < NombreCategories; ++i) {
        for (int numero = 0; numero < operations.size(); ++numero)
            if (operations.at(numero) == QStringLiteral("grille") &&
                numero % ProprietairesDesCategories == i % ProprietairesDesCategories) {
                // One raise of 1 a round.
                hausses << QStringLiteral("%1|%2").arg(i + 1).arg(tours);
                break;
            }
    }
    QCOMPARE(catalogue.lignes(QStringLiteral("SELECT IdCategorie, Prix FROM Tarif WHERE IdPose = "
                                             "2 AND IdPoseur = 0 ORDER BY IdCategorie")),
             hausses);

    // Copies: the target holds the source once, never twice nor half.
    QStringList copie;
    for (int i = 0; i < NombreCategories; ++i)
        copie << QStringLiteral("%1|%2").arg(i + 1).arg(PrixSource(i));
    QCOMPARE(catalogue.lignes(QStringLiteral("SELECT IdCategorie, Prix FROM Tarif WHERE IdPose = "
                                             "2 AND IdPoseur = 5 ORDER BY IdCategorie")),
             copie);
    VERIFIER_UTILISATEUR(utilisateur);
}

ORVANE_TEST_MAIN(TestConcurrence)
#include "test_concurrence.moc"
