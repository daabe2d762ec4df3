#pragma once

#include <QDialog>
#include <QIcon>
#include <QList>
#include <QString>

#include <memory>

class TDMPose;
class TListeChoix;

namespace Ui {
class TFichePoseChoix;
}

// Choice of an installation type among those of the catalogue, in French order of their labels.
// Enter (the default button "Valider") or a double click on an entry chooses it; Escape closes the
// dialog without a choice.
class TFichePoseChoix : public QDialog {
    Q_OBJECT
public:
    explicit TFichePoseChoix(TDMPose &dm, QWidget *parent = nullptr);
    ~TFichePoseChoix() override;

    // The installation type to preselect; "" preselects the first one.
    void SetIdPose(const QString &valeur) { idPose = valeur; }
    // The icons of the entries (every entry shows the first one); none leaves them without.
    void SetImages(const QList<QIcon> &valeur) { images = valeur; }
    // Called by the caller after the two setters, before showing the dialog.
    void RemplirListe();
    // The chosen identifier, after the OK result.
    const QString &GetIdPose() const { return idPose; }

    void btnValiderClick();

    std::unique_ptr<Ui::TFichePoseChoix> ui;
    const TListeChoix &Liste() const { return *liste; }

private:
    TDMPose &m_dm;
    TListeChoix *liste;
    QString idPose;
    QList<QIcon> images;
};
