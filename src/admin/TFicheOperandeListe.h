#pragma once

#include "admin/TFicheListe.h"

#include <memory>

namespace Ui {
class TFicheOperandeListe;
}

// The operands that constraints can test, by label. They come with the catalogue file: the list
// only shows them (its add, modify and delete buttons are hidden and disabled).
class TFicheOperandeListe : public TFicheListe {
    Q_OBJECT
public:
    explicit TFicheOperandeListe(TDMPose &dm, QWidget *parent = nullptr);
    ~TFicheOperandeListe() override;

    std::unique_ptr<Ui::TFicheOperandeListe> ui;

protected:
    QVector<TLigneListe> LireLignes() override;
};
