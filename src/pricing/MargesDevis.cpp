/*
 * Computes margin rates of a quote's lines, items and whole quote from purchase and sale amounts
 * excluding VAT, checks them against an optional minimum, and writes the texts and marks the
 * screen shows. SommesMenuiserie adds up one item's lines, MargeMenuiserie and MargeDevis build on
 * it, and every result goes through Marge, which gets its rate from TauxDeMarge. TexteTauxDeMarge
 * and TexteAlerteMarge turn a TMarge into words. MarquesTarif and MarquesMenuiserie combine those
 * alerts with what the catalogue lookup (infos) says about each line, and MarquesMenuiserie counts
 * the lines that share a mark.
 */
#include "pricing/MargesDevis.h"

#include "model/TMenuiseries.h"
#include "model/TPose.h"
#include "model/TQuincailleries.h"
#include "model/TTarif.h"
#include "platform/Nombres.h"
#include "pricing/CommandesDevis.h"

#include <QHash>

#include <cmath>

namespace {
// Half away from zero; a rate that rounds to zero is written without a sign.
double Arrondi(double valeur, int decimales)
{
    // Example: Arrondi(10.0999999, 6) scales to 10099999.9, rounds to 10100000 and gives back
    // 10.1. A result of -0.0 compares equal to 0, so it comes back as 0.0 and is never written
    // "-0".
    const double echelle = std::pow(10.0, decimales);
    const double arrondi = std::round(valeur * echelle) / echelle;
    return arrondi == 0 ? 0.0 : arrondi;
}

// Beyond this a millionth of a point is below what a double holds anyway.
constexpr double LimiteArrondi = 1e9;
} // namespace

std::optional<double> TauxDeMarge(double achatHt, double venteHt)
{
    // The negated test also turns away a NaN purchase amount. For purchase 100 and sale 110.1, the
    // rate computes to about 10.0999999 and is rounded to 10.1.
    if (!(achatHt > 0) || !std::isfinite(achatHt) || !std::isfinite(venteHt))
        return std::nullopt;
    const double taux = (venteHt - achatHt) * 100 / achatHt;
    // A very small positive purchase amount can still push the quotient to infinity, so the rate
    // is checked again after the division.
    if (!std::isfinite(taux))
        return std::nullopt;
    // Rates at or beyond LimiteArrondi are returned unrounded, since scaling them by a million
    // would only lose precision.
    return std::fabs(taux) < LimiteArrondi ? Arrondi(taux, 6) : taux;
}

TMarge Marge(double achatHt, double venteHt, const std::optional<double> &margeMini)
{
    TMarge marge;
    marge.taux = TauxDeMarge(achatHt, venteHt);
    // Below means strictly below, so a rate equal to the minimum is not insufficient. Without a
    // rate or without a minimum, insuffisante stays false.
    marge.insuffisante = marge.taux && margeMini && *marge.taux < *margeMini;
    return marge;
}

TMarge MargeTarif(const TTarif &tarif, const std::optional<double> &margeMini)
{
    return Marge(tarif.PrixAchat(), tarif.prix(), margeMini);
}

namespace {
// Bought and sold over the lines that have a purchase price, hardware included as the line
// includes it; the others are counted.
struct TSommesMarge {
    double achat = 0;
    double vente = 0;
    int sansAchat = 0;
};

TSommesMarge SommesMenuiserie(const TMenuiserie &menuiserie)
{
    TSommesMarge sommes;
    for (const TTarif &tarif : menuiserie.tarifs()) {
        // Zero, negative and NaN purchase prices all count as missing. Such a line adds nothing to
        // either sum.
        if (!(tarif.PrixAchat() > 0)) {
            ++sommes.sansAchat;
            continue;
        }
        const bool incluse = tarif.quincaillerie_incluse();
        // Hardware goes into both the purchase and the sale sum, or into neither, so it never
        // counts on one side only.
        sommes.achat += tarif.PrixAchat() + (incluse ? tarif.quincailleries().TotalAchatHt() : 0);
        sommes.vente += tarif.prix() + (incluse ? tarif.quincailleries().TotalHt() : 0);
    }
    sommes.achat *= menuiserie.quantite();
    sommes.vente *= menuiserie.quantite();
    return sommes;
}
} // namespace

TMarge MargeMenuiserie(const TMenuiserie &menuiserie, const std::optional<double> &margeMini)
{
    const TSommesMarge sommes = SommesMenuiserie(menuiserie);
    TMarge marge = Marge(sommes.achat, sommes.vente, margeMini);
    marge.lignesSansAchat = sommes.sansAchat;
    return marge;
}

TMarge MargeDevis(const TMenuiseries &menuiseries, const TQuincailleries &quincailleriesGlobales,
                  const std::optional<double> &margeMini)
{
    TSommesMarge devis;
    for (const TMenuiserie &menuiserie : menuiseries) {
        const TSommesMarge sommes = SommesMenuiserie(menuiserie);
        devis.achat += sommes.achat;
        devis.vente += sommes.vente;
        devis.sansAchat += sommes.sansAchat;
    }
    // Global hardware is added once and is not multiplied by any item's quantity.
    devis.achat += quincailleriesGlobales.TotalAchatHt();
    devis.vente += quincailleriesGlobales.TotalHt();
    TMarge marge = Marge(devis.achat, devis.vente, margeMini);
    marge.lignesSansAchat = devis.sansAchat;
    return marge;
}

