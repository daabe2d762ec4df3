/*
 * Reads one Pose row, by its key, into a TPoseCatalogue through the data module's shared select
 * query.
 */
#include "catalogue/PoseCatalogue.h"

#include "catalogue/TDMPose.h"

std::optional<TPoseCatalogue> LirePoseCatalogue(TDMPose &dm, const QString &idPose)
{
    TRequete &q = dm.qrySelect;
    q.SetSQL(QStringLiteral(
        "SELECT IdPose, Libelle, Livraison, LivraisonCompliquee, Autorisation, Manutention, "
        "TypeTva, CodeExport, CodeExportLivraison, CodeExportLivraisonCompliquee, "
        "CodeExportAutorisation, CodeExportManutention FROM Pose where IdPose = :IdPose ORDER BY "
        "Libelle ASC"));
    // The key is bound as a parameter rather than pasted into the text.
    q.SetParamIdentifiant(QStringLiteral("IdPose"), idPose);
    q.Open();
    std::optional<TPoseCatalogue> pose;
    // No row and several rows both leave the result empty.
    if (q.RecordCount() == 1) {
        pose.emplace();
        pose->libelle = q.FieldAsString(QStringLiteral("Libelle"));
        pose->codeExport = q.FieldAsString(QStringLiteral("CodeExport"));
        pose->livraison = q.FieldAsFloat(QStringLiteral("Livraison"));
        pose->livraisonCompliquee = q.FieldAsFloat(QStringLiteral("LivraisonCompliquee"));
        pose->autorisation = q.FieldAsFloat(QStringLiteral("Autorisation"));
        pose->manutention = q.FieldAsFloat(QStringLiteral("Manutention"));
        pose->codeExportLivraison = q.FieldAsString(QStringLiteral("CodeExportLivraison"));
        pose->codeExportLivraisonCompliquee =
            q.FieldAsString(QStringLiteral("CodeExportLivraisonCompliquee"));
        pose->codeExportAutorisation = q.FieldAsString(QStringLiteral("CodeExportAutorisation"));
        pose->codeExportManutention = q.FieldAsString(QStringLiteral("CodeExportManutention"));
        // TypeTva is read as a 64-bit integer and narrowed to int.
        pose->typeTva = int(q.FieldAsInteger(QStringLiteral("TypeTva")));
    }
    // Closing and clearing the parameters leaves qrySelect free for its next user, without a stale
    // :IdPose binding.
    q.Close();
    q.ClearParams();
    return pose;
}
