/*
 * Edits one hardware article. FormActivate fills the form from the article named by
 * idQuincaillerie, renaming the label for a duplicate and then forgetting the identifier. Valider
 * reads and checks the form and writes it through EnregistrerQuincaillerie, so a duplicate is
 * saved as a new article. The identifier and the duplication flag must both be set before the form
 * is shown.
 */
#include "admin/TFicheQuincaillerie.h"

#include "ui_TFicheQuincaillerie.h"

#include "admin/QuincaillerieCatalogue.h"
#include "admin/OutilsFiches.h"
#include "admin/EditionCatalogue.h"
#include "platform/Interactions.h"
#include "platform/Nombres.h"

TFicheQuincaillerie::TFicheQuincaillerie(TDMPose &dm, QWidget *parent)
    : TFicheEdition(dm, parent)
    , ui(std::make_unique<Ui::TFicheQuincaillerie>())
{
    ui->setupUi(this);
    Brancher(ui->btnValider, ui->btnFermer);
}

TFicheQuincaillerie::~TFicheQuincaillerie() = default;

void TFicheQuincaillerie::FormActivate()
{
    // An empty identifier leaves the form as designed; a duplicate still reads its source here,
    // since its identifier is only cleared afterwards.
    if (!idQuincaillerie.isEmpty()) {
        if (const std::optional<TQuincaillerieSaisie> article =
                LireQuincaillerie(m_dm, idQuincaillerie)) {
            // LibelleCopie gets the field's maxLength, so the copy's label is built to fit the
            // edit field.
            AfficherEntier(ui->edtLibelle,
                           Duplication ? LibelleCopie(article->libelle, ui->edtLibelle->maxLength())
                                       : article->libelle);
            AfficherEntier(ui->edtLibelle2, article->libelle2);
            ui->edtTarifVente->setText(FormatNombre(article->tarifVente));
            ui->edtTarifAchat->setText(FormatNombre(article->tarifAchat));
            ui->edtNbPieces->setText(FormatNombre(article->nbPieces));
            ui->edtNbPiecesML->setText(FormatNombre(article->nbPiecesML));
            AfficherEntier(ui->edtCodeExport, article->codeExport);
            // secable is kept as 1 or 0; any value but 1 shows unchecked.
            ui->cbSecable->setChecked(article->secable == 1);
        }
    }
    // A duplicate is validated as a new article.
    if (Duplication)
        idQuincaillerie.clear();
}

void TFicheQuincaillerie::btnValiderClick()
{
    TQuincaillerieSaisie article;
    article.libelle = ui->edtLibelle->text();
    article.libelle2 = ui->edtLibelle2->text();
    article.codeExport = ui->edtCodeExport->text();
    // Stored the same way FormActivate reads it back: checked is 1, unchecked 0.
    article.secable = ui->cbSecable->isChecked() ? 1 : 0;
    // The label must not be empty; the two prices and the two piece counts are parsed into
    // article, each checked as its own kind of value.
    if (!ControlerSaisie(
            {{!article.libelle.isEmpty(), QStringLiteral("Veuillez renseigner le libellé."),
              ui->edtLibelle},
             ControleNombre(ui->edtTarifAchat, TGenreValeur::PrixQuincaillerie,
                            QStringLiteral("Veuillez renseigner/corriger le tarif d'achat."),
                            article.tarifAchat),
             ControleNombre(ui->edtTarifVente, TGenreValeur::PrixQuincaillerie,
                            QStringLiteral("Veuillez renseigner/corriger le tarif de vente."),
                            article.tarifVente),
             ControleNombre(ui->edtNbPieces, TGenreValeur::PiecesConditionnement,
                            QStringLiteral("Veuillez renseigner/corriger le nombre de pièces."),
                            article.nbPieces),
             ControleNombre(ui->edtNbPiecesML, TGenreValeur::PiecesParMetre,
                            QStringLiteral("Veuillez renseigner/corriger le nombre de pièces ML."),
                            article.nbPiecesML)}))
        return;
    // With an empty identifier, as for a new or duplicated article, the article is saved as a new
    // one; a false result is reported as a deletion from another workstation and the dialog stays
    // open.
    if (!EnregistrerQuincaillerie(m_dm, idQuincaillerie, article)) {
        ShowMessage(QStringLiteral(
            "L'article n'existe plus : il a été supprimé depuis un autre poste."));
        return;
    }
    accept();
}
