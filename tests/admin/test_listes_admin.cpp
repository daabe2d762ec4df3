#include "Capture.h"
#include "CatalogueTemporaire.h"
#include "ListesDeTest.h"
#include "TestMain.h"
#include "UtilisateurScripte.h"

#include "admin/TFicheCategorie.h"
#include "admin/TFicheContrainte.h"
#include "admin/TFicheQuincaillerie.h"
#include "admin/TFicheTarifListe.h"
#include "admin/TFicheCategorieListe.h"
#include "admin/TFichePoseurListe.h"
#include "admin/TFicheQuincaillerieListe.h"

#include "ui_TFicheCategorie.h"
#include "ui_TFicheContrainte.h"
#include "ui_TFicheQuincaillerie.h"
#include "ui_TFicheTarifListe.h"
#include "ui_TFicheCategorieListe.h"
#include "ui_TFichePoseurListe.h"
#include "ui_TFicheQuincaillerieListe.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTreeWidget>

#include <algorithm>

namespace {
// Categories whose labels French order sorts otherwise than bytes do.
void categories(CatalogueTemporaire &c)
{
    c.executer(QStringLiteral("INSERT INTO CategorieType (IdCategorieType, Libelle, "
                              "KestrovaLibelle, MotsClefs) VALUES (1, 'Volet', '00000', '')"));
    c.executer(QStringLiteral(
        "INSERT INTO Categorie (IdCategorie, Libelle, IdCategorieType) VALUES (10, 'Zinc', 99), "
        "(11, 'Écran', 99), (12, 'étage', 99), (13, 'ecran', 99), (14, 'Porte 10', 99), "
        "(15, 'Porte 2', 99), (16, 'roulant', 1)"));
}

void articles(CatalogueTemporaire &c)
{
    c.executer(QStringLiteral(
        "INSERT INTO Quincaillerie (IdQuincaillerie, CodeExport, Libelle, Libelle2, TarifVente, "
        "TarifAchat, NbPieces, NbPiecesML, Secable) VALUES "
        "(1, 'EQ-1', 'Équerre d''assemblage', 'Sachet', 9.5, 5, 10, 0, 0), "
        "(2, 'VIS-1', 'Vis inox', 'Boîte', 14.9, 7, 100, 2.5, 1), "
        "(3, 'CH-6', 'Cheville', 'équerre offerte', 109, 50, 50, 4, 0), "
        "(4, 'BAN-1', 'Bande', '', 19.9, 9.9, 1, 1, 0)"));
}

// The installation 1 and its tariffs, as "(IdPose, IdCategorie, IdPoseur, Prix)" values.
void tarifs(CatalogueTemporaire &c, const char *valeurs)
{
    c.executer(QStringLiteral("INSERT INTO Pose (IdPose, Libelle, TypeTva) VALUES (1, 'Pose', 1)"));
    c.executer(QStringLiteral("INSERT INTO Tarif (IdPose, IdCategorie, IdPoseur, Prix) VALUES ") +
               QString::fromUtf8(valeurs));
}

// What the view shows, the first column of each row.
QStringList premiereColonne(const QTableView &vue)
{
    QStringList resultat;
    for (int r = 0; r < NombreDeLignes(vue); ++r)
        resultat << TexteCellule(vue, r, 0);
    return resultat;
}
} // namespace

// The list screens as the user works them: search, sort by a column, keyboard.
class TestListesAdmin : public QObject {
    Q_OBJECT
private slots:
    void init() { utilisateur.reinitialiser(); }
    void cleanup() { VERIFIER_UTILISATEUR(utilisateur); }

    void ordreFrancais();
    void tri();
    void codesEgaux();
    void largeurDesCodes();
    void largeursApresAjout();
    void recherche_data();
    void recherche();
    void clavier();
    void articleAuClavier();
    void contraintesAuClavier();
    void grilleAuClavier();
    void grilleParPrix();
    void captures();

private:
    UtilisateurScripte utilisateur;
};

// Labels in French order on either engine: case aside, an accent after the bare letter, numbers
// by value ("Porte 2" before "Porte 10"), not in the order of bytes ("Écran" after "Zinc").
void TestListesAdmin::ordreFrancais()
{
    CatalogueTemporaire catalogue;
    categories(catalogue);
    TFicheCategorieListe fiche(catalogue.dm);
    fiche.show();
    QCOMPARE(premiereColonne(*fiche.ui->lvListe),
             (QStringList{QStringLiteral("ecran"), QStringLiteral("Écran"),
                          QStringLiteral("étage"), QStringLiteral("Porte 2"),
                          QStringLiteral("Porte 10"), QStringLiteral("Volet roulant"),
                          QStringLiteral("Zinc")}));
}

