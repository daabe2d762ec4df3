#pragma once

#include "platform/Erreurs.h"

#include <QHash>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QSqlQuery;
class TTva;

// Where the catalogue lives: the SQLite file beside the program (one workstation, the default),
// or a PostgreSQL database that several workstations share.
enum class TMoteurCatalogue { SQLite, PostgreSQL };

struct TParametresCatalogue {
    TMoteurCatalogue moteur = TMoteurCatalogue::SQLite;
    QString fichier; // SQLite
    // SQLite: WAL instead of the rollback journal, which an administrator turns on for a file that
    // only this computer's programs ever open (never on a network share, where it is ignored).
    bool journalWal = false;
    // SQLite: opened read-only, the file never changed, its journal mode included (a copy's
    // source). A file the user may not write is opened so whatever this says.
    bool lectureSeule = false;
    // PostgreSQL: a libpq service of pg_service.conf, or a host (a name, or the folder of a
    // local Unix socket) with its port, and the database and user. The password normally comes
    // from the user's password file or the environment; one written in a URI is used, and never
    // shown.
    QString service;
    QString hote;
    int port = 5432;
    QString base;
    QString utilisateur;
    QString motDePasse;
    QString schema; // empty: the first schema of the user's search path that holds a catalogue
    // libpq's own settings an administrator may give (sslmode, sslrootcert, application_name,
    // connect_timeout, keepalives..., see OptionsAdmises), in the order given.
    QVector<QPair<QString, QString>> options;

    // The libpq settings accepted in a URI's query and in the module's settings file.
    static const QStringList &OptionsAdmises();

    // "postgresql://user@host:port/base", "postgresql://user@/base?host=/socket/folder" (as
    // libpq writes them; "service", "schema" and the settings of OptionsAdmises may be given in
    // the query too), or a SQLite file path. Raises EDatabaseError for a URI it cannot read,
    // without ever repeating its password.
    static TParametresCatalogue DepuisTexte(const QString &texte);
    // The file path, or the URI that DepuisTexte reads back (without the password).
    QString EnTexte() const;
    // How the user recognises the catalogue in a message: its file, or its database and server.
    QString Description() const;
    // The server as a message names it: "serveur:5432", a socket folder and its port, or the
    // service.
    QString Serveur() const;
    // Adds a libpq setting; raises EDatabaseError for one not admitted, or a value that libpq
    // could not be given whole (a ";", which Qt takes for a separator).
    void AjouterOption(const QString &cle, const QString &valeur);
    // libpq's settings for this connection, each value quoted as libpq reads it: the bounds of
    // the connection's waits (connect_timeout, keepalives_*, tcp_user_timeout) and the name shown
    // to the server's administrator, unless given otherwise, then the service and the options.
    QString OptionsDeConnexion() const;
};

class QSqlError;

// Whether a file system type (statfs's f_type on Linux) is one of a network share, where SQLite's
// WAL cannot work: NFS, SMB, 9p... and every FUSE mount (sshfs, a desktop's GVfs share).
bool SystemeDeFichiersReseau(unsigned long type);

// The engine's own text of a failure, as the messages show it. PostgreSQL's carries its
// severity, the place in the server's code and the SQLSTATE, which mean nothing to a user: its
// message (with its detail, when it gives one) is kept.
QString TexteErreurMoteur(const QSqlError &erreur);

// The catalogue's server could not be reached again after the connection was lost, and the user
// would not try again.
class EServeurInjoignable : public EDatabaseError {
public:
    using EDatabaseError::EDatabaseError;
};

// The connection was lost while the server committed a change: it may have been saved or not.
// The screens read the catalogue again before going on.
class EIssueIncertaine : public EDatabaseError {
public:
    using EDatabaseError::EDatabaseError;
};

// "Le serveur du catalogue ne répond pas (serveur:5432). Réessayer ?"
QString QuestionServeurInjoignable(const QString &serveur);
// A write refused because the catalogue may only be read.
QString MessageLectureSeule(const QString &description);

