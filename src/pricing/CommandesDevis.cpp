#include "pricing/CommandesDevis.h"

#include "catalogue/TDMPose.h"
#include "model/TMenuiseries.h"
#include "model/TQuincailleries.h"
#include "model/TTarif.h"
#include "model/TTva.h"
#include "platform/Nombres.h"
#include "pricing/CalculsQuincaillerie.h"

std::optional<double> PrixPoseur(TDMPose &dm, const TTarif &tarif, const QString &idPoseur)
{
    TRequete &q = dm.qrySelect;
    q.SetSQL(QStringLiteral("SELECT t1.Prix FROM Tarif t1, Tarif t2"
                            " where t2.Idtarif = :IdTarif"
                            " and t1.IdPose = t2.IdPose "
                            " and t1.IdCategorie = t2.IdCategorie "
                            " and t1.IdPoseur = :IdPoseur"
                            " ORDER BY t1.Idtarif DESC"));
    q.SetParamIdentifiant(QStringLiteral("IdTarif"), tarif.id());
    q.SetParamIdentifiant(QStringLiteral("IdPoseur"), idPoseur);
    return LirePremierPrix(q);
}

TCachePrixPoseur PrixPoseurs(TDMPose &dm, const QSet<QPair<QString, QString>> &tarifsPoseurs)
{
    QHash<QString, QSet<QString>> tarifsParPoseur;
    for (const auto &demande : tarifsPoseurs)
        tarifsParPoseur[demande.second].insert(demande.first);
    // One pass for each installer, over all his lines; as PrixPoseur, his most recent tariff
    // wins.
    TCachePrixPoseur prix;
    for (auto poseur = tarifsParPoseur.cbegin(); poseur != tarifsParPoseur.cend(); ++poseur) {
        const TPrixParTarif siens = PrixDesTarifs(
            dm, poseur.value(),
            QStringLiteral("SELECT t2.IdTarif AS Id, t1.Prix FROM Tarif t1, Tarif t2"
                           " where t2.Idtarif IN (%1)"
                           " and t1.IdPose = t2.IdPose "
                           " and t1.IdCategorie = t2.IdCategorie "
                           " and t1.IdPoseur = :IdPoseur"
                           " ORDER BY t2.IdTarif, t1.Idtarif DESC"),
            [&](TRequete &q) { q.SetParamIdentifiant(QStringLiteral("IdPoseur"), poseur.key()); });
        for (auto it = siens.cbegin(); it != siens.cend(); ++it)
            prix.insert({it.key(), poseur.key()}, it.value());
    }
    return prix;
}

QString PoseurCommun(const TTarifs &tarifs)
{
    QString poseur;
    for (const TTarif &tarif : tarifs) {
        if (poseur.isEmpty())
            poseur = tarif.poseur_id();
        else if (tarif.poseur_id() != poseur)
            return QString();
    }
    return poseur;
}

TPoseurCatalogue LirePoseur(TDMPose &dm, const QString &idPoseur)
{
    TRequete &q = dm.qrySelect;
    q.SetSQL(QStringLiteral(
        "SELECT Nom, Siret, RGE FROM Poseur where IdPoseur = :IdPoseur ORDER BY Nom ASC"));
    q.SetParamIdentifiant(QStringLiteral("IdPoseur"), idPoseur);
    q.Open();
    TPoseurCatalogue poseur;
    if (q.RecordCount() == 1) {
        poseur.nom = q.FieldAsString(QStringLiteral("Nom"));
        poseur.siret = q.FieldAsString(QStringLiteral("Siret"));
        poseur.rge = q.FieldAsString(QStringLiteral("RGE"));
    }
    q.Close();
    q.ClearParams();
    return poseur;
}

void AffecterPoseur(TDMPose &dm, TTarif &tarif, const QString &idPoseur,
                    const TPoseurCatalogue &poseur)
{
    tarif.setPoseur_id(idPoseur);
    tarif.setPoseur_nom(poseur.nom);
    tarif.setPoseur_prix(PrixPoseur(dm, tarif, idPoseur).value_or(0));
    tarif.setPoseur_siret(poseur.siret);
    tarif.setPoseur_rge(poseur.rge);
}

