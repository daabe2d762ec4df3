#include "platform/ModeleListe.h"

#include "platform/Nombres.h"

#include <limits>

QString TexteRecherche(const QString &texte)
{
    // The marks that decomposition separates from their letters are dropped.
    const QString decompose = texte.normalized(QString::NormalizationForm_D);
    QString resultat;
    resultat.reserve(decompose.size());
    for (const QChar c : decompose) {
        if (c.category() != QChar::Mark_NonSpacing)
            resultat += c;
    }
    return resultat.toCaseFolded();
}

TModeleListe::TModeleListe(QVector<TColonne> colonnes, QObject *parent)
    : QAbstractTableModel(parent)
    , m_colonnes(std::move(colonnes))
    , m_collateur(LocaleUtilisateur())
{
    // "Porte 2" before "Porte 10", "école" beside "Ecole", as the user reads them.
    m_collateur.setNumericMode(true);
    m_collateur.setCaseSensitivity(Qt::CaseInsensitive);
}

void TModeleListe::Remplacer(QVector<TRangee> rangees)
{
    beginResetModel();
    m_rangees = std::move(rangees);
    m_recherche.clear();
    m_cles.clear();
    m_nombres.clear();
    endResetModel();
}

int TModeleListe::RangeeDeCode(const QString &code) const
{
    for (int i = 0; i < m_rangees.size(); ++i) {
        if (m_rangees.at(i).code == code)
            return i;
    }
    return -1;
}

int TModeleListe::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rangees.size());
}

int TModeleListe::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_colonnes.size());
}

QVariant TModeleListe::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rangees.size() || index.column() >= m_colonnes.size())
        return QVariant();
    const TRangee &rangee = m_rangees.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::ToolTipRole:
        return rangee.cellules.value(index.column());
    case Qt::TextAlignmentRole:
        return int(m_colonnes.at(index.column()).alignement);
    case RoleCode:
        return rangee.code;
    default:
        return QVariant();
    }
}

QVariant TModeleListe::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_colonnes.size())
        return QVariant();
    if (role == Qt::DisplayRole)
        return m_colonnes.at(section).titre;
    if (role == Qt::TextAlignmentRole)
        return int(m_colonnes.at(section).alignement);
    return QVariant();
}

Qt::ItemFlags TModeleListe::flags(const QModelIndex &index) const
{
    if (!index.isValid() || index.column() >= m_colonnes.size())
        return Qt::NoItemFlags;
    if (m_colonnes.at(index.column()).modifiable)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    // In a list with a column to type in, the others are only read.
    for (const TColonne &colonne : m_colonnes)
        if (colonne.modifiable)
            return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

bool TModeleListe::setData(const QModelIndex &index, const QVariant &valeur, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    QStringList &cellules = m_rangees[index.row()].cellules;
    while (cellules.size() <= index.column())
        cellules << QString();
    if (cellules.at(index.column()) == valeur.toString())
        return true;
    cellules[index.column()] = valeur.toString();
    Oublier(index.row(), index.column());
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

void TModeleListe::Oublier(int rangee, int colonne)
{
    if (m_recherche.size() == m_rangees.size())
        m_recherche[rangee] = TexteRecherche(m_rangees.at(rangee).cellules.join(QChar(0x1F)));
    if (size_t(colonne) < m_cles.size() && m_cles[colonne].size() == size_t(m_rangees.size()))
        m_cles[colonne][rangee] = m_collateur.sortKey(m_rangees.at(rangee).cellules.value(colonne));
    if (size_t(colonne) < m_nombres.size() && m_nombres[colonne].size() == size_t(m_rangees.size()))
        m_nombres[colonne][rangee] = StrToFloatDef(m_rangees.at(rangee).cellules.value(colonne),
                                                   -std::numeric_limits<double>::max());
}

bool TModeleListe::Contient(int rangee, const QString &recherche) const
{
    if (m_recherche.size() != m_rangees.size()) {
        m_recherche.clear();
        m_recherche.reserve(m_rangees.size());
        for (const TRangee &r : m_rangees)
            m_recherche << TexteRecherche(r.cellules.join(QChar(0x1F)));
    }
    return m_recherche.at(rangee).contains(recherche);
}

bool TModeleListe::Avant(int colonne, int a, int b) const
{
    if (colonne < 0 || colonne >= m_colonnes.size())
        return a < b;
    auto texte = [&](int r) { return m_rangees.at(r).cellules.value(colonne); };
    int ordre = 0;
    if (m_colonnes.at(colonne).genre == TColonne::Nombre) {
        if (m_nombres.size() != size_t(m_colonnes.size()))
            m_nombres.assign(m_colonnes.size(), {});
        std::vector<double> &nombres = m_nombres[colonne];
        if (nombres.size() != size_t(m_rangees.size())) {
            nombres.clear();
            nombres.reserve(m_rangees.size());
            // An empty or unreadable cell comes first.
            for (int r = 0; r < m_rangees.size(); ++r)
                nombres.push_back(StrToFloatDef(texte(r), -std::numeric_limits<double>::max()));
        }
        ordre = nombres[a] < nombres[b] ? -1 : nombres[b] < nombres[a] ? 1 : 0;
    } else {
        if (m_cles.size() != size_t(m_colonnes.size()))
            m_cles.assign(m_colonnes.size(), {});
        std::vector<QCollatorSortKey> &cles = m_cles[colonne];
        if (cles.size() != size_t(m_rangees.size())) {
            cles.clear();
            cles.reserve(m_rangees.size());
            for (int r = 0; r < m_rangees.size(); ++r)
                cles.push_back(m_collateur.sortKey(texte(r)));
        }
        ordre = cles[a].compare(cles[b]);
    }
    // Equal texts keep the order the rows were read in.
    return ordre != 0 ? ordre < 0 : a < b;
}

TFiltreListe::TFiltreListe(TModeleListe *source, QObject *parent)
    : QSortFilterProxyModel(parent)
    , m_source(source)
{
    setSourceModel(source);
}

void TFiltreListe::SetRecherche(const QString &texte)
{
    const QString recherche = TexteRecherche(texte.trimmed());
    if (recherche == m_recherche)
        return;
    m_recherche = recherche;
    invalidateRowsFilter();
}

bool TFiltreListe::filterAcceptsRow(int rangee, const QModelIndex &) const
{
    return m_recherche.isEmpty() || m_source->Contient(rangee, m_recherche);
}

bool TFiltreListe::lessThan(const QModelIndex &gauche, const QModelIndex &droite) const
{
    return m_source->Avant(gauche.column(), gauche.row(), droite.row());
}
