// Times the choice dialogs of the pricing screen on a large catalogue, on each catalogue engine:
// - the filling of the tariff choice list (2,000 categories with 3 constraints each, 10,000
//   general tariffs of one installation type and as many installer tariffs, which the list must
//   skip), each beside one indexed SELECT of the same rows with their labels;
// - the hardware article choice on 100,000 articles: opened (read, sorted in French order, shown)
//   beside the bare SELECT of its rows, and each key typed in its search.
//   bench_choix [--sqlite | --postgresql] [postgresql://...]

#include "CatalogueVolumineux.h"
#include "Moteurs.h"

#include "catalogue/TDMPose.h"
#include "model/TMenuiserie.h"
#include "pricing/ContraintesCategorie.h"
#include "pricing/TFicheQuincaillerieChoix.h"
#include "pricing/TFicheTarifChoix.h"

#include "ui_TFicheQuincaillerieChoix.h"
#include "ui_TFicheTarifChoix.h"

#include <QApplication>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <vector>

namespace {
constexpr int repetitions = 7;
// A fill takes a few milliseconds, where a neighbour's load on a shared machine moves one run by
// as much: more runs keep the medians, and their ratio, steady from one run of the bench to the
// next.
constexpr int repetitionsRemplissage = 31;

// What the bare SELECT reads of each row.
struct Ligne {
    qint64 idTarif;
    bool prixNul;
    double prix;
    QString type;
    QString categorie;
};

// The general tariffs of installation type 1 with the labels of their category and its type, in
// tariff order, by the catalogue's indexes; with a host code, only its categories'. QtSql bare:
// prepared once, values read by position, each engine's result read its faster way (SQLite's
// forward only, PostgreSQL's whole).
class SelectNu {
public:
    // With a host code, the statement is either written plainly, the engine choosing its way, or
    // led from the code's few categories to their tariffs, the fastest way on both engines.
    enum Ordre { Simple, DepuisLeCode };

    SelectNu(TDMPose &dm, const QString &code, Ordre ordre = Simple)
        : m_requete(dm.Orvane.base())
    {
        m_requete.setForwardOnly(!dm.Orvane.EstPostgreSQL());
        QString sql = ordre == DepuisLeCode
                          ? QStringLiteral("SELECT t.IdTarif, t.Prix, ct.Libelle, c.Libelle FROM "
                                           "CategorieType ct CROSS JOIN Categorie c CROSS JOIN "
                                           "Tarif t WHERE ct.KestrovaLibelle = :code AND "
                                           "c.IdCategorieType = ct.IdCategorieType AND t.IdPose = "
                                           ":pose AND t.IdCategorie = c.IdCategorie AND "
                                           "t.IdPoseur = 0")
                          : QStringLiteral("SELECT t.IdTarif, t.Prix, ct.Libelle, c.Libelle FROM "
                                           "Tarif t, Categorie c, CategorieType ct WHERE "
                                           "t.IdPose = :pose AND t.IdPoseur = 0 AND "
                                           "c.IdCategorie = t.IdCategorie AND "
                                           "ct.IdCategorieType = c.IdCategorieType");
        if (ordre == Simple && !code.isEmpty())
            sql += QStringLiteral(" AND ct.KestrovaLibelle = :code");
        if (!m_requete.prepare(sql + QStringLiteral(" ORDER BY t.IdTarif")))
            std::abort();
        m_requete.bindValue(QStringLiteral(":pose"), 1);
        if (!code.isEmpty())
            m_requete.bindValue(QStringLiteral(":code"), code);
    }

