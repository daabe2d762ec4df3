// Times the opening of the administration's longest lists on a catalogue that served for years
// (100,000 hardware articles, 10,000 categories of 50 types, a general tariff for each), each
// beside the bare SELECT of the same rows; the memory the hardware list takes; and a key typed in
// its search. On each catalogue engine.
//   bench_listes [--sqlite | --postgresql] [postgresql://...]

#include "Mesure.h"
#include "Moteurs.h"

#include "admin/TFicheCategorieListe.h"
#include "admin/TFicheQuincaillerieListe.h"
#include "admin/TFicheTarifListe.h"
#include "catalogue/SchemaCatalogue.h"
#include "catalogue/TDMPose.h"

#include "ui_TFicheCategorieListe.h"
#include "ui_TFicheQuincaillerieListe.h"
#include "ui_TFicheTarifListe.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {
// Each of these counts is also checked against the row count of the list that shows those rows.
constexpr int nbArticles = 100000;
constexpr int nbCategories = 10000;
constexpr int nbTypes = 50;
constexpr int repetitions = 5;

// Runs one statement without parameters through the shared qryExec.
void executer(TDMPose &dm, const QString &sql)
{
    dm.qryExec.SetSQL(sql);
    dm.qryExec.ExecSQL();
}

// Fills the catalogue in one transaction, with types before categories and categories before their
// tariffs, since each row names the identifier of the one before it. For example, category 14 is
// labelled "Équerre 14" (14 % 7 == 0), has type 1 + 14 % 50 = 15 and a tariff of 100 + 14 % 400 =
// 114.
void remplir(TDMPose &dm)
{
    TTransaction transaction(dm.Orvane);
    executer(dm, QStringLiteral("INSERT INTO Pose (IdPose, Libelle, TypeTva) VALUES (1, 'Pose', 1)"));
    TRequete &q = dm.qryExec;
    q.SetSQL(QStringLiteral("INSERT INTO CategorieType (IdCategorieType, Libelle, "
                            "KestrovaLibelle, MotsClefs) VALUES (:Id, :Libelle, '00000', '')"));
    for (int t = 1; t <= nbTypes; ++t) {
        q.SetParamInteger(QStringLiteral("Id"), t);
        q.SetParamText(QStringLiteral("Libelle"), QStringLiteral("Type %1").arg(t));
        q.ExecSQL();
    }
    q.SetSQL(QStringLiteral("INSERT INTO Categorie (IdCategorie, Libelle, IdCategorieType) VALUES "
                            "(:Id, :Libelle, :Type)"));
    for (int c = 1; c <= nbCategories; ++c) {
        q.SetParamInteger(QStringLiteral("Id"), c);
        q.SetParamText(QStringLiteral("Libelle"),
                       (c % 7 == 0 ? QStringLiteral("Équerre ") : QStringLiteral("Catégorie ")) +
                           QString::number(c));
        q.SetParamInteger(QStringLiteral("Type"), 1 + c % nbTypes);
        q.ExecSQL();
    }
    q.SetSQL(QStringLiteral("INSERT INTO Tarif (IdPose, IdCategorie, IdPoseur, Prix) VALUES (1, "
                            ":Categorie, 0, :Prix)"));
    for (int c = 1; c <= nbCategories; ++c) {
        q.SetParamInteger(QStringLiteral("Categorie"), c);
        q.SetParamFloat(QStringLiteral("Prix"), 100 + c % 400);
        q.ExecSQL();
    }
    q.SetSQL(QStringLiteral(
        "INSERT INTO Quincaillerie (CodeExport, Libelle, Libelle2, TarifVente, TarifAchat, "
        "NbPieces, NbPiecesML, Secable) VALUES (:Code, :Libelle, :Libelle2, :Vente, :Achat, "
        ":Pieces, :Ml, :Secable)"));
    for (int i = 0; i < nbArticles; ++i) {
        // The code is zero-padded to six digits, so i = 42 gives QUI-000042.
        q.SetParamText(QStringLiteral("Code"), QStringLiteral("QUI-%1").arg(i, 6, 10, QChar(u'0')));
        // Every tenth label starts with "Équerre d'assemblage" and the others with the screw
        // label. Either is followed by i % 997, so i = 1000 gives "Équerre d'assemblage 3".
        q.SetParamText(QStringLiteral("Libelle"),
                       (i % 10 == 0 ? QStringLiteral("Équerre d'assemblage ")
                                    : QStringLiteral("Vis à bois tête fraisée 4x")) +
                           QString::number(i % 997));
        q.SetParamText(QStringLiteral("Libelle2"), QStringLiteral("Boîte de 100"));
        q.SetParamFloat(QStringLiteral("Vente"), 12.5 + i % 100);
        q.SetParamFloat(QStringLiteral("Achat"), 7.25 + i % 50);
        q.SetParamFloat(QStringLiteral("Pieces"), 100);
        q.SetParamFloat(QStringLiteral("Ml"), 2.5);
        // The comparison gives 1 for every third article and 0 for the others.
        q.SetParamInteger(QStringLiteral("Secable"), i % 3 == 0);
        q.ExecSQL();
    }
    q.SetSQL(QString());
    transaction.Commit();
    // Only PostgreSQL gathers statistics here, so its planner knows the new row counts before any
    // list is timed.
    if (dm.Orvane.EstPostgreSQL())
        executer(dm, QStringLiteral("ANALYZE"));
}

