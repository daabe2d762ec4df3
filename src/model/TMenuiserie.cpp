/*
 * Models one item of the quote: it names the item for messages, multiplies its tariff totals by
 * its quantity, takes over a pose and a VAT rate, and writes itself as a menuiserie element with
 * its pose, properties and tariffs nested inside, in that order.
 */
#include "model/TMenuiserie.h"

#include "model/EchapperXml.h"

// The trimmed code comes first, then the trimmed label in French quotes, then the 1-based
// position: position 2 gives "n° 3".
QString TMenuiserie::Designation(int position) const
{
    if (!m_code.trimmed().isEmpty())
        return m_code.trimmed();
    if (!m_libelle.trimmed().isEmpty())
        return QStringLiteral("« %1 »").arg(m_libelle.trimmed());
    return QStringLiteral("n° %1").arg(position + 1);
}

double TMenuiserie::TotalAchatHt() const
{
    return m_quantite * m_tarifs.TotalAchatHt();
}

double TMenuiserie::TotalHt() const
{
    return m_quantite * m_tarifs.TotalHt();
}

double TMenuiserie::TotalTva() const
{
    return m_quantite * m_tarifs.TotalTva();
}

double TMenuiserie::TotalTtc() const
{
    // Each part is already multiplied by the quantity.
    return TotalHt() + TotalTva();
}

void TMenuiserie::AppliquerPose(const TPose &source)
{
    m_pose.setId(source.id());
    m_pose.setLibelle(source.libelle());
    m_pose.setCode_export(source.code_export());
    m_pose.tva().Copier(source.tva());
}

void TMenuiserie::AppliquerTva(const TTva &source)
{
    m_tarifs.AppliquerTva(source);
}

QString TMenuiserie::GetXml() const
{
    // Every attribute goes through AttributXml, so any code, label or description leaves the
    // element well-formed.
    return QStringLiteral("<menuiserie") + AttributXml(QStringLiteral("code"), m_code) +
           AttributXml(QStringLiteral("libelle"), m_libelle) +
           AttributXml(QStringLiteral("description"), m_description) +
           AttributXml(QStringLiteral("quantite"), EntierXml(m_quantite)) + QStringLiteral(">\n") +
           m_pose.GetXml() + m_proprietes.GetXml() + m_tarifs.GetXml() +
           QStringLiteral("</menuiserie>\n");
}
