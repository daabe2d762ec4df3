/*
 * Backs the price-refresh preview: a table model that holds the refresh's differences with one
 * tick flag per row, and the dialog that shows it. The model pairs each quantity row with the
 * article row just before it on the same hardware line, so that Cocher can carry a tick from one
 * to the other. Marquer flips a single flag and reports the row to the view, while Cocher and
 * CocherTout end by emitting cochesChangees once. The dialog listens to that signal and recomputes
 * the quote's totals before and after through TotauxActualisation on the ticked rows. Space on the
 * table reaches the model through the dialog's event filter.
 */
#include "pricing/TFicheActualisationTarifs.h"

#include "ui_TFicheActualisationTarifs.h"

#include "platform/Gestionnaire.h"
#include "platform/Nombres.h"
#include "platform/Vues.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPalette>

TModeleDifferences::TModeleDifferences(QVector<TDifference> differences, QObject *parent)
    : QAbstractTableModel(parent)
    , m_differences(std::move(differences))
{
    m_cochees.reserve(m_differences.size());
    // Each row that changes something starts ticked. A row that changes nothing starts unticked
    // and, not being Cochable, is never ticked later, so NbCochees counts only tickable rows.
    for (const TDifference &d : m_differences)
        m_cochees << d.Modifie();
    // A quantity's row follows its article's, right after it.
    m_partenaires.fill(-1, m_differences.size());
    // A pair needs the article's Quincaillerie row right before the Quantite row, with MemeLigne
    // true between them. For example, rows 3 (article) and 4 (quantity) give m_partenaires[3] = 4
    // and m_partenaires[4] = 3, and every other row keeps -1. Row 0 has no row before it, hence
    // the start at 1.
    for (int r = 1; r < m_differences.size(); ++r)
        if (m_differences.at(r).changement == TChangement::Quantite &&
            m_differences.at(r - 1).changement == TChangement::Quincaillerie &&
            m_differences.at(r).MemeLigne(m_differences.at(r - 1))) {
            m_partenaires[r] = r - 1;
            m_partenaires[r - 1] = r;
        }
}

int TModeleDifferences::Partenaire(int rangee) const
{
    // The row must be in range. Cocher checks the range before calling this.
    return m_partenaires.at(rangee);
}

void TModeleDifferences::Marquer(int rangee, bool coche)
{
    // Only a real change of a tickable row is reported. The whole row is signalled as changed, not
    // just the check box cell. No cochesChangees here: the caller emits it once for the whole
    // action.
    if (!Cochable(rangee) || m_cochees.at(rangee) == coche)
        return;
    m_cochees[rangee] = coche;
    emit dataChanged(index(rangee, 0), index(rangee, NbColonnes - 1));
}

void TModeleDifferences::Cocher(int rangee, bool coche)
{
    // Also guards the keyboard path, where the row comes from the view's current index.
    if (rangee < 0 || rangee >= m_differences.size() || !Cochable(rangee))
        return;
    Marquer(rangee, coche);
    // Ticking a quantity also ticks its article, and unticking an article also unticks its
    // quantity. The two other cases leave the partner as it is: unticking quantity row 4 keeps
    // article row 3 ticked.
    const int partenaire = Partenaire(rangee);
    // A quantity needs its article's packaging; an article can go without its quantity.
    if (partenaire >= 0) {
        const bool quantite = m_differences.at(rangee).changement == TChangement::Quantite;
        if (quantite && coche)
            Marquer(partenaire, true);
        else if (!quantite && !coche)
            Marquer(partenaire, false);
    }
    // Emitted even when the row already had that state, so the totals are recomputed once for each
    // user action.
    emit cochesChangees();
}

void TModeleDifferences::CocherTout(bool coche)
{
    // Flags are set directly rather than through Marquer, so that a single dataChanged covers the
    // whole table. Partner rules need nothing more, since every tickable row gets the same value.
    for (int r = 0; r < m_differences.size(); ++r)
        if (Cochable(r))
            m_cochees[r] = coche;
    // An empty model has no cells to report.
    if (!m_differences.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, NbColonnes - 1));
    emit cochesChangees();
}

