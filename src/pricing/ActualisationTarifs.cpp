/*
 * Compares a quote's prices and hardware lines with what the catalogue now holds, and turns each
 * difference into a TDifference row. It then applies or undoes a chosen set of those rows on the
 * quote in place. ListerDifferences reads the catalogue in two batched calls, walks every item's
 * lines, then the global hardware. AppliquerDifferences and RetablirDifferences form a pair: a
 * Quantite row is acted on only together with the Quincaillerie row of the same line, matched
 * through TCleLigne. TotauxActualisation applies the rows, adds up the totals and restores the
 * rows, so the quote ends as it began.
 */
#include "pricing/ActualisationTarifs.h"

#include <cmath>

#include "catalogue/TDMPose.h"
#include "model/EchapperXml.h"
#include "model/TMenuiseries.h"
#include "model/TPoseMenuiserie.h"
#include "model/TQuincailleries.h"
#include "model/TTarif.h"
#include "platform/Nombres.h"
#include "pricing/CalculsDevis.h"
#include "pricing/CommandesDevis.h"

#include <QSet>

namespace {
QString Article(const QString &libelle)
{
    return QStringLiteral("« %1 »").arg(libelle);
}

TValeursCatalogue ValeursDe(const TQuincaillerie &ligne)
{
    return {ligne.tarif_vente(), ligne.tarif_achat(), ligne.nb_pieces(), ligne.nb_pieces_ml()};
}

void DonnerValeurs(TQuincaillerie &ligne, const TValeursCatalogue &valeurs)
{
    ligne.setTarif_vente(valeurs.tarifVente);
    ligne.setTarif_achat(valeurs.tarifAchat);
    ligne.setNb_pieces(valeurs.nbPieces);
    ligne.setNb_pieces_ml(valeurs.nbPiecesML);
}

// The values of an article that differ from reference, or all of them without one: "prix de
// vente 30,00 ; 50 pièces par unité".
QString TexteValeurs(const TValeursCatalogue &v, const std::optional<TValeursCatalogue> &reference)
{
    // Compared as a line keeps them.
    auto differe = [&](double TValeursCatalogue::*champ) {
        // With no reference every field counts as differing, so a removed article's row lists all
        // four values.
        return !reference || MontantEcrit(v.*champ) != MontantEcrit((*reference).*champ);
    };
    // French puts a count under 2 in the singular: "1 pièce", "0,5 pièce".
    auto pieces = [](double nombre) -> QString {
        // The absolute value keeps negative counts under the same rule: -1 gives "-1 pièce", 2
        // gives "2 pièces".
        return FormatNombre(nombre) +
               (std::abs(nombre) < 2 ? QStringLiteral(" pièce") : QStringLiteral(" pièces"));
    };
    QStringList textes;
    if (differe(&TValeursCatalogue::tarifVente))
        textes << QStringLiteral("prix de vente %1").arg(FormatMontant(v.tarifVente));
    if (differe(&TValeursCatalogue::tarifAchat))
        textes << QStringLiteral("prix d'achat %1").arg(FormatMontant(v.tarifAchat));
    if (differe(&TValeursCatalogue::nbPieces))
        textes << pieces(v.nbPieces) + QStringLiteral(" par unité");
    if (differe(&TValeursCatalogue::nbPiecesML))
        textes << pieces(v.nbPiecesML) + QStringLiteral(" par mètre");
    // Fields are joined in a fixed order: sale, purchase, per unit, per metre. When no field
    // differs, the text is empty.
    return textes.join(QStringLiteral(" ; "));
}

// Where a difference sits: the item and line indexes (-1 and -1 for the global hardware) and the
// texts that name them.
struct TLieu {
    int menuiserie;
    int tarif;
    QString designation;
    QString ligne;
};

// ancien and nouveau stay 0 for rows whose values are in valeursAnciennes and valeursNouvelles;
// quincaillerie is -1 for rows about the line itself.
TDifference Difference(TChangement changement, const TLieu &lieu, int quincaillerie,
                       double ancien = 0, double nouveau = 0)
{
    TDifference d;
    d.changement = changement;
    d.menuiserie = lieu.menuiserie;
    d.tarif = lieu.tarif;
    d.quincaillerie = quincaillerie;
    d.designation = lieu.designation;
    d.ligne = lieu.ligne;
    d.ancien = ancien;
    d.nouveau = nouveau;
    return d;
}

// The differences of one hardware list: each line against its article, and its quantity again
// from its sides when the packaging changed.
void DifferencesQuincailleries(const TQuincailleries &quincailleries, const TLieu &lieu,
                               const QString &ou, const TValeursQuincailleries &catalogue,
                               const TDimensionsCumulees &dimensions,
                               QVector<TDifference> &differences)
{
    for (int q = 0; q < quincailleries.Count(); ++q) {
        const TQuincaillerie &ligne = quincailleries[q];
        const std::optional<TValeursCatalogue> valeurs = catalogue.value(ligne.id());
        // A line found and equal to its article gives no row; a line whose id the catalogue lacks
        // always gives an ArticleSupprime row.
        if (valeurs && !QuincaillerieDifferenteDuCatalogue(ligne, valeurs))
            continue;
        TDifference d = Difference(
            valeurs ? TChangement::Quincaillerie : TChangement::ArticleSupprime, lieu, q);
        d.valeursAnciennes = ValeursDe(ligne);
        d.article = ligne.libelle();
        // A removed article has no new values, so its row keeps only the old ones, with no ou and
        // no packaging check.
        if (!valeurs) {
            differences << d;
            continue;
        }
        d.valeursNouvelles = *valeurs;
        d.ou = ou;
        // MontantEcrit is applied to the catalogue's counts only; the line's counts are compared
        // as stored.
        d.conditionnementChange = MontantEcrit(valeurs->nbPieces) != ligne.nb_pieces() ||
                                  MontantEcrit(valeurs->nbPiecesML) != ligne.nb_pieces_ml();
        std::optional<TDifference> quantite;
        // Only a line with counted sides can have its quantity worked out again. Other lines leave
        // quantiteCalculee empty, which AppliquerDifferences reports as a quantity to recompute by
        // hand.
        if (d.conditionnementChange && ligne.cotesComptees()) {
            // The line computed again on a copy, as it would be once it holds the new packaging.
            TQuincaillerie calculee;
            // Works on a copy, so the quote's line keeps its values until a row is applied.
            calculee.Copier(ligne);
            DonnerValeurs(calculee, *valeurs);
            const TCotesComptees &cotes = *ligne.cotesComptees();
            calculee.CalculerQuantite(cotes.nbHauteurs, dimensions.totalHauteur, cotes.nbLargeurs,
                                      dimensions.totalLargeur);
            d.quantiteCalculee = calculee.quantite();
            // Equal quantities give no Quantite row, but quantiteCalculee is still set, so
            // AppliquerDifferences can report the quantity as unchanged.
            if (calculee.quantite() != ligne.quantite()) {
                quantite = Difference(TChangement::Quantite, lieu, q, ligne.quantite(),
                                      calculee.quantite());
                quantite->article = ligne.libelle();
            }
        }
        // The Quantite row is placed right after its article's row.
        differences << d;
        if (quantite)
            differences << *quantite;
    }
}

QSet<QString> ArticlesDe(const TQuincailleries &quincailleries)
{
    QSet<QString> articles;
    for (const TQuincaillerie &ligne : quincailleries)
        articles.insert(ligne.id());
    return articles;
}

// menuiserie -1 marks the global hardware, as ListerDifferences sets it; otherwise the line is
// found by item index, then line index.
TQuincailleries &ListeDe(TMenuiseries &menuiseries, TQuincailleries &quincailleriesGlobales,
                         const TDifference &d)
{
    return d.menuiserie < 0 ? quincailleriesGlobales
                            : menuiseries[d.menuiserie].tarifs()[d.tarif].quincailleries();
}

// The hardware lines whose quantity row is chosen, as (item, line, hardware line).
struct TCleLigne {
    int menuiserie;
    int tarif;
    int quincaillerie;
    bool operator==(const TCleLigne &autre) const
    {
        return menuiserie == autre.menuiserie && tarif == autre.tarif &&
               quincaillerie == autre.quincaillerie;
    }
};
// Hashes the three indexes together. QSet finds it by argument-dependent lookup in this namespace.
size_t qHash(const TCleLigne &cle, size_t graine = 0)
{
    return qHashMulti(graine, cle.menuiserie, cle.tarif, cle.quincaillerie);
}

// The lines whose Quantite row was chosen; AppliquerDifferences sets a new quantity only on these.
QSet<TCleLigne> QuantitesChoisies(const QVector<TDifference> &choisies)
{
    QSet<TCleLigne> quantites;
    for (const TDifference &d : choisies)
        if (d.changement == TChangement::Quantite)
            quantites.insert({d.menuiserie, d.tarif, d.quincaillerie});
    return quantites;
}
} // namespace

