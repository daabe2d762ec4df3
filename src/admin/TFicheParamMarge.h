#pragma once

#include "admin/TFicheEdition.h"

#include <memory>

namespace Ui {
class TFicheParamMarge;
}

// The minimum margin, a percentage kept in "Module_Orvane.ini" as the user typed it. The
// catalogue is not used: the dialog takes it only to open like the hub's other screens.
class TFicheParamMarge : public TFicheEdition {
    Q_OBJECT
public:
    explicit TFicheParamMarge(TDMPose &dm, QWidget *parent = nullptr);
    ~TFicheParamMarge() override;

    void btnValiderClick() override;

    std::unique_ptr<Ui::TFicheParamMarge> ui;
};
