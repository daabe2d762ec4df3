/*
 * Runs the tariff grid window: two combo boxes pick the pair (installation type, and general
 * tariff or installer), ChargerGrille loads that pair's categories and prices into a list model
 * shown through a search and sort proxy, and only the price cells are edited in place. prixCharges
 * and valeursChargees keep, by model row, what the last load showed; SauvegarderGrille compares
 * the typed prices against them and asks about each conflict with another workstation. Every
 * action that reads or rewrites stored prices (another pair, export, copy, import, percentage
 * change, closing) first calls EnregistrerSiModifiee and reloads the grid, so it works on what is
 * stored.
 */
#include "admin/TFicheTarifListe.h"

#include "ui_TFicheTarifListe.h"

#include "admin/OutilsFiches.h"
#include "admin/TFicheApercuTarifs.h"
#include "admin/TFicheCopieTarifs.h"
#include "admin/TFicheModificationPrix.h"
#include "admin/TarifsCatalogue.h"
#include "catalogue/TDMPose.h"
#include "catalogue/TObjectCode.h"
#include "platform/Gestionnaire.h"
#include "platform/Interactions.h"
#include "platform/Csv.h"
#include "platform/Erreurs.h"
#include "platform/Nombres.h"
#include "platform/TexteWindows.h"
#include "platform/Vues.h"

#include <QCoreApplication>

#include <algorithm>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QSignalBlocker>

namespace {
// Column order of the model and of the view; the event filter and the current-cell handler send
// the user to ColonnePrix.
enum Colonne { ColonneCategorie, ColonnePrix };

// Label of the poseur entry coded "0" that ChargerPoseurs puts first.
const QString tarifGeneral = QStringLiteral("<Tarif général de vente>");
} // namespace

TFicheTarifListe::TFicheTarifListe(TDMPose &dm, QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TFicheTarifListe>())
    , m_dm(dm)
{
    ui->setupUi(this);
    // The price column is numeric, right aligned and the only editable one.
    m_modele = new TModeleListe(
        {{QStringLiteral("Catégorie")},
         {QStringLiteral("Prix"), TColonne::Nombre, Qt::AlignRight | Qt::AlignVCenter, true}},
        this);
    // Categories of one price (most often of none) in the order of their labels, not SQL's.
    m_modele->Departager({ColonneCategorie});
    // The proxy does the search and the sort; the model keeps the load order, which is the order
    // prixCharges and valeursChargees follow.
    m_filtre = new TFiltreListe(m_modele, this);
    // A price typed does not move its row away from under the user.
    m_filtre->setDynamicSortFilter(false);
    QTableView *grille = ui->sgListe;
    grille->setModel(m_filtre);
    grille->setSortingEnabled(true);
    grille->sortByColumn(ColonneCategorie, Qt::AscendingOrder);
    grille->setWordWrap(false);
    grille->verticalHeader()->hide();
    // Rows sized to the font plus a small margin, since word wrap is off.
    grille->verticalHeader()->setDefaultSectionSize(grille->fontMetrics().height() + 8);
    QHeaderView *entete = grille->horizontalHeader();
    entete->setSectionsMovable(false);
    entete->setSectionResizeMode(ColonneCategorie, QHeaderView::Stretch);
    grille->setColumnWidth(ColonnePrix, 90);
    GarderSelectionVisible(grille);
    // Enter types the price, Delete erases it (written at the next save, as any typed price).
    grille->installEventFilter(this);
    // The price being typed is committed first, so it is not lost when the search hides its row;
    // the count is shown only while a search filters, e.g. "3 sur 120".
    connect(ui->edtRecherche, &QLineEdit::textChanged, this, [this](const QString &texte) {
        ValiderSaisie();
        m_filtre->SetRecherche(texte);
        ui->lblCompte->setText(m_filtre->Filtree() ? QString::number(m_filtre->rowCount()) +
                                                         QStringLiteral(" sur ") +
                                                         QString::number(m_modele->rowCount())
                                                   : QString());
    });
    ui->imgYes->setPixmap(Coche());
    ui->imgYes->hide();

    // The pair must be known before the grid is loaded; the combo boxes are connected only
    // afterwards, so filling them does not run their change handlers.
    ChargerPoses();
    ChargerPoseurs();
    ChargerGrille();

    connect(ui->cmbPose, &QComboBox::currentIndexChanged, this,
            Gestionnaire(this, &TFicheTarifListe::cmbPoseChange));
    connect(ui->cmbPoseur, &QComboBox::currentIndexChanged, this,
            Gestionnaire(this, &TFicheTarifListe::cmbPoseurChange));
    connect(ui->btnValider, &QPushButton::clicked, this,
            Gestionnaire(this, &TFicheTarifListe::btnValiderClick));
    connect(ui->btnExporter, &QPushButton::clicked, this,
            Gestionnaire(this, &TFicheTarifListe::btnExporterClick));
    connect(ui->btnCopieTarif, &QPushButton::clicked, this,
            Gestionnaire(this, &TFicheTarifListe::btnCopieTarifClick));
    connect(ui->btnFermer, &QPushButton::clicked, this,
            Gestionnaire(this, &TFicheTarifListe::btnFermerClick));
    connect(ui->btnExporterTout, &QPushButton::clicked, this,
            Gestionnaire(this, &TFicheTarifListe::btnExporterToutClick));
    connect(ui->btnImporter, &QPushButton::clicked, this,
            Gestionnaire(this, &TFicheTarifListe::btnImporterClick));
    connect(ui->btnModifierPrix, &QPushButton::clicked, this,
            Gestionnaire(this, &TFicheTarifListe::btnModifierPrixClick));
    connect(ui->btnModifierTousPrix, &QPushButton::clicked, this,
            Gestionnaire(this, &TFicheTarifListe::btnModifierTousPrixClick));
    // A click on a category moves to its price.
    connect(grille->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &courant) {
                // Any cell clicked outside the price column moves the current cell to the price of
                // the same row.
                if (courant.isValid() && !sgListeSelectCell(courant.column()))
                    ui->sgListe->setCurrentIndex(courant.siblingAtColumn(ColonnePrix));
            });
}

