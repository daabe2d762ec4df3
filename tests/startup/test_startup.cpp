/*
 * Exercises the program's start-up: the command-line modes ADMIN, CREATION and MAJ, missing files,
 * unusable or empty catalogues, the installer and VAT imports from the host's INI file, the
 * catalogue settings file, the logo and the administration hub's buttons. Each test makes a
 * DossierProgrammeDeTest so that the catalogue, logo and host files lie in a temporary program
 * folder. It then either calls ImporterPoseurs or ImporterTva directly, or runs the whole launch
 * through the private lancer helper. Dialogs the launch opens are answered by the scripted user,
 * whose messages and errors the tests take and compare. Catalogue rows are read back through fresh
 * TDMPose connections (Executer, Lignes, Poseurs), so assertions see what the file or server
 * holds, not what the launch's own connection had in memory.
 */
#include "Capture.h"
#include "CatalogueTemporaire.h"
#include "SansDroitDEcriture.h"
#include "TestMain.h"
#include "UtilisateurScripte.h"

#include "admin/TFicheAdministration.h"
#include "catalogue/ParametresCatalogue.h"
#include "catalogue/SchemaCatalogue.h"
#include "catalogue/TDMPose.h"
#include "model/TMenuiseries.h"
#include "platform/DossierProgramme.h"
#include "platform/Erreurs.h"
#include "platform/TexteWindows.h"
#include "pricing/TFicheModeNormal.h"
#include "pricing/TFichePoseChoix.h"
#include "startup/ImportConfiguration.h"
#include "startup/Lancement.h"
#include "startup/TFicheMain.h"

#include "ui_TFicheAdministration.h"
#include "ui_TFicheMain.h"
#include "ui_TFichePoseChoix.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace {
// A program folder of its own for each test: the catalogue, the logo and the host's files lie in
// it, and DossierProgramme() points at it while it lives.
class DossierProgrammeDeTest {
public:
    // Registers the temporary folder as the program folder for as long as this object lives, so
    // the catalogue, logo and settings paths the tests use resolve inside it.
    DossierProgrammeDeTest() { DefinirDossierProgramme(m_dossier.path()); }
    // Sets the program folder back to an empty path. The destructor body runs before m_dossier is
    // destroyed, so the reset happens while the directory still exists, and no later test sees
    // this one's folder.
    ~DossierProgrammeDeTest() { DefinirDossierProgramme(QString()); }

    // Names may include a subfolder, as "hôte/config.ini" in fichiersAbsents; only ecrire creates
    // that subfolder.
    QString chemin(const QString &nom) const { return m_dossier.filePath(nom); }
    // Tests that never call this (catalogueInutilisable, importTva, logo, boutonsDuHub) run with
    // no catalogue file, or with one they write themselves.
    void creerCatalogue() const { CreerCatalogue(CheminCatalogue()); }
    // The host writes its files in Windows-1252.
    QString ecrire(const QString &nom, const QString &texte) const
    {
        // Creates the parent folder first, so nested names such as "hôte/devis.xml" can be
        // written; without it the write into a missing folder would fail.
        QDir().mkpath(QFileInfo(chemin(nom)).path());
        // Accented text like "Besançon" or "Hélène" therefore reaches the import as single
        // Windows-1252 bytes, as the host stores it, and not as UTF-8.
        EcrireFichier(chemin(nom), EncoderWindows1252(texte));
        // Returns the full path so callers can pass it straight to lancer or ImporterPoseurs as a
        // command-line path.
        return chemin(nom);
    }
    // Paints a solid image with a bold white word centred in it, the font a quarter of the height
    // tall, and saves it as BMP at CheminLogo; the logo test uses 600 x 300 to check proportional
    // scaling.
    void creerLogo(int largeur, int hauteur) const
    {
        QImage image(largeur, hauteur, QImage::Format_RGB32);
        image.fill(QColor(0, 70, 140));
        QPainter peintre(&image);
        peintre.setPen(Qt::white);
        QFont police = peintre.font();
        police.setPixelSize(hauteur / 4);
        police.setBold(true);
        peintre.setFont(police);
        peintre.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("Orvane"));
        peintre.end();
        // Inside this void helper a failed save only returns from the helper and marks the test
        // failed; the calling test carries on to its own checks.
        QVERIFY(image.save(CheminLogo(), "BMP"));
    }

private:
    // QTemporaryDir removes the folder and everything written in it when the object is destroyed.
    QTemporaryDir m_dossier;
};

// Runs statements on the catalogue beside the program, outside the launch.
void Executer(const QStringList &instructions)
{
    // Uses a connection of its own on the catalogue file, separate from the TDMPose a test later
    // launches, so the statements are in the file before the launch opens it.
    TDMPose dm;
    dm.Orvane.SetDatabaseFileName(CheminCatalogue());
    dm.Orvane.Open();
    for (const QString &sql : instructions) {
        // One query object serves every statement: each SetSQL replaces the previous text, and the
        // statements run in list order.
        dm.qryExec.SetSQL(sql);
        dm.qryExec.ExecSQL();
    }
}

// One line per row, "col1|col2|...", in the order of the statement.
QStringList Lignes(const QString &sql, const QStringList &colonnes)
{
    // A fresh connection each call, so the rows are the ones stored, whatever another TDMPose
    // still has open.
    TDMPose dm;
    dm.Orvane.SetDatabaseFileName(CheminCatalogue());
    dm.Orvane.Open();
    dm.qrySelect.SetSQL(sql);
    dm.qrySelect.Open();
    QStringList lignes;
    // Eof is tested before the first read, so a query with no rows gives an empty list, and an
    // empty table compares equal to QStringList().
    for (; !dm.qrySelect.Eof(); dm.qrySelect.Next()) {
        QStringList valeurs;
        for (const QString &colonne : colonnes)
            valeurs << dm.qrySelect.FieldAsString(colonne);
        // For example, installer 1 coded P01 with a name and no town or RGE gives
        // "1|P01|<name>||", the form the expected lists are written in.
        lignes << valeurs.join(u'|');
    }
    return lignes;
}

// Always the same five columns, ordered by IdPoseur, so rows appear in insertion order and new
// rows come last.
QStringList Poseurs()
{
    return Lignes(QStringLiteral("SELECT * FROM Poseur ORDER BY IdPoseur"),
                  {QStringLiteral("IdPoseur"), QStringLiteral("Code"), QStringLiteral("Nom"),
                   QStringLiteral("Ville"), QStringLiteral("RGE")});
}

// Reads the VAT types held in memory by this TDMPose's rxTva, not the catalogue; importTva relies
// on this with a TDMPose that is never opened.
QStringList Tva(const TDMPose &dm)
{
    QStringList lignes;
    // QString::number uses its shortest form: 20 is written "20" and 5.5 "5.5", as importTva_data
    // expects.
    for (const auto &e : dm.rxTva.Enregistrements())
        lignes << QString::number(e.TypeTva) + u'|' + e.Libelle + u'|' + QString::number(e.Valeur);
    return lignes;
}

// Codes of the KestrovaLibelle table; argumentsIncorrects expects 13 after dropping that table,
// which shows the launch rebuilt it.
QStringList CodesKestrova()
{
    return Lignes(QStringLiteral("SELECT Code FROM KestrovaLibelle ORDER BY Code"),
                  {QStringLiteral("Code")});
}

// One installer section and one VAT section with CRLF line ends, each list announced by its Nb
// key; after an import it gives one Poseur row and one VAT type "1|Normale|20".
const QString configurationSimple = QStringLiteral("[Poseur]\r\nNb=1\r\n"
                                                   "[Poseur0]\r\nCode=P01\r\nNom=Durand\r\n"
                                                   "[TVA]\r\nNb=1\r\n"
                                                   "[TVA0]\r\nTypeTva=1\r\nLibelle=Normale\r\n"
                                                   "Valeur=20\r\n");

