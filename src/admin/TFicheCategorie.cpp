/*
 * Edits one category: its type, its label and its constraints. Each constraint is a row of
 * lvContraintes holding an operand, an operator and a value. The identifier and the duplication
 * flag are set before FormActivate loads the stored category. Loaded rows carry their stored
 * constraint identifier as an attached code; rows added here carry none. Deleting a coded row
 * queues its identifier in contraintesSupprimees. btnValiderClick checks the type, collects every
 * row and hands both lists to EnregistrerCategorie. That call returns the category's identifier,
 * or nothing when the category is gone.
 */
#include "admin/TFicheCategorie.h"

#include "ui_TFicheCategorie.h"

#include "admin/EditionCatalogue.h"
#include "admin/ListesCatalogue.h"
#include "admin/OutilsFiches.h"
#include "admin/TFicheContrainte.h"
#include "catalogue/TDMPose.h"
#include "catalogue/TObjectCode.h"
#include "platform/Gestionnaire.h"
#include "platform/Interactions.h"
#include "platform/Vues.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace {
// The column order is the order of the texts given to CreerLigne and of the widths below; every
// text call depends on it.
enum Colonne { ColonneOperande, ColonneIdOperande, ColonneOperateur, ColonneValeur };

// The code of the "no type" entry; a stored category with an empty type is shown on it.
const QString sansType = QStringLiteral("-1");

const TDesignation contrainte = TDesignation::Feminin(QStringLiteral("contrainte"));

} // namespace

TFicheCategorie::TFicheCategorie(TDMPose &dm, QWidget *parent)
    : TFicheEdition(dm, parent)
    , ui(std::make_unique<Ui::TFicheCategorie>())
{
    ui->setupUi(this);
    // The operand identifier travels in a column the user does not see.
    ui->lvContraintes->header()->setMinimumSectionSize(1);
    // A width of 1, allowed by the lowered minimum, hides ColonneIdOperande while its text stays
    // readable to the code.
    const int largeurs[] = {250, 1, 80, 100};
    for (int colonne = 0; colonne < int(std::size(largeurs)); ++colonne)
        ui->lvContraintes->setColumnWidth(colonne, largeurs[colonne]);
    ui->lvContraintes->header()->setSectionsMovable(false);
    GarderSelectionVisible(ui->lvContraintes);

    AjouterCode(ui->cmbCategorieType, QStringLiteral("<Aucun type de catégorie>"), sansType);
    RemplirCombo(
        ui->cmbCategorieType, m_dm.qrySelect,
        QStringLiteral("SELECT IdCategorieType, Libelle FROM CategorieType ORDER BY Libelle ASC"),
        QStringLiteral("IdCategorieType"), QStringLiteral("Libelle"));
    // No entry is chosen until FormActivate selects the stored type, or "no type" for a new
    // category.
    ui->cmbCategorieType->setCurrentIndex(-1);

    // The signals are connected after the combo is filled, so filling it does not refresh the
    // label early.
    connect(ui->cmbCategorieType, &QComboBox::currentIndexChanged, this,
            Gestionnaire(this, &TFicheCategorie::AfficherCategorieAffichee));
    connect(ui->edtCategorieLibelle, &QLineEdit::textChanged, this,
            Gestionnaire(this, &TFicheCategorie::AfficherCategorieAffichee));
    connect(ui->btnContraintesAjouter, &QPushButton::clicked, this,
            Gestionnaire(this, &TFicheCategorie::btnContraintesAjouterClick));
    connect(ui->btnModifier, &QPushButton::clicked, this,
            Gestionnaire(this, &TFicheCategorie::btnModifierClick));
    connect(ui->btnContraintesSupprimer, &QPushButton::clicked, this,
            Gestionnaire(this, &TFicheCategorie::btnContraintesSupprimerClick));
    Brancher(ui->btnValider, ui->btnFermer);
    // The filter gives the list keys for the constraint commands: Enter modifies, Insert adds,
    // Delete removes.
    ui->lvContraintes->installEventFilter(this);
    connect(ui->lvContraintes, &QTreeWidget::itemDoubleClicked, this,
            Gestionnaire(this, &TFicheCategorie::btnModifierClick));
}

