#pragma once

#include <QString>
#include <QVector>

#include <optional>

class TDMPose;

// The check of the categories' constraints, type by type, as pricing will apply them: categories
// never offered, constraints that serve no purpose, categories that share items, items that no
// category takes, values pricing does not read as written, operands that are gone.
//
// The items it reasons on are the usual ones: a height and a width of 1 to 100,000 mm, 0 to 100
// leaves (1 to 100 where a type's categories look at the leaves), the perimeter derived from the
// height and the width. It does not sweep them: each category is, for each of the five operands,
// an interval of values (its constraints on that operand, one against the other), and a few lines
// of integer arithmetic tell whether some item has its five values in given intervals, and give
// the usual one nearest to 1000 x 1000 with 1 leaf (see ExempleDansIntervalles).

// A constraint as stored, with its operand as the catalogue describes it.
struct TContrainteAnalysee {
    QString idOperande;
    bool operandeExiste = false;
    QString code;            // the operand's code ("" when the operand is gone)
    QString libelleOperande; // the operand's label, as the category editor shows it
    QString operateur;
    QString valeur;
};

struct TCategorieAnalysee {
    qint64 id = 0;
    QString libelle;
    qint64 idType = 0;
    QVector<TContrainteAnalysee> contraintes;
};

struct TTypeAnalyse {
    qint64 id = 0;
    QString libelle;
};

struct TCategoriesAAnalyser {
    QVector<TTypeAnalyse> types;
    QVector<TCategorieAnalysee> categories;
};

// Every category type, category and constraint of the catalogue, on qrySelect.
TCategoriesAAnalyser LireCategoriesAAnalyser(TDMPose &dm);

// What the check finds, in the order the list shows them.
enum class TGenreConstat {
    JamaisProposee,     // its constraints never all hold, or one never holds
    ContrainteInutile,  // the category's other constraints on the operand already imply it
    Chevauchement,      // two categories of one type both take an item
    Trou,               // items that no category of the type takes
    ValeurNonNumerique, // a value pricing reads otherwise than it is written ("1 200" as 0)
    OperandeInexistant, // a constraint whose operand is gone: pricing ignores it
};
// As the list names it: "Jamais proposée", "Chevauchement", "Trou"...
QString LibelleGenreConstat(TGenreConstat genre);

// An item, by what pricing reads of it.
struct TMenuiserieExemple {
    qint64 hauteur = 0;
    qint64 largeur = 0;
    qint64 vantaux = 0;
};

struct TConstat {
    TGenreConstat genre = TGenreConstat::Trou;
    qint64 idType = 0; // 0: the categories without a type
    QString type;
    qint64 idCategorie = 0; // 0: none (a gap)
    QString categorie;
    qint64 idAutre = 0; // the other category of an overlap
    QString autre;
    QString detail;
    std::optional<TMenuiserieExemple> exemple;
    QString texteExemple; // "1200 × 1000, 2 vantaux", height first
};

struct TAnalyseCategories {
    int nbTypes = 0;
    int nbCategories = 0;
    // By type label, then kind, then category label; the categories without a type last.
    QVector<TConstat> constats;
};

TAnalyseCategories AnalyserCategories(const TCategoriesAAnalyser &catalogue);
inline TAnalyseCategories AnalyserCategories(TDMPose &dm)
{
    return AnalyserCategories(LireCategoriesAAnalyser(dm));
}

// The five operands' values of usual items, as intervals [min, max], both ends included.
enum TIndiceOperande {
    IndicePerimetre,
    IndiceHauteur,
    IndiceLargeur,
    IndiceVantail,
    IndiceLargeurVantail,
    NbOperandes
};
struct TIntervalles {
    qint64 min[NbOperandes];
    qint64 max[NbOperandes];
    bool parVantail = false; // a width per leaf is asked for: the item has 1 leaf or more
};
// The usual items: every value pricing may read of one.
TIntervalles IntervallesUsuels();

// The usual item whose five values lie in the intervals, or none. Of them, the one whose number
// of leaves is nearest to 1, then whose width, then whose height is nearest to 1000.
//
// With S = [ceil(Pmin / 2), floor(Pmax / 2)] the sum height + width that the perimeter allows: a
// width w has a height when w lies in Wc = W ∩ [Smin - Hmax, Smax - Hmin] = [a, b]; and a width
// per leaf q = w div n lies in [qmin, qmax] when qmin n <= w <= (qmax + 1) n - 1. Both hold for
// some w exactly when n, besides lying in N, is at least (a + 1) / (qmax + 1) and at most
// b / qmin: an interval of leaves. The item is then read off n, w and h in turn.
std::optional<TMenuiserieExemple> ExempleDansIntervalles(const TIntervalles &intervalles);
