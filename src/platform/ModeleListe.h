#pragma once

#include <QAbstractTableModel>
#include <QCollator>
#include <QSortFilterProxyModel>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>
#include <string>
#include <vector>

// The lists of the module as Qt models: rows read once from the catalogue, shown by a view through
// a proxy that searches and sorts them.

// One row: the identifier of what it shows (a catalogue row) and the texts of its columns; a row
// set apart (a tariff the filters would have left out) says why in its note, which is its tooltip
// and its accessible description, and the view greys it.
struct TRangee {
    QString code;
    QStringList cellules;
    QString note = {};
};

// A column: its title, how its texts sort (labels in French order, numbers as numbers) and how
// they are aligned.
struct TColonne {
    enum Genre { Texte, Nombre };
    QString titre;
    Genre genre = Texte;
    Qt::Alignment alignement = Qt::AlignLeft | Qt::AlignVCenter;
    bool modifiable = false; // its cells are typed in (and only they can be selected)
};

// The order of a collator for texts of printable ASCII alone (export codes, references), made
// without the collator's keys, which cost a third of opening a list of 100,000 articles: each
// character's rank read once from the collator itself (case aside), a run of digits as a number
// (leading zeros aside, fewer digits first). For a French collator, case-insensitive and numeric,
// as the lists use; a language that joins ASCII letters (Czech "ch") is left to the collator.
class TOrdreAscii {
public:
    TOrdreAscii() = default;
    explicit TOrdreAscii(const QCollator &collateur);
    bool Utilisable() const { return m_utilisable; }
    // Appends the key of texte to cles, compared as bytes; false, with nothing appended, for a
    // text that is not printable ASCII alone (or a number of over 200 digits).
    bool AjouterCle(QStringView texte, std::string &cles) const;

private:
    bool m_utilisable = false;
    unsigned char m_rangs[128] = {}; // 0: not a printable character
    unsigned char m_rangChiffres = 0;
};

// Rows and columns; the cells of a column marked modifiable are typed in. The row's code is given
// under RoleCode.
class TModeleListe : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int RoleCode = Qt::UserRole;
    // The row's note, "" for a row that is not set apart.
    static constexpr int RoleNote = Qt::UserRole + 1;

    explicit TModeleListe(QVector<TColonne> colonnes, QObject *parent = nullptr);

    // All the rows at once, in place of the previous ones.
    void Remplacer(QVector<TRangee> rangees);
    const QVector<TRangee> &Rangees() const { return m_rangees; }
    // The row with this code, -1 when none.
    int RangeeDeCode(const QString &code) const;
    // Puts the rows themselves in the order of a column (labels in French order, numbers as
    // numbers; equal texts in the order they were given), or back in the order they were given
    // for -1, so that a view shows them sorted without a proxy sorting them again; and where a row
    // stood among the rows given to Remplacer.
    // The order is kept for the rows given to Remplacer after.
    void Ordonner(int colonne, Qt::SortOrder ordre = Qt::AscendingOrder);
    int Origine(int rangee) const { return m_origine.at(rangee); }
    // Rows whose texts are equal in the column they are ordered by follow these columns, in turn,
    // before the order they were given in: a list can then read its rows without an ORDER BY.
    void Departager(QVector<int> colonnes);
    // For each column, the rows whose texts are the longest (at most nombre of them, longest
    // first): what a column must be wide enough for, found in one walk of the rows without
    // measuring any.
    QVector<QVector<int>> PlusLongues(int nombre) const;

    QModelIndex index(int rangee, int colonne,
                      const QModelIndex &parent = QModelIndex()) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &valeur, int role = Qt::EditRole) override;

    // For the proxy: whether a row holds the searched text (already made by TexteRecherche) in one
    // of its columns, and the order of two rows by a column. The normalised texts, and each
    // column's order, are made once for all the rows, the first time they are needed, so that a
    // key typed or a row shown again costs a comparison of integers.
    bool Contient(int rangee, QByteArrayView rechercheUtf8) const;
    // Makes the search's texts now rather than at the first key typed: a list calls it when it
    // waits for the user.
    void PreparerRecherche() const;
    bool Avant(int colonne, int a, int b) const;

private:
    QVector<TColonne> m_colonnes;
    QVector<TRangee> m_rangees;
    std::vector<int> m_origine;
    QVector<int> m_departage;
    int m_colonneOrdre = -1;
    Qt::SortOrder m_sensOrdre = Qt::AscendingOrder;
    // Puts the rows in the order Ordonner asked for last; between a reset's begin and end.
    void Permuter();
    // Forgets what was made from a row's texts.
    void Oublier(int rangee, int colonne);
    // Each row's place in the order of a column.
    const std::vector<int> &Rangs(int colonne) const;
    // Sorts ordre[debut, fin) by the texts of a column, stably; with egalites, tells after each
    // row of the range but the last whether the next one is equal to it in that column.
    std::vector<bool> TrierPlage(std::vector<int> &ordre, int colonne, int debut, int fin,
                                 bool egalites) const;

    // The rows' columns, normalised and joined, held in one text (row r's from m_debuts[r] to
    // m_debuts[r + 1]): 100,000 rows cost their characters, not 100,000 strings besides. In
    // UTF-8, since a search form is nearly all ASCII: a byte a character, half of UTF-16.
    mutable QByteArray m_recherche;
    mutable std::vector<qsizetype> m_debuts; // empty until made
    bool RechercheFaite() const { return m_debuts.size() == size_t(m_rangees.size()) + 1; }
    QByteArrayView TexteDeRecherche(int rangee) const
    {
        return QByteArrayView(m_recherche)
            .sliced(m_debuts[rangee], m_debuts[rangee + 1] - m_debuts[rangee]);
    }
    QCollator m_collateur;
    mutable std::vector<std::vector<int>> m_rangs; // by column, made on demand
    TOrdreAscii m_ordreAscii;
};

// A text as the search compares it: without accents, case folded ("Équerre" gives "equerre").
QString TexteRecherche(const QString &texte);

// The search and the sort of a TModeleListe: the rows where any column contains what is typed,
// ignoring case and accents, in the order of the column chosen.
class TFiltreListe : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit TFiltreListe(TModeleListe *source, QObject *parent = nullptr);

    void SetRecherche(const QString &texte);
    bool Filtree() const { return !m_recherche.isEmpty(); }
    // A search worked out again over every row, the view told of it at once (a reset, which
    // loses the selection), rather than row by row: on a list of many rows whose search keeps
    // them scattered, telling the view of each change costs far more than the search itself.
    void SetRechercheEnBloc(bool valeur) { m_enBloc = valeur; }
    // The order of a column made by the model itself (TModeleListe::Ordonner), which the filter
    // then keeps, rather than sorted again by the filter: a list of many rows opens and is
    // searched without a sort of the filter's own. The rows are then found by their code.
    void SetOrdreDansModele(bool valeur) { m_ordreDansModele = valeur; }
    void sort(int colonne, Qt::SortOrder ordre = Qt::AscendingOrder) override;

protected:
    bool filterAcceptsRow(int rangee, const QModelIndex &parent) const override;
    bool lessThan(const QModelIndex &gauche, const QModelIndex &droite) const override;

private:
    TModeleListe *m_source;
    QString m_recherche;
    QByteArray m_rechercheUtf8;
    bool m_enBloc = false;
    bool m_ordreDansModele = false;
};
