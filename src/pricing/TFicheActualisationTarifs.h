#pragma once

#include "pricing/ActualisationTarifs.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QVector>

#include <memory>

class TMenuiseries;
class TPoseLivraison;
class TQuincailleries;

namespace Ui {
class TFicheActualisationTarifs;
}

// The differences of a price refresh as a list, one row each with its tick (in the first
// column), all ticked at first. A row that changes nothing (a tariff or an article gone) has no
// tick and is greyed. A quantity follows its article's new packaging: ticking it ticks the
// article's row, unticking the article's row unticks it.
class TModeleDifferences : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Colonne { Menuiserie, Ligne, Changement, Avant, Apres, NbColonnes };

    explicit TModeleDifferences(QVector<TDifference> differences, QObject *parent = nullptr);

    const QVector<TDifference> &Differences() const { return m_differences; }
    bool Cochable(int rangee) const { return m_differences.at(rangee).Modifie(); }
    bool Cochee(int rangee) const { return m_cochees.at(rangee); }
    // Ticks or unticks a row, and the row that goes with it; nothing for a row without tick.
    void Cocher(int rangee, bool coche);
    void CocherTout(bool coche);
    // The rows ticked, in the list's order.
    QVector<TDifference> Choisies() const;
    int NbCochables() const;
    int NbCochees() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &valeur,
                 int role = Qt::EditRole) override;

signals:
    // Once for each action of the user, however many rows it ticked.
    void cochesChangees();

private:
    void Marquer(int rangee, bool coche);
    // The row of the same hardware line's article (for its quantity) or quantity (for its
    // article), -1 for none.
    int Partenaire(int rangee) const;

    QVector<TDifference> m_differences;
    QVector<bool> m_cochees;
    QVector<int> m_partenaires;
};

// "Actualisation des tarifs": what the refresh would change in the quote, with the quote's
// totals before and after the rows ticked. "Appliquer" (also Enter) closes it with the OK
// result, the caller then applying DifferencesChoisies(); "Annuler" and Escape close it without.
// Space ticks or unticks the current row. The quote is only read: its totals after are worked
// out on it and put back at once.
class TFicheActualisationTarifs : public QDialog {
    Q_OBJECT
public:
    TFicheActualisationTarifs(QVector<TDifference> differences, const TPoseLivraison &poseDevis,
                              TMenuiseries &menuiseries, TQuincailleries &quincailleriesGlobales,
                              QWidget *parent = nullptr);
    ~TFicheActualisationTarifs() override;

    // The rows ticked, to apply (AppliquerDifferences) after the OK result.
    QVector<TDifference> DifferencesChoisies() const { return m_modele->Choisies(); }
    TModeleDifferences &Modele() { return *m_modele; }

    void btnToutCocherClick();
    void btnToutDecocherClick();
    void AfficherTotaux();

    std::unique_ptr<Ui::TFicheActualisationTarifs> ui;

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override;

private:
    const TPoseLivraison &m_poseDevis;
    TMenuiseries &m_menuiseries;
    TQuincailleries &m_quincailleriesGlobales;
    TModeleDifferences *m_modele;
};
