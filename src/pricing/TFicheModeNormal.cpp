/*
 * Runs the main pricing screen. It shows the quote held by controleur: the delivery options, the
 * list of items, the current item's lines with their hardware, and the totals and margins. It
 * turns each user action into a command run through controleur.Executer with a scope (TPortee);
 * the command's lambda returns the step's name, or an empty string where it does nothing. Every
 * change, including undo and redo, comes back through devisChange to AfficherDevis, which redraws
 * what the scope reaches. AfficherTotauxUneFois batches redraws: while totauxDifferes is above
 * zero, AfficherDevis and AfficherTotaux only record what was asked, and the outermost batch
 * replays it once. The quote is read from the exchange file on first show (FormActivate) and
 * written back by "Valider". Keys for the whole screen go through eventFilter and ToucheEcran.
 */
#include "pricing/TFicheModeNormal.h"

#include "ui_TFicheModeNormal.h"

#include "catalogue/TDMPose.h"
#include "catalogue/TObjectCode.h"
#include "exchange/EcritureEchange.h"
#include "exchange/LectureEchange.h"
#include "model/ReglesValeurs.h"
#include "model/TMenuiseries.h"
#include "model/TPoseMenuiserie.h"
#include "model/TQuincailleries.h"
#include "model/TTarif.h"
#include "platform/DossierProgramme.h"
#include "platform/Erreurs.h"
#include "platform/Gestionnaire.h"
#include "platform/Interactions.h"
#include "platform/Nombres.h"
#include "platform/ParametresModule.h"
#include "platform/Vues.h"
#include "pricing/ActualisationTarifs.h"
#include "pricing/CalculsDevis.h"
#include "pricing/CommandesDevis.h"
#include "pricing/IconesPose.h"
#include "pricing/MargesDevis.h"
#include "pricing/ModelesDevis.h"
#include "pricing/ReglesDevis.h"
#include "pricing/TFicheActualisationTarifs.h"
#include "pricing/TFicheImpression.h"
#include "pricing/TFichePoseChoix.h"
#include "pricing/TFichePoseurChoix.h"
#include "pricing/TFicheQuincaillerieDetail.h"
#include "pricing/TFicheTarifChoix.h"
#include "pricing/TFicheVerificationDevis.h"
#include "pricing/VerificationDevis.h"
#include "pricing/VuesDevis.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>

#include <algorithm>
#include <functional>
#include <iterator>
#include <utility>

namespace {
QString TexteOuAucunePose(const QString &libelle)
{
    // An empty label means the quote or item has no installation type yet.
    return libelle.isEmpty() ? QStringLiteral("Aucune pose") : libelle;
}

void DefinirIconeSeule(QAbstractButton *bouton, const QIcon &icone)
{
    // The form's text is cleared so that the button shows only its 20 by 20 icon.
    bouton->setIcon(icone);
    bouton->setText(QString());
    bouton->setIconSize(QSize(20, 20));
}

// Selects the entry of the VAT type; an unknown type shows no entry rather than the previous one.
void SelectionnerTva(QComboBox *combo, int typeTva)
{
    combo->setCurrentIndex(-1);
    SelectionnerCode(combo, QString::number(typeTva));
}
} // namespace

TFicheModeNormal::TFicheModeNormal(TDMPose &dm, QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TFicheModeNormal>())
    , m_dm(dm)
    , poseDevis(&controleur.PoseDevis())
    , menuiseries(&controleur.Menuiseries())
    , quincailleriesGlobales(&controleur.QuincailleriesGlobales())
    , imgListe(IconePose())
    , iconeMargeInsuffisante(IconeMargeInsuffisante())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(894, 685);

    // Archives go in their own folder, created when missing. prefixeArchive adds the time the
    // screen opened, down to the second, so archives of different sessions get different names.
    dossierXml = DossierArchives();
    if (!QDir(dossierXml).exists())
        QDir().mkdir(dossierXml);
    prefixeArchive =
        dossierXml + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));

    // Row 0 of each installation-type list is the single entry that shows the chosen type.
    // AfficherPoseDevis and AfficherPanneauMenuiserie rewrite its text.
    ui->lvPose->addItem(new QListWidgetItem(imgListe, QStringLiteral("Aucune pose")));
    ui->lvPoseMenuiserie->addItem(new QListWidgetItem(imgListe, QStringLiteral("Aucune pose")));

    modeleMenuiseries = new TModeleMenuiseries(*menuiseries, iconeMargeInsuffisante, this);
    modeleTarifs = new TModeleTarifs(iconeMargeInsuffisante, this);
    ui->lvListe->setModel(modeleMenuiseries);
    ui->lvCategorie->setModel(modeleTarifs);
    // Five widths for each list. The item list does not stretch its last column; the line list
    // does.
    const int largeursListe[] = {210, 30, 55, 55, 30};
    for (int c = 0; c < 5; ++c)
        ui->lvListe->header()->resizeSection(c, largeursListe[c]);
    const int largeursCategorie[] = {175, 65, 65, 65, 65};
    for (int c = 0; c < 5; ++c)
        ui->lvCategorie->header()->resizeSection(c, largeursCategorie[c]);
    ui->lvListe->header()->setStretchLastSection(false);
    ui->lvCategorie->header()->setStretchLastSection(true);
    ui->lvListe->setItemDelegate(new TDessinLignes(this));
    ui->lvCategorie->setItemDelegate(new TDessinLignes(this));
    // The warning mark fits the rows' height, so a marked row is no taller than the others.
    ui->lvListe->setIconSize(QSize(12, 12));
    ui->lvCategorie->setIconSize(QSize(12, 12));
    // The three margin alerts start hidden. AfficherMarge shows one only when it has a message.
    for (QLabel *alerte :
         {ui->lblAlerteMargeTarif, ui->lblAlerteMargeMenuiserie, ui->lblAlerteMargeDevis}) {
        alerte->setPixmap(iconeMargeInsuffisante.pixmap(16, 16));
        alerte->hide();
    }

    DefinirIconeSeule(ui->btnAjouter, IconeAjouter());
    DefinirIconeSeule(ui->btnDupliquer, IconeDupliquer());
    DefinirIconeSeule(ui->btnModifier, IconeModifier());
    DefinirIconeSeule(ui->btnSupprimer, IconeSupprimer());
    DefinirIconeSeule(ui->btnSupprimerTout, IconeSupprimerTout());
    DefinirIconeSeule(ui->btnActualiser, IconeActualiser());
    DefinirIconeSeule(ui->btnQuincaillerie, IconeModifier());
    DefinirIconeSeule(ui->btnQuincailleriesGlobales, IconeModifier());

    // Every amount starts at zero, written as the user's regional settings write it.
    for (QLabel *montant : findChildren<QLabel *>())
        if (montant->text() == QStringLiteral("0,00"))
            montant->setText(FormatMontant(0));

    // Enter in a price edit must not press "Valider", which writes the quote and closes.
    for (QPushButton *bouton : findChildren<QPushButton *>()) {
        bouton->setAutoDefault(false);
        bouton->setDefault(false);
    }

    // The list shows first and the description is hidden. btnModeClick swaps them, and
    // MajBoutonMode words the button from whichever is visible.
    ui->lvListe->show();
    ui->memoDescription->hide();
    MajBoutonMode();

    connect(ui->lvListe->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            Gestionnaire(this, &TFicheModeNormal::lvListeChange));
    connect(ui->btnPrecedent, &QPushButton::clicked, this,
            Gestionnaire(this, &TFicheModeNormal::btnPrecedentClick));
    connect(ui->btnSuivant, &QPushButton::clicked, this,
            Gestionnaire(this, &TFicheModeNormal::btnSuivantClick));
    connect(ui->lvCategorie->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            Gestionnaire(this, &TFicheModeNormal::lvCategorieChange));
    connect(ui->btnMode, &QPushButton::clicked, this,
            Gestionnaire(this, &TFicheModeNormal::btnModeClick));
    connect(ui->lvPose, &QListWidget::itemClicked, this,
            Gestionnaire(this, &TFicheModeNormal::lvPoseClick));
    // A delivery price is read once typed (Enter, or the edit left), not at every key.
    connect(ui->edtLivraison, &QLineEdit::editingFinished, this,
            Gestionnaire(this, &TFicheModeNormal::edtLivraisonChange));
    connect(ui->edtLivraisonCompliquee, &QLineEdit::editingFinished, this,
            Gestionnaire(this, &TFicheModeNormal::edtLivraisonCompliqueeChange));
    connect(ui->edtLivraisonAutorisation, &QLineEdit::editingFinished, this,
            Gestionnaire(this, &TFicheModeNormal::edtLivraisonAutorisationChange));
    connect(ui->edtLivraisonManutention, &QLineEdit::editingFinished, this,
            Gestionnaire(this, &TFicheModeNormal::edtLivraisonManutentionChange));
    // Like the edits, the check boxes react to every change of state, whoever makes it.
    connect(ui->cbLivraison, &QCheckBox::toggled, this,
            Gestionnaire(this, &TFicheModeNormal::cbLivraisonClick));
    connect(ui->cbLivraisonCompliquee, &QCheckBox::toggled, this,
            Gestionnaire(this, &TFicheModeNormal::cbLivraisonCompliqueeClick));
    connect(ui->cbLivraisonAutorisation, &QCheckBox::toggled, this,
            Gestionnaire(this, &TFicheModeNormal::cbLivraisonAutorisationClick));
    connect(ui->cbLivraisonManutention, &QCheckBox::toggled, this,
            Gestionnaire(this, &TFicheModeNormal::cbLivraisonManutentionClick));
    connect(ui->btnValider, &QPushButton::clicked, this,
            Gestionnaire(this, &TFicheModeNormal::btnValiderClick));

    connect(ui->lvPoseMenuiserie, &QListWidget::itemClicked, this,
            Gestionnaire(this, &TFicheModeNormal::lvPoseMenuiserieClick));
    connect(ui->btnAjouter, &QPushButton::clicked, this,
            Gestionnaire(this, &TFicheModeNormal::btnAjouterClick));
    connect(ui->btnDupliquer, &QPushButton::clicked, this,
            Gestionnaire(this, &TFicheModeNormal::btnDupliquerClick));
    connect(ui->btnModifier, &QPushButton::clicked, this,
            Gestionnaire(this, &TFicheModeNormal::btnModifierClick));
    connect(ui->btnSupprimer, &QPushButton::clicked, this,
            Gestionnaire(this, &TFicheModeNormal::btnSupprimerClick));
    connect(ui->btnSupprimerTout, &QPushButton::clicked, this,
            Gestionnaire(this, &TFicheModeNormal::btnSupprimerToutClick));
    connect(ui->btnPoseur, &QPushButton::clicked, this,
            Gestionnaire(this, &TFicheModeNormal::btnPoseurClick));
    // The filter also turns a left click on edtPoseur into the installer choice (see eventFilter).
    ui->edtPoseur->installEventFilter(this);
    // The VAT combos follow the user's choice only: the screen selects their entries by code
    // whenever it shows another item or line, which must not run the VAT commands, and a VAT
    // changes the quote only once chosen, not under a passing wheel or arrow.
    connect(new TChoixDelibere(ui->cmbTVA), &TChoixDelibere::choisi, this,
            Gestionnaire(this, &TFicheModeNormal::cmbTVAChange));
    connect(new TChoixDelibere(ui->cbTvaMenuiserie), &TChoixDelibere::choisi, this,
            Gestionnaire(this, &TFicheModeNormal::cbTvaMenuiserieChange));
    connect(ui->cbQuincaillerie, &QCheckBox::clicked, this,
            Gestionnaire(this, &TFicheModeNormal::cbQuincaillerieClick));
    connect(ui->btnQuincaillerie, &QPushButton::clicked, this,
            Gestionnaire(this, &TFicheModeNormal::btnQuincaillerieClick));
    connect(ui->btnQuincailleriesGlobales, &QPushButton::clicked, this,
            Gestionnaire(this, &TFicheModeNormal::btnQuincailleriesGlobalesClick));
    connect(ui->btnActualiser, &QPushButton::clicked, this,
            Gestionnaire(this, &TFicheModeNormal::btnActualiserClick));
    connect(ui->btnImprimer, &QPushButton::clicked, this,
            Gestionnaire(this, &TFicheModeNormal::btnImprimerClick));
    connect(ui->cbPriseDeCote, &QCheckBox::toggled, this,
            Gestionnaire(this, &TFicheModeNormal::cbPriseDeCoteClick));
    connect(ui->btnAnnuler, &QPushButton::clicked, this,
            Gestionnaire(this, &TFicheModeNormal::btnAnnulerClick));
    connect(ui->btnRetablir, &QPushButton::clicked, this,
            Gestionnaire(this, &TFicheModeNormal::btnRetablirClick));
    // Every change of the quote, by a command, an undo or a redo, is shown from here alone.
    connect(&controleur, &TControleurDevis::devisChange, this, &TFicheModeNormal::AfficherDevis);
    // Sets the undo buttons from the stack as it stands before any command.
    MajAnnulation();
    // Enter or a double click on a line changes its tariff.
    connect(ui->lvCategorie, &QTreeView::activated, this,
            Gestionnaire(this, &TFicheModeNormal::btnModifierClick));
    // Runs after every control exists: findChildren only reaches the controls created so far.
    PreparerClavier();
}

