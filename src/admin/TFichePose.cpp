#include "admin/TFichePose.h"

#include "ui_TFichePose.h"

#include "admin/EditionCatalogue.h"
#include "admin/OutilsFiches.h"
#include "catalogue/TDMPose.h"
#include "catalogue/TObjectCode.h"
#include "platform/Gestionnaire.h"
#include "platform/Interactions.h"
#include "platform/Nombres.h"

TFichePose::TFichePose(TDMPose &dm, QWidget *parent)
    : TFicheEdition(dm, parent)
    , ui(std::make_unique<Ui::TFichePose>())
{
    ui->setupUi(this);
    m_dm.RemplirComboTva(ui->cmbTVA);
    TrierCombo(ui->cmbTVA);
    connect(ui->cmbTVA, &QComboBox::currentIndexChanged, this,
            Gestionnaire(this, &TFichePose::cmbTVAChange));
    Brancher(ui->btnValider, ui->btnFermer);
}

TFichePose::~TFichePose() = default;

void TFichePose::FormActivate()
{
    if (!idPose.isEmpty()) {
        if (const std::optional<TPoseSaisie> pose = LirePose(m_dm, idPose)) {
            AfficherEntier(ui->edtLibelle, pose->libelle);
            AfficherEntier(ui->edtCodeExport, pose->codeExport);
            ui->edtLivraison->setText(FormatNombre(pose->livraison));
            ui->edtLivraisonCompliquee->setText(FormatNombre(pose->livraisonCompliquee));
            ui->edtAutorisation->setText(FormatNombre(pose->autorisation));
            ui->edtManutention->setText(FormatNombre(pose->manutention));
            SelectionnerCode(ui->cmbTVA, QString::number(pose->typeTva));
            AfficherEntier(ui->edtLivraisonCodeExport, pose->codeExportLivraison);
            AfficherEntier(ui->edtLivraisonCompliqueeCodeExport,
                           pose->codeExportLivraisonCompliquee);
            AfficherEntier(ui->edtAutorisationCodeExport, pose->codeExportAutorisation);
            AfficherEntier(ui->edtManutentionCodeExport, pose->codeExportManutention);
        }
    }
    // A new installation type, or one whose VAT type the host no longer lists, proposes the
    // type 1, or the first rate when the host has no type 1.
    if (ui->cmbTVA->currentIndex() < 0)
        SelectionnerCode(ui->cmbTVA, QStringLiteral("1"));
    if (ui->cmbTVA->currentIndex() < 0 && ui->cmbTVA->count() > 0)
        ui->cmbTVA->setCurrentIndex(0);
    cmbTVAChange();
}

void TFichePose::cmbTVAChange()
{
    const int index = ui->cmbTVA->currentIndex();
    ui->lblTvaTaux->setText(
        index < 0 ? QString()
                  : FormatMontant(m_dm.ValeurTva(StrToInt(CodeSelectionne(ui->cmbTVA, index)))) +
                        QStringLiteral(" %"));
}

void TFichePose::btnValiderClick()
{
    // A price that is not a number counts as -1, so it is refused like a negative one.
    TPoseSaisie pose;
    pose.libelle = ui->edtLibelle->text();
    pose.livraison = StrToFloatDef(ui->edtLivraison->text(), -1);
    pose.livraisonCompliquee = StrToFloatDef(ui->edtLivraisonCompliquee->text(), -1);
    pose.autorisation = StrToFloatDef(ui->edtAutorisation->text(), -1);
    pose.manutention = StrToFloatDef(ui->edtManutention->text(), -1);
    const int indexTva = ui->cmbTVA->currentIndex();
    if (!ControlerSaisie(
            {{!pose.libelle.isEmpty(), QStringLiteral("Veuillez renseigner le libellé.")},
             {pose.livraison >= 0, QStringLiteral("Veuillez renseigner/corriger la livraison."),
              ui->edtLivraison},
             {pose.livraisonCompliquee >= 0,
              QStringLiteral("Veuillez renseigner/corriger la livraison compliquée."),
              ui->edtLivraisonCompliquee},
             {pose.autorisation >= 0,
              QStringLiteral("Veuillez renseigner/corriger l'autorisation."), ui->edtAutorisation},
             {pose.manutention >= 0, QStringLiteral("Veuillez renseigner/corriger la manutention."),
              ui->edtManutention},
             {indexTva >= 0,
              QStringLiteral("Aucun taux de TVA n'est défini dans la configuration : "
                             "la pose ne peut pas être enregistrée."),
              ui->cmbTVA}}))
        return;
    pose.typeTva = StrToInt(CodeSelectionne(ui->cmbTVA, indexTva));
    pose.codeExport = ui->edtCodeExport->text();
    pose.codeExportLivraison = ui->edtLivraisonCodeExport->text();
    pose.codeExportLivraisonCompliquee = ui->edtLivraisonCompliqueeCodeExport->text();
    pose.codeExportAutorisation = ui->edtAutorisationCodeExport->text();
    pose.codeExportManutention = ui->edtManutentionCodeExport->text();
    if (!EnregistrerPose(m_dm, idPose, pose)) {
        ShowMessage(
            QStringLiteral("La pose n'existe plus : elle a été supprimée depuis un autre poste."));
        return;
    }
    accept();
}
