#pragma once

#include <QString>

#include <optional>

class TDMPose;
class TMenuiserie;
class TPoseLivraison;
class TTarif;

// What the pricing screen's quote-level and VAT commands do to the quote, without a window.

// The quote's delivery options, in their order: 0 the delivery itself, then its extras (1 the
// difficult delivery, 2 the road permit, 3 the handling).
constexpr int NbOptionsLivraison = 4;

// An option chosen or left out. An extra goes with the delivery: choosing one chooses the
// delivery, and leaving the delivery out leaves every extra out.
void ChoisirLivraison(TPoseLivraison &poseDevis, int option, bool choisie);
bool LivraisonChoisie(const TPoseLivraison &poseDevis, int option);

double PrixLivraison(const TPoseLivraison &poseDevis, int option);
// The price typed for an option, read by the rule of installation prices: taken, or refused with
// the message that says why ("Veuillez saisir un chiffre correct pour la livraison" and the
// reason).
struct TPrixLivraisonLu {
    std::optional<double> prix;
    QString message;
};
TPrixLivraisonLu LirePrixLivraison(int option, const QString &texte);
void SetPrixLivraison(TPoseLivraison &poseDevis, int option, double prix);
// How "Annuler" names a price changed ("changer le prix de la livraison").
QString NomPrixLivraison(int option);

// A line's VAT chosen: the line takes the rate of the VAT type (kept when the host's
// configuration has none for it). Returns whether the item's VAT type differs from it: the user
// is then asked whether the item takes it too (QuestionTvaTarifPourLaMenuiserie).
bool ChangerTvaTarif(const TDMPose &dm, TTarif &tarif, const TMenuiserie &menuiserie, int typeTva);
QString QuestionTvaTarifPourLaMenuiserie();

// An item's VAT chosen: its installation type takes the rate of the VAT type (kept without one).
// Returns whether its lines are concerned, the type having changed and the item having lines:
// the user is then asked whether they take it (QuestionTvaMenuiseriePourLesTarifs).
bool ChangerTvaMenuiserie(const TDMPose &dm, TMenuiserie &menuiserie, int typeTva);
QString QuestionTvaMenuiseriePourLesTarifs();