void TFicheModeNormal::PreparerClavier()
{
    // The screen's keys are read from its controls by eventFilter, all in one place: a key of
    // the line list belongs to that list alone (Delete in a price edit deletes a character), and
    // the keys of the whole screen work from any control without waiting for a shortcut that
    // only the active window receives.
    for (QWidget *controle : findChildren<QWidget *>()) {
        // Only this window's controls that can take focus receive key events. Controls inside
        // other windows are left out.
        if (controle->window() == this && controle->focusPolicy() != Qt::NoFocus)
            controle->installEventFilter(this);
    }
}

bool TFicheModeNormal::ToucheEcran(QObject *controle, const QKeyEvent &touche)
{
    // Keypad keys count as their plain ones, so Ctrl with the keypad Enter also validates.
    const Qt::KeyboardModifiers modificateurs = touche.modifiers() & ~Qt::KeypadModifier;
    const bool seule = modificateurs == Qt::NoModifier;
    const bool entree = touche.key() == Qt::Key_Return || touche.key() == Qt::Key_Enter;
    // A button's click runs its command as the mouse does, and nothing while it is disabled.
    if (entree && modificateurs == Qt::ControlModifier) {
        ui->btnValider->click();
        return true;
    }
    // Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z redo; in a price being typed, they are the edit's.
    const auto *edition = qobject_cast<const QLineEdit *>(controle);
    if (touche.key() == Qt::Key_Z || touche.key() == Qt::Key_Y) {
        // An edit whose text the user typed since it was last set keeps Z and Y for its own undo.
        // AfficherPrix sets the text, which clears that flag, so once a price is read the keys act
        // on the quote again.
        if (edition && edition->isModified())
            return false;
        if (touche.key() == Qt::Key_Z && modificateurs == Qt::ControlModifier) {
            ui->btnAnnuler->click();
            return true;
        }
        if ((touche.key() == Qt::Key_Y && modificateurs == Qt::ControlModifier) ||
            (touche.key() == Qt::Key_Z &&
             modificateurs == (Qt::ControlModifier | Qt::ShiftModifier))) {
            ui->btnRetablir->click();
            return true;
        }
    }
    // Page keys move between items, except in the description, where they scroll.
    if ((touche.key() == Qt::Key_PageUp || touche.key() == Qt::Key_PageDown) && seule &&
        controle != ui->memoDescription) {
        (touche.key() == Qt::Key_PageUp ? ui->btnPrecedent : ui->btnSuivant)->click();
        return true;
    }
    // Insert and Delete act only from the line list. Ctrl+Delete removes every line, after a
    // confirmation.
    if (controle == ui->lvCategorie) {
        if (touche.key() == Qt::Key_Insert && seule) {
            ui->btnAjouter->click();
            return true;
        }
        if (touche.key() == Qt::Key_Delete && (seule || modificateurs == Qt::ControlModifier)) {
            (seule ? ui->btnSupprimer : ui->btnSupprimerTout)->click();
            return true;
        }
    }
    // The installer's edit and the installation types' icons are buttons too.
    const bool appui = (entree || touche.key() == Qt::Key_Space) && seule;
    if (appui && controle == ui->edtPoseur) {
        ui->btnPoseur->click();
        return true;
    }
    if (appui && (controle == ui->lvPose || controle == ui->lvPoseMenuiserie)) {
        // The installation-type lists run their handler directly, since a list has no click to
        // call. A disabled list, as in read-only mode, swallows the key without acting.
        if (static_cast<QWidget *>(controle)->isEnabled())
            ExecuterGestionnaire([this, controle] {
                controle == ui->lvPose ? lvPoseClick() : lvPoseMenuiserieClick();
            });
        return true;
    }
    return false;
}

