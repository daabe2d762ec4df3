// The same jobs on both catalogue engines, side by side: the tariff choice list on the large
// catalogue (2,000 categories, 10,000 general tariffs) and the pricing screen's first activation
// on a quote of 300 items with host codes.
//   bench_moteurs [postgresql://...]   a PostgreSQL server to use; without one, the bench starts
//                                      a throwaway server of its own (as the tests do).

#include "CatalogueVolumineux.h"

#include "catalogue/TDMPose.h"
#include "model/TMenuiserie.h"
#include "platform/DossierProgramme.h"
#include "platform/TexteWindows.h"
#include "pricing/TFicheModeNormal.h"
#include "pricing/TFicheTarifChoix.h"

#include "ui_TFicheTarifChoix.h"

#include <QApplication>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {
// Every measure here except the first activation, which runs three times, is repeated five times.
constexpr int repetitions = 5;
// These labels follow the order in which mesurer pushes its medians, and the final table pairs
// them by index.
const char *const travaux[] = {"RemplirListe, item with a host code",
                               "RemplirListe, item without host code",
                               "RemplirListe, \"Sans filtrage\"", "first activation, 300 items"};

// Builds the large catalogue on the given engine and returns four medians, in the order of
// travaux.
std::vector<double> mesurer(const TParametresCatalogue &parametres, const QString &devis)
{
    TDMPose dm;
    CreerCatalogueVolumineux(dm, parametres);
    dm.rxTva.Insert(3, QStringLiteral("TVA 20 %"), 20);

    // The two items differ only in the host code property, so the first two timings show what the
    // code's filtering adds.
    TMenuiserie avecCode;
    TMenuiserie sansCode;
    for (TMenuiserie *m : {&avecCode, &sansCode}) {
        m->proprietes().Add(QStringLiteral("HAUTEUR"), QStringLiteral("1350"));
        m->proprietes().Add(QStringLiteral("LARGEUR"), QStringLiteral("1200"));
        m->proprietes().Add(QStringLiteral("VANTAIL"), QStringLiteral("2"));
    }
    // Type 3 gives host code 10003, a type that exists in the large catalogue.
    avecCode.proprietes().Add(QStringLiteral("KESTROVA_LIBELLE_CODE"), CodeHoteVolumineux(3));

    std::vector<double> medianes;
    // One window serves the three list measures; SetMenuiserie switches the item between them.
    TFicheTarifChoix fiche(dm);
    fiche.SetIdPose(QStringLiteral("1"));
    fiche.SetMenuiserie(avecCode);
    medianes.push_back(Mesurer(travaux[0], repetitions, [&] { fiche.RemplirListe(); }));
    fiche.SetMenuiserie(sansCode);
    medianes.push_back(Mesurer(travaux[1], repetitions, [&] { fiche.RemplirListe(); }));
    fiche.SetMenuiserie(avecCode);
    // The unfiltered run uses the item with a host code, with the "Sans filtrage" box checked.
    fiche.ui->cbSansFiltrage->setChecked(true);
    medianes.push_back(Mesurer(travaux[2], repetitions, [&] { fiche.RemplirListe(); }));
    medianes.push_back(Mesurer(travaux[3], 3, [&] {
        TFicheModeNormal ecran(dm);
        ecran.SetFichierRecuperation(devis);
        ecran.FormActivate();
    }));
    return medianes;
}

// Runs the server script under sh with the action and the folder, and returns its exit code (0 on
// success).
int serveur(const char *action, const QString &dossier)
{
    return QProcess::execute(QStringLiteral("sh"), {QStringLiteral(ORVANE_SERVEUR_PG_SCRIPT),
                                                    QString::fromLatin1(action), dossier});
}
} // namespace

int main(int argc, char **argv)
{
    // Without a platform already set, windows are created offscreen, so the bench needs no
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Numbers are formatted with the French locale by default for the whole run.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));

    // The temporary folder, with the SQLite file and the quote inside it, is removed when main
    // returns.
    QTemporaryDir dossier;
    DefinirDossierProgramme(dossier.path());
    const QString devis = dossier.filePath(QStringLiteral("devis.xml"));
    EcrireFichierTexte(devis, DevisCatalogueVolumineux(300));

    std::printf("== SQLite\n");
    TParametresCatalogue sqlite;
    sqlite.fichier = dossier.filePath(QStringLiteral("Orvane.abs"));
    const std::vector<double> surSqlite = mesurer(sqlite, devis);

    // With no address given, a server is started in a /tmp folder named after the process id, so
    // two runs at once use different folders.
    QString adresse = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const QString dossierServeur =
        QStringLiteral("/tmp/orvane-bench-pg-") + QString::number(application.applicationPid());
    if (adresse.isEmpty()) {
        if (serveur("start", dossierServeur) != 0) {
            std::fprintf(stderr, "cannot start a PostgreSQL server\n");
            return 1;
        }
        adresse = QStringLiteral("postgresql://orvane@/orvane?host=") + dossierServeur;
    }
    std::printf("== PostgreSQL\n");
    TParametresCatalogue postgresql = TParametresCatalogue::DepuisTexte(adresse);
    // Both engines' data live in the bench_moteurs schema, which is dropped and recreated through
    // a connection on the plain address, so each run starts empty.
    postgresql.schema = QStringLiteral("bench_moteurs");
    {
        TParametresCatalogue base = TParametresCatalogue::DepuisTexte(adresse);
        TDMPose dm;
        dm.Orvane.SetParametres(base);
        dm.Orvane.Open();
        for (const char *sql :
             {"DROP SCHEMA IF EXISTS bench_moteurs CASCADE", "CREATE SCHEMA bench_moteurs"}) {
            dm.qryExec.SetSQL(QString::fromLatin1(sql));
            dm.qryExec.ExecSQL();
        }
    }
    const std::vector<double> surPostgresql = mesurer(postgresql, devis);
    // The server is stopped only when this run started it.
    if (argc <= 1)
        serveur("stop", dossierServeur);

    std::printf("\n%-40s %12s %12s %8s\n", "median, ms", "SQLite", "PostgreSQL", "ratio");
    for (std::size_t i = 0; i < surSqlite.size(); ++i)
        std::printf("%-40s %12.1f %12.1f %8.2f\n", travaux[i], surSqlite[i], surPostgresql[i],
                    surPostgresql[i] / surSqlite[i]);
    return 0;
}
