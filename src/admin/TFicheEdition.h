#pragma once

#include "model/ReglesValeurs.h"

#include <QDialog>
#include <QString>

#include <initializer_list>

class QLineEdit;
class QPushButton;
class TDMPose;

// One check of an editor's "Valider": when reussi is false, message is shown and the keyboard
// focus goes to focus (none: the focus stays where it is).
struct TControle {
    bool reussi;
    QString message;
    QWidget *focus = nullptr;
};

// The check of a number typed in edition, by the rule of its kind: refused, the message is
// followed by what is wrong and what is expected, and the focus goes to the field. valeur
// receives the number when it is accepted.
TControle ControleNombre(QLineEdit *edition, TGenreValeur genre, const QString &message,
                         double &valeur);

// Runs the checks in their order: the first that fails shows its message, takes the focus to its
// control and stops the others. True when every check passed.
bool ControlerSaisie(std::initializer_list<TControle> controles);

// The base of the administration's editors and small dialogs. A dialog derives from it, lays out
// its form, fills its drop-down lists in its constructor and calls Brancher with its "Valider" and
// "Annuler" buttons. It gives:
// - FormActivate: what it loads when it first opens; a later activation (after one of its
//   messages or a dialog it opened) reloads nothing, so what the user typed stays;
// - btnValiderClick: its checks (ControlerSaisie), its writes, then accept().
// "Annuler", the close box and Escape close with Cancel and write nothing. However it closes, the
// code objects of its drop-down lists and list views are freed and the controls emptied.
class TFicheEdition : public QDialog {
    Q_OBJECT
public:
    ~TFicheEdition() override;

    virtual void FormActivate();
    virtual void btnValiderClick() = 0;

protected:
    TFicheEdition(TDMPose &dm, QWidget *parent);
    void Brancher(QPushButton *valider, QPushButton *fermer);

    void showEvent(QShowEvent *evenement) override;
    void done(int resultat) override;
    void FormClose();

    TDMPose &m_dm;

private:
    bool premiereActivation = true;
};
