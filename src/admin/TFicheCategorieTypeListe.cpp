/*
 * Lists the category types in the shared list dialog. The rows come from LignesCategorieTypes, and
 * TFicheCategorieType opens to add, duplicate or change a type.
 */
#include "admin/TFicheCategorieTypeListe.h"

#include "ui_TFicheCategorieTypeListe.h"

#include "admin/TFicheCategorieType.h"
#include "platform/Interactions.h"

TFicheCategorieTypeListe::TFicheCategorieTypeListe(TDMPose &dm, QWidget *parent)
    : TFicheListe(dm, parent)
    , ui(std::make_unique<Ui::TFicheCategorieTypeListe>())
{
    ui->setupUi(this);
    // There are two columns, label and host code, sorted on the label and at least 300 and 220
    // pixels wide. No row is selected at opening.
    Brancher({ui->lvListe, ui->edtRecherche, ui->lblCompte},
             {ui->btnAjouter, ui->btnDupliquer, ui->btnModifier, ui->btnSupprimer, ui->btnFermer},
             {TDesignation::Masculin(QStringLiteral("type de catégorie")),
              SuppressionCategorieType(),
              /* premiereSelectionnee */ false,
              {{QStringLiteral("Libellé")}, {QStringLiteral("Code Kestrova")}},
              0,
              {300, 220}});
}

TFicheCategorieTypeListe::~TFicheCategorieTypeListe() = default;

QVector<TLigneListe> TFicheCategorieTypeListe::LireLignes()
{
    return LignesCategorieTypes(m_dm);
}

int TFicheCategorieTypeListe::OuvrirEditeur(const QString &identifiant, bool duplication)
{
    // The editor runs modally on the stack. In the base list, its result decides whether an
    // inserted row is looked for.
    TFicheCategorieType editeur(m_dm, this);
    editeur.SetIdCategorieType(identifiant);
    editeur.SetDuplication(duplication);
    return ExecuterModal(editeur);
}
