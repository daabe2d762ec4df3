#include "Capture.h"
#include "CatalogueTemporaire.h"
#include "ChoixDeTest.h"
#include "ListesDeTest.h"
#include "TestMain.h"
#include "UtilisateurScripte.h"

#include "catalogue/TObjectCode.h"
#include "model/TMenuiseries.h"
#include "model/TQuincailleries.h"
#include "pricing/CalculsQuincaillerie.h"
#include "pricing/TFicheQuincaillerieChoix.h"
#include "pricing/TFicheQuincaillerieDetail.h"

#include "ui_TFicheQuincaillerieChoix.h"
#include "ui_TFicheQuincaillerieDetail.h"

#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QTableView>

#include <functional>

namespace {
// Articles of every kind the dialogs must tell apart. 1 and 5 have the same numbers, 1 sold
// whole and 5 cut; 2 has no second label; 3 has no number of pieces; 4 has no price.
// Articles as "IdQuincaillerie, CodeExport, Libelle, Libelle2, TarifVente, TarifAchat, NbPieces,
// NbPiecesML, Secable" values.
void insererArticles(CatalogueTemporaire &c, std::initializer_list<const char *> articles)
{
    for (const char *article : articles)
        c.executer(QStringLiteral("INSERT INTO Quincaillerie (IdQuincaillerie, CodeExport, "
                                  "Libelle, Libelle2, TarifVente, TarifAchat, NbPieces, "
                                  "NbPiecesML, Secable) VALUES (") +
                   QString::fromUtf8(article) + u')');
}

void remplirArticles(CatalogueTemporaire &c)
{
    insererArticles(c, {"1, 'VIS-B', 'vis à bois', 'boîte', 25, 15, 10, 3, 0",
                        "2, 'VIS-T', 'VIS TÊTE FRAISÉE', NULL, 12.5, 6, 100, 2, 1",
                        "3, 'CHEV', 'Cheville nylon', 'Sachet', 8, 4, 0, 1, 0",
                        "4, 'MOUSSE', 'Mousse expansive', 'Cartouche', 0, 5, 1, 0.2, 0",
                        "5, 'BANDE', 'Bande de calfeutrement', 'Rouleau 12 m', 25, 15, 10, 3, 1"});
}

// A line as the catalogue gave it: article 1 or 5 of remplirArticles, or article 4.
TQuincaillerie &ajouterLigne(TQuincailleries &liste, const QString &id, double quantite)
{
    TQuincaillerie &l = liste.Ajouter();
    l.setId(id);
    l.setLibelle(QStringLiteral("Article ") + id);
    const bool sansPrix = id == QStringLiteral("4");
    l.setTarif_vente(sansPrix ? 0 : 25);
    l.setTarif_achat(sansPrix ? 5 : 15);
    l.setNb_pieces(sansPrix ? 1 : 10);
    l.setNb_pieces_ml(sansPrix ? 0.2 : 3);
    l.setSecable(id == QStringLiteral("5") ? 1 : 0);
    l.setQuantite(quantite);
    return l;
}

// "NOM=valeur" entries become the item's properties.
TMenuiserie &ajouterMenuiserie(TMenuiseries &menuiseries, const QString &libelle,
                               const QStringList &proprietes, int quantite = 1)
{
    TMenuiserie &m = menuiseries.Ajouter();
    m.setLibelle(libelle);
    m.setQuantite(quantite);
    for (const QString &propriete : proprietes) {
        const int egal = propriete.indexOf(u'=');
        m.proprietes().Add(propriete.left(egal), propriete.mid(egal + 1));
    }
    return m;
}

const QStringList Fenetre1200x800 = {QStringLiteral("HAUTEUR=1200"), QStringLiteral("LARGEUR=800")};

QStringList codes(const QTableView &liste)
{
    QStringList resultat;
    for (int r = 0; r < NombreDeLignes(liste); ++r)
        resultat << liste.model()->index(r, 0).data(TModeleListe::RoleCode).toString();
    return resultat;
}

// The grid as "column 0|column 1|column 2|column 3" a row.
QStringList grille(const QTableWidget &g)
{
    QStringList resultat;
    for (int r = 0; r < g.rowCount(); ++r) {
        QStringList cellules;
        for (int c = 0; c < g.columnCount(); ++c)
            cellules << (g.item(r, c) ? g.item(r, c)->text() : QString());
        resultat << cellules.join(u'|');
    }
    return resultat;
}

QStringList totaux(const Ui::TFicheQuincaillerieDetail &ui)
{
    return {ui.lblTotalAchat->text(), ui.lblTotalHt->text(), ui.lblTotalTva->text(),
            ui.lblTotalTtc->text()};
}

// Clicks the row of the article, then, asked to, double-clicks it.
void cliquerArticle(QTableView &liste, const QString &id, bool double_ = false)
{
    const int r = int(codes(liste).indexOf(id));
    if (r < 0)
        QFAIL(qPrintable(QStringLiteral("article absent de la liste : ") + id));
    const QPoint centre = liste.visualRect(liste.model()->index(r, 0)).center();
    QTest::mouseClick(liste.viewport(), Qt::LeftButton, {}, centre);
    if (double_)
        QTest::mouseDClick(liste.viewport(), Qt::LeftButton, {}, centre);
}

void doubleCliquerArticle(QTableView &liste, const QString &id)
{
    cliquerArticle(liste, id, true);
}

// The quantity mode as the user sets it: "P" for the perimeter, otherwise the boxes left
// checked among "H1", "H2", "L1", "L2" (e.g. "H1 L2").
template <typename Formulaire> void choisirMode(Formulaire &ui, const QString &mode)
{
    if (mode == QStringLiteral("P")) {
        QTest::mouseClick(ui.rbPerimetre, Qt::LeftButton);
        return;
    }
    QTest::mouseClick(ui.rbDimensions, Qt::LeftButton);
    const QStringList cotes = mode.split(u' ', Qt::SkipEmptyParts);
    const QPair<QString, QCheckBox *> cases[] = {{QStringLiteral("H1"), ui.cbHauteur1},
                                                 {QStringLiteral("H2"), ui.cbHauteur2},
                                                 {QStringLiteral("L1"), ui.cbLargeur1},
                                                 {QStringLiteral("L2"), ui.cbLargeur2}};
    for (const auto &c : cases)
        if (c.second->isChecked() != cotes.contains(c.first))
            QTest::mouseClick(c.second, Qt::LeftButton);
}

// The mode the controls show: "P" for the perimeter, otherwise the boxes checked.
template <typename Formulaire> QString modeAffiche(const Formulaire &ui)
{
    if (ui.rbPerimetre->isChecked())
        return QStringLiteral("P");
    QStringList cotes;
    const QPair<QString, QCheckBox *> cases[] = {{QStringLiteral("H1"), ui.cbHauteur1},
                                                 {QStringLiteral("H2"), ui.cbHauteur2},
                                                 {QStringLiteral("L1"), ui.cbLargeur1},
                                                 {QStringLiteral("L2"), ui.cbLargeur2}};
    for (const auto &c : cases)
        if (c.second->isChecked())
            cotes << c.first;
    return cotes.join(u' ');
}

// Types texte in the quantity cell of the row, as the user does, without ending the typing.
void saisir(QTableWidget &g, int rangee, const QString &texte)
{
    g.setCurrentCell(rangee, 3);
    g.editItem(g.item(rangee, 3));
    // The editor of a cell typed before may still be there, hidden, until it is deleted.
    QLineEdit *editeur = nullptr;
    for (QLineEdit *e : g.viewport()->findChildren<QLineEdit *>())
        if (!e->isHidden())
            editeur = e;
    QVERIFY(editeur);
    editeur->selectAll();
    QTest::keyClicks(editeur, texte);
}

// Whether the cell is drawn with red text, as the grid shows it.
bool celluleEnRouge(QTableWidget &g, int rangee, int colonne)
{
    const QImage image = g.viewport()->grab().toImage();
    const QRect zone = g.visualItemRect(g.item(rangee, colonne));
    for (int y = zone.top(); y <= zone.bottom(); ++y)
        for (int x = zone.left(); x <= zone.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 180 && c.green() < 90 && c.blue() < 90)
                return true;
        }
    return false;
}

