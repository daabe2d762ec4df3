#pragma once

#include "CatalogueTemporaire.h"

#include <QString>
#include <QStringList>

class TDMPose;

// Quotes for the pricing suites: exchange files as the host writes them, and the host's VAT.

// The host's VAT rates, as the start-up imports them from examples/config.ini: type 1 at 5,5 %,
// 2 at 10 %, 3 at 20 %.
void remplirTva(TDMPose &dm);

// An exchange file as the host writes it (Windows-1252 bytes under the iso-8859-1 label), in
// dossier, holding corps inside its root; returns its path.
QString ecrireDevis(const QString &dossier, const QString &corps);

// One item: its properties as "NOM=valeur" and, when given, its tariff lines and its pose
// element as raw XML. Its quantite attribute is its QUANTITE property's value (1 without one).
QString menuiserie(const QString &libelle, const QStringList &proprietes,
                   const QString &tarifs = QString(), const QString &pose = QString());

// The quote's pose element, its delivery options (raw XML) and VAT inside.
QString poseDevisXml(const QString &id, const QString &libelle, const QString &livraisons,
                     int typeTva, const QString &valeurTva);

// Items of the demo catalogue's host codes.
extern const QStringList Fenetre;     // 1350 x 1200, 2 leaves, QUANTITE 2, code 10101
extern const QStringList PorteEntree; // 2150 x 900, 1 leaf, QUANTITE 1, code 10500
extern const QStringList SansCode;    // 1000 x 800, QUANTITE 1, no host code

// A line taken from the first general tariff of installation type idPose, at a price of our
// choosing, 20 % VAT, no installer.
QString ligneTarif(CatalogueTemporaire &c, const QString &idPose, const QString &prix);

// A line of the catalogue tariff idTarif at a price of our choosing, 20 % VAT, with its installer
// (identifier, name and purchase price; none when idPoseur is empty) and its hardware as raw XML.
QString ligneTarifPosee(const QString &idTarif, const QString &prix,
                        const QString &idPoseur = QString(), const QString &nomPoseur = QString(),
                        const QString &prixPoseur = QStringLiteral("0"),
                        const QString &quincailleries = QString());

// The catalogue's price of the tariff idTarif, as the engine writes it ("145.0").
QString prixGeneral(CatalogueTemporaire &c, const QString &idTarif);
