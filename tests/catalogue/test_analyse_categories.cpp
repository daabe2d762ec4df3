// The check of the categories' constraints: a table of small catalogues with what it must find,
// worked out by hand, and a catalogue read from either engine whose examples pricing confirms.
#include "CatalogueTemporaire.h"
#include "CategoriesAVerifier.h"
#include "TestMain.h"

#include "catalogue/AnalyseCategories.h"
#include "model/TMenuiserie.h"
#include "pricing/ContraintesCategorie.h"

namespace {
// The operands of a new catalogue, by code, and one pricing does not know.
QString libelleOperande(const QString &code)
{
    static const QHash<QString, QString> libelles = {
        {QStringLiteral("PERIMETRE"), QStringLiteral("Périmètre")},
        {QStringLiteral("HAUTEUR"), QStringLiteral("Hauteur")},
        {QStringLiteral("LARGEUR"), QStringLiteral("Largeur")},
        {QStringLiteral("VANTAIL"), QStringLiteral("Nombre de vantaux")},
        {QStringLiteral("LARGEUR_VANTAIL"), QStringLiteral("Largeur par vantail")},
        {QStringLiteral("EPAISSEUR"), QStringLiteral("Epaisseur")}};
    return libelles.value(code);
}

// "Type|Libellé|CODE op valeur;CODE op valeur": types numbered in order of appearance; the code
// "?42" is an operand that is gone, the type "-" a type that is gone.
TCategoriesAAnalyser catalogueDe(const QStringList &categories)
{
    TCategoriesAAnalyser catalogue;
    QHash<QString, qint64> types;
    qint64 id = 0;
    for (const QString &texte : categories) {
        const QStringList parties = texte.split(u'|');
        const QString type = parties.at(0);
        if (type != u"-" && !types.contains(type)) {
            types.insert(type, types.size() + 1);
            catalogue.types.append({types.value(type), type});
        }
        TCategorieAnalysee categorie{
            ++id, parties.at(1), type == u"-" ? 99 : types.value(type), {}};
        for (const QString &contrainte : parties.value(2).split(u';', Qt::SkipEmptyParts)) {
            const int blanc1 = contrainte.indexOf(u' ');
            const int blanc2 = contrainte.indexOf(u' ', blanc1 + 1);
            TContrainteAnalysee c;
            c.code = contrainte.left(blanc1);
            c.operateur = contrainte.mid(blanc1 + 1, blanc2 - blanc1 - 1);
            c.valeur = contrainte.mid(blanc2 + 1);
            c.operandeExiste = !c.code.startsWith(u'?');
            c.idOperande = c.operandeExiste ? QStringLiteral("1") : c.code.mid(1);
            if (c.operandeExiste)
                c.libelleOperande = libelleOperande(c.code);
            else
                c.code.clear();
            categorie.contraintes.append(c);
        }
        catalogue.categories.append(categorie);
    }
    return catalogue;
}

// A finding as "kind|type|category|other|detail|example".
QStringList lignes(const TAnalyseCategories &analyse)
{
    QStringList resultat;
    for (const TConstat &c : analyse.constats)
        resultat << QStringList{LibelleGenreConstat(c.genre),
                                c.type,
                                c.categorie,
                                c.autre,
                                c.detail,
                                c.texteExemple}
                        .join(u'|');
    return resultat;
}

// An item as the host writes it.
void remplir(TMenuiserie &menuiserie, const TMenuiserieExemple &exemple)
{
    menuiserie.proprietes().Add(QStringLiteral("HAUTEUR"), QString::number(exemple.hauteur));
    menuiserie.proprietes().Add(QStringLiteral("LARGEUR"), QString::number(exemple.largeur));
    menuiserie.proprietes().Add(QStringLiteral("VANTAIL"), QString::number(exemple.vantaux));
}
} // namespace

