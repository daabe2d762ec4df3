/*
 * Works out the quote's totals and the tariff lines of its items from the catalogue.
 * PreRemplirTarifs first gathers each installation type's host codes. It then reads their general
 * tariffs with one tarifsDesCodes per type, and their constraints once. Last, it adds the allowed
 * rows to each item. The batch lookups all go through ParcourirTarifs: it turns the text
 * identifiers into integer keys, runs ParcourirParLots on the shared dm.qrySelect and hands on the
 * first row of each key. PrixDesTarifs, PosesDesTarifs, TarifsDeLaPose and PrixGeneraux build
 * their maps on it. The Different… functions compare lines with the map PrixGeneraux gives.
 */
#include "pricing/CalculsDevis.h"

#include "catalogue/TDMPose.h"
#include "model/EchapperXml.h"
#include "model/TMenuiseries.h"
#include "model/TPoseMenuiserie.h"
#include "model/TQuincailleries.h"
#include "model/TTarif.h"
#include "model/TTva.h"
#include "pricing/ContraintesCategorie.h"

#include <QHash>
#include <QPair>
#include <QSet>
#include <QVector>

#include <cmath>
#include <utility>

TTotauxDevis CalculerTotauxDevis(const TPoseLivraison &poseDevis, const TMenuiseries &menuiseries,
                                 const TQuincailleries &quincailleriesGlobales)
{
    TTotauxDevis t;
    t.livraisonHt = poseDevis.TotalLivraisonHt();
    // Delivery VAT comes from the fixed rate, not the installation type's. For example, 100 HT
    // gives 100 × 20 × 0.01 = 20 of VAT and 120 TTC.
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

    // menuiseriesQuincaillerieHt is left out of every sum below; it is only listed by
    // TotalNonFini.
    t.achatHt = t.menuiseriesAchatHt + t.globalesAchatHt;
    t.ht = t.livraisonHt + t.menuiseriesHt + t.globalesHt;
    t.tva = t.livraisonTva + t.menuiseriesTva + t.globalesTva;
    t.ttc = t.livraisonTtc + t.menuiseriesTtc + t.globalesTtc;
    return t;
}

QString TotalNonFini(const TPoseLivraison &poseDevis, const TMenuiseries &menuiseries,
                     const TQuincailleries &quincailleriesGlobales)
{
    const TTotauxDevis t = CalculerTotauxDevis(poseDevis, menuiseries, quincailleriesGlobales);
    // The array's order decides which caption comes back when several totals are not finite. A NaN
    // delivery also makes ht and ttc NaN, but "Total Livraison HT" is returned because it comes
    // first.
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
// One catalogue row offered for a host code: its category (checked against the item's
// constraints), tariff identifier, label and price.
struct TarifPropose {
    qint64 idCategorie = 0;
    QString idTarif;
    QString libelle;
    double prix = 0;
};

// The general tariffs of the host codes for the installation type, by code, each code's in
// category then tariff order. One statement for many codes, led from the codes' few category
// types to their categories and to these categories' tariffs of the installation type, by the
// indexes of both. Values are bound, so a host code or identifier holding an apostrophe is
// harmless.
QHash<QString, QVector<TarifPropose>> tarifsDesCodes(TDMPose &dm, const QStringList &codes,
                                                     const QString &idPose)
{
    // The codes become bound values for the "IN (%1)" list that ParcourirParLots fills lot by lot.
    QVector<QVariant> valeurs;
    for (const QString &code : codes)
        valeurs.append(code);
    QHash<QString, QVector<TarifPropose>> tarifs;
    ParcourirParLots(
        dm.qrySelect,
        QStringLiteral(
            " SELECT DISTINCT ct.KestrovaLibelle as Code, t.IdCategorie as CategorieId, "
            "c.Libelle as CategorieLib, ct.Libelle as CategorieTypeLib, t.IdTarif as TarifId, "
            "t.Prix as TarifPrix"
            " FROM CategorieType ct CROSS JOIN Categorie c CROSS JOIN Tarif t "
            " WHERE ct.KestrovaLibelle IN (%1) "
            " AND c.IdCategorieType = ct.IdCategorieType "
            " AND t.IdPose = :IdPose "
            " AND t.IdCategorie = c.IdCategorie "
            " AND t.IdPoseur = 0 "
            " ORDER BY t.IdCategorie ASC, t.IdTarif ASC"),
        valeurs, [&](TRequete &q) { q.SetParamIdentifiant(QStringLiteral("IdPose"), idPose); },
        [&](const TRequete &q) {
            TarifPropose t;
            t.idCategorie = q.FieldAsInteger(QStringLiteral("CategorieId"));
            t.idTarif = q.FieldAsString(QStringLiteral("TarifId"));
            const QString libelleCategorie = q.FieldAsString(QStringLiteral("CategorieLib"));
            const QString libelleType = q.FieldAsString(QStringLiteral("CategorieTypeLib"));
            // The category type's label leads, followed by the category's when there is one: type
            // "Fenêtre" and category "PVC" give "Fenêtre PVC".
            t.libelle =
                libelleCategorie.isEmpty() ? libelleType : libelleType + u' ' + libelleCategorie;
            t.prix = q.FieldAsFloat(QStringLiteral("TarifPrix"));
            // Rows are grouped under the code they matched, so one statement serves every code of
            // the type.
            tarifs[q.FieldAsString(QStringLiteral("Code"))].append(t);
        });
    return tarifs;
}
} // namespace

