/*
 * Lists the hardware articles of the catalogue for a pick and holds the controls that say how the
 * new line's quantity will be counted. The constructor builds the searchable list, sizes its
 * columns, prepares the mode controls and wires each control to a handler. Each handler builds a
 * TModeCalculQuantite from the form's pointers, so the radio buttons and check boxes are the
 * mode's only state. A pick stores the article's code in idChoisi and accepts; the caller then
 * reads that code and the side counts.
 */
#include "pricing/TFicheQuincaillerieChoix.h"

#include "ui_TFicheQuincaillerieChoix.h"

#include "model/TQuincaillerie.h"
#include "platform/Gestionnaire.h"
#include "platform/Interactions.h"
#include "platform/Nombres.h"
#include "platform/Vues.h"
#include "pricing/CalculsQuincaillerie.h"

#include <QTableView>

void TModeCalculQuantite::Preparer() const
{
    // Runs before the first AfficherPanneau so the hidden panel already keeps its room; each bevel
    // is then matched to the state its box has in the form.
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
    // The two arrays pair by index, box i with bevel i; a pointer that is none of the four boxes
    // changes no bevel.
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
    // Counts, not which boxes: only cbHauteur2 checked gives 1, as only cbHauteur1 would.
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
    // Example: 2 heights and 1 width is not the perimeter, so dimensions mode is set, both height
    // boxes are checked, cbLargeur1 is checked and cbLargeur2 is cleared; 0 heights clears both
    // height boxes.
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
// Indices of the list's columns, in the order the constructor declares them and the widths are
// given.
enum Colonne { ColonneLibelle, ColonneLibelle2, ColonnePrix, ColonnePrixMetre, ColonneSecable };
} // namespace

TFicheQuincaillerieChoix::TFicheQuincaillerieChoix(TDMPose &dm, QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TFicheQuincaillerieChoix>())
    , m_dm(dm)
{
    ui->setupUi(this);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    const Qt::Alignment droite = Qt::AlignRight | Qt::AlignVCenter;
    liste = new TListeChoix(ui->lvListe,
                            {{QStringLiteral("Libellé")},
                             {QStringLiteral("Libellé 2")},
                             {QStringLiteral("P.V."), TColonne::Nombre, droite},
                             {QStringLiteral("P.V. / ML"), TColonne::Nombre, droite},
                             {QStringLiteral("Sécable"), TColonne::Texte, droite}},
                            ui->edtRecherche, ui->lblCompte);
    // Articles of one label by their second label, of one price by their labels: what SQL
    // orders compares bytes ("Zinc" before "écrou").
    liste->Departager({ColonneLibelle, ColonneLibelle2});
    liste->Trier(ColonneLibelle);
    const int largeurs[] = {380, 250, 75, 60, 60};
    for (int c = 0; c < 5; ++c)
        ui->lvListe->setColumnWidth(c, largeurs[c]);
    // Comes after setupUi, since the mode reads its pointers from the form.
    mode().Preparer();

    // Both signals go to the same handler, which returns without closing when CodeChoisi gives an
    // empty code.
    connect(liste, &TListeChoix::choisie, this,
            Gestionnaire(this, &TFicheQuincaillerieChoix::lvListeDblClick));
    connect(liste, &TListeChoix::rienAChoisir, this,
            Gestionnaire(this, &TFicheQuincaillerieChoix::lvListeDblClick));
    connect(ui->btnFermer, &QPushButton::clicked, this,
            Gestionnaire(this, &TFicheQuincaillerieChoix::btnFermerClick));
    // toggled fires for the button checked and for the one unchecked, so one switch runs
    // AfficherPanneau twice; it only reads the current state, so the second run changes nothing.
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

    RemplirListe();
}

TFicheQuincaillerieChoix::~TFicheQuincaillerieChoix() = default;

TModeCalculQuantite TFicheQuincaillerieChoix::mode() const
{
    // A new value on each call, holding only pointers into the form, so there is nothing to keep
    // in step.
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

void TFicheQuincaillerieChoix::RemplirListe()
{
    liste->Remplacer(LignesChoixQuincaillerie(m_dm));
    liste->SelectionnerPremiere();
}

void TFicheQuincaillerieChoix::lvListeDblClick()
{
    // In perimeter mode both counts are 2, so only dimensions mode with no box checked is stopped,
    // and the dialog stays open for a box to be checked.
    if (ModeDimensions() && NbHauteurs() == 0 && NbLargeurs() == 0) {
        ShowMessage(QStringLiteral("Vous devez sélectionner au moins une hauteur ou une largeur "
                                   "avant de sélectionner une quincaillerie."));
        return;
    }
    const QString choisi = liste->CodeChoisi();
    // With no code, the dialog stays open and idChoisi keeps its value.
    if (choisi.isEmpty())
        return;
    // Set only here, so after Fermer or Escape the caller reads an empty code.
    idChoisi = choisi;
    accept();
}

void TFicheQuincaillerieChoix::btnFermerClick()
{
    reject();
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
