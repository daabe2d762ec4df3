#pragma once

#include <QString>
#include <QStringList>

class TDMPose;

// The host owns the installers and the VAT rates; at every start they are taken from its
// configuration file (Windows INI). The file is only read.

// Inserts or updates, matched on Code, one Poseur row per section Poseur0 .. Poseur(Nb-1) that
// exists. Rows absent from the file are left alone. Catalogue errors propagate. NUL characters
// are dropped from the values, with a message (MessageCaracteresNuls). The write lock is taken
// only when a row must change; a catalogue that may only be read is left as it is, with a
// message (MessagePoseursNonEnregistres).
void ImporterPoseurs(TDMPose &dm, const QString &fichierConfiguration);

// "Le fichier de configuration ... contient des caractères nuls, qui ont été retirés : Poseur0/Nom"
QString MessageCaracteresNuls(const QString &fichierConfiguration, const QStringList &cles);
QString MessagePoseursNonEnregistres(const QString &catalogue);

// Adds to rxTva one record per section TVA0 .. TVA(Nb-1) that exists and has a TypeTva of 0 or
// more.
void ImporterTva(TDMPose &dm, const QString &fichierConfiguration);
