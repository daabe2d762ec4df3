/*
 * Derives a line's VAT and all-taxes price from its sale price and rate. It writes the tarif
 * element with its poseur, tva and hardware lines nested in that order.
 */
#include "model/TTarif.h"

#include "model/EchapperXml.h"

double TTarif::PrixTva() const
{
    // The rate is a percentage: prix 200 at valeur 20 gives 20 × 0.01 × 200 = 40. The result is
    // not rounded here.
    return m_tva.valeur() * 0.01 * m_prix;
}

double TTarif::PrixTtc() const
{
    // With the numbers above, 200 + 40 = 240; the installer's price plays no part.
    return m_prix + PrixTva();
}

void TTarif::SetTva(const TTva &source)
{
    m_tva.Copier(source);
}

void TTarif::Copier(const TTarif &source)
{
    m_id = source.m_id;
    m_libelle = source.m_libelle;
    m_prix = source.m_prix;
    m_code_export = source.m_code_export;
    m_poseur_id = source.m_poseur_id;
    m_poseur_nom = source.m_poseur_nom;
    m_poseur_prix = source.m_poseur_prix;
    m_poseur_siret = source.m_poseur_siret;
    m_poseur_rge = source.m_poseur_rge;
    m_tva.Copier(source.m_tva);
    m_quincaillerie_incluse = source.m_quincaillerie_incluse;
    // Clearing first keeps the source's hardware lines from being added after this line's old
    // ones. The source's lines are then copied one by one, in order, into new entries.
    m_quincailleries.Clear();
    for (const TQuincaillerie &quincaillerie : source.m_quincailleries)
        m_quincailleries.Ajouter().Copier(quincaillerie);
}

QString TTarif::GetXml() const
{
    return QStringLiteral("<tarif") + AttributXml(QStringLiteral("id"), m_id) +
           AttributXml(QStringLiteral("libelle"), m_libelle) +
           AttributXml(QStringLiteral("prix"), MontantXml(m_prix)) +
           AttributXml(QStringLiteral("quincaillerie_incluse"), FlagXml(m_quincaillerie_incluse)) +
           AttributXml(QStringLiteral("code_export"), m_code_export) + QStringLiteral(">\n") +
           QStringLiteral("<poseur") + AttributXml(QStringLiteral("id"), m_poseur_id) +
           AttributXml(QStringLiteral("nom"), m_poseur_nom) +
           AttributXml(QStringLiteral("prix"), MontantXml(m_poseur_prix)) +
           AttributXml(QStringLiteral("siret"), m_poseur_siret) +
           AttributXml(QStringLiteral("rge"), m_poseur_rge) + QStringLiteral("/>\n") +
           m_tva.GetXml() + m_quincailleries.GetXml() + QStringLiteral("</tarif>\n");
}
