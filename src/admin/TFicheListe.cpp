/*
 * Runs the shared list windows. Brancher builds a model, and over it a filter for sorting and
 * searching, for a table view; it then wires the buttons and keys and loads the rows given by the
 * derived class's LireLignes. Add, duplicate and change open the derived class's editor through
 * OuvrirEditeur, then Recharger reloads and selects a row, taking the newest code after an insert.
 * Delete checks BilanSuppression for blocking links, asks with what goes along, deletes, reloads
 * and selects the row now at the same position.
 */
#include "admin/TFicheListe.h"

#include "platform/Gestionnaire.h"
#include "platform/Interactions.h"
#include "platform/Vues.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <QTableView>
#include <QTimer>

TFicheListe::TFicheListe(TDMPose &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
{}

TFicheListe::~TFicheListe()
{
    // The view goes after this part of the window, and its header may still resize meanwhile.
    if (m_vue.liste)
        m_vue.liste->horizontalHeader()->disconnect(this);
}

void TFicheListe::Brancher(const TVue &vue, const TBoutons &boutons, TComportement comportement)
{
    // The view and buttons are kept for the key filter and the selection helpers. The behaviour
    // gives the columns, the sort column, the widths and the delete rules.
    m_vue = vue;
    m_comportement = std::move(comportement);
    // The model and the filter are Qt children of the dialog. Every other member uses them, so
    // Brancher runs before anything else.
    m_modele = new TModeleListe(m_comportement.colonnes, this);
    m_modele->Departager(m_comportement.departage);
    m_filtre = new TFiltreListe(m_modele, this);
    // A list of many rows (the hardware) opens without a sort of the filter's own.
    m_filtre->SetOrdreDansModele(true);
    QTableView *liste = m_vue.liste;
    PreparerVueListe(liste);
    // A screen reader names the list as the window does.
    liste->setAccessibleName(windowTitle());
    liste->setModel(m_filtre);
    liste->sortByColumn(m_comportement.colonneTri, Qt::AscendingOrder);

    const QList<QPair<QPushButton *, void (TFicheListe::*)()>> commandes = {
        {boutons.ajouter, &TFicheListe::btnAjouterClick},
        {boutons.dupliquer, &TFicheListe::btnDupliquerClick},
        {boutons.modifier, &TFicheListe::btnModifierClick},
        {boutons.supprimer, &TFicheListe::btnSupprimerClick}};
    // A screen may pass null for a button it lacks. That command then gets no handler, and below,
    // no key either.
    for (const auto &[bouton, gestionnaire] : commandes) {
        if (bouton)
            connect(bouton, &QPushButton::clicked, this, Gestionnaire(this, gestionnaire));
    }
    if (boutons.fermer)
        connect(boutons.fermer, &QPushButton::clicked, this, &QDialog::reject);
    // The keyboard does what the buttons do, where the screen has them (and shows them).
    m_boutons = boutons;
    liste->installEventFilter(this);
    if (QPushButton *modifier = boutons.modifier) {
        // A double-click or Enter on a row changes it, but only while the Modifier button is shown
        // and enabled.
        connect(liste, &QAbstractItemView::activated, this, [this, modifier] {
            if (modifier->isVisible() && modifier->isEnabled())
                ExecuterGestionnaire([this] { btnModifierClick(); });
        });
    }
    // A sort puts the rows in a new order: the row selected stays so.
    connect(m_modele, &QAbstractItemModel::modelAboutToBeReset, this,
            [this] { m_codeAvantChangement = CodeSelectionne(); });
    connect(m_modele, &QAbstractItemModel::modelReset, this,
            [this] { SelectionnerCode(m_codeAvantChangement); });
    // Each keystroke filters the rows again and updates the count.
    connect(m_vue.recherche, &QLineEdit::textChanged, this, [this](const QString &texte) {
        m_filtre->SetRecherche(texte);
        MettreAJourCompte();
    });

    ChargerListe();
    // Wide enough for what the columns hold at the opening; the user's widths are kept after.
    LargeursSelonContenu(liste, *m_modele);
    // Example: with widths {300, 220} and content needing 250 and 260, the columns are 300 and 260
    // wide.
    for (int colonne = 0; colonne < m_comportement.largeurs.size(); ++colonne)
        liste->setColumnWidth(colonne,
                              qMax(liste->columnWidth(colonne), m_comportement.largeurs.at(colonne)));
    // From here on, reloads only widen the columns (see ChargerListe).
    m_largeursFaites = true;
    // This also fires for the program's own resizes. ChargerListe saves and restores the set
    // around its widening, so those resizes do not count as the user's.
    connect(liste->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int colonne) { m_largeursChoisies.insert(colonne); });
    if (m_comportement.premiereSelectionnee && m_filtre->rowCount() > 0)
        liste->selectRow(0);
}

