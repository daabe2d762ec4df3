// The host's configuration and the module's settings (INI): any bytes are read without a crash,
// every key of every section reads the same through each accessor, and writing one key changes
// that key alone, as the next reading of the file shows.
#define ORVANE_CIBLE_FUZZ "fuzz_ini"

#include "OutilsFuzz.h"

#include "platform/Erreurs.h"
#include "platform/FichierIni.h"
#include "platform/Nombres.h"
#include "platform/TexteWindows.h"

#include <QHash>
#include <QStringList>

#include <optional>

namespace {
constexpr int NomsMax = 10; // sections and keys looked at, to keep each run short

// The key names the text may hold: what stands before the first "=" of a line that is neither a
// comment nor a section header.
QStringList NomsDeCles(const QByteArray &octets)
{
    const bool utf8 = octets.startsWith("\xEF\xBB\xBF");
    QString texte = utf8 ? QString::fromUtf8(octets.mid(3)) : DecoderWindows1252(octets);
    texte.replace(u'\r', u'\n');
    QStringList noms;
    for (const QString &ligne : texte.split(u'\n')) {
        const QString t = ligne.trimmed();
        const qsizetype egal = ligne.indexOf(u'=');
        if (egal < 0 || t.startsWith(u';') || (t.startsWith(u'[') && t.contains(u']')))
            continue;
        const QString nom = ligne.left(egal).trimmed();
        if (!noms.contains(nom, Qt::CaseInsensitive))
            noms << nom;
        if (noms.size() >= NomsMax)
            break;
    }
    noms << QStringLiteral("Nb") << QStringLiteral("absente");
    return noms;
}

using Valeurs = QHash<QPair<QString, QString>, std::optional<QString>>;

// Every (section, key) pair read, each through every accessor, which must agree.
Valeurs LireTout(const TIniFile &ini, const QStringList &sections, const QStringList &cles)
{
    static const QString absent = QStringLiteral("\x01absent");
    Valeurs valeurs;
    for (const QString &section : ini.ReadSections())
        VERIFIER_FUZZ(ini.SectionExists(section),
                      QStringLiteral("section listée mais introuvable : ") + section);
    for (const QString &section : sections) {
        for (const QString &cle : cles) {
            const QString lue = ini.ReadString(section, cle, absent);
            const bool existe = lue != absent;
            VERIFIER_FUZZ(ini.ValueExists(section, cle) == existe,
                          QStringLiteral("ValueExists et ReadString divergent : ") + section +
                              u'/' + cle);
            // The typed readers, where there is something to convert.
            if (existe) {
                VERIFIER_FUZZ(ini.ReadInteger(section, cle, -7) == StrToIntDef(lue, -7),
                              QStringLiteral("ReadInteger diverge : ") + section + u'/' + cle);
                VERIFIER_FUZZ(ini.ReadFloat(section, cle, -7.5) == StrToFloatDef(lue, -7.5),
                              QStringLiteral("ReadFloat diverge : ") + section + u'/' + cle);
            }
            valeurs.insert({section.toCaseFolded(), cle.toCaseFolded()},
                           existe ? std::optional<QString>(lue) : std::nullopt);
        }
    }
    return valeurs;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *donnees, size_t taille)
{
    static const EnvironnementFuzz environnement;
    const QString chemin = environnement.ecrire(QStringLiteral("config.ini"), donnees, taille);
    const QByteArray octets(reinterpret_cast<const char *>(donnees), int(taille));

    TIniFile ini(chemin);
    const QStringList sectionsLues = ini.ReadSections();
    QStringList sections = sectionsLues.mid(0, NomsMax);
    sections << QStringLiteral("Poseur") << QStringLiteral("absente");
    const QStringList cles = NomsDeCles(octets);
    const Valeurs avant = LireTout(ini, sections, cles);

    // One key written: an existing one, a new one in an existing section, or a new section.
    const uint8_t choix = taille > 0 ? donnees[taille - 1] : 0;
    QString section = QStringLiteral("SectionFuzz");
    QString cle = QStringLiteral("CléFuzz");
    if (choix % 3 != 2 && !sectionsLues.isEmpty()) {
        section = sectionsLues.at((choix / 3) % sectionsLues.size());
        if (choix % 3 == 0) {
            for (const QString &c : cles)
                if (ini.ValueExists(section, c))
                    cle = c;
        }
    }
    const QString valeur = QStringLiteral("écrit 12,5 ; \"x\"=y");
    try {
        ini.WriteString(section, cle, valeur);
    } catch (const EPlatformError &erreur) {
        EchecFuzz(ORVANE_CIBLE_FUZZ,
                  QStringLiteral("écriture d'une clé refusée : ") + erreur.message());
    }

    const TIniFile relu(chemin);
    VERIFIER_FUZZ(relu.ReadString(section, cle, QString()) == valeur,
                  QStringLiteral("la clé écrite ne se relit pas : ") + section + u'/' + cle);
    for (const QString &s : relu.ReadSections())
        VERIFIER_FUZZ(sectionsLues.contains(s, Qt::CaseInsensitive) ||
                          s.compare(section, Qt::CaseInsensitive) == 0,
                      QStringLiteral("section apparue : ") + s);
    const Valeurs apres = LireTout(relu, sections, cles);
    for (auto it = avant.cbegin(); it != avant.cend(); ++it) {
        if (it.key() == qMakePair(section.toCaseFolded(), cle.toCaseFolded()))
            continue;
        VERIFIER_FUZZ(apres.value(it.key()) == it.value(),
                      QStringLiteral("une autre clé a changé : ") + it.key().first + u'/' +
                          it.key().second);
    }
    return 0;
}
