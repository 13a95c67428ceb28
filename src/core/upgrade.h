#pragma once
// Marker-guarded upgrade steps: a step runs while its Systemast marker says so, in one
// transaction, and then writes its marker.
#include "core/settings.h"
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
    // Instead of needed: the same, with every setting as Systemast holds it.
    std::function<bool(const QString& value, const SettingRows& settings)> neededWith;
};

// The steps in the order they run (upgrade_steps.cpp).
const std::vector<UpgradeStep>& UpgradeSteps();

// Runs every needed step in order; progress(done, total). False with the failing step's
// marker and the driver's text on the first failure (that step rolled back).
bool RunUpgradeSteps(const std::function<void(int, int)>& progress = {}, QString* error = nullptr);
// The same with Systemast's rows as read at start (ReadAllSettings): the markers are taken
// from them and a step that runs puts its marker there; *ran tells whether any step ran.
bool RunUpgradeSteps(SettingRows& settings, bool* ran, QString* error);
// Runs one step when needed. Throws DbError.
bool RunUpgradeStep(const UpgradeStep& step);

// The catalogue's business tables and columns with the state of the steps that add columns,
// as the step that adds missing catalogue columns leaves it in its marker: while they match,
// every base table and wanted column is there (upgrade_steps.cpp).
QString CatalogDigest(const SettingRows& settings);
// The marker of that step.
QString CatalogColumnsMarker();
