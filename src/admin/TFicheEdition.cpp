/*
 * Gives the editors their shared input checks and their life cycle. ControleNombre turns a parsed
 * number into one TControle, and ControlerSaisie shows the first one that fails. The first
 * non-spontaneous show runs FormActivate once. Every close path goes through done, which empties
 * the drop-down lists and list views before the dialog ends.
 */
#include "admin/TFicheEdition.h"

#include "catalogue/TObjectCode.h"
#include "platform/Gestionnaire.h"
#include "platform/Interactions.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTreeWidget>

bool ControlerSaisie(std::initializer_list<TControle> controles)
{
    for (const TControle &controle : controles) {
        if (controle.reussi)
            continue;
        ShowMessage(controle.message);
        if (controle.focus) {
            controle.focus->setFocus();
            // What is wrong is selected, to be typed over.
            if (auto *edition = qobject_cast<QLineEdit *>(controle.focus))
                edition->selectAll();
        }
        return false;
    }
    return true;
}

TControle ControleNombre(QLineEdit *edition, TGenreValeur genre, const QString &message,
                         double &valeur)
{
    const TValeurLue lue = LireValeur(genre, edition->text());
    if (lue.Acceptee())
        valeur = *lue.valeur;
    // The message is built even on success, but ControlerSaisie shows it only when reussi is
    // false. On refusal, valeur keeps whatever it held before.
    return {lue.Acceptee(), message + u'\n' + ExplicationRefus(edition->text(), genre), edition};
}

TFicheEdition::TFicheEdition(TDMPose &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
}

TFicheEdition::~TFicheEdition() = default;

void TFicheEdition::Brancher(QPushButton *valider, QPushButton *fermer)
{
    connect(valider, &QPushButton::clicked, this, Gestionnaire([this] { btnValiderClick(); }));
    connect(fermer, &QPushButton::clicked, this, &QDialog::reject);
}

void TFicheEdition::FormActivate() {}

void TFicheEdition::showEvent(QShowEvent *evenement)
{
    QDialog::showEvent(evenement);
    // Spontaneous shows come from the window system, such as restoring or uncovering the window.
    // Only the first show the program makes loads data, so later reappearances keep what was
    // typed.
    if (evenement->spontaneous() || !premiereActivation)
        return;
    premiereActivation = false;
    ExecuterGestionnaire([this] { FormActivate(); });
}

void TFicheEdition::FormClose()
{
    for (QComboBox *combo : findChildren<QComboBox *>()) {
        // Signals are blocked so that emptying a list does not fire its change handlers while the
        // dialog is closing.
        const QSignalBlocker blocage(combo);
        ViderCombo(combo);
    }
    for (QTreeWidget *liste : findChildren<QTreeWidget *>())
        ViderListe(liste);
}

void TFicheEdition::done(int resultat)
{
    // accept, reject, Escape and the close box all end here, so the cleanup runs on every kind of
    // close.
    FormClose();
    QDialog::done(resultat);
}
