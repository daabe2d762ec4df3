/*
 * Reads categories with their constraints, installation types and category types from the
 * catalogue, and writes them back through the query objects of the TDMPose it is given. Reads use
 * qrySelect, and operand labels use qrySousSelect. Writes use qryExec inside a TTransaction on
 * dm.Orvane, and each write function commits only after its last statement. Each writer runs an
 * UPDATE when it gets an identifier and an INSERT when the identifier is empty, binding every
 * value as a parameter. LireCategorie and EnregistrerCategorie work as a pair: constraints come
 * back with their stored identifiers to be updated, and constraints with an empty identifier are
 * inserted.
 */
#include "admin/EditionCatalogue.h"

#include "admin/ListesCatalogue.h"
#include "catalogue/TDMPose.h"
#include "platform/Nombres.h"

namespace {
// Opens on q a SELECT of one row by its key, an identifier bound as the parameter cle.
void ouvrirParCle(TRequete &q, const QString &sql, const QString &cle, const QString &valeur)
{
    // For cle "IdCategorie" this appends " WHERE IdCategorie = :IdCategorie". Only valeur is bound
    // as a parameter; cle is pasted into the SQL text, so it must be a column name written in the
    // code.
    q.SetSQL(sql + QStringLiteral(" WHERE ") + cle + QStringLiteral(" = :") + cle);
    q.SetParamIdentifiant(cle, valeur);
    q.Open();
    // The parameters are cleared once the rows are open, so the next statement prepared on the
    // same query does not inherit this binding. The rows stay readable until the caller closes q.
    q.ClearParams();
}

// Runs the statement prepared on q and clears its parameters; gives the rows it affected.
int executer(TRequete &q)
{
    // Callers treat 0 affected rows from an UPDATE as a row that is no longer there.
    const int lignes = q.ExecSQL();
    q.ClearParams();
    return lignes;
}
} // namespace

// The category row and its constraints are read in two separate queries. The constraints are read
// even when the category row was not found.
TCategorieLue LireCategorie(TDMPose &dm, const QString &idCategorie)
{
    TCategorieLue categorie;
    TRequete &q = dm.qrySelect;
    ouvrirParCle(q, QStringLiteral("SELECT Libelle, IdCategorieType FROM Categorie"),
                 QStringLiteral("IdCategorie"), idCategorie);
    // Zero rows, or more than one row, leaves trouvee false and the label and type empty.
    if (q.RecordCount() == 1) {
        categorie.trouvee = true;
        categorie.libelle = q.FieldAsString(QStringLiteral("Libelle"));
        categorie.idCategorieType = q.FieldAsString(QStringLiteral("IdCategorieType"));
    }
    q.Close();

    // The operand labels are loaded once before the loop, so each constraint finds its label
    // without a query per row.
    const QHash<QString, QString> operandes = LibellesParCode(
        dm.qrySousSelect,
        QStringLiteral("SELECT IdOperande, Libelle FROM Operande ORDER BY IdOperande ASC"),
        QStringLiteral("IdOperande"), QStringLiteral("Libelle"));
    ouvrirParCle(q,
                 QStringLiteral("SELECT IdCategorieContrainte, IdOperande, Operateur, Valeur FROM "
                                "CategorieContrainte"),
                 QStringLiteral("IdCategorie"), idCategorie);
    // This query has no ORDER BY, so the constraints come in the order the database returns them.
    for (; !q.Eof(); q.Next()) {
        TContrainteSaisie contrainte;
        contrainte.idCategorieContrainte = q.FieldAsString(QStringLiteral("IdCategorieContrainte"));
        contrainte.idOperande = q.FieldAsString(QStringLiteral("IdOperande"));
        // QHash::value gives an empty string for an operand identifier missing from the table.
        contrainte.libelleOperande = operandes.value(contrainte.idOperande);
        contrainte.operateur = q.FieldAsString(QStringLiteral("Operateur"));
        contrainte.valeur = q.FieldAsString(QStringLiteral("Valeur"));
        categorie.contraintes.append(contrainte);
    }
    q.Close();
    return categorie;
}

QString LibelleCopie(const QString &libelle, int longueurMax)
{
    const QString suffixe = QStringLiteral(" - copie");
    // The suffix is 8 characters long. With longueurMax 20, the first 12 characters are kept, so
    // "Parquet chene massif" becomes "Parquet chen - copie". A longueurMax below 8 keeps no
    // character of the label, and the result is the suffix alone.
    QString debut = libelle.left(qMax(0, longueurMax - int(suffixe.size())));
    // A character written as a surrogate pair is not cut in two.
    if (debut.size() < libelle.size() && !debut.isEmpty() && debut.back().isHighSurrogate())
        debut.chop(1);
    return debut + suffixe;
}

