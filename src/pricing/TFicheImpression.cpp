/*
 * Lets the user print the quote: the work orders of one or several installers, or the summary,
 * either to PDF files or to a printer. The constructor lists the quote's installers in cmbPoseur.
 * Each entry holds its index in m_poseurs, or TousLesPoseurs for the combined entry. The
 * work-order choice is disabled when no line has an installer. DocumentsChoisis turns the radio
 * buttons and combo into a list of jobs, each job a list of documents. btnImprimerClick hands
 * those jobs to EnregistrerEnPdf or Imprimer, and accepts the dialog only when they all went
 * through. MajCommandes keeps the controls consistent and runs again whenever the work-order
 * button or the combo changes.
 */
#include "pricing/TFicheImpression.h"

#include "ui_TFicheImpression.h"

#include "model/TMenuiseries.h"
#include "model/TTarif.h"
#include "platform/Gestionnaire.h"
#include "platform/Interactions.h"
#include "pricing/CommandesDevis.h"
#include "pricing/ImpressionDocuments.h"

#include <QFileInfo>
#include <QPrinter>

namespace {
// The entry of cmbPoseur that stands for every installer.
constexpr int TousLesPoseurs = -1;

QString NomDesDocuments(const QVector<TDocumentDevis> &documents)
{
    // A job with a single document is named after that document's file name. Several documents in
    // one job share a generic name.
    return documents.size() == 1 ? documents.constFirst().nomFichier
                                 : QStringLiteral("Bons de pose");
}
} // namespace

TFicheImpression::TFicheImpression(TDMPose &dm, const TPoseLivraison &poseDevis,
                                   const TMenuiseries &menuiseries,
                                   const TQuincailleries &quincailleriesGlobales,
                                   const std::optional<double> &margeMini, const QString &dossier,
                                   QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TFicheImpression>())
    , m_dm(dm)
    , m_devis{poseDevis, menuiseries, quincailleriesGlobales}
    , m_margeMini(margeMini)
    , m_dossier(dossier)
    , m_poseurs(PoseursDuDevis(menuiseries))
    , m_sansPoseur(LignesSansPoseur(menuiseries))
{
    ui->setupUi(this);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // The combined entry is offered only with two installers or more. With a single installer,
    // that installer's entry is the only one.
    if (m_poseurs.size() > 1)
        ui->cmbPoseur->addItem(QStringLiteral("Tous les poseurs"), TousLesPoseurs);
    // Each entry's data is its index in m_poseurs, which DocumentsChoisis reads back with at(). An
    // installer without a name shows as "Poseur" and his id.
    for (int i = 0; i < m_poseurs.size(); ++i)
        ui->cmbPoseur->addItem(m_poseurs.at(i).nom.isEmpty()
                                   ? QStringLiteral("Poseur %1").arg(m_poseurs.at(i).id)
                                   : m_poseurs.at(i).nom,
                               i);
    // With no installer, only the summary can be printed, and the label says why.
    if (m_poseurs.isEmpty()) {
        ui->rbRecapitulatif->setChecked(true);
        ui->rbBonDePose->setEnabled(false);
        ui->lblSansPoseur->setText(QStringLiteral(
            "Aucune ligne du devis n'a de poseur : il n'y a pas de bon de pose à imprimer."));
    } else if (m_sansPoseur.size() == 1) {
        ui->lblSansPoseur->setText(
            QStringLiteral("Une ligne sans poseur ne figure sur aucun bon de pose."));
    } else if (m_sansPoseur.size() > 1) {
        ui->lblSansPoseur->setText(
            QStringLiteral("%1 lignes sans poseur ne figurent sur aucun bon de pose.")
                .arg(m_sansPoseur.size()));
    }
    // The label shows only when one of the branches above gave it text. For example, with
    // installers and every line assigned, it stays hidden.
    ui->lblSansPoseur->setVisible(!ui->lblSansPoseur->text().isEmpty());
    // Controls are shown or hidden before the size is measured and fixed, so the dialog fits what
    // is visible.
    MajCommandes();
    adjustSize();
    setFixedSize(size());

    connect(ui->rbBonDePose, &QRadioButton::toggled, this,
            Gestionnaire(this, &TFicheImpression::MajCommandes));
    connect(ui->cmbPoseur, &QComboBox::currentIndexChanged, this,
            Gestionnaire(this, &TFicheImpression::MajCommandes));
    connect(ui->btnImprimer, &QPushButton::clicked, this,
            Gestionnaire(this, &TFicheImpression::btnImprimerClick));
    connect(ui->btnFermer, &QPushButton::clicked, this, &QDialog::reject);
}

TFicheImpression::~TFicheImpression() = default;

void TFicheImpression::MajCommandes()
{
    const bool bonDePose = ui->rbBonDePose->isChecked();
    ui->pnlBonDePose->setEnabled(bonDePose && !m_poseurs.isEmpty());
    const bool tous = ui->cmbPoseur->currentData().toInt() == TousLesPoseurs;
    // The choice between one document per installer and a single document matters only for the
    // combined entry. It is hidden with fewer than two installers, and disabled unless "Tous les
    // poseurs" is current.
    ui->rbUnParPoseur->setVisible(m_poseurs.size() > 1);
    ui->rbUnSeul->setVisible(m_poseurs.size() > 1);
    ui->rbUnParPoseur->setEnabled(tous);
    ui->rbUnSeul->setEnabled(tous);
}

