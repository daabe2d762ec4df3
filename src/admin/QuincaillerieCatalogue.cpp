/*
 * Lists, counts, reads, saves, exports and imports the hardware articles of the Quincaillerie
 * table. The list is read row by row, with repeated texts shared. A single article is read on
 * qrySelect and written on qryExec inside a transaction. Export writes the eight CSV columns plus
 * the identifier, keeping numbers exact. Import runs in stages the caller takes in order:
 * LireImportQuincaillerie parses and checks the text, PlanImportQuincaillerie and
 * QuestionImportQuincaillerie count and phrase what will be updated, added and deleted, and
 * RemplacerQuincailleries applies it in one transaction through TEcritureImport statements.
 */
#include "admin/ExportCsv.h"
#include "admin/ListesCatalogue.h"
#include "admin/QuincaillerieCatalogue.h"

#include "catalogue/TDMPose.h"
#include "model/ReglesValeurs.h"
#include "platform/Csv.h"
#include "platform/Erreurs.h"
#include "platform/Nombres.h"
#include "platform/TexteWindows.h"

#include <QHash>
#include <QSaveFile>
#include <QSet>

#include <utility>

namespace {
// The columns of the CSV file, in order; the import names a faulty field by them.
const QStringList colonnesCsv = {QStringLiteral("CodeExport"), QStringLiteral("Libelle"),
                                 QStringLiteral("Libelle2"),   QStringLiteral("TarifVente"),
                                 QStringLiteral("TarifAchat"), QStringLiteral("NbPieces"),
                                 QStringLiteral("NbPiecesML"), QStringLiteral("Secable")};
// The export's last column: the article's identifier, which an import matches.
const QString colonneIdentifiant = QStringLiteral("Identifiant");
// Fields 0 to 2 are texts, 3 to 6 are numbers, 7 is the O/N secable flag and 8 is the identifier.
constexpr int premiereColonneNombre = 3;
constexpr int colonneSecable = 7;
constexpr int colonneId = 8;
// The rule of each number column, in order.
constexpr TGenreValeur genresNombres[] = {
    TGenreValeur::PrixQuincaillerie, TGenreValeur::PrixQuincaillerie,
    TGenreValeur::PiecesConditionnement, TGenreValeur::PiecesParMetre};
constexpr int longueurTexteMax = 100; // the columns' width, and the editor's
// Only this many faults get a message; the rest are only counted in nombreErreurs.
constexpr int erreursMontrees = 10;

void lierArticle(TRequete &q, const TQuincaillerieSaisie &article)
{
    // Binds the eight column parameters by name. Both statements of EnregistrerQuincaillerie name
    // all eight.
    q.SetParamText(QStringLiteral("CodeExport"), article.codeExport);
    q.SetParamText(QStringLiteral("Libelle"), article.libelle);
    q.SetParamText(QStringLiteral("Libelle2"), article.libelle2);
    q.SetParamFloat(QStringLiteral("TarifVente"), article.tarifVente);
    q.SetParamFloat(QStringLiteral("TarifAchat"), article.tarifAchat);
    q.SetParamFloat(QStringLiteral("NbPieces"), article.nbPieces);
    q.SetParamFloat(QStringLiteral("NbPiecesML"), article.nbPiecesML);
    q.SetParamInteger(QStringLiteral("Secable"), article.secable);
}

// Two decimals as the file format has them, unless the number needs more to read back the same:
// a screw at 0,0125 must not come back at 0,01.
QString nombreExporte(double valeur)
{
    const QString montant = FormatMontant(valeur);
    double relu = 0;
    // Example: 0.0125 formats as "0,01", which reads back as 0.01 and differs, so the shortest
    // exact form "0,0125" is written. 12.5 gives "12,50", which reads back equal and is kept.
    if (TryStrToFloat(montant, relu) && relu == valeur)
        return montant;
    return LocaleUtilisateur().toString(valeur, 'f', QLocale::FloatingPointShortest);
}

QStringList champsExportes(const TQuincaillerieSaisie &article)
{
    // The order follows colonnesCsv and then Identifiant. A secable of 1 gives "O"; any other
    // value gives "N".
    return {article.codeExport,
            article.libelle,
            article.libelle2,
            nombreExporte(article.tarifVente),
            nombreExporte(article.tarifAchat),
            nombreExporte(article.nbPieces),
            nombreExporte(article.nbPiecesML),
            article.secable == 1 ? QStringLiteral("O") : QStringLiteral("N"),
            article.idQuincaillerie};
}

// The number a field holds by the rule of its column; an empty field is 0, which the rule may
// refuse (a sale unit of no piece).
TValeurLue nombreImporte(const QString &texte, TGenreValeur genre)
{
    // Only blankness is tested after trimming; a non-blank text is passed to LireValeur untrimmed.
    return LireValeur(genre, texte.trimmed().isEmpty() ? QStringLiteral("0") : texte);
}

// A stored article's identifier as a file gives it: a whole number above 0.
bool identifiantValide(const QString &texte)
{
    int valeur = 0;
    // A leading "+" fails its own test, so "+42" is refused while "42" passes. "0" and "-3" fail
    // the test valeur > 0.
    return TryStrToInt(texte, valeur) && valeur > 0 && !texte.trimmed().startsWith(u'+');
}

std::optional<int> secableImporte(const QString &texte)
{
    // Case and surrounding blanks are ignored: " oui " gives 1, "n" gives 0, and anything else
    // gives no value.
    const QString t = texte.trimmed().toUpper();
    if (t == QStringLiteral("O") || t == QStringLiteral("OUI"))
        return 1;
    if (t == QStringLiteral("N") || t == QStringLiteral("NON"))
        return 0;
    return std::nullopt;
}

// Fields beyond the eighth count only when they hold something: a spreadsheet writes the empty
// cells of a wider sheet, the export ends every line with a separator, and an article without
// identifier leaves the ninth empty.
int nombreDeColonnes(const QStringList &champs)
{
    int nombre = int(champs.size());
    // Example: 11 fields whose last three are blank give 8; with the tenth filled, they give 10.
    // The count never drops below 8, and blanks inside the line are kept.
    while (nombre > colonnesCsv.size() && champs.at(nombre - 1).trimmed().isEmpty())
        --nombre;
    return nombre;
}

bool estEnTete(const QStringList &champs)
{
    // The header is recognised by its first field alone, compared with "CodeExport" regardless of
    // case.
    return champs.first().trimmed().compare(colonnesCsv.first(), Qt::CaseInsensitive) == 0;
}

bool nommeColonne(const QStringList &champs, int champ, const QString &nom)
{
    return champs.at(champ).trimmed().compare(nom, Qt::CaseInsensitive) == 0;
}

// The eight columns of an article in order, then the identifier's or nothing.
bool enTeteConforme(const QStringList &champs)
{
    const int colonnes = nombreDeColonnes(champs);
    // Accepts 8 columns, or 9 whose ninth is named Identifiant. Trailing blank fields are already
    // left out by nombreDeColonnes.
    if (colonnes != colonnesCsv.size() && colonnes != colonneId + 1)
        return false;
    for (int i = 0; i < colonnesCsv.size(); ++i)
        if (!nommeColonne(champs, i, colonnesCsv.at(i)))
            return false;
    return colonnes == colonnesCsv.size() || nommeColonne(champs, colonneId, colonneIdentifiant);
}

QString nomColonne(int champ)
{
    if (champ < colonnesCsv.size())
        return colonnesCsv.at(champ);
    // Fields past the identifier are named by their one-based number, so field 9 is named "10".
    return champ == colonneId ? colonneIdentifiant : QString::number(champ + 1);
}

// A statement of the import, through a query of the catalogue's (its text prepared once for all
// the rows): a connection lost meanwhile is opened again and the import run again, and a text is
// stored alike on both engines.
class TEcritureImport {
public:
    TEcritureImport(TConnexion &connexion, const QString &sql)
        : m_requete(connexion)
    {
        // The text is set once here; Ecrire and Supprimer only rebind and execute.
        m_requete.SetSQL(sql);
    }

