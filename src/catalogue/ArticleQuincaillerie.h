#pragma once

#include <QString>

class TRequete;

// A hardware article as the catalogue holds it (table Quincaillerie).
struct TArticleQuincaillerie {
    QString codeExport;
    QString libelle;
    QString libelle2;
    double tarifVente = 0;
    double tarifAchat = 0;
    double nbPieces = 0;
    double nbPiecesML = 0;
    int secable = 0;         // 1: a sale unit may be sold in part
    QString idQuincaillerie; // empty for an article not yet stored
};

// The article of the current row of q, whose columns bear the table's names; IdQuincaillerie is
// read when the statement selects it.
TArticleQuincaillerie LireArticleQuincaillerie(const TRequete &q);