// Module_Orvane.ini naming the test's catalogue when it is on the PostgreSQL server.
void ParametresVersLeCatalogue(const CatalogueTemporaire &catalogue,
                               const QString &schema = QString())
{
    // On SQLite nothing is written: with no settings file the catalogue read is the file at
    // CheminCatalogue, as parametresDuCatalogue's first row shows.
    if (!catalogue.dm.Orvane.EstPostgreSQL())
        return;
    const TParametresCatalogue &p = catalogue.parametres();
    // Writes a [Catalogue] section in Windows-1252 with the temporary catalogue's host, port,
    // base, user and schema, and no password line.
    EcrireFichier(
        CheminParametresModule(),
        EncoderWindows1252(QStringLiteral("[Catalogue]\r\nMoteur=POSTGRESQL\r\nHote=%1"
                                          "\r\nPort=%2\r\nBase=%3\r\nUtilisateur=%4"
                                          "\r\nSchema=%5\r\n")
                               .arg(p.hote)
                               .arg(p.port)
                               .arg(p.base, p.utilisateur, schema.isNull() ? p.schema : schema)));
}
} // namespace

// Each slot is one Qt Test case; a slot ending in _data fills the table that the slot of the same
// name reads with QFETCH, one run per row.
class TestStartup : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init before every row of every test, so dialog answers queued for one row
    // never reach the next.
    void init() { utilisateur.reinitialiser(); }
    // Runs after every row, so each row must take the messages and errors it expects; any left
    // over are checked here.
    void cleanup() { VERIFIER_UTILISATEUR(utilisateur); }

    void ficheMainALaConstruction();
    void argumentsIncorrects_data();
    void argumentsIncorrects();
    void fichiersAbsents_data();
    void fichiersAbsents();
    void administrationApresImport();
    void tarificationRecoitSesFichiers_data();
    void tarificationRecoitSesFichiers();
    void catalogueInutilisable_data();
    void catalogueInutilisable();
    void erreurPendantImport();

    // The import tests call ImporterPoseurs and ImporterTva directly on an opened or unopened
    // TDMPose, without the launch or its window.
    void importPoseurs_data();
    void importPoseurs();
    void importPoseursSimultanes();
    void programmeComplet_data();
    void programmeComplet();
    void cleVideEnregistreeCommeTexteVide();
    void importTva_data();
    void importTva();
    void demarrageSansRienAEcrireSansVerrou();
    void caractereNulRetire();
    void catalogueEnLectureSeule();
    void placeSansCatalogue();

    // Reading of the settings file and a full launch against the server.
    void parametresDuCatalogue_data();
    void parametresDuCatalogue();
    void lancementSurPostgreSQL();

    void logo_data();
    void logo();
    void boutonsDuHub();

private:
    // Builds the start-up window on the command line and runs its launch at once.
    int lancer(TDMPose &dm, const QStringList &arguments)
    {
        // The signal spy is attached before the launch starts, so it cannot miss LancementTermine;
        // calling timerLancementTimer directly runs the whole launch now instead of after the
        // timer's one-second tick.
        TFicheMain fiche(dm, arguments);
        QSignalSpy fin(&fiche, &TFicheMain::LancementTermine);
        fiche.show();
        fiche.timerLancementTimer();
        // QVERIFY and QCOMPARE return from the enclosing function on failure, which will not
        // compile in a function returning int, so the checks sit in a void lambda and the exit
        // code is still returned.
        [&] {
            // Hidden, with its timer stopped, the window cannot start the launch a second time on
            // a later tick.
            QVERIFY(fiche.isHidden());
            QVERIFY(!fiche.timerLancement->isActive());
            // The program ends on this signal, with the launch's status.
            QCOMPARE(fin.size(), 1);
            // The signal's first argument must equal CodeSortie, the status the program exits
            // with.
            QCOMPARE(fin.at(0).at(0).toInt(), fiche.CodeSortie());
        }();
        // The tests expect 0 for a normal end, refused arguments included, and 1 when an error
        // stopped the launch.
        return fiche.CodeSortie();
    }

    // Shared by every test; dialogs named in piloterDialogue are answered by the given callback
    // when they run modally, and its messages, errors and questions are taken back by the tests.
    UtilisateurScripte utilisateur;
};

// Building the window alone must not start anything: only the timer is armed.
void TestStartup::ficheMainALaConstruction()
{
    DossierProgrammeDeTest dossier;
    TDMPose dm;
    TFicheMain fiche(dm, {});
    // Title, size and version label are fixed texts the start-up window must show.
    QCOMPARE(fiche.windowTitle(), QStringLiteral("Kestrova - Orvane"));
    QCOMPARE(fiche.size(), QSize(492, 340));
    QCOMPARE(fiche.ui->Label1->text(), QStringLiteral("Version 1.47 du 19/04/2024 16:04"));
    // The launch waits for the first tick, about one second after the window is built.
    QVERIFY(fiche.timerLancement->isActive());
    // 1000 ms, the one-second wait before the first tick that starts the launch.
    QCOMPARE(fiche.timerLancement->interval(), 1000);
    // The constructor does not connect: the catalogue is opened only by the launch itself.
    QVERIFY(!dm.Orvane.GetConnected());
}

void TestStartup::argumentsIncorrects_data()
{
    // Each row gives a command line and the one message that refuses it.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    const QString config = QStringLiteral("config.ini");
    const QString devis = QStringLiteral("devis.xml");
    // Builds the refusal text with the number of arguments given, e.g. message(2) for "admin
    // config.ini".
    const auto message = [](int n) -> QString {
        return QStringLiteral("Orvane - Les paramètres(") + QString::number(n) +
               QStringLiteral(") ne sont pas corrects.");
    };
    // No argument at all is refused with a count of 0.
    QTest::newRow("aucun") << QStringList()
                           << QStringLiteral("Orvane - Les paramètres(0) ne sont pas corrects.");
    // Keywords are compared case-sensitively and exactly: "admin", "Maj" and "ADMIN " with a
    // trailing blank are all refused.
    QTest::newRow("admin en minuscules")
        << QStringList{QStringLiteral("admin"), config} << message(2);
    // ADMIN takes exactly one path; both one and three arguments are refused.
    QTest::newRow("ADMIN avec deux chemins")
        << QStringList{QStringLiteral("ADMIN"), config, devis} << message(3);
    QTest::newRow("ADMIN seul") << QStringList{QStringLiteral("ADMIN")} << message(1);
    // CREATION and MAJ take two paths, so one path (2 arguments) or three paths (4) is refused.
    QTest::newRow("CREATION avec un chemin")
        << QStringList{QStringLiteral("CREATION"), config} << message(2);
    QTest::newRow("MAJ avec un chemin") << QStringList{QStringLiteral("MAJ"), config} << message(2);
    QTest::newRow("Maj en casse mêlée")
        << QStringList{QStringLiteral("Maj"), config, devis} << message(3);
    QTest::newRow("quatre arguments")
        << QStringList{QStringLiteral("CREATION"), config, devis, devis} << message(4);
    // An unknown keyword is refused whatever follows it.
    QTest::newRow("mot inconnu") << QStringList{QStringLiteral("AUTRE"), config} << message(2);
    QTest::newRow("mot avec un blanc")
        << QStringList{QStringLiteral("ADMIN "), config} << message(2);
}

// The refusal must come from the arguments alone, not from a missing file.
void TestStartup::argumentsIncorrects()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    DossierProgrammeDeTest dossier;
    dossier.creerCatalogue();
    // The files named exist: only the arguments are wrong.
    dossier.ecrire(QStringLiteral("config.ini"), configurationSimple);
    dossier.ecrire(QStringLiteral("devis.xml"), QStringLiteral("<devis/>"));
    // Names ending in .ini or .xml become full paths in the temporary folder; keywords stay as
    // written.
    for (QString &argument : arguments)
        if (argument.endsWith(QStringLiteral(".ini")) || argument.endsWith(QStringLiteral(".xml")))
            argument = dossier.chemin(argument);
    // The catalogue is brought up to date before the arguments are looked at.
    Executer({QStringLiteral("DROP TABLE KestrovaLibelle")});

    TDMPose dm;
    // A refused command line is a normal end with status 0, not an error.
    QCOMPARE(lancer(dm, arguments), 0);
    // Exactly one message, the refusal, and no other.
    QCOMPARE(utilisateur.prendreMessages(), QStringList{message});
    // Nothing is left open and nothing is imported: no VAT types, no installers.
    QVERIFY(!dm.Orvane.GetConnected());
    QCOMPARE(dm.rxTva.RecordCount(), 0);
    QCOMPARE(Poseurs(), QStringList());
    // The 13 codes show the table dropped above was rebuilt, so the catalogue update runs before
    // the arguments are checked.
    QCOMPARE(CodesKestrova().size(), 13);
}

