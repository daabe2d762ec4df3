/*
 * Handles the installation side of a quote: installer prices and assignment to tariff lines,
 * adding, copying and editing tariff lines, changing the installation type of the quote or of one
 * item along with its delivery options and VAT, and refreshing prices. Most changes run in two
 * stages. PreparerPoseDevis and PreparerPoseMenuiserie read everything from the catalogue into a
 * TChangementPose and produce the questions to ask. The caller can then adjust the choices stored
 * there. AppliquerPoseDevis and AppliquerPoseMenuiserie apply the change without a TDMPose, so
 * they run no catalogue query. The installer assignment follows the same path through
 * TarifsSansPoseur, QuestionAffecterPoseur and AffecterPoseurAuxTarifsSansPoseur, and every read
 * goes through dm.qrySelect.
 */
#include "pricing/CommandesDevis.h"

#include "catalogue/TDMPose.h"
#include "model/EchapperXml.h"
#include "model/TMenuiseries.h"
#include "model/TPoseMenuiserie.h"
#include "model/TQuincailleries.h"
#include "model/TTarif.h"
#include "model/TTva.h"
#include "platform/Nombres.h"
#include "pricing/ActualisationTarifs.h"
#include "pricing/CalculsQuincaillerie.h"

// Finds the installer's price for the same installation type and category as the given tariff;
// rows come highest Idtarif first, so the price read first belongs to the installer's latest
// tariff row.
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
    // Groups the requested tariffs by installer, so each installer costs one statement covering
    // all his tariffs instead of one statement per pair.
    QHash<QString, QSet<QString>> tarifsParPoseur;
    for (const auto &demande : tarifsPoseurs)
        tarifsParPoseur[demande.second].insert(demande.first);
    // One pass for each installer, over all his lines; as PrixPoseur, his most recent tariff
    // wins.
    TCachePrixPoseur prix;
    for (auto poseur = tarifsParPoseur.cbegin(); poseur != tarifsParPoseur.cend(); ++poseur) {
        // The second sort key puts each tariff's candidate rows newest first, matching the order
        // PrixPoseur uses.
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

// Returns the installer named on the lines when there is exactly one, otherwise empty. An empty
// list gives empty. A line with no installer that comes before the first named one is passed over,
// while one that comes after it makes the result empty.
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
    // Only a single matching row fills the fields; no row, or several, returns a TPoseCatalogue
    // with empty name, SIRET and RGE.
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
    // When the installer has no price for this tariff's type and category, the price paid is 0.
    tarif.setPoseur_prix(PrixPoseur(dm, tarif, idPoseur).value_or(0));
    tarif.setPoseur_siret(poseur.siret);
    tarif.setPoseur_rge(poseur.rge);
}

void TInfosTarifs::Fusionner(const TInfosTarifs &autres)
{
    generaux.insert(autres.generaux);
    poses.insert(autres.poses);
    prixPoseurs.insert(autres.prixPoseurs);
}

TInfosTarifs LireInfosTarifs(TDMPose &dm, const QVector<const TTarif *> &tarifs)
{
    // A tariff used by several lines or items is requested only once.
    QSet<QString> ids;
    QSet<QPair<QString, QString>> tarifsPoseurs;
    for (const TTarif *tarif : tarifs) {
        ids.insert(tarif->id());
        if (!tarif->poseur_id().isEmpty())
            tarifsPoseurs.insert({tarif->id(), tarif->poseur_id()});
    }
    TInfosTarifs infos;
    // Each id starts with no general price, so a tariff that has no general tariff, or no row at
    // all, stays none.
    for (const QString &id : ids)
        infos.generaux.insert(id, std::nullopt);
    // Each tariff with its type, and the general tariff of its type and category when there is
    // one (as PrixGeneral, the first in key order), in one statement.
    ParcourirTarifs(dm, ids,
                    QStringLiteral("SELECT t2.IdTarif AS Id, t2.IdPose AS IdPose, t1.Prix AS Prix"
                                   " FROM Tarif t2 LEFT JOIN Tarif t1 ON t1.IdPose = t2.IdPose"
                                   " AND t1.IdCategorie = t2.IdCategorie AND t1.IdPoseur = 0"
                                   " WHERE t2.IdTarif IN (%1) ORDER BY t2.IdTarif, t1.IdTarif"),
                    nullptr, [&](const QStringList &demandes, const TRequete &q) {
                        const QString pose = q.FieldAsString(QStringLiteral("IdPose"));
                        // A null Prix means no general tariff matched, so the value is none rather
                        // than 0.
                        const std::optional<double> general =
                            q.FieldIsNull(QStringLiteral("Prix"))
                                ? std::nullopt
                                : std::optional<double>(q.FieldAsFloat(QStringLiteral("Prix")));
                        for (const QString &demande : demandes) {
                            infos.poses.insert(demande, pose);
                            infos.generaux[demande] = general;
                        }
                    });
    infos.prixPoseurs = PrixPoseurs(dm, tarifsPoseurs);
    return infos;
}

