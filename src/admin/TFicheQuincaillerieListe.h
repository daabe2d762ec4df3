#pragma once

#include "admin/QuincaillerieCatalogue.h"
#include "admin/TFicheListe.h"

#include <memory>

class QProgressBar;

namespace Ui {
class TFicheQuincaillerieListe;
}

// The hardware articles, ordered by export code, with their count in the caption; the first one
// selected. An article is added, duplicated or changed in TFicheQuincaillerie and deleted alone.
// "Exporter" writes every article to a CSV file; "Importer" replaces them all by those of a CSV
// file, once the whole file is read without fault and the user has agreed.
class TFicheQuincaillerieListe : public TFicheListe {
    Q_OBJECT
public:
    explicit TFicheQuincaillerieListe(TDMPose &dm, QWidget *parent = nullptr);
    ~TFicheQuincaillerieListe() override;

    void btnExporterClick();
    void btnImporterClick();

    std::unique_ptr<Ui::TFicheQuincaillerieListe> ui;

protected:
    // The rows, and the caption that counts them.
    QVector<TLigneListe> LireLignes() override;
    int OuvrirEditeur(const QString &identifiant, bool duplication) override;
    // The article by its label and its export code.
    QString LibelleSuppression(const TLigneListe &ligne) const override;
    // The count in the caption: "Liste de la quincaillerie : 3 sur 120 enregistrements" while a
    // search is typed.
    void AfficherCompte(int montrees, int total) override;

private:
    // Moves the bar with the records; the window is repainted now and then, user input waiting
    // until the work is done.
    static TProgression Progression(QProgressBar *barre);
};