TFicheTarifListe::~TFicheTarifListe() = default;

void TFicheTarifListe::ChargerPoses()
{
    // Without the blocker, filling the box would run cmbPoseChange and its save question on every
    // reload.
    const QSignalBlocker blocage(ui->cmbPose);
    RemplirCombo(ui->cmbPose, m_dm.qrySelect,
                 QStringLiteral("SELECT IdPose, Libelle FROM Pose ORDER BY Libelle ASC"),
                 QStringLiteral("IdPose"), QStringLiteral("Libelle"));
    if (ui->cmbPose->count() > 0)
        ui->cmbPose->setCurrentIndex(0);
    // With no installation type, idPose is whatever CodeSelectionne gives for no selection, which
    // ModifierPrix tests as empty.
    idPose = CodeSelectionne(ui->cmbPose, ui->cmbPose->currentIndex());
    libellePose = ui->cmbPose->currentText();
}

void TFicheTarifListe::ChargerPoseurs()
{
    const QSignalBlocker blocage(ui->cmbPoseur);
    // The general tariff comes first with code "0", before the installers in name order, and is
    // the one selected.
    AjouterCode(ui->cmbPoseur, tarifGeneral, QStringLiteral("0"));
    RemplirCombo(ui->cmbPoseur, m_dm.qrySelect,
                 QStringLiteral("SELECT IdPoseur, Nom FROM Poseur ORDER BY Nom ASC"),
                 QStringLiteral("IdPoseur"), QStringLiteral("Nom"));
    SelectionnerCode(ui->cmbPoseur, QStringLiteral("0"));
    idPoseur = CodeSelectionne(ui->cmbPoseur, ui->cmbPoseur->currentIndex());
    nomPoseur = ui->cmbPoseur->currentText();
}

bool TFicheTarifListe::eventFilter(QObject *objet, QEvent *evenement)
{
    QTableView *grille = ui->sgListe;
    // While a price is typed, the keys go to its editor, not here.
    if (objet == grille && evenement->type() == QEvent::KeyPress) {
        const auto *touche = static_cast<QKeyEvent *>(evenement);
        // The keys act on the current row's price whatever column is current.
        const QModelIndex prix = grille->currentIndex().siblingAtColumn(ColonnePrix);
        if (prix.isValid() && (touche->key() == Qt::Key_Return || touche->key() == Qt::Key_Enter)) {
            grille->edit(prix);
            return true;
        }
        if (prix.isValid() && touche->matches(QKeySequence::Delete)) {
            // Erasing goes through the proxy like a typed value, so it is saved only at the next
            // save, like any typed price.
            m_filtre->setData(prix, QString());
            return true;
        }
    }
    return QDialog::eventFilter(objet, evenement);
}

