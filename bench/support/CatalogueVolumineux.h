#pragma once

#include "Mesure.h"

#include <QByteArray>
#include <QString>

class TDMPose;
class TMenuiserie;
class TQuincailleries;
struct TParametresCatalogue;

// A large catalogue for the benchmarks: 2,000 categories of 10 types with 3 constraints each
// that a usual window satisfies, 10,000 general tariffs of installation type 1 and as many
// installer tariffs, in an order unrelated to the categories'.
constexpr int NbTypesVolumineux = 10;
constexpr int NbCategoriesVolumineux = 2000;
constexpr int TarifsParCategorieVolumineux = 5;

// The host code of category type 1..NbTypesVolumineux.
QString CodeHoteVolumineux(int type);
void RemplirCatalogueVolumineux(TDMPose &dm);
// Creates the catalogue at its place on either engine (a file, or a PostgreSQL database or
// schema that holds no catalogue yet), opens dm on it and fills it; prints how long it took.
void CreerCatalogueVolumineux(TDMPose &dm, const TParametresCatalogue &parametres);

// What a catalogue that served for years holds besides: the products of the host's quotes,
// NbCodesDevis category types of their own host code with 1 to 5 categories each (3 on
// average), each category with 3 constraints that the quotes' items satisfy, a general tariff
// and two installers' tariffs of installation type 1 and a general tariff of installation type
// 2; and NbArticlesDevis hardware articles.
constexpr int NbCodesDevis = 300;
constexpr int NbArticlesDevis = 1000;
// The host code of product 1..NbCodesDevis.
QString CodeDevis(int produit);
void AjouterProduitsDevis(TDMPose &dm);

// A quote as the host hands it over: nbMenuiseries windows of installation type 1 without
// tariff lines, item i of product 1 + i % nbCodes, so the pre-filling gives each item 1 to 5
// lines (3 on average over 5 products).
QByteArray DevisHote(int nbMenuiseries, int nbCodes);

// A priced quote of nbMenuiseries items of 3 tariff lines each (or, lignesVariees, of 1 to 5
// lines, 3 on average), taken from the products' general tariffs and done by installer 1, each
// line with 2 hardware lines; one line in four and one article in five are out of date with the
// catalogue.
QByteArray DevisChiffre(int nbMenuiseries, bool lignesVariees = false);

// nbLignes hardware lines of different articles, one in five out of date with the catalogue;
// and an item for their quantities.
void RemplirQuincailleriesDevis(TQuincailleries &liste, int nbLignes);
void RemplirFenetre(TMenuiserie &menuiserie, int numero);