bool TFicheModeNormal::eventFilter(QObject *objet, QEvent *evenement)
{
    // Keys not handled here go on to the base filter and then to the control itself.
    if (evenement->type() == QEvent::KeyPress &&
        ToucheEcran(objet, *static_cast<QKeyEvent *>(evenement)))
        return true;
    // The installer's read-only edit is a button too.
    if (objet == ui->edtPoseur && evenement->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(evenement)->button() == Qt::LeftButton)
        ExecuterGestionnaire([this] { edtPoseurClick(); });
    return QDialog::eventFilter(objet, evenement);
}

TFicheModeNormal::~TFicheModeNormal() {}

void TFicheModeNormal::SetFichierConfiguration(const QString &fichier)
{
    fichierConfiguration = fichier;
}

void TFicheModeNormal::SetFichierRecuperation(const QString &fichier)
{
    fichierRecuperation = fichier;
}

void TFicheModeNormal::showEvent(QShowEvent *evenement)
{
    QDialog::showEvent(evenement);
    // Once the window is on screen, so the installation type dialog opens over it.
    if (premiereActivation)
        QMetaObject::invokeMethod(this, Gestionnaire(this, &TFicheModeNormal::FormActivate),
                                  Qt::QueuedConnection);
}

void TFicheModeNormal::FormActivate()
{
    if (!premiereActivation)
        return;
    // Cleared first: a reading that failed must not be run again into the same model.
    premiereActivation = false;
    // The minimum margin only informs: a settings file that cannot be read means none, silently.
    try {
        margeMini = LireMargeMini();
    } catch (const EPlatformError &) {
        margeMini.reset();
    }
    // Reading the quote sets off the handlers of every option and price: the quote is shown
    // once, when it is complete.
    QString erreurLecture;
    AfficherTotauxUneFois([&] { erreurLecture = PremiereActivation(); });
    // A null string means the reading went through. The message comes after the batched redraw,
    // over the quote as far as it was read.
    if (!erreurLecture.isNull())
        ShowMessage(MessageLectureIncomplete(erreurLecture));
}

QString TFicheModeNormal::PremiereActivation()
{
    // Both VAT combos are filled and sorted before anything selects their entries by code, then
    // left with no entry selected.
    m_dm.RemplirComboTva(ui->cmbTVA);
    TrierEnOrdreFrancais(ui->cmbTVA);
    m_dm.RemplirComboTva(ui->cbTvaMenuiserie);
    TrierEnOrdreFrancais(ui->cbTvaMenuiserie);
    ui->cmbTVA->setCurrentIndex(-1);
    ui->cbTvaMenuiserie->setCurrentIndex(-1);

    // The delivery starts ticked. When the file holds an installation type, AfficherLectureDevis
    // then sets every box from the quote.
    ui->cbLivraison->setChecked(true);

    TLectureEchange lecture;
    try {
        LireFichierEchange(fichierRecuperation, prefixeArchive, *poseDevis, *quincailleriesGlobales,
                           *menuiseries, lecture);
    } catch (const EPlatformError &erreur) {
        // What was read stays on screen to be looked at, and nothing can change it: it would
        // then be written over the host's file.
        PasserEnLectureSeule();
        // Even after a failure, the part that was read is shown and documentInitial is taken, so
        // DevisModifie has something to compare against.
        AfficherLectureDevis(lecture.poseTrouvee, lecture.cotesTrouve, lecture.cotes);
        MontrerPremiereMenuiserie();
        documentInitial = DocumentCourant();
        return erreur.message();
    }
    // A reading that throws nothing can still be incomplete. lectureComplete then blocks "Valider"
    // later.
    lectureComplete = lecture.complete;
    AfficherLectureDevis(lecture.poseTrouvee, lecture.cotesTrouve, lecture.cotes);
    if (!lecture.quantitesSignalees.isEmpty())
        ShowMessage(lecture.quantitesSignalees.join(u'\n'));

    // Every item takes the type chosen now, and the lines proposed then its tariffs and VAT.
    if (poseDevis->id().isEmpty())
        lvPoseClick();
    PreRemplirTarifs();
    // Lines an older module wrote without a VAT rate take their item's.
    CompleterTvaDesTarifs(*poseDevis, *menuiseries);
    MontrerPremiereMenuiserie();
    // Taken after the tariffs are pre-filled and the VAT is completed, so those automatic changes
    // do not count as the user's in DevisModifie.
    documentInitial = DocumentCourant();
    // The quote as opened is what the first undo comes back to.
    controleur.CommencerEnregistrement();
    return QString();
}

void TFicheModeNormal::MontrerPremiereMenuiserie()
{
    // An empty quote leaves both the current item and the current line null.
    TMenuiserie *premiere = menuiseries->Count() > 0 ? &menuiseries->Items(0) : nullptr;
    controleur.SetMenuiserieCourante(premiere);
    controleur.SetTarifCourant(
        premiere && premiere->tarifs().Count() > 0 ? &premiere->tarifs().Items(0) : nullptr);
    AfficherDevis(TPortee::Tout);
}

void TFicheModeNormal::PasserEnLectureSeule()
{
    // lectureSeule also keeps AfficherTarif from enabling the line panel again.
    lectureSeule = true;
    // What shows the quote stays: the lists, the navigation, the description.
    for (QWidget *commande : std::initializer_list<QWidget *>{
             ui->lvPose, ui->cbLivraison, ui->edtLivraison, ui->cbLivraisonCompliquee,
             ui->edtLivraisonCompliquee, ui->cbLivraisonAutorisation, ui->edtLivraisonAutorisation,
             ui->cbLivraisonManutention, ui->edtLivraisonManutention, ui->cbPriseDeCote,
             ui->btnQuincailleriesGlobales, ui->cbTvaMenuiserie, ui->lvPoseMenuiserie,
             ui->pnlCommandes, ui->pnlCategorieInfos, ui->btnValider})
        commande->setEnabled(false);
}

void TFicheModeNormal::AfficherLectureDevis(bool poseTrouvee, bool cotesTrouve, bool cotes)
{
    // The options and the measurements flag read pass through their check boxes' handlers, so
    // that the quote keeps only what the screen lets the user choose.
    if (poseTrouvee)
        AfficherPoseDevis();
    if (cotesTrouve)
        ui->cbPriseDeCote->setChecked(cotes);
    // The item list is rebuilt from the items just read.
    modeleMenuiseries->Recharger();
}

namespace {
// Shows a price of the quote in its edit, as the quote holds it.
void AfficherPrix(QLineEdit *edition, double prix)
{
    edition->setText(FormatMontant(prix));
}
} // namespace

void TFicheModeNormal::AfficherPoseDevis()
{
    ui->lvPose->item(0)->setText(TexteOuAucunePose(poseDevis->libelle()));
    // The quote's VAT rate comes from its installation type.
    ui->lblTvaValeur->setText(FormatMontant(poseDevis->tva().valeur()));
    // Read all four choices first: each check box's handler applies the options' rule, which
    // may change the others (the file's options become what the screen lets the user choose).
    bool choix[NbOptionsLivraison];
    for (int option = 0; option < NbOptionsLivraison; ++option)
        choix[option] = LivraisonChoisie(*poseDevis, option);
    for (int option = 0; option < NbOptionsLivraison; ++option) {
        // setChecked fires toggled only when the state actually changes. Inside AfficherDevis the
        // boxes' signals are blocked, so this writes to the quote only when called from
        // AfficherLectureDevis.
        CaseLivraison(option)->setChecked(choix[option]);
        AfficherPrix(EditionLivraison(option), PrixLivraison(*poseDevis, option));
    }
}

QCheckBox *TFicheModeNormal::CaseLivraison(int option) const
{
    // option runs from 0 to NbOptionsLivraison - 1, in the order of ReglesDevis: delivery,
    // difficult delivery, permit, handling. EditionLivraison uses the same order.
    QCheckBox *const cases[NbOptionsLivraison] = {ui->cbLivraison, ui->cbLivraisonCompliquee,
                                                  ui->cbLivraisonAutorisation,
                                                  ui->cbLivraisonManutention};
    return cases[option];
}

QLineEdit *TFicheModeNormal::EditionLivraison(int option) const
{
    QLineEdit *const editions[NbOptionsLivraison] = {ui->edtLivraison, ui->edtLivraisonCompliquee,
                                                     ui->edtLivraisonAutorisation,
                                                     ui->edtLivraisonManutention};
    return editions[option];
}

void TFicheModeNormal::PreRemplirTarifs()
{
    ::PreRemplirTarifs(m_dm, *poseDevis, *menuiseries);
}

