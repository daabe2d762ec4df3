#pragma once

#include "admin/TFicheEdition.h"

#include <memory>

namespace Ui {
class TFicheQuincaillerie;
}

// Creates, changes or duplicates one hardware article: its labels, export code, prices, pieces
// and whether it may be sold in part.
class TFicheQuincaillerie : public TFicheEdition {
    Q_OBJECT
public:
    explicit TFicheQuincaillerie(TDMPose &dm, QWidget *parent = nullptr);
    ~TFicheQuincaillerie() override;

    // The article to edit, "" for a new one; set before the editor is shown.
    void SetIdQuincaillerie(const QString &valeur) { idQuincaillerie = valeur; }
    const QString &GetIdQuincaillerie() const { return idQuincaillerie; }
    // Loads the article, labelled " - copie", then saves it as a new one.
    void SetDuplication(bool valeur) { Duplication = valeur; }

    void FormActivate() override;
    void btnValiderClick() override;

    std::unique_ptr<Ui::TFicheQuincaillerie> ui;

private:
    QString idQuincaillerie;
    bool Duplication = false;
};
