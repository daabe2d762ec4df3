#include "pricing/VuesDevis.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QPainter>

namespace {
const QColor CouleurSelection(0, 102, 153);
// A selected row that differs from the general tariff: red still, so the selection hides nothing.
const QColor CouleurSelectionRouge(153, 0, 0);
// The frame of the row that has the keyboard's focus, seen on white as on the selection.
const QColor CouleurFocus(255, 153, 0);

// The row's frame, drawn a cell at a time: its sides on its first and last cells.
void EncadrerFocus(QPainter *p, const QRect &cellule, const QModelIndex &index)
{
    const QRect r = cellule.adjusted(0, 0, -1, -1);
    p->setPen(QPen(CouleurFocus, 2));
    p->drawLine(r.topLeft() + QPoint(0, 1), r.topRight() + QPoint(0, 1));
    p->drawLine(r.bottomLeft(), r.bottomRight());
    if (index.column() == 0)
        p->drawLine(r.topLeft() + QPoint(1, 0), r.bottomLeft() + QPoint(1, 0));
    if (index.column() == index.model()->columnCount() - 1)
        p->drawLine(r.topRight(), r.bottomRight());
}
} // namespace

void TDessinLignes::paint(QPainter *p, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const bool choisie = opt.state & QStyle::State_Selected;
    const bool rouge = index.data(Qt::ForegroundRole).isValid();
    p->save();
    p->fillRect(opt.rect, !choisie ? QColor(Qt::white)
                          : rouge  ? CouleurSelectionRouge
                                   : CouleurSelection);
    // The view leaves a whole row's focus to the style, which shows it only after a key.
    const auto *vue = qobject_cast<const QAbstractItemView *>(opt.widget);
    if (vue && vue->hasFocus() && vue->currentIndex().row() == index.row())
        EncadrerFocus(p, opt.rect, index);
    p->setPen(choisie ? QColor(Qt::white) : rouge ? QColor(Qt::red) : QColor(Qt::black));
    p->setFont(opt.font);
    QRect zone = opt.rect.adjusted(4, 0, -4, 0);
    if (opt.features & QStyleOptionViewItem::HasDecoration) {
        const QSize taille = opt.decorationSize;
        const QRect icone(zone.left(), zone.top() + (zone.height() - taille.height()) / 2,
                          taille.width(), taille.height());
        opt.icon.paint(p, icone);
        zone.setLeft(icone.right() + 4);
    }
    p->drawText(zone, int(opt.displayAlignment | Qt::AlignVCenter),
                opt.fontMetrics.elidedText(opt.text, Qt::ElideRight, zone.width()));
    p->restore();
}

QSize TDessinLignes::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return QStyledItemDelegate::sizeHint(option, index) + QSize(0, 4);
}

int RangeeSelectionnee(const QAbstractItemView &vue)
{
    const QModelIndexList choisies = vue.selectionModel()->selectedRows();
    return choisies.isEmpty() ? -1 : choisies.constFirst().row();
}

void SelectionnerRangee(QAbstractItemView &vue, int ligne)
{
    if (ligne < 0 || ligne >= vue.model()->rowCount())
        return;
    const QModelIndex index = vue.model()->index(ligne, 0);
    vue.selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                     QItemSelectionModel::Rows);
    vue.scrollTo(index);
}
