/*
 * Table models for the pricing screen's two lists: the quote's items and the lines of one item.
 * Both derive from TModeleRangees, which holds the column titles, the alignment and one
 * TEtatRangee per row, and answers every role except display through DonneeCommune. States are
 * computed apart, by EtatsMenuiseries and EtatsTarifs, and pushed in with SetEtats. A reset
 * (Recharger, SetMenuiserie) clears them, so they must be set again afterwards. TModeleMenuiseries
 * reads the referenced item list live, while TModeleTarifs keeps a pointer to one item and a row
 * count that changes only through SetMenuiserie and Actualiser.
 */
#include "pricing/ModelesDevis.h"

#include "model/TMenuiseries.h"
#include "model/TTarif.h"
#include "platform/Nombres.h"
#include "pricing/CalculsDevis.h"
#include "pricing/CommandesDevis.h"
#include "pricing/MargesDevis.h"

#include <QBrush>

#include <utility>

TModeleRangees::TModeleRangees(QStringList titres, int premiereADroite, QIcon marque,
                               QObject *parent)
    : QAbstractTableModel(parent)
    , m_titres(std::move(titres))
    , m_premiereADroite(premiereADroite)
    , m_marque(std::move(marque))
{}

int TModeleRangees::columnCount(const QModelIndex &parent) const
{
    // The table is flat: a valid parent has no columns.
    return parent.isValid() ? 0 : int(m_titres.size());
}

QVariant TModeleRangees::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_titres.size())
        return QVariant();
    if (role == Qt::DisplayRole)
        return m_titres.at(section);
    if (role == Qt::TextAlignmentRole)
        return int((section == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    return QVariant();
}

void TModeleRangees::SetEtats(const QVector<TEtatRangee> &etats)
{
    // The old states are kept so that each row can be compared.
    const QVector<TEtatRangee> anciens = std::exchange(m_etats, etats);
    const int lignes = rowCount();
    for (int r = 0; r < lignes; ++r) {
        // value() gives a default state past the end of either vector, so a row missing on one
        // side is compared with an empty state. Example: after a reset, an all-default new vector
        // signals nothing.
        if (!(anciens.value(r) == m_etats.value(r)))
            emit dataChanged(index(r, 0), index(r, columnCount() - 1));
    }
}

QVariant TModeleRangees::DonneeCommune(const QModelIndex &index, int role) const
{
    // A row without a stored state gets no red, no tooltip and no icon.
    const TEtatRangee etat = m_etats.value(index.row());
    switch (role) {
    case Qt::TextAlignmentRole:
        // The items' dimensions and the lines' amounts are right-aligned.
        return int((index.column() < m_premiereADroite ? Qt::AlignLeft : Qt::AlignRight) |
                   Qt::AlignVCenter);
    case Qt::ForegroundRole:
        return etat.rouge ? QVariant(QBrush(Qt::red)) : QVariant();
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
        return etat.description.isEmpty() ? QVariant() : QVariant(etat.description);
    case Qt::DecorationRole:
        // The warning icon appears only in the first column.
        return index.column() == 0 && etat.marquee ? QVariant(m_marque) : QVariant();
    default:
        return QVariant();
    }
}

TModeleMenuiseries::TModeleMenuiseries(const TMenuiseries &menuiseries, const QIcon &marque,
                                       QObject *parent)
    : TModeleRangees({QStringLiteral("Menuiserie"), QStringLiteral("Qté"),
                      QStringLiteral("Hauteur"), QStringLiteral("Largeur"), QStringLiteral("Vtx")},
                     2, marque, parent)
    , m_menuiseries(menuiseries)
{}

int TModeleMenuiseries::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_menuiseries.Count();
}

QVariant TModeleMenuiseries::data(const QModelIndex &index, int role) const
{
    // This guards against a row past the current item count.
    if (!index.isValid() || index.row() >= m_menuiseries.Count())
        return QVariant();
    if (role != Qt::DisplayRole)
        return DonneeCommune(index, role);
    const TMenuiserie &menuiserie = m_menuiseries.Items(index.row());
    switch (index.column()) {
    case 0:
        return menuiserie.libelle();
    case 1:
        return FormatEntier(menuiserie.quantite());
    case 2:
        return menuiserie.proprietes().ValeurDe(QStringLiteral("Hauteur"));
    case 3:
        return menuiserie.proprietes().ValeurDe(QStringLiteral("Largeur"));
    // Column 4, "Vtx", reads the "Vantail" property.
    default:
        return menuiserie.proprietes().ValeurDe(QStringLiteral("Vantail"));
    }
}

void TModeleMenuiseries::Recharger()
{
    beginResetModel();
    // States are cleared inside the reset, because the old row numbers may now point to other
    // items.
    OublierEtats();
    endResetModel();
}