namespace {
bool SansPoseur(const TTarif &tarif)
{
    return tarif.poseur_nom().isEmpty() && !tarif.libelle().isEmpty();
}
} // namespace

int NbTarifsSansPoseur(const TMenuiseries &menuiseries)
{
    int nombre = 0;
    for (const TMenuiserie &menuiserie : menuiseries)
        for (const TTarif &tarif : menuiserie.tarifs())
            nombre += SansPoseur(tarif) ? 1 : 0;
    return nombre;
}

void AffecterPoseurAuxTarifsSansPoseur(TDMPose &dm, TMenuiseries &menuiseries,
                                       const QString &idPoseur, const TPoseurCatalogue &poseur)
{
    for (TMenuiserie &menuiserie : menuiseries)
        for (TTarif &tarif : menuiserie.tarifs())
            if (SansPoseur(tarif))
                AffecterPoseur(dm, tarif, idPoseur, poseur);
}

TTarif &AjouterTarif(TDMPose &dm, TMenuiserie &menuiserie, const TPose &poseDevis,
                     const QString &idTarif, const QString &libelle, double prix)
{
    // Read before the line joins the list, so the scan sees only the existing lines.
    const QString poseur = PoseurCommun(menuiserie.tarifs());
    auto tarif = std::make_unique<TTarif>();
    tarif->setId(idTarif);
    tarif->setLibelle(libelle);
    tarif->setPrix(prix);
    tarif->setQuincaillerie_incluse(true);
    tarif->setCode_export(PoseDesTarifs(menuiserie, poseDevis).code_export());
    tarif->SetTva(TvaDesNouvellesLignes(menuiserie, poseDevis));
    // The new line is done by the installer the others share, named as they are, at his own
    // price for its category.
    if (!poseur.isEmpty())
        AffecterPoseur(dm, *tarif, poseur, LirePoseur(dm, poseur));
    return menuiserie.tarifs().Add(std::move(tarif));
}

TTarif &DupliquerTarif(TMenuiserie &menuiserie, const TPose &poseDevis, const TTarif &source)
{
    auto copie = std::make_unique<TTarif>();
    copie->setId(source.id());
    copie->setLibelle(source.libelle());
    copie->setPrix(source.prix());
    copie->setQuincaillerie_incluse(source.quincaillerie_incluse());
    copie->setPoseur_id(source.poseur_id());
    copie->setPoseur_nom(source.poseur_nom());
    copie->setPoseur_prix(source.poseur_prix());
    copie->setPoseur_siret(source.poseur_siret());
    copie->setPoseur_rge(source.poseur_rge());
    copie->setCode_export(source.code_export());
    copie->tva().Copier(
        source.tva().type_tva() >= 0 ? source.tva() : TvaDesNouvellesLignes(menuiserie, poseDevis));
    for (const TQuincaillerie &quincaillerie : source.quincailleries())
        copie->quincailleries().Ajouter().Copier(quincaillerie);
    return menuiserie.tarifs().Add(std::move(copie));
}

void ModifierTarif(const TMenuiserie &menuiserie, TTarif &tarif, const QString &idTarif,
                   const QString &libelle, double prix)
{
    tarif.setId(idTarif);
    tarif.setLibelle(libelle);
    tarif.setPrix(prix);
    tarif.setCode_export(menuiserie.pose().code_export());
}

void AppliquerPoseMenuiserie(TMenuiserie &menuiserie, const QString &idPose,
                             const std::optional<TPoseCatalogue> &pose, const TTva *tva)
{
    TPose &sienne = menuiserie.pose();
    sienne.setId(idPose);
    if (pose) {
        sienne.setLibelle(pose->libelle);
        sienne.setCode_export(pose->codeExport);
        if (!tva)
            return;
        sienne.SetTva(*tva);
    }
    menuiserie.AppliquerTva(sienne.tva());
}

namespace {
QSet<QString> articlesDe(const TQuincailleries &quincailleries)
{
    QSet<QString> articles;
    for (const TQuincaillerie &ligne : quincailleries)
        articles.insert(ligne.id());
    return articles;
}
} // namespace

