/*
 * Adds up the delivery options that are chosen and writes all four options, chosen or not, as
 * self-closed elements. They go between the base opening tag and the tva element. Copier takes the
 * base fields through CopierPose before the option fields.
 */
#include "model/TPoseMenuiserie.h"

#include "model/EchapperXml.h"

double TPoseLivraison::TotalLivraisonHt() const
{
    double total = 0;
    // An unchosen option keeps its price but adds nothing: livraison chosen at 50 and manutention
    // unchosen at 30 give 50.
    if (m_livraison_choix)
        total += m_livraison_prix;
    if (m_livraison_compliquee_choix)
        total += m_livraison_compliquee_prix;
    if (m_livraison_autorisation_choix)
        total += m_livraison_autorisation_prix;
    if (m_livraison_manutention_choix)
        total += m_livraison_manutention_prix;
    return total;
}

namespace {
// element goes in as given, with no escaping, so it must be a valid tag name; choix is written
// through FlagXml and prix through MontantXml.
QString OptionXml(const QString &element, bool choix, double prix, const QString &code_export)
{
    return QLatin1Char('<') + element + AttributXml(QStringLiteral("choix"), FlagXml(choix)) +
           AttributXml(QStringLiteral("prix"), MontantXml(prix)) +
           AttributXml(QStringLiteral("code_export"), code_export) + QStringLiteral("/>\n");
}
} // namespace

void TPoseLivraison::Copier(const TPoseLivraison &source)
{
    // The installation id, label, export code and VAT come from the base copy; the lines after it
    // take the twelve option fields.
    CopierPose(source);
    m_livraison_choix = source.m_livraison_choix;
    m_livraison_prix = source.m_livraison_prix;
    m_livraison_code_export = source.m_livraison_code_export;
    m_livraison_compliquee_choix = source.m_livraison_compliquee_choix;
    m_livraison_compliquee_prix = source.m_livraison_compliquee_prix;
    m_livraison_compliquee_code_export = source.m_livraison_compliquee_code_export;
    m_livraison_autorisation_choix = source.m_livraison_autorisation_choix;
    m_livraison_autorisation_prix = source.m_livraison_autorisation_prix;
    m_livraison_autorisation_code_export = source.m_livraison_autorisation_code_export;
    m_livraison_manutention_choix = source.m_livraison_manutention_choix;
    m_livraison_manutention_prix = source.m_livraison_manutention_prix;
    m_livraison_manutention_code_export = source.m_livraison_manutention_code_export;
}

QString TPoseLivraison::GetXmlLivraisons() const
{
    return OptionXml(QStringLiteral("livraison"), m_livraison_choix, m_livraison_prix,
                     m_livraison_code_export) +
           OptionXml(QStringLiteral("livraison_compliquee"), m_livraison_compliquee_choix,
                     m_livraison_compliquee_prix, m_livraison_compliquee_code_export) +
           OptionXml(QStringLiteral("livraison_autorisation"), m_livraison_autorisation_choix,
                     m_livraison_autorisation_prix, m_livraison_autorisation_code_export) +
           OptionXml(QStringLiteral("livraison_manutention"), m_livraison_manutention_choix,
                     m_livraison_manutention_prix, m_livraison_manutention_code_export);
}

QString TPoseLivraison::GetXml() const
{
    // GetXmlFin supplies the tva element and the closing tag, so the options land inside pose and
    // ahead of tva.
    return GetXmlDebut() + GetXmlLivraisons() + GetXmlFin();
}