TInfosTarifs LireInfosTarifs(TDMPose &dm, const TMenuiseries &menuiseries)
{
    QVector<const TTarif *> tarifs;
    for (const TMenuiserie &menuiserie : menuiseries)
        for (const TTarif &tarif : menuiserie.tarifs())
            tarifs << &tarif;
    return LireInfosTarifs(dm, tarifs);
}

TInfosTarifs LireInfosTarifs(TDMPose &dm, const TMenuiserie &menuiserie)
{
    QVector<const TTarif *> tarifs;
    for (const TTarif &tarif : menuiserie.tarifs())
        tarifs << &tarif;
    return LireInfosTarifs(dm, tarifs);
}

namespace {
// A line counts as having no installer when it carries no installer name but does have a label;
// lines with an empty label are left out.
bool SansPoseur(const TTarif &tarif)
{
    return tarif.poseur_nom().isEmpty() && !tarif.libelle().isEmpty();
}
} // namespace

TTarifsSansPoseur TarifsSansPoseur(TDMPose &dm, TMenuiseries &menuiseries, const QString &idPoseur)
{
    TTarifsSansPoseur sansPoseur;
    QSet<QPair<QString, QString>> demandes;
    for (TMenuiserie &menuiserie : menuiseries)
        for (TTarif &tarif : menuiserie.tarifs())
            if (SansPoseur(tarif)) {
                sansPoseur.lignes << &tarif;
                // Every pair uses the same installer, so a single pass of PrixPoseurs prices all
                // the collected lines.
                demandes.insert({tarif.id(), idPoseur});
            }
    sansPoseur.prix = PrixPoseurs(dm, demandes);
    // Counts the lines that have no price for this installer; the question asked before assigning
    // reports this count.
    for (const TTarif *tarif : sansPoseur.lignes)
        if (!sansPoseur.prix.value({tarif->id(), idPoseur}))
            ++sansPoseur.sansTarif;
    return sansPoseur;
}

QString QuestionSupprimerLignes(int nombre)
{
    return nombre == 1 ? QStringLiteral("Supprimer la ligne de la menuiserie ?")
                       : QStringLiteral("Supprimer les %1 lignes de la menuiserie ?").arg(nombre);
}

QString QuestionAffecterPoseur(const TTarifsSansPoseur &lignes)
{
    // For example, n = 3 with sansTarif = 1 gives the plural question followed by the sentence
    // "L'un d'eux…"; n = 1 with sansTarif = 1 gives the singular sentence.
    const int n = int(lignes.lignes.size());
    QString question =
        n == 1 ? QStringLiteral("Voulez-vous affecter le poseur au tarif de pose du devis qui n'en "
                                "a pas ?")
               : QStringLiteral("Voulez-vous affecter le poseur aux %1 tarifs de pose du devis qui "
                                "n'en ont pas ?")
                     .arg(n);
    if (lignes.sansTarif == 0)
        return question;
    if (n == 1)
        return question + QStringLiteral("\nIl n'a pas de tarif pour ce poseur : son prix d'achat "
                                         "restera à 0,00.");
    if (lignes.sansTarif == 1)
        return question + QStringLiteral("\nL'un d'eux n'a pas de tarif pour ce poseur : son prix "
                                         "d'achat restera à 0,00.");
    return question + QStringLiteral("\n%1 d'entre eux n'ont pas de tarif pour ce poseur : leur "
                                     "prix d'achat restera à 0,00.")
                          .arg(lignes.sansTarif);
}

