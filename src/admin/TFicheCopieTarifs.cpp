/*
 * Copies the prices of a source pair (installation type, installer) to a chosen target pair. The
 * constructor fills both lists, shows the source's labels and preselects the targets.
 * btnValiderClick checks that there is a source and an installer target. It refuses a copy onto
 * the source itself or from a source without prices, and asks for confirmation with
 * BilanCopieTarifs's summary of both price counts. It then calls CopierTarifs and shows the
 * success in the dialog.
 */
#include "admin/TFicheCopieTarifs.h"

#include "ui_TFicheCopieTarifs.h"

#include "admin/OutilsFiches.h"
#include "admin/TarifsCatalogue.h"
#include "catalogue/TDMPose.h"
#include "catalogue/TObjectCode.h"
#include "platform/Interactions.h"

TFicheCopieTarifs::TFicheCopieTarifs(TDMPose &dm, QWidget *parent, const QString &idPoseurSource,
                                     const QString &idPoseSource)
    : TFicheEdition(dm, parent)
    , ui(std::make_unique<Ui::TFicheCopieTarifs>())
    , idPoseurSource(idPoseurSource)
    , idPoseSource(idPoseSource)
{
    ui->setupUi(this);
    // The general sale tariff ("0") gets a fixed caption as its installer source label.
    if (idPoseurSource == QLatin1String("0"))
        ui->lblPoseur->setText(QStringLiteral("<Tarif général de vente>"));

    // Each list is filled from the catalogue; the source's entry gives its label its text and is
    // selected, or else the first entry.
    auto remplir = [this](QComboBox *combo, QLabel *source, const QString &sql, const QString &code,
                          const QString &libelle, const QString &codeSource) {
        // When SelectionnerCode leaves no entry current, the label keeps its form text and the
        // first entry becomes the target.
        RemplirCombo(combo, m_dm.qrySelect, sql, code, libelle);
        SelectionnerCode(combo, codeSource);
        if (combo->currentIndex() >= 0)
            source->setText(combo->currentText());
        else if (combo->count() > 0)
            combo->setCurrentIndex(0);
    };
    remplir(ui->cmbPose, ui->lblPose,
            QStringLiteral("SELECT IdPose, Libelle FROM Pose ORDER BY Libelle ASC"),
            QStringLiteral("IdPose"), QStringLiteral("Libelle"), idPoseSource);
    // The target is always an installer, the first one to start with: the general tariff is
    // copied from, never to.
    remplir(ui->cmbPoseur, ui->lblPoseur,
            QStringLiteral("SELECT IdPoseur, Nom FROM Poseur ORDER BY Nom ASC"),
            QStringLiteral("IdPoseur"), QStringLiteral("Nom"), idPoseurSource);
    // The installer target is reset to the first entry, even when remplir has selected the source
    // installer.
    if (ui->cmbPoseur->count() > 0)
        ui->cmbPoseur->setCurrentIndex(0);

    Brancher(ui->btnValider, ui->btnFermer);
}

TFicheCopieTarifs::~TFicheCopieTarifs() = default;

void TFicheCopieTarifs::btnValiderClick()
{
    // The text is cleared first, so a refused or cancelled attempt does not leave an earlier
    // success on screen.
    ui->lblSuccess->clear();
    const int pose = ui->cmbPose->currentIndex();
    const int poseur = ui->cmbPoseur->currentIndex();
    // An empty source identifier or an empty installation list leaves nothing to copy, and an
    // empty installer list leaves no target. These checks name no control, so the focus stays
    // where it is.
    if (!ControlerSaisie(
            {{!idPoseSource.isEmpty() && pose >= 0,
              QStringLiteral("Aucune pose n'est enregistrée : il n'y a pas de tarifs à copier.")},
             {poseur >= 0, QStringLiteral("Aucun poseur n'est enregistré : les tarifs ne peuvent "
                                          "être copiés que vers un poseur.")}}))
        return;
    const QString idPoseCible = CodeSelectionne(ui->cmbPose, pose);
    const QString idPoseurCible = CodeSelectionne(ui->cmbPoseur, poseur);
    // Only the exact same pair is refused. The same installation type for another installer, or
    // another type for the same installer, is allowed.
    if (idPoseCible == idPoseSource && idPoseurCible == idPoseurSource) {
        ShowMessage(QStringLiteral("Vous ne pouvez pas copier sur la même sélection!"));
        return;
    }
    // An empty source would only empty the target.
    const int source = NombreTarifs(m_dm, idPoseSource, idPoseurSource);
    if (source == 0) {
        ShowMessage(QStringLiteral("Le tarif source (") + ui->lblPose->text() +
                    QStringLiteral(", ") + ui->lblPoseur->text() +
                    QStringLiteral(") n'a aucun prix : il n'y a rien à copier."));
        return;
    }
    // The target's count is read before the copy, so the question's summary can set it against the
    // source's count.
    const int cible = NombreTarifs(m_dm, idPoseCible, idPoseurCible);
    // The default answer is No, so a hasty Enter does not overwrite the target's prices.
    if (!QuestionOuiNon(QStringLiteral("Voulez-vous vraiment copier les données du tarif ?\n") +
                            QStringLiteral("\tPose : ") + ui->lblPose->text() + u'\n' +
                            QStringLiteral("\tPoseur : ") + ui->lblPoseur->text() + u'\n' +
                            QStringLiteral("vers \n") + QStringLiteral("\tPose : ") +
                            ui->cmbPose->currentText() + u'\n' + QStringLiteral("\tPoseur : ") +
                            ui->cmbPoseur->currentText() + u'\n' +
                            BilanCopieTarifs(cible, source, ui->cmbPoseur->currentText(),
                                             ui->cmbPose->currentText()),
                        TParDefaut::Non))
        return;
    // There is no accept() here. The success text stays until the next click clears it, so it
    // always refers to the last copy.
    CopierTarifs(m_dm, idPoseSource, idPoseurSource, idPoseCible, idPoseurCible);
    ui->lblSuccess->setText(QStringLiteral("Vos tarifs ont été correctement copiés."));
}
