#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class TDMPose;

namespace Ui {
class TFicheAdministration;
}

// The administration hub: a menu of the catalogue screens, shown modally by the launch in
// ADMIN mode; the run ends when it closes. Each button opens its screen modally. It is a working
// window: no key closes it, only its close box.
class TFicheAdministration : public QDialog {
    Q_OBJECT
public:
    explicit TFicheAdministration(TDMPose &dm, QWidget *parent = nullptr);
    ~TFicheAdministration() override;

    void btnPoseClick();
    void btnPoseurClick();
    void btnCategorieTypeClick();
    void btnCategorieClick();
    void btnOperandeClick();
    void btnTarifClick();
    void btnQuincaillerieClick();
    void btnCoefficientClick();

    // The host's configuration the module was started with.
    void SetFichierConfiguration(const QString &fichier) { fichierConfiguration = fichier; }

    std::unique_ptr<Ui::TFicheAdministration> ui;

protected:
    void keyPressEvent(QKeyEvent *evenement) override;

private:
    template <typename Fiche> void Ouvrir();

    TDMPose &m_dm;
    QString fichierConfiguration;
};
