/*
 * Lists the categories in the shared list dialog. The rows come from LignesCategories, and
 * TFicheCategorie opens to add, duplicate or change a category. The extra "Vérifier" button runs
 * the category check as a modal dialog, then reloads the list and selects again the category that
 * was selected before.
 */
#include "admin/TFicheCategorieListe.h"

#include "ui_TFicheCategorieListe.h"

#include "admin/TFicheCategorie.h"
#include "admin/TFicheVerificationCategories.h"
#include "platform/Gestionnaire.h"
#include "platform/Interactions.h"

TFicheCategorieListe::TFicheCategorieListe(TDMPose &dm, QWidget *parent)
    : TFicheListe(dm, parent)
    , ui(std::make_unique<Ui::TFicheCategorieListe>())
{
    ui->setupUi(this);
    // The first row is selected at opening. The list sorts on column 0, and its single column is
    // at least 500 pixels wide.
    Brancher({ui->lvListe, ui->edtRecherche, ui->lblCompte},
             {ui->btnAjouter, ui->btnDupliquer, ui->btnModifier, ui->btnSupprimer, ui->btnFermer},
             {TDesignation::Feminin(QStringLiteral("catégorie")),
              SuppressionCategorie(),
              /* premiereSelectionnee */ true,
              {{QStringLiteral("Libellé")}},
              0,
              {500}});
    connect(ui->btnVerifier, &QPushButton::clicked, this,
            Gestionnaire(this, &TFicheCategorieListe::btnVerifierClick));
}

TFicheCategorieListe::~TFicheCategorieListe() = default;

QVector<TLigneListe> TFicheCategorieListe::LireLignes()
{
    return LignesCategories(m_dm);
}

void TFicheCategorieListe::btnVerifierClick()
{
    // The code is read before the check, so the same category can be selected again once the list
    // has been reloaded.
    const QString selection = CodeSelectionne();
    {
        // The block ends the check dialog's life before the reload that follows.
        TFicheVerificationCategories verification(m_dm, this);
        ExecuterModal(verification);
    }
    // Categories may have been changed from the check.
    ChargerListe();
    SelectionnerCode(selection);
}

int TFicheCategorieListe::OuvrirEditeur(const QString &identifiant, bool duplication)
{
    // The editor lives on the stack for its modal run. Its result, Accepted or Rejected, tells
    // Recharger whether to look for a newly inserted row.
    TFicheCategorie editeur(m_dm, this);
    editeur.SetIdCategorie(identifiant);
    editeur.SetDuplication(duplication);
    return ExecuterModal(editeur);
}
