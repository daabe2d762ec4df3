#include "pricing/TFicheQuincaillerieChoix.h"

#include "ui_TFicheQuincaillerieChoix.h"

#include "catalogue/TObjectCode.h"
#include "model/TQuincaillerie.h"
#include "platform/Gestionnaire.h"
#include "platform/Interactions.h"
#include "platform/Nombres.h"
#include "platform/Vues.h"
#include "pricing/CalculsQuincaillerie.h"

#include <QHeaderView>
#include <QMouseEvent>

void TModeCalculQuantite::Preparer() const
{
    QSizePolicy politique = pnlDimensions->sizePolicy();
    politique.setRetainSizeWhenHidden(true);
    pnlDimensions->setSizePolicy(politique);
    AfficherPanneau();
    for (const QCheckBox *caseACocher : {cbHauteur1, cbHauteur2, cbLargeur1, cbLargeur2})
        AfficherCote(caseACocher);
}

void TModeCalculQuantite::AfficherPanneau() const
{
    pnlDimensions->setVisible(ModeDimensions());
}

void TModeCalculQuantite::AfficherCote(const QCheckBox *caseACocher) const
{
    QWidget *const biseaux[] = {bvlHauteur1, bvlHauteur2, bvlLargeur1, bvlLargeur2};
    const QCheckBox *const cases[] = {cbHauteur1, cbHauteur2, cbLargeur1, cbLargeur2};
    for (int i = 0; i < 4; ++i)
        if (cases[i] == caseACocher)
            biseaux[i]->setVisible(caseACocher->isChecked());
}

bool TModeCalculQuantite::ModeDimensions() const
{
    return rbDimensions->isChecked();
}

int TModeCalculQuantite::NbHauteurs() const
{
    if (!ModeDimensions())
        return 2;
    return int(cbHauteur1->isChecked()) + int(cbHauteur2->isChecked());
}

int TModeCalculQuantite::NbLargeurs() const
{
    if (!ModeDimensions())
        return 2;
    return int(cbLargeur1->isChecked()) + int(cbLargeur2->isChecked());
}

void TModeCalculQuantite::Montrer(const TCotesComptees &cotes) const
{
    const bool perimetre = cotes.nbHauteurs == 2 && cotes.nbLargeurs == 2;
    (perimetre ? rbPerimetre : rbDimensions)->setChecked(true);
    if (perimetre)
        return;
    cbHauteur1->setChecked(cotes.nbHauteurs >= 1);
    cbHauteur2->setChecked(cotes.nbHauteurs >= 2);
    cbLargeur1->setChecked(cotes.nbLargeurs >= 1);
    cbLargeur2->setChecked(cotes.nbLargeurs >= 2);
}

namespace {
enum Colonne { ColonneLibelle, ColonneLibelle2, ColonnePrix, ColonnePrixMetre, ColonneSecable };
} // namespace

TFicheQuincaillerieChoix::TFicheQuincaillerieChoix(TDMPose &dm, QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TFicheQuincaillerieChoix>())
    , m_dm(dm)
{
    ui->setupUi(this);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    const int largeurs[] = {380, 250, 75, 60, 60};
    for (int c = 0; c < 5; ++c)
        ui->lvListe->setColumnWidth(c, largeurs[c]);
    ui->lvListe->header()->setStretchLastSection(false);
    ui->lvListe->header()->setSectionsMovable(false);
    GarderSelectionVisible(ui->lvListe);
    ui->lvListe->viewport()->installEventFilter(this);
    mode().Preparer();

    connect(ui->btnRechercher, &QPushButton::clicked, this,
            Gestionnaire(this, &TFicheQuincaillerieChoix::btnRechercherClick));
    connect(ui->edtLibelle, &QLineEdit::textChanged, this,
            Gestionnaire(this, &TFicheQuincaillerieChoix::edtLibelleChange));
    connect(ui->edtLibelle2, &QLineEdit::textChanged, this,
            Gestionnaire(this, &TFicheQuincaillerieChoix::edtLibelle2Change));
    connect(ui->btnFermer, &QPushButton::clicked, this,
            Gestionnaire(this, &TFicheQuincaillerieChoix::btnFermerClick));
    connect(ui->rbPerimetre, &QRadioButton::toggled, this,
            Gestionnaire(this, &TFicheQuincaillerieChoix::rbPerimetreClick));
    connect(ui->rbDimensions, &QRadioButton::toggled, this,
            Gestionnaire(this, &TFicheQuincaillerieChoix::rbDimensionsClick));
    connect(ui->cbHauteur1, &QCheckBox::toggled, this,
            Gestionnaire(this, &TFicheQuincaillerieChoix::cbHauteur1Click));
    connect(ui->cbHauteur2, &QCheckBox::toggled, this,
            Gestionnaire(this, &TFicheQuincaillerieChoix::cbHauteur2Click));
    connect(ui->cbLargeur1, &QCheckBox::toggled, this,
            Gestionnaire(this, &TFicheQuincaillerieChoix::cbLargeur1Click));
    connect(ui->cbLargeur2, &QCheckBox::toggled, this,
            Gestionnaire(this, &TFicheQuincaillerieChoix::cbLargeur2Click));

    Rechercher();
}