class TestAnalyseCategories : public QObject {
    Q_OBJECT
private slots:
    void constats_data();
    void constats();
    void exemples_data();
    void exemples();
    void premiersTrousParmiBeaucoup();
    void catalogueAvecSesTroisDefauts();
    void dixMilleCategoriesSansTrou();
};

void TestAnalyseCategories::constats_data()
{
    QTest::addColumn<QStringList>("categories");
    QTest::addColumn<QStringList>("attendus");

    QTest::newRow("vantaux partagés sans reste")
        << QStringList{QStringLiteral("Fenêtre|1 vantail|VANTAIL = 1"),
                       QStringLiteral("Fenêtre|2 vantaux|VANTAIL = 2"),
                       QStringLiteral("Fenêtre|3 vantaux et plus|VANTAIL >= 3")}
        << QStringList();

    // Nothing is left of the type: every item is a gap, shown by the usual 1000 x 1000.
    QTest::newRow("contradiction")
        << QStringList{QStringLiteral("Fenêtre|large et étroite|LARGEUR >= 2000;LARGEUR <= 1000")}
        << QStringList{QStringLiteral("Jamais proposée|Fenêtre|large et étroite||Largeur >= 2000 "
                                      "et Largeur <= 1000|"),
                       QStringLiteral("Trou|Fenêtre|||Toute menuiserie|1000 × 1000")};

    // Common widths 1200 to 1500; of them, 1200 is the nearest to 1000.
    QTest::newRow("chevauchement")
        << QStringList{QStringLiteral("Volet|étroit|LARGEUR <= 1500"),
                       QStringLiteral("Volet|large|LARGEUR >= 1200")}
        << QStringList{QStringLiteral("Chevauchement|Volet|étroit|large|Avec « large » : largeur "
                                      "1200 à 1500|1000 × 1200")};

    // Widths 1201 to 1299 are nobody's; 1201 is the nearest to 1000.
    QTest::newRow("trou de largeur")
        << QStringList{QStringLiteral("Volet|étroit|LARGEUR <= 1200"),
                       QStringLiteral("Volet|large|LARGEUR >= 1300")}
        << QStringList{QStringLiteral("Trou|Volet|||Largeur 1201 à 1299|1000 × 1201")};

    // 1 leaf and 3 leaves or more are nobody's: 1000 / 1 = 1000 and 1000 / 3 = 333 per leaf.
    QTest::newRow("trous de vantaux")
        << QStringList{QStringLiteral("Volet battant|2 vantaux|VANTAIL = 2;LARGEUR_VANTAIL <= 600"),
                       QStringLiteral("Volet battant|2 vantaux larges|VANTAIL = 2;LARGEUR_VANTAIL "
                                      "> 600")}
        << QStringList{
               QStringLiteral("Trou|Volet battant|||Vantaux 1|1000 × 1000, 1 vantail, 1000 par "
                              "vantail"),
               QStringLiteral("Trou|Volet battant|||Vantaux ≥ 3|1000 × 1000, 3 vantaux, 333 par "
                              "vantail")};

    // Widths above 1200 hold for 1500 and 1200 both; of two equal constraints, the later serves
    // no purpose; every height is at least 0; "> 0" refuses an item without a height.
    QTest::newRow("contraintes inutiles")
        << QStringList{QStringLiteral(
                           "Fenêtre|étroite|LARGEUR <= 1200;LARGEUR <= 1500;HAUTEUR >= 0"),
                       QStringLiteral("Fenêtre|large|LARGEUR > 1200;VANTAIL >= 1;VANTAIL >= 1;"
                                      "HAUTEUR > 0")}
        << QStringList{
               QStringLiteral("Contrainte inutile|Fenêtre|étroite||Largeur <= 1500 : déjà tenue "
                              "par Largeur <= 1200|"),
               QStringLiteral("Contrainte inutile|Fenêtre|étroite||Hauteur >= 0 : toute "
                              "menuiserie la tient|"),
               QStringLiteral("Contrainte inutile|Fenêtre|large||Nombre de vantaux >= 1 : déjà "
                              "tenue par Nombre de vantaux >= 1|")};

    // 2 x (1000 + 1000) = 4000 at most, where 5000 is asked.
    QTest::newRow("périmètre impossible avec la hauteur et la largeur")
        << QStringList{QStringLiteral("Porte de garage|petite|PERIMETRE <= 4000"),
                       QStringLiteral("Porte de garage|grande|PERIMETRE > 4000"),
                       QStringLiteral("Porte de garage|impossible|HAUTEUR <= 1000;LARGEUR <= 1000;"
                                      "PERIMETRE >= 5000")}
        << QStringList{QStringLiteral(
               "Jamais proposée|Porte de garage|impossible||Aucune menuiserie ne tient à la fois "
               "Hauteur <= 1000, Largeur <= 1000, Périmètre >= 5000|")};

    // Perimeters above 9000 are nobody's. The width first, 1000, then the height nearest 1000
    // with 2 x (h + 1000) >= 9001: h + 1000 >= 4501, h = 3501; 2 x 4501 = 9002.
    QTest::newRow("trou de périmètre")
        << QStringList{QStringLiteral("Porte de garage|sectionnelle|PERIMETRE <= 9000")}
        << QStringList{QStringLiteral("Trou|Porte de garage|||Périmètre ≥ 9001|3501 × 1000, "
                                      "périmètre 9002")};

    // "1 200" reads 0 in pricing: no item is 0 wide. "2,0" reads 0 too: only an item without
    // leaves. The gone operand's constraint is ignored, so "sur mesure" takes every item, the
    // leafless ones with "double".
    QTest::newRow("valeur illisible et opérande parti")
        << QStringList{QStringLiteral("Porte|vitrée|LARGEUR <= 1 200"),
                       QStringLiteral("Porte|sur mesure|?42 = 999"),
                       QStringLiteral("Porte|double|VANTAIL = 2,0")}
        << QStringList{
               QStringLiteral("Jamais proposée|Porte|vitrée||Largeur <= 1 200 : aucune menuiserie "
                              "usuelle|"),
               QStringLiteral("Chevauchement|Porte|double|sur mesure|Avec « sur mesure » : "
                              "vantaux 0|1000 × 1000, sans vantail"),
               QStringLiteral("Valeur non numérique|Porte|double||Nombre de vantaux = « 2,0 » : le "
                              "chiffrage compte 0 et non 2|"),
               QStringLiteral("Valeur non numérique|Porte|vitrée||Largeur <= « 1 200 » n'est pas "
                              "un nombre : le chiffrage compte 0|"),
               QStringLiteral("Opérande inexistant|Porte|sur mesure||Opérande 42 inexistant : la "
                              "contrainte « = 999 » est ignorée par le chiffrage|")};

    QTest::newRow("opérateur et opérande que le chiffrage ne connaît pas")
        << QStringList{QStringLiteral("Porte|a|HAUTEUR => 1000"),
                       QStringLiteral("Porte|b|EPAISSEUR >= 0"), QStringLiteral("Porte|c|")}
        << QStringList{QStringLiteral("Jamais proposée|Porte|a||Hauteur => 1000 : le chiffrage ne "
                                      "connaît pas l'opérateur « => »|"),
                       QStringLiteral("Jamais proposée|Porte|b||Epaisseur >= 0 : le chiffrage ne "
                                      "connaît pas l'opérande « EPAISSEUR »|")};

    // One type's categories never meet another's; types in label order, without a type last.
    QTest::newRow("types séparés")
        << QStringList{QStringLiteral("Volet|tous|"), QStringLiteral("-|orpheline|"),
                       QStringLiteral("Fenêtre|toutes|"),
                       QStringLiteral("Fenêtre|aussi|HAUTEUR < 1")}
        << QStringList{QStringLiteral("Jamais proposée|Fenêtre|aussi||Hauteur < 1 : aucune "
                                      "menuiserie usuelle|"),
                       QStringLiteral("Jamais proposée|<Sans type>|orpheline||Sans type de "
                                      "catégorie : jamais proposée dans les devis|")};
}

