/*
 * Helpers shared by the administration screens. They build messages that name a row, find the
 * selected row, confirm deletions, create list rows aligned on their header, fill combo boxes from
 * a query, sort combo entries and list rows, and draw a small tick. All sorting goes through one
 * collator built from the user's locale, numeric and case-insensitive, so combo boxes and lists
 * order their texts alike.
 */
#include "admin/OutilsFiches.h"

#include "catalogue/TDMPose.h"
#include "catalogue/TObjectCode.h"
#include "platform/Interactions.h"
#include "platform/Nombres.h"

#include <QCollator>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <algorithm>

namespace {
QCollator collation()
{
    QCollator collateur(LocaleUtilisateur());
    // Numeric mode orders "Pose 2" before "Pose 10"; case insensitivity puts "fenêtre" beside
    // "Fenêtre".
    collateur.setNumericMode(true);
    collateur.setCaseSensitivity(Qt::CaseInsensitive);
    return collateur;
}
} // namespace

TDesignation TDesignation::Feminin(const QString &nom)
{
    return {QStringLiteral("une ") + nom, QStringLiteral("cette ") + nom,
            QStringLiteral("de la ") + nom, true};
}

TDesignation TDesignation::Masculin(const QString &nom)
{
    return {QStringLiteral("un ") + nom, QStringLiteral("ce ") + nom, QStringLiteral("du ") + nom,
            false};
}

QTreeWidgetItem *LigneSelectionnee(const QTreeWidget *liste, const TDesignation &designation,
                                   const QString &action)
{
    // When several rows are selected, only the first selected item is returned.
    const QList<QTreeWidgetItem *> selection = liste->selectedItems();
    if (selection.isEmpty()) {
        ShowMessage(QStringLiteral("Vous devez sélectionner ") + designation.un +
                    QStringLiteral(" pour effectuer une ") + action + u'.');
        return nullptr;
    }
    return selection.first();
}

bool ConfirmerSuppression(const TDesignation &designation, const QTreeWidgetItem *ligne,
                          const QString &complement)
{
    // The first column's text is the row's caption.
    return ConfirmerSuppression(designation, ligne->text(0), complement);
}

bool ConfirmerSuppression(const TDesignation &designation, const QString &libelle,
                          const QString &complement)
{
    return Confirmer(QStringLiteral("Etes-vous sûr de vouloir supprimer ") + designation.ce +
                         QStringLiteral(" : ") + libelle + QStringLiteral(" ?") +
                         (complement.isEmpty() ? QString() : QStringLiteral("\n\n") + complement),
                     TParDefaut::Non);
}

QTreeWidgetItem *CreerLigne(const QTreeWidget *liste, const QStringList &cellules)
{
    // The item is created without a parent, so the caller owns it until it is added to a list.
    auto *ligne = new QTreeWidgetItem(cellules);
    const QTreeWidgetItem *entete = liste->headerItem();
    // Alignment is copied cell by cell from the header item, so a right-aligned header gives
    // right-aligned cells.
    for (int colonne = 0; colonne < cellules.size(); ++colonne)
        ligne->setData(colonne, Qt::TextAlignmentRole,
                       entete->data(colonne, Qt::TextAlignmentRole));
    return ligne;
}

void RemplirCombo(QComboBox *combo, TRequete &q, const QString &sql, const QString &code,
                  const QString &libelle)
{
    const int selection = combo->currentIndex();
    q.SetSQL(sql);
    q.Open();
    struct Entree {
        QString libelle;
        QString code;
    };
    QVector<Entree> entrees;
    // RecordCount sizes the buffer once, before the rows are read.
    entrees.reserve(q.RecordCount());
    for (; !q.Eof(); q.Next())
        entrees.append({q.FieldAsString(libelle), q.FieldAsString(code)});
    q.Close();
    // In French order, whatever the engine's: "Écran" beside "ecran", not after "Zinc".
    const QCollator collateur = collation();
    // A stable sort keeps the SQL order among entries with equal labels.
    std::stable_sort(entrees.begin(), entrees.end(), [&](const Entree &a, const Entree &b) {
        return collateur.compare(a.libelle, b.libelle) < 0;
    });
    for (const Entree &entree : std::as_const(entrees))
        AjouterCode(combo, entree.libelle, entree.code);
    // A combo box selects its first entry by itself; a drop-down list of the catalogue starts
    // without selection.
    const QSignalBlocker blocage(combo);
    // Signals are blocked while the old index is set back, so listeners see no selection change
    // from the refill.
    combo->setCurrentIndex(selection);
}

void TrierCombo(QComboBox *combo)
{
    struct Entree {
        QString libelle;
        QString code;
    };
    QVector<Entree> entrees;
    for (int i = 0; i < combo->count(); ++i)
        entrees.append({combo->itemText(i), CodeSelectionne(combo, i)});
    const QCollator collateur = collation();
    std::stable_sort(entrees.begin(), entrees.end(), [&](const Entree &a, const Entree &b) {
        return collateur.compare(a.libelle, b.libelle) < 0;
    });
    const QSignalBlocker blocage(combo);
    // Signals stay blocked while the combo is emptied and refilled, so no handler sees the
    // intermediate states.
    ViderCombo(combo);
    for (const Entree &entree : entrees)
        AjouterCode(combo, entree.libelle, entree.code);
    combo->setCurrentIndex(-1);
}

void TrierListe(QTreeWidget *liste)
{
    QTreeWidgetItem *courante = liste->currentItem();
    // The current row and whether it was selected are noted before the items are taken out, so
    // both can be set back once the items return.
    const bool choisie = courante && courante->isSelected();
    QList<QTreeWidgetItem *> lignes;
    // Index 0 is taken until the tree is empty, which moves the items out without deleting them.
    while (liste->topLevelItemCount() > 0)
        lignes.append(liste->takeTopLevelItem(0));
    const QCollator collateur = collation();
    std::stable_sort(lignes.begin(), lignes.end(),
                     [&](const QTreeWidgetItem *a, const QTreeWidgetItem *b) {
                         return collateur.compare(a->text(0), b->text(0)) < 0;
                     });
    liste->addTopLevelItems(lignes);
    if (courante) {
        liste->setCurrentItem(courante);
        courante->setSelected(choisie);
    }
}

void AfficherEntier(QLineEdit *edition, const QString &texte)
{
    // Example: with a limit of 50, a stored text of 60 characters raises the limit to 60, while a
    // shorter text leaves it at 50.
    edition->setMaxLength(qMax(edition->maxLength(), int(texte.size())));
    edition->setText(texte);
}

QPixmap Coche()
{
    QPixmap image(24, 24);
    // The transparent fill leaves only the stroke visible on any background.
    image.fill(Qt::transparent);
    QPainter peintre(&image);
    peintre.setRenderHint(QPainter::Antialiasing);
    peintre.setPen(QPen(QColor(0, 150, 60), 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    peintre.drawPolyline(QPolygonF({QPointF(4, 13), QPointF(10, 19), QPointF(20, 5)}));
    return image;
}