TFicheQuincaillerieChoix::~TFicheQuincaillerieChoix()
{
    ViderListe(ui->lvListe);
}

TModeCalculQuantite TFicheQuincaillerieChoix::mode() const
{
    return TModeCalculQuantite::De(*ui);
}

bool TFicheQuincaillerieChoix::ModeDimensions() const
{
    return mode().ModeDimensions();
}

int TFicheQuincaillerieChoix::NbHauteurs() const
{
    return mode().NbHauteurs();
}

int TFicheQuincaillerieChoix::NbLargeurs() const
{
    return mode().NbLargeurs();
}

void TFicheQuincaillerieChoix::Rechercher()
{
    ViderListe(ui->lvListe);
    const QVector<TArticleQuincaillerie> articles =
        RechercherQuincailleries(m_dm, ui->edtLibelle->text(), ui->edtLibelle2->text());
    QList<QTreeWidgetItem *> lignes;
    lignes.reserve(articles.size());
    for (const TArticleQuincaillerie &article : articles) {
        const std::optional<double> prixMetre =
            PrixMetreLineaire(article.tarifVente, article.nbPieces, article.nbPiecesML);
        auto *ligne = new QTreeWidgetItem(
            QStringList{article.libelle, article.libelle2, FormatMontant(article.tarifVente),
                        prixMetre ? FormatMontant(*prixMetre) : QString(),
                        article.secable == 1 ? QStringLiteral("OUI") : QString()});
        for (int c = ColonnePrix; c <= ColonneSecable; ++c)
            ligne->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        AttacherCode(ligne, article.idQuincaillerie);
        lignes.append(ligne);
    }
    ui->lvListe->addTopLevelItems(lignes);
    if (!lignes.isEmpty()) {
        ui->lvListe->setCurrentItem(lignes.first());
        lignes.first()->setSelected(true);
    }
}

void TFicheQuincaillerieChoix::btnRechercherClick()
{
    Rechercher();
}

void TFicheQuincaillerieChoix::edtLibelleChange()
{
    Rechercher();
}

void TFicheQuincaillerieChoix::edtLibelle2Change()
{
    Rechercher();
}

void TFicheQuincaillerieChoix::lvListeDblClick()
{
    if (ModeDimensions() && NbHauteurs() == 0 && NbLargeurs() == 0) {
        ShowMessage(QStringLiteral("Vous devez sélectionner au moins une hauteur ou une largeur "
                                   "avant de sélectionner une quincaillerie."));
        return;
    }
    const QList<QTreeWidgetItem *> selection = ui->lvListe->selectedItems();
    if (selection.isEmpty() || !ObjetDe(selection.first()))
        return;
    idChoisi = CodeDe(ObjetDe(selection.first()));
    accept();
}

void TFicheQuincaillerieChoix::btnFermerClick()
{
    reject();
}

void TFicheQuincaillerieChoix::FormClose()
{
    ViderListe(ui->lvListe);
}

void TFicheQuincaillerieChoix::done(int resultat)
{
    ExecuterGestionnaire([this] { FormClose(); });
    QDialog::done(resultat);
}

void TFicheQuincaillerieChoix::rbPerimetreClick()
{
    mode().AfficherPanneau();
}

void TFicheQuincaillerieChoix::rbDimensionsClick()
{
    mode().AfficherPanneau();
}

void TFicheQuincaillerieChoix::cbHauteur1Click()
{
    mode().AfficherCote(ui->cbHauteur1);
}

void TFicheQuincaillerieChoix::cbHauteur2Click()
{
    mode().AfficherCote(ui->cbHauteur2);
}

void TFicheQuincaillerieChoix::cbLargeur1Click()
{
    mode().AfficherCote(ui->cbLargeur1);
}

void TFicheQuincaillerieChoix::cbLargeur2Click()
{
    mode().AfficherCote(ui->cbLargeur2);
}

bool TFicheQuincaillerieChoix::eventFilter(QObject *objet, QEvent *evenement)
{
    // A click on the empty part of the list leaves no row selected, as on Windows, so a double
    // click there has nothing to pick. A double click is taken here, before the list handles it,
    // since picking empties the list.
    if (objet == ui->lvListe->viewport() && (evenement->type() == QEvent::MouseButtonPress ||
                                             evenement->type() == QEvent::MouseButtonDblClick)) {
        const auto *souris = static_cast<QMouseEvent *>(evenement);
        if (!ui->lvListe->itemAt(souris->position().toPoint()))
            ui->lvListe->clearSelection();
        if (evenement->type() == QEvent::MouseButtonDblClick) {
            ExecuterGestionnaire([this] { lvListeDblClick(); });
            return true;
        }
    }
    return QDialog::eventFilter(objet, evenement);
}
