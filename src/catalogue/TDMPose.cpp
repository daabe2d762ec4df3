#include "catalogue/TDMPose.h"

#include "catalogue/AttenteVerrou.h"

#include "platform/Erreurs.h"
#include "platform/Nombres.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStorageInfo>
#include <QUrl>
#include <QUrlQuery>

#include <optional>

#ifdef Q_OS_LINUX
#include <sys/vfs.h>
#endif

QString TexteErreurMoteur(const QSqlError &erreur)
{
    const QString texte = erreur.databaseText().trimmed();
    if (texte.isEmpty())
        return erreur.text().trimmed();
    static const QRegularExpression gravite(QStringLiteral("^(ERROR|FATAL|PANIC|ERREUR):\\s+"));
    static const QRegularExpression etatSql(QStringLiteral("^\\([0-9A-Z]{5}\\)$"));
    QStringList gardees;
    const QStringList lignes = texte.split(u'\n');
    for (QString ligne : lignes) {
        ligne = ligne.trimmed();
        if (ligne.startsWith(QStringLiteral("CONTEXT:")) ||
            ligne.startsWith(QStringLiteral("LINE ")) || ligne.startsWith(u'^') ||
            etatSql.match(ligne).hasMatch() || ligne.isEmpty())
            continue;
        gardees << ligne.remove(gravite);
    }
    return gardees.isEmpty() ? texte : gardees.join(u'\n');
}

namespace {

QString identifiantSql(const QString &nom)
{
    QString echappe = nom;
    echappe.replace(u'"', QStringLiteral("\"\""));
    return u'"' + echappe + u'"';
}

// PostgreSQL's key for the catalogue's write lock ("Orvane" in ASCII): one writer at a time, as
// SQLite has it, whatever tables the writes touch.
constexpr qint64 VerrouEcritureCatalogue = 0x4F7276616E65;

// Runs one statement on the connection outside the shared queries (pragmas, transactions, the
// table object's catalogue look-ups); raises with the engine's text.
QSqlQuery executer(const QSqlDatabase &base, const QString &sql,
                   const QVariantList &valeurs = QVariantList())
{
    QSqlQuery requete(base);
    requete.setForwardOnly(true);
    // PostgreSQL prepares only queries and data changes: a statement without values (BEGIN,
    // SET, CREATE TABLE...) is sent as it is.
    if (valeurs.isEmpty()) {
        if (!requete.exec(sql))
            throw EDatabaseError(TexteErreurMoteur(requete.lastError()));
        return requete;
    }
    if (!requete.prepare(sql))
        throw EDatabaseError(TexteErreurMoteur(requete.lastError()));
    for (const QVariant &valeur : valeurs)
        requete.addBindValue(valeur);
    if (!requete.exec())
        throw EDatabaseError(TexteErreurMoteur(requete.lastError()));
    return requete;
}

// The first column of the first row of a PostgreSQL statement that may fail without
// consequence; none when it fails. A failed statement would abort the transaction around it, so
// it runs under a savepoint there.
std::optional<QVariant> valeurEventuelle(const QSqlDatabase &base, bool enTransaction,
                                         const QString &sql,
                                         const QVariantList &valeurs = QVariantList())
{
    const bool protege = enTransaction;
    if (protege)
        executer(base, QStringLiteral("SAVEPOINT orvane_essai"));
    QSqlQuery requete(base);
    requete.setForwardOnly(true);
    bool reussi = requete.prepare(sql);
    for (const QVariant &valeur : valeurs)
        requete.addBindValue(valeur);
    reussi = reussi && requete.exec() && requete.next();
    const QVariant valeur = reussi ? requete.value(0) : QVariant();
    requete.finish();
    if (protege)
        executer(base, reussi ? QStringLiteral("RELEASE orvane_essai")
                              : QStringLiteral("ROLLBACK TO orvane_essai"));
    if (!reussi)
        return std::nullopt;
    return valeur;
}

// WAL keeps its index in shared memory, which only processes of one host can share: a catalogue
// on a network share keeps the rollback journal.
bool surSystemeDeFichiersReseau(const QString &chemin)
{
#ifdef Q_OS_LINUX
    struct statfs infos;
    if (statfs(QFile::encodeName(chemin).constData(), &infos) == 0) {
        switch (static_cast<unsigned long>(infos.f_type)) {
        case 0x6969UL:     // NFS
        case 0x517BUL:     // SMB
        case 0xFF534D42UL: // CIFS
        case 0xFE534D42UL: // SMB2/3
        case 0x5346414FUL: // AFS
        case 0x73757245UL: // Coda
        case 0x01021997UL: // 9p
        case 0x00C36400UL: // Ceph
        case 0x0BD00BD0UL: // Lustre
            return true;
        default:
            return false;
        }
    }
#endif
    const QByteArray type = QStorageInfo(chemin).fileSystemType().toLower();
    return type.startsWith("nfs") || type.startsWith("smb") || type == "cifs" || type == "9p" ||
           type.startsWith("fuse.sshfs");
}

// Replaces every ":Nom" outside literals, quoted names and comments by a positional "?" and
// lists the names in order. Parameters are then matched by name without regard to case, and a
// name used twice is bound twice.
QString placerParametres(const QString &sql, QStringList &noms)
{
    QString resultat;
    resultat.reserve(sql.size());
    const int n = int(sql.size());
    int i = 0;
    auto lettre = [](QChar c) { return c.isLetter() || c == u'_'; };
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const QChar fin = c == u'[' ? QChar(u']') : c;
            int j = i + 1;
            while (j < n) {
                if (sql.at(j) == fin) {
                    if (fin != u']' && j + 1 < n && sql.at(j + 1) == fin) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            j = qMin(j + 1, n);
            resultat += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == u'-' && i + 1 < n && sql.at(i + 1) == u'-') {
            int j = int(sql.indexOf(u'\n', i));
            j = j < 0 ? n : j;
            resultat += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == u'/' && i + 1 < n && sql.at(i + 1) == u'*') {
            int j = int(sql.indexOf(QStringLiteral("*/"), i + 2));
            j = j < 0 ? n : j + 2;
            resultat += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == u':' && i + 1 < n && lettre(sql.at(i + 1))) {
            int j = i + 1;
            while (j < n && (lettre(sql.at(j)) || sql.at(j).isDigit()))
                ++j;
            noms.append(sql.mid(i + 1, j - i - 1));
            resultat += u'?';
            i = j;
        } else {
            resultat += c;
            ++i;
        }
    }
    return resultat;
}

QString enTexte(const QVariant &valeur)
{
    switch (valeur.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return FormatNombre(valeur.toDouble());
    case QMetaType::QByteArray:
        return QString::fromUtf8(valeur.toByteArray());
    default:
        return valeur.toString();
    }
}

// Statements that change tables: those prepared before them may read other columns.
bool changeLeSchema(const QString &sql)
{
    const QStringView debut = QStringView(sql).trimmed();
    for (const char *mot : {"CREATE", "ALTER", "DROP"})
        if (debut.startsWith(QLatin1String(mot), Qt::CaseInsensitive))
            return true;
    return false;
}

// A statement that only reads.
bool estSelect(const QString &sql)
{
    return QStringView(sql).trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive);
}

