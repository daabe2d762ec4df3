#pragma once

#include "CatalogueTemporaire.h"

// A catalogue for the check of the categories' constraints. Type 1 "Fenêtre": 1 "contradictoire"
// (LARGEUR >= 2000 and <= 1000), 2 "1 vantail" (VANTAIL = 1, LARGEUR <= 1200), 3 "1 vantail
// large" (VANTAIL = 1, LARGEUR >= 1300), 4 "2 vantaux" (VANTAIL = 2, HAUTEUR <= 1600), 5 "2 vantaux
// grande hauteur" (VANTAIL = 2, HAUTEUR >= 1400), 6 "3 vantaux et plus" (VANTAIL >= 3). Type 2
// "Porte d'entrée": 7 "standard" (HAUTEUR <= 2250 and <= 2400), 8 "grande hauteur" (HAUTEUR >
// 2250, and "= 5" on the operand 42, which does not exist), 9 "vitrée" (LARGEUR <= "900mm").
inline void RemplirCategoriesAVerifier(CatalogueTemporaire &catalogue)
{
    catalogue.executer(QStringLiteral("INSERT INTO CategorieType (IdCategorieType, Libelle, "
                                      "KestrovaLibelle) VALUES (1, 'Fenêtre', '10101'), "
                                      "(2, 'Porte d''entrée', '10500')"));
    catalogue.executer(QStringLiteral(
        "INSERT INTO Categorie (IdCategorie, Libelle, IdCategorieType) VALUES "
        "(1, 'contradictoire', 1), (2, '1 vantail', 1), (3, '1 vantail large', 1), "
        "(4, '2 vantaux', 1), (5, '2 vantaux grande hauteur', 1), (6, '3 vantaux et plus', 1), "
        "(7, 'standard', 2), (8, 'grande hauteur', 2), (9, 'vitrée', 2)"));
    // Operands 2 HAUTEUR, 3 LARGEUR, 4 VANTAIL.
    catalogue.executer(QStringLiteral(
        "INSERT INTO CategorieContrainte (IdCategorie, IdOperande, Operateur, Valeur) VALUES "
        "(1, 3, '>=', '2000'), (1, 3, '<=', '1000'), (2, 4, '=', '1'), (2, 3, '<=', '1200'), "
        "(3, 4, '=', '1'), (3, 3, '>=', '1300'), (4, 4, '=', '2'), (4, 2, '<=', '1600'), "
        "(5, 4, '=', '2'), (5, 2, '>=', '1400'), (6, 4, '>=', '3'), (7, 2, '<=', '2250'), "
        "(7, 2, '<=', '2400'), (8, 2, '>', '2250'), (8, 42, '=', '5'), (9, 3, '<=', '900mm')"));
}
