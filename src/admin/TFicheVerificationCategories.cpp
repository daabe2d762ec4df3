/*
 * Runs the category check of the catalogue and lists its findings, grouped under a bold row for
 * each type with the count of its findings, under a summary line of the counts by kind. Each
 * finding row keeps its category and a key made from its content, so that after the check runs
 * again the same finding, or else a finding on the same category, is selected again. Activating a
 * row or pressing Modifier opens that category's editor, and the check runs again once the editor
 * is closed.
 */
#include "admin/TFicheVerificationCategories.h"

#include "ui_TFicheVerificationCategories.h"

#include "admin/TFicheCategorie.h"
#include "catalogue/AnalyseCategories.h"
#include "catalogue/TDMPose.h"
#include "platform/Gestionnaire.h"
#include "platform/Interactions.h"
#include "platform/Vues.h"

#include <QHeaderView>

#include <algorithm>

namespace {
// The order of the columns of each finding row; the widths in the constructor follow it.
enum Colonne { ColonneCategorie, ColonneConstat, ColonneDetail, ColonneExemple };
// What a finding's row carries: its category (0 for none), and what tells it from the others
// after the check runs again.
constexpr int RoleCategorie = Qt::UserRole;
// Both roles are set on ColonneCategorie of finding rows only; type rows have none, so they read
// as category 0.
constexpr int RoleCle = Qt::UserRole + 1;

QString cleDe(const TConstat &constat)
{
    // Kind, category, other category and detail joined by '|', e.g. "3|42|0|…", so two findings
    // with the same content get the same key on each run.
    return QString::number(int(constat.genre)) + u'|' + QString::number(constat.idCategorie) +
           u'|' + QString::number(constat.idAutre) + u'|' + constat.detail;
}

// "2 catégories jamais proposées", "1 trou".
QString compte(int nombre, TGenreConstat genre)
{
    // Plural from 2 on: 1 gives "1 trou", 2 gives "2 trous"; bilan never calls with 0.
    const bool pluriel = nombre > 1;
    QString texte;
    switch (genre) {
    case TGenreConstat::JamaisProposee:
        texte = pluriel ? QStringLiteral("catégories jamais proposées")
                        : QStringLiteral("catégorie jamais proposée");
        break;
    case TGenreConstat::ContrainteInutile:
        texte =
            pluriel ? QStringLiteral("contraintes inutiles") : QStringLiteral("contrainte inutile");
        break;
    case TGenreConstat::Chevauchement:
        texte = pluriel ? QStringLiteral("chevauchements") : QStringLiteral("chevauchement");
        break;
    case TGenreConstat::Trou:
        texte = pluriel ? QStringLiteral("trous") : QStringLiteral("trou");
        break;
    case TGenreConstat::ValeurNonNumerique:
        texte = pluriel ? QStringLiteral("valeurs non numériques")
                        : QStringLiteral("valeur non numérique");
        break;
    case TGenreConstat::OperandeInexistant:
        texte = pluriel ? QStringLiteral("opérandes inexistants")
                        : QStringLiteral("opérande inexistant");
        break;
    }
    return QString::number(nombre) + u' ' + texte;
}

QString bilan(const TAnalyseCategories &analyse)
{
    // The counts appear in this order, and only the kinds with at least one finding.
    const TGenreConstat genres[] = {
        TGenreConstat::JamaisProposee,     TGenreConstat::ContrainteInutile,
        TGenreConstat::Chevauchement,      TGenreConstat::Trou,
        TGenreConstat::ValeurNonNumerique, TGenreConstat::OperandeInexistant};
    QStringList comptes;
    for (const TGenreConstat genre : genres) {
        // The line that says how many gaps are not shown is no gap of its own.
        const int nombre = int(std::count_if(
            analyse.constats.cbegin(), analyse.constats.cend(), [&](const TConstat &c) {
                return c.genre == genre && (genre != TGenreConstat::Trou || c.exemple);
            }));
        if (nombre > 0)
            comptes << compte(nombre, genre);
    }
    // E.g. "12 catégories de 3 types vérifiées : 2 trous, 1 chevauchement."; with none, "… : aucun
    // constat."
    const QString verifiees =
        QString::number(analyse.nbCategories) +
        (analyse.nbCategories > 1 ? QStringLiteral(" catégories") : QStringLiteral(" catégorie")) +
        QStringLiteral(" de ") + QString::number(analyse.nbTypes) +
        (analyse.nbTypes > 1 ? QStringLiteral(" types vérifiées : ")
                             : QStringLiteral(" type vérifiées : "));
    return verifiees + (comptes.isEmpty() ? QStringLiteral("aucun constat.")
                                          : comptes.join(QStringLiteral(", ")) + u'.');
}
} // namespace

