/*
 * Shows a tariff plan before anything is written, as a tree. Each pose and installer pair is a
 * bold root, with both names and its counts. Under it, each change is a row with its category,
 * former price, new price and kind of change. ResumerPlan groups the plan into pairs, and their
 * counts, taken in order, slice plan.changements one after another. So the tree matches the plan
 * only when the changes are ordered by pair as ResumerPlan counts them. The validation button only
 * accepts; the caller does the writing.
 */
#include "admin/TFicheApercuTarifs.h"

#include "ui_TFicheApercuTarifs.h"

#include "platform/Nombres.h"
#include "platform/Vues.h"

#include <QHeaderView>

namespace {
// With the decimals the price has: one stored with three by an older catalogue, shown rounded
// to two, would read as changed into itself.
QString prix(const std::optional<double> &valeur)
{
    // An absent price, on either side of a change, leaves its cell empty.
    return valeur ? FormatDecimales(*valeur, 2, 6) : QString();
}
} // namespace

TFicheApercuTarifs::TFicheApercuTarifs(TDMPose &dm, const TPlanTarifs &plan,
                                       const QString &validation, QWidget *parent)
    : TFicheEdition(dm, parent)
    , ui(std::make_unique<Ui::TFicheApercuTarifs>())
{
    ui->setupUi(this);
    ui->btnValider->setText(validation);
    QTreeWidget *arbre = ui->tvChangements;
    // The counts of each pair are read whole ("1 modifié, 12 ajoutés et 3 supprimés"); the
    // categories take what is left.
    QHeaderView *entete = arbre->header();
    // Without this, the last column, the counts, would take the spare width instead of the
    // categories.
    entete->setStretchLastSection(false);
    entete->setSectionResizeMode(0, QHeaderView::Stretch);
    arbre->setColumnWidth(1, 100);
    arbre->setColumnWidth(2, 100);
    entete->setSectionResizeMode(3, QHeaderView::ResizeToContents);
    GarderSelectionVisible(arbre);

    const TLibellesTarifs libelles = LireLibellesTarifs(dm);
    const QVector<TResumeCouple> couples = ResumerPlan(plan);
    ui->lblResume->setText(TexteResumePlan(couples));
    const Qt::Alignment droite = Qt::AlignRight | Qt::AlignVCenter;
    QList<QTreeWidgetItem *> racines;
    // A running index into plan.changements: each pair takes its next nombre changes. For counts 2
    // and 3, the first pair shows changes 0 and 1, the second 2 to 4.
    int suivant = 0;
    for (const TResumeCouple &couple : couples) {
        auto *racine = new QTreeWidgetItem(
            QStringList{libelles.poses.value(couple.idPose) + QStringLiteral(" — ") +
                            libelles.poseurs.value(couple.idPoseur),
                        QString(), QString(), TexteCompteCouple(couple)});
        QFont gras = racine->font(0);
        gras.setBold(true);
        racine->setFont(0, gras);
        for (int i = 0; i < couple.nombre; ++i) {
            const TChangementTarif &c = plan.changements.at(suivant++);
            auto *ligne = new QTreeWidgetItem(racine, QStringList{
                                                          libelles.categories.value(c.idCategorie),
                                                          prix(c.ancien), prix(c.nouveau),
                                                          TexteNatureChangement(c)});
            ligne->setTextAlignment(1, droite);
            ligne->setTextAlignment(2, droite);
        }
        racines.append(racine);
    }
    // The roots are added in one call, then expanded, so every change shows without a click.
    arbre->addTopLevelItems(racines);
    arbre->expandAll();
    Brancher(ui->btnValider, ui->btnFermer);
}

TFicheApercuTarifs::~TFicheApercuTarifs() = default;

void TFicheApercuTarifs::btnValiderClick()
{
    accept();
}
