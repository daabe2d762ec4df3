/*
 * Writes the administration's CSV exports and builds the message for a refused import. EcrireCsv
 * turns each list of fields into a line with LigneCsv, encodes it to Windows-1252 and writes it,
 * stopping at the first failure and returning its message. ExporterCsv runs EcrireCsv into a
 * QSaveFile, so the target file changes only on commit. NombreAccorde supplies the counted nouns
 * of the import message.
 */
#include "admin/ExportCsv.h"

#include "platform/Csv.h"
#include "platform/Erreurs.h"
#include "platform/TexteWindows.h"

#include <QFileDevice>
#include <QSaveFile>

namespace {
const QString messageEcriture =
    QStringLiteral("Exportation - Une erreur est survenue pendant l'écriture du fichier : ");

// Writes one line; "" when written, else the failure's message.
QString ecrireLigne(QIODevice &sortie, const QStringList &champs, const QString &designation,
                    int numero)
{
    const QString ligne = LigneCsv(champs);
    QByteArray octets;
    try {
        // The line is encoded before anything is written, so a line with a character missing from
        // Windows-1252 is not written at all.
        octets = EncoderWindows1252(ligne);
    } catch (const EConvertError &erreur) {
        // A character the spreadsheet could not read back: its line is not written wrong.
        return messageEcriture + designation + u'\n' + erreur.message() +
               QStringLiteral(", ligne ") + QString::number(numero) +
               QStringLiteral(" du fichier.");
    }
    // A short write counts as a failure as well as a refused one.
    if (sortie.write(octets) != octets.size())
        return messageEcriture + designation;
    // Only file devices are flushed; other QIODevices skip this step.
    if (auto *fichier = qobject_cast<QFileDevice *>(&sortie); fichier && !fichier->flush())
        return messageEcriture + designation;
    return QString();
}
} // namespace

QString EcrireCsv(QIODevice &sortie, const QStringList &entete, const TLignesCsv &lignes,
                  const TProgression &progression)
{
    QString erreur = ecrireLigne(sortie, entete, QStringLiteral("EN-TETE"), 1);
    if (!erreur.isEmpty())
        return erreur;
    // Progress starts at 0 of n after the header, so with zero lines the callback is called only
    // this once.
    if (progression)
        progression(0, lignes.nombre);
    for (int i = 0; i < lignes.nombre; ++i) {
        const QStringList champs = lignes.champs(i);
        erreur = ecrireLigne(sortie, champs, LigneCsv(champs).chopped(2), i + 2);
        if (!erreur.isEmpty())
            return erreur;
        if (progression)
            progression(i + 1, lignes.nombre);
    }
    return QString();
}

QString ExporterCsv(const QString &chemin, const QStringList &entete, const TLignesCsv &lignes,
                    const TProgression &progression)
{
    QSaveFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly))
        return QStringLiteral(
            "Exportation - Une erreur est survenue pendant la création du fichier.");
    const QString erreur = EcrireCsv(fichier, entete, lignes, progression);
    if (!erreur.isEmpty())
        return erreur; // the temporary file goes with the QSaveFile, the target is untouched
    // commit puts the finished temporary file in place of chemin; a failure there is reported with
    // the path.
    if (!fichier.commit())
        return messageEcriture + chemin;
    return QString();
}

QString NombreAccorde(int nombre, const QString &singulier, const QString &pluriel)
{
    // A count of 0 or 1 takes the singular, and 2 or more takes the plural.
    return QString::number(nombre) + u' ' + (nombre > 1 ? pluriel : singulier);
}

QString MessageFichierNonImporte(int nombreErreurs, const QStringList &erreurs)
{
    QString message =
        QStringLiteral("Importation - Le fichier n'a pas été importé, il contient ") +
        NombreAccorde(nombreErreurs, QStringLiteral("erreur"), QStringLiteral("erreurs")) +
        QStringLiteral(" :\n") + erreurs.join(u'\n');
    // For example, 25 errors with 10 listed adds "et 15 autres erreurs.". When the list holds all
    // the errors, nothing is added.
    const int autres = nombreErreurs - int(erreurs.size());
    if (autres > 0)
        message += QStringLiteral("\net ") + NombreAccorde(autres, QStringLiteral("autre erreur."),
                                                           QStringLiteral("autres erreurs."));
    return message;
}
