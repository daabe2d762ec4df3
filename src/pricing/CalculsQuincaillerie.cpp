/*
 * Builds the hardware side of pricing: the article choice list, the summed heights and widths of
 * items, new hardware lines with their quantities, and a check of lines against current catalogue
 * values. MenuiseriesCotees pairs each item with how often it counts, CumulerDimensions turns
 * those pairs into two totals, and AjouterQuincaillerie and RecalculerQuantites compute quantities
 * from the totals and the sides a line counts. Every catalogue read goes through the one query
 * object dm.qrySelect: each function sets its SQL, opens it and closes it before returning, so one
 * read must finish before the next starts.
 */
#include "pricing/CalculsQuincaillerie.h"

#include "catalogue/TDMPose.h"
#include "model/ReglesValeurs.h"
#include "model/TMenuiseries.h"
#include "model/TQuincailleries.h"
#include "platform/Nombres.h"


#include <algorithm>
#include <limits>
#include <memory>

QVector<TRangee> LignesChoixQuincaillerie(TDMPose &dm)
{
    TRequete &q = dm.qrySelect;
    q.SetSQL(
        QStringLiteral("SELECT IdQuincaillerie, Libelle, Libelle2, TarifVente, NbPieces, "
                       "NbPiecesML, Secable FROM Quincaillerie ORDER BY Libelle, Libelle2 ASC"));
    q.Open();
    // Column positions in the SELECT above; the FieldAs* calls below read by index, so this order
    // must follow the column list exactly.
    enum { Id, Libelle, Libelle2, TarifVente, NbPieces, NbPiecesML, Secable };
    QVector<TRangee> rangees;
    // RecordCount is read after Open, so the vector is sized once for all rows.
    rangees.reserve(q.RecordCount());
    // A catalogue's articles share their prices: each is written once.
    QHash<double, QString> montants;
    // Formats each distinct price once and reuses the text; the key is the exact double, so 12.5
    // read twice is formatted once, while 12.5 and 12.500001 are formatted separately.
    auto montant = [&montants](double valeur) {
        auto ecrit = montants.constFind(valeur);
        if (ecrit == montants.constEnd())
            ecrit = montants.insert(valeur, FormatMontant(valeur));
        return *ecrit;
    };
    const QString oui = QStringLiteral("OUI");
    for (; !q.Eof(); q.Next()) {
        const double tarifVente = q.FieldAsFloat(TarifVente);
        // For example, a sale price of 30 with NbPieces 10 and NbPiecesML 2 gives 30 / 10 × 2 = 6;
        // a row with NbPieces 0 gets an empty cell instead of a division by zero.
        const std::optional<double> prixMetre =
            PrixMetreLineaire(tarifVente, q.FieldAsFloat(NbPieces), q.FieldAsFloat(NbPiecesML));
        // The identifier becomes the row's key and is not shown; the five texts that follow are
        // the displayed columns, in the header's order.
        rangees.append({q.FieldAsString(Id),
                        {q.FieldAsString(Libelle), q.FieldAsString(Libelle2), montant(tarifVente),
                         prixMetre ? montant(*prixMetre) : QString(),
                         q.FieldAsInteger(Secable) == 1 ? oui : QString()}});
    }
    q.Close();
    return rangees;
}

std::optional<double> PrixMetreLineaire(double tarifVente, double nbPieces, double nbPiecesML)
{
    // Only an exact 0 is refused; any other value, negative or very small, is divided by as it is.
    if (nbPieces == 0)
        return std::nullopt;
    return tarifVente / nbPieces * nbPiecesML;
}

TMenuiseriesCotees MenuiseriesCotees(const TMenuiseries &menuiseries)
{
    TMenuiseriesCotees cotees;
    cotees.reserve(menuiseries.Count());
    // The pairs point into menuiseries, so that collection must outlive the result and keep its
    // elements in place while the result is used.
    for (const TMenuiserie &menuiserie : menuiseries)
        cotees.append({&menuiserie, menuiserie.quantite()});
    return cotees;
}

namespace {
// Adds the item's dimension nom, fois times, to total; reports a value that is not a whole
// number.
void cumuler(const TMenuiserie &menuiserie, int fois, int position, const QString &nom,
             const QString &libelleCote, qint64 &total, QStringList &erreurs)
{
    // A missing property adds nothing and is not reported.
    const TPropriete *propriete = menuiserie.proprietes().Chercher(nom);
    if (!propriete)
        return;
    int valeur = 0;
    // The product is taken in 64 bits, so fois 3 and a height of 1200 add 3600 without any risk of
    // int overflow; a text such as "1200,5" fails the conversion and produces a message instead.
    if (TryStrToInt(propriete->valeur(), valeur))
        total += qint64(fois) * valeur;
    else
        erreurs << QStringLiteral("La %1 « %2 » de la menuiserie %3 n'est pas un nombre entier de "
                                  "millimètres : elle compte pour 0.")
                       .arg(libelleCote, propriete->valeur(), menuiserie.Designation(position));
}

// The sum as the dialog keeps it; one beyond a 32-bit integer is reported and counts as 0.
int totalRetenu(qint64 total, const QString &libelleCotes, QStringList &erreurs)
{
    // For example, two items of 1 500 000 000 mm give 3 000 000 000, which is above the int
    // maximum, so that total becomes 0 and a message is added.
    if (total >= std::numeric_limits<int>::min() && total <= std::numeric_limits<int>::max())
        return int(total);
    erreurs << QStringLiteral("La somme des %1 des menuiseries (%2 mm) dépasse ce qui peut être "
                              "calculé : elle compte pour 0.")
                   .arg(libelleCotes, QString::number(total));
    return 0;
}
} // namespace

