#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class TMenuiserie;
class TMenuiseries;
class TPose;
class TQuincailleries;
class TTarif;
struct TInfosTarifs;

// The margin rate of the quote's lines, items and of the quote itself, against the business's
// minimum margin. Information for the estimator only: nothing here changes an amount.

// The margin rate ("taux de marge"): (sale − purchase) / purchase × 100, both excluding VAT.
// None without a positive purchase amount (no installer, or none priced), or when the rate is
// not a finite number. The rate is kept to a millionth of a point, so that the noise of binary
// arithmetic (110,10 against 100 gives 10,0999999…) does not put it below a minimum it equals.
std::optional<double> TauxDeMarge(double achatHt, double venteHt);

// A margin and whether it falls below the minimum: at the minimum is not below, and without a
// rate or without a minimum nothing is below. An item's or the quote's margin leaves out the lines
// without a purchase price, counted in lignesSansAchat.
struct TMarge {
    std::optional<double> taux;
    bool insuffisante = false;
    int lignesSansAchat = 0;
};
TMarge Marge(double achatHt, double venteHt, const std::optional<double> &margeMini);

// A line: its own price against its installer's price, hardware aside.
TMarge MargeTarif(const TTarif &tarif, const std::optional<double> &margeMini);
// An item: its lines that have a purchase price, with their included hardware, bought against
// sold, times its quantite. A line without a purchase price (no installer, or none priced) is
// left out: its sale, with nothing bought to weigh it, would otherwise count as pure margin.
TMarge MargeMenuiserie(const TMenuiserie &menuiserie, const std::optional<double> &margeMini);
// The quote: its items as MargeMenuiserie, each as many times as its quantity, and the global
// hardware. Delivery is left out too: it has no purchase amount.
TMarge MargeDevis(const TMenuiseries &menuiseries, const TQuincailleries &quincailleriesGlobales,
                  const std::optional<double> &margeMini);
// What an item's or the quote's margin is computed on, for its tooltip: "Marge calculée sur les
// lignes qui ont un prix d'achat.", and how many lines were left out.
QString TexteBaseMarge(const TMarge &marge);

// A rate as the screen writes it, with its percent sign: one decimal ("18,5 %"), more when one
// decimal would hide on which side of the minimum it lies ("14,96 %" against 15 %).
QString TexteTauxDeMarge(double taux, const std::optional<double> &margeMini);
// "Marge 8,3 % inférieure à la marge mini de 15 %" for a margin below the minimum; empty
// otherwise.
QString TexteAlerteMarge(const TMarge &marge, const std::optional<double> &margeMini);

// The marks of a line, a sentence each, in this order: "Pas de tarif pour la pose « … »" when its
// catalogue tariff belongs to another installation type than poseAttendue (its item's, see
// PoseDesTarifs); "Pas de tarif pour ce poseur" when its installer has no price for it; and, with
// a minimum margin, "Prix d'achat manquant" when it has no purchase price otherwise, or its
// margin below the minimum. What the catalogue says is read beforehand (infos); a line it does
// not know of is not marked from it.
QStringList MarquesTarif(const TTarif &tarif, const TPose &poseAttendue, const TInfosTarifs &infos,
                         const std::optional<double> &margeMini);
// The marks of an item's row: its margin below the minimum, then how many of its lines carry each
// of the marks above but the margins' ("2 lignes : Prix d'achat manquant").
QStringList MarquesMenuiserie(const TMenuiserie &menuiserie, const TPose &poseAttendue,
                              const TInfosTarifs &infos, const std::optional<double> &margeMini);
