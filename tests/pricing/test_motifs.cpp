// Why a category is not offered for an item: the reasons the constraint rule gives, and the tariff
// choice that shows them "Sans filtrage".
#include "Capture.h"
#include "CatalogueTemporaire.h"
#include "ChoixDeTest.h"
#include "ListesDeTest.h"
#include "TestMain.h"
#include "UtilisateurScripte.h"

#include "model/TMenuiserie.h"
#include "pricing/ContraintesCategorie.h"
#include "pricing/TFicheTarifChoix.h"

#include "ui_TFicheTarifChoix.h"

namespace {
// "NOM=valeur" entries become the item's properties.
void donnerProprietes(TMenuiserie &menuiserie, const QStringList &proprietes)
{
    // Splits at the first '=' only, so a value keeps any later text as written, e.g. "PERIMETRE=5
    // 000" gives the value "5 000".
    for (const QString &propriete : proprietes) {
        const int egal = propriete.indexOf(u'=');
        menuiserie.proprietes().Add(propriete.left(egal), propriete.mid(egal + 1));
    }
}

// "CODE|operateur|valeur", stored as written.
QVector<TContrainte> contraintesDe(const QStringList &textes)
{
    // Each text needs at least three '|' parts; any extra parts are ignored, and no part is
    // trimmed or converted, so a limit like "1 200" reaches the rule unchanged.
    QVector<TContrainte> contraintes;
    for (const QString &texte : textes) {
        const QStringList parties = texte.split(u'|');
        contraintes.append({parties.at(0), parties.at(1), parties.at(2)});
    }
    return contraintes;
}

// Column indexes of the tariff list, in the order the header check expects: Tarif 0, Prix 1, Motif
// 2.
enum { ColonneTarif, ColonnePrix, ColonneMotif };

// Types 1 "Fenêtre" (10101) and 2 "Volet roulant" (10300); one general tariff of installation
// type 1 per category: 1 "Fenêtre 1 vantail étroit" (LARGEUR <= 1200, VANTAIL = 1), 2 "Fenêtre
// 2 vantaux" (VANTAIL = 2), 3 "Fenêtre grande hauteur" (HAUTEUR >= 2000), 4 "Volet roulant
// motorisé" (none).
void remplirCatalogue(CatalogueTemporaire &c)
{
    c.executer(QStringLiteral("INSERT INTO CategorieType (IdCategorieType, Libelle, "
                              "KestrovaLibelle) VALUES (1, 'Fenêtre', '10101'), "
                              "(2, 'Volet roulant', '10300')"));
    c.executer(QStringLiteral("INSERT INTO Categorie (IdCategorie, Libelle, IdCategorieType) "
                              "VALUES (10, '1 vantail étroit', 1), (11, '2 vantaux', 1), "
                              "(12, 'grande hauteur', 1), (13, 'motorisé', 2)"));
    c.executer(QStringLiteral("INSERT INTO CategorieContrainte (IdCategorie, IdOperande, "
                              "Operateur, Valeur) VALUES (10, 3, '<=', '1200'), (10, 4, '=', '1'), "
                              "(11, 4, '=', '2'), (12, 2, '>=', '2000')"));
    // Each tariff's label in the list is its type's label followed by its category's label, e.g.
    // 'Fenêtre' + '1 vantail étroit'; prices show with two decimals and a comma, 145 as "145,00".
    c.executer(QStringLiteral("INSERT INTO Tarif (IdTarif, IdPose, IdCategorie, IdPoseur, Prix) "
                              "VALUES (1, 1, 10, 0, 145), (2, 1, 11, 0, 185), (3, 1, 12, 0, 230), "
                              "(4, 1, 13, 0, 150)"));
}
} // namespace

// Each slot starts with the scripted user reset by init() and ends with VERIFIER_UTILISATEUR
// checking it in cleanup().
class TestMotifs : public QObject {
    Q_OBJECT
private slots:
    void init() { utilisateur.reinitialiser(); }
    void cleanup() { VERIFIER_UTILISATEUR(utilisateur); }

