#pragma once

#include "CatalogueTemporaire.h"
#include "ChoixDeTest.h"
#include "DevisDeTest.h"
#include "UtilisateurScripte.h"

#include "catalogue/TObjectCode.h"
#include "pricing/TFicheModeNormal.h"
#include "pricing/TFichePoseChoix.h"
#include "pricing/TFichePoseurChoix.h"
#include "pricing/TFicheTarifChoix.h"

#include "ui_TFichePoseChoix.h"
#include "ui_TFichePoseurChoix.h"
#include "ui_TFicheTarifChoix.h"

#include <QAbstractItemView>
#include <QComboBox>

#include <memory>

// The pricing screen as the pricing suites drive it.

// The screen built on the exchange file, with the host's VAT, its first activation run.
inline std::unique_ptr<TFicheModeNormal> OuvrirEcran(CatalogueTemporaire &c, const QString &fichier)
{
    remplirTva(c.dm);
    auto fiche = std::make_unique<TFicheModeNormal>(c.dm);
    fiche->SetFichierConfiguration(CheminExemple(QStringLiteral("config.ini")));
    fiche->SetFichierRecuperation(fichier);
    fiche->FormActivate();
    return fiche;
}

// The rows of a dialog's list, their columns joined by '|'.
inline QStringList RangeesDuDialogue(QDialog &dialogue)
{
    QStringList rangees;
    const QAbstractItemView *vue = dialogue.findChild<QAbstractItemView *>();
    const QAbstractItemModel *modele = vue ? vue->model() : nullptr;
    for (int r = 0; modele && r < modele->rowCount(); ++r) {
        QStringList colonnes;
        for (int c = 0; c < modele->columnCount(); ++c)
            colonnes << modele->index(r, c).data().toString();
        rangees << colonnes.join(u'|');
    }
    return rangees;
}

// The next "Actualisation des tarifs" applies its rows as they are first shown (all ticked), or
// is cancelled; the rows it listed go to lues when given.
inline void ActualisationAppliquee(UtilisateurScripte &utilisateur, bool appliquer = true,
                                   QStringList *lues = nullptr)
{
    utilisateur.piloterDialogue(QStringLiteral("TFicheActualisationTarifs"),
                                [appliquer, lues](QDialog &d) {
                                    if (lues)
                                        *lues = RangeesDuDialogue(d);
                                    return int(appliquer ? QDialog::Accepted : QDialog::Rejected);
                                });
}

// The next "Vérification du devis" is passed by "Valider quand même"; what it found goes to lus
// when given.
inline void VerificationPassee(UtilisateurScripte &utilisateur, QStringList *lus = nullptr)
{
    utilisateur.piloterDialogue(QStringLiteral("TFicheVerificationDevis"), [lus](QDialog &d) {
        if (lus)
            *lus = RangeesDuDialogue(d);
        return int(QDialog::Accepted);
    });
}

// The next installation type dialog picks the entry of this label (cancelled without one).
inline void ChoisirPose(UtilisateurScripte &utilisateur, const QString &libelle)
{
    utilisateur.piloterDialogue(QStringLiteral("TFichePoseChoix"), [libelle](QDialog &d) {
        auto &choix = static_cast<TFichePoseChoix &>(d);
        if (!SelectionnerTexte(*choix.ui->lvListe, libelle))
            return int(QDialog::Rejected);
        choix.btnValiderClick();
        return choix.result();
    });
}

// The next tariff choice lists every category ("Sans filtrage") and picks this label.
inline void ChoisirTarif(UtilisateurScripte &utilisateur, const QString &libelle)
{
    utilisateur.piloterDialogue(QStringLiteral("TFicheTarifChoix"), [libelle](QDialog &d) {
        auto &choix = static_cast<TFicheTarifChoix &>(d);
        d.show();
        choix.ui->cbSansFiltrage->setChecked(true);
        if (!SelectionnerTexte(*choix.ui->lvListe, libelle))
            return int(QDialog::Rejected);
        choix.lvListeDblClick();
        return choix.result();
    });
}

// The next installer choice picks the installer of this code.
inline void ChoisirPoseur(UtilisateurScripte &utilisateur, const QString &code)
{
    utilisateur.piloterDialogue(QStringLiteral("TFichePoseurChoix"), [code](QDialog &d) {
        auto &choix = static_cast<TFichePoseurChoix &>(d);
        if (!SelectionnerTexte(*choix.ui->lvListe, code))
            return int(QDialog::Rejected);
        choix.lvListeClick();
        return choix.result();
    });
}

// The user picks the entry of a VAT type in a combo; false when it has none.
inline bool ChoisirTva(QComboBox *combo, int typeTva)
{
    for (int i = 0; i < combo->count(); ++i) {
        if (CodeSelectionne(combo, i) == QString::number(typeTva)) {
            combo->setCurrentIndex(i);
            emit combo->activated(i);
            return true;
        }
    }
    return false;
}

// The screen's item and line lists, read and clicked through their models.
inline QVariant DonneeRangee(const QAbstractItemView &vue, int ligne, int colonne,
                             int role = Qt::DisplayRole)
{
    return vue.model()->index(ligne, colonne).data(role);
}

// The text of each column of the row, as the user reads it.
inline QStringList Rangee(const QAbstractItemView &vue, int ligne)
{
    QStringList textes;
    for (int colonne = 0; colonne < vue.model()->columnCount(); ++colonne)
        textes << DonneeRangee(vue, ligne, colonne).toString();
    return textes;
}

inline QString TexteRangee(const QAbstractItemView &vue, int ligne, int colonne)
{
    return DonneeRangee(vue, ligne, colonne).toString();
}

inline QString InfobulleRangee(const QAbstractItemView &vue, int ligne)
{
    return DonneeRangee(vue, ligne, 0, Qt::ToolTipRole).toString();
}

inline int NbRangees(const QAbstractItemView &vue)
{
    return vue.model()->rowCount();
}

inline bool RangeeSelectionnee(const QAbstractItemView &vue, int ligne)
{
    return vue.selectionModel()->isRowSelected(ligne, QModelIndex());
}

inline bool AucuneRangeeSelectionnee(const QAbstractItemView &vue)
{
    return vue.selectionModel()->selectedRows().isEmpty();
}

// Makes the row current and selected, as a click on it does.
inline void ChoisirRangee(QAbstractItemView &vue, int ligne)
{
    vue.selectionModel()->setCurrentIndex(vue.model()->index(ligne, 0),
                                          QItemSelectionModel::ClearAndSelect |
                                              QItemSelectionModel::Rows);
}
