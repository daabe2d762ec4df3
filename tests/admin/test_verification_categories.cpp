// The check of the categories' constraints, from the category list: what it shows, the editor it
// opens on a finding, and the check run again after it.
#include "Capture.h"
#include "CatalogueTemporaire.h"
#include "CategoriesAVerifier.h"
#include "ListesDeTest.h"
#include "TestMain.h"
#include "UtilisateurScripte.h"

#include "admin/TFicheCategorie.h"
#include "admin/TFicheCategorieListe.h"
#include "admin/TFicheVerificationCategories.h"

#include "ui_TFicheCategorie.h"
#include "ui_TFicheCategorieListe.h"
#include "ui_TFicheVerificationCategories.h"

namespace {
// The findings as the user reads them: each type's row, then its findings indented, as
// "category|finding|detail|example".
QStringList constats(const QTreeWidget &liste)
{
    QStringList lignes;
    for (int i = 0; i < liste.topLevelItemCount(); ++i) {
        const QTreeWidgetItem *type = liste.topLevelItem(i);
        lignes << type->text(0) + u'|' + type->text(1);
        for (int j = 0; j < type->childCount(); ++j) {
            const QTreeWidgetItem *c = type->child(j);
            lignes << QStringLiteral("  ") + c->text(0) + u'|' + c->text(1) + u'|' + c->text(2) +
                          u'|' + c->text(3);
        }
    }
    return lignes;
}

QString ligneCourante(const QTreeWidget &liste)
{
    const QTreeWidgetItem *c = liste.currentItem();
    return c ? c->text(0) + u'|' + c->text(1) + u'|' + c->text(2) : QString();
}

// The finding row of this category and kind.
QTreeWidgetItem *constat(const QTreeWidget &liste, const QString &categorie, const QString &genre)
{
    for (int i = 0; i < liste.topLevelItemCount(); ++i)
        for (int j = 0; j < liste.topLevelItem(i)->childCount(); ++j) {
            QTreeWidgetItem *c = liste.topLevelItem(i)->child(j);
            if (c->text(0) == categorie && c->text(1) == genre)
                return c;
        }
    return nullptr;
}

void doubleCliquer(QTreeWidget &liste, QTreeWidgetItem *ligne)
{
    QVERIFY(ligne);
    const QPoint centre = liste.visualItemRect(ligne).center();
    QTest::mouseClick(liste.viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(liste.viewport(), Qt::LeftButton, {}, centre);
}

const QString contradiction =
    QStringLiteral("  contradictoire|Jamais proposée|Largeur >= 2000 et Largeur <= 1000|");
// Heights 1400 to 1600 with 2 leaves; 1400 is the nearest to 1000.
const QString chevauchement = QStringLiteral(
    "  2 vantaux|Chevauchement|Avec « 2 vantaux grande hauteur » : hauteur 1400 à 1600, vantaux "
    "2|1400 × 1000, 2 vantaux");
// 1 leaf, above 1200 and below 1300 wide; 1201 is the nearest to 1000.
const QString trou =
    QStringLiteral("  |Trou|Largeur 1201 à 1299, vantaux 1|1000 × 1201, 1 vantail");
const QStringList porte = {
    QStringLiteral("Porte d'entrée|4 constats"),
    QStringLiteral("  vitrée|Jamais proposée|Largeur <= 900mm : aucune menuiserie usuelle|"),
    QStringLiteral("  standard|Contrainte inutile|Hauteur <= 2400 : déjà tenue par Hauteur <= "
                   "2250|"),
    QStringLiteral("  vitrée|Valeur non numérique|Largeur <= « 900mm » n'est pas un nombre : le "
                   "chiffrage compte 0|"),
    QStringLiteral("  grande hauteur|Opérande inexistant|Opérande 42 inexistant : la contrainte « "
                   "= 5 » est ignorée par le chiffrage|")};
} // namespace

class TestVerificationCategories : public QObject {
    Q_OBJECT
private slots:
    void init() { utilisateur.reinitialiser(); }
    void cleanup() { VERIFIER_UTILISATEUR(utilisateur); }