// Each row gives a mode, which of the two host files exist, and the messages expected, in order.
void TestStartup::fichiersAbsents_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("configurationPresente");
    QTest::addColumn<bool>("recuperationPresente");
    QTest::addColumn<QStringList>("messages");
    const QString config = QStringLiteral("Orvane - Le fichier de configuration n'existe pas : ");
    const QString recup = QStringLiteral("Orvane - Le fichier de récupération n'existe pas : ");
    // "%c" and "%r" stand for the paths of the configuration and of the recovery file.
    QTest::newRow("ADMIN sans configuration")
        << QStringLiteral("ADMIN") << false << true << QStringList{config + QStringLiteral("%c")};
    // Two modes times three cases, plus the ADMIN row, make seven rows; when both files are
    // missing the configuration is reported before the recovery file.
    for (const QString &mode : {QStringLiteral("CREATION"), QStringLiteral("MAJ")}) {
        QTest::addRow("%s sans les deux", qPrintable(mode))
            << mode << false << false
            << QStringList{config + QStringLiteral("%c"), recup + QStringLiteral("%r")};
        QTest::addRow("%s sans configuration", qPrintable(mode))
            << mode << false << true << QStringList{config + QStringLiteral("%c")};
        QTest::addRow("%s sans récupération", qPrintable(mode))
            << mode << true << false << QStringList{recup + QStringLiteral("%r")};
    }
}

// When a file named on the command line is missing, the launch reports it and stops without
// importing.
void TestStartup::fichiersAbsents()
{
    QFETCH(QString, mode);
    QFETCH(bool, configurationPresente);
    QFETCH(bool, recuperationPresente);
    QFETCH(QStringList, messages);
    DossierProgrammeDeTest dossier;
    dossier.creerCatalogue();
    // An accented subfolder puts a non-ASCII character in each reported path; when neither file is
    // written the folder does not exist at all.
    const QString config = dossier.chemin(QStringLiteral("hôte/config.ini"));
    const QString recup = dossier.chemin(QStringLiteral("hôte/devis.xml"));
    if (configurationPresente)
        dossier.ecrire(QStringLiteral("hôte/config.ini"), configurationSimple);
    if (recuperationPresente)
        dossier.ecrire(QStringLiteral("hôte/devis.xml"), QStringLiteral("<devis/>"));
    // Replaces the placeholders with the real paths before comparison.
    for (QString &message : messages)
        message.replace(QStringLiteral("%c"), config).replace(QStringLiteral("%r"), recup);
    // ADMIN takes only the configuration path; CREATION and MAJ also take the recovery file.
    QStringList arguments{mode, config};
    if (mode != QStringLiteral("ADMIN"))
        arguments << recup;

    TDMPose dm;
    // A missing file is still a normal end, status 0.
    QCOMPARE(lancer(dm, arguments), 0);
    QCOMPARE(utilisateur.prendreMessages(), messages);
    // Nothing is imported when a file is missing, and no working window opens.
    QCOMPARE(Poseurs(), QStringList());
    QCOMPARE(dm.rxTva.RecordCount(), 0);
    QVERIFY(!dm.Orvane.GetConnected());
}

// In ADMIN mode the import runs first, then the hub opens, and the connection closes when the hub
// closes.
void TestStartup::administrationApresImport()
{
    DossierProgrammeDeTest dossier;
    dossier.creerCatalogue();
    const QString config = dossier.ecrire(QStringLiteral("config.ini"), configurationSimple);
    TDMPose dm;
    bool ouverte = false;
    // The callback runs inside the launch while the hub is modal, so its checks see the state
    // during administration.
    utilisateur.piloterDialogue(QStringLiteral("TFicheAdministration"), [&](QDialog &fiche) {
        ouverte = true;
        // The import has run before the hub opens, and the catalogue is open while it shows.
        [&] {
            QCOMPARE(fiche.windowTitle(), QStringLiteral("Kestrova - Orvane - Administration"));
            QVERIFY(dm.Orvane.GetConnected());
            QCOMPARE(Tva(dm), QStringList{QStringLiteral("1|Normale|20")});
            QCOMPARE(Poseurs(), QStringList{QStringLiteral("1|P01|Durand||")});
        }();
        // Rejected closes the hub as its close button would, which ends the launch.
        return int(QDialog::Rejected);
    });
    QCOMPARE(lancer(dm, {QStringLiteral("ADMIN"), config}), 0);
    QVERIFY(ouverte);
    // The launch closes the catalogue once the hub is gone.
    QVERIFY(!dm.Orvane.GetConnected());
}

// Both pricing modes must open the pricing window with the two host paths.
void TestStartup::tarificationRecoitSesFichiers_data()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("CREATION") << QStringLiteral("CREATION");
    QTest::newRow("MAJ") << QStringLiteral("MAJ");
}

void TestStartup::tarificationRecoitSesFichiers()
{
    QFETCH(QString, mode);
    DossierProgrammeDeTest dossier;
    dossier.creerCatalogue();
    const QString config = dossier.ecrire(QStringLiteral("config.ini"), configurationSimple);
    const QString recup = dossier.ecrire(QStringLiteral("devis.xml"), QStringLiteral("<devis/>"));
    TDMPose dm;
    bool ouverte = false;
    utilisateur.piloterDialogue(QStringLiteral("TFicheModeNormal"), [&](QDialog &dialogue) {
        ouverte = true;
        [&] {
            // qobject_cast yields null unless the dialog really is a TFicheModeNormal, which the
            // next check rejects.
            auto *fiche = qobject_cast<TFicheModeNormal *>(&dialogue);
            QVERIFY(fiche);
            // The pricing window's title ends with a blank.
            QCOMPARE(fiche->windowTitle(), QStringLiteral("Orvane "));
            // The paths reach the pricing window exactly as given on the command line.
            QCOMPARE(fiche->FichierConfiguration(), config);
            QCOMPARE(fiche->FichierRecuperation(), recup);
            QCOMPARE(Tva(dm), QStringList{QStringLiteral("1|Normale|20")});
            QCOMPARE(Poseurs(), QStringList{QStringLiteral("1|P01|Durand||")});
        }();
        // Accepted ends the pricing window as a validation would.
        return int(QDialog::Accepted);
    });
    QCOMPARE(lancer(dm, {mode, config, recup}), 0);
    QVERIFY(ouverte);
    QVERIFY(!dm.Orvane.GetConnected());
}

// A catalogue that cannot be used, either missing or a file that is not a database.
void TestStartup::catalogueInutilisable_data()
{
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<bool>("present");
    QTest::newRow("absent") << QByteArray() << false;
    // Ordinary text repeated 64 times: a non-empty file with no database in it.
    QTest::newRow("illisible")
        << QByteArray("ceci n'est pas un catalogue, mais du texte\n").repeated(64) << true;
}

// The launch must stop with status 1 on an unusable catalogue.
void TestStartup::catalogueInutilisable()
{
    QFETCH(QByteArray, contenu);
    QFETCH(bool, present);
    DossierProgrammeDeTest dossier;
    // No creerCatalogue here: the file is absent, or holds only the text.
    if (present)
        EcrireFichier(CheminCatalogue(), contenu);
    const QString config = dossier.ecrire(QStringLiteral("config.ini"), configurationSimple);

    TDMPose dm;
    // The error ends the launch: no import, no message, no working window, and a failure status.
    QCOMPARE(lancer(dm, {QStringLiteral("ADMIN"), config}), 1);
    const QStringList erreurs = utilisateur.prendreErreurs();
    QCOMPARE(erreurs.size(), 1);
    // The one error names the catalogue's path, so the user sees which file is at fault.
    QVERIFY2(erreurs.constFirst().contains(CheminCatalogue()), qPrintable(erreurs.constFirst()));
    QVERIFY(!dm.Orvane.GetConnected());
    // No VAT type is loaded before the catalogue is usable.
    QCOMPARE(dm.rxTva.RecordCount(), 0);
    // A missing catalogue is never created in its place.
    QCOMPARE(QFileInfo::exists(CheminCatalogue()), present);
}

