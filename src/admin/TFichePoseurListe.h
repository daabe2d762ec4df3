#pragma once

#include "admin/TFicheListe.h"

#include <memory>

namespace Ui {
class TFichePoseurListe;
}

// The installers imported from the host configuration, by name, none selected. They are only
// deleted here (the next start imports again those the host still lists); their tariffs stay.
class TFichePoseurListe : public TFicheListe {
    Q_OBJECT
public:
    explicit TFichePoseurListe(TDMPose &dm, QWidget *parent = nullptr);
    ~TFichePoseurListe() override;

    std::unique_ptr<Ui::TFichePoseurListe> ui;

protected:
    QVector<TLigneListe> LireLignes() override;
};
