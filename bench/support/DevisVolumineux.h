#pragma once

#include <QByteArray>
#include <QString>

class TMenuiseries;
class TPoseLivraison;
class TQuincailleries;

// A large quote as estimators open them: nbMenuiseries items of a dozen product kinds, each with
// its own properties (dimensions, host code, colours, glazing...), 1 to 5 tariff lines an item
// (nbMenuiseries * 3 lines in all), hardware on one line in four, labels with accents, the euro
// sign and typographic quotes. Always the same quote for the same size.
constexpr int NbMenuiseriesVolumineux = 2000;
void RemplirDevisVolumineux(TPoseLivraison &poseDevis, TQuincailleries &quincailleriesGlobales,
                            TMenuiseries &menuiseries, int nbMenuiseries = NbMenuiseriesVolumineux);

// The exchange file of that quote, as the module writes it (about 5 MB for 2,000 items).
QByteArray EchangeVolumineux(int nbMenuiseries = NbMenuiseriesVolumineux);

// A quote as the host hands it over before pricing: items with their dimensions and host code,
// no tariff line (about 420 bytes an item).
QByteArray EchangeHote(int nbMenuiseries);

// Hostile documents: elements nested profondeur deep; one element with nbAttributs attributes
// inside an otherwise usual quote.
QByteArray EchangeImbrique(int profondeur);
QByteArray EchangeAttributsNombreux(int nbAttributs);
