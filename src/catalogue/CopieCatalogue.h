#pragma once

#include <QString>

struct TParametresCatalogue;

// Copies a whole catalogue from one engine to another (typically an office's SQLite file into a
// new PostgreSQL database), all or nothing:
// - the target must hold no catalogue yet (a SQLite file must not exist: it is built under a
//   temporary name and given its name at the end);
// - every table and row of the source is copied with its identifiers; the engine's identity
//   counters are set past the highest identifier (and past the source's own counter), so a key
//   is never given twice;
// - a source of an older version (without KestrovaLibelle, or without the columns the
//   restructuring adds) is copied as it is, then brought up to date as a start of the program
//   would;
// - before anything is committed, every table of the target is read back and compared with the
//   source, row by row.
// Raises EDatabaseError or EFileError, leaving the target as it was. Returns a report, one line a
// table with its number of rows.
QString CopierCatalogue(const TParametresCatalogue &source, const TParametresCatalogue &cible);