int TFicheTarifListe::RangeeCourante() const
{
    const QModelIndex courant = ui->sgListe->currentIndex();
    // Maps the view's row through the proxy, so the result indexes the model and prixCharges
    // alike.
    return courant.isValid() ? m_filtre->mapToSource(courant).row() : -1;
}

void TFicheTarifListe::AllerA(int rangee)
{
    const QModelIndex index = m_filtre->mapFromSource(m_modele->index(rangee, ColonnePrix));
    // A row hidden by the search has no view index; the view then does not move.
    if (!index.isValid())
        return;
    ui->sgListe->setCurrentIndex(index);
    ui->sgListe->scrollTo(index);
}

void TFicheTarifListe::ChargerGrille()
{
    QTableView *grille = ui->sgListe;
    // The view row is kept so the selection stays near where it was after the reload.
    const int positionCourante = grille->currentIndex().row();
    prixCharges.clear();
    valeursChargees.clear();
    const QVector<TLigneGrille> lignes = ::ChargerGrille(m_dm, idPose, idPoseur);
    QVector<TRangee> rangees;
    rangees.reserve(lignes.size());
    for (const TLigneGrille &ligne : lignes) {
        // prixCharges and valeursChargees are appended in the same order as the model's rows, so
        // index i of each is row i of the model.
        prixCharges.append(TextePrix(ligne));
        valeursChargees.append(ligne.prix);
        rangees.append({ligne.idCategorie,
                        {LibelleCategorieTarif(ligne.libelleType, ligne.libelle),
                         prixCharges.last()}});
    }
    m_modele->Remplacer(std::move(rangees));
    // Dynamic sorting is off, so the new rows are sorted once here by the header's current sort
    // column and order.
    m_filtre->sort(grille->horizontalHeader()->sortIndicatorSection(),
                   grille->horizontalHeader()->sortIndicatorOrder());
    if (m_filtre->rowCount() > 0)
        grille->setCurrentIndex(m_filtre->index(qBound(0, positionCourante, m_filtre->rowCount() - 1),
                                                ColonnePrix));
}

void TFicheTarifListe::ValiderSaisie()
{
    QTableView *grille = ui->sgListe;
    // Only an open editor on the current cell holds text not yet in the model.
    if (QWidget *editeur = grille->indexWidget(grille->currentIndex())) {
        // commitData writes the editor's text to the model before closeEditor removes it.
        emit grille->itemDelegate()->commitData(editeur);
        emit grille->itemDelegate()->closeEditor(editeur, QAbstractItemDelegate::NoHint);
    }
}

QVector<TPrixSaisi> TFicheTarifListe::PrixSaisis()
{
    // The open editor is committed first, so a price still being typed counts as changed.
    ValiderSaisie();
    QVector<TPrixSaisi> prix;
    const QVector<TRangee> &rangees = m_modele->Rangees();
    prix.reserve(rangees.size());
    for (int rangee = 0; rangee < rangees.size(); ++rangee)
        prix.append({rangees.at(rangee).code, rangees.at(rangee).cellules.value(ColonnePrix),
                     prixCharges.value(rangee), valeursChargees.value(rangee)});
    return prix;
}

bool TFicheTarifListe::GrilleModifiee()
{
    const QVector<TPrixSaisi> prix = PrixSaisis();
    return std::any_of(prix.cbegin(), prix.cend(), PrixModifie);
}