int TFicheModeNormal::LigneSelectionnee() const
{
    return RangeeSelectionnee(*ui->lvListe);
}

void TFicheModeNormal::SelectionnerLigne(int ligne)
{
    SelectionnerRangee(*ui->lvListe, ligne);
}

void TFicheModeNormal::MajNavigation()
{
    const int ligne = LigneSelectionnee();
    const int derniere = modeleMenuiseries->rowCount() - 1;
    // With no selection (-1), "Précédent" is disabled and "Suivant" is enabled whenever there are
    // rows. For example, with 3 rows and none selected, ligne -1 < derniere 2, and btnSuivantClick
    // then selects row 0. An empty list gives derniere -1, which disables both.
    ui->btnPrecedent->setEnabled(ligne > 0);
    ui->btnSuivant->setEnabled(ligne < derniere);
}

void TFicheModeNormal::lvListeChange()
{
    const int ligne = LigneSelectionnee();
    // Ignored while AfficherDevis selects the row itself (enAffichage), so a redraw never becomes
    // a change of current item. A row past the items is ignored as well.
    if (enAffichage || ligne < 0 || ligne >= menuiseries->Count())
        return;
    controleur.SetMenuiserieCourante(&menuiseries->Items(ligne));
    AfficherMenuiserie();
}

void TFicheModeNormal::btnPrecedentClick()
{
    // The list's selection shows the item (lvListeChange).
    const int ligne = LigneSelectionnee();
    if (ligne > 0)
        SelectionnerLigne(ligne - 1);
}

void TFicheModeNormal::btnSuivantClick()
{
    // From no selection (-1), this selects the first row.
    const int ligne = LigneSelectionnee();
    if (ligne < modeleMenuiseries->rowCount() - 1)
        SelectionnerLigne(ligne + 1);
}

void TFicheModeNormal::AfficherMenuiserie(int ligneTarif)
{
    TMenuiserie *menuiserie = controleur.MenuiserieCourante();
    // An out-of-range ligneTarif, such as -1 or the line count, leaves no current line.
    controleur.SetTarifCourant(menuiserie && ligneTarif >= 0 &&
                                       ligneTarif < menuiserie->tarifs().Count()
                                   ? &menuiserie->tarifs().Items(ligneTarif)
                                   : nullptr);
    AfficherDevis(TPortee::Menuiserie);
}

void TFicheModeNormal::AfficherPanneauMenuiserie()
{
    // Totals are cleared before the null check, so a previous item's figures never stay on show.
    // Without an item, the description and type are left as they were.
    for (QLabel *l : {ui->lblTotalMenuiserieAchatHt, ui->lblTotalMenuiserieHt,
                      ui->lblTotalMenuiserieTva, ui->lblTotalMenuiserieTtc})
        l->setText(FormatMontant(0));
    const TMenuiserie *menuiserie = controleur.MenuiserieCourante();
    if (!menuiserie)
        return;
    ui->memoDescription->setPlainText(menuiserie->description());
    const TPose &pose = menuiserie->pose();
    ui->lvPoseMenuiserie->item(0)->setText(TexteOuAucunePose(pose.libelle()));
    SelectionnerTva(ui->cbTvaMenuiserie, pose.tva().type_tva());
    ui->lblTvaMenuiserie->setText(FormatNombre(pose.tva().valeur()));
}

void TFicheModeNormal::AfficherLignes()
{
    // The same item's lines changed in place: the rows follow without the list being reset, so
    // it keeps its scrolling; another item's lines are shown afresh.
    const TMenuiserie *menuiserie = controleur.MenuiserieCourante();
    // Actualiser keeps the scrolling when the model already shows this item. SetMenuiserie loads
    // another item's lines, or none when the item is null.
    if (modeleTarifs->Menuiserie() == menuiserie)
        modeleTarifs->Actualiser();
    else
        modeleTarifs->SetMenuiserie(menuiserie);
    const int ligne = controleur.IndexTarifCourant();
    // The selection follows the controller's current line. With none, the selection is cleared;
    // this happens under enAffichage, so lvCategorieChange ignores it.
    if (ligne >= 0)
        SelectionnerTarif(ligne);
    else
        ui->lvCategorie->clearSelection();
}

void TFicheModeNormal::AfficherDevis(TPortee portee)
{
    if (totauxDifferes > 0) {
        // Shown once the commands or the reading under way are done, as far as any of them
        // reached.
        porteeDemandee = devisDemande && porteeDemandee != portee ? TPortee::Tout : portee;
        devisDemande = true;
        return;
    }
    AfficherTotauxUneFois([&] {
        {
            // What the quote holds is shown: the controls' handlers must not take that for the
            // user's changes.
            const QSignalBlocker b1(ui->cbLivraison), b2(ui->cbLivraisonCompliquee),
                b3(ui->cbLivraisonAutorisation), b4(ui->cbLivraisonManutention),
                b5(ui->cbPriseDeCote);
            // std::exchange saves the flag, so a nested call restores it rather than clearing it
            // early.
            const bool dejaEnAffichage = std::exchange(enAffichage, true);
            AfficherPoseDevis();
            ui->cbPriseDeCote->setChecked(controleur.PriseDeCote());
            SelectionnerLigne(controleur.IndexMenuiserieCourante());
            AfficherLignes();
            enAffichage = dejaEnAffichage;
        }
        // Navigation, red rows and panels are drawn after the blockers are released.
        MajNavigation();
        // The red rows of what the change may reach; the marks follow with the totals.
        if (portee == TPortee::Tout)
            CalculerLignesEnRouge();
        else if (portee == TPortee::Menuiserie)
            CalculerLignesEnRougeMenuiserieCourante();
        AfficherPanneauMenuiserie();
        AfficherTarif();
        AfficherQuincailleriesGlobales();
        AfficherTotaux();
    });
    // Reached only when the quote was actually drawn, so the undo buttons follow each shown
    // change.
    MajAnnulation();
}

void TFicheModeNormal::SelectionnerTarif(int ligne)
{
    SelectionnerRangee(*ui->lvCategorie, ligne);
}

int TFicheModeNormal::TarifSelectionne() const
{
    return RangeeSelectionnee(*ui->lvCategorie);
}

void TFicheModeNormal::lvCategorieChange()
{
    // The selection AfficherLignes sets while drawing is not a user choice.
    if (enAffichage)
        return;
    ui->edtPoseur->clear();
    const int ligne = TarifSelectionne();
    if (!controleur.MenuiserieCourante())
        return;
    // No line selected (a Ctrl+click took the selection away): no current line, and the line
    // panel has nothing to act on.
    if (ligne < 0) {
        controleur.SetTarifCourant(nullptr);
        AfficherTarif();
        return;
    }
    TTarifs &tarifs = controleur.MenuiserieCourante()->tarifs();
    controleur.SetTarifCourant(ligne < tarifs.Count() ? &tarifs.Items(ligne) : nullptr);
    AfficherTarif();
}

void TFicheModeNormal::AfficherTarif()
{
    ui->edtPoseur->clear();
    // The line panel acts on the current line: without one it is disabled.
    ui->pnlCategorieInfos->setEnabled(controleur.TarifCourant() && !lectureSeule);
    // The hardware totals are cleared first and then filled by AfficherQuincaillerieTarif, or left
    // at zero without a line.
    for (QLabel *l : {ui->lblQuincaillerieAchat, ui->lblQuincaillerieHt, ui->lblQuincaillerieTva,
                      ui->lblQuincaillerieTtc})
        l->setText(FormatMontant(0));
    if (controleur.TarifCourant()) {
        // The installer as the catalogue names him now.
        if (!controleur.TarifCourant()->poseur_id().isEmpty())
            ui->edtPoseur->setText(LirePoseur(m_dm, controleur.TarifCourant()->poseur_id()).nom);
        ui->cbQuincaillerie->setChecked(controleur.TarifCourant()->quincaillerie_incluse());
        SelectionnerTva(ui->cmbTVA, controleur.TarifCourant()->tva().type_tva());
        ui->lblTarifTvaValeur->setText(FormatMontant(controleur.TarifCourant()->tva().valeur()));
    } else {
        // With no current line, the combo shows no entry and the VAT shows zero.
        ui->cmbTVA->setCurrentIndex(-1);
        ui->lblTarifTvaValeur->setText(FormatMontant(0));
    }
    // Hardware, item totals and quote totals follow the line just shown. Inside a batch,
    // AfficherTotaux only records the request.
    AfficherQuincaillerieTarif();
    AfficherTotauxMenuiserie();
    AfficherTotaux();
}

