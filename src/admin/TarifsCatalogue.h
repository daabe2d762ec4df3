#pragma once

#include <QByteArray>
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

// Every category that has an existing type, ordered by type label then label, each with the
// pair's tariff of the highest IdTarif. Without an installation type there is no row.
QVector<TLigneGrille> ChargerGrille(TDMPose &dm, const QString &idPose, const QString &idPoseur);

// A row's price as the grid shows it: empty without a tariff or a price.
QString TextePrix(const TLigneGrille &ligne);

// A price as the grid holds it when it is saved.
struct TPrixSaisi {
    QString idCategorie;
    QString idTarif;    // empty when the category had no tariff at the last load
    QString prix;       // as typed; empty (or blanks) for no price
    QString prixCharge; // as the last load showed it
};

// The index of the first price that is not a number in the user's format, -1 when all are.
int PrixInvalide(const QVector<TPrixSaisi> &prix);

// Writes the grid of the pair, all or nothing: a tariff whose price was erased is deleted, a
// priced one is updated, a new price is inserted. Only the prices changed since the last load are
// written (and the tariffs still without a price deleted), so that a grid saved here keeps what
// another workstation saved meanwhile. A changed price whose tariff another workstation deleted,
// or a new one for a category it priced, updates the category's tariff if it has one now and is
// inserted otherwise, never twice. Raises EConvertError, before writing anything, when a price is
// not a number. Without an installation type nothing is written.
void SauvegarderGrille(TDMPose &dm, const QString &idPose, const QString &idPoseur,
                       const QVector<TPrixSaisi> &prix);

// Replaces every tariff of the target pair by a copy of the source pair's, all or nothing
// (identical source rows are copied once). Identifiers must be whole numbers (EConvertError);
// a target equal to the source changes nothing.
void CopierTarifs(TDMPose &dm, const QString &idPoseSource, const QString &idPoseurSource,
                  const QString &idPoseCible, const QString &idPoseurCible);

// The tariff CSV export: Windows-1252 text, each field quoted and followed by a semicolon, each
// line ended by CR LF.
QStringList EnteteExportTarifs();
QStringList ChampsExportTarif(const TCoupleTarif &couple, const TLigneGrille &ligne);
// A line as it is written, without its CR LF.
QString LigneExportTarifs(const QStringList &champs);

// Writes the export of the pair to fichier (open for writing), the header then one line a
// category, each line in one write. debut receives the number of category lines before the first
// is written, ligneEcrite runs after each. A write that fails (or a text that Windows-1252 cannot
// hold) shows its message and stops: false.
bool EcrireExportTarifs(TDMPose &dm, const TCoupleTarif &couple, QIODevice &fichier,
                        const std::function<void(int)> &debut,
                        const std::function<void()> &ligneEcrite);
// The same into the file chemin, replaced when it exists; a file that cannot be created shows
// its message: false. After a failed write the file keeps what was written.
bool ExporterTarifs(TDMPose &dm, const TCoupleTarif &couple, const QString &chemin,
                    const std::function<void(int)> &debut,
                    const std::function<void()> &ligneEcrite);
