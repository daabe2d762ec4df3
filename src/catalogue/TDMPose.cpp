#include "catalogue/TDMPose.h"

#include "catalogue/AttenteVerrou.h"

#include "platform/Erreurs.h"
#include "platform/Interactions.h"
#include "platform/Nombres.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStorageInfo>
#include <QUrl>
#include <QUrlQuery>

#include <optional>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/vfs.h>
#endif

QString TexteErreurMoteur(const QSqlError &erreur)
{
    const QString texte = erreur.databaseText().trimmed();
    if (texte.isEmpty()) {
        const QString pilote = erreur.text().trimmed();
        // Never an empty error box.
        return pilote.isEmpty() ? QStringLiteral("Le moteur du catalogue a refusé l'instruction "
                                                 "sans en donner la raison.")
                                : pilote;
    }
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

QString QuestionServeurInjoignable(const QString &serveur)
{
    return QStringLiteral("Le serveur du catalogue ne répond pas (") + serveur +
           QStringLiteral("). Réessayer ?");
}

QString MessageLectureSeule(const QString &description)
{
    return QStringLiteral("Le catalogue est en lecture seule (") + description +
           QStringLiteral(") : rien n'a été modifié.");
}

bool SystemeDeFichiersReseau(unsigned long type)
{
    switch (type) {
    case 0x6969UL:     // NFS
    case 0x517BUL:     // SMB
    case 0xFF534D42UL: // CIFS
    case 0xFE534D42UL: // SMB2/3
    case 0x5346414FUL: // AFS
    case 0x73757245UL: // Coda
    case 0x01021997UL: // 9p
    case 0x00C36400UL: // Ceph
    case 0x0BD00BD0UL: // Lustre
    case 0x47504653UL: // GPFS
    case 0x013111A8UL: // IBRIX
    // Every FUSE mount: sshfs, a desktop's GVfs share, or a local one, which loses nothing by
    // being taken for remote.
    case 0x65735546UL:
        return true;
    default:
        return false;
    }
}

namespace {
QString identifiantSql(const QString &nom)
{
    QString echappe = nom;
    echappe.replace(u'"', QStringLiteral("\"\""));
    return u'"' + echappe + u'"';
}

// PostgreSQL's first key of the catalogue's write lock ("Orvn" in ASCII); the second is the
// schema's, so that two catalogues of one database never wait for each other. Advisory locks
// belong to their database already.
constexpr qint32 VerrouEcritureCatalogue = 0x4F72766E;

// The tables every catalogue has (the reference table aside, which the restructuring makes) as
// PostgreSQL names them, to find the schema that holds one.
const char *const TablesPostgreSQL = "'categorie', 'categorietype', 'categoriecontrainte', "
                                     "'operande', 'pose', 'poseur', 'tarif', 'quincaillerie'";
constexpr int NombreTablesPostgreSQL = 8;

// The limits of a connection's waits, unless the administrator gave others: a server that
// vanished (a laptop asleep, a cable pulled) is given up after about a minute, not the two hours
// of the system's defaults; connect_timeout bounds the connection itself.
const char *const OptionsParDefaut[][2] = {
    {"connect_timeout", "10"},      {"keepalives", "1"},       {"keepalives_idle", "30"},
    {"keepalives_interval", "10"},  {"keepalives_count", "3"}, {"tcp_user_timeout", "30000"},
    {"application_name", "Orvane"},
};

// A value as libpq reads it in a connection string.
QString valeurLibpq(const QString &valeur)
{
    QString echappee = valeur;
    echappee.replace(u'\\', QStringLiteral("\\\\"));
    echappee.replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + echappee + u'\'';
}

// The text of a catalogue's address with its password hidden.
QString sansMotDePasse(const QString &texte)
{
    static const QRegularExpression motDePasse(QStringLiteral("(//[^/@:]*:)[^@/]*@"));
    QString masque = texte;
    masque.replace(motDePasse, QStringLiteral("\\1***@"));
    return masque;
}

// A failure always has an error, even when the driver gave none (a connection it closed).
QSqlError erreurDe(const QSqlQuery &requete)
{
    const QSqlError erreur = requete.lastError();
    if (erreur.isValid())
        return erreur;
    return QSqlError(QStringLiteral("La connexion au catalogue est fermée"), QString(),
                     QSqlError::ConnectionError);
}

// One statement of the connection's own, without any retry; false with its error on failure.
bool executerSeul(const QSqlDatabase &base, const QString &sql, QSqlError *erreur = nullptr)
{
    QSqlQuery requete(base);
    requete.setForwardOnly(true);
    if (requete.exec(sql))
        return true;
    if (erreur)
        *erreur = erreurDe(requete);
    return false;
}

bool estSystemeDeFichiersReseau(const QString &chemin)
{
#ifdef Q_OS_LINUX
    struct statfs infos;
    if (statfs(QFile::encodeName(chemin).constData(), &infos) == 0)
        return SystemeDeFichiersReseau(static_cast<unsigned long>(infos.f_type));
#endif
    const QByteArray type = QStorageInfo(chemin).fileSystemType().toLower();
    return type.startsWith("nfs") || type.startsWith("smb") || type == "cifs" || type == "9p" ||
           type.startsWith("fuse");
}

// Whether this user may write the path (the file, or the folder where SQLite makes its journal).
bool inscriptible(const QString &chemin)
{
#ifdef Q_OS_UNIX
    return ::faccessat(AT_FDCWD, QFile::encodeName(chemin).constData(), W_OK, AT_EACCESS) == 0;
#else
    return QFileInfo(chemin).isWritable();
#endif
}

// A SQLite file's header says WAL in its read and write versions (2; 1 is the rollback journal).
bool enteteWal(const QString &chemin)
{
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        return false;
    const QByteArray entete = fichier.read(20);
    return entete.size() == 20 && (entete.at(18) == 2 || entete.at(19) == 2);
}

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
// which costs more than the whole result in one for the few rows most statements give. A long
// list read row by row (TRequete::Parcourir) is the other way round: its rows are made while the
// server sends the next ones, a third faster for 100,000 articles, and the whole result is never
// held.
bool enAvantSeulement(const QSqlDatabase &base)
{
    return base.driverName() != QStringLiteral("QPSQL");
}

// The drivers give a NULL as a null value of the column's type.
QVariant valeurLue(const QSqlQuery &requete, int i)
{
    QVariant valeur = requete.value(i);
    return valeur.isNull() ? QVariant() : valeur;
}

// What a statement gave, to know whether it gives the same when run again: every value it read,
// or the rows it changed and (SQLite) the key of the row it inserted.
// Made value after value, so that rows read one at a time give what the whole result gives.
struct TEmpreinteLecture {
    quint64 h = 1469598103934665603ULL;
    void melanger(const QString &texte) { h = (h ^ qHash(texte, 0)) * 1099511628211ULL; }
    void colonnes(const QStringList &noms)
    {
        for (const QString &colonne : noms)
            melanger(colonne);
    }
    void valeur(const QVariant &v) { melanger(v.isValid() ? enTexte(v) : QStringLiteral("\x01")); }
};

quint64 empreinteLecture(const QStringList &colonnes, const QVector<QVariant> &valeurs)
{
    TEmpreinteLecture empreinte;
    empreinte.colonnes(colonnes);
    for (const QVariant &valeur : valeurs)
        empreinte.valeur(valeur);
    return empreinte.h;
}

bool commencePar(const QString &sql, const char *mot)
{
    return QStringView(sql).trimmed().startsWith(QLatin1String(mot), Qt::CaseInsensitive);
}

bool estInsertion(const QString &sql)
{
    return commencePar(sql, "INSERT");
}

// Only a data change counts its rows: for other statements the engines give the count of the
// last change, whichever it was.
quint64 empreinteEcriture(const QString &sql, int lignesAffectees, const QVariant &dernierId)
{
    const bool change =
        estInsertion(sql) || commencePar(sql, "UPDATE") || commencePar(sql, "DELETE");
    return change ? (quint64(quint32(lignesAffectees)) << 32) ^ quint64(dernierId.toLongLong()) : 0;
}

// Reads what a statement gave, whole.
void lireResultat(QSqlQuery &requete, TConnexion::TResultat &resultat, bool sqlite,
                  const QString &sql)
{
    if (requete.isSelect()) {
        const QSqlRecord enregistrement = requete.record();
        for (int i = 0; i < enregistrement.count(); ++i)
            resultat.colonnes.append(enregistrement.fieldName(i));
        while (requete.next())
            for (int i = 0; i < resultat.colonnes.size(); ++i)
                resultat.valeurs.append(valeurLue(requete, i));
    }
    resultat.lignesAffectees = requete.numRowsAffected();
    if (sqlite && estInsertion(sql))
        resultat.dernierId = requete.lastInsertId();
}

// The journal of a write keeps this many values at most; a longer write that must be run again
// is given up instead.
constexpr qint64 ValeursJournalMax = 4000000;

QString MessageServeurInjoignable(const QString &serveur, bool ecriture)
{
    return QStringLiteral("Le serveur du catalogue ne répond pas (") + serveur +
           (ecriture ? QStringLiteral(") : l'opération est abandonnée, rien n'a été modifié.")
                     : QStringLiteral(") : l'opération est abandonnée."));
}

QString MessageEcritureNonReprise()
{
    return QStringLiteral("L'enregistrement a été interrompu et n'a pas pu être repris tel "
                          "quel, le catalogue ayant changé entre-temps : rien n'a été modifié. "
                          "Recommencez l'opération.");
}

QString MessageEcritureRefusee()
{
    return QStringLiteral("La modification n'a pas pu être enregistrée, une de ses instructions "
                          "ayant été refusée : rien n'a été modifié.");
}

QString MessageIssueIncertaine(const QString &serveur)
{
    return QStringLiteral("La connexion au serveur du catalogue (") + serveur +
           QStringLiteral(") a été perdue pendant l'enregistrement : la modification a peut-être "
                          "été enregistrée, ou peut-être pas : vérifiez-la quand le serveur "
                          "répondra de nouveau, avant de la refaire.");
}
} // namespace

struct TConnexion::TPreparee {
    explicit TPreparee(const QSqlDatabase &base)
        : requete(base)
    {
        requete.setForwardOnly(enAvantSeulement(base));
    }
    QSqlQuery requete;
    QString texte;               // as sent, with "?"
    QVector<TNomParametre> noms; // the parameters' names, one for each "?" in order
};

// ---------------------------------------------------------------------------------------------
// TParametresCatalogue

const QStringList &TParametresCatalogue::OptionsAdmises()
{
    static const QStringList options{QStringLiteral("sslmode"),
                                     QStringLiteral("sslrootcert"),
                                     QStringLiteral("sslcert"),
                                     QStringLiteral("sslkey"),
                                     QStringLiteral("sslcrl"),
                                     QStringLiteral("application_name"),
                                     QStringLiteral("connect_timeout"),
                                     QStringLiteral("keepalives_idle"),
                                     QStringLiteral("keepalives_interval"),
                                     QStringLiteral("keepalives_count"),
                                     QStringLiteral("tcp_user_timeout"),
                                     QStringLiteral("target_session_attrs")};
    return options;
}

void TParametresCatalogue::AjouterOption(const QString &cle, const QString &valeur)
{
    const QString nom = cle.trimmed().toLower();
    if (!OptionsAdmises().contains(nom))
        throw EDatabaseError(QStringLiteral("Paramètre inconnu dans l'adresse du catalogue : ") +
                             cle);
    // Qt hands libpq the options separated by ";", every ";" included.
    if (valeur.contains(u';') || valeur.contains(QChar(0)))
        throw EDatabaseError(QStringLiteral("La valeur du paramètre ") + nom +
                             QStringLiteral(" du catalogue ne peut pas contenir « ; »"));
    for (auto &option : options) {
        if (option.first == nom) {
            option.second = valeur;
            return;
        }
    }
    options.append({nom, valeur});
}

QString TParametresCatalogue::OptionsDeConnexion() const
{
    QStringList texte;
    auto donnee = [this](const QString &cle) {
        for (const auto &option : options)
            if (option.first == cle)
                return true;
        return false;
    };
    for (const auto &defaut : OptionsParDefaut) {
        const QString cle = QString::fromLatin1(defaut[0]);
        if (!donnee(cle))
            texte << cle + u'=' + valeurLibpq(QString::fromLatin1(defaut[1]));
    }
    if (!service.isEmpty())
        texte << QStringLiteral("service=") + valeurLibpq(service);
    for (const auto &[cle, valeur] : options)
        texte << cle + u'=' + valeurLibpq(valeur);
    return texte.join(u';');
}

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
        throw EDatabaseError(QStringLiteral("Adresse de catalogue incorrecte : ") +
                             sansMotDePasse(texte));
    parametres.moteur = TMoteurCatalogue::PostgreSQL;
    parametres.utilisateur = url.userName(QUrl::FullyDecoded);
    parametres.motDePasse = url.password(QUrl::FullyDecoded);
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
            parametres.AjouterOption(cle, valeur);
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
    for (const auto &[cle, valeur] : options)
        requete.addQueryItem(cle, QString(valeur).replace(u'&', QStringLiteral("%26")));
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

QString TParametresCatalogue::Serveur() const
{
    if (hote.isEmpty() && !service.isEmpty())
        return QStringLiteral("service ") + service;
    return (hote.isEmpty() ? QStringLiteral("localhost") : hote) + u':' + QString::number(port);
}

// ---------------------------------------------------------------------------------------------
// TConnexion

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
    m_lectureSeule = false;
    m_schema.clear();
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

    // A file the user may not write, or whose folder cannot take the journal, is read only: it
    // still prices quotes.
    m_lectureSeule = m_parametres.lectureSeule || !inscriptible(infos.absoluteFilePath()) ||
                     !inscriptible(infos.absolutePath());
    QSqlDatabase db = base();
    // mode=rw: SQLite never creates the file, even if it vanished since the test above.
    QString uri = QUrl::fromLocalFile(infos.absoluteFilePath()).toString(QUrl::FullyEncoded) +
                  (m_lectureSeule ? QStringLiteral("?mode=ro") : QStringLiteral("?mode=rw"));
    // A WAL file that nobody has open (no shared-memory file beside it) in a folder that cannot
    // take one (read-only media): read as the unchanging file it is.
    if (m_lectureSeule && enteteWal(infos.absoluteFilePath()) &&
        !QFileInfo::exists(infos.absoluteFilePath() + QStringLiteral("-shm")) &&
        !inscriptible(infos.absolutePath()))
        uri += QStringLiteral("&immutable=1");
    db.setDatabaseName(uri);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=10000"));
    if (!db.open()) {
        const QString texte = TexteErreurMoteur(db.lastError());
        throw EDatabaseError(QStringLiteral("Impossible d'ouvrir la base de données ") + fichier +
                             QStringLiteral(" : ") + texte);
    }
    try {
        if (!m_lectureSeule)
            reglerJournal(db, infos.absoluteFilePath());
        // The first statement reads the header: a file that is not a catalogue fails here.
        QSqlError erreur;
        if (!executerSeul(db, QStringLiteral("SELECT count(*) FROM sqlite_master"), &erreur))
            throw EDatabaseError(TexteErreurMoteur(erreur));
    } catch (const EDatabaseError &erreur) {
        db.close();
        throw EDatabaseError(QStringLiteral("Impossible d'ouvrir la base de données ") + fichier +
                             QStringLiteral(" : ") + erreur.message());
    }
}