void AffecterPoseurAuxTarifsSansPoseur(const TTarifsSansPoseur &lignes, const QString &idPoseur,
                                       const TPoseurCatalogue &poseur)
{
    for (TTarif *tarif : lignes.lignes) {
        tarif->setPoseur_id(idPoseur);
        tarif->setPoseur_nom(poseur.nom);
        // A line with no price for this installer gets 0, which is the 0,00 announced by
        // QuestionAffecterPoseur.
        tarif->setPoseur_prix(lignes.prix.value({tarif->id(), idPoseur}).value_or(0));
        tarif->setPoseur_siret(poseur.siret);
        tarif->setPoseur_rge(poseur.rge);
    }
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
    // The export code comes from the installation type that applies to this item's lines, as
    // PoseDesTarifs returns it.
    tarif->setCode_export(PoseDesTarifs(menuiserie, poseDevis).code_export());
    // The new line starts with the VAT that new lines of this item receive.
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
    // A negative VAT type means the source line has no VAT of its own, so the copy takes the rate
    // new lines of this item receive.
    copie->tva().Copier(
        source.tva().type_tva() >= 0 ? source.tva() : TvaDesNouvellesLignes(menuiserie, poseDevis));
    // Each hardware line is copied into a new element of the copy, so editing the copy does not
    // change the source line.
    for (const TQuincaillerie &quincaillerie : source.quincailleries())
        copie->quincailleries().Ajouter().Copier(quincaillerie);
    return menuiserie.tarifs().Add(std::move(copie));
}

void ModifierTarif(TDMPose &dm, const TMenuiserie &menuiserie, const TPose &poseDevis,
                   TTarif &tarif, const QString &idTarif, const QString &libelle, double prix)
{
    tarif.setId(idTarif);
    tarif.setLibelle(libelle);
    tarif.setPrix(prix);
    // The export code is read again because the line may now be under a different installation
    // type.
    tarif.setCode_export(PoseDesTarifs(menuiserie, poseDevis).code_export());
    // The installer is paid his price for the new category, not the former one's.
    if (!tarif.poseur_id().isEmpty())
        tarif.setPoseur_prix(PrixPoseur(dm, tarif, tarif.poseur_id()).value_or(0));
}

TReprisePose LireReprisePose(TDMPose &dm, const QVector<const TMenuiserie *> &menuiseries,
                             const QString &idPose)
{
    // Gathers every tariff of the given items once, so their equivalents under idPose are read
    // together.
    QSet<QString> tarifs;
    for (const TMenuiserie *menuiserie : menuiseries)
        for (const TTarif &tarif : menuiserie->tarifs())
            tarifs.insert(tarif.id());
    TReprisePose reprise;
    reprise.equivalents = TarifsDeLaPose(dm, tarifs, idPose);
    QSet<QPair<QString, QString>> tarifsPoseurs;
    // Only lines that have an equivalent under the new type and an installer need a price; that
    // price is asked for under the equivalent's tariff id, which is the id the line will take.
    for (const TMenuiserie *menuiserie : menuiseries)
        for (const TTarif &tarif : menuiserie->tarifs())
            if (const std::optional<TTarifEquivalent> equivalent =
                    reprise.equivalents.value(tarif.id());
                equivalent && !tarif.poseur_id().isEmpty())
                tarifsPoseurs.insert({equivalent->idTarif, tarif.poseur_id()});
    reprise.prixPoseurs = PrixPoseurs(dm, tarifsPoseurs);
    return reprise;
}

