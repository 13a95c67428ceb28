/*
 * Brings the test database and the program's globals into one known state before each customer
 * test, with the clock held at 10 June 2024, 10:30. SetUp builds on the setup of DbTest and stops
 * if that was skipped or failed; TearDown puts back the AMLA state and the clock before the base
 * class cleans up. The static helpers supply a filled form, save it as a new customer and read
 * single values back, so a test can change one field and look at the result.
 */
#pragma once
#include "aml/amla.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/install.h"
#include "core/settings.h"
#include "customers/custsave.h"
#include "support/responder.h"
#include "support/testdb.h"
#include "users/password.h"

// Two companies, code tables, a manager who can co-sign, a clerk signed in at HQ.
class CustTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or fatal failure in the base setup returns from that function alone, so without
        // this line the inserts would run after a setup that did not finish.
        if (IsSkipped() || HasFatalFailure()) return;
        ResetCompanyAMLA();
        Exec(QStringLiteral("INSERT INTO CompMast (CompCode, CompDesc, AMLA, AMLACheckIC) VALUES ('HQ', 'Head Office', '0', '0')"));
        Exec(QStringLiteral("INSERT INTO CompMast (CompCode, CompDesc, AMLA, AMLACheckIC) VALUES ('BR', 'Branch', '0', '0')"));
        for (const char* r : {"MALAY", "CHINESE"})
            Exec(QStringLiteral("INSERT INTO CustRaceMast (CustRaceID, CustRaceDesc) VALUES (?, ?)"), {QString::fromLatin1(r), QString::fromLatin1(r)});
        for (const char* a : {"PERSONAL", "COMPANY"})
            Exec(QStringLiteral("INSERT INTO AreaMast (AreaCode, AreaDesc) VALUES (?, ?)"), {QString::fromLatin1(a), QString::fromLatin1(a)});
        Exec(QStringLiteral("INSERT INTO CampanyCategory (CompCatCode, CompCatDesc) VALUES ('NIL', 'NIL')"));
        Exec(QStringLiteral("INSERT INTO UserMast (UserID, UserName, UserDept, CompCode, UserLevel, AllowEdit) "
                            "VALUES ('MGR1', 'Manager', ?, 'HQ', 'Manager', 1)"),
             {PasswordDigest(QStringLiteral("pw3"))});
        Exec(QStringLiteral("INSERT INTO UserMast (UserID, UserName, UserDept, CompCode, UserLevel, AllowEdit) "
                            "VALUES ('CLERK1', 'Clerk', ?, 'HQ', 'Clerk', 0)"),
             {PasswordDigest(QStringLiteral("pw1"))});
        // These globals outlive a test and TearDown does not restore them, so they are set again
        // each time.
        CurrentUserID = QStringLiteral("CLERK1");
        CurrentUserLevel = 1;
        CurrentCompCode = QStringLiteral("HQ");
        CurrentCompDesc = QStringLiteral("Head Office");
        Sys.AMLA = false;
        Sys.IDEAL = false;
        Sys.CompCode2.clear();
        Sys.LinkAcc.clear();
        Db::setServerNowForTesting(QDateTime(QDate(2024, 6, 10), QTime(10, 30)));
    }
    void TearDown() override
    {
        ResetCompanyAMLA();
        // An invalid QDateTime replaces the fixed time, so it does not carry over into the next
        // test.
        Db::setServerNowForTesting(QDateTime());
        DbTest::TearDown();
    }
public:
    static CustomerFields validForm()
    {
        // HQ, CHINESE, PERSONAL and NIL are codes that SetUp inserts; a code changed here needs
        // its row there.
        CustomerFields f;
        f["TrxDate"] = "10-06-2024"; f["CustName"] = "TAN AH KOW"; f["CompCode"] = "HQ"; f["CustRace"] = "CHINESE";
        f["CustGender"] = "MALE"; f["AreaCode"] = "PERSONAL"; f["Employer"] = "Private"; f["CompCatCode"] = "NIL";
        f["CustStatus"] = "ACTIVE"; f["CustNIC"] = "800101-14-5555"; f["TotLoan"] = "0.00"; f["TotLoanAmt2"] = "0.00";
        f["TotLoanBal"] = "0.00";
        return f;
    }
    static CustomerSaveOutcome saveNew(const QString& comp = QStringLiteral("HQ"), const QString& name = QStringLiteral("TAN"))
    {
        CustomerSaveInput in;
        in.fields = validForm();
        in.fields["CompCode"] = comp;
        in.fields["CustName"] = name;
        // The check runs on in.fields itself, the same map the save reads next, so the company and
        // name have to be in place before it.
        CheckCustomerForm(in.fields, false);
        in.mode = QStringLiteral("New Customer");
        return SaveCustomerRecord(in);
    }
    static QString value(const QString& sql, const QVariantList& b = {}) { return QueryValue(sql, b); }
    // Text that is no number, such as an empty result, counts as 0.
    static int count(const QString& sql, const QVariantList& b = {}) { return QueryValue(sql, b).toInt(); }
};
