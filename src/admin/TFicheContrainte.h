#pragma once

#include "admin/TFicheEdition.h"

#include <memory>

namespace Ui {
class TFicheContrainte;
}

// One constraint of a category: an operand, an operator and a value. The category editor sets the
// operand identifier, the operator and the value before showing it, and reads them back with the
// operand's label after an OK; nothing is written to the catalogue here.
class TFicheContrainte : public TFicheEdition {
    Q_OBJECT
public:
    explicit TFicheContrainte(TDMPose &dm, QWidget *parent = nullptr);
    ~TFicheContrainte() override;

    void SetIdOperande(const QString &valeur) { idOperande = valeur; }
    void SetOperateur(const QString &valeur) { operateur = valeur; }
    void SetValeur(const QString &texte) { valeur = texte; }
    const QString &GetIdOperande() const { return idOperande; }
    const QString &GetLibelleOperande() const { return libelleOperande; }
    const QString &GetOperateur() const { return operateur; }
    const QString &GetValeur() const { return valeur; }

    void FormActivate() override;
    void btnValiderClick() override;

    std::unique_ptr<Ui::TFicheContrainte> ui;

private:
    QString idOperande;
    QString libelleOperande;
    QString operateur;
    QString valeur;
};
