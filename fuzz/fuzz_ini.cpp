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
constexpr int PairesMax = 32; // pairs looked at, to keep each run short

using Paire = QPair<QString, QString>;

// The (section, key) pairs the text may hold: each key line under the section header before it,
// and keys that no section has, to read their absence.
QVector<Paire> Paires(const QByteArray &octets)
{
    const bool utf8 = octets.startsWith("\xEF\xBB\xBF");
    QString texte = utf8 ? QString::fromUtf8(octets.mid(3)) : DecoderWindows1252(octets);
    texte.replace(u'\r', u'\n');
    QVector<Paire> paires{{QStringLiteral("Poseur"), QStringLiteral("Nb")},
                          {QStringLiteral("absente"), QStringLiteral("Nb")}};
    QString section;
    bool dansSection = false;
    for (const QString &ligne : texte.split(u'\n')) {
        if (paires.size() >= PairesMax)
            break;
        const QString t = ligne.trimmed();
        const qsizetype crochet = t.indexOf(u']');
        if (t.startsWith(u'[') && crochet > 0) {
            section = t.mid(1, crochet - 1).trimmed();
            dansSection = true;
            paires.append({section, QStringLiteral("absente")});
            continue;
        }
        const qsizetype egal = ligne.indexOf(u'=');
        if (!dansSection || egal < 0 || t.startsWith(u';'))
            continue;
        paires.append({section, ligne.left(egal).trimmed()});
    }
    return paires;
}

using Valeurs = QHash<Paire, std::optional<QString>>;

Paire Cle(const Paire &paire)
{
    return {paire.first.toCaseFolded(), paire.second.toCaseFolded()};
}

// Every pair read, through every accessor, which must agree.
Valeurs LireTout(const TIniFile &ini, const QVector<Paire> &paires)
{
    static const QString absent = QStringLiteral("\x01absent");
    Valeurs valeurs;
    for (const QString &section : ini.ReadSections())
        VERIFIER_FUZZ(ini.SectionExists(section),
                      QStringLiteral("section listée mais introuvable : ") + section);
    for (const auto &[section, cle] : paires) {
        const QString lue = ini.ReadString(section, cle, absent);
        const bool existe = lue != absent;
        VERIFIER_FUZZ(ini.ValueExists(section, cle) == existe,
                      QStringLiteral("ValueExists et ReadString divergent : ") + section + u'/' +
                          cle);
        // The typed readers, where there is something to convert.
        if (existe) {
            VERIFIER_FUZZ(ini.ReadInteger(section, cle, -7) == StrToIntDef(lue, -7),
                          QStringLiteral("ReadInteger diverge : ") + section + u'/' + cle);
            VERIFIER_FUZZ(ini.ReadFloat(section, cle, -7.5) == StrToFloatDef(lue, -7.5),
                          QStringLiteral("ReadFloat diverge : ") + section + u'/' + cle);
        }
        valeurs.insert(Cle({section, cle}), existe ? std::optional<QString>(lue) : std::nullopt);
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
    const QVector<Paire> paires = Paires(octets);
    const Valeurs avant = LireTout(ini, paires);

    // One key written: an existing one, a new one in an existing section, or a new section.
    const uint8_t choix = taille > 0 ? donnees[taille - 1] : 0;
    QString section = QStringLiteral("SectionFuzz");
    QString cle = QStringLiteral("CléFuzz");
    if (choix % 3 != 2 && !sectionsLues.isEmpty()) {
        section = sectionsLues.at((choix / 3) % sectionsLues.size());
        if (choix % 3 == 0) {
            for (const auto &[s, c] : paires)
                if (s.compare(section, Qt::CaseInsensitive) == 0 && ini.ValueExists(section, c))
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
    const Valeurs apres = LireTout(relu, paires);
    for (auto it = avant.cbegin(); it != avant.cend(); ++it) {
        if (it.key() == Cle({section, cle}))
            continue;
        VERIFIER_FUZZ(apres.value(it.key()) == it.value(),
                      QStringLiteral("une autre clé a changé : ") + it.key().first + u'/' +
                          it.key().second);
    }
    return 0;
}
