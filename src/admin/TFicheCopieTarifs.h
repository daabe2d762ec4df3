#pragma once

#include "admin/TFicheEdition.h"

#include <QString>

#include <memory>

namespace Ui {
class TFicheCopieTarifs;
}

// Replaces every stored price of a target pair (installation type, installer) by a copy of the
// source pair's, after a question. The source is the pair the tariff grid shows, possibly the
// general sale tariff; the target is always an installer's. The dialog stays open after a copy,
// so one source can be copied to several targets in turn.
class TFicheCopieTarifs : public TFicheEdition {
    Q_OBJECT
public:
    // The source pair: its installer ("0" for the general sale tariff) and installation type.
    explicit TFicheCopieTarifs(TDMPose &dm, QWidget *parent = nullptr,
                               const QString &idPoseurSource = QStringLiteral("0"),
                               const QString &idPoseSource = QString());
    ~TFicheCopieTarifs() override;

    void btnValiderClick() override;

    std::unique_ptr<Ui::TFicheCopieTarifs> ui;

private:
    QString idPoseurSource;
    QString idPoseSource;
};