const TPose &PoseDesTarifs(const TMenuiserie &menuiserie, const TPose &poseDevis)
{
    // An item with an empty installation-type id has none of its own and follows the quote.
    return menuiserie.pose().id().isEmpty() ? poseDevis : menuiserie.pose();
}

const TTva &TvaDesNouvellesLignes(const TMenuiserie &menuiserie, const TPose &poseDevis)
{
    // A type below 0 means no VAT rate, so the quote's rate is used; it may be -1 too.
    return menuiserie.pose().tva().type_tva() >= 0 ? menuiserie.pose().tva() : poseDevis.tva();
}

int PreRemplirTarifs(TDMPose &dm, const TPoseLivraison &poseDevis, TMenuiseries &menuiseries)
{
    // Any existing line stops the whole proposal, so calling this again never adds the same lines
    // twice.
    if (menuiseries.NbTarifs() != 0)
        return 0;
    // The catalogue rows of every host code of the quote, by installation type, and their
    // categories' constraints, are read at once; items of one code and one type share them.
    QHash<QString, QStringList> codesParPose;
    // Pairs already seen keep one query entry per type and code. Items (A, X), (B, X) and (A, X)
    // give codesParPose {A: [X], B: [X]} and codes [X] for the constraints.
    QSet<QPair<QString, QString>> posesEtCodesVus;
    QSet<QString> codesVus;
    QStringList codes;
    for (const TMenuiserie &menuiserie : menuiseries) {
        const TPropriete *code =
            menuiserie.proprietes().Chercher(QStringLiteral("KESTROVA_LIBELLE_CODE"));
        const QString &idPose = PoseDesTarifs(menuiserie, poseDevis).id();
        // Items without a host code, or without an installation type of their own or from the
        // quote, are left out here and again at the adding step.
        if (!code || idPose.isEmpty() || posesEtCodesVus.contains({idPose, code->valeur()}))
            continue;
        posesEtCodesVus.insert({idPose, code->valeur()});
        codesParPose[idPose] << code->valeur();
        if (!codesVus.contains(code->valeur())) {
            codesVus.insert(code->valeur());
            codes << code->valeur();
        }
    }
    // No code at all means nothing to query and nothing added.
    if (codes.isEmpty())
        return 0;
    QHash<QString, QHash<QString, QVector<TarifPropose>>> tarifsParPose;
    // One tarifsDesCodes statement per installation type, since IdPose is a single bound
    // parameter.
    for (auto it = codesParPose.cbegin(); it != codesParPose.cend(); ++it)
        tarifsParPose.insert(it.key(), tarifsDesCodes(dm, it.value(), it.key()));
    const TContraintesParCategorie contraintes = ContraintesDesCodes(dm, codes);
    int ajoutes = 0;
    for (TMenuiserie &menuiserie : menuiseries) {
        const TPropriete *code =
            menuiserie.proprietes().Chercher(QStringLiteral("KESTROVA_LIBELLE_CODE"));
        const TPose &pose = PoseDesTarifs(menuiserie, poseDevis);
        if (!code || pose.id().isEmpty())
            continue;
        // The authorisations are built per item, because the same categories may be allowed for
        // one item and not for another with the same code.
        TAutorisations autorisations(contraintes, menuiserie);
        // value() of a missing type or code gives an empty list, so such an item gets no line.
        for (const TarifPropose &propose : tarifsParPose.value(pose.id()).value(code->valeur())) {
            if (!autorisations.CategorieAutorisee(propose.idCategorie))
                continue;
            TTarif &tarif = menuiserie.tarifs().Ajouter();
            tarif.setId(propose.idTarif);
            tarif.setLibelle(propose.libelle);
            tarif.setPrix(propose.prix);
            tarif.setQuincaillerie_incluse(true);
            tarif.setCode_export(pose.code_export());
            tarif.SetTva(TvaDesNouvellesLignes(menuiserie, poseDevis));
            ++ajoutes;
        }
    }
    return ajoutes;
}

