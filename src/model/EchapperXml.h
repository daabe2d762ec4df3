#pragma once

#include <QString>

// The text of an attribute value, safe to place between double quotes in the exchange file:
// "&", double quote, "'", "<" and ">" become their entities; line breaks and tabs become
// character references, so a parser gives them back instead of turning them into blanks;
// characters that XML 1.0 cannot carry at all (most control characters, lone surrogates, U+FFFE,
// U+FFFF) are dropped, since no reference can stand for them.
QString EchapperXml(const QString &texte);

// ` nom="valeur"`, the value escaped: every attribute of the exchange file is written this way,
// so no field, whatever it holds, can make the document malformed.
QString AttributXml(const QString &nom, const QString &valeur);

// The values of the exchange file's attributes.
QString FlagXml(bool valeur);  // "1" or "0"
QString EntierXml(int valeur); // "-1", "12"
// Two decimals, the user's decimal separator: "1234,50". Raises EConvertError for an amount that
// would not read back (not finite, or beyond the range of a double once rounded).
QString MontantXml(double valeur);

// The amount as the exchange file holds it: MontantXml's two decimals read back ("12,345" is
// written 12,35 and reads 12.35). Every amount and quantity of the quote is kept this way from
// the moment it is set, so that what the screen sums is what the file holds and a quote reopened
// shows the same totals to the cent. Not finite: returned as it is (MontantXml refuses it).
double MontantEcrit(double valeur);