// "SELECT *" and "t.*" read a table's columns as they are when the statement runs: another
// instance may add columns between two runs (its restructuring), which a statement prepared
// before would not see (SQLite's driver then even reads past the row it made room for).
bool colonnesDesTables(const QString &sql)
{
    for (qsizetype i = sql.indexOf(u'*'); i >= 0; i = sql.indexOf(u'*', i + 1)) {
        qsizetype j = i - 1;
        while (j >= 0 && sql.at(j).isSpace())
            --j;
        if (j < 0 || sql.at(j) != u'(') // count(*) reads no column
            return true;
    }
    return false;
}

// Texts built with values pasted in would pile up: past this many, the connection starts again.
constexpr int NbPrepareesMax = 200;

QAtomicInt compteurConnexions;

// Results are read whole at once. SQLite's driver then does best walking them forward only;
// PostgreSQL's, forward only, gets every row as a result of its own from the server's library,
// which costs more than the whole result in one.
bool enAvantSeulement(const QSqlDatabase &base)
{
    return base.driverName() != QStringLiteral("QPSQL");
}
} // namespace

struct TConnexion::TPreparee {
    explicit TPreparee(const QSqlDatabase &base)
        : requete(base)
    {
        requete.setForwardOnly(enAvantSeulement(base));
    }
    QSqlQuery requete;
    QVector<TNomParametre> noms; // the parameters' names, one for each "?" in order
};

// ---------------------------------------------------------------------------------------------
// TConnexion

TParametresCatalogue TParametresCatalogue::DepuisTexte(const QString &texte)
{
    TParametresCatalogue parametres;
    if (!texte.startsWith(QStringLiteral("postgresql:"), Qt::CaseInsensitive) &&
        !texte.startsWith(QStringLiteral("postgres:"), Qt::CaseInsensitive)) {
        parametres.fichier = texte;
        return parametres;
    }
    const QUrl url(texte, QUrl::StrictMode);
    if (!url.isValid())
        throw EDatabaseError(QStringLiteral("Adresse de catalogue incorrecte : ") + texte);
    parametres.moteur = TMoteurCatalogue::PostgreSQL;
    parametres.utilisateur = url.userName(QUrl::FullyDecoded);
    parametres.hote = url.host(QUrl::FullyDecoded);
    parametres.port = url.port(5432);
    parametres.base = url.path(QUrl::FullyDecoded).mid(1);
    const QUrlQuery requete(url);
    for (const auto &[cle, valeur] : requete.queryItems(QUrl::FullyDecoded)) {
        if (cle == QStringLiteral("host"))
            parametres.hote = valeur;
        else if (cle == QStringLiteral("port"))
            parametres.port = valeur.toInt();
        else if (cle == QStringLiteral("user"))
            parametres.utilisateur = valeur;
        else if (cle == QStringLiteral("dbname"))
            parametres.base = valeur;
        else if (cle == QStringLiteral("service"))
            parametres.service = valeur;
        else if (cle == QStringLiteral("schema"))
            parametres.schema = valeur;
        else
            throw EDatabaseError(
                QStringLiteral("Paramètre inconnu dans l'adresse du catalogue : ") + cle);
    }
    return parametres;
}

