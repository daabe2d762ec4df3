#pragma once

#include "admin/ExportCsv.h"
#include "admin/ListesCatalogue.h"
#include "catalogue/ArticleQuincaillerie.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>

class TDMPose;

// The hardware catalogue (table Quincaillerie) as the administration lists, edits, exports and
// imports it, without widgets.

// One article as the editor and the CSV files hold it; its identifier is not used.
using TQuincaillerieSaisie = TArticleQuincaillerie;

// The rows of the list, in no order (the list makes its own): the export code, both labels, the four
// numbers as amounts ("2,50") and "O" for a divisible article. Uses qrySelect.
QVector<TLigneListe> LignesQuincailleries(TDMPose &dm);
// "Liste de la quincaillerie", then ": 1 enregistrement" or ": n enregistrements"; with the rows a
// search keeps (montres >= 0), ": 3 sur 120 enregistrements".
QString TitreListeQuincaillerie(int nombre, int montres = -1);
TSuppression SuppressionQuincaillerie();
int NombreQuincailleries(TDMPose &dm);

// The stored article, when exactly one row has this identifier. Uses qrySelect.
std::optional<TQuincaillerieSaisie> LireQuincaillerie(TDMPose &dm, const QString &id);
// Updates the article id, or inserts a new one when id is empty. False, with nothing written,
// when the article to update is no longer in the catalogue. Uses qryExec.
[[nodiscard]] bool EnregistrerQuincaillerie(TDMPose &dm, const QString &id, const TQuincaillerieSaisie &article);

// Writes every article to a CSV file in Windows-1252, ordered by export code and labels: the
// header line, then one line per article, in the format of LigneCsv, the article's identifier in a
// last column "Identifiant" so that an import of the file updates the same articles. Numbers have
// two decimals ("2,50"), or all they need to read back the same ("0,0125"); Secable is "O" or "N".
// The file is replaced only once it is wholly written: a failure leaves the previous file as it
// was. Returns the message that tells the failure, "" when the file is written.
QString ExporterQuincailleries(TDMPose &dm, const QString &chemin,
                               const TProgression &progression = {});

// A CSV file of articles read and checked, before anything is written.
struct TImportQuincaillerie {
    // In file order; idQuincaillerie as the file's "Identifiant" column gives it, else empty.
    QVector<TQuincaillerieSaisie> articles;
    // The file has the export's "Identifiant" column (in its header or on a line): its articles
    // are matched to the catalogue's by identifier. Without it, the file replaces every article.
    bool avecIdentifiants = false;
    QStringList erreurs; // the first ten, in file order
    int nombreErreurs = 0;
};

// Reads the text of a CSV file as the export writes it or as a spreadsheet saves it again (fields
// quoted or not, the header line kept or not, a separator after the last field or not). Blank
// lines and the header are skipped. Every other line must hold the eight columns of an article,
// and may hold a ninth, its identifier (further ones empty); numbers follow the rules of their
// kind (prices, pieces per unit, pieces per metre); Secable is O, N, OUI or NON in any case; texts
// have at most 100 characters; an identifier is a whole number given to one line only. Each fault
// is told with its line, as a spreadsheet numbers it, and its column's name.
TImportQuincaillerie LireImportQuincaillerie(const QString &texte);
// The message that refuses a file with faults: how many, the first ten, and how many more.
QString MessageErreursImport(const TImportQuincaillerie &import);

// What an import does to the catalogue: the stored articles it updates in place (those whose
// identifier it gives), those it adds, and those it deletes (absent from the file).
struct TPlanImport {
    int misAJour = 0;
    int ajoutes = 0;
    int supprimes = 0;
};
// The plan of these articles against the catalogue as it is now. Uses qrySelect.
TPlanImport PlanImportQuincaillerie(TDMPose &dm, const QVector<TQuincaillerieSaisie> &articles);
// The question before the import, in numbers: "Importer 120 articles ? 100 seront mis à jour, 20
// ajoutés, 3 supprimés." With a file without identifiers, it says that the articles are replaced
// and that quotes will no longer find them.
QString QuestionImportQuincaillerie(const TImportQuincaillerie &import, const TPlanImport &plan);

// Makes the catalogue's articles these, in one transaction: an article whose identifier is a
// stored article's updates it in place (quotes keep finding it), the others are inserted, and the
// stored articles absent from the list are deleted. The catalogue holds either its former
// articles or all the new ones, whatever fails. Raises EDatabaseError, telling that nothing was
// changed, when the engine refuses a statement. Uses qrySelect and qryExec.
void RemplacerQuincailleries(TDMPose &dm, const QVector<TQuincaillerieSaisie> &articles,
                             const TProgression &progression = {});