TDimensionsCumulees CumulerDimensions(const TMenuiseriesCotees &menuiseries)
{
    TDimensionsCumulees d;
    // Each value fits an int, their sum may not.
    qint64 totalHauteur = 0;
    qint64 totalLargeur = 0;
    // The index i is passed as the position, so an error message can name the item by its place in
    // the list.
    for (int i = 0; i < menuiseries.size(); ++i) {
        const TMenuiserieCotee &cotee = menuiseries.at(i);
        // A default-constructed pair holds a null item; it is skipped and adds nothing.
        if (!cotee.menuiserie)
            continue;
        cumuler(*cotee.menuiserie, cotee.fois, i, QStringLiteral("HAUTEUR"),
                QStringLiteral("hauteur"), totalHauteur, d.erreurs);
        cumuler(*cotee.menuiserie, cotee.fois, i, QStringLiteral("LARGEUR"),
                QStringLiteral("largeur"), totalLargeur, d.erreurs);
    }
    // Each total is checked on its own, so an oversized height sum becomes 0 while the width sum
    // is still kept.
    d.totalHauteur = totalRetenu(totalHauteur, QStringLiteral("hauteurs"), d.erreurs);
    d.totalLargeur = totalRetenu(totalLargeur, QStringLiteral("largeurs"), d.erreurs);
    return d;
}

namespace {
// An article identifier as the catalogue's key; none for a text that cannot be one, which no
// article has (an exchange file may carry any text).
std::optional<int> cleArticle(const QString &id)
{
    int cle = 0;
    // A text that the conversion refuses, such as "abc", gives none, and its callers then skip the
    // catalogue for it.
    if (!TryStrToInt(id, cle))
        return std::nullopt;
    return cle;
}
} // namespace

TQuincaillerie *AjouterQuincaillerie(TDMPose &dm, const QString &id, int nbHauteurs,
                                     int totalHauteur, int nbLargeurs, int totalLargeur,
                                     TQuincailleries &liste)
{
    const std::optional<int> cle = cleArticle(id);
    // An identifier that is not a number returns before any query is run, so nothing is added to
    // the list.
    if (!cle)
        return nullptr;
    TRequete &q = dm.qrySelect;
    q.SetSQL(QStringLiteral("SELECT Libelle, Libelle2, TarifVente, TarifAchat, NbPieces, "
                            "NbPiecesML, Secable, CodeExport FROM Quincaillerie where "
                            "IdQuincaillerie = :IdQuincaillerie ORDER BY Libelle ASC"));
    q.SetParamInteger(QStringLiteral("IdQuincaillerie"), *cle);
    q.Open();
    std::unique_ptr<TQuincaillerie> ligne;
    // Only a single matching row builds a line; no row, or a duplicated identifier, leaves ligne
    // empty and nothing is added.
    if (q.RecordCount() == 1) {
        ligne = std::make_unique<TQuincaillerie>();
        ligne->setId(id);
        ligne->setLibelle(q.FieldAsString(QStringLiteral("Libelle")));
        ligne->setLibelle2(q.FieldAsString(QStringLiteral("Libelle2")));
        ligne->setTarif_vente(q.FieldAsFloat(QStringLiteral("TarifVente")));
        ligne->setTarif_achat(q.FieldAsFloat(QStringLiteral("TarifAchat")));
        ligne->setNb_pieces(q.FieldAsFloat(QStringLiteral("NbPieces")));
        ligne->setNb_pieces_ml(q.FieldAsFloat(QStringLiteral("NbPiecesML")));
        ligne->setSecable(int(q.FieldAsInteger(QStringLiteral("Secable"))));
        ligne->setCode_export(q.FieldAsString(QStringLiteral("CodeExport")));
    }
    // Clearing the bound parameter keeps this identifier from carrying over into the next
    // statement run on qrySelect.
    q.ClearParams();
    q.Close();
    if (!ligne)
        return nullptr;
    // The sides are stored on the line so that RecalculerQuantites can later recompute it with new
    // totals.
    ligne->setCotesComptees(TCotesComptees{nbHauteurs, nbLargeurs});
    ligne->CalculerQuantite(nbHauteurs, totalHauteur, nbLargeurs, totalLargeur);
    // liste takes ownership of the line, and the returned pointer refers to the element now held
    // in liste.
    return &liste.Add(std::move(ligne));
}