    // The article's columns, then its key when the statement has one; every parameter is set
    // again for each row.
    int Ecrire(const TQuincaillerieSaisie &article, qint64 id = 0)
    {
        m_requete.SetParamText(QStringLiteral("CodeExport"), article.codeExport);
        m_requete.SetParamText(QStringLiteral("Libelle"), article.libelle);
        m_requete.SetParamText(QStringLiteral("Libelle2"), article.libelle2);
        m_requete.SetParamFloat(QStringLiteral("TarifVente"), article.tarifVente);
        m_requete.SetParamFloat(QStringLiteral("TarifAchat"), article.tarifAchat);
        m_requete.SetParamFloat(QStringLiteral("NbPieces"), article.nbPieces);
        m_requete.SetParamFloat(QStringLiteral("NbPiecesML"), article.nbPiecesML);
        m_requete.SetParamInteger(QStringLiteral("Secable"), article.secable);
        // A zero id leaves IdQuincaillerie unbound, which is how the INSERT is called.
        if (id != 0)
            m_requete.SetParamInteger(QStringLiteral("IdQuincaillerie"), id);
        return m_requete.ExecSQL();
    }

    int Supprimer(qint64 id)
    {
        // Only the key is bound, since the DELETE has no other parameter.
        m_requete.SetParamInteger(QStringLiteral("IdQuincaillerie"), id);
        return m_requete.ExecSQL();
    }

private:
    // A query of its own on the connection, not one of the data module's, so its text is not
    // replaced between rows.
    TRequete m_requete;
};

// The import's INSERT leaves IdQuincaillerie to the database; sqlMiseAJour writes every column
// back under a kept identifier.
const QString sqlInsertion = QStringLiteral(
    "INSERT INTO Quincaillerie ( CodeExport, Libelle, Libelle2, TarifVente, TarifAchat, NbPieces, "
    "NbPiecesML, Secable) VALUES ( :CodeExport, :Libelle, :Libelle2, :TarifVente, :TarifAchat, "
    ":NbPieces, :NbPiecesML, :Secable)");
const QString sqlMiseAJour = QStringLiteral(
    "UPDATE Quincaillerie SET CodeExport = :CodeExport, Libelle = :Libelle, Libelle2 = :Libelle2, "
    "TarifVente = :TarifVente, TarifAchat = :TarifAchat, NbPieces = :NbPieces, NbPiecesML = "
    ":NbPiecesML, Secable = :Secable WHERE IdQuincaillerie = :IdQuincaillerie");

// The identifiers of the stored articles.
QSet<qint64> identifiantsStockes(TDMPose &dm)
{
    const QVector<qint64> ids =
        LireIdentifiants(dm.qrySelect, QStringLiteral("SELECT IdQuincaillerie FROM Quincaillerie"));
    // A set gives constant-time membership tests and removal for the plan and the replacement.
    return QSet<qint64>(ids.cbegin(), ids.cend());
}

qint64 identifiant(const TQuincaillerieSaisie &article)
{
    // A missing or non-numeric identifier gives 0 from toLongLong and is then looked up like any
    // other value.
    return article.idQuincaillerie.trimmed().toLongLong();
}

} // namespace

