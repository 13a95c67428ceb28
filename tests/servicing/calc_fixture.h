/*
 * Inserts a company, customer, loan, schedule, number row and payment, then has the rebuild
 * functions work out the totals that went in as zero. The loan is rebuilt before the customer, and
 * both run after every row is in place. A fatal failure in here returns from the helper alone, so
 * the calling test still runs on.
 */
#pragma once
// A Personal Loan of four rows of 100.00 with one payment of 130.00, rebuilt.
#include "core/db.h"
#include "schedule/customertotals.h"
#include "schedule/rebuild.h"
#include "support/values.h"
#include <gtest/gtest.h>

inline void AddSettlementFixture(const QString& loan = QStringLiteral("C1-001"))
{
    Exec(QStringLiteral("INSERT INTO CompMast (CompCode, CompDesc) VALUES ('HQ', 'Head')"));
    Exec(QStringLiteral("INSERT INTO CustMast (CustID, CustName, CustNIC, TotLoanBal) VALUES ('C1', 'ALI', '800101', 0)"));
    Exec(QStringLiteral("INSERT INTO LoanMast (LoanID, CustID, CompCode, DragLoan, LoanTypeID, InsRate, InstallmentAmt2, SpecialSch, "
                        "LoanGroupID, LoanAmt, LoanStatus, NextDueDate, TotPay, TotInt, TotDiscAmt, LoanBal, LoanTerm, TrxDate) "
                        "VALUES (?, 'C1', 'HQ', 0, 'MONTH', 12, 0, 0, 'PINJAMAN SEMASA', 360, 'ACTIVE', ?, 0, 0, 0, 0, 4, ?)"),
         {loan, D("31-01-2024"), D("31-12-2023")});
    for (int k = 1; k <= 4; ++k) {
        // Months are counted from the first date each time, so the 31st comes back after a short
        // month: 31-01, 29-02, 31-03, 30-04.
        const QDate due = D("31-01-2024").addMonths(k - 1);
        Exec(QStringLiteral("INSERT INTO SchMast (SchID, LoanID, CustID, DueDate, PayableAmt, CapitalAmt, InterestAmt, IntChargeAmt, "
                            "IntAmt, Payment, CapitalPayment, InterestPayment, DragInt, DragIntPaid, LateInt, LoanBal, PayExtra, IntDate, "
                            "FIntAmt) VALUES (?, ?, 'C1', ?, 100, 90, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ?, 0)"),
             {k, loan, due, due});
    }
    // The CustID column takes the loan number here, and PaymentNo 001 matches the suffix of the
    // payment inserted next.
    Exec(QStringLiteral("INSERT INTO NumberMast (CustID, LoanNo, PaymentNo) VALUES (?, '002', '001')"), {loan});
    Exec(QStringLiteral("INSERT INTO PaymentMast (PayID, LoanID, CustID, SchID, PayDate, PayAmt, InstalAmt, PayExtra, IntAmt, "
                        "ChargeAmt, DiscAmt, settlement, CompCode, ReceiptNo) "
                        "VALUES (?, ?, 'C1', 1, ?, 130, 130, 0, 0, 0, 0, ?, 'HQ', 'R0001')"),
         {loan + QStringLiteral("-001"), loan, D("31-01-2024"), false});
    ASSERT_TRUE(RebuildLoan(loan));
    ASSERT_TRUE(RebuildCustomer(QStringLiteral("C1")));
}