QStringList ActualiserQuincailleries(TQuincailleries &quincailleries,
                                     const TValeursQuincailleries &catalogue,
                                     const TDimensionsCumulees &dimensions, const QString &ou)
{
    QStringList changees;
    for (TQuincaillerie &ligne : quincailleries) {
        const std::optional<TValeursCatalogue> valeurs = catalogue.value(ligne.id());
        if (!valeurs)
            continue;
        const double nbPieces = ligne.nb_pieces();
        const double nbPiecesML = ligne.nb_pieces_ml();
        ligne.setTarif_vente(valeurs->tarifVente);
        ligne.setTarif_achat(valeurs->tarifAchat);
        ligne.setNb_pieces(valeurs->nbPieces);
        ligne.setNb_pieces_ml(valeurs->nbPiecesML);
        if (ligne.nb_pieces() == nbPieces && ligne.nb_pieces_ml() == nbPiecesML)
            continue;
        const double avant = ligne.quantite();
        const QString article = QStringLiteral("« %1 »%2 : ").arg(ligne.libelle(), ou);
        if (const std::optional<TCotesComptees> &cotes = ligne.cotesComptees()) {
            ligne.CalculerQuantite(cotes->nbHauteurs, dimensions.totalHauteur, cotes->nbLargeurs,
                                   dimensions.totalLargeur);
            changees
                << article +
                       (ligne.quantite() == avant
                            ? QStringLiteral("quantité inchangée, %1").arg(FormatMontant(avant))
                            : QStringLiteral("quantité %1 devenue %2")
                                  .arg(FormatMontant(avant), FormatMontant(ligne.quantite())));
        } else {
            changees << article + QStringLiteral("quantité %1 gardée, à recalculer dans le détail "
                                                 "des quincailleries")
                                      .arg(FormatMontant(avant));
        }
    }
    return changees;
}

QStringList ActualiserPrix(TDMPose &dm, TMenuiseries &menuiseries,
                           TQuincailleries &quincailleriesGlobales)
{
    // What the catalogue holds for the whole quote is read first, in a few statements.
    QSet<QString> tarifs;
    QSet<QPair<QString, QString>> tarifsPoseurs;
    QSet<QString> articles = articlesDe(quincailleriesGlobales);
    for (const TMenuiserie &menuiserie : menuiseries) {
        for (const TTarif &tarif : menuiserie.tarifs()) {
            tarifs.insert(tarif.id());
            if (!tarif.poseur_id().isEmpty())
                tarifsPoseurs.insert({tarif.id(), tarif.poseur_id()});
            articles.unite(articlesDe(tarif.quincailleries()));
        }
    }
    const TPrixParTarif generaux = PrixGeneraux(dm, tarifs);
    const TCachePrixPoseur achats = PrixPoseurs(dm, tarifsPoseurs);
    const TValeursQuincailleries catalogue = ValeursCatalogueQuincailleries(dm, articles);

    QStringList changees;
    for (int i = 0; i < menuiseries.Count(); ++i) {
        TMenuiserie &menuiserie = menuiseries[i];
        // A line's hardware counts its item once: the item's totals count its quantity.
        const TDimensionsCumulees dimensions = CumulerDimensions({&menuiserie});
        const QString ou = QStringLiteral(" de la menuiserie %1").arg(menuiserie.Designation(i));
        for (TTarif &tarif : menuiserie.tarifs()) {
            if (const std::optional<double> general = generaux.value(tarif.id()))
                tarif.setPrix(*general);
            if (!tarif.poseur_id().isEmpty()) {
                if (const std::optional<double> achat =
                        achats.value({tarif.id(), tarif.poseur_id()}))
                    tarif.setPoseur_prix(*achat);
            }
            changees << ActualiserQuincailleries(tarif.quincailleries(), catalogue, dimensions, ou);
        }
    }
    changees << ActualiserQuincailleries(quincailleriesGlobales, catalogue,
                                         CumulerDimensions(MenuiseriesCotees(menuiseries)),
                                         QStringLiteral(" des quincailleries globales"));
    return changees;
}

QString MessageConditionnementsChanges(const QStringList &lignes)
{
    if (lignes.isEmpty())
        return QString();
    return QStringLiteral("Le conditionnement de ces articles a changé dans le catalogue :\n") +
           lignes.join(u'\n');
}
