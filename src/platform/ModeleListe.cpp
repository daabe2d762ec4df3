#include "platform/ModeleListe.h"

#include "platform/Nombres.h"

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>
#include <string_view>

namespace {
// The search form of any text: decomposed, without the marks that decomposition separates from
// their letters, case folded.
QString TexteRechercheComplet(const QString &texte)
{
    const QString decompose = texte.normalized(QString::NormalizationForm_D);
    QString resultat;
    resultat.reserve(decompose.size());
    for (const QChar c : decompose) {
        if (c.category() != QChar::Mark_NonSpacing)
            resultat += c;
    }
    return resultat.toCaseFolded();
}

// The search form of each character of Latin-1 and Latin Extended-A, which hold the letters of
// French, when it is one character ("É" gives "e", "Ç" gives "c", "Œ" gives "œ", "ß" stays); 0 when
// it is none or several. Made once, so that a text of such characters alone is folded a character
// at a time into a string of its own length, ten times faster than through the decomposition (a
// character's form is the same alone as in a text).
constexpr char16_t FinLatin = 0x180;
const std::array<char16_t, FinLatin> &FormesSimples()
{
    static const std::array<char16_t, FinLatin> formes = [] {
        std::array<char16_t, FinLatin> f{};
        for (char16_t c = 1; c < FinLatin; ++c) {
            const QString forme = TexteRechercheComplet(QString(QChar(c)));
            f[c] = forme.size() == 1 ? forme.at(0).unicode() : 0;
        }
        return f;
    }();
    return formes;
}

// Writes the search form of texte from p when each of its characters has a simple one; returns
// where it stopped, or nullptr when a character has none (what was written is then to be
// dropped).
QChar *EcrireFormeSimple(QChar *p, QStringView texte)
{
    const std::array<char16_t, FinLatin> &formes = FormesSimples();
    for (const QChar c : texte) {
        const char16_t u = c.unicode();
        if (u >= FinLatin || formes[u] == 0)
            return nullptr;
        *p++ = QChar(formes[u]);
    }
    return p;
}

// The search form of cellules joined by a separator, which a search never runs across.
QString TexteRechercheCellules(const QStringList &cellules)
{
    const QChar separateur(0x1F);
    qsizetype longueur = cellules.size();
    for (const QString &cellule : cellules)
        longueur += cellule.size();
    QString texte(longueur > 0 ? longueur - 1 : 0, Qt::Uninitialized);
    QChar *p = texte.data();
    for (qsizetype c = 0; c < cellules.size() && p; ++c) {
        if (c > 0)
            *p++ = separateur;
        p = EcrireFormeSimple(p, cellules.at(c));
    }
    if (p)
        return texte;
    QStringList formes;
    for (const QString &cellule : cellules)
        formes << TexteRechercheComplet(cellule);
    return formes.join(separateur);
}
// Appends to texte the search form of cellules as TexteRechercheCellules makes it, in UTF-8,
// written a character at a time where each has a simple form.
void AjouterRechercheUtf8(QByteArray &texte, const QStringList &cellules)
{
    const std::array<char16_t, FinLatin> &formes = FormesSimples();
    const qsizetype debut = texte.size();
    qsizetype longueur = cellules.size();
    for (const QString &cellule : cellules)
        longueur += cellule.size();
    // A simple form takes one byte or two (below U+0180).
    texte.resize(debut + 2 * longueur);
    char *p = texte.data() + debut;
    for (qsizetype c = 0; c < cellules.size(); ++c) {
        if (c > 0)
            *p++ = char(0x1F);
        for (const QChar caractere : cellules.at(c)) {
            const char16_t u = caractere.unicode();
            const char16_t forme = u < FinLatin ? formes[u] : 0;
            if (forme == 0) {
                texte.truncate(debut);
                texte.append(TexteRechercheCellules(cellules).toUtf8());
                return;
            }
            if (forme < 0x80) {
                *p++ = char(forme);
            } else {
                *p++ = char(0xC0 | (forme >> 6));
                *p++ = char(0x80 | (forme & 0x3F));
            }
        }
    }
    texte.truncate(p - texte.constData());
}
} // namespace

QString TexteRecherche(const QString &texte)
{
    return TexteRechercheCellules({texte});
}

