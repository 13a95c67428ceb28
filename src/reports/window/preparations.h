#pragma once
// The data preparations that fill MasterReport for the staging reports. Each one deletes
// this workstation's set of the report and writes it anew in one transaction, one bound
// statement at a time; a failure rolls everything back, names the report in its message and
// gives false, so the print step stops.
#include "reports/window/printstep.h"

bool PrepareDailyCollection(const PreparationArgs& a);
bool PrepareStatementOfAccount(const PreparationArgs& a);
// The statement with one interest line per instalment instead of the loan's total interest.
bool PrepareStatementInstalmentInterest(const PreparationArgs& a);
bool PrepareSummaryFigures(const PreparationArgs& a);
bool PrepareAccountReport(const PreparationArgs& a);
bool PrepareCompanyUserTotals(const PreparationArgs& a);

// Registers the preparations above under their names for the print step.
void RegisterStagingPreparations();
