#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class TIniFile;

// The host's configuration file as the module reads it: numbered sections (Poseur0, TVA3...)
// counted by the key Nb of their unnumbered section.

// The numbers i below nb for which the file has a section prefixe + i (i in decimal, without
// leading zeros), in increasing order: what a loop from 0 to nb - 1 testing each section finds,
// without testing the numbers that have none (nb may be as large as 2147483647).
QVector<int> SectionsNumerotees(const TIniFile &ini, const QString &prefixe, int nb);

// The codes of the installers the file lists, as every start imports them again.
QStringList CodesPoseursConfiguration(const QString &fichierConfiguration);
