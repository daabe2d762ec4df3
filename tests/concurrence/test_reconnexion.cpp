// A PostgreSQL server that drops the module's connection (a restart, a terminated backend, a
// laptop that slept): the screens go on after at most one clear message, writes are all or
// nothing, and a server out of reach is asked about in French.
#include "CatalogueTemporaire.h"
#include "ListesDeTest.h"
#include "DevisDeTest.h"
#include "TestMain.h"
#include "UtilisateurPendantQuestion.h"
#include "UtilisateurScripte.h"

#include "admin/QuincaillerieCatalogue.h"
#include "admin/TFicheTarifListe.h"
#include "catalogue/AttenteVerrou.h"
#include "catalogue/TObjectCode.h"
#include "catalogue/TDMPose.h"
#include "exchange/LectureEchange.h"
#include "model/TMenuiseries.h"
#include "model/TPoseMenuiserie.h"
#include "model/TQuincailleries.h"
#include "platform/Erreurs.h"
#include "platform/ModeleListe.h"
#include "pricing/TFicheModeNormal.h"
#include "pricing/TFicheTarifChoix.h"

#include "ui_TFicheModeNormal.h"
#include "ui_TFicheTarifChoix.h"
#include "ui_TFicheTarifListe.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QSet>
#include <QThread>

#include <functional>
#include <memory>

namespace {
// Another workstation, or the server's administrator, on the same catalogue.
struct AutrePoste {
    explicit AutrePoste(const TParametresCatalogue &parametres)
    {
        dm.Orvane.SetParametres(parametres);
        dm.Orvane.Open();
    }
    QString valeur(const QString &sql)
    {
        dm.qrySelect.SetSQL(sql);
        dm.qrySelect.Open();
        const QString lue = dm.qrySelect.Eof() ? QString() : dm.qrySelect.FieldAsString(0);
        dm.qrySelect.Close();
        return lue;
    }
    void executer(const QString &sql)
    {
        dm.qryExec.SetSQL(sql);
        dm.qryExec.ExecSQL();
    }
    TDMPose dm;
};

// The backend of a data module's connection.
QString processusServeur(TDMPose &dm)
{
    dm.qrySelect.SetSQL(QStringLiteral("SELECT pg_backend_pid() AS pid"));
    dm.qrySelect.Open();
    const QString pid = dm.qrySelect.FieldAsString(0);
    dm.qrySelect.Close();
    return pid;
}

// The server ends a backend, as a restart or an administrator does, and the test waits until it
// is gone.
void couper(AutrePoste &serveur, const QString &pid)
{
    QCOMPARE(serveur.valeur(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid)),
             QStringLiteral("true"));
    for (int i = 0; i < 200; ++i) {
        if (serveur.valeur(
                QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = %1").arg(pid)) ==
            QStringLiteral("0"))
            return;
        QThread::msleep(10);
    }
    QFAIL("le processus du serveur ne s'arrête pas");
}

void couper(AutrePoste &serveur, TDMPose &dm)
{
    couper(serveur, processusServeur(dm));
}

// A role of the module's own, which the test may stop from connecting (a server that refuses,
// or cannot be reached), with every right on the catalogue's schema.
class RoleDuPoste {
public:
    RoleDuPoste(AutrePoste &serveur, const TParametresCatalogue &catalogue)
        : m_serveur(serveur)
        , m_nom(QStringLiteral("poste_%1").arg(QCoreApplication::applicationPid()))
        , m_parametres(catalogue)
    {
        const QString schema = catalogue.schema;
        m_serveur.executer(QStringLiteral("DROP ROLE IF EXISTS ") + m_nom);
        m_serveur.executer(QStringLiteral("CREATE ROLE %1 LOGIN").arg(m_nom));
        for (const QString &sql : {QStringLiteral("GRANT USAGE ON SCHEMA %2 TO %1"),
                                   QStringLiteral("GRANT ALL ON ALL TABLES IN SCHEMA %2 TO %1"),
                                   QStringLiteral("GRANT ALL ON ALL SEQUENCES IN SCHEMA %2 TO %1")})
            m_serveur.executer(sql.arg(m_nom, schema));
        m_parametres.utilisateur = m_nom;
    }
    ~RoleDuPoste()
    {
        try {
            m_serveur.executer(QStringLiteral("DROP OWNED BY ") + m_nom);
            m_serveur.executer(QStringLiteral("DROP ROLE ") + m_nom);
        } catch (const EPlatformError &) {
            // Goes with the test server.
        }
    }
    void autoriser(bool connexion)
    {
        m_serveur.executer(QStringLiteral("ALTER ROLE ") + m_nom +
                           (connexion ? QStringLiteral(" LOGIN") : QStringLiteral(" NOLOGIN")));
    }
    const TParametresCatalogue &parametres() const { return m_parametres; }

private:
    AutrePoste &m_serveur;
    QString m_nom;
    TParametresCatalogue m_parametres;
};

QString question(const TParametresCatalogue &p)
{
    // The socket folder of the test server, and its port.
    return QStringLiteral("Le serveur du catalogue ne répond pas (") + p.hote +
           QStringLiteral(":5432). Réessayer ?");
}

// Types a price in the grid's price column, as the user does.
void saisirPrix(TFicheTarifListe &fiche, int rangee, const QString &texte)
{
    SaisirDansCellule(*fiche.ui->sgListe, rangee, 1, texte);
}
} // namespace

