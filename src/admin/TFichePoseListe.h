#pragma once

#include "admin/TFicheListe.h"

#include <memory>

namespace Ui {
class TFichePoseListe;
}

// The installation types with their VAT rate and export code, in label order; the first one
// selected. Added and changed in TFichePose; deleting one leaves its tariffs in the catalogue.
class TFichePoseListe : public TFicheListe {
    Q_OBJECT
public:
    explicit TFichePoseListe(TDMPose &dm, QWidget *parent = nullptr);
    ~TFichePoseListe() override;

    std::unique_ptr<Ui::TFichePoseListe> ui;

protected:
    QVector<TLigneListe> LireLignes() override;
    int OuvrirEditeur(const QString &identifiant, bool duplication) override;
};