namespace {
// One delivery option of the quote: its label, how to read and write its price on the quote, and
// its price field in the catalogue row.
struct TOptionLivraison {
    const char *libelle;
    double (TPoseLivraison::*prix)() const;
    void (TPoseLivraison::*setPrix)(double);
    double TPoseCatalogue::*catalogue;
};

// The index of each entry is also used for livraisonsGardees and for the choice flags in
// LivraisonsSaisies, so the order of this table must follow theirs.
const TOptionLivraison optionsLivraison[4] = {
    {"Livraison", &TPoseLivraison::livraison_prix, &TPoseLivraison::setLivraison_prix,
     &TPoseCatalogue::livraison},
    {"Livraison compliquée", &TPoseLivraison::livraison_compliquee_prix,
     &TPoseLivraison::setLivraison_compliquee_prix, &TPoseCatalogue::livraisonCompliquee},
    {"Autorisation de voirie", &TPoseLivraison::livraison_autorisation_prix,
     &TPoseLivraison::setLivraison_autorisation_prix, &TPoseCatalogue::autorisation},
    {"Manutention", &TPoseLivraison::livraison_manutention_prix,
     &TPoseLivraison::setLivraison_manutention_prix, &TPoseCatalogue::manutention}};

// With 1 it returns un; any other count returns plusieurs with its %1 replaced by the number.
QString pluriel(int nombre, const QString &un, const QString &plusieurs)
{
    return nombre == 1 ? un : plusieurs.arg(nombre);
}
} // namespace

QStringList LivraisonsSaisies(const TPoseLivraison &poseDevis,
                              const std::optional<TPoseCatalogue> &ancienne,
                              const std::optional<TPoseCatalogue> &nouvelle,
                              TChoixChangementPose &choix)
{
    QStringList saisies;
    // Without both the old and the new catalogue rows there is nothing to compare, so no price
    // counts as typed by hand.
    if (!ancienne || !nouvelle)
        return saisies;
    for (int i = 0; i < 4; ++i) {
        const TOptionLivraison &option = optionsLivraison[i];
        const double prix = (poseDevis.*option.prix)();
        // Each choice flag is picked by index and must match the option at the same position in
        // optionsLivraison.
        const bool choisie = i == 0   ? poseDevis.livraison_choix()
                             : i == 1 ? poseDevis.livraison_compliquee_choix()
                             : i == 2 ? poseDevis.livraison_autorisation_choix()
                                      : poseDevis.livraison_manutention_choix();
        // The catalogue's prices as the quote holds them.
        if ((prix == 0 && !choisie) || prix == MontantEcrit((*ancienne).*option.catalogue) ||
            prix == MontantEcrit((*nouvelle).*option.catalogue))
            continue;
        // Marks the option as kept, so that AppliquerPoseDevis keeps its old price instead of
        // taking the catalogue's.
        choix.livraisonsGardees[i] = true;
        saisies << QStringLiteral("%1 : %2").arg(QString::fromUtf8(option.libelle),
                                                 FormatMontant(prix));
    }
    return saisies;
}

QString QuestionLivraisonsSaisies(const QStringList &saisies, const QString &libellePose)
{
    const QString liste = saisies.join(QStringLiteral(", "));
    if (saisies.size() == 1)
        return QStringLiteral("Ce prix de livraison a été saisi (%1). Le remplacer par celui de la "
                              "pose « %2 » ?")
            .arg(liste, libellePose);
    return QStringLiteral("Ces prix de livraison ont été saisis (%1). Les remplacer par ceux de la "
                          "pose « %2 » ?")
        .arg(liste, libellePose);
}

int NbTarifsTvaPropre(const TMenuiserie &menuiserie, const TPose &poseDevis, const TTva &tva)
{
    // suivie is the rate this item's lines follow when they have no VAT of their own.
    const int suivie = TvaDesNouvellesLignes(menuiserie, poseDevis).type_tva();
    int nombre = 0;
    for (const TTarif &tarif : menuiserie.tarifs()) {
        const int type = tarif.tva().type_tva();
        // A line is counted when it has its own VAT (type 0 or above) that is neither the followed
        // rate nor the new rate, because those are the only lines whose VAT would actually change.
        if (type >= 0 && type != suivie && type != tva.type_tva())
            ++nombre;
    }
    return nombre;
}

