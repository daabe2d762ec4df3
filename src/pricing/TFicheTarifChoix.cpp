#include "pricing/TFicheTarifChoix.h"

#include "ui_TFicheTarifChoix.h"

#include "catalogue/TObjectCode.h"
#include "model/TMenuiserie.h"
#include "platform/Gestionnaire.h"
#include "platform/Interactions.h"
#include "platform/Nombres.h"
#include "platform/Vues.h"
#include "pricing/ContraintesCategorie.h"

#include <QHash>
#include <QHeaderView>
#include <QMouseEvent>
#include <QShowEvent>

namespace {
enum Colonne { ColonneTarif, ColonnePrix, ColonneMotif };

// A row whose reason, when the filters would have left its tariff out, is its "Motif" cell, its
// tooltip and its accessible description, and greys it. Answered from one text held by the row
// rather than set in each role: a list "Sans filtrage" holds thousands of rows.
class TLigneTarif : public QTreeWidgetItem {
public:
    QString motif;

    QVariant data(int colonne, int role) const override
    {
        if (!motif.isEmpty()) {
            if ((role == Qt::DisplayRole && colonne == ColonneMotif) || role == Qt::ToolTipRole ||
                role == Qt::AccessibleDescriptionRole)
                return motif;
            if (role == Qt::ForegroundRole && treeWidget())
                return treeWidget()->palette().brush(QPalette::PlaceholderText);
        }
        return QTreeWidgetItem::data(colonne, role);
    }
};

// A dialog opened without an item lists as for an item without any property.
const TMenuiserie &menuiserieVide()
{
    static const TMenuiserie vide;
    return vide;
}

// A dimension shown by the dialog: strict, so a value that is not a whole number stops the
// activation; a missing property is 0.
int dimension(const TMenuiserie &menuiserie, const QString &nom)
{
    const TPropriete *propriete = menuiserie.proprietes().Chercher(nom);
    return propriete ? StrToInt(propriete->valeur()) : 0;
}
} // namespace

TFicheTarifChoix::TFicheTarifChoix(TDMPose &dm, QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TFicheTarifChoix>())
    , m_dm(dm)
{
    ui->setupUi(this);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    ui->lvListe->setColumnWidth(ColonneTarif, 650);
    ui->lvListe->setColumnWidth(ColonnePrix, 85);
    ui->lvListe->setColumnWidth(ColonneMotif, 300);
    ui->lvListe->header()->setStretchLastSection(false);
    ui->lvListe->header()->setSectionsMovable(false);
    GarderSelectionVisible(ui->lvListe);
    ui->lvListe->viewport()->installEventFilter(this);

    connect(ui->lvListe, &QTreeWidget::itemDoubleClicked, this,
            Gestionnaire(this, &TFicheTarifChoix::lvListeDblClick));
    connect(ui->cbSansFiltrage, &QCheckBox::toggled, this,
            Gestionnaire(this, &TFicheTarifChoix::cbSansFiltrageClick));
    connect(ui->btnFermer, &QPushButton::clicked, this, &QDialog::reject);
}

TFicheTarifChoix::~TFicheTarifChoix()
{
    ViderListe(ui->lvListe);
}

void TFicheTarifChoix::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        ExecuterGestionnaire([this] { FormActivate(); });
}

void TFicheTarifChoix::FormActivate()
{
    const TMenuiserie &item = menuiserie ? *menuiserie : menuiserieVide();
    hauteur = dimension(item, QStringLiteral("HAUTEUR"));
    largeur = dimension(item, QStringLiteral("LARGEUR"));
    vantail = dimension(item, QStringLiteral("VANTAIL"));
    perimetre = (hauteur + largeur) * 2;
    ui->lblPerimetre->setText(FormatEntier(perimetre));
    ui->lblHauteur->setText(FormatEntier(hauteur));
    ui->lblLargeur->setText(FormatEntier(largeur));
    ui->lblVantail->setText(FormatEntier(vantail));
    RemplirListe();
}

