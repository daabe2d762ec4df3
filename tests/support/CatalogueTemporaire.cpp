/*
 * Builds one throwaway catalogue per test, on SQLite or on a PostgreSQL schema, and gives tests
 * helpers to run statements on it and read results back. The constructor points the program's
 * folder at a temporary directory, prepares either a uniquely named schema on the test server or
 * the SQLite file in that folder, creates the catalogue and opens dm on it. The destructor closes
 * dm, drops the schema and gives the previous folder back. Statements go through dm's connection,
 * except in lignesAilleurs, which opens a data module of its own. On PostgreSQL, each INSERT is
 * followed by a reset of the identity sequences, and refusals are triggers named after their
 * table.
 */
#include "CatalogueTemporaire.h"

#include "catalogue/SchemaCatalogue.h"
#include "platform/DossierProgramme.h"
#include "platform/Erreurs.h"

#include <QCoreApplication>

namespace {
// Parsed anew on each call, so the caller gets the server's parameters without the per-catalogue
// schema that the constructor sets only on m_parametres; the schema can therefore be created and
// dropped from outside it.
TParametresCatalogue serveurDeTest()
{
    return TParametresCatalogue::DepuisTexte(qEnvironmentVariable("ORVANE_TEST_POSTGRESQL"));
}

// A data module opened for this one statement, on a connection separate from the catalogue's own.
void executerSur(const TParametresCatalogue &parametres, const QString &sql)
{
    TDMPose dm;
    dm.Orvane.SetParametres(parametres);
    dm.Orvane.Open();
    dm.qryExec.SetSQL(sql);
    dm.qryExec.ExecSQL();
}

// Each row becomes its columns joined by "|", in FieldNames' order: a row (3, 'Pose') gives
// "3|Pose". A SELECT with no rows gives an empty list.
QStringList lignesDe(TConnexion &connexion, const QString &sql)
{
    TRequete requete(connexion);
    requete.SetSQL(sql);
    requete.Open();
    QStringList resultat;
    for (; !requete.Eof(); requete.Next()) {
        QStringList colonnes;
        for (const QString &colonne : requete.FieldNames())
            colonnes << requete.FieldAsString(colonne);
        resultat << colonnes.join(u'|');
    }
    return resultat;
}

// The tables whose key the engine gives, with that key.
const QStringList &tablesAIdentite()
{
    // Built once, on first call. Each table's key column is "Id" followed by the table name, which
    // recalerIdentites lowercases.
    static const QStringList tables{QStringLiteral("Categorie"),
                                    QStringLiteral("CategorieType"),
                                    QStringLiteral("CategorieContrainte"),
                                    QStringLiteral("Pose"),
                                    QStringLiteral("Poseur"),
                                    QStringLiteral("Tarif"),
                                    QStringLiteral("Quincaillerie")};
    return tables;
}
} // namespace

bool CatalogueTemporaire::SurPostgreSQL()
{
    return !qEnvironmentVariableIsEmpty("ORVANE_TEST_POSTGRESQL");
}

// PostgreSQL is used only when the caller leaves the engine to the run and ORVANE_TEST_POSTGRESQL
// is set; Moteur SQLite forces the file whatever the environment.
CatalogueTemporaire::CatalogueTemporaire(Contenu contenu, Moteur moteur)
    : m_postgresql(moteur == MoteurDuTest && SurPostgreSQL())
{
    if (!m_dossier.isValid())
        throw EFileError(QStringLiteral("Impossible de créer un dossier temporaire"));
    // Saved before the switch so that the destructor can restore it.
    m_dossierPrecedent = DossierProgramme();
    DefinirDossierProgramme(m_dossier.path());
    // Read after the switch, so the path lies inside the temporary folder.
    m_chemin = CheminCatalogue();
    if (m_postgresql) {
        // The counter together with the process id gives every catalogue of a run, and every
        // concurrent run, its own schema: process 4242's third catalogue uses essai_4242_3.
        static int numero = 0;
        m_parametres = serveurDeTest();
        m_parametres.schema =
            QStringLiteral("essai_%1_%2").arg(QCoreApplication::applicationPid()).arg(++numero);
        // Dropping first clears a schema left behind by an earlier process that had the same id.
        executerSur(serveurDeTest(), QStringLiteral("DROP SCHEMA IF EXISTS ") +
                                         m_parametres.schema + QStringLiteral(" CASCADE"));
        executerSur(serveurDeTest(), QStringLiteral("CREATE SCHEMA ") + m_parametres.schema);
    } else {
        m_parametres.fichier = m_chemin;
    }
    CreerCatalogue(m_parametres, contenu == Demo);
    dm.Orvane.SetParametres(m_parametres);
    dm.Orvane.Open();
}

