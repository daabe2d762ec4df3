#include "admin/QuincaillerieCatalogue.h"

#include "catalogue/TDMPose.h"
#include "platform/Csv.h"
#include "platform/Erreurs.h"
#include "platform/Nombres.h"
#include "platform/TexteWindows.h"

#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringEncoder>

#include <utility>

namespace {
// The columns of the CSV file, in order; the import names a faulty field by them.
const QStringList colonnesCsv = {QStringLiteral("CodeExport"), QStringLiteral("Libelle"),
                                 QStringLiteral("Libelle2"),   QStringLiteral("TarifVente"),
                                 QStringLiteral("TarifAchat"), QStringLiteral("NbPieces"),
                                 QStringLiteral("NbPiecesML"), QStringLiteral("Secable")};
constexpr int premiereColonneNombre = 3;
constexpr int colonneSecable = 7;
constexpr int longueurTexteMax = 100; // the columns' width, and the editor's
constexpr int erreursMontrees = 10;

const QString messageEcriture =
    QStringLiteral("Exportation - Une erreur est survenue pendant l'écriture du fichier : ");

void lierArticle(TRequete &q, const TQuincaillerieSaisie &article)
{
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
    if (TryStrToFloat(montant, relu) && relu == valeur)
        return montant;
    return LocaleUtilisateur().toString(valeur, 'f', QLocale::FloatingPointShortest);
}

QStringList champsExportes(const TQuincaillerieSaisie &article)
{
    return {article.codeExport,
            article.libelle,
            article.libelle2,
            nombreExporte(article.tarifVente),
            nombreExporte(article.tarifAchat),
            nombreExporte(article.nbPieces),
            nombreExporte(article.nbPiecesML),
            article.secable == 1 ? QStringLiteral("O") : QStringLiteral("N")};
}

// The export's file, written line by line in Windows-1252 with one encoder for all its lines.
class TFichierExport {
public:
    explicit TFichierExport(const QString &chemin)
        : m_fichier(chemin)
    {}

    bool Ouvrir() { return m_fichier.open(QIODevice::WriteOnly); }

    // Writes one line; the text of the failure, "" when written.
    QString Ecrire(const QString &ligne, const QString &designation)
    {
        const QByteArray octets = m_encodeur.isValid() ? m_encodeur.encode(ligne) : QByteArray();
        if (!m_encodeur.isValid() || m_encodeur.hasError()) {
            // A character that Windows-1252 lacks: the platform's conversion names it.
            try {
                EncoderWindows1252(ligne);
            } catch (const EConvertError &erreur) {
                return messageEcriture + designation + u'\n' + erreur.message();
            }
            return messageEcriture + designation;
        }
        if (m_fichier.write(octets) != octets.size())
            return messageEcriture + designation;
        return QString();
    }