bool TFicheTarifListe::SauvegarderGrille()
{
    QVector<TPrixSaisi> prix = PrixSaisis();
    QTableView *grille = ui->sgListe;
    auto categorie = [this](int rangee) {
        return m_modele->Rangees().at(rangee).cellules.value(ColonneCategorie);
    };
    // A negative index means every price passes the price rule; otherwise nothing is written and
    // the first bad row is shown.
    const int invalide = PrixInvalide(prix);
    if (invalide >= 0) {
        ShowMessage(QStringLiteral("Le prix de la catégorie « ") + categorie(invalide) +
                    QStringLiteral(" » est incorrect : ") +
                    MessagePrixRefuse(prix.at(invalide).prix) +
                    QStringLiteral("\nCorrigez-le ou effacez-le avant d'enregistrer."));
        // Shown even when the search had hidden it.
        if (!m_filtre->mapFromSource(m_modele->index(invalide, ColonnePrix)).isValid())
            ui->edtRecherche->clear();
        AllerA(invalide);
        grille->setFocus();
        return false;
    }
    for (;;) {
        // The save returns the conflicts it found; an empty list means all was written.
        const QVector<TConflitPrix> conflits = ::SauvegarderGrille(m_dm, idPose, idPoseur, prix);
        if (conflits.isEmpty())
            return true;
        // Each price changed on both workstations is the user's choice; the save then runs
        // again, checking anew.
        for (const TConflitPrix &conflit : conflits) {
            TPrixSaisi &saisi = prix[conflit.index];
            // Both prices are shown as amounts; an empty one reads as "aucun prix".
            const QString ailleurs = conflit.catalogue ? FormatMontant(*conflit.catalogue)
                                                       : QStringLiteral("aucun prix");
            const QString ici = saisi.prix.trimmed().isEmpty()
                                    ? QStringLiteral("aucun prix")
                                    : FormatMontant(*LirePrixPose(saisi.prix).valeur);
            AllerA(conflit.index);
            const bool garder = QuestionOuiNon(
                QStringLiteral("Le prix de la catégorie « ") + categorie(conflit.index) +
                QStringLiteral(" » a été modifié sur un autre poste depuis l'affichage de la "
                               "grille.\nPrix enregistré par l'autre poste : ") +
                ailleurs + QStringLiteral("\nPrix saisi ici : ") + ici +
                QStringLiteral("\n\nEnregistrer le prix saisi ici ? (Non garde celui de "
                               "l'autre poste)"));
            // The next pass compares against the other workstation's value, so this conflict is
            // not raised again unless that value changes once more.
            saisi.valeurChargee = conflit.catalogue;
            if (!garder) {
                // Non takes the other workstation's price as both typed and loaded text, so the
                // row counts as unchanged and the cell shows it.
                const QString texte = conflit.catalogue ? FormatNombre(*conflit.catalogue)
                                                        : QString();
                saisi.prix = texte;
                saisi.prixCharge = texte;
                m_modele->setData(m_modele->index(conflit.index, ColonnePrix), texte);
                prixCharges[conflit.index] = texte;
            }
            // Kept in step with the entry, so a later GrilleModifiee or save sees the value now
            // stored.
            valeursChargees[conflit.index] = conflit.catalogue;
        }
    }
}

bool TFicheTarifListe::EnregistrerSiModifiee()
{
    if (!GrilleModifiee())
        return true;
    switch (QuestionOuiNonAnnuler(QStringLiteral("Enregistrer les modifications des tarifs ?"))) {
    case TReponse::Oui: {
        // A save that fails keeps the window as it is; its error is shown like any other.
        bool sauvegardee = false;
        // ExecuterGestionnaire shows the save's error; sauvegardee stays false then and the caller
        // stays.
        ExecuterGestionnaire([&] { sauvegardee = SauvegarderGrille(); });
        return sauvegardee;
    }
    case TReponse::Non:
        return true;
    // Annuler falls through to false: the caller stays where it is.
    case TReponse::Annuler:
        break;
    }
    return false;
}

void TFicheTarifListe::ChangerCouple(bool pose)
{
    QComboBox *combo = pose ? ui->cmbPose : ui->cmbPoseur;
    if (!EnregistrerSiModifiee()) {
        // The grid still shows the previous pair: the combo box goes back to it.
        const QSignalBlocker blocage(combo);
        // The blocker keeps this reset from running ChangerCouple again.
        SelectionnerCode(combo, pose ? idPose : idPoseur);
        return;
    }
    // The pair is taken from the combo box only after the previous one was saved or dropped.
    const QString code = CodeSelectionne(combo, combo->currentIndex());
    if (pose) {
        idPose = code;
        libellePose = combo->currentText();
    } else {
        idPoseur = code;
        nomPoseur = combo->currentText();
    }
    ChargerGrille();
}

void TFicheTarifListe::cmbPoseChange()
{
    ChangerCouple(true);
}