    void depuisLaListeDesCategories();
    void clavierEtConstatsSansCategorie();
    void catalogueSansConstat();

private:
    UtilisateurScripte utilisateur;
};

// "Vérifier les catégories" shows the contradiction, the overlap and the gap with their examples;
// a double click on the contradiction opens its category, whose wrong constraint the user
// removes; the check runs again, and the category list shows the catalogue as it now is.
void TestVerificationCategories::depuisLaListeDesCategories()
{
    CatalogueTemporaire catalogue;
    RemplirCategoriesAVerifier(catalogue);
    TFicheCategorieListe liste(catalogue.dm);
    QCOMPARE(liste.ui->btnVerifier->text(), QStringLiteral("Vérifier les catégories"));

    QString titre;
    QStringList entetes;
    QString bilanAvant;
    QStringList avant;
    QStringList contraintesVues;
    QString bilanApres;
    QStringList apres;
    QString selectionApres;
    utilisateur.piloterDialogue(
        QStringLiteral("TFicheVerificationCategories"), [&](QDialog &dialogue) {
            auto &f = static_cast<TFicheVerificationCategories &>(dialogue);
            dialogue.show();
            titre = dialogue.windowTitle();
            entetes = EntetesDeListe(*f.ui->lvConstats);
            bilanAvant = f.ui->lblBilan->text();
            avant = constats(*f.ui->lvConstats);
            CapturerFenetre(dialogue, QStringLiteral("TFicheVerificationCategories"));

            // In the editor, the constraint that asks for 2000 wide or more goes.
            utilisateur.repondre(true);
            utilisateur.piloterDialogue(QStringLiteral("TFicheCategorie"), [&](QDialog &editeur) {
                auto &e = static_cast<TFicheCategorie &>(editeur);
                editeur.show();
                QTreeWidget &lignes = *e.ui->lvContraintes;
                contraintesVues = LignesDeListe(lignes);
                for (int i = 0; i < lignes.topLevelItemCount(); ++i)
                    if (lignes.topLevelItem(i)->text(3) == u"2000")
                        QTest::mouseClick(lignes.viewport(), Qt::LeftButton, {},
                                          lignes.visualItemRect(lignes.topLevelItem(i)).center());
                QTest::mouseClick(e.ui->btnContraintesSupprimer, Qt::LeftButton);
                QTest::mouseClick(e.ui->btnValider, Qt::LeftButton);
                return editeur.result();
            });
            doubleCliquer(*f.ui->lvConstats,
                          constat(*f.ui->lvConstats, QStringLiteral("contradictoire"),
                                  QStringLiteral("Jamais proposée")));
            bilanApres = f.ui->lblBilan->text();
            apres = constats(*f.ui->lvConstats);
            selectionApres = ligneCourante(*f.ui->lvConstats);
            // Renamed meanwhile, as from another workstation: the list shows it once back.
            catalogue.executer(
                QStringLiteral("UPDATE Categorie SET Libelle = 'étroite' WHERE IdCategorie = 1"));
            QTest::mouseClick(f.ui->btnFermer, Qt::LeftButton);
            return dialogue.result();
        });
    QTest::mouseClick(liste.ui->btnVerifier, Qt::LeftButton);
    CapturerFenetre(liste, QStringLiteral("TFicheCategorieListe-verification"));

    QCOMPARE(titre, QStringLiteral("Vérification des catégories"));
    QCOMPARE(entetes, (QStringList{QStringLiteral("Catégorie"), QStringLiteral("Constat"),
                                   QStringLiteral("Détail"),
                                   QStringLiteral("Exemple (hauteur × largeur)")}));
    QCOMPARE(bilanAvant, QStringLiteral("9 catégories de 2 types vérifiées : 2 catégories jamais "
                                        "proposées, 1 contrainte inutile, 1 chevauchement, 1 trou, "
                                        "1 valeur non numérique, 1 opérande inexistant."));
    QCOMPARE(avant, QStringList({QStringLiteral("Fenêtre|3 constats"), contradiction, chevauchement,
                                 trou}) +
                        porte);
    QCOMPARE(contraintesVues.size(), 2);

    // Left with "Largeur <= 1000" for any leaves, it shares items with the categories of 1 leaf
    // up to 1200 wide, of 2 leaves up to 1600 and from 1400 high, of 3 leaves and more: each
    // example the nearest to 1000 x 1000 with 1 leaf that both take.
    const QString avecElle = QStringLiteral("|Chevauchement|Avec « contradictoire » : ");
    QCOMPARE(apres,
             QStringList({QStringLiteral("Fenêtre|6 constats"),
                          QStringLiteral("  1 vantail") + avecElle +
                              QStringLiteral("largeur ≤ 1000, vantaux 1|1000 × 1000, 1 vantail"),
                          chevauchement,
                          QStringLiteral("  2 vantaux") + avecElle +
                              QStringLiteral("hauteur ≤ 1600, largeur ≤ 1000, vantaux 2|1000 × "
                                             "1000, 2 vantaux"),
                          QStringLiteral("  2 vantaux grande hauteur") + avecElle +
                              QStringLiteral("hauteur ≥ 1400, largeur ≤ 1000, vantaux 2|1400 × "
                                             "1000, 2 vantaux"),
                          QStringLiteral("  3 vantaux et plus") + avecElle +
                              QStringLiteral("largeur ≤ 1000, vantaux ≥ 3|1000 × 1000, 3 vantaux"),
                          trou}) +
                 porte);
    QCOMPARE(bilanApres, QStringLiteral("9 catégories de 2 types vérifiées : 1 catégorie jamais "
                                        "proposée, 1 contrainte inutile, 5 chevauchements, 1 trou, "
                                        "1 valeur non numérique, 1 opérande inexistant."));
    // The edited category's first finding is selected.
    QCOMPARE(selectionApres, QStringLiteral("1 vantail|Chevauchement|Avec « contradictoire » : "
                                            "largeur ≤ 1000, vantaux 1"));
    QCOMPARE(catalogue.lignes(QStringLiteral("SELECT Operateur, Valeur FROM CategorieContrainte "
                                             "WHERE IdCategorie = 1")),
             QStringList{QStringLiteral("<=|1000")});
    QVERIFY(LignesDeListe(*liste.ui->lvListe).contains(QStringLiteral("1|Fenêtre étroite")));
}

// Enter on a finding opens its category as a double click does; a gap has none to open, and
// "Modifier la catégorie" says so; Escape closes the check.
void TestVerificationCategories::clavierEtConstatsSansCategorie()
{
    CatalogueTemporaire catalogue;
    RemplirCategoriesAVerifier(catalogue);
    TFicheVerificationCategories fiche(catalogue.dm);
    fiche.show();
    QTreeWidget &liste = *fiche.ui->lvConstats;

    QString ouverte;
    utilisateur.piloterDialogue(QStringLiteral("TFicheCategorie"), [&](QDialog &editeur) {
        editeur.show();
        ouverte = static_cast<TFicheCategorie &>(editeur).ui->edtCategorieLibelle->text();
        return int(QDialog::Rejected);
    });
    liste.setFocus();
    liste.setCurrentItem(
        constat(liste, QStringLiteral("standard"), QStringLiteral("Contrainte inutile")));
    QTest::keyClick(&liste, Qt::Key_Return);
    QCOMPARE(ouverte, QStringLiteral("standard"));
    // Cancelled, the editor changed nothing; the finding stays selected.
    QCOMPARE(ligneCourante(liste), QStringLiteral("standard|Contrainte inutile|Hauteur <= 2400 : "
                                                  "déjà tenue par Hauteur <= 2250"));

    liste.setCurrentItem(constat(liste, QString(), QStringLiteral("Trou")));
    QTest::keyClick(&liste, Qt::Key_Return);
    QTest::mouseClick(fiche.ui->btnModifier, Qt::LeftButton);
    QCOMPARE(utilisateur.prendreMessages(),
             QStringList{QStringLiteral("Vous devez sélectionner un constat portant sur une "
                                        "catégorie pour effectuer une modification.")});
    QVERIFY(fiche.isVisible());

    QTest::keyClick(&liste, Qt::Key_Escape);
    QVERIFY(!fiche.isVisible());
    QCOMPARE(fiche.result(), int(QDialog::Rejected));
}

// Categories that share their type's items exactly: nothing to show, and the check says so.
void TestVerificationCategories::catalogueSansConstat()
{
    CatalogueTemporaire catalogue(CatalogueTemporaire::Demo);
    // The demo's shutters have no category of 1 leaf or of 3 leaves and more: they get some.
    catalogue.executer(QStringLiteral(
        "INSERT INTO Categorie (IdCategorie, Libelle, IdCategorieType) SELECT 100, '1 vantail', "
        "IdCategorieType FROM CategorieType WHERE Libelle = 'Volet battant'"));
    catalogue.executer(QStringLiteral(
        "INSERT INTO Categorie (IdCategorie, Libelle, IdCategorieType) SELECT 101, '3 vantaux', "
        "IdCategorieType FROM CategorieType WHERE Libelle = 'Volet battant'"));
    catalogue.executer(QStringLiteral(
        "INSERT INTO CategorieContrainte (IdCategorie, IdOperande, Operateur, Valeur) VALUES "
        "(100, 4, '=', '1'), (101, 4, '>=', '3')"));
    // And the garage doors' "basculante", which takes every door, only those "sectionnelle"
    // does not.
    catalogue.executer(QStringLiteral(
        "INSERT INTO CategorieContrainte (IdCategorie, IdOperande, Operateur, Valeur) SELECT "
        "IdCategorie, 1, '>', '10000' FROM Categorie WHERE Libelle = 'basculante'"));
    TFicheVerificationCategories fiche(catalogue.dm);
    // 14 + 2 categories, 6 types.
    QCOMPARE(fiche.ui->lblBilan->text(),
             QStringLiteral("16 catégories de 6 types vérifiées : aucun constat."));
    QCOMPARE(fiche.ui->lvConstats->topLevelItemCount(), 0);
}

ORVANE_TEST_MAIN(TestVerificationCategories)
#include "test_verification_categories.moc"
