#pragma once

#include "admin/TFicheListe.h"

#include <memory>

namespace Ui {
class TFichePoseurListe;
}

// The installers imported from the host configuration, by name, none selected. They are only
// deleted here, with their tariffs; the question says when the host still lists one, since the
// next start imports him again.
class TFichePoseurListe : public TFicheListe {
    Q_OBJECT
public:
    explicit TFichePoseurListe(TDMPose &dm, QWidget *parent = nullptr);
    ~TFichePoseurListe() override;

    // The host's configuration, whose installers come back at every start.
    void SetFichierConfiguration(const QString &fichier) { fichierConfiguration = fichier; }

    std::unique_ptr<Ui::TFichePoseurListe> ui;

protected:
    QVector<TLigneListe> LireLignes() override;
    QString ComplementSuppression(const TLigneListe &ligne) const override;

private:
    QString fichierConfiguration;
};
