#include "platform/Vues.h"

#include "platform/ModeleListe.h"
#include "platform/Nombres.h"

#include <QAbstractItemView>
#include <QCollator>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QSortFilterProxyModel>
#include <QStyleOptionViewItem>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <numeric>

void GarderSelectionVisible(QAbstractItemView *vue)
{
    QPalette palette = vue->palette();
    for (auto role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    vue->setPalette(palette);
}

void PreparerVueListe(QTableView *vue)
{
    vue->setSelectionBehavior(QAbstractItemView::SelectRows);
    vue->setSelectionMode(QAbstractItemView::SingleSelection);
    vue->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vue->setShowGrid(false);
    vue->setWordWrap(false);
    vue->setSortingEnabled(true);
    vue->setTabKeyNavigation(false);
    vue->verticalHeader()->hide();
    vue->verticalHeader()->setDefaultSectionSize(vue->fontMetrics().height() + 6);
    vue->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    vue->horizontalHeader()->setSectionsMovable(false);
    vue->horizontalHeader()->setHighlightSections(false);
    vue->horizontalHeader()->setStretchLastSection(true);
    GarderSelectionVisible(vue);
}

namespace {
// The width each column needs for its title and its widest text.
QVector<int> LargeursContenu(QTableView *vue, const TModeleListe &modele)
{
    const auto *filtre = qobject_cast<const QSortFilterProxyModel *>(vue->model());
    QHeaderView *entete = vue->horizontalHeader();
    QStyleOptionViewItem option;
    option.initFrom(vue);
    option.font = vue->font();
    option.fontMetrics = vue->fontMetrics();
    // Proportional letters: the widest text is among the longest few.
    const QVector<QVector<int>> longues = modele.PlusLongues(8);
    QVector<int> largeurs;
    for (int colonne = 0; colonne < modele.columnCount(); ++colonne) {
        int largeur = entete->sectionSizeHint(colonne);
        for (const int rangee : longues.value(colonne)) {
            QModelIndex index = modele.index(rangee, colonne);
            if (filtre)
                index = filtre->mapFromSource(index);
            if (index.isValid())
                largeur = qMax(largeur, vue->itemDelegateForIndex(index)->sizeHint(option, index).width() +
                                            (vue->showGrid() ? 1 : 0));
        }
        largeurs << largeur;
    }
    return largeurs;
}
} // namespace

void LargeursSelonContenu(QTableView *vue, const TModeleListe &modele)
{
    const QVector<int> largeurs = LargeursContenu(vue, modele);
    for (int colonne = 0; colonne < largeurs.size(); ++colonne)
        vue->setColumnWidth(colonne, largeurs.at(colonne));
}

void ElargirSelonContenu(QTableView *vue, const TModeleListe &modele, const QSet<int> &gardees)
{
    const QVector<int> largeurs = LargeursContenu(vue, modele);
    for (int colonne = 0; colonne < largeurs.size(); ++colonne) {
        if (!gardees.contains(colonne) && largeurs.at(colonne) > vue->columnWidth(colonne))
            vue->setColumnWidth(colonne, largeurs.at(colonne));
    }
}

void TrierEnOrdreFrancais(QComboBox *combo)
{
    auto *modele = qobject_cast<QStandardItemModel *>(combo->model());
    if (!modele)
        return;
    QCollator collateur(LocaleUtilisateur());
    collateur.setNumericMode(true);
    collateur.setCaseSensitivity(Qt::CaseInsensitive);
    QList<QList<QStandardItem *>> entrees;
    while (modele->rowCount() > 0)
        entrees << modele->takeRow(0);
    std::stable_sort(entrees.begin(), entrees.end(), [&](const auto &a, const auto &b) {
        return collateur.compare(a.first()->text(), b.first()->text()) < 0;
    });
    for (const QList<QStandardItem *> &entree : entrees)
        modele->appendRow(entree);
}

TChoixDelibere::TChoixDelibere(QComboBox *combo)
    : QObject(combo)
    , m_combo(combo)
    , m_choisie(combo->currentIndex())
{
    // A combo that takes the focus from the wheel would change under a wheel meant for the window.
    combo->setFocusPolicy(Qt::StrongFocus);
    combo->installEventFilter(this);
    connect(combo, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_montre)
            m_choisie = index;
    });
    // Emitted by a pick in the open list, and by the wheel and the keys, which Montrer marks.
    connect(combo, &QComboBox::activated, this, [this] {
        if (!m_montre)
            Choisir();
    });
}