// An error raised by the database during the installer import ends the launch with its text shown.
void TestStartup::erreurPendantImport()
{
    DossierProgrammeDeTest dossier;
    dossier.creerCatalogue();
    // A trigger that aborts every insert into Poseur with a message of its own, so the first new
    // installer fails.
    Executer({QStringLiteral("CREATE TRIGGER refus BEFORE INSERT ON Poseur BEGIN "
                             "SELECT RAISE(ABORT, 'poseur refusé'); END")});
    const QString config = dossier.ecrire(QStringLiteral("config.ini"), configurationSimple);

    TDMPose dm;
    // The failed import gives status 1.
    QCOMPARE(lancer(dm, {QStringLiteral("ADMIN"), config}), 1);
    const QStringList erreurs = utilisateur.prendreErreurs();
    QCOMPARE(erreurs.size(), 1);
    // The database's own text reaches the user.
    QVERIFY2(erreurs.constFirst().contains(QStringLiteral("poseur refusé")),
             qPrintable(erreurs.constFirst()));
    // The VAT import comes after the installers' and does not run.
    QCOMPARE(dm.rxTva.RecordCount(), 0);
    QVERIFY(!dm.Orvane.GetConnected());
}

// Each row: rows already in Poseur, the host's file, the rows expected after one import, and how
// many more a second import adds.
void TestStartup::importPoseurs_data()
{
    QTest::addColumn<QStringList>("existants");
    QTest::addColumn<QString>("configuration");
    QTest::addColumn<QStringList>("attendus"); // IdPoseur|Code|Nom|Ville|RGE, by IdPoseur
    // Rows that a second import of the same file adds: none, unless a code is ambiguous.
    QTest::addColumn<int>("ajoutesAuSecond");

    // Existing installers get Ville 'Lyon' and RGE 'R1', so they can be told from imported ones,
    // which leave fields the file lacks empty.
    const auto poseur = [](const QString &code, const QString &nom) -> QString {
        return QStringLiteral("INSERT INTO Poseur (Code, Nom, Ville, RGE) VALUES ('") + code +
               QStringLiteral("', '") + nom + QStringLiteral("', 'Lyon', 'R1')");
    };

    // Nb=3 but only sections 0 and 2 exist: section 1 is skipped, and A and C get ids 1 and 2.
    QTest::newRow("sections manquantes")
        << QStringList()
        << QStringLiteral("[Poseur]\nNb=3\n[Poseur0]\nCode=A\nNom=Alpha\n"
                          "[Poseur2]\nCode=C\nNom=Gamma\nVille=Nantes\n")
        << QStringList{QStringLiteral("1|A|Alpha||"), QStringLiteral("2|C|Gamma|Nantes|")} << 0;
    // Installers are matched by code: B is updated in place with the file's name and town, its RGE
    // emptied because the file has none, and A, absent from the file, is left as it was.
    QTest::newRow("code connu mis à jour")
        << QStringList{poseur(QStringLiteral("A"), QStringLiteral("Ancien")),
                       poseur(QStringLiteral("B"), QStringLiteral("Bêta"))}
        << QStringLiteral("[Poseur]\nNb=1\n[Poseur0]\nCode=B\nNom=Nouveau\nVille=Paris\n")
        << QStringList{QStringLiteral("1|A|Ancien|Lyon|R1"), QStringLiteral("2|B|Nouveau|Paris|")}
        << 0;
    // Two rows already share code A: neither is chosen, a new row is added, and each further
    // import adds another, hence 1 in the last column.
    QTest::newRow("code en double : un de plus")
        << QStringList{poseur(QStringLiteral("A"), QStringLiteral("Un")),
                       poseur(QStringLiteral("A"), QStringLiteral("Deux"))}
        << QStringLiteral("[Poseur]\nNb=1\n[Poseur0]\nCode=A\nNom=Trois\n")
        << QStringList{QStringLiteral("1|A|Un|Lyon|R1"), QStringLiteral("2|A|Deux|Lyon|R1"),
                       QStringLiteral("3|A|Trois||")}
        << 1;
    // The existing code is written with a doubled quote in the SQL literal, so it is stored as
    // L'Atelier; the import finds it by that code and stores apostrophes as plain text.
    QTest::newRow("apostrophe dans le code")
        << QStringList{poseur(QStringLiteral("L''Atelier"), QStringLiteral("Ancien"))}
        << QStringLiteral("[Poseur]\nNb=2\n[Poseur0]\nCode=L'Atelier\nNom=L'Atelier du bois\n"
                          "[Poseur1]\nCode=O'Neil\nNom=O'Neil\n")
        << QStringList{QStringLiteral("1|L'Atelier|L'Atelier du bois||"),
                       QStringLiteral("2|O'Neil|O'Neil||")}
        << 0;
    // A code that looks like SQL is stored word for word as a new installer, and A is untouched.
    QTest::newRow("code qui ressemble à du SQL")
        << QStringList{poseur(QStringLiteral("A"), QStringLiteral("Alpha"))}
        << QStringLiteral("[Poseur]\nNb=1\n[Poseur0]\nCode=x' OR '1'='1\nNom=Pirate\n")
        << QStringList{QStringLiteral("1|A|Alpha|Lyon|R1"),
                       QStringLiteral("2|x' OR '1'='1|Pirate||")}
        << 0;
    // Section and key names are matched whatever their case, and accented Windows-1252 text comes
    // back unchanged.
    QTest::newRow("casse des sections et des clés, accents")
        << QStringList()
        << QStringLiteral("[POSEUR]\nnb=1\n[poseur0]\nCODE=é1\nnom=Menuiserie Hélène\n"
                          "VILLE=Besançon\nrge=E-12\n")
        << QStringList{QStringLiteral("1|é1|Menuiserie Hélène|Besançon|E-12")} << 0;
    // Without a [Poseur] section giving Nb, nothing is imported even though Poseur0 exists.
    QTest::newRow("Nb absent") << QStringList() << QStringLiteral("[Poseur0]\nCode=A\nNom=Alpha\n")
                               << QStringList() << 0;
    // An Nb that is not a number imports nothing.
    QTest::newRow("Nb illisible") << QStringList()
                                  << QStringLiteral("[Poseur]\nNb=deux\n[Poseur0]\nCode=A\n")
                                  << QStringList() << 0;
    // An empty file imports nothing and is not an error.
    QTest::newRow("fichier vide") << QStringList() << QString() << QStringList() << 0;
    // The sections that exist, below Nb, by increasing number, whatever their order in the file;
    // a number written with a leading zero is another section name. Nb at its largest is not a
    // count of sections to test one by one.
    QTest::newRow("Nb immense")
        << QStringList()
        << QStringLiteral("[Poseur]\nNb=2147483647\n[Poseur12]\nCode=D\n[Poseur03]\nCode=Z\n"
                          "[Poseur2]\nCode=B\n[poseur0]\nCode=A\n[Poseur2]\nCode=Y\n")
        << QStringList{QStringLiteral("1|A|||"), QStringLiteral("2|B|||"), QStringLiteral("3|D|||")}
        << 0;
    // Nb=2 allows sections 0 and 1 only: Poseur2 (C) is ignored and Poseur1 (B) becomes installer
    // 1.
    QTest::newRow("sections au-delà de Nb ignorées")
        << QStringList() << QStringLiteral("[Poseur]\nNb=2\n[Poseur2]\nCode=C\n[Poseur1]\nCode=B\n")
        << QStringList{QStringLiteral("1|B|||")} << 0;
}

