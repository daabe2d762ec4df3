/*
 * Copies the current row of a query into a hardware article, column by column, by the table's
 * column names.
 */
#include "catalogue/ArticleQuincaillerie.h"

#include "catalogue/TDMPose.h"

TArticleQuincaillerie LireArticleQuincaillerie(const TRequete &q)
{
    TArticleQuincaillerie article;
    article.codeExport = q.FieldAsString(QStringLiteral("CodeExport"));
    article.libelle = q.FieldAsString(QStringLiteral("Libelle"));
    article.libelle2 = q.FieldAsString(QStringLiteral("Libelle2"));
    article.tarifVente = q.FieldAsFloat(QStringLiteral("TarifVente"));
    article.tarifAchat = q.FieldAsFloat(QStringLiteral("TarifAchat"));
    article.nbPieces = q.FieldAsFloat(QStringLiteral("NbPieces"));
    article.nbPiecesML = q.FieldAsFloat(QStringLiteral("NbPiecesML"));
    article.secable = int(q.FieldAsInteger(QStringLiteral("Secable")));
    // IdQuincaillerie is read only when the statement selects it, matched case-insensitively;
    // otherwise the field stays empty, as for an article not yet stored.
    if (q.FieldNames().contains(QStringLiteral("IdQuincaillerie"), Qt::CaseInsensitive))
        article.idQuincaillerie = q.FieldAsString(QStringLiteral("IdQuincaillerie"));
    return article;
}
