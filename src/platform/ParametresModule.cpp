/*
 * Reads and writes the text under [Marge] Mini of the module's settings file. Each call opens the
 * file afresh through TIniFile and reads the text with the user's decimal format.
 */
#include "platform/ParametresModule.h"

#include "platform/DossierProgramme.h"
#include "platform/FichierIni.h"
#include "platform/Nombres.h"

namespace {
const QString section = QStringLiteral("Marge");
const QString cle = QStringLiteral("Mini");
} // namespace

QString LireTexteMargeMini()
{
    return TIniFile(CheminParametresModule()).ReadString(section, cle, QStringLiteral("0"));
}

std::optional<double> ValeurMargeMini(const QString &texte)
{
    double valeur = 0;
    if (!TryStrToFloat(texte, valeur) || valeur == -1)
        return std::nullopt;
    return valeur;
}

std::optional<double> LireMargeMini()
{
    const TIniFile ini(CheminParametresModule());
    // The key is checked first, so a missing key gives no value rather than the default text read
    // as 0.
    if (!ini.ValueExists(section, cle))
        return std::nullopt;
    return ValeurMargeMini(ini.ReadString(section, cle, QString()));
}

void EcrireTexteMargeMini(const QString &texte)
{
    TIniFile(CheminParametresModule()).WriteString(section, cle, texte);
}