namespace {
void AfficherQuatreTotaux(QLabel *achat, QLabel *ht, QLabel *tva, QLabel *ttc,
                          const TQuincailleries *liste)
{
    // A null list, meaning no current line, shows four zeros.
    achat->setText(FormatMontant(liste ? liste->TotalAchatHt() : 0));
    ht->setText(FormatMontant(liste ? liste->TotalHt() : 0));
    tva->setText(FormatMontant(liste ? liste->TotalTva() : 0));
    ttc->setText(FormatMontant(liste ? liste->TotalTtc() : 0));
}
} // namespace

void TFicheModeNormal::AfficherQuincaillerieTarif()
{
    AfficherQuatreTotaux(ui->lblQuincaillerieAchat, ui->lblQuincaillerieHt, ui->lblQuincaillerieTva,
                         ui->lblQuincaillerieTtc,
                         controleur.TarifCourant() ? &controleur.TarifCourant()->quincailleries()
                                                   : nullptr);
}

void TFicheModeNormal::AfficherQuincailleriesGlobales()
{
    AfficherQuatreTotaux(ui->lblQuincailleriesGlobalesAchat, ui->lblQuincailleriesGlobalesHt,
                         ui->lblQuincailleriesGlobalesTva, ui->lblQuincailleriesGlobalesTtc,
                         quincailleriesGlobales);
}

void TFicheModeNormal::AfficherTotauxMenuiserie()
{
    const TMenuiserie *m = controleur.MenuiserieCourante();
    ui->lblTotalMenuiserieAchatHt->setText(FormatMontant(m ? m->TotalAchatHt() : 0));
    ui->lblTotalMenuiserieHt->setText(FormatMontant(m ? m->TotalHt() : 0));
    ui->lblTotalMenuiserieTva->setText(FormatMontant(m ? m->TotalTva() : 0));
    ui->lblTotalMenuiserieTtc->setText(FormatMontant(m ? m->TotalTtc() : 0));
}

void TFicheModeNormal::AfficherTotauxUneFois(const std::function<void()> &f)
{
    // Counts nested batches, and only the outermost exit replays the requests. On an exception the
    // counter is restored and nothing is replayed; for example, a nested batch that throws at
    // depth 2 puts the counter back to 1.
    ++totauxDifferes;
    try {
        f();
    } catch (...) {
        --totauxDifferes;
        throw;
    }
    if (--totauxDifferes > 0)
        return;
    // A full redraw wins over a totals request and clears it, because AfficherDevis ends by
    // showing the totals itself.
    if (std::exchange(devisDemande, false)) {
        totauxDemandes = false;
        AfficherDevis(porteeDemandee);
    } else if (std::exchange(totauxDemandes, false)) {
        AfficherTotaux();
    }
}

void TFicheModeNormal::AfficherTotaux()
{
    if (totauxDifferes > 0) {
        totauxDemandes = true;
        return;
    }
    // Every command ends by showing the quote totals: the margins follow the same changes. The
    // quote's own margin is cleared first, so that totals that cannot be computed leave none on
    // show.
    AfficherMarges();
    // The quote's margin rests on all items and the global hardware, checked against margeMini,
    // and its tooltip gives its base.
    AfficherMarge(ui->lblMargeDevis, ui->lblAlerteMargeDevis,
                  MargeDevis(*menuiseries, *quincailleriesGlobales, margeMini), true);
    const TTotauxDevis t = CalculerTotauxDevis(*poseDevis, *menuiseries, *quincailleriesGlobales);
    ui->lblTotalLivraisonHt->setText(FormatMontant(t.livraisonHt));
    ui->lblTotalMenuiseriesHt->setText(FormatMontant(t.menuiseriesHt));
    ui->lblTotalQuincailleriesHt->setText(FormatMontant(t.menuiseriesQuincaillerieHt));
    ui->lblTotalQuincailleriesGlobalesHt->setText(FormatMontant(t.globalesHt));
    ui->lblTotalAchatHt->setText(FormatMontant(t.achatHt));
    ui->lblTotalHt->setText(FormatMontant(t.ht));
    ui->lblTotalTva->setText(FormatMontant(t.tva));
    ui->lblTotalTtc->setText(FormatMontant(t.ttc));
}

void TFicheModeNormal::AfficherMarge(QLabel *valeur, QLabel *alerte, const TMarge &marge,
                                     bool surLesLignes) const
{
    // Without a rate, the value is empty. The alert shows only when TexteAlerteMarge gives a
    // message; that same text becomes its tooltip and accessible description.
    valeur->setText(marge.taux ? TexteTauxDeMarge(*marge.taux, margeMini) : QString());
    const QString message = TexteAlerteMarge(marge, margeMini);
    // An item's or the quote's margin says what it is computed on.
    QStringList infobulle;
    if (!message.isEmpty())
        infobulle << message;
    if (surLesLignes)
        infobulle << TexteBaseMarge(marge);
    valeur->setToolTip(infobulle.join(u'\n'));
    alerte->setToolTip(message);
    alerte->setAccessibleDescription(message);
    alerte->setVisible(!message.isEmpty());
}

void TFicheModeNormal::MarquerRangees()
{
    // Uses the red flags and tariff information computed last. The line list is marked for the
    // item the line model shows, which may be null.
    modeleMenuiseries->SetEtats(
        EtatsMenuiseries(*menuiseries, *poseDevis, rougeMenuiseries, infosTarifs, margeMini));
    modeleTarifs->SetEtats(
        EtatsTarifs(modeleTarifs->Menuiserie(), *poseDevis, rougeTarifs, infosTarifs, margeMini));
}

void TFicheModeNormal::AfficherMarges()
{
    MarquerRangees();
    AfficherMarge(ui->lblMargeTarif, ui->lblAlerteMargeTarif,
                  controleur.TarifCourant() ? MargeTarif(*controleur.TarifCourant(), margeMini)
                                            : TMarge(),
                  false);
    AfficherMarge(ui->lblMargeMenuiserie, ui->lblAlerteMargeMenuiserie,
                  controleur.MenuiserieCourante()
                      ? MargeMenuiserie(*controleur.MenuiserieCourante(), margeMini)
                      : TMarge(),
                  controleur.MenuiserieCourante() != nullptr);
}

bool TFicheModeNormal::MenuiserieEnRouge(int ligne) const
{
    // An out-of-range row, such as one whose flags are not yet computed, counts as not red.
    return ligne >= 0 && ligne < rougeMenuiseries.size() && rougeMenuiseries.at(ligne);
}

bool TFicheModeNormal::TarifEnRouge(int ligne) const
{
    return ligne >= 0 && ligne < rougeTarifs.size() && rougeTarifs.at(ligne);
}

void TFicheModeNormal::CalculerLignesEnRouge()
{
    // Catalogue information is read again for every item, and every item's flag is recomputed,
    // before the current item's lines.
    infosTarifs = LireInfosTarifs(m_dm, *menuiseries);
    rougeMenuiseries = MenuiseriesDifferentesDuGeneral(*menuiseries, infosTarifs.generaux);
    CalculerLignesEnRougeMenuiserieCourante(infosTarifs.generaux);
}

void TFicheModeNormal::CalculerLignesEnRougeMenuiserieCourante()
{
    // Only the current item's information is read again and merged in. Other items keep their
    // flags, which suits a change confined to one item.
    if (controleur.MenuiserieCourante())
        infosTarifs.Fusionner(LireInfosTarifs(m_dm, *controleur.MenuiserieCourante()));
    CalculerLignesEnRougeMenuiserieCourante(infosTarifs.generaux);
}

void TFicheModeNormal::CalculerLignesEnRougeMenuiserieCourante(const TPrixParTarif &generaux)
{
    QVector<bool> rouges;
    if (controleur.MenuiserieCourante()) {
        rouges = TarifsDifferentsDuGeneral(*controleur.MenuiserieCourante(), generaux);
        const int index = controleur.IndexMenuiserieCourante();
        // The current item's row is red when any of its lines is. For example, lines [false, true]
        // make it red.
        if (index >= 0 && index < rougeMenuiseries.size())
            rougeMenuiseries[index] = rouges.contains(true);
    }
    // No current item leaves no red lines.
    rougeTarifs = rouges;
    // Marked now, or with the totals when they are shown later.
    if (totauxDifferes > 0)
        totauxDemandes = true;
    else
        MarquerRangees();
}

