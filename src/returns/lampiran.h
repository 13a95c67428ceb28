#pragma once
// The statutory-return preparations of the report window: the yearly statistics row of
// YearlyLoanMast, the income-band rows and the record-of-transactions rows of MasterReport.
// Each runs in one transaction and touches only this workstation's figures; a failure rolls
// back, shows its message and gives false, so the print step stops.
#include "core/money.h"
#include "reports/window/printstep.h"
#include <QStringList>
#include <array>

// Income band of a monthly income ("1" .. "5"): the income rounded to cents first; an
// empty income, and one below zero, is the lowest band.
QString IncomeBand(const QVariant& income);

// The figures of the yearly statistics as they are written.
struct LampiranBFigures {
    std::array<QString, 37> field;  // field[1] .. field[36]
    QString biv, bvi, civ, cvi, a3, b3, intAmt;
};
// Works the figures out for the companies and the period (both days included). Throws DbError.
LampiranBFigures ComputeLampiranB(const QStringList& companies, const QDate& from, const QDate& to, bool includeInterest);

bool PrepareLampiranB(const PreparationArgs& a);
bool PrepareNewLampiran(const PreparationArgs& a);
bool PrepareLampiranB1(const PreparationArgs& a);

// Registers the three preparations under their names for the print step.
void RegisterReturnPreparations();
