#pragma once

#include "CatalogueTemporaire.h"
#include "ChoixDeTest.h"
#include "DevisDeTest.h"
#include "UtilisateurScripte.h"

#include "pricing/TFicheModeNormal.h"
#include "pricing/TFichePoseChoix.h"

#include "ui_TFichePoseChoix.h"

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