// The hardware detail of liste, opened on the items, its mode set, then "Ajouter" pressed once,
// the article choice being driven by choisir; the grid and the totals as they show after it.
struct VueApresAjout {
    QStringList grille;
    QStringList totaux;
};

VueApresAjout ajouterParLeDetail(UtilisateurScripte &utilisateur, TDMPose &dm,
                                 const TMenuiseriesCotees &menuiseries, TQuincailleries &liste,
                                 const QString &modeDetail,
                                 const std::function<void(TFicheQuincaillerieChoix &)> &choisir)
{
    TFicheQuincaillerieDetail fiche(dm);
    fiche.SetMenuiseries(menuiseries);
    fiche.SetQuincailleries(liste);
    utilisateur.piloterDialogue(QStringLiteral("TFicheQuincaillerieChoix"), [&](QDialog &d) {
        d.show();
        choisir(static_cast<TFicheQuincaillerieChoix &>(d));
        return d.result();
    });
    VueApresAjout vue;
    utilisateur.piloterDialogue(QStringLiteral("TFicheQuincaillerieDetail"), [&](QDialog &d) {
        auto &f = static_cast<TFicheQuincaillerieDetail &>(d);
        d.show();
        choisirMode(*f.ui, modeDetail);
        QTest::mouseClick(f.ui->btnAjouter, Qt::LeftButton);
        vue = {grille(*f.ui->sgListe), totaux(*f.ui)};
        QTest::mouseClick(f.ui->btnFermer, Qt::LeftButton);
        return d.result();
    });
    ExecuterModal(fiche);
    return vue;
}
} // namespace

class TestQuincaillerie : public QObject {
    Q_OBJECT
private slots:
    void init() { utilisateur.reinitialiser(); }
    void cleanup() { VERIFIER_UTILISATEUR(utilisateur); }

    void calculerQuantite_data();
    void calculerQuantite();
    void quantitesDesTaillesCourantes();
    void saisieDeQuantite_data();
    void saisieDeQuantite();
    void recherche_data();
    void recherche();
    void rechercheDesLettresDecomposees_data();
    void rechercheDesLettresDecomposees();
    void libellesEgaux();
    void listeDesArticles();
    void rechercheEnTapant();
    void choix_data();
    void choix();
    void ouverture_data();
    void ouverture();
    void ajout_data();
    void ajout();
    void ajoutSansEffet_data();
    void ajoutSansEffet();
    void recalcul_data();
    void recalcul();
    void recalculRefuseGardeLaSaisie();
    void listeVide();
    void memeArticleDeuxFois();
    void fermetureGardeLesSaisies();
    void quantiteNonSaisieGardeeExacte_data();
    void quantiteNonSaisieGardeeExacte();
    void lignesEnRouge();
    void captures();

private:
    UtilisateurScripte utilisateur;
};

// Each row: the sides counted, the article's numbers, the quantity before, the quantity after.
void TestQuincaillerie::calculerQuantite_data()
{
    QTest::addColumn<int>("nbHauteurs");
    QTest::addColumn<int>("hauteur");
    QTest::addColumn<int>("nbLargeurs");
    QTest::addColumn<int>("largeur");
    QTest::addColumn<double>("tarifVente");
    QTest::addColumn<double>("nbPieces");
    QTest::addColumn<double>("nbPiecesML");
    QTest::addColumn<int>("secable");
    QTest::addColumn<double>("avant");
    QTest::addColumn<double>("apres");

    // 2 x 1.2 + 2 x 0.8 = 4 m; 4 m x 3 pieces / 10 = 1.2 units.
    QTest::newRow("périmètre, sécable")
        << 2 << 1200 << 2 << 800 << 25.0 << 10.0 << 3.0 << 1 << 0.0 << 1.2;
    QTest::newRow("périmètre, entier : 1,2 -> 2")
        << 2 << 1200 << 2 << 800 << 25.0 << 10.0 << 3.0 << 0 << 0.0 << 2.0;
    // One height: 1.2 m x 3 / 10 = 0.36.
    QTest::newRow("une hauteur, sécable")
        << 1 << 1200 << 0 << 800 << 25.0 << 10.0 << 3.0 << 1 << 7.0 << 0.36;
    QTest::newRow("une hauteur, entier : 0,36 -> 1")
        << 1 << 1200 << 0 << 800 << 25.0 << 10.0 << 3.0 << 0 << 7.0 << 1.0;
    // 4 m x 5 / 10 = 2 exactly: stays 2.
    QTest::newRow("déjà entier") << 2 << 1000 << 2 << 1000 << 25.0 << 10.0 << 5.0 << 0 << 0.0
                                 << 2.0;
    QTest::newRow("aucun côté") << 0 << 1200 << 0 << 800 << 25.0 << 10.0 << 3.0 << 0 << 4.0 << 0.0;
    // An article given free is counted all the same: 4 m x 3 / 10 = 1.2, so 2 whole or 1.2.
    QTest::newRow("prix 0, entier : compté quand même")
        << 2 << 1200 << 2 << 800 << 0.0 << 10.0 << 3.0 << 0 << 4.5 << 2.0;
    QTest::newRow("prix 0, sécable : compté quand même")
        << 2 << 1200 << 2 << 800 << 0.0 << 10.0 << 3.0 << 1 << 0.0 << 1.2;
    // 2 x 1 + 2 x 0.5 = 3 m at one piece a metre: 3 units (23,70 at 7,90), not 4 (31,60).
    QTest::newRow("1000 x 500, une pièce par mètre : 3 et non 4")
        << 2 << 1000 << 2 << 500 << 7.9 << 1.0 << 1.0 << 0 << 0.0 << 3.0;
    // 0.3 m x 1 / 1 = 0.3 (0.30000000000000004 in binary before rounding), 1 unit when whole.
    QTest::newRow("0,3 m : 1 unité entière")
        << 1 << 300 << 0 << 0 << 10.0 << 1.0 << 1.0 << 0 << 0.0 << 1.0;
    // 1.53 m x 0.4 / 1 = 0.612: kept as the file holds it, 0.61.
    QTest::newRow("sécable : deux décimales")
        << 1 << 1530 << 0 << 0 << 40.0 << 1.0 << 0.4 << 1 << 0.0 << 0.61;
    QTest::newRow("0 pièce : quantité gardée")
        << 2 << 1200 << 2 << 800 << 25.0 << 0.0 << 3.0 << 1 << 4.5 << 4.5;
    // 25 / 1e-310 overflows: the computation fails as a division by zero does.
    QTest::newRow("dépassement : quantité gardée")
        << 2 << 1200 << 2 << 800 << 25.0 << 1e-310 << 3.0 << 1 << 4.5 << 4.5;
}

void TestQuincaillerie::calculerQuantite()
{
    QFETCH(int, nbHauteurs);
    QFETCH(int, hauteur);
    QFETCH(int, nbLargeurs);
    QFETCH(int, largeur);
    QFETCH(double, tarifVente);
    QFETCH(double, nbPieces);
    QFETCH(double, nbPiecesML);
    QFETCH(int, secable);
    QFETCH(double, avant);
    QFETCH(double, apres);

    TQuincaillerie ligne;
    ligne.setTarif_vente(tarifVente);
    ligne.setNb_pieces(nbPieces);
    ligne.setNb_pieces_ml(nbPiecesML);
    ligne.setSecable(secable);
    ligne.setQuantite(avant);
    ligne.CalculerQuantite(nbHauteurs, hauteur, nbLargeurs, largeur);
    QCOMPARE(ligne.quantite(), apres);
}

