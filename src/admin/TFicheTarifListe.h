#pragma once

#include "admin/ExportCsv.h"
#include "admin/TarifsCatalogue.h"
#include "admin/TarifsTableur.h"
#include "platform/Interactions.h"
#include "platform/ModeleListe.h"

#include <QDialog>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>

class TDMPose;

namespace Ui {
class TFicheTarifListe;
}

// The tariff grid: every category with its price for one pair, an installation type and either
// the general sale tariff or one installer. Only the prices can be typed. "Sauvegarder" writes the
// prices changed since the grid was loaded. Before another pair is shown, the window closes, or
// "Exporter" and "Copie des tarifs" act on the stored prices, changed prices are the user's
// choice: "Enregistrer les modifications des tarifs ?" Oui saves them, Non drops them, Annuler
// stays. A price that breaks the price rule, or a failed save, keeps the window (and the pair) as
// they are; the user can still leave by dropping his changes. A price another workstation changed
// meanwhile is never overwritten, nor dropped, without asking.
class TFicheTarifListe : public QDialog {
    Q_OBJECT
public:
    explicit TFicheTarifListe(TDMPose &dm, QWidget *parent = nullptr);
    ~TFicheTarifListe() override;

    void ChargerPoses();
    void ChargerPoseurs();
    // Rebuilds the grid from the catalogue for the selected pair.
    void ChargerGrille();
    // Writes the prices changed in the grid for the pair it shows, asking about each one that
    // another workstation changed meanwhile; false, with a message and the bad price selected,
    // when a price breaks the price rule (nothing is written then).
    bool SauvegarderGrille();
    // Whether a price was changed since the grid was loaded.
    bool GrilleModifiee();

    void cmbPoseChange();
    void cmbPoseurChange();
    // Only the price column can be selected, so it is the only one typed in.
    bool sgListeSelectCell(int colonne) const;
    void btnValiderClick();
    void btnExporterClick();
    void btnCopieTarifClick();
    void btnExporterToutClick();
    void btnImporterClick();
    // A percentage on the pair shown, or on every pair.
    void btnModifierPrixClick();
    void btnModifierTousPrixClick();
    void btnFermerClick();
    // Asks about changed prices, then empties the grid and the combo boxes; false, with nothing
    // emptied, when the user stays or the grid cannot be saved, and the window then stays open.
    bool FormClose();

    const QString &IdPose() const { return idPose; }
    const QString &IdPoseur() const { return idPoseur; }

    std::unique_ptr<Ui::TFicheTarifListe> ui;

    // The grid as the user sees it, through the search and the sort.
    const TModeleListe &Modele() const { return *m_modele; }

protected:
    void done(int resultat) override;
    bool eventFilter(QObject *objet, QEvent *evenement) override;

private:
    // The grid's exports: what it shows saved first (or dropped), the file chosen, written by
    // ecrire with the bar moving, the tick shown once written.
    void Exporter(const ChoixFichier &choix,
                  const std::function<QString(const QString &, const TProgression &)> &ecrire);
    // The price being typed goes into its cell.
    void ValiderSaisie();
    // With changed prices, asks whether to save them: true to go on (saved, or dropped by the
    // user's Non), false to stay (Annuler, or a save that failed).
    bool EnregistrerSiModifiee();
    QVector<TPrixSaisi> PrixSaisis();
    // Shows the plan and writes it when the user agrees; when another workstation changed a price
    // meanwhile, refaire makes the plan again and it is shown again. rien is said when the plan
    // changes nothing.
    void ProposerPlan(TPlanTarifs plan, const std::function<TPlanTarifs()> &refaire,
                      const QString &validation, const QString &rien);
    void ModifierPrix(bool tousLesCouples);
    // Saves the pair shown, then shows the one chosen in the combo box; when the save fails the
    // combo box goes back to the pair shown.
    void ChangerCouple(bool pose);

    TDMPose &m_dm;
    // The selected pair, the one the grid shows.
    QString idPose;
    QString libellePose;
    QString idPoseur;
    QString nomPoseur;
    // The categories with their prices, searched and sorted by the view.
    TModeleListe *m_modele = nullptr;
    TFiltreListe *m_filtre = nullptr;
    // Each row's price as the last load showed it, as text and as stored (by the model's rows): a
    // price left as it was is not written again, and one changed elsewhere meanwhile is noticed.
    QVector<QString> prixCharges;
    QVector<std::optional<double>> valeursChargees;
    // The model's row of the current cell, -1 for none.
    int RangeeCourante() const;
    void AllerA(int rangee);
};
