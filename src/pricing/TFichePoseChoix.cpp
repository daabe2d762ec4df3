/*
 * Fills a one-column choice list with the catalogue's installation types, each row keyed by its
 * IdPose, and closes with the chosen one. The caller sets the type to preselect and the icons,
 * then calls RemplirListe. btnValiderClick accepts only once an entry is chosen, and keeps it in
 * idPose.
 */
#include "pricing/TFichePoseChoix.h"

#include "ui_TFichePoseChoix.h"

#include "catalogue/TDMPose.h"
#include "platform/Gestionnaire.h"
#include "platform/Interactions.h"
#include "platform/Vues.h"

TFichePoseChoix::TFichePoseChoix(TDMPose &dm, QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TFichePoseChoix>())
    , m_dm(dm)
{
    ui->setupUi(this);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    liste = new TListeChoix(ui->lvListe, {{QStringLiteral("Libelle")}});
    liste->Trier(0);
    // Both list signals and the button end in btnValiderClick, which checks the choice itself, so
    // an empty choice gets the same message whichever way it comes.
    connect(liste, &TListeChoix::choisie, this,
            Gestionnaire(this, &TFichePoseChoix::btnValiderClick));
    connect(liste, &TListeChoix::rienAChoisir, this,
            Gestionnaire(this, &TFichePoseChoix::btnValiderClick));
    connect(ui->btnValider, &QPushButton::clicked, this,
            Gestionnaire(this, &TFichePoseChoix::btnValiderClick));
    connect(ui->btnFermer, &QPushButton::clicked, this, &QDialog::reject);
}

TFichePoseChoix::~TFichePoseChoix() = default;

void TFichePoseChoix::RemplirListe()
{
    TRequete &q = m_dm.qrySelect;
    q.SetSQL(QStringLiteral("SELECT IdPose, Libelle FROM Pose ORDER BY Libelle ASC"));
    q.Open();
    QVector<TRangee> rangees;
    for (; !q.Eof(); q.Next())
        rangees.append({q.FieldAsString(QStringLiteral("IdPose")),
                        {q.FieldAsString(QStringLiteral("Libelle"))}});
    q.Close();
    // With no images every entry gets an empty icon; otherwise only the first image is used.
    liste->SetIcone(images.isEmpty() ? QIcon() : images.first());
    liste->Remplacer(std::move(rangees), idPose);
    // A non-empty idPose is handed to Remplacer for preselection; only an empty one falls back to
    // the first row.
    if (idPose.isEmpty())
        liste->SelectionnerPremiere();
}

void TFichePoseChoix::btnValiderClick()
{
    const QString choisi = liste->CodeChoisi();
    // The dialog stays open and idPose keeps its previous value.
    if (choisi.isEmpty()) {
        ShowMessage(QStringLiteral("Veuillez sélectionner une pose."));
        return;
    }
    idPose = choisi;
    accept();
}
