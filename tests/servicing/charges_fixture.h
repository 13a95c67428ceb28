/*
 * Gives charge tests a fixed clock, a fixed user and two companies with two customers, then static
 * helpers to insert rows and read figures back. A test inserts a loan first, because charge rows
 * and payments look up their customer and company from LoanMast. Amounts travel as text, so no
 * binary rounding enters before the database. The user and company settings are globals, which is
 * why SetUp writes them again before each test.
 */
#pragma once
// Loans with schedules, charge rows of the daily batch program and payments, on a fresh
// business database with the audit and accounting stores.
#include "core/db.h"
#include "core/globals.h"
#include "core/settings.h"
#include "support/testdb.h"
#include "support/values.h"
#include <QDate>

// One row as the daily batch program writes it: one late charge of a loan for one day.
struct ServicingBatchChargeRow {
    // Customer and company are left out: batchRow takes them from the loan, so a charge row agrees
    // with its loan.
    QString ChargeID, LoanID;
    QDate TrxDate, DueDate;
    QString ChargeAmt;
    QString OrgAmt;                 // empty: null
    QString PType = QStringLiteral("Batch");
};

class ChargesTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it is
        // checked here before the database is used.
        if (IsSkipped() || HasFatalFailure()) return;
        QString err;
        ASSERT_TRUE(db_->open(ConnName::Accounting, Store::Accounting, true, &err)) << err.toStdString();
        // The server clock stands at 5 March 2024, 10:00, so results that depend on today do not
        // change with the day of the run.
        Db::setServerNowForTesting(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
        CurrentUserID = QStringLiteral("U1");
        CurrentUserLevel = 4;
        CurrentCompCode = QStringLiteral("HQ");
        CurrentCompDesc = QStringLiteral("HQ Credit");
        UserAllowEdit = UserAllowDelete = true;
        for (const char* c : {"HQ", "BR"})
            Exec(QStringLiteral("INSERT INTO CompMast (CompCode, CompDesc) VALUES (?, ?)"), {c, QString::fromLatin1(c) + QStringLiteral(" Credit")});
        customer("C1", "TAN AH KOW");
        customer("C2", "LIM MEI LING");
    }
    static void customer(const char* id, const char* name)
    {
        Exec(QStringLiteral("INSERT INTO CustMast (CustID, CustName, CompCode) VALUES (?, ?, 'HQ')"), {id, name});
    }
    // A loan: scheme 0 Personal Loan, 1 Flexi Loan.
    static void loan(const char* id, const char* cust, const char* comp, int scheme, const char* loanBal, const char* collector,
                     const char* totInt, const QDate& nextDue)
    {
        // The scheme goes into DragLoan. OldLoanCode is derived from the loan number, so loan X
        // gets X-OLD and a test can tell which loan a listed code came from.
        Exec(QStringLiteral("INSERT INTO LoanMast (LoanID, CustID, CompCode, DragLoan, LoanAmt, TrxDate, InsRate, LoanTerm, InstallmentAmt, "
                            "LastPayment, OldLoanCode, Memo5, LoanBal, TotCollectorAmt, TotInt, NextDueDate, LoanTypeID, LoanStatus) "
                            "VALUES (?, ?, ?, ?, 1000, '2026-12-31', 12, 4, 300, 300, ?, 'L7', ?, ?, ?, ?, 'MONTH', 'ACTIVE')"),
             {id, cust, comp, scheme, QString::fromLatin1(id) + QStringLiteral("-OLD"), loanBal, collector, totInt,
              nextDue.toString(QStringLiteral("yyyy-MM-dd"))});
    }
    static void sch(const char* loanId, int no, const QDate& due, const char* cap, const char* intr, const char* capPaid, const char* intPaid)
    {
        // The totals are added from their parts as Money: capital 90 and interest 10 give
        // PayableAmt 100, and paid parts of 40 and 10 give Payment 50.
        Exec(QStringLiteral("INSERT INTO SchMast (LoanID, SchID, CustID, DueDate, PayableAmt, CapitalAmt, InterestAmt, Payment, CapitalPayment, "
                            "InterestPayment) VALUES (?, ?, 'C1', ?, ?, ?, ?, ?, ?, ?)"),
             {loanId, no, due.toString(QStringLiteral("yyyy-MM-dd")), (M(cap) + M(intr)).toSql(), cap, intr,
              (M(capPaid) + M(intPaid)).toSql(), capPaid, intPaid});
    }
    // Returns customer then company, and callers index the list in that order. The loan row must
    // exist already.
    static QStringList parties(const QString& loanId)
    {
        const Recordset rs = OpenQuery(QStringLiteral("SELECT CustID, CompCode FROM LoanMast WHERE LoanID = ?"), {loanId});
        return {rs.text(0, 0), rs.text(0, 1)};
    }
    // An empty OrgAmt is bound as a typed null, not as empty text, so the column holds NULL.
    // DateCreated is 23:00 on the charge's own day, and BatchDate is that same day.
    static void batchRow(const ServicingBatchChargeRow& r)
    {
        const QStringList p = parties(r.LoanID);
        Exec(QStringLiteral("INSERT INTO ChargeMast (ChargeID, TrxDate, LoanID, CustID, CompCode, DueDate, LateAmt, LateInt, ChargeAmt, OrgAmt, "
                            "ChargeDesc, UserID, DateCreated, PType, BatchDate) VALUES (?, ?, ?, ?, ?, ?, 300, 18, ?, ?, 'Late charge', 'BATCH', ?, ?, ?)"),
             {r.ChargeID, r.TrxDate.toString(QStringLiteral("yyyy-MM-dd")), r.LoanID, p[0], p[1], r.DueDate.toString(QStringLiteral("yyyy-MM-dd")),
              r.ChargeAmt, r.OrgAmt.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(r.OrgAmt),
              r.TrxDate.toString(QStringLiteral("yyyy-MM-dd 23:00:00")), r.PType, r.TrxDate.toString(QStringLiteral("yyyy-MM-dd"))});
    }
    // The payment date and the time of keying in are separate arguments, so a test can enter a
    // payment dated earlier than the day it was typed. The amounts are fixed at 300, 12.5 and 2.5.
    static void payment(const char* payId, const char* loanId, const QDate& payDate, const QDateTime& keyedIn, const QDate& lastDue)
    {
        const QStringList p = parties(QString::fromLatin1(loanId));
        Exec(QStringLiteral("INSERT INTO PaymentMast (PayID, LoanID, CustID, CompCode, PayDate, PayAmt, IntAmt, DiscAmt, LastDueDate, DateCreated, "
                            "PaymentStatus) VALUES (?, ?, ?, ?, ?, 300, 12.5, 2.5, ?, ?, 'ACTIVE')"),
             {payId, loanId, p[0], p[1], payDate.toString(QStringLiteral("yyyy-MM-dd")), lastDue.toString(QStringLiteral("yyyy-MM-dd")),
              keyedIn.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
    }
    // A column name cannot be a bound value, so it is joined into the SQL text; the loan number is
    // still bound.
    static Money loanMoney(const char* loanId, const char* col)
    {
        return OpenQuery(QStringLiteral("SELECT ") + QString::fromLatin1(col) + QStringLiteral(" FROM LoanMast WHERE LoanID = ?"), {loanId})
            .money(0, QString::fromLatin1(col));
    }
    static Money chargeMoney(const QString& id, const char* col)
    {
        return OpenQuery(QStringLiteral("SELECT ") + QString::fromLatin1(col) + QStringLiteral(" FROM ChargeMast WHERE ChargeID = ?"), {id})
            .money(0, QString::fromLatin1(col));
    }
    // Runs on the business database unless another connection is named. A result that is not a
    // whole number comes back as 0.
    static int count(const QString& sql, const QVariantList& binds = {}, const QString& conn = ConnName::Kestrel)
    {
        return QueryValue(sql, binds, conn).toInt();
    }
};
