/*
 * Moves tariffs between the catalogue and CSV files, and turns a file or a percentage into a plan
 * of price changes that is shown before it is written. LireImportTarifs recognises the export from
 * its header and checks each line against the ids the grid lists. PlanImportTarifs and
 * PlanModificationPrix compare prices with TousLesTarifs and keep only those that differ. trier
 * then puts the changes in the grid's order, and ResumerPlan's grouping by pair depends on that
 * order. AppliquerPlanTarifs reads the stored prices again inside its transaction and writes only
 * when each still equals the plan's old price.
 */
#include "admin/ExportCsv.h"
#include "admin/ListesCatalogue.h"
#include "admin/TarifsTableur.h"

#include "admin/TarifsCatalogue.h"
#include "catalogue/TDMPose.h"
#include "model/ReglesValeurs.h"
#include "platform/Csv.h"
#include "platform/Nombres.h"

#include <QSet>

#include <algorithm>
#include <tuple>
#include <cmath>

namespace {
// Label of installer id "0", the general sale tariff, used by LireLibellesTarifs and so printed in
// the Poseur column of the export.
const QString general = QStringLiteral("Général");
// Only this many messages are kept in erreurs; nombreErreurs still counts every fault, so the
// message can tell how many more there are.
constexpr int erreursMontrees = 10;

// The columns of a file as an export names them, and where each identifier and the price stand.
struct TForme {
    // The header cells expected, in order; formeDe and each data line's column count are checked
    // against its size.
    QStringList colonnes;
    // Zero-based indices into a line's fields of the installation type id, the installer id, the
    // category id and the price.
    int pose;
    int poseur;
    int categorie;
    int prix;
};

// The one-pair export, as the grid writes it.
TForme formeCouple()
{
    // Columns 0, 2, 6 and 9 of EnteteExportTarifs hold the three identifiers and the price.
    return {EnteteExportTarifs(), 0, 2, 6, 9};
}

TForme formeTous()
{
    // In EnteteExportTousTarifs the price is column 5 ("Prix") and the identifiers are the last
    // three, 6 to 8, after the labels.
    return {EnteteExportTousTarifs(), 6, 7, 8, 5};
}

// The header names the form: each column by its name, case and blanks aside.
std::optional<TForme> formeDe(const QStringList &entete)
{
    // The one-pair form is tried first; the first form whose cells all match is returned.
    for (const TForme &forme : {formeCouple(), formeTous()}) {
        int nombre = int(entete.size());
        // Trailing blank cells beyond the form's count are dropped, as a spreadsheet's trailing
        // separator adds one: ten cells whose last is blank match the nine columns of the
        // all-pairs form. Cells are never dropped below the form's count.
        while (nombre > forme.colonnes.size() && entete.at(nombre - 1).trimmed().isEmpty())
            --nombre;
        if (nombre != forme.colonnes.size())
            continue;
        bool memes = true;
        for (int i = 0; i < nombre && memes; ++i)
            memes = entete.at(i).trimmed().compare(forme.colonnes.at(i), Qt::CaseInsensitive) == 0;
        if (memes)
            return forme;
    }
    return std::nullopt;
}

// An identifier as a file gives it: a whole number, written without sign.
std::optional<QString> identifiant(const QString &texte)
{
    // Signs are refused before TryStrToInt is asked, so "+5" and "-5" are not identifiers. The
    // value is written back with QString::number, and that text is what the plan and the messages
    // show.
    int valeur = 0;
    const QString t = texte.trimmed();
    if (t.startsWith(u'+') || t.startsWith(u'-') || !TryStrToInt(t, valeur))
        return std::nullopt;
    return QString::number(valeur);
}

// The identifiers a query gives in its order.
QVector<qint64> identifiants(TDMPose &dm, const QString &sql)
{
    return LireIdentifiants(dm.qrySelect, sql);
}

QVector<qint64> posesDansLOrdre(TDMPose &dm)
{
    // Ordered by label, then by id, so equal labels still keep one order.
    return identifiants(dm, QStringLiteral("SELECT IdPose FROM Pose ORDER BY Libelle ASC, IdPose"));
}

// The general sale tariff first.
QVector<qint64> poseursDansLOrdre(TDMPose &dm)
{
    // Id 0 stands for the general sale tariff and comes first, so it takes rank 0 among
    // installers.
    return QVector<qint64>{0} +
           identifiants(dm, QStringLiteral("SELECT IdPoseur FROM Poseur ORDER BY Nom ASC, IdPoseur"));
}

// The categories the grid lists, in its order.
QVector<qint64> categoriesDansLOrdre(TDMPose &dm)
{
    // The join keeps only categories whose type exists; the others get no rank and fail
    // TRangsGrille::Liste.
    return identifiants(dm, QStringLiteral("SELECT c.IdCategorie FROM CategorieType ct, Categorie "
                                           "c WHERE c.IdCategorieType = ct.IdCategorieType ORDER "
                                           "BY ct.Libelle ASC, c.Libelle ASC"));
}

// Maps each id to its position; if an id occurred twice, the later position would replace the
// earlier.
QHash<qint64, int> rangs(const QVector<qint64> &ids)
{
    QHash<qint64, int> resultat;
    resultat.reserve(ids.size());
    for (int i = 0; i < ids.size(); ++i)
        resultat.insert(ids.at(i), i);
    return resultat;
}

// The places of what the grid lists: installation types by label, the general tariff then
// installers by name, categories as the grid lists them.
struct TRangsGrille {
    // Runs the three ordering queries once, so a plan is filtered and sorted against one reading
    // of the grid.
    explicit TRangsGrille(TDMPose &dm)
        : poses(rangs(posesDansLOrdre(dm)))
        , poseurs(rangs(poseursDansLOrdre(dm)))
        , categories(rangs(categoriesDansLOrdre(dm)))
    {}