TModeleTarifs::TModeleTarifs(const QIcon &marque, QObject *parent)
    : TModeleRangees({QStringLiteral("Tarif de pose"), QStringLiteral("Achat HT"),
                      QStringLiteral("Vente HT"), QStringLiteral("Vente TVA"),
                      QStringLiteral("Vente TTC")},
                     1, marque, parent)
{}

int TModeleTarifs::rowCount(const QModelIndex &parent) const
{
    // This uses m_lignes rather than the live count, so the rows reported match what the views
    // were last told.
    return parent.isValid() ? 0 : m_lignes;
}

QVariant TModeleTarifs::data(const QModelIndex &index, int role) const
{
    // The live count is checked as well, in case lines were removed before Actualiser was called.
    if (!index.isValid() || !m_menuiserie || index.row() >= m_menuiserie->tarifs().Count())
        return QVariant();
    if (role != Qt::DisplayRole)
        return DonneeCommune(index, role);
    const TTarif &tarif = m_menuiserie->tarifs()[index.row()];
    switch (index.column()) {
    case 0:
        return tarif.libelle();
    case 1:
        return FormatMontant(tarif.PrixAchat());
    case 2:
        return FormatMontant(tarif.prix());
    case 3:
        return FormatMontant(tarif.PrixTva());
    default:
        return FormatMontant(tarif.PrixTtc());
    }
}

void TModeleTarifs::SetMenuiserie(const TMenuiserie *menuiserie)
{
    beginResetModel();
    m_menuiserie = menuiserie;
    m_lignes = menuiserie ? menuiserie->tarifs().Count() : 0;
    OublierEtats();
    endResetModel();
}

void TModeleTarifs::Actualiser()
{
    const int lignes = m_menuiserie ? m_menuiserie->tarifs().Count() : 0;
    // Fewer lines mean a full reset, which also forgets the states. Example: m_lignes 3 with 2
    // lines now.
    if (lignes < m_lignes) {
        SetMenuiserie(m_menuiserie);
        return;
    }
    if (lignes > m_lignes) {
        // Appended lines are inserted at the end. Example: m_lignes 3 and lignes 5 insert rows 3
        // to 4.
        beginInsertRows(QModelIndex(), m_lignes, lignes - 1);
        m_lignes = lignes;
        endInsertRows();
    }
    // Every row is refreshed, because any amount may have changed.
    if (lignes > 0)
        emit dataChanged(index(0, 0), index(lignes - 1, columnCount() - 1));
}

namespace {
// A row's state and marks, a line each in its tooltip and accessible description.
TEtatRangee EtatRangee(const QString &etat, const QStringList &marques)
{
    // The state sentence comes first, then one line per mark. The row is red only when there is a
    // state sentence, and it gets the icon only when there are marks.
    QStringList lignes = marques;
    if (!etat.isEmpty())
        lignes.prepend(etat);
    return TEtatRangee{!etat.isEmpty(), lignes.join(u'\n'), !marques.isEmpty()};
}

bool Rouge(const QVector<bool> &rouges, int ligne)
{
    // Rows past the end of rouges count as not red.
    return ligne < rouges.size() && rouges.at(ligne);
}
} // namespace

QVector<TEtatRangee> EtatsMenuiseries(const TMenuiseries &menuiseries, const TPose &poseDevis,
                                      const QVector<bool> &rouges, const TInfosTarifs &infos,
                                      const std::optional<double> &margeMini)
{
    QVector<TEtatRangee> etats;
    etats.reserve(menuiseries.Count());
    for (int ligne = 0; ligne < menuiseries.Count(); ++ligne) {
        const TMenuiserie &menuiserie = menuiseries.Items(ligne);
        etats << EtatRangee(
            Rouge(rouges, ligne) ? QStringLiteral("Une ligne diffère du tarif général") : QString(),
            MarquesMenuiserie(menuiserie, PoseDesTarifs(menuiserie, poseDevis), infos, margeMini));
    }
    return etats;
}

QVector<TEtatRangee> EtatsTarifs(const TMenuiserie *menuiserie, const TPose &poseDevis,
                                 const QVector<bool> &rouges, const TInfosTarifs &infos,
                                 const std::optional<double> &margeMini)
{
    QVector<TEtatRangee> etats;
    // With no item, the result is empty, and SetEtats with it leaves every row in its default
    // state.
    if (!menuiserie)
        return etats;
    const TPose &pose = PoseDesTarifs(*menuiserie, poseDevis);
    for (int ligne = 0; ligne < menuiserie->tarifs().Count(); ++ligne)
        etats << EtatRangee(Rouge(rouges, ligne) ? QStringLiteral("Diffère du tarif général")
                                                 : QString(),
                            MarquesTarif(menuiserie->tarifs()[ligne], pose, infos, margeMini));
    return etats;
}
