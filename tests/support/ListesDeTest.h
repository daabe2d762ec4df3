#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>

class QTableView;
class QTreeWidget;

// A list view as a test reads it: each row as "code|column 0|column 1...", the code being that of
// the row's code object ("" without one), and the column headings.
QStringList LignesDeListe(const QTreeWidget &liste);
QStringList EntetesDeListe(const QTreeWidget &liste);

// A point of the list's viewport below its last row: the empty part of the list.
QPoint ZoneVide(const QTreeWidget &liste);
// The caption of the selected row, "" for none.
QString SelectionDeListe(const QTreeWidget &liste);
// A click on the row with this caption, as the user does it; fails the test when no row has it or
// the click does not select it.
void CliquerLigne(QTreeWidget &liste, const QString &libelle);

// The same for a list shown through a model (the code under TModeleListe::RoleCode), in the order
// the view shows its rows.
QStringList LignesDeListe(const QTableView &liste);
QStringList EntetesDeListe(const QTableView &liste);
QString SelectionDeListe(const QTableView &liste);
void CliquerLigne(QTableView &liste, const QString &libelle);
int NombreDeLignes(const QTableView &liste);
// A cell's text and alignment as the view shows them.
QString TexteCellule(const QTableView &liste, int rangee, int colonne);
int AlignementCellule(const QTableView &liste, int rangee, int colonne);
// Types a text into a cell as the user does: its editor opened, its text replaced. The editor
// stays open until another cell or a command takes what was typed.
void SaisirDansCellule(QTableView &grille, int rangee, int colonne, const QString &texte);