// The catalogue connection, shared by every running instance of the program.
//
// A PostgreSQL connection that the server dropped (a restart, a terminated backend, a network
// cut) is opened again at the first statement that finds it lost, its statements prepared
// again, and the statement run again; a write in progress is begun again and its statements run
// again, provided every read gives what it gave the first time. A server that stays out of reach
// is asked about (QuestionServeurInjoignable); no question is ever asked while this connection
// holds a lock.
class TConnexion {
public:
    explicit TConnexion(QString nomConnexion);
    ~TConnexion();
    TConnexion(const TConnexion &) = delete;
    TConnexion &operator=(const TConnexion &) = delete;

    // A SQLite file.
    void SetDatabaseFileName(const QString &chemin);
    QString DatabaseFileName() const { return m_parametres.fichier; }
    void SetParametres(const TParametresCatalogue &parametres);
    const TParametresCatalogue &Parametres() const { return m_parametres; }
    TMoteurCatalogue Moteur() const { return m_parametres.moteur; }
    bool EstPostgreSQL() const { return m_parametres.moteur == TMoteurCatalogue::PostgreSQL; }
    // Raises EDatabaseError when the file is missing (it is never created here) or cannot be
    // opened as a catalogue, or when the server refuses the connection (with the server's text),
    // or when the schema named does not exist.
    void Open();
    void Close();
    bool GetConnected() const;
    // SQLite: the file may not be written by this user (or was opened for reading only).
    bool LectureSeule() const { return m_lectureSeule; }
    // PostgreSQL: the schema that holds the catalogue, as the server names it; "" on SQLite.
    const QString &Schema() const { return m_schema; }

    QSqlDatabase base() const;
    const QString &nom() const { return m_nom; }
    // SQLite: "delete" (the rollback journal) unless WAL was asked for a local file; "wal" then.
    // PostgreSQL: "".
    QString ModeJournal() const;
    // A table or column name as the engine must be given it in SQL text.
    QString Identifiant(const QString &nom) const;

    // A statement run outside the shared queries (catalogue look-ups, pragmas), its rows read
    // whole; values bind the "?" in order. Raises EDatabaseError.
    struct TResultat {
        QStringList colonnes;
        QVector<QVariant> valeurs; // row after row
        int lignesAffectees = 0;
        QVariant dernierId; // SQLite
        int nbLignes() const
        {
            return colonnes.isEmpty() ? 0 : int(valeurs.size() / colonnes.size());
        }
        QVariant valeur(int ligne, int colonne) const
        {
            return valeurs.value(ligne * colonnes.size() + colonne);
        }
    };
    TResultat Executer(const QString &sql, const QVariantList &valeurs = QVariantList());

private:
    void ouvrirSQLite();
    void ouvrirPostgreSQL();
    void reglerJournal(QSqlDatabase &db, const QString &chemin);
    void resoudreSchema(QSqlDatabase &db);
    void fermerBase();

    // What a failed statement met.
    enum class TPanne { Autre, ConnexionPerdue, VerrouOccupe, LectureSeule };
    TPanne diagnostiquer(const QSqlError &erreur);
    // Runs essai (an invalid error on success) until it succeeds: a lost connection is opened
    // again (and a write in progress begun again), a lock held elsewhere is waited for on the
    // user's word; any other failure raises EDatabaseError with the engine's text.
    template <typename Essai> void executerAvecReprise(Essai &&essai);
    // Opens the lost connection again, asking the user while the server cannot be reached.
    void reconnecter(bool enEcriture);
    // A write whose connection or lock was lost: begun again and its statements run again.
    void recommencerEcriture();
    // The write in progress rolled back so that nothing is held while the user is asked about
    // the lock, then begun again on his Oui.
    void attendreSansRienTenir();

    // The first column of the first row of a statement that may fail without consequence; none
    // when it fails (under a savepoint inside a transaction).
    std::optional<QVariant> valeurEventuelle(const QString &sql,
                                             const QVariantList &valeurs = QVariantList());