    // A tariff an older catalogue left behind (its installation type, its installer or its
    // category's type gone) is not.
    bool Liste(const TCleTarif &cle) const
    {
        return poses.contains(cle.pose) && poseurs.contains(cle.poseur) &&
               categories.contains(cle.categorie);
    }

    QHash<qint64, int> poses;
    QHash<qint64, int> poseurs;
    QHash<qint64, int> categories;
};

// The order of the grid.
void trier(TPlanTarifs &plan, const TRangsGrille &grille)
{
    // Each change's place, worked out once.
    struct Rang {
        int pose;
        int poseur;
        int categorie;
        // The change's plan index is the last key, so changes at the same place keep their plan
        // order and no two places compare equal.
        int indice;
        bool operator<(const Rang &r) const
        {
            return std::tie(pose, poseur, categorie, indice) <
                   std::tie(r.pose, r.poseur, r.categorie, r.indice);
        }
    };
    QVector<Rang> places;
    places.reserve(plan.changements.size());
    for (int i = 0; i < plan.changements.size(); ++i) {
        const TChangementTarif &c = plan.changements.at(i);
        // QHash::value yields 0 for an id without a place, so such a change sorts as if it stood
        // at the first place of that level.
        places.append({grille.poses.value(c.cle.pose), grille.poseurs.value(c.cle.poseur),
                       grille.categories.value(c.cle.categorie), i});
    }
    std::sort(places.begin(), places.end());
    QVector<TChangementTarif> tries;
    tries.reserve(places.size());
    for (const Rang &rang : std::as_const(places))
        tries.append(plan.changements.at(rang.indice));
    plan.changements = std::move(tries);
}

} // namespace

// A change without a new price is a removal, even when it had no old price either; with both
// prices it is a modification; with only the new one it is an addition.
TNatureChangement NatureChangement(const TChangementTarif &changement)
{
    if (!changement.nouveau)
        return TNatureChangement::Supprime;
    return changement.ancien ? TNatureChangement::Modifie : TNatureChangement::Ajoute;
}

QVector<TResumeCouple> ResumerPlan(const TPlanTarifs &plan)
{
    QVector<TResumeCouple> couples;
    for (const TChangementTarif &c : plan.changements) {
        // A new entry starts whenever the pair differs from the previous change's, so counts are
        // per run of consecutive changes: changes for (1,0), (1,0), (1,5) give two entries
        // counting 2 and 1.
        if (couples.isEmpty() || couples.last().idPose != c.idPose ||
            couples.last().idPoseur != c.idPoseur)
            couples.append({c.idPose, c.idPoseur});
        TResumeCouple &couple = couples.last();
        ++couple.nombre;
        switch (NatureChangement(c)) {
        case TNatureChangement::Modifie:
            ++couple.modifies;
            break;
        case TNatureChangement::Ajoute:
            ++couple.ajoutes;
            break;
        case TNatureChangement::Supprime:
            ++couple.supprimes;
            break;
        }
    }
    return couples;
}