// Every window of 300 to 3000 mm by 300 to 3000 mm, every 10 mm, in perimeter mode: the units of
// an article sold whole are the length's, rounded up, worked out in whole numbers (the
// perimeter 2H + 2W in mm, times the pieces a metre, over 1000 x the pieces a unit).
void TestQuincaillerie::quantitesDesTaillesCourantes()
{
    const struct {
        int piecesParMetre;
        int piecesParUnite;
        double prix;
    } articles[] = {{1, 1, 7.9}, {3, 10, 25}, {4, 200, 19.9}, {1, 3, 21.6}};
    int faux = 0;
    QString premier;
    for (const auto &article : articles) {
        TQuincaillerie ligne;
        ligne.setTarif_vente(article.prix);
        ligne.setNb_pieces(article.piecesParUnite);
        ligne.setNb_pieces_ml(article.piecesParMetre);
        for (int h = 300; h <= 3000; h += 10) {
            for (int l = 300; l <= 3000; l += 10) {
                const qint64 pieces = qint64(2 * h + 2 * l) * article.piecesParMetre;
                const qint64 diviseur = 1000LL * article.piecesParUnite;
                const qint64 unites = (pieces + diviseur - 1) / diviseur;
                ligne.CalculerQuantite(2, h, 2, l);
                if (ligne.quantite() != double(unites) && faux++ == 0)
                    premier = QStringLiteral("%1 x %2 mm, %3 / %4 : %5 au lieu de %6")
                                  .arg(h)
                                  .arg(l)
                                  .arg(article.piecesParMetre)
                                  .arg(article.piecesParUnite)
                                  .arg(ligne.quantite(), 0, 'g', 17)
                                  .arg(unites);
            }
        }
    }
    QVERIFY2(faux == 0,
             qPrintable(QString::number(faux) + QStringLiteral(" faux, dont ") + premier));
}

void TestQuincaillerie::saisieDeQuantite_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("secable");
    QTest::addColumn<double>("quantite"); // the line held 4 before
    QTest::addColumn<QString>("defaut");  // what the refusal says; empty when taken

    QTest::newRow("virgule") << "2,5" << 1 << 2.5 << QString();
    QTest::newRow("point décimal") << "2.5" << 1 << 2.5 << QString();
    QTest::newRow("entier") << "7" << 0 << 7.0 << QString();
    QTest::newRow("zéro") << "0" << 0 << 0.0 << QString();
    // 2,5 units of an article sold whole: 3.
    QTest::newRow("fraction d'un article entier arrondie") << "2,5" << 0 << 3.0 << QString();
    QTest::newRow("2,01 d'un article entier") << "2,01" << 0 << 3.0 << QString();
    QTest::newRow("vide : gardée") << "" << 1 << 4.0 << QString();
    QTest::newRow("séparateur de milliers")
        << "1 000" << 1 << 4.0 << QStringLiteral("n'est pas un nombre");
    QTest::newRow("lettres") << "abc" << 0 << 4.0 << QStringLiteral("n'est pas un nombre");
    QTest::newRow("négative") << "-1" << 1 << 4.0 << QStringLiteral("est négatif");
    QTest::newRow("trois décimales")
        << "2,555" << 1 << 4.0 << QStringLiteral("a plus de deux décimales");
}

// A typed quantity is read by the quantity rule; what it refuses never becomes 1 and is said,
// naming the article and the quantity kept.
void TestQuincaillerie::saisieDeQuantite()
{
    QFETCH(QString, texte);
    QFETCH(int, secable);
    QFETCH(double, quantite);
    QFETCH(QString, defaut);
    TQuincaillerie ligne;
    ligne.setLibelle(QStringLiteral("Vis inox"));
    ligne.setSecable(secable);
    ligne.setQuantite(4);
    const QString message = SaisirQuantite(ligne, texte);
    QCOMPARE(ligne.quantite(), quantite);
    if (defaut.isEmpty()) {
        QCOMPARE(message, QString());
    } else {
        QVERIFY2(message.startsWith(QStringLiteral("La quantité de « Vis inox » : « ") + texte +
                                    QStringLiteral(" » ") + defaut),
                 qPrintable(message));
        QVERIFY2(message.endsWith(QStringLiteral("Elle reste à 4,00.")), qPrintable(message));
    }
}

void TestQuincaillerie::recherche_data()
{
    QTest::addColumn<QString>("saisie");
    QTest::addColumn<QStringList>("attendus");

    QTest::newRow("tout, par premier libellé")
        << QString()
        << QStringList{QStringLiteral("5"), QStringLiteral("3"), QStringLiteral("4"),
                       QStringLiteral("1"), QStringLiteral("2")};
    const QStringList vis = {QStringLiteral("1"), QStringLiteral("2")};
    QTest::newRow("vis") << QStringLiteral("vis") << vis;
    QTest::newRow("VIS") << QStringLiteral("VIS") << vis;
    QTest::newRow("Vis") << QStringLiteral("Vis") << vis;
    QTest::newRow("second libellé") << QStringLiteral("SACHET") << QStringList{QStringLiteral("3")};
    QTest::newRow("sans accent") << QStringLiteral("fraisee") << QStringList{QStringLiteral("2")};
    QTest::newRow("sans accent, second libellé")
        << QStringLiteral("boite") << QStringList{QStringLiteral("1")};
    QTest::newRow("un prix") << QStringLiteral("25,00")
                             << QStringList{QStringLiteral("5"), QStringLiteral("1")};
    // What is typed is taken as it stands: no wildcard.
    QTest::newRow("joker tapé") << QStringLiteral("v_s") << QStringList();
    QTest::newRow("apostrophe") << QStringLiteral("l'") << QStringList();
    QTest::newRow("rien") << QStringLiteral("zzz") << QStringList();
}

// What is typed in "Rechercher" keeps the articles that hold it in any column, case and accents
// aside, in the order of their first label.
void TestQuincaillerie::recherche()
{
    QFETCH(QString, saisie);
    QFETCH(QStringList, attendus);

    CatalogueTemporaire catalogue;
    remplirArticles(catalogue);
    TFicheQuincaillerieChoix fiche(catalogue.dm);
    QTest::keyClicks(fiche.ui->edtRecherche, saisie);
    QCOMPARE(codes(*fiche.ui->lvListe), attendus);
    // 5 articles in all.
    QCOMPARE(fiche.ui->lblCompte->text(),
             saisie.isEmpty() ? QString()
                              : QString::number(attendus.size()) + QStringLiteral(" sur 5"));
    QCOMPARE(CodeSelectionne(*fiche.ui->lvListe), attendus.value(0));
}

void TestQuincaillerie::rechercheDesLettresDecomposees_data()
{
    QTest::addColumn<QString>("saisie");
    QTest::addColumn<QStringList>("attendus");
    const QStringList cremones = {QStringLiteral("1"), QStringLiteral("2")};
    QTest::newRow("sans accent") << QStringLiteral("cremone") << cremones;
    QTest::newRow("accent composé") << QStringLiteral("Crémone") << cremones;
    // e followed by the combining acute accent, as some programs write it.
    QTest::newRow("accent décomposé") << QStringLiteral("cre\u0301mone") << cremones;
    QTest::newRow("œ, une lettre à part")
        << QStringLiteral("ŒILLET") << QStringList{QStringLiteral("3")};
}

// A label whose accents are written as separate marks is found as its composed twin, and a search
// typed either way finds both.
void TestQuincaillerie::rechercheDesLettresDecomposees()
{
    QFETCH(QString, saisie);
    QFETCH(QStringList, attendus);
    CatalogueTemporaire catalogue;
    insererArticles(catalogue, {"1, 'CR-1', 'Crémone', '', 1, 1, 1, 1, 0",
                                "2, 'CR-2', 'Cre\u0301mone laiton', '', 1, 1, 1, 1, 0",
                                "3, 'OE-1', 'Œillet', '', 1, 1, 1, 1, 0"});
    TFicheQuincaillerieChoix fiche(catalogue.dm);
    // As a keyboard of other letters, or a paste, types it (key events carry Latin-1 only).
    fiche.ui->edtRecherche->insert(saisie);
    QCOMPARE(codes(*fiche.ui->lvListe), attendus);
}

// Articles of one first label by their second labels in French order, and articles of one price
// by their labels, whichever order the catalogue gives them in; the reversed order reverses them.
void TestQuincaillerie::libellesEgaux()
{
    CatalogueTemporaire catalogue;
    // In bytes "Zinc" comes before "écrou" and "Vis" before "étrier".
    insererArticles(catalogue,
                    {"1, '', 'Vis', 'Zinc', 2, 1, 1, 0, 0", "2, '', 'Vis', 'écrou', 2, 1, 1, 0, 0",
                     "3, '', 'Vis', 'Acier', 2, 1, 1, 0, 0", "4, '', 'étrier', '', 2, 1, 1, 0, 0",
                     "5, '', 'Bride', '', 1, 1, 1, 0, 0"});
    TFicheQuincaillerieChoix fiche(catalogue.dm);
    QTableView &vue = *fiche.ui->lvListe;
    // By the first label: Bride, étrier, then the three Vis by their second labels.
    QCOMPARE(codes(vue), (QStringList{QStringLiteral("5"), QStringLiteral("4"), QStringLiteral("3"),
                                      QStringLiteral("2"), QStringLiteral("1")}));
    QHeaderView *entete = vue.horizontalHeader();
    auto cliquer = [&](int colonne) {
        QTest::mouseClick(
            entete->viewport(), Qt::LeftButton, {},
            QPoint(entete->sectionViewportPosition(colonne) + 5, entete->height() / 2));
    };
    // By the price (column 2): 1,00 first, then the 2,00 by their labels.
    cliquer(2);
    QCOMPARE(codes(vue), (QStringList{QStringLiteral("5"), QStringLiteral("4"), QStringLiteral("3"),
                                      QStringLiteral("2"), QStringLiteral("1")}));
    cliquer(2);
    QCOMPARE(codes(vue), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                      QStringLiteral("4"), QStringLiteral("5")}));
}