void TestStartup::importPoseurs()
{
    QFETCH(QStringList, existants);
    QFETCH(QString, configuration);
    QFETCH(QStringList, attendus);
    QFETCH(int, ajoutesAuSecond);
    DossierProgrammeDeTest dossier;
    dossier.creerCatalogue();
    // The existing rows are written before the import's own connection opens.
    if (!existants.isEmpty())
        Executer(existants);
    const QString config = dossier.ecrire(QStringLiteral("config.ini"), configuration);

    // No launch here: a connection opened directly, then the import alone.
    TDMPose dm;
    dm.Orvane.SetDatabaseFileName(CheminCatalogue());
    dm.Orvane.Open();
    ImporterPoseurs(dm, config);
    QCOMPARE(Poseurs(), attendus);
    // A second start with the same file finds every installer again and changes nothing.
    ImporterPoseurs(dm, config);
    const QStringList apresSecond = Poseurs();
    // The second import adds only ajoutesAuSecond rows, 0 unless a code is ambiguous.
    QCOMPARE(apresSecond.size(), attendus.size() + ajoutesAuSecond);
    // The rows of the first import come first by IdPoseur and must be unchanged, so a second run
    // neither renames nor reorders them.
    QCOMPARE(apresSecond.mid(0, attendus.size()), attendus);
}

// The real program is run as a separate process, so Qt's own handling of its command line takes
// part.
void TestStartup::programmeComplet_data()
{
    QTest::addColumn<QStringList>("arguments");
    // The program's messages are compared against its standard error.
    QTest::addColumn<QString>("message"); // what the run shows, "" for nothing
    // Options that Qt knows count among the host's arguments.
    QTest::newRow("ADMIN et -reverse")
        << QStringList{QStringLiteral("ADMIN"), QStringLiteral("config.ini"),
                       QStringLiteral("-reverse")}
        << QStringLiteral("Orvane - Les paramètres(3) ne sont pas corrects.");
    // Both "-style" and its value are counted, 4 in all, so the command line is refused.
    QTest::newRow("-style et sa valeur")
        << QStringList{QStringLiteral("-style"), QStringLiteral("fusion"), QStringLiteral("ADMIN"),
                       QStringLiteral("config.ini")}
        << QStringLiteral("Orvane - Les paramètres(4) ne sont pas corrects.");
    // A valid command line shows nothing and imports the installer.
    QTest::newRow("ADMIN") << QStringList{QStringLiteral("ADMIN"), QStringLiteral("config.ini")}
                           << QString();
}

void TestStartup::programmeComplet()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    // The program in a folder of its own, with its catalogue beside it.
    DossierProgrammeDeTest dossier;
    // The built program is copied into the temporary folder so its catalogue lies beside it;
    // ORVANE_PROGRAMME is the program's path given to the test at build time.
    const QString programme = dossier.chemin(QStringLiteral("orvane"));
    QVERIFY(QFile::copy(QStringLiteral(ORVANE_PROGRAMME), programme));
    dossier.creerCatalogue();
    dossier.ecrire(QStringLiteral("config.ini"), configurationSimple);

    QProcess processus;
    // Relative names such as "config.ini" are resolved against this folder.
    processus.setWorkingDirectory(dossier.chemin(QString()));
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    // With this value the program's messages are expected on standard error, read below.
    environnement.insert(QStringLiteral("ORVANE_INTERACTIONS"), QStringLiteral("journal"));
    // The offscreen platform lets the program's windows run without a display.
    environnement.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Gives the run a runtime folder of its own inside the test folder.
    environnement.insert(QStringLiteral("XDG_RUNTIME_DIR"), dossier.chemin(QString()));
    processus.setProcessEnvironment(environnement);
    processus.start(programme, arguments);
    // Up to 60 seconds for the whole run.
    QVERIFY(processus.waitForFinished(60000));
    QCOMPARE(processus.exitStatus(), QProcess::NormalExit);
    // Refused arguments and a normal ADMIN run both exit 0.
    QCOMPARE(processus.exitCode(), 0);
    // Trimmed, so a final line end does not spoil the comparison with the expected text.
    const QString sortie = QString::fromUtf8(processus.readAllStandardError()).trimmed();
    QCOMPARE(sortie, message);
    // The hub's start imported the installer; a refused command line imports nothing.
    QCOMPARE(Poseurs().size(), message.isEmpty() ? 1 : 0);
}

// Four processes of importer_poseurs_concurrent import the same 60 installers into one catalogue
// at the same moment, three times over.
void TestStartup::importPoseursSimultanes()
{
    // Instances started together on one catalogue: each code stays a single row, at every round.
    DossierProgrammeDeTest dossier;
    // Sixty sections, P0 to P59, each with its code and a name.
    QString configuration = QStringLiteral("[Poseur]\nNb=60\n");
    for (int i = 0; i < 60; ++i)
        configuration += QStringLiteral("[Poseur%1]\nCode=P%1\nNom=Poseur %1\n").arg(i);
    const QString config = dossier.ecrire(QStringLiteral("config.ini"), configuration);
    // A new catalogue per round, so each round starts from an empty Poseur table.
    for (int tour = 0; tour < 3; ++tour) {
        const QString catalogue = dossier.chemin(QStringLiteral("tour%1.abs").arg(tour));
        CreerCatalogue(catalogue);
        const QString signal = dossier.chemin(QStringLiteral("partez%1").arg(tour));
        std::vector<std::unique_ptr<QProcess>> instances;
        // Each instance opens the catalogue, then polls for the round's signal file before
        // importing.
        for (int n = 0; n < 4; ++n) {
            instances.push_back(std::make_unique<QProcess>());
            instances.back()->start(QStringLiteral(IMPORTER_POSEURS_CONCURRENT),
                                    {catalogue, config, signal});
            QVERIFY(instances.back()->waitForStarted());
        }
        // Leaves the four instances time to open the catalogue and reach their wait loop.
        QThread::msleep(300); // every instance has opened the catalogue and waits
        // Creating the signal file releases all four at once.
        dossier.ecrire(QStringLiteral("partez%1").arg(tour), QString());
        for (auto &instance : instances) {
            QVERIFY(instance->waitForFinished(60000));
            // On failure the instance's standard error, where it prints its error, becomes the
            // failure message.
            QVERIFY2(instance->exitCode() == 0, instance->readAllStandardError().constData());
        }
        TDMPose dm;
        dm.Orvane.SetDatabaseFileName(catalogue);
        dm.Orvane.Open();
        // Both counts at 60 mean no code was stored twice and none was lost.
        dm.qrySelect.SetSQL(QStringLiteral("SELECT COUNT(*) AS n, COUNT(DISTINCT Code) AS codes "
                                           "FROM Poseur"));
        dm.qrySelect.Open();
        QCOMPARE(dm.qrySelect.FieldAsInteger(QStringLiteral("codes")), 60);
        QCOMPARE(dm.qrySelect.FieldAsInteger(QStringLiteral("n")), 60);
    }
}

// A key the file leaves empty or omits stores an empty text, not NULL, and overwrites what was
// stored.
void TestStartup::cleVideEnregistreeCommeTexteVide()
{
    DossierProgrammeDeTest dossier;
    dossier.creerCatalogue();
    // The existing installer has a first and second street line and a mail address; the file gives
    // Rue1 empty and omits Rue2 and Mail.
    Executer({QStringLiteral("INSERT INTO Poseur (Code, Nom, Rue1, Rue2, Mail) "
                             "VALUES ('A', 'Alpha', '1 rue Haute', 'Bât. B', 'a@b.fr')")});
    // Rue1 is written empty, Rue2 is missing: both overwrite the stored address.
    const QString config =
        dossier.ecrire(QStringLiteral("config.ini"),
                       QStringLiteral("[Poseur]\nNb=1\n[Poseur0]\nCode=A\nNom=Alpha\nRue1=\n"));
    TDMPose dm;
    dm.Orvane.SetDatabaseFileName(CheminCatalogue());
    dm.Orvane.Open();
    ImporterPoseurs(dm, config);
    // In SQL, || with a NULL operand gives NULL, so a text of "||" shows all three are empty
    // strings; n1 and n2 at 0 confirm neither is NULL, giving "1|0|0|||".
    QCOMPARE(Lignes(QStringLiteral("SELECT IdPoseur, Rue1 IS NULL AS n1, Rue2 IS NULL AS n2, "
                                   "Rue1 || '|' || Rue2 || '|' || Mail AS texte FROM Poseur"),
                    {QStringLiteral("IdPoseur"), QStringLiteral("n1"), QStringLiteral("n2"),
                     QStringLiteral("texte")}),
             QStringList{QStringLiteral("1|0|0|||")});
}