// WAL keeps its index in shared memory, which only the programs of one computer share: the file
// of several workstations needs the rollback journal. The module cannot know that no other
// computer opens a local file (the computer may share its folder), so WAL is an administrator's
// choice for a file of one workstation; on a network file system it is never used. WAL is
// written in the file and followed by every later opener: a file left in WAL by another program
// or an older version is brought back to the rollback journal as soon as nobody else has it
// open, and refused from a network share while somebody has.
void TConnexion::reglerJournal(QSqlDatabase &db, const QString &chemin)
{
    const bool reseau = estSystemeDeFichiersReseau(chemin);
    const bool walVoulu = m_parametres.journalWal && !reseau;
    const bool wal = enteteWal(chemin);
    QSqlError erreur;
    // The mode changes only when nobody else has the file open: no wait for it.
    executerSeul(db, QStringLiteral("PRAGMA busy_timeout = 0"));
    auto attendre = qScopeGuard([&db] {
        if (db.isOpen())
            executerSeul(db, QStringLiteral("PRAGMA busy_timeout = 10000"));
    });
    if (wal && !walVoulu) {
        // In exclusive locking mode SQLite reads a WAL file without its shared memory, which a
        // network share cannot hold.
        executerSeul(db, QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
        QSqlQuery mode(db);
        const bool rendu =
            mode.exec(QStringLiteral("PRAGMA journal_mode = DELETE")) && mode.next() &&
            mode.value(0).toString().compare(QStringLiteral("delete"), Qt::CaseInsensitive) == 0;
        mode.finish();
        if (rendu) {
            executerSeul(db, QStringLiteral("PRAGMA locking_mode = NORMAL"));
            // The exclusive lock goes at the end of the next read.
            executerSeul(db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
            return;
        }
        // Another program has it open in WAL: on this computer it is used as it is, from a share
        // it cannot be.
        db.close();
        if (reseau)
            throw EDatabaseError(QStringLiteral(
                "le fichier est en mode WAL et ouvert par un autre programme, ce qu'un partage "
                "réseau ne permet pas. Fermez le module sur le poste qui partage le catalogue, "
                "puis recommencez."));
        if (!db.open())
            throw EDatabaseError(TexteErreurMoteur(db.lastError()));
        executerSeul(db, QStringLiteral("PRAGMA busy_timeout = 0"));
    }
    if (walVoulu && !wal) {
        QSqlQuery mode(db);
        if (!(mode.exec(QStringLiteral("PRAGMA journal_mode = WAL")) && mode.next() &&
              mode.value(0).toString().compare(QStringLiteral("wal"), Qt::CaseInsensitive) == 0))
            return; // busy: it keeps its mode until a start finds it alone
    }
    if (walVoulu || wal)
        executerSeul(db, QStringLiteral("PRAGMA synchronous = NORMAL"));
}

void TConnexion::ouvrirPostgreSQL()
{
    const TParametresCatalogue &p = m_parametres;
    QSqlDatabase db = base();
    db.setHostName(p.hote);
    db.setPort(p.hote.isEmpty() && !p.service.isEmpty() ? -1 : p.port);
    db.setDatabaseName(p.base);
    db.setUserName(p.utilisateur);
    db.setPassword(p.motDePasse);
    db.setConnectOptions(p.OptionsDeConnexion());
    if (!db.open())
        throw EDatabaseError(QStringLiteral("Impossible de se connecter au catalogue (") +
                             p.Description() + QStringLiteral(") : ") +
                             TexteErreurMoteur(db.lastError()));
    try {
        QSqlError erreur;
        // As long as SQLite waits for another instance's write lock; a workstation that stops
        // answering inside a write (a laptop put to sleep) releases the lock within a minute.
        for (const char *reglage :
             {"SET lock_timeout = '10s'", "SET idle_in_transaction_session_timeout = '60s'"})
            if (!executerSeul(db, QString::fromLatin1(reglage), &erreur))
                throw EDatabaseError(TexteErreurMoteur(erreur));
        resoudreSchema(db);
    } catch (const EDatabaseError &erreur) {
        db.close();
        throw EDatabaseError(QStringLiteral("Impossible de se connecter au catalogue (") +
                             p.Description() + QStringLiteral(") : ") + erreur.message());
    }
}

// The schema of the catalogue: the one named, found as written or, when nothing has that exact
// name, as the only one that has it whatever its case; without a name, the first schema of the
// user's search path that holds a catalogue's tables ("$user" first, as PostgreSQL recommends),
// or else the first one of it, where a new catalogue goes. Every statement then reads that
// schema alone, so leftovers of an old catalogue elsewhere are never mixed in.
void TConnexion::resoudreSchema(QSqlDatabase &db)
{
    auto noms = [&db](const QString &sql, const QString &valeur) {
        QSqlQuery requete(db);
        requete.setForwardOnly(true);
        if (!requete.prepare(sql))
            throw EDatabaseError(TexteErreurMoteur(erreurDe(requete)));
        if (!valeur.isNull())
            requete.addBindValue(valeur);
        if (!requete.exec())
            throw EDatabaseError(TexteErreurMoteur(erreurDe(requete)));
        QStringList trouves;
        while (requete.next())
            trouves << requete.value(0).toString();
        return trouves;
    };
    const QString &voulu = m_parametres.schema;
    QString schema;
    if (!voulu.isEmpty()) {
        QStringList trouves = noms(
            QStringLiteral("SELECT nspname FROM pg_catalog.pg_namespace WHERE nspname = ?"), voulu);
        if (trouves.isEmpty())
            trouves = noms(QStringLiteral("SELECT nspname FROM pg_catalog.pg_namespace WHERE "
                                          "lower(nspname) = lower(?) ORDER BY nspname"),
                           voulu);
        if (trouves.isEmpty())
            throw EDatabaseError(QStringLiteral("le schéma « ") + voulu +
                                 QStringLiteral(" » n'existe pas dans la base ") +
                                 db.databaseName());
        if (trouves.size() > 1)
            throw EDatabaseError(QStringLiteral("plusieurs schémas s'appellent « ") + voulu +
                                 QStringLiteral(" » aux majuscules près (") +
                                 trouves.join(QStringLiteral(", ")) +
                                 QStringLiteral(") : écrivez le nom exact dans Schema="));
        schema = trouves.constFirst();
    } else {
        const QString chemin =
            QStringLiteral("SELECT s.nom FROM unnest(current_schemas(false)) WITH ORDINALITY AS "
                           "s(nom, rang) ");
        QStringList trouves =
            noms(chemin +
                     QStringLiteral("WHERE (SELECT count(*) FROM pg_catalog.pg_class c JOIN "
                                    "pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                                    "WHERE n.nspname = s.nom AND c.relkind IN ('r', 'p') AND "
                                    "c.relname IN (") +
                     QString::fromLatin1(TablesPostgreSQL) + QStringLiteral(")) = ") +
                     QString::number(NombreTablesPostgreSQL) +
                     QStringLiteral(" ORDER BY s.rang LIMIT 1"),
                 QString());
        if (trouves.isEmpty())
            trouves = noms(chemin + QStringLiteral("ORDER BY s.rang LIMIT 1"), QString());
        if (trouves.isEmpty())
            throw EDatabaseError(
                QStringLiteral("aucun schéma du chemin de recherche de l'utilisateur n'existe "
                               "dans la base ") +
                db.databaseName() + QStringLiteral(" : nommez celui du catalogue dans Schema="));
        schema = trouves.constFirst();
    }
    QSqlError erreur;
    if (!executerSeul(db, QStringLiteral("SET search_path TO ") + identifiantSql(schema), &erreur))
        throw EDatabaseError(TexteErreurMoteur(erreur));
    m_schema = schema;
}

void TConnexion::fermerBase()
{
    m_ouverte = false;
    OublierPreparees();
    if (!QSqlDatabase::contains(m_nomSql))
        return;
    QSqlDatabase db = base();
    if (db.isOpen())
        db.close();
}

void TConnexion::Close()
{
    fermerBase();
    m_journal.clear();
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
    QSqlQuery requete(base());
    return requete.exec(QStringLiteral("PRAGMA journal_mode")) && requete.next()
               ? requete.value(0).toString().toLower()
               : QString();
}

QString TConnexion::Identifiant(const QString &nom) const
{
    // PostgreSQL folds the unquoted names of the catalogue's statements to lower case.
    return identifiantSql(EstPostgreSQL() ? nom.toLower() : nom);
}

// ---------------------------------------------------------------------------------------------
// TConnexion: statements, lost connections and locks

TConnexion::TPanne TConnexion::diagnostiquer(const QSqlError &erreur)
{
    if (VerrouOccupe(Moteur(), erreur))
        return TPanne::VerrouOccupe;
    const QString code = erreur.nativeErrorCode().trimmed();
    if (!EstPostgreSQL()) {
        bool nombre = false;
        const int valeur = code.toInt(&nombre);
        // SQLITE_READONLY, with or without its extended code.
        return nombre && (valeur & 0xFF) == 8 ? TPanne::LectureSeule : TPanne::Autre;
    }
    // connection_exception, admin_shutdown, crash_shutdown, cannot_connect_now.
    auto perte = [](const QString &etat) {
        return etat.startsWith(QStringLiteral("08")) || etat == QStringLiteral("57P01") ||
               etat == QStringLiteral("57P02") || etat == QStringLiteral("57P03");
    };
    if (perte(code) || !base().isOpen())
        return TPanne::ConnexionPerdue;
    if (!code.isEmpty())
        return TPanne::Autre;
    // No SQLSTATE: a failure of the client library (or of Qt) rather than the server's answer.
    // The server is asked.
    QSqlQuery sonde(base());
    if (sonde.exec(QStringLiteral("SELECT 1")))
        return TPanne::Autre;
    const QString etat = sonde.lastError().nativeErrorCode().trimmed();
    return etat.isEmpty() || perte(etat) || !base().isOpen() ? TPanne::ConnexionPerdue
                                                             : TPanne::Autre;
}

template <typename Essai> void TConnexion::executerAvecReprise(Essai &&essai)
{
    const bool ecriture = m_transactions > 0 && m_mode == TModeTransaction::Ecriture;
    int pertes = 0;
    for (;;) {
        const QSqlError erreur = essai();
        if (!erreur.isValid())
            return;
        switch (diagnostiquer(erreur)) {
        case TPanne::ConnexionPerdue:
            // A snapshot that was lost cannot be read on; a statement that loses the connection
            // every time it runs is not run forever.
            if ((m_transactions > 0 && !ecriture) || ++pertes > 2)
                throw EServeurInjoignable(
                    MessageServeurInjoignable(m_parametres.Serveur(), m_transactions > 0));
            reconnecter(ecriture);
            if (ecriture)
                recommencerEcriture();
            break;
        case TPanne::VerrouOccupe:
            if (ecriture)
                attendreSansRienTenir();
            else if (!QuestionOuiNon(QuestionVerrouOccupe()))
                throw EVerrouAbandonne();
            break;
        case TPanne::LectureSeule:
            throw EDatabaseError(MessageLectureSeule(m_parametres.Description()));
        case TPanne::Autre:
            throw EDatabaseError(TexteErreurMoteur(erreur));
        }
    }
}

void TConnexion::reconnecter(bool enEcriture)
{
    // Once at once; then, while the server cannot be reached, at the user's word.
    for (;;) {
        fermerBase();
        try {
            ouvrirPostgreSQL();
            return;
        } catch (const EDatabaseError &) {
        }
        if (!QuestionOuiNon(QuestionServeurInjoignable(m_parametres.Serveur())))
            throw EServeurInjoignable(
                MessageServeurInjoignable(m_parametres.Serveur(), enEcriture));
    }
}

void TConnexion::recommencerEcriture()
{
    if (!m_journalComplet) {
        annulerSurLeServeur();
        throw EDatabaseError(MessageEcritureNonReprise());
    }
    for (int pertes = 0;; ++pertes) {
        m_reprise = true;
        auto fin = qScopeGuard([this] { m_reprise = false; });
        executerAvecRepriseAuDebut(TModeTransaction::Ecriture);
        QSqlError erreur;
        if (rejouer(erreur))
            return;
        const TPanne panne = erreur.isValid() ? diagnostiquer(erreur) : TPanne::Autre;
        if (panne == TPanne::ConnexionPerdue && pertes < 2) {
            reconnecter(true);
            continue;
        }
        annulerSurLeServeur();
        if (panne == TPanne::VerrouOccupe) {
            if (!QuestionOuiNon(QuestionVerrouOccupe()))
                throw EVerrouAbandonne();
            continue;
        }
        if (panne == TPanne::ConnexionPerdue)
            throw EServeurInjoignable(MessageServeurInjoignable(m_parametres.Serveur(), true));
        throw EDatabaseError(MessageEcritureNonReprise());
    }
}

void TConnexion::attendreSansRienTenir()
{
    annulerSurLeServeur();
    if (!QuestionOuiNon(QuestionVerrouOccupe()))
        throw EVerrouAbandonne();
    recommencerEcriture();
}

void TConnexion::journaliser(const QString &sql, const QVariantList &valeurs, bool echec,
                             bool lecture, quint64 empreinteResultat)
{
    if (m_transactions == 0 || m_mode != TModeTransaction::Ecriture || m_reprise ||
        !m_journalComplet)
        return;
    m_valeursJournal += valeurs.size() + 1;
    if (m_valeursJournal > ValeursJournalMax) {
        m_journalComplet = false;
        m_journal = QVector<TEntree>();
        return;
    }
    m_journal.append({sql, valeurs, echec, lecture, empreinteResultat});
}

bool TConnexion::rejouer(QSqlError &erreur)
{
    erreur = QSqlError();
    const bool sqlite = !EstPostgreSQL();
    for (const TEntree &entree : std::as_const(m_journal)) {
        QSqlQuery requete(base());
        requete.setForwardOnly(true);
        bool reussi = false;
        if (entree.valeurs.isEmpty()) {
            reussi = requete.exec(entree.sql);
        } else if (requete.prepare(entree.sql)) {
            for (const QVariant &valeur : entree.valeurs)
                requete.addBindValue(valeur);
            reussi = requete.exec();
        }
        if (!reussi) {
            const QSqlError echec = erreurDe(requete);
            const TPanne panne = diagnostiquer(echec);
            if (panne == TPanne::ConnexionPerdue || panne == TPanne::VerrouOccupe) {
                erreur = echec;
                return false;
            }
            if (!entree.echec)
                return false;
            continue;
        }
        TResultat resultat;
        lireResultat(requete, resultat, sqlite, entree.sql);
        const quint64 obtenue =
            entree.lecture
                ? empreinteLecture(resultat.colonnes, resultat.valeurs)
                : empreinteEcriture(entree.sql, resultat.lignesAffectees, resultat.dernierId);
        if (entree.echec || obtenue != entree.empreinte)
            return false;
    }
    return true;
}

TConnexion::TResultat TConnexion::Executer(const QString &sql, const QVariantList &valeurs)
{
    TResultat resultat;
    const bool sqlite = !EstPostgreSQL();
    quint64 empreinteResultat = 0;
    bool lecture = false;
    try {
        executerAvecReprise([&]() -> QSqlError {
            resultat = TResultat();
            QSqlQuery requete(base());
            requete.setForwardOnly(true);
            bool reussi = false;
            // PostgreSQL prepares only queries and data changes: a statement without values
            // (BEGIN, SET, CREATE TABLE...) is sent as it is.
            if (valeurs.isEmpty()) {
                reussi = requete.exec(sql);
            } else if (requete.prepare(sql)) {
                for (const QVariant &valeur : valeurs)
                    requete.addBindValue(valeur);
                reussi = requete.exec();
            }
            if (!reussi)
                return erreurDe(requete);
            lireResultat(requete, resultat, sqlite, sql);
            if (requete.lastError().isValid())
                return requete.lastError();
            lecture = requete.isSelect();
            empreinteResultat =
                lecture ? empreinteLecture(resultat.colonnes, resultat.valeurs)
                        : empreinteEcriture(sql, resultat.lignesAffectees, resultat.dernierId);
            return QSqlError();
        });
    } catch (const EDatabaseError &) {
        journaliser(sql, valeurs, true, false, 0);
        throw;
    }
    journaliser(sql, valeurs, false, lecture, empreinteResultat);
    return resultat;
}

std::optional<QVariant> TConnexion::valeurEventuelle(const QString &sql,
                                                     const QVariantList &valeurs)
{
    // A failed statement would abort the transaction around it: it runs under a savepoint there.
    const bool protege = m_transactions > 0;
    if (protege)
        Executer(QStringLiteral("SAVEPOINT orvane_essai"));
    try {
        const TResultat resultat = Executer(sql, valeurs);
        if (protege)
            Executer(QStringLiteral("RELEASE orvane_essai"));
        if (resultat.nbLignes() == 0)
            return std::nullopt;
        return resultat.valeur(0, 0);
    } catch (const EServeurInjoignable &) {
        throw;
    } catch (const EVerrouAbandonne &) {
        throw;
    } catch (const EDatabaseError &) {
        if (protege)
            Executer(QStringLiteral("ROLLBACK TO orvane_essai"));
        return std::nullopt;
    }
}

// ---------------------------------------------------------------------------------------------
// TConnexion: transactions

QSqlError TConnexion::essayerDeCommencer(TModeTransaction mode)
{
    const QSqlDatabase db = base();
    QSqlError erreur;
    if (!EstPostgreSQL()) {
        // IMMEDIATE takes the write lock at once, so a concurrent writer waits on the busy
        // timeout instead of failing at its first write. A read takes its snapshot at its first
        // statement.
        if (mode == TModeTransaction::Ecriture)
            return executerSeul(db, QStringLiteral("BEGIN IMMEDIATE"), &erreur) ? QSqlError()
                                                                                : erreur;
        if (!executerSeul(db, QStringLiteral("BEGIN"), &erreur))
            return erreur;
        if (executerSeul(db, QStringLiteral("SELECT count(*) FROM sqlite_master"), &erreur))
            return QSqlError();
        executerSeul(db, QStringLiteral("ROLLBACK"));
        return erreur;
    }
    if (mode == TModeTransaction::Lecture)
        return executerSeul(db, QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"),
                            &erreur)
                   ? QSqlError()
                   : erreur;
    if (!executerSeul(db, QStringLiteral("BEGIN"), &erreur))
        return erreur;
    // The transaction's number tells, after a connection lost during its COMMIT, whether it was
    // committed.
    QSqlQuery verrou(db);
    verrou.setForwardOnly(true);
    if (verrou.prepare(QStringLiteral("SELECT pg_advisory_xact_lock(?, hashtext(?)), "
                                      "txid_current()"))) {
        verrou.addBindValue(VerrouEcritureCatalogue);
        verrou.addBindValue(m_schema);
        if (verrou.exec() && verrou.next()) {
            m_transactionServeur = verrou.value(1);
            return QSqlError();
        }
    }
    erreur = erreurDe(verrou);
    verrou.finish();
    if (db.isOpen())
        executerSeul(db, QStringLiteral("ROLLBACK"));
    return erreur;
}

void TConnexion::executerAvecRepriseAuDebut(TModeTransaction mode)
{
    // Nothing is held yet: a lost connection is opened again, a lock held elsewhere waited for
    // on the user's word.
    const int transactions = m_transactions;
    m_transactions = 0;
    auto retablir = qScopeGuard([this, transactions] { m_transactions = transactions; });
    executerAvecReprise([this, mode] { return essayerDeCommencer(mode); });
    m_ouverte = true;
}

void TConnexion::commencer(TModeTransaction mode)
{
    if (mode == TModeTransaction::Ecriture && m_lectureSeule)
        throw EDatabaseError(MessageLectureSeule(m_parametres.Description()));
    m_transactionServeur = QVariant();
    executerAvecRepriseAuDebut(mode);
    m_mode = mode;
    m_journal.clear();
    m_valeursJournal = 0;
    m_journalComplet = true;
}

void TConnexion::valider()
{
    const QSqlDatabase db = base();
    auto fin = qScopeGuard([this] {
        m_journal = QVector<TEntree>();
        m_transactionServeur = QVariant();
    });
    for (int pertes = 0;; ++pertes) {
        QSqlError erreur;
        // PostgreSQL ends a transaction that a failed statement spoiled with a ROLLBACK that it
        // reports as a successful COMMIT.
        if (EstPostgreSQL() && m_mode == TModeTransaction::Ecriture &&
            !executerSeul(base(), QStringLiteral("SELECT 1"), &erreur) &&
            erreur.nativeErrorCode() == QStringLiteral("25P02")) {
            annulerSurLeServeur();
            throw EDatabaseError(MessageEcritureRefusee());
        }
        if (!erreur.isValid() && executerSeul(base(), QStringLiteral("COMMIT"), &erreur)) {
            m_ouverte = false;
            return;
        }
        const TPanne panne = diagnostiquer(erreur);
        if (m_mode == TModeTransaction::Lecture) {
            // A read has nothing to keep.
            annulerSurLeServeur();
            return;
        }
        if (panne == TPanne::VerrouOccupe) {
            // A COMMIT on the rollback journal waits for other instances' readers, holding a lock
            // that stops every new one: given up before the user is asked, then run again.
            attendreSansRienTenir();
            continue;
        }
        if (panne != TPanne::ConnexionPerdue) {
            annulerSurLeServeur();
            throw EDatabaseError(panne == TPanne::LectureSeule
                                     ? MessageLectureSeule(m_parametres.Description())
                                     : TexteErreurMoteur(erreur));
        }
        // The connection went during the COMMIT: the server tells what became of it.
        const QVariant transaction = m_transactionServeur;
        try {
            reconnecter(true);
        } catch (const EServeurInjoignable &) {
            throw EIssueIncertaine(MessageIssueIncertaine(m_parametres.Serveur()));
        }
        QSqlQuery issue(base());
        issue.setForwardOnly(true);
        QString etat;
        // A number the server has not given yet (after a crash, one whose first record was
        // lost with the server's memory) is of a transaction that never committed: a commit is
        // on disk before it is answered.
        if (transaction.isValid() &&
            issue.prepare(QStringLiteral("SELECT CASE WHEN ? >= "
                                         "txid_snapshot_xmax(txid_current_snapshot()) THEN "
                                         "'aborted' ELSE txid_status(?) END"))) {
            issue.addBindValue(transaction);
            issue.addBindValue(transaction);
            if (issue.exec() && issue.next())
                etat = issue.value(0).toString();
        }
        if (etat == QStringLiteral("committed"))
            return;
        if (etat != QStringLiteral("aborted") || pertes >= 2)
            throw EIssueIncertaine(MessageIssueIncertaine(m_parametres.Serveur()));
        recommencerEcriture();
    }
}

void TConnexion::annulerSurLeServeur()
{
    if (m_ouverte && GetConnected())
        executerSeul(base(), QStringLiteral("ROLLBACK"));
    m_ouverte = false;
}

void TConnexion::annuler()
{
    annulerSurLeServeur();
    m_journal = QVector<TEntree>();
    m_transactionServeur = QVariant();
}

std::shared_ptr<TConnexion::TPreparee> TConnexion::PrepareeExistante(const QString &sql) const
{
    return m_preparees.value(sql);
}

std::shared_ptr<TConnexion::TPreparee> TConnexion::Preparee(const QString &sql,
                                                            const QString &texteAPreparer,
                                                            const QStringList &noms,
                                                            QSqlError &erreur)
{
    auto preparee = std::make_shared<TPreparee>(base());
    if (!preparee->requete.prepare(texteAPreparer)) {
        erreur = erreurDe(preparee->requete);
        return nullptr;
    }
    preparee->texte = texteAPreparer;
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
    // Names are made of letters, digits and underscores, each folded alone; ASCII ones without
    // the Unicode tables (an import sets nine names a row).
    size_t h = graine;
    for (const QChar c : nom.nom) {
        const char16_t u = c.unicode();
        h = h * 31 + (u < 0x80 ? (u >= u'A' && u <= u'Z' ? u + 32 : u) : QChar::toCaseFolded(u));
    }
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
    // PostgreSQL refuses a NUL character in a text, which SQLite stores: neither gets one, so
    // both hold the same text.
    if (valeur.typeId() == QMetaType::QString) {
        const QString texte = valeur.toString();
        if (texte.contains(QChar(0))) {
            m_parametres.insert(TNomParametre{nom}, QString(texte).remove(QChar(0)));
            return;
        }
    }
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
            m_erreur = erreurDe(requete);
            fermer();
        }
    }
    ~TSchemaAJour() { fermer(); }
    TSchemaAJour(const TSchemaAJour &) = delete;
    TSchemaAJour &operator=(const TSchemaAJour &) = delete;
    const QSqlError &erreur() const { return m_erreur; }

private:
    void fermer()
    {
        if (m_lecture && !m_base.commit())
            m_base.rollback();
        m_lecture = false;
    }
    QSqlDatabase m_base;
    QSqlError m_erreur;
    bool m_lecture = false;
};
} // namespace

