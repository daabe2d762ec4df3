#include "model/TQuincaillerie.h"

#include "model/EchapperXml.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

void TQuincaillerie::Copier(const TQuincaillerie &source)
{
    m_id = source.m_id;
    m_libelle = source.m_libelle;
    m_libelle2 = source.m_libelle2;
    m_tarif_achat = source.m_tarif_achat;
    m_tarif_vente = source.m_tarif_vente;
    m_nb_pieces = source.m_nb_pieces;
    m_nb_pieces_ml = source.m_nb_pieces_ml;
    m_quantite = source.m_quantite;
    m_secable = source.m_secable;
    m_code_export = source.m_code_export;
    m_cotesComptees = source.m_cotesComptees;
}

void TQuincaillerie::CalculerQuantite(int nbHauteurs, int totalHauteur, int nbLargeurs,
                                      int totalLargeur)
{
    if (m_nb_pieces == 0)
        return;
    // The length in whole millimetres is exact; it is divided once, at the end.
    const double millimetres =
        double(qint64(nbHauteurs) * totalHauteur + qint64(nbLargeurs) * totalLargeur);
    const double quantite = millimetres * m_nb_pieces_ml / (1000.0 * m_nb_pieces);
    // A result that overflowed (a tiny number of pieces) is a failed computation too.
    if (std::isfinite(quantite))
        m_quantite = QuantiteVendue(quantite);
}

double TQuincaillerie::QuantiteVendue(double quantite) const
{
    if (m_secable == 0 && std::isfinite(quantite)) {
        // What exceeds a whole number by less than this is the rounding of the arithmetic, not
        // a part of a unit.
        constexpr double Tolerance = 1e-9;
        const double entier = std::round(quantite);
        quantite = std::fabs(quantite - entier) <= Tolerance * std::max(1.0, std::fabs(entier))
                       ? entier
                       : std::ceil(quantite);
    }
    return MontantEcrit(quantite);
}

QString TQuincaillerie::GetXml() const
{
    return QStringLiteral("<quincaillerie") + AttributXml(QStringLiteral("id"), m_id) +
           AttributXml(QStringLiteral("libelle"), m_libelle) +
           AttributXml(QStringLiteral("libelle2"), m_libelle2) +
           AttributXml(QStringLiteral("tarif_vente"), MontantXml(m_tarif_vente)) +
           AttributXml(QStringLiteral("tarif_achat"), MontantXml(m_tarif_achat)) +
           AttributXml(QStringLiteral("nb_pieces"), MontantXml(m_nb_pieces)) +
           AttributXml(QStringLiteral("nb_pieces_ml"), MontantXml(m_nb_pieces_ml)) +
           AttributXml(QStringLiteral("quantite"), MontantXml(m_quantite)) +
           AttributXml(QStringLiteral("secable"), EntierXml(m_secable)) +
           AttributXml(QStringLiteral("code_export"), m_code_export) + QStringLiteral("/>\n");
}
