/*
 * Asks for a percentage and a rounding and keeps both for the caller, who reads Pourcentage and
 * Arrondi afterwards. Valider checks the percentage into pourcentage, turns the chosen entry of
 * the rounding list into arrondi and accepts; a failed check keeps the dialog open.
 */
#include "admin/TFicheModificationPrix.h"

#include "ui_TFicheModificationPrix.h"

TFicheModificationPrix::TFicheModificationPrix(TDMPose &dm, QWidget *parent)
    : TFicheEdition(dm, parent)
    , ui(std::make_unique<Ui::TFicheModificationPrix>())
{
    ui->setupUi(this);
    Brancher(ui->btnValider, ui->btnFermer);
}

TFicheModificationPrix::~TFicheModificationPrix() = default;

void TFicheModificationPrix::SetPortee(const QString &texte)
{
    ui->lblPortee->setText(texte);
}

void TFicheModificationPrix::btnValiderClick()
{
    if (!ControlerSaisie({ControleNombre(ui->edtPourcentage, TGenreValeur::Pourcentage,
                                         QStringLiteral("Veuillez renseigner/corriger le "
                                                        "pourcentage."),
                                         pourcentage)}))
        return;
    // Read now: the lists are emptied as the dialog closes. The entries stand in the order of the
    // rounding's values.
    const int index = ui->cmbArrondi->currentIndex();
    // Entry 2 gives Euro, entry 1 gives DixCentimes, and any other index, including -1 when
    // nothing is chosen, gives Centime.
    arrondi = index == 2 ? TArrondi::Euro : index == 1 ? TArrondi::DixCentimes : TArrondi::Centime;
    accept();
}