QString QuestionTvaDesLignes(int nombre, const QString &libellePose, const TTva &tva)
{
    return pluriel(
               nombre,
               QStringLiteral("Une ligne a une TVA choisie pour elle, différente de celle de sa "
                              "menuiserie. Lui appliquer"),
               QStringLiteral("%1 lignes ont une TVA choisie pour elles, différente de celle de "
                              "leur menuiserie. Leur appliquer")) +
           QStringLiteral(" la TVA de la pose « %1 » (%2) ?").arg(libellePose, tva.libelle());
}

int ReprendreTarifs(TMenuiserie &menuiserie, const TReprisePose &reprise, const QString &codeExport)
{
    int sansTarif = 0;
    for (TTarif &tarif : menuiserie.tarifs()) {
        // A line with no equivalent under the new type keeps its id, price and installer price,
        // and is counted so it can be reported and marked.
        const std::optional<TTarifEquivalent> equivalent = reprise.equivalents.value(tarif.id());
        if (!equivalent) {
            ++sansTarif;
            continue;
        }
        tarif.setId(equivalent->idTarif);
        tarif.setPrix(equivalent->prix);
        tarif.setCode_export(codeExport);
        if (!tarif.poseur_id().isEmpty())
            tarif.setPoseur_prix(
                reprise.prixPoseurs.value({equivalent->idTarif, tarif.poseur_id()}).value_or(0));
    }
    return sansTarif;
}

QStringList MessagesChangementPose(const TChangementPose &changement, int sansTarif,
                                   const QString &libellePose)
{
    QStringList messages;
    if (sansTarif > 0)
        messages << MessageTarifsSansPose(sansTarif, libellePose);
    if (changement.pose && !changement.tva)
        messages << MessageTvaAbsente(changement.pose->typeTva);
    return messages;
}

bool APoseCatalogue(const TPose &pose)
{
    // The id is compared with "1" as text, so "" and "0" give false while "1", "12" and "9" give
    // true.
    return QString::compare(pose.id(), QStringLiteral("1")) >= 0;
}

QString NomSupprimerLignes(int nombre)
{
    return nombre == 1 ? QStringLiteral("supprimer la ligne")
                       : QStringLiteral("supprimer %1 lignes").arg(nombre);
}

QString MessageTarifsSansPose(int nombre, const QString &libellePose)
{
    // Zero or a negative count gives no message, so the caller can add the result without testing
    // the count first.
    if (nombre <= 0)
        return QString();
    return pluriel(
               nombre,
               QStringLiteral("Une ligne n'a pas de tarif pour la pose « %1 » : elle garde son "
                              "tarif et son prix, et elle est marquée."),
               QStringLiteral("%1 lignes n'ont pas de tarif pour la pose « %2 » : elles gardent "
                              "leur tarif et leur prix, et elles sont marquées."))
        .arg(libellePose);
}

namespace {
// What a change to idPose reads for these items, and asks about their lines' VAT; libelle names
// the type when the catalogue no longer has it.
TChangementPose PreparerPose(TDMPose &dm, const TPose &poseDevis,
                             const QVector<const TMenuiserie *> &menuiseries, const QString &idPose,
                             const QString &libelle)
{
    TChangementPose changement;
    changement.idPose = idPose;
    changement.pose = LirePoseCatalogue(dm, idPose);
    // There is no rate to look up without a catalogue row, so tva stays null and AppliquerPose*
    // then behave as described there.
    changement.tva = changement.pose ? dm.TrouverTva(changement.pose->typeTva) : nullptr;
    // Without a catalogue row, the label given by the caller names the type in the messages.
    changement.libelle = changement.pose ? changement.pose->libelle : libelle;
    changement.reprise = LireReprisePose(dm, menuiseries, idPose);
    if (changement.tva)
        for (const TMenuiserie *menuiserie : menuiseries)
            changement.tarifsTvaPropre +=
                NbTarifsTvaPropre(*menuiserie, poseDevis, *changement.tva);
    // When some lines have a VAT of their own, the default choice is to keep it; the caller may
    // change this after asking QuestionTvaDesLignes.
    changement.choix.tvaDesLignesGardees = changement.tarifsTvaPropre > 0;
    return changement;
}
} // namespace