QVector<TLigneListe> LignesQuincailleries(TDMPose &dm)
{
    // A catalogue of years holds a hundred thousand articles, whose prices, pieces and second
    // labels repeat: a value already met is shown by the same text, formatted once and held once.
    struct TTextes {
        // Keyed by the exact double, so 0.0125 and 0.01 get separate texts.
        QHash<double, QString> nombres;
        QString Nombre(double valeur)
        {
            auto it = nombres.constFind(valeur);
            if (it == nombres.constEnd())
                // Prices with the decimals they have: a screw at 0,0125 is not 0,01.
                it = nombres.insert(valeur, FormatDecimales(valeur, 2, 4));
            return *it;
        }
        QSet<QString> libelles;
        QString Libelle(const QString &texte)
        {
            // Empty labels all return a null QString without entering the set.
            if (texte.isEmpty())
                return QString();
            auto it = libelles.constFind(texte);
            if (it == libelles.constEnd())
                it = libelles.insert(texte);
            return *it;
        }
    };
    TTextes textes;
    QVector<TLigneListe> lignes;
    TRequete &q = dm.qrySelect;
    // Without an ORDER BY: the list puts its rows in French order itself (by export code, then
    // by the labels), so an order of SQL's would be thrown away, and it costs a third of the read.
    q.SetSQL(QStringLiteral("SELECT IdQuincaillerie, CodeExport, Libelle, Libelle2, TarifVente, "
                            "TarifAchat, NbPieces, NbPiecesML, Secable FROM Quincaillerie"));
    // Read row by row: the whole result would be held beside the list's rows.
    q.Parcourir(
        [&] {
            lignes.clear();
            // The caches are reset along with lignes, so a fresh pass also starts from empty
            // caches.
            textes = TTextes();
        },
        [&](const TRequete &r) {
            // Column 0 is the key. The cells are the export code, the label, the second label,
            // four numbers, and "O" or an empty text for secable. Only the second label goes
            // through the shared set.
            lignes.append({r.FieldAsString(0),
                           {r.FieldAsString(1), r.FieldAsString(2), textes.Libelle(r.FieldAsString(3)),
                            textes.Nombre(r.FieldAsFloat(4)), textes.Nombre(r.FieldAsFloat(5)),
                            textes.Nombre(r.FieldAsFloat(6)), textes.Nombre(r.FieldAsFloat(7)),
                            r.FieldAsInteger(8) == 1 ? QStringLiteral("O") : QString()}});
        });
    lignes.squeeze();
    return lignes;
}

