#pragma once

#include "admin/ListesCatalogue.h"
#include "admin/OutilsFiches.h"
#include "platform/ModeleListe.h"

#include <QDialog>
#include <QSet>
#include <QString>
#include <QVector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TDMPose;

// The base of the catalogue list screens: a read-only list lvListe whose rows carry the
// identifier of their catalogue row, a search field above it and the buttons around it.
//
// A screen derives from it, lays out its own form (caption, list, search field, count, buttons
// with their own names), then in its constructor calls Brancher with them and its behaviour
// (columns, deletion...), which fills the list. It gives:
// - LireLignes: its rows, read from the catalogue (see ListesCatalogue.h);
// - OuvrirEditeur, when it has an editor: create it, give it the identifier ("" to add) and the
//   duplicate flag, show it with ExecuterModal and give its result.
// The base does the rest: the rows shown through a model that searches (any column containing what
// is typed, case and accents aside) and sorts (a click on a header; labels in French order,
// numbers as numbers), the list rebuilt at creation and after every editor (validated or
// cancelled) and deletion, the selection after it on the row added or changed, or on the one after
// the row deleted; the keyboard (Enter or a double-click modifies, Insert adds, Delete deletes);
// the selection messages ("Vous devez sélectionner une catégorie pour effectuer une
// modification."), the deletion's question and failure message.
class TFicheListe : public QDialog {
    Q_OBJECT
public:
    ~TFicheListe() override;

    void ChargerListe();
    void btnAjouterClick();
    void btnDupliquerClick();
    void btnModifierClick();
    void btnSupprimerClick();

    // The code of the selected row, "" for none.
    QString CodeSelectionne() const;
    // Selects the row of this code, if it is shown.
    void SelectionnerCode(const QString &code);
    const TModeleListe &Modele() const { return *m_modele; }
    const TFiltreListe &Filtre() const { return *m_filtre; }

protected:
    struct TBoutons {
        QPushButton *ajouter = nullptr;
        QPushButton *dupliquer = nullptr;
        QPushButton *modifier = nullptr;
        QPushButton *supprimer = nullptr;
        QPushButton *fermer = nullptr;
    };
    // Where the list stands in the form.
    struct TVue {
        QTableView *liste;
        QLineEdit *recherche;
        QLabel *compte; // "3 sur 12" while a search is typed
    };
    struct TComportement {
        TDesignation designation;
        TSuppression suppression;
        bool premiereSelectionnee = false; // at opening: the first row, or none
        QVector<TColonne> colonnes;
        int colonneTri = 0;    // the column the rows are first ordered by
        QVector<int> largeurs; // the least width of each column, in pixels
        QVector<int> departage = {}; // the columns that order rows equal in the one sorted by
    };

    TFicheListe(TDMPose &dm, QWidget *parent);
    void Brancher(const TVue &vue, const TBoutons &boutons, TComportement comportement);

    virtual QVector<TLigneListe> LireLignes() = 0;
    virtual int OuvrirEditeur(const QString &identifiant, bool duplication);
    // How the deletion's question names the row: its first column, unless the screen says better.
    virtual QString LibelleSuppression(const TLigneListe &ligne) const;
    // What else the deletion's question must tell about this row ("" for nothing).
    virtual QString ComplementSuppression(const TLigneListe &ligne) const;
    // Shows how many rows the search keeps out of how many.
    virtual void AfficherCompte(int montrees, int total);

    void done(int resultat) override;
    // Insert and Delete on the list.
    bool eventFilter(QObject *objet, QEvent *evenement) override;

    TDMPose &m_dm;

private:
    // The selected row, after the selection message when there is none.
    const TLigneListe *LigneSelectionnee(const QString &action);
    void Editer(const QString &action, bool duplication);
    // After an editor: the list rebuilt, the selection on the row it inserted when it was
    // validated (nouvelle: an addition or a copy; the newest of the rows that were not there
    // before, should another workstation have added some meanwhile), else on garder.
    void Recharger(int resultat, bool nouvelle, const QSet<QString> &avant, const QString &garder);
    void MettreAJourCompte();
    QSet<QString> Codes() const;

    TVue m_vue{};
    TBoutons m_boutons;
    TModeleListe *m_modele = nullptr;
    TFiltreListe *m_filtre = nullptr;
    TComportement m_comportement;
    QString m_codeAvantChangement;
    // The columns whose width the user set; whether the list sets widths itself (at the opening).
    QSet<int> m_largeursChoisies;
    bool m_largeursFaites = false;
};