class TestReconnexion : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        if (!CatalogueTemporaire::SurPostgreSQL())
            QSKIP("A SQLite file has no server to lose");
        utilisateur.reinitialiser();
    }
    void cleanup() { VERIFIER_UTILISATEUR(utilisateur); }

    void ecranDeTarification();
    void grilleDesTarifs_data();
    void grilleDesTarifs();
    void transactionApresCoupureTientLeVerrou();
    void ecritureCoupeeRepriseEnEntier();
    void lectureLigneALigneReprise();
    void lectureCoupeeEnCours();
    void validationCoupeeRejouee();
    void validationCoupeeSansReponse();
    void serveurInjoignable_data();
    void serveurInjoignable();
    void reglagesDeLaConnexion();

private:
    void choisirTarif(const QString &libelle)
    {
        utilisateur.piloterDialogue(QStringLiteral("TFicheTarifChoix"), [=](QDialog &d) {
            auto &choix = static_cast<TFicheTarifChoix &>(d);
            choix.ui->cbSansFiltrage->setChecked(true);
            QTableView &liste = *choix.ui->lvListe;
            const QModelIndexList trouvees = liste.model()->match(
                liste.model()->index(0, 0), Qt::DisplayRole, libelle, 1, Qt::MatchExactly);
            if (trouvees.isEmpty())
                return int(QDialog::Rejected);
            liste.selectionModel()->setCurrentIndex(
                trouvees.constFirst(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            choix.lvListeDblClick();
            return choix.result();
        });
    }

    UtilisateurScripte utilisateur;
};

// The pricing screen, its backend terminated before each of three actions: "Ajouter" adds the
// tariff chosen from a full list, "Actualiser les tarifs" reads the price changed meanwhile, and
// "Valider" writes the exchange file, with no message at all.
void TestReconnexion::ecranDeTarification()
{
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    AutrePoste serveur(c.parametres());
    const QString fichier = ecrireDevis(
        c.dossier(), poseDevisXml(QStringLiteral("1"), QStringLiteral("Pose en rénovation"),
                                  QStringLiteral("<livraison choix=\"0\" prix=\"45\"/>"), 2,
                                  QStringLiteral("10")) +
                         QStringLiteral("<menuiseries>") +
                         menuiserie(QStringLiteral("Fenêtre"), SansCode, QString(),
                                    QStringLiteral("<pose id=\"1\" libelle=\"Pose en rénovation\" "
                                                   "code_export=\"RENO\"><tva type_tva=\"3\" "
                                                   "libelle=\"TVA 20 %\" valeur=\"20\"/></pose>")) +
                         QStringLiteral("</menuiseries>"));
    remplirTva(c.dm);
    TFicheModeNormal fiche(c.dm);
    fiche.SetFichierRecuperation(fichier);
    fiche.FormActivate();

    couper(serveur, c.dm);
    choisirTarif(QStringLiteral("Fenêtre 2 vantaux"));
    QTest::mouseClick(fiche.ui->btnAjouter, Qt::LeftButton);
    QCOMPARE(fiche.Menuiseries()[0].tarifs().Count(), 1);
    // "Pose en rénovation", "Fenêtre 2 vantaux": the demo's general price, 185,00.
    QCOMPARE(fiche.Menuiseries()[0].tarifs()[0].prix(), 185.0);
    QVERIFY(utilisateur.prendreErreurs().isEmpty());

    const QString idTarif = fiche.Menuiseries()[0].tarifs()[0].id();
    serveur.executer(QStringLiteral("UPDATE Tarif SET Prix = 190.5 WHERE IdTarif = ") + idTarif);
    couper(serveur, c.dm);
    // Its differences listed, then applied.
    utilisateur.piloterDialogue(QStringLiteral("TFicheActualisationTarifs"),
                                [](QDialog &) { return int(QDialog::Accepted); });
    QTest::mouseClick(fiche.ui->btnActualiser, Qt::LeftButton);
    QCOMPARE(fiche.Menuiseries()[0].tarifs()[0].prix(), 190.5);
    QVERIFY(utilisateur.prendreErreurs().isEmpty());

    couper(serveur, c.dm);
    QSignalSpy validee(&fiche, &QDialog::accepted);
    // The check before writing reads the catalogue first; the line has no installer.
    utilisateur.piloterDialogue(QStringLiteral("TFicheVerificationDevis"),
                                [](QDialog &) { return int(QDialog::Accepted); });
    QTest::mouseClick(fiche.ui->btnValider, Qt::LeftButton);
    QCOMPARE(validee.count(), 1);
    TPoseLivraison pose;
    TQuincailleries globales(20);
    TMenuiseries relues;
    TLectureEchange lecture;
    LireFichierEchange(fichier, c.dossier() + QStringLiteral("relu"), pose, globales, relues,
                       lecture);
    QVERIFY(lecture.complete);
    QCOMPARE(relues.Count(), 1);
    QCOMPARE(relues[0].tarifs().Count(), 1);
    QCOMPARE(relues[0].tarifs()[0].id(), idTarif);
    QCOMPARE(relues[0].tarifs()[0].prix(), 190.5);
    QVERIFY(utilisateur.prendreErreurs().isEmpty());
    QVERIFY(utilisateur.prendreMessages().isEmpty());
}

void TestReconnexion::grilleDesTarifs_data()
{
    QTest::addColumn<QString>("fermeture");
    QTest::newRow("Fermer") << QStringLiteral("Fermer");
    QTest::newRow("Échap") << QStringLiteral("Échap");
    QTest::newRow("case de fermeture") << QStringLiteral("case");
}

// The tariff grid, its backend terminated while the user types: "Valider" saves, and each way of
// closing saves what was typed on the user's Oui and closes the window, without any error.
void TestReconnexion::grilleDesTarifs()
{
    QFETCH(QString, fermeture);
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    AutrePoste serveur(c.parametres());
    auto fiche = std::make_unique<TFicheTarifListe>(c.dm);
    fiche->show();
    // The general price of a row's category, for the installation type shown.
    const QString pose = CodeSelectionne(fiche->ui->cmbPose, fiche->ui->cmbPose->currentIndex());
    QStringList categories;
    for (int rangee = 0; rangee < 2; ++rangee)
        categories << fiche->ui->sgListe->model()
                          ->index(rangee, 0)
                          .data(TModeleListe::RoleCode)
                          .toString();
    auto prixDe = [&](int rangee) {
        return serveur.valeur(QStringLiteral("SELECT Prix FROM Tarif WHERE IdPose = %1 AND "
                                             "IdPoseur = 0 AND IdCategorie = %2")
                                  .arg(pose, categories.at(rangee)));
    };

    saisirPrix(*fiche, 0, QStringLiteral("111,5"));
    couper(serveur, c.dm);
    QTest::mouseClick(fiche->ui->btnValider, Qt::LeftButton);
    QCOMPARE(prixDe(0), QStringLiteral("111,5"));
    QVERIFY(utilisateur.prendreErreurs().isEmpty());

    saisirPrix(*fiche, 1, QStringLiteral("222"));
    couper(serveur, c.dm);
    const QString attendu = prixDe(1); // read before: the grid's own connection is cut
    QVERIFY(attendu != QStringLiteral("222"));
    utilisateur.repondre(TReponse::Oui);
    if (fermeture == QStringLiteral("Fermer"))
        QTest::mouseClick(fiche->ui->btnFermer, Qt::LeftButton);
    else if (fermeture == QStringLiteral("Échap"))
        QTest::keyClick(fiche.get(), Qt::Key_Escape);
    else
        fiche->close();
    QVERIFY(!fiche->isVisible());
    QCOMPARE(fiche->result(), int(QDialog::Rejected));
    QCOMPARE(prixDe(1), QStringLiteral("222"));
    QCOMPARE(utilisateur.questionsPosees(),
             QStringList{QStringLiteral("Enregistrer les modifications des tarifs ?")});
    QVERIFY(utilisateur.prendreErreurs().isEmpty());
}

// A write begun on a connection the server dropped holds the catalogue's lock, as any other:
// another workstation cannot take it meanwhile.
void TestReconnexion::transactionApresCoupureTientLeVerrou()
{
    CatalogueTemporaire c;
    AutrePoste serveur(c.parametres());
    couper(serveur, c.dm);
    TTransaction transaction(c.dm.Orvane);
    // The lock's keys: "Orvn" and the catalogue's schema.
    QCOMPARE(serveur.valeur(QStringLiteral("SELECT pg_try_advisory_xact_lock(%1, hashtext('%2'))")
                                .arg(0x4F72766E)
                                .arg(c.parametres().schema)),
             QStringLiteral("false"));
    c.dm.qryExec.SetSQL(QStringLiteral("INSERT INTO Pose (Libelle) VALUES ('Après coupure')"));
    c.dm.qryExec.ExecSQL();
    transaction.Commit();
    QCOMPARE(serveur.valeur(QStringLiteral("SELECT count(*) FROM Pose")), QStringLiteral("1"));
}

// The connection is lost in the middle of a write: the server rolled back what was done, the
// write is begun again and run again from its start, and lands whole, once.
void TestReconnexion::ecritureCoupeeRepriseEnEntier()
{
    CatalogueTemporaire c;
    c.executer(QStringLiteral("INSERT INTO Pose (IdPose, Libelle) VALUES (1, 'Existante')"));
    AutrePoste serveur(c.parametres());
    // Asked before: a write's own reads must give the same when it runs again.
    const QString pid = processusServeur(c.dm);
    TRequete &q = c.dm.qryExec;
    TTransaction transaction(c.dm.Orvane);
    c.dm.qrySelect.SetSQL(QStringLiteral("SELECT count(*) FROM Pose"));
    c.dm.qrySelect.Open();
    QCOMPARE(c.dm.qrySelect.FieldAsInteger(0), 1);
    c.dm.qrySelect.Close();
    q.SetSQL(QStringLiteral("INSERT INTO Pose (Libelle) VALUES (:Libelle)"));
    q.SetParamText(QStringLiteral("Libelle"), QStringLiteral("Première"));
    q.ExecSQL();
    q.SetSQL(QStringLiteral("UPDATE Pose SET CodeExport = 'X' WHERE IdPose = 1"));
    QCOMPARE(q.ExecSQL(), 1);
    couper(serveur, pid);
    q.SetSQL(QStringLiteral("INSERT INTO Pose (Libelle) VALUES (:Libelle)"));
    q.SetParamText(QStringLiteral("Libelle"), QStringLiteral("Seconde"));
    q.ExecSQL();
    transaction.Commit();
    AutrePoste lecteur(c.parametres());
    lecteur.dm.qrySelect.SetSQL(
        QStringLiteral("SELECT Libelle, CodeExport FROM Pose ORDER BY Libelle"));
    lecteur.dm.qrySelect.Open();
    QStringList lignes;
    for (; !lecteur.dm.qrySelect.Eof(); lecteur.dm.qrySelect.Next())
        lignes << lecteur.dm.qrySelect.FieldAsString(0) + u'|' +
                      lecteur.dm.qrySelect.FieldAsString(1);
    QCOMPARE(lignes, (QStringList{QStringLiteral("Existante|X"), QStringLiteral("Première|"),
                                  QStringLiteral("Seconde|")}));
}

// A long list read row by row, its backend terminated before: each article once. Inside a write,
// the rows so read weigh in the check of the write run again as rows read whole do: the write
// commits after a cut.
void TestReconnexion::lectureLigneALigneReprise()
{
    CatalogueTemporaire c;
    for (const char *libelle : {"Vis", "Équerre", "Cheville"})
        c.executer(QStringLiteral("INSERT INTO Quincaillerie (CodeExport, Libelle, TarifVente, "
                                  "TarifAchat, NbPieces, NbPiecesML, Secable) VALUES ('C', '%1', "
                                  "1, 1, 1, 0, 0)")
                       .arg(QString::fromUtf8(libelle)));
    AutrePoste serveur(c.parametres());
    couper(serveur, c.dm);
    QStringList libelles;
    for (const TLigneListe &ligne : LignesQuincailleries(c.dm))
        libelles << ligne.cellules.at(1);
    // Every row once (the list orders them itself).
    libelles.sort();
    QCOMPARE(libelles, (QStringList{QStringLiteral("Cheville"), QStringLiteral("Vis"),
                                    QStringLiteral("Équerre")}));

    const QString pid = processusServeur(c.dm);
    TTransaction transaction(c.dm.Orvane);
    int lues = 0;
    TRequete &q = c.dm.qrySelect;
    q.SetSQL(QStringLiteral("SELECT IdQuincaillerie, Libelle FROM Quincaillerie"));
    q.Parcourir([&] { lues = 0; }, [&](const TRequete &) { ++lues; });
    QCOMPARE(lues, 3);
    c.dm.qryExec.SetSQL(QStringLiteral("UPDATE Quincaillerie SET TarifVente = 2"));
    QCOMPARE(c.dm.qryExec.ExecSQL(), 3);
    couper(serveur, pid);
    c.dm.qryExec.SetSQL(QStringLiteral("UPDATE Quincaillerie SET TarifAchat = 3"));
    QCOMPARE(c.dm.qryExec.ExecSQL(), 3);
    transaction.Commit();
    QCOMPARE(serveur.valeur(QStringLiteral(
                 "SELECT count(*) FROM Quincaillerie WHERE TarifVente = 2 AND TarifAchat = 3")),
             QStringLiteral("3"));
    QVERIFY(utilisateur.prendreErreurs().isEmpty());
}

// A long list whose backend ends while its rows are still coming in: it is read again from the
// start, each article once.
void TestReconnexion::lectureCoupeeEnCours()
{
    CatalogueTemporaire c;
    // 50,000 rows: more than the socket holds, so the server is still sending when it is cut.
    c.executer(QStringLiteral(
        "INSERT INTO Quincaillerie (CodeExport, Libelle, Libelle2, TarifVente, TarifAchat, "
        "NbPieces, NbPiecesML, Secable) SELECT 'C' || i, 'Article numéro ' || i, 'Boîte', i, i, "
        "1, 0, 0 FROM generate_series(1, 50000) AS i"));
    AutrePoste serveur(c.parametres());
    const QString pid = processusServeur(c.dm);
    int debuts = 0;
    int coupures = 0;
    QSet<qint64> vus;
    int lues = 0;
    TRequete &q = c.dm.qrySelect;
    q.SetSQL(QStringLiteral("SELECT IdQuincaillerie, Libelle FROM Quincaillerie"));
    q.Parcourir(
        [&] {
            ++debuts;
            vus.clear();
            lues = 0;
        },
        [&](const TRequete &r) {
            vus.insert(r.FieldAsInteger(0));
            if (++lues == 10 && coupures++ == 0)
                couper(serveur, pid);
        });
    QCOMPARE(debuts, 2);
    QCOMPARE(lues, 50000);
    QCOMPARE(vus.size(), 50000);
    QVERIFY(utilisateur.prendreErreurs().isEmpty());
}

namespace {
// Makes the server end the backend of the next COMMIT that writes a row of Pose, once: a
// connection lost while it commits.
void couperLaProchaineValidation(AutrePoste &serveur, const QString &role = QString())
{
    for (const char *sql :
         {"CREATE SEQUENCE coupure",
          "CREATE FUNCTION couper() RETURNS trigger AS $$ BEGIN IF nextval('coupure') = 1 THEN "
          "PERFORM pg_terminate_backend(pg_backend_pid()); PERFORM pg_sleep(5); END IF; RETURN "
          "NULL; END $$ LANGUAGE plpgsql",
          "CREATE CONSTRAINT TRIGGER coupure AFTER INSERT ON Pose DEFERRABLE INITIALLY DEFERRED "
          "FOR EACH ROW EXECUTE FUNCTION couper()"})
        serveur.executer(QString::fromLatin1(sql));
    if (!role.isEmpty())
        serveur.executer(QStringLiteral("GRANT ALL ON SEQUENCE coupure TO ") + role);
}
} // namespace

// The connection is lost during the COMMIT: the server tells that the write was not committed,
// and it is run again, once; the user is told nothing.
void TestReconnexion::validationCoupeeRejouee()
{
    CatalogueTemporaire c;
    AutrePoste serveur(c.parametres());
    couperLaProchaineValidation(serveur);
    TTransaction transaction(c.dm.Orvane);
    c.dm.qryExec.SetSQL(QStringLiteral("INSERT INTO Pose (Libelle) VALUES ('Validée')"));
    c.dm.qryExec.ExecSQL();
    transaction.Commit();
    QCOMPARE(serveur.valeur(QStringLiteral("SELECT count(*) FROM Pose")), QStringLiteral("1"));
    QCOMPARE(serveur.valeur(QStringLiteral("SELECT last_value FROM coupure")), QStringLiteral("2"));
}

// The connection is lost during the COMMIT and the server cannot be reached again: the user is
// told that the change may or may not have been saved, never that nothing was changed.
void TestReconnexion::validationCoupeeSansReponse()
{
    CatalogueTemporaire c;
    AutrePoste serveur(c.parametres());
    RoleDuPoste role(serveur, c.parametres());
    couperLaProchaineValidation(serveur,
                                QStringLiteral("poste_%1").arg(QCoreApplication::applicationPid()));
    TDMPose poste;
    poste.Orvane.SetParametres(role.parametres());
    poste.Orvane.Open();
    role.autoriser(false); // the open connection stays; no new one is allowed
    utilisateur.repondre(false);
    TTransaction transaction(poste.Orvane);
    poste.qryExec.SetSQL(QStringLiteral("INSERT INTO Pose (Libelle) VALUES ('Incertaine')"));
    poste.qryExec.ExecSQL();
    try {
        transaction.Commit();
        QFAIL("une validation à l'issue inconnue a été donnée pour faite");
    } catch (const EIssueIncertaine &erreur) {
        QVERIFY2(erreur.message().contains(QStringLiteral("a peut-être été enregistrée")),
                 qPrintable(erreur.message()));
        QVERIFY(!erreur.message().contains(QStringLiteral("rien n'a été modifié")));
    }
    QCOMPARE(utilisateur.questionsPosees(), QStringList{question(role.parametres())});
}

void TestReconnexion::serveurInjoignable_data()
{
    QTest::addColumn<QList<bool>>("reponses");
    QTest::newRow("Non") << QList<bool>{false};
    QTest::newRow("Oui, le serveur revenu") << QList<bool>{true};
    QTest::newRow("Oui, Oui, puis Non") << QList<bool>{true, true, false};
}

// The server cannot be reached after the connection was lost: the user is asked in French
// whether to try again; Oui tries again, and goes on once the server answers; Non gives up with
// a message of the program's own. Never an empty box, never the engine's text alone.
void TestReconnexion::serveurInjoignable()
{
    QFETCH(QList<bool>, reponses);
    CatalogueTemporaire c(CatalogueTemporaire::Demo);
    AutrePoste serveur(c.parametres());
    RoleDuPoste role(serveur, c.parametres());
    TDMPose poste;
    poste.Orvane.SetParametres(role.parametres());
    poste.Orvane.Open();
    role.autoriser(false);
    couper(serveur, poste);
    const bool revient = reponses.constLast();
    int posees = 0;
    for (const bool oui : reponses)
        utilisateur.repondre(oui);
    UtilisateurPendantQuestion pendant(utilisateur, [&] {
        // The server comes back while the last question is up, when it is answered Oui.
        if (++posees == reponses.size() && revient)
            role.autoriser(true);
    });
    try {
        poste.qrySelect.SetSQL(QStringLiteral("SELECT count(*) FROM Tarif"));
        poste.qrySelect.Open();
        QVERIFY(revient);
        QVERIFY(poste.qrySelect.FieldAsInteger(0) > 0);
        poste.qrySelect.Close();
    } catch (const EServeurInjoignable &erreur) {
        QVERIFY(!revient);
        QCOMPARE(erreur.message(), QStringLiteral("Le serveur du catalogue ne répond pas (") +
                                       role.parametres().hote +
                                       QStringLiteral(":5432) : l'opération est abandonnée."));
    }
    QCOMPARE(utilisateur.questionsPosees(),
             QStringList(reponses.size(), question(role.parametres())));
    role.autoriser(true);
}

// The module's connections bound their waits: a workstation asleep inside a write releases the
// lock within a minute; lock waits end after 10 s; the server's administrator sees the program's
// name.
void TestReconnexion::reglagesDeLaConnexion()
{
    CatalogueTemporaire c;
    auto reglage = [&c](const char *nom) {
        return c.valeur(QStringLiteral("SELECT current_setting('%1')").arg(QLatin1String(nom)));
    };
    QCOMPARE(reglage("idle_in_transaction_session_timeout"), QStringLiteral("1min"));
    QCOMPARE(reglage("lock_timeout"), QStringLiteral("10s"));
    QCOMPARE(reglage("application_name"), QStringLiteral("Orvane"));
}

ORVANE_TEST_MAIN(TestReconnexion)
#include "test_reconnexion.moc"