QString TitreListeQuincaillerie(int nombre, int montres)
{
    const QString titre = QStringLiteral("Liste de la quincaillerie");
    // Example: 0 gives the bare title. Otherwise NombreAccorde's count phrase follows " : ",
    // prefixed by "50 sur " when montres is 50, and alone when montres is negative.
    if (nombre == 0)
        return titre;
    const QString compte = NombreAccorde(nombre, QStringLiteral("enregistrement"),
                                         QStringLiteral("enregistrements"));
    return titre + QStringLiteral(" : ") +
           (montres >= 0 ? QString::number(montres) + QStringLiteral(" sur ") + compte : compte);
}

TSuppression SuppressionQuincaillerie()
{
    // No dependent and no blocking table, so only the article row goes.
    return {QStringLiteral("Quincaillerie"), QStringLiteral("IdQuincaillerie"), {}};
}

int NombreQuincailleries(TDMPose &dm)
{
    TRequete &q = dm.qrySelect;
    q.SetSQL(QStringLiteral("SELECT count(*) AS Nombre FROM Quincaillerie"));
    q.Open();
    const int nombre = int(q.FieldAsInteger(QStringLiteral("Nombre")));
    q.Close();
    return nombre;
}

std::optional<TQuincaillerieSaisie> LireQuincaillerie(TDMPose &dm, const QString &id)
{
    TRequete &q = dm.qrySelect;
    q.SetSQL(QStringLiteral("SELECT Libelle, Libelle2, TarifVente, TarifAchat, NbPieces, "
                            "NbPiecesML, CodeExport, Secable FROM Quincaillerie WHERE "
                            "IdQuincaillerie = :IdQuincaillerie"));
    q.SetParamIdentifiant(QStringLiteral("IdQuincaillerie"), id);
    q.Open();
    q.ClearParams();
    std::optional<TQuincaillerieSaisie> article;
    // Any count other than exactly one row, such as a deleted id, gives no article.
    if (q.RecordCount() == 1)
        article = LireArticleQuincaillerie(q);
    q.Close();
    return article;
}