TOrdreAscii::TOrdreAscii(const QCollator &collateur)
{
    if (collateur.locale().language() != QLocale::French || !collateur.numericMode() ||
        collateur.caseSensitivity() != Qt::CaseInsensitive || collateur.ignorePunctuation())
        return;
    // The printable characters in the collator's order; those it holds equal ("a", "A") share a
    // rank.
    std::vector<QString> caracteres;
    for (char16_t c = 0x20; c < 0x7F; ++c)
        caracteres.push_back(QString(QChar(c)));
    std::stable_sort(caracteres.begin(), caracteres.end(), [&](const QString &a, const QString &b) {
        return collateur.compare(a, b) < 0;
    });
    unsigned char rang = 0;
    for (size_t i = 0; i < caracteres.size(); ++i) {
        if (i == 0 || collateur.compare(caracteres[i - 1], caracteres[i]) != 0)
            ++rang;
        m_rangs[caracteres[i].at(0).unicode()] = rang;
    }
    // Numbers come where the digits do, together and in their order.
    m_rangChiffres = m_rangs[u'0'];
    for (char16_t c = u'1'; c <= u'9'; ++c)
        if (m_rangs[c] != m_rangs[c - 1] + 1)
            return;
    m_utilisable = true;
}

bool TOrdreAscii::AjouterCle(QStringView texte, std::string &cles) const
{
    const size_t debut = cles.size();
    auto chiffre = [&](qsizetype i) { return texte[i] >= u'0' && texte[i] <= u'9'; };
    for (qsizetype i = 0; i < texte.size();) {
        const char16_t c = texte[i].unicode();
        if (c >= 128 || m_rangs[c] == 0) {
            cles.resize(debut);
            return false;
        }
        if (!chiffre(i)) {
            cles.push_back(char(m_rangs[c]));
            ++i;
            continue;
        }
        // A number: the count of its digits, leading zeros aside (one for zero), then the digits.
        qsizetype fin = i;
        while (fin < texte.size() && chiffre(fin))
            ++fin;
        qsizetype premier = i;
        while (premier + 1 < fin && texte[premier] == u'0')
            ++premier;
        if (fin - premier > 200) {
            cles.resize(debut);
            return false;
        }
        cles.push_back(char(m_rangChiffres));
        cles.push_back(char(fin - premier));
        for (qsizetype k = premier; k < fin; ++k)
            cles.push_back(char(texte[k].unicode()));
        i = fin;
    }
    return true;
}

TModeleListe::TModeleListe(QVector<TColonne> colonnes, QObject *parent)
    : QAbstractTableModel(parent)
    , m_colonnes(std::move(colonnes))
    , m_collateur(LocaleUtilisateur())
{
    // "Porte 2" before "Porte 10", "école" beside "Ecole", as the user reads them.
    m_collateur.setNumericMode(true);
    m_collateur.setCaseSensitivity(Qt::CaseInsensitive);
    m_ordreAscii = TOrdreAscii(m_collateur);
}