namespace {
// "12 modifiés, 3 ajoutés et 1 supprimé"; nothing for a count of zero.
QString comptes(int modifies, int ajoutes, int supprimes, const QString &premier)
{
    struct Partie {
        int nombre;
        const char *singulier;
        const char *pluriel;
    };
    const Partie parties[] = {{modifies, "modifié", "modifiés"},
                              {ajoutes, "ajouté", "ajoutés"},
                              {supprimes, "supprimé", "supprimés"}};
    QStringList textes;
    // Counts 12, 3, 1 with premier "prix " give "12 prix modifiés", "3 ajoutés" and "1 supprimé".
    // premier goes only into the first part kept, so with no modified price it follows the added
    // count.
    for (const Partie &partie : parties) {
        if (partie.nombre == 0)
            continue;
        QString texte = QString::number(partie.nombre) + u' ';
        if (textes.isEmpty())
            texte += premier;
        texte += QString::fromUtf8(partie.nombre > 1 ? partie.pluriel : partie.singulier);
        textes << texte;
    }
    // No part gives an empty text and one part stands alone. Otherwise all but the last are joined
    // by commas, and the last by " et ".
    if (textes.size() < 2)
        return textes.join(QString());
    return textes.mid(0, textes.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" et ") +
           textes.last();
}
} // namespace

QString TexteResumePlan(const QVector<TResumeCouple> &couples)
{
    int modifies = 0;
    int ajoutes = 0;
    int supprimes = 0;
    // The couple count in the text is the number of summary entries.
    for (const TResumeCouple &couple : couples) {
        modifies += couple.modifies;
        ajoutes += couple.ajoutes;
        supprimes += couple.supprimes;
    }
    return comptes(modifies, ajoutes, supprimes, QStringLiteral("prix ")) +
           QStringLiteral(", pour ") +
           NombreAccorde(int(couples.size()), QStringLiteral("couple pose et poseur"),
                         QStringLiteral("couples pose et poseur")) +
           u'.';
}

QString TexteCompteCouple(const TResumeCouple &couple)
{
    // No word follows the count: counts 2, 1, 0 give "2 modifiés et 1 ajouté".
    return comptes(couple.modifies, couple.ajoutes, couple.supprimes, QString());
}

QString TexteNatureChangement(const TChangementTarif &changement)
{
    // Supprime leaves the switch, so it, and any value outside the three, gives "supprimé".
    switch (NatureChangement(changement)) {
    case TNatureChangement::Modifie:
        return QStringLiteral("modifié");
    case TNatureChangement::Ajoute:
        return QStringLiteral("ajouté");
    case TNatureChangement::Supprime:
        break;
    }
    return QStringLiteral("supprimé");
}

TLibellesTarifs LireLibellesTarifs(TDMPose &dm)
{
    TLibellesTarifs libelles;
    TRequete &q = dm.qrySelect;
    // Labels are keyed by the id as text, the same form the plan's idPose, idPoseur and
    // idCategorie hold.
    q.SetSQL(QStringLiteral("SELECT IdPose, Libelle FROM Pose"));
    q.Open();
    for (; !q.Eof(); q.Next())
        libelles.poses.insert(q.FieldAsString(0), q.FieldAsString(1));
    q.Close();
    // Inserted before the installers are read; insert replaces, so a Poseur row whose id reads "0"
    // would take this label's place.
    libelles.poseurs.insert(QStringLiteral("0"), general);
    q.SetSQL(QStringLiteral("SELECT IdPoseur, Nom FROM Poseur"));
    q.Open();
    for (; !q.Eof(); q.Next())
        libelles.poseurs.insert(q.FieldAsString(0), q.FieldAsString(1));
    q.Close();
    for (const TLigneGrille &categorie : CategoriesGrille(dm))
        libelles.categories.insert(categorie.idCategorie,
                                   LibelleCategorieTarif(categorie.libelleType, categorie.libelle));
    return libelles;
}

