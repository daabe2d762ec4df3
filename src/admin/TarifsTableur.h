#pragma once

#include "admin/ExportCsv.h"
#include "admin/TarifsCatalogue.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

class TDMPose;

// The tariffs taken to a spreadsheet and back, and changed by a percentage, without widgets. Every
// change of prices, from a file or a percentage, is first a plan that the user sees, then written
// in one transaction, and only if the catalogue still holds the prices the plan was made from.

// One price of the plan: a pair (installation type, installer: "0" for the general sale tariff)
// and a category, the price the pair has now and the one it will have.
struct TChangementTarif {
    QString idPose;
    QString idPoseur;
    QString idCategorie;
    std::optional<double> ancien;  // none: no tariff, or one without price
    std::optional<double> nouveau; // none: the tariff goes
    TCleTarif cle;                 // the three identifiers as numbers
};

enum class TNatureChangement { Modifie, Ajoute, Supprime };
TNatureChangement NatureChangement(const TChangementTarif &changement);

// The changes, ordered by installation type, installer and category as the grid shows them.
struct TPlanTarifs {
    QVector<TChangementTarif> changements;
};

// The plan's changes of one pair, which follow one another in the plan, and their counts.
struct TResumeCouple {
    QString idPose;
    QString idPoseur;
    int nombre = 0;
    int modifies = 0;
    int ajoutes = 0;
    int supprimes = 0;
};
QVector<TResumeCouple> ResumerPlan(const TPlanTarifs &plan);
// "12 prix modifiés, 3 ajoutés et 1 supprimé, pour 2 couples pose et poseur."
QString TexteResumePlan(const QVector<TResumeCouple> &couples);
// "2 modifiés, 1 ajouté"
QString TexteCompteCouple(const TResumeCouple &couple);
// "modifié", "ajouté", "supprimé"
QString TexteNatureChangement(const TChangementTarif &changement);

// How the messages and the preview name installation types, installers ("Général" for the
// general sale tariff) and categories (their grid label).
struct TLibellesTarifs {
    QHash<QString, QString> poses;
    QHash<QString, QString> poseurs;
    QHash<QString, QString> categories;
};
TLibellesTarifs LireLibellesTarifs(TDMPose &dm);

// The export of every pair in one file, the labels first and the identifiers that read it back
// last: "Pose";"Poseur";"CategorieType";"Catégorie";"CatégorieLibelle";"Prix";"IdPose";"IdPoseur";
// "IdCatégorie". One line a pair and category, every category of every pair, priced or not; the
// installer of the general sale tariff is "Général". Returns the failure's message, "" when the
// file is written (see ExportCsv.h).
QStringList EnteteExportTousTarifs();
QString ExporterTousTarifs(TDMPose &dm, const QString &chemin, const TProgression &progression = {});

// A tariff file read and checked against the catalogue, before anything is written.
struct TPrixImporte {
    QString idPose;
    QString idPoseur;
    QString idCategorie;
    std::optional<double> prix; // none: an empty price, the tariff goes
    TCleTarif cle;
};
struct TImportTarifs {
    QVector<TPrixImporte> prix;
    QStringList erreurs; // the first ten, in file order
    int nombreErreurs = 0;
};

// Reads either export, as written or saved again by a spreadsheet (quoted or not, a separator after
// the last field or not; the header line says which export it is). Each line must name an
// installation type, an installer ("0" for the general sale tariff) and a category of the grid
// that exist, once per pair; its price follows the installation price rule, or is empty. Every
// fault is told with its line, as a spreadsheet numbers it, and its column. Uses qrySelect.
TImportTarifs LireImportTarifs(TDMPose &dm, const QString &texte);
// The message that refuses a file with faults: how many, the first ten, and how many more.
QString MessageErreursImportTarifs(const TImportTarifs &import);

// What a file changes: the prices it gives that differ from the catalogue's; a category the file
// does not name keeps its price. Uses qrySelect.
TPlanTarifs PlanImportTarifs(TDMPose &dm, const TImportTarifs &import);

// The rounding of prices changed by a percentage.
enum class TArrondi { Centime, DixCentimes, Euro };
// A price rounded half away from zero at its step: 12,7102 to the cent is 12,71; 46,35 to the euro
// is 46,00. The price is taken as the decimal number of six decimals it is written as, so 46,35 to
// 10 cents is 46,40 although the double is a little less, and 2,36495 to the cent is 2,36.
double ArrondirPrix(double prix, TArrondi arrondi);
// Every price of the pairs (all of them when couples is empty) changed by pourcentage percent and
// rounded, of the pairs and categories the grid lists; tariffs without price, and those an older
// catalogue left behind, stay as they are. Uses qrySelect.
TPlanTarifs PlanModificationPrix(TDMPose &dm, const QVector<QPair<QString, QString>> &couples,
                                 double pourcentage, TArrondi arrondi);

// Writes the plan in one transaction. Under the write lock each price is checked against the one
// the plan was made from: when another workstation changed one meanwhile, nothing is written and
// false is returned, for the plan to be made again and shown. Raises EDatabaseError when the
// engine refuses a statement (nothing written then either).
bool AppliquerPlanTarifs(TDMPose &dm, const TPlanTarifs &plan);