// The list as it opens: every article, its prices, the price of a metre (none without a number
// of pieces) and whether it may be cut; the first row selected.
void TestQuincaillerie::listeDesArticles()
{
    CatalogueTemporaire catalogue;
    remplirArticles(catalogue);
    TFicheQuincaillerieChoix fiche(catalogue.dm);
    QCOMPARE(fiche.windowTitle(), QStringLiteral("Choix de la Quincaillerie"));
    const QStringList attendues = {
        // 25 / 10 x 3 = 7.5
        QStringLiteral("5|Bande de calfeutrement|Rouleau 12 m|25,00|7,50|OUI"),
        QStringLiteral("3|Cheville nylon|Sachet|8,00||"),
        QStringLiteral("4|Mousse expansive|Cartouche|0,00|0,00|"),
        QStringLiteral("1|vis à bois|boîte|25,00|7,50|"),
        // 12.5 / 100 x 2 = 0.25
        QStringLiteral("2|VIS TÊTE FRAISÉE||12,50|0,25|OUI")};
    QCOMPARE(LignesDeListe(*fiche.ui->lvListe), attendues);
    QCOMPARE(SelectionDeListe(*fiche.ui->lvListe), QStringLiteral("Bande de calfeutrement"));
    QCOMPARE(fiche.IdChoisi(), QString());
    QVERIFY(!fiche.ModeDimensions());
    QVERIFY(fiche.ui->pnlDimensions->isHidden());
}

// The list follows the typing letter by letter; a search that finds nothing leaves nothing to
// pick.
void TestQuincaillerie::rechercheEnTapant()
{
    CatalogueTemporaire catalogue;
    remplirArticles(catalogue);
    TFicheQuincaillerieChoix fiche(catalogue.dm);
    QStringList apresV;
    QStringList apresVis;
    int rangeesVides = -1;
    utilisateur.piloterDialogue(QStringLiteral("TFicheQuincaillerieChoix"), [&](QDialog &d) {
        auto &f = static_cast<TFicheQuincaillerieChoix &>(d);
        d.show();
        QTest::keyClicks(f.ui->edtRecherche, QStringLiteral("v"));
        apresV = codes(*f.ui->lvListe);
        QTest::keyClicks(f.ui->edtRecherche, QStringLiteral("IS"));
        apresVis = codes(*f.ui->lvListe);
        QTest::keyClicks(f.ui->edtRecherche, QStringLiteral("x"));
        rangeesVides = NombreDeLignes(*f.ui->lvListe);
        QTest::mouseDClick(f.ui->lvListe->viewport(), Qt::LeftButton, {},
                           ZoneVideDeLaVue(*f.ui->lvListe));
        QTest::keyClick(f.ui->edtRecherche, Qt::Key_Return);
        QTest::mouseClick(f.ui->btnFermer, Qt::LeftButton);
        return d.result();
    });
    QCOMPARE(ExecuterModal(fiche), int(QDialog::Rejected));
    // "v" is also in "Mousse expansive" and "Cheville nylon".
    QCOMPARE(apresV, (QStringList{QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("1"),
                                  QStringLiteral("2")}));
    QCOMPARE(apresVis, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    QCOMPARE(rangeesVides, 0);
    QCOMPARE(fiche.IdChoisi(), QString());
}

void TestQuincaillerie::choix_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("article");  // "" for a double click below the rows
    QTest::addColumn<QString>("idChoisi"); // "" when nothing is picked
    QTest::addColumn<int>("nbHauteurs");
    QTest::addColumn<int>("nbLargeurs");
    QTest::addColumn<bool>("refus"); // the message asking for a side

    QTest::newRow("périmètre") << QStringLiteral("P") << QStringLiteral("1") << QStringLiteral("1")
                               << 2 << 2 << false;
    QTest::newRow("seconde largeur seule")
        << QStringLiteral("L2") << QStringLiteral("2") << QStringLiteral("2") << 0 << 1 << false;
    QTest::newRow("deux hauteurs, une largeur") << QStringLiteral("H1 H2 L1") << QStringLiteral("1")
                                                << QStringLiteral("1") << 2 << 1 << false;
    QTest::newRow("sans prix du mètre, choisi quand même")
        << QStringLiteral("P") << QStringLiteral("3") << QStringLiteral("3") << 2 << 2 << false;
    // The first row was selected; the click below the rows deselects it.
    QTest::newRow("sous les lignes : rien n'est choisi")
        << QStringLiteral("P") << QString() << QString() << 2 << 2 << false;
    QTest::newRow("sous les lignes, aucun côté : refusé")
        << QStringLiteral("") << QString() << QString() << 0 << 0 << true;
    QTest::newRow("aucun côté : refusé")
        << QStringLiteral("") << QStringLiteral("1") << QString() << 0 << 0 << true;
}

void TestQuincaillerie::choix()
{
    QFETCH(QString, mode);
    QFETCH(QString, article);
    QFETCH(QString, idChoisi);
    QFETCH(int, nbHauteurs);
    QFETCH(int, nbLargeurs);
    QFETCH(bool, refus);

    CatalogueTemporaire catalogue;
    remplirArticles(catalogue);
    TFicheQuincaillerieChoix fiche(catalogue.dm);
    QStringList messages;
    bool ouverte = false;
    bool panneauVisible = false;
    bool biseauxConformes = true;
    int selectionnees = -1;
    utilisateur.piloterDialogue(QStringLiteral("TFicheQuincaillerieChoix"), [&](QDialog &d) {
        auto &f = static_cast<TFicheQuincaillerieChoix &>(d);
        d.show();
        choisirMode(*f.ui, mode);
        panneauVisible = f.ui->pnlDimensions->isVisible();
        // Each bevel draws the side its box counts, while the box is checked.
        const QPair<QCheckBox *, QWidget *> cotes[] = {{f.ui->cbHauteur1, f.ui->bvlHauteur1},
                                                       {f.ui->cbHauteur2, f.ui->bvlHauteur2},
                                                       {f.ui->cbLargeur1, f.ui->bvlLargeur1},
                                                       {f.ui->cbLargeur2, f.ui->bvlLargeur2}};
        for (const auto &cote : cotes)
            biseauxConformes =
                biseauxConformes && cote.first->isChecked() == !cote.second->isHidden();
        if (article.isEmpty())
            QTest::mouseDClick(f.ui->lvListe->viewport(), Qt::LeftButton, {},
                               ZoneVideDeLaVue(*f.ui->lvListe));
        else
            doubleCliquerArticle(*f.ui->lvListe, article);
        messages = utilisateur.prendreMessages();
        ouverte = d.isVisible();
        if (ouverte) {
            selectionnees = int(f.ui->lvListe->selectionModel()->selectedRows().size());
            QTest::mouseClick(f.ui->btnFermer, Qt::LeftButton);
        }
        return d.result();
    });
    const int resultat = ExecuterModal(fiche);
    QCOMPARE(panneauVisible, mode != QStringLiteral("P"));
    QVERIFY(biseauxConformes);
    QCOMPARE(fiche.IdChoisi(), idChoisi);
    QCOMPARE(fiche.NbHauteurs(), nbHauteurs);
    QCOMPARE(fiche.NbLargeurs(), nbLargeurs);
    if (refus)
        QCOMPARE(messages, QStringList{QStringLiteral(
                               "Vous devez sélectionner au moins une hauteur ou une largeur avant "
                               "de sélectionner une quincaillerie.")});
    else
        QCOMPARE(messages, QStringList());
    if (idChoisi.isEmpty()) {
        QVERIFY(ouverte);
        QCOMPARE(selectionnees, article.isEmpty() ? 0 : 1);
        QCOMPARE(resultat, int(QDialog::Rejected));
    } else {
        QVERIFY(!ouverte);
        QCOMPARE(resultat, int(QDialog::Accepted));
    }
}