QString TParametresCatalogue::EnTexte() const
{
    if (moteur == TMoteurCatalogue::SQLite)
        return fichier;
    QUrl url;
    url.setScheme(QStringLiteral("postgresql"));
    url.setUserName(utilisateur);
    QUrlQuery requete;
    // A socket folder is not a host name: it goes in the query, as libpq writes it.
    if (hote.startsWith(u'/'))
        requete.addQueryItem(QStringLiteral("host"), hote);
    else
        url.setHost(hote);
    if (!hote.isEmpty() && port != 5432)
        url.setPort(port);
    url.setPath(u'/' + base);
    if (!service.isEmpty())
        requete.addQueryItem(QStringLiteral("service"), service);
    if (!schema.isEmpty())
        requete.addQueryItem(QStringLiteral("schema"), schema);
    url.setQuery(requete);
    return url.toString(QUrl::FullyEncoded);
}

QString TParametresCatalogue::Description() const
{
    if (moteur == TMoteurCatalogue::SQLite)
        return fichier;
    if (!service.isEmpty())
        return QStringLiteral("service PostgreSQL ") + service;
    QString description = QStringLiteral("base PostgreSQL ") + base;
    if (!hote.isEmpty())
        description += QStringLiteral(" sur ") + hote;
    if (!schema.isEmpty())
        description += QStringLiteral(" (schéma ") + schema + u')';
    return description;
}

TConnexion::TConnexion(QString nomConnexion)
    : m_nom(std::move(nomConnexion))
{
    // Several data modules may live in one process (tests, tools): each has its own connection,
    // made on opening for the engine chosen by then.
    m_nomSql =
        m_nom + QStringLiteral("#") + QString::number(compteurConnexions.fetchAndAddOrdered(1));
}

TConnexion::~TConnexion()
{
    Close();
    if (QSqlDatabase::contains(m_nomSql))
        QSqlDatabase::removeDatabase(m_nomSql);
}

void TConnexion::SetDatabaseFileName(const QString &chemin)
{
    m_parametres = TParametresCatalogue();
    m_parametres.fichier = chemin;
}

void TConnexion::SetParametres(const TParametresCatalogue &parametres)
{
    m_parametres = parametres;
}

void TConnexion::Open()
{
    if (GetConnected())
        return;
    const QString pilote = EstPostgreSQL() ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE");
    if (QSqlDatabase::contains(m_nomSql) && base().driverName() != pilote)
        QSqlDatabase::removeDatabase(m_nomSql);
    if (!QSqlDatabase::contains(m_nomSql))
        QSqlDatabase::addDatabase(pilote, m_nomSql);
    if (!base().isValid())
        throw EDatabaseError(QStringLiteral("Le pilote de base de données ") + pilote +
                             QStringLiteral(" n'est pas installé"));
    if (EstPostgreSQL())
        ouvrirPostgreSQL();
    else
        ouvrirSQLite();
}

