#include "admin/TFicheParamMarge.h"

#include "ui_TFicheParamMarge.h"

#include "platform/ParametresModule.h"

TFicheParamMarge::TFicheParamMarge(TDMPose &dm, QWidget *parent)
    : TFicheEdition(dm, parent)
    , ui(std::make_unique<Ui::TFicheParamMarge>())
{
    ui->setupUi(this);
    ui->edtMargeMini->setText(LireTexteMargeMini());
    Brancher(ui->btnValider, ui->btnFermer);
}

TFicheParamMarge::~TFicheParamMarge() = default;

void TFicheParamMarge::btnValiderClick()
{
    double marge = 0;
    if (!ControlerSaisie({ControleNombre(ui->edtMargeMini, TGenreValeur::MargeMini,
                                         QStringLiteral("La marge mini est mal renseignée."),
                                         marge)}))
        return;
    // Written in the user's own form, which pricing reads back, even when typed with the
    // keypad's point.
    EcrireTexteMargeMini(TexteValeur(marge));
    accept();
}