    int Lire()
    {
        if (!m_requete.exec())
            std::abort();
        m_lignes.clear();
        while (m_requete.next())
            m_lignes.push_back({m_requete.value(0).toLongLong(), m_requete.isNull(1),
                                m_requete.value(1).toDouble(), m_requete.value(2).toString(),
                                m_requete.value(3).toString()});
        m_requete.finish();
        return int(m_lignes.size());
    }

private:
    QSqlQuery m_requete;
    std::vector<Ligne> m_lignes;
};

constexpr int nbArticles = 100000;

// A hardware catalogue as a supplier's price list fills it: labels of a few dozen kinds of
// article in their materials and sizes, accented as French writes them, under as many packings;
// prices of a cent's precision, thousands of them different.
void remplirArticles(TDMPose &dm)
{
    const char *const sortes[] = {"Vis à bois tête fraisée",
                                  "Équerre d'assemblage",
                                  "Cheville nylon",
                                  "Charnière",
                                  "Paumelle à souder",
                                  "Crémone",
                                  "Joint d'étanchéité",
                                  "Mousse expansive",
                                  "Bande de calfeutrement",
                                  "Cale de pose",
                                  "Écrou hexagonal",
                                  "Rondelle plate",
                                  "Poignée de fenêtre",
                                  "Serrure à larder",
                                  "Gâche électrique",
                                  "Pêne dormant",
                                  "Rail de volet",
                                  "Tablier de volet",
                                  "Lame finale",
                                  "Coulisse aluminium"};
    const char *const matieres[] = {"inox A2",   "acier zingué", "laiton",
                                    "aluminium", "PVC blanc",    "bronze"};
    const char *const conditionnements[] = {"Boîte de 100",    "Sachet de 50",     "Pièce",
                                            "Rouleau de 12 m", "Cartouche 310 ml", "Lot de 10"};
    const double pieces[] = {100, 50, 1, 12, 1, 10};
    const double piecesMl[] = {2.5, 4, 0, 1, 0.2, 2};
    TTransaction transaction(dm.Orvane);
    QSqlQuery requete(dm.Orvane.base());
    if (!requete.prepare(QStringLiteral(
            "INSERT INTO Quincaillerie (CodeExport, Libelle, Libelle2, TarifVente, TarifAchat, "
            "NbPieces, NbPiecesML, Secable) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")))
        std::abort();
    for (int i = 0; i < nbArticles; ++i) {
        const int sorte = (i * 7) % int(std::size(sortes));
        const int conditionnement = i % int(std::size(conditionnements));
        const double vente = 0.5 + ((i * 7919) % 20000) / 100.0;
        requete.bindValue(0, QStringLiteral("QUI-%1").arg(i, 6, 10, QLatin1Char('0')));
        requete.bindValue(1, QStringLiteral("%1 %2 %3x%4")
                                 .arg(QString::fromUtf8(sortes[sorte]),
                                      QString::fromUtf8(matieres[(i / 7) % std::size(matieres)]))
                                 .arg(3 + i % 9)
                                 .arg(10 + (i / 63) % 190));
        requete.bindValue(2, QString::fromUtf8(conditionnements[conditionnement]));
        requete.bindValue(3, vente);
        requete.bindValue(4, vente * 0.55);
        requete.bindValue(5, pieces[conditionnement]);
        requete.bindValue(6, piecesMl[conditionnement]);
        requete.bindValue(7, i % 3 == 0 ? 1 : 0);
        if (!requete.exec())
            std::abort();
    }
    transaction.Commit();
}

// What the bare SELECT reads of each article.
struct Article {
    qint64 id;
    QString libelle;
    QString libelle2;
    double tarifVente;
    double nbPieces;
    double nbPiecesML;
    int secable;
};

// The articles the choice lists, by QtSql bare, in the catalogue's order of their labels.
class SelectArticles {
public:
    explicit SelectArticles(TDMPose &dm)
        : m_requete(dm.Orvane.base())
    {
        m_requete.setForwardOnly(!dm.Orvane.EstPostgreSQL());
        if (!m_requete.prepare(QStringLiteral(
                "SELECT IdQuincaillerie, Libelle, Libelle2, TarifVente, NbPieces, NbPiecesML, "
                "Secable FROM Quincaillerie ORDER BY Libelle, Libelle2 ASC")))
            std::abort();
    }

