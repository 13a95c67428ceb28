/*
 * Extends DbTest with a second connection for the SMS store, a fixed clock, a current user and two
 * companies, set up before each test. Tests add customers, loans and schedule rows through the
 * static helpers, linking them by the ids they pass, and count the resulting messages with queued,
 * which reads the SMS connection.
 */
#pragma once
// A business database and an SMS store (a second database), with a few rows per list.
#include "core/db.h"
#include "core/globals.h"
#include "support/testdb.h"
#include <QDate>

class SmsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it is
        // checked here before db_ is used.
        if (IsSkipped() || HasFatalFailure()) return;
        QString err;
        ASSERT_TRUE(db_->open(ConnName::Sms, Store::Sms, true, &err)) << err.toStdString();
        // Fixes "now" so that results don't depend on the day of the run. The default loan due
        // date, 1 March, is then four days past.
        Db::setServerNowForTesting(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
        CurrentUserID = QStringLiteral("U1");
        CurrentUserLevel = 4;
        CurrentCompCode = QStringLiteral("HQ");
        company("HQ", "HQ Credit", "03-1111", "012-2222");
        company("BR", "BR Credit", "04-3333", "013-4444");
    }
    static void company(const char* code, const char* area, const char* tel, const char* hp)
    {
        Exec(QStringLiteral("INSERT INTO CompMast (CompCode, CompDesc, AreaCode, Tel1, HP1) VALUES (?, ?, ?, ?, ?)"),
             {code, code, area, tel, hp});
    }
    // A null dob is stored as NULL, for a customer without a birth date. Other dates are written
    // as yyyy-MM-dd text.
    static void customer(const char* id, const char* comp, const char* name, const QVariant& hp, const QVariant& dob = {},
                         const char* status = "ACTIVE", double totLoan = 1000, double totBal = 500,
                         const char* race = "CINA", const QDate& reg = QDate(2023, 1, 10))
    {
        Exec(QStringLiteral("INSERT INTO CustMast (CustID, CompCode, CustName, CustHP1, DOB, CustStatus, TotLoan, TotLoanBal, CustRace, TrxDate) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {id, comp, name, hp, dob.isNull() ? QVariant() : QVariant(dob.toDate().toString(QStringLiteral("yyyy-MM-dd"))), status,
              totLoan, totBal, race, reg.toString(QStringLiteral("yyyy-MM-dd"))});
    }
    // The defaults describe a half-repaid loan, 1000 lent and 500 left, so a test sets only the
    // fields it is about. The three ids have no default and must be given.
    struct Loan {
        const char* id; const char* cust; const char* comp;
        double amt = 1000, payout = 1000, bal = 500;
        QDate next = QDate(2024, 3, 1);
        int drag = 0; double rate = 1.5; const char* freq = "MONTH";
        const char* group = "PINJAMAN SEMASA"; const char* type = "Unsecured";
    };
    static void loan(const Loan& l)
    {
        Exec(QStringLiteral("INSERT INTO LoanMast (LoanID, CustID, CompCode, TrxDate, LoanAmt, PayOutAmt, LoanBal, NextDueDate, DragLoan, "
                            "InsRate, LoanTypeID, InstallmentAmt, LoanGroupID, LoanType) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {l.id, l.cust, l.comp, QStringLiteral("2023-06-01"), l.amt, l.payout, l.bal,
              l.next.toString(QStringLiteral("yyyy-MM-dd")), l.drag, l.rate, l.freq, 100.0, l.group, l.type});
    }
    static void schedule(const char* loan, int n, const QDate& due, double payable, double paid, double dragInt = 0, double dragPaid = 0)
    {
        Exec(QStringLiteral("INSERT INTO SchMast (SchID, LoanID, DueDate, PayableAmt, Payment, DragInt, DragIntPaid) VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {n, loan, due.toString(QStringLiteral("yyyy-MM-dd")), payable, paid, dragInt, dragPaid});
    }
    // The condition is appended directly after the table name, so it must begin with a space, as
    // in " WHERE ...". Without one, all rows are counted.
    static int queued(const QString& where = QString())
    {
        return QueryValue(QStringLiteral("SELECT COUNT(*) FROM SMSList") + where, {}, ConnName::Sms).toInt();
    }
};
