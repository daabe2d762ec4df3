#pragma once

#include "catalogue/PoseCatalogue.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class TDMPose;
class TRequete;
class TMenuiserie;
class TMenuiseries;
class TPose;
class TPoseLivraison;
class TQuincailleries;
class TTarif;
class TTva;

// Delivery is always taxed at this rate, whatever the installation type's VAT.
constexpr double TauxTvaLivraison = 20.0;

// Every total of the pricing screen's bottom panel, from the unrounded amounts of the model.
struct TTotauxDevis {
    double livraisonHt = 0;
    double livraisonTva = 0;
    double livraisonTtc = 0;
    double menuiseriesAchatHt = 0;
    double menuiseriesHt = 0;
    double menuiseriesTva = 0;
    double menuiseriesTtc = 0;
    double menuiseriesQuincaillerieHt = 0;
    double globalesAchatHt = 0;
    double globalesHt = 0;
    double globalesTva = 0;
    double globalesTtc = 0;
    double achatHt = 0; // delivery has no purchase amount
    double ht = 0;
    double tva = 0;
    double ttc = 0;
};

TTotauxDevis CalculerTotauxDevis(const TPoseLivraison &poseDevis, const TMenuiseries &menuiseries,
                                 const TQuincailleries &quincailleriesGlobales);

// The caption of the first quote total that is not a finite number ("Total vente TTC"...), or the
// empty text when all are finite.
QString TotalNonFini(const TPoseLivraison &poseDevis, const TMenuiseries &menuiseries,
                     const TQuincailleries &quincailleriesGlobales);

// The installation type whose tariffs an item's lines take: the item's own, else the quote's.
const TPose &PoseDesTarifs(const TMenuiserie &menuiserie, const TPose &poseDevis);
// The VAT rate every line proposed, added or duplicated (without a rate of its own) takes: that of
// the item's installation type, else the quote's; type -1 when neither has one.
const TTva &TvaDesNouvellesLignes(const TMenuiserie &menuiserie, const TPose &poseDevis);

// Proposes the general tariffs of each item's installation type (PoseDesTarifs) for every item
// that carries a host code, keeping only the categories whose constraints the item satisfies;
// each line takes that type's export code and TvaDesNouvellesLignes. Runs only when the quote
// holds no tariff line at all; returns the number of lines added.
int PreRemplirTarifs(TDMPose &dm, const TPoseLivraison &poseDevis, TMenuiseries &menuiseries);

// Gives every line without a VAT rate (type -1, as an older module wrote them) the rate of
// TvaDesNouvellesLignes, when there is one; returns the number of lines given one.
int CompleterTvaDesTarifs(const TPoseLivraison &poseDevis, TMenuiseries &menuiseries);

// The lines that still have no VAT rate, a sentence each naming the line and its item: a quote
// holding one is not validated.
QStringList TarifsSansTva(const TMenuiseries &menuiseries);

// What the screen says at once when the exchange file could not be read to its end (erreur, the
// reading's message, names the element): the quote is shown read-only.
QString MessageLectureIncomplete(const QString &erreur);

// The message shown when an installation type's VAT type has no rate in the host's
// configuration.
QString MessageTvaAbsente(int typeTva);

// Opens the query, already given its SQL and parameters, and reads the Prix of its first row;
// none without a row. The query is closed and its parameters cleared.
std::optional<double> LirePremierPrix(TRequete &requete);

// The general price (installer 0) of the same installation type and category as the catalogue
// tariff the line was taken from; none when the catalogue has no such tariff (an identifier that
// is not a number finds none).
std::optional<double> PrixGeneral(TDMPose &dm, const TTarif &tarif);

// Prices by tariff identifier, none where the catalogue has none. General prices already looked
// up, for one pass over many lines.
using TPrixParTarif = QHash<QString, std::optional<double>>;

// Many tariffs given as text (from the host's file), as a bound identifier reads them, in lots:
// sql selects "Id", the tariff, and what lire reads, for the tariffs "IN (%1)" (see
// ParcourirParLots), the row wanted for a tariff first; autresParametres sets its other
// parameters. lire is called once for each tariff found, on its first row, with every spelling
// of it asked for ("7", " 7"); an identifier that cannot be a key finds none.
void ParcourirTarifs(TDMPose &dm, const QSet<QString> &idsTarifs, const QString &sql,
                     const std::function<void(TRequete &)> &autresParametres,
                     const std::function<void(const QStringList &, const TRequete &)> &lire);

// A price for each of many tariffs (ParcourirTarifs, sql selecting "Prix" too): every
// identifier asked for is in the result, with the price of its tariff or none.
TPrixParTarif PrixDesTarifs(TDMPose &dm, const QSet<QString> &idsTarifs, const QString &sql,
                            const std::function<void(TRequete &)> &autresParametres);

// The installation type (IdPose, as text) of each tariff the catalogue has, by identifier as
// asked.
QHash<QString, QString> PosesDesTarifs(TDMPose &dm, const QSet<QString> &idsTarifs);

// For each tariff, the general tariff of the same category under the installation type idPose:
// its identifier and price; none when that category has none for the type (or the tariff is
// not in the catalogue). Every identifier asked for is in the result.
struct TTarifEquivalent {
    QString idTarif;
    double prix = 0;
};
using TTarifsEquivalents = QHash<QString, std::optional<TTarifEquivalent>>;
TTarifsEquivalents TarifsDeLaPose(TDMPose &dm, const QSet<QString> &idsTarifs,
                                  const QString &idPose);

// The general prices of the tariffs of many lines at once (a statement for a few hundred
// tariffs rather than one each); every identifier asked for is in the result.
TPrixParTarif PrixGeneraux(TDMPose &dm, const QSet<QString> &idsTarifs);

// A line differs from the general tariff when the catalogue has a general price for it (among
// generaux, read by PrixGeneraux) and the line's price is another once that price is kept as a
// line keeps it (MontantEcrit).
bool TarifDifferentDuGeneral(const TTarif &tarif, const TPrixParTarif &generaux);
bool MenuiserieDifferenteDuGeneral(const TMenuiserie &menuiserie, const TPrixParTarif &generaux);
// The same of each line of the item, and of each item of the quote, in their order.
QVector<bool> TarifsDifferentsDuGeneral(const TMenuiserie &menuiserie,
                                        const TPrixParTarif &generaux);
QVector<bool> MenuiseriesDifferentesDuGeneral(const TMenuiseries &menuiseries,
                                              const TPrixParTarif &generaux);