void TConnexion::ouvrirSQLite()
{
    const QString &fichier = m_parametres.fichier;
    const QFileInfo infos(fichier);
    if (fichier.isEmpty() || !infos.exists())
        throw EDatabaseError(QStringLiteral("Le fichier de la base de données n'existe pas : ") +
                             fichier);
    if (!infos.isFile())
        throw EDatabaseError(
            QStringLiteral("Le chemin de la base de données n'est pas un fichier : ") + fichier);

    QSqlDatabase db = base();
    // mode=rw: SQLite never creates the file, even if it vanished since the test above.
    db.setDatabaseName(QUrl::fromLocalFile(infos.absoluteFilePath()).toString(QUrl::FullyEncoded) +
                       QStringLiteral("?mode=rw"));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=10000"));
    if (!db.open()) {
        const QString texte = TexteErreurMoteur(db.lastError());
        throw EDatabaseError(QStringLiteral("Impossible d'ouvrir la base de données ") + fichier +
                             QStringLiteral(" : ") + texte);
    }
    try {
        // The first statement reads the header: a file that is not a catalogue fails here.
        executer(db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
        if (surSystemeDeFichiersReseau(infos.absoluteFilePath())) {
            executer(db, QStringLiteral("PRAGMA journal_mode=DELETE"));
        } else {
            // Changing the journal mode needs the file to itself; a busy file keeps its mode
            // (WAL is persistent, so it is set once for good).
            QSqlQuery mode(db);
            if (mode.exec(QStringLiteral("PRAGMA journal_mode=WAL")) && mode.next() &&
                mode.value(0).toString().compare(QStringLiteral("wal"), Qt::CaseInsensitive) == 0)
                executer(db, QStringLiteral("PRAGMA synchronous=NORMAL"));
        }
    } catch (const EDatabaseError &erreur) {
        db.close();
        throw EDatabaseError(QStringLiteral("Impossible d'ouvrir la base de données ") + fichier +
                             QStringLiteral(" : ") + erreur.message());
    }
}

void TConnexion::ouvrirPostgreSQL()
{
    const TParametresCatalogue &p = m_parametres;
    QSqlDatabase db = base();
    db.setHostName(p.hote);
    db.setPort(p.hote.isEmpty() && !p.service.isEmpty() ? -1 : p.port);
    db.setDatabaseName(p.base);
    db.setUserName(p.utilisateur);
    QStringList options{QStringLiteral("connect_timeout=10")};
    if (!p.service.isEmpty())
        options << QStringLiteral("service=") + p.service;
    db.setConnectOptions(options.join(u';'));
    if (!db.open())
        throw EDatabaseError(QStringLiteral("Impossible de se connecter au catalogue (") +
                             p.Description() + QStringLiteral(") : ") +
                             TexteErreurMoteur(db.lastError()));
    try {
        if (!p.schema.isEmpty())
            executer(db, QStringLiteral("SET search_path TO ") + identifiantSql(p.schema));
        // As long as SQLite waits for another instance's write lock.
        executer(db, QStringLiteral("SET lock_timeout = '10s'"));
    } catch (const EDatabaseError &erreur) {
        db.close();
        throw EDatabaseError(QStringLiteral("Impossible de se connecter au catalogue (") +
                             p.Description() + QStringLiteral(") : ") + erreur.message());
    }
}

void TConnexion::Close()
{
    OublierPreparees();
    if (!QSqlDatabase::contains(m_nomSql))
        return;
    QSqlDatabase db = base();
    if (db.isOpen())
        db.close();
}

bool TConnexion::GetConnected() const
{
    return QSqlDatabase::contains(m_nomSql) && base().isOpen();
}

QSqlDatabase TConnexion::base() const
{
    return QSqlDatabase::database(m_nomSql, false);
}

QString TConnexion::ModeJournal() const
{
    if (EstPostgreSQL())
        return QString();
    QSqlQuery requete = executer(base(), QStringLiteral("PRAGMA journal_mode"));
    return requete.next() ? requete.value(0).toString().toLower() : QString();
}

QString TConnexion::Identifiant(const QString &nom) const
{
    // PostgreSQL folds the unquoted names of the catalogue's statements to lower case.
    return identifiantSql(EstPostgreSQL() ? nom.toLower() : nom);
}

std::shared_ptr<TConnexion::TPreparee> TConnexion::PrepareeExistante(const QString &sql) const
{
    return m_preparees.value(sql);
}

std::shared_ptr<TConnexion::TPreparee>
TConnexion::Preparee(const QString &sql, const QString &texteAPreparer, const QStringList &noms)
{
    auto preparee = std::make_shared<TPreparee>(base());
    if (!preparee->requete.prepare(texteAPreparer))
        throw EDatabaseError(TexteErreurMoteur(preparee->requete.lastError()));
    for (const QString &nom : noms)
        preparee->noms.append({nom});
    // A statement that reads a table's columns as they are when it runs is prepared for one run.
    if (colonnesDesTables(sql))
        return preparee;
    if (m_preparees.size() >= NbPrepareesMax)
        OublierPreparees();
    m_preparees.insert(sql, preparee);
    return preparee;
}

void TConnexion::OublierPreparee(const QString &sql)
{
    m_preparees.remove(sql);
}

void TConnexion::OublierPreparees()
{
    m_preparees.clear();
}

// ---------------------------------------------------------------------------------------------
// TRequete

TRequete::TRequete(TConnexion &connexion)
    : m_connexion(connexion)
{}

void TRequete::SetSQL(const QString &sql)
{
    Close();
    ClearParams();
    if (sql != m_sql) {
        m_sql = sql;
        m_preparee.reset();
    }
}

void TRequete::SetParamText(const QString &nom, const QString &valeur)
{
    // A null QString would bind SQL NULL, and NULL LIKE '%' is false: a text is never NULL.
    definirParametre(nom, valeur.isNull() ? QStringLiteral("") : valeur);
}

void TRequete::SetParamInteger(const QString &nom, qint64 valeur)
{
    definirParametre(nom, QVariant(valeur));
}

void TRequete::SetParamFloat(const QString &nom, double valeur)
{
    definirParametre(nom, QVariant(valeur));
}

void TRequete::SetParamNull(const QString &nom)
{
    definirParametre(nom, QVariant());
}

void TRequete::SetParam(const QString &nom, const QVariant &valeur)
{
    definirParametre(nom, valeur);
}

void TRequete::SetParamIdentifiant(const QString &nom, const QString &identifiant)
{
    bool entier = false;
    const qint64 valeur = identifiant.trimmed().toLongLong(&entier);
    definirParametre(nom, entier ? QVariant(valeur) : QVariant());
}

size_t qHash(const TNomParametre &nom, size_t graine) noexcept
{
    // Names are made of letters, digits and underscores, each folded alone.
    size_t h = graine;
    for (const QChar c : nom.nom)
        h = h * 31 + QChar::toCaseFolded(c.unicode());
    return h;
}

void TRequete::ClearParams()
{
    // The names stay, so that setting them again, row after row, allocates nothing.
    for (QVariant &valeur : m_parametres)
        valeur = QVariant();
}

void TRequete::definirParametre(const QString &nom, const QVariant &valeur)
{
    m_parametres.insert(TNomParametre{nom}, valeur);
}

namespace {
// SQLite prepares "SELECT *" on the columns this connection saw last; when another instance has
// added one since, the engine prepares it again as it runs, and Qt's driver writes the longer row
// past the room it made. One read of the schema first brings the connection up to date, and,
// in a read of its own that lasts until the rows are read, nobody changes the tables meanwhile.
// Only for a SELECT: a write must never end in this read's COMMIT.
class TSchemaAJour {
public:
    TSchemaAJour(const QSqlDatabase &base, bool enTransaction)
        : m_base(base)
    {
        m_lecture = !enTransaction && m_base.transaction();
        QSqlQuery requete(m_base);
        if (!requete.exec(QStringLiteral("SELECT 1 FROM sqlite_master LIMIT 1"))) {
            const QString texte = TexteErreurMoteur(requete.lastError());
            fermer();
            throw EDatabaseError(texte);
        }
    }
    ~TSchemaAJour() { fermer(); }
    TSchemaAJour(const TSchemaAJour &) = delete;
    TSchemaAJour &operator=(const TSchemaAJour &) = delete;

private:
    void fermer()
    {
        if (m_lecture && !m_base.commit())
            m_base.rollback();
        m_lecture = false;
    }
    QSqlDatabase m_base;
    bool m_lecture = false;
};
} // namespace

template <typename Lire> void TRequete::lancer(Lire &&lire)
{
    std::optional<TSchemaAJour> schema;
    if (!m_connexion.EstPostgreSQL() && estSelect(m_sql) && colonnesDesTables(m_sql))
        schema.emplace(m_connexion.base(), m_connexion.m_transactions > 0);
    // The statement this query ran last, unless the connection let it go since.
    std::shared_ptr<TConnexion::TPreparee> preparee = m_preparee.lock();
    if (!preparee)
        preparee = m_connexion.PrepareeExistante(m_sql);
    if (!preparee) {
        QStringList noms;
        const QString texte = placerParametres(m_sql, noms);
        if (noms.isEmpty()) {
            // Sent as it is: PostgreSQL does not prepare CREATE, ALTER and the like.
            const QSqlDatabase base = m_connexion.base();
            QSqlQuery requete(base);
            requete.setForwardOnly(enAvantSeulement(base));
            if (!requete.exec(m_sql))
                throw EDatabaseError(TexteErreurMoteur(requete.lastError()));
            if (changeLeSchema(m_sql))
                m_connexion.OublierPreparees();
            lire(requete);
            return;
        }
        preparee = m_connexion.Preparee(m_sql, texte, noms);
    }
    m_preparee = preparee;
    QSqlQuery &requete = preparee->requete;
    // A parameter that was never set is NULL.
    for (int i = 0; i < preparee->noms.size(); ++i)
        requete.bindValue(i, m_parametres.value(preparee->noms.at(i)));
    if (!requete.exec()) {
        const QString texte = TexteErreurMoteur(requete.lastError());
        // Prepared afresh at its next use.
        m_connexion.OublierPreparee(m_sql);
        m_preparee.reset();
        throw EDatabaseError(texte);
    }
    // The statement stays prepared, but holds nothing of its result (nor, on SQLite, a lock).
    struct Fin {
        QSqlQuery &requete;
        ~Fin() { requete.finish(); }
    } fin{requete};
    lire(requete);
}

void TRequete::Open()
{
    Close();
    try {
        lancer([this](QSqlQuery &requete) {
            const QSqlRecord enregistrement = requete.record();
            const int nbColonnes = enregistrement.count();
            for (int i = 0; i < nbColonnes; ++i)
                m_colonnes.append(enregistrement.fieldName(i));
            if (requete.size() > 0)
                m_valeurs.reserve(requete.size() * nbColonnes);
            while (requete.next()) {
                // The drivers give a NULL as a null value of the column's type.
                for (int i = 0; i < nbColonnes; ++i) {
                    QVariant valeur = requete.value(i);
                    m_valeurs.append(valeur.isNull() ? QVariant() : std::move(valeur));
                }
                ++m_nbLignes;
            }
            if (requete.lastError().isValid())
                throw EDatabaseError(TexteErreurMoteur(requete.lastError()));
        });
    } catch (...) {
        Close();
        throw;
    }
    m_courante = 0;
    m_actif = true;
}

void TRequete::Close()
{
    m_colonnes.clear();
    m_indexColonnes.clear();
    m_valeurs = QVector<QVariant>(); // a large result's memory goes with it
    m_nbLignes = 0;
    m_courante = 0;
    m_actif = false;
}

bool TRequete::Eof() const
{
    return m_courante >= m_nbLignes;
}

void TRequete::First()
{
    m_courante = 0;
}

void TRequete::Next()
{
    if (!Eof())
        ++m_courante;
}

int TRequete::RecordCount() const
{
    return m_actif ? m_nbLignes : 0;
}

int TRequete::ExecSQL()
{
    Close();
    lancer([this](QSqlQuery &requete) {
        m_lignesAffectees = requete.numRowsAffected();
        if (m_connexion.EstPostgreSQL()) {
            // Asked for when wanted: most inserts (an import's thousands) never need it.
            m_idAConnaitre = QStringView(m_sql).trimmed().startsWith(QLatin1String("INSERT"),
                                                                     Qt::CaseInsensitive);
        } else {
            const QVariant id = requete.lastInsertId();
            if (id.isValid())
                m_dernierId = id.toLongLong();
        }
    });
    return m_lignesAffectees;
}

qint64 TRequete::LastInsertId() const
{
    if (m_idAConnaitre) {
        m_idAConnaitre = false;
        // The session's last identity value: what this connection inserted, whatever other
        // workstations insert meanwhile.
        if (const std::optional<QVariant> id =
                valeurEventuelle(m_connexion.base(), m_connexion.m_transactions > 0,
                                 QStringLiteral("SELECT lastval()")))
            m_dernierId = id->toLongLong();
    }
    return m_dernierId;
}

int TRequete::FieldIndex(const QString &colonne) const
{
    const auto connu = m_indexColonnes.constFind(colonne);
    if (connu != m_indexColonnes.constEnd())
        return *connu;
    for (int i = 0; i < m_colonnes.size(); ++i) {
        if (m_colonnes.at(i).compare(colonne, Qt::CaseInsensitive) == 0) {
            m_indexColonnes.insert(colonne, i);
            return i;
        }
    }
    throw EDatabaseError(QStringLiteral("Champ inconnu : ") + colonne);
}

const QVariant &TRequete::valeur(int index) const
{
    static const QVariant nul;
    if (index < 0 || index >= m_colonnes.size())
        throw EDatabaseError(QStringLiteral("Champ inconnu : ") + QString::number(index));
    if (Eof())
        return nul;
    return m_valeurs.at(m_courante * m_colonnes.size() + index);
}

QString TRequete::FieldAsString(const QString &colonne) const
{
    return FieldAsString(FieldIndex(colonne));
}

qint64 TRequete::FieldAsInteger(const QString &colonne) const
{
    return FieldAsInteger(FieldIndex(colonne));
}

double TRequete::FieldAsFloat(const QString &colonne) const
{
    return FieldAsFloat(FieldIndex(colonne));
}

QVariant TRequete::FieldValue(const QString &colonne) const
{
    return valeur(FieldIndex(colonne));
}

bool TRequete::FieldIsNull(const QString &colonne) const
{
    return FieldIsNull(FieldIndex(colonne));
}

QString TRequete::FieldAsString(int index) const
{
    return enTexte(valeur(index));
}

qint64 TRequete::FieldAsInteger(int index) const
{
    const QVariant &v = valeur(index);
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        return 0;
    case QMetaType::Double:
    case QMetaType::Float:
        return qRound64(v.toDouble());
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::ULongLong:
    case QMetaType::UInt:
    case QMetaType::Bool:
        return v.toLongLong();
    default:
        break;
    }
    const QString texte = enTexte(v).trimmed();
    if (texte.isEmpty())
        return 0;
    bool ok = false;
    const qint64 entier = texte.toLongLong(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'") + texte +
                            QStringLiteral("' n'est pas une valeur entière correcte"));
    return entier;
}