QVector<QVector<TDocumentDevis>> TFicheImpression::DocumentsChoisis() const
{
    if (ui->rbRecapitulatif->isChecked()) {
        // The summary is one job of one document. It carries the catalogue information read for
        // every line of every item.
        QVector<const TTarif *> tarifs;
        for (const TMenuiserie &menuiserie : m_devis.menuiseries)
            for (const TTarif &tarif : menuiserie.tarifs())
                tarifs << &tarif;
        return {{RecapitulatifDevis(m_devis, LireInfosTarifs(m_dm, tarifs), m_margeMini)}};
    }
    // No installer or no combo entry gives no job, which btnImprimerClick treats as nothing to do.
    if (m_poseurs.isEmpty() || ui->cmbPoseur->currentIndex() < 0)
        return {};
    const int choisi = ui->cmbPoseur->currentData().toInt();
    // A single installer's entry holds his index. For example, data 2 prints the work order of
    // m_poseurs.at(2) alone.
    if (choisi != TousLesPoseurs)
        return {{BonDePose(m_devis, m_poseurs.at(choisi))}};
    QVector<TDocumentDevis> bons;
    for (const TPoseurDevis &poseur : m_poseurs)
        bons << BonDePose(m_devis, poseur);
    // rbUnSeul puts every work order into one job. Otherwise each work order is its own job: three
    // installers give three jobs of one document each.
    if (ui->rbUnSeul->isChecked())
        return {bons};
    QVector<QVector<TDocumentDevis>> travaux;
    for (const TDocumentDevis &bon : bons)
        travaux.append({bon});
    return travaux;
}

void TFicheImpression::btnImprimerClick()
{
    const QVector<QVector<TDocumentDevis>> travaux = DocumentsChoisis();
    if (travaux.isEmpty())
        return;
    const bool imprime =
        ui->rbImprimante->isChecked() ? Imprimer(travaux) : EnregistrerEnPdf(travaux);
    // A cancelled file or printer dialog leaves this dialog open and says nothing more.
    if (!imprime)
        return;
    // The lines without an installer are reported only after work orders have actually gone out,
    // and only then does the dialog close.
    if (ui->rbBonDePose->isChecked() && !m_sansPoseur.isEmpty())
        ShowMessage(MessageLignesSansPoseur(m_sansPoseur));
    accept();
}

bool TFicheImpression::EnregistrerEnPdf(const QVector<QVector<TDocumentDevis>> &travaux)
{
    // Each file is proposed in the folder of the one before.
    QString dossier = m_dossier;
    for (const QVector<TDocumentDevis> &documents : travaux) {
        const QString nom = NomDesDocuments(documents);
        const QString chemin = ChoisirFichierEnregistrer(
            this, {QStringLiteral("Enregistrer « %1 »").arg(nom), dossier, NomFichierPdf(nom),
                   QStringLiteral("Fichiers PDF (*.pdf)"), QStringLiteral("pdf")});
        // Cancelling one file stops the remaining ones. The entries before it have already gone
        // through EnregistrerPdf.
        if (chemin.isEmpty())
            return false;
        EnregistrerPdf(documents, chemin);
        // The next file is proposed in the folder the user just picked.
        dossier = QFileInfo(chemin).absolutePath();
    }
    return true;
}

bool TFicheImpression::Imprimer(const QVector<QVector<TDocumentDevis>> &travaux)
{
    QPrinter imprimante(QPrinter::HighResolution);
    imprimante.setPageLayout(MiseEnPageDocuments());
    // travaux is not empty here, because btnImprimerClick returns on an empty list. The first
    // job's name is what the printer dialog shows.
    imprimante.setDocName(NomDesDocuments(travaux.constFirst()));
    if (!ChoisirImprimante(this, imprimante))
        return false;
    // Printed to a file, every document goes into that one file rather than each replacing the
    // one before.
    QVector<QVector<TDocumentDevis>> taches = travaux;
    // A non-empty output file name means the user chose to print to a file in the printer dialog.
    if (!imprimante.outputFileName().isEmpty() && taches.size() > 1) {
        QVector<TDocumentDevis> tous;
        for (const QVector<TDocumentDevis> &documents : travaux)
            tous += documents;
        taches = {tous};
    }
    // The destination is either the printer's name or the file path, and is passed to
    // ImprimerDocuments to name where the documents went.
    const QString destination =
        imprimante.outputFileName().isEmpty()
            ? QStringLiteral("l'imprimante « %1 »").arg(imprimante.printerName())
            : imprimante.outputFileName();
    for (const QVector<TDocumentDevis> &documents : taches) {
        // Each job gets its own name. For example, a single work order takes its file name.
        imprimante.setDocName(NomDesDocuments(documents));
        ImprimerDocuments(documents, imprimante, destination);
    }
    return true;
}
