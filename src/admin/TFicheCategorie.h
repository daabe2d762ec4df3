#pragma once

#include "admin/TFicheEdition.h"

#include <QStringList>

#include <memory>

class QTreeWidgetItem;

namespace Ui {
class TFicheCategorie;
}

// Creates, changes or duplicates one category with its constraints. The constraints are edited
// in the list only; "Valider" writes the category and all of them at once, "Annuler" nothing.
class TFicheCategorie : public TFicheEdition {
    Q_OBJECT
public:
    explicit TFicheCategorie(TDMPose &dm, QWidget *parent = nullptr);
    ~TFicheCategorie() override;

    // The category to edit, "" for a new one; set before the editor is shown.
    void SetIdCategorie(const QString &valeur) { idCategorie = valeur; }
    // Loads the category, then saves it as a new one with copies of its constraints.
    void SetDuplication(bool valeur) { duplication = valeur; }
    // After "Valider": the category written (the new one after an insert).
    const QString &GetIdCategorie() const { return idCategorie; }

    void FormActivate() override;
    void btnValiderClick() override;
    void btnContraintesAjouterClick();
    void btnModifierClick();
    void btnContraintesSupprimerClick();
    // Shows, under the label, the caption under which the category list will show it.
    void AfficherCategorieAffichee();

    std::unique_ptr<Ui::TFicheCategorie> ui;

protected:
    // On the constraints: Enter modifies (rather than validating the category), Insert adds,
    // Delete removes.
    bool eventFilter(QObject *objet, QEvent *evenement) override;

private:
    // Opens the constraint dialog on the row's operand, operator and value; on OK writes the
    // dialog's choice into the row and gives true.
    bool EditerContrainte(QTreeWidgetItem &ligne);

    QString idCategorie;
    bool duplication = false;
    // The stored type that no longer exists, shown as unknown: never saved again as it is.
    QString typeInconnu;
    // Stored constraints removed from the list, deleted when the category is validated.
    QStringList contraintesSupprimees;
};