int RecalculerQuantites(TQuincailleries &liste, int choisie, const TCotesComptees &cotes,
                        int totalHauteur, int totalLargeur)
{
    int laissees = 0;
    for (int i = 0; i < liste.Count(); ++i) {
        TQuincaillerie &ligne = liste[i];
        // The chosen line gets its new sides before they are read below, so even a line whose
        // sides were unknown is recomputed; choisie -1 matches no index.
        if (i == choisie)
            ligne.setCotesComptees(cotes);
        const std::optional<TCotesComptees> &siennes = ligne.cotesComptees();
        // Lines without recorded sides keep their current quantity and are counted so the caller
        // can report them.
        if (!siennes) {
            ++laissees;
            continue;
        }
        ligne.CalculerQuantite(siennes->nbHauteurs, totalHauteur, siennes->nbLargeurs,
                               totalLargeur);
    }
    return laissees;
}

QString MessageLignesNonRecalculees(int laissees)
{
    if (laissees <= 0)
        return QString();
    if (laissees == 1)
        return QStringLiteral(
            "Une ligne lue du devis n'a pas été recalculée : on ne sait pas quels côtés sa "
            "quantité compte. Sélectionnez-la, choisissez le mode de calcul, puis « Recalculer la "
            "quantité ».");
    return QStringLiteral("%1 lignes lues du devis n'ont pas été recalculées : on ne sait pas "
                          "quels côtés leur quantité compte. Sélectionnez-en une, choisissez le "
                          "mode de calcul, puis « Recalculer la quantité ».")
        .arg(laissees);
}

QString SaisirQuantite(TQuincaillerie &ligne, const QString &texte)
{
    // Text that is empty or only spaces returns at once, leaving the quantity untouched.
    if (texte.trimmed().isEmpty())
        return QString();
    const TValeurLue lue = LireQuantite(texte);
    // When the value is refused, the message names the article and ends with the quantity that
    // stays in place, formatted as an amount.
    if (!lue.Acceptee())
        return MessageValeurRefusee(QStringLiteral("La quantité de « %1 »").arg(ligne.libelle()),
                                    texte, TGenreValeur::Quantite) +
               QStringLiteral("\nElle reste à %1.").arg(FormatMontant(ligne.quantite()));
    // The accepted value is passed through QuantiteVendue before it is stored, so the line holds
    // the quantity as sold rather than the raw typed value.
    ligne.setQuantite(ligne.QuantiteVendue(*lue.valeur));
    return QString();
}

TValeursQuincailleries ValeursCatalogueQuincailleries(TDMPose &dm, const QSet<QString> &ids)
{
    TValeursQuincailleries valeurs;
    // Maps each numeric key to every identifier text that converts to it, so several spellings
    // share one read.
    QHash<int, QStringList> cles;
    for (const QString &id : ids) {
        // Every identifier asked for starts as none, so an identifier that is not a number, or an
        // article with no row, stays none in the result.
        valeurs.insert(id, std::nullopt);
        if (const std::optional<int> cle = cleArticle(id))
            cles[*cle].append(id);
    }
    QVector<QVariant> aLire;
    aLire.reserve(cles.size());
    // Each distinct key is added once, whatever the number of spellings that led to it.
    for (auto it = cles.cbegin(); it != cles.cend(); ++it)
        aLire.append(it.key());
    ParcourirParLots(dm.qrySelect,
                     QStringLiteral("SELECT IdQuincaillerie, TarifVente, TarifAchat, NbPieces, "
                                    "NbPiecesML FROM Quincaillerie WHERE IdQuincaillerie IN (%1)"),
                     aLire, nullptr, [&](const TRequete &q) {
                         const TValeursCatalogue article{
                             q.FieldAsFloat(QStringLiteral("TarifVente")),
                             q.FieldAsFloat(QStringLiteral("TarifAchat")),
                             q.FieldAsFloat(QStringLiteral("NbPieces")),
                             q.FieldAsFloat(QStringLiteral("NbPiecesML"))};
                         // Every spelling of this identifier asked for ("7", " 7") gets it.
                         for (const QString &id :
                              cles.value(int(q.FieldAsInteger(QStringLiteral("IdQuincaillerie")))))
                             valeurs[id] = article;
                     });
    return valeurs;
}

// Returns false when the article has no catalogue values. Otherwise each catalogue value is passed
// through MontantEcrit before it is compared, so a catalogue price of 12.345 compares as the
// two-decimal amount a line would hold.
bool QuincaillerieDifferenteDuCatalogue(const TQuincaillerie &ligne,
                                        const std::optional<TValeursCatalogue> &catalogue)
{
    // The catalogue's values as a line keeps them, with the exchange file's two decimals.
    return catalogue && (MontantEcrit(catalogue->tarifVente) != ligne.tarif_vente() ||
                         MontantEcrit(catalogue->tarifAchat) != ligne.tarif_achat() ||
                         MontantEcrit(catalogue->nbPieces) != ligne.nb_pieces() ||
                         MontantEcrit(catalogue->nbPiecesML) != ligne.nb_pieces_ml());
}