int CompleterTvaDesTarifs(const TPoseLivraison &poseDevis, TMenuiseries &menuiseries)
{
    int completes = 0;
    for (TMenuiserie &menuiserie : menuiseries) {
        const TTva &tva = TvaDesNouvellesLignes(menuiserie, poseDevis);
        // When neither the item's type nor the quote has a rate, the item's lines stay without one
        // and are reported by TarifsSansTva.
        if (tva.type_tva() < 0)
            continue;
        for (TTarif &tarif : menuiserie.tarifs()) {
            // Lines that already carry a rate keep it; only type < 0 is filled.
            if (tarif.tva().type_tva() >= 0)
                continue;
            tarif.SetTva(tva);
            ++completes;
        }
    }
    return completes;
}

QStringList TarifsSansTva(const TMenuiseries &menuiseries)
{
    QStringList sansTva;
    for (int i = 0; i < menuiseries.Count(); ++i)
        for (const TTarif &tarif : menuiseries[i].tarifs())
            if (tarif.tva().type_tva() < 0)
                sansTva << QStringLiteral("La ligne « %1 » de la menuiserie %2 n'a pas de taux de "
                                          "TVA.")
                               .arg(tarif.libelle(), menuiseries[i].Designation(i));
    return sansTva;
}

QString MessageLectureIncomplete(const QString &erreur)
{
    return QStringLiteral("Le fichier d'échange n'a pas pu être lu entièrement :\n%1\nLe devis est "
                          "affiché en lecture seule : il ne peut pas être validé, et le fichier "
                          "d'échange est laissé tel quel.")
        .arg(erreur);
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
    // t2 is the line's own tariff; t1 ranges over the general tariffs (IdPoseur 0) with the same
    // installation type and category.
    q.SetSQL(QStringLiteral("SELECT t1.Prix FROM Tarif t1, Tarif t2"
                            " where t2.Idtarif = :IdTarif"
                            " and t1.IdPose = t2.IdPose"
                            " and t1.IdCategorie = t2.IdCategorie "
                            " and t1.IdPoseur = 0"));
    // The identifier is bound, not pasted into the SQL text.
    q.SetParamIdentifiant(QStringLiteral("IdTarif"), tarif.id());
    return LirePremierPrix(q);
}

std::optional<double> LirePremierPrix(TRequete &requete)
{
    requete.Open();
    std::optional<double> prix;
    if (!requete.Eof())
        prix = requete.FieldAsFloat(QStringLiteral("Prix"));
    // Closing and clearing the parameters leaves the shared query ready for the next statement.
    requete.Close();
    requete.ClearParams();
    return prix;
}

void ParcourirTarifs(TDMPose &dm, const QSet<QString> &idsTarifs, const QString &sql,
                     const std::function<void(TRequete &)> &autresParametres,
                     const std::function<void(const QStringList &, const TRequete &)> &lire)
{
    // Each identifier asked for, by the key it stands for; one that cannot be a key finds none.
    QHash<qint64, QStringList> cles;
    // Spellings of one key are grouped: {"7", " 7", "x"} gives {7: ["7", " 7"]}, and "x" finds
    // nothing because it is not an integer.
    for (const QString &id : idsTarifs) {
        bool entier = false;
        const qint64 cle = id.trimmed().toLongLong(&entier);
        if (entier)
            cles[cle].append(id);
    }
    // Each key is bound once, however many spellings ask for it.
    QVector<QVariant> valeurs;
    valeurs.reserve(cles.size());
    for (auto it = cles.cbegin(); it != cles.cend(); ++it)
        valeurs.append(it.key());
    // Only the first row of each key is handed on, so the SQL's ORDER BY picks the row that wins.
    // Later rows of that key are ignored, even across lots.
    QSet<qint64> trouves;
    ParcourirParLots(dm.qrySelect, sql, valeurs, autresParametres, [&](const TRequete &q) {
        const qint64 id = q.FieldAsInteger(QStringLiteral("Id"));
        if (trouves.contains(id))
            return;
        trouves.insert(id);
        lire(cles.value(id), q);
    });
}

TPrixParTarif PrixDesTarifs(TDMPose &dm, const QSet<QString> &idsTarifs, const QString &sql,
                            const std::function<void(TRequete &)> &autresParametres)
{
    TPrixParTarif prix;
    // Every identifier is entered first as none, so ones that cannot be parsed or are not found
    // still appear in the result.
    for (const QString &id : idsTarifs)
        prix.insert(id, std::nullopt);
    ParcourirTarifs(dm, idsTarifs, sql, autresParametres,
                    [&](const QStringList &demandes, const TRequete &q) {
                        const double trouve = q.FieldAsFloat(QStringLiteral("Prix"));
                        // Every spelling of the tariff gets the same price.
                        for (const QString &demande : demandes)
                            prix[demande] = trouve;
                    });
    return prix;
}

