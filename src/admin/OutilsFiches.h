#pragma once

#include <QString>
#include <QStringList>

class QComboBox;
class QPixmap;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
class TRequete;

// Widget helpers shared by the administration screens.

// How the messages of a screen name one of its rows: "une catégorie", "cette catégorie",
// "de la catégorie"; "un poseur", "ce poseur", "du poseur".
struct TDesignation {
    QString un;
    QString ce;
    QString du;
    bool feminin = false;

    static TDesignation Feminin(const QString &nom);
    static TDesignation Masculin(const QString &nom);
};

// The selected row of the list; without one, shows "Vous devez sélectionner une catégorie pour
// effectuer une <action>." and gives none.
QTreeWidgetItem *LigneSelectionnee(const QTreeWidget *liste, const TDesignation &designation,
                                   const QString &action);
// Asks "Etes-vous sûr de vouloir supprimer cette catégorie : <caption of the row> ?", followed by
// complement on lines of its own when there is one; Non is the default answer.
bool ConfirmerSuppression(const TDesignation &designation, const QTreeWidgetItem *ligne,
                          const QString &complement = QString());
bool ConfirmerSuppression(const TDesignation &designation, const QString &libelle,
                          const QString &complement);

// Shows a stored value in the edit whole, even when longer than the edit's limit, rather than
// cut and saved cut.
void AfficherEntier(QLineEdit *edition, const QString &texte);

// The green tick (24 x 24) shown once an export or an import is done.
QPixmap Coche();

// A new row for the list (not yet added) with these cells, each aligned as its column's header.
QTreeWidgetItem *CreerLigne(const QTreeWidget *liste, const QStringList &cellules);

// Appends one entry per row of the SELECT sql opened on q, labelled by the column libelle and
// carrying the column code in its code object, in French order of their labels. The selection
// stays as it was (none for a combo box that was empty).
void RemplirCombo(QComboBox *combo, TRequete &q, const QString &sql, const QString &code,
                  const QString &libelle);

// Orders the entries of a combo box by label, the rows of a list by caption, in the user's
// collation ("école" before "Fenêtre", "fenêtre" beside "Fenêtre"); equal ones keep their order.
// Entries and rows keep their code objects; the combo box is left without selection, the list
// keeps its current row.
void TrierCombo(QComboBox *combo);
void TrierListe(QTreeWidget *liste);
