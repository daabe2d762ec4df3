#include "pricing/CalculsDevis.h"

#include "catalogue/TDMPose.h"
#include "model/TMenuiseries.h"
#include "model/TPoseMenuiserie.h"
#include "model/TQuincailleries.h"
#include "model/TTarif.h"
#include "model/TTva.h"
#include "platform/Erreurs.h"
#include "pricing/ContraintesCategorie.h"

#include <QHash>
#include <QVector>

#include <cmath>
#include <utility>

TTotauxDevis CalculerTotauxDevis(const TPoseLivraison &poseDevis, const TMenuiseries &menuiseries,
                                 const TQuincailleries &quincailleriesGlobales)
{
    TTotauxDevis t;
    t.livraisonHt = poseDevis.TotalLivraisonHt();
    t.livraisonTva = t.livraisonHt * TauxTvaLivraison * 0.01;
    t.livraisonTtc = t.livraisonHt + t.livraisonTva;

    t.menuiseriesAchatHt = menuiseries.TotalAchatHt();
    t.menuiseriesHt = menuiseries.TotalHt();
    t.menuiseriesTva = menuiseries.TotalTva();
    t.menuiseriesTtc = menuiseries.TotalTtc();
    t.menuiseriesQuincaillerieHt = menuiseries.TotalQuincaillerieHt();

    t.globalesAchatHt = quincailleriesGlobales.TotalAchatHt();
    t.globalesHt = quincailleriesGlobales.TotalHt();
    t.globalesTva = quincailleriesGlobales.TotalTva();
    t.globalesTtc = quincailleriesGlobales.TotalTtc();

    t.achatHt = t.menuiseriesAchatHt + t.globalesAchatHt;
    t.ht = t.livraisonHt + t.menuiseriesHt + t.globalesHt;
    t.tva = t.livraisonTva + t.menuiseriesTva + t.globalesTva;
    t.ttc = t.livraisonTtc + t.menuiseriesTtc + t.globalesTtc;
    return t;
}

QString TotalNonFini(const TPoseLivraison &poseDevis, const TMenuiseries &menuiseries,
                     const TQuincailleries &quincailleriesGlobales)
{
    TTotauxDevis t;
    try {
        t = CalculerTotauxDevis(poseDevis, menuiseries, quincailleriesGlobales);
    } catch (const EConvertError &) {
        return QString();
    }
    const std::pair<double, const char *> totaux[] = {
        {t.livraisonHt, "Total Livraison HT"},
        {t.menuiseriesHt, "Total Menuiserie(s) HT"},
        {t.menuiseriesQuincaillerieHt, "dont Quincailleries HT"},
        {t.globalesHt, "Total Quincaillerie(s) globale(s) HT"},
        {t.achatHt, "Total achat HT"},
        {t.ht, "Total vente HT"},
        {t.tva, "Total vente TVA"},
        {t.ttc, "Total vente TTC"}};
    for (const auto &[valeur, libelle] : totaux)
        if (!std::isfinite(valeur))
            return QString::fromUtf8(libelle);
    return QString();
}

namespace {
struct TarifPropose {
    QString idCategorie;
    QString idTarif;
    QString libelle;
    double prix = 0;
};

// The general tariffs of one host code for the installation type, in category then tariff
// order. Values are bound, so a host code or identifier holding an apostrophe is harmless.
QVector<TarifPropose> tarifsDuCode(TDMPose &dm, const QString &code, const QString &idPose)
{
    TRequete &q = dm.qrySelect;
    q.SetSQL(QStringLiteral(
        " SELECT DISTINCT t.IdCategorie as CategorieId, c.Libelle as CategorieLib, ct.Libelle as "
        "CategorieTypeLib, t.IdTarif as TarifId, t.Prix as TarifPrix"
        " FROM Categorie c, CategorieType ct, Tarif t "
        " WHERE c.IdCategorieType = ct.IdCategorieType "
        " AND c.IdCategorie = t.IdCategorie "
        " AND ct.KestrovaLibelle = :KestrovaLibelle "
        " AND t.IdPose = :IdPose "
        " AND t.IdPoseur = 0 "
        " ORDER BY t.IdCategorie ASC, t.IdTarif ASC"));
    q.SetParamText(QStringLiteral("KestrovaLibelle"), code);
    q.SetParamIdentifiant(QStringLiteral("IdPose"), idPose);
    q.Open();
    QVector<TarifPropose> tarifs;
    tarifs.reserve(q.RecordCount());
    for (; !q.Eof(); q.Next()) {
        TarifPropose t;
        t.idCategorie = q.FieldAsString(QStringLiteral("CategorieId"));
        t.idTarif = q.FieldAsString(QStringLiteral("TarifId"));
        const QString libelleCategorie = q.FieldAsString(QStringLiteral("CategorieLib"));
        const QString libelleType = q.FieldAsString(QStringLiteral("CategorieTypeLib"));
        t.libelle =
            libelleCategorie.isEmpty() ? libelleType : libelleType + u' ' + libelleCategorie;
        t.prix = q.FieldAsFloat(QStringLiteral("TarifPrix"));
        tarifs.append(t);
    }
    q.Close();
    q.ClearParams();
    return tarifs;
}
} // namespace