bool TFicheCategorie::eventFilter(QObject *objet, QEvent *evenement)
{
    if (objet == ui->lvContraintes && evenement->type() == QEvent::KeyPress) {
        const auto *touche = static_cast<QKeyEvent *>(evenement);
        void (TFicheCategorie::*commande)() = nullptr;
        if (touche->key() == Qt::Key_Return || touche->key() == Qt::Key_Enter)
            commande = &TFicheCategorie::btnModifierClick;
        else if (touche->key() == Qt::Key_Insert && touche->modifiers() == Qt::NoModifier)
            commande = &TFicheCategorie::btnContraintesAjouterClick;
        else if (touche->matches(QKeySequence::Delete))
            commande = &TFicheCategorie::btnContraintesSupprimerClick;
        if (commande) {
            // Returning true keeps the tree from also handling the key.
            ExecuterGestionnaire([this, commande] { (this->*commande)(); });
            return true;
        }
    }
    return TFicheEdition::eventFilter(objet, evenement);
}

TFicheCategorie::~TFicheCategorie() = default;

void TFicheCategorie::FormActivate()
{
    // An empty identifier means a new category, which starts with no type and no constraints.
    if (!idCategorie.isEmpty()) {
        const TCategorieLue categorie = LireCategorie(m_dm, idCategorie);
        if (categorie.trouvee) {
            const QString type =
                categorie.idCategorieType.isEmpty() ? sansType : categorie.idCategorieType;
            SelectionnerCode(ui->cmbCategorieType, type);
            // A type that is gone is shown as such, for the user to choose another.
            if (ui->cmbCategorieType->currentIndex() < 0) {
                // Remembered so that the label and the validation treat this entry as no type.
                typeInconnu = type;
                AjouterCode(ui->cmbCategorieType,
                            QStringLiteral("<Type inconnu (") + type + QStringLiteral(")>"), type);
                SelectionnerCode(ui->cmbCategorieType, type);
            }
            QLineEdit *edition = ui->edtCategorieLibelle;
            // A copy gets its label through LibelleCopie, kept within the field's maximum length.
            AfficherEntier(edition, duplication
                                        ? LibelleCopie(categorie.libelle, edition->maxLength())
                                        : categorie.libelle);
        }
        for (const TContrainteSaisie &stockee : categorie.contraintes) {
            QTreeWidgetItem *ligne =
                CreerLigne(ui->lvContraintes, {stockee.libelleOperande, stockee.idOperande,
                                               stockee.operateur, stockee.valeur});
            // The copy's constraints are new rows.
            if (!duplication)
                AttacherCode(ligne, stockee.idCategorieContrainte);
            ui->lvContraintes->addTopLevelItem(ligne);
        }
        TrierListe(ui->lvContraintes);
    } else {
        SelectionnerCode(ui->cmbCategorieType, sansType);
    }
    AfficherCategorieAffichee();
    // Clearing the identifier after loading makes the save insert a new category; its uncoded rows
    // are inserted with it.
    if (duplication)
        idCategorie.clear();
}

void TFicheCategorie::AfficherCategorieAffichee()
{
    const int index = ui->cmbCategorieType->currentIndex();
    const QString code = CodeSelectionne(ui->cmbCategorieType, index);
    // A real type, such as code "3" labelled "Fenêtre", shows in the displayed label; "no type"
    // and an unknown type show only the label.
    const bool type = index >= 0 && code != sansType && code != typeInconnu;
    ui->lblCategorieAffichee->setText(LibelleCategorieAffiche(
        type ? ui->cmbCategorieType->itemText(index) : QString(), ui->edtCategorieLibelle->text()));
}

