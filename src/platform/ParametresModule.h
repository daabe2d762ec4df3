#pragma once

#include <QString>

#include <optional>

// The module's own settings, in "Module_Orvane.ini" beside the program (CheminParametresModule).

// The minimum margin, a percentage, stored under [Marge] Mini as the user typed it, in the user's
// number format ("12,5"). The text is "0" when the file, the section or the key is missing.
QString LireTexteMargeMini();
// The margin a text stands for: the text read as a decimal number in the user's format; none when
// it is not a number, and none for exactly -1, which the margin setting has always taken for "not
// a number". Any other number counts, negative ones included.
std::optional<double> ValeurMargeMini(const QString &texte);
// The stored minimum margin; none when the file, the section or the key is missing (no minimum
// was set, which is not a minimum of 0) or when the stored text is refused by ValeurMargeMini.
// Raises EFileError when the file exists but cannot be read.
std::optional<double> LireMargeMini();
// Stores the text as typed; the other sections and keys of the file stay as they are, and the
// file is created when missing. Raises EFileError when it cannot be written.
void EcrireTexteMargeMini(const QString &texte);
