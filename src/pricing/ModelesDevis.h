#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <QString>
#include <QVector>

#include <optional>

class TMenuiserie;
class TMenuiseries;
class TPose;
struct TInfosTarifs;

// What a row tells besides its texts: its red state (a price that differs from the general
// tariff, Qt::ForegroundRole), and what its tooltip and accessible description say of it, a line
// each (the state, then its marks: a margin below the minimum, a price missing); a row with marks
// shows the warning icon in its first column, so that no state is given by its colour alone.
struct TEtatRangee {
    bool rouge = false;
    QString description;
    bool marquee = false;
    bool operator==(const TEtatRangee &autre) const
    {
        return rouge == autre.rouge && description == autre.description && marquee == autre.marquee;
    }
};

// The states of the item list's rows: red when a line of the item differs from the general tariff
// (rouges, one per item), with the item's marks (MarquesMenuiserie).
QVector<TEtatRangee> EtatsMenuiseries(const TMenuiseries &menuiseries, const TPose &poseDevis,
                                      const QVector<bool> &rouges, const TInfosTarifs &infos,
                                      const std::optional<double> &margeMini);
// The states of the rows of one item's lines (none without an item): red when the line differs
// from the general tariff (rouges, one per line), with the line's marks (MarquesTarif).
QVector<TEtatRangee> EtatsTarifs(const TMenuiserie *menuiserie, const TPose &poseDevis,
                                 const QVector<bool> &rouges, const TInfosTarifs &infos,
                                 const std::optional<double> &margeMini);

// The rows' states, shared by the two lists of the pricing screen.
class TModeleRangees : public QAbstractTableModel {
    Q_OBJECT
public:
    // Cells from the column premiereADroite on are right-aligned.
    TModeleRangees(QStringList titres, int premiereADroite, QIcon marque, QObject *parent);
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // Sets the rows' states; only the rows whose state changed are told to the views.
    void SetEtats(const QVector<TEtatRangee> &etats);

protected:
    // The roles common to both lists: alignment, red state, marks.
    QVariant DonneeCommune(const QModelIndex &index, int role) const;
    // Forgets the states (the rows changed place).
    void OublierEtats() { m_etats.clear(); }

private:
    QStringList m_titres;
    int m_premiereADroite;
    QIcon m_marque;
    QVector<TEtatRangee> m_etats;
};

// The quote's items, one a row: label, quantity, height, width and leaves (as the properties
// hold them, empty when absent).
class TModeleMenuiseries : public TModeleRangees {
    Q_OBJECT
public:
    TModeleMenuiseries(const TMenuiseries &menuiseries, const QIcon &marque, QObject *parent);
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // After the items were read or cleared.
    void Recharger();

private:
    const TMenuiseries &m_menuiseries;
};

// The lines of one item, one a row: label, then PrixAchat, prix, PrixTva and PrixTtc as amounts.
class TModeleTarifs : public TModeleRangees {
    Q_OBJECT
public:
    TModeleTarifs(const QIcon &marque, QObject *parent);
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Shows the lines of this item (none without one).
    void SetMenuiserie(const TMenuiserie *menuiserie);
    const TMenuiserie *Menuiserie() const { return m_menuiserie; }
    // After the item's lines changed: lines appended are inserted rows, lines removed reset the
    // list, and the texts of every row are read again.
    void Actualiser();

private:
    const TMenuiserie *m_menuiserie = nullptr;
    int m_lignes = 0;
};
