#pragma once

#include "admin/TFicheEdition.h"
#include "admin/TarifsTableur.h"

#include <memory>

namespace Ui {
class TFicheApercuTarifs;
}

// What a tariff import or a change of prices will write, before it is written: per pair, each
// price that changes (category, current → new), each tariff added and each removed, with counts.
// The validation button ("Importer" or "Appliquer") accepts; "Annuler", the default, Escape and
// the close box write nothing.
class TFicheApercuTarifs : public TFicheEdition {
    Q_OBJECT
public:
    TFicheApercuTarifs(TDMPose &dm, const TPlanTarifs &plan, const QString &validation,
                       QWidget *parent = nullptr);
    ~TFicheApercuTarifs() override;

    void btnValiderClick() override;

    std::unique_ptr<Ui::TFicheApercuTarifs> ui;
};
