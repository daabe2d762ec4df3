/*
 * Builds deterministic benchmark inputs: a large priced quote filled into model objects and then
 * serialized, a host quote written directly as XML text, and two hostile documents. Every varying
 * value comes from the private generator Hasard, which each function creates fresh from the same
 * fixed state, so each output depends only on its size argument. The constant tables of products,
 * text values, tariff labels, rooms and installers are picked from through that generator.
 * RemplirDevisVolumineux fills the delivery installation, twenty global hardware articles and the
 * items, and EchangeVolumineux passes those objects to the exchange writer.
 */
#include "DevisVolumineux.h"

#include "exchange/EcritureEchange.h"
#include "model/TMenuiseries.h"
#include "model/TPoseMenuiserie.h"
#include "model/TQuincailleries.h"
#include "platform/TexteWindows.h"

#include <QStringList>

#include <cstdint>

namespace {

// A fixed sequence of numbers, so that every run builds the same quote.
class Hasard {
public:
    // Advances a 64-bit linear congruential state and keeps its upper 31 bits, reduced to the
    // inclusive range [mini, maxi]; mini must not exceed maxi. Because each call advances the
    // state, reordering or adding any Entre call changes every value drawn after it, and so
    // changes the quote that benchmarks compare from run to run.
    int Entre(int mini, int maxi)
    {
        m_etat = m_etat * 6364136223846793005ULL + 1442695040888963407ULL;
        return mini + int((m_etat >> 33) % std::uint64_t(maxi - mini + 1));
    }
    // Uses the array size N deduced at compile time, so it works only on real arrays, not on
    // pointers.
    template <typename T, int N> const T &Parmi(const T (&valeurs)[N])
    {
        return valeurs[Entre(0, N - 1)];
    }

private:
    std::uint64_t m_etat = 20240419;
};

// One kind of product; the three pointers refer to static UTF-16 literals in the produits table.
struct Produit {
    const char16_t *libelle;
    const char16_t *code;
    // Properties of this kind besides the dimensions, quantity and host code.
    const char16_t *proprietes;
};

// proprietes is a comma-separated list that RemplirDevisVolumineux splits and adds to each item
// after its fixed properties.
const Produit produits[] = {
    {u"Fenêtre PVC", u"10101",
     u"VANTAIL,MATIERE,COULEUR_INT,COULEUR_EXT,VITRAGE,OUVERTURE,"
     u"Petits_Bois,Croisillons,Allege"},
    {u"Fenêtre aluminium", u"10102",
     u"VANTAIL,MATIERE,COULEUR_INT,COULEUR_EXT,VITRAGE,OUVERTURE,"
     u"RUPTURE_PONT,Poignee"},
    {u"Fenêtre bois", u"10103", u"VANTAIL,ESSENCE,FINITION,VITRAGE,OUVERTURE,Jet_d_eau"},
    {u"Porte-fenêtre", u"10201",
     u"VANTAIL,MATIERE,COULEUR_INT,COULEUR_EXT,VITRAGE,SEUIL,SOUBASSEMENT"},
    {u"Baie coulissante", u"10301", u"VANTAIL,RAILS,MATIERE,COULEUR_EXT,VITRAGE,SEUIL"},
    {u"Volet roulant", u"20101", u"LAME,COFFRE,MANOEUVRE,MOTORISATION,COULEUR_LAME,Coulisse"},
    {u"Volet battant", u"20201", u"VANTAIL,MATIERE,COULEUR_EXT,PENTURES,Barres"},
    {u"Porte d’entrée", u"30101", u"MATIERE,MODELE,SERRURE,SENS,VITRAGE,COULEUR_EXT,Tierce"},
    {u"Porte de service", u"30201", u"MATIERE,SERRURE,SENS,SEUIL"},
    {u"Porte de garage", u"40101", u"TYPE_PORTE,MOTORISATION,HUBLOTS,COULEUR_EXT,Ressorts"},
    {u"Grille de défense", u"50101", u"BARREAUX,SCELLEMENT,FINITION"},
    {u"Store banne", u"60101", u"AVANCEE,TOILE,MANOEUVRE,MOTORISATION,CAPTEUR_VENT"},
};

const char16_t *const valeursTexte[] = {
    u"PVC",     u"ALU",       u"Chêne",    u"Blanc 9016", u"Gris 7016",    u"Ton bois",
    u"4/16/4",  u"44.2/16/4", u"OB",       u"OF",         u"Manuelle",     u"Radio io",
    u"Filaire", u"Oui",       u"Non",      u"Gauche",     u"Droite",       u"3 points",
    u"Laqué",   u"Sans",      u"Standard", u"Renforcé",   u"« Prestige »", u"Acier galvanisé"};

const char16_t *const libellesTarif[] = {u"Pose en rénovation",
                                         u"Pose en applique",
                                         u"Pose en tunnel",
                                         u"Dépose totale",
                                         u"Dépose et pose & reprise des tableaux",
                                         u"Pose en feuillure",
                                         u"Motorisation – raccordement",
                                         u"Habillage extérieur",
                                         u"Calfeutrement “haute performance”",
                                         u"Évacuation des déchets"};

const char16_t *const pieces[] = {u"Séjour",      u"Cuisine", u"Chambre 1", u"Chambre 2",
                                  u"Salle d’eau", u"Entrée",  u"Garage",    u"Bureau"};

const char16_t *const poseurs[] = {u"Martin & Fils", u"Durand Menuiserie", u"Atelier Lefèvre",
                                   u"SARL Moreau", u"Bernard Poseur"};

void AjouterQuincaillerie(TQuincailleries &liste, Hasard &h)
{
    // The article number also drives the packaging: a multiple of 3 gives a single piece ("À
    // l’unité", 1), any other number a box of 100, and odd numbers are divisible.
    const int article = h.Entre(1, 400);
    TQuincaillerie &q = liste.Ajouter();
    q.setId(QString::number(article));
    q.setLibelle(QStringLiteral("Vis inox %1 × %2 mm").arg(h.Entre(3, 8)).arg(h.Entre(20, 120)));
    q.setLibelle2(article % 3 ? QStringLiteral("Boîte de 100") : QStringLiteral("À l’unité"));
    // Integer cents divided by 100 give two-decimal prices from 1.00 to 90.00; the purchase price
    // is drawn separately, from 0.50 to 50.00.
    q.setTarif_vente(h.Entre(100, 9000) / 100.0);
    q.setTarif_achat(h.Entre(50, 5000) / 100.0);
    q.setNb_pieces(article % 3 ? 100 : 1);
    // Half steps from 0 to 4, and the quantity on the next line is in quarter steps from 0.25 to
    // 5.
    q.setNb_pieces_ml(h.Entre(0, 8) / 2.0);
    q.setQuantite(h.Entre(1, 20) / 4.0);
    q.setSecable(article % 2);
    // Zero-padded to five digits, so article 42 gives Q00042.
    q.setCode_export(QStringLiteral("Q%1").arg(article, 5, 10, QLatin1Char('0')));
}

} // namespace