QVector<TDifference> ListerDifferences(TDMPose &dm, const TMenuiseries &menuiseries,
                                       const TQuincailleries &quincailleriesGlobales)
{
    // What the catalogue holds for the whole quote is read first, in a few statements.
    QVector<const TTarif *> tarifs;
    // Article ids of the global hardware and of every line, gathered so the catalogue is read once
    // for all of them; a duplicate id is kept only once in the set.
    QSet<QString> articles = ArticlesDe(quincailleriesGlobales);
    for (const TMenuiserie &menuiserie : menuiseries)
        for (const TTarif &tarif : menuiserie.tarifs()) {
            tarifs << &tarif;
            articles.unite(ArticlesDe(tarif.quincailleries()));
        }
    const TInfosTarifs infos = LireInfosTarifs(dm, tarifs);
    const TValeursQuincailleries catalogue = ValeursCatalogueQuincailleries(dm, articles);

    QVector<TDifference> differences;
    for (int i = 0; i < menuiseries.Count(); ++i) {
        const TMenuiserie &menuiserie = menuiseries[i];
        // A line's hardware counts its item once: the item's totals count its quantity.
        const TDimensionsCumulees dimensions = CumulerDimensions({&menuiserie});
        const QString designation = menuiserie.Designation(i);
        const QString ou = QStringLiteral(" de la menuiserie %1").arg(designation);
        for (int t = 0; t < menuiserie.tarifs().Count(); ++t) {
            const TTarif &tarif = menuiserie.tarifs()[t];
            const TLieu lieu{i, t, designation, tarif.libelle()};
            // A line whose id the catalogue no longer lists gives one TarifSupprime row holding
            // its price, and no price rows; its hardware is still compared below.
            if (!infos.poses.contains(tarif.id())) {
                differences << Difference(TChangement::TarifSupprime, lieu, -1, tarif.prix());
            } else {
                // Compared as the line would keep the catalogue's price.
                const std::optional<double> general = infos.generaux.value(tarif.id());
                if (general && MontantEcrit(*general) != tarif.prix())
                    differences << Difference(TChangement::PrixVente, lieu, -1, tarif.prix(),
                                              MontantEcrit(*general));
                // A line without a fitter has no fitter price to compare; otherwise the price is
                // looked up by the pair of line id and fitter id.
                const std::optional<double> achat =
                    tarif.poseur_id().isEmpty()
                        ? std::nullopt
                        : infos.prixPoseurs.value({tarif.id(), tarif.poseur_id()});
                if (achat && MontantEcrit(*achat) != tarif.poseur_prix())
                    differences << Difference(TChangement::PrixAchatPoseur, lieu, -1,
                                              tarif.poseur_prix(), MontantEcrit(*achat));
            }
            DifferencesQuincailleries(tarif.quincailleries(), lieu, ou, catalogue, dimensions,
                                      differences);
        }
    }
    // The global hardware is measured against the sides of every item MenuiseriesCotees returns,
    // not against a single item.
    DifferencesQuincailleries(quincailleriesGlobales,
                              {-1, -1, QStringLiteral("Quincailleries globales"), QString()},
                              QStringLiteral(" des quincailleries globales"), catalogue,
                              CumulerDimensions(MenuiseriesCotees(menuiseries)), differences);
    return differences;
}

