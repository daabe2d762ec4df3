/*
 * Shows the installers of the poseur table in an eight-column choice list, sorted on their names,
 * and closes with the chosen installer's IdPoseur. The constructor fills the list itself, so
 * SetIdPoseur, called afterwards, selects among rows already there. champs gives both the column
 * headers and the fields read for each row, in the same order. largeurs gives each column's
 * minimum width.
 */
#include "pricing/TFichePoseurChoix.h"

#include "ui_TFichePoseurChoix.h"

#include "catalogue/TDMPose.h"
#include "platform/Gestionnaire.h"
#include "platform/Interactions.h"
#include "platform/Vues.h"

#include <QTableView>

namespace {
// Each name is both a column header and the field read for that column's cell, so headers and
// cells line up by position.
constexpr const char *champs[] = {"Code", "Nom", "Rue1", "Rue2", "Cp", "Ville", "RGE", "Siret"};
// Position of "Nom" in champs, the column the list is sorted on.
constexpr int colonneNom = 1;
// Minimum widths in pixels, one for each entry of champs, in the same order.
constexpr int largeurs[] = {60, 150, 150, 150, 50, 170, 100, 100};
} // namespace

TFichePoseurChoix::TFichePoseurChoix(TDMPose &dm, QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TFichePoseurChoix>())
    , m_dm(dm)
{
    ui->setupUi(this);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    QVector<TColonne> colonnes;
    for (const char *champ : champs)
        colonnes.append({QString::fromLatin1(champ)});
    liste = new TListeChoix(ui->lvListe, colonnes);
    liste->Trier(colonneNom);

    connect(liste, &TListeChoix::choisie, this,
            Gestionnaire(this, &TFichePoseurChoix::lvListeClick));
    connect(liste, &TListeChoix::rienAChoisir, this,
            Gestionnaire(this, &TFichePoseurChoix::lvListeClick));
    connect(ui->btnFermer, &QPushButton::clicked, this, &QDialog::reject);
    RemplirListe();
}

TFichePoseurChoix::~TFichePoseurChoix() = default;

void TFichePoseurChoix::SetIdPoseur(const QString &valeur)
{
    idPoseur = valeur;
    // The rows are already there, because the constructor filled them; idPoseur is also kept for
    // any later RemplirListe.
    liste->SelectionnerCode(valeur);
}

void TFichePoseurChoix::RemplirListe()
{
    TRequete &q = m_dm.qrySelect;
    q.SetSQL(QStringLiteral("SELECT IdPoseur, Code, Nom, Rue1, Rue2, cp, Ville, Siret, RGE FROM "
                            "poseur ORDER BY Nom ASC"));
    q.Open();
    QVector<TRangee> rangees;
    for (; !q.Eof(); q.Next()) {
        QStringList cellules;
        for (const char *champ : champs)
            cellules << q.FieldAsString(QString::fromLatin1(champ));
        // The row's key is IdPoseur, which is read but not shown as a column.
        rangees.append({q.FieldAsString(QStringLiteral("IdPoseur")), cellules});
    }
    q.Close();
    liste->Remplacer(std::move(rangees), idPoseur);
    // Wide enough for what they hold: an installer's name is never cut.
    for (int colonne = 0; colonne < int(std::size(largeurs)); ++colonne) {
        ui->lvListe->resizeColumnToContents(colonne);
        // A column keeps its content width when that is wider than its minimum. For Nom, contents
        // needing 220 pixels stay at 220, while contents needing 90 are widened to 150.
        ui->lvListe->setColumnWidth(colonne,
                                    qMax(largeurs[colonne], ui->lvListe->columnWidth(colonne)));
    }
}

void TFichePoseurChoix::lvListeClick()
{
    const QString choisi = liste->CodeChoisi();
    // The dialog stays open and idPoseur is unchanged.
    if (choisi.isEmpty()) {
        ShowMessage(QStringLiteral("Veuillez sélectionner un poseur"));
        return;
    }
    idPoseur = choisi;
    accept();
}