QVector<TDifference> TModeleDifferences::Choisies() const
{
    QVector<TDifference> choisies;
    for (int r = 0; r < m_differences.size(); ++r)
        if (m_cochees.at(r))
            choisies << m_differences.at(r);
    return choisies;
}

int TModeleDifferences::NbCochables() const
{
    int nombre = 0;
    for (int r = 0; r < m_differences.size(); ++r)
        nombre += Cochable(r) ? 1 : 0;
    return nombre;
}

int TModeleDifferences::NbCochees() const
{
    return int(m_cochees.count(true));
}

int TModeleDifferences::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_differences.size());
}

int TModeleDifferences::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : NbColonnes;
}

QVariant TModeleDifferences::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int r = index.row();
    const TDifference &d = m_differences.at(r);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        switch (index.column()) {
        case Menuiserie:
            return d.designation;
        case Ligne:
            return d.ligne;
        case Changement:
            return TexteChangement(d);
        case Avant:
            return TexteAvant(d);
        case Apres:
            return TexteApres(d);
        default:
            return {};
        }
    case Qt::CheckStateRole:
        // Only the first column carries a check box, and only on rows that change something. Other
        // cells return no check state, so the view draws none.
        if (index.column() == Menuiserie && Cochable(r))
            return m_cochees.at(r) ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
        // Rows that change nothing, and quantity rows, explain themselves in every column. An
        // article's before and after cells repeat their own text, since that text may be cut.
        if (!d.Modifie())
            return QStringLiteral("Rien n'est changé : la ligne garde ses valeurs.");
        if (d.changement == TChangement::Quantite)
            return QStringLiteral("La quantité suit le nouveau conditionnement de l'article : "
                                  "elle n'est changée qu'avec lui.");
        // An article's values may not fit their column.
        if (index.column() == Avant || index.column() == Apres)
            return data(index, Qt::DisplayRole);
        return {};
    case Qt::ForegroundRole:
        // Rows that change nothing are drawn in the palette's placeholder colour.
        if (!d.Modifie())
            return QPalette().brush(QPalette::PlaceholderText);
        return {};
    default:
        return {};
    }
}

QVariant TModeleDifferences::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only the horizontal display text is set here. The vertical header and other roles fall back
    // to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Menuiserie:
        return QStringLiteral("Menuiserie");
    case Ligne:
        return QStringLiteral("Ligne");
    case Changement:
        return QStringLiteral("Changement");
    case Avant:
        return QStringLiteral("Avant");
    case Apres:
        return QStringLiteral("Après");
    default:
        return {};
    }
}

Qt::ItemFlags TModeleDifferences::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags drapeaux = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Checkable exactly where data returns a check state, so the flag and the drawn box agree.
    if (index.column() == Menuiserie && Cochable(index.row()))
        drapeaux |= Qt::ItemIsUserCheckable;
    return drapeaux;
}

bool TModeleDifferences::setData(const QModelIndex &index, const QVariant &valeur, int role)
{
    if (!index.isValid() || role != Qt::CheckStateRole || !Cochable(index.row()))
        return false;
    // Goes through Cocher, so a click on a box pairs a quantity with its article just as Space
    // does. Returns true whenever the role is accepted, even if the tick did not change.
    Cocher(index.row(), valeur.toInt() == Qt::Checked);
    return true;
}

namespace {
QString AvantApres(double avant, double apres)
{
    // For example, 120 and 135 show as both amounts written by FormatMontant, joined by an arrow.
    return QStringLiteral("%1 → %2").arg(FormatMontant(avant), FormatMontant(apres));
}
} // namespace