    bool Terminer() { return m_fichier.commit(); }

private:
    QSaveFile m_fichier;
    QStringEncoder m_encodeur{"windows-1252"};
};

QString texteSansFinDeLigne(QString ligne)
{
    ligne.chop(2); // CR LF
    return ligne;
}

// The number a field holds: empty for 0; none when it is not a decimal number.
std::optional<double> nombreImporte(const QString &texte)
{
    if (texte.trimmed().isEmpty())
        return 0.0;
    double valeur = 0;
    if (!TryStrToFloat(texte, valeur))
        return std::nullopt;
    return valeur;
}

std::optional<int> secableImporte(const QString &texte)
{
    const QString t = texte.trimmed().toUpper();
    if (t == QStringLiteral("O") || t == QStringLiteral("OUI"))
        return 1;
    if (t == QStringLiteral("N") || t == QStringLiteral("NON"))
        return 0;
    return std::nullopt;
}

// Fields beyond the eighth count only when they hold something: a spreadsheet writes the empty
// cells of a wider sheet, and the export ends every line with a separator.
int nombreDeColonnes(const QStringList &champs)
{
    int nombre = int(champs.size());
    while (nombre > colonnesCsv.size() && champs.at(nombre - 1).trimmed().isEmpty())
        --nombre;
    return nombre;
}

bool estEnTete(const QStringList &champs)
{
    return champs.first().trimmed().compare(colonnesCsv.first(), Qt::CaseInsensitive) == 0;
}

bool enTeteConforme(const QStringList &champs)
{
    if (nombreDeColonnes(champs) != colonnesCsv.size())
        return false;
    for (int i = 0; i < colonnesCsv.size(); ++i)
        if (champs.at(i).trimmed().compare(colonnesCsv.at(i), Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

QString nomColonne(int champ)
{
    return champ < colonnesCsv.size() ? colonnesCsv.at(champ) : QString::number(champ + 1);
}

// The insertion of the import, through the catalogue's own query (prepared once for all its rows):
// a connection lost meanwhile is opened again and the import run again, and a text is stored
// alike on both engines.
class TInsertionQuincaillerie {
public:
    explicit TInsertionQuincaillerie(TRequete &requete)
        : m_requete(requete)
    {
        m_requete.SetSQL(QStringLiteral(
            "INSERT INTO Quincaillerie ( CodeExport, Libelle, Libelle2, TarifVente, "
            "TarifAchat, NbPieces, NbPiecesML, Secable) VALUES ( :CodeExport, :Libelle, "
            ":Libelle2, :TarifVente, :TarifAchat, :NbPieces, :NbPiecesML, :Secable)"));
    }

    // Every parameter is set again for each row.
    void Inserer(const TQuincaillerieSaisie &article)
    {
        m_requete.SetParamText(QStringLiteral("CodeExport"), article.codeExport);
        m_requete.SetParamText(QStringLiteral("Libelle"), article.libelle);
        m_requete.SetParamText(QStringLiteral("Libelle2"), article.libelle2);
        m_requete.SetParamFloat(QStringLiteral("TarifVente"), article.tarifVente);
        m_requete.SetParamFloat(QStringLiteral("TarifAchat"), article.tarifAchat);
        m_requete.SetParamFloat(QStringLiteral("NbPieces"), article.nbPieces);
        m_requete.SetParamFloat(QStringLiteral("NbPiecesML"), article.nbPiecesML);
        m_requete.SetParamInteger(QStringLiteral("Secable"), article.secable);
        m_requete.ExecSQL();
    }

private:
    TRequete &m_requete;
};

QString nombreAccorde(int nombre, const QString &singulier, const QString &pluriel)
{
    return QString::number(nombre) + u' ' + (nombre > 1 ? pluriel : singulier);
}
} // namespace

QVector<TLigneListe> LignesQuincailleries(TDMPose &dm)
{
    TRequete &q = dm.qrySelect;
    q.SetSQL(QStringLiteral("SELECT IdQuincaillerie, CodeExport, Libelle, Libelle2, TarifVente, "
                            "TarifAchat, NbPieces, NbPiecesML, Secable FROM Quincaillerie ORDER "
                            "BY Libelle, Libelle2 ASC"));
    q.Open();
    QVector<TLigneListe> lignes;
    lignes.reserve(q.RecordCount());
    for (; !q.Eof(); q.Next()) {
        const TQuincaillerieSaisie article = LireArticleQuincaillerie(q);
        lignes.append({q.FieldAsString(QStringLiteral("IdQuincaillerie")),
                       {article.codeExport, article.libelle, article.libelle2,
                        FormatMontant(article.tarifVente), FormatMontant(article.tarifAchat),
                        FormatMontant(article.nbPieces), FormatMontant(article.nbPiecesML),
                        article.secable == 1 ? QStringLiteral("O") : QString()}});
    }
    q.Close();
    return lignes;
}

QString TitreListeQuincaillerie(int nombre)
{
    const QString titre = QStringLiteral("Liste de la quincaillerie");
    if (nombre == 0)
        return titre;
    return titre + QStringLiteral(" : ") +
           nombreAccorde(nombre, QStringLiteral("enregistrement"),
                         QStringLiteral("enregistrements"));
}

TSuppression SuppressionQuincaillerie()
{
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
    if (q.RecordCount() == 1)
        article = LireArticleQuincaillerie(q);
    q.Close();
    return article;
}

bool EnregistrerQuincaillerie(TDMPose &dm, const QString &id, const TQuincaillerieSaisie &article)
{
    TTransaction transaction(dm.Orvane);
    TRequete &q = dm.qryExec;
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
    const bool ecrit = q.ExecSQL() > 0;
    q.ClearParams();
    transaction.Commit();
    return ecrit;
}

QString ExporterQuincailleries(TDMPose &dm, const QString &chemin, const TProgression &progression)
{
    // Written beside the target and put in its place once complete: a failed export never leaves
    // a truncated file, nor takes away the previous one.
    TFichierExport fichier(chemin);
    if (!fichier.Ouvrir())
        return QStringLiteral(
            "Exportation - Une erreur est survenue pendant la création du fichier.");
    const QString enTete = LigneCsv(colonnesCsv);
    QString erreur = fichier.Ecrire(enTete, QStringLiteral("EN-TETE"));
    if (!erreur.isEmpty())
        return erreur;

    TRequete &q = dm.qrySelect;
    q.SetSQL(QStringLiteral("SELECT CodeExport, Libelle, Libelle2, TarifVente, TarifAchat, "
                            "NbPieces, NbPiecesML, Secable FROM Quincaillerie ORDER BY "
                            "CodeExport, Libelle, Libelle2 ASC"));
    q.Open();
    const int total = q.RecordCount();
    int fait = 0;
    for (; !q.Eof(); q.Next()) {
        const QString ligne = LigneCsv(champsExportes(LireArticleQuincaillerie(q)));
        erreur = fichier.Ecrire(ligne, texteSansFinDeLigne(ligne));
        if (!erreur.isEmpty()) {
            q.Close();
            return erreur;
        }
        if (progression)
            progression(++fait, total);
    }
    q.Close();
    if (!fichier.Terminer())
        return messageEcriture + chemin;
    return QString();
}

TImportQuincaillerie LireImportQuincaillerie(const QString &texte)
{
    TImportQuincaillerie import;
    TLecteurCsv lecteur(texte);
    auto signaler = [&](int champ, const QString &faute) {
        ++import.nombreErreurs;
        if (import.erreurs.size() >= erreursMontrees)
            return;
        QString position = QStringLiteral("Ligne ") + QString::number(lecteur.Ligne());
        if (champ >= 0)
            position += QStringLiteral(", colonne ") + nomColonne(champ);
        import.erreurs << position + QStringLiteral(" : ") + faute;
    };

    bool premiere = true;
    while (lecteur.Suivant()) {
        const QStringList &champs = lecteur.Champs();
        if (lecteur.ChampErrone() >= 0) {
            signaler(lecteur.ChampErrone(), lecteur.Erreur() + u'.');
            premiere = false;
            continue;
        }
        if (lecteur.Vide())
            continue;
        if (std::exchange(premiere, false) && estEnTete(champs)) {
            if (!enTeteConforme(champs))
                signaler(-1, QStringLiteral("l'en-tête doit nommer les colonnes ") +
                                 colonnesCsv.join(u';') + QStringLiteral(" dans cet ordre."));
            continue;
        }
        const int colonnes = nombreDeColonnes(champs);
        if (colonnes != colonnesCsv.size()) {
            signaler(-1, QString::number(colonnes) + QStringLiteral(" colonnes au lieu de ") +
                             QString::number(colonnesCsv.size()) + u'.');
            continue;
        }

        const int erreursAvant = import.nombreErreurs;
        for (int champ = 0; champ < premiereColonneNombre; ++champ) {
            const int longueur = int(champs.at(champ).size());
            if (longueur > longueurTexteMax)
                signaler(champ, QStringLiteral("le texte a ") + QString::number(longueur) +
                                    QStringLiteral(" caractères, ") +
                                    QString::number(longueurTexteMax) +
                                    QStringLiteral(" au plus."));
        }
        double nombres[colonneSecable - premiereColonneNombre] = {};
        for (int champ = premiereColonneNombre; champ < colonneSecable; ++champ) {
            const QString &valeur = champs.at(champ);
            const std::optional<double> nombre = nombreImporte(valeur);
            if (!nombre)
                signaler(champ,
                         QStringLiteral("« ") + valeur + QStringLiteral(" » n'est pas un nombre."));
            else if (*nombre < 0)
                signaler(champ, QStringLiteral("« ") + valeur + QStringLiteral(" » est négatif."));
            else
                nombres[champ - premiereColonneNombre] = *nombre;
        }
        const std::optional<int> secable = secableImporte(champs.at(colonneSecable));
        if (!secable && champs.at(colonneSecable).trimmed().isEmpty())
            signaler(colonneSecable, QStringLiteral("vide au lieu de O ou N."));
        else if (!secable)
            signaler(colonneSecable, QStringLiteral("« ") + champs.at(colonneSecable) +
                                         QStringLiteral(" » n'est ni O ni N."));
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
        article.secable = *secable;
        import.articles.append(article);
    }
    return import;
}

QString MessageErreursImport(const TImportQuincaillerie &import)
{
    QString message =
        QStringLiteral("Importation - Le fichier n'a pas été importé, il contient ") +
        nombreAccorde(import.nombreErreurs, QStringLiteral("erreur"), QStringLiteral("erreurs")) +
        QStringLiteral(" :\n") + import.erreurs.join(u'\n');
    const int autres = import.nombreErreurs - int(import.erreurs.size());
    if (autres > 0)
        message += QStringLiteral("\net ") + nombreAccorde(autres, QStringLiteral("autre erreur."),
                                                           QStringLiteral("autres erreurs."));
    return message;
}

QString QuestionImportQuincaillerie(int nouveaux, int actuels)
{
    QString question =
        QStringLiteral("Importer ") +
        nombreAccorde(nouveaux, QStringLiteral("article"), QStringLiteral("articles")) +
        QStringLiteral(" ?");
    if (actuels == 1)
        question += QStringLiteral(" L'article actuel de la quincaillerie sera remplacé.");
    else if (actuels > 1)
        question += QStringLiteral(" Les ") + QString::number(actuels) +
                    QStringLiteral(" articles actuels de la quincaillerie seront remplacés.");
    return question;
}

void RemplacerQuincailleries(TDMPose &dm, const QVector<TQuincaillerieSaisie> &articles,
                             const TProgression &progression)
{
    TRequete &q = dm.qryExec;
    const QString rienChange = QStringLiteral(" La quincaillerie n'a pas été modifiée.\n");
    // BEGIN IMMEDIATE: another instance's writes wait for this one, and the catalogue is seen with
    // its former articles until the commit, with the new ones after it.
    TTransaction transaction(dm.Orvane);
    q.SetSQL(QStringLiteral("DELETE FROM Quincaillerie"));
    try {
        q.ExecSQL();
    } catch (const EDatabaseError &erreur) {
        throw EDatabaseError(QStringLiteral("Importation - Une erreur est survenue pendant le "
                                            "vidage de la table Quincaillerie.") +
                             rienChange + erreur.message());
    }
    TInsertionQuincaillerie insertion(q);
    const int total = int(articles.size());
    for (int i = 0; i < total; ++i) {
        try {
            insertion.Inserer(articles.at(i));
        } catch (const EDatabaseError &erreur) {
            throw EDatabaseError(
                QStringLiteral("Importation - Une erreur est survenue pendant l'insertion de "
                               "l'article ") +
                QString::number(i + 1) + QStringLiteral(" (") + articles.at(i).codeExport +
                QStringLiteral(").") + rienChange + erreur.message());
        }
        if (progression)
            progression(i + 1, total);
    }
    try {
        transaction.Commit();
    } catch (const EDatabaseError &erreur) {
        throw EDatabaseError(
            QStringLiteral("Importation - Une erreur est survenue pendant l'enregistrement.") +
            rienChange + erreur.message());
    }
}