void TestAnalyseCategories::constats()
{
    QFETCH(QStringList, categories);
    QFETCH(QStringList, attendus);
    QCOMPARE(lignes(AnalyserCategories(catalogueDe(categories))), attendus);
}

void TestAnalyseCategories::exemples_data()
{
    QTest::addColumn<QStringList>("intervalles"); // "min max" for P, H, W, N, Q
    QTest::addColumn<bool>("parVantail");
    QTest::addColumn<QString>("exemple"); // "h w n", "" for none

    const QString tout = QStringLiteral("4 200000|1 100000|1 100000|0 100|0 100000");
    auto avec = [&](int operande, const QString &intervalle) {
        QStringList parties = tout.split(u'|');
        parties[operande] = intervalle;
        return parties;
    };
    QTest::newRow("tout : l'usuelle") << tout.split(u'|') << false << QStringLiteral("1000 1000 1");
    QTest::newRow("sans vantail") << avec(IndiceVantail, QStringLiteral("0 0")) << false
                                  << QStringLiteral("1000 1000 0");
    QTest::newRow("sans vantail mais par vantail")
        << avec(IndiceVantail, QStringLiteral("0 0")) << true << QString();
    // A perimeter of 5001 is odd: 2 x (h + w) never is.
    QTest::newRow("périmètre impair")
        << avec(IndicePerimetre, QStringLiteral("5001 5001")) << false << QString();
    // 5002 / 2 = 2501 = h + w; w = 1000 first, then h = 1501.
    QTest::newRow("périmètre pair") << avec(IndicePerimetre, QStringLiteral("5001 5002")) << false
                                    << QStringLiteral("1501 1000 1");
    // The leaves first: 1 leaf allows widths up to (600 + 1) x 1 - 1 = 600, the nearest to 1000.
    QTest::newRow("largeur par vantail") << avec(IndiceLargeurVantail, QStringLiteral("0 600"))
                                         << true << QStringLiteral("1000 600 1");
    // 2000 to 2000 per leaf: with 1 leaf, w = 2000.
    QTest::newRow("largeur par vantail minimale")
        << avec(IndiceLargeurVantail, QStringLiteral("2000 2000")) << true
        << QStringLiteral("1000 2000 1");
    // 3 leaves of 3 to 5: 3 x 3 = 9 <= w <= (5 + 1) x 3 - 1 = 17; the nearest to 1000 is 17.
    {
        QStringList parties = avec(IndiceVantail, QStringLiteral("3 3"));
        parties[IndiceLargeurVantail] = QStringLiteral("3 5");
        QTest::newRow("vantaux et largeur par vantail")
            << parties << true << QStringLiteral("1000 17 3");
    }
    QTest::newRow("vide") << avec(IndiceHauteur, QStringLiteral("10 9")) << false << QString();
}