// A SELECT as bare as QtSql runs it: every column of every row read as text, forward only (on
// both engines the quickest way through a long result).
int selectNu(TDMPose &dm, const QString &sql)
{
    // Each row's values are converted to text into a list that is cleared after the row, so only
    // one row is held at a time. The return value is the number of rows read.
    QSqlQuery requete(dm.Orvane.base());
    requete.setForwardOnly(true);
    if (!requete.exec(sql))
        std::abort();
    const int colonnes = requete.record().count();
    int lignes = 0;
    QStringList valeurs;
    while (requete.next()) {
        for (int c = 0; c < colonnes; ++c)
            valeurs << requete.value(c).toString();
        ++lignes;
        valeurs.clear();
    }
    return lignes;
}

// The list's own SELECT: it orders the rows itself.
const QString selectQuincaillerie = QStringLiteral(
    "SELECT IdQuincaillerie, CodeExport, Libelle, Libelle2, TarifVente, TarifAchat, NbPieces, "
    "NbPiecesML, Secable FROM Quincaillerie");
// The SELECT it ran before, sorted by SQL, shown for comparison.
const QString selectQuincaillerieTriee = selectQuincaillerie + QStringLiteral(" ORDER BY Libelle, "
                                                                              "Libelle2 ASC");
// This query returns one row per category, 10,000, with its type's label taken through the LEFT
// JOIN.
const QString selectCategories = QStringLiteral(
    "SELECT c.IdCategorie, c.Libelle, ct.Libelle FROM Categorie c LEFT JOIN CategorieType ct ON "
    "ct.IdCategorieType = c.IdCategorieType ORDER BY c.Libelle");
// Every category appears once, with its general tariff for pose 1 and installer 0, or with nulls
// from the LEFT JOIN when it has none. That gives 10,000 rows, the count the grid is checked
// against.
const QString selectGrille = QStringLiteral(
    "SELECT c.IdCategorie, ct.Libelle, c.Libelle, t.IdTarif, t.Prix FROM CategorieType ct, "
    "Categorie c LEFT JOIN Tarif t ON t.IdCategorie = c.IdCategorie AND t.IdPose = 1 AND "
    "t.IdPoseur = 0 WHERE c.IdCategorieType = ct.IdCategorieType ORDER BY ct.Libelle, c.Libelle");

