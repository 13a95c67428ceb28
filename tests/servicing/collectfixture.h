/*
 * Sets up two companies with one customer each and a signed-in user of HQ, and offers helpers to
 * add loans with schedules and read dates and amounts back. Tests add a loan with addLoan and its
 * instalments with addRows; the two are not linked, so balances and due dates must be made to
 * agree by the test. The reading helpers turn missing values into empty dates or zero.
 */
#pragma once
// Companies, customers and loans for the collection tests.
#include "core/db.h"
#include "core/globals.h"
#include "core/settings.h"
#include "support/testdb.h"
#include "support/values.h"
#include <QVector>

class CollectTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Stops here when the base SetUp skipped or failed, since the inserts below need its
        // database.
        if (IsSkipped() || HasFatalFailure()) return;
        Exec("INSERT INTO CompMast (CompCode, CompDesc) VALUES ('HQ', 'Head Office')");
        Exec("INSERT INTO CompMast (CompCode, CompDesc) VALUES ('BR', 'Branch')");
        addCustomer("HQ0001", "HQ", "TAN AH KOW", "800101-01-1111");
        addCustomer("BR0001", "BR", "LIM AH MOI", "810202-02-2222");
        CurrentUserID = "ADM1";
        CurrentUserLevel = 3;
        CurrentCompCode = "HQ";
        CurrentCompDesc = "Head Office";
        // This list is a global, so entries left by an earlier test would otherwise carry over.
        UserCompanyList.clear();
    }
    static void addCustomer(const char* id, const char* comp, const char* name, const char* nic)
    {
        Exec("INSERT INTO CustMast (CustID, CompCode, CustName, CustNIC, CustStatus, CreditLimit, CustTel1, CustHP1) "
             "VALUES (?, ?, ?, ?, 'ACTIVE', 0, '03-1111', '012-2222')",
             {QString::fromLatin1(id), QString::fromLatin1(comp), QString::fromLatin1(name), QString::fromLatin1(nic)});
    }
    // A loan; dates day first.
    static void addLoan(const QString& id, const QString& comp, const QString& cust, const QString& word,
                        const QDate& trxDate, const QDate& firstDue, const char* loanAmt = "1000", const char* totPay = "0",
                        const QString& oldCode = QString(), const QString& user = QStringLiteral("ADM1"))
    {
        // One amount fills both LoanAmt and LoanBal, and one date fills both OrgDueDate and
        // NextDueDate. A totPay argument does not lower LoanBal: 1000 lent with 300 paid still
        // stores a balance of 1000.
        Exec("INSERT INTO LoanMast (LoanID, CompCode, CustID, LoanStatus, OldLoanCode, TrxDate, LoanAmt, LoanBal, InsRate, "
             "LoanTerm, DragLoan, LoanType, LoanTypeID, TotPay, PayOutAmt, OrgDueDate, NextDueDate, UserID) "
             "VALUES (?, ?, ?, 'ACTIVE', ?, ?, ?, ?, 12, 12, '0', 'Unsecured', ?, ?, 0, ?, ?, ?)",
             {id, comp, cust, oldCode, trxDate, M(loanAmt).toSql(), M(loanAmt).toSql(), word, M(totPay).toSql(), firstDue,
              firstDue, user});
    }
    // Schedule rows of 100.00; paid: the amount paid on each row.
    static void addRows(const QString& loan, const QString& cust, const QVector<QDate>& dues, const QVector<const char*>& paid = {})
    {
        // SchID counts from 1 in each call. A paid list shorter than the dates leaves the rest
        // unpaid: three dates with 100 and 40 store 100, 40 and 0.
        for (int i = 0; i < dues.size(); ++i)
            Exec("INSERT INTO SchMast (SchID, LoanID, CustID, DueDate, PayableAmt, CapitalAmt, InterestAmt, Payment) "
                 "VALUES (?, ?, ?, ?, 100, 90, 10, ?)",
                 {i + 1, loan, cust, dues.at(i), M(i < paid.size() ? paid.at(i) : "0").toSql()});
    }
    static QVector<QDate> dueDates(const QString& loan)
    {
        QVector<QDate> out;
        const Recordset rs = OpenQuery("SELECT DueDate FROM SchMast WHERE LoanID = ? ORDER BY SchID", {loan});
        // A null date is kept as an invalid QDate, so positions in the result still match the
        // schedule rows.
        for (int r = 0; r < rs.rowCount(); ++r) out << rs.date(r, "DueDate").value_or(QDate());
        return out;
    }
    static QDate loanDate(const QString& loan, const char* col)
    {
        const Recordset rs = OpenQuery(QStringLiteral("SELECT %1 FROM LoanMast WHERE LoanID = ?").arg(QString::fromLatin1(col)), {loan});
        // A missing loan and a null date both give an invalid QDate; a test that must tell them
        // apart has to count the loan.
        return rs.isEmpty() ? QDate() : rs.date(0, QString::fromLatin1(col)).value_or(QDate());
    }
    // Text that does not parse as an amount counts as zero.
    static Money money(const QString& sql, const QVariantList& b = {}) { return Money::fromText(QueryValue(sql, b)).value_or(Money()); }
    static int count(const QString& sql, const QVariantList& b = {}) { return QueryValue(sql, b).toInt(); }
};
