/*
 * Lists the hardware articles and exports or imports them as CSV. The constructor sets the check
 * marks, connects the two file buttons and hands columns and behaviour to Brancher; the base
 * shows, searches and deletes rows, and TFicheQuincaillerie edits one article. Export writes the
 * catalogue to a chosen file. Import reads a whole file, refuses it on any error or when it holds
 * no article, asks before replacing the articles, then rebuilds the list. Each run resets its
 * progress bar and hides its check mark first, showing the mark only once the run has finished.
 */
#include "admin/TFicheQuincaillerieListe.h"

#include "ui_TFicheQuincaillerieListe.h"

#include "admin/OutilsFiches.h"
#include "admin/TFicheQuincaillerie.h"
#include "platform/Csv.h"
#include "platform/Erreurs.h"
#include "platform/Gestionnaire.h"
#include "platform/Interactions.h"
#include "platform/TexteWindows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPixmap>

#include <memory>

namespace {
void Remettre(QProgressBar *barre)
{
    // A range of 0 to 1 at 0 shows an empty bar, so a former run's full bar does not remain.
    barre->setRange(0, 1);
    barre->setValue(0);
}

void Remplir(QProgressBar *barre)
{
    // Fills the bar whatever step was last reported, and lets it repaint while clicks and keys
    // stay queued.
    barre->setValue(barre->maximum());
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

ChoixFichier FichierCsv(const QString &titre, const QString &nom, const QString &filtre)
{
    return {titre, QString(), nom, filtre, QStringLiteral("csv")};
}
} // namespace

TFicheQuincaillerieListe::TFicheQuincaillerieListe(TDMPose &dm, QWidget *parent)
    : TFicheListe(dm, parent)
    , ui(std::make_unique<Ui::TFicheQuincaillerieListe>())
{
    ui->setupUi(this);
    // One pixmap for both marks, each hidden at the start of its run and shown when it ends.
    const QPixmap coche = Coche();
    ui->imgYes->setPixmap(coche);
    ui->imgYesImport->setPixmap(coche);
    connect(ui->btnExporter, &QPushButton::clicked, this,
            Gestionnaire(this, &TFicheQuincaillerieListe::btnExporterClick));
    connect(ui->btnImporter, &QPushButton::clicked, this,
            Gestionnaire(this, &TFicheQuincaillerieListe::btnImporterClick));
    const Qt::Alignment droite = Qt::AlignRight | Qt::AlignVCenter;
    // Rows are first ordered by export code, articles sharing one by label then second label; no
    // least widths are given.
    Brancher({ui->lvListe, ui->edtRecherche, ui->lblCompte},
             {ui->btnAjouter, ui->btnDupliquer, ui->btnModifier, ui->btnSupprimer, ui->btnFermer},
             {TDesignation::Feminin(QStringLiteral("quincaillerie")),
              SuppressionQuincaillerie(),
              /* premiereSelectionnee */ true,
              {{QStringLiteral("Code Export")},
               {QStringLiteral("Libellé")},
               {QStringLiteral("Libellé 2")},
               {QStringLiteral("P.V."), TColonne::Nombre, droite},
               {QStringLiteral("P.A."), TColonne::Nombre, droite},
               {QStringLiteral("NbPieces"), TColonne::Nombre, droite},
               {QStringLiteral("NbPiecesML"), TColonne::Nombre, droite},
               {QStringLiteral("S.")}},
              0,
              {},
              // Articles of one export code by their labels.
              {1, 2}});
}

TFicheQuincaillerieListe::~TFicheQuincaillerieListe() = default;

QVector<TLigneListe> TFicheQuincaillerieListe::LireLignes()
{
    return LignesQuincailleries(m_dm);
}

int TFicheQuincaillerieListe::OuvrirEditeur(const QString &identifiant, bool duplication)
{
    TFicheQuincaillerie editeur(m_dm, this);
    editeur.SetIdQuincaillerie(identifiant);
    editeur.SetDuplication(duplication);
    return ExecuterModal(editeur);
}

void TFicheQuincaillerieListe::AfficherCompte(int montrees, int total)
{
    TFicheListe::AfficherCompte(montrees, total);
    // The title carries the total, plus the count shown while a search filters rows; -1 is passed
    // when no search narrows the list.
    setWindowTitle(TitreListeQuincaillerie(total, Filtre().Filtree() ? montrees : -1));
}

QString TFicheQuincaillerieListe::LibelleSuppression(const TLigneListe &ligne) const
{
    // Columns: export code, label.
    return ligne.cellules.value(1) + QStringLiteral(" (") + ligne.cellules.value(0) + u')';
}

TProgression TFicheQuincaillerieListe::Progression(QProgressBar *barre)
{
    // Shared so the returned lambda, copied by its callers, keeps the timer alive after
    // Progression returns.
    auto chrono = std::make_shared<QElapsedTimer>();
    chrono->start();
    return [barre, chrono](int fait, int total) {
        // qMax keeps the maximum at least 1, so a total of 0 still gives a valid range.
        barre->setMaximum(qMax(total, 1));
        barre->setValue(fait);
        // Repainting at every record would cost more than the records themselves.
        if (chrono->elapsed() >= 50) {
            // At most about every 50 ms, pending events run without user input, so the bar
            // repaints while the buttons cannot start another run.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            chrono->restart();
        }
    };
}

void TFicheQuincaillerieListe::btnExporterClick()
{
    ui->imgYes->hide();
    // Reset before the file dialog, so a cancelled choice leaves an empty bar and no mark.
    Remettre(ui->pbExportation);
    const QString chemin = ChoisirFichierEnregistrer(
        this, FichierCsv(QStringLiteral("Sélection du fichier où exporter"),
                         QStringLiteral("export_quincaillerie.csv"),
                         QStringLiteral("Fichier export (.csv) (*.csv)")));
    // An empty path is a cancelled dialog: nothing is written.
    if (chemin.isEmpty())
        return;
    // A non-empty string is the error to show; the bar then stays where it stopped and the mark
    // stays hidden.
    const QString erreur = ExporterQuincailleries(m_dm, chemin, Progression(ui->pbExportation));
    if (!erreur.isEmpty()) {
        ShowMessage(erreur);
        return;
    }
    Remplir(ui->pbExportation);
    ui->imgYes->show();
}

void TFicheQuincaillerieListe::btnImporterClick()
{
    ui->imgYesImport->hide();
    Remettre(ui->pbImporter);
    const QString chemin =
        ChoisirFichierOuvrir(this, FichierCsv(QStringLiteral("Sélection du fichier à importer"),
                                              QStringLiteral("import_quincaillerie.csv"),
                                              QStringLiteral("Fichier à importer (*.csv)")));
    if (chemin.isEmpty())
        return;
    // Checked before reading so a missing file gets its own message, naming the path.
    if (!QFileInfo::exists(chemin)) {
        ShowMessage(QStringLiteral("Importation - Le fichier d'importation n'existe pas : ") +
                    chemin);
        return;
    }
    QByteArray octets;
    try {
        // A read failure arrives as EFileError; the catch turns it into a message and stops before
        // anything is parsed.
        octets = LireFichier(chemin);
    } catch (const EFileError &) {
        ShowMessage(QStringLiteral(
            "Importation - Une erreur est survenue pendant l'ouverture du fichier."));
        return;
    }

    // Nothing is written unless every line of the file is sound.
    const TImportQuincaillerie import = LireImportQuincaillerie(DecoderCsv(octets));
    // A single faulty line refuses the whole file, and the message built from the import reports
    // the errors.
    if (import.nombreErreurs > 0) {
        ShowMessage(MessageErreursImport(import));
        return;
    }
    // A sound file without any article stops here, leaving the hardware unchanged.
    if (import.articles.isEmpty()) {
        ShowMessage(QStringLiteral("Importation - Le fichier ne contient aucun article : la "
                                   "quincaillerie n'a pas été modifiée."));
        return;
    }
    // The question describes the plan computed against the current catalogue; No is the default
    // answer, and only Yes goes on to write.
    if (!QuestionOuiNon(
            QuestionImportQuincaillerie(import, PlanImportQuincaillerie(m_dm, import.articles)),
            TParDefaut::Non))
        return;
    // The list is rebuilt after replacing, so the imported articles are shown at once.
    RemplacerQuincailleries(m_dm, import.articles, Progression(ui->pbImporter));
    Remplir(ui->pbImporter);
    ui->imgYesImport->show();
    ChargerListe();
}
