/*
 * Runs the upgrade steps one after another, each in its own transaction, and stops at the first
 * failure. Markers come either from the database or from rows the caller has already read, which
 * are kept up to date as steps run. Steps committed before a failure stay done, so a later run
 * resumes from the markers.
 */
#include "core/upgrade.h"
#include "core/db.h"
#include "core/settings.h"
#include <exception>

namespace {
bool runStep(const UpgradeStep& step, SettingRows* settings)
{
    const QString key = step.marker.toUpper();
    const QString value = settings ? settings->value(key) : ReadSetting(step.marker);
    bool needed;
    if (step.neededWith) needed = step.neededWith(value, settings ? *settings : ReadAllSettings());
    else needed = step.needed ? step.needed(value) : value != QLatin1String("1");
    if (!needed) return false;
    Transaction tx;
    step.run();
    // Written before the commit, so the marker and the step's work are stored together or not at
    // all.
    if (!step.markerValue.isEmpty()) WriteSetting(step.marker, step.markerValue);
    tx.commit();
    // Updated only after the commit: a failed step leaves the caller's rows alone, and later steps
    // see the new marker.
    if (settings) {
        // A step that writes its marker itself: read back.
        if (step.markerValue.isEmpty()) settings->insert(key, ReadSetting(step.marker));
        else settings->insert(key, step.markerValue);
    }
    return true;
}

bool runSteps(const std::function<void(int, int)>& progress, QString* error, SettingRows* settings, bool* ran)
{
    const auto& steps = UpgradeSteps();
    int done = 0;
    for (const auto& s : steps) {
        try {
            // runStep stands first so that the step runs even when ran is null.
            if (runStep(s, settings) && ran) *ran = true;
        } catch (const DbError& e) {
            if (error) *error = s.marker + QStringLiteral(": ") + e.text();
            return false;
        } catch (const std::exception& e) {
            // A helper that refused a value (SqlValueError): the step rolled back all the same.
            if (error) *error = s.marker + QStringLiteral(": ") + QString::fromUtf8(e.what());
            return false;
        }
        // Steps that were not needed count too, so progress reaches the total.
        ++done;
        if (progress) progress(done, int(steps.size()));
    }
    return true;
}
}

bool RunUpgradeStep(const UpgradeStep& step) { return runStep(step, nullptr); }

bool RunUpgradeSteps(const std::function<void(int, int)>& progress, QString* error)
{
    return runSteps(progress, error, nullptr, nullptr);
}

bool RunUpgradeSteps(SettingRows& settings, bool* ran, QString* error)
{
    if (ran) *ran = false;
    return runSteps({}, error, &settings, ran);
}
