#include "ListesDeTest.h"

#include "catalogue/TObjectCode.h"

#include <QTest>
#include <QTreeWidget>

QStringList LignesDeListe(const QTreeWidget &liste)
{
    QStringList resultat;
    for (int i = 0; i < liste.topLevelItemCount(); ++i) {
        const QTreeWidgetItem *ligne = liste.topLevelItem(i);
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
    const int bas = n ? liste.visualItemRect(liste.topLevelItem(n - 1)).bottom() : 0;
    return QPoint(20, bas + 20);
}

QString SelectionDeListe(const QTreeWidget &liste)
{
    const QList<QTreeWidgetItem *> choisies = liste.selectedItems();
    return choisies.isEmpty() ? QString() : choisies.first()->text(0);
}

void CliquerLigne(QTreeWidget &liste, const QString &libelle)
{
    for (int i = 0; i < liste.topLevelItemCount(); ++i) {
        QTreeWidgetItem *ligne = liste.topLevelItem(i);
        if (ligne->text(0) == libelle) {
            liste.scrollToItem(ligne);
            QTest::mouseClick(liste.viewport(), Qt::LeftButton, {},
                              liste.visualItemRect(ligne).center());
            QCOMPARE(SelectionDeListe(liste), libelle);
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("pas de ligne ") + libelle));
}
