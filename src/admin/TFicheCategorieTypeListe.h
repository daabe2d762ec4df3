#pragma once

#include "admin/TFicheListe.h"

#include <memory>

namespace Ui {
class TFicheCategorieTypeListe;
}

// The category types with the name of their host item code, in label order, none selected.
// Added, duplicated and changed in TFicheCategorieType; deleting one leaves its categories.
class TFicheCategorieTypeListe : public TFicheListe {
    Q_OBJECT
public:
    explicit TFicheCategorieTypeListe(TDMPose &dm, QWidget *parent = nullptr);
    ~TFicheCategorieTypeListe() override;

    std::unique_ptr<Ui::TFicheCategorieTypeListe> ui;

protected:
    QVector<TLigneListe> LireLignes() override;
    int OuvrirEditeur(const QString &identifiant, bool duplication) override;
};
