#pragma once

#include <QString>
#include <QVector>

#include <optional>

class TDMPose;
class TMenuiseries;
class TPoseLivraison;
class TQuincailleries;

// What "Valider" looks for before writing the quote: what an estimator would not send knowingly.

enum class TGenreConstatDevis {
    MenuiserieSansLigne, // an item without any tariff line
    TarifSupprime,       // a line whose tariff the catalogue no longer has
    SansPoseur,          // a line without installer
    SansPrixAchat,       // a line whose installer is paid nothing
    SansTva,             // a line without VAT rate
    PrixVenteNul,        // a line sold 0,00
    MargeInsuffisante,   // a line's margin below the business's minimum
    CatalogueIllisible,  // the catalogue could not be read: tariffs gone not looked for
};

// One finding: the item (its index in the quote) and the line (its index in the item, -1 for
// the item itself), as the list shows them, and what is wrong.
struct TConstatDevis {
    TGenreConstatDevis genre = TGenreConstatDevis::MenuiserieSansLigne;
    int menuiserie = -1;
    int tarif = -1;
    QString designation;
    QString ligne;
    QString quoi;

    // "Valider" refuses the quote for it all the same: a line without VAT is never written.
    bool Bloquant() const { return genre == TGenreConstatDevis::SansTva; }
};

// The findings, item by item in the quote's order, each line's in the order of the kinds above.
// A line without installer is not said to lack a purchase price too, nor a line sold 0,00 to
// fall below the minimum margin: one finding says it. Without a minimum margin (margeMini none)
// margins are not looked at. Whether the tariffs are still in the catalogue is read in one
// statement for the whole quote.
QVector<TConstatDevis> VerifierDevis(TDMPose &dm, const TMenuiseries &menuiseries,
                                     const std::optional<double> &margeMini);

// Whether one of them keeps the quote from being validated.
bool ConstatsBloquants(const QVector<TConstatDevis> &constats);

// Why the quote cannot be written, once its findings were seen: lines without a VAT rate (named
// one a line), or an amount too large to be computed; "" when it can be.
QString RefusValidation(const TPoseLivraison &poseDevis, const TMenuiseries &menuiseries,
                        const TQuincailleries &quincailleriesGlobales);
