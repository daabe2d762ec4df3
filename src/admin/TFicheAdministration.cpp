/*
 * Builds the administration hub and opens each catalogue screen from it. The logo is scaled into
 * its frame only when it loads. The eight buttons are each wired to a handler through one table of
 * button and member-function pairs. Each handler builds its screen on the stack, with the shared
 * TDMPose and this dialog as parent, and runs it through ExecuterModal, so the screen is destroyed
 * when it returns. Only the installers' screen also gets the configuration file, which is empty
 * unless SetFichierConfiguration was called first.
 */
#include "admin/TFicheAdministration.h"

#include "ui_TFicheAdministration.h"

#include "admin/TFicheCategorieListe.h"
#include "admin/TFicheCategorieTypeListe.h"
#include "admin/TFicheOperandeListe.h"
#include "admin/TFicheParamMarge.h"
#include "admin/TFichePoseListe.h"
#include "admin/TFichePoseurListe.h"
#include "admin/TFicheQuincaillerieListe.h"
#include "admin/TFicheTarifListe.h"
#include "platform/DossierProgramme.h"
#include "platform/Gestionnaire.h"
#include "platform/Interactions.h"

#include <QKeyEvent>
#include <QPixmap>

TFicheAdministration::TFicheAdministration(TDMPose &dm, QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TFicheAdministration>())
    , m_dm(dm)
{
    ui->setupUi(this);
    // The hub keeps the size set in its form: the fixed-size hint removes the resize border on
    // Windows.
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    // A missing or unreadable logo leaves the image empty: the hub stays usable without it.
    const QPixmap logo(CheminLogo());
    if (!logo.isNull())
        ui->imgLogo->setPixmap(
            logo.scaled(ui->imgLogo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));

    // Adding a screen takes one entry here, plus the declaration of its handler in the header.
    const QList<QPair<QPushButton *, void (TFicheAdministration::*)()>> boutons = {
        {ui->btnPose, &TFicheAdministration::btnPoseClick},
        {ui->btnPoseur, &TFicheAdministration::btnPoseurClick},
        {ui->btnCategorieType, &TFicheAdministration::btnCategorieTypeClick},
        {ui->btnCategorie, &TFicheAdministration::btnCategorieClick},
        {ui->btnOperande, &TFicheAdministration::btnOperandeClick},
        {ui->btnTarif, &TFicheAdministration::btnTarifClick},
        {ui->btnQuincaillerie, &TFicheAdministration::btnQuincaillerieClick},
        {ui->btnCoefficient, &TFicheAdministration::btnCoefficientClick}};
    for (const auto &[bouton, gestionnaire] : boutons)
        connect(bouton, &QPushButton::clicked, this, Gestionnaire(this, gestionnaire));
}

TFicheAdministration::~TFicheAdministration() = default;

template <typename Fiche> void TFicheAdministration::Ouvrir()
{
    // The screen lives only for the modal run; its parent is the hub, so it opens over it.
    Fiche fiche(m_dm, this);
    ExecuterModal(fiche);
}

void TFicheAdministration::btnPoseClick()
{
    Ouvrir<TFichePoseListe>();
}

void TFicheAdministration::btnPoseurClick()
{
    TFichePoseurListe fiche(m_dm, this);
    // Unlike the other screens, this one needs the host's configuration file, which the hub holds
    // from SetFichierConfiguration.
    fiche.SetFichierConfiguration(fichierConfiguration);
    ExecuterModal(fiche);
}

void TFicheAdministration::btnCategorieTypeClick()
{
    Ouvrir<TFicheCategorieTypeListe>();
}

void TFicheAdministration::btnCategorieClick()
{
    Ouvrir<TFicheCategorieListe>();
}

void TFicheAdministration::btnOperandeClick()
{
    Ouvrir<TFicheOperandeListe>();
}

void TFicheAdministration::btnTarifClick()
{
    Ouvrir<TFicheTarifListe>();
}

void TFicheAdministration::btnQuincaillerieClick()
{
    Ouvrir<TFicheQuincaillerieListe>();
}

void TFicheAdministration::btnCoefficientClick()
{
    Ouvrir<TFicheParamMarge>();
}

void TFicheAdministration::keyPressEvent(QKeyEvent *evenement)
{
    // A dialog closes on Escape; the hub ends the run, so only its close box may close it.
    if (evenement->key() == Qt::Key_Escape) {
        // Marking the event handled without passing it to QDialog keeps Escape from rejecting the
        // dialog.
        evenement->accept();
        return;
    }
    // Every other key keeps the standard dialog behaviour.
    QDialog::keyPressEvent(evenement);
}
