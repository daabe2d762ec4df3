#pragma once

#include <QString>

#include <optional>

class TMenuiserie;
class TTarif;
struct TTotauxDevis;

// The margin rate of the quote's lines, items and of the quote itself, against the business's
// minimum margin. Information for the estimator only: nothing here changes an amount.

// The margin rate ("taux de marge"): (sale − purchase) / purchase × 100, both excluding VAT.
// None without a positive purchase amount (no installer, or none priced), or when the rate is
// not a finite number. The rate is kept to a millionth of a point, so that the noise of binary
// arithmetic (110,10 against 100 gives 10,0999999…) does not put it below a minimum it equals.
std::optional<double> TauxDeMarge(double achatHt, double venteHt);

// A margin and whether it falls below the minimum: at the minimum is not below, and without a
// rate or without a minimum nothing is below.
struct TMarge {
    std::optional<double> taux;
    bool insuffisante = false;
};
TMarge Marge(double achatHt, double venteHt, const std::optional<double> &margeMini);

// A line: its own price against its installer's price, hardware aside.
TMarge MargeTarif(const TTarif &tarif, const std::optional<double> &margeMini);
// An item: its purchase and sale totals (its lines with their included hardware, times its
// quantite), as the item panel shows them.
TMarge MargeMenuiserie(const TMenuiserie &menuiserie, const std::optional<double> &margeMini);
// The quote: the purchase total against the items' and global hardware's sale totals. Delivery
// is left out: it has no purchase amount, and its price would otherwise count as pure margin and
// hide an installation sold below the minimum.
TMarge MargeDevis(const TTotauxDevis &totaux, const std::optional<double> &margeMini);

// A rate as the screen writes it, with its percent sign: one decimal ("18,5 %"), more when one
// decimal would hide on which side of the minimum it lies ("14,96 %" against 15 %).
QString TexteTauxDeMarge(double taux, const std::optional<double> &margeMini);
// "Marge 8,3 % inférieure à la marge mini de 15 %" for a margin below the minimum; empty
// otherwise.
QString TexteAlerteMarge(const TMarge &marge, const std::optional<double> &margeMini);
