#pragma once

#include <QString>

#include <optional>

// The one rule for each kind of number a user types (in a screen or a CSV file) and the catalogue
// or the quote keeps. Every screen and every import reads its numbers through these, so a value
// refused in one place is refused everywhere and a value accepted means the same everywhere.
//
// What every kind reads: blanks around are ignored; a comma or a point is the decimal mark (the
// point of the numeric keypad reads as the comma does), whatever the regional settings; digits
// only otherwise: no group separator ("1 000" and "1.000,5" are refused), no exponent ("1e3"),
// no "+" sign. A number ending or starting with its decimal mark ("12," or ",5") reads as written.
// Decimals are counted without their trailing zeros: "12,50" has one.

enum class TGenreValeur {
    PrixPose,              // a tariff or a delivery price: >= 0, at most two decimals
    PrixQuincaillerie,     // a hardware sale or purchase price: >= 0, at most four decimals
    PiecesConditionnement, // pieces in one sale unit: > 0, at most four decimals
    PiecesParMetre,        // pieces per linear metre: >= 0, at most four decimals
    ValeurContrainte,      // a dimension in millimetres or a number of leaves: a whole number >= 0,
                           // at most 2147483647, the largest pricing counts
    MargeMini,             // the minimum margin, a percentage: >= 0, at most two decimals
    Quantite,    // a quantity of hardware: >= 0, at most two decimals, as the file holds it
    Pourcentage, // a change of prices in percent: above -100, at most two decimals
};

// A typed value as its rule reads it: the number, or why it is refused.
struct TValeurLue {
    std::optional<double> valeur;
    // Empty when accepted; else what is wrong, to follow a field's name: "est négatif",
    // "n'est pas un nombre", "a plus de deux décimales"...
    QString defaut;

    bool Acceptee() const { return valeur.has_value(); }
};

TValeurLue LireValeur(TGenreValeur genre, const QString &texte);

// One function per kind, as the screens and the imports call them.
inline TValeurLue LirePrixPose(const QString &texte)
{
    return LireValeur(TGenreValeur::PrixPose, texte);
}
inline TValeurLue LirePrixQuincaillerie(const QString &texte)
{
    return LireValeur(TGenreValeur::PrixQuincaillerie, texte);
}
inline TValeurLue LirePiecesConditionnement(const QString &texte)
{
    return LireValeur(TGenreValeur::PiecesConditionnement, texte);
}
inline TValeurLue LirePiecesParMetre(const QString &texte)
{
    return LireValeur(TGenreValeur::PiecesParMetre, texte);
}
inline TValeurLue LireValeurContrainte(const QString &texte)
{
    return LireValeur(TGenreValeur::ValeurContrainte, texte);
}
inline TValeurLue LireTauxMargeMini(const QString &texte)
{
    return LireValeur(TGenreValeur::MargeMini, texte);
}
inline TValeurLue LireQuantite(const QString &texte)
{
    return LireValeur(TGenreValeur::Quantite, texte);
}
inline TValeurLue LirePourcentage(const QString &texte)
{
    return LireValeur(TGenreValeur::Pourcentage, texte);
}

// The rule in words, for a message: "un nombre positif ou nul d'au plus deux décimales (12,5)".
QString RegleValeur(TGenreValeur genre);

// Why a value is refused, for a message that names its field first: "« -5 » est négatif.
// Attendu : un nombre positif ou nul d'au plus deux décimales (45 ou 12,50)."
QString ExplicationRefus(const QString &texte, TGenreValeur genre);

// The message that refuses a value: "<champ> : « <texte> » <défaut>. Attendu : <règle>."
// champ names the field as the user sees it ("Le tarif d'achat", "Le prix de Fenêtre PVC").
QString MessageValeurRefusee(const QString &champ, const QString &texte, TGenreValeur genre);

// The number as the rule stores it in a text column or a settings file: in the user's decimal
// mark, without group separator, with the decimals it has ("12,5", "1200", "0,0125").
QString TexteValeur(double valeur);

// The widest text a constraint value may have: its column's width.
constexpr int LongueurValeurContrainte = 20;
