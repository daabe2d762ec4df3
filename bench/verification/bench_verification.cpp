// Times the check of the categories' constraints on a catalogue of 10,000 categories of 50 types,
// 200 a type, each type's categories sharing its items as an administrator lays them out (widths,
// heights and leaves; widths per leaf; perimeters), with a few faults in each type: the whole
// check as the window runs it (reading, then the analysis), each half alone, and the window
// opened; on each catalogue engine.
//   bench_verification [--sqlite | --postgresql] [postgresql://...]

#include "Mesure.h"
#include "Moteurs.h"

#include "admin/TFicheVerificationCategories.h"
#include "catalogue/AnalyseCategories.h"
#include "catalogue/SchemaCatalogue.h"
#include "catalogue/TDMPose.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <map>

namespace {
constexpr int repetitions = 7;
constexpr int nbTypes = 50;
constexpr int categoriesParType = 200;

enum { Perimetre = 1, Hauteur, Largeur, Vantail, LargeurVantail };

struct TContrainteBench {
    int operande;
    const char *operateur;
    QString valeur;
};

// The constraints of category c (0 to 199) of a type of kind 0 to 4: the interval [bas, haut[ of
// one axis cut in n parts of pas from debut, the first and last parts open.
void tranche(QVector<TContrainteBench> &contraintes, int operande, int i, int n, int debut, int pas)
{
    if (i > 0)
        contraintes.append({operande, ">=", QString::number(debut + pas * i)});
    if (i < n - 1)
        contraintes.append({operande, "<", QString::number(debut + pas * (i + 1))});
}

QVector<TContrainteBench> contraintesDe(int genre, int c)
{
    QVector<TContrainteBench> contraintes;
    switch (genre) {
    case 0: // windows: 10 widths x 4 leaf counts x 5 heights
    case 1: {
        tranche(contraintes, Largeur, c / 20, 10, 400, 200);
        const int vantaux = 1 + c / 5 % 4;
        contraintes.append({Vantail, vantaux < 4 ? "=" : ">=", QString::number(vantaux)});
        tranche(contraintes, Hauteur, c % 5, 5, 500, 400);
        break;
    }
    case 2: // hinged shutters: 4 leaf counts x 50 widths per leaf
        contraintes.append({Vantail, c / 50 < 3 ? "=" : ">=", QString::number(1 + c / 50)});
        tranche(contraintes, LargeurVantail, c % 50, 50, 200, 20);
        break;
    case 3: // garage doors: 20 perimeters x 10 heights
        tranche(contraintes, Perimetre, c / 10, 20, 4000, 500);
        tranche(contraintes, Hauteur, c % 10, 10, 1800, 100);
        break;
    default: // roller shutters: 40 widths x 5 heights
        tranche(contraintes, Largeur, c / 5, 40, 300, 100);
        tranche(contraintes, Hauteur, c % 5, 5, 600, 400);
        break;
    }
    // Each type's faults: a category that contradicts itself, a limit moved (a gap beside an
    // overlap), a value written with a blank, a constraint written twice.
    if (c == 7)
        contraintes.append({Hauteur, ">=", QStringLiteral("90000")});
    if (c == 23 && !contraintes.isEmpty())
        contraintes.first().valeur = QString::number(contraintes.first().valeur.toInt() + 10);
    if (c == 61)
        contraintes.append({Largeur, "<=", QStringLiteral("5 000")});
    if (c == 120 && !contraintes.isEmpty())
        contraintes.append(contraintes.last());
    return contraintes;
}

void remplir(TDMPose &dm)
{
    TTransaction transaction(dm.Orvane);
    TRequete &q = dm.qryExec;
    int idCategorie = 0;
    for (int type = 1; type <= nbTypes; ++type) {
        q.SetSQL(QStringLiteral("INSERT INTO CategorieType (IdCategorieType, Libelle, "
                                "KestrovaLibelle) VALUES (:Id, :Libelle, :Code)"));
        q.SetParamInteger(QStringLiteral("Id"), type);
        q.SetParamText(QStringLiteral("Libelle"), QStringLiteral("Type %1").arg(type));
        q.SetParamText(QStringLiteral("Code"), QStringLiteral("1%1").arg(type, 4, 10, QChar(u'0')));
        q.ExecSQL();
        for (int c = 0; c < categoriesParType; ++c) {
            q.SetSQL(QStringLiteral("INSERT INTO Categorie (IdCategorie, Libelle, "
                                    "IdCategorieType) VALUES (:Id, :Libelle, :Type)"));
            q.SetParamInteger(QStringLiteral("Id"), ++idCategorie);
            q.SetParamText(QStringLiteral("Libelle"), QStringLiteral("Catégorie %1").arg(c));
            q.SetParamInteger(QStringLiteral("Type"), type);
            q.ExecSQL();
            for (const TContrainteBench &contrainte : contraintesDe(type % 5, c)) {
                q.SetSQL(QStringLiteral("INSERT INTO CategorieContrainte (IdCategorie, "
                                        "IdOperande, Operateur, Valeur) VALUES (:Categorie, "
                                        ":Operande, :Operateur, :Valeur)"));
                q.SetParamInteger(QStringLiteral("Categorie"), idCategorie);
                q.SetParamInteger(QStringLiteral("Operande"), contrainte.operande);
                q.SetParamText(QStringLiteral("Operateur"),
                               QString::fromLatin1(contrainte.operateur));
                q.SetParamText(QStringLiteral("Valeur"), contrainte.valeur);
                q.ExecSQL();
            }
        }
    }
    q.SetSQL(QString());
    transaction.Commit();
    if (dm.Orvane.EstPostgreSQL()) {
        dm.qryExec.SetSQL(QStringLiteral("ANALYZE"));
        dm.qryExec.ExecSQL();
        dm.qryExec.SetSQL(QString());
    }
}

void mesurer(const TParametresCatalogue &parametres, const QString &moteur, TBilan &bilan)
{
    TDMPose dm;
    CreerCatalogue(parametres, false);
    dm.Orvane.SetParametres(parametres);
    dm.Orvane.Open();
    QElapsedTimer chrono;
    chrono.start();
    remplir(dm);
    std::printf("catalogue built in %lld ms (%d categories of %d types)\n", chrono.elapsed(),
                nbTypes * categoriesParType, nbTypes);

    const TCategoriesAAnalyser lues = LireCategoriesAAnalyser(dm);
    int contraintes = 0;
    for (const TCategorieAnalysee &categorie : lues.categories)
        contraintes += int(categorie.contraintes.size());
    std::printf("    %d categories, %d constraints\n", int(lues.categories.size()), contraintes);
    const TAnalyseCategories analyse = AnalyserCategories(lues);
    std::map<QString, int> parGenre;
    for (const TConstat &constat : analyse.constats)
        ++parGenre[LibelleGenreConstat(constat.genre)];
    for (const auto &[genre, nombre] : parGenre)
        std::printf("    %5d  %s\n", nombre, qPrintable(genre));

    const double ms = Mesurer("check of 10,000 categories of 50 types (read, analysis)",
                              repetitions, [&] { AnalyserCategories(dm); });
    bilan.Duree(QStringLiteral("check of 10,000 categories of 50 types"), moteur, ms, 1000);
    Mesurer("  reading them", repetitions, [&] { LireCategoriesAAnalyser(dm); });
    Mesurer("  the analysis alone", repetitions, [&] { AnalyserCategories(lues); });
    Mesurer("the window opened, with its findings", repetitions,
            [&] { TFicheVerificationCategories fiche(dm); });
}
} // namespace

int main(int argc, char **argv)
{
    PreparerEnvironnement();
    QApplication application(argc, argv);
    TMoteursBench moteurs(argc, argv);
    moteurs.MesurerSurChacun(QStringLiteral("bench_verification"), mesurer);
    return 0;
}