void TFicheModeNormal::MajBoutonMode()
{
    // Tested with isHidden rather than isVisible, so the text is right even before the window is
    // shown.
    ui->btnMode->setText(!ui->lvListe->isHidden()
                             ? QStringLiteral("Voir la &description de la menuiserie")
                             : QStringLiteral("Voir la &liste des menuiseries"));
}

void TFicheModeNormal::btnModeClick()
{
    const bool listeVisible = !ui->lvListe->isHidden();
    ui->memoDescription->setVisible(listeVisible);
    ui->lvListe->setVisible(!listeVisible);
    MajBoutonMode();
}

void TFicheModeNormal::lvPoseClick()
{
    QStringList messages;
    // Scope Tout: the quote's installation type can reach every item and line.
    controleur.Executer(TPortee::Tout, [&]() -> QString {
        TFichePoseChoix choix(m_dm, this);
        choix.SetIdPose(poseDevis->id());
        choix.SetImages({imgListe});
        choix.RemplirListe();
        // Cancelling, or choosing the type already set, returns an empty name and changes nothing.
        if (ExecuterModal(choix) != QDialog::Accepted)
            return QString();
        const QString idPose = choix.GetIdPose();
        if (idPose == poseDevis->id())
            return QString();

        // The catalogue is read first: an engine error leaves the quote as it was. Then what the
        // user typed is kept or not, as he says.
        TChangementPose changement = PreparerPoseDevis(m_dm, *poseDevis, *menuiseries, idPose);
        // The questions are asked between preparing and applying the change, so they shape what
        // AppliquerPoseDevis keeps.
        DemanderCeQuiEstGarde(changement);
        const int sansTarif = AppliquerPoseDevis(*poseDevis, *menuiseries, changement);
        // The current item's first line is shown, as when the item is chosen.
        if (TMenuiserie *courante = controleur.MenuiserieCourante())
            controleur.SetTarifCourant(courante->tarifs().Count() > 0 ? &courante->tarifs().Items(0)
                                                                      : nullptr);
        messages = MessagesChangementPose(changement, sansTarif, poseDevis->libelle());
        return QStringLiteral("changer la pose du devis");
    });
    // Told over the quote as it is now shown.
    for (const QString &message : std::as_const(messages))
        ShowMessage(message);
}

void TFicheModeNormal::DemanderCeQuiEstGarde(TChangementPose &changement)
{
    // Confirming the delivery question clears every livraisonsGardees flag, so the typed delivery
    // prices are not kept. The VAT question is asked only when some lines have their own VAT and
    // the new type has one. Confirming it means the lines take the new VAT, hence the negation.
    if (!changement.livraisonsSaisies.isEmpty() &&
        Confirmer(QuestionLivraisonsSaisies(changement.livraisonsSaisies, changement.libelle)))
        std::fill(std::begin(changement.choix.livraisonsGardees),
                  std::end(changement.choix.livraisonsGardees), false);
    if (changement.tarifsTvaPropre > 0 && changement.tva)
        changement.choix.tvaDesLignesGardees = !Confirmer(
            QuestionTvaDesLignes(changement.tarifsTvaPropre, changement.libelle, *changement.tva));
}

QString TFicheModeNormal::DesignationMenuiserieCourante() const
{
    // Designation takes the item's position in the list. The result is empty with no current item.
    return controleur.MenuiserieCourante()
               ? controleur.MenuiserieCourante()->Designation(
                     menuiseries->IndexOf(controleur.MenuiserieCourante()))
               : QString();
}

int TFicheModeNormal::TarifSelectionnePour(const QString &pourQuoi)
{
    // -1 comes either from a missing current item, with its own message, or from a missing or
    // out-of-range selected line. pourQuoi ends the message, for example "pour pouvoir le
    // dupliquer.".
    if (!VerifierMenuiserieCourante())
        return -1;
    const int ligne = TarifSelectionne();
    if (ligne >= 0 && ligne < controleur.MenuiserieCourante()->tarifs().Count())
        return ligne;
    ShowMessage(QStringLiteral("Vous devez sélectionner un tarif de pose de la menuiserie %1 %2")
                    .arg(DesignationMenuiserieCourante(), pourQuoi));
    return -1;
}

bool TFicheModeNormal::VerifierMenuiserieCourante()
{
    if (controleur.MenuiserieCourante())
        return true;
    ShowMessage(QStringLiteral("Vous n'avez pas sélectionné une menuiserie"));
    return false;
}

void TFicheModeNormal::lvPoseMenuiserieClick()
{
    QStringList messages;
    // Scope Menuiserie: only the current item and its lines change.
    controleur.Executer(TPortee::Menuiserie, [&]() -> QString {
        if (!VerifierMenuiserieCourante())
            return QString();
        TMenuiserie &menuiserie = *controleur.MenuiserieCourante();
        TFichePoseChoix choix(m_dm, this);
        choix.SetIdPose(menuiserie.pose().id());
        choix.SetImages({imgListe});
        choix.RemplirListe();
        if (ExecuterModal(choix) != QDialog::Accepted)
            return QString();
        const QString idPose = choix.GetIdPose();
        if (idPose == menuiserie.pose().id())
            return QString();

        // As with the quote's type, the catalogue is read before anything is asked or applied.
        TChangementPose changement = PreparerPoseMenuiserie(m_dm, *poseDevis, menuiserie, idPose);
        DemanderCeQuiEstGarde(changement);
        const int sansTarif = AppliquerPoseMenuiserie(menuiserie, *poseDevis, changement);
        messages = MessagesChangementPose(changement, sansTarif, menuiserie.pose().libelle());
        return QStringLiteral("changer la pose de la menuiserie");
    });
    for (const QString &message : std::as_const(messages))
        ShowMessage(message);
}

void TFicheModeNormal::btnAjouterClick()
{
    controleur.Executer(TPortee::Menuiserie, [&]() -> QString {
        if (!VerifierMenuiserieCourante())
            return QString();
        TMenuiserie &menuiserie = *controleur.MenuiserieCourante();
        TFicheTarifChoix choix(m_dm, this);
        choix.SetMenuiserie(menuiserie);
        // An item without an installation type of its own gets one first: tariffs belong to one.
        if (!APoseCatalogue(menuiserie.pose()))
            lvPoseMenuiserieClick();
        // The type is read after the possible nested command, so the tariff dialog offers the
        // tariffs of the type just chosen.
        choix.SetIdPose(menuiserie.pose().id());
        if (ExecuterModal(choix) != QDialog::Accepted)
            return QString();
        // AjouterTarif returns the new line, which becomes the current one.
        controleur.SetTarifCourant(&AjouterTarif(m_dm, menuiserie, *poseDevis, choix.GetIdTarif(),
                                                 choix.GetLibelle(), choix.GetPrix()));
        return QStringLiteral("ajouter une ligne");
    });
}

void TFicheModeNormal::btnDupliquerClick()
{
    controleur.Executer(TPortee::Menuiserie, [&]() -> QString {
        const int ligne = TarifSelectionnePour(QStringLiteral("pour pouvoir le dupliquer."));
        if (ligne < 0)
            return QString();
        // The copy becomes the current line.
        controleur.SetTarifCourant(
            &DupliquerTarif(*controleur.MenuiserieCourante(), *poseDevis,
                            controleur.MenuiserieCourante()->tarifs()[ligne]));
        return QStringLiteral("dupliquer une ligne");
    });
}

void TFicheModeNormal::btnModifierClick()
{
    controleur.Executer(TPortee::Menuiserie, [&]() -> QString {
        const int ligne = TarifSelectionnePour(QStringLiteral("pour pouvoir le modifier."));
        if (ligne < 0)
            return QString();
        // The reference is taken before the dialog opens. ModifierTarif changes the line in place,
        // and it stays current.
        TTarif &tarif = controleur.MenuiserieCourante()->tarifs()[ligne];
        TFicheTarifChoix choix(m_dm, this);
        choix.SetMenuiserie(*controleur.MenuiserieCourante());
        choix.SetIdTarif(tarif.id());
        choix.SetIdPose(PoseDesTarifs(*controleur.MenuiserieCourante(), *poseDevis).id());
        if (ExecuterModal(choix) != QDialog::Accepted)
            return QString();
        ModifierTarif(m_dm, *controleur.MenuiserieCourante(), *poseDevis, tarif, choix.GetIdTarif(),
                      choix.GetLibelle(), choix.GetPrix());
        controleur.SetTarifCourant(&tarif);
        return QStringLiteral("modifier une ligne");
    });
}