// A click on a header sorts by that column, numbers as numbers; a second click reverses it; the
// order chosen stays after the list is rebuilt.
void TestListesAdmin::tri()
{
    CatalogueTemporaire catalogue;
    articles(catalogue);
    TFicheQuincaillerieListe fiche(catalogue.dm);
    fiche.show();
    // The window waits for the user: the search's texts are made meanwhile, and must follow the
    // rows when they are sorted.
    QCoreApplication::processEvents();
    QTableView &vue = *fiche.ui->lvListe;
    QCOMPARE(premiereColonne(vue), (QStringList{QStringLiteral("BAN-1"), QStringLiteral("CH-6"),
                                                QStringLiteral("EQ-1"), QStringLiteral("VIS-1")}));
    CliquerLigne(vue, QStringLiteral("VIS-1"));
    QHeaderView *entete = vue.horizontalHeader();
    const QPoint pv(entete->sectionViewportPosition(3) + 5, entete->height() / 2);
    QTest::mouseClick(entete->viewport(), Qt::LeftButton, {}, pv);
    // 9,50 < 14,90 < 19,90 < 109,00: as numbers, not as texts ("109,00" before "14,90").
    QCOMPARE(premiereColonne(vue), (QStringList{QStringLiteral("EQ-1"), QStringLiteral("VIS-1"),
                                                QStringLiteral("BAN-1"), QStringLiteral("CH-6")}));
    // The sort moves the rows, not the selection.
    QCOMPARE(SelectionDeListe(vue), QStringLiteral("VIS-1"));
    QTest::mouseClick(entete->viewport(), Qt::LeftButton, {}, pv);
    QCOMPARE(premiereColonne(vue), (QStringList{QStringLiteral("CH-6"), QStringLiteral("BAN-1"),
                                                QStringLiteral("VIS-1"), QStringLiteral("EQ-1")}));
    QCOMPARE(SelectionDeListe(vue), QStringLiteral("VIS-1"));
    // A search keeps the order: "i" is in "Vis inox" and in "Cheville" alone, CH-6 (109,00)
    // before VIS-1 (14,90) in the reversed order.
    QTest::keyClicks(fiche.ui->edtRecherche, QStringLiteral("i"));
    QCOMPARE(premiereColonne(vue), (QStringList{QStringLiteral("CH-6"), QStringLiteral("VIS-1")}));
    fiche.ui->edtRecherche->clear();
    fiche.ChargerListe();
    QCOMPARE(premiereColonne(vue), (QStringList{QStringLiteral("CH-6"), QStringLiteral("BAN-1"),
                                                QStringLiteral("VIS-1"), QStringLiteral("EQ-1")}));
}

