#pragma once

#include "pricing/CalculsQuincaillerie.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

class TDMPose;
class TMenuiseries;
class TPoseLivraison;
class TQuincailleries;

// "Actualiser les tarifs" in two steps, without a window: what the catalogue would change in the
// quote, one difference a row, then the differences the user kept, applied. An unchosen row
// leaves the line as it is.

enum class TChangement {
    PrixVente,       // the line's price, from its general tariff
    PrixAchatPoseur, // its installer's price, from his tariff
    Quincaillerie,   // a hardware line's prices and packaging, from its article
    Quantite,        // its quantity, computed again from its sides for the new packaging
    TarifSupprime,   // the line's tariff is no longer in the catalogue: nothing changes
    ArticleSupprime, // a hardware line's article is no longer there: nothing changes
};

// Where a difference lies: menuiserie and tarif index the quote's items and the item's lines,
// quincaillerie the hardware line of that list (-1 for the line itself). The quote's own
// hardware has menuiserie and tarif -1.
struct TDifference {
    TChangement changement = TChangement::PrixVente;
    int menuiserie = -1;
    int tarif = -1;
    int quincaillerie = -1;

    // The item as messages name it ("F001", or "Quincailleries globales") and the line's label.
    QString designation;
    QString ligne;

    // A price's or quantity's values; a line's price for a tariff gone.
    double ancien = 0;
    double nouveau = 0;
    // An article's values, as the line holds them and as the catalogue does.
    TValeursCatalogue valeursAnciennes;
    TValeursCatalogue valeursNouvelles;
    // The article's label; for the message after the refresh, where it lies (" de la menuiserie
    // F001"), whether its packaging changed, and the quantity its sides give for the new
    // packaging (none when its sides are unknown: a line read from the exchange file).
    QString article;
    QString ou;
    bool conditionnementChange = false;
    std::optional<double> quantiteCalculee;

    // A row that only informs (a tariff or an article gone) changes nothing.
    bool Modifie() const
    {
        return changement != TChangement::TarifSupprime &&
               changement != TChangement::ArticleSupprime;
    }
    // The same hardware line (or tariff line).
    bool MemeLigne(const TDifference &autre) const
    {
        return menuiserie == autre.menuiserie && tarif == autre.tarif &&
               quincaillerie == autre.quincaillerie;
    }
};

// What the list shows of a difference, made when it is shown: what changes ("prix de vente",
// "prix et conditionnement de « Vis »", "tarif supprimé du catalogue"...), the value before and
// the value after ("inchangé" for a row that changes nothing); an article's values are those
// that change ("prix de vente 32,00 ; 10 pièces par unité"), all of them for an article gone.
QString TexteChangement(const TDifference &difference);
QString TexteAvant(const TDifference &difference);
QString TexteApres(const TDifference &difference);

// Every difference the refresh would make, in the quote's order: for each item, each line's sale
// price, its installer's price, then each of its hardware lines (prices and packaging, then
// quantity); then the quote's hardware. A line whose tariff, or a hardware line whose article,
// the catalogue no longer has gets a row that changes nothing. What the catalogue holds is read
// in a few statements for the whole quote.
QVector<TDifference> ListerDifferences(TDMPose &dm, const TMenuiseries &menuiseries,
                                       const TQuincailleries &quincailleriesGlobales);

// Whether any row would change something.
bool AucunChangement(const QVector<TDifference> &differences);

// Applies the rows chosen, which ListerDifferences gave for this very quote; rows that change
// nothing are passed over. A quantity goes only with its article's row (it follows the new
// packaging). Returns, as the refresh always said them, the hardware lines whose packaging
// changed, a text each (see MessageConditionnementsChanges).
QStringList AppliquerDifferences(TMenuiseries &menuiseries, TQuincailleries &quincailleriesGlobales,
                                 const QVector<TDifference> &choisies);

// Puts back the values the rows found, undoing AppliquerDifferences of the same rows.
void RetablirDifferences(TMenuiseries &menuiseries, TQuincailleries &quincailleriesGlobales,
                         const QVector<TDifference> &choisies);

// The quote's totals before the refresh and after the rows chosen, read from the quote itself
// (the rows are applied, the totals read, the values put back).
struct TTotauxActualisation {
    double achatHtAvant = 0;
    double htAvant = 0;
    double ttcAvant = 0;
    double achatHtApres = 0;
    double htApres = 0;
    double ttcApres = 0;
};
TTotauxActualisation TotauxActualisation(const TPoseLivraison &poseDevis, TMenuiseries &menuiseries,
                                         TQuincailleries &quincailleriesGlobales,
                                         const QVector<TDifference> &choisies);

// What the screen says instead of the window when the catalogue would change nothing.
QString MessageTarifsAJour();
