#include "admin/TFichePoseListe.h"

#include "ui_TFichePoseListe.h"

#include "admin/TFichePose.h"
#include "platform/Interactions.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionViewItem>

namespace {
// The VAT rates, right-aligned, keep a gap from the export codes that follow them; only the text
// moves, the row's highlight still fills the cell.
class TStyleMargeDroite : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QRect subElementRect(SubElement element, const QStyleOption *option,
                         const QWidget *widget) const override
    {
        QRect zone = QProxyStyle::subElementRect(element, option, widget);
        const auto *cellule = qstyleoption_cast<const QStyleOptionViewItem *>(option);
        if (element == SE_ItemViewItemText && cellule &&
            (cellule->displayAlignment & Qt::AlignRight))
            zone.adjust(0, 0, -cellule->fontMetrics.averageCharWidth(), 0);
        return zone;
    }
};
} // namespace

TFichePoseListe::TFichePoseListe(TDMPose &dm, QWidget *parent)
    : TFicheListe(dm, parent)
    , ui(std::make_unique<Ui::TFichePoseListe>())
{
    ui->setupUi(this);
    const Qt::Alignment droite = Qt::AlignRight | Qt::AlignVCenter;
    Brancher({ui->lvListe, ui->edtRecherche, ui->lblCompte},
             {ui->btnCategorieAjouter, nullptr, ui->btnCategorieModifier, ui->btnCategorieSupprimer,
              ui->btnFermer},
             {TDesignation::Feminin(QStringLiteral("pose")),
              SuppressionPose(),
              /* premiereSelectionnee */ true,
              {{QStringLiteral("Libellé")},
               {QStringLiteral("TVA"), TColonne::Nombre, droite},
               {QStringLiteral("Code export")}},
              0,
              {300, 80, 180}});
    // A child of the window created after the list, so freed after it.
    auto *style = new TStyleMargeDroite(QStyleFactory::create(QApplication::style()->name()));
    style->setParent(this);
    ui->lvListe->setStyle(style);
}

TFichePoseListe::~TFichePoseListe() = default;

QVector<TLigneListe> TFichePoseListe::LireLignes()
{
    return LignesPoses(m_dm);
}

// The list has no "Dupliquer": an installation type is never duplicated.
int TFichePoseListe::OuvrirEditeur(const QString &identifiant, bool)
{
    TFichePose editeur(m_dm, this);
    editeur.SetIdPose(identifiant);
    return ExecuterModal(editeur);
}