// Articles of one export code (or of none) by their labels in French order, then by their second
// labels, whatever order the catalogue holds them in; the reversed order reverses them all. Equal
// prices, the same.
void TestListesAdmin::codesEgaux()
{
    CatalogueTemporaire catalogue;
    catalogue.executer(QStringLiteral(
        "INSERT INTO Quincaillerie (IdQuincaillerie, CodeExport, Libelle, Libelle2, TarifVente, "
        "TarifAchat, NbPieces, NbPiecesML, Secable) VALUES "
        "(1, 'P-1', 'Zinc', '', 1, 1, 1, 0, 0), (2, '', 'Vis', '', 1, 1, 1, 0, 0), "
        "(3, 'P-1', 'étage', 'B', 1, 1, 1, 0, 0), (4, 'P-1', 'Écran', '', 1, 1, 1, 0, 0), "
        "(5, 'P-1', 'étage', 'a', 1, 1, 1, 0, 0), (6, 'P-1', 'ecran', '', 1, 1, 1, 0, 0), "
        "(7, '', 'Cheville', '', 1, 1, 1, 0, 0)"));
    TFicheQuincaillerieListe fiche(catalogue.dm);
    fiche.show();
    QTableView &vue = *fiche.ui->lvListe;
    auto libelles = [&vue] {
        QStringList resultat;
        for (int r = 0; r < NombreDeLignes(vue); ++r)
            resultat << TexteCellule(vue, r, 0) + u'|' + TexteCellule(vue, r, 1) + u'|' +
                            TexteCellule(vue, r, 2);
        return resultat;
    };
    // No code first; then the bare "ecran" before "Écran", "étage" a before B (case aside),
    // "Zinc" last.
    const QStringList attendus{QStringLiteral("|Cheville|"), QStringLiteral("|Vis|"),
                               QStringLiteral("P-1|ecran|"),  QStringLiteral("P-1|Écran|"),
                               QStringLiteral("P-1|étage|a"), QStringLiteral("P-1|étage|B"),
                               QStringLiteral("P-1|Zinc|")};
    QCOMPARE(libelles(), attendus);
    QHeaderView *entete = vue.horizontalHeader();
    QTest::mouseClick(entete->viewport(), Qt::LeftButton, {},
                      QPoint(entete->sectionViewportPosition(0) + 5, entete->height() / 2));
    QStringList inverses = attendus;
    std::reverse(inverses.begin(), inverses.end());
    QCOMPARE(libelles(), inverses);
    // By a price, all equal: by the labels alone, the codes aside.
    QTest::mouseClick(entete->viewport(), Qt::LeftButton, {},
                      QPoint(entete->sectionViewportPosition(3) + 5, entete->height() / 2));
    QCOMPARE(libelles(),
             (QStringList{QStringLiteral("|Cheville|"), QStringLiteral("P-1|ecran|"),
                          QStringLiteral("P-1|Écran|"), QStringLiteral("P-1|étage|a"),
                          QStringLiteral("P-1|étage|B"), QStringLiteral("|Vis|"),
                          QStringLiteral("P-1|Zinc|")}));
}

// The export code column is as wide as the longest code, wherever its row lies in a long list.
void TestListesAdmin::largeurDesCodes()
{
    CatalogueTemporaire catalogue;
    // 1,500 articles of 5-character codes, and one of a long code whose label sorts last.
    catalogue.executer(QStringLiteral(
        "INSERT INTO Quincaillerie (IdQuincaillerie, CodeExport, Libelle, Libelle2, TarifVente, "
        "TarifAchat, NbPieces, NbPiecesML, Secable) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
        "SELECT i + 1 FROM n WHERE i < 1500) SELECT i, 'A' || (1000 + i), 'Article ' || (1000 + "
        "i), '', 1, 1, 1, 1, 0 FROM n"));
    const QString longCode = QStringLiteral("CODE-EXPORT-FOURNISSEUR-0042-XL");
    catalogue.executer(QStringLiteral(
        "INSERT INTO Quincaillerie (IdQuincaillerie, CodeExport, Libelle, Libelle2, TarifVente, "
        "TarifAchat, NbPieces, NbPiecesML, Secable) VALUES (9999, '") + longCode +
                       QStringLiteral("', 'Zingage', '', 1, 1, 1, 1, 0)"));
    TFicheQuincaillerieListe fiche(catalogue.dm);
    fiche.show();
    QTableView &vue = *fiche.ui->lvListe;
    QCOMPARE(NombreDeLignes(vue), 1501);
    QCOMPARE(TexteCellule(vue, 1500, 0), longCode);
    QVERIFY2(vue.columnWidth(0) > vue.fontMetrics().horizontalAdvance(longCode),
             qPrintable(QString::number(vue.columnWidth(0))));
}

// An article added with a code and a label longer than the list held: the code's column widens
// to show it whole; the label's, whose width the user set, stays as the user left it.
void TestListesAdmin::largeursApresAjout()
{
    CatalogueTemporaire catalogue;
    articles(catalogue);
    TFicheQuincaillerieListe fiche(catalogue.dm);
    fiche.show();
    QTableView &vue = *fiche.ui->lvListe;
    vue.horizontalHeader()->resizeSection(1, 60); // as the user drags the edge of "Libellé"
    const QString longCode = QStringLiteral("CODE-EXPORT-FOURNISSEUR-0042-XL");
    utilisateur.piloterDialogue(QStringLiteral("TFicheQuincaillerie"), [&](QDialog &d) {
        auto &f = static_cast<TFicheQuincaillerie &>(d);
        d.show();
        f.ui->edtCodeExport->setText(longCode);
        f.ui->edtLibelle->setText(QStringLiteral("Équerre de fixation galvanisée à chaud"));
        QTest::mouseClick(f.ui->btnValider, Qt::LeftButton);
        return d.result();
    });
    QTest::mouseClick(fiche.ui->btnAjouter, Qt::LeftButton);
    QCOMPARE(SelectionDeListe(vue), longCode);
    QVERIFY2(vue.columnWidth(0) > vue.fontMetrics().horizontalAdvance(longCode),
             qPrintable(QString::number(vue.columnWidth(0))));
    QCOMPARE(vue.columnWidth(1), 60);
}