    void motifs_data();
    void motifs();
    void filtreEtMotifsConcordent();
    void sansFiltrageMontreLesMotifs();

private:
    // Shared by every slot, which is why init() resets it before each one.
    UtilisateurScripte utilisateur;
};

// Each row: the category's constraints, the item's properties, and the reasons worked out by hand
// ("" when the category is offered).
void TestMotifs::motifs_data()
{
    QTest::addColumn<QStringList>("contraintes");
    QTest::addColumn<QStringList>("proprietes");
    QTest::addColumn<QString>("motif");

    // Shared by several rows: 1350 wide, 2 leaves and no HAUTEUR, so any height constraint meets
    // an absent value.
    const QStringList l1350v2 = {QStringLiteral("LARGEUR=1350"), QStringLiteral("VANTAIL=2")};
    QTest::newRow("trop large") << QStringList{QStringLiteral("LARGEUR|<=|1200")} << l1350v2
                                << QStringLiteral("Largeur 1350 > 1200");
    QTest::newRow("autre nombre de vantaux")
        << QStringList{QStringLiteral("VANTAIL|=|1")} << l1350v2 << QStringLiteral("Vantaux 2 ≠ 1");
    QTest::newRow("hauteur absente") << QStringList{QStringLiteral("HAUTEUR|>=|1000")} << l1350v2
                                     << QStringLiteral("Hauteur absente de la menuiserie");
    QTest::newRow("toutes les contraintes manquées, dans leur ordre")
        << QStringList{QStringLiteral("LARGEUR|<=|1200"), QStringLiteral("HAUTEUR|<|2000"),
                       QStringLiteral("VANTAIL|=|1"), QStringLiteral("HAUTEUR|>=|1000")}
        << l1350v2
        // HAUTEUR < 2000 holds: an absent height counts 0.
        << QStringLiteral("Largeur 1350 > 1200 ; Vantaux 2 ≠ 1 ; Hauteur absente de la menuiserie");
    // 1350 > 1200 and 2 >= 2 both hold, so no reason is expected.
    QTest::newRow("tout tenu") << QStringList{QStringLiteral("LARGEUR|>|1200"),
                                              QStringLiteral("VANTAIL|>=|2")}
                               << l1350v2 << QString();

    // Each operator's contrary, at its limit.
    QTest::newRow("> à la limite")
        << QStringList{QStringLiteral("LARGEUR|>|1200")}
        << QStringList{QStringLiteral("LARGEUR=1200")} << QStringLiteral("Largeur 1200 ≤ 1200");
    // The contrary of '<' is shown as '≥', just as '>' fails as '≤' in the row above.
    QTest::newRow("< à la limite")
        << QStringList{QStringLiteral("HAUTEUR|<|2000")}
        << QStringList{QStringLiteral("HAUTEUR=2000")} << QStringLiteral("Hauteur 2000 ≥ 2000");
    QTest::newRow(">= manqué") << QStringList{QStringLiteral("HAUTEUR|>=|1800")}
                               << QStringList{QStringLiteral("HAUTEUR=1350")}
                               << QStringLiteral("Hauteur 1350 < 1800");

    // 1250 / 2 = 625 mm per leaf.
    const QStringList parVantail600 = {QStringLiteral("LARGEUR_VANTAIL|<=|600")};
    // 625 is above the limit 600, so '<=' fails and the reason shows the derived value.
    QTest::newRow("largeur par vantail")
        << parVantail600 << QStringList{QStringLiteral("LARGEUR=1250"), QStringLiteral("VANTAIL=2")}
        << QStringLiteral("Largeur par vantail 625 > 600");
    // The derived operand cannot be computed, so the reason names the missing leaf count instead
    // of the operand.
    QTest::newRow("largeur par vantail sans vantail")
        << parVantail600 << QStringList{QStringLiteral("LARGEUR=1250")}
        << QStringLiteral("Vantaux absents de la menuiserie");
    // Zero leaves would mean dividing by zero, so a reason replaces any value.
    QTest::newRow("largeur par vantail, 0 vantail")
        << parVantail600 << QStringList{QStringLiteral("LARGEUR=1250"), QStringLiteral("VANTAIL=0")}
        << QStringLiteral("Vantaux 0 : pas de largeur par vantail");

    // 2 x (1000 + 1200) = 4400.
    QTest::newRow("périmètre dérivé")
        << QStringList{QStringLiteral("PERIMETRE|>=|5000")}
        << QStringList{QStringLiteral("HAUTEUR=1000"), QStringLiteral("LARGEUR=1200")}
        << QStringLiteral("Périmètre 4400 < 5000");
    // The perimeter needs both dimensions; the missing one is named.
    QTest::newRow("périmètre sans largeur") << QStringList{QStringLiteral("PERIMETRE|>=|5000")}
                                            << QStringList{QStringLiteral("HAUTEUR=1000")}
                                            << QStringLiteral("Largeur absente de la menuiserie");
    // The explicit PERIMETRE is used instead of the derived one: 2 x (3000 + 3000) = 12000 would
    // satisfy >= 5000, yet the unreadable "5 000" gives the reason.
    QTest::newRow("périmètre explicite illisible")
        << QStringList{QStringLiteral("PERIMETRE|>=|5000")}
        << QStringList{QStringLiteral("PERIMETRE=5 000"), QStringLiteral("HAUTEUR=3000"),
                       QStringLiteral("LARGEUR=3000")}
        << QStringLiteral("Périmètre « 5 000 » n'est pas un nombre entier");
    // A decimal comma is not read as a whole number, so the value is reported quoted instead of
    // compared.
    QTest::newRow("hauteur non entière")
        << QStringList{QStringLiteral("HAUTEUR|>=|1000")}
        << QStringList{QStringLiteral("HAUTEUR=1500,5")}
        << QStringLiteral("Hauteur « 1500,5 » n'est pas un nombre entier");

    // What the catalogue holds, read as pricing reads it.
    QTest::newRow("limite avec un blanc, comptée 0")
        << QStringList{QStringLiteral("LARGEUR|<=|1 200")} << l1350v2
        << QStringLiteral("Largeur 1350 > 0 (limite « 1 200 » comptée 0)");
    // "=>" is not one of the operators, so no comparison is made although 1500 >= 1000.
    QTest::newRow("opérateur inconnu") << QStringList{QStringLiteral("HAUTEUR|=>|1000")}
                                       << QStringList{QStringLiteral("HAUTEUR=1500")}
                                       << QStringLiteral("Hauteur : opérateur « => » inconnu");
    // An operand the rule does not know is refused even when its value, 50 >= 0, would hold.
    QTest::newRow("opérande inconnu") << QStringList{QStringLiteral("EPAISSEUR|>=|0")}
                                      << QStringList{QStringLiteral("EPAISSEUR=50")}
                                      << QStringLiteral("Opérande « EPAISSEUR » inconnu");
}

