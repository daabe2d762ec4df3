#include "platform/Nombres.h"

#include "platform/Erreurs.h"

#include <cmath>

QLocale LocaleUtilisateur()
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

namespace {
// Adds one unit to the last digit of a string of decimal digits, carrying to the left.
void IncrementerChiffres(QString &chiffres)
{
    for (qsizetype i = chiffres.size() - 1; i >= 0; --i) {
        if (chiffres[i] != u'9') {
            chiffres[i] = QChar(chiffres[i].unicode() + 1);
            return;
        }
        chiffres[i] = u'0';
    }
    chiffres.prepend(u'1');
}
} // namespace

QString FormatMontant(double valeur)
{
    if (!std::isfinite(valeur))
        return LocaleUtilisateur().toString(valeur);

    // The amount's decimal form of 15 significant digits, all a double holds: 135.79499999999999
    // is 135.795 there. Its digits are then rounded at the cent, half away from zero, on the
    // decimal digits themselves, so a half cent always goes up as an estimator expects.
    const QString scientifique =
        QString::number(std::fabs(valeur), 'e', 14); // "1.35795000000000e+02"
    const qsizetype e = scientifique.indexOf(u'e');
    const QString mantisse = scientifique.left(e).remove(u'.'); // 15 digits
    const int exposant = scientifique.mid(e + 1).toInt();
    const int chiffresEntiers = exposant + 1; // digits before the decimal point (may be <= 0)

    // Beyond 1e16 a double cannot tell cents apart: the 15 digits are written as a whole number.
    const bool sansDecimales = chiffresEntiers > 16;
    const int conserves = sansDecimales ? chiffresEntiers : chiffresEntiers + 2;

    QString chiffres; // the amount in cents (or in units without decimals), as digits
    if (conserves >= mantisse.size()) {
        chiffres = mantisse + QString(conserves - mantisse.size(), u'0');
    } else if (conserves >= 0) {
        chiffres = mantisse.left(conserves);
        if (mantisse.at(conserves) >= u'5')
            IncrementerChiffres(chiffres);
    }
    while (chiffres.size() > 1 && chiffres.startsWith(u'0'))
        chiffres.remove(0, 1);
    const bool nul = chiffres.isEmpty() || chiffres == QStringLiteral("0");

    QString texte;
    if (sansDecimales) {
        texte = chiffres;
    } else {
        if (chiffres.size() < 3)
            chiffres = QString(3 - chiffres.size(), u'0') + chiffres;
        texte = chiffres.left(chiffres.size() - 2) + LocaleUtilisateur().decimalPoint() +
                chiffres.right(2);
    }
    // An amount that rounds to zero is written without a sign.
    if (valeur < 0 && !nul)
        texte.prepend(LocaleUtilisateur().negativeSign());
    return texte;
}

bool MontantEcrivable(double valeur)
{
    if (!std::isfinite(valeur))
        return false;
    // Only the last digits below the largest double round beyond it.
    if (std::fabs(valeur) < 1e308)
        return true;
    double relu = 0;
    return TryStrToFloat(FormatMontant(valeur), relu);
}

QString FormatDecimales(double valeur, int minimum, int maximum)
{
    if (!std::isfinite(valeur))
        return LocaleUtilisateur().toString(valeur);
    // C's digits, then the user's marks: lists write tens of thousands of these.
    QString texte = QString::number(valeur, 'f', maximum);
    qsizetype marque = texte.indexOf(u'.');
    if (marque >= 0) {
        qsizetype fin = texte.size();
        while (fin - marque - 1 > minimum && texte.at(fin - 1) == u'0')
            --fin;
        if (fin - marque - 1 == 0)
            --fin;
        texte.truncate(fin);
        if (marque < texte.size())
            texte[marque] = LocaleUtilisateur().decimalPoint().at(0);
    }
    if (texte.startsWith(u'-')) {
        // No "-0,00".
        bool nul = true;
        for (const QChar c : texte)
            nul = nul && (c == u'-' || c == u'0' || !c.isDigit());
        if (nul)
            texte.remove(0, 1);
        else
            texte.replace(0, 1, LocaleUtilisateur().negativeSign());
    }
    return texte;
}

QString FormatNombre(double valeur)
{
    return LocaleUtilisateur().toString(valeur, 'g', 15);
}

QString FormatEntier(qint64 valeur)
{
    return QString::number(valeur);
}

bool TryStrToFloat(const QString &texte, double &valeur)
{
    const QString t = texte.trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    const double v = LocaleUtilisateur().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return false;
    valeur = v;
    return true;
}

double StrToFloat(const QString &texte)
{
    double v = 0;
    if (!TryStrToFloat(texte, v))
        throw EConvertError(
            QStringLiteral("'%1' n'est pas une valeur à virgule flottante correcte").arg(texte));
    return v;
}

double StrToFloatDef(const QString &texte, double defaut)
{
    double v = 0;
    return TryStrToFloat(texte, v) ? v : defaut;
}

bool TryStrToInt(const QString &texte, int &valeur)
{
    const QString t = texte.trimmed();
    if (t.isEmpty())
        return false;
    // Decimal digits with an optional sign only: no hexadecimal, no group separator.
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        const bool signe = i == 0 && (c == u'-' || c == u'+') && t.size() > 1;
        if (!signe && (c < u'0' || c > u'9'))
            return false;
    }
    bool ok = false;
    const int v = t.toInt(&ok, 10);
    if (!ok)
        return false;
    valeur = v;
    return true;
}

int StrToInt(const QString &texte)
{
    int v = 0;
    if (!TryStrToInt(texte, v))
        throw EConvertError(
            QStringLiteral("'%1' n'est pas une valeur entière correcte").arg(texte));
    return v;
}

int StrToIntDef(const QString &texte, int defaut)
{
    int v = 0;
    return TryStrToInt(texte, v) ? v : defaut;
}