void TestListesAdmin::recherche_data()
{
    QTest::addColumn<QString>("saisie");
    QTest::addColumn<QStringList>("restes");
    QTest::addColumn<QString>("titre");
    const QString tous = QStringLiteral("Liste de la quincaillerie : 4 enregistrements");
    QTest::newRow("rien") << QString()
                          << QStringList{QStringLiteral("BAN-1"), QStringLiteral("CH-6"),
                                         QStringLiteral("EQ-1"), QStringLiteral("VIS-1")}
                          << tous;
    // In any column, accents and case aside: the label of EQ-1, the second label of CH-6.
    QTest::newRow("sans accent") << QStringLiteral("equerre")
                                 << QStringList{QStringLiteral("CH-6"), QStringLiteral("EQ-1")}
                                 << QStringLiteral("Liste de la quincaillerie : 2 sur 4 "
                                                   "enregistrements");
    QTest::newRow("majuscules et accents") << QStringLiteral("BOÎTE")
                                           << QStringList{QStringLiteral("VIS-1")}
                                           << QStringLiteral("Liste de la quincaillerie : 1 sur "
                                                             "4 enregistrements");
    QTest::newRow("un prix") << QStringLiteral("19,9")
                             << QStringList{QStringLiteral("BAN-1")}
                             << QStringLiteral("Liste de la quincaillerie : 1 sur 4 "
                                               "enregistrements");
    QTest::newRow("rien de tel") << QStringLiteral("xyz") << QStringList()
                                 << QStringLiteral("Liste de la quincaillerie : 0 sur 4 "
                                                   "enregistrements");
}

// The search keeps, as the user types, the rows where a column contains the text; the caption
// counts them. Erased, every row is back.
void TestListesAdmin::recherche()
{
    QFETCH(QString, saisie);
    QFETCH(QStringList, restes);
    QFETCH(QString, titre);
    CatalogueTemporaire catalogue;
    articles(catalogue);
    TFicheQuincaillerieListe fiche(catalogue.dm);
    fiche.show();
    QTest::keyClicks(fiche.ui->edtRecherche, saisie);
    QCOMPARE(premiereColonne(*fiche.ui->lvListe), restes);
    QCOMPARE(fiche.windowTitle(), titre);
    QCOMPARE(fiche.ui->lblCompte->text(),
             saisie.isEmpty() ? QString()
                              : QString::number(restes.size()) + QStringLiteral(" sur 4"));
    fiche.ui->edtRecherche->clear();
    QCOMPARE(NombreDeLignes(*fiche.ui->lvListe), 4);
    QCOMPARE(fiche.windowTitle(), QStringLiteral("Liste de la quincaillerie : 4 enregistrements"));
}

// The keyboard alone: Enter modifies the row, Insert adds one and the selection lands on it,
// Delete asks about the row and the selection lands on the row after it. Through a search: the
// row chosen is the one shown, found by its identifier.
void TestListesAdmin::clavier()
{
    CatalogueTemporaire catalogue;
    categories(catalogue);
    TFicheCategorieListe fiche(catalogue.dm);
    fiche.show();
    QTableView &vue = *fiche.ui->lvListe;
    QTest::keyClicks(fiche.ui->edtRecherche, QStringLiteral("porte"));
    vue.setFocus();
    vue.selectRow(1); // Porte 10
    QString ouverte;
    utilisateur.piloterDialogue(QStringLiteral("TFicheCategorie"), [&](QDialog &d) {
        auto &f = static_cast<TFicheCategorie &>(d);
        d.show();
        ouverte = f.ui->edtCategorieLibelle->text();
        return int(QDialog::Rejected);
    });
    QTest::keyClick(&vue, Qt::Key_Return);
    QCOMPARE(ouverte, QStringLiteral("Porte 10"));
    QCOMPARE(SelectionDeListe(vue), QStringLiteral("Porte 10"));

    fiche.ui->edtRecherche->clear();
    utilisateur.piloterDialogue(QStringLiteral("TFicheCategorie"), [&](QDialog &d) {
        auto &f = static_cast<TFicheCategorie &>(d);
        d.show();
        f.ui->cmbCategorieType->setCurrentIndex(f.ui->cmbCategorieType->findText(QStringLiteral("Volet")));
        f.ui->edtCategorieLibelle->setText(QStringLiteral("battant"));
        QTest::mouseClick(f.ui->btnValider, Qt::LeftButton);
        return d.result();
    });
    QTest::keyClick(&vue, Qt::Key_Insert);
    QCOMPARE(SelectionDeListe(vue), QStringLiteral("Volet battant"));

    utilisateur.repondre(true);
    QTest::keyClick(&vue, Qt::Key_Delete);
    QCOMPARE(utilisateur.questionsPosees(),
             QStringList{QStringLiteral(
                 "Etes-vous sûr de vouloir supprimer cette catégorie : Volet battant ?")});
    // "Volet battant" came before "Volet roulant".
    QCOMPARE(SelectionDeListe(vue), QStringLiteral("Volet roulant"));
    QCOMPARE(catalogue.lignesAilleurs(QStringLiteral("SELECT count(*) FROM Categorie")),
             QStringList{QStringLiteral("7")});
}

