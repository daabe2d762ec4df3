#pragma once

#include "admin/TFicheListe.h"

#include <memory>

namespace Ui {
class TFicheCategorieListe;
}

// The categories, each under its type's label followed by its own, ordered by that caption; the
// first one selected. A category is added, duplicated or changed with its constraints in
// TFicheCategorie, and deleted with its constraints and all its tariffs. "Vérifier les
// catégories" checks their constraints (TFicheVerificationCategories).
class TFicheCategorieListe : public TFicheListe {
    Q_OBJECT
public:
    explicit TFicheCategorieListe(TDMPose &dm, QWidget *parent = nullptr);
    ~TFicheCategorieListe() override;

    void btnVerifierClick();

    std::unique_ptr<Ui::TFicheCategorieListe> ui;

protected:
    QVector<TLigneListe> LireLignes() override;
    int OuvrirEditeur(const QString &identifiant, bool duplication) override;
};
