#pragma once

#include <QDialog>
#include <QString>
#include <QVector>

#include <memory>

class TDMPose;

namespace Ui {
class TFicheTarifListe;
}

// The tariff grid: every category with its price for one pair, an installation type and either
// the general sale tariff or one installer. Only the prices can be typed. The grid is saved on
// "Sauvegarder", before another pair is shown and when the window closes; a price that is not a
// number stops the save before anything is written and keeps the window (and the pair) as they
// are. "Exporter" writes the pair's stored prices to a CSV file; "Copie des tarifs" copies a
// pair's stored prices to another pair.
class TFicheTarifListe : public QDialog {
    Q_OBJECT
public:
    explicit TFicheTarifListe(TDMPose &dm, QWidget *parent = nullptr);
    ~TFicheTarifListe() override;

    void ChargerPoses();
    void ChargerPoseurs();
    // Rebuilds the grid from the catalogue for the selected pair.
    void ChargerGrille();
    // Writes the grid for the pair it shows; false, with a message and the bad price selected,
    // when a price is not a number (nothing is written then).
    bool SauvegarderGrille();

    void cmbPoseChange();
    void cmbPoseurChange();
    // Only the price column can be selected, so it is the only one typed in.
    bool sgListeSelectCell(int colonne) const;
    void btnValiderClick();
    void btnExporterClick();
    void btnCopieTarifClick();
    void btnFermerClick();
    // Saves the grid, then empties the grid and the combo boxes; false, with nothing emptied,
    // when the grid cannot be saved, and the window then stays open.
    bool FormClose();

    const QString &IdPose() const { return idPose; }
    const QString &IdPoseur() const { return idPoseur; }

    std::unique_ptr<Ui::TFicheTarifListe> ui;

protected:
    void done(int resultat) override;

private:
    // The price being typed goes into its cell.
    void ValiderSaisie();
    // Saves the pair shown, then shows the one chosen in the combo box; when the save fails the
    // combo box goes back to the pair shown.
    void ChangerCouple(bool pose);

    TDMPose &m_dm;
    // The selected pair, the one the grid shows.
    QString idPose;
    QString libellePose;
    QString idPoseur;
    QString nomPoseur;
    // Each row's price as the last load showed it: a price left as it was is not written again.
    QVector<QString> prixCharges;
};