TFicheVerificationCategories::TFicheVerificationCategories(TDMPose &dm, QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TFicheVerificationCategories>())
    , m_dm(dm)
{
    ui->setupUi(this);
    const int largeurs[] = {200, 150, 540, 200};
    for (int colonne = 0; colonne < int(std::size(largeurs)); ++colonne)
        ui->lvConstats->setColumnWidth(colonne, largeurs[colonne]);
    ui->lvConstats->header()->setSectionsMovable(false);
    GarderSelectionVisible(ui->lvConstats);

    // Enter on a row comes as an activation, as a double click does.
    connect(ui->lvConstats, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *ligne) {
        ExecuterGestionnaire([this, ligne] { lvConstatsActivated(ligne); });
    });
    connect(ui->btnModifier, &QPushButton::clicked, this,
            Gestionnaire(this, &TFicheVerificationCategories::btnModifierClick));
    connect(ui->btnVerifier, &QPushButton::clicked, this,
            Gestionnaire(this, &TFicheVerificationCategories::Verifier));
    connect(ui->btnFermer, &QPushButton::clicked, this, &QDialog::reject);
    Verifier();
}

TFicheVerificationCategories::~TFicheVerificationCategories() = default;

void TFicheVerificationCategories::Verifier()
{
    // The current row is read before the list is cleared, since clear() deletes it.
    const QTreeWidgetItem *avant = ui->lvConstats->currentItem();
    const QString cle = avant ? avant->data(ColonneCategorie, RoleCle).toString() : QString();
    const qint64 categorie = avant ? avant->data(ColonneCategorie, RoleCategorie).toLongLong() : 0;

    const TAnalyseCategories analyse = AnalyserCategories(m_dm);
    ui->lblBilan->setText(bilan(analyse));
    ui->lvConstats->clear();
    // The findings of one type under a row of its own.
    QTreeWidgetItem *groupe = nullptr;
    const TConstat *precedent = nullptr;
    QTreeWidgetItem *memeConstat = nullptr;
    QTreeWidgetItem *memeCategorie = nullptr;
    QList<QTreeWidgetItem *> groupes;
    for (const TConstat &constat : analyse.constats) {
        // A new type row starts whenever a finding's type differs from the previous one, so a type
        // whose findings come apart gets one row for each run of them.
        if (!precedent || precedent->idType != constat.idType || precedent->type != constat.type) {
            groupe = new QTreeWidgetItem({constat.type});
            QFont gras = groupe->font(ColonneCategorie);
            gras.setBold(true);
            groupe->setFont(ColonneCategorie, gras);
            groupes.append(groupe);
        }
        precedent = &constat;
        auto *ligne =
            new QTreeWidgetItem(groupe, {constat.categorie, LibelleGenreConstat(constat.genre),
                                         constat.detail, constat.texteExemple});
        // 0 is stored when the finding is on no category; Modifier and activation then open
        // nothing.
        ligne->setData(ColonneCategorie, RoleCategorie, constat.idCategorie);
        ligne->setData(ColonneCategorie, RoleCle, cleDe(constat));
        ligne->setToolTip(ColonneDetail, constat.detail);
        // An exact match of the former finding is kept; the last one wins should two findings
        // share a key.
        if (!cle.isEmpty() && cleDe(constat) == cle)
            memeConstat = ligne;
        // Failing that, the first finding naming the former category, as its own or as the other
        // one, is chosen.
        if (!memeCategorie && categorie != 0 &&
            (constat.idCategorie == categorie || constat.idAutre == categorie))
            memeCategorie = ligne;
    }
    for (QTreeWidgetItem *g : groupes) {
        const int nombre = g->childCount();
        g->setText(ColonneConstat,
                   QString::number(nombre) +
                       (nombre > 1 ? QStringLiteral(" constats") : QStringLiteral(" constat")));
    }
    // The type rows are added only once all their findings are attached and counted.
    ui->lvConstats->addTopLevelItems(groupes);
    ui->lvConstats->expandAll();
    QTreeWidgetItem *choisie = memeConstat ? memeConstat : memeCategorie;
    if (choisie) {
        ui->lvConstats->setCurrentItem(choisie);
        ui->lvConstats->scrollToItem(choisie);
    }
}

void TFicheVerificationCategories::lvConstatsActivated(QTreeWidgetItem *ligne)
{
    // A type row has no category data and reads as 0, so activating it does nothing.
    const qint64 categorie = ligne ? ligne->data(ColonneCategorie, RoleCategorie).toLongLong() : 0;
    if (categorie != 0)
        OuvrirCategorie(categorie);
}

void TFicheVerificationCategories::btnModifierClick()
{
    const QTreeWidgetItem *ligne = ui->lvConstats->currentItem();
    const qint64 categorie = ligne ? ligne->data(ColonneCategorie, RoleCategorie).toLongLong() : 0;
    if (categorie == 0) {
        ShowMessage(QStringLiteral("Vous devez sélectionner un constat portant sur une catégorie "
                                   "pour effectuer une modification."));
        return;
    }
    OuvrirCategorie(categorie);
}

void TFicheVerificationCategories::OuvrirCategorie(qint64 idCategorie)
{
    {
        // The editor is in its own block, so it is destroyed before the check runs again.
        TFicheCategorie editeur(m_dm, this);
        editeur.SetIdCategorie(QString::number(idCategorie));
        ExecuterModal(editeur);
    }
    // Validated or not, the catalogue may have changed meanwhile: the check runs again.
    Verifier();
}
