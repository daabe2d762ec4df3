#pragma once

#include "pricing/VerificationDevis.h"

#include <QDialog>
#include <QVector>

#include <memory>

class TListeChoix;

namespace Ui {
class TFicheVerificationDevis;
}

// "Vérification du devis": what "Valider" found in the quote, one finding a row (item, line,
// what). "Valider quand même" closes it with the OK result; "Revenir au devis" (the default
// button, and Escape) closes it without. A double click or Enter on a row closes it without as
// well, asking the caller to go to that item and line (AllerAuConstat). When a finding keeps the
// quote from being validated at all (a line without VAT), "Valider quand même" is disabled and
// the window says why.
class TFicheVerificationDevis : public QDialog {
    Q_OBJECT
public:
    explicit TFicheVerificationDevis(QVector<TConstatDevis> constats, QWidget *parent = nullptr);
    ~TFicheVerificationDevis() override;

    // After the window closed: whether a row was chosen, and its item (index in the quote) and
    // line (index in the item, -1 for the item itself).
    bool AllerAuConstat() const { return m_choisi >= 0; }
    int MenuiserieChoisie() const { return m_choisi < 0 ? -1 : m_constats.at(m_choisi).menuiserie; }
    int TarifChoisi() const { return m_choisi < 0 ? -1 : m_constats.at(m_choisi).tarif; }

    const TListeChoix &Liste() const { return *m_liste; }
    void lvConstatsChoisi();

    std::unique_ptr<Ui::TFicheVerificationDevis> ui;

private:
    QVector<TConstatDevis> m_constats;
    TListeChoix *m_liste;
    int m_choisi = -1;
};