TFicheActualisationTarifs::TFicheActualisationTarifs(QVector<TDifference> differences,
                                                     const TPoseLivraison &poseDevis,
                                                     TMenuiseries &menuiseries,
                                                     TQuincailleries &quincailleriesGlobales,
                                                     QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TFicheActualisationTarifs>())
    , m_poseDevis(poseDevis)
    , m_menuiseries(menuiseries)
    , m_quincailleriesGlobales(quincailleriesGlobales)
    , m_modele(new TModeleDifferences(std::move(differences), this))
{
    ui->setupUi(this);
    QTableView *vue = ui->lvDifferences;
    PreparerVueListe(vue);
    // The quote's order: an item's line, then its hardware.
    vue->setSortingEnabled(false);
    vue->setModel(m_modele);
    // Widths for the first four columns only. The fifth column's width is left to the view.
    const int largeurs[] = {90, 170, 240, 240};
    for (int colonne = 0; colonne < int(std::size(largeurs)); ++colonne)
        vue->setColumnWidth(colonne, largeurs[colonne]);
    // The filter lets eventFilter take Space before the view handles it.
    vue->installEventFilter(this);
    // The first row is made current so that Space works at once.
    if (m_modele->rowCount() > 0)
        vue->setCurrentIndex(m_modele->index(0, 0));

    // Each tick action refreshes the totals, counts and buttons.
    connect(m_modele, &TModeleDifferences::cochesChangees, this,
            Gestionnaire(this, &TFicheActualisationTarifs::AfficherTotaux));
    connect(ui->btnToutCocher, &QPushButton::clicked, this,
            Gestionnaire(this, &TFicheActualisationTarifs::btnToutCocherClick));
    connect(ui->btnToutDecocher, &QPushButton::clicked, this,
            Gestionnaire(this, &TFicheActualisationTarifs::btnToutDecocherClick));
    connect(ui->btnAppliquer, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btnAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    // Enter presses "Appliquer".
    ui->btnAppliquer->setDefault(true);
    // Called once here so that the totals and counts show the initial ticks before any user
    // action.
    AfficherTotaux();
}

TFicheActualisationTarifs::~TFicheActualisationTarifs() = default;

void TFicheActualisationTarifs::btnToutCocherClick()
{
    m_modele->CocherTout(true);
}

void TFicheActualisationTarifs::btnToutDecocherClick()
{
    m_modele->CocherTout(false);
}

void TFicheActualisationTarifs::AfficherTotaux()
{
    // Worked out from scratch on each call, from the rows ticked at that moment.
    const TTotauxActualisation t = TotauxActualisation(
        m_poseDevis, m_menuiseries, m_quincailleriesGlobales, m_modele->Choisies());
    ui->lblTotalAchatHtValeur->setText(AvantApres(t.achatHtAvant, t.achatHtApres));
    ui->lblTotalHtValeur->setText(AvantApres(t.htAvant, t.htApres));
    ui->lblTotalTtcValeur->setText(AvantApres(t.ttcAvant, t.ttcApres));
    ui->lblCompte->setText(QStringLiteral("%1 modification(s) cochée(s) sur %2")
                               .arg(m_modele->NbCochees())
                               .arg(m_modele->NbCochables()));
    // Each button is enabled only when it would change something. For example, 3 ticked of 5
    // enables both, 5 of 5 disables "Tout cocher", and 0 disables "Tout décocher".
    ui->btnToutCocher->setEnabled(m_modele->NbCochees() < m_modele->NbCochables());
    ui->btnToutDecocher->setEnabled(m_modele->NbCochees() > 0);
}

bool TFicheActualisationTarifs::eventFilter(QObject *objet, QEvent *evenement)
{
    if (objet == ui->lvDifferences && evenement->type() == QEvent::KeyPress) {
        const auto *touche = static_cast<QKeyEvent *>(evenement);
        // Space ticks the current row, whichever of its cells is current.
        if (touche->key() == Qt::Key_Space && touche->modifiers() == Qt::NoModifier) {
            const int rangee = ui->lvDifferences->currentIndex().row();
            // With no current index the row is -1 and nothing is ticked.
            if (rangee >= 0)
                m_modele->Cocher(rangee, !m_modele->Cochee(rangee));
            // Space is consumed even without a current row, so the view's own Space handling never
            // runs.
            return true;
        }
    }
    return QDialog::eventFilter(objet, evenement);
}
