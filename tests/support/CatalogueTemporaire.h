#pragma once

#include "catalogue/TDMPose.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A fresh catalogue for one test (empty, or with the demo data), opened in dm, with a temporary
// folder made the program's folder, so CheminCatalogue() and the other files beside the program
// lie there. Everything goes when the object does, and the program's folder is given back.
//
// The catalogue is the SQLite file in that folder, unless the environment variable
// ORVANE_TEST_POSTGRESQL names a PostgreSQL server (a URI, see TParametresCatalogue): the
// catalogue is then a schema of its own in that server's database, dropped at the end. The
// suites that use the catalogue run once on each engine (see tests/CMakeLists.txt).
class CatalogueTemporaire {
public:
    enum Contenu { Vide, Demo };
    // The engine of the run, or SQLite whatever the run (to compare the engines in one test).
    enum Moteur { MoteurDuTest, SQLite };

    explicit CatalogueTemporaire(Contenu contenu = Vide, Moteur moteur = MoteurDuTest);
    ~CatalogueTemporaire();
    CatalogueTemporaire(const CatalogueTemporaire &) = delete;
    CatalogueTemporaire &operator=(const CatalogueTemporaire &) = delete;

    // The engine of this run of the suite.
    static bool SurPostgreSQL();

    // The folder, ending in a separator, and the catalogue file in it (SQLite).
    QString dossier() const { return m_dossier.path() + QStringLiteral("/"); }
    const QString &chemin() const { return m_chemin; }
    // What another data module opens to work on this same catalogue, on either engine.
    const TParametresCatalogue &parametres() const { return m_parametres; }

    // Runs one statement on the catalogue (fixtures: rows, old schemas); raises EDatabaseError.
    // Rows inserted with their own identifiers move the engine's identity counters past them, so
    // the program's inserts that follow get new ones on either engine.
    void executer(const QString &sql);
    // The first column of the first row of a SELECT, as text ("" without row).
    QString valeur(const QString &sql);
    // Every row of a SELECT, its columns as text joined by "|", in the statement's order.
    QStringList lignes(const QString &sql);
    // The same, read through a connection of its own, opened for this one read: what another
    // workstation sees, so only what was committed.
    QStringList lignesAilleurs(const QString &sql) const;
    // Makes the engine refuse, with this message, every insert, update or deletion ("INSERT",
    // "UPDATE", "DELETE") of the table whose row meets the condition, written on NEW
    // ("NEW.Prix = 666"; empty: every row).
    void refuser(const QString &operation, const QString &table, const QString &condition,
                 const QString &message);
    // Lifts the table's refusal.
    void accepter(const QString &table);

private:
    void recalerIdentites();

    QTemporaryDir m_dossier; // outlives dm
    QString m_chemin;
    QString m_dossierPrecedent;
    TParametresCatalogue m_parametres;
    bool m_postgresql = false;

public:
    TDMPose dm;
};

// examples/config.ini and examples/devis.xml of the source tree.
QString CheminExemple(const QString &nom);
