#include "core/upgrade.h"

const std::vector<UpgradeStep>& UpgradeSteps()
{
    static const std::vector<UpgradeStep> steps = {};
    return steps;
}
