/*
 * Keeps one process-wide list of named callbacks and, when asked for a step, runs that step's jobs
 * in list order; a replaced job keeps its old place.
 */
#include "shell/startupjobs.h"
#include <QList>

namespace {
struct Job {
    StartupStep step;
    QString name;
    std::function<void()> run;
};
QList<Job>& jobs()
{
    // Made on first use, whatever registers first.
    static QList<Job> j;
    return j;
}
}

void RegisterStartupJob(StartupStep step, const QString& name, std::function<void()> job)
{
    for (Job& j : jobs())
        if (j.step == step && j.name == name) {
            j.run = std::move(job);
            return;
        }
    jobs().append({step, name, std::move(job)});
}

void RunStartupJobs(StartupStep step)
{
    // A copy: a job may register others.
    const QList<Job> now = jobs();
    for (const Job& j : now)
        if (j.step == step && j.run) j.run();
}
