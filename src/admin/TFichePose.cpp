/*
 * Edits one installation type. The constructor fills and sorts the VAT list and ties its changes
 * to the rate label. FormActivate loads the type named by idPose, if any, then settles the VAT
 * selection. Valider checks the fields, writes them through EnregistrerPose and accepts only when
 * that succeeds. idPose must be set before the form is shown, since FormActivate reads it.
 */
#include "admin/TFichePose.h"

#include "ui_TFichePose.h"

#include "admin/EditionCatalogue.h"
#include "admin/OutilsFiches.h"
#include "catalogue/TDMPose.h"
#include "catalogue/TObjectCode.h"
#include "platform/Gestionnaire.h"
#include "platform/Interactions.h"
#include "model/TTva.h"
#include "platform/Nombres.h"

TFichePose::TFichePose(TDMPose &dm, QWidget *parent)
    : TFicheEdition(dm, parent)
    , ui(std::make_unique<Ui::TFichePose>())
{
    ui->setupUi(this);
    // Filled and sorted before the signal is connected, so building the list triggers no rate
    // update.
    m_dm.RemplirComboTva(ui->cmbTVA);
    TrierCombo(ui->cmbTVA);
    connect(ui->cmbTVA, &QComboBox::currentIndexChanged, this,
            Gestionnaire(this, &TFichePose::cmbTVAChange));
    Brancher(ui->btnValider, ui->btnFermer);
}

TFichePose::~TFichePose() = default;

void TFichePose::FormActivate()
{
    // An empty idPose is a new type; a type whose row cannot be read also leaves the fields as the
    // form built them.
    if (!idPose.isEmpty()) {
        if (const std::optional<TPoseSaisie> pose = LirePose(m_dm, idPose)) {
            AfficherEntier(ui->edtLibelle, pose->libelle);
            AfficherEntier(ui->edtCodeExport, pose->codeExport);
            ui->edtLivraison->setText(FormatNombre(pose->livraison));
            ui->edtLivraisonCompliquee->setText(FormatNombre(pose->livraisonCompliquee));
            ui->edtAutorisation->setText(FormatNombre(pose->autorisation));
            ui->edtManutention->setText(FormatNombre(pose->manutention));
            // The list's entries carry the VAT types as text codes, so the number is turned into
            // text to find its entry.
            const QString typeTva = QString::number(pose->typeTva);
            SelectionnerCode(ui->cmbTVA, typeTva);
            // A type the host no longer lists stays the installation type's until the user
            // chooses another: shown as unknown, never replaced behind his back.
            if (ui->cmbTVA->currentIndex() < 0) {
                // E.g. type 7 missing from the host becomes the entry "<TVA inconnue (type 7)>"
                // with code 7, so Valider saves 7 again unless the user picks another.
                AjouterCode(ui->cmbTVA,
                            QStringLiteral("<TVA inconnue (type ") + typeTva + QStringLiteral(")>"),
                            typeTva);
                SelectionnerCode(ui->cmbTVA, typeTva);
            }
            AfficherEntier(ui->edtLivraisonCodeExport, pose->codeExportLivraison);
            AfficherEntier(ui->edtLivraisonCompliqueeCodeExport,
                           pose->codeExportLivraisonCompliquee);
            AfficherEntier(ui->edtAutorisationCodeExport, pose->codeExportAutorisation);
            AfficherEntier(ui->edtManutentionCodeExport, pose->codeExportManutention);
        }
    }
    // A new installation type proposes the type 1, or the first rate when the host has no type 1.
    if (ui->cmbTVA->currentIndex() < 0)
        SelectionnerCode(ui->cmbTVA, QStringLiteral("1"));
    // Only when type 1 is not listed either; an empty list stays at -1, which Valider refuses.
    if (ui->cmbTVA->currentIndex() < 0 && ui->cmbTVA->count() > 0)
        ui->cmbTVA->setCurrentIndex(0);
    // Called directly so the rate label matches the selection even when no index change was
    // signalled.
    cmbTVAChange();
}

void TFichePose::cmbTVAChange()
{
    const int index = ui->cmbTVA->currentIndex();
    // Nothing selected: the label is cleared rather than left on a former rate.
    if (index < 0) {
        ui->lblTvaTaux->clear();
        return;
    }
    // The entry's code is the VAT type; a type the catalogue does not find shows "taux inconnu"
    // instead of a rate.
    const std::unique_ptr<TTva> tva =
        m_dm.TrouverTva(StrToInt(CodeSelectionne(ui->cmbTVA, index)));
    ui->lblTvaTaux->setText(tva ? FormatMontant(tva->valeur()) + QStringLiteral(" %")
                                : QStringLiteral("taux inconnu"));
}

void TFichePose::btnValiderClick()
{
    TPoseSaisie pose;
    pose.libelle = ui->edtLibelle->text();
    const int indexTva = ui->cmbTVA->currentIndex();
    // The label must not be empty, each price is parsed into its field of pose by ControleNombre,
    // and an empty VAT list means the host defines no rate at all.
    if (!ControlerSaisie(
            {{!pose.libelle.isEmpty(), QStringLiteral("Veuillez renseigner le libellé."),
              ui->edtLibelle},
             ControleNombre(ui->edtLivraison, TGenreValeur::PrixPose,
                            QStringLiteral("Veuillez renseigner/corriger la livraison."),
                            pose.livraison),
             ControleNombre(ui->edtLivraisonCompliquee, TGenreValeur::PrixPose,
                            QStringLiteral("Veuillez renseigner/corriger la livraison compliquée."),
                            pose.livraisonCompliquee),
             ControleNombre(ui->edtAutorisation, TGenreValeur::PrixPose,
                            QStringLiteral("Veuillez renseigner/corriger l'autorisation."),
                            pose.autorisation),
             ControleNombre(ui->edtManutention, TGenreValeur::PrixPose,
                            QStringLiteral("Veuillez renseigner/corriger la manutention."),
                            pose.manutention),
             {indexTva >= 0,
              QStringLiteral("Aucun taux de TVA n'est défini dans la configuration : "
                             "la pose ne peut pas être enregistrée."),
              ui->cmbTVA}}))
        return;
    // indexTva was checked above to be at least 0, so an entry exists here.
    pose.typeTva = StrToInt(CodeSelectionne(ui->cmbTVA, indexTva));
    pose.codeExport = ui->edtCodeExport->text();
    pose.codeExportLivraison = ui->edtLivraisonCodeExport->text();
    pose.codeExportLivraisonCompliquee = ui->edtLivraisonCompliqueeCodeExport->text();
    pose.codeExportAutorisation = ui->edtAutorisationCodeExport->text();
    pose.codeExportManutention = ui->edtManutentionCodeExport->text();
    // A false result is reported as the type deleted from another workstation; the dialog stays
    // open with what was typed.
    if (!EnregistrerPose(m_dm, idPose, pose)) {
        ShowMessage(
            QStringLiteral("La pose n'existe plus : elle a été supprimée depuis un autre poste."));
        return;
    }
    accept();
}
