#pragma once
// Marker-guarded upgrade steps: a step runs while its Systemast marker says so, in one
// transaction, and then writes its marker.
#include <QString>
#include <functional>
#include <vector>

struct UpgradeStep {
    QString marker;
    // Whether the step runs, given the marker's stored value ("" when the row is missing).
    // Default: while the value is not "1".
    std::function<bool(const QString& value)> needed;
    // The step's work; throws DbError. Runs inside the step's transaction.
    std::function<void()> run;
    // The marker's value after the step ("1" unless the step says otherwise); empty = the
    // step writes its marker itself.
    QString markerValue = QStringLiteral("1");
};

// The steps in the order they run (upgrade_steps.cpp).
const std::vector<UpgradeStep>& UpgradeSteps();

// Runs every needed step in order; progress(done, total). False with the failing step's
// marker and the driver's text on the first failure (that step rolled back).
bool RunUpgradeSteps(const std::function<void(int, int)>& progress = {}, QString* error = nullptr);
// Runs one step when needed. Throws DbError.
bool RunUpgradeStep(const UpgradeStep& step);
