/*
 * Maps a constraint's operand codes and operator texts to enums and back, and evaluates them.
 * ComparerContrainte tests one value against a limit. BornesContrainte turns the same operator and
 * limit into an inclusive range within a floor and a ceiling. Both read the same enums, so a test
 * and a range never disagree about one rule. Unknown codes and texts become Inconnu, which yields
 * an empty string, false or an empty range.
 */
#include "catalogue/RegleContraintes.h"

#include "platform/Nombres.h"

#include <algorithm>

TOperandeContrainte OperandeDuCode(const QString &code)
{
    // The comparisons are exact and case-sensitive: "Largeur" or " LARGEUR" gives Inconnu.
    if (code == u"PERIMETRE")
        return TOperandeContrainte::Perimetre;
    if (code == u"HAUTEUR")
        return TOperandeContrainte::Hauteur;
    if (code == u"LARGEUR")
        return TOperandeContrainte::Largeur;
    if (code == u"VANTAIL")
        return TOperandeContrainte::Vantail;
    if (code == u"LARGEUR_VANTAIL")
        return TOperandeContrainte::LargeurVantail;
    return TOperandeContrainte::Inconnu;
}

QString ProprieteDeLOperande(TOperandeContrainte operande)
{
    switch (operande) {
    case TOperandeContrainte::Perimetre:
        return QStringLiteral("PERIMETRE");
    case TOperandeContrainte::Hauteur:
        return QStringLiteral("HAUTEUR");
    case TOperandeContrainte::Largeur:
    // The width per leaf reads the same item property as the plain width.
    case TOperandeContrainte::LargeurVantail:
        return QStringLiteral("LARGEUR");
    case TOperandeContrainte::Vantail:
        return QStringLiteral("VANTAIL");
    case TOperandeContrainte::Inconnu:
        // Inconnu falls out of the switch to an empty string.
        break;
    }
    return QString();
}

QString NomDeLOperande(TOperandeContrainte operande)
{
    switch (operande) {
    case TOperandeContrainte::Perimetre:
        return QStringLiteral("Périmètre");
    case TOperandeContrainte::Hauteur:
        return QStringLiteral("Hauteur");
    case TOperandeContrainte::Largeur:
        return QStringLiteral("Largeur");
    case TOperandeContrainte::Vantail:
        return QStringLiteral("Vantaux");
    case TOperandeContrainte::LargeurVantail:
        return QStringLiteral("Largeur par vantail");
    case TOperandeContrainte::Inconnu:
        break;
    }
    return QString();
}

TOperateurContrainte OperateurDuTexte(const QString &texte)
{
    // "=>" and "=<" match no case and give Inconnu, as do blanks around an operator.
    if (texte == u"=")
        return TOperateurContrainte::Egal;
    if (texte == u">")
        return TOperateurContrainte::Superieur;
    if (texte == u">=")
        return TOperateurContrainte::SuperieurOuEgal;
    if (texte == u"<")
        return TOperateurContrainte::Inferieur;
    if (texte == u"<=")
        return TOperateurContrainte::InferieurOuEgal;
    return TOperateurContrainte::Inconnu;
}

QString OperateurContraire(TOperateurContrainte operateur)
{
    switch (operateur) {
    case TOperateurContrainte::Egal:
        // Each case gives the negation of its operator: not "=" is "≠", not ">=" is "<".
        return QStringLiteral("≠");
    case TOperateurContrainte::Superieur:
        return QStringLiteral("≤");
    case TOperateurContrainte::SuperieurOuEgal:
        return QStringLiteral("<");
    case TOperateurContrainte::Inferieur:
        return QStringLiteral("≥");
    case TOperateurContrainte::InferieurOuEgal:
        return QStringLiteral(">");
    case TOperateurContrainte::Inconnu:
        break;
    }
    return QString();
}

int LimiteContrainte(const QString &texte)
{
    // Any text that is not a whole number gives 0, so "12,5" gives a limit of 0 and not 12.
    return StrToIntDef(texte, 0);
}

bool ComparerContrainte(qint64 valeur, TOperateurContrainte operateur, qint64 limite)
{
    switch (operateur) {
    case TOperateurContrainte::Egal:
        return valeur == limite;
    case TOperateurContrainte::Superieur:
        return valeur > limite;
    case TOperateurContrainte::SuperieurOuEgal:
        return valeur >= limite;
    case TOperateurContrainte::Inferieur:
        return valeur < limite;
    case TOperateurContrainte::InferieurOuEgal:
        return valeur <= limite;
    case TOperateurContrainte::Inconnu:
        break;
    }
    // An unknown operator makes the constraint fail for every value.
    return false;
}

TBornesContrainte BornesContrainte(TOperateurContrainte operateur, qint64 limite, qint64 plancher,
                                   qint64 plafond)
{
    qint64 min = plancher;
    qint64 max = plafond;
    switch (operateur) {
    case TOperateurContrainte::Egal:
        // Equality narrows both ends: "= 50" within [0, 1000] gives [50, 50]. A limit outside the
        // range, as in "= 2000", gives [2000, 1000], where min > max and no value fits.
        min = std::max(min, limite);
        max = std::min(max, limite);
        break;
    case TOperateurContrainte::Superieur:
        // On whole numbers a strict bound moves by one: "> 100" within [0, 1000] gives [101,
        // 1000].
        min = std::max(min, limite + 1);
        break;
    case TOperateurContrainte::SuperieurOuEgal:
        min = std::max(min, limite);
        break;
    case TOperateurContrainte::Inferieur:
        // Likewise "< 100" within [0, 1000] gives [0, 99].
        max = std::min(max, limite - 1);
        break;
    case TOperateurContrainte::InferieurOuEgal:
        max = std::min(max, limite);
        break;
    case TOperateurContrainte::Inconnu:
        // {1, 0} is empty whatever the floor and ceiling.
        return {1, 0};
    }
    return {min, max};
}
