#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>

// What every fuzz target shares: the user's regional settings (French, as the module's users
// have them), an application object for the SQL drivers, and a folder of its own for the files a
// reader is given (in memory when /dev/shm exists, so a million files cost nothing).

// Ends the run on a broken invariant: libFuzzer keeps the input as a crash.
[[noreturn]] inline void EchecFuzz(const char *cible, const QString &quoi)
{
    std::fprintf(stderr, "%s : %s\n", cible, qUtf8Printable(quoi));
    std::abort();
}

#define VERIFIER_FUZZ(condition, quoi)                                                             \
    do {                                                                                           \
        if (!(condition))                                                                          \
            EchecFuzz(ORVANE_CIBLE_FUZZ, quoi);                                                    \
    } while (false)

// The expectation of the targets that read whole numbers, written apart from the code under
// test.
// A whole number as its digits say: blanks around (Unicode's), an optional sign, ASCII decimal
// digits; beyond the range of an int, none.
inline std::optional<int> EntierAttendu(const QString &texte)
{
    const QString t = texte.trimmed();
    qsizetype i = 0;
    bool negatif = false;
    if (t.size() > 1 && (t.at(0) == u'+' || t.at(0) == u'-')) {
        negatif = t.at(0) == u'-';
        i = 1;
    }
    if (i >= t.size())
        return std::nullopt;
    qint64 valeur = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c < u'0' || c > u'9')
            return std::nullopt;
        valeur = valeur * 10 + (c.unicode() - u'0');
        if (valeur > qint64(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    valeur = negatif ? -valeur : valeur;
    if (valeur > std::numeric_limits<int>::max() || valeur < std::numeric_limits<int>::min())
        return std::nullopt;
    return int(valeur);
}

class EnvironnementFuzz {
public:
    EnvironnementFuzz()
        : m_dossier(QDir(QStringLiteral("/dev/shm")).exists()
                        ? QStringLiteral("/dev/shm/orvane-fuzz-XXXXXX")
                        : QDir::tempPath() + QStringLiteral("/orvane-fuzz-XXXXXX"))
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char nom[] = "fuzz";
            static char *argv[] = {nom, nullptr};
            static QCoreApplication application(argc, argv);
        }
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        if (!m_dossier.isValid())
            EchecFuzz("environnement", QStringLiteral("pas de dossier temporaire"));
    }

    QString chemin(const QString &nom) const { return m_dossier.filePath(nom); }

    // Writes the bytes as they are, in place: the file a reader will be given.
    QString ecrire(const QString &nom, const uint8_t *donnees, size_t taille) const
    {
        const QString fichier = chemin(nom);
        QFile f(fichier);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            f.write(reinterpret_cast<const char *>(donnees), qint64(taille)) != qint64(taille))
            EchecFuzz("environnement", QStringLiteral("écriture impossible : ") + fichier);
        return fichier;
    }

private:
    QTemporaryDir m_dossier;
};
