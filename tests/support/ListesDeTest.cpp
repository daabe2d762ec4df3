#include "ListesDeTest.h"

#include "catalogue/TObjectCode.h"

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