QStringList EnteteExportTousTarifs()
{
    return {QStringLiteral("Pose"),          QStringLiteral("Poseur"),
            QStringLiteral("CategorieType"), QStringLiteral("Catégorie"),
            QStringLiteral("CatégorieLibelle"), QStringLiteral("Prix"),
            QStringLiteral("IdPose"),        QStringLiteral("IdPoseur"),
            QStringLiteral("IdCatégorie")};
}

QString ExporterTousTarifs(TDMPose &dm, const QString &chemin, const TProgression &progression)
{
    const TLibellesTarifs libelles = LireLibellesTarifs(dm);
    // Every pair in the grid's order: each installation type, its general tariff then installers.
    QVector<QPair<QString, QString>> couples;
    // Rows go installation type by installation type, each with every installer in grid order, the
    // general tariff first.
    const QVector<qint64> poseurs = poseursDansLOrdre(dm);
    for (const qint64 pose : posesDansLOrdre(dm))
        for (const qint64 poseur : poseurs)
            couples.append({QString::number(pose), QString::number(poseur)});
    const QVector<TLigneGrille> categories = CategoriesGrille(dm);
    const QHash<TCleTarif, TTarifStocke> tarifs = TousLesTarifs(dm);
    // Row i is pair i / parCouple with category i % parCouple: with 3 categories, row 7 is the
    // third pair's second category. With no category the row count is 0, and qMax only keeps the
    // division defined.
    const int parCouple = int(categories.size());
    return ExporterCsv(
        chemin, EnteteExportTousTarifs(),
        {int(couples.size()) * parCouple,
         [&](int i) {
             const auto &[pose, poseur] = couples.at(i / qMax(parCouple, 1));
             const TLigneGrille &categorie = categories.at(i % parCouple);
             // A key without a stored tariff gives a default TTarifStocke, whose empty price
             // exports as an empty cell, so every pair and category gets a line.
             const TTarifStocke tarif =
                 tarifs.value(CleTarif(pose, poseur, categorie.idCategorie));
             return QStringList{libelles.poses.value(pose),
                                libelles.poseurs.value(poseur),
                                categorie.libelleType,
                                categorie.libelle,
                                LibelleCategorieTarif(categorie.libelleType, categorie.libelle),
                                tarif.prix ? FormatMontant(*tarif.prix) : QString(),
                                pose,
                                poseur,
                                categorie.idCategorie};
         }},
        progression);
}

