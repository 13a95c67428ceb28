/*
 * Prepares the rows and globals a test starts from and clears the menu actions before and after
 * it. SetUp goes through DbTest first, then inserts the companies and the user and signs the clerk
 * in by setting the globals directly. The static helpers write straight to the tables through
 * Exec, so a test or derived SetUp calls them after this SetUp has got through.
 */
#pragma once
// A customer screen fixture for the loan tab, photos, documents, delete and import tests:
// companies HQ and BR, a clerk signed in at HQ, and helpers that write loan rows.
#include "core/db.h"
#include "core/globals.h"
#include "core/settings.h"
#include "core/ui/menuactions.h"
#include "support/responder.h"
#include "support/testdb.h"
#include <QDate>
#include <QDateTime>

class CustTabTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Exec(QStringLiteral("INSERT INTO CompMast (CompCode, CompDesc) VALUES ('HQ', 'Head Office')"));
        Exec(QStringLiteral("INSERT INTO CompMast (CompCode, CompDesc) VALUES ('BR', 'Branch')"));
        Exec(QStringLiteral("INSERT INTO UserMast (UserID, UserName, CompCode, UserLevel, AccessLoan) "
                            "VALUES ('CLERK1', 'Clerk', 'HQ', 'Clerk', 1)"));
        CurrentUserID = QStringLiteral("CLERK1");
        CurrentUserLevel = 1;
        CurrentCompCode = QStringLiteral("HQ");
        CurrentCompDesc = QStringLiteral("Head Office");
        // Fixes the server clock so that results do not depend on the day the tests run.
        Db::setServerNowForTesting(QDateTime(QDate(2024, 6, 10), QTime(10, 30)));
        // An empty action makes the openers treat the screen as absent; a test registers its own
        // when it needs one.
        for (const char* s : {"NewLoanFrm", "PaymentFrm", "LoanAppFrm"}) RegisterMenuAction(QString::fromLatin1(s), {});
    }
    void TearDown() override
    {
        // Test actions may capture locals of the test body by reference, and those are gone by
        // now, so the actions are dropped before a later test can call them.
        for (const char* s : {"NewLoanFrm", "PaymentFrm", "LoanAppFrm"}) RegisterMenuAction(QString::fromLatin1(s), {});
        DbTest::TearDown();
    }
    static void addCustomer(const QString& id, const QString& comp, const QString& name = QStringLiteral("TAN"),
                            const QString& nic = QString())
    {
        Exec(QStringLiteral("INSERT INTO CustMast (CustID, CompCode, CustName, CustNIC, CustOIC, CustOthIC, TrxDate) "
                            "VALUES (?, ?, ?, ?, '', '', ?)"),
             {id, comp, name, nic, QDateTime(QDate(2024, 1, 2), QTime(0, 0))});
    }
    // Callers fill it by position, so a field added or moved in the middle shifts their values.
    struct Loan {
        QString id, cust, comp;
        const char* amt = "0";
        const char* capital = "0";
        const char* bal = "0";
        const char* totPay = "0";
        const char* payExtra = "0";
        const char* disc = "0";
        const char* totInt = "0";
        const char* charge = "0";
        const char* collector = "0";
        const char* topUp = "0";
        int term = 12;
        const char* first = "0";
        QString group = QStringLiteral("PINJAMAN SEMASA");
    };
    static QVariant d(const char* x) { return QString::fromLatin1(x).toDouble(); }
    static void addLoan(const Loan& l)
    {
        // The bound values follow the column order, in which capital goes to PayOutAmt;
        // OldLoanCode is a literal and takes no value.
        Exec(QStringLiteral("INSERT INTO LoanMast (LoanID, CustID, CompCode, OldLoanCode, TrxDate, LoanAmt, PayOutAmt, LoanBal, "
                            "TotPay, PayExtra, TotDiscAmt, TotInt, TotCharge, TotCollectorAmt, TopUpAmt, LoanTerm, "
                            "FirstPayment, LoanGroupID) VALUES (?, ?, ?, '', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {l.id, l.cust, l.comp, QDateTime(QDate(2024, 2, 1), QTime(0, 0)), d(l.amt), d(l.capital), d(l.bal), d(l.totPay), d(l.payExtra),
              d(l.disc), d(l.totInt), d(l.charge), d(l.collector), d(l.topUp), l.term, d(l.first), l.group});
    }
    static int count(const QString& sql, const QVariantList& b = {}, const QString& conn = ConnName::Kestrel)
    {
        return QueryValue(sql, b, conn).toInt();
    }
};