bool TFicheListe::eventFilter(QObject *objet, QEvent *evenement)
{
    // Only key presses on the list itself are handled here; everything else takes the normal
    // route.
    if (objet == m_vue.liste && evenement->type() == QEvent::KeyPress) {
        const auto *touche = static_cast<QKeyEvent *>(evenement);
        auto utilisable = [](const QPushButton *b) { return b && b->isVisible() && b->isEnabled(); };
        // Insert with no modifier adds, and the platform's delete key removes, each only when its
        // button exists, is visible and is enabled. Returning true keeps the list from also
        // handling the key.
        if (touche->key() == Qt::Key_Insert && touche->modifiers() == Qt::NoModifier &&
            utilisable(m_boutons.ajouter)) {
            ExecuterGestionnaire([this] { btnAjouterClick(); });
            return true;
        }
        if (touche->matches(QKeySequence::Delete) && utilisable(m_boutons.supprimer)) {
            ExecuterGestionnaire([this] { btnSupprimerClick(); });
            return true;
        }
    }
    return QDialog::eventFilter(objet, evenement);
}

QSet<QString> TFicheListe::Codes() const
{
    QSet<QString> codes;
    // Collects every row in the model, whether the search hides it or not, so that Recharger can
    // spot the row an editor inserted.
    for (const TRangee &rangee : m_modele->Rangees())
        codes.insert(rangee.code);
    return codes;
}

void TFicheListe::ChargerListe()
{
    // LireLignes gives the whole set of rows each time.
    m_modele->Remplacer(LireLignes());
    MettreAJourCompte();
    // A text longer than those the list held (a longer code added) is shown whole.
    if (m_largeursFaites) {
        // The widening fires sectionResized, which would mark columns as set by the user;
        // restoring the saved set undoes that.
        const QSet<int> choisies = m_largeursChoisies;
        ElargirSelonContenu(m_vue.liste, *m_modele, choisies);
        m_largeursChoisies = choisies;
    }
    // The search's texts made while the window waits for the user: the first key typed in a
    // long list costs no more than the next ones.
    QTimer::singleShot(0, this, [this] { m_modele->PreparerRecherche(); });
}

void TFicheListe::MettreAJourCompte()
{
    AfficherCompte(m_filtre->rowCount(), m_modele->rowCount());
}

void TFicheListe::AfficherCompte(int montrees, int total)
{
    // The count shows only while a search filters the list, for example "12 sur 40"; otherwise it
    // is empty.
    m_vue.compte->setText(m_filtre->Filtree() ? QString::number(montrees) +
                                                    QStringLiteral(" sur ") +
                                                    QString::number(total)
                                              : QString());
}

QString TFicheListe::CodeSelectionne() const
{
    const QModelIndexList choisies = m_vue.liste->selectionModel()->selectedRows();
    // The first selected row is taken; with no selection the code is empty.
    return choisies.isEmpty() ? QString() : choisies.first().data(TModeleListe::RoleCode).toString();
}

void TFicheListe::SelectionnerCode(const QString &code)
{
    // A code that is not in the model, or a row the search hides, leaves the selection as it is.
    const int rangee = m_modele->RangeeDeCode(code);
    if (rangee < 0)
        return;
    const QModelIndex index = m_filtre->mapFromSource(m_modele->index(rangee, 0));
    if (!index.isValid())
        return;
    m_vue.liste->selectRow(index.row());
    m_vue.liste->scrollTo(index);
}

const TLigneListe *TFicheListe::LigneSelectionnee(const QString &action)
{
    // The result points into the model's rows, so callers copy what they need before anything
    // reloads the list.
    const int rangee = m_modele->RangeeDeCode(CodeSelectionne());
    if (rangee < 0) {
        ShowMessage(QStringLiteral("Vous devez sélectionner ") + m_comportement.designation.un +
                    QStringLiteral(" pour effectuer une ") + action + u'.');
        return nullptr;
    }
    return &m_modele->Rangees().at(rangee);
}

int TFicheListe::OuvrirEditeur(const QString &, bool)
{
    // A list without an editor reports Rejected, so Recharger only reloads and selects the given
    // row again.
    return QDialog::Rejected;
}

QString TFicheListe::LibelleSuppression(const TLigneListe &ligne) const
{
    // Delete messages name the row by its first cell unless a list overrides this.
    return ligne.cellules.value(0);
}

QString TFicheListe::ComplementSuppression(const TLigneListe &) const
{
    // There is no extra confirmation line unless a list adds one; btnSupprimerClick drops empty
    // texts.
    return QString();
}