    // Transactions (TTransaction).
    enum class TModeTransaction { Ecriture, Lecture };
    void commencer(TModeTransaction mode);
    // BEGIN (and the lock), nothing being held yet.
    void executerAvecRepriseAuDebut(TModeTransaction mode);
    QSqlError essayerDeCommencer(TModeTransaction mode);
    void valider();
    void annuler();
    void annulerSurLeServeur();

    // The statements of the write in progress, so that it can be run again as it was.
    struct TEntree {
        QString sql; // as sent, with "?" for the values
        QVariantList valeurs;
        bool echec = false;
        bool lecture = false; // its empreinte is that of the rows read, else of the rows changed
        quint64 empreinte = 0;
    };
    void journaliser(const QString &sql, const QVariantList &valeurs, bool echec, bool lecture,
                     quint64 empreinte);
    // Runs the journal again: false when any statement gives another outcome than it gave.
    bool rejouer(QSqlError &erreur);

    // A statement with parameters, prepared once for its SQL text while the connection is open:
    // the screens run the same few texts again and again.
    struct TPreparee;
    // Prepares the text on its first use; an invalid pointer with the error when it cannot.
    std::shared_ptr<TPreparee> Preparee(const QString &sql, const QString &texteAPreparer,
                                        const QStringList &noms, QSqlError &erreur);
    std::shared_ptr<TPreparee> PrepareeExistante(const QString &sql) const;
    void OublierPreparee(const QString &sql);
    // Closing the connection, or changing the tables they read, ends them.
    void OublierPreparees();

    QString m_nom;
    QString m_nomSql; // unique in the process, so several data modules can coexist
    TParametresCatalogue m_parametres;
    bool m_lectureSeule = false;
    QString m_schema;
    int m_transactions = 0; // depth of the open TTransaction objects
    TModeTransaction m_mode = TModeTransaction::Ecriture;
    QVector<TEntree> m_journal;
    qint64 m_valeursJournal = 0;
    bool m_journalComplet = true;
    QVariant m_transactionServeur; // PostgreSQL: the write's transaction number, for its outcome
    bool m_reprise = false;        // a write being begun again
    bool m_ouverte = false;        // a transaction is open on the server
    QHash<QString, std::shared_ptr<TPreparee>> m_preparees;
    friend class TTransaction;
    friend class TRequete;
    friend class TTable;
};

// A parameter's name: the same name whatever the case it is written in.
struct TNomParametre {
    QString nom;
    friend bool operator==(const TNomParametre &a, const TNomParametre &b)
    {
        return a.nom.compare(b.nom, Qt::CaseInsensitive) == 0;
    }
    friend size_t qHash(const TNomParametre &nom, size_t graine) noexcept;
};

// One shared query: its whole SQL text is replaced for every use; named parameters (":Nom") are
// set by name; a SELECT is opened and walked, other statements executed. Engine failures raise
// EDatabaseError carrying the engine's text. A text with parameters is prepared once on the
// connection, whichever query runs it; one without is sent as it is.
class TRequete {
public:
    explicit TRequete(TConnexion &connexion);

    void SetSQL(const QString &sql); // closes the query and clears its parameters
    const QString &SQL() const { return m_sql; }

    // A text's NUL characters are dropped (PostgreSQL refuses them, SQLite keeps them).
    void SetParamText(const QString &nom, const QString &valeur);
    void SetParamInteger(const QString &nom, qint64 valeur);
    void SetParamFloat(const QString &nom, double valeur);
    void SetParamNull(const QString &nom);
    // A value as another query read it (copies between catalogues).
    void SetParam(const QString &nom, const QVariant &valeur);
    // A catalogue identifier given as text (from a list, or from the host's file): bound as the
    // integer it is, or NULL, which matches no row, when it is not a whole number. Every engine
    // then compares it with an integer column alike.
    void SetParamIdentifiant(const QString &nom, const QString &identifiant);
    void ClearParams();

    // SELECT: the whole result is read at once, so RecordCount() is known.
    void Open();
    void Close();
    bool Active() const { return m_actif; }
    bool Eof() const;
    void First();
    void Next();
    int RecordCount() const;

