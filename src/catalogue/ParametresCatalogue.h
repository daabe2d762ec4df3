#pragma once

#include "catalogue/TDMPose.h"

#include <QString>

// Where this workstation's catalogue lives, from the module's settings file: its section
// Catalogue. Without it, or with Moteur=SQLITE, the SQLite file fichierSQLite; with
// Moteur=POSTGRESQL, the database named by Service, or by Hote, Port (5432 when missing), Base,
// Utilisateur, and Schema when the catalogue lies in a schema of its own. The password is never
// read from this file. Raises EDatabaseError for another engine or a PostgreSQL catalogue named
// neither by a service nor by a database.
TParametresCatalogue LireParametresCatalogue(const QString &fichierParametres,
                                             const QString &fichierSQLite);
