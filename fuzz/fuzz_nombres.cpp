// Number conversions and the money format, under the French settings of the module's users and
// two others: a whole number is accepted exactly when its digits say so, with their value; a
// decimal number in its plainest form (digits, the settings' separator, digits) reads as the C
// library reads it; text that converts gives a finite number that every form of the conversion
// agrees on; an amount (read from text, or any double) is written with two decimals, no
// thousands separator, and reads back to the same cents.
#define ORVANE_CIBLE_FUZZ "fuzz_nombres"

#include "OutilsFuzz.h"

#include "platform/Erreurs.h"
#include "platform/Nombres.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

namespace {
// A decimal number in its plainest form in the settings in force (digits, the decimal separator,
// digits; a minus sign), as the C library reads it with a point; none for any other form.
std::optional<double> DecimalAttendu(const QString &texte)
{
    const QLocale locale;
    const QString t = texte.trimmed();
    const QRegularExpression simple(QStringLiteral("^-?[0-9]{1,300}(%1[0-9]{1,300})?$")
                                        .arg(QRegularExpression::escape(locale.decimalPoint())));
    if (locale.negativeSign() != QStringLiteral("-") || !simple.match(t).hasMatch())
        return std::nullopt;
    QString c = t;
    c.replace(locale.decimalPoint(), QStringLiteral("."));
    const double valeur = std::strtod(c.toLatin1().constData(), nullptr);
    if (!std::isfinite(valeur))
        return std::nullopt;
    return valeur;
}

void VerifierMontant(double valeur)
{
    const QString montant = FormatMontant(valeur);
    const QString texte = QString::number(valeur, 'g', 17) + QStringLiteral(" -> ") + montant;
    if (!std::isfinite(valeur)) {
        VERIFIER_FUZZ(!MontantEcrivable(valeur), QStringLiteral("non fini écrivable : ") + texte);
        return;
    }
    const QLocale locale = LocaleUtilisateur();
    const QString virgule = QRegularExpression::escape(locale.decimalPoint());
    const QString moins = QRegularExpression::escape(locale.negativeSign());
    // Two decimals below 1e16 (the amount taken at its 15 significant digits); from there, where
    // a double no longer holds cents, whole units.
    const double quinzeChiffres = QString::number(std::fabs(valeur), 'e', 14).toDouble();
    const QRegularExpression forme(
        quinzeChiffres < 1e16 ? QStringLiteral("^(%1)?[0-9]+%2[0-9]{2}$").arg(moins, virgule)
                              : QStringLiteral("^(%1)?[0-9]+$").arg(moins));
    VERIFIER_FUZZ(forme.match(montant).hasMatch(), QStringLiteral("forme : ") + texte);
    VERIFIER_FUZZ(!montant.startsWith(locale.negativeSign() + QStringLiteral("0") +
                                      locale.decimalPoint() + QStringLiteral("00")),
                  QStringLiteral("zéro signé : ") + texte);
    if (!MontantEcrivable(valeur))
        return;
    double relu = 0;
    VERIFIER_FUZZ(TryStrToFloat(montant, relu), QStringLiteral("illisible : ") + texte);
    VERIFIER_FUZZ(FormatMontant(relu) == montant, QStringLiteral("autres centimes : ") + texte);
    // Half a cent at most, give or take the last digit of 15.
    if (std::fabs(valeur) < 1e13)
        VERIFIER_FUZZ(std::fabs(relu - valeur) <= 0.005 + 1e-14 * std::fabs(valeur) + 1e-17,
                      QStringLiteral("écart : ") + texte);
    // The shortest general form keeps 15 significant digits.
    double general = 0;
    VERIFIER_FUZZ(TryStrToFloat(FormatNombre(valeur), general),
                  QStringLiteral("forme générale illisible : ") + texte);
    VERIFIER_FUZZ(std::fabs(general - valeur) <= 1e-14 * std::fabs(valeur),
                  QStringLiteral("forme générale : ") + texte);
}

void VerifierTexte(const QString &texte)
{
    const std::optional<int> entierAttendu = EntierAttendu(texte);
    int entierLu = 0;
    VERIFIER_FUZZ(TryStrToInt(texte, entierLu) == entierAttendu.has_value() &&
                      (!entierAttendu || entierLu == *entierAttendu),
                  QStringLiteral("entier : ") + texte);
    double valeur = 0;
    if (const std::optional<double> decimal = DecimalAttendu(texte))
        VERIFIER_FUZZ(TryStrToFloat(texte, valeur) && valeur == *decimal,
                      QStringLiteral("décimal : ") + texte);
    if (TryStrToFloat(texte, valeur)) {
        VERIFIER_FUZZ(std::isfinite(valeur), QStringLiteral("non fini : ") + texte);
        VERIFIER_FUZZ(StrToFloat(texte) == valeur && StrToFloatDef(texte, -1) == valeur,
                      QStringLiteral("conversions divergentes : ") + texte);
        VerifierMontant(valeur);
    } else {
        VERIFIER_FUZZ(StrToFloatDef(texte, -1.5) == -1.5,
                      QStringLiteral("défaut ignoré : ") + texte);
        bool refuse = false;
        try {
            StrToFloat(texte);
        } catch (const EConvertError &) {
            refuse = true;
        }
        VERIFIER_FUZZ(refuse, QStringLiteral("StrToFloat accepte : ") + texte);
    }

    int entier = 0;
    if (TryStrToInt(texte, entier)) {
        VERIFIER_FUZZ(StrToInt(texte) == entier && StrToIntDef(texte, -1) == entier,
                      QStringLiteral("entiers divergents : ") + texte);
        int relu = 0;
        VERIFIER_FUZZ(TryStrToInt(FormatEntier(entier), relu) && relu == entier,
                      QStringLiteral("entier relu : ") + texte);
    } else {
        VERIFIER_FUZZ(StrToIntDef(texte, -3) == -3, QStringLiteral("défaut ignoré : ") + texte);
        bool refuse = false;
        try {
            StrToInt(texte);
        } catch (const EConvertError &) {
            refuse = true;
        }
        VERIFIER_FUZZ(refuse, QStringLiteral("StrToInt accepte : ") + texte);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *donnees, size_t taille)
{
    static const EnvironnementFuzz environnement;
    static const QLocale locales[] = {QLocale(QLocale::French, QLocale::France),
                                      QLocale(QLocale::English, QLocale::UnitedStates),
                                      QLocale(QLocale::German, QLocale::Switzerland)};
    if (taille == 0)
        return 0;
    // Mostly French, the users' settings.
    const uint8_t choix = donnees[0];
    QLocale::setDefault(locales[choix < 192 ? 0 : 1 + choix % 2]);
    ++donnees;
    --taille;

    VerifierTexte(QString::fromUtf8(reinterpret_cast<const char *>(donnees), qsizetype(taille)));
    // The same bytes as a double, whatever its value.
    if (taille >= sizeof(double)) {
        double valeur = 0;
        std::memcpy(&valeur, donnees, sizeof(double));
        VerifierMontant(valeur);
    }
    return 0;
}