// An article changed with the keyboard alone: arrows to it, Enter opens the editor, the price typed,
// Enter validates (the default button), and the selection stays on the article.
void TestListesAdmin::articleAuClavier()
{
    CatalogueTemporaire catalogue;
    articles(catalogue);
    TFicheQuincaillerieListe fiche(catalogue.dm);
    fiche.show();
    QTableView &vue = *fiche.ui->lvListe;
    QTest::keyClick(&vue, Qt::Key_Down); // BAN-1 is selected at opening: CH-6
    QTest::keyClick(&vue, Qt::Key_Down); // EQ-1
    bool valider = false;
    utilisateur.piloterDialogue(QStringLiteral("TFicheQuincaillerie"), [&](QDialog &d) {
        auto &f = static_cast<TFicheQuincaillerie &>(d);
        d.show();
        valider = f.ui->btnValider->isDefault();
        f.ui->edtTarifVente->selectAll();
        QTest::keyClicks(f.ui->edtTarifVente, QStringLiteral("10.25"));
        QTest::keyClick(f.ui->edtTarifVente, Qt::Key_Return);
        return d.result();
    });
    QTest::keyClick(&vue, Qt::Key_Return);
    QVERIFY(valider);
    QCOMPARE(catalogue.lignesAilleurs(QStringLiteral(
                 "SELECT TarifVente FROM Quincaillerie WHERE CodeExport = 'EQ-1'")),
             QStringList{QStringLiteral("10,25")});
    QCOMPARE(SelectionDeListe(vue), QStringLiteral("EQ-1"));
}

// In the category editor, the constraints with the keyboard: Insert adds one, Enter on a row
// modifies it rather than validating the category, Delete removes it after its question;
// Escape leaves without writing.
void TestListesAdmin::contraintesAuClavier()
{
    CatalogueTemporaire catalogue;
    categories(catalogue);
    TFicheCategorie fiche(catalogue.dm);
    fiche.SetIdCategorie(QStringLiteral("16"));
    QStringList apres;
    QString reprise;
    utilisateur.piloterDialogue(QStringLiteral("TFicheContrainte"), [&](QDialog &d) {
        auto &f = static_cast<TFicheContrainte &>(d);
        d.show();
        f.ui->edtValeur->selectAll();
        QTest::keyClicks(f.ui->edtValeur, QStringLiteral("1200"));
        QTest::keyClick(f.ui->edtValeur, Qt::Key_Return);
        return d.result();
    });
    utilisateur.piloterDialogue(QStringLiteral("TFicheContrainte"), [&](QDialog &d) {
        auto &f = static_cast<TFicheContrainte &>(d);
        d.show();
        reprise = f.ui->edtValeur->text();
        QTest::keyClick(&d, Qt::Key_Escape);
        return d.result();
    });
    utilisateur.repondre(true);
    utilisateur.piloterDialogue(QStringLiteral("TFicheCategorie"), [&](QDialog &d) {
        d.show();
        QTreeWidget *liste = fiche.ui->lvContraintes;
        QTest::keyClick(liste, Qt::Key_Insert);
        liste->setCurrentItem(liste->topLevelItem(0));
        QTest::keyClick(liste, Qt::Key_Return);
        apres = LignesDeListe(*liste);
        QTest::keyClick(liste, Qt::Key_Delete);
        QTest::keyClick(&d, Qt::Key_Escape);
        return d.result();
    });
    QCOMPARE(ExecuterModal(fiche), int(QDialog::Rejected));
    QCOMPARE(apres, QStringList{QStringLiteral("|Hauteur|2|<|1200")});
    QCOMPARE(reprise, QStringLiteral("1200"));
    QCOMPARE(utilisateur.questionsPosees(),
             QStringList{QStringLiteral("Etes-vous sûr de vouloir supprimer cette contrainte : "
                                        "Hauteur ?")});
    QCOMPARE(catalogue.lignes(QStringLiteral("SELECT count(*) FROM CategorieContrainte")),
             QStringList{QStringLiteral("0")});
}