void TestQuincaillerie::ouverture_data()
{
    QTest::addColumn<QStringList>("menuiseries"); // "libelle;quantite;NOM=valeur;..."
    QTest::addColumn<QString>("hauteur");
    QTest::addColumn<QString>("largeur");
    QTest::addColumn<QStringList>("fragmentsMessage");

    QTest::newRow("une menuiserie")
        << QStringList{QStringLiteral("Fenêtre;1;HAUTEUR=1200;"
                                      "LARGEUR=800")}
        << QStringLiteral("1200") << QStringLiteral("800") << QStringList();
    // Each item as many times as its quantity: 3 x 1000 + 2000 and 3 x 500 + 700.
    QTest::newRow("deux menuiseries, chacune autant de fois que sa quantité")
        << QStringList{QStringLiteral("A;3;HAUTEUR=1000;LARGEUR=500"),
                       QStringLiteral("B;1;HAUTEUR=2000;LARGEUR=700")}
        << QStringLiteral("5000") << QStringLiteral("2200") << QStringList();
    QTest::newRow("sans largeur, rien n'est ajouté")
        << QStringList{QStringLiteral("A;1;HAUTEUR=1000;LARGEUR=500"),
                       QStringLiteral("B;1;hauteur=2000")}
        << QStringLiteral("3000") << QStringLiteral("500") << QStringList();
    QTest::newRow("hauteur non entière comptée 0")
        << QStringList{QStringLiteral("Fenêtre salon;1;HAUTEUR=12,5;LARGEUR=800"),
                       QStringLiteral("B;1;HAUTEUR=1000;LARGEUR=500")}
        << QStringLiteral("1000") << QStringLiteral("1300")
        << QStringList{QStringLiteral("Fenêtre salon"), QStringLiteral("12,5"),
                       QStringLiteral("hauteur")};
    QTest::newRow("largeur non entière, menuiserie sans libellé")
        << QStringList{QStringLiteral("A;1;HAUTEUR=1000;LARGEUR=500"),
                       QStringLiteral(";1;HAUTEUR=1000;LARGEUR=abc")}
        << QStringLiteral("2000") << QStringLiteral("500")
        << QStringList{QStringLiteral("n° 2"), QStringLiteral("abc"), QStringLiteral("largeur")};
    // 2147483646 + 1 = 2147483647, the largest int.
    QTest::newRow("somme des hauteurs à la limite")
        << QStringList{QStringLiteral("A;1;HAUTEUR=2147483646;LARGEUR=500"),
                       QStringLiteral("B;1;HAUTEUR=1;LARGEUR=700")}
        << QStringLiteral("2147483647") << QStringLiteral("1200") << QStringList();
    // 2000000000 + 2000000000 = 4000000000, beyond 2147483647: counted as 0.
    QTest::newRow("somme des hauteurs au-delà d'un entier")
        << QStringList{QStringLiteral("A;1;HAUTEUR=2000000000;LARGEUR=500"),
                       QStringLiteral("B;1;HAUTEUR=2000000000;LARGEUR=700")}
        << QStringLiteral("0") << QStringLiteral("1200")
        << QStringList{QStringLiteral("hauteurs"), QStringLiteral("4000000000")};
}

// The dialog sums the items' dimensions as it opens, reports values it cannot read, and shows
// the list's lines.
void TestQuincaillerie::ouverture()
{
    QFETCH(QStringList, menuiseries);
    QFETCH(QString, hauteur);
    QFETCH(QString, largeur);
    QFETCH(QStringList, fragmentsMessage);

    CatalogueTemporaire catalogue;
    TMenuiseries items;
    for (const QString &m : menuiseries) {
        QStringList parties = m.split(u';');
        const QString libelle = parties.takeFirst();
        const int quantite = parties.takeFirst().toInt();
        ajouterMenuiserie(items, libelle, parties, quantite);
    }
    TQuincailleries liste;
    ajouterLigne(liste, QStringLiteral("1"), 2);
    TFicheQuincaillerieDetail fiche(catalogue.dm);
    QCOMPARE(fiche.windowTitle(), QStringLiteral("Détail des quincailleries"));
    QCOMPARE(fiche.ui->lblHauteur->text(), QStringLiteral("0"));
    fiche.SetMenuiseries(items);
    fiche.SetQuincailleries(liste);
    QStringList messages;
    QStringList vue;
    utilisateur.piloterDialogue(QStringLiteral("TFicheQuincaillerieDetail"), [&](QDialog &d) {
        d.show();
        messages = utilisateur.prendreMessages();
        vue = grille(*static_cast<TFicheQuincaillerieDetail &>(d).ui->sgListe);
        return int(QDialog::Rejected);
    });
    ExecuterModal(fiche);
    QCOMPARE(fiche.ui->lblHauteur->text(), hauteur);
    QCOMPARE(fiche.ui->lblLargeur->text(), largeur);
    QCOMPARE(QString::number(fiche.GetTotalHauteur()), hauteur);
    QCOMPARE(QString::number(fiche.GetTotalLargeur()), largeur);
    QCOMPARE(vue, QStringList{QStringLiteral("Article 1||25,00|2,00")});
    if (fragmentsMessage.isEmpty()) {
        QCOMPARE(messages, QStringList());
    } else {
        QCOMPARE(messages.size(), 1);
        for (const QString &fragment : fragmentsMessage)
            QVERIFY2(messages.first().contains(fragment), qPrintable(messages.first()));
    }
}

void TestQuincaillerie::ajout_data()
{
    QTest::addColumn<QString>("article");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("rangee");
    QTest::addColumn<QStringList>("totauxAttendus");

    // Item 1200 x 800. Perimeter: 4 m x 3 / 10 = 1.2 units; one height: 1.2 m x 3 / 10 = 0.36.
    // Purchase 15 and sale 25 a unit; VAT 20 %.
    QTest::newRow("périmètre, vendu entier : 2")
        << QStringLiteral("1") << QStringLiteral("P")
        << QStringLiteral("vis à bois|boîte|25,00|2,00")
        // 2 x 15 = 30; 2 x 25 = 50; 50 x 0.2 = 10; 60
        << QStringList{QStringLiteral("30,00"), QStringLiteral("50,00"), QStringLiteral("10,00"),
                       QStringLiteral("60,00")};
    QTest::newRow("périmètre, sécable : 1,2")
        << QStringLiteral("5") << QStringLiteral("P")
        << QStringLiteral("Bande de calfeutrement|Rouleau 12 m|25,00|1,20")
        // 1.2 x 15 = 18; 1.2 x 25 = 30; 6; 36
        << QStringList{QStringLiteral("18,00"), QStringLiteral("30,00"), QStringLiteral("6,00"),
                       QStringLiteral("36,00")};
    QTest::newRow("une hauteur, vendu entier : 1")
        << QStringLiteral("1") << QStringLiteral("H1")
        << QStringLiteral("vis à bois|boîte|25,00|1,00")
        << QStringList{QStringLiteral("15,00"), QStringLiteral("25,00"), QStringLiteral("5,00"),
                       QStringLiteral("30,00")};
    QTest::newRow("une hauteur, sécable : 0,36")
        << QStringLiteral("5") << QStringLiteral("H1")
        << QStringLiteral("Bande de calfeutrement|Rouleau 12 m|25,00|0,36")
        // 0.36 x 15 = 5.4; 0.36 x 25 = 9; 1.8; 10.8
        << QStringList{QStringLiteral("5,40"), QStringLiteral("9,00"), QStringLiteral("1,80"),
                       QStringLiteral("10,80")};
    // Given free, counted all the same: 4 m x 0.2 / 1 = 0.8, so 1 unit bought 5,00.
    QTest::newRow("prix 0 : quantité comptée")
        << QStringLiteral("4") << QStringLiteral("P")
        << QStringLiteral("Mousse expansive|Cartouche|0,00|1,00")
        << QStringList{QStringLiteral("5,00"), QStringLiteral("0,00"), QStringLiteral("0,00"),
                       QStringLiteral("0,00")};
}