TChangementPose PreparerPoseDevis(TDMPose &dm, const TPoseLivraison &poseDevis,
                                  const TMenuiseries &menuiseries, const QString &idPose)
{
    QVector<const TMenuiserie *> toutes;
    for (const TMenuiserie &menuiserie : menuiseries)
        toutes << &menuiserie;
    TChangementPose changement = PreparerPose(dm, poseDevis, toutes, idPose, poseDevis.libelle());
    // A quote that has no installation type yet has no old catalogue row, so LivraisonsSaisies
    // finds nothing to ask about.
    const std::optional<TPoseCatalogue> ancienne =
        poseDevis.id().isEmpty() ? std::nullopt : LirePoseCatalogue(dm, poseDevis.id());
    changement.livraisonsSaisies =
        LivraisonsSaisies(poseDevis, ancienne, changement.pose, changement.choix);
    return changement;
}

TChangementPose PreparerPoseMenuiserie(TDMPose &dm, const TPose &poseDevis,
                                       const TMenuiserie &menuiserie, const QString &idPose)
{
    // The single item is wrapped in a one-element list, so one item and a whole quote go through
    // the same preparation.
    return PreparerPose(dm, poseDevis, {&menuiserie}, idPose, menuiserie.pose().libelle());
}

namespace {
// The item takes the type source; with a rate, the item and its lines take it, but lines whose
// VAT is their own (another than suivie, the one they followed) when the user keeps them.
void AppliquerPoseEtTva(TMenuiserie &menuiserie, const TPose &source, const TTva *tva,
                        bool tvaDesLignesGardees, int suivie)
{
    TPose &sienne = menuiserie.pose();
    sienne.setId(source.id());
    sienne.setLibelle(source.libelle());
    sienne.setCode_export(source.code_export());
    if (!tva)
        return;
    sienne.SetTva(*tva);
    for (TTarif &tarif : menuiserie.tarifs()) {
        const int type = tarif.tva().type_tva();
        // A line takes the new rate unless the user keeps own VAT and the line has a type of its
        // own (0 or above) that differs from suivie.
        if (!tvaDesLignesGardees || type < 0 || type == suivie)
            tarif.SetTva(*tva);
    }
}
} // namespace