void TFicheModeNormal::btnSupprimerClick()
{
    controleur.Executer(TPortee::Menuiserie, [&]() -> QString {
        const int ligne = TarifSelectionnePour(QStringLiteral("pour effectuer une suppression."));
        if (ligne < 0)
            return QString();
        TTarifs &tarifs = controleur.MenuiserieCourante()->tarifs();
        controleur.SetTarifCourant(nullptr);
        tarifs.Delete(ligne);
        // The line before it becomes the current one (the first, when it was the first).
        if (tarifs.Count() > 0)
            controleur.SetTarifCourant(&tarifs.Items(ligne == 0 ? 0 : ligne - 1));
        return QStringLiteral("supprimer une ligne");
    });
}

void TFicheModeNormal::btnSupprimerToutClick()
{
    controleur.Executer(TPortee::Menuiserie, [&]() -> QString {
        if (!VerifierMenuiserieCourante())
            return QString();
        const int lignes = controleur.MenuiserieCourante()->tarifs().Count();
        // Nothing is asked for an item without lines, and the confirmation defaults to No.
        if (lignes == 0 || !Confirmer(QuestionSupprimerLignes(lignes), TParDefaut::Non))
            return QString();
        controleur.SetTarifCourant(nullptr);
        controleur.MenuiserieCourante()->tarifs().Clear();
        return NomSupprimerLignes(lignes);
    });
}

void TFicheModeNormal::btnPoseurClick()
{
    // Scope Tout: lines of other items can receive the installer too.
    controleur.Executer(TPortee::Tout, [&]() -> QString {
        if (!controleur.TarifCourant())
            return QString();
        TFichePoseurChoix choix(m_dm, this);
        choix.SetIdPoseur(controleur.TarifCourant()->poseur_id());
        // An empty choice is taken as a cancel.
        if (ExecuterModal(choix) != QDialog::Accepted || choix.GetIdPoseur().isEmpty())
            return QString();
        const QString idPoseur = choix.GetIdPoseur();
        const TPoseurCatalogue poseur = LirePoseur(m_dm, idPoseur);
        AffecterPoseur(m_dm, *controleur.TarifCourant(), idPoseur, poseur);
        const TTarifsSansPoseur sansPoseur = TarifsSansPoseur(m_dm, *menuiseries, idPoseur);
        // Lines of the whole quote that have no installer are offered the same one, only after a
        // confirmation. Focus then goes back to the line list.
        if (!sansPoseur.lignes.isEmpty() && Confirmer(QuestionAffecterPoseur(sansPoseur))) {
            AffecterPoseurAuxTarifsSansPoseur(sansPoseur, idPoseur, poseur);
            ui->lvCategorie->setFocus();
        }
        return QStringLiteral("affecter le poseur");
    });
}

void TFicheModeNormal::edtPoseurClick()
{
    btnPoseurClick();
}

void TFicheModeNormal::cmbTVAChange()
{
    controleur.Executer(TPortee::Menuiserie, [&]() -> QString {
        TTarif *tarif = controleur.TarifCourant();
        if (!tarif)
            return QString();
        // The type comes from the code of the selected entry. At most two confirmations follow:
        // the item may take the line's VAT, and then the item's lines may take the item's.
        const int typeTva = StrToInt(CodeSelectionne(ui->cmbTVA, ui->cmbTVA->currentIndex()));
        if (ChangerTvaTarif(m_dm, *tarif, *controleur.MenuiserieCourante(), typeTva) &&
            Confirmer(QuestionTvaTarifPourLaMenuiserie()))
            ChangerTvaMenuiserieCourante(typeTva);
        return QStringLiteral("changer la TVA de la ligne");
    });
}

void TFicheModeNormal::cbTvaMenuiserieChange()
{
    controleur.Executer(TPortee::Menuiserie, [&]() -> QString {
        if (!controleur.MenuiserieCourante())
            return QString();
        ChangerTvaMenuiserieCourante(
            StrToInt(CodeSelectionne(ui->cbTvaMenuiserie, ui->cbTvaMenuiserie->currentIndex())));
        return QStringLiteral("changer la TVA de la menuiserie");
    });
}

void TFicheModeNormal::ChangerTvaMenuiserieCourante(int typeTva)
{
    TMenuiserie &menuiserie = *controleur.MenuiserieCourante();
    // Shared by both VAT commands. The lines take the item's installation-type VAT as
    // ChangerTvaMenuiserie left it.
    if (ChangerTvaMenuiserie(m_dm, menuiserie, typeTva) &&
        Confirmer(QuestionTvaMenuiseriePourLesTarifs()))
        menuiserie.AppliquerTva(menuiserie.pose().tva());
}

void TFicheModeNormal::cbQuincaillerieClick()
{
    controleur.Executer(TPortee::Menuiserie, [&]() -> QString {
        if (controleur.TarifCourant())
            controleur.TarifCourant()->setQuincaillerie_incluse(ui->cbQuincaillerie->isChecked());
        // The step is named from the box's new state, even when there is no current line.
        return ui->cbQuincaillerie->isChecked()
                   ? QStringLiteral("inclure la quincaillerie de la ligne")
                   : QStringLiteral("exclure la quincaillerie de la ligne");
    });
}

void TFicheModeNormal::btnQuincaillerieClick()
{
    controleur.Executer(TPortee::Menuiserie, [&]() -> QString {
        if (!controleur.TarifCourant())
            return QString();
        TFicheQuincaillerieDetail detail(m_dm, this);
        // The dialog edits the line's hardware list directly, for the current item counted once.
        // The step is named whatever the dialog's result.
        detail.SetMenuiseries(TMenuiseriesCotees{{controleur.MenuiserieCourante(), 1}});
        detail.SetQuincailleries(controleur.TarifCourant()->quincailleries());
        ExecuterModal(detail);
        return QStringLiteral("modifier la quincaillerie de la ligne");
    });
}

void TFicheModeNormal::btnQuincailleriesGlobalesClick()
{
    // Scope Devis: the global hardware belongs to the quote rather than to any item, and every
    // item is passed to the dialog.
    controleur.Executer(TPortee::Devis, [&]() -> QString {
        TFicheQuincaillerieDetail detail(m_dm, this);
        detail.SetMenuiseries(*menuiseries);
        detail.SetQuincailleries(*quincailleriesGlobales);
        ExecuterModal(detail);
        return QStringLiteral("modifier la quincaillerie globale");
    });
}

void TFicheModeNormal::btnActualiserClick()
{
    QStringList changees;
    controleur.Executer(TPortee::Tout, [&]() -> QString {
        // What the catalogue would change, shown before anything changes: the rows the user
        // leaves ticked are applied, as one step.
        const QVector<TDifference> differences =
            ListerDifferences(m_dm, *menuiseries, *quincailleriesGlobales);
        // With no difference, the user is told and nothing changes.
        if (differences.isEmpty()) {
            ShowMessage(MessageTarifsAJour());
            return QString();
        }
        TFicheActualisationTarifs apercu(differences, *poseDevis, *menuiseries,
                                         *quincailleriesGlobales, this);
        if (ExecuterModal(apercu) != QDialog::Accepted)
            return QString();
        // AppliquerDifferences returns what changed packaging. That is shown after the command,
        // over the redrawn quote.
        changees = AppliquerDifferences(*menuiseries, *quincailleriesGlobales,
                                        apercu.DifferencesChoisies());
        return QStringLiteral("actualiser les tarifs");
    });
    if (!changees.isEmpty())
        ShowMessage(MessageConditionnementsChanges(changees));
}

void TFicheModeNormal::btnImprimerClick()
{
    // Not a command: printing only reads the quote. PDF files are first proposed in the exchange
    // file's folder.
    TFicheImpression impression(m_dm, *poseDevis, *menuiseries, *quincailleriesGlobales, margeMini,
                                QFileInfo(fichierRecuperation).absolutePath(), this);
    ExecuterModal(impression);
}

bool TFicheModeNormal::PrixLivraisonChange(int option, const QString &texte)
{
    QLineEdit *edition = EditionLivraison(option);
    const TPrixLivraisonLu lu = LirePrixLivraison(option, texte);
    // A refused text, such as letters, leaves the quote unchanged. The edit shows the kept price
    // again, with a message.
    if (!lu.prix) {
        // The edit shows again the price the quote keeps, and the user is told why.
        AfficherPrix(edition, PrixLivraison(*poseDevis, option));
        ShowMessage(lu.message);
        // Where the price is to be typed again.
        edition->setFocus();
        edition->selectAll();
        return false;
    }
    controleur.Executer(TPortee::Devis, [&]() -> QString {
        SetPrixLivraison(*poseDevis, option, *lu.prix);
        return NomPrixLivraison(option);
    });
    // The price read, as the quote keeps it ("12" typed reads "12,00"), even when unchanged.
    AfficherPrix(edition, PrixLivraison(*poseDevis, option));
    return true;
}

