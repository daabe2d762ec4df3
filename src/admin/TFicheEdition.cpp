#include "admin/TFicheEdition.h"

#include "catalogue/TObjectCode.h"
#include "platform/Gestionnaire.h"
#include "platform/Interactions.h"

#include <QComboBox>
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
        if (controle.focus)
            controle.focus->setFocus();
        return false;
    }
    return true;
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
    if (evenement->spontaneous() || !premiereActivation)
        return;
    premiereActivation = false;
    ExecuterGestionnaire([this] { FormActivate(); });
}

void TFicheEdition::FormClose()
{
    for (QComboBox *combo : findChildren<QComboBox *>()) {
        const QSignalBlocker blocage(combo);
        ViderCombo(combo);
    }
    for (QTreeWidget *liste : findChildren<QTreeWidget *>())
        ViderListe(liste);
}

void TFicheEdition::done(int resultat)
{
    FormClose();
    QDialog::done(resultat);
}