    // SELECT read one row at a time, none of the result kept: ligne is given the query on each
    // row (read through the Field accessors), after debut, which is called again whenever the
    // statement has to be run again (a connection lost meanwhile), so that the caller starts its
    // rows over. For the long lists, whose rows would otherwise be held twice. The query is
    // closed after. ligne runs no statement of its own on the connection: the rows come from the
    // server as they are read, and another statement would cut them short (an error).
    void Parcourir(const std::function<void()> &debut,
                   const std::function<void(const TRequete &)> &ligne);

    // Other statements; returns the number of rows affected, also kept for GetRowsAffected().
    int ExecSQL();
    int GetRowsAffected() const { return m_lignesAffectees; }
    // The key given to the row inserted by this query's last INSERT, on this connection only
    // (unaffected by what other instances insert meanwhile); 0 before any insert.
    qint64 LastInsertId() const;

    // Columns of the current row by name, without regard to case, with conversion between kinds.
    // A NULL reads "", 0 and 0.0. An unknown column raises EDatabaseError.
    QString FieldAsString(const QString &colonne) const;
    qint64 FieldAsInteger(const QString &colonne) const;
    double FieldAsFloat(const QString &colonne) const;
    bool FieldIsNull(const QString &colonne) const;
    // The value as the engine gave it (NULL: an invalid QVariant).
    QVariant FieldValue(const QString &colonne) const;
    // The result's column names, in order.
    const QStringList &FieldNames() const { return m_colonnes; }
    // The position of a column in the result, for reading many rows by position; raises
    // EDatabaseError for an unknown column.
    int FieldIndex(const QString &colonne) const;
    QString FieldAsString(int index) const;
    qint64 FieldAsInteger(int index) const;
    double FieldAsFloat(int index) const;
    bool FieldIsNull(int index) const;
    const QVariant &FieldValue(int index) const { return valeur(index); }

private:
    const QVariant &valeur(int index) const;
    void definirParametre(const QString &nom, const QVariant &valeur);
    // Runs the statement and hands its result to lire before the engine lets it go.
    // lire gives an invalid error when it read what it wanted.
    template <typename Lire> void lancer(Lire &&lire);

    TConnexion &m_connexion;
    QString m_sql;
    std::weak_ptr<TConnexion::TPreparee> m_preparee; // m_sql's, while the connection keeps it
    // Every name ever set keeps its place; ClearParams sets them back to NULL.
    QHash<TNomParametre, QVariant> m_parametres;
    QStringList m_colonnes;
    mutable QHash<QString, int> m_indexColonnes; // the names asked for, as they were asked
    QVector<QVariant> m_valeurs;                 // row after row
    int m_nbLignes = 0;
    int m_courante = 0;
    bool m_actif = false;
    int m_lignesAffectees = 0;
    mutable qint64 m_dernierId = 0;
    mutable bool m_idAConnaitre = false; // PostgreSQL: an insert whose key is not read yet
    bool m_lecture = false;              // the last statement read rows
    bool m_flux = false;                 // rows read as the server sends them (Parcourir)
    quint64 m_empreinte = 0;             // what it gave, for a write run again
};

// Runs a statement over a list of values in lots, reading the rows of each lot with lire. sql
// holds "%1" where the list of parameters goes (":l0, :l1, ..."), as in "WHERE IdTarif IN (%1)";
// the last lot is padded with NULL, which matches nothing, so the few texts run are each prepared
// once. autresParametres sets the statement's other parameters. The query is closed after.
void ParcourirParLots(TRequete &requete, const QString &sql, const QVector<QVariant> &valeurs,
                      const std::function<void(TRequete &)> &autresParametres,
                      const std::function<void(const TRequete &)> &lire);

// A table object: existence, columns, adding columns, last auto-increment value.
class TTable {
public:
    explicit TTable(TConnexion &connexion, QString nomTable = QString());

