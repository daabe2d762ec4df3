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
    const QString texte = ui->edtMargeMini->text();
    if (!ControlerSaisie({{ValeurMargeMini(texte).has_value(),
                           QStringLiteral("La marge mini est mal renseignée.")}}))
        return;
    EcrireTexteMargeMini(texte);
    accept();
}
