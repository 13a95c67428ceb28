#pragma once
// Jobs that other subsystems hand to the start-up: each runs at its step, in the order
// registered. Registering a name again at a step replaces its job.
#include <QString>
#include <functional>

enum class StartupStep {
    BeforeDatabase, // before the database start-up and its upgrade steps
    AfterDatabase,  // once the database is up, before the demo rows and the menus
};

void RegisterStartupJob(StartupStep step, const QString& name, std::function<void()> job);
void RunStartupJobs(StartupStep step);
