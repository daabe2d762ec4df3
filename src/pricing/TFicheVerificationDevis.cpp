/*
 * Builds the verification window from the findings it keeps by value, one row per finding, with
 * the finding's index in that list as the row's first value. Choosing a row records the chosen
 * index and closes the window with the rejected result. The header's accessors then read the item
 * and line from the finding at that index, or give -1 when nothing was chosen.
 */
#include "pricing/TFicheVerificationDevis.h"

#include "ui_TFicheVerificationDevis.h"

#include "platform/Gestionnaire.h"
#include "platform/Vues.h"

TFicheVerificationDevis::TFicheVerificationDevis(QVector<TConstatDevis> constats, QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TFicheVerificationDevis>())
    , m_constats(std::move(constats))
{
    ui->setupUi(this);
    m_liste = new TListeChoix(
        ui->lvConstats,
        {{QStringLiteral("Menuiserie")}, {QStringLiteral("Ligne")}, {QStringLiteral("À revoir")}});
    // The quote's order until the user sorts by a column.
    m_liste->Trier(-1);
    QVector<TRangee> rangees;
    rangees.reserve(m_constats.size());
    for (int i = 0; i < m_constats.size(); ++i) {
        const TConstatDevis &constat = m_constats.at(i);
        // A finding about the whole item, or about the catalogue, has an empty line text, so its
        // row shows an empty "Ligne" cell.
        rangees.append({QString::number(i), {constat.designation, constat.ligne, constat.quoi}});
    }
    m_liste->Remplacer(std::move(rangees));
    m_liste->SelectionnerPremiere();
    ui->lvConstats->setColumnWidth(0, 150);
    ui->lvConstats->setColumnWidth(1, 260);

    // The disabled button is what keeps a blocking finding from being passed over; "Revenir" and
    // Escape still close the window.
    const bool bloquant = ConstatsBloquants(m_constats);
    ui->btnValiderQuandMeme->setEnabled(!bloquant);
    ui->lblBloquant->setVisible(bloquant);
    ui->lblBloquant->setText(
        QStringLiteral("Le devis ne peut pas être validé tant qu'une ligne n'a "
                       "pas de taux de TVA."));

    connect(m_liste, &TListeChoix::choisie, this,
            Gestionnaire(this, &TFicheVerificationDevis::lvConstatsChoisi));
    connect(ui->btnValiderQuandMeme, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btnRevenir, &QPushButton::clicked, this, &QDialog::reject);
}

TFicheVerificationDevis::~TFicheVerificationDevis() = default;

void TFicheVerificationDevis::lvConstatsChoisi()
{
    const int rangee = m_liste->RangeeChoisie();
    // -1 when no row is chosen: the window stays open and nothing is recorded.
    if (rangee < 0)
        return;
    // Kept as an index into m_constats, which MenuiserieChoisie and TarifChoisi read.
    m_choisi = rangee;
    // The same result as "Revenir", so the caller tells the two apart only through AllerAuConstat.
    reject();
}
