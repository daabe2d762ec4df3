/*
 * Edits one constraint in memory only. The constructor fills the operand list from the Operande
 * table and adds the five operators. FormActivate shows the operand, operator and value the caller
 * set. btnValiderClick checks the input, then puts the choice, with the operand's label, back into
 * the fields for the caller to read.
 */
#include "admin/TFicheContrainte.h"

#include "ui_TFicheContrainte.h"

#include "admin/OutilsFiches.h"
#include "catalogue/TDMPose.h"
#include "catalogue/TObjectCode.h"

TFicheContrainte::TFicheContrainte(TDMPose &dm, QWidget *parent)
    : TFicheEdition(dm, parent)
    , ui(std::make_unique<Ui::TFicheContrainte>())
{
    ui->setupUi(this);
    RemplirCombo(ui->cmbOperande, m_dm.qrySelect,
                 QStringLiteral("SELECT IdOperande, Libelle FROM Operande ORDER BY Libelle ASC"),
                 QStringLiteral("IdOperande"), QStringLiteral("Libelle"));
    // The operators in sorted order.
    ui->cmbOperateur->addItems({QStringLiteral("<"), QStringLiteral("<="), QStringLiteral("="),
                                QStringLiteral(">"), QStringLiteral(">=")});
    // No operator is current until FormActivate picks one.
    ui->cmbOperateur->setCurrentIndex(-1);
    Brancher(ui->btnValider, ui->btnFermer);
}

TFicheContrainte::~TFicheContrainte() = default;

void TFicheContrainte::FormActivate()
{
    // A new constraint gets the first operand, or none when the Operande table is empty.
    if (idOperande.isEmpty())
        ui->cmbOperande->setCurrentIndex(ui->cmbOperande->count() > 0 ? 0 : -1);
    else
        SelectionnerCode(ui->cmbOperande, idOperande);
    // The match is exact and case-sensitive. An operator that is not in the list falls back to the
    // first one, "<".
    const int indexOperateur =
        ui->cmbOperateur->findText(operateur, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    ui->cmbOperateur->setCurrentIndex(indexOperateur >= 0 ? indexOperateur : 0);
    // An empty value shows "0", so a new constraint starts on a number.
    ui->edtValeur->setText(valeur.isEmpty() ? QStringLiteral("0") : valeur);
}

void TFicheContrainte::btnValiderClick()
{
    const int indexOperande = ui->cmbOperande->currentIndex();
    const int indexOperateur = ui->cmbOperateur->currentIndex();
    const QString texte = ui->edtValeur->text();
    // Pricing compares the value with the item's dimensions in millimetres or its leaves: a text
    // it cannot read would offer the category always or never.
    double nombre = 0;
    // The checks are shown in order and stop at the first failure, so a blank value reports the
    // missing value before the number rule. ControleNombre still runs while the list is built, and
    // it sets nombre only when the number is accepted.
    if (!ControlerSaisie(
            {{indexOperande >= 0, QStringLiteral("Veuillez sélectionner une opérande"),
              ui->cmbOperande},
             {indexOperateur >= 0, QStringLiteral("Veuillez sélectionner un opérateur"),
              ui->cmbOperateur},
             {!texte.trimmed().isEmpty(), QStringLiteral("Veuillez renseigner une valeur"),
              ui->edtValeur},
             ControleNombre(ui->edtValeur, TGenreValeur::ValeurContrainte,
                            QStringLiteral("Veuillez corriger la valeur."), nombre)}))
        return;
    idOperande = CodeSelectionne(ui->cmbOperande, indexOperande);
    libelleOperande = ui->cmbOperande->itemText(indexOperande);
    operateur = ui->cmbOperateur->itemText(indexOperateur);
    // The value is kept as TexteValeur formats the parsed number, not as it was typed.
    valeur = TexteValeur(nombre);
    accept();
}
