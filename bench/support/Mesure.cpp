/*
 * Times benchmark work in milliseconds, reports the best and median runs, compares two jobs by the
 * ratio of their medians, collects results against goals in TBilan, and reads peak memory. Each
 * timing wraps one call of a std::function in a QElapsedTimer. Mediane sorts the durations in
 * place, which is what lets callers print front() as the best. Peak memory comes from
 * /proc/self/status, either for this process or for a child that reruns this executable and prints
 * the figure last.
 */
#include "Mesure.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double Duree(const std::function<void()> &travail)
{
    QElapsedTimer chrono;
    chrono.start();
    travail();
    // Nanoseconds divided by 1e6 keep the fraction, so 1,500,000 ns gives 1.5 ms.
    return chrono.nsecsElapsed() / 1e6;
}

double Mediane(std::vector<double> &durees)
{
    std::sort(durees.begin(), durees.end());
    // For an even count this takes the upper of the two middle values; with 4 runs it returns the
    // one at index 2. repetitions must be at least 1 for an element to exist.
    return durees[durees.size() / 2];
}

} // namespace

double Mesurer(const char *nom, int repetitions, const std::function<void()> &travail)
{
    std::vector<double> durees;
    for (int i = 0; i < repetitions; ++i)
        durees.push_back(Duree(travail));
    const double mediane = Mediane(durees);
    std::printf("%-52s best %8.1f ms   median %8.1f ms\n", nom, durees.front(), mediane);
    return mediane;
}

double MesurerApres(const char *nom, int repetitions, const std::function<void()> &preparation,
                    const std::function<void()> &travail)
{
    std::vector<double> durees;
    for (int i = 0; i < repetitions; ++i) {
        // Runs outside the timed span, so only travail is counted.
        preparation();
        durees.push_back(Duree(travail));
    }
    const double mediane = Mediane(durees);
    std::printf("%-52s best %8.1f ms   median %8.1f ms\n", nom, durees.front(), mediane);
    return mediane;
}

double Comparer(const char *nom, int repetitions, const std::function<void()> &travail,
                const char *nomBase, const std::function<void()> &base)
{
    std::vector<double> durees;
    std::vector<double> dureesBase;
    // One run of each first, not counted: files and allocator warm for both.
    travail();
    base();
    for (int i = 0; i < repetitions; ++i) {
        // Both jobs alternate within each round, so drift in machine load affects both lists
        // alike.
        dureesBase.push_back(Duree(base));
        durees.push_back(Duree(travail));
    }
    const double mediane = Mediane(durees);
    const double medianeBase = Mediane(dureesBase);
    std::printf("%-52s median %8.1f ms\n", nom, mediane);
    std::printf("%-52s median %8.1f ms\n", nomBase, medianeBase);
    std::printf("%-52s %8.2fx\n", "  ratio", mediane / medianeBase);
    // Above 1 means travail is slower than base; 2.00 means it takes twice as long.
    return mediane / medianeBase;
}

void TBilan::Duree(const QString &travail, const QString &moteur, double ms, double plafondMs)
{
    m_lignes.append({travail, moteur, ms, plafondMs, " ms"});
}

void TBilan::Rapport(const QString &travail, const QString &moteur, double rapport, double plafond)
{
    m_lignes.append({travail, moteur, rapport, plafond, "x"});
}

void TBilan::Memoire(const QString &travail, const QString &moteur, double mo, double plafondMo)
{
    m_lignes.append({travail, moteur, mo, plafondMo, " MB"});
}

bool TBilan::Afficher() const
{
    bool atteints = true;
    std::printf("\n%-58s %-11s %12s %12s\n", "job", "engine", "this run", "goal");
    for (const Ligne &l : m_lignes) {
        // The comparison is strict, so a value equal to its goal prints MISSED and makes Afficher
        // return false.
        const bool atteint = l.valeur < l.plafond;
        atteints = atteints && atteint;
        const bool rapport = qstrcmp(l.unite, "x") == 0;
        const QString unite = QString::fromLatin1(l.unite);
        const QString valeur = QString::number(l.valeur, 'f', rapport ? 2 : 1) + unite;
        const QString plafond = QStringLiteral("< ") + QString::number(l.plafond) + unite;
        std::printf("%-58s %-11s %12s %12s  %s\n", qPrintable(l.travail), qPrintable(l.moteur),
                    qPrintable(valeur), qPrintable(plafond), atteint ? "met" : "MISSED");
    }
    return atteints;
}

double PicMemoireMo()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lignes = status.readAll().split('\n');
    for (const QByteArray &ligne : lignes)
        if (ligne.startsWith("VmHWM:"))
            return ligne.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

double PicMemoireEnfant(const QStringList &arguments)
{
    QProcess enfant;
    enfant.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    enfant.start(QCoreApplication::applicationFilePath(), arguments);
    // Waits with no time limit; a crash or a nonzero exit code gives -1.
    if (!enfant.waitForFinished(-1) || enfant.exitStatus() != QProcess::NormalExit ||
        enfant.exitCode() != 0)
        return -1;
    const QList<QByteArray> lignes = enfant.readAllStandardOutput().trimmed().split('\n');
    bool ok = false;
    // Only the last line of the child's standard output is read, so it may print other lines
    // before the figure.
    const double pic = lignes.last().trimmed().toDouble(&ok);
    return ok ? pic : -1;
}