int PreRemplirTarifs(TDMPose &dm, const TPoseLivraison &poseDevis, TMenuiseries &menuiseries)
{
    if (menuiseries.NbTarifs() != 0)
        return 0;
    // Items of one host code share the catalogue rows, and categories their constraints: each
    // is read once.
    QHash<QString, QVector<TarifPropose>> tarifsParCode;
    QHash<QString, QVector<TContrainte>> contraintesParCategorie;
    int ajoutes = 0;
    for (TMenuiserie &menuiserie : menuiseries) {
        const TPropriete *code =
            menuiserie.proprietes().Chercher(QStringLiteral("KESTROVA_LIBELLE_CODE"));
        if (!code)
            continue;
        auto it = tarifsParCode.find(code->valeur());
        if (it == tarifsParCode.end())
            it = tarifsParCode.insert(code->valeur(),
                                      tarifsDuCode(dm, code->valeur(), poseDevis.id()));
        // A category's tariffs follow one another: its constraints are evaluated once per item.
        QString categoriePrecedente;
        bool autorisee = false;
        for (const TarifPropose &propose : *it) {
            if (categoriePrecedente.isNull() || propose.idCategorie != categoriePrecedente) {
                auto contraintes = contraintesParCategorie.find(propose.idCategorie);
                if (contraintes == contraintesParCategorie.end())
                    contraintes = contraintesParCategorie.insert(
                        propose.idCategorie, ContraintesDe(dm, propose.idCategorie));
                autorisee = ContraintesSatisfaites(*contraintes, menuiserie);
                categoriePrecedente = propose.idCategorie;
            }
            if (!autorisee)
                continue;
            TTarif &tarif = menuiserie.tarifs().Ajouter();
            tarif.setId(propose.idTarif);
            tarif.setLibelle(propose.libelle);
            tarif.setPrix(propose.prix);
            tarif.setQuincaillerie_incluse(true);
            tarif.setCode_export(poseDevis.code_export());
            ++ajoutes;
        }
    }
    return ajoutes;
}

void AppliquerPoseDevis(TPoseLivraison &poseDevis, TMenuiseries &menuiseries, const QString &idPose,
                        const std::optional<TPoseCatalogue> &pose, const TTva *tva)
{
    poseDevis.setId(idPose);
    poseDevis.setLivraison_prix(0);
    poseDevis.setLivraison_compliquee_choix(false);
    poseDevis.setLivraison_autorisation_choix(false);
    poseDevis.setLivraison_manutention_choix(false);
    if (pose) {
        poseDevis.setLibelle(pose->libelle);
        poseDevis.setCode_export(pose->codeExport);
        poseDevis.setLivraison_prix(pose->livraison);
        poseDevis.setLivraison_compliquee_prix(pose->livraisonCompliquee);
        poseDevis.setLivraison_autorisation_prix(pose->autorisation);
        poseDevis.setLivraison_manutention_prix(pose->manutention);
        poseDevis.setLivraison_code_export(pose->codeExportLivraison);
        poseDevis.setLivraison_compliquee_code_export(pose->codeExportLivraisonCompliquee);
        poseDevis.setLivraison_autorisation_code_export(pose->codeExportAutorisation);
        poseDevis.setLivraison_manutention_code_export(pose->codeExportManutention);
    }
    if (tva) {
        poseDevis.SetTva(*tva);
        menuiseries.AppliquerPose(poseDevis);
        menuiseries.AppliquerTva(poseDevis.tva());
        return;
    }
    // Without a rate for the type's VAT, items take the type and keep their own VAT.
    for (TMenuiserie &menuiserie : menuiseries) {
        menuiserie.pose().setId(poseDevis.id());
        menuiserie.pose().setLibelle(poseDevis.libelle());
        menuiserie.pose().setCode_export(poseDevis.code_export());
    }
}

