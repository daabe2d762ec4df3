#pragma once

#include "Mesure.h"

#include "catalogue/TDMPose.h"

#include <QString>
#include <QTemporaryDir>
#include <QVector>

#include <functional>

// Before the application object: windows drawn offscreen (unless told otherwise), numbers in the
// user's French.
void PreparerEnvironnement();

// The catalogue engines a benchmark runs its jobs on, SQLite first, then PostgreSQL. Its
// command line: "--sqlite" or "--postgresql" keeps one engine; "postgresql://..." names a
// server to use; without one, a throwaway server is started in a folder of /tmp (as the test run
// does) and stopped when this object goes.
class TMoteursBench {
public:
    TMoteursBench(int argc, char **argv);
    ~TMoteursBench();
    TMoteursBench(const TMoteursBench &) = delete;
    TMoteursBench &operator=(const TMoteursBench &) = delete;

    // The engines asked for; PostgreSQL is left out, with a message, when its server does not
    // start.
    const QVector<TMoteurCatalogue> &Moteurs() const { return m_moteurs; }
    static const char *Nom(TMoteurCatalogue moteur);
    // Where a new, empty catalogue named nom goes on the engine: a file of a temporary folder,
    // or a schema of the server (dropped first when a previous run left it).
    TParametresCatalogue NouvelEmplacement(TMoteurCatalogue moteur, const QString &nom);
    // A folder for the benchmark's files, removed at the end.
    QString Dossier() const { return m_dossier.path(); }

    // Runs mesurer on each engine with a new catalogue named nom, then prints the table of the
    // goals it filled.
    using TMesure =
        std::function<void(const TParametresCatalogue &, const QString &moteur, TBilan &bilan)>;
    void MesurerSurChacun(const QString &nom, const TMesure &mesurer);

private:
    QTemporaryDir m_dossier;
    QVector<TMoteurCatalogue> m_moteurs;
    QString m_adresse;        // the PostgreSQL server's URI
    QString m_dossierServeur; // the throwaway server's folder, when it is ours
};
