#include "core/upgrade.h"
#include "core/db.h"
#include "core/settings.h"
#include <exception>

bool RunUpgradeStep(const UpgradeStep& step)
{
    const QString value = ReadSetting(step.marker);
    const bool needed = step.needed ? step.needed(value) : value != QLatin1String("1");
    if (!needed) return false;
    Transaction tx;
    step.run();
    if (!step.markerValue.isEmpty()) WriteSetting(step.marker, step.markerValue);
    tx.commit();
    return true;
}

bool RunUpgradeSteps(const std::function<void(int, int)>& progress, QString* error)
{
    const auto& steps = UpgradeSteps();
    int done = 0;
    for (const auto& s : steps) {
        try {
            RunUpgradeStep(s);
        } catch (const DbError& e) {
            if (error) *error = s.marker + QStringLiteral(": ") + e.text();
            return false;
        } catch (const std::exception& e) {
            // A helper that refused a value (SqlValueError): the step rolled back all the same.
            if (error) *error = s.marker + QStringLiteral(": ") + QString::fromUtf8(e.what());
            return false;
        }
        ++done;
        if (progress) progress(done, int(steps.size()));
    }
    return true;
}