QString MessageTvaAbsente(int typeTva)
{
    return QStringLiteral("Le taux de TVA de type %1 est absent de la configuration : la TVA n'a "
                          "pas été modifiée.")
        .arg(typeTva);
}

std::optional<double> PrixGeneral(TDMPose &dm, const TTarif &tarif)
{
    TRequete &q = dm.qrySelect;
    q.SetSQL(QStringLiteral("SELECT t1.Prix FROM Tarif t1, Tarif t2"
                            " where t2.Idtarif = :IdTarif"
                            " and t1.IdPose = t2.IdPose"
                            " and t1.IdCategorie = t2.IdCategorie "
                            " and t1.IdPoseur = 0"));
    q.SetParamIdentifiant(QStringLiteral("IdTarif"), tarif.id());
    return LirePremierPrix(q);
}

std::optional<double> LirePremierPrix(TRequete &requete)
{
    requete.Open();
    std::optional<double> prix;
    if (!requete.Eof())
        prix = requete.FieldAsFloat(QStringLiteral("Prix"));
    requete.Close();
    requete.ClearParams();
    return prix;
}

TCachePrixGeneral PrixGeneraux(TDMPose &dm, const QSet<QString> &idsTarifs)
{
    TCachePrixGeneral prix;
    QStringList ids;
    for (const QString &id : idsTarifs) {
        prix.insert(id, std::nullopt);
        ids << id;
    }
    constexpr int parRequete = 500;
    TRequete &q = dm.qrySelect;
    for (int debut = 0; debut < ids.size(); debut += parRequete) {
        const QStringList lot = ids.mid(debut, parRequete);
        QStringList parametres;
        for (int i = 0; i < lot.size(); ++i)
            parametres << QStringLiteral(":t") + QString::number(i);
        // As PrixGeneral, for each tariff; the first general tariff in key order wins.
        q.SetSQL(QStringLiteral("SELECT t2.IdTarif AS Id, t1.Prix FROM Tarif t1, Tarif t2"
                                " where t2.Idtarif IN (") +
                 parametres.join(QStringLiteral(", ")) +
                 QStringLiteral(") and t1.IdPose = t2.IdPose"
                                " and t1.IdCategorie = t2.IdCategorie "
                                " and t1.IdPoseur = 0 ORDER BY t2.IdTarif, t1.IdTarif"));
        for (int i = 0; i < lot.size(); ++i)
            q.SetParamIdentifiant(QStringLiteral("t") + QString::number(i), lot.at(i));
        q.Open();
        QSet<qint64> vus;
        for (; !q.Eof(); q.Next()) {
            const qint64 id = q.FieldAsInteger(QStringLiteral("Id"));
            if (vus.contains(id))
                continue;
            vus.insert(id);
            const double general = q.FieldAsFloat(QStringLiteral("Prix"));
            // Every spelling of this identifier asked for ("7", " 7") gets it.
            for (const QString &demande : lot) {
                bool entier = false;
                if (demande.trimmed().toLongLong(&entier) == id && entier)
                    prix[demande] = general;
            }
        }
        q.Close();
        q.ClearParams();
    }
    return prix;
}

bool TarifDifferentDuGeneral(TDMPose &dm, const TTarif &tarif, TCachePrixGeneral *cache)
{
    std::optional<double> general;
    if (cache) {
        auto it = cache->find(tarif.id());
        if (it == cache->end())
            it = cache->insert(tarif.id(), PrixGeneral(dm, tarif));
        general = *it;
    } else {
        general = PrixGeneral(dm, tarif);
    }
    return general && *general != tarif.prix();
}

bool MenuiserieDifferenteDuGeneral(TDMPose &dm, const TMenuiserie &menuiserie,
                                   TCachePrixGeneral *cache)
{
    for (const TTarif &tarif : menuiserie.tarifs())
        if (TarifDifferentDuGeneral(dm, tarif, cache))
            return true;
    return false;
}
