#pragma once

#include <QLocale>
#include <QString>

// Numbers as the user's regional settings write them. QLocale() is the user's locale (the system
// one unless a test set another default); group separators are never written, since the French
// one (U+202F) does not exist in Windows-1252.
QLocale LocaleUtilisateur();

// Money: fixed notation, exactly two decimals, at most 15 significant digits, no thousands
// separator: "1234,50", "-3,00", "0,00". A half cent is rounded away from zero on the amount's
// 15-digit decimal form ("135,795" gives "135,80"). From 1e16 on, where a double no longer holds
// cents, the amount is written as a whole number of 15 significant digits. An amount that is not
// finite gives the locale's text for it ("inf", "nan"): see MontantEcrivable.
QString FormatMontant(double valeur);

// Whether an amount may be written to a file: finite, and its money text reads back as a finite
// number (the largest doubles round to 15 digits beyond the range of a double).
bool MontantEcrivable(double valeur);

// A number with at least minimum and at most maximum decimals, those it has in between: with 2
// and 4, "12,50", "0,0125", "0,1235" for 0,12345.
QString FormatDecimales(double valeur, int minimum, int maximum);

// The shortest general form of a number: "20", "5,5", "12,5", "0,333333333333333".
QString FormatNombre(double valeur);

// An integer in decimal.
QString FormatEntier(qint64 valeur);

// Strict real conversion: the locale's decimal separator only, no group separator, blanks around
// are ignored; empty text or trailing garbage raises EConvertError.
double StrToFloat(const QString &texte);
// The same, giving defaut instead of raising.
double StrToFloatDef(const QString &texte, double defaut);
// The same, reporting success.
bool TryStrToFloat(const QString &texte, double &valeur);

// Strict whole-number conversion (decimal, optional sign, blanks around ignored); raises
// EConvertError for anything else.
int StrToInt(const QString &texte);
// The same, giving defaut instead of raising.
int StrToIntDef(const QString &texte, int defaut);
bool TryStrToInt(const QString &texte, int &valeur);
