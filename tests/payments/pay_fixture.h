/*
 * Gives payment tests a database with one booked loan, and the helpers to post against it and
 * compare. SetUp stores the masters and customers first, then sets the signed-in user, then books
 * loan_ through SaveLoan; helpers called without a loan ID fall back on loan_. A test takes a
 * field map from payment or storedPayment, changes some keys, hands it to the save and compares
 * loanState from before and after.
 */
#pragma once
// Two companies, a customer and a twelve-month loan of 1,000.00 booked through the loan
// save (schedule built), an administrator signed in at HQ.
#include "core/catalog.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/settings.h"
#include "loans/record/loansave.h"
#include "payments/paymentrebuild.h"
#include "payments/paymentsave.h"
#include "schedule/calculators.h"
#include "pay_fields.h"
#include "support/responder.h"
#include "support/testdb.h"

class PayTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be asked for here; otherwise the inserts would run without a usable database.
        if (IsSkipped() || HasFatalFailure()) return;
        Exec("INSERT INTO CompMast (CompCode, CompDesc, AMLA, AMLACheckIC, YarelReceiptNo) VALUES ('HQ', 'Head Office', '0', '0', '0')");
        Exec("INSERT INTO CompMast (CompCode, CompDesc, AMLA, AMLACheckIC, YarelReceiptNo) VALUES ('BR', 'Branch', '0', '0', '0')");
        Exec("INSERT INTO LoanTypeMast (LoanTypeID) VALUES ('MONTH')");
        Exec("INSERT INTO LoanTypeMast (LoanTypeID) VALUES ('DAILY')");
        Exec("INSERT INTO LoanTypeMast (LoanTypeID) VALUES ('WEEK')");
        Exec("INSERT INTO SalesmanMast (SalesmanID, SalesmanName, TotAccComm, TotPayComm) VALUES ('S1', 'ALI', 0, 0)");
        addCustomer("HQ0001", "HQ");
        addCustomer("BR0001", "BR");
        // These globals outlast a single test in the same process, so each SetUp writes them anew,
        // and does so before the loan is saved.
        CurrentUserID = "ADM1";
        CurrentUserLevel = 5;
        CurrentCompCode = "HQ";
        Sys.AMLA = false;
        Sys.ORYYMMDD = false;
        // The default terms are 1,000.00 at 12 percent over 12 months, which gives eleven
        // instalments of 93.33 and a last one of 93.37. An empty ID stops the test, since payment
        // and loanState would have no loan to work on.
        loan_ = bookLoan("HQ0001");
        ASSERT_FALSE(loan_.isEmpty());
    }
    static void addCustomer(const char* id, const char* comp)
    {
        Exec("INSERT INTO CustMast (CustID, CompCode, CustName, CustStatus, CreditLimit, TotLoan, TotLoanBal, TotTopUpAmt) "
             "VALUES (?, ?, 'TAN AH KOW', 'ACTIVE', 0, 0, 0, 0)",
             {QString::fromLatin1(id), QString::fromLatin1(comp)});
    }
    // A loan of the customer's company; terms "MONTH" x 12 or "DAILY" x n.
    static QString bookLoan(const QString& custId, const QString& interval = QStringLiteral("MONTH"), int term = 12,
                            const QString& amount = QStringLiteral("1000"))
    {
        const bool daily = interval == QLatin1String("DAILY");
        // LoanTerms is declared further down, which works because member bodies are compiled once
        // the class is complete. A daily loan gets no interest and falls due from the day after
        // the loan date, the others from a month after it.
        LoanTerms t;
        t.interval = interval;
        t.term = term;
        t.amount = amount;
        t.rate = daily ? 0 : 12;
        t.firstDue = daily ? QDate(2024, 3, 2) : QDate(2024, 4, 1);
        return bookLoan(custId, t);
    }
    // The terms of a loan of any scheme: Personal Loan FLAT or REDUCING (interest by the rule
    // of 78), or Flexi Loan; grace rows ahead of the instalments; a salesman's commission.
    struct LoanTerms {
        int scheme = 0;                               // DragLoan: 0 Personal, 1 Flexi
        QString purpose = QStringLiteral("FLAT");     // LoanPurpose of a Personal Loan
        QString interval = QStringLiteral("MONTH");   // MONTH or WEEK
        int term = 12, grace = 0;
        QString amount = QStringLiteral("1000");
        int rate = 12;                                // percent a year
        QDate firstDue = QDate(2024, 4, 1);
        QString salesman = QStringLiteral("S1");
        QString comm = QStringLiteral("0");
        QString group;                                // LoanGroupID, none when empty
        QString payOut = QStringLiteral("0");         // PayOutAmt (the amount drawn down)
    };
    static QString bookLoan(const QString& custId, const LoanTerms& t)
    {
        // The loan takes its customer's company, so a loan for BR0001 is a branch loan even while
        // HQ is signed in.
        const QString comp = QueryValue("SELECT CompCode FROM CustMast WHERE CustID = ?", {custId});
        const Money amt = *Money::parse(t.amount);
        // Interest is flat on the full amount for the term in years: 12 months count as 1.0, 26
        // weeks as 0.5 and a daily loan as 0, whatever its rate.
        const double years = t.interval == QLatin1String("WEEK") ? t.term / 52.0 : t.interval == QLatin1String("DAILY") ? 0 : t.term / 12.0;
        const Money interest = amt.times(t.rate / 100.0 * years).roundHalfEven(2);
        Money total = amt + interest;
        // The rounding difference goes into the last instalment so that the schedule adds up to
        // the total: 1,120.00 / 12 gives 93.33, eleven of them make 1,026.63, and 93.37 is left.
        // The term must not be 0.
        Money inst = Money::fromRaw(total.raw() / t.term).roundHalfEven(2);
        Money last = total - inst * (t.term - 1);
        const bool flexi = t.scheme == 1;
        if (flexi || t.grace > 0 || t.interval == QLatin1String("WEEK")) {
            // Grace rows, weeks and Flexi terms as the loan screen's calculator gives them.
            InstalmentFields calc;
            calc.LoanAmt = t.amount;
            calc.InsRate = QString::number(t.rate);
            calc.LoanTerm = calc.LoanTerm3 = QString::number(t.term);
            calc.LoanTerm2 = QString::number(t.grace);
            calc.LoanTypeID = t.interval;
            calc.DragLoan = t.scheme;
            // If the calculator does not finish, the flat figures from above stay in use.
            if (CalcInstalments(calc, Sys.RoundedInstallment).done) {
                inst = *Money::parse(calc.InstallmentAmt);
                last = *Money::parse(calc.LastPayment);
                total = *Money::parse(calc.LoanBal);
            }
        }
        LoanSaveInput in;
        // A Flexi Loan is saved with the bare principal as its balance, 2,000.00 for an amount of
        // 2000, where a Personal Loan's balance includes the interest, 1,120.00 for 1000.
        // LoanTerm2 carries the grace rows.
        in.fields = LoanFields{{"CompCode", comp},          {"CustID", custId},          {"TrxDate", "01-03-2024"},
                               {"LoanAmt", t.amount},       {"LoanAmt2", t.amount},      {"TopUpAmt", "0.00"},
                               {"InsRate", QString::number(t.rate)}, {"LoanTerm", QString::number(t.term)},
                               {"LoanTerm2", QString::number(t.grace)}, {"LoanTypeID", t.interval},
                               {"NextDueDate", t.firstDue.toString("dd-MM-yyyy")}, {"FirstPayment", inst.toPlain()},
                               {"InstallmentAmt", inst.toPlain()}, {"LastPayment", last.toPlain()},
                               {"InstallmentAmt2", inst.toPlain()}, {"LoanBal", (flexi ? amt : total).toPlain()},
                               {"DragLoan", QString::number(t.scheme)}, {"LoanType", "Unsecured"},
                               {"LoanPurpose", t.purpose},  {"SalesmanID", t.salesman},  {"SalesmanComm", t.comm},
                               {"SpecialSch", "0"},         {"AgreementPrint", "0"},     {"LoanStatus", "ACTIVE"},
                               {"PayOutAmt", t.payOut},     {"Bank", "CASH"},
                               {"LateChargePerDay", "0"}};
        // Without a group the key is left out altogether instead of being sent empty.
        if (!t.group.isEmpty()) in.fields["LoanGroupID"] = t.group;
        in.mode = QStringLiteral("New Loan");
        const LoanSaveOutcome o = SaveLoan(in);
        // ASSERT_TRUE needs a function that returns void, so a refused save is recorded here and
        // the code goes on; a caller that depends on the loan checks the ID itself.
        EXPECT_TRUE(o.ok) << o.error.toStdString();
        // The loan as a rebuild leaves it, so that a payment's changes can be compared.
        Transaction tx;
        RebuildPaymentLoan(o.loanId);
        RebuildPaymentCustomer(custId);
        tx.commit();
        return o.loanId;
    }
    // A new payment of the loan as the screen fills it.
    PaymentSaveInput payment(const QString& payDate, const QString& amount, const QString& loanId = QString()) const
    {
        const QString loan = loanId.isEmpty() ? loan_ : loanId;
        PaymentSaveInput in;
        in.mode = QStringLiteral("New Payment");
        // The customer is read from the loan instead of being passed in, so the payment cannot
        // name a customer other than the loan's.
        in.fields = NewPaymentFieldsOf(loan, QueryValue("SELECT CustID FROM LoanMast WHERE LoanID = ?", {loan}), payDate, amount);
        return in;
    }
    // The stored row as the screen's fields hold it after a load, for an edit.
    static PaymentSaveInput storedPayment(const QString& payId)
    {
        PaymentSaveInput in;
        in.mode = QStringLiteral("Edit Payment");
        in.newPayment = false;
        const Recordset rs = OpenQuery("SELECT * FROM PaymentMast WHERE PayID = ?", {payId});
        EXPECT_EQ(rs.rowCount(), 1);
        for (const QString& c : PaymentMastInsertColumns(false)) {
            // With no row the map stays empty; the check above has then already failed the test.
            if (rs.isEmpty()) break;
            const TableDef* t = Catalog::instance().table("PaymentMast");
            const ColumnDef* col = t->column(c);
            // DateCreated is kept out of the day format and copied as text, since dd-MM-yyyy would
            // drop a time of day. Other dates become screen text, and a null date becomes an empty
            // string.
            if (col->type == ColType::DateTime && c != QLatin1String("DateCreated"))
                in.fields[c] = rs.date(0, c) ? rs.date(0, c)->toString("dd-MM-yyyy") : QString();
            else if (col->type == ColType::Money)
                in.fields[c] = rs.money(0, c).toPlain();
            else
                in.fields[c] = rs.text(0, c);
        }
        return in;
    }
    static QString value(const QString& sql, const QVariantList& b = {}) { return QueryValue(sql, b); }
    // Text that does not read as money gives zero, so a result of 0.00 does not prove that a value
    // is stored; use value where that matters.
    static Money money(const QString& sql, const QVariantList& b = {}) { return Money::fromText(QueryValue(sql, b)).value_or(Money()); }
    static Money m(const char* t) { return *Money::parse(QString::fromLatin1(t)); }
    static int count(const QString& table, const QString& where = QStringLiteral("1 = 1"), const QVariantList& b = {})
    {
        // Table and condition are pasted into the SQL text; values belong in b, one for each
        // question mark.
        return QueryValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where), b).toInt();
    }
    // The loan's state a payment changes: totals, schedule rows, charges and customer.
    QStringList loanState(const QString& loanId = QString()) const
    {
        const QString loan = loanId.isEmpty() ? loan_ : loanId;
        QStringList out;
        // Each query passed here needs exactly one question mark, which takes the loan ID.
        auto dump = [&](const QString& sql) {
            const Recordset rs = OpenQuery(sql, {loan});
            for (int r = 0; r < rs.rowCount(); ++r) {
                QStringList row;
                for (int c = 0; c < rs.columnCount(); ++c) {
                    const QVariant v = rs.value(r, c);
                    // Whatever reads as money is written in one form, so that a difference in
                    // notation alone does not count as a change. Null stays distinct from zero and
                    // from empty text.
                    const auto money = Money::fromText(rs.text(r, c));
                    row << (v.isNull() ? QStringLiteral("null") : money ? money->toSql() : rs.text(r, c));
                }
                out << row.join(QLatin1Char('|'));
            }
        };
        dump("SELECT TotPay, TotInt, TotCharge, TotDiscAmt, TotCollectorAmt, LoanBal, PayExtra, TopUpAmt, LastPaymentNo, "
             "LastPaymentDate, NextDueDate, LoanGroupID, TotLoanInt FROM LoanMast WHERE LoanID = ?");
        dump("SELECT SchID, DueDate, PayableAmt, CapitalAmt, InterestAmt, Payment, CapitalPayment, InterestPayment, LoanBal, "
             "PayExtra, IntChargeAmt, IntAmt, DragInt, DragIntPaid FROM SchMast WHERE LoanID = ? ORDER BY SchID");
        dump("SELECT ChargeID, PType, ChargeAmt FROM ChargeMast WHERE LoanID = ? ORDER BY ChargeID");
        dump("SELECT c.TotLoan, c.TotLoanBal, c.TotTopUpAmt FROM CustMast c, LoanMast l WHERE l.LoanID = ? AND c.CustID = l.CustID");
        return out;
    }
    QString loan_;
};