void RemplirDevisVolumineux(TPoseLivraison &poseDevis, TQuincailleries &quincailleriesGlobales,
                            TMenuiseries &menuiseries, int nbMenuiseries)
{
    Hasard h;
    poseDevis.setId(QStringLiteral("2"));
    poseDevis.setLibelle(QStringLiteral("Pose en rénovation"));
    poseDevis.setCode_export(QStringLiteral("POSE-RENO"));
    poseDevis.tva().setType_tva(2);
    poseDevis.tva().setLibelle(QStringLiteral("TVA 10 %"));
    poseDevis.tva().setValeur(10);
    poseDevis.setLivraison_choix(true);
    poseDevis.setLivraison_prix(45);
    poseDevis.setLivraison_code_export(QStringLiteral("LIV"));
    poseDevis.setLivraison_manutention_choix(true);
    poseDevis.setLivraison_manutention_prix(60);
    poseDevis.setLivraison_manutention_code_export(QStringLiteral("MANU"));
    // The twenty global articles are drawn before any item, so they shift the generator's sequence
    // for all the items that follow.
    for (int i = 0; i < 20; ++i)
        AjouterQuincaillerie(quincailleriesGlobales, h);

    for (int i = 0; i < nbMenuiseries; ++i) {
        const Produit &produit = h.Parmi(produits);
        const int hauteur = h.Entre(40, 250) * 10;
        const int largeur = h.Entre(40, 300) * 10;
        const int quantite = h.Entre(1, 4);
        TMenuiserie &m = menuiseries.Ajouter();
        // Item codes are one-based and zero-padded, so item 0 gives M00001.
        m.setCode(QStringLiteral("M%1").arg(i + 1, 5, 10, QLatin1Char('0')));
        m.setLibelle(QStringLiteral("%1 – %2 × %3")
                         .arg(QString::fromUtf16(produit.libelle))
                         .arg(hauteur)
                         .arg(largeur));
        m.setDescription(QStringLiteral("%1, repère %2, niveau %3 : prix garanti 3 mois, "
                                        "éco-participation 2,50 € incluse")
                             .arg(QString::fromUtf16(produit.libelle))
                             .arg(i + 1)
                             .arg(h.Entre(0, 3)));
        m.setQuantite(quantite);
        m.pose().setId(QStringLiteral("2"));
        m.pose().setLibelle(QStringLiteral("Pose en rénovation"));
        m.pose().setCode_export(QStringLiteral("POSE-RENO"));
        m.pose().tva().setType_tva(2);
        m.pose().tva().setLibelle(QStringLiteral("TVA 10 %"));
        m.pose().tva().setValeur(10);

        TProprietes &p = m.proprietes();
        p.Add(QStringLiteral("HAUTEUR"), QString::number(hauteur));
        p.Add(QStringLiteral("LARGEUR"), QString::number(largeur));
        p.Add(QStringLiteral("QUANTITE"), QString::number(quantite));
        p.Add(QStringLiteral("KESTROVA_LIBELLE_CODE"), QString::fromUtf16(produit.code));
        p.Add(QStringLiteral("NIVEAU"), QString::number(h.Entre(0, 3)));
        p.Add(QStringLiteral("Piece"), QString::fromUtf16(h.Parmi(pieces)));
        // VANTAIL gets a leaf count from 1 to 4, and every other listed property gets a text value
        // drawn from valeursTexte.
        const QStringList autres = QString::fromUtf16(produit.proprietes).split(u',');
        for (const QString &nom : autres)
            p.Add(nom, nom == u"VANTAIL" ? QString::number(h.Entre(1, 4))
                                         : QString::fromUtf16(h.Parmi(valeursTexte)));

        // 1 to 5 lines, 3 on average: every five items hold 15 lines.
        const int nbLignes = 1 + (i * 7) % 5;
        // With (i * 7) % 5, items 0 to 4 get 1, 3, 5, 2 and 4 lines, and the cycle then repeats.
        for (int l = 0; l < nbLignes; ++l) {
            TTarif &t = m.tarifs().Ajouter();
            // Tariff ids are drawn from 1 to 10000 without regard to the product, so the same id
            // can occur on many items.
            t.setId(QString::number(h.Entre(1, 10000)));
            t.setLibelle(QString::fromUtf16(h.Parmi(libellesTarif)));
            t.setPrix(h.Entre(2000, 90000) / 100.0);
            // True with probability three in four.
            t.setQuincaillerie_incluse(h.Entre(0, 3) != 0);
            t.setCode_export(QStringLiteral("T%1").arg(h.Entre(1, 999)));
            const int poseur = h.Entre(0, 4);
            t.setPoseur_id(QString::number(poseur + 1));
            t.setPoseur_nom(QString::fromUtf16(poseurs[poseur]));
            t.setPoseur_prix(h.Entre(1000, 60000) / 100.0);
            // For installer index 0 this gives "100 456 789 00010".
            t.setPoseur_siret(QStringLiteral("%1 456 789 0001%2").arg(100 + poseur).arg(poseur));
            t.setPoseur_rge(poseur % 2 ? QStringLiteral("Oui") : QStringLiteral("Non"));
            t.tva().setType_tva(2);
            t.tva().setLibelle(QStringLiteral("TVA 10 %"));
            t.tva().setValeur(10);
            // One line in four gets 1 to 3 hardware articles of its own.
            if (h.Entre(0, 3) == 0)
                for (int q = h.Entre(1, 3); q > 0; --q)
                    AjouterQuincaillerie(t.quincailleries(), h);
        }
    }
}

