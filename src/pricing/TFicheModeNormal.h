#pragma once

#include "pricing/CommandesDevis.h"
#include "pricing/ControleurDevis.h"

#include <QDialog>
#include <QIcon>
#include <QString>

#include <QVector>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class TDMPose;
class TModeleMenuiseries;
class TModeleTarifs;
class TMenuiserie;
class TMenuiseries;
class TPoseLivraison;
class TQuincailleries;
class TTarif;
struct TMarge;

namespace Ui {
class TFicheModeNormal;
}

// The quote pricing screen, shown modally in CREATION and MAJ modes. It owns the quote while it
// is open: read from the exchange file at its first activation, edited here, and written back
// to the same file by "Valider". Closing it any other way writes nothing.
class TFicheModeNormal : public QDialog {
    Q_OBJECT
public:
    explicit TFicheModeNormal(TDMPose &dm, QWidget *parent = nullptr);
    ~TFicheModeNormal() override;

    void SetFichierConfiguration(const QString &fichier);
    void SetFichierRecuperation(const QString &fichier);
    const QString &FichierConfiguration() const { return fichierConfiguration; }
    const QString &FichierRecuperation() const { return fichierRecuperation; }
    const QString &PrefixeArchive() const { return prefixeArchive; }

    // The quote as the screen holds it.
    TPoseLivraison &PoseDevis() { return *poseDevis; }
    TMenuiseries &Menuiseries() { return *menuiseries; }
    TQuincailleries &QuincailleriesGlobales() { return *quincailleriesGlobales; }
    TMenuiserie *MenuiserieCourante() const { return controleur.MenuiserieCourante(); }
    TTarif *TarifCourant() const { return controleur.TarifCourant(); }
    // The quote with the steps that can be undone.
    TControleurDevis &Controleur() { return controleur; }
    // False when the exchange file could not be read to its end: the screen then never writes.
    bool LectureComplete() const { return lectureComplete; }

    // Whether a row of the item list or of the line list is drawn in red: its line (or one of
    // its item's lines) differs from the catalogue's general tariff. Worked out when lines
    // change (CalculerLignesEnRouge), never while painting.
    bool MenuiserieEnRouge(int ligne) const;
    bool TarifEnRouge(int ligne) const;
    // Works the red rows out again: of every item, or of the current item and its lines.
    void CalculerLignesEnRouge();
    void CalculerLignesEnRougeMenuiserieCourante();

    // The business's minimum margin, read from the module's settings when the screen opens; none
    // when no minimum is set (or the setting cannot be read): then no margin is flagged.
    const std::optional<double> &MargeMini() const { return margeMini; }

    // Whether the quote differs from what the screen showed once opened: what "Valider" would
    // write is compared with what it would have written then.
    bool DevisModifie() const;