double TRequete::FieldAsFloat(int index) const
{
    const QVariant &v = valeur(index);
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        return 0;
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::ULongLong:
    case QMetaType::UInt:
    case QMetaType::Bool:
        return v.toDouble();
    default:
        break;
    }
    const QString texte = enTexte(v).trimmed();
    if (texte.isEmpty())
        return 0;
    // A number stored as text: SQL's own form, or the user's.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    double reel = c.toDouble(texte, &ok);
    if (!ok && !TryStrToFloat(texte, reel))
        throw EConvertError(QStringLiteral("'") + texte +
                            QStringLiteral("' n'est pas une valeur numérique correcte"));
    return reel;
}

bool TRequete::FieldIsNull(int index) const
{
    return !valeur(index).isValid();
}

void ParcourirParLots(TRequete &requete, const QString &sql, const QVector<QVariant> &valeurs,
                      const std::function<void(TRequete &)> &autresParametres,
                      const std::function<void(const TRequete &)> &lire)
{
    // A lot of the smallest size that holds what is left.
    constexpr int tailles[] = {1, 8, 32, 128, 512};
    for (int debut = 0; debut < valeurs.size();) {
        const int reste = int(valeurs.size()) - debut;
        int taille = tailles[std::size(tailles) - 1];
        for (const int t : tailles) {
            if (t >= reste) {
                taille = t;
                break;
            }
        }
        QStringList noms;
        for (int i = 0; i < taille; ++i)
            noms << QStringLiteral(":l") + QString::number(i);
        requete.SetSQL(sql.arg(noms.join(QStringLiteral(", "))));
        if (autresParametres)
            autresParametres(requete);
        for (int i = 0; i < taille; ++i)
            requete.SetParam(QStringLiteral("l") + QString::number(i),
                             i < reste ? valeurs.at(debut + i) : QVariant());
        requete.Open();
        for (; !requete.Eof(); requete.Next())
            lire(requete);
        requete.Close();
        requete.ClearParams();
        debut += taille;
    }
}

