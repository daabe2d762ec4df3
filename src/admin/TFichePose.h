#pragma once

#include "admin/TFicheEdition.h"

#include <memory>

namespace Ui {
class TFichePose;
}

// Creates or changes one installation type: its label and export code, its VAT type, and the
// price and export code of each of the four delivery and handling options.
class TFichePose : public TFicheEdition {
    Q_OBJECT
public:
    explicit TFichePose(TDMPose &dm, QWidget *parent = nullptr);
    ~TFichePose() override;

    // The installation type to edit, "" for a new one; set before the editor is shown.
    void SetIdPose(const QString &valeur) { idPose = valeur; }
    const QString &GetIdPose() const { return idPose; }

    void FormActivate() override;
    void btnValiderClick() override;
    // Shows the rate of the VAT type selected.
    void cmbTVAChange();

    std::unique_ptr<Ui::TFichePose> ui;

private:
    QString idPose;
};
