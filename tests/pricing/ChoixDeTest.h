#pragma once

#include "ListesDeTest.h"

#include "platform/ModeleListe.h"

#include <QAbstractItemView>
#include <QTableView>
#include <QTest>

// The lists of the choice dialogs as the pricing suites work them with the mouse.

// A point of the view below its last row: the empty part of the list.
inline QPoint ZoneVideDeLaVue(const QAbstractItemView &vue)
{
    const int n = vue.model()->rowCount();
    const int bas = n ? vue.visualRect(vue.model()->index(n - 1, 0)).bottom() : 0;
    return QPoint(20, bas + 20);
}

// The first column of each row, in the order shown.
inline QStringList TextesDeLaVue(const QAbstractItemView &vue)
{
    QStringList textes;
    for (int r = 0; r < vue.model()->rowCount(); ++r)
        textes << vue.model()->index(r, 0).data().toString();
    return textes;
}

// The code of the selected row, "" for none.
inline QString CodeSelectionne(const QAbstractItemView &vue)
{
    const QModelIndexList choisies = vue.selectionModel()->selectedIndexes();
    return choisies.isEmpty() ? QString()
                              : choisies.first().data(TModeleListe::RoleCode).toString();
}

// A double click on the row of this caption, as the user picks it: a click, then a double click.
inline void DoubleCliquerLigne(QTableView &liste, const QString &libelle)
{
    CliquerLigne(liste, libelle);
    const QModelIndexList choisies = liste.selectionModel()->selectedRows();
    if (choisies.isEmpty())
        return;
    QTest::mouseDClick(liste.viewport(), Qt::LeftButton, {},
                       liste.visualRect(choisies.first()).center());
}

// Selects the row whose column holds this text (whose code is this one), as a click on it does;
// false when no row has it.
inline bool SelectionnerTexte(QAbstractItemView &vue, const QString &texte, int colonne = 0)
{
    const QAbstractItemModel *modele = vue.model();
    for (int r = 0; r < modele->rowCount(); ++r) {
        const QModelIndex index = modele->index(r, colonne);
        if (index.data().toString() == texte) {
            vue.selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                             QItemSelectionModel::Rows);
            return true;
        }
    }
    return false;
}

inline bool SelectionnerRangeeDeCode(QAbstractItemView &vue, const QString &code)
{
    const QAbstractItemModel *modele = vue.model();
    for (int r = 0; r < modele->rowCount(); ++r) {
        const QModelIndex index = modele->index(r, 0);
        if (index.data(TModeleListe::RoleCode).toString() == code) {
            vue.selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                             QItemSelectionModel::Rows);
            return true;
        }
    }
    return false;
}
