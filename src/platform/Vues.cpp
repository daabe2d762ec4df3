#include "platform/Vues.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QTableView>
#include <QPalette>

void GarderSelectionVisible(QAbstractItemView *vue)
{
    QPalette palette = vue->palette();
    for (auto role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    vue->setPalette(palette);
}

void PreparerVueListe(QTableView *vue)
{
    vue->setSelectionBehavior(QAbstractItemView::SelectRows);
    vue->setSelectionMode(QAbstractItemView::SingleSelection);
    vue->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vue->setShowGrid(false);
    vue->setWordWrap(false);
    vue->setSortingEnabled(true);
    vue->setTabKeyNavigation(false);
    vue->verticalHeader()->hide();
    vue->verticalHeader()->setDefaultSectionSize(vue->fontMetrics().height() + 6);
    vue->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    vue->horizontalHeader()->setSectionsMovable(false);
    vue->horizontalHeader()->setHighlightSections(false);
    vue->horizontalHeader()->setStretchLastSection(true);
    GarderSelectionVisible(vue);
}
