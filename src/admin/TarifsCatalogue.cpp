#include "admin/TarifsCatalogue.h"

#include "admin/ListesCatalogue.h"
#include "catalogue/TDMPose.h"
#include "platform/Csv.h"
#include "platform/Erreurs.h"
#include "platform/Interactions.h"
#include "platform/Nombres.h"
#include "platform/TexteWindows.h"

#include <QFile>
#include <QHash>

namespace {
// Runs the statement prepared on q and clears its parameters.
void executer(TRequete &q)
{
    q.ExecSQL();
    q.ClearParams();
}

const QString messageEcriture =
    QStringLiteral("Exportation - Une erreur est survenue pendant l'écriture du fichier : ");

// Writes one line and its CR LF in one write, pushed to the file at once so that a full disk
// is seen on the line that did not fit.
bool ecrireLigne(QIODevice &fichier, const QString &ligne)
{
    QByteArray octets;
    try {
        octets = EncoderWindows1252(ligne) + QByteArrayLiteral("\r\n");
    } catch (const EConvertError &) {
        return false; // a character the spreadsheet could not read back
    }
    if (fichier.write(octets) != octets.size())
        return false;
    if (auto *f = qobject_cast<QFileDevice *>(&fichier))
        return f->flush();
    return true;
}
} // namespace

QString LibelleCategorieTarif(const QString &libelleType, const QString &libelle)
{
    return libelle.isEmpty() ? libelleType : LibelleCategorieAffiche(libelleType, libelle);
}

QVector<TLigneGrille> ChargerGrille(TDMPose &dm, const QString &idPose, const QString &idPoseur)
{
    QVector<TLigneGrille> lignes;
    if (idPose.isEmpty())
        return lignes;

    // The pair's tariffs by category; in IdTarif order, so the last one of a category stays.
    struct Tarif {
        QString idTarif;
        std::optional<double> prix;
    };
    QHash<QString, Tarif> tarifs;
    TRequete &t = dm.qrySousSelect;
    t.SetSQL(QStringLiteral("SELECT IdTarif, IdPose, IdCategorie, IdPoseur, Prix FROM Tarif WHERE "
                            "IdPose = :IdPose AND IdPoseur = :IdPoseur ORDER BY IdTarif"));
    t.SetParamIdentifiant(QStringLiteral("IdPose"), idPose);
    t.SetParamIdentifiant(QStringLiteral("IdPoseur"), idPoseur);
    t.Open();
    t.ClearParams();
    for (; !t.Eof(); t.Next()) {
        const QString prix = QStringLiteral("Prix");
        tarifs.insert(
            t.FieldAsString(QStringLiteral("IdCategorie")),
            {t.FieldAsString(QStringLiteral("IdTarif")),
             t.FieldIsNull(prix) ? std::nullopt : std::optional<double>(t.FieldAsFloat(prix))});
    }
    t.Close();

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
        const auto tarif = tarifs.constFind(ligne.idCategorie);
        if (tarif != tarifs.constEnd()) {
            ligne.idTarif = tarif->idTarif;
            ligne.prix = tarif->prix;
        }
        lignes.append(ligne);
    }
    c.Close();
    return lignes;
}

QString TextePrix(const TLigneGrille &ligne)
{
    return ligne.prix ? FormatNombre(*ligne.prix) : QString();
}

int PrixInvalide(const QVector<TPrixSaisi> &prix)
{
    for (int i = 0; i < prix.size(); ++i) {
        double valeur = 0;
        const QString &texte = prix.at(i).prix;
        if (!texte.trimmed().isEmpty() && !TryStrToFloat(texte, valeur))
            return i;
    }
    return -1;
}

void SauvegarderGrille(TDMPose &dm, const QString &idPose, const QString &idPoseur,
                       const QVector<TPrixSaisi> &prix)
{
    if (idPose.isEmpty())
        return;
    // Every price is read before the first write, so a bad one leaves the catalogue untouched.
    QVector<std::optional<double>> valeurs;
    valeurs.reserve(prix.size());
    for (const TPrixSaisi &saisi : prix)
        valeurs.append(saisi.prix.trimmed().isEmpty()
                           ? std::nullopt
                           : std::optional<double>(StrToFloat(saisi.prix)));

    TRequete &q = dm.qryExec;
    TTransaction transaction(dm.Orvane);
    for (int i = 0; i < prix.size(); ++i) {
        const TPrixSaisi &saisi = prix.at(i);
        const bool change = saisi.prix != saisi.prixCharge;
        const std::optional<double> &valeur = valeurs.at(i);
        if (!valeur) {
            // A tariff without price goes at every save; one left empty here is deleted only if
            // nobody priced it meanwhile.
            if (!saisi.idTarif.isEmpty()) {
                q.SetSQL(change ? QStringLiteral("DELETE FROM Tarif WHERE IdTarif = :IdTarif")
                                : QStringLiteral("DELETE FROM Tarif WHERE IdTarif = :IdTarif AND "
                                                 "Prix IS NULL"));
                q.SetParamIdentifiant(QStringLiteral("IdTarif"), saisi.idTarif);
                executer(q);
            }
            continue;
        }
        if (!change)
            continue;
        // The rows the price went to.
        auto mettreAJour = [&](const QString &idTarif) {
            q.SetSQL(QStringLiteral("UPDATE Tarif SET Prix = :Prix WHERE IdTarif = :IdTarif"));
            q.SetParamFloat(QStringLiteral("Prix"), *valeur);
            q.SetParamIdentifiant(QStringLiteral("IdTarif"), idTarif);
            const int lignes = q.ExecSQL();
            q.ClearParams();
            return lignes;
        };
        if (!saisi.idTarif.isEmpty() && mettreAJour(saisi.idTarif) > 0)
            continue;
        // The category's tariff as it is now, under the lock: the one the grid would show.
        TRequete &t = dm.qrySousSelect;
        t.SetSQL(QStringLiteral("SELECT IdTarif FROM Tarif WHERE IdPose = :IdPose AND IdCategorie "
                                "= :IdCategorie AND IdPoseur = :IdPoseur ORDER BY IdTarif DESC"));
        t.SetParamIdentifiant(QStringLiteral("IdPose"), idPose);
        t.SetParamIdentifiant(QStringLiteral("IdCategorie"), saisi.idCategorie);
        t.SetParamIdentifiant(QStringLiteral("IdPoseur"), idPoseur);
        t.Open();
        t.ClearParams();
        const QString existant = t.Eof() ? QString() : t.FieldAsString(0);
        t.Close();
        if (!existant.isEmpty()) {
            mettreAJour(existant);
            continue;
        }
        q.SetSQL(QStringLiteral("INSERT into Tarif ( IdPose, IdCategorie, IdPoseur, Prix) "
                                "VALUES ( :IdPose, :IdCategorie, :IdPoseur, :Prix )"));
        q.SetParamIdentifiant(QStringLiteral("IdPose"), idPose);
        q.SetParamIdentifiant(QStringLiteral("IdCategorie"), saisi.idCategorie);
        q.SetParamIdentifiant(QStringLiteral("IdPoseur"), idPoseur);
        q.SetParamFloat(QStringLiteral("Prix"), *valeur);
        executer(q);
    }
    transaction.Commit();
}