    void SetTableName(const QString &nom);
    const QString &TableName() const { return m_nom; }
    bool GetTableExists() const;
    // Through QtSql's own catalogue functions, on either engine; names without regard to case.
    // Loads the column names; raises EDatabaseError when the table does not exist.
    void Open();
    void Close(); // the loaded column names stay known
    int RecordCount() const;
    // Column lookup among the loaded definitions, without regard to case.
    bool FindField(const QString &colonne) const;
    // The loaded column names, in the table's order (lower case on PostgreSQL).
    const QStringList &FieldNames() const { return m_colonnes; }
    // Adds a column to the stored table, keeping its rows (type as SQL writes it, e.g.
    // "VARCHAR(14)").
    void AddField(const QString &colonne, const QString &type);
    // Adds several columns at once: all of them or, on failure, none.
    void AddFields(const QVector<QPair<QString, QString>> &colonnes);
    // The last value given to the table's auto-increment key (Id + the table's name); 0 when
    // none was given. On PostgreSQL, the last one this connection was given.
    qint64 LastAutoincValue() const;

private:
    void chargerColonnes();

    TConnexion &m_connexion;
    QString m_nom;
    QStringList m_colonnes;
};

// The host's VAT rates, in memory, filled once per start. Insert places the new record before
// the current one (the one inserted just before), so rates end up in reverse insertion order.
class TRxTva {
public:
    struct Enregistrement {
        int TypeTva = -1;
        QString Libelle; // at most 30 characters are kept
        double Valeur = 0;
    };

    void Insert(int typeTva, const QString &libelle, double valeur);
    void Clear();
    int RecordCount() const { return int(m_enregistrements.size()); }
    // Records in record order, first to last.
    const QVector<Enregistrement> &Enregistrements() const { return m_enregistrements; }

private:
    QVector<Enregistrement> m_enregistrements;
    int m_courant = -1;
};

// A write that must be all-or-nothing, rolled back on destruction unless Commit() was called.
// It takes the catalogue's write lock at once, so writers run one after the other and a
// read-then-write sees what the previous writer wrote: SQLite's BEGIN IMMEDIATE; on PostgreSQL a
// transaction holding the advisory lock of this catalogue (its database and schema). Readers are
// never blocked. A transaction opened inside another one is a savepoint of it. When another
// instance keeps the lock longer than the engine waits (10 s), or a COMMIT waits that long for
// another instance's reading, the write is rolled back, the user is asked whether to wait again
// (catalogue/AttenteVerrou.h), and on his Oui the whole write is run again; his No raises
// EDatabaseError with a message of the program's own. A refused BEGIN or COMMIT always raises;
// a COMMIT whose outcome cannot be known raises EIssueIncertaine.
//
// Lecture: a read-only snapshot instead, which takes no lock (SQLite: a deferred transaction;
// PostgreSQL: REPEATABLE READ READ ONLY): what a copy reads of its source.
class TTransaction {
public:
    enum Mode { Ecriture, Lecture };
    explicit TTransaction(TConnexion &connexion, Mode mode = Ecriture);
    ~TTransaction();
    TTransaction(const TTransaction &) = delete;
    TTransaction &operator=(const TTransaction &) = delete;
    void Commit();

private:
    TConnexion &m_connexion;
    QString m_savepoint; // empty for the outermost transaction
    bool m_terminee = false;
};

// The data module: the catalogue connection, the shared queries through which every screen
// talks to the catalogue, and the host's VAT rates. One instance lives for the whole run and is
// handed to every window.
class TDMPose {
public:
    TDMPose();
    ~TDMPose();
    TDMPose(const TDMPose &) = delete;
    TDMPose &operator=(const TDMPose &) = delete;

    // Brings an older catalogue up to the current schema; reports its own failures in message
    // boxes (ShowMessage) and goes on.
    void RestructureBase();

    // VAT look-ups in rxTva, in record order, the last matching record winning.
    void RemplirComboTva(QComboBox *combo) const; // defined with the widget helpers
    std::unique_ptr<TTva> TrouverTva(int typeTva) const;
    double ValeurTva(int typeTva) const;

    TConnexion Orvane;
    TRequete qrySelect;
    TRequete qrySousSelect;
    TRequete qryDelete;
    TRequete qryExec;
    TRequete qryComparaison;
    TTable tblCategorie;
    TRxTva rxTva;
};
