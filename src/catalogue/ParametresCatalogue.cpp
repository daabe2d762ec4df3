#include "catalogue/ParametresCatalogue.h"

#include "platform/Erreurs.h"
#include "platform/FichierIni.h"

TParametresCatalogue LireParametresCatalogue(const QString &fichierParametres,
                                             const QString &fichierSQLite)
{
    TParametresCatalogue parametres;
    parametres.fichier = fichierSQLite;
    const TIniFile ini(fichierParametres);
    const QString section = QStringLiteral("Catalogue");
    const QString moteur = ini.ReadString(section, QStringLiteral("Moteur"), QString()).trimmed();
    if (moteur.isEmpty() || moteur.compare(QStringLiteral("SQLITE"), Qt::CaseInsensitive) == 0)
        return parametres;
    if (moteur.compare(QStringLiteral("POSTGRESQL"), Qt::CaseInsensitive) != 0)
        throw EDatabaseError(QStringLiteral("Moteur de catalogue inconnu dans ") +
                             fichierParametres + QStringLiteral(" : ") + moteur +
                             QStringLiteral(" (SQLITE ou POSTGRESQL)"));
    parametres.moteur = TMoteurCatalogue::PostgreSQL;
    parametres.service = ini.ReadString(section, QStringLiteral("Service"), QString());
    parametres.hote = ini.ReadString(section, QStringLiteral("Hote"), QString());
    parametres.port = ini.ReadInteger(section, QStringLiteral("Port"), 5432);
    parametres.base = ini.ReadString(section, QStringLiteral("Base"), QString());
    parametres.utilisateur = ini.ReadString(section, QStringLiteral("Utilisateur"), QString());
    parametres.schema = ini.ReadString(section, QStringLiteral("Schema"), QString());
    if (parametres.service.isEmpty() && parametres.base.isEmpty())
        throw EDatabaseError(QStringLiteral("Le catalogue PostgreSQL de ") + fichierParametres +
                             QStringLiteral(" n'a ni Service ni Base"));
    return parametres;
}