TImportTarifs LireImportTarifs(TDMPose &dm, const QString &texte)
{
    TImportTarifs import;
    TLecteurCsv lecteur(texte);
    std::optional<TForme> forme;
    // Keeps only the first erreursMontrees messages. A field index is named by the form's column
    // when the form is known, otherwise by its 1-based number; -1 names the line alone.
    auto signaler = [&](int champ, const QString &faute) {
        ++import.nombreErreurs;
        if (import.erreurs.size() >= erreursMontrees)
            return;
        QString position = QStringLiteral("Ligne ") + QString::number(lecteur.Ligne());
        if (champ >= 0)
            position += QStringLiteral(", colonne ") +
                        (forme && champ < forme->colonnes.size() ? forme->colonnes.at(champ)
                                                                 : QString::number(champ + 1));
        import.erreurs << position + QStringLiteral(" : ") + faute;
    };

    // What a line may name: what the grid lists.
    auto ensemble = [](const QVector<qint64> &ids) { return QSet<qint64>(ids.cbegin(), ids.cend()); };
    // Valid ids are those the grid lists, installer 0 included.
    const QSet<qint64> poses = ensemble(posesDansLOrdre(dm));
    const QSet<qint64> poseurs = ensemble(poseursDansLOrdre(dm));
    const QSet<qint64> categories = ensemble(categoriesDansLOrdre(dm));
    // The line that priced each pair and category.
    QHash<TCleTarif, int> lignes;

    while (lecteur.Suivant()) {
        const QStringList &champs = lecteur.Champs();
        // A field the reader could not parse is reported, and the line is dropped before anything
        // is read from it.
        if (lecteur.ChampErrone() >= 0) {
            signaler(lecteur.ChampErrone(), lecteur.Erreur() + u'.');
            continue;
        }
        // Blank lines are skipped wherever they stand, also before the header.
        if (lecteur.Vide())
            continue;
        // The first non-blank line must be a header. A wrong one ends the reading with that single
        // error, since no column can be placed.
        if (!forme) {
            forme = formeDe(champs);
            if (!forme) {
                signaler(-1, QStringLiteral("l'en-tête n'est pas celui d'un export des tarifs ; "
                                            "il doit nommer les colonnes ") +
                                 EnteteExportTarifs().join(u';') + QStringLiteral(" ou ") +
                                 EnteteExportTousTarifs().join(u';') + u'.');
                return import;
            }
            continue;
        }
        int colonnes = int(champs.size());
        // Trailing blanks are dropped as for the header.
        while (colonnes > forme->colonnes.size() && champs.at(colonnes - 1).trimmed().isEmpty())
            --colonnes;
        if (colonnes != forme->colonnes.size()) {
            signaler(-1, NombreAccorde(colonnes, QStringLiteral("colonne"),
                                       QStringLiteral("colonnes")) +
                             QStringLiteral(" au lieu de ") +
                             QString::number(forme->colonnes.size()) + u'.');
            continue;
        }

        // Both identifiers, the category and the price are all checked before deciding, so a line
        // reports each of its faults. Comparing nombreErreurs with this value tells whether this
        // line had any fault.
        const int erreursAvant = import.nombreErreurs;
        // Sets valeur and returns the id text when the cell is a number. An id the grid does not
        // list is still returned, but counted as a fault. A non-number returns empty text and
        // leaves valeur as it was.
        auto lireIdentifiant = [&](int champ, const QSet<qint64> &connus, qint64 &valeur,
                                   const char *inconnu) -> QString {
            const std::optional<QString> id = identifiant(champs.at(champ));
            if (!id) {
                signaler(champ, QStringLiteral("« ") + champs.at(champ) +
                                    QStringLiteral(" » n'est pas un identifiant."));
                return QString();
            }
            valeur = id->toLongLong();
            if (!connus.contains(valeur))
                signaler(champ, QString::fromUtf8(inconnu).arg(*id));
            return *id;
        };
        TPrixImporte prix;
        prix.idPose = lireIdentifiant(forme->pose, poses, prix.cle.pose, "la pose %1 n'existe pas.");
        prix.idPoseur = lireIdentifiant(forme->poseur, poseurs, prix.cle.poseur,
                                        "le poseur %1 n'existe pas.");
        prix.idCategorie = lireIdentifiant(
            forme->categorie, categories, prix.cle.categorie,
            "la catégorie %1 n'existe pas, ou n'a pas de type de catégorie.");
        const QString &textePrix = champs.at(forme->prix);
        // An empty price cell leaves prix empty, which means the tariff goes; otherwise the
        // installation price rule reads it.
        if (!textePrix.trimmed().isEmpty()) {
            const TValeurLue lue = LirePrixPose(textePrix);
            if (lue.Acceptee())
                prix.prix = lue.valeur;
            else
                signaler(forme->prix, ExplicationRefus(textePrix, TGenreValeur::PrixPose));
        }
        if (import.nombreErreurs > erreursAvant)
            continue;
        // 0, the default of value(), means no line has named this pair and category yet. The first
        // line is kept, and each later one is reported with that first line's number.
        if (const int ligne = lignes.value(prix.cle, 0)) {
            signaler(forme->categorie, QStringLiteral("la catégorie ") + prix.idCategorie +
                                           QStringLiteral(" est déjà à la ligne ") +
                                           QString::number(ligne) +
                                           QStringLiteral(" pour la même pose et le même poseur."));
            continue;
        }
        // Only lines without faults are recorded, so a faulty line never makes a later one a
        // duplicate.
        lignes.insert(prix.cle, lecteur.Ligne());
        import.prix.append(prix);
    }
    // Prices are returned even when faults were found; nombreErreurs tells whether there were any.
    return import;
}

QString MessageErreursImportTarifs(const TImportTarifs &import)
{
    return MessageFichierNonImporte(import.nombreErreurs, import.erreurs);
}

TPlanTarifs PlanImportTarifs(TDMPose &dm, const TImportTarifs &import)
{
    const QHash<TCleTarif, TTarifStocke> stockes = TousLesTarifs(dm);
    TPlanTarifs plan;
    for (const TPrixImporte &prix : import.prix) {
        // A key with no stored tariff yields an empty price. Two empties compare equal, so an
        // empty cell for a tariff without price is no change; doubles are compared exactly.
        const std::optional<double> ancien = stockes.value(prix.cle).prix;
        if (ancien != prix.prix)
            plan.changements.append(
                {prix.idPose, prix.idPoseur, prix.idCategorie, ancien, prix.prix, prix.cle});
    }
    // The plan follows the file's line order until it is sorted here.
    trier(plan, TRangsGrille(dm));
    return plan;
}