// On cancel the row is left as it was and false is returned; on accept all four columns are
// rewritten from the dialog.
bool TFicheCategorie::EditerContrainte(QTreeWidgetItem &ligne)
{
    TFicheContrainte dialogue(m_dm, this);
    dialogue.SetIdOperande(ligne.text(ColonneIdOperande));
    dialogue.SetOperateur(ligne.text(ColonneOperateur));
    dialogue.SetValeur(ligne.text(ColonneValeur));
    if (ExecuterModal(dialogue) != QDialog::Accepted)
        return false;
    ligne.setText(ColonneOperande, dialogue.GetLibelleOperande());
    ligne.setText(ColonneIdOperande, dialogue.GetIdOperande());
    ligne.setText(ColonneOperateur, dialogue.GetOperateur());
    ligne.setText(ColonneValeur, dialogue.GetValeur());
    return true;
}

void TFicheCategorie::btnContraintesAjouterClick()
{
    // The unique_ptr owns the new empty row, with its four columns, until the dialog is accepted.
    // A cancel destroys the row before it ever reaches the list.
    std::unique_ptr<QTreeWidgetItem> ligne(
        CreerLigne(ui->lvContraintes, QStringList(ColonneValeur + 1)));
    if (!EditerContrainte(*ligne))
        return;
    ui->lvContraintes->addTopLevelItem(ligne.release());
    TrierListe(ui->lvContraintes);
}

void TFicheCategorie::btnModifierClick()
{
    QTreeWidgetItem *ligne =
        LigneSelectionnee(ui->lvContraintes, contrainte, QStringLiteral("modification"));
    // Sorted again because the operand label or the operator may have changed.
    if (ligne && EditerContrainte(*ligne))
        TrierListe(ui->lvContraintes);
}

void TFicheCategorie::btnContraintesSupprimerClick()
{
    QTreeWidgetItem *ligne =
        LigneSelectionnee(ui->lvContraintes, contrainte, QStringLiteral("suppression"));
    if (!ligne || !ConfirmerSuppression(contrainte, ligne))
        return;
    // Only a row loaded from storage carries a code; its identifier is kept for deletion at save.
    // A new row simply disappears.
    if (const TObjectCode *stockee = ObjetDe(ligne))
        contraintesSupprimees.append(stockee->Code);
    // Destroying the item also removes it from the tree.
    delete ligne;
}

void TFicheCategorie::btnValiderClick()
{
    const QString type =
        CodeSelectionne(ui->cmbCategorieType, ui->cmbCategorieType->currentIndex());
    const QString libelle = ui->edtCategorieLibelle->text();
    // A category without type is never offered in a quote nor priced in the tariff grid.
    if (!ControlerSaisie(
            {{!libelle.isEmpty() || (!type.isEmpty() && type != sansType),
              QStringLiteral("Veuillez choisir un type de catégorie ou renseigner le libellé."),
              ui->cmbCategorieType},
             {!type.isEmpty() && type != sansType && type != typeInconnu,
              type == typeInconnu && !type.isEmpty()
                  ? QStringLiteral("Le type de cette catégorie n'existe plus : veuillez choisir "
                                   "un type de catégorie.")
                  : QStringLiteral("Veuillez choisir un type de catégorie : une catégorie sans "
                                   "type n'est jamais proposée dans les devis."),
              ui->cmbCategorieType}}))
        return;

    QVector<TContrainteSaisie> contraintes;
    for (int i = 0; i < ui->lvContraintes->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *ligne = ui->lvContraintes->topLevelItem(i);
        // Each row's attached code, if any, goes with its columns, so the save can tell stored
        // constraints from new ones.
        contraintes.append({CodeDe(ObjetDe(ligne)), ligne->text(ColonneIdOperande),
                            ligne->text(ColonneOperande), ligne->text(ColonneOperateur),
                            ligne->text(ColonneValeur)});
    }
    const std::optional<QString> enregistree =
        EnregistrerCategorie(m_dm, idCategorie, libelle, type, contraintes, contraintesSupprimees);
    if (!enregistree) {
        ShowMessage(QStringLiteral(
            "La catégorie n'existe plus : elle a été supprimée depuis un autre poste."));
        return;
    }
    // The returned identifier is kept and the deletions cleared, so a later save neither inserts
    // again nor deletes again.
    idCategorie = *enregistree;
    contraintesSupprimees.clear();
    accept();
}
