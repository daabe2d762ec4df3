#pragma once

#include <QStyledItemDelegate>

class QAbstractItemView;

// How the pricing screen's item and line lists draw and select their rows.

// Rows drawn black on white, red when they differ from the general tariff (their model's
// foreground), white on blue when selected (on dark red when they differ), framed when they have
// the keyboard's focus; the icon of a row (its margin's warning mark) before the text of its
// first column.
class TDessinLignes : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *p, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    // Room for the focus frame above and below the text.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// The selected row, -1 for none.
int RangeeSelectionnee(const QAbstractItemView &vue);
// Selects the row, as a click on it does; nothing when the list has no such row.
void SelectionnerRangee(QAbstractItemView &vue, int ligne);