bool TChoixDelibere::AFocus() const
{
    // Where the window's keys go, whether or not the window is the active one.
    return m_combo->window()->focusWidget() == m_combo;
}

void TChoixDelibere::Montrer(QEvent *evenement)
{
    m_montre = true;
    QCoreApplication::sendEvent(m_combo, evenement);
    m_montre = false;
}

void TChoixDelibere::Choisir()
{
    m_choisie = m_combo->currentIndex();
    emit choisi();
}

bool TChoixDelibere::eventFilter(QObject *objet, QEvent *evenement)
{
    if (objet != m_combo || m_montre)
        return QObject::eventFilter(objet, evenement);
    switch (evenement->type()) {
    case QEvent::Wheel:
        if (AFocus())
            Montrer(evenement);
        return true;
    case QEvent::KeyPress: {
        const auto *touche = static_cast<QKeyEvent *>(evenement);
        const bool change = m_combo->currentIndex() != m_choisie;
        switch (touche->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!change)
                return false;
            Choisir();
            return true;
        case Qt::Key_Escape:
            if (!change)
                return false;
            m_combo->setCurrentIndex(m_choisie);
            return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return false;
        default:
            // Opening the list (Alt+Down, F4, Space) shows it; the pick made there chooses. A key
            // the combo leaves goes on to the window.
            Montrer(evenement);
            return evenement->isAccepted();
        }
    }
    case QEvent::FocusOut: {
        // Leaving the combo chooses what it shows; a message or the open list only pass over it.
        const Qt::FocusReason raison = static_cast<QFocusEvent *>(evenement)->reason();
        if (m_combo->currentIndex() != m_choisie && raison != Qt::ActiveWindowFocusReason &&
            raison != Qt::PopupFocusReason)
            Choisir();
        return false;
    }
    default:
        return QObject::eventFilter(objet, evenement);
    }
}

namespace {
// The filter of a choice list. Its rows are read only, and may be many (100,000 articles): the
// search is worked out again over every row in one go, and the rows are sorted in the model
// itself, once for a column, so that a key typed never sorts them again. Rows set apart are
// greyed; the list's icon shows before the first column.
class TFiltreChoix : public TFiltreListe {
public:
    TFiltreChoix(TModeleListe *source, const QBrush &gris, const QIcon &icone, QObject *parent)
        : TFiltreListe(source, parent)
        , m_gris(gris)
        , m_icone(icone)
    {
        SetRechercheEnBloc(true);
        SetOrdreDansModele(true);
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::ForegroundRole && !index.data(TModeleListe::RoleNote).toString().isEmpty())
            return m_gris;
        if (role == Qt::DecorationRole && index.column() == 0 && !m_icone.isNull())
            return m_icone;
        return TFiltreListe::data(index, role);
    }

private:
    QBrush m_gris;
    const QIcon &m_icone;
};
} // namespace

TListeChoix::TListeChoix(QAbstractItemView *vue, QVector<TColonne> colonnes, QLineEdit *recherche,
                         QLabel *compte)
    : QObject(vue)
    , m_vue(vue)
    , m_recherche(recherche)
    , m_compte(compte)
    , m_modele(new TModeleListe(std::move(colonnes), this))
{
    m_filtre =
        new TFiltreChoix(m_modele, vue->palette().brush(QPalette::PlaceholderText), m_icone, this);
    if (auto *table = qobject_cast<QTableView *>(vue)) {
        PreparerVueListe(table);
    } else {
        vue->setSelectionMode(QAbstractItemView::SingleSelection);
        vue->setEditTriggers(QAbstractItemView::NoEditTriggers);
        GarderSelectionVisible(vue);
    }
    vue->setModel(m_filtre);
    vue->installEventFilter(this);
    vue->viewport()->installEventFilter(this);
    connect(vue, &QAbstractItemView::activated, this, [this](const QModelIndex &index) {
        if (index.isValid())
            Choisir();
    });
    // A search or a sort rebuilds the rows: the row selected stays so while it is shown.
    connect(m_filtre, &QAbstractItemModel::modelAboutToBeReset, this,
            [this] { m_codeAvantChangement = CodeChoisi(); });
    connect(m_filtre, &QAbstractItemModel::modelReset, this,
            [this] { SelectionnerCode(m_codeAvantChangement); });
    if (m_recherche) {
        m_recherche->installEventFilter(this);
        connect(m_recherche, &QLineEdit::textChanged, this, &TListeChoix::RechercheChangee);
    }
}

