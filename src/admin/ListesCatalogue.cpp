#include "admin/ListesCatalogue.h"

#include "catalogue/TDMPose.h"
#include "model/TTva.h"
#include "platform/Nombres.h"

#include <functional>

namespace {
// Walks a SELECT opened on qrySelect: one row a record, coded by the column cle, its cells given
// by cellules for the current record.
QVector<TLigneListe> lire(TRequete &q, const QString &sql, const QString &cle,
                          const std::function<QStringList()> &cellules)
{
    q.SetSQL(sql);
    q.Open();
    QVector<TLigneListe> lignes;
    lignes.reserve(q.RecordCount());
    for (; !q.Eof(); q.Next())
        lignes.append({q.FieldAsString(cle), cellules()});
    q.Close();
    return lignes;
}

// The cells of the current record read from these columns, in order.
QStringList champs(const TRequete &q, const QStringList &colonnes)
{
    QStringList cellules;
    for (const QString &colonne : colonnes)
        cellules << q.FieldAsString(colonne);
    return cellules;
}

} // namespace

QHash<QString, QString> LibellesParCode(TRequete &q, const QString &sql, const QString &code,
                                        const QString &libelle)
{
    q.SetSQL(sql);
    q.Open();
    QHash<QString, QString> resultat;
    for (; !q.Eof(); q.Next()) {
        const QString cle = q.FieldAsString(code);
        if (!resultat.contains(cle))
            resultat.insert(cle, q.FieldAsString(libelle));
    }
    q.Close();
    return resultat;
}

QString LibelleCategorieAffiche(const QString &libelleType, const QString &libelle)
{
    return libelleType.isEmpty() ? libelle : libelleType + u' ' + libelle;
}

QVector<TLigneListe> LignesCategories(TDMPose &dm)
{
    const QHash<QString, QString> types = LibellesParCode(
        dm.qrySousSelect,
        QStringLiteral("SELECT IdCategorieType, Libelle FROM CategorieType ORDER BY Libelle ASC"),
        QStringLiteral("IdCategorieType"), QStringLiteral("Libelle"));
    TRequete &q = dm.qrySelect;
    return lire(q,
                QStringLiteral("SELECT IdCategorie, Libelle, IdCategorieType FROM Categorie ORDER "
                               "BY Libelle ASC"),
                QStringLiteral("IdCategorie"), [&] {
                    const QString type =
                        types.value(q.FieldAsString(QStringLiteral("IdCategorieType")));
                    return QStringList{
                        LibelleCategorieAffiche(type, q.FieldAsString(QStringLiteral("Libelle")))};
                });
}

QVector<TLigneListe> LignesPoses(TDMPose &dm)
{
    TRequete &q = dm.qrySelect;
    return lire(q,
                QStringLiteral("SELECT IdPose, Libelle, CodeExport, TypeTva FROM Pose ORDER BY "
                               "Libelle ASC"),
                QStringLiteral("IdPose"), [&] {
                    const QString typeTva = QStringLiteral("TypeTva");
                    const std::unique_ptr<TTva> tva =
                        q.FieldIsNull(typeTva) ? nullptr
                                               : dm.TrouverTva(int(q.FieldAsInteger(typeTva)));
                    return QStringList{q.FieldAsString(QStringLiteral("Libelle")),
                                       tva ? FormatMontant(tva->valeur()) : QString(),
                                       q.FieldAsString(QStringLiteral("CodeExport"))};
                });
}

QVector<TLigneListe> LignesCategorieTypes(TDMPose &dm)
{
    const QHash<QString, QString> codes = LibellesParCode(
        dm.qrySousSelect,
        QStringLiteral("SELECT Code, Nom as Libelle FROM KestrovaLibelle ORDER BY Code ASC"),
        QStringLiteral("Code"), QStringLiteral("Libelle"));
    TRequete &q = dm.qrySelect;
    return lire(q,
                QStringLiteral("SELECT IdCategorieType, Libelle, KestrovaLibelle FROM "
                               "CategorieType ORDER BY Libelle ASC"),
                QStringLiteral("IdCategorieType"), [&] {
                    return QStringList{
                        q.FieldAsString(QStringLiteral("Libelle")),
                        codes.value(q.FieldAsString(QStringLiteral("KestrovaLibelle")))};
                });
}

QVector<TLigneListe> LignesPoseurs(TDMPose &dm)
{
    TRequete &q = dm.qrySelect;
    return lire(q,
                QStringLiteral("SELECT IdPoseur, Code, Nom, Rue1, Rue2, cp, Ville, Siret, RGE  "
                               "FROM poseur ORDER BY Nom ASC"),
                QStringLiteral("IdPoseur"), [&] {
                    return champs(q, {QStringLiteral("Code"), QStringLiteral("Nom"),
                                      QStringLiteral("Rue1"), QStringLiteral("Rue2"),
                                      QStringLiteral("Cp"), QStringLiteral("Ville"),
                                      QStringLiteral("Siret"), QStringLiteral("RGE")});
                });
}

QVector<TLigneListe> LignesOperandes(TDMPose &dm)
{
    TRequete &q = dm.qrySelect;
    return lire(
        q, QStringLiteral("SELECT IdOperande, Libelle, Code FROM Operande ORDER BY Libelle ASC"),
        QStringLiteral("IdOperande"), [&] {
            return champs(q, {QStringLiteral("Libelle"), QStringLiteral("Code")});
        });
}

int SupprimerLigne(TDMPose &dm, const TSuppression &suppression, const QString &identifiant)
{
    TRequete &q = dm.qryDelete;
    // A category without its constraints and tariffs, or the reverse, is never left behind.
    TTransaction transaction(dm.Orvane);
    auto supprimer = [&](const QString &table) {
        q.SetSQL(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ") +
                 suppression.cle + QStringLiteral(" = :Identifiant"));
        q.SetParamIdentifiant(QStringLiteral("Identifiant"), identifiant);
        const int lignes = q.ExecSQL();
        q.ClearParams();
        return lignes;
    };
    const int supprimees = supprimer(suppression.table);
    for (const QString &dependance : suppression.dependances)
        supprimer(dependance);
    transaction.Commit();
    return supprimees;
}

TSuppression SuppressionCategorie()
{
    return {QStringLiteral("Categorie"),
            QStringLiteral("IdCategorie"),
            {QStringLiteral("CategorieContrainte"), QStringLiteral("Tarif")}};
}