QString TexteChangement(const TDifference &d)
{
    switch (d.changement) {
    case TChangement::PrixVente:
        return QStringLiteral("prix de vente");
    case TChangement::PrixAchatPoseur:
        return QStringLiteral("prix d'achat du poseur");
    case TChangement::Quincaillerie:
        return QStringLiteral("prix et conditionnement de %1").arg(Article(d.article));
    case TChangement::Quantite:
        return QStringLiteral("quantité de %1").arg(Article(d.article));
    case TChangement::TarifSupprime:
        return QStringLiteral("tarif supprimé du catalogue");
    case TChangement::ArticleSupprime:
        return QStringLiteral("article %1 supprimé du catalogue").arg(Article(d.article));
    }
    return QString();
}

// Hardware rows list the fields that differ from the new values, a removed article lists all its
// old values, and every other row shows its old amount.
QString TexteAvant(const TDifference &d)
{
    switch (d.changement) {
    case TChangement::Quincaillerie:
        return TexteValeurs(d.valeursAnciennes, d.valeursNouvelles);
    case TChangement::ArticleSupprime:
        return TexteValeurs(d.valeursAnciennes, std::nullopt);
    default:
        return FormatMontant(d.ancien);
    }
}

QString TexteApres(const TDifference &d)
{
    if (!d.Modifie())
        return QStringLiteral("inchangé");
    // Only the fields that differ from the old values, mirroring TexteAvant.
    if (d.changement == TChangement::Quincaillerie)
        return TexteValeurs(d.valeursNouvelles, d.valeursAnciennes);
    return FormatMontant(d.nouveau);
}

