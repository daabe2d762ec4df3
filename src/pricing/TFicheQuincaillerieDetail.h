#pragma once

#include "pricing/CalculsQuincaillerie.h"

#include <QDialog>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>

class QModelIndex;
class QPainter;
class QStyleOptionViewItem;
class TDMPose;
class TDessinQuincailleries;
class TQuincailleries;

namespace Ui {
class TFicheQuincaillerieDetail;
}

// Edits one hardware list in place: adds catalogue articles, removes lines, takes the quantities
// typed in the grid, computes quantities from the items' dimensions, and paints in red the lines
// whose prices no longer match the catalogue. Every change goes to the list at once; there is no
// cancel.
//
// The pricing screen opens it with the items whose dimensions count and the list to edit:
//     TFicheQuincaillerieDetail detail(dm, this);
//     detail.SetMenuiseries({menuiserieCourante});        // or SetMenuiseries(*menuiseries)
//     detail.SetQuincailleries(tarifCourant->quincailleries()); // or *quincailleriesGlobales
//     ExecuterModal(detail);
class TFicheQuincaillerieDetail : public QDialog {
    Q_OBJECT
public:
    explicit TFicheQuincaillerieDetail(TDMPose &dm, QWidget *parent = nullptr);
    ~TFicheQuincaillerieDetail() override;

    // Set before the dialog is shown. Neither the items nor the list are owned; both must outlive
    // the dialog.
    void SetMenuiseries(const TMenuiseriesCotees &valeur) { Menuiseries = valeur; }
    void SetMenuiseries(const TMenuiseries &valeur);
    void SetQuincailleries(TQuincailleries &valeur) { Quincailleries = &valeur; }

    int GetTotalHauteur() const { return TotalHauteur; }
    int GetTotalLargeur() const { return TotalLargeur; }

    // Sums the items' dimensions, shows them and the lines; runs whenever the dialog is shown.
    void FormActivate();
    // Rebuilds the grid from the list, one row a line in list order, then the totals.
    void AfficherLignes();
    void AfficherTotauxLignes();
    // Copies the quantities typed in the grid into the lines, row r into line r, through the
    // quantity rule; a cell that still shows the line's quantity leaves it as it is. A text the
    // rule refuses is said, naming the article, and its line keeps its quantity.
    void EnregistrerQuantites();

    void btnRecalculerClick();
    void btnAjouterClick();
    void btnSupprimerClick();
    void btnFermerClick();
    void FormClose();
    void rbPerimetreClick();
    void rbDimensionsClick();
    void cbHauteur1Click();
    void cbHauteur2Click();
    void cbLargeur1Click();
    void cbLargeur2Click();
    // Only the quantity column can be selected, so it is the only one typed in.
    bool sgListeSelectCell(int colonne) const;
    void sgListeDrawCell(QPainter *peintre, const QStyleOptionViewItem &option,
                         const QModelIndex &index) const;
    // The mode controls set to the sides of the line of grid row rangee, when they are known.
    void MontrerCotesDeLaLigne(int rangee);
    // Whether the line shown in grid row rangee is out of date with the catalogue.
    bool LigneEnRouge(int rangee) const;

    std::unique_ptr<Ui::TFicheQuincaillerieDetail> ui;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int resultat) override;
    bool eventFilter(QObject *objet, QEvent *evenement) override;

private:
    TDMPose &m_dm;
    TMenuiseriesCotees Menuiseries;
    TQuincailleries *Quincailleries = nullptr;
    int TotalHauteur = 0;
    int TotalLargeur = 0;
    TDessinQuincailleries *dessin = nullptr;
    // The catalogue values of each article painted, read once while the dialog is open.
    mutable TValeursQuincailleries valeursCatalogue;
};
