#pragma once

#include <QString>

// What the concurrency suite and its writer processes agree on: the catalogue they share (see
// TestConcurrence::preparer) and the articles each hardware import writes.

// Installation types: 1 is the source of the copies, 2 holds the shared general tariff that
// every grid writer updates and the copies' target.
inline const QString PoseSource = QStringLiteral("1");
inline const QString PoseCommune = QStringLiteral("2");
// Installers 1 to 4 each own a grid of type 1 (the writer of number n uses installer n + 1);
// installer 5 receives the copies.
inline const QString PoseurCible = QStringLiteral("5");
constexpr int NombreCategories = 12;
// The general tariff of type 1, the copies' source, for the category of rank i; the copies'
// target holds the same before the first copy.
inline int PrixSource(int i)
{
    return 10 + i;
}
constexpr int NombrePoseursPrepares = 5;
// The writer of number n updates, in the shared general tariff, the categories of rank i (in
// the grid's order) with i % 4 == n % 4.
constexpr int ProprietairesDesCategories = 4;

// The hardware import of process numero at round tour (tour 0: the catalogue's articles before
// any import, written by process 9): this many articles, coded "Q<numero>-<tour>-<k>".
inline int NombreArticles(int numero, int tour)
{
    return 20 + 5 * numero + tour;
}
inline QString PrefixeArticles(int numero, int tour)
{
    return QStringLiteral("Q%1-%2-").arg(numero).arg(tour);
}
