#pragma once

#include "Mesure.h"

#include <QString>

class TDMPose;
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
// Creates the catalogue file at chemin, opens dm on it and fills it; prints how long it took.
void CreerCatalogueVolumineux(TDMPose &dm, const QString &chemin);
// The same on either engine (a PostgreSQL database or schema that holds no catalogue yet).
void CreerCatalogueVolumineux(TDMPose &dm, const TParametresCatalogue &parametres);

// An exchange file of nbMenuiseries windows of installation type 1, each with a host code of
// the large catalogue, without tariff lines (the pricing screen pre-fills them).
QString DevisCatalogueVolumineux(int nbMenuiseries);
