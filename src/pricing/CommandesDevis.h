#pragma once

#include "pricing/CalculsDevis.h"
#include "pricing/CalculsQuincaillerie.h"

#include <QHash>
#include <QPair>
#include <QSet>

#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>
#include <optional>

class TDMPose;
class TPoseLivraison;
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

// What the catalogue says of the quote's lines, read at once whenever lines change, so that the
// screen draws and marks them without asking it again: the general price of each line's tariff
// (red rows), the installation type of each tariff it has, and the installers' prices of the
// lines that have an installer.
struct TInfosTarifs {
    TPrixParTarif generaux;
    QHash<QString, QString> poses;
    TCachePrixPoseur prixPoseurs;
    // Adds what autres knows, which wins.
    void Fusionner(const TInfosTarifs &autres);
};
TInfosTarifs LireInfosTarifs(TDMPose &dm, const QVector<const TTarif *> &tarifs);
// Of every line of the quote, or of one item.
TInfosTarifs LireInfosTarifs(TDMPose &dm, const TMenuiseries &menuiseries);
TInfosTarifs LireInfosTarifs(TDMPose &dm, const TMenuiserie &menuiserie);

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

// The lines of the quote, of every item, that have a label but no installer, with the price the
// installer idPoseur has for each, read beforehand; sansTarif counts those he has none for.
struct TTarifsSansPoseur {
    QVector<TTarif *> lignes;
    TCachePrixPoseur prix;
    int sansTarif = 0;
};
TTarifsSansPoseur TarifsSansPoseur(TDMPose &dm, TMenuiseries &menuiseries, const QString &idPoseur);
// The question before they all get the installer: how many lines, and how many of them he has
// no tariff for.
QString QuestionAffecterPoseur(const TTarifsSansPoseur &lignes);
// Gives each of them the installer, each with his price for it (0 when he has none: the line is
// then marked).
void AffecterPoseurAuxTarifsSansPoseur(const TTarifsSansPoseur &lignes, const QString &idPoseur,
                                       const TPoseurCatalogue &poseur);

// The question before every line of an item is removed ("Supprimer les 3 lignes de la
// menuiserie ?"), for nombre lines, at least one.
QString QuestionSupprimerLignes(int nombre);
// How "Annuler" names that removal ("supprimer la ligne", "supprimer 3 lignes").
QString NomSupprimerLignes(int nombre);

// A new line of the item, appended to its lines: the tariff chosen, hardware included, the
// export code of the item's installation type (PoseDesTarifs) and its VAT (TvaDesNouvellesLignes),
// and the installer its lines share (see PoseurCommun) with his price for it.
TTarif &AjouterTarif(TDMPose &dm, TMenuiserie &menuiserie, const TPose &poseDevis,
                     const QString &idTarif, const QString &libelle, double prix);

// A copy of the line, its VAT and every hardware line included, appended to the item's lines; a
// source without a VAT rate gives the copy the item's (TvaDesNouvellesLignes).
TTarif &DupliquerTarif(TMenuiserie &menuiserie, const TPose &poseDevis, const TTarif &source);

// The line takes another catalogue tariff, with the export code of the item's installation type
// (PoseDesTarifs), and its installer's price for the new tariff (0 when he has none: the line is
// then marked); its installer, VAT and hardware stay.
void ModifierTarif(TDMPose &dm, const TMenuiserie &menuiserie, const TPose &poseDevis,
                   TTarif &tarif, const QString &idTarif, const QString &libelle, double prix);

// A change of installation type, of the quote or of one item.
//
// Its lines take the new type's tariffs: what the catalogue holds for them is read before
// anything changes (LireReprisePose), the user is asked about what he typed (the delivery
// prices, the VAT rates chosen for single lines: TChoixChangementPose), then the quote changes
// all at once, nothing of it able to fail.

// For each line's tariff, the general tariff of its category under the new type, and the
// installers' prices for these.
struct TReprisePose {
    TTarifsEquivalents equivalents;
    TCachePrixPoseur prixPoseurs;
};
TReprisePose LireReprisePose(TDMPose &dm, const QVector<const TMenuiserie *> &menuiseries,
                             const QString &idPose);

// What the user chose to keep: the delivery prices he typed, by option (delivery, difficult
// delivery, permit, handling), and the VAT rates of lines that have one of their own.
struct TChoixChangementPose {
    bool livraisonsGardees[4] = {false, false, false, false};
    bool tvaDesLignesGardees = false;
};

// The delivery options whose price the user typed (it differs from the catalogue's price of the
// former type ancienne; a price of 0 of an option not chosen is none) and which the new type
// would change; none without the former type's row or without the new one's. Returned as their
// labels and prices ("Livraison : 50,00"), in option order, with the options in
// choix.livraisonsGardees set (to keep them if the user says so).
QStringList LivraisonsSaisies(const TPoseLivraison &poseDevis,
                              const std::optional<TPoseCatalogue> &ancienne,
                              const std::optional<TPoseCatalogue> &nouvelle,
                              TChoixChangementPose &choix);
