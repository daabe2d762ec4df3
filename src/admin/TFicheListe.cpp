#include "admin/TFicheListe.h"

#include "admin/OutilsFiches.h"
#include "catalogue/TObjectCode.h"
#include "platform/Gestionnaire.h"
#include "platform/Interactions.h"
#include "platform/Vues.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

TFicheListe::TFicheListe(TDMPose &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
{}

TFicheListe::~TFicheListe() = default;

void TFicheListe::Brancher(QTreeWidget *liste, const TBoutons &boutons, TComportement comportement)
{
    m_liste = liste;
    m_comportement = std::move(comportement);
    for (int colonne = 0; colonne < m_comportement.largeurs.size(); ++colonne)
        m_liste->setColumnWidth(colonne, m_comportement.largeurs.at(colonne));
    m_liste->header()->setSectionsMovable(false);
    GarderSelectionVisible(m_liste);

    const QList<QPair<QPushButton *, void (TFicheListe::*)()>> commandes = {
        {boutons.ajouter, &TFicheListe::btnAjouterClick},
        {boutons.dupliquer, &TFicheListe::btnDupliquerClick},
        {boutons.modifier, &TFicheListe::btnModifierClick},
        {boutons.supprimer, &TFicheListe::btnSupprimerClick}};
    for (const auto &[bouton, gestionnaire] : commandes) {
        if (bouton)
            connect(bouton, &QPushButton::clicked, this, Gestionnaire(this, gestionnaire));
    }
    if (boutons.fermer)
        connect(boutons.fermer, &QPushButton::clicked, this, &QDialog::reject);
    ChargerListe();
}

void TFicheListe::ChargerListe()
{
    ViderListe(m_liste);
    const QVector<TLigneListe> lignes = LireLignes();
    QList<QTreeWidgetItem *> items;
    items.reserve(lignes.size());
    for (const TLigneListe &ligne : lignes) {
        QTreeWidgetItem *item = CreerLigne(m_liste, ligne.cellules);
        AttacherCode(item, ligne.code);
        items.append(item);
    }
    m_liste->addTopLevelItems(items);
    if (m_comportement.triee)
        TrierListe(m_liste);
    m_liste->setCurrentItem(nullptr);
    m_liste->clearSelection();
    if (m_comportement.premiereSelectionnee && m_liste->topLevelItemCount() > 0)
        m_liste->setCurrentItem(m_liste->topLevelItem(0));
}

void TFicheListe::OuvrirEditeur(const QString &, bool) {}

void TFicheListe::Editer(const QString &action, bool duplication)
{
    const QTreeWidgetItem *ligne = LigneSelectionnee(m_liste, m_comportement.designation, action);
    if (!ligne)
        return;
    OuvrirEditeur(CodeDe(ObjetDe(ligne)), duplication);
    ChargerListe();
}

void TFicheListe::btnAjouterClick()
{
    OuvrirEditeur(QString(), false);
    ChargerListe();
}

void TFicheListe::btnDupliquerClick()
{
    Editer(QStringLiteral("duplication"), true);
}

void TFicheListe::btnModifierClick()
{
    Editer(QStringLiteral("modification"), false);
}

QString TFicheListe::LibelleSuppression(const QTreeWidgetItem &ligne) const
{
    return ligne.text(0);
}

QString TFicheListe::ComplementSuppression(const QTreeWidgetItem &) const
{
    return QString();
}

void TFicheListe::btnSupprimerClick()
{
    const QTreeWidgetItem *ligne =
        LigneSelectionnee(m_liste, m_comportement.designation, QStringLiteral("suppression"));
    if (!ligne)
        return;
    const QString identifiant = CodeDe(ObjetDe(ligne));
    const TSuppression &suppression = m_comportement.suppression;
    const QString libelle = LibelleSuppression(*ligne);
    auto refuser = [&](const TBilanSuppression &bilan) {
        ShowMessage(QStringLiteral("Impossible de supprimer ") + m_comportement.designation.ce +
                    QStringLiteral(" : ") + libelle + QStringLiteral(".\n") +
                    TexteBlocage(suppression, bilan));
    };
    // What goes with the row is said before, and what would be left pointing to nothing stops it.
    const TBilanSuppression bilan = BilanSuppression(m_dm, suppression, identifiant);
    if (bilan.bloquantes > 0) {
        refuser(bilan);
        return;
    }
    QStringList complements{TexteDependances(bilan, m_comportement.designation.feminin),
                            ComplementSuppression(*ligne)};
    complements.removeAll(QString());
    if (!ConfirmerSuppression(m_comportement.designation, libelle, complements.join(u'\n')))
        return;
    const int supprimees = SupprimerLigne(m_dm, suppression, identifiant);
    if (supprimees < 0)
        refuser(BilanSuppression(m_dm, suppression, identifiant));
    else if (supprimees < 1)
        ShowMessage(QStringLiteral("La suppression ") + m_comportement.designation.du +
                    QStringLiteral(" (") + identifiant + QStringLiteral(") n'a pas réussi."));
    ChargerListe();
}

void TFicheListe::FormClose()
{
    ViderListe(m_liste);
}

void TFicheListe::done(int resultat)
{
    FormClose();
    QDialog::done(resultat);
}
