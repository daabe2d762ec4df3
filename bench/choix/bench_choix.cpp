// Times the filling of the tariff choice list on a large catalogue (2,000 categories with 3
// constraints each, 10,000 general tariffs of one installation type and as many installer
// tariffs, which the list must skip), each beside one indexed SELECT of the same rows with their
// labels, on each catalogue engine.
//   bench_choix [--sqlite | --postgresql] [postgresql://...]

#include "CatalogueVolumineux.h"
#include "Moteurs.h"

#include "catalogue/TDMPose.h"
#include "model/TMenuiserie.h"
#include "pricing/ContraintesCategorie.h"
#include "pricing/TFicheTarifChoix.h"

#include "ui_TFicheTarifChoix.h"

#include <QApplication>
#include <QSqlQuery>

#include <cstdio>
#include <cstdlib>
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
                    fiche.ui->lvListe->topLevelItemCount(), lignesBase);
        if (travail.plafond > 0)
            bilan.Rapport(QString::fromUtf8(travail.nom).trimmed(), moteur, rapport,
                          travail.plafond);
    }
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
