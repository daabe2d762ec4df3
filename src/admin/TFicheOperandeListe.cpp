/*
 * Shows the catalogue's operands as label and code, first ordered by label, through the base list;
 * only Fermer is given, so nothing can be added, changed or deleted.
 */
#include "admin/TFicheOperandeListe.h"

#include "ui_TFicheOperandeListe.h"

TFicheOperandeListe::TFicheOperandeListe(TDMPose &dm, QWidget *parent)
    : TFicheListe(dm, parent)
    , ui(std::make_unique<Ui::TFicheOperandeListe>())
{
    ui->setupUi(this);
    // No designation or deletion behaviour, and the four editing buttons are null; the columns are
    // at least 250 and 150 pixels wide.
    Brancher({ui->lvListe, ui->edtRecherche, ui->lblCompte},
             {nullptr, nullptr, nullptr, nullptr, ui->btnFermer},
             {{},
              {},
              /* premiereSelectionnee */ false,
              {{QStringLiteral("Libellé")}, {QStringLiteral("Code")}},
              0,
              {250, 150}});
}

TFicheOperandeListe::~TFicheOperandeListe() = default;

QVector<TLigneListe> TFicheOperandeListe::LireLignes()
{
    return LignesOperandes(m_dm);
}
