#pragma once

#include "platform/ModeleListe.h"

#include <QIcon>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVector>

class QAbstractItemView;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;
class TModeleListe;

// Keeps a list's selection drawn as selected when the list loses the focus, so the user still
// sees which row a command will act on.
void GarderSelectionVisible(QAbstractItemView *vue);

// A read-only list of rows: whole rows selected one at a time, sorted by a click on a column
// header, no grid, rows of the text's height, the selection kept visible.
void PreparerVueListe(QTableView *vue);

// Each column of a list as wide as its title and its longest texts, whatever the number of rows
// (Qt's own fit looks at the first thousand rows only, and costs as much as the list's SELECT on
// a long one). vue shows modele, directly or through a QSortFilterProxyModel.
void LargeursSelonContenu(QTableView *vue, const TModeleListe &modele);
// After the rows changed: the columns too narrow for a text widen, except those of gardees (widths
// the user set, kept while the window is open); none narrows.
void ElargirSelonContenu(QTableView *vue, const TModeleListe &modele, const QSet<int> &gardees);

// Sorts the entries of a combo in French order (case and accents aside, numbers by value: "5,5"
// before "10"); the entries keep their data.
void TrierEnOrdreFrancais(QComboBox *combo);

// A combo that changes money changes only on a deliberate choice. The wheel does nothing while
// the combo has not the focus. With the focus, the wheel, the arrows and the letters typed show
// another entry without choosing it; the entry shown is chosen by Enter or by leaving the combo,
// and Escape shows the chosen one again. An entry picked in the open list is chosen at once.
// choisi() is emitted for each choice, never for an entry the program selects.
class TChoixDelibere : public QObject {
    Q_OBJECT
public:
    explicit TChoixDelibere(QComboBox *combo);

signals:
    void choisi();

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override;

private:
    bool AFocus() const;
    // Gives the event to the combo, the entry it shows then being only shown.
    void Montrer(QEvent *evenement);
    void Choisir();

    QComboBox *m_combo;
    int m_choisie = -1;
    bool m_montre = false;
};

// A list the user chooses one row from, in a choice dialog: rows read once into a model, shown
// through a filter that sorts them (a click on a column header, labels in French order) and, with
// a search field, keeps the rows holding what is typed, case and accents aside ("n sur N" in the
// count label meanwhile). Enter or a double click on a row chooses it (choisie); Enter with no
// row selected, or a double click on the empty part of the list, which leaves no row selected as
// a click there does, asks for one (rienAChoisir). In the search field, the arrows move in the
// list and Enter chooses its row. Rows set apart (TRangee::note) are greyed.
class TListeChoix : public QObject {
    Q_OBJECT
public:
    // vue is a QTableView (prepared as PreparerVueListe does) or a list view of the first column.
    TListeChoix(QAbstractItemView *vue, QVector<TColonne> colonnes, QLineEdit *recherche = nullptr,
                QLabel *compte = nullptr);

    // Every row shows this icon before its first column.
    void SetIcone(const QIcon &icone) { m_icone = icone; }
    // Orders the rows by a column, as a click on its header does; -1 keeps the rows' own order.
    void Trier(int colonne);
    // Rows equal in the column sorted by follow these columns, in French order too.
    void Departager(QVector<int> colonnes) { m_modele->Departager(std::move(colonnes)); }
    // The rows, in place of the previous ones; the row of code courante is then the selected and
    // current one ("", or a code not listed: none).
    void Remplacer(QVector<TRangee> rangees, const QString &courante = QString());
    void SelectionnerCode(const QString &code);
    // Selects the first row shown, if there is one.
    void SelectionnerPremiere();

    const TModeleListe &Modele() const { return *m_modele; }
    const TFiltreListe &Filtre() const { return *m_filtre; }
    // The selected row, as its index among the rows given to Remplacer; -1 for none.
    int RangeeChoisie() const;
    // Its code, "" for none.
    QString CodeChoisi() const;

signals:
    void choisie();
    void rienAChoisir();

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override;

private:
    void Choisir();
    void RechercheChangee(const QString &texte);
    void MettreAJourCompte();
    // The selected row among the model's rows as they are ordered now.
    int RangeeModele() const;

    QAbstractItemView *m_vue;
    QLineEdit *m_recherche;
    QLabel *m_compte;
    TModeleListe *m_modele;
    TFiltreListe *m_filtre;
    QIcon m_icone;
    QString m_codeAvantChangement;
};