// A start that has nothing to write (the installers as the file has them, the indexes there)
// takes no write lock: another workstation's long write never holds it up, nor asks its user.
void TestStartup::demarrageSansRienAEcrireSansVerrou()
{
    // A demonstration catalogue, on SQLite or on the server depending on the suite's run.
    CatalogueTemporaire catalogue(CatalogueTemporaire::Demo);
    // On PostgreSQL, the launch's settings must name the test's catalogue; on SQLite it is found
    // at its usual path.
    ParametresVersLeCatalogue(catalogue);
    const QString config = catalogue.dossier() + QStringLiteral("config.ini");
    EcrireFichier(config, EncoderWindows1252(configurationSimple));
    {
        TDMPose dm;
        // OuvrirCatalogue opens the catalogue the way the launch does, from the program folder's
        // settings.
        OuvrirCatalogue(dm);
        ImporterPoseurs(dm, config); // P01 is new: written
    }
    // Another connection keeps a transaction open for the rest of the test, standing for another
    // workstation's long write.
    TDMPose autre;
    autre.Orvane.SetParametres(catalogue.parametres());
    autre.Orvane.Open();
    TTransaction verrou(autre.Orvane);

    TDMPose dm;
    OuvrirCatalogue(dm);
    // P01 is already stored as the file has it, so this import has nothing to write and must
    // neither wait on that transaction nor ask the user anything.
    ImporterPoseurs(dm, config);
    QVERIFY(utilisateur.questionsPosees().isEmpty());
    // Still exactly one P01 row.
    QCOMPARE(catalogue.valeur(QStringLiteral("SELECT count(*) FROM Poseur WHERE Code = 'P01'")),
             QStringLiteral("1"));
}

// A NUL character in an installer's field, as a broken host may write it: dropped, with a
// message naming where, and the same text stored on both engines (PostgreSQL refuses it, which
// stopped every start).
void TestStartup::caractereNulRetire()
{
    // NUL characters in the host's file are dropped from each field and reported.
    CatalogueTemporaire catalogue;
    const QString config = catalogue.dossier() + QStringLiteral("config.ini");
    // '@' marks where NULs go; the byte replacement below puts real NUL bytes in the file.
    QByteArray octets = EncoderWindows1252(
        QStringLiteral("[Poseur]\r\nNb=1\r\n[Poseur0]\r\nCode=P01\r\nNom=Dur@nd\r\n"
                       "Siret=123@45\r\n"));
    // Done on the encoded bytes, after the text is built, so the file itself holds the NULs.
    octets.replace('@', '\0');
    EcrireFichier(config, octets);
    ImporterPoseurs(catalogue.dm, config);
    // "Dur@nd" is stored as "Durnd" and "123@45" as "12345": the NULs are removed, nothing put in
    // their place.
    QCOMPARE(catalogue.lignes(QStringLiteral("SELECT Nom, Siret FROM Poseur")),
             QStringList{QStringLiteral("Durnd|12345")});
    // One message naming the file and each affected field as section/key.
    QCOMPARE(utilisateur.prendreMessages(),
             QStringList{QStringLiteral("Le fichier de configuration ") + config +
                         QStringLiteral(" contient des caractères nuls, qui ont été retirés : "
                                        "Poseur0/Nom, Poseur0/Siret")});
}

// A catalogue file the user may not write (given read-only to the office's users): quotes are
// still priced, the administration says at once that nothing can be saved, an installer the
// file lacks is not stored, with a message, and the file is never changed.
void TestStartup::catalogueEnLectureSeule()
{
    // File permissions only apply to the SQLite catalogue.
    if (CatalogueTemporaire::SurPostgreSQL())
        QSKIP("A file's permissions: the SQLite run");
    CatalogueTemporaire catalogue(CatalogueTemporaire::Demo);
    // Closes the test's own connection, so only the launches open the file.
    catalogue.dm.Orvane.Close();
    // A new installer, P01, and the demo's VAT types.
    const QString config = catalogue.dossier() + QStringLiteral("config.ini");
    // Nb goes from 1 to 3 so the two added sections TVA1 and TVA2 are read.
    EcrireFichier(config,
                  EncoderWindows1252(QString(configurationSimple)
                                         .replace(QStringLiteral("[TVA]\r\nNb=1\r\n"),
                                                  QStringLiteral("[TVA]\r\nNb=3\r\n")) +
                                     QStringLiteral("[TVA1]\r\nTypeTva=2\r\nValeur=10\r\n"
                                                    "[TVA2]\r\nTypeTva=3\r\nValeur=20\r\n")));
    // The example quote is copied beside the catalogue as the recovery file.
    QFile::copy(CheminExemple(QStringLiteral("devis.xml")),
                catalogue.dossier() + QStringLiteral("devis.xml"));
    // The catalogue's bytes before both launches, compared at the end.
    const QByteArray avant = LireFichier(CheminCatalogue());
    {
        // Takes write permission off the catalogue, the two host files and the folder for as long
        // as this object lives, inside this block.
        SansDroitDEcriture lectureSeule(
            {CheminCatalogue(), config, catalogue.dossier() + QStringLiteral("devis.xml")},
            {catalogue.dossier()});
        bool tarifee = false;
        // The demo quote's installation type is asked first; then its items get their lines
        // from the catalogue.
        utilisateur.piloterDialogue(QStringLiteral("TFicheModeNormal"), [&](QDialog &d) {
            auto &fiche = static_cast<TFicheModeNormal &>(d);
            // Queued from inside the pricing dialog's callback, so the installation-type answer is
            // ready before FormActivate asks for it.
            utilisateur.piloterDialogue(QStringLiteral("TFichePoseChoix"), [](QDialog &c) {
                auto &choix = static_cast<TFichePoseChoix &>(c);
                // Picks the first installation type, then validates the choice.
                choix.ui->lvListe->setCurrentIndex(choix.ui->lvListe->model()->index(0, 0));
                choix.btnValiderClick();
                return choix.result();
            });
            // Called directly, as the window's activation would, so the items are priced now.
            fiche.FormActivate();
            // Any tariff line at all shows the quote was priced from a catalogue it could not
            // write.
            tarifee = fiche.Menuiseries().NbTarifs() > 0;
            return int(QDialog::Rejected);
        });
        TDMPose dm;
        // Pricing on a read-only catalogue is still a normal end.
        QCOMPARE(lancer(dm, {QStringLiteral("CREATION"), config,
                             catalogue.dossier() + QStringLiteral("devis.xml")}),
                 0);
        QVERIFY(tarifee);
        // The hub is closed at once; only its read-only message matters here.
        utilisateur.piloterDialogue(QStringLiteral("TFicheAdministration"),
                                    [](QDialog &) { return int(QDialog::Rejected); });
        TDMPose admin;
        // The administration launch also ends normally.
        QCOMPARE(lancer(admin, {QStringLiteral("ADMIN"), config}), 0);
    }
    const QString description = CheminCatalogue();
    // One "installers not stored" message per launch, then the hub's read-only message.
    QCOMPARE(utilisateur.prendreMessages(),
             (QStringList{MessagePoseursNonEnregistres(description),
                          MessagePoseursNonEnregistres(description),
                          MessageAdministrationLectureSeule(description)}));
    QVERIFY(utilisateur.prendreErreurs().isEmpty());
    // The catalogue file is byte for byte as before.
    QCOMPARE(LireFichier(CheminCatalogue()), avant);
}

