#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class TDMPose;
struct TParametresCatalogue;

// New catalogue files. The program itself never creates its tables (only the restructuring adds
// what older files lack): a catalogue is made once, by the tool orvane-catalogue or by a test.

// Creates a catalogue with its nine tables and indexes, the operands the constraint rule knows
// and the host item codes. Raises EFileError when the file exists already (a catalogue is never
// overwritten) or cannot be made; a failed creation leaves no file behind.
void CreerCatalogue(const QString &chemin);
// The same, filled with a small demo catalogue that agrees with examples/config.ini and
// examples/devis.xml.
void CreerCatalogueDemo(const QString &chemin);

// Makes the SQLite file chemin with construire, given a temporary file beside it, and gives it
// its name only once construire has returned: a failure leaves nothing, and an existing file
// is never replaced (EFileError). The file is readable and writable by its owner and group
// only, within the user's umask. The temporary files of a build that was killed are removed
// first (NettoyerConstructionsInterrompues).
void ConstruireFichier(const QString &chemin,
                       const std::function<void(const QString &temporaire)> &construire);
// Removes, beside chemin, the temporary files of its builds whose builder is gone (its lock
// stale), with their journals.
void NettoyerConstructionsInterrompues(const QString &chemin);

// The same on either engine: a SQLite file as above, or in a PostgreSQL database (or schema)
// that holds no catalogue yet, all or nothing (EDatabaseError when it holds one).
void CreerCatalogue(const TParametresCatalogue &parametres, bool demo);

// The eight tables (KestrovaLibelle aside) and their indexes, with the operands the constraint
// rule knows when asked, in the engine's dialect, on the open catalogue dm; no transaction of
// its own.
void CreerTablesCatalogue(TDMPose &dm, bool operandes);
// The statements that make the indexes of the screens' look-ups when they are missing (a
// catalogue of an earlier version gets them at its next start).
QStringList IndexCatalogue();
// Those of IndexCatalogue whose index the open catalogue lacks.
QStringList IndexManquants(TDMPose &dm);
// The nine tables of a catalogue, in an order that a copy can follow.
const QStringList &TablesCatalogue();
// Whether the open database already holds any table of a catalogue.
bool ContientUnCatalogue(TDMPose &dm);

// The reference table of the host item codes, as the restructuring creates and fills it.
QString TexteCreationKestrovaLibelle();
QStringList InsertionsKestrovaLibelle();