void TListeChoix::Trier(int colonne)
{
    if (auto *table = qobject_cast<QTableView *>(m_vue))
        table->sortByColumn(colonne, Qt::AscendingOrder);
    else
        m_filtre->sort(colonne);
}

void TListeChoix::Remplacer(QVector<TRangee> rangees, const QString &courante)
{
    m_modele->Remplacer(std::move(rangees));
    // The search's texts made while the dialog waits for the user, not at the first key.
    if (m_recherche)
        QTimer::singleShot(0, this, [this] { m_modele->PreparerRecherche(); });
    MettreAJourCompte();
    SelectionnerCode(courante);
}

void TListeChoix::MettreAJourCompte()
{
    if (m_compte)
        m_compte->setText(m_filtre->Filtree()
                              ? QString::number(m_filtre->rowCount()) + QStringLiteral(" sur ") +
                                    QString::number(m_modele->rowCount())
                              : QString());
}

void TListeChoix::SelectionnerCode(const QString &code)
{
    const int rangee = code.isEmpty() ? -1 : m_modele->RangeeDeCode(code);
    const QModelIndex index =
        rangee < 0 ? QModelIndex() : m_filtre->mapFromSource(m_modele->index(rangee, 0));
    if (!index.isValid()) {
        m_vue->selectionModel()->clear();
        return;
    }
    m_vue->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                        QItemSelectionModel::Rows);
    m_vue->scrollTo(index);
}

void TListeChoix::SelectionnerPremiere()
{
    if (m_filtre->rowCount() == 0)
        return;
    const QModelIndex premiere = m_filtre->index(0, 0);
    m_vue->selectionModel()->setCurrentIndex(premiere, QItemSelectionModel::ClearAndSelect |
                                                           QItemSelectionModel::Rows);
    m_vue->scrollTo(premiere);
}

int TListeChoix::RangeeModele() const
{
    const QModelIndexList choisies = m_vue->selectionModel()->selectedIndexes();
    return choisies.isEmpty() ? -1 : m_filtre->mapToSource(choisies.first()).row();
}

int TListeChoix::RangeeChoisie() const
{
    const int rangee = RangeeModele();
    return rangee < 0 ? -1 : m_modele->Origine(rangee);
}

QString TListeChoix::CodeChoisi() const
{
    const int rangee = RangeeModele();
    return rangee < 0 ? QString() : m_modele->Rangees().at(rangee).code;
}

void TListeChoix::Choisir()
{
    if (RangeeChoisie() < 0)
        emit rienAChoisir();
    else
        emit choisie();
}

void TListeChoix::RechercheChangee(const QString &texte)
{
    m_filtre->SetRecherche(texte);
    MettreAJourCompte();
    // The row chosen by Enter is always one the user sees.
    if (RangeeChoisie() < 0)
        SelectionnerPremiere();
}

bool TListeChoix::eventFilter(QObject *objet, QEvent *evenement)
{
    if (evenement->type() == QEvent::KeyPress && (objet == m_vue || objet == m_recherche)) {
        auto *touche = static_cast<QKeyEvent *>(evenement);
        const bool entree = touche->key() == Qt::Key_Return || touche->key() == Qt::Key_Enter;
        if (entree && (touche->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            // Taken here, so it does not press the dialog's default button as well.
            Choisir();
            return true;
        }
        if (objet == m_recherche) {
            switch (touche->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
                QCoreApplication::sendEvent(m_vue, evenement);
                return true;
            default:
                break;
            }
        }
    }
    if (objet == m_vue->viewport() && (evenement->type() == QEvent::MouseButtonPress ||
                                       evenement->type() == QEvent::MouseButtonDblClick)) {
        // A click on the empty part of the list leaves no row selected, as on Windows; a double
        // click there has nothing to choose.
        const auto *souris = static_cast<QMouseEvent *>(evenement);
        if (!m_vue->indexAt(souris->position().toPoint()).isValid()) {
            m_vue->selectionModel()->clearSelection();
            if (evenement->type() == QEvent::MouseButtonDblClick) {
                emit rienAChoisir();
                return true;
            }
        }
    }
    return QObject::eventFilter(objet, evenement);
}
