/*
 * Helpers that let a test read and drive two kinds of lists, QTreeWidget item lists and
 * QTableViews over a model, through matching overloads. The reading functions flatten each row
 * into one "|"-joined string, a code first and then every column's display text, so a whole list
 * can be compared with one QStringList. The driving functions act as a user does: CliquerLigne
 * scrolls to the row whose first column matches and sends a real mouse click, then checks the
 * result with SelectionDeListe. SaisirDansCellule opens a cell's editor and replaces its text.
 * Failures go through QTest macros, which only return from the helper, so the calling test keeps
 * running.
 */
#include "ListesDeTest.h"

#include "catalogue/TObjectCode.h"

#include "platform/ModeleListe.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

QStringList LignesDeListe(const QTreeWidget &liste)
{
    QStringList resultat;
    for (int i = 0; i < liste.topLevelItemCount(); ++i) {
        const QTreeWidgetItem *ligne = liste.topLevelItem(i);
        // The code comes before the column texts: for two columns, a row might read "C1|Porte|2".
        QStringList cellules{CodeDe(ObjetDe(ligne))};
        for (int colonne = 0; colonne < liste.columnCount(); ++colonne)
            cellules << ligne->text(colonne);
        resultat << cellules.join(u'|');
    }
    return resultat;
}

QStringList EntetesDeListe(const QTreeWidget &liste)
{
    QStringList resultat;
    for (int colonne = 0; colonne < liste.columnCount(); ++colonne)
        resultat << liste.headerItem()->text(colonne);
    return resultat;
}

QPoint ZoneVide(const QTreeWidget &liste)
{
    const int n = liste.topLevelItemCount();
    // visualItemRect is in viewport coordinates, so if the last row's bottom is at y=59 the point
    // is (20, 79); with no rows it is (20, 20).
    const int bas = n ? liste.visualItemRect(liste.topLevelItem(n - 1)).bottom() : 0;
    return QPoint(20, bas + 20);
}

QString SelectionDeListe(const QTreeWidget &liste)
{
    const QList<QTreeWidgetItem *> choisies = liste.selectedItems();
    // Only the first selected item's column 0 is read, so any other selected rows are ignored.
    return choisies.isEmpty() ? QString() : choisies.first()->text(0);
}

void CliquerLigne(QTreeWidget &liste, const QString &libelle)
{
    for (int i = 0; i < liste.topLevelItemCount(); ++i) {
        QTreeWidgetItem *ligne = liste.topLevelItem(i);
        if (ligne->text(0) == libelle) {
            // The scroll comes first so that the row's rectangle lies inside the viewport; an
            // off-screen row would take the click elsewhere.
            liste.scrollToItem(ligne);
            QTest::mouseClick(liste.viewport(), Qt::LeftButton, {},
                              liste.visualItemRect(ligne).center());
            // A click can land without selecting, for instance on a disabled list, so the helper
            // checks the result.
            QCOMPARE(SelectionDeListe(liste), libelle);
            return;
        }
    }
    // Only top-level rows are searched, so a child item with this caption also ends here.
    QFAIL(qPrintable(QStringLiteral("pas de ligne ") + libelle));
}

QStringList LignesDeListe(const QTableView &liste)
{
    const QAbstractItemModel *modele = liste.model();
    QStringList resultat;
    for (int r = 0; r < modele->rowCount(); ++r) {
        // The code is read from column 0 under TModeleListe::RoleCode; a model that gives nothing
        // there yields "".
        QStringList cellules{modele->index(r, 0).data(TModeleListe::RoleCode).toString()};
        for (int c = 0; c < modele->columnCount(); ++c)
            cellules << modele->index(r, c).data().toString();
        resultat << cellules.join(u'|');
    }
    return resultat;
}

QStringList EntetesDeListe(const QTableView &liste)
{
    const QAbstractItemModel *modele = liste.model();
    QStringList resultat;
    for (int c = 0; c < modele->columnCount(); ++c)
        resultat << modele->headerData(c, Qt::Horizontal).toString();
    return resultat;
}

QString SelectionDeListe(const QTableView &liste)
{
    // selectedRows lists only the rows whose every column is selected, and column 0's display text
    // is read from the first of them.
    const QModelIndexList choisies = liste.selectionModel()->selectedRows();
    return choisies.isEmpty() ? QString() : choisies.first().data().toString();
}

void CliquerLigne(QTableView &liste, const QString &libelle)
{
    const QAbstractItemModel *modele = liste.model();
    for (int r = 0; r < modele->rowCount(); ++r) {
        const QModelIndex index = modele->index(r, 0);
        if (index.data().toString() == libelle) {
            liste.scrollTo(index);
            QTest::mouseClick(liste.viewport(), Qt::LeftButton, {}, liste.visualRect(index).center());
            QCOMPARE(SelectionDeListe(liste), libelle);
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("pas de ligne ") + libelle));
}

int NombreDeLignes(const QTableView &liste)
{
    return liste.model()->rowCount();
}

QString TexteCellule(const QTableView &liste, int rangee, int colonne)
{
    return liste.model()->index(rangee, colonne).data().toString();
}

int AlignementCellule(const QTableView &liste, int rangee, int colonne)
{
    // A cell without alignment data gives an invalid QVariant, read as 0.
    return liste.model()->index(rangee, colonne).data(Qt::TextAlignmentRole).toInt();
}

void SaisirDansCellule(QTableView &grille, int rangee, int colonne, const QString &texte)
{
    const QModelIndex cellule = grille.model()->index(rangee, colonne);
    // Making the cell current before edit() mirrors a user's click; indexWidget then returns the
    // editor that the delegate opened.
    grille.setCurrentIndex(cellule);
    grille.edit(cellule);
    auto *editeur = qobject_cast<QLineEdit *>(grille.indexWidget(cellule));
    // Fails when no QLineEdit opened, as for a read-only cell or another kind of editor.
    QVERIFY(editeur);
    // Clearing and then inserting goes through the line edit's own editing path, as typing does;
    // the model is not written here.
    editeur->selectAll();
    editeur->del();
    editeur->insert(texte);
}
