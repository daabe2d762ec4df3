#pragma once

#include "catalogue/TDMPose.h"

#include <QString>

// Where this workstation's catalogue lives, from the module's settings file: its section
// Catalogue. Without it, or with Moteur=SQLITE, the SQLite file fichierSQLite, in WAL mode only
// with Journal=WAL; with Moteur=POSTGRESQL, the database named by Service, or by Hote, Port (5432
// when missing), Base, Utilisateur, and Schema when the catalogue lies in a schema of its own,
// with libpq's settings of TParametresCatalogue::OptionsAdmises under their own names (sslmode,
// sslrootcert, application_name, connect_timeout...). The password is never read from this file.
// Raises EDatabaseError for another engine or journal, a PostgreSQL catalogue named neither by a
// service nor by a database, or a setting libpq could not be given.
TParametresCatalogue LireParametresCatalogue(const QString &fichierParametres,
                                             const QString &fichierSQLite);