    int Lire()
    {
        if (!m_requete.exec())
            std::abort();
        m_articles.clear();
        m_articles.reserve(nbArticles);
        while (m_requete.next())
            m_articles.push_back({m_requete.value(0).toLongLong(), m_requete.value(1).toString(),
                                  m_requete.value(2).toString(), m_requete.value(3).toDouble(),
                                  m_requete.value(4).toDouble(), m_requete.value(5).toDouble(),
                                  m_requete.value(6).toInt()});
        m_requete.finish();
        return int(m_articles.size());
    }

private:
    QSqlQuery m_requete;
    std::vector<Article> m_articles;
};

// The hardware article choice: opened (the articles read, sorted in French order by their first
// label and the window shown, painted) beside the bare SELECT of its rows; then each key typed in
// its search, painted too: the first one (which prepares every row's text for the search), the
// next ones narrowing, a key taken back, the search cleared.
void mesurerChoixQuincaillerie(TDMPose &dm, const QString &moteur, TBilan &bilan)
{
    remplirArticles(dm);
    SelectArticles select(dm);
    const double ouverture = Comparer(
        "hardware choice opened, 100,000 articles", 5,
        [&] {
            TFicheQuincaillerieChoix fiche(dm);
            fiche.show();
            QApplication::processEvents();
        },
        "  bare SELECT of the same rows", [&] { select.Lire(); });
    bilan.Rapport(QStringLiteral("hardware choice opened, 100,000 articles"), moteur, ouverture, 3);

    auto fiche = std::make_unique<TFicheQuincaillerieChoix>(dm);
    fiche->show();
    QApplication::processEvents();
    auto taper = [&](const QString &texte) {
        fiche->ui->edtRecherche->setText(texte);
        QApplication::processEvents();
    };
    const struct {
        const char *nom;
        QString avant;
        QString apres;
        bool nouvelleFiche;
    } touches[] = {
        {"  first key (\"e\") in a window just opened", QString(), QStringLiteral("e"), true},
        {"  second key (\"eq\")", QStringLiteral("e"), QStringLiteral("eq"), false},
        {"  third key (\"equ\")", QStringLiteral("eq"), QStringLiteral("equ"), false},
        {"  an accented key (\"équerre z\")", QStringLiteral("équerre "),
         QStringLiteral("équerre z"), false},
        {"  a key taken back (\"equ\" to \"eq\")", QStringLiteral("equ"), QStringLiteral("eq"),
         false},
        {"  the search cleared (\"eq\" to \"\")", QStringLiteral("eq"), QString(), false},
        {"  scattered rows kept (\"\" to \"boite\")", QString(), QStringLiteral("boite"), false},
        {"  scattered rows back (\"boite\" to \"\")", QStringLiteral("boite"), QString(), false},
    };
    std::printf("hardware choice, each key typed in its search (100,000 articles)\n");
    double pire = 0;
    for (const auto &touche : touches) {
        const double duree = MesurerApres(
            touche.nom, 7,
            [&] {
                if (touche.nouvelleFiche) {
                    fiche.reset();
                    fiche = std::make_unique<TFicheQuincaillerieChoix>(dm);
                    fiche->show();
                    QApplication::processEvents();
                }
                taper(touche.avant);
            },
            [&] { taper(touche.apres); });
        std::printf("    %d rows left\n", fiche->ui->lvListe->model()->rowCount());
        pire = std::max(pire, duree);
    }
    bilan.Duree(QStringLiteral("hardware choice, slowest key typed in its search"), moteur, pire,
                50);
}

void mesurer(const TParametresCatalogue &parametres, const QString &moteur, TBilan &bilan)
{
    TDMPose dm;
    CreerCatalogueVolumineux(dm, parametres);

    TMenuiserie avecCode;
    TMenuiserie sansCode;
    for (TMenuiserie *m : {&avecCode, &sansCode}) {
        m->proprietes().Add(QStringLiteral("HAUTEUR"), QStringLiteral("1350"));
        m->proprietes().Add(QStringLiteral("LARGEUR"), QStringLiteral("1200"));
        m->proprietes().Add(QStringLiteral("VANTAIL"), QStringLiteral("2"));
    }
    avecCode.proprietes().Add(QStringLiteral("KESTROVA_LIBELLE_CODE"), CodeHoteVolumineux(3));

    Mesurer("CategorieAutorisee, each of 2000 categories", repetitions, [&] {
        for (int categorie = 1; categorie <= NbCategoriesVolumineux; ++categorie)
            CategorieAutorisee(dm, QString::number(categorie), avecCode);
    });

    // The part of a fill with a host code that its bare SELECT does not do: its categories'
    // constraints, read in a statement of their own.
    Mesurer("constraints of the host code's categories", repetitions,
            [&] { ContraintesDesCodes(dm, {CodeHoteVolumineux(3)}); });
    TFicheTarifChoix fiche(dm);
    fiche.SetIdPose(QStringLiteral("1"));
    SelectNu duCode(dm, CodeHoteVolumineux(3));
    SelectNu depuisLeCode(dm, CodeHoteVolumineux(3), SelectNu::DepuisLeCode);
    SelectNu tous(dm, QString());
    const struct {
        const char *nom;
        const TMenuiserie *menuiserie;
        bool sansFiltrage;
        SelectNu *base;
        const char *nomBase;
        double plafond;
    } travaux[] = {
        {"tariff choice fill, item with a host code", &avecCode, false, &duCode,
         "  one indexed SELECT of the same rows, labels", 2},
        // A yardstick of our own, stricter than the goal's: shown, without a goal.
        {"  the same, to the SELECT led from the host code", &avecCode, false, &depuisLeCode,
         "  one SELECT led from the host code", 0},
        {"tariff choice fill, item without host code", &sansCode, false, &tous,
         "  one indexed SELECT of the same rows, labels", 3},
        {"tariff choice fill, \"Sans filtrage\"", &avecCode, true, &tous,
         "  one indexed SELECT of the same rows, labels", 2},
    };
    for (const auto &travail : travaux) {
        fiche.SetMenuiserie(*travail.menuiserie);
        {
            QSignalBlocker bloqueur(fiche.ui->cbSansFiltrage);
            fiche.ui->cbSansFiltrage->setChecked(travail.sansFiltrage);
        }
        int lignesBase = 0;
        const double rapport = Comparer(
            travail.nom, repetitionsRemplissage, [&] { fiche.RemplirListe(); }, travail.nomBase,
            [&] { lignesBase = travail.base->Lire(); });
        std::printf("    %d rows listed, %d rows selected\n",
                    fiche.ui->lvListe->model()->rowCount(), lignesBase);
        if (travail.plafond > 0)
            bilan.Rapport(QString::fromUtf8(travail.nom).trimmed(), moteur, rapport,
                          travail.plafond);
    }
    std::printf("\n");
    mesurerChoixQuincaillerie(dm, moteur, bilan);
}
} // namespace

int main(int argc, char **argv)
{
    PreparerEnvironnement();
    QApplication application(argc, argv);
    TMoteursBench moteurs(argc, argv);
    moteurs.MesurerSurChacun(QStringLiteral("bench_choix"), mesurer);
    return 0;
}
