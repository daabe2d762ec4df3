#pragma once

#include <QString>

#include <optional>

class TDMPose;

// An installation type as the catalogue holds it: label, export code, the prices and codes of
// the four delivery options, and its VAT type.
struct TPoseCatalogue {
    QString libelle;
    QString codeExport;
    double livraison = 0;
    double livraisonCompliquee = 0;
    double autorisation = 0;
    double manutention = 0;
    QString codeExportLivraison;
    QString codeExportLivraisonCompliquee;
    QString codeExportAutorisation;
    QString codeExportManutention;
    int typeTva = -1;
};

// The installation type idPose; none unless the catalogue holds exactly one such row.
std::optional<TPoseCatalogue> LirePoseCatalogue(TDMPose &dm, const QString &idPose);
