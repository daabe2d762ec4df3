/*
 * Reads the host's INI configuration. Numbered sections are found by scanning the section names
 * once, rather than probing every number below Nb. The installers' codes are then read from the
 * sections found.
 */
#include "catalogue/ConfigurationHote.h"

#include "platform/FichierIni.h"
#include "platform/Nombres.h"

#include <QFileInfo>

#include <algorithm>

QVector<int> SectionsNumerotees(const TIniFile &ini, const QString &prefixe, int nb)
{
    QVector<int> numeros;
    for (const QString &section : ini.ReadSections()) {
        if (!section.startsWith(prefixe, Qt::CaseInsensitive))
            continue;
        const QString chiffres = section.mid(prefixe.size());
        int numero = 0;
        // The round trip through QString::number turns away any spelling other than the plain
        // decimal one: "Poseur07" gives 7, which prints as "7", not "07".
        if (!TryStrToInt(chiffres, numero) || QString::number(numero) != chiffres)
            continue;
        if (numero >= 0 && numero < nb)
            numeros.append(numero);
    }
    std::sort(numeros.begin(), numeros.end());
    // The prefix is matched whatever its case, so "Poseur3" and "POSEUR3" both give 3; sorting and
    // then unique keep 3 only once.
    numeros.erase(std::unique(numeros.begin(), numeros.end()), numeros.end());
    return numeros;
}

QStringList CodesPoseursConfiguration(const QString &fichierConfiguration)
{
    QStringList codes;
    // An empty or missing path gives no codes rather than reading a file that is not there.
    if (fichierConfiguration.isEmpty() || !QFileInfo(fichierConfiguration).isFile())
        return codes;
    const TIniFile ini(fichierConfiguration);
    const int nb = ini.ReadInteger(QStringLiteral("Poseur"), QStringLiteral("Nb"), 0);
    // Numbers without a section are skipped: with Nb=3 and sections Poseur0 and Poseur2, the codes
    // of 0 and 2 are read, in that order.
    for (const int i : SectionsNumerotees(ini, QStringLiteral("Poseur"), nb))
        codes << ini.ReadString(QStringLiteral("Poseur") + QString::number(i),
                                QStringLiteral("Code"), QString());
    return codes;
}