std::optional<QString> EnregistrerCategorie(TDMPose &dm, const QString &idCategorie,
                                            const QString &libelle, const QString &idCategorieType,
                                            const QVector<TContrainteSaisie> &contraintes,
                                            const QStringList &contraintesSupprimees)
{
    TRequete &q = dm.qryExec;
    // A category is never left with part of its constraints.
    TTransaction transaction(dm.Orvane);

    // This is a copy because an insert fills it with the new identifier, which is then used for
    // the constraints.
    QString id = idCategorie;
    if (!id.isEmpty()) {
        q.SetSQL(QStringLiteral("UPDATE Categorie SET Libelle = :Libelle, IdCategorieType = "
                                ":IdCategorieType WHERE IdCategorie = :IdCategorie"));
        q.SetParamIdentifiant(QStringLiteral("IdCategorie"), id);
    } else {
        q.SetSQL(QStringLiteral("INSERT INTO Categorie ( Libelle, IdCategorieType) VALUES ( "
                                ":Libelle, :IdCategorieType)"));
    }
    // Libelle and IdCategorieType are bound after either SetSQL, since both statements use them.
    // For example, an empty type gives -1 and "7" gives 7.
    q.SetParamText(QStringLiteral("Libelle"), libelle);
    // A type that is gone and was not replaced leaves the category without type.
    q.SetParamInteger(QStringLiteral("IdCategorieType"),
                      idCategorieType.isEmpty() ? -1 : StrToInt(idCategorieType));
    // A category deleted meanwhile elsewhere gets nothing, not constraints of no category.
    if (executer(q) == 0 && !id.isEmpty())
        return std::nullopt;
    if (id.isEmpty()) {
        // Within the transaction no other instance can insert a category meanwhile.
        id = QString::number(dm.tblCategorie.LastAutoincValue());
    }

    // The deletions run before the updates and inserts. Each DELETE also matches IdCategorie, so
    // an identifier that belongs to another category deletes nothing.
    for (const QString &supprimee : contraintesSupprimees) {
        q.SetSQL(QStringLiteral("DELETE FROM CategorieContrainte WHERE IdCategorieContrainte = "
                                ":IdCategorieContrainte AND IdCategorie = :IdCategorie"));
        q.SetParamIdentifiant(QStringLiteral("IdCategorieContrainte"), supprimee);
        q.SetParamIdentifiant(QStringLiteral("IdCategorie"), id);
        executer(q);
    }

    for (const TContrainteSaisie &contrainte : contraintes) {
        // A constraint with an identifier is rewritten only if it belongs to this category,
        // because the UPDATE matches IdCategorie too.
        if (!contrainte.idCategorieContrainte.isEmpty()) {
            q.SetSQL(QStringLiteral("UPDATE CategorieContrainte SET IdOperande = :IdOperande, "
                                    "Operateur = :Operateur , Valeur = :Valeur WHERE "
                                    "IdCategorieContrainte = :IdCategorieContrainte AND "
                                    "IdCategorie = :IdCategorie"));
            q.SetParamIdentifiant(QStringLiteral("IdCategorieContrainte"),
                           contrainte.idCategorieContrainte);
        } else {
            q.SetSQL(QStringLiteral("INSERT INTO CategorieContrainte (IdCategorie, IdOperande, "
                                    "Operateur, Valeur) VALUES (:IdCategorie, :IdOperande, "
                                    ":Operateur , :Valeur)"));
        }
        // IdCategorie is bound after the branch because both the UPDATE and the INSERT use it.
        q.SetParamIdentifiant(QStringLiteral("IdCategorie"), id);
        q.SetParamIdentifiant(QStringLiteral("IdOperande"), contrainte.idOperande);
        q.SetParamText(QStringLiteral("Operateur"), contrainte.operateur);
        q.SetParamText(QStringLiteral("Valeur"), contrainte.valeur);
        // The affected-row count is not checked here, so a constraint update that matches no row
        // writes nothing and the save goes on.
        executer(q);
    }
    // The early return for a missing category leaves before this commit.
    transaction.Commit();
    return id;
}

std::optional<TPoseSaisie> LirePose(TDMPose &dm, const QString &idPose)
{
    // The result of LirePoseCatalogue is returned unchanged.
    return LirePoseCatalogue(dm, idPose);
}

