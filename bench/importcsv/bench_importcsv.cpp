// Times the hardware CSV import of 100,000 articles (reading, checking, replacing the catalogue in
// one transaction) beside a bare insert of the same rows in one transaction, the export, and the
// list of the hardware window rebuilt with them, on each catalogue engine.
//   bench_importcsv [--sqlite | --postgresql] [postgresql://...]

#include "Mesure.h"
#include "Moteurs.h"

#include "admin/QuincaillerieCatalogue.h"
#include "admin/TFicheQuincaillerieListe.h"
#include "catalogue/SchemaCatalogue.h"
#include "catalogue/TDMPose.h"
#include "platform/Csv.h"
#include "platform/TexteWindows.h"

#include "ui_TFicheQuincaillerieListe.h"

#include <QApplication>
#include <QSqlQuery>

#include <cstdio>
#include <cstdlib>

namespace {
// The article count is also checked against the parsed result and against the rebuilt list's row
// count, so changing it here changes every check below.
constexpr int nbArticles = 100000;
constexpr int repetitions = 3;

// A price list as a supplier sends it: the export's format, some labels with quotes and
// semicolons, accents.
QByteArray fichierFournisseur()
{
    // The header names the eight columns in the order each row fills them. For example, i = 0
    // gives code QUI-0, a label ending in "inox"; A2 (every tenth row, so the reader must handle
    // quotes and semicolons inside a field), purchase price 0,25 and Secable O (0 % 3 == 0). i = 7
    // gives QUI-7, a plain label, 7,25 and N.
    QString texte = LigneCsv({QStringLiteral("CodeExport"), QStringLiteral("Libelle"),
                              QStringLiteral("Libelle2"), QStringLiteral("TarifVente"),
                              QStringLiteral("TarifAchat"), QStringLiteral("NbPieces"),
                              QStringLiteral("NbPiecesML"), QStringLiteral("Secable")});
    for (int i = 0; i < nbArticles; ++i) {
        const QString n = QString::number(i);
        texte += LigneCsv({QStringLiteral("QUI-") + n,
                           QStringLiteral("Vis à bois tête fraisée 4x") + n +
                               (i % 10 == 0 ? QStringLiteral(" \"inox\"; A2") : QString()),
                           QStringLiteral("Boîte de 100"), QStringLiteral("12,50"),
                           QString::number(i % 1000) + QStringLiteral(",25"),
                           QStringLiteral("100,00"), QStringLiteral("2,50"),
                           i % 3 == 0 ? QStringLiteral("O") : QStringLiteral("N")});
    }
    // The rows are turned into Windows-1252 bytes, the form a supplier's file arrives in; each
    // timed import starts from these bytes through DecoderCsv.
    return EncoderWindows1252(texte);
}

// The same rows, as bare as QtSql inserts them: one statement prepared once, values bound.
void insertionNue(TDMPose &dm, const QVector<TQuincaillerieSaisie> &articles)
{
    // The delete and every insert share this one transaction, so the rows reach the catalogue with
    // a single commit, as the replace being compared does.
    TTransaction transaction(dm.Orvane);
    QSqlQuery requete(dm.Orvane.base());
    requete.setForwardOnly(true);
    // Emptying the table first makes each repetition meet the same 100,000 rows to delete that
    // RemplacerQuincailleries meets.
    requete.exec(QStringLiteral("DELETE FROM Quincaillerie"));
    // The statement is prepared once outside the loop; only the bound values change from row to
    // row.
    requete.prepare(QStringLiteral(
        "INSERT INTO Quincaillerie (CodeExport, Libelle, Libelle2, TarifVente, TarifAchat, "
        "NbPieces, NbPiecesML, Secable) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const TQuincaillerieSaisie &a : articles) {
        requete.bindValue(0, a.codeExport);
        requete.bindValue(1, a.libelle);
        requete.bindValue(2, a.libelle2);
        requete.bindValue(3, a.tarifVente);
        requete.bindValue(4, a.tarifAchat);
        requete.bindValue(5, a.nbPieces);
        requete.bindValue(6, a.nbPiecesML);
        requete.bindValue(7, a.secable);
        // Any failed insert ends the process, so no timing is ever taken on a partly filled table.
        if (!requete.exec())
            std::abort();
    }
    transaction.Commit();
}

// Runs every measure of this bench for one engine, on a freshly created catalogue, and sends the
// figures to the bilan.
void mesurer(const TParametresCatalogue &parametres, const QString &moteur,
             const QByteArray &octets, const QString &dossier, TBilan &bilan)
{
    CreerCatalogue(parametres, false);
    TDMPose dm;
    dm.Orvane.SetParametres(parametres);
    dm.Orvane.Open();
    // The journal mode is printed only for SQLite, where it governs how writes reach the disk.
    if (!dm.Orvane.EstPostgreSQL())
        std::printf("journal %s\n", qPrintable(dm.Orvane.ModeJournal()));

    TImportQuincaillerie import;
    // The parsed result is kept in import, and the replace and bare-insert runs below reuse its
    // articles.
    Mesurer("reading and checking the file", repetitions,
            [&] { import = LireImportQuincaillerie(DecoderCsv(octets)); });
    // The bench stops unless the file gave exactly 100,000 articles with no errors, so every later
    // figure is for the same complete set of rows.
    if (import.nombreErreurs != 0 || import.articles.size() != nbArticles) {
        std::printf("unexpected: %d errors, %d articles\n", import.nombreErreurs,
                    int(import.articles.size()));
        std::exit(1);
    }
    // Both ways meet the catalogue alike: 100,000 articles to delete first.
    const double remplacement = Comparer(
        "RemplacerQuincailleries", repetitions,
        [&] { RemplacerQuincailleries(dm, import.articles, [](int, int) {}); },
        "  bare insert in one transaction", [&] { insertionNue(dm, import.articles); });
    std::printf("\n");
    const QString nom = QStringLiteral("hardware CSV import, %1 articles").arg(nbArticles);
    const double complet = Comparer(
        "whole import (decode, check, replace)", repetitions,
        [&] {
            // Decoding and checking run again inside this timed call, so this figure covers the
            // whole import. The bare insert it is set beside still uses the articles parsed once
            // above.
            RemplacerQuincailleries(dm, LireImportQuincaillerie(DecoderCsv(octets)).articles,
                                    [](int, int) {});
        },
        "  bare insert in one transaction", [&] { insertionNue(dm, import.articles); });
    bilan.Rapport(QStringLiteral("hardware CSV import, replacing the articles"), moteur,
                  remplacement, 2);
    bilan.Rapport(nom + QStringLiteral(", whole"), moteur, complet, 2);

    // The export goes to the bench's folder and is overwritten by each repetition.
    const QString exporte = dossier + QStringLiteral("/export_quincaillerie.csv");
    Mesurer("export of the catalogue", repetitions, [&] {
        // An empty string means the export succeeded; any message aborts the run.
        const QString erreur = ExporterQuincailleries(dm, exporte, [](int, int) {});
        if (!erreur.isEmpty())
            std::abort();
    });

    // What the user waits for after the import: the list rebuilt with every article.
    Mesurer("list of the hardware window, 100,000 rows", 1, [&] {
        // Building the window fills its list, and the row count proves that every imported article
        // reached it.
        TFicheQuincaillerieListe fiche(dm);
        if (fiche.ui->lvListe->model()->rowCount() != nbArticles)
            std::abort();
    });
}
} // namespace

int main(int argc, char **argv)
{
    PreparerEnvironnement();
    QApplication application(argc, argv);
    // The file is built once, before any engine runs, so every engine imports identical bytes.
    const QByteArray octets = fichierFournisseur();
    // The size is shown in megabytes of 1,000,000 bytes.
    std::printf("%d articles, %.1f MB\n", nbArticles, octets.size() / 1e6);
    TMoteursBench moteurs(argc, argv);
    moteurs.MesurerSurChacun(
        QStringLiteral("bench_importcsv"),
        [&](const TParametresCatalogue &parametres, const QString &moteur, TBilan &bilan) {
            // Dossier() gives the folder where the export file is written for this engine.
            mesurer(parametres, moteur, octets, moteurs.Dossier(), bilan);
        });
    return 0;
}
