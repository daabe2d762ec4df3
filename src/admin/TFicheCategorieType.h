#pragma once

#include "admin/TFicheEdition.h"

#include <memory>

namespace Ui {
class TFicheCategorieType;
}

// Creates, changes or duplicates one category type: its label, the host item code that filters
// its categories in the pricing screen ("<Aucun>": none) and its keywords. A duplicate copies the
// type row only; the categories stay with the source.
class TFicheCategorieType : public TFicheEdition {
    Q_OBJECT
public:
    explicit TFicheCategorieType(TDMPose &dm, QWidget *parent = nullptr);
    ~TFicheCategorieType() override;

    // The category type to edit, "" for a new one; set before the editor is shown.
    void SetIdCategorieType(const QString &valeur) { idCategorieType = valeur; }
    void SetDuplication(bool valeur) { duplication = valeur; }
    const QString &GetIdCategorieType() const { return idCategorieType; }

    void FormActivate() override;
    void btnValiderClick() override;

    std::unique_ptr<Ui::TFicheCategorieType> ui;

private:
    QString idCategorieType;
    bool duplication = false;
};