bool AucunChangement(const QVector<TDifference> &differences)
{
    for (const TDifference &d : differences)
        if (d.Modifie())
            return false;
    return true;
}

// Returns one message for each hardware line whose packaging changed; rows of other kinds give no
// message.
QStringList AppliquerDifferences(TMenuiseries &menuiseries, TQuincailleries &quincailleriesGlobales,
                                 const QVector<TDifference> &choisies)
{
    // Built before the loop, so a Quincaillerie row knows whether its line's Quantite row was
    // chosen, wherever that row sits in choisies.
    const QSet<TCleLigne> quantites = QuantitesChoisies(choisies);
    QStringList conditionnements;
    for (const TDifference &d : choisies) {
        switch (d.changement) {
        case TChangement::PrixVente:
            menuiseries[d.menuiserie].tarifs()[d.tarif].setPrix(d.nouveau);
            break;
        case TChangement::PrixAchatPoseur:
            menuiseries[d.menuiserie].tarifs()[d.tarif].setPoseur_prix(d.nouveau);
            break;
        case TChangement::Quincaillerie: {
            TQuincaillerie &ligne =
                ListeDe(menuiseries, quincailleriesGlobales, d)[d.quincaillerie];
            DonnerValeurs(ligne, d.valeursNouvelles);
            if (!d.conditionnementChange)
                break;
            const double avant = ligne.quantite();
            const QString article = Article(d.article) + d.ou + QStringLiteral(" : ");
            const bool recalculee =
                d.quantiteCalculee && quantites.contains({d.menuiserie, d.tarif, d.quincaillerie});
            // There are three outcomes, checked in this order. A computed quantity equal to the
            // old one reads "quantité inchangée". A computed quantity whose Quantite row was
            // chosen is set. Otherwise the old quantity stays, with a note to recompute it. For
            // example, 12 computed as 10 with its row chosen gives "quantité 12,00 devenue 10,00".
            if (d.quantiteCalculee && *d.quantiteCalculee == avant) {
                conditionnements
                    << article + QStringLiteral("quantité inchangée, %1").arg(FormatMontant(avant));
            } else if (recalculee) {
                ligne.setQuantite(*d.quantiteCalculee);
                conditionnements << article + QStringLiteral("quantité %1 devenue %2")
                                                  .arg(FormatMontant(avant),
                                                       FormatMontant(ligne.quantite()));
            } else {
                conditionnements << article + QStringLiteral("quantité %1 gardée, à recalculer "
                                                             "dans le détail des quincailleries")
                                                  .arg(FormatMontant(avant));
            }
            break;
        }
        case TChangement::Quantite: // with its article's row
        case TChangement::TarifSupprime:
        case TChangement::ArticleSupprime:
            break;
        }
    }
    return conditionnements;
}

