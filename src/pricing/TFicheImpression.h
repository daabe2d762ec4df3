#pragma once

#include "pricing/DocumentsDevis.h"

#include <QDialog>
#include <QString>
#include <QVector>

#include <memory>
#include <optional>

class TDMPose;
class TMenuiseries;
class TPoseLivraison;
class TQuincailleries;

namespace Ui {
class TFicheImpression;
}

// "Imprimer" of the pricing screen: the work order of one installer or of every installer of
// the quote (a document each, or one document with a page break between them), or the
// estimator's summary, to a PDF file or to a printer. Works on the quote it is given, never on
// the screen's controls.
class TFicheImpression : public QDialog {
    Q_OBJECT
public:
    // dossier: where the PDF files are proposed first (the exchange file's folder); margeMini:
    // the minimum margin the screen flags margins against.
    TFicheImpression(TDMPose &dm, const TPoseLivraison &poseDevis, const TMenuiseries &menuiseries,
                     const TQuincailleries &quincailleriesGlobales,
                     const std::optional<double> &margeMini, const QString &dossier,
                     QWidget *parent = nullptr);
    ~TFicheImpression() override;

    // The documents chosen, one entry a file or a print job.
    QVector<QVector<TDocumentDevis>> DocumentsChoisis() const;

    void btnImprimerClick();
    void MajCommandes();

    std::unique_ptr<Ui::TFicheImpression> ui;

private:
    // Each entry to a PDF file the user names; false when he cancels one.
    bool EnregistrerEnPdf(const QVector<QVector<TDocumentDevis>> &travaux);
    bool Imprimer(const QVector<QVector<TDocumentDevis>> &travaux);

    TDMPose &m_dm;
    TDevisImprime m_devis;
    std::optional<double> m_margeMini;
    QString m_dossier;
    QVector<TPoseurDevis> m_poseurs;
    QStringList m_sansPoseur;
};