double ArrondirPrix(double prix, TArrondi arrondi)
{
    // In millionths of a euro, the decimal number the price is: a price of two decimals changed by
    // a percentage of two decimals has six, and 46,35 is 46 350 000 even when the double is
    // 46.349999999999994. Rounded there, then once at its step: a first rounding to a coarser unit
    // would make 2,36495 into 2,3650, then 2,37.
    const qint64 pas = arrondi == TArrondi::Euro          ? 1000000
                       : arrondi == TArrondi::DixCentimes ? 100000
                                                          : 10000;
    // Rounding works on the magnitude, and copysign restores the sign, so halves go away from
    // zero: -2.345 to the cent is 2345000 + 5000 = 2350000, 235 steps, -2.35.
    const qint64 millioniemes = std::llround(std::fabs(prix) * 1e6);
    // Half a step is added, then truncated: 46.35 to ten cents is (46350000 + 50000) / 100000 =
    // 464 steps, 46.40; to the euro it is (46350000 + 500000) / 1000000 = 46.
    const qint64 arrondis = (millioniemes + pas / 2) / pas * pas;
    return std::copysign(double(arrondis) / 1e6, prix);
}

TPlanTarifs PlanModificationPrix(TDMPose &dm, const QVector<QPair<QString, QString>> &couples,
                                 double pourcentage, TArrondi arrondi)
{
    const QHash<TCleTarif, TTarifStocke> stockes = TousLesTarifs(dm);
    // The prices the grid shows, and no other: the preview names each one it changes.
    const TRangsGrille grille(dm);
    // The chosen pairs as numbers; an id text that is not a number reads 0.
    QSet<QPair<qint64, qint64>> retenus;
    for (const auto &[pose, poseur] : couples)
        retenus.insert({pose.toLongLong(), poseur.toLongLong()});
    TPlanTarifs plan;
    for (auto it = stockes.cbegin(); it != stockes.cend(); ++it) {
        const TCleTarif &cle = it.key();
        // Skipped: tariffs without a price, pairs not chosen when a choice was given, and keys the
        // grid does not list.
        if (!it->prix || (!couples.isEmpty() && !retenus.contains({cle.pose, cle.poseur})) ||
            !grille.Liste(cle))
            continue;
        // 10 % on 12.34 gives 13.574, to the cent 13.57. With -100 % a price becomes 0, which is a
        // new price, not a removal.
        const double nouveau = ArrondirPrix(*it->prix * (1 + pourcentage / 100), arrondi);
        // A price that rounding brings back to itself is no change: 0.4 % on 1.00 gives 1.004, to
        // the cent 1.00.
        if (nouveau != *it->prix)
            plan.changements.append({QString::number(cle.pose), QString::number(cle.poseur),
                                     QString::number(cle.categorie), it->prix, nouveau, cle});
    }
    // The hash is walked in no fixed order, so the plan is sorted here into the grid's order.
    trier(plan, grille);
    return plan;
}

bool AppliquerPlanTarifs(TDMPose &dm, const TPlanTarifs &plan)
{
    // The read, the check and the write below all happen inside this transaction, which is
    // committed only at the end.
    TTransaction transaction(dm.Orvane);
    // Under the lock: the prices the plan was made from must still be the catalogue's.
    const QHash<TCleTarif, TTarifStocke> stockes = TousLesTarifs(dm);
    QVector<TEcriturePrix> ecritures;
    ecritures.reserve(plan.changements.size());
    for (const TChangementTarif &c : plan.changements) {
        // A key with no tariff compares as an empty price, matching a change that had no old
        // price.
        const TTarifStocke stocke = stockes.value(c.cle);
        if (stocke.prix != c.ancien)
            return false;
        ecritures.append({c.cle, stocke, c.nouveau});
    }
    // Each write carries the stored tariff it replaces along with the new price.
    EcrirePrix(dm, ecritures);
    transaction.Commit();
    return true;
}
