#pragma once
#include "schedule/rebuild.h"

namespace replay_before {
// The replay with a balance written to every later row at once (quadratic).
LoanRebuildResult ReplayLoanBefore(const LoanRebuildInput& in);
}