// The example of some intervals, or none; an example lies in them as pricing reads it.
void TestAnalyseCategories::exemples()
{
    QFETCH(QStringList, intervalles);
    QFETCH(bool, parVantail);
    QFETCH(QString, exemple);

    TIntervalles i;
    for (int o = 0; o < NbOperandes; ++o) {
        const QStringList bornes = intervalles.at(o).split(u' ');
        i.min[o] = bornes.at(0).toLongLong();
        i.max[o] = bornes.at(1).toLongLong();
    }
    i.parVantail = parVantail;
    const std::optional<TMenuiserieExemple> m = ExempleDansIntervalles(i);
    QCOMPARE(m ? QStringLiteral("%1 %2 %3").arg(m->hauteur).arg(m->largeur).arg(m->vantaux)
               : QString(),
             exemple);
}

// A type whose categories take only even widths up to 120: 61 gaps, of which the first 50 are
// shown, narrowest first, then how many there are.
void TestAnalyseCategories::premiersTrousParmiBeaucoup()
{
    QStringList categories;
    for (int largeur = 2; largeur <= 120; largeur += 2)
        categories << QStringLiteral("Grille|%1 mm|LARGEUR = %1").arg(largeur);
    const QStringList vus = lignes(AnalyserCategories(catalogueDe(categories)));
    QCOMPARE(vus.size(), 51);
    // Widths 1, 3, ... 119, and 121 on.
    QCOMPARE(vus.mid(0, 3), (QStringList{QStringLiteral("Trou|Grille|||Largeur 1|1000 × 1"),
                                         QStringLiteral("Trou|Grille|||Largeur 3|1000 × 3"),
                                         QStringLiteral("Trou|Grille|||Largeur 5|1000 × 5")}));
    QCOMPARE(vus.last(), QStringLiteral("Trou|Grille|||50 trous montrés sur 61|"));
}

