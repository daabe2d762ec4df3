#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class TDMPose;
class TListeChoix;

namespace Ui {
class TFichePoseurChoix;
}

// Choice of an installer among those of the catalogue, listed by name in French order. Enter or
// a double click on a row chooses it and closes the dialog with the OK result; Escape closes it
// without a choice.
class TFichePoseurChoix : public QDialog {
    Q_OBJECT
public:
    // Fills the list from the catalogue.
    explicit TFichePoseurChoix(TDMPose &dm, QWidget *parent = nullptr);
    ~TFichePoseurChoix() override;

    // The installer the line has: his row is the one selected.
    void SetIdPoseur(const QString &valeur);
    // The chosen identifier, after the OK result.
    const QString &GetIdPoseur() const { return idPoseur; }

    void RemplirListe();
    // The choice of the selected row (Enter or a double click); without one, asks for one.
    void lvListeClick();

    std::unique_ptr<Ui::TFichePoseurChoix> ui;
    const TListeChoix &Liste() const { return *liste; }

private:
    TDMPose &m_dm;
    TListeChoix *liste;
    QString idPoseur;
};
