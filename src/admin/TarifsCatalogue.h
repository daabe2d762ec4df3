#pragma once

#include "admin/ExportCsv.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>

class QIODevice;
class TDMPose;

// What the tariff screens read from the catalogue and write to it, and the tariff CSV export,
// without widgets. A tariff belongs to a pair: an installation type (IdPose) and an installer
// (IdPoseur, "0" for the general sale tariff). Identifiers travel as decimal text and reach SQL
// as bound parameters.

// The pair a tariff grid shows, with the labels the export writes beside the identifiers.
struct TCoupleTarif {
    QString idPose;
    QString libellePose;
    QString idPoseur; // "0": the general sale tariff
    QString nomPoseur;
};

// One category of the grid with its price for the pair.
struct TLigneGrille {
    QString idCategorie;
    QString idCategorieType;
    QString libelleType;
    QString libelle;
    QString idTarif;            // empty when the pair has no tariff for the category
    std::optional<double> prix; // none for no tariff or a NULL price
};

// The name under which a category is priced: its type's label, a blank and its own label; the
// type's label alone when the category has no label of its own.
QString LibelleCategorieTarif(const QString &libelleType, const QString &libelle);

// Every category that has an existing type, ordered by type label then label, without tariff.
// Uses qrySelect.
QVector<TLigneGrille> CategoriesGrille(TDMPose &dm);

// Every category that has an existing type, ordered by type label then label, each with the
// pair's tariff of the highest IdTarif. Without an installation type there is no row.
QVector<TLigneGrille> ChargerGrille(TDMPose &dm, const QString &idPose, const QString &idPoseur);

// What the catalogue holds for a category of a pair: the tariff the grid shows (the last one in
// IdTarif order), its price, and how many tariffs the pair has for the category.
struct TTarifStocke {
    qint64 idTarif = 0;
    std::optional<double> prix;
    int nombre = 0;
};
// The pair's tariffs by category. Uses qrySousSelect.
QHash<QString, TTarifStocke> TarifsStockesDuCouple(TDMPose &dm, const QString &idPose,
                                            const QString &idPoseur);
// A pair and a category, as numbers.
struct TCleTarif {
    qint64 pose = 0;
    qint64 poseur = 0;
    qint64 categorie = 0;
    friend bool operator==(const TCleTarif &a, const TCleTarif &b)
    {
        return a.pose == b.pose && a.poseur == b.poseur && a.categorie == b.categorie;
    }
};
size_t qHash(const TCleTarif &cle, size_t graine = 0) noexcept;
TCleTarif CleTarif(const QString &idPose, const QString &idPoseur, const QString &idCategorie);
// Every tariff of the catalogue. Uses qrySousSelect.
QHash<TCleTarif, TTarifStocke> TousLesTarifs(TDMPose &dm);

// One price to write: its pair and category, what the catalogue holds for them, the new price
// (none: the category loses the pair's tariffs).
struct TEcriturePrix {
    TCleTarif cle;
    TTarifStocke stocke;
    std::optional<double> nouveau;
};
// Writes the prices in the transaction the caller holds: a price updates the tariff the grid
// shows and deletes the pair's older ones of the category, or is inserted; an erased price
// deletes them all. Raises EDatabaseError with the engine's text.
void EcrirePrix(TDMPose &dm, const QVector<TEcriturePrix> &ecritures);

// A row's price as the grid shows it: empty without a tariff or a price.
QString TextePrix(const TLigneGrille &ligne);

// A price as the grid holds it when it is saved.
struct TPrixSaisi {
    QString idCategorie;
    QString prix;       // as typed; empty (or blanks) for no price
    QString prixCharge; // as the grid showed it at its last load
    std::optional<double> valeurChargee; // the price loaded then: none without a tariff
};

// Whether the user changed the price since the grid was loaded.
bool PrixModifie(const TPrixSaisi &prix);

// Why a price typed in the grid is refused: "« -45 » est négatif. Attendu : ...".
QString MessagePrixRefuse(const QString &texte);

// The index of the first price that breaks the installation price rule, -1 when all keep it.
int PrixInvalide(const QVector<TPrixSaisi> &prix);

// A price changed here whose tariff another workstation changed since the grid was loaded.
struct TConflitPrix {
    int index; // in the prices saved
    std::optional<double> catalogue; // the price now stored; none: no tariff any more
};

// Writes the prices changed since the grid was loaded, all or nothing: an erased price deletes
// the category's tariffs of the pair, a price updates the tariff the grid shows (and deletes the
// pair's older tariffs of that category, so that erasing it later never brings one back), a new
// price is inserted. Prices left as loaded are not written: with no change, nothing is.
// Under the write lock each changed price is checked against the catalogue: when another
// workstation changed the category's price since it was loaded (valeurChargee), nothing is written
// and the conflicts are returned, for the user to choose; otherwise none. Raises EConvertError,
// before anything is written, when a price breaks the price rule. Without an installation type
// nothing is written.
QVector<TConflitPrix> SauvegarderGrille(TDMPose &dm, const QString &idPose,
                                        const QString &idPoseur, const QVector<TPrixSaisi> &prix);

// The number of categories a pair prices (its tariffs that have a price, one per category).
int NombreTarifs(TDMPose &dm, const QString &idPose, const QString &idPoseur);

// What a copy destroys and brings, for its question: "Les 212 tarifs de Dupont pour Pose en neuf
// seront remplacés par 198 tarifs."; to a pair without tariffs: "198 tarifs seront copiés vers
// Dupont pour Pose en neuf."
QString BilanCopieTarifs(int tarifsCible, int tarifsSource, const QString &poseurCible,
                         const QString &poseCible);

// Replaces every tariff of the target pair by a copy of the source pair's prices, all or nothing:
// one tariff per category, the price the grid shows for it. Identifiers must be whole numbers
// (EConvertError); a target equal to the source changes nothing. Returns the number of tariffs
// copied.
int CopierTarifs(TDMPose &dm, const QString &idPoseSource, const QString &idPoseurSource,
                 const QString &idPoseCible, const QString &idPoseurCible);

// The tariff CSV export: Windows-1252 text, each field quoted and followed by a semicolon, each
// line ended by CR LF.
QStringList EnteteExportTarifs();
QStringList ChampsExportTarif(const TCoupleTarif &couple, const TLigneGrille &ligne);

// Writes the export of the pair to sortie through the shared CSV writer (see ExportCsv.h): the
// header then one line a category. Returns the failure's message, "" when all is written.
QString EcrireExportTarifs(TDMPose &dm, const TCoupleTarif &couple, QIODevice &sortie,
                           const TProgression &progression = {});
// The same into the file chemin, replaced only once wholly written: a failure leaves the previous
// file as it was.
QString ExporterTarifs(TDMPose &dm, const TCoupleTarif &couple, const QString &chemin,
                       const TProgression &progression = {});