bool EnregistrerQuincaillerie(TDMPose &dm, const QString &id, const TQuincaillerieSaisie &article)
{
    TTransaction transaction(dm.Orvane);
    TRequete &q = dm.qryExec;
    // An empty id means a new article, inserted with its key left to the database; otherwise the
    // UPDATE targets that id.
    if (!id.isEmpty()) {
        q.SetSQL(QStringLiteral(
            "UPDATE Quincaillerie SET Libelle = :Libelle, Libelle2 = :Libelle2, TarifVente = "
            ":TarifVente, TarifAchat = :TarifAchat, NbPieces = :NbPieces, NbPiecesML = "
            ":NbPiecesML, Secable = :Secable, CodeExport = :CodeExport WHERE IdQuincaillerie = "
            ":IdQuincaillerie"));
        q.SetParamIdentifiant(QStringLiteral("IdQuincaillerie"), id);
    } else {
        q.SetSQL(QStringLiteral(
            "INSERT INTO Quincaillerie ( Libelle, Libelle2, TarifVente, TarifAchat, NbPieces, "
            "NbPiecesML, Secable, CodeExport) VALUES ( :Libelle , :Libelle2 , :TarifVente, "
            ":TarifAchat, :NbPieces, :NbPiecesML, :Secable , :CodeExport )"));
    }
    lierArticle(q, article);
    // True when at least one row was written, so an UPDATE of a vanished id gives false. Commit
    // runs only after ExecSQL returns.
    const bool ecrit = q.ExecSQL() > 0;
    q.ClearParams();
    transaction.Commit();
    return ecrit;
}

QString ExporterQuincailleries(TDMPose &dm, const QString &chemin, const TProgression &progression)
{
    TRequete &q = dm.qrySelect;
    // Sorting by export code, then the labels, then the id, makes two exports of the same
    // catalogue list the articles in the same order.
    q.SetSQL(QStringLiteral("SELECT CodeExport, Libelle, Libelle2, TarifVente, TarifAchat, "
                            "NbPieces, NbPiecesML, Secable, IdQuincaillerie FROM Quincaillerie "
                            "ORDER BY CodeExport, Libelle, Libelle2, IdQuincaillerie ASC"));
    q.Open();
    QVector<TQuincaillerieSaisie> articles;
    articles.reserve(q.RecordCount());
    // All articles are held in memory, and ExporterCsv then asks for row i by index through the
    // lambda.
    for (; !q.Eof(); q.Next())
        articles.append(LireArticleQuincaillerie(q));
    q.Close();
    // The header is colonnesCsv followed by Identifiant, the form that enTeteConforme accepts on
    // import.
    return ExporterCsv(chemin, colonnesCsv + QStringList{colonneIdentifiant},
                       {int(articles.size()), [&](int i) { return champsExportes(articles.at(i)); }},
                       progression);
}

