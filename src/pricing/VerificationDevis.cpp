/*
 * Checks a quote's items and tariff lines before it is written and collects one finding per
 * problem, in the quote's order. VerifierDevis looks up every tariff of the quote in the catalogue
 * in one call, then walks each item and each of its lines. ConstatsBloquants says whether any
 * finding stops validation. RefusValidation gives the refusal text, checking VAT first and only
 * then an amount too large to compute.
 */
#include "pricing/VerificationDevis.h"

#include "model/TMenuiseries.h"
#include "model/TTarif.h"
#include "platform/Erreurs.h"
#include "platform/Nombres.h"
#include "pricing/CalculsDevis.h"
#include "pricing/MargesDevis.h"

#include <QSet>

QVector<TConstatDevis> VerifierDevis(TDMPose &dm, const TMenuiseries &menuiseries,
                                     const std::optional<double> &margeMini)
{
    // The set drops an id used by several items, so each tariff is looked up once.
    QSet<QString> ids;
    for (const TMenuiserie &menuiserie : menuiseries)
        for (const TTarif &tarif : menuiserie.tarifs())
            ids.insert(tarif.id());
    QVector<TConstatDevis> constats;
    // The type of each tariff the catalogue still has: those it lacks are gone. A catalogue that
    // cannot be read (a server away) must not keep the quote from being saved: it is said, and
    // the rest is checked.
    std::optional<QHash<QString, QString>> presents;
    // When the read fails, presents stays without a value and the deleted-tariff check below is
    // skipped rather than reporting every line as gone.
    try {
        presents = PosesDesTarifs(dm, ids);
    } catch (const EDatabaseError &) {
        // Pushed before the loop, so it is the first finding; its item and line are -1, so
        // choosing it in the list gives -1 for both.
        constats << TConstatDevis{TGenreConstatDevis::CatalogueIllisible, -1, -1, QString(),
                                  QString(),
                                  QStringLiteral("Le catalogue n'a pas pu être lu : les tarifs "
                                                 "supprimés du catalogue n'ont pas été recherchés")};
    }

    for (int i = 0; i < menuiseries.Count(); ++i) {
        const TMenuiserie &menuiserie = menuiseries[i];
        const QString designation = menuiserie.Designation(i);
        // An item without lines gets this one finding and none of the line checks.
        if (menuiserie.tarifs().isEmpty()) {
            constats << TConstatDevis{
                TGenreConstatDevis::MenuiserieSansLigne, i, -1, designation, QString(),
                QStringLiteral("Aucune ligne de pose")};
            continue;
        }
        for (int t = 0; t < menuiserie.tarifs().Count(); ++t) {
            const TTarif &tarif = menuiserie.tarifs()[t];
            auto constat = [&](TGenreConstatDevis genre, const QString &quoi) {
                constats << TConstatDevis{genre, i, t, designation, tarif.libelle(), quoi};
            };
            if (presents && !presents->contains(tarif.id()))
                constat(TGenreConstatDevis::TarifSupprime,
                        QStringLiteral("Tarif supprimé du catalogue"));
            // The else keeps a line without installer from also being reported without purchase
            // price; "!(x > 0)" also catches a negative price.
            if (tarif.poseur_id().isEmpty())
                constat(TGenreConstatDevis::SansPoseur, QStringLiteral("Pas de poseur"));
            else if (!(tarif.PrixAchat() > 0))
                constat(TGenreConstatDevis::SansPrixAchat, QStringLiteral("Pas de prix d'achat"));
            if (tarif.tva().type_tva() < 0)
                constat(TGenreConstatDevis::SansTva, QStringLiteral("Pas de taux de TVA"));
            // The continue skips only the margin check: a line sold at zero gets one finding for
            // its price, not a second for its margin, while the checks above have already run.
            if (tarif.prix() == 0) {
                constat(TGenreConstatDevis::PrixVenteNul,
                        QStringLiteral("Prix de vente à %1").arg(FormatMontant(0)));
                continue;
            }
            const QString alerte = TexteAlerteMarge(MargeTarif(tarif, margeMini), margeMini);
            // An empty alert means the margin gives no finding.
            if (!alerte.isEmpty())
                constat(TGenreConstatDevis::MargeInsuffisante, alerte);
        }
    }
    return constats;
}

bool ConstatsBloquants(const QVector<TConstatDevis> &constats)
{
    for (const TConstatDevis &constat : constats)
        if (constat.Bloquant())
            return true;
    return false;
}

QString RefusValidation(const TPoseLivraison &poseDevis, const TMenuiseries &menuiseries,
                        const TQuincailleries &quincailleriesGlobales)
{
    // VAT comes first: while any line lacks a rate, the total is not looked at and the refusal
    // lists those lines, one per line after its heading.
    const QStringList sansTva = TarifsSansTva(menuiseries);
    if (!sansTva.isEmpty())
        return QStringLiteral("Le devis ne peut pas être validé : choisissez d'abord un taux de "
                              "TVA pour ces lignes.\n") +
               sansTva.join(u'\n');
    const QString total = TotalNonFini(poseDevis, menuiseries, quincailleriesGlobales);
    // A non-empty text here is the amount quoted in the refusal.
    if (!total.isEmpty())
        return QStringLiteral("Le devis ne peut pas être validé : le montant « %1 » est trop "
                              "grand pour être calculé. Le fichier d'échange est laissé tel "
                              "quel.")
            .arg(total);
    // An empty text means the quote may be written.
    return QString();
}
