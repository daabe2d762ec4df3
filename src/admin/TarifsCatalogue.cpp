#include "admin/TarifsCatalogue.h"

#include "admin/ListesCatalogue.h"
#include "catalogue/TDMPose.h"
#include "model/ReglesValeurs.h"
#include "platform/Csv.h"
#include "platform/Erreurs.h"
#include "platform/Nombres.h"

#include <QHash>

#include <functional>

namespace {
// Runs the statement prepared on q and clears its parameters.
void executer(TRequete &q)
{
    q.ExecSQL();
    q.ClearParams();
}

} // namespace

QHash<QString, TTarifStocke> TarifsStockesDuCouple(TDMPose &dm, const QString &idPose,
                                            const QString &idPoseur)
{
    QHash<QString, TTarifStocke> tarifs;
    TRequete &t = dm.qrySousSelect;
    t.SetSQL(QStringLiteral("SELECT IdTarif, IdCategorie, Prix FROM Tarif WHERE IdPose = :IdPose "
                            "AND IdPoseur = :IdPoseur ORDER BY IdTarif"));
    t.SetParamIdentifiant(QStringLiteral("IdPose"), idPose);
    t.SetParamIdentifiant(QStringLiteral("IdPoseur"), idPoseur);
    t.Open();
    t.ClearParams();
    for (; !t.Eof(); t.Next()) {
        TTarifStocke &tarif = tarifs[t.FieldAsString(1)];
        tarif.idTarif = t.FieldAsInteger(0);
        tarif.prix = t.FieldIsNull(2) ? std::nullopt : std::optional<double>(t.FieldAsFloat(2));
        ++tarif.nombre;
    }
    t.Close();
    return tarifs;
}

size_t qHash(const TCleTarif &cle, size_t graine) noexcept
{
    return qHashMulti(graine, cle.pose, cle.poseur, cle.categorie);
}

TCleTarif CleTarif(const QString &idPose, const QString &idPoseur, const QString &idCategorie)
{
    return {idPose.toLongLong(), idPoseur.toLongLong(), idCategorie.toLongLong()};
}

QHash<TCleTarif, TTarifStocke> TousLesTarifs(TDMPose &dm)
{
    TRequete &t = dm.qrySousSelect;
    t.SetSQL(QStringLiteral(
        "SELECT IdTarif, IdPose, IdPoseur, IdCategorie, Prix FROM Tarif ORDER BY IdTarif"));
    t.Open();
    QHash<TCleTarif, TTarifStocke> tarifs;
    tarifs.reserve(t.RecordCount());
    for (; !t.Eof(); t.Next()) {
        TTarifStocke &tarif =
            tarifs[{t.FieldAsInteger(1), t.FieldAsInteger(2), t.FieldAsInteger(3)}];
        tarif.idTarif = t.FieldAsInteger(0);
        tarif.prix = t.FieldIsNull(4) ? std::nullopt : std::optional<double>(t.FieldAsFloat(4));
        ++tarif.nombre;
    }
    t.Close();
    return tarifs;
}

namespace {
// A statement of the writer, its text set once for all its rows (the connection prepares it
// once): thousands of prices are written at once by an import or a change of every price.
// Written through a catalogue query, a write whose connection was lost is run again whole.
class TInstructionPrix {
public:
    TInstructionPrix(TConnexion &connexion, const char *sql)
        : m_requete(connexion)
    {
        m_requete.SetSQL(QString::fromLatin1(sql));
    }

