#pragma once

#include "model/EchapperXml.h"

#include <QString>

#include <optional>

// The sides of the items a hardware line's quantity counts: 2 and 2 for the perimeter.
struct TCotesComptees {
    int nbHauteurs = 2;
    int nbLargeurs = 2;
    bool operator==(const TCotesComptees &autre) const
    {
        return nbHauteurs == autre.nbHauteurs && nbLargeurs == autre.nbLargeurs;
    }
};

// One hardware line: a catalogue article counted in sale units (pieces or linear metres). Its
// prices, packaging and quantity are kept with the two decimals the exchange file holds.
class TQuincaillerie {
public:
    TQuincaillerie() = default;
    TQuincaillerie(const TQuincaillerie &) = delete;
    TQuincaillerie &operator=(const TQuincaillerie &) = delete;

    const QString &id() const { return m_id; }
    void setId(const QString &valeur) { m_id = valeur; }
    const QString &libelle() const { return m_libelle; }
    void setLibelle(const QString &valeur) { m_libelle = valeur; }
    const QString &libelle2() const { return m_libelle2; }
    void setLibelle2(const QString &valeur) { m_libelle2 = valeur; }
    double tarif_achat() const { return m_tarif_achat; }
    void setTarif_achat(double valeur) { m_tarif_achat = MontantEcrit(valeur); }
    double tarif_vente() const { return m_tarif_vente; }
    void setTarif_vente(double valeur) { m_tarif_vente = MontantEcrit(valeur); }
    double nb_pieces() const { return m_nb_pieces; }
    void setNb_pieces(double valeur) { m_nb_pieces = MontantEcrit(valeur); }
    double nb_pieces_ml() const { return m_nb_pieces_ml; }
    void setNb_pieces_ml(double valeur) { m_nb_pieces_ml = MontantEcrit(valeur); }
    double quantite() const { return m_quantite; }
    void setQuantite(double valeur) { m_quantite = MontantEcrit(valeur); }
    int secable() const { return m_secable; }
    void setSecable(int valeur) { m_secable = valeur; }
    const QString &code_export() const { return m_code_export; }
    void setCode_export(const QString &valeur) { m_code_export = valeur; }

    // The sides the line's quantity was computed from, kept while the pricing screen is open so
    // that the line is computed again the same way; the exchange file does not hold them, so a
    // line read from it has none until the user computes it.
    const std::optional<TCotesComptees> &cotesComptees() const { return m_cotesComptees; }
    void setCotesComptees(const std::optional<TCotesComptees> &valeur) { m_cotesComptees = valeur; }

    // Takes every field of source, the sides counted included.
    void Copier(const TQuincaillerie &source);

    // Sets quantite from the sides counted: nbHauteurs heights of totalHauteur mm and nbLargeurs
    // widths of totalLargeur mm make a length; nb_pieces_ml pieces a metre, nb_pieces pieces a
    // sale unit. The price plays no part: an article given free is counted all the same. When
    // the number of pieces is 0 the computation cannot be made and quantite stays as it was.
    void CalculerQuantite(int nbHauteurs, int totalHauteur, int nbLargeurs, int totalLargeur);

    // The quantity sold for a quantity needed: whole sale units unless the article may be cut,
    // rounded up beyond a whole number (3.0000000000000004, the noise of binary arithmetic, is
    // 3); with the two decimals the exchange file holds.
    double QuantiteVendue(double quantite) const;

    // The line's quincaillerie element of the exchange file.
    QString GetXml() const;

private:
    QString m_id;
    QString m_libelle;
    QString m_libelle2;
    double m_tarif_achat = 0;
    double m_tarif_vente = 0;
    double m_nb_pieces = 0;
    double m_nb_pieces_ml = 0;
    double m_quantite = 0;
    int m_secable = 0;
    QString m_code_export;
    std::optional<TCotesComptees> m_cotesComptees;
};