// The catalogue the check was made for, read from either engine: a category that contradicts
// itself, two that share items, a gap; and a second type with the other kinds. Each example is
// confirmed by the pricing rule itself.
void TestAnalyseCategories::catalogueAvecSesTroisDefauts()
{
    CatalogueTemporaire catalogue;
    RemplirCategoriesAVerifier(catalogue);

    const TAnalyseCategories analyse = AnalyserCategories(catalogue.dm);
    QCOMPARE(analyse.nbTypes, 2);
    QCOMPARE(analyse.nbCategories, 9);
    QCOMPARE(lignes(analyse),
             (QStringList{
                 QStringLiteral("Jamais proposée|Fenêtre|contradictoire||Largeur >= 2000 et "
                                "Largeur <= 1000|"),
                 // Heights 1400 to 1600 with 2 leaves; the nearest to 1000 is 1400.
                 QStringLiteral("Chevauchement|Fenêtre|2 vantaux|2 vantaux grande hauteur|Avec « "
                                "2 vantaux grande hauteur » : hauteur 1400 à 1600, vantaux 2|1400 "
                                "× 1000, 2 vantaux"),
                 // One leaf, 1201 to 1299 wide: above 1200, below 1300.
                 QStringLiteral("Trou|Fenêtre|||Largeur 1201 à 1299, vantaux 1|1000 × 1201, 1 "
                                "vantail"),
                 QStringLiteral("Jamais proposée|Porte d'entrée|vitrée||Largeur <= 900mm : aucune "
                                "menuiserie usuelle|"),
                 QStringLiteral("Contrainte inutile|Porte d'entrée|standard||Hauteur <= 2400 : "
                                "déjà tenue par Hauteur <= 2250|"),
                 QStringLiteral("Valeur non numérique|Porte d'entrée|vitrée||Largeur <= « 900mm » "
                                "n'est pas un nombre : le chiffrage compte 0|"),
                 QStringLiteral("Opérande inexistant|Porte d'entrée|grande hauteur||Opérande 42 "
                                "inexistant : la contrainte « = 5 » est ignorée par le "
                                "chiffrage|")}));
    // The findings name their categories by identifier, for the editor.
    QCOMPARE(analyse.constats.at(0).idCategorie, qint64(1));
    QCOMPARE(analyse.constats.at(1).idCategorie, qint64(4));
    QCOMPARE(analyse.constats.at(1).idAutre, qint64(5));
    QCOMPARE(analyse.constats.at(2).idCategorie, qint64(0));

    // Pricing offers the overlap's example in both categories, the gap's in none of the type's,
    // and the items either side of the gap in one.
    auto offertes = [&](const TMenuiserieExemple &exemple) {
        TMenuiserie menuiserie;
        remplir(menuiserie, exemple);
        QStringList ids;
        for (int id = 1; id <= 6; ++id)
            if (CategorieAutorisee(catalogue.dm, QString::number(id), menuiserie))
                ids << QString::number(id);
        return ids;
    };
    QCOMPARE(offertes(*analyse.constats.at(1).exemple),
             (QStringList{QStringLiteral("4"), QStringLiteral("5")}));
    QCOMPARE(offertes(*analyse.constats.at(2).exemple), QStringList());
    QCOMPARE(offertes({1000, 1200, 1}), QStringList{QStringLiteral("2")});
    QCOMPARE(offertes({1000, 1300, 1}), QStringList{QStringLiteral("3")});
}

