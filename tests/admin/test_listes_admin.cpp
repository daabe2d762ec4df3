#include "Capture.h"
#include "CatalogueTemporaire.h"
#include "ListesDeTest.h"
#include "TestMain.h"
#include "UtilisateurScripte.h"

#include "admin/TFicheCategorie.h"
#include "admin/TFicheCategorieListe.h"
#include "admin/TFichePoseurListe.h"
#include "admin/TFicheQuincaillerieListe.h"

#include "ui_TFicheCategorie.h"
#include "ui_TFicheCategorieListe.h"
#include "ui_TFichePoseurListe.h"
#include "ui_TFicheQuincaillerieListe.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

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
    void recherche_data();
    void recherche();
    void clavier();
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
    QTableView &vue = *fiche.ui->lvListe;
    QCOMPARE(premiereColonne(vue), (QStringList{QStringLiteral("BAN-1"), QStringLiteral("CH-6"),
                                                QStringLiteral("EQ-1"), QStringLiteral("VIS-1")}));
    QHeaderView *entete = vue.horizontalHeader();
    const QPoint pv(entete->sectionViewportPosition(3) + 5, entete->height() / 2);
    QTest::mouseClick(entete->viewport(), Qt::LeftButton, {}, pv);
    // 9,50 < 14,90 < 19,90 < 109,00: as numbers, not as texts ("109,00" before "14,90").
    QCOMPARE(premiereColonne(vue), (QStringList{QStringLiteral("EQ-1"), QStringLiteral("VIS-1"),
                                                QStringLiteral("BAN-1"), QStringLiteral("CH-6")}));
    QTest::mouseClick(entete->viewport(), Qt::LeftButton, {}, pv);
    QCOMPARE(premiereColonne(vue), (QStringList{QStringLiteral("CH-6"), QStringLiteral("BAN-1"),
                                                QStringLiteral("VIS-1"), QStringLiteral("EQ-1")}));
    fiche.ChargerListe();
    QCOMPARE(premiereColonne(vue).first(), QStringLiteral("CH-6"));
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