    TInstructionPrix &Id(const char *nom, qint64 valeur)
    {
        m_requete.SetParamInteger(QString::fromLatin1(nom), valeur);
        return *this;
    }
    void Executer() { m_requete.ExecSQL(); }

private:
    TRequete m_requete;
};

// Rows written by lots: on a server, one statement for a few hundred rows, which is waited for
// once a lot rather than once a row (an import of 10,000 prices over a network); on SQLite, in
// the program itself, one row a statement, the cheapest there. texte makes the statement for n
// rows, the k-th value given being named by Nom(k). Written through a catalogue query, each text
// is prepared once, and a write whose connection was lost is run again whole.
class TLotsPrix {
public:
    TLotsPrix(TConnexion &connexion, int valeursParLigne, std::function<QString(int)> texte)
        : m_requete(connexion)
        , m_valeursParLigne(valeursParLigne)
        , m_lignesParLot(connexion.EstPostgreSQL() ? 250 : 1)
        , m_texte(std::move(texte))
    {}

    static QString Nom(int k) { return QStringLiteral(":v") + QString::number(k); }

    void Ajouter(std::initializer_list<QVariant> ligne)
    {
        Q_ASSERT(int(ligne.size()) == m_valeursParLigne);
        for (const QVariant &valeur : ligne)
            m_valeurs.append(valeur);
        if (m_valeurs.size() == m_lignesParLot * m_valeursParLigne)
            Ecrire();
    }

    // Writes the rows added since the last lot.
    void Ecrire()
    {
        if (m_valeurs.isEmpty())
            return;
        const int lignes = int(m_valeurs.size()) / m_valeursParLigne;
        if (lignes != m_lignesTexte) {
            m_requete.SetSQL(m_texte(lignes));
            m_lignesTexte = lignes;
        }
        while (m_noms.size() < m_valeurs.size())
            m_noms.append(Nom(int(m_noms.size())).mid(1));
        for (int k = 0; k < m_valeurs.size(); ++k)
            m_requete.SetParam(m_noms.at(k), m_valeurs.at(k));
        m_requete.ExecSQL();
        m_valeurs.clear();
    }

private:
    TRequete m_requete;
    int m_valeursParLigne;
    int m_lignesParLot; // under PostgreSQL's limit of values in a statement
    std::function<QString(int)> m_texte;
    QVariantList m_valeurs;
    QStringList m_noms;
    int m_lignesTexte = 0;
};
} // namespace

void EcrirePrix(TDMPose &dm, const QVector<TEcriturePrix> &ecritures)
{
    TInstructionPrix effacer(dm.Orvane, "DELETE FROM Tarif WHERE IdPose = :IdPose AND IdPoseur = "
                                        ":IdPoseur AND IdCategorie = :IdCategorie");
    TInstructionPrix anciens(dm.Orvane, "DELETE FROM Tarif WHERE IdPose = :IdPose AND IdPoseur = "
                                        ":IdPoseur AND IdCategorie = :IdCategorie AND IdTarif <> "
                                        ":IdTarif");
    // The prices set and added, by lots. A price set: its tariff's key and price in the CASE,
    // the key again in the list of the rows changed.
    TLotsPrix mettreAJour(dm.Orvane, 2, [](int n) -> QString {
        QString cas, ids;
        for (int i = 0; i < n; ++i) {
            cas += QStringLiteral(" WHEN ") + TLotsPrix::Nom(2 * i) + QStringLiteral(" THEN CAST(") +
                   TLotsPrix::Nom(2 * i + 1) + QStringLiteral(" AS DOUBLE PRECISION)");
            ids += (i ? QStringLiteral(", ") : QString()) + TLotsPrix::Nom(2 * i);
        }
        return QStringLiteral("UPDATE Tarif SET Prix = CASE IdTarif") + cas +
               QStringLiteral(" END WHERE IdTarif IN (") + ids + u')';
    });
    TLotsPrix inserer(dm.Orvane, 4, [](int n) -> QString {
        QString lignes;
        for (int i = 0; i < n; ++i) {
            QStringList valeurs;
            for (int k = 0; k < 4; ++k)
                valeurs << TLotsPrix::Nom(4 * i + k);
            lignes += (i ? QStringLiteral(", (") : QStringLiteral("(")) +
                      valeurs.join(QStringLiteral(", ")) + u')';
        }
        return QStringLiteral("INSERT INTO Tarif (IdPose, IdCategorie, IdPoseur, Prix) VALUES ") +
               lignes;
    });
    for (const TEcriturePrix &e : ecritures) {
        const TCleTarif &c = e.cle;
        if (!e.nouveau) {
            // Erased, the category loses every tariff of the pair.
            if (e.stocke.nombre > 0)
                effacer.Id("IdPose", c.pose)
                    .Id("IdPoseur", c.poseur)
                    .Id("IdCategorie", c.categorie)
                    .Executer();
            continue;
        }
        if (e.stocke.nombre == 0) {
            inserer.Ajouter({c.pose, c.categorie, c.poseur, *e.nouveau});
            continue;
        }
        // Priced, it keeps one: the one the grid shows.
        if (e.stocke.nombre > 1)
            anciens.Id("IdPose", c.pose)
                .Id("IdPoseur", c.poseur)
                .Id("IdCategorie", c.categorie)
                .Id("IdTarif", e.stocke.idTarif)
                .Executer();
        mettreAJour.Ajouter({e.stocke.idTarif, *e.nouveau});
    }
    mettreAJour.Ecrire();
    inserer.Ecrire();
}

