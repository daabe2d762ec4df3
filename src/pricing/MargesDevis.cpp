#include "pricing/MargesDevis.h"

#include "model/TMenuiserie.h"
#include "model/TTarif.h"
#include "platform/Nombres.h"
#include "pricing/CalculsDevis.h"

#include <cmath>

namespace {
// Half away from zero; a rate that rounds to zero is written without a sign.
double Arrondi(double valeur, int decimales)
{
    const double echelle = std::pow(10.0, decimales);
    const double arrondi = std::round(valeur * echelle) / echelle;
    return arrondi == 0 ? 0.0 : arrondi;
}

// Beyond this a millionth of a point is below what a double holds anyway.
constexpr double LimiteArrondi = 1e9;
} // namespace

std::optional<double> TauxDeMarge(double achatHt, double venteHt)
{
    if (!(achatHt > 0) || !std::isfinite(achatHt) || !std::isfinite(venteHt))
        return std::nullopt;
    const double taux = (venteHt - achatHt) * 100 / achatHt;
    if (!std::isfinite(taux))
        return std::nullopt;
    return std::fabs(taux) < LimiteArrondi ? Arrondi(taux, 6) : taux;
}

TMarge Marge(double achatHt, double venteHt, const std::optional<double> &margeMini)
{
    TMarge marge;
    marge.taux = TauxDeMarge(achatHt, venteHt);
    marge.insuffisante = marge.taux && margeMini && *marge.taux < *margeMini;
    return marge;
}

TMarge MargeTarif(const TTarif &tarif, const std::optional<double> &margeMini)
{
    return Marge(tarif.PrixAchat(), tarif.prix(), margeMini);
}

TMarge MargeMenuiserie(const TMenuiserie &menuiserie, const std::optional<double> &margeMini)
{
    return Marge(menuiserie.TotalAchatHt(), menuiserie.TotalHt(), margeMini);
}

TMarge MargeDevis(const TTotauxDevis &totaux, const std::optional<double> &margeMini)
{
    return Marge(totaux.achatHt, totaux.menuiseriesHt + totaux.globalesHt, margeMini);
}

QString TexteTauxDeMarge(double taux, const std::optional<double> &margeMini)
{
    int decimales = 1;
    if (margeMini) {
        const bool dessous = taux < *margeMini;
        while (decimales < 6 && (Arrondi(taux, decimales) < *margeMini) != dessous)
            ++decimales;
    }
    return LocaleUtilisateur().toString(Arrondi(taux, decimales), 'f', decimales) +
           QStringLiteral(" %");
}

QString TexteAlerteMarge(const TMarge &marge, const std::optional<double> &margeMini)
{
    if (!marge.insuffisante || !marge.taux || !margeMini)
        return QString();
    return QStringLiteral("Marge %1 inférieure à la marge mini de %2 %")
        .arg(TexteTauxDeMarge(*marge.taux, margeMini), FormatNombre(*margeMini));
}
