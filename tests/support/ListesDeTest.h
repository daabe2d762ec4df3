#pragma once

#include <QPoint>
#include <QStringList>

class QTreeWidget;

// A list view as a test reads it: each row as "code|column 0|column 1...", the code being that of
// the row's code object ("" without one), and the column headings.
QStringList LignesDeListe(const QTreeWidget &liste);
QStringList EntetesDeListe(const QTreeWidget &liste);

// A point of the list's viewport below its last row: the empty part of the list.
QPoint ZoneVide(const QTreeWidget &liste);