template <typename Lire> void TRequete::lancer(Lire &&lire)
{
    QString texteEnvoye = m_sql;
    QVariantList valeursLiees;
    try {
        m_connexion.executerAvecReprise([&]() -> QSqlError {
            const bool enAvant = m_flux || !m_connexion.EstPostgreSQL();
            std::optional<TSchemaAJour> schema;
            if (!m_connexion.EstPostgreSQL() && estSelect(m_sql) && colonnesDesTables(m_sql)) {
                schema.emplace(m_connexion.base(), m_connexion.m_transactions > 0);
                if (schema->erreur().isValid())
                    return schema->erreur();
            }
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
                    requete.setForwardOnly(enAvant);
                    texteEnvoye = m_sql;
                    valeursLiees.clear();
                    if (!requete.exec(m_sql))
                        return erreurDe(requete);
                    if (changeLeSchema(m_sql))
                        m_connexion.OublierPreparees();
                    return lire(requete);
                }
                QSqlError erreur;
                preparee = m_connexion.Preparee(m_sql, texte, noms, erreur);
                if (!preparee)
                    return erreur;
            }
            m_preparee = preparee;
            QSqlQuery &requete = preparee->requete;
            // A statement prepared for few rows may read a long list, and the other way round.
            if (requete.isForwardOnly() != enAvant)
                requete.setForwardOnly(enAvant);
            texteEnvoye = preparee->texte;
            valeursLiees.clear();
            // A parameter that was never set is NULL.
            for (int i = 0; i < preparee->noms.size(); ++i) {
                valeursLiees.append(m_parametres.value(preparee->noms.at(i)));
                requete.bindValue(i, valeursLiees.constLast());
            }
            if (!requete.exec()) {
                const QSqlError erreur = erreurDe(requete);
                // Prepared afresh at its next use.
                m_connexion.OublierPreparee(m_sql);
                m_preparee.reset();
                return erreur;
            }
            // The statement stays prepared, but holds nothing of its result (nor, on SQLite, a
            // lock).
            struct Fin {
                QSqlQuery &requete;
                ~Fin() { requete.finish(); }
            } fin{requete};
            return lire(requete);
        });
    } catch (const EDatabaseError &) {
        m_connexion.journaliser(texteEnvoye, valeursLiees, true, false, 0);
        throw;
    }
    m_connexion.journaliser(texteEnvoye, valeursLiees, false, m_lecture, m_empreinte);
}