// "Ajouter": the article picked is read from the catalogue, its quantity computed with the sides
// chosen in the article choice (not this dialog's), and the line appended.
void TestQuincaillerie::ajout()
{
    QFETCH(QString, article);
    QFETCH(QString, mode);
    QFETCH(QString, rangee);
    QFETCH(QStringList, totauxAttendus);

    CatalogueTemporaire catalogue;
    remplirArticles(catalogue);
    TMenuiseries menuiseries;
    ajouterMenuiserie(menuiseries, QStringLiteral("Fenêtre"), Fenetre1200x800);
    TQuincailleries liste;
    // This dialog's own mode does not count for the line being added.
    const VueApresAjout vue =
        ajouterParLeDetail(utilisateur, catalogue.dm, {&menuiseries.Items(0)}, liste,
                           QStringLiteral("L1 L2"), [&](TFicheQuincaillerieChoix &f) {
                               choisirMode(*f.ui, mode);
                               doubleCliquerArticle(*f.ui->lvListe, article);
                           });
    QCOMPARE(vue.grille, QStringList{rangee});
    QCOMPARE(vue.totaux, totauxAttendus);
    QCOMPARE(liste.Count(), 1);
    const TQuincaillerie &ligne = liste[0];
    QCOMPARE(ligne.id(), article);
    QCOMPARE(ligne.code_export().isEmpty(), false);
    QCOMPARE(ligne.secable(), article == QStringLiteral("5") ? 1 : 0);
    // The line keeps the sides it was counted on, for the next "Recalculer la quantité".
    QVERIFY(ligne.cotesComptees().has_value());
    const TCotesComptees attendues =
        mode == QStringLiteral("P") ? TCotesComptees{2, 2} : TCotesComptees{1, 0};
    QVERIFY(*ligne.cotesComptees() == attendues);
}

void TestQuincaillerie::ajoutSansEffet_data()
{
    QTest::addColumn<bool>("articleDisparu");
    QTest::newRow("\"Fermer\" après une sélection") << false;
    QTest::newRow("article parti du catalogue avant le choix") << true;
}

// "Fermer" in the article choice after selecting a row picks nothing; an article that left the
// catalogue between the listing and the pick adds nothing either.
void TestQuincaillerie::ajoutSansEffet()
{
    QFETCH(bool, articleDisparu);

    CatalogueTemporaire catalogue;
    remplirArticles(catalogue);
    TMenuiseries menuiseries;
    ajouterMenuiserie(menuiseries, QStringLiteral("Fenêtre"), Fenetre1200x800);
    TQuincailleries liste;
    ajouterLigne(liste, QStringLiteral("5"), 3);
    const VueApresAjout vue =
        ajouterParLeDetail(utilisateur, catalogue.dm, MenuiseriesCotees(menuiseries), liste,
                           QStringLiteral("P"), [&](TFicheQuincaillerieChoix &f) {
                               if (articleDisparu) {
                                   catalogue.executer(QStringLiteral(
                                       "DELETE FROM Quincaillerie WHERE IdQuincaillerie = 1"));
                                   doubleCliquerArticle(*f.ui->lvListe, QStringLiteral("1"));
                               } else {
                                   cliquerArticle(*f.ui->lvListe, QStringLiteral("1"));
                                   QTest::mouseClick(f.ui->btnFermer, Qt::LeftButton);
                               }
                           });
    QCOMPARE(liste.Count(), 1);
    QCOMPARE(vue.grille, QStringList{QStringLiteral("Article 5||25,00|3,00")});
}

void TestQuincaillerie::recalcul_data()
{
    QTest::addColumn<int>("rangee");     // the line selected before "Recalculer la quantité"
    QTest::addColumn<QString>("modeVu"); // the mode the controls show for it
    QTest::addColumn<QString>("mode");   // the mode then chosen; "=" leaves it
    QTest::addColumn<QStringList>("vue");
    QTest::addColumn<bool>("laissee"); // the line read from the file was left, and it is said

    // Items 1200 x 800 (4 of them) and 1000 x 500 count 4 x 1200 + 1000 = 5800 mm of height and
    // 4 x 800 + 500 = 3700 mm of width. Lines, each 9 before: article 1 (whole units, 3 a metre,
    // 10 a unit) added with one height; article 5 (cut, the same) added with the perimeter;
    // article 4 (given free, 0.2 a metre, 1 a unit, whole units) read from the file, its sides
    // unknown. 7 is typed on the first line.
    // Article 1 on one height: 5.8 m x 0.3 = 1.74 -> 2. Article 5 on the perimeter:
    // (11.6 + 7.4) m = 19 m x 0.3 = 5.7. Article 4 kept.
    QTest::newRow("chaque ligne son mode") << 0 << QStringLiteral("H1") << QStringLiteral("=")
                                           << QStringList{QStringLiteral("Article 1||25,00|2,00"),
                                                          QStringLiteral("Article 5||25,00|5,70"),
                                                          QStringLiteral("Article 4||0,00|9,00")}
                                           << true;
    // Article 4 chosen, two widths: 7.4 m x 0.2 = 1.48 -> 2; the others as above.
    QTest::newRow("la ligne lue, choisie, prend le mode")
        << 2 << QStringLiteral("H1") << QStringLiteral("L1 L2")
        << QStringList{QStringLiteral("Article 1||25,00|2,00"),
                       QStringLiteral("Article 5||25,00|5,70"),
                       QStringLiteral("Article 4||0,00|2,00")}
        << false;
    // Article 1 chosen, two heights and one width: 11.6 + 3.7 = 15.3 m x 0.3 = 4.59 -> 5.
    QTest::newRow("la ligne choisie change de mode")
        << 0 << QStringLiteral("H1") << QStringLiteral("H1 H2 L1")
        << QStringList{QStringLiteral("Article 1||25,00|5,00"),
                       QStringLiteral("Article 5||25,00|5,70"),
                       QStringLiteral("Article 4||0,00|9,00")}
        << true;
}

// "Recalculer la quantité" computes each line again with its own sides, typed quantities
// included; the line selected takes the mode the controls show, which are those of the line when
// it has some; a line read from the file is left alone unless it is the one selected.
void TestQuincaillerie::recalcul()
{
    QFETCH(int, rangee);
    QFETCH(QString, modeVu);
    QFETCH(QString, mode);
    QFETCH(QStringList, vue);
    QFETCH(bool, laissee);

    CatalogueTemporaire catalogue;
    TMenuiseries menuiseries;
    ajouterMenuiserie(menuiseries, QStringLiteral("A"), Fenetre1200x800, 4);
    ajouterMenuiserie(menuiseries, QStringLiteral("B"),
                      {QStringLiteral("HAUTEUR=1000"), QStringLiteral("LARGEUR=500")});
    TQuincailleries liste;
    ajouterLigne(liste, QStringLiteral("1"), 9).setCotesComptees(TCotesComptees{1, 0});
    ajouterLigne(liste, QStringLiteral("5"), 9).setCotesComptees(TCotesComptees{2, 2});
    ajouterLigne(liste, QStringLiteral("4"), 9);
    TFicheQuincaillerieDetail fiche(catalogue.dm);
    fiche.SetMenuiseries(menuiseries);
    fiche.SetQuincailleries(liste);
    QStringList vu;
    QString modeMontre;
    QString modeDeLaSeconde;
    QStringList messages;
    utilisateur.piloterDialogue(QStringLiteral("TFicheQuincaillerieDetail"), [&](QDialog &d) {
        auto &f = static_cast<TFicheQuincaillerieDetail &>(d);
        d.show();
        saisir(*f.ui->sgListe, 0, QStringLiteral("7"));
        f.ui->sgListe->setCurrentCell(rangee, 3);
        modeMontre = modeAffiche(*f.ui);
        if (mode != QStringLiteral("="))
            choisirMode(*f.ui, mode);
        QTest::mouseClick(f.ui->btnRecalculer, Qt::LeftButton);
        messages = utilisateur.prendreMessages();
        vu = grille(*f.ui->sgListe);
        f.ui->sgListe->setCurrentCell(1, 3);
        modeDeLaSeconde = modeAffiche(*f.ui);
        QTest::mouseClick(f.ui->btnFermer, Qt::LeftButton);
        return d.result();
    });
    ExecuterModal(fiche);
    QCOMPARE(modeMontre, modeVu);
    QCOMPARE(vu, vue);
    QCOMPARE(messages, laissee ? QStringList{MessageLignesNonRecalculees(1)} : QStringList());
    QVERIFY(messages.isEmpty() ||
            messages.first().startsWith(QStringLiteral("Une ligne lue du devis n'a pas été "
                                                       "recalculée")));
    QCOMPARE(modeDeLaSeconde, QStringLiteral("P"));
}