void CopierTarifs(TDMPose &dm, const QString &idPoseSource, const QString &idPoseurSource,
                  const QString &idPoseCible, const QString &idPoseurCible)
{
    const int poseSource = StrToInt(idPoseSource);
    const int poseurSource = StrToInt(idPoseurSource);
    const int poseCible = StrToInt(idPoseCible);
    const int poseurCible = StrToInt(idPoseurCible);
    // Deleting the target first would empty the source it is about to copy.
    if (poseSource == poseCible && poseurSource == poseurCible)
        return;

    TRequete &q = dm.qryExec;
    // The target is never left without its tariffs when the copy fails.
    TTransaction transaction(dm.Orvane);
    q.SetSQL(QStringLiteral("DELETE FROM Tarif WHERE idPose = :idPose AND idPoseur = :idPoseur"));
    q.SetParamInteger(QStringLiteral("idPose"), poseCible);
    q.SetParamInteger(QStringLiteral("idPoseur"), poseurCible);
    executer(q);
    q.SetSQL(QStringLiteral(
        "INSERT INTO Tarif (idPose, idCategorie, idPoseur, Prix) SELECT DISTINCT "
        "CAST(:idPoseSec AS INTEGER) AS idPose, idCategorie, CAST(:idPoseurSec AS INTEGER) AS "
        "idPoseur, Prix FROM Tarif WHERE idPose = :idPoseInit AND idPoseur = :idPoseurInit"));
    // Typed in the SQL itself: PostgreSQL does not guess a value's type from the column it goes
    // to in a select list.
    q.SetParamInteger(QStringLiteral("idPoseSec"), poseCible);
    q.SetParamInteger(QStringLiteral("idPoseurSec"), poseurCible);
    q.SetParamInteger(QStringLiteral("idPoseInit"), poseSource);
    q.SetParamInteger(QStringLiteral("idPoseurInit"), poseurSource);
    executer(q);
    transaction.Commit();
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

QString LigneExportTarifs(const QStringList &champs)
{
    return LigneCsv(champs).chopped(2); // written with its CR LF by ecrireLigne
}

bool EcrireExportTarifs(TDMPose &dm, const TCoupleTarif &couple, QIODevice &fichier,
                        const std::function<void(int)> &debut,
                        const std::function<void()> &ligneEcrite)
{
    if (!ecrireLigne(fichier, LigneExportTarifs(EnteteExportTarifs()))) {
        ShowMessage(messageEcriture + QStringLiteral("EN-TETE"));
        return false;
    }
    const QVector<TLigneGrille> lignes = ChargerGrille(dm, couple.idPose, couple.idPoseur);
    debut(int(lignes.size()));
    for (const TLigneGrille &ligne : lignes) {
        const QString texte = LigneExportTarifs(ChampsExportTarif(couple, ligne));
        if (!ecrireLigne(fichier, texte)) {
            ShowMessage(messageEcriture + texte);
            return false;
        }
        ligneEcrite();
    }
    return true;
}

bool ExporterTarifs(TDMPose &dm, const TCoupleTarif &couple, const QString &chemin,
                    const std::function<void(int)> &debut, const std::function<void()> &ligneEcrite)
{
    QFile fichier(chemin);
    // Written in place line by line (not replaced at the end): a failed export leaves on disk
    // what was written, which shows where it stopped.
    if ((fichier.exists() && !fichier.remove()) ||
        !fichier.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ShowMessage(QStringLiteral(
            "Exportation - Une erreur est survenue pendant la création du fichier."));
        return false;
    }
    const bool reussi = EcrireExportTarifs(dm, couple, fichier, debut, ligneEcrite);
    fichier.close();
    return reussi;
}