QString QuestionLivraisonsSaisies(const QStringList &saisies, const QString &libellePose);

// The lines of the item whose VAT rate is one of their own (another than the one new lines of
// the item take, TvaDesNouvellesLignes) and differs from tva, which the new type would give them.
int NbTarifsTvaPropre(const TMenuiserie &menuiserie, const TPose &poseDevis, const TTva &tva);
QString QuestionTvaDesLignes(int nombre, const QString &libellePose, const TTva &tva);

// Each line of the item takes the general tariff of its category under the new type (reprise):
// its identifier, price and codeExport, and its installer's price for it (0 when he has none,
// and the line is marked). A line whose category has no tariff for the type keeps its tariff,
// its price and its installer's (and is marked). Returns the number of such lines.
int ReprendreTarifs(TMenuiserie &menuiserie, const TReprisePose &reprise,
                    const QString &codeExport);
// "2 lignes n'ont pas de tarif pour la pose « Pose en neuf » : ...", or "" for none.
QString MessageTarifsSansPose(int nombre, const QString &libellePose);

// A change of installation type prepared: everything read from the catalogue, and what to ask
// the user before it is applied (the delivery prices he typed, for the quote; the lines whose
// VAT is their own), with choix keeping them until he says otherwise.
struct TChangementPose {
    QString idPose;
    std::optional<TPoseCatalogue> pose; // the new type's row
    std::unique_ptr<TTva> tva;          // the rate of its VAT type, when the host has it
    TReprisePose reprise;
    QStringList livraisonsSaisies;
    int tarifsTvaPropre = 0;
    TChoixChangementPose choix;
    // The new type's label, as the questions and messages name it.
    QString libelle;
};
TChangementPose PreparerPoseDevis(TDMPose &dm, const TPoseLivraison &poseDevis,
                                  const TMenuiseries &menuiseries, const QString &idPose);
TChangementPose PreparerPoseMenuiserie(TDMPose &dm, const TPose &poseDevis,
                                       const TMenuiserie &menuiserie, const QString &idPose);
// What the user is told once a change of type is applied, in this order: the lines left without
// a tariff for it (sansTarif, MessageTarifsSansPose), and a VAT type the host's configuration
// lacks (MessageTvaAbsente).
QStringList MessagesChangementPose(const TChangementPose &changement, int sansTarif,
                                   const QString &libellePose);
// Whether an item's installation type is one of the catalogue's: an identifier that compares
// below "1" (none, "0") is none, and the item gets one before a line is added to it.
bool APoseCatalogue(const TPose &pose);

// Makes the type prepared the installation type of the quote and of every item, and reprices
// every line (ReprendreTarifs). The quote's delivery price is reset and its three other options
// cleared ("Livraison" keeps its choice); then, when the catalogue has the type, the quote takes
// its label, export code, four prices (but those kept by choix) and codes. The rate of the type's
// VAT type goes to the quote, every item and every line, but lines whose VAT is their own when
// choix keeps them; without it (the host's configuration lacks that VAT type) every VAT rate
// stays as it was. Nothing here can fail, so the quote and its items always change together.
// Returns the number of lines without a tariff for the type.
int AppliquerPoseDevis(TPoseLivraison &poseDevis, TMenuiseries &menuiseries,
                       const TChangementPose &changement);

// Makes the type prepared the item's own installation type, and reprices its lines
// (ReprendreTarifs). When the catalogue has it, the item takes its label and export code, and
// the rate of its VAT type goes to the item and its lines (but those whose VAT is their own, when
// choix keeps them); without that rate every VAT stays as it was. Without the catalogue row only
// the identifier changes and the lines take the item's VAT. Returns the number of lines without a
// tariff for the type.
int AppliquerPoseMenuiserie(TMenuiserie &menuiserie, const TPose &poseDevis,
                            const TChangementPose &changement);

// Every line's price from its general tariff, its purchase price from its installer's tariff
// (when the catalogue has them), and its hardware from the catalogue; then the quote's hardware:
// every difference ListerDifferences finds, applied. Returns the hardware lines whose packaging
// changed, a text each: the article named, where it lies (" de la menuiserie F001"), and what
// became of its quantity (computed again from its sides, or kept when they are unknown).
QStringList ActualiserPrix(TDMPose &dm, TMenuiseries &menuiseries,
                           TQuincailleries &quincailleriesGlobales);

// What the screen says after a refresh that changed packagings (none: "").
QString MessageConditionnementsChanges(const QStringList &lignes);