void TModeleListe::Remplacer(QVector<TRangee> rangees)
{
    beginResetModel();
    m_rangees = std::move(rangees);
    m_origine.resize(m_rangees.size());
    std::iota(m_origine.begin(), m_origine.end(), 0);
    m_recherche.clear();
    m_debuts.clear();
    m_rangs.clear();
    if (m_colonneOrdre >= 0)
        Permuter();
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

void TModeleListe::Ordonner(int colonne, Qt::SortOrder ordre)
{
    m_colonneOrdre = colonne >= 0 && colonne < m_colonnes.size() ? colonne : -1;
    m_sensOrdre = ordre;
    beginResetModel();
    Permuter();
    endResetModel();
}

void TModeleListe::Departager(QVector<int> colonnes)
{
    m_departage = std::move(colonnes);
    m_rangs.clear();
}

void TModeleListe::Permuter()
{
    const int n = int(m_rangees.size());
    // nouvelles[place]: the row that goes there.
    std::vector<int> nouvelles(n);
    if (m_colonneOrdre < 0) {
        for (int r = 0; r < n; ++r)
            nouvelles[m_origine[r]] = r;
    } else {
        const std::vector<int> &rangs = Rangs(m_colonneOrdre);
        for (int r = 0; r < n; ++r)
            nouvelles[m_sensOrdre == Qt::AscendingOrder ? rangs[r] : n - 1 - rangs[r]] = r;
    }
    // What was made from the rows follows them.
    auto permuter = [&](auto &valeurs) {
        if (valeurs.size() != decltype(valeurs.size())(n))
            return;
        std::decay_t<decltype(valeurs)> permutees;
        permutees.reserve(n);
        for (int place = 0; place < n; ++place)
            permutees.push_back(std::move(valeurs[nouvelles[place]]));
        valeurs = std::move(permutees);
    };
    if (RechercheFaite()) {
        QByteArray texte;
        texte.reserve(m_recherche.size());
        std::vector<qsizetype> debuts{0};
        debuts.reserve(m_debuts.size());
        for (int place = 0; place < n; ++place) {
            texte += TexteDeRecherche(nouvelles[place]);
            debuts.push_back(texte.size());
        }
        m_recherche = std::move(texte);
        m_debuts = std::move(debuts);
    }
    permuter(m_rangees);
    permuter(m_origine);
    for (std::vector<int> &rangs : m_rangs)
        permuter(rangs);
}

QVector<QVector<int>> TModeleListe::PlusLongues(int nombre) const
{
    // (length, row) by column, longest first; a handful kept while the rows are walked once. A
    // cell's length is read where its row holds it, without touching its characters.
    const int nbColonnes = int(m_colonnes.size());
    QVector<QVector<QPair<qsizetype, int>>> longues(nbColonnes);
    for (int r = 0; r < m_rangees.size(); ++r) {
        const QStringList &cellules = m_rangees.at(r).cellules;
        for (int colonne = 0; colonne < nbColonnes && colonne < cellules.size(); ++colonne) {
            const qsizetype longueur = cellules.at(colonne).size();
            QVector<QPair<qsizetype, int>> &l = longues[colonne];
            if (l.size() == nombre && longueur <= l.constLast().first)
                continue;
            auto place = std::find_if(l.begin(), l.end(),
                                      [&](const auto &e) { return e.first < longueur; });
            l.insert(place, {longueur, r});
            if (l.size() > nombre)
                l.removeLast();
        }
    }
    QVector<QVector<int>> rangees(nbColonnes);
    for (int colonne = 0; colonne < nbColonnes; ++colonne)
        for (const auto &longue : std::as_const(longues[colonne]))
            rangees[colonne] << longue.second;
    return rangees;
}

QModelIndex TModeleListe::index(int rangee, int colonne, const QModelIndex &parent) const
{
    // Without the virtual calls of hasIndex: a proxy asks for an index at every comparison.
    if (parent.isValid() || rangee < 0 || colonne < 0 || rangee >= m_rangees.size() ||
        colonne >= m_colonnes.size())
        return QModelIndex();
    return createIndex(rangee, colonne);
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
    case Qt::ToolTipRole:
        if (!rangee.note.isEmpty())
            return rangee.note;
        return rangee.cellules.value(index.column());
    case Qt::DisplayRole:
    case Qt::EditRole:
        return rangee.cellules.value(index.column());
    case Qt::AccessibleDescriptionRole:
    case RoleNote:
        return rangee.note;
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

void TModeleListe::Oublier(int, int colonne)
{
    // Made again when next needed (a price typed in the grid: a list of thousands, not more).
    m_recherche.clear();
    m_debuts.clear();
    if (size_t(colonne) < m_rangs.size())
        m_rangs[colonne].clear();
}

void TModeleListe::PreparerRecherche() const
{
    if (RechercheFaite())
        return;
    // Room for the texts as they are, a byte a character and some for the letters that take two
    // (œ) or fold into several: the text does not grow by doublings, and gives back what it did
    // not use.
    qsizetype longueur = 0;
    for (const TRangee &rangee : m_rangees)
        for (const QString &cellule : rangee.cellules)
            longueur += cellule.size() + 1;
    m_recherche.clear();
    m_recherche.reserve(longueur + longueur / 8);
    m_debuts.assign(1, 0);
    m_debuts.reserve(m_rangees.size() + 1);
    for (const TRangee &rangee : m_rangees) {
        AjouterRechercheUtf8(m_recherche, rangee.cellules);
        m_debuts.push_back(m_recherche.size());
    }
    m_recherche.squeeze();
}

bool TModeleListe::Contient(int rangee, QByteArrayView rechercheUtf8) const
{
    PreparerRecherche();
    return TexteDeRecherche(rangee).contains(rechercheUtf8);
}

const std::vector<int> &TModeleListe::Rangs(int colonne) const
{
    if (m_rangs.size() != size_t(m_colonnes.size()))
        m_rangs.assign(m_colonnes.size(), {});
    std::vector<int> &rangs = m_rangs[colonne];
    const int n = int(m_rangees.size());
    if (rangs.size() == size_t(n))
        return rangs;
    // Equal texts keep the order the rows were read in.
    std::vector<int> ordre(n);
    for (int r = 0; r < n; ++r)
        ordre[m_origine[r]] = r;
    // The column, then each tie-breaking column over the runs of rows still equal.
    const bool egalites = !m_departage.isEmpty();
    std::vector<bool> egales = TrierPlage(ordre, colonne, 0, n, egalites);
    for (const int departage : m_departage) {
        if (departage == colonne || departage < 0 || departage >= m_colonnes.size())
            continue;
        std::vector<bool> encore(egales.size(), false);
        for (int debut = 0; debut < n;) {
            int fin = debut + 1;
            while (fin < n && egales[fin - 1])
                ++fin;
            if (fin - debut > 1) {
                const std::vector<bool> dedans = TrierPlage(ordre, departage, debut, fin, true);
                for (size_t i = 0; i < dedans.size(); ++i)
                    encore[debut + i] = dedans[i];
            }
            debut = fin;
        }
        egales = std::move(encore);
    }
    rangs.resize(n);
    for (int place = 0; place < n; ++place)
        rangs[ordre[place]] = place;
    return rangs;
}

std::vector<bool> TModeleListe::TrierPlage(std::vector<int> &ordre, int colonne, int debut, int fin,
                                           bool egalites) const
{
    static const QString vide;
    const int taille = fin - debut;
    auto texte = [&](int i) -> const QString & {
        const QStringList &cellules = m_rangees.at(ordre[debut + i]).cellules;
        return colonne < cellules.size() ? cellules.at(colonne) : vide;
    };
    std::vector<bool> egales(egalites ? static_cast<size_t>(qMax(taille - 1, 0)) : 0);
    // Rows of one text (second labels left empty, or all alike) stay as they are, without a key
    // made for each.
    bool memeTexte = true;
    for (int i = 1; i < taille && memeTexte; ++i)
        memeTexte = texte(i) == texte(0);
    if (memeTexte) {
        std::fill(egales.begin(), egales.end(), true);
        return egales;
    }
    // Sorts the positions in the range by a key of each, stably.
    std::vector<int> positions(static_cast<size_t>(taille));
    std::iota(positions.begin(), positions.end(), 0);
    auto trier = [&](const auto &avant, const auto &egal) {
        std::stable_sort(positions.begin(), positions.end(), avant);
        for (size_t i = 0; i < egales.size(); ++i)
            egales[i] = egal(positions[i], positions[i + 1]);
    };
    std::string ascii;
    std::vector<size_t> debutsAscii{0};
    bool enAscii = m_colonnes.at(colonne).genre == TColonne::Texte && m_ordreAscii.Utilisable();
    for (int i = 0; enAscii && i < taille; ++i) {
        enAscii = m_ordreAscii.AjouterCle(texte(i), ascii);
        debutsAscii.push_back(ascii.size());
    }
    if (m_colonnes.at(colonne).genre == TColonne::Nombre) {
        // An empty or unreadable cell comes first.
        std::vector<double> nombres;
        nombres.reserve(taille);
        for (int i = 0; i < taille; ++i)
            nombres.push_back(StrToFloatDef(texte(i), -std::numeric_limits<double>::max()));
        trier([&](int a, int b) { return nombres[a] < nombres[b]; },
              [&](int a, int b) { return nombres[a] == nombres[b]; });
    } else if (enAscii) {
        auto cle = [&](int i) {
            return std::string_view(ascii).substr(debutsAscii[i], debutsAscii[i + 1] - debutsAscii[i]);
        };
        trier([&](int a, int b) { return cle(a) < cle(b); },
              [&](int a, int b) { return cle(a) == cle(b); });
    } else {
        std::vector<QCollatorSortKey> cles;
        cles.reserve(taille);
        for (int i = 0; i < taille; ++i)
            cles.push_back(m_collateur.sortKey(texte(i)));
        trier([&](int a, int b) { return cles[a].compare(cles[b]) < 0; },
              [&](int a, int b) { return cles[a].compare(cles[b]) == 0; });
    }
    std::vector<int> triees;
    triees.reserve(taille);
    for (const int position : positions)
        triees.push_back(ordre[debut + position]);
    std::copy(triees.begin(), triees.end(), ordre.begin() + debut);
    return egales;
}

bool TModeleListe::Avant(int colonne, int a, int b) const
{
    if (colonne < 0 || colonne >= m_colonnes.size())
        return a < b;
    const std::vector<int> &rangs = Rangs(colonne);
    return rangs[a] < rangs[b];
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
    if (m_enBloc) {
        beginResetModel();
        m_recherche = recherche;
        m_rechercheUtf8 = recherche.toUtf8();
        endResetModel();
        return;
    }
    m_recherche = recherche;
    m_rechercheUtf8 = recherche.toUtf8();
    // One layout change, not one removal per row left out: a first letter keeps tens of thousands
    // of rows, the second one a tenth of them.
    invalidate();
}

void TFiltreListe::sort(int colonne, Qt::SortOrder ordre)
{
    if (m_ordreDansModele)
        m_source->Ordonner(colonne, ordre);
    else
        QSortFilterProxyModel::sort(colonne, ordre);
}

bool TFiltreListe::filterAcceptsRow(int rangee, const QModelIndex &) const
{
    return m_recherche.isEmpty() || m_source->Contient(rangee, m_rechercheUtf8);
}

bool TFiltreListe::lessThan(const QModelIndex &gauche, const QModelIndex &droite) const
{
    return m_source->Avant(gauche.column(), gauche.row(), droite.row());
}