// With no side to count the recompute is refused, but what was typed is stored; "abc" is refused
// and its line keeps its quantity.
void TestQuincaillerie::recalculRefuseGardeLaSaisie()
{
    CatalogueTemporaire catalogue;
    TMenuiseries menuiseries;
    ajouterMenuiserie(menuiseries, QStringLiteral("A"), Fenetre1200x800);
    TQuincailleries liste;
    ajouterLigne(liste, QStringLiteral("1"), 4);
    ajouterLigne(liste, QStringLiteral("5"), 4);
    ajouterLigne(liste, QStringLiteral("5"), 4);
    TFicheQuincaillerieDetail fiche(catalogue.dm);
    fiche.SetMenuiseries(menuiseries);
    fiche.SetQuincailleries(liste);
    QStringList messages;
    QStringList vu;
    QStringList totauxVus;
    utilisateur.piloterDialogue(QStringLiteral("TFicheQuincaillerieDetail"), [&](QDialog &d) {
        auto &f = static_cast<TFicheQuincaillerieDetail &>(d);
        d.show();
        choisirMode(*f.ui, QString());
        saisir(*f.ui->sgListe, 0, QStringLiteral("abc"));
        saisir(*f.ui->sgListe, 1, QStringLiteral("2,5"));
        saisir(*f.ui->sgListe, 2, QString()); // emptied: the quantity stays
        QTest::mouseClick(f.ui->btnRecalculer, Qt::LeftButton);
        messages = utilisateur.prendreMessages();
        vu = grille(*f.ui->sgListe);
        totauxVus = totaux(*f.ui);
        QTest::mouseClick(f.ui->btnFermer, Qt::LeftButton);
        return d.result();
    });
    ExecuterModal(fiche);
    // "abc" is refused, named with its article, and its line keeps 4; then the sides.
    QCOMPARE(messages.size(), 2);
    QVERIFY2(messages.at(0).startsWith(
                 QStringLiteral("La quantité de « Article 1 » : « abc » n'est pas un nombre.")),
             qPrintable(messages.at(0)));
    QCOMPARE(messages.at(1), QStringLiteral("Vous devez sélectionner au moins une hauteur ou une "
                                            "largeur avant de recalculer les quantités."));
    QCOMPARE(vu, (QStringList{QStringLiteral("Article 1||25,00|4,00"),
                              QStringLiteral("Article 5||25,00|2,50"),
                              QStringLiteral("Article 5||25,00|4,00")}));
    // Quantities 4 + 2.5 + 4 = 10.5: purchase 10.5 x 15 = 157.5, sale 10.5 x 25 = 262.5,
    // VAT 52.5, all-in 315.
    QCOMPARE(totauxVus, (QStringList{QStringLiteral("157,50"), QStringLiteral("262,50"),
                                     QStringLiteral("52,50"), QStringLiteral("315,00")}));
    QCOMPARE(liste[0].quantite(), 4.0);
    QCOMPARE(liste[1].quantite(), 2.5);
    QCOMPARE(liste[2].quantite(), 4.0);
}

// An empty list shows one empty row and zero totals at once, even without any item; removing
// and recomputing then change nothing.
void TestQuincaillerie::listeVide()
{
    CatalogueTemporaire catalogue;
    TQuincailleries liste;
    TFicheQuincaillerieDetail fiche(catalogue.dm);
    fiche.SetQuincailleries(liste);
    QStringList vues;
    QStringList totauxVus;
    utilisateur.piloterDialogue(QStringLiteral("TFicheQuincaillerieDetail"), [&](QDialog &d) {
        auto &f = static_cast<TFicheQuincaillerieDetail &>(d);
        d.show();
        vues << grille(*f.ui->sgListe);
        totauxVus = totaux(*f.ui);
        QTest::mouseClick(f.ui->btnSupprimer, Qt::LeftButton);
        QTest::mouseClick(f.ui->btnRecalculer, Qt::LeftButton);
        vues << grille(*f.ui->sgListe);
        QTest::mouseClick(f.ui->btnFermer, Qt::LeftButton);
        return d.result();
    });
    ExecuterModal(fiche);
    QCOMPARE(vues, (QStringList{QStringLiteral("|||"), QStringLiteral("|||")}));
    QCOMPARE(totauxVus, (QStringList{QStringLiteral("0,00"), QStringLiteral("0,00"),
                                     QStringLiteral("0,00"), QStringLiteral("0,00")}));
    QCOMPARE(fiche.ui->lblHauteur->text(), QStringLiteral("0"));
    QCOMPARE(liste.Count(), 0);
}

// Rows are tied to lines by position: with the same article twice, the second row is the second
// line, for typing as for removing.
void TestQuincaillerie::memeArticleDeuxFois()
{
    CatalogueTemporaire catalogue;
    TQuincailleries liste;
    const TQuincaillerie *premiere = &ajouterLigne(liste, QStringLiteral("1"), 1);
    ajouterLigne(liste, QStringLiteral("1"), 2);
    ajouterLigne(liste, QStringLiteral("5"), 3);
    TFicheQuincaillerieDetail fiche(catalogue.dm);
    fiche.SetQuincailleries(liste);
    QStringList vues;
    QList<double> quantites;
    utilisateur.piloterDialogue(QStringLiteral("TFicheQuincaillerieDetail"), [&](QDialog &d) {
        auto &f = static_cast<TFicheQuincaillerieDetail &>(d);
        d.show();
        QTableWidget &g = *f.ui->sgListe;
        saisir(g, 1, QStringLiteral("5"));
        // A click on a row's label selects that row's quantity.
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {},
                          g.visualItemRect(g.item(2, 0)).center());
        QTest::mouseClick(f.ui->btnSupprimer, Qt::LeftButton);
        vues << grille(g);
        for (const TQuincaillerie &ligne : liste)
            quantites << ligne.quantite();
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {},
                          g.visualItemRect(g.item(1, 1)).center());
        QTest::mouseClick(f.ui->btnSupprimer, Qt::LeftButton);
        vues << grille(g);
        QTest::mouseClick(f.ui->btnFermer, Qt::LeftButton);
        return d.result();
    });
    ExecuterModal(fiche);
    QCOMPARE(quantites, (QList<double>{1, 5}));
    QCOMPARE(vues, (QStringList{QStringLiteral("Article 1||25,00|1,00"),
                                QStringLiteral("Article 1||25,00|5,00"),
                                QStringLiteral("Article 1||25,00|1,00")}));
    QCOMPARE(liste.Count(), 1);
    QCOMPARE(&liste[0], premiere);
    QCOMPARE(premiere->quantite(), 1.0);
}

// Closing stores what is being typed and frees the rows' objects; the lines stay with the caller.
void TestQuincaillerie::fermetureGardeLesSaisies()
{
    CatalogueTemporaire catalogue;
    TQuincailleries liste;
    ajouterLigne(liste, QStringLiteral("1"), 1);
    ajouterLigne(liste, QStringLiteral("5"), 1);
    const int objetsAvant = NombreObjetsCode();
    int objetsOuverte = 0;
    {
        TFicheQuincaillerieDetail fiche(catalogue.dm);
        fiche.SetQuincailleries(liste);
        utilisateur.piloterDialogue(QStringLiteral("TFicheQuincaillerieDetail"), [&](QDialog &d) {
            auto &f = static_cast<TFicheQuincaillerieDetail &>(d);
            d.show();
            objetsOuverte = NombreObjetsCode() - objetsAvant;
            saisir(*f.ui->sgListe, 1, QStringLiteral("3,25"));
            d.close(); // the window's close box
            return d.result();
        });
        ExecuterModal(fiche);
        QCOMPARE(NombreObjetsCode(), objetsAvant);
    }
    QCOMPARE(objetsOuverte, 2);
    QCOMPARE(liste.Count(), 2);
    QCOMPARE(liste[0].quantite(), 1.0);
    QCOMPARE(liste[1].quantite(), 3.25);
}