bool EnregistrerPose(TDMPose &dm, const QString &idPose, const TPoseSaisie &pose)
{
    // In a transaction: a write lock held elsewhere is waited for and asked about, as for every
    // write, and on PostgreSQL writers take their turn.
    TTransaction transaction(dm.Orvane);
    TRequete &q = dm.qryExec;
    if (!idPose.isEmpty()) {
        q.SetSQL(QStringLiteral(
            "UPDATE Pose SET Libelle = :Libelle , CodeExport = :CodeExport, Livraison = "
            ":Livraison, LivraisonCompliquee = :LivraisonCompliquee, Autorisation = "
            ":Autorisation, Manutention = :Manutention, Typetva = :TypeTva, CodeExportLivraison "
            "= :CodeExportLivraison, CodeExportLivraisonCompliquee = "
            ":CodeExportLivraisonCompliquee, CodeExportAutorisation = :CodeExportAutorisation, "
            "CodeExportManutention = :CodeExportManutention WHERE IdPose = :IdPose"));
        // IdPose is bound only for the UPDATE; an INSERT lets the database assign the key.
        q.SetParamIdentifiant(QStringLiteral("IdPose"), idPose);
    } else {
        q.SetSQL(QStringLiteral(
            "INSERT INTO Pose ( Libelle, CodeExport, Livraison, LivraisonCompliquee, "
            "Autorisation, Manutention, TypeTva, CodeExportLivraison, "
            "CodeExportLivraisonCompliquee, CodeExportAutorisation, CodeExportManutention) VALUES "
            "( :Libelle , :CodeExport, :Livraison, :LivraisonCompliquee, :Autorisation, "
            ":Manutention , :TypeTva, :CodeExportLivraison, :CodeExportLivraisonCompliquee, "
            ":CodeExportAutorisation, :CodeExportManutention)"));
    }
    q.SetParamText(QStringLiteral("Libelle"), pose.libelle);
    q.SetParamText(QStringLiteral("CodeExport"), pose.codeExport);
    q.SetParamFloat(QStringLiteral("Livraison"), pose.livraison);
    q.SetParamFloat(QStringLiteral("LivraisonCompliquee"), pose.livraisonCompliquee);
    q.SetParamFloat(QStringLiteral("Autorisation"), pose.autorisation);
    q.SetParamFloat(QStringLiteral("Manutention"), pose.manutention);
    q.SetParamInteger(QStringLiteral("TypeTva"), pose.typeTva);
    q.SetParamText(QStringLiteral("CodeExportLivraison"), pose.codeExportLivraison);
    q.SetParamText(QStringLiteral("CodeExportLivraisonCompliquee"),
                   pose.codeExportLivraisonCompliquee);
    q.SetParamText(QStringLiteral("CodeExportAutorisation"), pose.codeExportAutorisation);
    q.SetParamText(QStringLiteral("CodeExportManutention"), pose.codeExportManutention);
    // This is false when the UPDATE matched no row. The transaction is committed either way, since
    // zero affected rows means nothing was written.
    const bool ecrite = executer(q) > 0;
    transaction.Commit();
    return ecrite;
}

std::optional<TCategorieTypeSaisie> LireCategorieType(TDMPose &dm, const QString &idCategorieType)
{
    TRequete &q = dm.qrySelect;
    ouvrirParCle(q, QStringLiteral("SELECT Libelle, KestrovaLibelle, MotsClefs FROM CategorieType"),
                 QStringLiteral("IdCategorieType"), idCategorieType);
    std::optional<TCategorieTypeSaisie> resultat;
    // The fields are given in declaration order (libelle, kestrovaLibelle, motsClefs), so
    // reordering the struct would swap the stored values.
    if (q.RecordCount() == 1)
        resultat = TCategorieTypeSaisie{q.FieldAsString(QStringLiteral("Libelle")),
                                        q.FieldAsString(QStringLiteral("KestrovaLibelle")),
                                        q.FieldAsString(QStringLiteral("MotsClefs"))};
    q.Close();
    return resultat;
}

bool EnregistrerCategorieType(TDMPose &dm, const QString &idCategorieType,
                              const TCategorieTypeSaisie &type)
{
    // This follows the same update-or-insert pattern as EnregistrerPose, with the row count
    // deciding the result.
    TTransaction transaction(dm.Orvane);
    TRequete &q = dm.qryExec;
    if (!idCategorieType.isEmpty()) {
        q.SetSQL(QStringLiteral("UPDATE CategorieType SET Libelle = :Libelle , KestrovaLibelle = "
                                ":KestrovaLibelle , MotsClefs = :MotsClefs WHERE IdCategorieType "
                                "= :IdCategorieType"));
        q.SetParamIdentifiant(QStringLiteral("IdCategorieType"), idCategorieType);
    } else {
        q.SetSQL(QStringLiteral("INSERT INTO CategorieType ( Libelle, KestrovaLibelle, MotsClefs) "
                                "VALUES ( :Libelle, :KestrovaLibelle, :MotsClefs )"));
    }
    q.SetParamText(QStringLiteral("Libelle"), type.libelle);
    q.SetParamText(QStringLiteral("KestrovaLibelle"), type.kestrovaLibelle);
    q.SetParamText(QStringLiteral("MotsClefs"), type.motsClefs);
    const bool ecrit = executer(q) > 0;
    transaction.Commit();
    return ecrit;
}
