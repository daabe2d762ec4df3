/*
 * Computes the quote's totals by walking the items in list order and scaling each item's tariff
 * totals by its quantity. It also pushes an installation type or VAT rate down to every item.
 * GetXml joins the items' elements inside one menuiseries element.
 */
#include "model/TMenuiseries.h"

#include "model/EchapperXml.h"

namespace {

// Σ quantite × amount of the item's tariff lines, in list order.
template <typename Montant> double Totaliser(const TMenuiseries &menuiseries, Montant montant)
{
    // An empty list gives 0. Example: two items with quantities 2 and 3 and tariff totals 100 and
    // 50 give 2×100 + 3×50 = 350.
    double total = 0;
    for (const TMenuiserie &menuiserie : menuiseries)
        total += menuiserie.quantite() * montant(menuiserie.tarifs());
    return total;
}

} // namespace

double TMenuiseries::TotalAchatHt() const
{
    return Totaliser(*this, [](const TTarifs &tarifs) { return tarifs.TotalAchatHt(); });
}

double TMenuiseries::TotalHt() const
{
    return Totaliser(*this, [](const TTarifs &tarifs) { return tarifs.TotalHt(); });
}

double TMenuiseries::TotalTva() const
{
    return Totaliser(*this, [](const TTarifs &tarifs) { return tarifs.TotalTva(); });
}

double TMenuiseries::TotalTtc() const
{
    return Totaliser(*this, [](const TTarifs &tarifs) { return tarifs.TotalTtc(); });
}

double TMenuiseries::TotalQuincaillerieHt() const
{
    return Totaliser(*this, [](const TTarifs &tarifs) { return tarifs.TotalQuincaillerieHt(); });
}

int TMenuiseries::NbTarifs() const
{
    int nombre = 0;
    // Counts lines whatever the quantity: an item of quantity 5 with 2 tariff lines adds 2, not
    // 10.
    for (const TMenuiserie &menuiserie : *this)
        nombre += menuiserie.tarifs().Count();
    return nombre;
}

void TMenuiseries::AppliquerPose(const TPose &source)
{
    for (TMenuiserie &menuiserie : *this)
        menuiserie.AppliquerPose(source);
}

void TMenuiseries::AppliquerTva(const TTva &source)
{
    for (TMenuiserie &menuiserie : *this)
        menuiserie.AppliquerTva(source);
}

QString TMenuiseries::GetXml() const
{
    QString xml = QStringLiteral("<menuiseries>\n");
    for (const TMenuiserie &menuiserie : *this)
        xml += menuiserie.GetXml();
    return xml + QStringLiteral("</menuiseries>\n");
}