void RetablirDifferences(TMenuiseries &menuiseries, TQuincailleries &quincailleriesGlobales,
                         const QVector<TDifference> &choisies)
{
    // Quincaillerie rows among those chosen: AppliquerDifferences changed a line's quantity only
    // along with such a row.
    QSet<TCleLigne> articles;
    for (const TDifference &d : choisies)
        if (d.changement == TChangement::Quincaillerie)
            articles.insert({d.menuiserie, d.tarif, d.quincaillerie});
    for (const TDifference &d : choisies) {
        switch (d.changement) {
        case TChangement::PrixVente:
            menuiseries[d.menuiserie].tarifs()[d.tarif].setPrix(d.ancien);
            break;
        case TChangement::PrixAchatPoseur:
            menuiseries[d.menuiserie].tarifs()[d.tarif].setPoseur_prix(d.ancien);
            break;
        case TChangement::Quincaillerie:
            DonnerValeurs(ListeDe(menuiseries, quincailleriesGlobales, d)[d.quincaillerie],
                          d.valeursAnciennes);
            break;
        case TChangement::Quantite:
            // A Quantite row chosen without its article's row was never applied, so its line's
            // quantity is left as it is.
            if (articles.contains({d.menuiserie, d.tarif, d.quincaillerie}))
                ListeDe(menuiseries, quincailleriesGlobales, d)[d.quincaillerie].setQuantite(
                    d.ancien);
            break;
        case TChangement::TarifSupprime:
        case TChangement::ArticleSupprime:
            break;
        }
    }
}

TTotauxActualisation TotauxActualisation(const TPoseLivraison &poseDevis, TMenuiseries &menuiseries,
                                         TQuincailleries &quincailleriesGlobales,
                                         const QVector<TDifference> &choisies)
{
    TTotauxActualisation totaux;
    // Taken before any change, so the before figures are those of the quote as the caller holds
    // it.
    const TTotauxDevis avant = CalculerTotauxDevis(poseDevis, menuiseries, quincailleriesGlobales);
    totaux.achatHtAvant = avant.achatHt;
    totaux.htAvant = avant.ht;
    totaux.ttcAvant = avant.ttc;
    // The quote's own totals, rather than a second way of adding it up; every value is put back
    // as it was, even when a row does not fit the quote.
    try {
        AppliquerDifferences(menuiseries, quincailleriesGlobales, choisies);
        const TTotauxDevis apres =
            CalculerTotauxDevis(poseDevis, menuiseries, quincailleriesGlobales);
        totaux.achatHtApres = apres.achatHt;
        totaux.htApres = apres.ht;
        totaux.ttcApres = apres.ttc;
    } catch (...) {
        // An exception partway through leaves some rows applied; every chosen row is set back
        // before the exception goes on.
        RetablirDifferences(menuiseries, quincailleriesGlobales, choisies);
        throw;
    }
    // Also needed on success, since the caller's menuiseries and quincailleriesGlobales were
    // changed in place.
    RetablirDifferences(menuiseries, quincailleriesGlobales, choisies);
    return totaux;
}

QString MessageTarifsAJour()
{
    return QStringLiteral("Les tarifs du devis sont à jour.");
}