// ---------------------------------------------------------------------------------------------
// TTable

TTable::TTable(TConnexion &connexion, QString nomTable)
    : m_connexion(connexion)
    , m_nom(std::move(nomTable))
{}

void TTable::SetTableName(const QString &nom)
{
    m_colonnes.clear();
    m_nom = nom;
}

namespace {
// QPSQL names the tables of a schema other than "public" "schema.table".
QString nomSansSchema(const QString &nom, const QString &schema)
{
    if (!schema.isEmpty() && nom.startsWith(schema + u'.', Qt::CaseInsensitive))
        return nom.mid(schema.size() + 1);
    return nom.contains(u'.') ? QString() : nom;
}
} // namespace

QString TTable::nomComplet() const
{
    // The name QtSql knows the table by in the connection's schema.
    if (!m_connexion.EstPostgreSQL())
        return m_nom;
    // PostgreSQL folds the names the catalogue's tables were created with.
    const QString &schema = m_connexion.Parametres().schema;
    if (schema.isEmpty() || schema == QStringLiteral("public"))
        return m_nom.toLower();
    return schema + u'.' + m_nom.toLower();
}

bool TTable::GetTableExists() const
{
    const QSqlDatabase base = m_connexion.base();
    if (!base.isOpen())
        throw EDatabaseError(QStringLiteral("Le catalogue n'est pas ouvert"));
    const QString schema =
        m_connexion.EstPostgreSQL() ? m_connexion.Parametres().schema : QString();
    const QStringList tables = base.tables(QSql::Tables);
    for (const QString &table : tables) {
        if (nomSansSchema(table, schema).compare(m_nom, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void TTable::Open()
{
    if (!GetTableExists())
        throw EDatabaseError(QStringLiteral("La table n'existe pas : ") + m_nom);
    chargerColonnes();
}

void TTable::chargerColonnes()
{
    const QSqlRecord enregistrement = m_connexion.base().record(nomComplet());
    m_colonnes.clear();
    for (int i = 0; i < enregistrement.count(); ++i)
        m_colonnes.append(enregistrement.fieldName(i));
}

void TTable::Close()
{
    // The column definitions stay known after closing, as the restructuring expects.
}

int TTable::RecordCount() const
{
    QSqlQuery requete = executer(m_connexion.base(), QStringLiteral("SELECT count(*) FROM ") +
                                                         m_connexion.Identifiant(m_nom));
    return requete.next() ? requete.value(0).toInt() : 0;
}

bool TTable::FindField(const QString &colonne) const
{
    return m_colonnes.contains(colonne, Qt::CaseInsensitive);
}

void TTable::AddField(const QString &colonne, const QString &type)
{
    AddFields({{colonne, type}});
}

void TTable::AddFields(const QVector<QPair<QString, QString>> &colonnes)
{
    static const QRegularExpression typeValide(
        QStringLiteral("^[A-Za-z]+( ?\\(\\d+( ?, ?\\d+)?\\))?$"));
    for (const auto &colonne : colonnes) {
        if (!typeValide.match(colonne.second).hasMatch())
            throw EDatabaseError(QStringLiteral("Type de colonne incorrect : ") + colonne.second);
    }
    // All the columns or none: a half-altered table would never be completed by a later start,
    // which tests only the first column.
    TTransaction transaction(m_connexion);
    for (const auto &colonne : colonnes)
        executer(m_connexion.base(),
                 QStringLiteral("ALTER TABLE ") + m_connexion.Identifiant(m_nom) +
                     QStringLiteral(" ADD COLUMN ") + m_connexion.Identifiant(colonne.first) +
                     u' ' + colonne.second);
    transaction.Commit();
    m_connexion.OublierPreparees();
    chargerColonnes();
}

qint64 TTable::LastAutoincValue() const
{
    if (m_connexion.EstPostgreSQL()) {
        // The value this session was given last: other workstations' inserts do not count.
        const std::optional<QVariant> valeur =
            valeurEventuelle(m_connexion.base(), m_connexion.m_transactions > 0,
                             QStringLiteral("SELECT currval(pg_get_serial_sequence(?, ?))"),
                             {m_nom.toLower(), (QStringLiteral("Id") + m_nom).toLower()});
        return valeur ? valeur->toLongLong() : 0;
    }
    QSqlQuery existe = executer(m_connexion.base(),
                                QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' "
                                               "AND name = 'sqlite_sequence'"));
    if (!existe.next())
        return 0;
    QSqlQuery requete = executer(
        m_connexion.base(),
        QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ? COLLATE NOCASE"), {m_nom});
    return requete.next() ? requete.value(0).toLongLong() : 0;
}

// ---------------------------------------------------------------------------------------------
// TRxTva

void TRxTva::Insert(int typeTva, const QString &libelle, double valeur)
{
    Enregistrement enregistrement;
    enregistrement.TypeTva = typeTva;
    enregistrement.Libelle = libelle.left(30);
    enregistrement.Valeur = valeur;
    const int position = qBound(0, m_courant, int(m_enregistrements.size()));
    m_enregistrements.insert(position, enregistrement);
    m_courant = position;
}

void TRxTva::Clear()
{
    m_enregistrements.clear();
    m_courant = -1;
}

// ---------------------------------------------------------------------------------------------
// TTransaction

TTransaction::TTransaction(TConnexion &connexion)
    : m_connexion(connexion)
{
    if (m_connexion.m_transactions == 0) {
        const QSqlDatabase base = m_connexion.base();
        const bool postgresql = m_connexion.EstPostgreSQL();
        auto commencer = [&base, postgresql]() -> QSqlError {
            QSqlQuery requete(base);
            requete.setForwardOnly(true);
            if (!postgresql) {
                // IMMEDIATE takes the write lock at once, so a concurrent writer waits on the
                // busy timeout instead of failing at its first write.
                requete.exec(QStringLiteral("BEGIN IMMEDIATE"));
                return requete.lastError();
            }
            if (!requete.exec(QStringLiteral("BEGIN")))
                return requete.lastError();
            requete.prepare(QStringLiteral("SELECT pg_advisory_xact_lock(?)"));
            requete.addBindValue(VerrouEcritureCatalogue);
            if (requete.exec())
                return QSqlError();
            const QSqlError erreur = requete.lastError();
            QSqlQuery(base).exec(QStringLiteral("ROLLBACK"));
            return erreur;
        };
        // Another instance may write for longer than the engine waits: the user then chooses to
        // wait again or to give up, told in his own words.
        const QSqlError erreur = AttendreVerrou(m_connexion.Moteur(), commencer);
        if (erreur.isValid())
            throw EDatabaseError(TexteErreurMoteur(erreur));
    } else {
        m_savepoint = QStringLiteral("orvane_") + QString::number(m_connexion.m_transactions);
        executer(m_connexion.base(), QStringLiteral("SAVEPOINT ") + m_savepoint);
    }
    ++m_connexion.m_transactions;
}

TTransaction::~TTransaction()
{
    if (m_terminee)
        return;
    --m_connexion.m_transactions;
    QSqlQuery annulation(m_connexion.base());
    if (m_savepoint.isEmpty()) {
        annulation.exec(QStringLiteral("ROLLBACK"));
    } else {
        annulation.exec(QStringLiteral("ROLLBACK TO ") + m_savepoint);
        annulation.exec(QStringLiteral("RELEASE ") + m_savepoint);
    }
}

void TTransaction::Commit()
{
    if (m_terminee)
        return;
    if (m_savepoint.isEmpty()) {
        // On a file in rollback-journal mode (a network share), COMMIT waits for the readers of
        // other instances to finish: a long one is asked about as the lock at the start is.
        const QSqlDatabase base = m_connexion.base();
        const QSqlError erreur = AttendreVerrou(m_connexion.Moteur(), [&base]() -> QSqlError {
            QSqlQuery requete(base);
            requete.exec(QStringLiteral("COMMIT"));
            return requete.lastError();
        });
        if (erreur.isValid())
            throw EDatabaseError(TexteErreurMoteur(erreur));
    } else {
        executer(m_connexion.base(), QStringLiteral("RELEASE ") + m_savepoint);
    }
    m_terminee = true;
    --m_connexion.m_transactions;
}

// ---------------------------------------------------------------------------------------------
// TDMPose

TDMPose::TDMPose()
    : Orvane(QStringLiteral("Orvane"))
    , qrySelect(Orvane)
    , qrySousSelect(Orvane)
    , qryDelete(Orvane)
    , qryExec(Orvane)
    , qryComparaison(Orvane)
    , tblCategorie(Orvane, QStringLiteral("Categorie"))
{}

TDMPose::~TDMPose()
{
    if (Orvane.GetConnected())
        Orvane.Close();
}

double TDMPose::ValeurTva(int typeTva) const
{
    double valeur = -1;
    for (const auto &enregistrement : rxTva.Enregistrements()) {
        if (enregistrement.TypeTva == typeTva)
            valeur = enregistrement.Valeur;
    }
    return valeur;
}
