#include "pricing/TFicheTarifChoix.h"

#include "ui_TFicheTarifChoix.h"

#include "model/TMenuiserie.h"
#include "platform/Gestionnaire.h"
#include "platform/Interactions.h"
#include "platform/Nombres.h"
#include "platform/Vues.h"
#include "pricing/ContraintesCategorie.h"

#include <QHash>
#include <QHeaderView>
#include <QShowEvent>
#include <QTableView>

namespace {
enum Colonne { ColonneTarif, ColonnePrix, ColonneMotif };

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
    liste = new TListeChoix(
        ui->lvListe,
        {{QStringLiteral("Tarif")},
         {QStringLiteral("Prix"), TColonne::Nombre, Qt::AlignRight | Qt::AlignVCenter},
         {QStringLiteral("Motif")}},
        ui->edtRecherche, ui->lblCompte);
    // The tariffs' own order until the user sorts them by a column.
    liste->Trier(-1);
    ui->lvListe->setColumnWidth(ColonneTarif, 650);
    ui->lvListe->setColumnWidth(ColonnePrix, 85);
    // The keys move in the list at once, from the row preselected.
    ui->lvListe->setFocus();

    connect(liste, &TListeChoix::choisie, this,
            Gestionnaire(this, &TFicheTarifChoix::lvListeDblClick));
    connect(liste, &TListeChoix::rienAChoisir, this,
            Gestionnaire(this, &TFicheTarifChoix::lvListeDblClick));
    connect(ui->cbSansFiltrage, &QCheckBox::toggled, this,
            Gestionnaire(this, &TFicheTarifChoix::cbSansFiltrageClick));
    connect(ui->btnFermer, &QPushButton::clicked, this, &QDialog::reject);
}

TFicheTarifChoix::~TFicheTarifChoix() = default;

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
    tarifs = TarifsOfferts(m_dm, idPose, menuiserie ? *menuiserie : menuiserieVide(),
                           ui->cbSansFiltrage->isChecked());
    QVector<TRangee> rangees;
    rangees.reserve(tarifs.size());
    // The tariffs of a grid share a few prices: each is written once.
    QHash<double, QString> prixEcrits;
    for (const TTarifOffert &tarif : tarifs) {
        QString prix;
        if (!tarif.prixNul) {
            auto ecrit = prixEcrits.constFind(tarif.prix);
            if (ecrit == prixEcrits.constEnd())
                ecrit = prixEcrits.insert(tarif.prix, FormatMontant(tarif.prix));
            prix = *ecrit;
        }
        rangees.append({tarif.idTarif, {tarif.libelle, prix, tarif.motif}, tarif.motif});
    }
    liste->Remplacer(std::move(rangees), idTarif);
}

void TFicheTarifChoix::lvListeDblClick()
{
    const int rangee = liste->RangeeChoisie();
    if (rangee < 0) {
        ShowMessage(QStringLiteral("Veuillez sélectionner un tarif"));
        return;
    }
    const TTarifOffert &tarif = tarifs.at(rangee);
    idTarif = tarif.idTarif;
    libelle = tarif.libelle;
    // The catalogue's price, not the text shown; a tariff without one gives 0.
    prix = tarif.prixNul ? 0 : tarif.prix;
    accept();
}

void TFicheTarifChoix::cbSansFiltrageClick()
{
    // The row chosen stays chosen when it is still listed.
    const QString courant = liste->CodeChoisi();
    RemplirListe();
    liste->SelectionnerCode(courant.isEmpty() ? idTarif : courant);
}
