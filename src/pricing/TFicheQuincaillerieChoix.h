#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class QCheckBox;
class QRadioButton;
class QWidget;
class TDMPose;
class TListeChoix;
struct TCotesComptees;

namespace Ui {
class TFicheQuincaillerieChoix;
}

// The quantity mode controls, alike on the article choice and on the hardware detail: the
// perimeter (two heights and two widths), or the heights and widths checked, each check box
// showing the side of a small frame that it counts.
struct TModeCalculQuantite {
    QRadioButton *rbPerimetre = nullptr;
    QRadioButton *rbDimensions = nullptr;
    QWidget *pnlDimensions = nullptr;
    QCheckBox *cbHauteur1 = nullptr;
    QCheckBox *cbHauteur2 = nullptr;
    QCheckBox *cbLargeur1 = nullptr;
    QCheckBox *cbLargeur2 = nullptr;
    QWidget *bvlHauteur1 = nullptr;
    QWidget *bvlHauteur2 = nullptr;
    QWidget *bvlLargeur1 = nullptr;
    QWidget *bvlLargeur2 = nullptr;

    // The controls of a form that names them as both forms do.
    template <typename Formulaire> static TModeCalculQuantite De(const Formulaire &ui)
    {
        return {ui.rbPerimetre, ui.rbDimensions, ui.pnlDimensions, ui.cbHauteur1,
                ui.cbHauteur2,  ui.cbLargeur1,   ui.cbLargeur2,    ui.bvlHauteur1,
                ui.bvlHauteur2, ui.bvlLargeur1,  ui.bvlLargeur2};
    }

    // The start: the panel keeps its room while hidden, so nothing moves when it shows.
    void Preparer() const;
    // The panel shows in dimensions mode only; a bevel shows while its box is checked.
    void AfficherPanneau() const;
    void AfficherCote(const QCheckBox *caseACocher) const;

    bool ModeDimensions() const;
    // 2 in perimeter mode, otherwise the number of boxes checked among the two.
    int NbHauteurs() const;
    int NbLargeurs() const;
    // Sets the controls to the sides given: two heights and two widths are the perimeter.
    void Montrer(const TCotesComptees &cotes) const;
};

// Choice of a hardware article, found by what is typed in the search field (any column, case and
// accents aside), and of how the new line's quantity is to be computed. Every article is read once,
// when the dialog is created. Enter or a double click on a row picks it and closes the dialog;
// "Fermer" and Escape pick nothing.
class TFicheQuincaillerieChoix : public QDialog {
    Q_OBJECT
public:
    explicit TFicheQuincaillerieChoix(TDMPose &dm, QWidget *parent = nullptr);
    ~TFicheQuincaillerieChoix() override;

    // Read by the caller after the dialog closed: the article picked ("" for none) and the sides
    // its quantity counts.
    const QString &IdChoisi() const { return idChoisi; }
    bool ModeDimensions() const;
    int NbHauteurs() const;
    int NbLargeurs() const;

    // Lists every article of the catalogue; the first one is selected.
    void RemplirListe();

    // The pick of the selected row (Enter or a double click).
    void lvListeDblClick();
    void btnFermerClick();
    void rbPerimetreClick();
    void rbDimensionsClick();
    void cbHauteur1Click();
    void cbHauteur2Click();
    void cbLargeur1Click();
    void cbLargeur2Click();

    std::unique_ptr<Ui::TFicheQuincaillerieChoix> ui;
    const TListeChoix &Liste() const { return *liste; }

private:
    TModeCalculQuantite mode() const;

    TDMPose &m_dm;
    TListeChoix *liste;
    QString idChoisi;
};
