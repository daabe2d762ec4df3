/*
 * Works out from the command line which catalogue engines a benchmark runs on, and gives each
 * engine a new, empty catalogue. For PostgreSQL with no server given, it starts a throwaway server
 * through a shell script and stops it again. The constructor fills m_moteurs and m_adresse.
 * NouvelEmplacement uses m_dossier for SQLite and m_adresse for PostgreSQL. MesurerSurChacun goes
 * through the engines in order, passing one TBilan to each, and prints that table once at the end.
 */
#include "Moteurs.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QProcess>

#include <cstdio>

namespace {
int serveur(const char *action, const QString &dossier)
{
    // Blocks until the script ends and returns its exit code. QProcess::execute gives a negative
    // code when sh cannot be started or crashes, so any nonzero result counts as a failure.
    return QProcess::execute(QStringLiteral("sh"), {QStringLiteral(ORVANE_SERVEUR_PG_SCRIPT),
                                                    QString::fromLatin1(action), dossier});
}
} // namespace

void PreparerEnvironnement()
{
    // A platform the user chose is left alone. This must run before the application object is
    // built, since Qt reads the variable then.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

TMoteursBench::TMoteursBench(int argc, char **argv)
{
    bool sqlite = true;
    bool postgresql = true;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        // Any argument starting with "postgres" is taken as the server URI, and a later one
        // replaces an earlier one.
        if (argument == QStringLiteral("--sqlite"))
            postgresql = false;
        else if (argument == QStringLiteral("--postgresql"))
            sqlite = false;
        else if (argument.startsWith(QStringLiteral("postgres")))
            m_adresse = argument;
    }
    if (sqlite)
        m_moteurs.append(TMoteurCatalogue::SQLite);
    if (!postgresql)
        return;
    if (m_adresse.isEmpty()) {
        // The process id in the name keeps two runs at the same time from sharing a server folder.
        m_dossierServeur = QStringLiteral("/tmp/orvane-bench-pg-") +
                           QString::number(QCoreApplication::applicationPid());
        if (serveur("start", m_dossierServeur) != 0) {
            std::fprintf(stderr, "cannot start a PostgreSQL server: SQLite only\n");
            // Cleared so the destructor does not try to stop a server that never started.
            m_dossierServeur.clear();
            return;
        }
        // The host is a folder path, which PostgreSQL clients take as the directory of the
        // server's Unix socket.
        m_adresse = QStringLiteral("postgresql://orvane@/orvane?host=") + m_dossierServeur;
    }
    m_moteurs.append(TMoteurCatalogue::PostgreSQL);
}

TMoteursBench::~TMoteursBench()
{
    if (!m_dossierServeur.isEmpty())
        serveur("stop", m_dossierServeur);
}

const char *TMoteursBench::Nom(TMoteurCatalogue moteur)
{
    return moteur == TMoteurCatalogue::SQLite ? "SQLite" : "PostgreSQL";
}

TParametresCatalogue TMoteursBench::NouvelEmplacement(TMoteurCatalogue moteur, const QString &nom)
{
    if (moteur == TMoteurCatalogue::SQLite) {
        TParametresCatalogue parametres;
        parametres.fichier = m_dossier.filePath(nom + QStringLiteral(".abs"));
        // Removes a file left by a previous run, so the catalogue starts empty.
        QFile::remove(parametres.fichier);
        return parametres;
    }
    TParametresCatalogue parametres = TParametresCatalogue::DepuisTexte(m_adresse);
    {
        TDMPose dm;
        dm.Orvane.SetParametres(parametres);
        dm.Orvane.Open();
        // Raising the message level keeps the notices from DROP ... IF EXISTS and CASCADE out of
        // the benchmark's output.
        const QString instructions[] = {QStringLiteral("SET client_min_messages = warning"),
                                        QStringLiteral("DROP SCHEMA IF EXISTS ") + nom +
                                            QStringLiteral(" CASCADE"),
                                        QStringLiteral("CREATE SCHEMA ") + nom};
        for (const QString &sql : instructions) {
            dm.qryExec.SetSQL(sql);
            dm.qryExec.ExecSQL();
        }
    }
    parametres.schema = nom;
    return parametres;
}

void TMoteursBench::MesurerSurChacun(const QString &nom, const TMesure &mesurer)
{
    TBilan bilan;
    for (const TMoteurCatalogue moteur : m_moteurs) {
        std::printf("== %s\n", Nom(moteur));
        mesurer(NouvelEmplacement(moteur, nom), QString::fromLatin1(Nom(moteur)), bilan);
    }
    bilan.Afficher();
}