QString LibelleCategorieTarif(const QString &libelleType, const QString &libelle)
{
    return libelle.isEmpty() ? libelleType : LibelleCategorieAffiche(libelleType, libelle);
}

QVector<TLigneGrille> CategoriesGrille(TDMPose &dm)
{
    QVector<TLigneGrille> lignes;
    TRequete &c = dm.qrySelect;
    c.SetSQL(QStringLiteral(
        "SELECT c.IdCategorie as IdCategorie, c.IdCategorieType as IdCategorieType, ct.Libelle as "
        "CategorieTypeLibelle, c.Libelle as CategorieLibelle FROM CategorieType ct, Categorie c "
        "WHERE c.IdCategorieType = ct.IdCategorieType ORDER BY ct.Libelle ASC, c.Libelle ASC"));
    c.Open();
    lignes.reserve(c.RecordCount());
    for (; !c.Eof(); c.Next()) {
        TLigneGrille ligne;
        ligne.idCategorie = c.FieldAsString(QStringLiteral("IdCategorie"));
        ligne.idCategorieType = c.FieldAsString(QStringLiteral("IdCategorieType"));
        ligne.libelleType = c.FieldAsString(QStringLiteral("CategorieTypeLibelle"));
        ligne.libelle = c.FieldAsString(QStringLiteral("CategorieLibelle"));
        lignes.append(ligne);
    }
    c.Close();
    return lignes;
}

QVector<TLigneGrille> ChargerGrille(TDMPose &dm, const QString &idPose, const QString &idPoseur)
{
    if (idPose.isEmpty())
        return {};
    const QHash<QString, TTarifStocke> tarifs = TarifsStockesDuCouple(dm, idPose, idPoseur);
    QVector<TLigneGrille> lignes = CategoriesGrille(dm);
    for (TLigneGrille &ligne : lignes) {
        const auto tarif = tarifs.constFind(ligne.idCategorie);
        if (tarif != tarifs.constEnd()) {
            ligne.idTarif = QString::number(tarif->idTarif);
            ligne.prix = tarif->prix;
        }
    }
    return lignes;
}

QString TextePrix(const TLigneGrille &ligne)
{
    return ligne.prix ? FormatNombre(*ligne.prix) : QString();
}

namespace {
// The price typed, by the rule of installation prices: none for an empty cell.
std::optional<double> valeurSaisie(const TPrixSaisi &saisi)
{
    if (saisi.prix.trimmed().isEmpty())
        return std::nullopt;
    const TValeurLue lue = LirePrixPose(saisi.prix);
    if (!lue.Acceptee())
        throw EConvertError(MessagePrixRefuse(saisi.prix));
    return lue.valeur;
}

} // namespace

QString MessagePrixRefuse(const QString &texte)
{
    return ExplicationRefus(texte, TGenreValeur::PrixPose);
}