// A place that holds no catalogue (an empty file, a schema named wrongly) is refused at start
// with a clear message, and nothing is made there.
void TestStartup::placeSansCatalogue()
{
    // The launch is aimed at a place with no catalogue tables and must stop with one error and
    // create nothing.
    CatalogueTemporaire catalogue;
    const QString config = catalogue.dossier() + QStringLiteral("config.ini");
    EcrireFichier(config, EncoderWindows1252(configurationSimple));
    const bool postgresql = catalogue.dm.Orvane.EstPostgreSQL();
    // The catalogue's own schema name with "_vide" appended, so it cannot clash with the real
    // schema.
    const QString vide = catalogue.parametres().schema + QStringLiteral("_vide");
    if (postgresql) {
        // On PostgreSQL an empty schema is created and the settings file aimed at it.
        catalogue.executer(QStringLiteral("CREATE SCHEMA ") + vide);
        ParametresVersLeCatalogue(catalogue, vide);
    } else {
        // On SQLite the catalogue is closed and deleted, and opening a QFile for writing leaves an
        // empty file of zero bytes.
        catalogue.dm.Orvane.Close();
        QFile::remove(CheminCatalogue());
        QFile fichier(CheminCatalogue());
        QVERIFY(fichier.open(QIODevice::WriteOnly));
    }
    TDMPose dm;
    // Status 1: no catalogue, no launch.
    QCOMPARE(lancer(dm, {QStringLiteral("ADMIN"), config}), 1);
    const QStringList erreurs = utilisateur.prendreErreurs();
    QCOMPARE(erreurs.size(), 1);
    // Only the start and end of the message are checked; the middle names the place.
    QVERIFY2(
        erreurs.constFirst().startsWith(QStringLiteral("Le catalogue n'existe pas : ")) &&
            erreurs.constFirst().endsWith(QStringLiteral(" ne contient aucune de ses tables.")),
        qPrintable(erreurs.constFirst()));
    if (postgresql) {
        // No table was created in the empty schema; the schema is then dropped to leave the server
        // as it was.
        QCOMPARE(catalogue.valeur(QStringLiteral("SELECT count(*) FROM pg_tables WHERE "
                                                 "schemaname = '") +
                                  vide + u'\''),
                 QStringLiteral("0"));
        catalogue.executer(QStringLiteral("DROP SCHEMA ") + vide);
    } else {
        // The empty file is still empty: nothing was created in it.
        QCOMPARE(QFileInfo(CheminCatalogue()).size(), 0);
    }
}

// Each row: the host's VAT sections and the VAT types expected in rxTva.
void TestStartup::importTva_data()
{
    QTest::addColumn<QString>("configuration");
    QTest::addColumn<QStringList>("attendus"); // TypeTva|Libelle|Valeur, in record order

    // The records come out in reverse order of the sections, TVA1 before TVA0, and the decimal
    // comma in "5,5" is read as 5.5.
    QTest::newRow("ordre inverse des sections")
        << QStringLiteral("[TVA]\nNb=2\n[TVA0]\nTypeTva=1\nLibelle=Réduite\nValeur=5,5\n"
                          "[TVA1]\nTypeTva=2\nLibelle=Normale\nValeur=20\n")
        << QStringList{QStringLiteral("2|Normale|20"), QStringLiteral("1|Réduite|5.5")};
    // A negative, missing or unreadable TypeTva skips its section; type 0 is kept.
    QTest::newRow("type négatif ou absent ignoré")
        << QStringLiteral("[TVA]\nNb=4\n[TVA0]\nTypeTva=-1\nLibelle=Non\nValeur=1\n"
                          "[TVA1]\nLibelle=Sans type\nValeur=2\n"
                          "[TVA2]\nTypeTva=x\nLibelle=Illisible\nValeur=3\n"
                          "[TVA3]\nTypeTva=0\nLibelle=Exonérée\nValeur=0\n")
        << QStringList{QStringLiteral("0|Exonérée|0")};
    // A value written with a point reads as 0: only the decimal comma is accepted.
    QTest::newRow("valeur avec un point")
        << QStringLiteral("[TVA]\nNb=1\n[TVA0]\nTypeTva=3\nLibelle=Point\nValeur=5.5\n")
        << QStringList{QStringLiteral("3|Point|0")};
    // A missing label is stored empty and a missing value as 0.
    QTest::newRow("valeur et libellé absents") << QStringLiteral("[TVA]\nNb=1\n[TVA0]\nTypeTva=4\n")
                                               << QStringList{QStringLiteral("4||0")};
    // Lower-case or upper-case section and key names are accepted, and absent sections 0 and 1 are
    // skipped.
    QTest::newRow("sections manquantes, casse libre")
        << QStringLiteral("[tva]\nNB=3\n[tva2]\ntypetva=7\nLIBELLE=Intermédiaire\nvaleur=10\n")
        << QStringList{QStringLiteral("7|Intermédiaire|10")};
    // Without Nb no VAT type is imported.
    QTest::newRow("Nb absent") << QStringLiteral("[TVA0]\nTypeTva=1\nValeur=20\n") << QStringList();
    // A huge Nb takes only the sections that exist, still in reverse order: type 2 before type 1.
    QTest::newRow("Nb immense") << QStringLiteral(
                                       "[TVA]\nNb=2147483647\n[TVA1]\nTypeTva=2\nValeur=20\n"
                                       "[TVA0]\nTypeTva=1\nValeur=10\n")
                                << QStringList{QStringLiteral("2||20"), QStringLiteral("1||10")};
}

void TestStartup::importTva()
{
    QFETCH(QString, configuration);
    QFETCH(QStringList, attendus);
    DossierProgrammeDeTest dossier;
    const QString config = dossier.ecrire(QStringLiteral("config.ini"), configuration);
    // The VAT import does not touch the catalogue.
    TDMPose dm;
    // dm is never opened: the VAT import only fills rxTva from the file.
    ImporterTva(dm, config);
    QCOMPARE(Tva(dm), attendus);
}

void TestStartup::parametresDuCatalogue_data()
{
    // "-" means no settings file is written.
    QTest::addColumn<QString>("contenu"); // Module_Orvane.ini; "-" for no file
    QTest::addColumn<QString>("adresse"); // the catalogue read, as text; "" for an error
    // "Orvane.abs" is a marker the test replaces with CheminCatalogue: the default is the file
    // beside the program.
    QTest::newRow("pas de fichier") << "-"
                                    << "Orvane.abs";
    // A settings file with no [Catalogue] section also falls back to that file.
    QTest::newRow("pas de section") << "[Marge]\nMini=10\n"
                                    << "Orvane.abs";
    // With SQLite, Base is not used: the file beside the program is still the catalogue.
    QTest::newRow("SQLite") << "[Catalogue]\nMoteur=SQLITE\nBase=ignorée\n"
                            << "Orvane.abs";
    // Section and key names are read whatever their case, and the password never appears in the
    // text form.
    QTest::newRow("serveur")
        << "[catalogue]\nmoteur=postgresql\nHote=bureau\nPort=5433\nBase=orvane\n"
           "Utilisateur=estimateur\nMotDePasse=jamais lu\n"
        << "postgresql://estimateur@bureau:5433/orvane";
    // With no port given, none appears; the schema is added as a parameter.
    QTest::newRow("port par défaut, schéma")
        << "[Catalogue]\nMoteur=POSTGRESQL\nHote=bureau\nBase=orvane\nSchema=atelier\n"
        << "postgresql://bureau/orvane?schema=atelier";
    // A libpq service name may stand in for host and base.
    QTest::newRow("service") << "[Catalogue]\nMoteur=POSTGRESQL\nService=orvane\n"
                             << "postgresql:/?service=orvane";
    // PostgreSQL with neither base nor service is an error.
    QTest::newRow("ni base ni service") << "[Catalogue]\nMoteur=POSTGRESQL\nHote=bureau\n"
                                        << "";
    // An unknown engine is an error.
    QTest::newRow("moteur inconnu") << "[Catalogue]\nMoteur=ORACLE\n"
                                    << "";
    // libpq's settings an administrator needs, under libpq's names, quoted on their way.
    QTest::newRow("TLS et nom du poste")
        << "[Catalogue]\nMoteur=POSTGRESQL\nHote=bureau\nBase=orvane\nsslmode=verify-full\n"
           "SSLROOTCERT=C:\\Orvane\\ca bureau.crt\napplication_name=Poste d'accueil\n"
           "connect_timeout=5\n"
        << "postgresql://bureau/orvane?sslmode=verify-full&sslrootcert=C:%5COrvane%5Cca%20bureau."
           "crt&application_name=Poste%20d'accueil&connect_timeout=5";
    // A value containing ";" is refused with an error rather than used cut short.
    QTest::newRow("valeur coupée par Qt") << "[Catalogue]\nMoteur=POSTGRESQL\nBase=orvane\n"
                                             "application_name=a;sslmode=disable\n"
                                          << "";
    // An unknown Journal value is also an error.
    QTest::newRow("journal inconnu") << "[Catalogue]\nJournal=MEMORY\n"
                                     << "";
}