TImportQuincaillerie LireImportQuincaillerie(const QString &texte)
{
    TImportQuincaillerie import;
    TLecteurCsv lecteur(texte);
    // Every fault is counted, but only the first erreursMontrees get a message. Each message is
    // prefixed by the reader's current line and, when champ is 0 or more, by the column name.
    auto signaler = [&](int champ, const QString &faute) {
        ++import.nombreErreurs;
        if (import.erreurs.size() >= erreursMontrees)
            return;
        QString position = QStringLiteral("Ligne ") + QString::number(lecteur.Ligne());
        if (champ >= 0)
            position += QStringLiteral(", colonne ") + nomColonne(champ);
        import.erreurs << position + QStringLiteral(" : ") + faute;
    };
    // The line of each identifier given, so that one article is never given twice.
    QHash<qint64, int> lignesDesIdentifiants;

    // Marks the first usable line, the only one that may be a header.
    bool premiere = true;
    while (lecteur.Suivant()) {
        const QStringList &champs = lecteur.Champs();
        // A line the reader could not parse is reported at its faulty field, and it also uses up
        // the header's chance.
        if (lecteur.ChampErrone() >= 0) {
            signaler(lecteur.ChampErrone(), lecteur.Erreur() + u'.');
            premiere = false;
            continue;
        }
        // Empty lines are skipped without using up the header's chance.
        if (lecteur.Vide())
            continue;
        // std::exchange clears premiere whatever the test gives, so a header is looked for on the
        // first usable line only. A first line that does not start with CodeExport is read as
        // data.
        if (std::exchange(premiere, false) && estEnTete(champs)) {
            if (!enTeteConforme(champs))
                signaler(-1, QStringLiteral("l'en-tête doit nommer les colonnes ") +
                                 colonnesCsv.join(u';') + QStringLiteral(" dans cet ordre, puis ") +
                                 colonneIdentifiant + QStringLiteral(" ou rien."));
            else if (nombreDeColonnes(champs) > colonneId)
                import.avecIdentifiants = true;
            continue;
        }
        const int colonnes = nombreDeColonnes(champs);
        // Example: a line of 7 fields, or of 10 with the tenth filled, is refused whole and its
        // fields are not checked.
        if (colonnes != colonnesCsv.size() && colonnes != colonneId + 1) {
            signaler(-1, NombreAccorde(colonnes, QStringLiteral("colonne"),
                                       QStringLiteral("colonnes")) +
                             QStringLiteral(" au lieu de 8, ou de 9 avec l'identifiant."));
            continue;
        }

        // Faults are counted against this mark, so a line with any fault adds no article while all
        // its faults are still reported.
        const int erreursAvant = import.nombreErreurs;
        for (int champ = 0; champ < premiereColonneNombre; ++champ) {
            const int longueur = int(champs.at(champ).size());
            // Length is measured untrimmed, in QString units.
            if (longueur > longueurTexteMax)
                signaler(champ, QStringLiteral("le texte a ") + QString::number(longueur) +
                                    QStringLiteral(" caractères, ") +
                                    QString::number(longueurTexteMax) +
                                    QStringLiteral(" au plus."));
        }
        // One slot for each number column, 3 to 6. A refused number leaves its slot at 0, and the
        // line is then dropped.
        double nombres[colonneSecable - premiereColonneNombre] = {};
        for (int champ = premiereColonneNombre; champ < colonneSecable; ++champ) {
            const QString &valeur = champs.at(champ);
            const TGenreValeur genre = genresNombres[champ - premiereColonneNombre];
            const TValeurLue nombre = nombreImporte(valeur, genre);
            if (!nombre.Acceptee())
                signaler(champ, ExplicationRefus(valeur, genre));
            else
                nombres[champ - premiereColonneNombre] = *nombre.valeur;
        }
        const std::optional<int> secable = secableImporte(champs.at(colonneSecable));
        // A blank value and a wrong value get separate messages.
        if (!secable && champs.at(colonneSecable).trimmed().isEmpty())
            signaler(colonneSecable, QStringLiteral("vide au lieu de O ou N."));
        else if (!secable)
            signaler(colonneSecable, QStringLiteral("« ") + champs.at(colonneSecable) +
                                         QStringLiteral(" » n'est ni O ni N."));
        QString id;
        // Any data line with a ninth field also sets avecIdentifiants, even without a header.
        if (colonnes > colonneId) {
            import.avecIdentifiants = true;
            id = champs.at(colonneId).trimmed();
            if (!identifiantValide(id)) {
                signaler(colonneId, QStringLiteral("« ") + champs.at(colonneId) +
                                        QStringLiteral(" » n'est pas un identifiant d'article."));
            } else {
                const qint64 valeur = id.toLongLong();
                // The first line to give an identifier keeps it; a later line giving the same one
                // is refused, and the message names the first.
                const int ligne = lignesDesIdentifiants.value(valeur, 0);
                if (ligne > 0)
                    signaler(colonneId, QStringLiteral("l'identifiant ") + id +
                                            QStringLiteral(" est déjà celui de la ligne ") +
                                            QString::number(ligne) + u'.');
                else
                    lignesDesIdentifiants.insert(valeur, lecteur.Ligne());
                // Kept in canonical form, so "007" becomes "7".
                id = QString::number(valeur);
            }
        }
        if (import.nombreErreurs > erreursAvant)
            continue;

        TQuincaillerieSaisie article;
        article.codeExport = champs.at(0);
        article.libelle = champs.at(1);
        article.libelle2 = champs.at(2);
        article.tarifVente = nombres[0];
        article.tarifAchat = nombres[1];
        article.nbPieces = nombres[2];
        article.nbPiecesML = nombres[3];
        // secable holds a value here, because an empty optional added a fault and the line was
        // skipped.
        article.secable = *secable;
        article.idQuincaillerie = id;
        import.articles.append(article);
    }
    return import;
}