    std::unique_ptr<Ui::TFicheModeNormal> ui;

public slots:
    void FormActivate();
    void lvListeChange();
    void btnPrecedentClick();
    void btnSuivantClick();
    void lvCategorieChange();
    void btnModeClick();
    void lvPoseClick();
    void edtLivraisonChange();
    void edtLivraisonCompliqueeChange();
    void edtLivraisonAutorisationChange();
    void edtLivraisonManutentionChange();
    void cbLivraisonClick();
    void cbLivraisonCompliqueeClick();
    void cbLivraisonAutorisationClick();
    void cbLivraisonManutentionClick();
    void btnValiderClick();
    // Item and line commands.
    void lvPoseMenuiserieClick();
    void btnAjouterClick();
    void btnDupliquerClick();
    void btnModifierClick();
    void btnSupprimerClick();
    void btnSupprimerToutClick();
    void btnPoseurClick();
    void edtPoseurClick();
    void cmbTVAChange();
    void cbTvaMenuiserieChange();
    void cbQuincaillerieClick();
    void btnQuincaillerieClick();
    void btnQuincailleriesGlobalesClick();
    void btnActualiserClick();
    void cbPriseDeCoteClick();
    // Undo and redo of the last command ("Annuler", "Rétablir").
    void btnAnnulerClick();
    void btnRetablirClick();
    // The work orders and the summary of the quote, printed or saved as PDF.
    void btnImprimerClick();
    // The close box: after a change, asks before the quote is thrown away.
    void reject() override;

public:
    // Refresh operations, shared with the line commands.
    void MajNavigation();
    // The current item, its line of this position selected (none when out of range).
    void AfficherMenuiserie(int ligneTarif = 0);
    // Everything the screen derives from the quote: the two lists (their rows, red states and
    // marks, the current item and line selected), the item and line panels, the delivery
    // options, the hardware totals, the totals and margins, the undo buttons. portee says which
    // red rows to work out again. While a reading or AfficherTotauxUneFois is under way, shown
    // once at its end.
    void AfficherDevis(TPortee portee);
    void AfficherTarif();
    void AfficherQuincaillerieTarif();
    void AfficherQuincailleriesGlobales();
    void AfficherTotauxMenuiserie();
    void AfficherTotaux();
    // The margins of the lines, the items, the current line and item, flagged below the minimum.
    void AfficherMarges();
    // The red state and the marks of every row of the two lists.
    void MarquerRangees();
    void PreRemplirTarifs();
    // Shows this item and line (-1: the item alone), as the user would select them.
    void AllerA(int menuiserie, int tarif);

protected:
    void showEvent(QShowEvent *evenement) override;
    void keyPressEvent(QKeyEvent *evenement) override;
    bool eventFilter(QObject *objet, QEvent *evenement) override;
    void done(int resultat) override;

private:
    // The screen's keys: Insert, Delete and Ctrl+Delete on the line list, Page Up and Page Down
    // for the previous and next item, Ctrl+Enter for "Valider", Enter or Space on the installer
    // and the installation types. Returns whether the key was the screen's.
    void PreparerClavier();
    bool ToucheEcran(QObject *controle, const QKeyEvent &touche);
    // The current item's red rows, with the general prices already read for its lines.
    void CalculerLignesEnRougeMenuiserieCourante(const TPrixParTarif &generaux);
    void FormClose();
    // Returns the reason of a reading that failed (null when the whole quote was read).
    QString PremiereActivation();
    // The first item and its first line made current, and the quote shown.
    void MontrerPremiereMenuiserie();
    // The current item's description, installation type and VAT.
    void AfficherPanneauMenuiserie();
    // The line list follows the current item's lines, its current line selected.
    void AfficherLignes();
    void MajBoutonMode();
    // "Annuler" and "Rétablir" naming their steps.
    void MajAnnulation();
    void AfficherLectureDevis(bool poseTrouvee, bool cotesTrouve, bool cotes);
    void AfficherPoseDevis();
    void SelectionnerLigne(int ligne);
    int LigneSelectionnee() const;
    // Reads the price typed for a delivery option (0 to 3, in option order) by the rule of
    // installation prices: taken, or refused with the reason and the quote's price shown again
    // in its edit. Returns whether it was taken.
    bool PrixLivraisonChange(int option, const QString &texte);
    // Reads the delivery prices typed and not read yet; false when one is refused.
    bool ValiderPrixLivraisonSaisis();
    // After a reading that failed: every control that changes the quote is disabled.
    void PasserEnLectureSeule();
    // A delivery option (0 to 3, in option order) chosen or left out by its check box.
    void ChoixLivraisonChange(int option);
    QCheckBox *CaseLivraison(int option) const;
    QLineEdit *EditionLivraison(int option) const;
    // The item's VAT type chosen, and its lines' if the user says so.
    void ChangerTvaMenuiserieCourante(int typeTva);
    QString DocumentCourant() const;
    void SelectionnerTarif(int ligne);
    int TarifSelectionne() const;
    bool VerifierMenuiserieCourante();
    // The current item's selected line, or -1 after the message that a line is needed, which
    // ends with pourQuoi ("pour pouvoir le modifier.").
    int TarifSelectionnePour(const QString &pourQuoi);
    // Before a change of installation type: asks whether what the user typed is replaced.
    void DemanderCeQuiEstGarde(TChangementPose &changement);
    // How messages name the current item (its code, its label or its position).
    QString DesignationMenuiserieCourante() const;
    // A margin in its value label, and its warning mark shown only below the minimum; with
    // surLesLignes (an item's or the quote's), its tooltip says which lines it counts.
    void AfficherMarge(QLabel *valeur, QLabel *alerte, const TMarge &marge,
                       bool surLesLignes) const;
    // Runs f with the quote totals shown once, at its end, however many handlers ask for them
    // meanwhile: one error box, and totals that agree with the model once f has changed it.
    void AfficherTotauxUneFois(const std::function<void()> &f);

    TDMPose &m_dm;
    QString dossierXml;
    QString prefixeArchive;
    QString fichierConfiguration;
    QString fichierRecuperation;
    // The quote is the controller's; the screen shows it and runs its commands through it.
    TControleurDevis controleur;
    TPoseLivraison *poseDevis;
    TMenuiseries *menuiseries;
    TQuincailleries *quincailleriesGlobales;
    bool premiereActivation = true;
    bool lectureComplete = false;
    bool lectureSeule = false;
    QIcon imgListe;
    QIcon iconeMargeInsuffisante;
    std::optional<double> margeMini;
    QString documentInitial;
    // The lists' models, over the quote.
    TModeleMenuiseries *modeleMenuiseries = nullptr;
    TModeleTarifs *modeleTarifs = nullptr;
    QVector<bool> rougeMenuiseries;
    QVector<bool> rougeTarifs;
    // What the catalogue says of the lines, for the red rows and the marks.
    TInfosTarifs infosTarifs;
    int totauxDifferes = 0;
    bool totauxDemandes = false;
    // AfficherDevis asked for while showing was put off, and how far.
    bool devisDemande = false;
    TPortee porteeDemandee = TPortee::Tout;
    // While the screen selects the rows of the current item and line: not the user's choice.
    bool enAffichage = false;
};
