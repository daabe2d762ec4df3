#pragma once

#include "catalogue/ArticleQuincaillerie.h"
#include "platform/ModeleListe.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

class TDMPose;
class TMenuiserie;
class TMenuiseries;
class TQuincaillerie;
class TQuincailleries;
struct TCotesComptees;

// Every article of the catalogue as the article choice lists it, in the order of its labels as
// the catalogue sorts them: its identifier, then its two labels, its sale price, the sale price of
// a linear metre (none without a number of pieces) and "OUI" when it may be cut. Uses qrySelect.
QVector<TRangee> LignesChoixQuincaillerie(TDMPose &dm);

// The sale price of one linear metre: tarifVente / nbPieces x nbPiecesML; none when nbPieces is 0.
std::optional<double> PrixMetreLineaire(double tarifVente, double nbPieces, double nbPiecesML);

// An item whose dimensions count for a hardware list, not owned, and how many times they count.
struct TMenuiserieCotee {
    TMenuiserieCotee(const TMenuiserie *m = nullptr, int nombre = 1)
        : menuiserie(m)
        , fois(nombre)
    {}
    const TMenuiserie *menuiserie;
    int fois;
};
// The pricing screen gives the current item alone, once, for a tariff line's hardware (the
// item's totals count its quantity); every item, as many times as its quantity, for the quote's
// hardware (MenuiseriesCotees).
using TMenuiseriesCotees = QVector<TMenuiserieCotee>;
TMenuiseriesCotees MenuiseriesCotees(const TMenuiseries &menuiseries);

// The sums of the items' HAUTEUR and LARGEUR, each item counting as many times as it is given;
// a missing property adds nothing. A value that is not a whole number of millimetres counts as 0
// and is reported in erreurs, one text a value, naming the item; so does a sum too large for an
// int.
struct TDimensionsCumulees {
    int totalHauteur = 0;
    int totalLargeur = 0;
    QStringList erreurs;
};
TDimensionsCumulees CumulerDimensions(const TMenuiseriesCotees &menuiseries);

// Reads the article id from the catalogue into a new line (quantity 0), computes its quantity
// from the sides given, which it keeps, and appends it to liste. Returns the new line, or null
// when the catalogue does not hold exactly one such article (nothing is added). Uses qrySelect.
TQuincaillerie *AjouterQuincaillerie(TDMPose &dm, const QString &id, int nbHauteurs,
                                     int totalHauteur, int nbLargeurs, int totalLargeur,
                                     TQuincailleries &liste);

// "Recalculer la quantité": the line choisie (an index of liste, -1 for none) takes the sides
// cotes and is computed from them; every other line is computed from its own sides, those it
// was added or last computed with. A line read from the exchange file, whose sides are unknown,
// is left as it is unless it is the one chosen. Quantities typed by hand are replaced. Returns
// the number of lines left as they were for want of sides.
int RecalculerQuantites(TQuincailleries &liste, int choisie, const TCotesComptees &cotes,
                        int totalHauteur, int totalLargeur);

// What "Recalculer la quantité" says of the lines it left alone for want of sides (none: "").
QString MessageLignesNonRecalculees(int laissees);

// A quantity typed by the user, read by the quantity rule (a comma or a point as decimal mark,
// at most two decimals, not negative); a fractional quantity of an article sold whole is rounded
// up. An empty text leaves the line as it was. Returns the message refusing the text, naming
// the article, or the empty text when the line took it (or was left alone).
QString SaisirQuantite(TQuincaillerie &ligne, const QString &texte);

// The four values of an article that its lines copy from the catalogue.
struct TValeursCatalogue {
    double tarifVente = 0;
    double tarifAchat = 0;
    double nbPieces = 0;
    double nbPiecesML = 0;
};

// The values of many articles at once (a statement for a few hundred rather than one each), by
// identifier as asked; none for an article no longer there. Uses qrySelect.
using TValeursQuincailleries = QHash<QString, std::optional<TValeursCatalogue>>;
TValeursQuincailleries ValeursCatalogueQuincailleries(TDMPose &dm, const QSet<QString> &ids);

// A line is out of date when its article is in the catalogue and any of the four values, kept as
// a line keeps it (two decimals), differs from the line's.
bool QuincaillerieDifferenteDuCatalogue(const TQuincaillerie &ligne,
                                        const std::optional<TValeursCatalogue> &catalogue);