QHash<QString, QString> PosesDesTarifs(TDMPose &dm, const QSet<QString> &idsTarifs)
{
    QHash<QString, QString> poses;
    // Unlike the price maps, only the tariffs found get an entry here; a lookup of any other gives
    // an empty string.
    ParcourirTarifs(dm, idsTarifs,
                    QStringLiteral("SELECT IdTarif AS Id, IdPose FROM Tarif WHERE IdTarif IN (%1)"),
                    nullptr, [&](const QStringList &demandes, const TRequete &q) {
                        const QString pose = q.FieldAsString(QStringLiteral("IdPose"));
                        for (const QString &demande : demandes)
                            poses.insert(demande, pose);
                    });
    return poses;
}

TTarifsEquivalents TarifsDeLaPose(TDMPose &dm, const QSet<QString> &idsTarifs,
                                  const QString &idPose)
{
    TTarifsEquivalents equivalents;
    // Filled with none first, so every identifier asked for is in the result even when its
    // category has no general tariff under idPose.
    for (const QString &id : idsTarifs)
        equivalents.insert(id, std::nullopt);
    // As the tariff choice lists them, the first general tariff of the category in key order.
    ParcourirTarifs(
        dm, idsTarifs,
        QStringLiteral("SELECT t2.IdTarif AS Id, t1.IdTarif AS Equivalent, t1.Prix"
                       " FROM Tarif t1, Tarif t2 WHERE t2.IdTarif IN (%1)"
                       " AND t1.IdCategorie = t2.IdCategorie AND t1.IdPose = :IdPose"
                       " AND t1.IdPoseur = 0 ORDER BY t2.IdTarif, t1.IdTarif"),
        [&](TRequete &q) { q.SetParamIdentifiant(QStringLiteral("IdPose"), idPose); },
        [&](const QStringList &demandes, const TRequete &q) {
            // Ordered by t2 then t1, the first row of each asked tariff is its category's lowest
            // general tariff key under idPose.
            const TTarifEquivalent equivalent{q.FieldAsString(QStringLiteral("Equivalent")),
                                              q.FieldAsFloat(QStringLiteral("Prix"))};
            for (const QString &demande : demandes)
                equivalents[demande] = equivalent;
        });
    return equivalents;
}

TPrixParTarif PrixGeneraux(TDMPose &dm, const QSet<QString> &idsTarifs)
{
    // As PrixGeneral, for each tariff; the first general tariff in key order wins.
    return PrixDesTarifs(dm, idsTarifs,
                         QStringLiteral("SELECT t2.IdTarif AS Id, t1.Prix FROM Tarif t1, Tarif t2"
                                        " where t2.Idtarif IN (%1) and t1.IdPose = t2.IdPose"
                                        " and t1.IdCategorie = t2.IdCategorie "
                                        " and t1.IdPoseur = 0 ORDER BY t2.IdTarif, t1.IdTarif"),
                         nullptr);
}

bool TarifDifferentDuGeneral(const TTarif &tarif, const TPrixParTarif &generaux)
{
    // The general price as a line holds it, with the exchange file's two decimals.
    const std::optional<double> general = generaux.value(tarif.id());
    // A tariff missing from generaux, or one with no general price, is never marked as different.
    return general && MontantEcrit(*general) != tarif.prix();
}

bool MenuiserieDifferenteDuGeneral(const TMenuiserie &menuiserie, const TPrixParTarif &generaux)
{
    for (const TTarif &tarif : menuiserie.tarifs())
        if (TarifDifferentDuGeneral(tarif, generaux))
            return true;
    return false;
}

QVector<bool> TarifsDifferentsDuGeneral(const TMenuiserie &menuiserie,
                                        const TPrixParTarif &generaux)
{
    QVector<bool> rouges;
    // One flag per line, in the item's order, so a flag's index matches its line's index.
    rouges.reserve(menuiserie.tarifs().Count());
    for (const TTarif &tarif : menuiserie.tarifs())
        rouges.append(TarifDifferentDuGeneral(tarif, generaux));
    return rouges;
}

QVector<bool> MenuiseriesDifferentesDuGeneral(const TMenuiseries &menuiseries,
                                              const TPrixParTarif &generaux)
{
    QVector<bool> rouges;
    // One flag per item, set when any of its lines differs, in the quote's order.
    rouges.reserve(menuiseries.Count());
    for (const TMenuiserie &menuiserie : menuiseries)
        rouges.append(MenuiserieDifferenteDuGeneral(menuiserie, generaux));
    return rouges;
}
