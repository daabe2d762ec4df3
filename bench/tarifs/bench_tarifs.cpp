// Times the tariff import of a spreadsheet that changes every price of a large catalogue (10,000
// prices: 2 installation types, the general tariff and 4 installers, 1,000 categories), read,
// checked, planned and written in one transaction, beside a bare insert of the same rows in one
// transaction; and the export of every pair. On each catalogue engine.
//   bench_tarifs [--sqlite | --postgresql] [postgresql://...]

#include "Mesure.h"
#include "Moteurs.h"

#include "admin/TarifsTableur.h"
#include "catalogue/SchemaCatalogue.h"
#include "catalogue/TDMPose.h"
#include "platform/Csv.h"
#include "platform/Nombres.h"
#include "platform/TexteWindows.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <cstdio>
#include <cstdlib>

namespace {
// 1,000 categories × 2 installation types × (4 installers + the general tariff, installer 0) gives
// nbPrix = 10,000.
constexpr int nbCategories = 1000;
constexpr int nbPoses = 2;
constexpr int nbPoseurs = 4;
constexpr int nbPrix = nbCategories * nbPoses * (nbPoseurs + 1);
constexpr int repetitions = 5;

void executer(TDMPose &dm, const QString &sql)
{
    dm.qryExec.SetSQL(sql);
    dm.qryExec.ExecSQL();
}

double prixInitial(int categorie, int poseur)
{
    // Gives a price from 100 to 499. For example, category 3 and installer 2 give (21 + 2) % 400 =
    // 23, so a price of 123.
    return 100 + (categorie * 7 + poseur) % 400;
}

void remplir(TDMPose &dm)
{
    // One transaction for the whole fill, committed at the end, so the 10,000 tariff rows are not
    // committed one by one.
    TTransaction transaction(dm.Orvane);
    // Ten category types, matching the 1 + c % 10 each category refers to.
    for (int type = 1; type <= 10; ++type)
        executer(dm, QStringLiteral("INSERT INTO CategorieType (IdCategorieType, Libelle, "
                                    "KestrovaLibelle, MotsClefs) VALUES (%1, 'Type %1', '00000', "
                                    "'')")
                         .arg(type));
    for (int pose = 1; pose <= nbPoses; ++pose)
        executer(dm, QStringLiteral("INSERT INTO Pose (IdPose, Libelle, TypeTva) VALUES (%1, "
                                    "'Pose %1', 1)")
                         .arg(pose));
    for (int poseur = 1; poseur <= nbPoseurs; ++poseur)
        executer(dm, QStringLiteral("INSERT INTO Poseur (IdPoseur, Code, Nom) VALUES (%1, 'P%1', "
                                    "'Poseur %1')")
                         .arg(poseur));
    TRequete &q = dm.qryExec;
    q.SetSQL(QStringLiteral("INSERT INTO Categorie (IdCategorie, Libelle, IdCategorieType) VALUES "
                            "(:Id, :Libelle, :Type)"));
    for (int c = 1; c <= nbCategories; ++c) {
        q.SetParamInteger(QStringLiteral("Id"), c);
        q.SetParamText(QStringLiteral("Libelle"), QStringLiteral("Catégorie %1").arg(c));
        q.SetParamInteger(QStringLiteral("Type"), 1 + c % 10);
        q.ExecSQL();
    }
    q.SetSQL(QStringLiteral("INSERT INTO Tarif (IdPose, IdCategorie, IdPoseur, Prix) VALUES "
                            "(:Pose, :Categorie, :Poseur, :Prix)"));
    // Installer 0 is the general tariff. The loops follow the same order (installation type,
    // installer, category) as fichier and insertionNue, so all three cover the same rows.
    for (int pose = 1; pose <= nbPoses; ++pose)
        for (int poseur = 0; poseur <= nbPoseurs; ++poseur)
            for (int c = 1; c <= nbCategories; ++c) {
                q.SetParamInteger(QStringLiteral("Pose"), pose);
                q.SetParamInteger(QStringLiteral("Categorie"), c);
                q.SetParamInteger(QStringLiteral("Poseur"), poseur);
                q.SetParamFloat(QStringLiteral("Prix"), prixInitial(c, poseur));
                q.ExecSQL();
            }
    // The bare insert's own table, the same columns.
    executer(dm, QStringLiteral("CREATE TABLE TarifNu (IdTarif INTEGER, IdPose INTEGER, "
                                "IdCategorie INTEGER, IdPoseur INTEGER, Prix REAL)"));
    transaction.Commit();
}

// The export of every pair as a spreadsheet gives it back, every price raised by hausse.
QByteArray fichier(double hausse)
{
    // Writes a header, then one line per price. The columns are the installation type's label, the
    // installer's label ("Général" for installer 0), the type's label, the category's label, an
    // empty column, the price raised by hausse, and then the three identifiers. The text is
    // encoded in Windows-1252.
    QString texte = LigneCsv(EnteteExportTousTarifs());
    for (int pose = 1; pose <= nbPoses; ++pose)
        for (int poseur = 0; poseur <= nbPoseurs; ++poseur)
            for (int c = 1; c <= nbCategories; ++c)
                texte += LigneCsv({QStringLiteral("Pose %1").arg(pose),
                                   poseur ? QStringLiteral("Poseur %1").arg(poseur)
                                          : QStringLiteral("Général"),
                                   QStringLiteral("Type %1").arg(1 + c % 10),
                                   QStringLiteral("Catégorie %1").arg(c), QString(),
                                   FormatMontant(prixInitial(c, poseur) + hausse),
                                   QString::number(pose), QString::number(poseur),
                                   QString::number(c)});
    return EncoderWindows1252(texte);
}

void insertionNue(TDMPose &dm)
{
    TTransaction transaction(dm.Orvane);
    // Goes straight to the QSqlQuery of the connection, outside TRequete, to give the bare cost of
    // writing the rows.
    QSqlQuery requete(dm.Orvane.base());
    requete.setForwardOnly(true);
    // Emptying the table first means each run inserts 10,000 rows into an empty table, so runs can
    // be compared with each other.
    requete.exec(QStringLiteral("DELETE FROM TarifNu"));
    requete.prepare(QStringLiteral(
        "INSERT INTO TarifNu (IdPose, IdCategorie, IdPoseur, Prix) VALUES (?, ?, ?, ?)"));
    for (int pose = 1; pose <= nbPoses; ++pose)
        for (int poseur = 0; poseur <= nbPoseurs; ++poseur)
            for (int c = 1; c <= nbCategories; ++c) {
                requete.bindValue(0, pose);
                requete.bindValue(1, c);
                requete.bindValue(2, poseur);
                // Adds 1, as the raised file does, so both sides write the same values.
                requete.bindValue(3, prixInitial(c, poseur) + 1);
                // Aborting on a failed insert keeps a broken run from being timed as a fast one.
                if (!requete.exec())
                    std::abort();
            }
    transaction.Commit();
}

void mesurer(const TParametresCatalogue &parametres, const QString &moteur,
             const QString &dossier, TBilan &bilan)
{
    CreerCatalogue(parametres, false);
    TDMPose dm;
    dm.Orvane.SetParametres(parametres);
    dm.Orvane.Open();
    remplir(dm);
    // fichiers[0] raises every price by 1 and fichiers[1] gives the starting prices back. remplir
    // leaves the starting prices, so run 0 reads the raise, run 1 the way back, and so on. Every
    // run then changes exactly nbPrix prices.
    const QByteArray fichiers[2] = {fichier(1), fichier(0)};
    int tour = 0;
    // Each run changes every price: the file raises them, the next one puts them back.
    const double rapport = Comparer(
        "tariff import (decode, check, plan, write)", repetitions,
        [&] {
            const TImportTarifs import =
                LireImportTarifs(dm, DecoderCsv(fichiers[tour++ % 2]));
            const TPlanTarifs plan = PlanImportTarifs(dm, import);
            // Aborts on a read error, on any count of changes other than 10,000, or on a failed
            // write, so every timed run is a complete import.
            if (import.nombreErreurs != 0 || plan.changements.size() != nbPrix ||
                !AppliquerPlanTarifs(dm, plan))
                std::abort();
        },
        "  bare insert of the same rows in one transaction", [&] { insertionNue(dm); });
    // The goal is an import at most twice as slow as the bare insert.
    bilan.Rapport(QStringLiteral("tariff import, %1 prices, to a bare insert").arg(nbPrix), moteur,
                  rapport, 2);
    const QString chemin = dossier + QStringLiteral("/tous.csv");
    const double exportation = Mesurer("export of every pair", repetitions, [&] {
        // An empty message means the export succeeded. Each run writes over the same file.
        if (!ExporterTousTarifs(dm, chemin).isEmpty())
            std::abort();
    });
    // The goal is the export of all 10,000 lines in a median of at most 1,000 ms.
    bilan.Duree(QStringLiteral("export of every pair, %1 lines").arg(nbPrix), moteur, exportation,
                1000);
}
} // namespace

int main(int argc, char **argv)
{
    PreparerEnvironnement();
    // Built after PreparerEnvironnement, and before the engines, which may start a server process.
    QCoreApplication application(argc, argv);
    TMoteursBench moteurs(argc, argv);
    moteurs.MesurerSurChacun(
        QStringLiteral("bench_tarifs"),
        [&](const TParametresCatalogue &parametres, const QString &moteur, TBilan &bilan) {
            // Adds the benchmark's shared folder, which mesurer needs for its export file, to the
            // three arguments TMesure passes.
            mesurer(parametres, moteur, moteurs.Dossier(), bilan);
        });
    return 0;
}