QString MessageErreursImport(const TImportQuincaillerie &import)
{
    return MessageFichierNonImporte(import.nombreErreurs, import.erreurs);
}

TPlanImport PlanImportQuincaillerie(TDMPose &dm, const QVector<TQuincaillerieSaisie> &articles)
{
    const QSet<qint64> stockes = identifiantsStockes(dm);
    TPlanImport plan;
    // Articles whose identifier is stored count as updates, and the others as additions.
    for (const TQuincaillerieSaisie &article : articles) {
        if (stockes.contains(identifiant(article)))
            ++plan.misAJour;
        else
            ++plan.ajoutes;
    }
    // Every stored article left unmatched is deleted. Example: 120 stored, 100 matched and 20 new
    // give misAJour 100, ajoutes 20 and supprimes 20.
    plan.supprimes = int(stockes.size()) - plan.misAJour;
    return plan;
}

QString QuestionImportQuincaillerie(const TImportQuincaillerie &import, const TPlanImport &plan)
{
    QString question =
        QStringLiteral("Importer ") +
        NombreAccorde(int(import.articles.size()), QStringLiteral("article"),
                      QStringLiteral("articles")) +
        QStringLiteral(" ?");
    // Without identifiers, each stored article is replaced, and the warning explains that existing
    // quotes lose their link to those articles.
    if (!import.avecIdentifiants) {
        if (plan.supprimes == 1)
            question += QStringLiteral(" L'article actuel de la quincaillerie sera remplacé");
        else if (plan.supprimes > 1)
            question += QStringLiteral(" Les ") + QString::number(plan.supprimes) +
                        QStringLiteral(" articles actuels de la quincaillerie seront remplacés");
        if (plan.supprimes > 0)
            question += QStringLiteral(
                " : le fichier n'a pas de colonne Identifiant, les devis existants ne "
                "retrouveront plus ces articles à l'actualisation des tarifs.");
        return question;
    }
    // "100 seront mis à jour, 20 ajoutés, 3 supprimés": the verb goes with the first count.
    struct Partie {
        int nombre;
        const char *singulier;
        const char *pluriel;
    };
    // Example: 100, 20 and 3 give "100 seront mis à jour, 20 ajoutés, 3 supprimés". Zero parts are
    // skipped, so 0, 1 and 0 give "1 sera ajouté".
    const Partie parties[] = {{plan.misAJour, "mis à jour", "mis à jour"},
                              {plan.ajoutes, "ajouté", "ajoutés"},
                              {plan.supprimes, "supprimé", "supprimés"}};
    QStringList textes;
    for (const Partie &partie : parties) {
        if (partie.nombre == 0)
            continue;
        QString texte = QString::number(partie.nombre) + u' ';
        if (textes.isEmpty())
            texte += partie.nombre > 1 ? QStringLiteral("seront ") : QStringLiteral("sera ");
        texte += QString::fromUtf8(partie.nombre > 1 ? partie.pluriel : partie.singulier);
        textes << texte;
    }
    return question + u' ' + textes.join(QStringLiteral(", ")) + u'.';
}

