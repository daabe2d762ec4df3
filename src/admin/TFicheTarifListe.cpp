#include "admin/TFicheTarifListe.h"

#include "ui_TFicheTarifListe.h"

#include "admin/OutilsFiches.h"
#include "admin/TFicheCopieTarifs.h"
#include "admin/TarifsCatalogue.h"
#include "catalogue/TDMPose.h"
#include "catalogue/TObjectCode.h"
#include "platform/Gestionnaire.h"
#include "platform/Interactions.h"
#include "platform/Nombres.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QSignalBlocker>

namespace {
enum Colonne { ColonneCategorie, ColonnePrix };

const QString tarifGeneral = QStringLiteral("<Tarif général de vente>");
} // namespace

TFicheTarifListe::TFicheTarifListe(TDMPose &dm, QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TFicheTarifListe>())
    , m_dm(dm)
{
    ui->setupUi(this);
    QHeaderView *entete = ui->sgListe->horizontalHeader();
    ui->sgListe->setColumnWidth(ColonneCategorie, 755);
    ui->sgListe->setColumnWidth(ColonnePrix, 64);
    entete->setSectionsMovable(false);
    entete->setSectionResizeMode(QHeaderView::Fixed);
    ui->sgListe->verticalHeader()->setDefaultSectionSize(ui->sgListe->fontMetrics().height() + 8);
    ui->imgYes->setPixmap(Coche());
    ui->imgYes->hide();

    ChargerPoses();
    ChargerPoseurs();
    ChargerGrille();

    connect(ui->cmbPose, &QComboBox::currentIndexChanged, this,
            Gestionnaire(this, &TFicheTarifListe::cmbPoseChange));
    connect(ui->cmbPoseur, &QComboBox::currentIndexChanged, this,
            Gestionnaire(this, &TFicheTarifListe::cmbPoseurChange));
    connect(ui->btnValider, &QPushButton::clicked, this,
            Gestionnaire(this, &TFicheTarifListe::btnValiderClick));
    connect(ui->btnExporter, &QPushButton::clicked, this,
            Gestionnaire(this, &TFicheTarifListe::btnExporterClick));
    connect(ui->btnCopieTarif, &QPushButton::clicked, this,
            Gestionnaire(this, &TFicheTarifListe::btnCopieTarifClick));
    connect(ui->btnFermer, &QPushButton::clicked, this,
            Gestionnaire(this, &TFicheTarifListe::btnFermerClick));
    // A click on a category moves to its price.
    connect(ui->sgListe, &QTableWidget::currentCellChanged, this, [this](int rangee, int colonne) {
        if (rangee >= 0 && !sgListeSelectCell(colonne))
            ui->sgListe->setCurrentCell(rangee, ColonnePrix);
    });
}

TFicheTarifListe::~TFicheTarifListe() = default;

void TFicheTarifListe::ChargerPoses()
{
    const QSignalBlocker blocage(ui->cmbPose);
    RemplirCombo(ui->cmbPose, m_dm.qrySelect,
                 QStringLiteral("SELECT IdPose, Libelle FROM Pose ORDER BY Libelle ASC"),
                 QStringLiteral("IdPose"), QStringLiteral("Libelle"));
    if (ui->cmbPose->count() > 0)
        ui->cmbPose->setCurrentIndex(0);
    idPose = CodeSelectionne(ui->cmbPose, ui->cmbPose->currentIndex());
    libellePose = ui->cmbPose->currentText();
}

void TFicheTarifListe::ChargerPoseurs()
{
    const QSignalBlocker blocage(ui->cmbPoseur);
    AjouterCode(ui->cmbPoseur, tarifGeneral, QStringLiteral("0"));
    RemplirCombo(ui->cmbPoseur, m_dm.qrySelect,
                 QStringLiteral("SELECT IdPoseur, Nom FROM Poseur ORDER BY Nom ASC"),
                 QStringLiteral("IdPoseur"), QStringLiteral("Nom"));
    SelectionnerCode(ui->cmbPoseur, QStringLiteral("0"));
    idPoseur = CodeSelectionne(ui->cmbPoseur, ui->cmbPoseur->currentIndex());
    nomPoseur = ui->cmbPoseur->currentText();
}

void TFicheTarifListe::ChargerGrille()
{
    QTableWidget *grille = ui->sgListe;
    const int rangeeCourante = grille->currentRow();
    grille->clearContents(); // the cells go, and their objects with them
    grille->setRowCount(0);
    prixCharges.clear();
    const QVector<TLigneGrille> lignes = ::ChargerGrille(m_dm, idPose, idPoseur);
    grille->setRowCount(int(lignes.size()));
    for (int rangee = 0; rangee < lignes.size(); ++rangee) {
        const TLigneGrille &ligne = lignes.at(rangee);
        auto *categorie =
            new QTableWidgetItem(LibelleCategorieTarif(ligne.libelleType, ligne.libelle));
        categorie->setFlags(Qt::ItemIsEnabled);
        AttacherCode(categorie, ligne.idCategorie);
        grille->setItem(rangee, ColonneCategorie, categorie);

        prixCharges.append(TextePrix(ligne));
        auto *prix = new QTableWidgetItem(prixCharges.last());
        prix->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        prix->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (!ligne.idTarif.isEmpty())
            AttacherCode(prix, ligne.idTarif);
        grille->setItem(rangee, ColonnePrix, prix);
    }
    if (grille->rowCount() > 0)
        grille->setCurrentCell(qBound(0, rangeeCourante, grille->rowCount() - 1), ColonnePrix);
}

