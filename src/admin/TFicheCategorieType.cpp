/*
 * Edits one category type. The constructor fills the host-code list with "<Aucun>" (code 00000)
 * and then the reference labels. FormActivate loads the stored type when the dialog first opens,
 * and btnValiderClick writes it through EnregistrerCategorieType. For a duplicate, the loaded
 * label becomes a copy label and the identifier is cleared afterwards, so the write is made with
 * an empty identifier, as for a new type.
 */
#include "admin/TFicheCategorieType.h"

#include "ui_TFicheCategorieType.h"

#include "admin/EditionCatalogue.h"
#include "admin/OutilsFiches.h"
#include "catalogue/TDMPose.h"
#include "catalogue/TObjectCode.h"
#include "platform/Interactions.h"

TFicheCategorieType::TFicheCategorieType(TDMPose &dm, QWidget *parent)
    : TFicheEdition(dm, parent)
    , ui(std::make_unique<Ui::TFicheCategorieType>())
{
    ui->setupUi(this);
    AjouterCode(ui->cmbCategorieType, QStringLiteral("<Aucun>"), QStringLiteral("00000"));
    RemplirCombo(
        ui->cmbCategorieType, m_dm.qrySelect,
        QStringLiteral("SELECT Code, Nom as Libelle FROM KestrovaLibelle ORDER BY Libelle ASC"),
        QStringLiteral("Code"), QStringLiteral("Libelle"));
    // "<Aucun>" until a stored code says otherwise.
    ui->cmbCategorieType->setCurrentIndex(0);
    Brancher(ui->btnValider, ui->btnFermer);
}

TFicheCategorieType::~TFicheCategorieType() = default;

void TFicheCategorieType::FormActivate()
{
    // Nothing is loaded for a new type: the fields stay empty and the list stays on "<Aucun>".
    if (!idCategorieType.isEmpty()) {
        if (const std::optional<TCategorieTypeSaisie> type =
                LireCategorieType(m_dm, idCategorieType)) {
            // LibelleCopie is given the field's maximum length, to match the edit field's limit.
            AfficherEntier(ui->edtLibelle,
                           duplication ? LibelleCopie(type->libelle, ui->edtLibelle->maxLength())
                                       : type->libelle);
            SelectionnerCode(ui->cmbCategorieType, type->kestrovaLibelle);
            // A host code missing from the reference table stays the type's until the user
            // chooses another: shown as unknown, never replaced by "<Aucun>" behind his back.
            if (CodeSelectionne(ui->cmbCategorieType, ui->cmbCategorieType->currentIndex()) !=
                    type->kestrovaLibelle &&
                !type->kestrovaLibelle.isEmpty()) {
                // Example: the stored code X is not in the table, so SelectionnerCode leaves some
                // other entry current. An entry "<Code inconnu : X>" carrying X is then added and
                // selected, and saving without a change writes X back. An empty stored code adds
                // nothing.
                AjouterCode(ui->cmbCategorieType,
                            QStringLiteral("<Code inconnu : ") + type->kestrovaLibelle +
                                QStringLiteral(">"),
                            type->kestrovaLibelle);
                SelectionnerCode(ui->cmbCategorieType, type->kestrovaLibelle);
            }
            AfficherEntier(ui->edtMotsClefs, type->motsClefs);
        }
    }
    // The identifier is cleared only after loading, because the load needs the source's
    // identifier. From then on btnValiderClick works with an empty identifier.
    if (duplication)
        idCategorieType.clear();
}

void TFicheCategorieType::btnValiderClick()
{
    TCategorieTypeSaisie type;
    type.libelle = ui->edtLibelle->text();
    if (!ControlerSaisie(
            {{!type.libelle.isEmpty(), QStringLiteral("Veuillez renseigner le libellé."),
              ui->edtLibelle}}))
        return;
    // Whatever entry is current is stored. This includes the unknown-code entry, which keeps the
    // host code unchanged.
    type.kestrovaLibelle =
        CodeSelectionne(ui->cmbCategorieType, ui->cmbCategorieType->currentIndex());
    type.motsClefs = ui->edtMotsClefs->text();
    // A false result means the stored type is gone. The dialog stays open with what was typed.
    if (!EnregistrerCategorieType(m_dm, idCategorieType, type)) {
        ShowMessage(QStringLiteral(
            "Le type de catégorie n'existe plus : il a été supprimé depuis un autre poste."));
        return;
    }
    accept();
}