void RemplacerQuincailleries(TDMPose &dm, const QVector<TQuincaillerieSaisie> &articles,
                             const TProgression &progression)
{
    // Appended to every failure message, followed by the database's own message.
    const QString rienChange = QStringLiteral(" La quincaillerie n'a pas été modifiée.\n");
    // BEGIN IMMEDIATE: another instance's writes wait for this one, and the catalogue is seen with
    // its former articles until the commit, with the new ones after it.
    TTransaction transaction(dm.Orvane);
    // Read under the lock: what another workstation deleted since the question is inserted again.
    QSet<qint64> aSupprimer = identifiantsStockes(dm);
    QVector<bool> gardes(articles.size());
    for (int i = 0; i < articles.size(); ++i)
        gardes[i] = aSupprimer.remove(identifiant(articles.at(i)));

    auto echec = [&](const QString &etape, const EDatabaseError &erreur) {
        return EDatabaseError(QStringLiteral("Importation - Une erreur est survenue pendant ") +
                              etape + rienChange + erreur.message());
    };
    try {
        // When no article is kept, every stored row goes, so one DELETE replaces the per-id
        // statements.
        if (!gardes.contains(true)) {
            // Nothing kept: one statement empties the table.
            dm.qryExec.SetSQL(QStringLiteral("DELETE FROM Quincaillerie"));
            dm.qryExec.ExecSQL();
            aSupprimer.clear();
        } else {
            // Otherwise each unmatched id is deleted by one prepared statement, rebound for every
            // id.
            TEcritureImport suppression(dm.Orvane, QStringLiteral(
                "DELETE FROM Quincaillerie WHERE IdQuincaillerie = :IdQuincaillerie"));
            for (const qint64 id : std::as_const(aSupprimer))
                suppression.Supprimer(id);
        }
    } catch (const EDatabaseError &erreur) {
        throw echec(QStringLiteral("le vidage de la table Quincaillerie."), erreur);
    }

    TEcritureImport insertion(dm.Orvane, sqlInsertion);
    std::optional<TEcritureImport> miseAJour;
    // The UPDATE is prepared only when some article is kept, and only kept articles reach
    // miseAJour.
    if (gardes.contains(true))
        miseAJour.emplace(dm.Orvane, sqlMiseAJour);
    const int total = int(articles.size());
    // Deletions run before inserts and updates. Any failure throws with the article's one-based
    // position and export code, so Commit is never reached.
    for (int i = 0; i < total; ++i) {
        const TQuincaillerieSaisie &article = articles.at(i);
        try {
            if (gardes.at(i))
                miseAJour->Ecrire(article, identifiant(article));
            else
                insertion.Ecrire(article);
        } catch (const EDatabaseError &erreur) {
            throw echec((gardes.at(i) ? QStringLiteral("la mise à jour de l'article ")
                                      : QStringLiteral("l'insertion de l'article ")) +
                            QString::number(i + 1) +
                            QStringLiteral(" (") + article.codeExport + QStringLiteral(")."),
                        erreur);
        }
        // When set, progression is called with i + 1 out of total after each article.
        if (progression)
            progression(i + 1, total);
    }
    try {
        // Commit can fail too; its error is thrown again with the same note that nothing changed.
        transaction.Commit();
    } catch (const EDatabaseError &erreur) {
        throw EDatabaseError(
            QStringLiteral("Importation - Une erreur est survenue pendant l'enregistrement.") +
            rienChange + erreur.message());
    }
}
