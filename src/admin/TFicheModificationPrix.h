#pragma once

#include "admin/TFicheEdition.h"
#include "admin/TarifsTableur.h"

#include <memory>

namespace Ui {
class TFicheModificationPrix;
}

// Asks for a percentage (3 for a raise, -2,5 for a cut) and a rounding; what it changes is shown
// afterwards, in the preview, before anything is written.
class TFicheModificationPrix : public TFicheEdition {
    Q_OBJECT
public:
    explicit TFicheModificationPrix(TDMPose &dm, QWidget *parent = nullptr);
    ~TFicheModificationPrix() override;

    // Which prices change, as the dialog says it: a pair, or every pair.
    void SetPortee(const QString &texte);
    // After "Valider".
    double Pourcentage() const { return pourcentage; }
    TArrondi Arrondi() const { return arrondi; }

    void btnValiderClick() override;

    std::unique_ptr<Ui::TFicheModificationPrix> ui;

private:
    double pourcentage = 0;
    TArrondi arrondi = TArrondi::Centime;
};
