#include "model/EchapperXml.h"

#include "platform/Erreurs.h"
#include "platform/Nombres.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace {
// Characters of XML 1.0 (Char production), besides the surrogate pairs handled by the caller.
bool CaractereXml(char16_t c)
{
    if (c < 0x20)
        return c == 0x09 || c == 0x0A || c == 0x0D;
    return c != 0xFFFE && c != 0xFFFF;
}
} // namespace

QString EchapperXml(const QString &texte)
{
    QString resultat;
    resultat.reserve(texte.size() + texte.size() / 8);
    const qsizetype n = texte.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = texte.at(i).unicode();
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 < n && QChar::isLowSurrogate(texte.at(i + 1).unicode())) {
                resultat += texte.at(i);
                resultat += texte.at(++i);
            }
            continue;
        }
        if (QChar::isLowSurrogate(c))
            continue;
        switch (c) {
        case u'&':
            resultat += QStringLiteral("&amp;");
            break;
        case u'"':
            resultat += QStringLiteral("&quot;");
            break;
        case u'\'':
            resultat += QStringLiteral("&apos;");
            break;
        case u'<':
            resultat += QStringLiteral("&lt;");
            break;
        case u'>':
            resultat += QStringLiteral("&gt;");
            break;
        case u'\n':
            resultat += QStringLiteral("&#10;");
            break;
        case u'\r':
            resultat += QStringLiteral("&#13;");
            break;
        case u'\t':
            resultat += QStringLiteral("&#9;");
            break;
        default:
            if (CaractereXml(c))
                resultat += QChar(c);
        }
    }
    return resultat;
}

QString AttributXml(const QString &nom, const QString &valeur)
{
    return QLatin1Char(' ') + nom + QStringLiteral("=\"") + EchapperXml(valeur) + QLatin1Char('"');
}

QString FlagXml(bool valeur)
{
    return valeur ? QStringLiteral("1") : QStringLiteral("0");
}

QString EntierXml(int valeur)
{
    return FormatEntier(valeur);
}

QString MontantXml(double valeur)
{
    // "inf" or "nan" in the exchange file would read back as 0.
    if (!MontantEcrivable(valeur))
        throw EConvertError(QStringLiteral("Le devis contient un montant qui ne peut pas être "
                                           "écrit dans le fichier d'échange (%1) : il n'est pas "
                                           "validé, et le fichier d'échange est laissé tel quel.")
                                .arg(FormatMontant(valeur)));
    return FormatMontant(valeur);
}

double MontantEcrit(double valeur)
{
    if (!std::isfinite(valeur) || valeur == 0)
        return valeur == 0 ? 0.0 : valeur;
    // Most amounts already have their two decimals: a whole number of cents, to within the noise
    // of the product, far from a half cent, is what the decimal rounding below would give (below
    // a billion, where the product's noise stays under a millionth of a cent).
    if (std::fabs(valeur) < 1e9) {
        const double centimes = valeur * 100;
        const double entier = std::round(centimes);
        if (std::fabs(centimes - entier) < 1e-4)
            return entier == 0 ? 0.0 : entier / 100;
    }
    // As FormatMontant: the 15 significant digits of the amount, rounded at the cent on the
    // decimal digits, half away from zero. to_chars ignores the C locale, which the application
    // object sets to the user's.
    char texte[32];
    const std::to_chars_result fin = std::to_chars(texte, texte + sizeof texte, std::fabs(valeur),
                                                   std::chars_format::scientific, 14);
    *fin.ptr = '\0';
    char chiffres[15];
    chiffres[0] = texte[0];
    for (int i = 1; i < 15; ++i)
        chiffres[i] = texte[i + 1];             // after the decimal point
    const int exposant = std::atoi(texte + 17); // "d.dddddddddddddde+XX"
    const int conserves = exposant + 1 + 2;     // digits down to the cent
    double absolu = 0;
    if (conserves >= 15) {
        // No digit below the cent: the 15 digits are the amount. Beyond the largest double they
        // cannot be read back: the amount stays as it is, for MontantXml to refuse.
        if (std::from_chars(texte, fin.ptr, absolu, std::chars_format::scientific).ec !=
            std::errc())
            return valeur;
    } else if (conserves >= 0) {
        qint64 centimes = 0;
        for (int i = 0; i < conserves; ++i)
            centimes = centimes * 10 + (chiffres[i] - '0');
        if (chiffres[conserves] >= '5')
            ++centimes;
        // Fewer than 15 digits: exact, and the division gives the double nearest the decimal.
        absolu = double(centimes) / 100.0;
    }
    if (absolu == 0)
        return 0.0;
    return valeur < 0 ? -absolu : absolu;
}
