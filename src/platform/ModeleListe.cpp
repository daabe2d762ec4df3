#include "platform/ModeleListe.h"

#include "platform/Nombres.h"

#include <QCollatorSortKey>

#include <algorithm>

#include <limits>

namespace {
// A character without its accents, case folded: what decomposition gives without its marks.
QString sansAccent(QChar c)
{
    QString resultat;
    for (const QChar d : QString(c).normalized(QString::NormalizationForm_D)) {
        if (d.category() != QChar::Mark_NonSpacing)
            resultat += d;
    }
    return resultat.toCaseFolded();
}

// The Latin letters, worked out once: a search of 100,000 rows normalises them all. A letter whose
// folded form is one character has it here, the others 0.
const std::vector<char16_t> &tableLatine()
{
    static const std::vector<char16_t> table = [] {
        std::vector<char16_t> t(0x250, 0);
        for (size_t i = 0; i < t.size(); ++i) {
            const QString forme = sansAccent(QChar(char16_t(i)));
            if (forme.size() == 1)
                t[i] = forme.at(0).unicode();
        }
        return t;
    }();
    return table;
}
} // namespace

QString TexteRecherche(const QString &texte)
{
    const std::vector<char16_t> &latine = tableLatine();
    QString resultat(texte.size(), Qt::Uninitialized);
    QChar *ecrit = resultat.data();
    qsizetype n = 0;
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const char16_t u = texte.at(i).unicode();
        if (u < 0x80) {
            ecrit[n++] = QChar(u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u);
        } else if (u < latine.size() && latine[u] != 0) {
            ecrit[n++] = QChar(latine[u]);
        } else {
            // Rare: a letter that folds into several, or beyond Latin.
            resultat.truncate(n);
            resultat += sansAccent(texte.at(i)) + TexteRecherche(texte.mid(i + 1));
            return resultat;
        }
    }
    resultat.truncate(n);
    return resultat;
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
    m_rangs.clear();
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
    // The places of the others move: they are made again when next needed.
    if (size_t(colonne) < m_rangs.size())
        m_rangs[colonne].clear();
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
        if (m_rangs.size() != size_t(m_colonnes.size()))
            m_rangs.assign(m_colonnes.size(), {});
        std::vector<int> &rangs = m_rangs[colonne];
        if (rangs.size() != size_t(m_rangees.size())) {
            std::vector<QCollatorSortKey> cles;
            cles.reserve(m_rangees.size());
            for (int r = 0; r < m_rangees.size(); ++r)
                cles.push_back(m_collateur.sortKey(texte(r)));
            std::vector<int> ordre(m_rangees.size());
            for (int r = 0; r < int(ordre.size()); ++r)
                ordre[r] = r;
            std::stable_sort(ordre.begin(), ordre.end(),
                             [&](int x, int y) { return cles[x].compare(cles[y]) < 0; });
            // Equal texts share a place.
            rangs.assign(m_rangees.size(), 0);
            for (size_t i = 1; i < ordre.size(); ++i)
                rangs[ordre[i]] = cles[ordre[i - 1]].compare(cles[ordre[i]]) == 0
                                      ? rangs[ordre[i - 1]]
                                      : int(i);
        }
        ordre = rangs[a] < rangs[b] ? -1 : rangs[b] < rangs[a] ? 1 : 0;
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
    // One layout change, not one removal per row left out: a first letter keeps tens of thousands
    // of rows, the second one a tenth of them.
    invalidate();
}

bool TFiltreListe::filterAcceptsRow(int rangee, const QModelIndex &) const
{
    return m_recherche.isEmpty() || m_source->Contient(rangee, m_recherche);
}

bool TFiltreListe::lessThan(const QModelIndex &gauche, const QModelIndex &droite) const
{
    return m_source->Avant(gauche.column(), gauche.row(), droite.row());
}
