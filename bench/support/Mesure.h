#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

// Prints the best and the median of a few runs, in milliseconds; returns the median.
double Mesurer(const char *nom, int repetitions, const std::function<void()> &travail);
// The same, each run after a preparation that is not timed (a window to open, a quote to load).
double MesurerApres(const char *nom, int repetitions, const std::function<void()> &preparation,
                    const std::function<void()> &travail);

// Times a job beside its bare baseline in the same run, alternating them so that a load from
// elsewhere weighs on both alike; prints both medians and their ratio, and returns the ratio.
double Comparer(const char *nom, int repetitions, const std::function<void()> &travail,
                const char *nomBase, const std::function<void()> &base);

// The goals of a benchmark beside what this run gave, printed as one table at the end.
class TBilan {
public:
    // A median in milliseconds against its ceiling.
    void Duree(const QString &travail, const QString &moteur, double ms, double plafondMs);
    // A ratio to the bare baseline against its ceiling.
    void Rapport(const QString &travail, const QString &moteur, double rapport, double plafond);
    // Memory in MB against its ceiling.
    void Memoire(const QString &travail, const QString &moteur, double mo, double plafondMo);
    // Prints the table; returns whether every goal was met.
    bool Afficher() const;

private:
    struct Ligne {
        QString travail;
        QString moteur;
        double valeur;
        double plafond;
        const char *unite; // " ms", "x" or " MB"
    };
    QVector<Ligne> m_lignes;
};

// The peak resident memory of this process so far (VmHWM), in MB.
double PicMemoireMo();

// Runs this program again with arguments and returns the peak memory that child printed on its
// last line of output (as PicMemoireMo), or -1 when it failed.
double PicMemoireEnfant(const QStringList &arguments);