// Each row must either read its settings as the expected text or throw an error naming
// Module_Orvane.ini, never both.
void TestStartup::parametresDuCatalogue()
{
    QFETCH(QString, contenu);
    QFETCH(QString, adresse);
    DossierProgrammeDeTest dossier;
    if (contenu != QStringLiteral("-"))
        dossier.ecrire(QStringLiteral("Module_Orvane.ini"), contenu);
    try {
        const TParametresCatalogue parametres =
            LireParametresCatalogue(CheminParametresModule(), CheminCatalogue());
        // Reaching this line means no exception, which a row expecting an error must not allow.
        QVERIFY2(!adresse.isEmpty(), "an error was expected");
        QCOMPARE(parametres.EnTexte(),
                 adresse == QStringLiteral("Orvane.abs") ? CheminCatalogue() : adresse);
    } catch (const EDatabaseError &erreur) {
        QVERIFY2(adresse.isEmpty(), qPrintable(erreur.message()));
        // The error names the settings file so the administrator knows where to look.
        QVERIFY(erreur.message().contains(QStringLiteral("Module_Orvane.ini")));
    }
}

// The launch on a catalogue that the module's settings put on the PostgreSQL server: opened,
// restructured and fed with the installers; a database the server lacks ends the run with its
// failure status and the server's text.
void TestStartup::lancementSurPostgreSQL()
{
    // Needs the PostgreSQL server the suite's server run provides.
    if (!CatalogueTemporaire::SurPostgreSQL())
        QSKIP("Runs in the PostgreSQL run of the suite");
    CatalogueTemporaire catalogue(CatalogueTemporaire::Demo);
    const TParametresCatalogue &p = catalogue.parametres();
    // A settings section naming the temporary catalogue on the server, with CRLF line ends.
    const QString section = QStringLiteral("[Catalogue]\r\nMoteur=POSTGRESQL\r\nHote=%1\r\nPort=%2"
                                           "\r\nBase=%3\r\nUtilisateur=%4\r\nSchema=%5\r\n")
                                .arg(p.hote)
                                .arg(p.port)
                                .arg(p.base, p.utilisateur, p.schema);
    EcrireFichier(CheminParametresModule(), EncoderWindows1252(section));
    const QString config = catalogue.dossier() + QStringLiteral("config.ini");
    EcrireFichier(config, EncoderWindows1252(configurationSimple));
    {
        TDMPose dm;
        utilisateur.piloterDialogue(QStringLiteral("TFicheAdministration"), [&](QDialog &) {
            // Checked while the hub is open, so it is the launch's own connection that is on
            // PostgreSQL.
            [&] { QVERIFY(dm.Orvane.EstPostgreSQL()); }();
            return int(QDialog::Rejected);
        });
        QCOMPARE(lancer(dm, {QStringLiteral("ADMIN"), config}), 0);
    }
    // The installer from the host's file is on the server after the launch.
    QCOMPARE(catalogue.valeur(QStringLiteral("SELECT Nom FROM Poseur WHERE Code = 'P01'")),
             QStringLiteral("Durand"));

    // Same settings with another base name, one the server does not have.
    EcrireFichier(CheminParametresModule(),
                  EncoderWindows1252(QString(section).replace(p.base, QStringLiteral("absente"))));
    TDMPose dm;
    // A connection failure gives status 1 and one error that starts with the connection message.
    QCOMPARE(lancer(dm, {QStringLiteral("ADMIN"), config}), 1);
    const QStringList erreurs = utilisateur.prendreErreurs();
    QCOMPARE(erreurs.size(), 1);
    QVERIFY2(erreurs.first().startsWith(QStringLiteral("Impossible de se connecter au catalogue")),
             qPrintable(erreurs.first()));
}

// The logo as a valid image, with no file at all, or as a file that is not an image.
void TestStartup::logo_data()
{
    QTest::addColumn<QString>("etat");
    QTest::newRow("présent") << QStringLiteral("présent");
    QTest::newRow("absent") << QStringLiteral("absent");
    QTest::newRow("illisible") << QStringLiteral("illisible");
}

void TestStartup::logo()
{
    QFETCH(QString, etat);
    DossierProgrammeDeTest dossier;
    if (etat == QStringLiteral("présent"))
        dossier.creerLogo(600, 300);
    else if (etat == QStringLiteral("illisible"))
        EcrireFichier(CheminLogo(), QByteArray("BM pas une image"));
    // Only a valid image is shown; absent and unreadable files both leave the label empty, without
    // an error.
    const bool present = etat == QStringLiteral("présent");

    TDMPose dm;
    // Both windows are built without a launch; each loads the logo itself.
    TFicheMain ficheMain(dm, {});
    TFicheAdministration hub(dm);
    for (QLabel *image : {ficheMain.ui->imgLogo, hub.ui->imgLogo}) {
        // The label keeps its fixed 450 x 250 size whatever the image.
        QCOMPARE(image->size(), QSize(450, 250));
        const QPixmap affichee = image->pixmap();
        QCOMPARE(affichee.isNull(), !present);
        // Scaled to fit, proportions kept: 600 x 300 becomes 450 x 225, not 450 x 250.
        if (present)
            QCOMPARE(affichee.size(), QSize(450, 225));
    }
    if (present) {
        // Captures of both windows, only when the logo is there.
        CapturerFenetre(ficheMain, QStringLiteral("TFicheMain"));
        CapturerFenetre(hub, QStringLiteral("TFicheAdministration"));
    }
}

// The hub's eight buttons: their labels, their places on screen and their keyboard order.
void TestStartup::boutonsDuHub()
{
    DossierProgrammeDeTest dossier;
    TDMPose dm;
    TFicheAdministration hub(dm);
    // The first seven form the right-hand column, top to bottom; btnTarif, the wide button, comes
    // last.
    const QList<QPair<QPushButton *, QString>> boutons{
        {hub.ui->btnPose, QStringLiteral("Gestion des poses")},
        {hub.ui->btnPoseur, QStringLiteral("Gestion des poseurs")},
        {hub.ui->btnCategorieType, QStringLiteral("Gestion des types de catégorie")},
        {hub.ui->btnCategorie, QStringLiteral("Gestion des catégories")},
        {hub.ui->btnOperande, QStringLiteral("Gestion des opérandes")},
        {hub.ui->btnQuincaillerie, QStringLiteral("Gestion des quincailleries")},
        {hub.ui->btnCoefficient, QStringLiteral("Gestion des marges")},
        {hub.ui->btnTarif, QStringLiteral("Gestion des tarifs ( Général et poseurs)")}};
    // Each button shows its own label.
    for (const auto &[bouton, libelle] : boutons)
        QCOMPARE(bouton->text(), libelle);
    // The right-hand column, top to bottom, the wide tariff button alone under the image.
    for (int i = 1; i < 7; ++i)
        QVERIFY(boutons.at(i).first->y() > boutons.at(i - 1).first->y());
    // The tariff button starts at or below the logo's bottom edge, so it sits under the image.
    QVERIFY(hub.ui->btnTarif->y() >= hub.ui->imgLogo->geometry().bottom());
    // Keyboard order: the tariff button first, then the column.
    QWidget *suivant = hub.ui->btnTarif;
    // Starting from btnTarif, each step follows the focus chain to the next widget that takes
    // focus, and must reach the column's buttons in order.
    for (int i = 0; i < 7; ++i) {
        suivant = suivant->nextInFocusChain();
        // Skips widgets that take no focus, such as the logo's label.
        while (suivant->focusPolicy() == Qt::NoFocus)
            suivant = suivant->nextInFocusChain();
        QCOMPARE(suivant, boutons.at(i).first);
    }
}

ORVANE_TEST_MAIN(TestStartup)
#include "test_startup.moc"