// A large catalogue shaped like a real one, whose categories share each type's items without
// gap nor overlap, gives no finding; shifting one limit gives exactly one gap and one overlap.
void TestAnalyseCategories::dixMilleCategoriesSansTrou()
{
    // 10 widths x 4 leaf counts x 5 heights = 200 categories a type.
    QStringList categories;
    for (int type = 1; type <= 50; ++type)
        for (int l = 0; l < 10; ++l)
            for (int n = 1; n <= 4; ++n)
                for (int h = 0; h < 5; ++h) {
                    QStringList contraintes;
                    if (l > 0)
                        contraintes << QStringLiteral("LARGEUR > %1").arg(400 + 200 * l);
                    if (l < 9)
                        contraintes << QStringLiteral("LARGEUR <= %1").arg(600 + 200 * l);
                    contraintes << (n < 4 ? QStringLiteral("VANTAIL = %1").arg(n)
                                          : QStringLiteral("VANTAIL >= 4"));
                    if (h > 0)
                        contraintes << QStringLiteral("HAUTEUR >= %1").arg(500 + 400 * h);
                    if (h < 4)
                        contraintes << QStringLiteral("HAUTEUR < %1").arg(900 + 400 * h);
                    categories
                        << QStringLiteral("Type %1|L%2 N%3 H%4|").arg(type).arg(l).arg(n).arg(h) +
                               contraintes.join(u';');
                }
    QCOMPARE(categories.size(), 10000);
    QCOMPARE(lignes(AnalyserCategories(catalogueDe(categories))), QStringList());

    // Type 1's L2 N1 H0 (801 to 1000 wide, 1 leaf) stops below 899 high instead of 900: 899 is
    // left to none, as L2 N1 H1 starts at 900.
    categories[2 * 20 + 0] = QStringLiteral("Type 1|L2 N1 H0|LARGEUR > 800;LARGEUR <= 1000;"
                                            "VANTAIL = 1;HAUTEUR < 899");
    // And L3 N1 H0 reaches 1000 wide instead of 1001: 1000 is L2's and L3's.
    categories[3 * 20 + 0] = QStringLiteral("Type 1|L3 N1 H0|LARGEUR > 999;LARGEUR <= 1200;"
                                            "VANTAIL = 1;HAUTEUR < 900");
    QCOMPARE(
        lignes(AnalyserCategories(catalogueDe(categories))),
        (QStringList{// Heights up to 898 and 1000 wide with 1 leaf: both; 1000 is the nearest.
                     QStringLiteral("Chevauchement|Type 1|L2 N1 H0|L3 N1 H0|Avec « L3 N1 H0 » : "
                                    "hauteur ≤ 898, largeur 1000, vantaux 1|898 × 1000, 1 vantail"),
                     // 899 high, 801 to 999 wide (L2's widths but 1000, now L3's), 1 leaf; the
                     // width nearest 1000 is 999.
                     QStringLiteral("Trou|Type 1|||Hauteur 899, largeur 801 à 999, vantaux 1|899 × "
                                    "999, 1 vantail")}));
}

ORVANE_TEST_MAIN(TestAnalyseCategories)
#include "test_analyse_categories.moc"
