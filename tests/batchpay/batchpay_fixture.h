/*
 * Puts a test database and the program's global settings into a known state before a test and
 * offers static helpers to book loans, read values back and make chosen writes fail. A test first
 * books loans with bookLoan, which chains addCustomer, loanFields and the real loan save, then
 * posts payments and compares what is stored through value, money, count or loanState. The two
 * fail helpers install database triggers, so a failure strikes inside the posting's own
 * transaction and a test can check what was rolled back.
 */
#pragma once
// Companies HQ and BR, customers, twelve-month loans of 1,000.00 booked through the loan
// save (schedule and planned payments built) and fully drawn down, an administrator at HQ,
// and the server's clock fixed.
#include "core/db.h"
#include "core/globals.h"
#include "core/settings.h"
#include "loans/record/loansave.h"
#include "payments/paymentrebuild.h"
#include "schedule/schedule.h"
#include "support/responder.h"
#include "support/testdb.h"

class BatchPayTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or fatal failure inside DbTest::SetUp only returns from that function, so it has
        // to be tested here before the first Exec needs a database.
        if (IsSkipped() || HasFatalFailure()) return;
        Exec("INSERT INTO CompMast (CompCode, CompDesc, AMLA, AMLACheckIC, YarelReceiptNo) VALUES ('HQ', 'Head Office', '0', '0', '0')");
        Exec("INSERT INTO CompMast (CompCode, CompDesc, AMLA, AMLACheckIC, YarelReceiptNo) VALUES ('BR', 'Branch', '0', '0', '0')");
        // loanFields and bookLoan refer to these codes (MONTH, S1, PINJAMAN SEMASA), so a change
        // here must be made there too.
        Exec("INSERT INTO LoanTypeMast (LoanTypeID) VALUES ('MONTH')");
        Exec("INSERT INTO LoanGroupMast (LoanGroupID) VALUES ('PINJAMAN SEMASA')");
        Exec("INSERT INTO LoanGroupMast (LoanGroupID) VALUES ('NPL')");
        Exec("INSERT INTO SalesmanMast (SalesmanID, SalesmanName, TotAccComm, TotPayComm) VALUES ('S1', 'ALI', 0, 0)");
        // These are globals of the process, not of the database: a value left by an earlier test
        // would carry over, so each is set again for every test.
        CurrentUserID = "ADM1";
        CurrentUserLevel = 5;
        CurrentCompCode = "HQ";
        Sys.AMLA = false;
        Sys.ORYYMMDD = false;
        Sys.PayToDate = true;
        Sys.CheckHoliday = true;
        Sys.AutoChangePayDate = false;
        Sys.PaymentReaderOldMethod = false;
        // With first instalments due on 01-04-2024, this date leaves the April, May and June rows
        // of a booked loan past due and the later ones still to come.
        Db::setServerNowForTesting(QDateTime(QDate(2024, 6, 20), QTime(10, 0)));
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even after a skipped or failed SetUp. The null time takes back
        // the fixed clock, which would otherwise outlive this test.
        Db::setServerNowForTesting(QDateTime());
        DbTest::TearDown();
    }
    static void addCustomer(const QString& id, const QString& comp, const QString& name = QStringLiteral("TAN AH KOW"))
    {
        Exec("INSERT INTO CustMast (CustID, CompCode, CustName, CustStatus, CreditLimit, TotLoan, TotLoanBal, TotTopUpAmt) "
             "VALUES (?, ?, ?, 'ACTIVE', 0, 0, 0, 0)",
             {id, comp, name});
    }
    // The terms as the text fields SaveLoan takes. The amounts are worked out from one another so
    // that the instalments add up to the total exactly: 1,000.00 at 12% gives 1,120.00, a twelfth
    // rounds to 93.33, and the last instalment takes the remaining cents, 1,120.00 - 11 x 93.33 =
    // 93.37.
    static LoanFields loanFields(const QString& custId, const QString& comp)
    {
        const Money amt = Money::fromWhole(1000);
        const Money total = amt + amt.times(0.12);
        const Money inst = Money::fromRaw(total.raw() / 12).roundHalfEven(2);
        const Money last = total - inst * 11;
        return LoanFields{{"CompCode", comp},          {"CustID", custId},           {"TrxDate", "01-03-2024"},
                          {"LoanAmt", "1000"},         {"LoanAmt2", "1000"},         {"TopUpAmt", "0.00"},
                          {"InsRate", "12"},           {"LoanTerm", "12"},           {"LoanTerm2", "0"},
                          {"LoanTypeID", "MONTH"},     {"NextDueDate", "01-04-2024"}, {"FirstPayment", inst.toPlain()},
                          {"InstallmentAmt", inst.toPlain()}, {"LastPayment", last.toPlain()},
                          {"InstallmentAmt2", inst.toPlain()}, {"LoanBal", total.toPlain()}, {"DragLoan", "0"},
                          {"LoanType", "Unsecured"},   {"LoanPurpose", "FLAT"},      {"SalesmanID", "S1"},
                          {"SalesmanComm", "0"},       {"SpecialSch", "0"},          {"AgreementPrint", "0"},
                          {"LoanStatus", "ACTIVE"},    {"PayOutAmt", "0"},           {"Bank", "CASH"},
                          {"LateChargePerDay", "0"}};
    }
    // A customer of the company and a loan of 1,000.00 over 12 months from 01-04-2024; a Flexi
    // Loan at 18% a year repays 100.00 a month over 11 months.
    static QString bookLoan(const QString& custId, const QString& comp = QStringLiteral("HQ"), bool flexi = false)
    {
        // The customer is inserted here, before the loan that names it, so a second call with the
        // same custId would insert that customer again.
        addCustomer(custId, comp);
        LoanSaveInput in;
        in.fields = loanFields(custId, comp);
        // Only the fields that differ are replaced. The balance starts at the bare principal of
        // 1,000.00, without the 120.00 of interest that loanFields adds in advance.
        if (flexi) {
            in.fields["DragLoan"] = "1";
            in.fields["InsRate"] = "18";
            in.fields["InstallmentAmt2"] = "100.00";
            in.fields["LoanBal"] = "1000.00";
            in.fields["LoanTerm"] = "11";
        }
        in.mode = QStringLiteral("New Loan");
        const LoanSaveOutcome o = SaveLoan(in);
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function
        // returning void. After a failed save the helper therefore carries on with the outcome's
        // loanId.
        EXPECT_TRUE(o.ok) << o.error.toStdString();
        // Drawing the loan down and setting its group come before the two rebuilds, so that those
        // work from the final loan row.
        Exec("UPDATE LoanMast SET PayOutAmt = LoanAmt, LoanGroupID = 'PINJAMAN SEMASA' WHERE LoanID = ?", {o.loanId});
        Transaction tx;
        RebuildPaymentLoan(o.loanId);
        RebuildPaymentCustomer(custId);
        tx.commit();
        return o.loanId;
    }
    // The loan's schedule built again from its terms.
    static void rebuildSchedule(const QString& loanId)
    {
        LoanFields f = loanFields(QueryValue("SELECT CustID FROM LoanMast WHERE LoanID = ?", {loanId}), QStringLiteral("HQ"));
        f["LoanID"] = loanId;
        ScheduleTerms terms;
        QString err;
        ASSERT_TRUE(LoanScheduleTerms(f, terms, &err)) << err.toStdString();
        const ScheduleWriteResult w = BuildLoanSchedule(terms);
        ASSERT_TRUE(w.ok) << w.error.toStdString();
    }
    static QString value(const QString& sql, const QVariantList& b = {}) { return QueryValue(sql, b); }
    // A value that does not read as an amount, such as the NULL sum of no rows, comes back as
    // zero. A check against zero therefore does not prove that a row exists.
    static Money money(const QString& sql, const QVariantList& b = {}) { return Money::fromText(QueryValue(sql, b)).value_or(Money()); }
    // The result is dereferenced unchecked, so the text must be a valid amount; an empty string
    // needs Money::parse with value_or instead.
    static Money m(const char* t) { return *Money::parse(QString::fromLatin1(t)); }
    // The table and condition are pasted into the SQL as they are; only the values in b are bound,
    // one for each question mark in the condition.
    static int count(const QString& table, const QString& where = QStringLiteral("1 = 1"), const QVariantList& b = {})
    {
        return QueryValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where), b).toInt();
    }
    // The loan's state a payment changes: totals, schedule rows and customer.
    static QStringList loanState(const QString& loan)
    {
        QStringList out;
        // Each query passed in must hold exactly one placeholder, which is bound to the loan.
        auto dump = [&](const QString& sql) {
            const Recordset rs = OpenQuery(sql, {loan});
            for (int r = 0; r < rs.rowCount(); ++r) {
                QStringList row;
                for (int c = 0; c < rs.columnCount(); ++c) {
                    const auto mo = Money::fromText(rs.text(r, c));
                    // NULL is written as a word to keep it apart from zero and empty text.
                    // Whatever reads as an amount goes through Money, so that the same number has
                    // one spelling whichever database returned it.
                    row << (rs.value(r, c).isNull() ? QStringLiteral("null") : mo ? mo->toSql() : rs.text(r, c));
                }
                // The loan's own code (in its last payment's ID) is left out.
                out << row.join(QLatin1Char('|')).replace(loan, QStringLiteral("<loan>"));
            }
        };
        dump("SELECT TotPay, TotInt, TotCharge, LoanBal, PayExtra, LastPaymentNo, LastPaymentDate, NextDueDate, LoanGroupID "
             "FROM LoanMast WHERE LoanID = ?");
        dump("SELECT SchID, DueDate, PayableAmt, Payment, CapitalPayment, InterestPayment, LoanBal FROM SchMast WHERE LoanID = ? "
             "ORDER BY SchID");
        dump("SELECT ChargeID, PType, ChargeAmt FROM ChargeMast WHERE LoanID = ? ORDER BY ChargeID");
        dump("SELECT c.TotLoan, c.TotLoanBal FROM CustMast c, LoanMast l WHERE l.LoanID = ? AND c.CustID = l.CustID");
        return out;
    }
    // Makes the database refuse every payment of the loan.
    static void failPaymentsOf(const QString& loan)
    {
        if (Db::kind() == DbKind::PostgreSQL) {
            Exec(QStringLiteral("CREATE FUNCTION kt_fail_pay() RETURNS trigger AS $$ BEGIN IF NEW.LoanID = '%1' THEN "
                                "RAISE EXCEPTION 'injected failure'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql")
                     .arg(loan));
            Exec("CREATE TRIGGER kt_fail_pay BEFORE INSERT ON PaymentMast FOR EACH ROW EXECUTE FUNCTION kt_fail_pay()");
        } else {
            // In SQLite, ABORT undoes the failing statement but leaves the transaction open, so
            // the posting has to roll back its earlier writes itself. PostgreSQL refuses further
            // statements until the rollback.
            Exec(QStringLiteral("CREATE TRIGGER kt_fail_pay BEFORE INSERT ON PaymentMast WHEN NEW.LoanID = '%1' "
                                "BEGIN SELECT RAISE(ABORT, 'injected failure'); END")
                     .arg(loan));
        }
    }
    // Makes the database refuse the writes (event INSERT or UPDATE) of the table that give
    // the row whose keyColumn is key a PayID.
    static void failPayIdWrites(const QString& table, const QString& event, const QString& keyColumn, const QString& key)
    {
        const QString name = QStringLiteral("kt_fail_") + table.toLower();
        // A write that leaves PayID empty or NULL does not match and passes, so the posting can
        // still store its error text for the same row.
        const QString when = QStringLiteral("NEW.%1 = '%2' AND NEW.PayID <> ''").arg(keyColumn, key);
        if (Db::kind() == DbKind::PostgreSQL) {
            Exec(QStringLiteral("CREATE FUNCTION %1() RETURNS trigger AS $$ BEGIN IF %2 THEN "
                                "RAISE EXCEPTION 'injected failure'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql")
                     .arg(name, when));
            Exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE FUNCTION %1()").arg(name, event, table));
        } else {
            Exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 WHEN %4 BEGIN SELECT RAISE(ABORT, 'injected failure'); END")
                     .arg(name, event, table, when));
        }
    }
};