bool PrixModifie(const TPrixSaisi &prix)
{
    if (prix.prix.trimmed() == prix.prixCharge.trimmed())
        return false;
    if (prix.prix.trimmed().isEmpty())
        return prix.valeurChargee.has_value();
    const TValeurLue lue = LirePrixPose(prix.prix);
    return !lue.Acceptee() || lue.valeur != prix.valeurChargee;
}

int PrixInvalide(const QVector<TPrixSaisi> &prix)
{
    for (int i = 0; i < prix.size(); ++i) {
        const QString &texte = prix.at(i).prix;
        if (!texte.trimmed().isEmpty() && !LirePrixPose(texte).Acceptee())
            return i;
    }
    return -1;
}

QVector<TConflitPrix> SauvegarderGrille(TDMPose &dm, const QString &idPose,
                                        const QString &idPoseur, const QVector<TPrixSaisi> &prix)
{
    QVector<TConflitPrix> conflits;
    if (idPose.isEmpty())
        return conflits;
    // Every price is read before the first write, so a bad one leaves the catalogue untouched.
    QVector<int> modifies;
    QVector<std::optional<double>> valeurs(prix.size());
    for (int i = 0; i < prix.size(); ++i) {
        if (!PrixModifie(prix.at(i)))
            continue;
        valeurs[i] = valeurSaisie(prix.at(i));
        modifies.append(i);
    }
    if (modifies.isEmpty())
        return conflits;

    TTransaction transaction(dm.Orvane);
    const QHash<QString, TTarifStocke> stockes = TarifsStockesDuCouple(dm, idPose, idPoseur);
    for (const int i : std::as_const(modifies)) {
        const TPrixSaisi &saisi = prix.at(i);
        const TTarifStocke stocke = stockes.value(saisi.idCategorie);
        if (stocke.prix != saisi.valeurChargee && stocke.prix != valeurs.at(i))
            conflits.append({i, stocke.prix});
    }
    // Rolled back with the transaction: the user chooses, then the save runs again.
    if (!conflits.isEmpty())
        return conflits;

    QVector<TEcriturePrix> ecritures;
    ecritures.reserve(modifies.size());
    for (const int i : std::as_const(modifies))
        ecritures.append({CleTarif(idPose, idPoseur, prix.at(i).idCategorie),
                          stockes.value(prix.at(i).idCategorie), valeurs.at(i)});
    EcrirePrix(dm, ecritures);
    transaction.Commit();
    return conflits;
}

int NombreTarifs(TDMPose &dm, const QString &idPose, const QString &idPoseur)
{
    int nombre = 0;
    for (const TTarifStocke &tarif : TarifsStockesDuCouple(dm, idPose, idPoseur))
        nombre += tarif.prix ? 1 : 0;
    return nombre;
}

QString BilanCopieTarifs(int tarifsCible, int tarifsSource, const QString &poseurCible,
                         const QString &poseCible)
{
    auto tarifs = [](int nombre) -> QString {
        return QString::number(nombre) +
               (nombre > 1 ? QStringLiteral(" tarifs") : QStringLiteral(" tarif"));
    };
    const QString couple = poseurCible + QStringLiteral(" pour ") + poseCible;
    QString texte;
    if (tarifsCible == 0) {
        texte = tarifs(tarifsSource);
        texte += tarifsSource > 1 ? QStringLiteral(" seront copiés vers ")
                                  : QStringLiteral(" sera copié vers ");
    } else {
        texte = tarifsCible > 1 ? QStringLiteral("Les ") + tarifs(tarifsCible)
                                : QStringLiteral("Le tarif");
        texte += QStringLiteral(" de ") + couple;
        texte += tarifsCible > 1 ? QStringLiteral(" seront remplacés par ")
                                 : QStringLiteral(" sera remplacé par ");
        return texte + tarifs(tarifsSource) + u'.';
    }
    return texte + couple + u'.';
}

