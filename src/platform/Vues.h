#pragma once

class QAbstractItemView;
class QTableView;

// Keeps a list's selection drawn as selected when the list loses the focus, so the user still
// sees which row a command will act on.
void GarderSelectionVisible(QAbstractItemView *vue);

// A read-only list of rows: whole rows selected one at a time, sorted by a click on a column
// header, no grid, rows of the text's height, the selection kept visible.
void PreparerVueListe(QTableView *vue);