// The reasons, and the filter that is their absence.
void TestMotifs::motifs()
{
    QFETCH(QStringList, contraintes);
    QFETCH(QStringList, proprietes);
    QFETCH(QString, motif);

    TMenuiserie menuiserie;
    donnerProprietes(menuiserie, proprietes);
    const QVector<TContrainte> lues = contraintesDe(contraintes);
    // The reasons for every failed constraint, joined into one text, must equal the expected text.
    QCOMPARE(TexteMotif(ContraintesNonTenues(lues, menuiserie)), motif);
    // The filter must agree with the reasons: satisfied exactly when no reason is produced.
    QCOMPARE(ContraintesSatisfaites(lues, menuiserie), motif.isEmpty());
    // EvaluerContrainte takes a single constraint, so it is checked only on rows that have one.
    if (lues.size() == 1)
        QCOMPARE(EvaluerContrainte(lues.first().code, lues.first().operateur, lues.first().limite,
                                   menuiserie),
                 motif.isEmpty());
}

// For every item of a small grid, the tariffs offered are exactly those listed "Sans filtrage"
// without a reason, with and without a host code.
void TestMotifs::filtreEtMotifsConcordent()
{
    // A fresh catalogue per slot, so the two database tests do not share rows.
    CatalogueTemporaire catalogue;
    remplirCatalogue(catalogue);
    int offertsVus = 0;
    int exclusVus = 0;
    // 3 x 3 x 3 x 3 = 81 items; a null QString means the property is left off entirely.
    for (const QString &code : {QString(), QStringLiteral("10101"), QStringLiteral("10300")})
        for (const QString &largeur : {QString(), QStringLiteral("1200"), QStringLiteral("1201")})
            for (const QString &vantaux : {QString(), QStringLiteral("1"), QStringLiteral("2")})
                for (const QString &hauteur :
                     {QString(), QStringLiteral("1999"), QStringLiteral("2000")}) {
                    TMenuiserie menuiserie;
                    const QString proprietes[][2] = {
                        {QStringLiteral("KESTROVA_LIBELLE_CODE"), code},
                        {QStringLiteral("LARGEUR"), largeur},
                        {QStringLiteral("VANTAIL"), vantaux},
                        {QStringLiteral("HAUTEUR"), hauteur}};
                    // Only null entries are skipped; every non-null value in the grid is
                    // non-empty.
                    for (const auto &propriete : proprietes)
                        if (!propriete[1].isNull())
                            menuiserie.proprietes().Add(propriete[0], propriete[1]);
                    QStringList offerts;
                    // Without "Sans filtrage" only offered tariffs come back, and none may carry a
                    // reason.
                    for (const TTarifOffert &tarif :
                         TarifsOfferts(catalogue.dm, QStringLiteral("1"), menuiserie, false)) {
                        QCOMPARE(tarif.motif, QString());
                        offerts << tarif.idTarif;
                    }
                    QStringList sansMotif;
                    // With "Sans filtrage" every tariff comes back; those without a reason, in the
                    // same order, must match the offered list, since QCOMPARE on lists also
                    // compares order.
                    for (const TTarifOffert &tarif :
                         TarifsOfferts(catalogue.dm, QStringLiteral("1"), menuiserie, true))
                        if (tarif.motif.isEmpty())
                            sansMotif << tarif.idTarif;
                        else
                            ++exclusVus;
                    QCOMPARE(sansMotif, offerts);
                    offertsVus += int(offerts.size());
                }
    // The grid reaches both sides of every category.
    QVERIFY(offertsVus > 0);
    // Both counters are summed over the whole grid, so neither side can go untested.
    QVERIFY(exclusVus > 0);
}