QString TexteBaseMarge(const TMarge &marge)
{
    const QString base = QStringLiteral("Marge calculée sur les lignes qui ont un prix d'achat.");
    // The sentence added depends on the count: nothing for zero, a singular sentence for one, a
    // number for more.
    if (marge.lignesSansAchat == 0)
        return base;
    if (marge.lignesSansAchat == 1)
        return base + QStringLiteral(" Une ligne sans prix d'achat est laissée de côté.");
    return base + QStringLiteral(" %1 lignes sans prix d'achat sont laissées de côté.")
                      .arg(marge.lignesSansAchat);
}

QString TexteTauxDeMarge(double taux, const std::optional<double> &margeMini)
{
    int decimales = 1;
    if (margeMini) {
        const bool dessous = taux < *margeMini;
        // Decimals are added until rounding lands on the same side of the minimum as the exact
        // rate. Example: 14.96 against 15 rounds to 15.0 at one decimal, which is not below, so a
        // second decimal is used and 14.96 is shown. The limit of 6 matches the precision
        // TauxDeMarge keeps.
        while (decimales < 6 && (Arrondi(taux, decimales) < *margeMini) != dessous)
            ++decimales;
    }
    return LocaleUtilisateur().toString(Arrondi(taux, decimales), 'f', decimales) +
           QStringLiteral(" %");
}

QString TexteAlerteMarge(const TMarge &marge, const std::optional<double> &margeMini)
{
    // Empty unless the margin is insufficient and both the rate and the minimum are known.
    if (!marge.insuffisante || !marge.taux || !margeMini)
        return QString();
    return QStringLiteral("Marge %1 inférieure à la marge mini de %2 %")
        .arg(TexteTauxDeMarge(*marge.taux, margeMini), FormatNombre(*margeMini));
}

namespace {
QStringList MarquesDuCatalogue(const TTarif &tarif, const TPose &poseAttendue,
                               const TInfosTarifs &infos, const std::optional<double> &margeMini)
{
    QStringList marques;
    // A pose mark needs three things: the catalogue knows this line's installation type, the
    // expected pose has a non-blank id, and the two ids still differ once trimmed.
    const auto pose = infos.poses.constFind(tarif.id());
    if (pose != infos.poses.constEnd() && !poseAttendue.id().trimmed().isEmpty() &&
        pose->trimmed() != poseAttendue.id().trimmed())
        marques << QStringLiteral("Pas de tarif pour la pose « %1 »").arg(poseAttendue.libelle());
    bool sansTarifPoseur = false;
    if (!tarif.poseur_id().isEmpty()) {
        const auto prix = infos.prixPoseurs.constFind({tarif.id(), tarif.poseur_id()});
        // A key found with no price means the installer has no tariff for this line. A key that is
        // not found gives no mark.
        sansTarifPoseur = prix != infos.prixPoseurs.constEnd() && !prix->has_value();
        if (sansTarifPoseur)
            marques << QStringLiteral("Pas de tarif pour ce poseur");
    }
    // A purchase price missing for want of the installer's tariff is said above.
    if (margeMini && !(tarif.PrixAchat() > 0) && !sansTarifPoseur)
        marques << QStringLiteral("Prix d'achat manquant");
    return marques;
}
} // namespace

QStringList MarquesTarif(const TTarif &tarif, const TPose &poseAttendue, const TInfosTarifs &infos,
                         const std::optional<double> &margeMini)
{
    QStringList marques = MarquesDuCatalogue(tarif, poseAttendue, infos, margeMini);
    // The line's own margin alert comes after its catalogue marks.
    const QString alerte = TexteAlerteMarge(MargeTarif(tarif, margeMini), margeMini);
    if (!alerte.isEmpty())
        marques << alerte;
    return marques;
}

QStringList MarquesMenuiserie(const TMenuiserie &menuiserie, const TPose &poseAttendue,
                              const TInfosTarifs &infos, const std::optional<double> &margeMini)
{
    QStringList marques;
    // The item's margin alert comes first. The lines' margin alerts are not gathered, because only
    // MarquesDuCatalogue is run per line.
    const QString alerte = TexteAlerteMarge(MargeMenuiserie(menuiserie, margeMini), margeMini);
    if (!alerte.isEmpty())
        marques << alerte;
    QStringList ordre;
    QHash<QString, int> nombres;
    for (const TTarif &tarif : menuiserie.tarifs())
        for (const QString &marque : MarquesDuCatalogue(tarif, poseAttendue, infos, margeMini)) {
            if (!nombres.contains(marque))
                ordre << marque;
            ++nombres[marque];
        }
    for (const QString &marque : ordre)
        marques << (nombres.value(marque) == 1
                        ? QStringLiteral("1 ligne : %1").arg(marque)
                        : QStringLiteral("%1 lignes : %2").arg(nombres.value(marque)).arg(marque));
    return marques;
}
