/*
 * Builds the field map of one complete new loan, which a caller hands to SaveLoan as it is or
 * after overwriting single entries.
 */
#pragma once
#include "loans/record/loanrecord.h"

// A new twelve-month Personal Loan of 1,000.00 at 12 per cent for a customer.
inline LoanFields NewLoanOf(const QString& custId, const QString& salesman = QStringLiteral("NIL"),
                            const QString& comm = QStringLiteral("0"))
{
    // The amounts belong together: 12 per cent on 1,000.00 for twelve months adds 120, so LoanBal
    // is 1120. Eleven payments of 93.33 make 1,026.63, and the last of 93.37 brings them to
    // 1,120.00.
    return LoanFields{{"CompCode", "HQ"},          {"CustID", custId},         {"TrxDate", "01-03-2024"},
                      {"LoanAmt", "1,000.00"},     {"LoanAmt2", "1000"},       {"TopUpAmt", "0.00"},
                      {"InsRate", "12"},           {"LoanTerm", "12"},         {"LoanTerm2", "0"},
                      {"LoanTypeID", "MONTH"},     {"NextDueDate", "01-04-2024"}, {"FirstPayment", "93.33"},
                      {"InstallmentAmt", "93.33"}, {"LastPayment", "93.37"},   {"InstallmentAmt2", "93.33"},
                      {"LoanBal", "1120"},         {"DragLoan", "0"},          {"LoanType", "Unsecured"},
                      {"LoanPurpose", "FLAT"},     {"SalesmanID", salesman},   {"SalesmanComm", comm},
                      {"SpecialSch", "0"},         {"AgreementPrint", "0"},    {"LoanStatus", "ACTIVE"},
                      {"PayOutAmt", "0"},          {"Bank", "CASH"},
                      {"LateChargePerDay", "0"}};
}