void TRequete::Open()
{
    Close();
    try {
        lancer([this](QSqlQuery &requete) -> QSqlError {
            Close();
            const QSqlRecord enregistrement = requete.record();
            const int nbColonnes = enregistrement.count();
            for (int i = 0; i < nbColonnes; ++i)
                m_colonnes.append(enregistrement.fieldName(i));
            if (requete.size() > 0)
                m_valeurs.reserve(requete.size() * nbColonnes);
            while (requete.next()) {
                for (int i = 0; i < nbColonnes; ++i)
                    m_valeurs.append(valeurLue(requete, i));
                ++m_nbLignes;
            }
            if (requete.lastError().isValid())
                return requete.lastError();
            m_lecture = true;
            if (m_connexion.m_transactions > 0)
                m_empreinte = empreinteLecture(m_colonnes, m_valeurs);
            return QSqlError();
        });
    } catch (...) {
        Close();
        throw;
    }
    m_courante = 0;
    m_actif = true;
}

void TRequete::Parcourir(const std::function<void()> &debut,
                         const std::function<void(const TRequete &)> &ligne)
{
    Close();
    m_flux = true;
    struct Fin {
        bool &flux;
        ~Fin() { flux = false; }
    } fin{m_flux};
    try {
        lancer([&](QSqlQuery &requete) -> QSqlError {
            Close();
            const QSqlRecord enregistrement = requete.record();
            const int nbColonnes = enregistrement.count();
            for (int i = 0; i < nbColonnes; ++i)
                m_colonnes.append(enregistrement.fieldName(i));
            const bool enTransaction = m_connexion.m_transactions > 0;
            TEmpreinteLecture empreinte;
            empreinte.colonnes(m_colonnes);
            debut();
            m_valeurs.resize(nbColonnes);
            m_nbLignes = 1;
            m_actif = true;
            while (requete.next()) {
                for (int i = 0; i < nbColonnes; ++i) {
                    m_valeurs[i] = valeurLue(requete, i);
                    if (enTransaction)
                        empreinte.valeur(m_valeurs.at(i));
                }
                m_courante = 0;
                ligne(*this);
            }
            if (requete.lastError().isValid())
                return requete.lastError();
            m_lecture = true;
            if (enTransaction)
                m_empreinte = empreinte.h;
            return QSqlError();
        });
    } catch (...) {
        Close();
        throw;
    }
    Close();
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
    lancer([this](QSqlQuery &requete) -> QSqlError {
        m_lignesAffectees = requete.numRowsAffected();
        QVariant id;
        if (m_connexion.EstPostgreSQL()) {
            // Asked for when wanted: most inserts (an import's thousands) never need it.
            m_idAConnaitre = estInsertion(m_sql);
        } else {
            id = requete.lastInsertId();
            if (id.isValid())
                m_dernierId = id.toLongLong();
            if (!estInsertion(m_sql))
                id = QVariant();
        }
        m_lecture = false;
        m_empreinte = empreinteEcriture(m_sql, m_lignesAffectees, id);
        return QSqlError();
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
                m_connexion.valeurEventuelle(QStringLiteral("SELECT lastval()")))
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

bool TTable::GetTableExists() const
{
    if (!m_connexion.GetConnected())
        throw EDatabaseError(QStringLiteral("Le catalogue n'est pas ouvert"));
    // Looked up in the catalogue's own schema only, its name bound rather than written in.
    const TConnexion::TResultat resultat =
        m_connexion.EstPostgreSQL()
            ? m_connexion.Executer(
                  QStringLiteral("SELECT c.relname FROM pg_catalog.pg_class c JOIN "
                                 "pg_catalog.pg_namespace n ON n.oid = c.relnamespace WHERE "
                                 "n.nspname = ? AND c.relkind IN ('r', 'p') AND lower(c.relname) "
                                 "= lower(?)"),
                  {m_connexion.Schema(), m_nom})
            : m_connexion.Executer(QStringLiteral("SELECT name FROM sqlite_master WHERE type = "
                                                  "'table' AND name = ? COLLATE NOCASE"),
                                   {m_nom});
    return resultat.nbLignes() > 0;
}

void TTable::Open()
{
    if (!GetTableExists())
        throw EDatabaseError(QStringLiteral("La table n'existe pas : ") + m_nom);
    chargerColonnes();
}

void TTable::chargerColonnes()
{
    const TConnexion::TResultat resultat =
        m_connexion.EstPostgreSQL()
            ? m_connexion.Executer(
                  QStringLiteral("SELECT a.attname FROM pg_catalog.pg_attribute a JOIN "
                                 "pg_catalog.pg_class c ON c.oid = a.attrelid JOIN "
                                 "pg_catalog.pg_namespace n ON n.oid = c.relnamespace WHERE "
                                 "n.nspname = ? AND lower(c.relname) = lower(?) AND a.attnum > 0 "
                                 "AND NOT a.attisdropped ORDER BY a.attnum"),
                  {m_connexion.Schema(), m_nom})
            : m_connexion.Executer(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER "
                                                  "BY cid"),
                                   {m_nom});
    m_colonnes.clear();
    for (int i = 0; i < resultat.nbLignes(); ++i)
        m_colonnes.append(resultat.valeur(i, 0).toString());
}

void TTable::Close()
{
    // The column definitions stay known after closing, as the restructuring expects.
}

int TTable::RecordCount() const
{
    const TConnexion::TResultat resultat = m_connexion.Executer(
        QStringLiteral("SELECT count(*) FROM ") + m_connexion.Identifiant(m_nom));
    return resultat.nbLignes() > 0 ? resultat.valeur(0, 0).toInt() : 0;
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
        m_connexion.Executer(QStringLiteral("ALTER TABLE ") + m_connexion.Identifiant(m_nom) +
                             QStringLiteral(" ADD COLUMN ") +
                             m_connexion.Identifiant(colonne.first) + u' ' + colonne.second);
    transaction.Commit();
    m_connexion.OublierPreparees();
    chargerColonnes();
}

qint64 TTable::LastAutoincValue() const
{
    if (m_connexion.EstPostgreSQL()) {
        // The value this session was given last: other workstations' inserts do not count.
        const std::optional<QVariant> valeur = m_connexion.valeurEventuelle(
            QStringLiteral("SELECT currval(pg_get_serial_sequence(?, ?))"),
            {QVariant(identifiantSql(m_connexion.Schema()) + u'.' + m_nom.toLower()),
             QVariant((QStringLiteral("Id") + m_nom).toLower())});
        return valeur ? valeur->toLongLong() : 0;
    }
    const TConnexion::TResultat existe =
        m_connexion.Executer(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' "
                                            "AND name = 'sqlite_sequence'"));
    if (existe.nbLignes() == 0)
        return 0;
    const TConnexion::TResultat resultat = m_connexion.Executer(
        QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ? COLLATE NOCASE"), {m_nom});
    return resultat.nbLignes() > 0 ? resultat.valeur(0, 0).toLongLong() : 0;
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

TTransaction::TTransaction(TConnexion &connexion, Mode mode)
    : m_connexion(connexion)
{
    if (m_connexion.m_transactions == 0) {
        m_connexion.commencer(mode == Lecture ? TConnexion::TModeTransaction::Lecture
                                              : TConnexion::TModeTransaction::Ecriture);
    } else {
        m_savepoint = QStringLiteral("orvane_") + QString::number(m_connexion.m_transactions);
        m_connexion.Executer(QStringLiteral("SAVEPOINT ") + m_savepoint);
    }
    ++m_connexion.m_transactions;
}

TTransaction::~TTransaction()
{
    if (m_terminee)
        return;
    if (m_savepoint.isEmpty()) {
        --m_connexion.m_transactions;
        m_connexion.annuler();
        return;
    }
    // Part of the write, which may have to run again: kept in its journal, never retried here
    // (a destructor asks nothing).
    const QStringList annulations{QStringLiteral("ROLLBACK TO ") + m_savepoint,
                                  QStringLiteral("RELEASE ") + m_savepoint};
    for (const QString &sql : annulations) {
        QSqlQuery annulation(m_connexion.base());
        annulation.exec(sql);
        m_connexion.journaliser(sql, {}, false, false, 0);
    }
    --m_connexion.m_transactions;
}

void TTransaction::Commit()
{
    if (m_terminee)
        return;
    if (m_savepoint.isEmpty()) {
        m_terminee = true;
        --m_connexion.m_transactions;
        try {
            m_connexion.valider();
        } catch (...) {
            m_connexion.annuler();
            throw;
        }
        return;
    }
    m_connexion.Executer(QStringLiteral("RELEASE ") + m_savepoint);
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
