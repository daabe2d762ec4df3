#pragma once

#include "admin/ListesCatalogue.h"
#include "admin/OutilsFiches.h"

#include <QDialog>
#include <QString>
#include <QVector>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDMPose;

// The base of the catalogue list screens: a read-only report list lvListe whose rows carry the
// identifier of their catalogue row, and the buttons around it.
//
// A screen derives from it, lays out its own form (caption, columns, buttons with their own
// names; a column's header alignment is its cells' alignment), then in its constructor calls
// Brancher with the list, its buttons (none for a command it lacks) and its behaviour, which
// fills the list. It gives:
// - LireLignes: its rows, read from the catalogue (see ListesCatalogue.h);
// - OuvrirEditeur, when it has an editor: create it, give it the identifier ("" to add) and the
//   duplicate flag, show it with ExecuterModal.
// The base does the rest: the list rebuilt at creation and after every editor (validated or
// cancelled) and deletion, the first row selected or none, the selection messages ("Vous devez
// sélectionner une catégorie pour effectuer une modification."), the deletion's question and
// failure message, and the rows' code objects freed when the screen closes.
class TFicheListe : public QDialog {
    Q_OBJECT
public:
    ~TFicheListe() override;

    void ChargerListe();
    void btnAjouterClick();
    void btnDupliquerClick();
    void btnModifierClick();
    void btnSupprimerClick();

protected:
    struct TBoutons {
        QPushButton *ajouter = nullptr;
        QPushButton *dupliquer = nullptr;
        QPushButton *modifier = nullptr;
        QPushButton *supprimer = nullptr;
        QPushButton *fermer = nullptr;
    };
    struct TComportement {
        TDesignation designation;
        TSuppression suppression;
        bool premiereSelectionnee = false; // after every rebuild: the first row, or none
        bool triee = false;                // rows ordered by caption rather than by the SELECT
        QVector<int> largeurs;             // column widths, in pixels
    };

    TFicheListe(TDMPose &dm, QWidget *parent);
    void Brancher(QTreeWidget *liste, const TBoutons &boutons, TComportement comportement);

    virtual QVector<TLigneListe> LireLignes() = 0;
    virtual void OuvrirEditeur(const QString &identifiant, bool duplication);
    // How the deletion's question names the row: its caption, unless the screen says better.
    virtual QString LibelleSuppression(const QTreeWidgetItem &ligne) const;
    // What else the deletion's question must tell about this row ("" for nothing).
    virtual QString ComplementSuppression(const QTreeWidgetItem &ligne) const;

    void done(int resultat) override;
    void FormClose();

    TDMPose &m_dm;

private:
    void Editer(const QString &action, bool duplication);

    QTreeWidget *m_liste = nullptr;
    TComportement m_comportement;
};