void TFicheListe::Recharger(int resultat, bool nouvelle, const QSet<QString> &avant,
                            const QString &garder)
{
    ChargerListe();
    QString choisie = garder;
    // Only an accepted insert or duplicate looks for a new row. Otherwise the given code is
    // selected again: the edited row, or the row selected before an add.
    if (resultat == QDialog::Accepted && nouvelle) {
        // The row the editor inserted: the newest of those that were not there before.
        qint64 plusGrand = -1;
        for (const TRangee &rangee : m_modele->Rangees()) {
            // Example: codes 12 and 40 before, and 12, 40 and 41 after, select 41. Codes are
            // compared as integers, and one that does not parse counts as 0.
            if (!avant.contains(rangee.code) && rangee.code.toLongLong() > plusGrand) {
                plusGrand = rangee.code.toLongLong();
                choisie = rangee.code;
            }
        }
    }
    SelectionnerCode(choisie);
}

void TFicheListe::Editer(const QString &action, bool duplication)
{
    // Stops with a message when nothing is selected.
    const TLigneListe *ligne = LigneSelectionnee(action);
    if (!ligne)
        return;
    // The code is copied before the editor runs, because Recharger reloads the rows that ligne
    // points into.
    const QString code = ligne->code;
    const QSet<QString> avant = Codes();
    // A duplicate looks for the new row; a change selects the edited row again.
    Recharger(OuvrirEditeur(code, duplication), duplication, avant, code);
}

void TFicheListe::btnAjouterClick()
{
    // An add that is cancelled keeps the current selection.
    const QString selection = CodeSelectionne();
    const QSet<QString> avant = Codes();
    Recharger(OuvrirEditeur(QString(), false), true, avant, selection);
}

void TFicheListe::btnDupliquerClick()
{
    Editer(QStringLiteral("duplication"), true);
}

void TFicheListe::btnModifierClick()
{
    Editer(QStringLiteral("modification"), false);
}

void TFicheListe::btnSupprimerClick()
{
    const TLigneListe *ligne = LigneSelectionnee(QStringLiteral("suppression"));
    if (!ligne)
        return;
    const QString identifiant = ligne->code;
    const TSuppression &suppression = m_comportement.suppression;
    const QString libelle = LibelleSuppression(*ligne);
    // The row's position in the filtered view is kept, so the row that takes its place can be
    // selected after the reload.
    const int position = m_vue.liste->selectionModel()->selectedRows().first().row();
    auto refuser = [&](const TBilanSuppression &bilan) {
        ShowMessage(QStringLiteral("Impossible de supprimer ") + m_comportement.designation.ce +
                    QStringLiteral(" : ") + libelle + QStringLiteral(".\n") +
                    TexteBlocage(suppression, bilan));
    };
    // What goes with the row is said before, and what would be left pointing to nothing stops it.
    const TBilanSuppression bilan = BilanSuppression(m_dm, suppression, identifiant);
    // A positive bloquantes stops the delete, and TexteBlocage says why.
    if (bilan.bloquantes > 0) {
        refuser(bilan);
        return;
    }
    QStringList complements{TexteDependances(bilan, m_comportement.designation.feminin),
                            ComplementSuppression(*ligne)};
    // Empty texts are dropped so the confirmation has no blank lines.
    complements.removeAll(QString());
    if (!ConfirmerSuppression(m_comportement.designation, libelle, complements.join(u'\n')))
        return;
    // A negative result means the delete was refused, and the links are read again to say why.
    // Zero means no row was deleted.
    const int supprimees = SupprimerLigne(m_dm, suppression, identifiant);
    if (supprimees < 0)
        refuser(BilanSuppression(m_dm, suppression, identifiant));
    else if (supprimees < 1)
        ShowMessage(QStringLiteral("La suppression ") + m_comportement.designation.du +
                    QStringLiteral(" (") + identifiant + QStringLiteral(") n'a pas réussi."));
    // The list is reloaded in every case, so a failed delete still shows the current state.
    ChargerListe();
    // On the row that came after the one deleted (the one before, at the end).
    const int rangees = m_filtre->rowCount();
    if (rangees > 0) {
        // Example: deleting index 5 of rows 0 to 5 leaves 5 rows, and qMin(5, 4) selects the new
        // last row, 4.
        const int suivante = qMin(position, rangees - 1);
        m_vue.liste->selectRow(suivante);
        m_vue.liste->scrollTo(m_filtre->index(suivante, 0));
    }
}

void TFicheListe::done(int resultat)
{
    QDialog::done(resultat);
}
