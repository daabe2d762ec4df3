#pragma once

#include <QString>

// How a category's constraint reads, as pricing applies it and as the administration checks it:
// both go through these, so they can never read one constraint two ways.

// The operands that pricing evaluates, by their code (exact text: "LARGEUR", not "Largeur").
enum class TOperandeContrainte { Inconnu, Perimetre, Hauteur, Largeur, Vantail, LargeurVantail };
TOperandeContrainte OperandeDuCode(const QString &code);
// The item's property an operand reads ("HAUTEUR"; "LARGEUR" for the width per leaf).
QString ProprieteDeLOperande(TOperandeContrainte operande);
// The operand as the tariff choice names it: "Hauteur", "Vantaux", "Largeur par vantail".
QString NomDeLOperande(TOperandeContrainte operande);

// The operators, by their exact text: "=>" or " >" is no operator and never holds.
enum class TOperateurContrainte {
    Inconnu,
    Egal,
    Superieur,
    SuperieurOuEgal,
    Inferieur,
    InferieurOuEgal
};
TOperateurContrainte OperateurDuTexte(const QString &texte);
// The operator that holds when this one does not, as a reason writes it: "≠" for "=", ">" for
// "<=", "≥" for "<".
QString OperateurContraire(TOperateurContrainte operateur);

// The limit as pricing reads it: a whole number, 0 when the text is not one ("1 200", "12,5",
// "1200mm"); blanks around and a sign are allowed.
int LimiteContrainte(const QString &texte);

// Whether valeur stands to limite as the operator says; an unknown operator never holds.
bool ComparerContrainte(qint64 valeur, TOperateurContrainte operateur, qint64 limite);

// The values within [plancher, plafond] for which "operande operateur limite" holds, both ends
// included; none (min > max) for an unknown operator.
struct TBornesContrainte {
    qint64 min;
    qint64 max;
};
TBornesContrainte BornesContrainte(TOperateurContrainte operateur, qint64 limite, qint64 plancher,
                                   qint64 plafond);