void mesurer(const TParametresCatalogue &parametres, const QString &moteur, TBilan &bilan)
{
    CreerCatalogue(parametres, false);
    TDMPose dm;
    dm.Orvane.SetParametres(parametres);
    dm.Orvane.Open();
    // Filling is timed apart and only printed; it is not a reported figure.
    QElapsedTimer chrono;
    chrono.start();
    remplir(dm);
    std::printf("catalogue filled in %.1f s\n", chrono.elapsed() / 1000.0);

    // This collects only the construction time of each window, without the row-count check or the
    // destruction.
    QVector<double> ouvertures;
    const double quincaillerie = Comparer(
        "hardware list opened, 100,000 articles", repetitions,
        [&] {
            QElapsedTimer t;
            t.start();
            TFicheQuincaillerieListe fiche(dm);
            // Nanoseconds divided by 1e6 give milliseconds.
            ouvertures.append(t.nsecsElapsed() / 1e6);
            if (fiche.ui->lvListe->model()->rowCount() != nbArticles)
                std::abort();
        },
        "  bare SELECT of the same rows", [&] { selectNu(dm, selectQuincaillerie); });
    bilan.Rapport(QStringLiteral("hardware list, 100,000 articles, to its SELECT"), moteur,
                  quincaillerie, 3);
    Mesurer("  the same SELECT with ORDER BY Libelle, Libelle2", repetitions,
            [&] { selectNu(dm, selectQuincaillerieTriee); });
    // The median opening, as the other figures.
    std::sort(ouvertures.begin(), ouvertures.end());
    // After sorting, index size / 2 is the middle entry; with five openings that is index 2.
    bilan.Duree(QStringLiteral("hardware list, 100,000 articles, opened"), moteur,
                ouvertures.at(ouvertures.size() / 2), 300);

    // Each key typed in the search of the 100,000 articles, as the user types "equerre 12".
    {
        // One window is kept for all the keys, so each key filters a list that is already loaded.
        TFicheQuincaillerieListe fiche(dm);
        // The window shown and waiting for the user's first key, as its event loop lets it.
        QCoreApplication::processEvents();
        QVector<double> touches;
        QString saisie;
        // The ten characters of "equerre 12" give ten timings. After sorting, the median is entry
        // 5 and the slowest is the last.
        for (const QChar c : QStringLiteral("equerre 12")) {
            saisie += c;
            QElapsedTimer t;
            t.start();
            // Only the setText call is timed; the search it sets off runs inside that call.
            fiche.ui->edtRecherche->setText(saisie);
            touches.append(t.nsecsElapsed() / 1e6);
        }
        std::sort(touches.begin(), touches.end());
        std::printf("%-52s median %8.1f ms   slowest %8.1f ms\n", "key typed in the search",
                    touches.at(touches.size() / 2), touches.last());
        bilan.Duree(QStringLiteral("a key typed in the search of 100,000 articles, slowest"),
                    moteur, touches.last(), 50);
    }

    const double categories = Comparer(
        "category list opened, 10,000 categories", repetitions,
        [&] {
            TFicheCategorieListe fiche(dm);
            if (fiche.ui->lvListe->model()->rowCount() != nbCategories)
                std::abort();
        },
        "  bare SELECT of the same rows", [&] { selectNu(dm, selectCategories); });
    bilan.Rapport(QStringLiteral("category list, 10,000 categories, to its SELECT"), moteur,
                  categories, 3);

    const double grille = Comparer(
        "tariff grid opened, 10,000 categories", repetitions,
        [&] {
            TFicheTarifListe fiche(dm);
            if (fiche.ui->sgListe->model()->rowCount() != nbCategories)
                std::abort();
        },
        "  bare SELECT of the same rows", [&] { selectNu(dm, selectGrille); });
    bilan.Rapport(QStringLiteral("tariff grid, 10,000 categories, to its SELECT"), moteur, grille,
                  3);

    // In a process of its own, on the catalogue file or the server's schema.
    const QString catalogue = parametres.EnTexte();
    // The child that opens nothing gives the program's own peak. Subtracting it from the run with
    // the list leaves what the list alone adds.
    const double sans =
        PicMemoireEnfant({QStringLiteral("--pic"), QStringLiteral("rien"), catalogue});
    const double avec =
        PicMemoireEnfant({QStringLiteral("--pic"), QStringLiteral("liste"), catalogue});
    std::printf("%-52s %8.1f MB (program alone %.1f MB)\n", "hardware list, peak memory", avec,
                sans);
    bilan.Memoire(QStringLiteral("hardware list, memory above the program's own"), moteur,
                  avec - sans, 80);
}

// A child run: opens the catalogue, and the hardware list when told, then prints its peak memory.
int enfant(const QString &quoi, const QString &catalogue)
{
    // Runs in the child process: opens the catalogue from the parameters passed as text and prints
    // the peak memory as one number, which the parent reads.
    TDMPose dm;
    dm.Orvane.SetParametres(TParametresCatalogue::DepuisTexte(catalogue));
    dm.Orvane.Open();
    if (quoi == u"liste") {
        TFicheQuincaillerieListe fiche(dm);
        // Showing the window and processing events lays out and paints the list before the peak is
        // read.
        fiche.show();
        QApplication::processEvents();
    }
    std::printf("%.1f\n", PicMemoireMo());
    return 0;
}
} // namespace

int main(int argc, char **argv)
{
    PreparerEnvironnement();
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // Exactly four arguments starting with --pic mark a child run, which is handled before
    // TMoteursBench reads the arguments.
    if (arguments.size() == 4 && arguments[1] == u"--pic")
        return enfant(arguments[2], arguments[3]);
    TMoteursBench moteurs(argc, argv);
    moteurs.MesurerSurChacun(
        QStringLiteral("bench_listes"),
        [&](const TParametresCatalogue &parametres, const QString &moteur, TBilan &bilan) {
            mesurer(parametres, moteur, bilan);
        });
    return 0;
}