CatalogueTemporaire::~CatalogueTemporaire()
{
    // Closed first, so that none of this catalogue's connections is open while its schema is
    // dropped.
    dm.Orvane.Close();
    if (m_postgresql) {
        try {
            // Failures are swallowed because a destructor that throws during stack unwinding ends
            // the program.
            executerSur(serveurDeTest(), QStringLiteral("DROP SCHEMA IF EXISTS ") +
                                             m_parametres.schema + QStringLiteral(" CASCADE"));
        } catch (const EPlatformError &) {
            // A schema left behind goes with the test server.
        }
    }
    // A catalogue made inside another one's life gives the folder back to it.
    if (DossierProgramme() == dossier())
        DefinirDossierProgramme(m_dossierPrecedent);
}

void CatalogueTemporaire::executer(const QString &sql)
{
    TRequete requete(dm.Orvane);
    requete.SetSQL(sql);
    requete.ExecSQL();
    // Only on PostgreSQL, whose sequences do not follow keys that are written explicitly; the test
    // is on the statement's first word, whatever its case.
    if (dm.Orvane.EstPostgreSQL() &&
        sql.trimmed().startsWith(QStringLiteral("INSERT"), Qt::CaseInsensitive))
        recalerIdentites();
}

// setval with is_called false makes the next generated key the value given: a largest key of 9
// gives 10 next, and an empty table gives 1. Names are lowercased to match PostgreSQL's folding of
// unquoted identifiers.
void CatalogueTemporaire::recalerIdentites()
{
    TRequete requete(dm.Orvane);
    for (const QString &table : tablesAIdentite()) {
        const QString cle = (QStringLiteral("Id") + table).toLower();
        requete.SetSQL(QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', '%2'), "
                                      "COALESCE(MAX(%2), 0) + 1, false) FROM %1")
                           .arg(table.toLower(), cle));
        // Open rather than ExecSQL, because the statement is a SELECT that returns setval's row.
        requete.Open();
    }
}

QString CatalogueTemporaire::valeur(const QString &sql)
{
    TRequete requete(dm.Orvane);
    requete.SetSQL(sql);
    requete.Open();
    // Returns an empty string when there is no row or no column.
    if (requete.Eof() || requete.FieldNames().isEmpty())
        return QString();
    return requete.FieldAsString(requete.FieldNames().first());
}

QStringList CatalogueTemporaire::lignes(const QString &sql)
{
    return lignesDe(dm.Orvane, sql);
}

QStringList CatalogueTemporaire::lignesAilleurs(const QString &sql) const
{
    // Built and opened for this one call, on the same parameters, so on PostgreSQL it works in the
    // same schema.
    TDMPose autre;
    autre.Orvane.SetParametres(m_parametres);
    autre.Orvane.Open();
    return lignesDe(autre.Orvane, sql);
}

void CatalogueTemporaire::refuser(const QString &operation, const QString &table,
                                  const QString &condition, const QString &message)
{
    // Single quotes are doubled so that the message can sit inside a SQL literal: l'erreur becomes
    // l''erreur.
    QString texte = message;
    texte.replace(u'\'', QStringLiteral("''"));
    // An empty condition becomes an always-true one, so every row is refused.
    const QString quand = condition.isEmpty() ? QStringLiteral("1 = 1") : condition;
    // The name comes from the table alone, so a table holds at most one refusal at a time;
    // accepter finds it again by the same name.
    const QString nom = QStringLiteral("refus_") + table.toLower();
    // SQLite: one trigger whose WHEN clause holds the condition and whose body aborts with the
    // message.
    if (!dm.Orvane.EstPostgreSQL()) {
        executer(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 WHEN %4 BEGIN SELECT "
                                "RAISE(ABORT, '%5'); END")
                     .arg(nom, operation, table, quand, texte));
        return;
    }
    // A row trigger lets the change go on by returning its row (OLD for a deletion).
    executer(QStringLiteral("CREATE FUNCTION %1() RETURNS trigger AS $$ BEGIN IF %2 THEN RAISE "
                            "EXCEPTION '%3'; END IF; RETURN COALESCE(NEW, OLD); END $$ LANGUAGE "
                            "plpgsql")
                 .arg(nom, quand, texte));
    // PostgreSQL needs the function above first; this row-level trigger calls it before every row
    // the operation touches.
    executer(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE FUNCTION %1()")
                 .arg(nom, operation, table));
}

void CatalogueTemporaire::accepter(const QString &table)
{
    const QString nom = QStringLiteral("refus_") + table.toLower();
    // PostgreSQL's DROP TRIGGER names its table, while SQLite's takes the trigger name alone.
    executer(QStringLiteral("DROP TRIGGER ") + nom +
             (dm.Orvane.EstPostgreSQL() ? QStringLiteral(" ON ") + table : QString()));
}

QString CheminExemple(const QString &nom)
{
    // ORVANE_EXAMPLES_DIR is a string literal, joined to "/" at compile time.
    return QStringLiteral(ORVANE_EXAMPLES_DIR "/") + nom;
}