void TestQuincaillerie::quantiteNonSaisieGardeeExacte_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("ouvrir puis fermer") << QStringLiteral("fermer");
    QTest::newRow("recalcul refusé") << QStringLiteral("recalculer");
    QTest::newRow("suppression d'une autre ligne") << QStringLiteral("supprimer");
    QTest::newRow("ajout sans choix") << QStringLiteral("ajouter");
}

// The grid shows two decimals, as the line holds its quantity (4/3 is kept as 1,33, what the
// exchange file will hold); a quantity nobody typed over stays as it is, whatever stores the
// typed quantities.
void TestQuincaillerie::quantiteNonSaisieGardeeExacte()
{
    QFETCH(QString, action);

    CatalogueTemporaire catalogue;
    TQuincailleries liste;
    ajouterLigne(liste, QStringLiteral("5"), 4.0 / 3.0); // shown as 1,33
    ajouterLigne(liste, QStringLiteral("1"), 2);
    TFicheQuincaillerieDetail fiche(catalogue.dm);
    fiche.SetQuincailleries(liste);
    QString affichee;
    if (action == QStringLiteral("ajouter"))
        utilisateur.piloterDialogue(QStringLiteral("TFicheQuincaillerieChoix"), [](QDialog &d) {
            d.show();
            QTest::mouseClick(static_cast<TFicheQuincaillerieChoix &>(d).ui->btnFermer,
                              Qt::LeftButton);
            return d.result();
        });
    utilisateur.piloterDialogue(QStringLiteral("TFicheQuincaillerieDetail"), [&](QDialog &d) {
        auto &f = static_cast<TFicheQuincaillerieDetail &>(d);
        d.show();
        affichee = f.ui->sgListe->item(0, 3)->text();
        if (action == QStringLiteral("recalculer")) {
            choisirMode(*f.ui, QString());
            QTest::mouseClick(f.ui->btnRecalculer, Qt::LeftButton);
            utilisateur.prendreMessages();
        } else if (action == QStringLiteral("supprimer")) {
            f.ui->sgListe->setCurrentCell(1, 3);
            QTest::mouseClick(f.ui->btnSupprimer, Qt::LeftButton);
        } else if (action == QStringLiteral("ajouter")) {
            QTest::mouseClick(f.ui->btnAjouter, Qt::LeftButton);
        }
        QTest::mouseClick(f.ui->btnFermer, Qt::LeftButton);
        return d.result();
    });
    ExecuterModal(fiche);
    QCOMPARE(affichee, QStringLiteral("1,33"));
    QVERIFY2(liste[0].quantite() == 1.33,
             qPrintable(QString::number(liste[0].quantite(), 'g', 17)));
    QCOMPARE(liste.Count(), action == QStringLiteral("supprimer") ? 1 : 2);
}

// Lines whose article's values changed in the catalogue are drawn in red; an article gone from
// the catalogue, or an identifier no article can have, is drawn in black. The catalogue is read
// once per article while the dialog is open; a new dialog sees later changes.
void TestQuincaillerie::lignesEnRouge()
{
    CatalogueTemporaire catalogue;
    remplirArticles(catalogue);
    TQuincailleries liste;
    ajouterLigne(liste, QStringLiteral("1"), 1);
    ajouterLigne(liste, QStringLiteral("5"), 1);
    ajouterLigne(liste, QStringLiteral("99"), 1);
    ajouterLigne(liste, QStringLiteral("abc"), 1);
    ajouterLigne(liste, QStringLiteral("1"), 2);
    catalogue.executer(
        QStringLiteral("UPDATE Quincaillerie SET TarifVente = 26 WHERE IdQuincaillerie = 1"));

    // Each line's label, and its quantity drawn as the current (highlighted) cell.
    int surlignees = 0;
    auto enRouge = [&](QList<bool> &decisions, QList<bool> &dessins, bool changerCatalogue) {
        TFicheQuincaillerieDetail fiche(catalogue.dm);
        fiche.SetQuincailleries(liste);
        utilisateur.piloterDialogue(QStringLiteral("TFicheQuincaillerieDetail"), [&](QDialog &d) {
            auto &f = static_cast<TFicheQuincaillerieDetail &>(d);
            QTableWidget &g = *f.ui->sgListe;
            d.show();
            g.viewport()->grab(); // painted once: the catalogue has been read
            if (changerCatalogue)
                catalogue.executer(QStringLiteral(
                    "UPDATE Quincaillerie SET NbPiecesML = 4 WHERE IdQuincaillerie = 5"));
            for (int r = 0; r < liste.Count(); ++r) {
                decisions << f.LigneEnRouge(r);
                g.setCurrentCell(r, 3);
                surlignees += g.item(r, 3)->isSelected() ? 1 : 0;
                dessins << (celluleEnRouge(g, r, 0) && celluleEnRouge(g, r, 3));
            }
            QTest::mouseClick(f.ui->btnFermer, Qt::LeftButton);
            return d.result();
        });
        ExecuterModal(fiche);
    };

    QList<bool> decisions;
    QList<bool> dessins;
    enRouge(decisions, dessins, true);
    const QList<bool> avant = {true, false, false, false, true};
    QCOMPARE(decisions, avant);
    QCOMPARE(dessins, avant);

    decisions.clear();
    dessins.clear();
    enRouge(decisions, dessins, false);
    const QList<bool> apres = {true, true, false, false, true};
    QCOMPARE(decisions, apres);
    QCOMPARE(dessins, apres);
    QCOMPARE(surlignees, 2 * liste.Count());
}

// Both dialogs on the demo catalogue, written under build/captures for a look.
void TestQuincaillerie::captures()
{
    CatalogueTemporaire catalogue(CatalogueTemporaire::Demo);
    TMenuiseries menuiseries;
    ajouterMenuiserie(menuiseries, QStringLiteral("Fenêtre 2 vantaux"),
                      {QStringLiteral("HAUTEUR=1350"), QStringLiteral("LARGEUR=1200")});
    ajouterMenuiserie(menuiseries, QStringLiteral("Porte d'entrée"),
                      {QStringLiteral("HAUTEUR=2150"), QStringLiteral("LARGEUR=900")});

    TFicheQuincaillerieChoix choix(catalogue.dm);
    choix.show();
    QTest::mouseClick(choix.ui->rbDimensions, Qt::LeftButton);
    QTest::mouseClick(choix.ui->cbLargeur2, Qt::LeftButton);
    QVERIFY(NombreDeLignes(*choix.ui->lvListe) >= 6);
    QVERIFY(!CapturerFenetre(choix, QStringLiteral("TFicheQuincaillerieChoix")).isEmpty());
    QTest::keyClicks(choix.ui->edtRecherche, QStringLiteral("cartouche"));
    QCOMPARE(NombreDeLignes(*choix.ui->lvListe), 2);
    QVERIFY(
        !CapturerFenetre(choix, QStringLiteral("TFicheQuincaillerieChoix_recherche")).isEmpty());

    TQuincailleries liste;
    TFicheQuincaillerieDetail detail(catalogue.dm);
    detail.SetMenuiseries(menuiseries);
    detail.SetQuincailleries(liste);
    for (const char *id : {"4", "3", "1"})
        QVERIFY(
            AjouterQuincaillerie(catalogue.dm, QString::fromLatin1(id), 2, 3500, 2, 2100, liste));
    // The second line's catalogue price changed since it was added.
    catalogue.executer(
        QStringLiteral("UPDATE Quincaillerie SET TarifVente = 20.5 WHERE IdQuincaillerie = 3"));
    detail.show();
    QTest::mouseClick(detail.ui->rbDimensions, Qt::LeftButton);
    QTest::mouseClick(detail.ui->cbHauteur2, Qt::LeftButton);
    QVERIFY(detail.LigneEnRouge(1));
    detail.ui->sgListe->setCurrentCell(1, 3); // red on the highlight too
    QVERIFY(!CapturerFenetre(detail, QStringLiteral("TFicheQuincaillerieDetail")).isEmpty());
}

ORVANE_TEST_MAIN(TestQuincaillerie)
#include "test_quincaillerie.moc"