void TFicheTarifListe::cmbPoseurChange()
{
    ChangerCouple(false);
}

bool TFicheTarifListe::sgListeSelectCell(int colonne) const
{
    return colonne == ColonnePrix;
}

void TFicheTarifListe::btnValiderClick()
{
    // The grid is reloaded only after a full save, so the loaded prices become the ones just
    // written.
    if (SauvegarderGrille())
        ChargerGrille();
}

void TFicheTarifListe::btnExporterClick()
{
    Exporter({QStringLiteral("Sélection du fichier où exporter"), QString(),
              QStringLiteral("export_tarifs.csv"), QStringLiteral("Fichier export (.csv) (*.csv)"),
              QStringLiteral(".csv")},
             [this](const QString &chemin, const TProgression &progression) {
                 // Exports the pair shown, by codes and by the labels that were selected with
                 // them.
                 return ExporterTarifs(m_dm, {idPose, libellePose, idPoseur, nomPoseur}, chemin,
                                       progression);
             });
}

void TFicheTarifListe::Exporter(
    const ChoixFichier &choix,
    const std::function<QString(const QString &, const TProgression &)> &ecrire)
{
    // The export writes what the grid shows: the prices typed are saved or dropped first.
    if (!EnregistrerSiModifiee())
        return;
    // Reloaded so the file matches the stored prices, and the tick of a former export is hidden
    // before a new file is chosen.
    ChargerGrille();
    QProgressBar *progression = ui->pbExportation;
    ui->imgYes->hide();
    // The bar is reset to empty; a cancelled file choice leaves it so.
    progression->setRange(0, 1);
    progression->setValue(0);
    const QString chemin = ChoisirFichierEnregistrer(this, choix);
    if (chemin.isEmpty())
        return;
    // ecrire returns an error text, empty on success.
    const QString erreur = ecrire(chemin, [progression](int fait, int total) {
        // Without any category the bar stays empty rather than turning into a busy indicator.
        progression->setMaximum(qMax(total, 1));
        progression->setValue(fait);
        // The bar is drawn as it moves; clicks wait until the export is over.
        if (fait % 500 == 0 || fait == total)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    if (!erreur.isEmpty()) {
        ShowMessage(erreur);
        return;
    }
    // Filled to the end even when the last call did not reach the maximum, then the tick is shown.
    progression->setValue(progression->maximum());
    ui->imgYes->show();
}

void TFicheTarifListe::btnCopieTarifClick()
{
    // The copy's source is what the grid shows: the prices typed are saved or dropped first.
    if (!EnregistrerSiModifiee())
        return;
    ChargerGrille();
    // Copies from the pair shown.
    TFicheCopieTarifs copie(m_dm, this, idPoseur, idPose);
    ExecuterModal(copie);
}

void TFicheTarifListe::btnExporterToutClick()
{
    Exporter({QStringLiteral("Sélection du fichier où exporter tous les tarifs"), QString(),
              QStringLiteral("export_tous_tarifs.csv"),
              QStringLiteral("Fichier export (.csv) (*.csv)"), QStringLiteral(".csv")},
             [this](const QString &chemin, const TProgression &progression) {
                 // Exports every pair, whatever the combo boxes show.
                 return ExporterTousTarifs(m_dm, chemin, progression);
             });
}

void TFicheTarifListe::btnImporterClick()
{
    if (!EnregistrerSiModifiee())
        return;
    ChargerGrille();
    ui->imgYes->hide();
    const QString chemin = ChoisirFichierOuvrir(
        this, {QStringLiteral("Sélection du fichier de tarifs à importer"), QString(),
               QStringLiteral("export_tarifs.csv"), QStringLiteral("Fichier à importer (*.csv)"),
               QStringLiteral(".csv")});
    if (chemin.isEmpty())
        return;
    QString texte;
    try {
        // A read or decoding failure comes as EPlatformError and ends the import with its message.
        texte = DecoderCsv(LireFichier(chemin));
    } catch (const EPlatformError &erreur) {
        ShowMessage(QStringLiteral("Importation - Le fichier ne peut pas être lu : ") +
                    erreur.message());
        return;
    }
    // Nothing is written unless every line of the file is sound.
    const TImportTarifs import = LireImportTarifs(m_dm, texte);
    if (import.nombreErreurs > 0) {
        ShowMessage(MessageErreursImportTarifs(import));
        return;
    }
    // The first plan is made now; the lambda makes it anew when another workstation changed prices
    // after the preview.
    ProposerPlan(PlanImportTarifs(m_dm, import), [&] { return PlanImportTarifs(m_dm, import); },
                 QStringLiteral("Importer"),
                 QStringLiteral("Le fichier ne change aucun prix : les tarifs n'ont pas été "
                                "modifiés."));
}

void TFicheTarifListe::btnModifierPrixClick()
{
    ModifierPrix(false);
}

void TFicheTarifListe::btnModifierTousPrixClick()
{
    ModifierPrix(true);
}

void TFicheTarifListe::ModifierPrix(bool tousLesCouples)
{
    if (!EnregistrerSiModifiee())
        return;
    ChargerGrille();
    // Without an installation type there is no pair to change.
    if (!tousLesCouples && idPose.isEmpty())
        return;
    TFicheModificationPrix dialogue(m_dm, this);
    dialogue.SetPortee(tousLesCouples
                           ? QStringLiteral("Les prix de toutes les poses, du tarif général et de "
                                            "chaque poseur.")
                           : QStringLiteral("Les prix de ") + libellePose + QStringLiteral(", ") +
                                 nomPoseur + u'.');
    if (ExecuterModal(dialogue) != QDialog::Accepted)
        return;
    // For every pair the list is passed empty; otherwise it holds only the pair shown.
    const QVector<QPair<QString, QString>> couples =
        tousLesCouples ? QVector<QPair<QString, QString>>() : QVector<QPair<QString, QString>>{{idPose, idPoseur}};
    const double pourcentage = dialogue.Pourcentage();
    const TArrondi arrondi = dialogue.Arrondi();
    // The lambda captures the dialog's choices by reference, so a plan made again uses the same
    // percentage and rounding.
    auto plan = [&] { return PlanModificationPrix(m_dm, couples, pourcentage, arrondi); };
    ProposerPlan(plan(), plan, QStringLiteral("Appliquer"),
                 QStringLiteral("Aucun prix ne change : les tarifs n'ont pas été modifiés."));
}

void TFicheTarifListe::ProposerPlan(TPlanTarifs plan, const std::function<TPlanTarifs()> &refaire,
                                    const QString &validation, const QString &rien)
{
    for (;;) {
        // An empty plan, at first or once made again, ends with the message rien and no preview.
        if (plan.changements.isEmpty()) {
            ShowMessage(rien);
            return;
        }
        TFicheApercuTarifs apercu(m_dm, plan, validation, this);
        // Closing the preview without validating writes nothing.
        if (ExecuterModal(apercu) != QDialog::Accepted)
            return;
        // A false return means prices changed elsewhere since the plan was made; the plan is made
        // again and previewed again.
        if (AppliquerPlanTarifs(m_dm, plan))
            break;
        ShowMessage(QStringLiteral("Des tarifs ont été modifiés sur un autre poste depuis "
                                   "l'aperçu : voici l'aperçu refait sur les tarifs actuels."));
        plan = refaire();
    }
    // Reached only after a plan is written: the grid shows the new prices and the tick confirms
    // them.
    ChargerGrille();
    ui->imgYes->show();
}

void TFicheTarifListe::btnFermerClick()
{
    // reject ends in done, which asks about changed prices.
    reject();
}

bool TFicheTarifListe::FormClose()
{
    if (!EnregistrerSiModifiee())
        return false;
    // Emptied only once the user chose to go on, so staying keeps the grid as typed.
    m_modele->Remplacer({});
    for (QComboBox *combo : {ui->cmbPose, ui->cmbPoseur}) {
        // Emptying the combo boxes must not run their change handlers.
        const QSignalBlocker blocage(combo);
        ViderCombo(combo);
    }
    return true;
}

void TFicheTarifListe::done(int resultat)
{
    // The window stays open, with what was typed, when the grid cannot be saved.
    bool fermee = false;
    // Every way to close (Fermer, Escape, the title bar) comes through done, so FormClose runs for
    // each; its errors are shown by ExecuterGestionnaire and leave fermee false.
    ExecuterGestionnaire([&] { fermee = FormClose(); });
    if (fermee)
        QDialog::done(resultat);
}