QByteArray EchangeVolumineux(int nbMenuiseries)
{
    TPoseLivraison poseDevis;
    TQuincailleries globales;
    TMenuiseries menuiseries;
    RemplirDevisVolumineux(poseDevis, globales, menuiseries, nbMenuiseries);
    return EncoderDocumentSortie(ConstruireDocumentSortie(poseDevis, true, globales, menuiseries));
}

QByteArray EchangeHote(int nbMenuiseries)
{
    // A generator of its own, so this text is the same for the same nbMenuiseries, independent of
    // any other builder.
    Hasard h;
    // The host writes Windows-1252 under the ISO-8859-1 label.
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<Orvane>\r\n"
                                 "<cotes choix=\"1\"/>\r\n<global><quincailleries/></global>\r\n"
                                 "<menuiseries>\r\n");
    for (int i = 0; i < nbMenuiseries; ++i) {
        const Produit &produit = h.Parmi(produits);
        const int hauteur = h.Entre(40, 250) * 10;
        const int largeur = h.Entre(40, 300) * 10;
        const int quantite = h.Entre(1, 4);
        // QString::arg fills the lowest remaining placeholder everywhere it occurs, so %1 serves
        // as both the item code and the repère, and %3, %4 and %6 appear both in the attributes
        // and in the properties. Values are not XML-escaped, which works because no product label
        // contains a quote, ampersand or angle bracket.
        xml += QStringLiteral("<menuiserie code=\"M%1\" libelle=\"%2 %3 x %4\" "
                              "description=\"Repère %1, niveau %5 : prix garanti 3 mois\" "
                              "quantite=\"%6\">\r\n<proprietes>\r\n"
                              "<propriete id=\"HAUTEUR\" valeur=\"%3\"/>\r\n"
                              "<propriete id=\"LARGEUR\" valeur=\"%4\"/>\r\n"
                              "<propriete id=\"VANTAIL\" valeur=\"%7\"/>\r\n"
                              "<propriete id=\"QUANTITE\" valeur=\"%6\"/>\r\n"
                              "<propriete id=\"KESTROVA_LIBELLE_CODE\" valeur=\"%8\"/>\r\n"
                              "</proprietes>\r\n<tarifs/>\r\n</menuiserie>\r\n")
                   .arg(i + 1)
                   .arg(QString::fromUtf16(produit.libelle))
                   .arg(hauteur)
                   .arg(largeur)
                   .arg(h.Entre(0, 3))
                   .arg(quantite)
                   .arg(h.Entre(1, 4))
                   .arg(QString::fromUtf16(produit.code));
    }
    // The typographic apostrophe in "Porte d’entrée" exists in Windows-1252 but not in ISO-8859-1,
    // so the bytes disagree with the declared label.
    return EncoderWindows1252(xml + QStringLiteral("</menuiseries>\r\n</Orvane>\r\n"));
}

QByteArray EchangeImbrique(int profondeur)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<Orvane>";
    // Each level adds "<a>" (3 bytes) and "</a>" (4 bytes); a depth of 1000 reserves 7000 bytes
    // beyond the prolog.
    xml.reserve(xml.size() + 7 * profondeur);
    for (int i = 0; i < profondeur; ++i)
        xml += "<a>";
    for (int i = 0; i < profondeur; ++i)
        xml += "</a>";
    return xml + "</Orvane>\r\n";
}

QByteArray EchangeAttributsNombreux(int nbAttributs)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<Orvane><menuiseries>"
                     "<menuiserie";
    for (int i = 0; i < nbAttributs; ++i)
        xml += " a" + QByteArray::number(i) + "=\"" + QByteArray::number(i) + '"';
    return xml + " code=\"M1\" libelle=\"Fen\xEAtre\" quantite=\"2\"/></menuiseries></Orvane>\r\n";
}
