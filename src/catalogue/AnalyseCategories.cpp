/*
 * Checks how the pricing categories of each category type divide joinery items.
 * LireCategoriesAAnalyser loads types, operands, categories and their constraints through
 * dm.qrySelect. AnalyserCategories then turns each category into intervals over five operands with
 * borner, tries a concrete item in them with ExempleDansIntervalles, and orders types and
 * categories by the user's collation. For each type, analyserType reports categories never
 * offered, implied constraints, overlapping pairs, uncovered parts found by TRechercheTrous,
 * values pricing reads differently, and constraints on missing operands. Categories whose type was
 * not read are only listed as never offered, after all types.
 */
#include "catalogue/AnalyseCategories.h"

#include "catalogue/RegleContraintes.h"
#include "catalogue/TDMPose.h"
#include "model/ReglesValeurs.h"
#include "platform/Nombres.h"

#include <QCollator>
#include <QHash>

#include <algorithm>
#include <type_traits>
#include <utility>

namespace {
// Beyond these, a value is no joinery item's: 100 m, 100 leaves.
constexpr qint64 DimensionMax = 100000;
constexpr qint64 VantauxMax = 100;
// The example items are the nearest to these.
constexpr qint64 HauteurUsuelle = 1000;
constexpr qint64 LargeurUsuelle = 1000;
constexpr qint64 VantauxUsuels = 1;
// A type's gaps shown at most, and searched at most: a catalogue that leaves most items out
// needs no longer list to be seen.
constexpr int TrousMontres = 50;
constexpr int TrousCherches = 1000;
// The parts of a type's items the gap search examines at most: categories laid out by an
// administrator need a few hundred.
constexpr int PartiesExaminees = 200000;

// Position of an operand in the intervals' arrays. It is -1 for Inconnu and for any value no case
// names, which borner reports as an operand pricing does not know.
int indiceDe(TOperandeContrainte operande)
{
    switch (operande) {
    case TOperandeContrainte::Perimetre:
        return IndicePerimetre;
    case TOperandeContrainte::Hauteur:
        return IndiceHauteur;
    case TOperandeContrainte::Largeur:
        return IndiceLargeur;
    case TOperandeContrainte::Vantail:
        return IndiceVantail;
    case TOperandeContrainte::LargeurVantail:
        return IndiceLargeurVantail;
    case TOperandeContrainte::Inconnu:
        break;
    }
    return -1;
}

const TOperandeContrainte operandes[NbOperandes] = {
    TOperandeContrainte::Perimetre, TOperandeContrainte::Hauteur, TOperandeContrainte::Largeur,
    TOperandeContrainte::Vantail, TOperandeContrainte::LargeurVantail};

// Integer division rounded down and up, for a positive divisor.
qint64 divisionBas(qint64 a, qint64 b)
{
    // b must be positive. A negative a is rounded on -a: divisionBas(-7, 2) = -((7 + 1) / 2) = -4,
    // and divisionHaut(7, 2) = -divisionBas(-7, 2) = 4.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
qint64 divisionHaut(qint64 a, qint64 b)
{
    return -divisionBas(-a, b);
}

// Empty as soon as one operand's minimum exceeds its maximum.
bool vide(const TIntervalles &i)
{
    for (int o = 0; o < NbOperandes; ++o)
        if (i.min[o] > i.max[o])
            return true;
    return false;
}

TIntervalles intersection(const TIntervalles &a, const TIntervalles &b)
{
    TIntervalles i;
    for (int o = 0; o < NbOperandes; ++o) {
        i.min[o] = std::max(a.min[o], b.min[o]);
        i.max[o] = std::min(a.max[o], b.max[o]);
    }
    // The common part needs leaves when either side does.
    i.parVantail = a.parVantail || b.parVantail;
    return i;
}

// Whether some values of b lie in a, operand by operand.
bool touche(const TIntervalles &a, const TIntervalles &b)
{
    // One operand whose ranges do not overlap is enough to keep the two apart.
    for (int o = 0; o < NbOperandes; ++o)
        if (a.min[o] > b.max[o] || b.min[o] > a.max[o])
            return false;
    return true;
}

// Whether a holds every value of b. Items of b have leaves when they are searched (gaps).
bool contient(const TIntervalles &a, const TIntervalles &b)
{
    for (int o = 0; o < NbOperandes; ++o)
        if (a.min[o] > b.min[o] || a.max[o] < b.max[o])
            return false;
    return true;
}

// The values pricing may read of an item, for deciding that a constraint serves no purpose:
// an absent height or width reads 0, which a constraint may be there to refuse.
TIntervalles valeursLisibles()
{
    // Usual values start at 1 for height and width and at 4 for the perimeter. Lowering them to 0
    // lets a constraint that refuses 0 count as useful rather than implied.
    TIntervalles i = IntervallesUsuels();
    i.min[IndicePerimetre] = 0;
    i.min[IndiceHauteur] = 0;
    i.min[IndiceLargeur] = 0;
    return i;
}

QString texteContrainte(const TContrainteAnalysee &c)
{
    // The operand's label, or its code when it has none, then the operator and the value as typed.
    return (c.libelleOperande.isEmpty() ? c.code : c.libelleOperande) + u' ' + c.operateur + u' ' +
           c.valeur;
}

// A constraint pricing can evaluate, with the values it allows.
struct TContrainteBornee {
    // Index of the constraint in its category's contraintes, used to name it in messages.
    int rang; // in the category's constraints
    // Operand index into the intervals' arrays.
    int operande;
    TBornesContrainte bornes;
};

// A category as intervals of the five operands.
struct TCategorieBornee {
    // Points into the analysed catalogue's categories, which must stay alive while this is used.
    const TCategorieAnalysee *categorie = nullptr;
    // The usual intervals, narrowed by every constraint pricing understands.
    TIntervalles intervalles;
    QVector<TContrainteBornee> bornees;
    QStringList jamais; // why pricing never offers it
    // Set only when jamais is empty; it stays empty then when no item fits the intervals.
    std::optional<TMenuiserieExemple> exemple;
};

TCategorieBornee borner(const TCategorieAnalysee &categorie)
{
    TCategorieBornee b;
    b.categorie = &categorie;
    b.intervalles = IntervallesUsuels();
    const TIntervalles usuels = IntervallesUsuels();
    // Constraints on a missing operand add no bound here; analyserType reports them on their own.
    for (int rang = 0; rang < categorie.contraintes.size(); ++rang) {
        const TContrainteAnalysee &c = categorie.contraintes.at(rang);
        if (!c.operandeExiste)
            continue;
        const int o = indiceDe(OperandeDuCode(c.code));
        const TOperateurContrainte operateur = OperateurDuTexte(c.operateur);
        // An unknown operand or operator gives a reason in jamais and adds no bound, so that
        // operand's range stays usual.
        if (o < 0) {
            b.jamais << texteContrainte(c) +
                            QStringLiteral(" : le chiffrage ne connaît pas "
                                           "l'opérande « ") +
                            c.code + QStringLiteral(" »");
            continue;
        }
        if (operateur == TOperateurContrainte::Inconnu) {
            b.jamais << texteContrainte(c) +
                            QStringLiteral(" : le chiffrage ne connaît pas "
                                           "l'opérateur « ") +
                            c.operateur + QStringLiteral(" »");
            continue;
        }
        // Bounds come from the value as pricing counts it, limited to the operand's usual range.
        // Each is intersected with those already set, so the order of constraints does not change
        // the intervals.
        const TBornesContrainte bornes =
            BornesContrainte(operateur, LimiteContrainte(c.valeur), usuels.min[o], usuels.max[o]);
        b.bornees.append({rang, o, bornes});
        b.intervalles.min[o] = std::max(b.intervalles.min[o], bornes.min);
        b.intervalles.max[o] = std::min(b.intervalles.max[o], bornes.max);
        // A width per leaf asks for leaves; parVantail records this even when its bounds cover
        // every width.
        if (o == IndiceLargeurVantail)
            b.intervalles.parVantail = true;
    }
    return b;
}

// Why the category's intervals hold no item: two constraints on one operand that exclude one
// another, one that no usual item meets, or the operands together.
QString explicationVide(const TCategorieBornee &b)
{
    const TIntervalles usuels = IntervallesUsuels();
    const QVector<TContrainteAnalysee> &contraintes = b.categorie->contraintes;
    // The first operand whose range is empty is explained. Since usual ranges are not empty, some
    // constraint narrowed it, so plancher and plafond are both set.
    for (int o = 0; o < NbOperandes; ++o) {
        if (b.intervalles.min[o] <= b.intervalles.max[o])
            continue;
        const TContrainteBornee *plancher = nullptr; // the highest lower bound
        const TContrainteBornee *plafond = nullptr;  // the lowest upper bound
        for (const TContrainteBornee &c : b.bornees) {
            if (c.operande != o)
                continue;
            if (!plancher || c.bornes.min > plancher->bornes.min)
                plancher = &c;
            if (!plafond || c.bornes.max < plafond->bornes.max)
                plafond = &c;
        }
        // Two different constraints whose bounds exclude one another are named in the category's
        // order.
        if (plancher && plafond && plancher != plafond &&
            plancher->bornes.min > plafond->bornes.max)
            return texteContrainte(contraintes.at(std::min(plancher->rang, plafond->rang))) +
                   QStringLiteral(" et ") +
                   texteContrainte(contraintes.at(std::max(plancher->rang, plafond->rang)));
        // Otherwise one constraint alone empties the range: the highest lower bound when it lies
        // above every usual value, else the lowest upper bound.
        const TContrainteBornee *seule =
            plancher && plancher->bornes.min > usuels.max[o] ? plancher : plafond;
        return texteContrainte(contraintes.at(seule->rang)) +
               QStringLiteral(" : aucune menuiserie usuelle");
    }
    // Every operand keeps values, but no item meets them together, as when the perimeter asked
    // cannot be reached by the heights and widths left; all bounded constraints are named.
    QStringList toutes;
    for (const TContrainteBornee &c : b.bornees)
        toutes << texteContrainte(contraintes.at(c.rang));
    return QStringLiteral("Aucune menuiserie ne tient à la fois ") +
           toutes.join(QStringLiteral(", "));
}

// The constraints that the category's other constraints on the same operand already imply, each
// with those that imply it, in their order. They are judged from the last: one found so is left
// out when the earlier ones are, so that of two equal constraints the first is kept.
QStringList contraintesInutiles(const TCategorieBornee &b)
{
    const TIntervalles lisibles = valeursLisibles();
    const QVector<TContrainteAnalysee> &contraintes = b.categorie->contraintes;
    // Bounds are recomputed against the readable values, not against the usual ones the intervals
    // used.
    QVector<TBornesContrainte> bornes;
    for (const TContrainteBornee &c : b.bornees)
        bornes.append(BornesContrainte(OperateurDuTexte(contraintes.at(c.rang).operateur),
                                       LimiteContrainte(contraintes.at(c.rang).valeur),
                                       lisibles.min[c.operande], lisibles.max[c.operande]));
    QStringList inutiles;
    QVector<bool> retiree(b.bornees.size(), false);
    // From the last: a constraint is implied when the others on its operand, less those already
    // removed, bound it at least as tightly. Of two constraints with equal bounds, the second is
    // removed first, so the first is judged without it.
    for (int i = int(b.bornees.size()) - 1; i >= 0; --i) {
        const int o = b.bornees.at(i).operande;
        qint64 min = lisibles.min[o];
        qint64 max = lisibles.max[o];
        int plancher = -1;
        int plafond = -1;
        int autres = 0;
        for (int j = 0; j < b.bornees.size(); ++j) {
            if (j == i || retiree.at(j) || b.bornees.at(j).operande != o)
                continue;
            ++autres;
            if (bornes.at(j).min > min) {
                min = bornes.at(j).min;
                plancher = j;
            }
            if (bornes.at(j).max < max) {
                max = bornes.at(j).max;
                plafond = j;
            }
        }
        // Kept when the others leave some value that its own bounds refuse.
        const TBornesContrainte &propres = bornes.at(i);
        if (min < propres.min || max > propres.max)
            continue;
        // A width per leaf that every item meets still asks for leaves.
        if (o == IndiceLargeurVantail && autres == 0)
            continue;
        QStringList par;
        // Only the constraints that set the binding bounds are cited, and a side only where this
        // constraint bounds it itself; none cited means its bounds cover every readable value.
        if (propres.min > lisibles.min[o] && plancher >= 0)
            par << texteContrainte(contraintes.at(b.bornees.at(plancher).rang));
        if (propres.max < lisibles.max[o] && plafond >= 0 && plafond != plancher)
            par << texteContrainte(contraintes.at(b.bornees.at(plafond).rang));
        const QString texte = texteContrainte(contraintes.at(b.bornees.at(i).rang));
        // Prepending while walking backwards leaves the list in the category's order.
        inutiles.prepend(texte + (par.isEmpty() ? QStringLiteral(" : toute menuiserie la tient")
                                                : QStringLiteral(" : déjà tenue par ") +
                                                      par.join(QStringLiteral(" et "))));
        retiree[i] = true;
    }
    return inutiles;
}

// A value pricing reads otherwise than the typing rule: "1 200" (not a number, read 0), "1200,0"
// (1200 to the rule, 0 to pricing).
QString defautDeValeur(const TContrainteAnalysee &c)
{
    // lue is the value as the typing rule reads it, and compte is what pricing counts.
    const TValeurLue lue = LireValeurContrainte(c.valeur);
    const int compte = LimiteContrainte(c.valeur);
    const QString debut = (c.libelleOperande.isEmpty() ? c.code : c.libelleOperande) + u' ' +
                          c.operateur + QStringLiteral(" « ") + c.valeur + QStringLiteral(" » ");
    // A value the rule refuses: its reason, and what pricing counts instead.
    if (!lue.Acceptee())
        return debut + lue.defaut + QStringLiteral(" : le chiffrage compte ") +
               QString::number(compte);
    // A value both accept but count differently: both numbers are given.
    if (*lue.valeur != double(compte))
        return debut + QStringLiteral(": le chiffrage compte ") + QString::number(compte) +
               QStringLiteral(" et non ") + TexteValeur(*lue.valeur);
    return QString();
}

// What the examples of a type show besides the height and the width: what its categories read.
struct TOperandesLus {
    bool vantaux = false;
    bool perimetre = false;
    bool parVantail = false;
};

QString texteExemple(const TMenuiserieExemple &m, const TOperandesLus &lus)
{
    // Height 1000, width 1000 and 3 leaves, with every operand read, give "1000 × 1000, 3 vantaux,
    // périmètre 4000, 333 par vantail". The width per leaf is the integer division
    // ExempleDansIntervalles checks.
    QString texte = QString::number(m.hauteur) + QStringLiteral(" × ") + QString::number(m.largeur);
    if (lus.vantaux || lus.parVantail)
        texte += m.vantaux == 0   ? QStringLiteral(", sans vantail")
                 : m.vantaux == 1 ? QStringLiteral(", 1 vantail")
                                  : QStringLiteral(", ") + QString::number(m.vantaux) +
                                        QStringLiteral(" vantaux");
    if (lus.perimetre)
        texte += QStringLiteral(", périmètre ") + QString::number(2 * (m.hauteur + m.largeur));
    if (lus.parVantail && m.vantaux > 0)
        texte += QStringLiteral(", ") + QString::number(m.largeur / m.vantaux) +
                 QStringLiteral(" par vantail");
    return texte;
}

// The values of the intervals that are not every usual one: "largeur 1201 à 1299, vantaux ≥ 3".
QString texteIntervalles(const TIntervalles &i, const TIntervalles &tout)
{
    static const int ordre[] = {IndiceHauteur, IndiceLargeur, IndiceVantail, IndicePerimetre,
                                IndiceLargeurVantail};
    QStringList parties;
    for (const int o : ordre) {
        const qint64 min = i.min[o];
        const qint64 max = i.max[o];
        // An operand covering its whole reference range says nothing and is left out.
        if (min <= tout.min[o] && max >= tout.max[o])
            continue;
        const QString nom = NomDeLOperande(operandes[o]).toLower() + u' ';
        // A single value is written alone. A range reaching the top is written with ≥, one from
        // the bottom with ≤, and any other as "min à max".
        if (min == max)
            parties << nom + QString::number(min);
        else if (max >= tout.max[o])
            parties << nom + QStringLiteral("≥ ") + QString::number(min);
        else if (min <= tout.min[o])
            parties << nom + QStringLiteral("≤ ") + QString::number(max);
        else
            parties << nom + QString::number(min) + QStringLiteral(" à ") + QString::number(max);
    }
    return parties.isEmpty() ? QStringLiteral("toute menuiserie")
                             : parties.join(QStringLiteral(", "));
}

// The gaps of a type: the parts of the usual items with leaves that none of the categories'
// intervals holds. The search splits the items at the categories' own limits only: a part that
// one category holds is done, a part that none touches is a gap, a part that no item reaches is
// dropped; the others are cut at a limit of a category that touches them without holding them.
class TRechercheTrous {
public:
    // Keeps a reference to the vector of pointers, which must outlive the search.
    explicit TRechercheTrous(const QVector<const TIntervalles *> &categories)
        : m_categories(categories)
    {}

    // The gaps, joined, in the order of their heights, widths, leaves, perimeters and widths per
    // leaf.
    QVector<TIntervalles> Chercher(const TIntervalles &tout)
    {
        // At first every category is a candidate for the whole range.
        QVector<int> candidates(m_categories.size());
        for (int i = 0; i < candidates.size(); ++i)
            candidates[i] = i;
        chercher(tout, candidates);
        fusionner();
        static const int ordre[] = {IndiceHauteur, IndiceLargeur, IndiceVantail, IndicePerimetre,
                                    IndiceLargeurVantail};
        std::sort(m_trous.begin(), m_trous.end(), [](const TIntervalles &a, const TIntervalles &b) {
            for (const int o : ordre)
                if (a.min[o] != b.min[o])
                    return a.min[o] < b.min[o];
            return false;
        });
        return m_trous;
    }
    // Whether the search stopped before the end: too many gaps, or categories whose limits
    // cross one another beyond reason.
    bool Interrompue() const { return m_interrompue; }

private:
    void chercher(const TIntervalles &partie, const QVector<int> &candidates)
    {
        // Each call counts as one examined part. On either limit the search stops and keeps the
        // gaps found so far.
        if (m_trous.size() >= TrousCherches || ++m_parties > PartiesExaminees) {
            m_interrompue = true;
            return;
        }
        // A part where ExempleDansIntervalles finds no item is dropped, not reported.
        if (!ExempleDansIntervalles(partie))
            return;
        QVector<int> touchent;
        // A sub-part only meets categories its part meets, so only those that touch are passed
        // down. A category holding the whole part ends this branch as covered.
        for (const int c : candidates) {
            const TIntervalles &categorie = *m_categories.at(c);
            if (!touche(categorie, partie))
                continue;
            if (contient(categorie, partie))
                return;
            touchent.append(c);
        }
        if (touchent.isEmpty()) {
            m_trous.append(partie);
            return;
        }
        // The first touching category cuts the part at the first operand where one of its bounds
        // lies inside the part; since it touches without holding, such an operand exists. Part
        // heights 1 to 100000 and category heights up to 1200 cut at 1201, into 1 to 1200 and 1201
        // to 100000.
        const TIntervalles &coupante = *m_categories.at(touchent.first());
        for (int o = 0; o < NbOperandes; ++o) {
            qint64 coupure; // the first value of the second part
            if (coupante.min[o] > partie.min[o])
                coupure = coupante.min[o];
            else if (coupante.max[o] < partie.max[o])
                coupure = coupante.max[o] + 1;
            else
                continue;
            TIntervalles avant = partie;
            TIntervalles apres = partie;
            avant.max[o] = coupure - 1;
            apres.min[o] = coupure;
            chercher(avant, touchent);
            chercher(apres, touchent);
            return;
        }
    }

    // Two gaps that differ by one operand only, on adjacent values, are one: for each operand,
    // the gaps alike in the others are ordered by it and joined; again until none joins.
    void fusionner()
    {
        // Passes repeat while any joined, since a join along one operand can make gaps equal in
        // another.
        for (bool fusion = true; fusion;) {
            fusion = false;
            for (int o = 0; o < NbOperandes; ++o) {
                // The first other operand in which a and b differ, or -1.
                auto difference = [o](const TIntervalles &a, const TIntervalles &b) {
                    for (int autre = 0; autre < NbOperandes; ++autre)
                        if (autre != o &&
                            (a.min[autre] != b.min[autre] || a.max[autre] != b.max[autre]))
                            return autre;
                    return -1;
                };
                // Ordered lexicographically by the other operands' bounds, then by the minimum on
                // o, so gaps alike elsewhere stand together in order of o.
                std::sort(m_trous.begin(), m_trous.end(),
                          [&](const TIntervalles &a, const TIntervalles &b) {
                              const int d = difference(a, b);
                              return d < 0 ? a.min[o] < b.min[o]
                                           : std::pair(a.min[d], a.max[d]) <
                                                 std::pair(b.min[d], b.max[d]);
                          });
                QVector<TIntervalles> joints;
                for (const TIntervalles &trou : std::as_const(m_trous)) {
                    TIntervalles *dernier = joints.isEmpty() ? nullptr : &joints.last();
                    // Joined when equal on every other operand and adjacent on o: heights 1 to
                    // 1200 then 1201 to 2000 become 1 to 2000.
                    if (dernier && difference(*dernier, trou) < 0 &&
                        dernier->max[o] + 1 == trou.min[o]) {
                        dernier->max[o] = trou.max[o];
                        fusion = true;
                    } else {
                        joints.append(trou);
                    }
                }
                m_trous = joints;
            }
        }
    }

    const QVector<const TIntervalles *> &m_categories;
    QVector<TIntervalles> m_trous;
    // Parts examined, checked against PartiesExaminees on each call.
    int m_parties = 0;
    bool m_interrompue = false;
};

// A type with its categories bounded, or the holder of categories without a type.
struct TTypeBorne {
    qint64 id = 0;
    QString libelle;
    QVector<TCategorieBornee> categories;
};

void analyserType(const TTypeBorne &type, QVector<TConstat> &constats)
{
    // Builds a finding with the type and, when given a category, that category's id and label.
    auto constat = [&](TGenreConstat genre, const TCategorieBornee *categorie) {
        TConstat c;
        c.genre = genre;
        c.idType = type.id;
        c.type = type.libelle;
        if (categorie) {
            c.idCategorie = categorie->categorie->id;
            c.categorie = categorie->categorie->libelle;
        }
        return c;
    };

    // Which operands any category of the type bounds decides what texteExemple writes for every
    // example of the type.
    TOperandesLus lus;
    for (const TCategorieBornee &b : type.categories)
        for (const TContrainteBornee &c : b.bornees) {
            lus.vantaux = lus.vantaux || c.operande == IndiceVantail;
            lus.perimetre = lus.perimetre || c.operande == IndicePerimetre;
            lus.parVantail = lus.parVantail || c.operande == IndiceLargeurVantail;
        }

    // Findings are gathered by kind, then appended kind after kind at the end.
    QVector<TConstat> jamais, inutiles, chevauchements, trous, valeurs, inexistants;
    QVector<const TCategorieBornee *> offertes;
    for (const TCategorieBornee &b : type.categories) {
        for (const TContrainteAnalysee &c : b.categorie->contraintes) {
            // A constraint on a missing operand is reported and not read further; the category's
            // other constraints are still checked.
            if (!c.operandeExiste) {
                TConstat inexistant = constat(TGenreConstat::OperandeInexistant, &b);
                inexistant.detail = QStringLiteral("Opérande ") + c.idOperande +
                                    QStringLiteral(" inexistant : la contrainte « ") + c.operateur +
                                    u' ' + c.valeur +
                                    QStringLiteral(" » est ignorée par le chiffrage");
                inexistants.append(inexistant);
                continue;
            }
            const QString defaut = defautDeValeur(c);
            if (!defaut.isEmpty()) {
                TConstat valeur = constat(TGenreConstat::ValeurNonNumerique, &b);
                valeur.detail = defaut;
                valeurs.append(valeur);
            }
        }
        // A category with a reason, or without an example, is never offered. It is left out of the
        // useless-constraint, overlap and gap checks.
        if (!b.jamais.isEmpty() || !b.exemple) {
            TConstat never = constat(TGenreConstat::JamaisProposee, &b);
            never.detail =
                !b.jamais.isEmpty() ? b.jamais.join(QStringLiteral(" ; ")) : explicationVide(b);
            jamais.append(never);
            continue;
        }
        offertes.append(&b);
        for (const QString &detail : contraintesInutiles(b)) {
            TConstat inutile = constat(TGenreConstat::ContrainteInutile, &b);
            inutile.detail = detail;
            inutiles.append(inutile);
        }
    }

    const TIntervalles usuels = IntervallesUsuels();
    // Each pair of offered categories is seen once, in sorted order. The finding goes to the first
    // category and names the other.
    for (int i = 0; i < offertes.size(); ++i)
        for (int j = i + 1; j < offertes.size(); ++j) {
            const TIntervalles &a = offertes.at(i)->intervalles;
            const TIntervalles &b = offertes.at(j)->intervalles;
            if (!touche(a, b))
                continue;
            const TIntervalles commun = intersection(a, b);
            // Touching on each operand is not enough: an item must fit the common intervals, which
            // the perimeter may rule out for every height and width left.
            const std::optional<TMenuiserieExemple> exemple = ExempleDansIntervalles(commun);
            if (!exemple)
                continue;
            TConstat chevauchement = constat(TGenreConstat::Chevauchement, offertes.at(i));
            chevauchement.idAutre = offertes.at(j)->categorie->id;
            chevauchement.autre = offertes.at(j)->categorie->libelle;
            chevauchement.detail = QStringLiteral("Avec « ") + chevauchement.autre +
                                   QStringLiteral(" » : ") + texteIntervalles(commun, usuels);
            chevauchement.exemple = exemple;
            chevauchement.texteExemple = texteExemple(*exemple, lus);
            chevauchements.append(chevauchement);
        }

    // Only items with at least one leaf are searched. When no category of the type is offered, the
    // search has no candidate, and the whole range is one gap.
    if (!type.categories.isEmpty()) {
        TIntervalles avecVantaux = usuels;
        avecVantaux.min[IndiceVantail] = 1;
        QVector<const TIntervalles *> intervalles;
        for (const TCategorieBornee *b : offertes)
            intervalles.append(&b->intervalles);
        TRechercheTrous recherche(intervalles);
        const QVector<TIntervalles> trouves = recherche.Chercher(avecVantaux);
        // At most TrousMontres gaps are listed, each with an example item.
        for (int i = 0; i < trouves.size() && i < TrousMontres; ++i) {
            TConstat trou = constat(TGenreConstat::Trou, nullptr);
            const QString valeurs = texteIntervalles(trouves.at(i), avecVantaux);
            // The first letter is upper-cased, as the detail begins the line.
            trou.detail = valeurs.left(1).toUpper() + valeurs.mid(1);
            trou.exemple = ExempleDansIntervalles(trouves.at(i));
            trou.texteExemple = texteExemple(*trou.exemple, lus);
            trous.append(trou);
        }
        // A closing finding compares what is shown with what was found: 80 gaps give 50 of 80.
        // After an interruption it adds that more may exist.
        if (trouves.size() > TrousMontres || recherche.Interrompue()) {
            TConstat reste = constat(TGenreConstat::Trou, nullptr);
            reste.detail =
                QString::number(std::min<int>(TrousMontres, int(trouves.size()))) +
                QStringLiteral(" trous montrés sur ") + QString::number(trouves.size()) +
                (recherche.Interrompue()
                     ? QStringLiteral(" trouvés avant l'arrêt de la recherche : il peut y en avoir "
                                      "d'autres")
                     : QString());
            trous.append(reste);
        }
    }

    // Each type's findings follow the previous type's, grouped by kind in this order.
    for (const QVector<TConstat> *genre :
         {&jamais, &inutiles, &chevauchements, &trous, &valeurs, &inexistants})
        constats += *genre;
}
} // namespace

QString LibelleGenreConstat(TGenreConstat genre)
{
    switch (genre) {
    case TGenreConstat::JamaisProposee:
        return QStringLiteral("Jamais proposée");
    case TGenreConstat::ContrainteInutile:
        return QStringLiteral("Contrainte inutile");
    case TGenreConstat::Chevauchement:
        return QStringLiteral("Chevauchement");
    case TGenreConstat::Trou:
        return QStringLiteral("Trou");
    case TGenreConstat::ValeurNonNumerique:
        return QStringLiteral("Valeur non numérique");
    case TGenreConstat::OperandeInexistant:
        return QStringLiteral("Opérande inexistant");
    }
    return QString();
}

TIntervalles IntervallesUsuels()
{
    TIntervalles i;
    // The perimeter follows from heights and widths of 1 to DimensionMax: 2 × (1 + 1) = 4 to 2 ×
    // (100000 + 100000) = 400000.
    i.min[IndicePerimetre] = 2 * (1 + 1);
    i.max[IndicePerimetre] = 2 * (DimensionMax + DimensionMax);
    i.min[IndiceHauteur] = 1;
    i.max[IndiceHauteur] = DimensionMax;
    i.min[IndiceLargeur] = 1;
    i.max[IndiceLargeur] = DimensionMax;
    // No leaf and a width per leaf of 0 are usual, since an item may have no leaves.
    i.min[IndiceVantail] = 0;
    i.max[IndiceVantail] = VantauxMax;
    i.min[IndiceLargeurVantail] = 0;
    i.max[IndiceLargeurVantail] = DimensionMax;
    return i;
}

std::optional<TMenuiserieExemple> ExempleDansIntervalles(const TIntervalles &i)
{
    if (vide(i))
        return std::nullopt;
    // The perimeter bounds give bounds on height plus width: a perimeter of 5 to 11 gives a sum of
    // 3 to 5.
    const qint64 sommeMin = divisionHaut(i.min[IndicePerimetre], 2);
    const qint64 sommeMax = divisionBas(i.max[IndicePerimetre], 2);
    // The widths that leave a height within H and the sum.
    const qint64 a = std::max(i.min[IndiceLargeur], sommeMin - i.max[IndiceHauteur]);
    const qint64 b = std::min(i.max[IndiceLargeur], sommeMax - i.min[IndiceHauteur]);
    if (sommeMin > sommeMax || a > b)
        return std::nullopt;
    // Bounds of the width per leaf, with no minimum below 0.
    const qint64 qMin = std::max<qint64>(i.min[IndiceLargeurVantail], 0);
    const qint64 qMax = i.max[IndiceLargeurVantail];
    if (qMin > qMax)
        return std::nullopt;

    TMenuiserieExemple m;
    // Width per leaf is width / n rounded down, so n leaves allow widths from qMin × n to (qMax +
    // 1) × n - 1. nMin is the least n that reaches width a, and nMax the most that still gives
    // width b qMin per leaf.
    qint64 nMin = std::max<qint64>(i.min[IndiceVantail], 1);
    qint64 nMax = i.max[IndiceVantail];
    nMin = std::max(nMin, divisionHaut(a + 1, qMax + 1));
    if (qMin > 0)
        nMax = std::min(nMax, divisionBas(b, qMin));
    qint64 wMin = a;
    qint64 wMax = b;
    if (nMin <= nMax) {
        // The leaf count nearest VantauxUsuels, then the widths whose width per leaf stays in
        // range with that count.
        m.vantaux = std::clamp(VantauxUsuels, nMin, nMax);
        wMin = std::max(a, qMin * m.vantaux);
        wMax = std::min(b, (qMax + 1) * m.vantaux - 1);
    } else {
        // Without leaves, an item has no width per leaf: only when none is asked for.
        const TIntervalles usuels = IntervallesUsuels();
        const bool toutesLargeursParVantail =
            qMin <= usuels.min[IndiceLargeurVantail] && qMax >= usuels.max[IndiceLargeurVantail];
        // With no workable leaf count, an item without leaves fits only if leaves are not required
        // and the width per leaf keeps its usual range.
        if (i.parVantail || i.min[IndiceVantail] > 0 || !toutesLargeursParVantail)
            return std::nullopt;
        m.vantaux = 0;
    }
    // Width, then height, nearest 1000 within their ranges, the height also keeping the sum within
    // the perimeter's. With the usual intervals this gives 1000 × 1000 with one leaf, perimeter
    // 4000.
    m.largeur = std::clamp(LargeurUsuelle, wMin, wMax);
    m.hauteur = std::clamp(HauteurUsuelle, std::max(i.min[IndiceHauteur], sommeMin - m.largeur),
                           std::min(i.max[IndiceHauteur], sommeMax - m.largeur));

    // The item read back as pricing reads it.
    const qint64 valeurs[NbOperandes] = {2 * (m.hauteur + m.largeur), m.hauteur, m.largeur,
                                         m.vantaux, m.vantaux > 0 ? m.largeur / m.vantaux : 0};
    // Each value is recomputed as pricing reads it and checked, so an example is returned only
    // when every operand lies in its range.
    for (int o = 0; o < NbOperandes; ++o)
        if (valeurs[o] < i.min[o] || valeurs[o] > i.max[o])
            return std::nullopt;
    return m;
}

TCategoriesAAnalyser LireCategoriesAAnalyser(TDMPose &dm)
{
    TRequete &q = dm.qrySelect;
    TCategoriesAAnalyser catalogue;

    q.SetSQL(QStringLiteral("SELECT IdCategorieType, Libelle FROM CategorieType"));
    q.Open();
    for (; !q.Eof(); q.Next())
        catalogue.types.append({q.FieldAsInteger(0), q.FieldAsString(1)});
    q.Close();

    struct TOperandeLu {
        QString libelle;
        QString code;
    };
    QHash<qint64, TOperandeLu> operandesLus;
    q.SetSQL(QStringLiteral("SELECT IdOperande, Libelle, Code FROM Operande"));
    q.Open();
    for (; !q.Eof(); q.Next()) {
        // Operands whose id is not an integer are ignored; of two rows with one id, the first is
        // kept.
        bool entier = false;
        const qint64 id = q.FieldValue(0).toLongLong(&entier);
        if (entier && !operandesLus.contains(id))
            operandesLus.insert(id, {q.FieldAsString(1), q.FieldAsString(2)});
    }
    q.Close();

    QHash<qint64, int> rangs;
    q.SetSQL(QStringLiteral("SELECT IdCategorie, Libelle, IdCategorieType FROM Categorie"));
    q.Open();
    catalogue.categories.reserve(q.RecordCount());
    for (; !q.Eof(); q.Next()) {
        // A category's index by id. If an id repeats, the later row's index is kept, and the
        // constraints go to that entry.
        rangs.insert(q.FieldAsInteger(0), int(catalogue.categories.size()));
        // Without a type: no type's identifier.
        catalogue.categories.append({q.FieldAsInteger(0),
                                     q.FieldAsString(1),
                                     q.FieldIsNull(2) ? -1 : q.FieldAsInteger(2),
                                     {}});
    }
    q.Close();

    // As pricing reads them: a constraint whose operand is gone belongs to no category.
    q.SetSQL(QStringLiteral("SELECT IdCategorie, IdOperande, Operateur, Valeur FROM "
                            "CategorieContrainte ORDER BY IdCategorieContrainte"));
    q.Open();
    for (; !q.Eof(); q.Next()) {
        // Constraints of a category that was not read are dropped.
        const auto rang = rangs.constFind(q.FieldAsInteger(0));
        if (rang == rangs.constEnd())
            continue;
        TContrainteAnalysee c;
        bool entier = false;
        const auto operande = operandesLus.constFind(q.FieldValue(1).toLongLong(&entier));
        c.idOperande = q.FieldAsString(1);
        // The operand exists when its id is an integer that was read. Otherwise the constraint
        // keeps the raw id for the finding that reports it.
        c.operandeExiste = entier && operande != operandesLus.constEnd();
        if (c.operandeExiste) {
            c.code = operande->code;
            c.libelleOperande = operande->libelle;
        }
        c.operateur = q.FieldAsString(2);
        c.valeur = q.FieldAsString(3);
        catalogue.categories[*rang].contraintes.append(c);
    }
    q.Close();
    return catalogue;
}

TAnalyseCategories AnalyserCategories(const TCategoriesAAnalyser &catalogue)
{
    TAnalyseCategories analyse;
    // Counts every category read, with or without a type.
    analyse.nbCategories = int(catalogue.categories.size());
    QCollator collateur(LocaleUtilisateur());
    // Without numeric mode labels compare character by character, so "Type 10" sorts before "Type
    // 9".
    collateur.setNumericMode(false);

    QVector<TTypeBorne> types;
    QHash<qint64, int> rangsTypes;
    // Types are deduplicated by id, and the first label is kept.
    for (const TTypeAnalyse &type : catalogue.types)
        if (!rangsTypes.contains(type.id)) {
            rangsTypes.insert(type.id, int(types.size()));
            types.append({type.id, type.libelle, {}});
        }
    analyse.nbTypes = int(types.size());
    TTypeBorne sansType{0, QStringLiteral("<Sans type>"), {}};
    for (const TCategorieAnalysee &categorie : catalogue.categories) {
        const auto rang = rangsTypes.constFind(categorie.idType);
        // A category whose type id is -1, or not a type that was read, goes to sansType.
        TTypeBorne &type = rang == rangsTypes.constEnd() ? sansType : types[*rang];
        type.categories.append(borner(categorie));
        TCategorieBornee &b = type.categories.last();
        // An example is sought only when pricing understands every constraint; otherwise the
        // category is never offered anyway.
        if (b.jamais.isEmpty())
            b.exemple = ExempleDansIntervalles(b.intervalles);
    }

    // Labels in the user's order: each one's key made once.
    auto trier = [&](auto &elements, auto libelle) {
        using Element = std::decay_t<decltype(elements.front())>;
        // Sort keys are built once per element, and stable_sort keeps the catalogue's order among
        // equal labels; elements are moved out and back.
        QVector<std::pair<QCollatorSortKey, Element>> cles;
        cles.reserve(elements.size());
        for (auto &element : elements)
            cles.append({collateur.sortKey(libelle(element)), std::move(element)});
        std::stable_sort(cles.begin(), cles.end(),
                         [](const auto &a, const auto &b) { return a.first.compare(b.first) < 0; });
        for (int i = 0; i < cles.size(); ++i)
            elements[i] = std::move(cles[i].second);
    };
    trier(types, [](const TTypeBorne &t) { return t.libelle; });
    auto libelle = [](const TCategorieBornee &b) { return b.categorie->libelle; };
    for (TTypeBorne &type : types)
        trier(type.categories, libelle);
    trier(sansType.categories, libelle);

    // A type without categories yields no finding.
    for (const TTypeBorne &type : types)
        analyserType(type, analyse.constats);
    // Without a type, a category is never offered: only what its constraints hold is told.
    if (!sansType.categories.isEmpty()) {
        QVector<TConstat> sansTypeConstats;
        for (const TCategorieBornee &b : sansType.categories) {
            TConstat c;
            c.genre = TGenreConstat::JamaisProposee;
            c.type = sansType.libelle;
            c.idCategorie = b.categorie->id;
            c.categorie = b.categorie->libelle;
            c.detail = QStringLiteral("Sans type de catégorie : jamais proposée dans les devis");
            sansTypeConstats.append(c);
        }
        analyse.constats += sansTypeConstats;
    }
    return analyse;
}