int CopierTarifs(TDMPose &dm, const QString &idPoseSource, const QString &idPoseurSource,
                 const QString &idPoseCible, const QString &idPoseurCible)
{
    const int poseSource = StrToInt(idPoseSource);
    const int poseurSource = StrToInt(idPoseurSource);
    const int poseCible = StrToInt(idPoseCible);
    const int poseurCible = StrToInt(idPoseurCible);
    // Deleting the target first would empty the source it is about to copy.
    if (poseSource == poseCible && poseurSource == poseurCible)
        return 0;

    TRequete &q = dm.qryExec;
    // The target is never left without its tariffs when the copy fails.
    TTransaction transaction(dm.Orvane);
    // Under the lock: the prices as they are when they are copied.
    const QHash<QString, TTarifStocke> source =
        TarifsStockesDuCouple(dm, QString::number(poseSource), QString::number(poseurSource));
    q.SetSQL(QStringLiteral("DELETE FROM Tarif WHERE idPose = :idPose AND idPoseur = :idPoseur"));
    q.SetParamInteger(QStringLiteral("idPose"), poseCible);
    q.SetParamInteger(QStringLiteral("idPoseur"), poseurCible);
    executer(q);
    // One tariff per category, the price the source's grid shows: a category priced twice in
    // the source is not priced twice in the target.
    int copies = 0;
    q.SetSQL(QStringLiteral("INSERT INTO Tarif (idPose, idCategorie, idPoseur, Prix) VALUES "
                            "(:idPose, :idCategorie, :idPoseur, :Prix)"));
    for (auto it = source.cbegin(); it != source.cend(); ++it) {
        if (!it->prix)
            continue;
        q.SetParamInteger(QStringLiteral("idPose"), poseCible);
        q.SetParamIdentifiant(QStringLiteral("idCategorie"), it.key());
        q.SetParamInteger(QStringLiteral("idPoseur"), poseurCible);
        q.SetParamFloat(QStringLiteral("Prix"), *it->prix);
        executer(q);
        ++copies;
    }
    transaction.Commit();
    return copies;
}

QStringList EnteteExportTarifs()
{
    return {QStringLiteral("IdPose"),           QStringLiteral("Pose"),
            QStringLiteral("IdPoseur"),         QStringLiteral("Poseur"),
            QStringLiteral("IdCategorieType"),  QStringLiteral("CategorieType"),
            QStringLiteral("IdCatégorie"),      QStringLiteral("Catégorie"),
            QStringLiteral("CatégorieLibelle"), QStringLiteral("Prix")};
}

QStringList ChampsExportTarif(const TCoupleTarif &couple, const TLigneGrille &ligne)
{
    return {couple.idPose,
            couple.libellePose,
            couple.idPoseur,
            couple.nomPoseur,
            ligne.idCategorieType,
            ligne.libelleType,
            ligne.idCategorie,
            ligne.libelle,
            LibelleCategorieTarif(ligne.libelleType, ligne.libelle),
            ligne.prix ? FormatMontant(*ligne.prix) : QString()};
}


QString EcrireExportTarifs(TDMPose &dm, const TCoupleTarif &couple, QIODevice &sortie,
                           const TProgression &progression)
{
    const QVector<TLigneGrille> lignes = ChargerGrille(dm, couple.idPose, couple.idPoseur);
    return EcrireCsv(
        sortie, EnteteExportTarifs(),
        {int(lignes.size()), [&](int i) { return ChampsExportTarif(couple, lignes.at(i)); }},
        progression);
}

QString ExporterTarifs(TDMPose &dm, const TCoupleTarif &couple, const QString &chemin,
                       const TProgression &progression)
{
    const QVector<TLigneGrille> lignes = ChargerGrille(dm, couple.idPose, couple.idPoseur);
    return ExporterCsv(
        chemin, EnteteExportTarifs(),
        {int(lignes.size()), [&](int i) { return ChampsExportTarif(couple, lignes.at(i)); }},
        progression);
}
