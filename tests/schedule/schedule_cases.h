#pragma once
// The loans of the worked examples.
#include "schedule/schedule.h"
#include "support/values.h"

// A Personal Loan of 1,000.00 at 12% over 12 months, first due 15-01-2024.
inline ScheduleTerms personal1000(InterestSpread spread = InterestSpread::Flat)
{
    ScheduleTerms t;
    t.LoanID = QStringLiteral("C0001-001");
    t.CustID = QStringLiteral("C0001");
    t.scheme = LoanScheme::Personal;
    t.spread = spread;
    t.LoanAmt = M("1000");
    t.InsRate = 12;
    t.LoanTerm = 12;
    t.LoanTerm2 = 0;
    t.LoanTypeID = QStringLiteral("MONTH");
    t.NextDueDate = D("15-01-2024");
    t.InstallmentAmt = M("93.33");
    t.LastPayment = M("93.37");
    t.LoanBal = M("1120");
    return t;
}

// A secured Flexi Loan of 10,000.00 at 12% over 12 months, first due 15-01-2024.
inline ScheduleTerms flexi10000()
{
    ScheduleTerms t;
    t.LoanID = QStringLiteral("C0002-001");
    t.CustID = QStringLiteral("C0002");
    t.scheme = LoanScheme::Flexi;
    t.secured = true;
    t.LoanAmt = M("10000");
    t.InsRate = 12;
    t.LoanTerm = 12;
    t.LoanTypeID = QStringLiteral("MONTH");
    t.NextDueDate = D("15-01-2024");
    t.InstallmentAmt = M("888.49");
    t.InstallmentAmt2 = M("888.49");
    t.LoanBal = M("10000");
    return t;
}
