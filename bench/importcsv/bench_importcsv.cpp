// Times the hardware CSV import of 100,000 articles (reading, checking, replacing the catalogue in
// one transaction) against a bare insert of the same rows in one transaction, the export, and the
// list of the hardware window rebuilt with them.

#include "CatalogueVolumineux.h"

#include "admin/QuincaillerieCatalogue.h"
#include "admin/TFicheQuincaillerieListe.h"
#include "catalogue/SchemaCatalogue.h"
#include "catalogue/TDMPose.h"
#include "platform/Csv.h"
#include "platform/TexteWindows.h"

#include "ui_TFicheQuincaillerieListe.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {
constexpr int nbArticles = 100000;
constexpr int repetitions = 3;

// A price list as a supplier sends it: the export's format, some labels with quotes and
// semicolons, accents.
QByteArray fichierFournisseur()
{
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
    return EncoderWindows1252(texte);
}

// The same rows, as bare as QtSql inserts them: one statement prepared once, values bound.
void insertionNue(TDMPose &dm, const QVector<TQuincaillerieSaisie> &articles)
{
    TTransaction transaction(dm.Orvane);
    QSqlQuery requete(dm.Orvane.base());
    requete.setForwardOnly(true);
    requete.exec(QStringLiteral("DELETE FROM Quincaillerie"));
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
        if (!requete.exec())
            std::abort();
    }
    transaction.Commit();
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));

    QTemporaryDir dossier;
    const QString catalogue = dossier.filePath(QStringLiteral("Orvane.abs"));
    CreerCatalogue(catalogue);
    TDMPose dm;
    dm.Orvane.SetDatabaseFileName(catalogue);
    dm.Orvane.Open();

    const QByteArray octets = fichierFournisseur();
    std::printf("%d articles, %.1f MB, journal %s\n", nbArticles, octets.size() / 1e6,
                qPrintable(dm.Orvane.ModeJournal()));

    TImportQuincaillerie import;
    Mesurer("reading and checking the file", repetitions,
            [&] { import = LireImportQuincaillerie(DecoderCsv(octets)); });
    if (import.nombreErreurs != 0 || import.articles.size() != nbArticles) {
        std::printf("unexpected: %d errors, %d articles\n", import.nombreErreurs,
                    int(import.articles.size()));
        return 1;
    }
    // Each way runs several times in a row, so each meets the catalogue the same way (100,000
    // articles to delete, a WAL that the previous commit checkpointed).
    auto meilleur = [&](const std::function<void()> &travail) {
        double duree = 1e300;
        for (int i = 0; i < repetitions; ++i) {
            QElapsedTimer chrono;
            chrono.start();
            travail();
            duree = std::min(duree, chrono.nsecsElapsed() / 1e6);
        }
        return duree;
    };
    const double nue = meilleur([&] { insertionNue(dm, import.articles); });
    const double remplacement =
        meilleur([&] { RemplacerQuincailleries(dm, import.articles, [](int, int) {}); });
    const double complet = meilleur([&] {
        RemplacerQuincailleries(dm, LireImportQuincaillerie(DecoderCsv(octets)).articles,
                                [](int, int) {});
    });
    const double nueEncore = meilleur([&] { insertionNue(dm, import.articles); });
    std::printf("bare insert in one transaction                       best %8.1f ms, "
                "again %8.1f ms\n",
                nue, nueEncore);
    const double reference = std::min(nue, nueEncore);
    std::printf("RemplacerQuincailleries                              best %8.1f ms  (%.2f x "
                "bare)\n",
                remplacement, remplacement / reference);
    std::printf("whole import (decode, check, replace)                best %8.1f ms  (%.2f x "
                "bare)\n",
                complet, complet / reference);

    const QString exporte = dossier.filePath(QStringLiteral("export_quincaillerie.csv"));
    Mesurer("export of the catalogue", repetitions, [&] {
        const QString erreur = ExporterQuincailleries(dm, exporte, [](int, int) {});
        if (!erreur.isEmpty())
            std::abort();
    });

    // What the user waits for after the import: the list rebuilt with every article.
    Mesurer("list of the hardware window, 100,000 rows", 1, [&] {
        TFicheQuincaillerieListe fiche(dm);
        if (fiche.ui->lvListe->topLevelItemCount() != nbArticles)
            std::abort();
    });
    dm.Orvane.Close();
    return 0;
}