void TFicheTarifListe::ValiderSaisie()
{
    QTableWidget *grille = ui->sgListe;
    if (QWidget *editeur = grille->indexWidget(grille->currentIndex())) {
        emit grille->itemDelegate()->commitData(editeur);
        emit grille->itemDelegate()->closeEditor(editeur, QAbstractItemDelegate::NoHint);
    }
}

bool TFicheTarifListe::SauvegarderGrille()
{
    ValiderSaisie();
    const QTableWidget *grille = ui->sgListe;
    QVector<TPrixSaisi> prix;
    prix.reserve(grille->rowCount());
    for (int rangee = 0; rangee < grille->rowCount(); ++rangee) {
        const QTableWidgetItem *cellule = grille->item(rangee, ColonnePrix);
        prix.append({CodeDe(ObjetDe(grille->item(rangee, ColonneCategorie))),
                     CodeDe(ObjetDe(cellule)), cellule ? cellule->text() : QString(),
                     prixCharges.value(rangee)});
    }
    const int invalide = PrixInvalide(prix);
    if (invalide >= 0) {
        const QTableWidgetItem *categorie = grille->item(invalide, ColonneCategorie);
        ShowMessage(QStringLiteral("Le prix « %1 » de la catégorie « %2 » n'est pas un nombre : "
                                   "corrigez-le ou effacez-le avant d'enregistrer.")
                        .arg(prix.at(invalide).prix, categorie ? categorie->text() : QString()));
        ui->sgListe->setCurrentCell(invalide, ColonnePrix);
        return false;
    }
    ::SauvegarderGrille(m_dm, idPose, idPoseur, prix);
    return true;
}

void TFicheTarifListe::ChangerCouple(bool pose)
{
    QComboBox *combo = pose ? ui->cmbPose : ui->cmbPoseur;
    // The grid still shows the previous pair: the combo box goes back to it.
    auto revenir = [&] {
        const QSignalBlocker blocage(combo);
        SelectionnerCode(combo, pose ? idPose : idPoseur);
    };
    bool sauvegardee = false;
    try {
        sauvegardee = SauvegarderGrille();
    } catch (...) {
        revenir();
        throw;
    }
    if (!sauvegardee) {
        revenir();
        return;
    }
    const QString code = CodeSelectionne(combo, combo->currentIndex());
    if (pose) {
        idPose = code;
        libellePose = combo->currentText();
    } else {
        idPoseur = code;
        nomPoseur = combo->currentText();
    }
    ChargerGrille();
}

void TFicheTarifListe::cmbPoseChange()
{
    ChangerCouple(true);
}

void TFicheTarifListe::cmbPoseurChange()
{
    ChangerCouple(false);
}

bool TFicheTarifListe::sgListeSelectCell(int colonne) const
{
    return colonne == ColonnePrix;
}

void TFicheTarifListe::btnValiderClick()
{
    if (SauvegarderGrille())
        ChargerGrille();
}

void TFicheTarifListe::btnExporterClick()
{
    QProgressBar *progression = ui->pbExportation;
    ui->imgYes->hide();
    progression->setRange(0, 1);
    progression->setValue(0);

    const QString chemin = ChoisirFichierEnregistrer(
        this, {QStringLiteral("Sélection du fichier où exporter"), QString(),
               QStringLiteral("export_tarifs.csv"), QStringLiteral("Fichier export (.csv) (*.csv)"),
               QStringLiteral(".csv")});
    if (chemin.isEmpty())
        return;
    const bool exporte = ExporterTarifs(
        m_dm, {idPose, libellePose, idPoseur, nomPoseur}, chemin,
        // Without any category the bar stays empty rather than turning into a busy indicator.
        [progression](int lignes) { progression->setMaximum(qMax(lignes, 1)); },
        [progression] {
            progression->setValue(progression->value() + 1);
            // The bar is drawn as it moves; clicks wait until the export is over.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    if (exporte)
        ui->imgYes->show();
}

void TFicheTarifListe::btnCopieTarifClick()
{
    TFicheCopieTarifs copie(m_dm, this, idPoseur, idPose);
    ExecuterModal(copie);
}

void TFicheTarifListe::btnFermerClick()
{
    reject();
}

bool TFicheTarifListe::FormClose()
{
    if (!SauvegarderGrille())
        return false;
    ui->sgListe->clearContents();
    ui->sgListe->setRowCount(0);
    for (QComboBox *combo : {ui->cmbPose, ui->cmbPoseur}) {
        const QSignalBlocker blocage(combo);
        ViderCombo(combo);
    }
    return true;
}

void TFicheTarifListe::done(int resultat)
{
    // The window stays open, with what was typed, when the grid cannot be saved.
    bool fermee = false;
    ExecuterGestionnaire([&] { fermee = FormClose(); });
    if (fermee)
        QDialog::done(resultat);
}