// "Sans filtrage" on an item 1350 mm wide with 2 leaves and no height, of code 10101: the
// categories it does not suit are grey, with their reason in "Motif", their tooltip and their
// accessible description; one of them may still be chosen.
void TestMotifs::sansFiltrageMontreLesMotifs()
{
    CatalogueTemporaire catalogue;
    remplirCatalogue(catalogue);
    TMenuiserie menuiserie;
    // No HAUTEUR is given, so the grande hauteur category fails on an absent value.
    donnerProprietes(menuiserie, {QStringLiteral("KESTROVA_LIBELLE_CODE=10101"),
                                  QStringLiteral("LARGEUR=1350"), QStringLiteral("VANTAIL=2")});
    TFicheTarifChoix fiche(catalogue.dm);
    fiche.SetMenuiserie(menuiserie);
    // "1" matches the IdPose of every tariff in the catalogue.
    fiche.SetIdPose(QStringLiteral("1"));

    QStringList filtree;
    QStringList entetes;
    QStringList sansFiltrage;
    QStringList bullesEtDescriptions;
    QList<bool> grises;
    // The lambda captures by reference, so what it reads from the dialog is checked after
    // ExecuterModal returns; its return value is the dialog's result.
    utilisateur.piloterDialogue(QStringLiteral("TFicheTarifChoix"), [&](QDialog &dialogue) {
        auto &f = static_cast<TFicheTarifChoix &>(dialogue);
        dialogue.show();
        QTableView &liste = *f.ui->lvListe;
        // Read before the click, while the list is still filtered.
        filtree = LignesDeListe(liste);
        // After this click the same view lists every tariff, with the Motif column filled.
        QTest::mouseClick(f.ui->cbSansFiltrage, Qt::LeftButton);
        entetes = EntetesDeListe(liste);
        sansFiltrage = LignesDeListe(liste);
        // A row counts as grey only when it sets a foreground brush whose colour differs from the
        // palette's normal text colour.
        const QColor normale = liste.palette().color(QPalette::Text);
        for (int r = 0; r < NombreDeLignes(liste); ++r) {
            const QModelIndex tarif = liste.model()->index(r, ColonneTarif);
            const QVariant couleur = tarif.data(Qt::ForegroundRole);
            grises << (couleur.isValid() && couleur.value<QBrush>().color() != normale);
            // Tooltip and accessible description are joined with '|' so one list checks both.
            bullesEtDescriptions << tarif.data(Qt::ToolTipRole).toString() + u'|' +
                                        tarif.data(Qt::AccessibleDescriptionRole).toString();
        }
        // A row is selected before the window capture is taken.
        liste.selectRow(0);
        CapturerFenetre(dialogue, QStringLiteral("TFicheTarifChoix-motifs"));
        // A category the item does not suit may still be chosen.
        DoubleCliquerLigne(liste, QStringLiteral("Fenêtre 1 vantail étroit"));
        return dialogue.result();
    });
    QCOMPARE(ExecuterModal(fiche), int(QDialog::Accepted));

    QCOMPARE(entetes, (QStringList{QStringLiteral("Tarif"), QStringLiteral("Prix"),
                                   QStringLiteral("Motif")}));
    // Filtered: only VANTAIL = 2 holds among the code's categories.
    QCOMPARE(filtree, QStringList{QStringLiteral("2|Fenêtre 2 vantaux|185,00|")});
    // Category 10 fails both of its constraints, listed in the same order as the catalogue gives
    // them.
    const QString etroite = QStringLiteral("Largeur 1350 > 1200 ; Vantaux 2 ≠ 1");
    const QString haute = QStringLiteral("Hauteur absente de la menuiserie");
    // The item's code 10101 is not the 10300 of the Volet roulant type, so category 13 is excluded
    // although it has no constraint.
    const QString volet = QStringLiteral("Code 10101 ≠ 10300");
    QCOMPARE(sansFiltrage,
             (QStringList{QStringLiteral("1|Fenêtre 1 vantail étroit|145,00|") + etroite,
                          QStringLiteral("2|Fenêtre 2 vantaux|185,00|"),
                          QStringLiteral("3|Fenêtre grande hauteur|230,00|") + haute,
                          QStringLiteral("4|Volet roulant motorisé|150,00|") + volet}));
    // Only the offered row, the second, keeps the normal colour.
    QCOMPARE(grises, (QList<bool>{true, false, true, true}));
    // A row offered has no reason: its tooltip is its label, which a narrow column may cut.
    QCOMPARE(bullesEtDescriptions,
             (QStringList{etroite + u'|' + etroite, QStringLiteral("Fenêtre 2 vantaux|"),
                          haute + u'|' + haute, volet + u'|' + volet}));
    // The chosen tariff is the greyed one double-clicked inside the dialog, at its catalogue price
    // 145.
    QCOMPARE(fiche.GetIdTarif(), QStringLiteral("1"));
    QCOMPARE(fiche.GetPrix(), 145.0);
}

ORVANE_TEST_MAIN(TestMotifs)
#include "test_motifs.moc"