int AppliquerPoseDevis(TPoseLivraison &poseDevis, TMenuiseries &menuiseries,
                       const TChangementPose &changement)
{
    const std::optional<TPoseCatalogue> &pose = changement.pose;
    const TChoixChangementPose &choix = changement.choix;
    // Without the catalogue row, the quote's own rate stays and the items take it.
    const TTva *tva = pose ? changement.tva.get() : &poseDevis.tva();
    // Read before anything is written, because setLivraison_prix(0) below overwrites the first
    // price that a kept option must restore.
    double anciensPrix[4];
    for (int i = 0; i < 4; ++i)
        anciensPrix[i] = (poseDevis.*optionsLivraison[i].prix)();
    // The rate each item's lines followed, before anything changes.
    QVector<int> suivies;
    // Read while poseDevis still holds the old type, since TvaDesNouvellesLignes depends on it;
    // suivies[i] lines up with menuiseries[i].
    for (const TMenuiserie &menuiserie : menuiseries)
        suivies << TvaDesNouvellesLignes(menuiserie, poseDevis).type_tva();
    poseDevis.setId(changement.idPose);
    // Resets the delivery flags and the first price; without a catalogue row the flags stay off
    // and that price stays 0.
    poseDevis.setLivraison_prix(0);
    poseDevis.setLivraison_compliquee_choix(false);
    poseDevis.setLivraison_autorisation_choix(false);
    poseDevis.setLivraison_manutention_choix(false);
    if (pose) {
        poseDevis.setLibelle(pose->libelle);
        poseDevis.setCode_export(pose->codeExport);
        for (int i = 0; i < 4; ++i)
            (poseDevis.*optionsLivraison[i].setPrix)(choix.livraisonsGardees[i]
                                                         ? anciensPrix[i]
                                                         : (*pose).*optionsLivraison[i].catalogue);
        poseDevis.setLivraison_code_export(pose->codeExportLivraison);
        poseDevis.setLivraison_compliquee_code_export(pose->codeExportLivraisonCompliquee);
        poseDevis.setLivraison_autorisation_code_export(pose->codeExportAutorisation);
        poseDevis.setLivraison_manutention_code_export(pose->codeExportManutention);
    }
    // Without a rate for the type's VAT, items take the type and keep their own VAT.
    if (tva)
        poseDevis.SetTva(*tva);
    int sansTarif = 0;
    for (int i = 0; i < menuiseries.Count(); ++i) {
        // poseDevis, now updated, is the source, so every item takes the quote's new id, label and
        // export code.
        AppliquerPoseEtTva(menuiseries[i], poseDevis, tva, choix.tvaDesLignesGardees, suivies[i]);
        // Tariffs take the quote's new export code, and the count of lines with no equivalent is
        // summed over all items.
        sansTarif += ReprendreTarifs(menuiseries[i], changement.reprise, poseDevis.code_export());
    }
    return sansTarif;
}

int AppliquerPoseMenuiserie(TMenuiserie &menuiserie, const TPose &poseDevis,
                            const TChangementPose &changement)
{
    const QString &idPose = changement.idPose;
    const std::optional<TPoseCatalogue> &pose = changement.pose;
    const TTva *tva = changement.tva.get();
    const TChoixChangementPose &choix = changement.choix;
    TPose &sienne = menuiserie.pose();
    // Read before the item changes, so the comparison uses the rate its lines followed under the
    // old type.
    const int suivie = TvaDesNouvellesLignes(menuiserie, poseDevis).type_tva();
    if (pose) {
        TPose source;
        source.setId(idPose);
        source.setLibelle(pose->libelle);
        source.setCode_export(pose->codeExport);
        AppliquerPoseEtTva(menuiserie, source, tva, choix.tvaDesLignesGardees, suivie);
    } else {
        // Without the catalogue row the lines take the item's VAT as it stands.
        sienne.setId(idPose);
        // A copy of the item's current rate, so the rate passed in is not the same object that
        // SetTva writes into.
        const TTva tvaDeLaMenuiserie(sienne.tva().type_tva(), sienne.tva().libelle(),
                                     sienne.tva().valeur());
        TPose source;
        source.setId(idPose);
        source.setLibelle(sienne.libelle());
        source.setCode_export(sienne.code_export());
        AppliquerPoseEtTva(menuiserie, source, &tvaDeLaMenuiserie, choix.tvaDesLignesGardees,
                           suivie);
    }
    // Runs after AppliquerPoseEtTva, so the tariffs take the item's export code as it stands after
    // the change.
    return ReprendreTarifs(menuiserie, changement.reprise, sienne.code_export());
}

QStringList ActualiserPrix(TDMPose &dm, TMenuiseries &menuiseries,
                           TQuincailleries &quincailleriesGlobales)
{
    // Every difference listed, every one applied: the refresh and its preview cannot disagree.
    return AppliquerDifferences(menuiseries, quincailleriesGlobales,
                                ListerDifferences(dm, menuiseries, quincailleriesGlobales));
}

QString MessageConditionnementsChanges(const QStringList &lignes)
{
    if (lignes.isEmpty())
        return QString();
    // Heads the list of changed articles, one per line; an empty list gives no message.
    return QStringLiteral("Le conditionnement de ces articles a changé dans le catalogue :\n") +
           lignes.join(u'\n');
}
