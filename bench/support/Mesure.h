#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Prints the best and the median of a few runs, in milliseconds; returns the median.
double Mesurer(const char *nom, int repetitions, const std::function<void()> &travail);

// Times a job beside its bare baseline in the same run, alternating them so that a load from
// elsewhere weighs on both alike; prints both medians and their ratio, and returns the ratio.
double Comparer(const char *nom, int repetitions, const std::function<void()> &travail,
                const char *nomBase, const std::function<void()> &base);

// The peak resident memory of this process so far (VmHWM), in MB.
double PicMemoireMo();

// Runs this program again with arguments and returns the peak memory that child printed on its
// last line of output (as PicMemoireMo), or -1 when it failed.
double PicMemoireEnfant(const QStringList &arguments);
