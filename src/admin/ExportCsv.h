#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QIODevice;

// The one writer of the administration's CSV exports (tariffs and hardware): Windows-1252 text,
// each field quoted and followed by a semicolon, each line ended by CR LF and written in one write.

// Told how many records of how many are done, for a progress bar.
using TProgression = std::function<void(int fait, int total)>;

// The lines of an export: how many, and the fields of each in turn.
struct TLignesCsv {
    int nombre = 0;
    std::function<QStringList(int)> champs;
};

// Writes the header, then each line, to sortie; each line is pushed at once, so that a full disk
// is seen on the line that did not fit. Returns "" when all is written, else the message that
// tells the failure: "Exportation - Une erreur est survenue pendant l'écriture du fichier : "
// followed by the line ("EN-TETE" for the header), and for a character that Windows-1252 lacks,
// the character and the line of the file where it stands.
QString EcrireCsv(QIODevice &sortie, const QStringList &entete, const TLignesCsv &lignes,
                  const TProgression &progression = {});

// The same into the file chemin, written beside it and put in its place once complete: a failure
// never leaves a cut file, nor takes away the previous one. A file that cannot be created gives
// "Exportation - Une erreur est survenue pendant la création du fichier.".
QString ExporterCsv(const QString &chemin, const QStringList &entete, const TLignesCsv &lignes,
                    const TProgression &progression = {});

// "1 erreur", "3 erreurs": a count and its noun, singular up to 1.
QString NombreAccorde(int nombre, const QString &singulier, const QString &pluriel);

// The message of an import refused for its faults: those listed (the first ones), and how many
// more there were.
QString MessageFichierNonImporte(int nombreErreurs, const QStringList &erreurs);
