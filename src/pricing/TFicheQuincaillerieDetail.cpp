/*
 * Edits a hardware list in a grid whose rows mirror the list's lines by index. AfficherLignes
 * rebuilds every cell from the list, and EnregistrerQuantites copies typed quantities back; each
 * button and the close run EnregistrerQuantites first, so nothing typed is lost when the grid is
 * rebuilt. FormActivate sums the items' heights and widths into TotalHauteur and TotalLargeur,
 * which recalculation and additions then use. The delegate sends painting to sgListeDrawCell and
 * keeps the open editor so ValiderSaisie can commit it, while LigneEnRouge reads catalogue values
 * lazily into valeursCatalogue.
 */
#include "pricing/TFicheQuincaillerieDetail.h"

#include "ui_TFicheQuincaillerieDetail.h"

#include "catalogue/TObjectCode.h"
#include "model/TMenuiseries.h"
#include "model/TQuincailleries.h"
#include "platform/Erreurs.h"
#include "platform/Gestionnaire.h"
#include "platform/Interactions.h"
#include "platform/Nombres.h"
#include "pricing/TFicheQuincaillerieChoix.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QShowEvent>
#include <QStyledItemDelegate>

namespace {
// Column indices of the grid; the two numeric columns come last, which AfficherLignes relies on to
// right-align them.
enum Colonne { ColonneLibelle, ColonneLibelle2, ColonneTarifVente, ColonneQuantite };
// A line out of date is drawn red; selected, on dark red, so its state stays seen.
const QColor CouleurSelectionRouge(153, 0, 0);
} // namespace

