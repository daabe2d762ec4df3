#pragma once

#include "pricing/CalculsDevis.h"
#include "pricing/CalculsQuincaillerie.h"

#include <QHash>
#include <QPair>
#include <QSet>

#include <QString>

#include <optional>

class TDMPose;
class TMenuiserie;
class TMenuiseries;
class TQuincailleries;
class TTarif;
class TPose;
class TTarifs;
class TTva;

// What the pricing screen's line commands do to the quote, without a window. Identifiers come
// from the host's file: they are bound as parameters, and one that is not a number finds no row.

// The installer's price for a line: his most recent tariff of the same installation type and
// category as the catalogue tariff the line was taken from; none when the catalogue has none.
std::optional<double> PrixPoseur(TDMPose &dm, const TTarif &tarif, const QString &idPoseur);

// Installers' prices already looked up, by tariff identifier and installer identifier.
using TCachePrixPoseur = QHash<QPair<QString, QString>, std::optional<double>>;
// The installers' prices of many lines at once (a statement for a few hundred lines of an
// installer rather than one each), as PrixPoseur gives them; every pair asked for is in the
// result.
TCachePrixPoseur PrixPoseurs(TDMPose &dm, const QSet<QPair<QString, QString>> &tarifsPoseurs);

// The installer a new line of the item gets: the one its lines share, scanning them in order
// (lines before the first installer do not count), or none when a later line has another one or
// none at all.
QString PoseurCommun(const TTarifs &tarifs);

// An installer as the catalogue holds him; all empty unless exactly one row has the identifier.
struct TPoseurCatalogue {
    QString nom;
    QString siret;
    QString rge;
};
TPoseurCatalogue LirePoseur(TDMPose &dm, const QString &idPoseur);

// The line's installer becomes idPoseur, with his name, SIRET, RGE and his price for the line
// (0 when the catalogue has none).
void AffecterPoseur(TDMPose &dm, TTarif &tarif, const QString &idPoseur,
                    const TPoseurCatalogue &poseur);

// Lines of the quote that have a label but no installer.
int NbTarifsSansPoseur(const TMenuiseries &menuiseries);
// Gives each of them the installer, each with its own price.
void AffecterPoseurAuxTarifsSansPoseur(TDMPose &dm, TMenuiseries &menuiseries,
                                       const QString &idPoseur, const TPoseurCatalogue &poseur);

// A new line of the item, appended to its lines: the tariff chosen, hardware included, the
// export code of the item's installation type (PoseDesTarifs) and its VAT (TvaDesNouvellesLignes),
// and the installer its lines share (see PoseurCommun) with his price for it.
TTarif &AjouterTarif(TDMPose &dm, TMenuiserie &menuiserie, const TPose &poseDevis,
                     const QString &idTarif, const QString &libelle, double prix);

// A copy of the line, its VAT and every hardware line included, appended to the item's lines; a
// source without a VAT rate gives the copy the item's (TvaDesNouvellesLignes).
TTarif &DupliquerTarif(TMenuiserie &menuiserie, const TPose &poseDevis, const TTarif &source);

// The line takes another catalogue tariff, with the export code of the item's installation type;
// its installer, purchase price, VAT and hardware stay.
void ModifierTarif(const TMenuiserie &menuiserie, TTarif &tarif, const QString &idTarif,
                   const QString &libelle, double prix);

// Makes idPose the item's own installation type. When the catalogue has it, the item takes its
// label and export code, and tva, the rate of its VAT type, goes to the item and every line.
// Without that rate (the host's configuration lacks the VAT type) every VAT stays as it was.
// Without the catalogue row only the identifier changes and the lines take the item's VAT.
void AppliquerPoseMenuiserie(TMenuiserie &menuiserie, const QString &idPose,
                             const std::optional<TPoseCatalogue> &pose, const TTva *tva);

// The four catalogue values of every hardware line whose article the catalogue still has, given
// the articles' values read beforehand. A line whose packaging (pieces a unit or pieces a metre)
// changed is computed again from its own sides and the items' dimensions given; one whose sides
// are unknown (read from the exchange file) keeps its quantity. Each of them is reported, a text
// a line, its article named and ou after it (" de la menuiserie F001").
QStringList ActualiserQuincailleries(TQuincailleries &quincailleries,
                                     const TValeursQuincailleries &catalogue,
                                     const TDimensionsCumulees &dimensions, const QString &ou);

// Every line's price from its general tariff, its purchase price from its installer's tariff
// (when the catalogue has them), and its hardware from the catalogue; then the quote's hardware.
// Returns what ActualiserQuincailleries reports, for all the quote's hardware.
QStringList ActualiserPrix(TDMPose &dm, TMenuiseries &menuiseries,
                           TQuincailleries &quincailleriesGlobales);

// What the screen says after a refresh that changed packagings (none: "").
QString MessageConditionnementsChanges(const QStringList &lignes);
