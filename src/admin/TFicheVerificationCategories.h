#pragma once

#include <QDialog>

#include <memory>

class QTreeWidgetItem;
class TDMPose;

namespace Ui {
class TFicheVerificationCategories;
}

// The check of the categories' constraints, type by type (see AnalyseCategories.h): categories
// never offered, useless constraints, overlaps and gaps with an example item, values and operands
// pricing cannot use. A double click or Enter on a finding, or "Modifier la catégorie", opens the
// category editor on its category; the check runs again when the editor closes, and on "Vérifier
// à nouveau". Escape closes it.
class TFicheVerificationCategories : public QDialog {
    Q_OBJECT
public:
    explicit TFicheVerificationCategories(TDMPose &dm, QWidget *parent = nullptr);
    ~TFicheVerificationCategories() override;

    // Runs the check and shows what it finds; the finding selected stays selected when it is
    // still there, else the first one that names its category.
    void Verifier();
    void lvConstatsActivated(QTreeWidgetItem *ligne);
    void btnModifierClick();

    std::unique_ptr<Ui::TFicheVerificationCategories> ui;

private:
    void OuvrirCategorie(qint64 idCategorie);

    TDMPose &m_dm;
};