// The grid's cells are painted by the dialog; the editor of a quantity being typed is kept so
// that what was typed counts even when no click ended the typing.
class TDessinQuincailleries : public QStyledItemDelegate {
public:
    // The dialog that creates it passes itself both as the fiche to paint through and as the
    // parent.
    TDessinQuincailleries(const TFicheQuincaillerieDetail &fiche, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_fiche(fiche)
    {}

    // Painting goes through the dialog, which may recolour the palette and then calls Peindre.
    void paint(QPainter *p, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        m_fiche.sgListeDrawCell(p, option, index);
    }

    // The base painting, called back by the dialog; calling paint there would loop back into the
    // dialog.
    void Peindre(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const
    {
        QStyledItemDelegate::paint(p, option, index);
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        QWidget *editeur = QStyledItemDelegate::createEditor(parent, option, index);
        // Each editor created replaces the one kept; a QPointer becomes null by itself when its
        // widget is deleted.
        m_editeur = editeur;
        return editeur;
    }

    // Only the editor kept is forgotten, so closing an older one leaves the current one in place.
    void destroyEditor(QWidget *editeur, const QModelIndex &index) const override
    {
        if (editeur == m_editeur)
            m_editeur.clear();
        QStyledItemDelegate::destroyEditor(editeur, index);
    }

    // The text being typed goes into its cell, and the typing ends.
    void ValiderSaisie()
    {
        if (QWidget *editeur = m_editeur.data()) {
            // Cleared before the signals, so a second call in a row does nothing; commitData comes
            // before closeEditor so the text reaches the cell before the editor goes.
            m_editeur.clear();
            emit commitData(editeur);
            emit closeEditor(editeur, QAbstractItemDelegate::NoHint);
        }
    }

private:
    const TFicheQuincaillerieDetail &m_fiche;
    mutable QPointer<QWidget> m_editeur;
};

TFicheQuincaillerieDetail::TFicheQuincaillerieDetail(TDMPose &dm, QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TFicheQuincaillerieDetail>())
    , m_dm(dm)
{
    ui->setupUi(this);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    // The numbers' columns are at least as wide as their titles in the font in use; the first
    // column gives up the difference.
    QHeaderView *entete = ui->sgListe->horizontalHeader();
    // Example: if the price title needs 80 pixels, that column takes 80 and the first column drops
    // from 479 to 463; a hint under 64 changes nothing.
    int largeurs[] = {479, 233, 64, 64};
    for (int c : {ColonneTarifVente, ColonneQuantite}) {
        const int largeur = qMax(largeurs[c], entete->sectionSizeHint(c));
        largeurs[ColonneLibelle] -= largeur - largeurs[c];
        largeurs[c] = largeur;
    }
    for (int c = 0; c < 4; ++c)
        ui->sgListe->setColumnWidth(c, largeurs[c]);
    entete->setSectionsMovable(false);
    entete->setHighlightSections(false);
    // Row height follows the font, 8 pixels above its line height.
    ui->sgListe->verticalHeader()->setDefaultSectionSize(ui->sgListe->fontMetrics().height() + 8);
    // Set before any row exists, so every cell is drawn by it.
    dessin = new TDessinQuincailleries(*this, this);
    ui->sgListe->setItemDelegate(dessin);
    TModeCalculQuantite::De(*ui).Preparer();
    // Zero until the first AfficherLignes, which runs when the dialog is shown.
    for (QLabel *total : {ui->lblTotalAchat, ui->lblTotalHt, ui->lblTotalTva, ui->lblTotalTtc})
        total->setText(FormatMontant(0));

    connect(ui->btnRecalculer, &QPushButton::clicked, this,
            Gestionnaire(this, &TFicheQuincaillerieDetail::btnRecalculerClick));
    connect(ui->btnAjouter, &QPushButton::clicked, this,
            Gestionnaire(this, &TFicheQuincaillerieDetail::btnAjouterClick));
    connect(ui->btnSupprimer, &QPushButton::clicked, this,
            Gestionnaire(this, &TFicheQuincaillerieDetail::btnSupprimerClick));
    connect(ui->btnFermer, &QPushButton::clicked, this,
            Gestionnaire(this, &TFicheQuincaillerieDetail::btnFermerClick));
    connect(ui->rbPerimetre, &QRadioButton::toggled, this,
            Gestionnaire(this, &TFicheQuincaillerieDetail::rbPerimetreClick));
    connect(ui->rbDimensions, &QRadioButton::toggled, this,
            Gestionnaire(this, &TFicheQuincaillerieDetail::rbDimensionsClick));
    connect(ui->cbHauteur1, &QCheckBox::toggled, this,
            Gestionnaire(this, &TFicheQuincaillerieDetail::cbHauteur1Click));
    connect(ui->cbHauteur2, &QCheckBox::toggled, this,
            Gestionnaire(this, &TFicheQuincaillerieDetail::cbHauteur2Click));
    connect(ui->cbLargeur1, &QCheckBox::toggled, this,
            Gestionnaire(this, &TFicheQuincaillerieDetail::cbLargeur1Click));
    connect(ui->cbLargeur2, &QCheckBox::toggled, this,
            Gestionnaire(this, &TFicheQuincaillerieDetail::cbLargeur2Click));
    // Insert adds an article, Delete removes the line; Enter outside a quantity being typed
    // presses "Fermer", the default button.
    ui->sgListe->installEventFilter(this);
    // A click on a label or a price moves to the quantity of the same line; the mode controls
    // show the sides of the line chosen, when they are known.
    connect(ui->sgListe, &QTableWidget::currentCellChanged, this,
            [this](int rangee, int colonne, int rangeePrecedente) {
                // rangee is -1 when no cell is current. Moving to the quantity column signals
                // again with that column and the same row, so it neither loops nor shows the sides
                // twice.
                if (rangee >= 0 && !sgListeSelectCell(colonne))
                    ui->sgListe->setCurrentCell(rangee, ColonneQuantite);
                if (rangee != rangeePrecedente)
                    MontrerCotesDeLaLigne(rangee);
            });
}

TFicheQuincaillerieDetail::~TFicheQuincaillerieDetail() = default;

void TFicheQuincaillerieDetail::SetMenuiseries(const TMenuiseries &valeur)
{
    Menuiseries = MenuiseriesCotees(valeur);
}

void TFicheQuincaillerieDetail::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimized window; only a
    // show by the program sums and lists again.
    if (!event->spontaneous())
        ExecuterGestionnaire([this] { FormActivate(); });
}

void TFicheQuincaillerieDetail::FormActivate()
{
    // Without items the totals keep their earlier values, 0 before any show.
    if (!Menuiseries.isEmpty()) {
        const TDimensionsCumulees dimensions = CumulerDimensions(Menuiseries);
        TotalHauteur = dimensions.totalHauteur;
        TotalLargeur = dimensions.totalLargeur;
        ui->lblHauteur->setText(FormatEntier(TotalHauteur));
        ui->lblLargeur->setText(FormatEntier(TotalLargeur));
        // The totals are shown before the errors, one per line.
        if (!dimensions.erreurs.isEmpty())
            ShowMessage(dimensions.erreurs.join(u'\n'));
    }
    // Also without any item, so the list's lines show at once.
    AfficherLignes();
}

void TFicheQuincaillerieDetail::AfficherLignes()
{
    QTableWidget *grille = ui->sgListe;
    // Read before clearing, to put the selection back on the same row.
    const int rangeeCourante = grille->currentRow();
    grille->clearContents(); // the cells go, and their objects with them
    const int nbLignes = Quincailleries ? Quincailleries->Count() : 0;
    // An empty list still gets one blank row, whose cells cannot be selected or typed in.
    grille->setRowCount(nbLignes > 0 ? nbLignes : 1);

    auto cellule = [grille](int rangee, int colonne, const QString &texte, bool saisie) {
        auto *item = new QTableWidgetItem(texte);
        // Only the quantity cell can be selected and edited; the others are only enabled.
        item->setFlags(saisie ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                              : Qt::ItemIsEnabled);
        if (colonne >= ColonneTarifVente)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grille->setItem(rangee, colonne, item);
        return item;
    };
    if (nbLignes == 0) {
        for (int c = 0; c < 4; ++c)
            cellule(0, c, QString(), false);
    }
    for (int i = 0; i < nbLignes; ++i) {
        const TQuincaillerie &ligne = Quincailleries->Items(i);
        QTableWidgetItem *cellules[] = {
            cellule(i, ColonneLibelle, ligne.libelle(), false),
            cellule(i, ColonneLibelle2, ligne.libelle2(), false),
            cellule(i, ColonneTarifVente, FormatMontant(ligne.tarif_vente()), false),
            cellule(i, ColonneQuantite, FormatMontant(ligne.quantite()), true)};
        // The line's id rides on its first cell.
        AttacherCode(cellules[ColonneLibelle], ligne.id());
        // Its state in words too, not by its colour alone.
        if (LigneEnRouge(i)) {
            for (QTableWidgetItem *c : cellules) {
                c->setToolTip(QStringLiteral("Diffère du catalogue"));
                c->setData(Qt::AccessibleDescriptionRole, QStringLiteral("Diffère du catalogue"));
            }
        }
    }
    // The selected line stays selected, or the last one when it went.
    grille->setCurrentCell(qBound(0, rangeeCourante, grille->rowCount() - 1), ColonneQuantite);
    AfficherTotauxLignes();
}

void TFicheQuincaillerieDetail::AfficherTotauxLignes()
{
    const TQuincailleries *liste = Quincailleries;
    // A dialog shown with no list shows zeros.
    ui->lblTotalAchat->setText(FormatMontant(liste ? liste->TotalAchatHt() : 0));
    ui->lblTotalHt->setText(FormatMontant(liste ? liste->TotalHt() : 0));
    ui->lblTotalTva->setText(FormatMontant(liste ? liste->TotalTva() : 0));
    ui->lblTotalTtc->setText(FormatMontant(liste ? liste->TotalTtc() : 0));
}

void TFicheQuincaillerieDetail::EnregistrerQuantites()
{
    // Comes first, so a quantity still in its editor is in the cell when the cells are read.
    dessin->ValiderSaisie();
    if (!Quincailleries)
        return;
    // Example: an empty list shows one blank row, so n is 0 and nothing is read; rows beyond the
    // list are never matched to lines.
    const int n = qMin(ui->sgListe->rowCount(), Quincailleries->Count());
    QStringList refus;
    int premiereRefusee = -1;
    for (int rangee = 0; rangee < n; ++rangee) {
        TQuincaillerie &ligne = Quincailleries->Items(rangee);
        // A cell left as shown is not typed again.
        QTableWidgetItem *quantite = ui->sgListe->item(rangee, ColonneQuantite);
        if (!quantite || quantite->text() == FormatMontant(ligne.quantite()))
            continue;
        // An empty message means the text was taken.
        const QString message = SaisirQuantite(ligne, quantite->text());
        if (!message.isEmpty()) {
            refus << message;
            // Only the first refused row is kept, for the focus.
            if (premiereRefusee < 0)
                premiereRefusee = rangee;
        }
        // The cell shows what the line holds now: the quantity rounded up, or kept.
        quantite->setText(FormatMontant(ligne.quantite()));
    }
    if (refus.isEmpty())
        return;
    // One message for all refusals, with a blank line between them.
    ShowMessage(refus.join(QStringLiteral("\n\n")));
    // Where the first quantity refused is to be typed again.
    ui->sgListe->setCurrentCell(premiereRefusee, ColonneQuantite);
    ui->sgListe->setFocus();
}

void TFicheQuincaillerieDetail::btnRecalculerClick()
{
    // Typed quantities are stored before the lines are recomputed and the grid rebuilt.
    EnregistrerQuantites();
    const TModeCalculQuantite mode = TModeCalculQuantite::De(*ui);
    const int nbHauteurs = mode.NbHauteurs();
    const int nbLargeurs = mode.NbLargeurs();
    // Perimeter mode counts 2 and 2, so only dimensions mode with no box checked is refused.
    if (nbHauteurs == 0 && nbLargeurs == 0) {
        ShowMessage(QStringLiteral("Vous devez sélectionner au moins une hauteur ou une largeur "
                                   "avant de recalculer les quantités."));
        // The quantities just stored show as stored, and the totals with them.
        AfficherLignes();
        return;
    }
    int laissees = 0;
    if (Quincailleries) {
        // Passed only when it names a real line, otherwise -1; the blank row of an empty list is
        // never a line.
        const int choisie = ui->sgListe->currentRow();
        laissees =
            RecalculerQuantites(*Quincailleries, choisie < Quincailleries->Count() ? choisie : -1,
                                TCotesComptees{nbHauteurs, nbLargeurs}, TotalHauteur, TotalLargeur);
    }
    // The count of lines left unchanged is said after the grid shows the new quantities.
    AfficherLignes();
    if (laissees > 0)
        ShowMessage(MessageLignesNonRecalculees(laissees));
}

void TFicheQuincaillerieDetail::btnAjouterClick()
{
    EnregistrerQuantites();
    // A new choice dialog for each add, which reads the catalogue again.
    TFicheQuincaillerieChoix choix(m_dm, this);
    ExecuterModal(choix);
    const TQuincaillerie *ajoutee = nullptr;
    // No article picked, or no list, adds nothing, but the grid is still rebuilt.
    if (!choix.IdChoisi().isEmpty() && Quincailleries)
        ajoutee = AjouterQuincaillerie(m_dm, choix.IdChoisi(), choix.NbHauteurs(), TotalHauteur,
                                       choix.NbLargeurs(), TotalLargeur, *Quincailleries);
    AfficherLignes();
    // The new line's row is found by its address, and its quantity cell is made current.
    if (ajoutee)
        ui->sgListe->setCurrentCell(Quincailleries->IndexOf(ajoutee), ColonneQuantite);
}

void TFicheQuincaillerieDetail::btnSupprimerClick()
{
    EnregistrerQuantites();
    const int rangee = ui->sgListe->currentRow();
    // Checked against the list, not the grid: the blank row of an empty list deletes nothing.
    if (Quincailleries && rangee >= 0 && rangee < Quincailleries->Count())
        Quincailleries->Delete(rangee);
    AfficherLignes();
}

void TFicheQuincaillerieDetail::btnFermerClick()
{
    // accept goes through done, which stores the typed quantities.
    accept();
}

void TFicheQuincaillerieDetail::FormClose()
{
    // Stores before clearing, since clearing would lose what the cells hold.
    EnregistrerQuantites();
    ui->sgListe->clearContents();
}

void TFicheQuincaillerieDetail::done(int resultat)
{
    // Fermer, Escape and accept all reach done, so quantities are stored on every close, before
    // the dialog ends.
    ExecuterGestionnaire([this] { FormClose(); });
    QDialog::done(resultat);
}

void TFicheQuincaillerieDetail::rbPerimetreClick()
{
    TModeCalculQuantite::De(*ui).AfficherPanneau();
}

void TFicheQuincaillerieDetail::rbDimensionsClick()
{
    TModeCalculQuantite::De(*ui).AfficherPanneau();
}

void TFicheQuincaillerieDetail::cbHauteur1Click()
{
    TModeCalculQuantite::De(*ui).AfficherCote(ui->cbHauteur1);
}

void TFicheQuincaillerieDetail::cbHauteur2Click()
{
    TModeCalculQuantite::De(*ui).AfficherCote(ui->cbHauteur2);
}

void TFicheQuincaillerieDetail::cbLargeur1Click()
{
    TModeCalculQuantite::De(*ui).AfficherCote(ui->cbLargeur1);
}

void TFicheQuincaillerieDetail::cbLargeur2Click()
{
    TModeCalculQuantite::De(*ui).AfficherCote(ui->cbLargeur2);
}

void TFicheQuincaillerieDetail::MontrerCotesDeLaLigne(int rangee)
{
    if (!Quincailleries || rangee < 0 || rangee >= Quincailleries->Count())
        return;
    // A line whose sides are not known leaves the controls as they are.
    if (const std::optional<TCotesComptees> &cotes = Quincailleries->Items(rangee).cotesComptees())
        TModeCalculQuantite::De(*ui).Montrer(*cotes);
}

bool TFicheQuincaillerieDetail::sgListeSelectCell(int colonne) const
{
    return colonne == ColonneQuantite;
}

void TFicheQuincaillerieDetail::sgListeDrawCell(QPainter *peintre,
                                                const QStyleOptionViewItem &option,
                                                const QModelIndex &index) const
{
    // A copy, so only this cell's palette changes.
    QStyleOptionViewItem cellule(option);
    if (LigneEnRouge(index.row())) {
        cellule.palette.setColor(QPalette::Text, Qt::red);
        cellule.palette.setColor(QPalette::Highlight, CouleurSelectionRouge);
        cellule.palette.setColor(QPalette::HighlightedText, Qt::white);
    }
    dessin->Peindre(peintre, cellule, index);
}

bool TFicheQuincaillerieDetail::eventFilter(QObject *objet, QEvent *evenement)
{
    // Only unmodified Insert and Delete are taken; every other key goes to the base filter.
    if (objet == ui->sgListe && evenement->type() == QEvent::KeyPress) {
        const auto *touche = static_cast<QKeyEvent *>(evenement);
        if (touche->modifiers() == Qt::NoModifier && touche->key() == Qt::Key_Insert) {
            // click() runs the button's handler as a press would, storing quantities first.
            ui->btnAjouter->click();
            return true;
        }
        if (touche->modifiers() == Qt::NoModifier && touche->key() == Qt::Key_Delete) {
            ui->btnSupprimer->click();
            return true;
        }
    }
    return QDialog::eventFilter(objet, evenement);
}

bool TFicheQuincaillerieDetail::LigneEnRouge(int rangee) const
{
    // Rows outside the list, such as the blank row, are drawn plain.
    if (!Quincailleries || rangee < 0 || rangee >= Quincailleries->Count())
        return false;
    const TQuincaillerie &ligne = Quincailleries->Items(rangee);
    auto valeurs = valeursCatalogue.constFind(ligne.id());
    if (valeurs == valeursCatalogue.constEnd()) {
        // The articles of every line not painted yet are read with this one's.
        QSet<QString> aLire;
        // Example: with lines A, B, A and nothing read yet, painting row 0 reads A and B in one
        // call, and the other rows then find theirs in valeursCatalogue.
        for (const TQuincaillerie &autre : *Quincailleries)
            if (!valeursCatalogue.contains(autre.id()))
                aLire.insert(autre.id());
        try {
            valeursCatalogue.insert(ValeursCatalogueQuincailleries(m_dm, aLire));
        } catch (const EPlatformError &) {
            return false; // painting cannot report an error; the line is drawn plain
        }
        // Looked up again after the insert.
        valeurs = valeursCatalogue.constFind(ligne.id());
    }
    return QuincaillerieDifferenteDuCatalogue(ligne, *valeurs);
}