// The tariff grid with the keyboard: Enter types the price, Delete erases it.
void TestListesAdmin::grilleAuClavier()
{
    CatalogueTemporaire catalogue;
    categories(catalogue);
    tarifs(catalogue, "(1, 16, 0, 80)");
    TFicheTarifListe fiche(catalogue.dm);
    fiche.show();
    QTableView &grille = *fiche.ui->sgListe;
    QCOMPARE(LignesDeListe(grille), QStringList{QStringLiteral("16|Volet roulant|80")});
    QTest::keyClick(&grille, Qt::Key_Return);
    auto *editeur = qobject_cast<QLineEdit *>(grille.indexWidget(grille.currentIndex()));
    QVERIFY(editeur);
    editeur->selectAll();
    QTest::keyClicks(editeur, QStringLiteral("95"));
    QTest::keyClick(editeur, Qt::Key_Return);
    QCoreApplication::processEvents(); // the view commits the editor's text once it has run
    QCOMPARE(LignesDeListe(grille), QStringList{QStringLiteral("16|Volet roulant|95")});
    QTest::keyClick(&grille, Qt::Key_Delete);
    QCOMPARE(LignesDeListe(grille), QStringList{QStringLiteral("16|Volet roulant|")});
    QVERIFY(fiche.GrilleModifiee());
}

// The tariff grid sorted by price: categories of one price, or of none, in French order of their
// labels, as in the category column; the reversed order reverses them all.
void TestListesAdmin::grilleParPrix()
{
    CatalogueTemporaire catalogue;
    categories(catalogue);
    catalogue.executer(QStringLiteral("UPDATE Categorie SET IdCategorieType = 1"));
    // Zinc, ecran and roulant at 80; Écran, étage, Porte 2 and Porte 10 without a price.
    tarifs(catalogue, "(1, 10, 0, 80), (1, 13, 0, 80), (1, 16, 0, 80)");
    TFicheTarifListe fiche(catalogue.dm);
    fiche.show();
    QTableView &grille = *fiche.ui->sgListe;
    QHeaderView *entete = grille.horizontalHeader();
    auto cliquerPrix = [&] {
        QTest::mouseClick(entete->viewport(), Qt::LeftButton, {},
                          QPoint(entete->sectionViewportPosition(1) + 5, entete->height() / 2));
    };
    auto codes = [&grille] {
        QStringList resultat;
        for (int r = 0; r < NombreDeLignes(grille); ++r)
            resultat << grille.model()->index(r, 0).data(TModeleListe::RoleCode).toString();
        return resultat;
    };
    cliquerPrix();
    // Écran, étage, Porte 2, Porte 10; then ecran, roulant, Zinc (bytes give Porte 10, Porte 2,
    // Écran, étage; then Zinc, ecran, roulant).
    const QStringList attendus{QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("15"),
                               QStringLiteral("14"), QStringLiteral("13"), QStringLiteral("16"),
                               QStringLiteral("10")};
    QCOMPARE(codes(), attendus);
    cliquerPrix();
    QStringList inverses = attendus;
    std::reverse(inverses.begin(), inverses.end());
    QCOMPARE(codes(), inverses);
}

void TestListesAdmin::captures()
{
    CatalogueTemporaire catalogue;
    articles(catalogue);
    TFicheQuincaillerieListe fiche(catalogue.dm);
    fiche.show();
    QTest::keyClicks(fiche.ui->edtRecherche, QStringLiteral("equerre"));
    QVERIFY(!CapturerFenetre(fiche, QStringLiteral("TFicheQuincaillerieListe_recherche")).isEmpty());
}

ORVANE_TEST_MAIN(TestListesAdmin)
#include "test_listes_admin.moc"
