/*
 * Converts between Windows-1252 bytes and QString, and reads or writes whole files;
 * LireFichierTexte and EcrireFichierTexte are LireFichier and EcrireFichier with that code page
 * applied. Every failure raises an exception: EConvertError when the code page is missing or a
 * character has no byte, and EFileError for file errors. Encoding first tries the whole text, and
 * walks it one character at a time only after a failure, to name the character at fault.
 */
#include "platform/TexteWindows.h"

#include "platform/Erreurs.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {
// Debian's Qt takes Windows-1252 from ICU; a system without it must fail clearly, not read
// every file as empty.
[[noreturn]] void JeuIndisponible(const char *jeu)
{
    throw EConvertError(
        QStringLiteral("Le jeu de caractères %1 n'est pas disponible sur ce système")
            .arg(QString::fromLatin1(jeu)));
}
} // namespace

QString DecoderTexte(const QByteArray &octets, const char *jeu)
{
    QStringDecoder decodeur(jeu);
    if (!decodeur.isValid())
        JeuIndisponible(jeu);
    return decodeur.decode(octets);
}

QString DecoderWindows1252(const QByteArray &octets)
{
    return DecoderTexte(octets, "windows-1252");
}

QByteArray EncoderWindows1252(const QString &texte)
{
    QStringEncoder encodeur("windows-1252");
    if (!encodeur.isValid())
        JeuIndisponible("windows-1252");
    QByteArray octets = encodeur.encode(texte);
    if (encodeur.hasError()) {
        // Each character is encoded alone with a fresh encoder, so one failure does not carry over
        // to the next. The first character that fails is named, with its code written as four
        // hexadecimal digits.
        for (const QChar c : texte) {
            QStringEncoder un("windows-1252");
            const QByteArray b = un.encode(QString(c));
            if (un.hasError())
                throw EConvertError(
                    QStringLiteral("Le caractère « %1 » (U+%2) ne peut pas être écrit "
                                   "dans le jeu de caractères Windows-1252")
                        .arg(QString(c))
                        .arg(c.unicode(), 4, 16, QLatin1Char('0')));
        }
        // Reached only when every character passes on its own while the whole text failed.
        throw EConvertError(QStringLiteral("Le texte ne peut pas être écrit en Windows-1252"));
    }
    return octets;
}

QByteArray LireFichier(const QString &chemin)
{
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        throw EFileError(QStringLiteral("Impossible d'ouvrir le fichier %1 : %2")
                             .arg(chemin, fichier.errorString()));
    QByteArray octets = fichier.readAll();
    // readAll reports no error of its own, so the device's error is checked after it.
    if (fichier.error() != QFileDevice::NoError)
        throw EFileError(QStringLiteral("Erreur de lecture du fichier %1 : %2")
                             .arg(chemin, fichier.errorString()));
    return octets;
}

void EcrireFichier(const QString &chemin, const QByteArray &octets)
{
    QSaveFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly))
        throw EFileError(QStringLiteral("Impossible de créer le fichier %1 : %2")
                             .arg(chemin, fichier.errorString()));
    // A short write and a failed commit give the same error; QSaveFile replaces the target only on
    // commit, so the old file stays.
    if (fichier.write(octets) != octets.size() || !fichier.commit())
        throw EFileError(QStringLiteral("Erreur d'écriture du fichier %1 : %2")
                             .arg(chemin, fichier.errorString()));
}

QString LireFichierTexte(const QString &chemin)
{
    return DecoderWindows1252(LireFichier(chemin));
}

void EcrireFichierTexte(const QString &chemin, const QString &texte)
{
    EcrireFichier(chemin, EncoderWindows1252(texte));
}