void TFicheTarifChoix::RemplirListe()
{
    ViderListe(ui->lvListe);
    const QVector<TTarifOffert> tarifs = TarifsOfferts(
        m_dm, idPose, menuiserie ? *menuiserie : menuiserieVide(), ui->cbSansFiltrage->isChecked());

    QList<QTreeWidgetItem *> lignes;
    lignes.reserve(tarifs.size());
    QTreeWidgetItem *choisie = nullptr;
    // The tariffs of a grid share a few prices: each is written once. Every row is a copy of
    // one whose price is already aligned and whose two texts exist, so that setting them
    // replaces a value rather than growing the row.
    QHash<double, QString> prixEcrits;
    TLigneTarif modele;
    modele.setTextAlignment(ColonnePrix, Qt::AlignRight | Qt::AlignVCenter);
    modele.setText(ColonneTarif, QString());
    modele.setText(ColonnePrix, QString());
    for (const TTarifOffert &tarif : tarifs) {
        auto *ligne = new TLigneTarif(modele);
        ligne->motif = tarif.motif;
        ligne->setText(ColonneTarif, tarif.libelle);
        if (!tarif.prixNul) {
            auto prix = prixEcrits.constFind(tarif.prix);
            if (prix == prixEcrits.constEnd())
                prix = prixEcrits.insert(tarif.prix, FormatMontant(tarif.prix));
            ligne->setText(ColonnePrix, *prix);
            // The catalogue's price itself, for the choice.
            ligne->setData(ColonnePrix, Qt::UserRole, tarif.prix);
        }
        AttacherCode(ligne, tarif.idTarif);
        if (!idTarif.isEmpty() && tarif.idTarif == idTarif)
            choisie = ligne;
        lignes.append(ligne);
    }
    ui->lvListe->addTopLevelItems(lignes);
    if (choisie) {
        ui->lvListe->setCurrentItem(choisie);
        ui->lvListe->scrollToItem(choisie);
    }
}

void TFicheTarifChoix::lvListeDblClick()
{
    const QList<QTreeWidgetItem *> selection = ui->lvListe->selectedItems();
    if (selection.isEmpty()) {
        ShowMessage(QStringLiteral("Veuillez sélectionner un tarif"));
        return;
    }
    const QTreeWidgetItem *ligne = selection.first();
    idTarif = CodeDe(ObjetDe(ligne));
    libelle = ligne->text(ColonneTarif);
    // The catalogue's price, not the text shown; a tariff without one gives 0.
    prix = ligne->data(ColonnePrix, Qt::UserRole).toDouble();
    accept();
}

void TFicheTarifChoix::cbSansFiltrageClick()
{
    RemplirListe();
}

void TFicheTarifChoix::FormClose()
{
    // Only the objects go: the rows may still be in the middle of the click that closed us.
    for (int i = 0; i < ui->lvListe->topLevelItemCount(); ++i)
        ViderObjet(ui->lvListe->topLevelItem(i));
}

void TFicheTarifChoix::done(int resultat)
{
    FormClose();
    QDialog::done(resultat);
}

bool TFicheTarifChoix::eventFilter(QObject *objet, QEvent *evenement)
{
    // A click on the empty part of the list leaves no row selected, as on Windows; a double click
    // there is a double click in the list too, which then has nothing to choose.
    if (objet == ui->lvListe->viewport() && (evenement->type() == QEvent::MouseButtonPress ||
                                             evenement->type() == QEvent::MouseButtonDblClick)) {
        const auto *souris = static_cast<QMouseEvent *>(evenement);
        if (!ui->lvListe->itemAt(souris->position().toPoint())) {
            ui->lvListe->clearSelection();
            if (evenement->type() == QEvent::MouseButtonDblClick)
                ExecuterGestionnaire([this] { lvListeDblClick(); });
        }
    }
    return QDialog::eventFilter(objet, evenement);
}
