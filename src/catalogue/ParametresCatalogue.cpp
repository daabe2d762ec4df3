/*
 * Turns the settings file's Catalogue section into connection parameters. An empty or SQLITE
 * engine gives the SQLite file with an optional journal mode. POSTGRESQL gives its naming keys and
 * the accepted libpq options. Any engine, journal or option value it does not know raises.
 */
#include "catalogue/ParametresCatalogue.h"

#include "platform/Erreurs.h"
#include "platform/FichierIni.h"

TParametresCatalogue LireParametresCatalogue(const QString &fichierParametres,
                                             const QString &fichierSQLite)
{
    TParametresCatalogue parametres;
    parametres.fichier = fichierSQLite;
    const TIniFile ini(fichierParametres);
    const QString section = QStringLiteral("Catalogue");
    // Moteur is trimmed and compared without regard to case, so " sqlite " counts as SQLITE.
    const QString moteur = ini.ReadString(section, QStringLiteral("Moteur"), QString()).trimmed();
    if (moteur.isEmpty() || moteur.compare(QStringLiteral("SQLITE"), Qt::CaseInsensitive) == 0) {
        const QString journal =
            ini.ReadString(section, QStringLiteral("Journal"), QString()).trimmed();
        // Only WAL sets journalWal; an empty Journal or DELETE leaves it as it was.
        if (journal.compare(QStringLiteral("WAL"), Qt::CaseInsensitive) == 0)
            parametres.journalWal = true;
        else if (!journal.isEmpty() &&
                 journal.compare(QStringLiteral("DELETE"), Qt::CaseInsensitive) != 0)
            throw EDatabaseError(QStringLiteral("Journal inconnu dans ") + fichierParametres +
                                 QStringLiteral(" : ") + journal +
                                 QStringLiteral(" (DELETE ou WAL)"));
        // For SQLite the PostgreSQL keys are never read, whatever they hold.
        return parametres;
    }
    if (moteur.compare(QStringLiteral("POSTGRESQL"), Qt::CaseInsensitive) != 0)
        throw EDatabaseError(QStringLiteral("Moteur de catalogue inconnu dans ") +
                             fichierParametres + QStringLiteral(" : ") + moteur +
                             QStringLiteral(" (SQLITE ou POSTGRESQL)"));
    parametres.moteur = TMoteurCatalogue::PostgreSQL;
    parametres.service = ini.ReadString(section, QStringLiteral("Service"), QString());
    parametres.hote = ini.ReadString(section, QStringLiteral("Hote"), QString());
    parametres.port = ini.ReadInteger(section, QStringLiteral("Port"), 5432);
    parametres.base = ini.ReadString(section, QStringLiteral("Base"), QString());
    parametres.utilisateur = ini.ReadString(section, QStringLiteral("Utilisateur"), QString());
    parametres.schema = ini.ReadString(section, QStringLiteral("Schema"), QString());
    // libpq's own settings, under libpq's names (sslmode, sslrootcert, application_name...).
    for (const QString &option : TParametresCatalogue::OptionsAdmises()) {
        // Only options present in the file reach AjouterOption, so an absent one is never given as
        // an empty value.
        if (!ini.ValueExists(section, option))
            continue;
        try {
            // AjouterOption's own message is raised again with the file's name appended, so the
            // user knows which file to correct.
            parametres.AjouterOption(option, ini.ReadString(section, option, QString()));
        } catch (const EDatabaseError &erreur) {
            throw EDatabaseError(erreur.message() + QStringLiteral(" (") + fichierParametres +
                                 u')');
        }
    }
    // Either key is enough on its own; Hote without Base or Service is not.
    if (parametres.service.isEmpty() && parametres.base.isEmpty())
        throw EDatabaseError(QStringLiteral("Le catalogue PostgreSQL de ") + fichierParametres +
                             QStringLiteral(" n'a ni Service ni Base"));
    return parametres;
}
