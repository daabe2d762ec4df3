/*
 * Handles a quote's delivery options (TPoseLivraison) by index, through a table of member-function
 * pointers to each option's choice and price accessors, its error message and its field name.
 * Option 0 is delivery itself; choosing any other option also chooses it, and unchoosing it
 * unchoosing the rest. Prices are read from text with LirePrixPose, and a refusal carries the
 * option's message. The VAT helpers apply a VAT type found through TDMPose to a line or an item,
 * and report whether the type differs from the other one.
 */
#include "pricing/ReglesDevis.h"

#include "catalogue/TDMPose.h"
#include "model/ReglesValeurs.h"
#include "model/TMenuiserie.h"
#include "model/TPoseMenuiserie.h"
#include "model/TTarif.h"

namespace {
// One row per delivery option: how to read and set its choice and its price, the message shown
// when its price is refused, and the field's name.
struct TOptionLivraison {
    bool (TPoseLivraison::*choix)() const;
    void (TPoseLivraison::*choisir)(bool);
    double (TPoseLivraison::*prix)() const;
    void (TPoseLivraison::*fixerPrix)(double);
    const char *message;
    const char *champ;
};

// The order of the entries sets the option indices, and ChoisirLivraison relies on index 0 being
// plain delivery.
const TOptionLivraison options[NbOptionsLivraison] = {
    {&TPoseLivraison::livraison_choix, &TPoseLivraison::setLivraison_choix,
     &TPoseLivraison::livraison_prix, &TPoseLivraison::setLivraison_prix,
     "Veuillez saisir un chiffre correct pour la livraison", "Le prix de la livraison"},
    {&TPoseLivraison::livraison_compliquee_choix, &TPoseLivraison::setLivraison_compliquee_choix,
     &TPoseLivraison::livraison_compliquee_prix, &TPoseLivraison::setLivraison_compliquee_prix,
     "Veuillez saisir un chiffre correct pour la livraison compliquée",
     "Le prix de la livraison compliquée"},
    {&TPoseLivraison::livraison_autorisation_choix,
     &TPoseLivraison::setLivraison_autorisation_choix, &TPoseLivraison::livraison_autorisation_prix,
     &TPoseLivraison::setLivraison_autorisation_prix,
     "Veuillez saisir un chiffre correct pour l'autorisation",
     "Le prix de l'autorisation de voirie"},
    {&TPoseLivraison::livraison_manutention_choix, &TPoseLivraison::setLivraison_manutention_choix,
     &TPoseLivraison::livraison_manutention_prix, &TPoseLivraison::setLivraison_manutention_prix,
     "Veuillez saisir un chiffre correct pour la manutention.", "Le prix de la manutention"}};
} // namespace

void ChoisirLivraison(TPoseLivraison &poseDevis, int option, bool choisie)
{
    (poseDevis.*options[option].choisir)(choisie);
    // Choosing an extra also chooses delivery, and unchoosing delivery unchooses every extra.
    // Example: choosing option 2 turns on options 2 and 0.
    if (option > 0 && choisie)
        poseDevis.setLivraison_choix(true);
    if (option == 0 && !choisie)
        for (int extra = 1; extra < NbOptionsLivraison; ++extra)
            (poseDevis.*options[extra].choisir)(false);
}

bool LivraisonChoisie(const TPoseLivraison &poseDevis, int option)
{
    return (poseDevis.*options[option].choix)();
}

double PrixLivraison(const TPoseLivraison &poseDevis, int option)
{
    return (poseDevis.*options[option].prix)();
}

TPrixLivraisonLu LirePrixLivraison(int option, const QString &texte)
{
    // An accepted price comes back with an empty message. A refused one has no value and a message
    // made of the option's own sentence followed by MessageValeurRefusee's text.
    const TValeurLue lue = LirePrixPose(texte);
    if (lue.Acceptee())
        return {lue.valeur, QString()};
    return {std::nullopt, QString::fromUtf8(options[option].message) + u'\n' +
                              MessageValeurRefusee(QString::fromUtf8(options[option].champ), texte,
                                                   TGenreValeur::PrixPose)};
}

void SetPrixLivraison(TPoseLivraison &poseDevis, int option, double prix)
{
    (poseDevis.*options[option].fixerPrix)(prix);
}

QString NomPrixLivraison(int option)
{
    QString champ = QString::fromUtf8(options[option].champ);
    // Example: "Le prix de la livraison" becomes "changer le prix de la livraison".
    champ[0] = champ[0].toLower();
    return QStringLiteral("changer ") + champ;
}

bool ChangerTvaTarif(const TDMPose &dm, TTarif &tarif, const TMenuiserie &menuiserie, int typeTva)
{
    // When no VAT is found for the type, the line is left unchanged. The result only compares the
    // requested type with the item's VAT type.
    if (const std::unique_ptr<TTva> tva = dm.TrouverTva(typeTva))
        tarif.SetTva(*tva);
    return typeTva != menuiserie.pose().tva().type_tva();
}

QString QuestionTvaTarifPourLaMenuiserie()
{
    return QStringLiteral(
        "Voulez-vous affecter la nouvelle TVA de ce tarif de pose à la menuiserie ?");
}

bool ChangerTvaMenuiserie(const TDMPose &dm, TMenuiserie &menuiserie, int typeTva)
{
    TPose &pose = menuiserie.pose();
    // The previous type is read before SetTva. The result is true only when the type changed and
    // the item has at least one line.
    const int precedent = pose.tva().type_tva();
    if (const std::unique_ptr<TTva> tva = dm.TrouverTva(typeTva))
        pose.SetTva(*tva);
    return typeTva != precedent && menuiserie.tarifs().Count() > 0;
}

QString QuestionTvaMenuiseriePourLesTarifs()
{
    return QStringLiteral(
        "Voulez-vous affecter la nouvelle TVA aux tarifs de pose de cette menuiserie ?");
}
