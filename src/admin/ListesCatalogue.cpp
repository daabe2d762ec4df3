/*
 * Builds the rows of the administration's list screens and carries out row deletions, all on the
 * shared queries of a TDMPose. Each Lignes function runs one SELECT on qrySelect through lire,
 * which walks the result record by record and asks a per-screen lambda for the cells. Look-up
 * tables such as category types are read in full beforehand on qrySousSelect, so the walk on
 * qrySelect is never interrupted. Deletion has three steps: BilanSuppression counts what would go,
 * TexteDependances and TexteBlocage turn those counts into French sentences, and SupprimerLigne
 * deletes inside a transaction on qryDelete after checking the blocking table again.
 */
#include "admin/ListesCatalogue.h"

#include "catalogue/TDMPose.h"
#include "model/TTva.h"
#include "platform/Nombres.h"

#include <functional>

namespace {
// Walks a SELECT on qrySelect row by row (a long list is not held twice): one row a record, coded
// by the column cle, its cells given by cellules for the current record.
QVector<TLigneListe> lire(TRequete &q, const QString &sql, const QString &cle,
                          const std::function<QStringList()> &cellules)
{
    q.SetSQL(sql);
    QVector<TLigneListe> lignes;
    // The first callback empties lignes, so rows gathered before Parcourir calls it are dropped
    // rather than doubled. The second appends one row per record, keyed by the column cle, and
    // cellules reads the same query's current record.
    q.Parcourir([&] { lignes.clear(); },
                [&](const TRequete &r) { lignes.append({r.FieldAsString(cle), cellules()}); });
    // Gives back the spare capacity left by repeated appends, since a list can hold many rows.
    lignes.squeeze();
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

QVector<qint64> LireIdentifiants(TRequete &q, const QString &sql)
{
    QVector<qint64> ids;
    q.SetSQL(sql);
    // The identifier is read by position, so the SELECT's first column must hold it whatever its
    // name. ids is emptied by the first callback, as lignes is in lire.
    q.Parcourir([&] { ids.clear(); }, [&](const TRequete &r) { ids.append(r.FieldAsInteger(0)); });
    return ids;
}

QHash<QString, QString> LibellesParCode(TRequete &q, const QString &sql, const QString &code,
                                        const QString &libelle)
{
    q.SetSQL(sql);
    q.Open();
    QHash<QString, QString> resultat;
    for (; !q.Eof(); q.Next()) {
        const QString cle = q.FieldAsString(code);
        // Only the first row of a code is kept, so with the SQL's ORDER BY the duplicate that
        // sorts first wins. For example, two rows coded 7, labelled "Bois" and then "Alu" in
        // result order, map 7 to "Bois".
        if (!resultat.contains(cle))
            resultat.insert(cle, q.FieldAsString(libelle));
    }
    q.Close();
    return resultat;
}

// Example: type "Volet" and label "Roulant" give "Volet Roulant"; an empty type gives "Roulant".
QString LibelleCategorieAffiche(const QString &libelleType, const QString &libelle)
{
    return libelleType.isEmpty() ? libelle : libelleType + u' ' + libelle;
}

QVector<TLigneListe> LignesCategories(TDMPose &dm)
{
    // The type labels are read completely on qrySousSelect before the walk on qrySelect starts,
    // because the cell lambda looks one up for each category while qrySelect is open.
    const QHash<QString, QString> types = LibellesParCode(
        dm.qrySousSelect,
        QStringLiteral("SELECT IdCategorieType, Libelle FROM CategorieType ORDER BY Libelle ASC"),
        QStringLiteral("IdCategorieType"), QStringLiteral("Libelle"));
    TRequete &q = dm.qrySelect;
    return lire(q,
                QStringLiteral("SELECT IdCategorie, Libelle, IdCategorieType FROM Categorie ORDER "
                               "BY Libelle ASC"),
                QStringLiteral("IdCategorie"), [&] {
                    // A NULL or unknown IdCategorieType gives an empty string from QHash::value,
                    // so the category shows its own label alone.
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
                    // A NULL TypeTva skips the look-up. Otherwise TrouverTva may find no rate, and
                    // either null case leaves the VAT cell empty. The found rate is owned by tva
                    // and released once the row's cells are built.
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
    // The KestrovaLibelle column of CategorieType holds a code. Its display name comes from this
    // look-up, and an unknown code gives an empty cell.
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
                    // The cells follow the order of this list, not that of the SELECT. Code comes
                    // first, so it is the row's caption.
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

namespace {
int compter(TRequete &q, const QString &table, const QString &cle, const QString &identifiant)
{
    // The table and key column are concatenated into the text, and only the identifier is bound.
    // Both names come from the TSuppression descriptions built at the end of this file.
    q.SetSQL(QStringLiteral("SELECT count(*) AS Nombre FROM ") + table + QStringLiteral(" WHERE ") +
             cle + QStringLiteral(" = :Identifiant"));
    q.SetParamIdentifiant(QStringLiteral("Identifiant"), identifiant);
    q.Open();
    // Parameters are cleared once the result is open, so the shared query carries none into its
    // next statement.
    q.ClearParams();
    const int nombre = int(q.FieldAsInteger(0));
    q.Close();
    return nombre;
}

// How the messages name the rows of a table: singular, plural, feminine.
struct TNomLignes {
    // UTF-8 text, decoded with QString::fromUtf8 wherever it is used.
    const char *singulier;
    const char *pluriel;
    bool feminin;
};

TNomLignes nomLignes(const QString &table)
{
    if (table == QLatin1String("CategorieContrainte"))
        return {"contrainte", "contraintes", true};
    if (table == QLatin1String("Categorie"))
        return {"catégorie", "catégories", true};
    // Any other table, Tarif included, is named as tariffs, in the masculine.
    return {"tarif", "tarifs", false};
}
} // namespace

TBilanSuppression BilanSuppression(TDMPose &dm, const TSuppression &suppression,
                                   const QString &identifiant)
{
    TBilanSuppression bilan;
    // One count per dependent table, in the description's order, each on the column cle. The
    // blocking table is counted only when one is named; otherwise bloquantes stays 0.
    for (const QString &table : suppression.dependances)
        bilan.dependances.append(
            {table, compter(dm.qrySelect, table, suppression.cle, identifiant)});
    if (!suppression.bloquante.isEmpty())
        bilan.bloquantes =
            compter(dm.qrySelect, suppression.bloquante, suppression.cle, identifiant);
    return bilan;
}

QString TexteDependances(const TBilanSuppression &bilan, bool feminin)
{
    QStringList parties;
    int total = 0;
    bool toutesFeminines = true;
    for (const auto &[table, nombre] : bilan.dependances) {
        // Tables without rows are left out of the sentence.
        if (nombre == 0)
            continue;
        const TNomLignes nom = nomLignes(table);
        // Example: 3 constraints and 1 tariff give "ses 3 contraintes" and "son tarif".
        if (nombre > 1)
            parties << QStringLiteral("ses ") + QString::number(nombre) + u' ' +
                           QString::fromUtf8(nom.pluriel);
        else
            parties << (nom.feminin ? QStringLiteral("sa ") : QStringLiteral("son ")) +
                           QString::fromUtf8(nom.singulier);
        total += nombre;
        toutesFeminines = toutesFeminines && nom.feminin;
    }
    if (parties.isEmpty())
        return QString();
    QString texte = parties.last();
    // The last part is joined by " et " and the others by commas, giving "ses 3 contraintes et son
    // tarif". The first letter is then raised to "Ses".
    if (parties.size() > 1)
        texte = parties.mid(0, parties.size() - 1).join(QStringLiteral(", ")) +
                QStringLiteral(" et ") + texte;
    texte[0] = texte.at(0).toUpper();
    // Agreement follows the total: 3 + 1 = 4 rows gives "seront supprimés". The "e" is added only
    // when every named table is feminine, so constraints alone give "supprimées".
    const bool pluriel = total > 1;
    texte += pluriel ? QStringLiteral(" seront supprimé") : QStringLiteral(" sera supprimé");
    if (toutesFeminines)
        texte += u'e';
    if (pluriel)
        texte += u's';
    // feminin concerns the deleted row and chooses between "avec elle" and "avec lui".
    return texte + (feminin ? QStringLiteral(" avec elle.") : QStringLiteral(" avec lui."));
}

QString TexteBlocage(const TSuppression &suppression, const TBilanSuppression &bilan)
{
    if (bilan.bloquantes == 0)
        return QString();
    const TNomLignes nom = nomLignes(suppression.bloquante);
    // Example: 12 blocking categories give "12 catégories en dépendent : …", and 1 gives "1
    // catégorie en dépend : …".
    const bool pluriel = bilan.bloquantes > 1;
    return QString::number(bilan.bloquantes) + u' ' +
           QString::fromUtf8(pluriel ? nom.pluriel : nom.singulier) +
           (pluriel ? QStringLiteral(" en dépendent") : QStringLiteral(" en dépend")) +
           QStringLiteral(" : supprimez-les ou changez leur type avant de le supprimer.");
}

int SupprimerLigne(TDMPose &dm, const TSuppression &suppression, const QString &identifiant)
{
    TRequete &q = dm.qryDelete;
    // A category without its constraints and tariffs, or the reverse, is never left behind.
    TTransaction transaction(dm.Orvane);
    // Under the lock: a row that came to depend on it meanwhile keeps it.
    if (!suppression.bloquante.isEmpty() &&
        compter(q, suppression.bloquante, suppression.cle, identifiant) > 0)
        return -1;
    // Every table is deleted on the same column cle, so each dependent table has to name its key
    // column as the main table does.
    auto supprimer = [&](const QString &table) {
        q.SetSQL(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ") +
                 suppression.cle + QStringLiteral(" = :Identifiant"));
        q.SetParamIdentifiant(QStringLiteral("Identifiant"), identifiant);
        // Only the main table's count is returned; the dependent tables' counts are discarded.
        const int lignes = q.ExecSQL();
        q.ClearParams();
        return lignes;
    };
    // The main row goes first, then each dependent table in order. An exception from any statement
    // leaves before Commit is reached.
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

TSuppression SuppressionPose()
{
    return {QStringLiteral("Pose"), QStringLiteral("IdPose"), {QStringLiteral("Tarif")}};
}

TSuppression SuppressionPoseur()
{
    return {QStringLiteral("Poseur"), QStringLiteral("IdPoseur"), {QStringLiteral("Tarif")}};
}

TSuppression SuppressionCategorieType()
{
    // There are no dependent tables, but Categorie blocks. SupprimerLigne therefore deletes only
    // the CategorieType row, after counting its categories under the transaction.
    return {QStringLiteral("CategorieType"), QStringLiteral("IdCategorieType"), {},
            QStringLiteral("Categorie")};
}
