/*
 * Gives loan tests a common starting point made of database rows and the global values of a
 * signed-in user. SetUp runs the base set-up first, since the inserts need its database, and fills
 * the globals last. The static helpers insert one customer or loan each, so a test can add its own
 * rows in the same way. The company AMLA state is reset before and after each test, so nothing
 * carries over to the next one.
 */
#pragma once
#include "aml/amla.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/settings.h"
#include "support/responder.h"
#include "support/testdb.h"

// Two companies with a customer each; an ACTIVE loan at HQ and a CLOSED loan at BR whose
// customer belongs to HQ; an administrator signed in at HQ.
class LoanTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ResetCompanyAMLA();
        Exec("INSERT INTO CompMast (CompCode, CompDesc, AMLA, AMLACheckIC) VALUES ('HQ', 'Head Office', '0', '0')");
        Exec("INSERT INTO CompMast (CompCode, CompDesc, AMLA, AMLACheckIC) VALUES ('BR', 'Branch', '0', '0')");
        Exec("INSERT INTO LoanTypeMast (LoanTypeID) VALUES ('MONTH')");
        Exec("INSERT INTO LoanTypeMast (LoanTypeID) VALUES ('WEEK')");
        addCustomer("HQ0001", "HQ", "TAN AH KOW", "ACTIVE");
        addCustomer("BR0001", "BR", "LIM AH MOI", "ACTIVE");
        addLoan("HQ0001-001", "HQ", "HQ0001", "ACTIVE", "OLD-7");
        addLoan("BR0001-001", "BR", "HQ0001", "CLOSED", "");
        // These globals are not put back by TearDown, but each test gets them set afresh here and
        // may change them.
        CurrentUserID = "ADM1";
        CurrentUserLevel = 5;
        CurrentCompCode = "HQ";
        CurrentCompDesc = "Head Office";
        Sys.AMLA = false;
    }
    void TearDown() override
    {
        // Done before the base class takes its part down.
        ResetCompanyAMLA();
        DbTest::TearDown();
    }
    static void addCustomer(const char* id, const char* comp, const char* name, const char* status)
    {
        Exec("INSERT INTO CustMast (CustID, CompCode, CustName, CustStatus, CreditLimit) VALUES (?, ?, ?, ?, 0)",
             {QString::fromLatin1(id), QString::fromLatin1(comp), QString::fromLatin1(name), QString::fromLatin1(status)});
    }
    static void addLoan(const char* id, const char* comp, const char* cust, const char* status, const char* oldCode)
    {
        // Only the codes, the status and the old loan code vary. Dates and amounts are the same
        // for each loan, including a balance of 5900 on 5000 lent and a negative TotInt, so a test
        // that needs others has to update the row.
        Exec("INSERT INTO LoanMast (LoanID, CompCode, CustID, LoanStatus, OldLoanCode, TrxDate, LoanAmt, LoanAmt2, "
             "TopUpAmt, LoanBal, SalesmanComm, InsRate, LoanTerm, DragLoan, LoanType, LoanTypeID, Bank, SpecialSch, "
             "TotCollectorAmt, TotInt, PayOutAmt) VALUES (?, ?, ?, ?, ?, '2024-03-01', 5000, 5000, 0, 5900, 12.5, 18, 12, "
             "0, 'Unsecured', 'MONTH', '', '0', 150, -50, 0)",
             {QString::fromLatin1(id), QString::fromLatin1(comp), QString::fromLatin1(cust), QString::fromLatin1(status),
              QString::fromLatin1(oldCode)});
    }
    static QString value(const QString& sql, const QVariantList& b = {}) { return QueryValue(sql, b); }
};