void TFicheModeNormal::edtLivraisonChange()
{
    PrixLivraisonChange(0, ui->edtLivraison->text());
}

void TFicheModeNormal::edtLivraisonCompliqueeChange()
{
    PrixLivraisonChange(1, ui->edtLivraisonCompliquee->text());
}

void TFicheModeNormal::edtLivraisonAutorisationChange()
{
    PrixLivraisonChange(2, ui->edtLivraisonAutorisation->text());
}

void TFicheModeNormal::edtLivraisonManutentionChange()
{
    PrixLivraisonChange(3, ui->edtLivraisonManutention->text());
}

bool TFicheModeNormal::ValiderPrixLivraisonSaisis()
{
    // Prices typed but not read yet (an edit still has the focus) are read now, all taken from
    // their edits first: reading one shows the quote's prices in every edit again.
    QString saisis[NbOptionsLivraison];
    // Only texts that differ from the quote's formatted price are read, so an edit still showing
    // its price is skipped. The call comes before && valides, so every edit is read even after a
    // refusal.
    for (int option = 0; option < NbOptionsLivraison; ++option)
        saisis[option] = EditionLivraison(option)->text();
    bool valides = true;
    for (int option = 0; option < NbOptionsLivraison; ++option) {
        if (saisis[option] != FormatMontant(PrixLivraison(*poseDevis, option)))
            valides = PrixLivraisonChange(option, saisis[option]) && valides;
    }
    return valides;
}

void TFicheModeNormal::cbLivraisonClick()
{
    ChoixLivraisonChange(0);
}

void TFicheModeNormal::ChoixLivraisonChange(int option)
{
    controleur.Executer(TPortee::Devis, [&]() -> QString {
        // Reads the box's new state. ChoisirLivraison may tick or untick other options, and
        // AfficherDevis then shows them with the boxes' signals blocked.
        ChoisirLivraison(*poseDevis, option, CaseLivraison(option)->isChecked());
        return QStringLiteral("changer les options de livraison");
    });
}

void TFicheModeNormal::cbLivraisonCompliqueeClick()
{
    ChoixLivraisonChange(1);
}

void TFicheModeNormal::cbLivraisonAutorisationClick()
{
    ChoixLivraisonChange(2);
}

void TFicheModeNormal::cbLivraisonManutentionClick()
{
    ChoixLivraisonChange(3);
}

void TFicheModeNormal::btnValiderClick()
{
    // An incomplete reading, with or without read-only mode, never writes the exchange file.
    if (!lectureComplete) {
        ShowMessage(QStringLiteral(
            "Le devis n'a pas pu être lu entièrement depuis le fichier d'échange : il ne peut pas "
            "être validé, et le fichier d'échange est laissé tel quel."));
        return;
    }
    if (!ValiderPrixLivraisonSaisis())
        return;
    // What an estimator would not send knowingly is shown first; nothing found, no extra step.
    const QVector<TConstatDevis> constats = VerifierDevis(m_dm, *menuiseries, margeMini);
    if (!constats.isEmpty()) {
        TFicheVerificationDevis verification(constats, this);
        if (ExecuterModal(verification) != QDialog::Accepted) {
            if (verification.AllerAuConstat())
                AllerA(verification.MenuiserieChoisie(), verification.TarifChoisi());
            return;
        }
    }
    // A refusal here is final, with no way past it.
    const QString refus = RefusValidation(*poseDevis, *menuiseries, *quincailleriesGlobales);
    if (!refus.isEmpty()) {
        ShowMessage(refus);
        return;
    }
    const QString avertissement =
        EcrireFichierEchange(fichierRecuperation, prefixeArchive, *poseDevis,
                             controleur.PriseDeCote(), *quincailleriesGlobales, *menuiseries);
    // The quote is saved: a failed archive copy is told, and the screen closes all the same.
    controleur.Pile().setClean();
    // From here DevisModifie reports no change, so closing asks nothing.
    if (!avertissement.isEmpty())
        ShowMessage(avertissement);
    accept();
}

void TFicheModeNormal::AllerA(int menuiserie, int tarif)
{
    if (menuiserie < 0 || menuiserie >= menuiseries->Count())
        return;
    // Selecting the item redraws it through lvListeChange, so the line list holds that item's
    // lines before the line is checked against its row count.
    SelectionnerLigne(menuiserie);
    if (tarif >= 0 && tarif < modeleTarifs->rowCount()) {
        SelectionnerTarif(tarif);
        ui->lvCategorie->setFocus();
    } else {
        ui->lvListe->setFocus();
    }
}

QString TFicheModeNormal::DocumentCourant() const
{
    // A quote that cannot be written (an amount out of range) compares as changed.
    try {
        return ConstruireDocumentSortie(*poseDevis, controleur.PriseDeCote(),
                                        *quincailleriesGlobales, *menuiseries);
    } catch (const EPlatformError &) {
        return QString();
    }
}

bool TFicheModeNormal::DevisModifie() const
{
    // Back to the quote as opened or as validated by undoing, or by typing back what it held.
    if (controleur.Pile().isClean())
        return false;
    const QString document = DocumentCourant();
    // A null document, one that cannot be written, always counts as changed.
    return document.isNull() || document != documentInitial;
}

void TFicheModeNormal::reject()
{
    // The window's close button also ends here, since QDialog turns a close into reject. Only a
    // modified quote asks for a confirmation.
    if (DevisModifie() && !Confirmer(QStringLiteral(
                              "Fermer sans valider ? Les modifications du devis seront perdues.")))
        return;
    QDialog::reject();
}

void TFicheModeNormal::keyPressEvent(QKeyEvent *evenement)
{
    // A working window: no key closes it, least of all Escape while a price is being typed.
    if (evenement->key() == Qt::Key_Escape) {
        evenement->accept();
        return;
    }
    QDialog::keyPressEvent(evenement);
}

void TFicheModeNormal::done(int resultat)
{
    // Both accept and reject end in done, so the quote's data is cleared however the screen
    // closes.
    FormClose();
    QDialog::done(resultat);
}

void TFicheModeNormal::FormClose()
{
    // The stack is cleared first. Then the line model and the current pointers are released before
    // the lists they point into are emptied.
    controleur.Pile().clear();
    modeleTarifs->SetMenuiserie(nullptr);
    controleur.SetTarifCourant(nullptr);
    controleur.SetMenuiserieCourante(nullptr);
    menuiseries->Clear();
    modeleMenuiseries->Recharger();
    quincailleriesGlobales->Clear();
}

void TFicheModeNormal::cbPriseDeCoteClick()
{
    controleur.Executer(TPortee::Devis, [this]() -> QString {
        controleur.SetPriseDeCote(ui->cbPriseDeCote->isChecked());
        return QStringLiteral("changer la prise de côte");
    });
}

void TFicheModeNormal::btnAnnulerClick()
{
    // No redraw here: the quote's change comes back through devisChange.
    controleur.Pile().undo();
}

void TFicheModeNormal::btnRetablirClick()
{
    controleur.Pile().redo();
}

void TFicheModeNormal::MajAnnulation()
{
    const QUndoStack &pile = controleur.Pile();
    // For example, after a delivery price change the button reads "Annuler : changer le prix de la
    // livraison", cut with an ellipsis to its maximum width minus 12 pixels. With nothing to undo,
    // it reads "Annuler" and is disabled.
    const auto montrer = [](QPushButton *bouton, bool possible, const QString &verbe,
                            const QString &etape, const QString &touches) {
        bouton->setEnabled(possible);
        // The button names the step, for screen readers whole, on screen cut to its width.
        const QString texte = possible ? verbe + QStringLiteral(" : ") + etape : verbe;
        bouton->setAccessibleName(texte);
        bouton->setToolTip(texte + QStringLiteral(" (") + touches + QStringLiteral(")"));
        bouton->setText(
            bouton->fontMetrics().elidedText(texte, Qt::ElideRight, bouton->maximumWidth() - 12));
    };
    montrer(ui->btnAnnuler, pile.canUndo(), QStringLiteral("Annuler"), pile.undoText(),
            QStringLiteral("Ctrl+Z"));
    montrer(ui->btnRetablir, pile.canRedo(), QStringLiteral("Rétablir"), pile.redoText(),
            QStringLiteral("Ctrl+Y ou Ctrl+Maj+Z"));
}
