// Money on paper against the ledger: the receipt, the statement of account, the daily
// collection, the payment report and the loan listings of payments posted through the writer
// and rebuilt. Every paper names the same three figures (applied to the loan, the discount,
// the cash handed over), a statement closes on the loan's balance, and the listings show the
// loan's interest and its balance as at their date.
#include "pay_fixture.h"
#include "core/sqltext.h"
#include "loans/record/loansave.h"
#include "reports/engine/engine.h"
#include "reports/engine/ui/reportengine.h"
#include "reports/engine/ui/reportpreview.h"
#include "reports/window/catalogue.h"
#include "reports/window/filtermodel.h"
#include "reports/window/preparations.h"
#include "reports/window/printstep.h"
#include "support/pdftext.h"
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

QString templateFolder()
{
    return QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../../data/reports");
}

class PayPaper : public PayTest {
protected:
    void SetUp() override
    {
        PayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        WorkstationKey = QStringLiteral("02:00:00:00:00:09");
        ActionTitle = QStringLiteral("Statement of Account");
        UserAllowDisc = true;
    }
    void TearDown() override
    {
        Db::setServerNowForTesting(QDateTime());
        PayTest::TearDown();
    }

    // A loan booked through the loan save with its whole amount drawn down on its date.
    QString drawnLoan(const LoanTerms& t)
    {
        const QString loan = bookLoan(QStringLiteral("HQ0001"), t);
        Exec("INSERT INTO DrawDownMast (SID, LoanID, TrxDate, CompCode, DrawDownAmt, UserID) VALUES (?, ?, ?, 'HQ', ?, 'ADM1')",
             {QStringLiteral("D-") + loan, loan, QDate(2024, 3, 1), Money::parse(t.amount)->toSql()});
        Exec("UPDATE LoanMast SET PayOutAmt = LoanAmt WHERE LoanID = ?", {loan});
        return loan;
    }
    static Money loanMoney(const QString& loan, const char* col)
    {
        return money(QStringLiteral("SELECT %1 FROM LoanMast WHERE LoanID = ?").arg(QString::fromLatin1(col)), {loan});
    }
    static LoanTerms terms(int scheme, int term, const char* amount, int rate, const QDate& firstDue = QDate(2024, 4, 1))
    {
        LoanTerms t;
        t.firstDue = firstDue;
        t.scheme = scheme;
        t.term = term;
        t.amount = QString::fromLatin1(amount);
        t.rate = rate;
        return t;
    }
    // Posts a payment through the writer: the instalment part, late interest and discount.
    QString pay(const QString& loan, const QString& date, const QString& amount, const QString& lateInt = QStringLiteral("0"),
                const QString& disc = QStringLiteral("0"))
    {
        PaymentSaveInput in = payment(date, amount, loan);
        in.fields["IntAmt"] = lateInt;
        in.fields["DiscAmt"] = disc;
        const PaymentSaveOutcome o = SavePaymentRecord(in);
        EXPECT_TRUE(o.ok) << o.error.toStdString();
        return o.payId;
    }

    // The statement of one loan from..to: its staging rows by recordid.
    QMap<QString, QStringList> statement(const QString& loan, const QDate& from, const QDate& to)
    {
        ReportWindowState st;
        st.reportFile = QStringLiteral("StatementList.rpt");
        st.caption = ActionTitle;
        st.idFrom = loan;
        st.model = LoadFilterModel(FindReportSetup(st.reportFile), st.reportFile);
        PreparationArgs a;
        a.dateFrom = from;
        a.dateTo = to;
        a.state = &st;
        EXPECT_TRUE(PrepareStatementOfAccount(a));
        QMap<QString, QStringList> out;
        const Recordset rs = OpenQuery("SELECT recordid, s1, c1, c2 FROM MasterReport WHERE pcname = ? AND reportname = ? AND s10 = ?",
                                       {WorkstationKey, st.reportFile, loan});
        for (int r = 0; r < rs.rowCount(); ++r)
            out.insert(rs.text(r, 0), {rs.text(r, 1), rs.money(r, "c1").toPlain(), rs.money(r, "c2").toPlain()});
        return out;
    }
    static Money closing(const QMap<QString, QStringList>& lines)
    {
        Money b;
        for (const QStringList& l : lines) b = b + *Money::parse(l[1]) - *Money::parse(l[2]);
        return b;
    }
    static QString staged(const QString& file)
    {
        return QStringLiteral("{MasterReport.pcname}=") + QuoteSql(WorkstationKey) + QStringLiteral(" And {MasterReport.ReportName} = ") +
               QuoteSql(file);
    }

    // A shipped template printed to a PDF; its text with the blanks folded.
    QString printed(const QString& file, const QString& formula, const QStringList& params = {})
    {
        ReportSettings s;
        s.reportFileName = file;
        s.selectionFormula = formula;
        s.templateFolder = templateFolder();
        s.parameterFields = params;
        const ReportOutcome r = PrepareReport(s);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        if (!r.ok) return QString();
        const QString pdf = dir_.filePath(QString(file).replace(QLatin1Char(' '), QLatin1Char('_')) + QStringLiteral(".pdf"));
        QString error;
        EXPECT_TRUE(WriteReportPdf(r.report, pdf, &error)) << error.toStdString();
        return PdfText(pdf).simplified();
    }
    // The printed line of a list that starts with the key.
    QString printedRow(const QString& file, const QString& formula, const QString& key, const QStringList& params = {})
    {
        const QString all = printedLines(file, formula, params);
        for (const QString& l : all.split(QLatin1Char('\n')))
            if (l.simplified().startsWith(key)) return l.simplified();
        return QStringLiteral("(no line for %1 in)\n%2").arg(key, all);
    }
    QString printedLines(const QString& file, const QString& formula, const QStringList& params)
    {
        printed(file, formula, params);
        return PdfText(dir_.filePath(QString(file).replace(QLatin1Char(' '), QLatin1Char('_')) + QStringLiteral(".pdf")));
    }
    QTemporaryDir dir_;
};

} // namespace

// A payment of 433.33 with a discount of 50.00 applies 433.33 to the loan; the borrower hands
// over 383.33. The receipt, the daily collection, the payment report and the statement all
// say so, and the statement closes on the loan's 10,866.67.
TEST_F(PayPaper, ReceivedIsTheCashHandedOverOnEveryPaper)
{
    const QString loan = drawnLoan(terms(0, 12, "10000", 13));
    ASSERT_EQ(loanMoney(loan, "LoanBal"), m("11300"));
    const QString payId = pay(loan, "15-04-2024", "433.33", "0", "50");
    ASSERT_EQ(loanMoney(loan, "LoanBal"), m("10866.67"));

    // Both receipts.
    const QString receipt = QStringLiteral("{PaymentMast.PayID}=") + QuoteSql(payId);
    for (const char* file : {"Payment Receipt.rpt", "Payment Receipt Old.rpt"}) {
        SCOPED_TRACE(file);
        const QString text = printed(QString::fromLatin1(file), receipt, {QStringLiteral("RptID;0;True")});
        for (const char* v : {"Instalment 433.33", "Applied to loan 433.33", "Less discount given 50.00", "Total received 383.33",
                              "10,866.67"})
            EXPECT_TRUE(text.contains(QString::fromLatin1(v))) << v << "\n" << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Total received 433.33"))) << text.toStdString();
    }

    // The payment report: the discount and what was received.
    const QString list = printedRow(QStringLiteral("PaymentList.rpt"), QStringLiteral("{PaymentMast.PayID}=") + QuoteSql(payId), "15-04-2024");
    EXPECT_TRUE(list.contains(QStringLiteral("433.33 0.00 0.00 0.00 50.00 383.33"))) << list.toStdString();

    // The daily collection.
    RegisterStagingPreparations();
    ReportWindowState dc;
    dc.reportFile = QStringLiteral("DailyCollection.rpt");
    PreparationArgs a;
    a.dateFrom = QDate(2024, 4, 15);
    a.dateTo = QDate(2024, 4, 15);
    a.state = &dc;
    ASSERT_TRUE(PrepareDailyCollection(a));
    const QString daily = printedRow(dc.reportFile, staged(dc.reportFile), "15-04-2024");
    EXPECT_TRUE(daily.contains(QStringLiteral("433.33 383.33 10,866.67"))) << daily.toStdString();

    // The statement: the cash and the discount are credited once each.
    const auto lines = statement(loan, QDate(2024, 3, 1), QDate(2024, 4, 30));
    EXPECT_EQ(lines.value(payId), (QStringList{"Payment", "0.00", "383.33"}));
    EXPECT_EQ(lines.value(payId + "*"), (QStringList{"Payment Discount", "0.00", "50.00"}));
    EXPECT_EQ(closing(lines), loanMoney(loan, "LoanBal"));
    const QString text = printed(QStringLiteral("StatementList.rpt"), staged(QStringLiteral("StatementList.rpt")));
    EXPECT_TRUE(text.contains(QStringLiteral("Total for loan"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("10,866.67"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("10,816.67"))) << text.toStdString();
}

// Every credit has its debit, so the statement closes on the loan's balance from any start
// date: a Flexi Loan's interest as it falls due (or when paid ahead of it), late interest a
// payment carried with no charge raised before it, and late interest that paid a charge.
TEST_F(PayPaper, StatementClosesOnTheLoansBalance)
{
    struct Case {
        const char* name;
        int scheme, term;
        const char* amount;
        int rate;
        QDate firstDue, payDate;
        const char* lateInt;   // IntAmt of the payment
        const char* batch;     // a Batch charge raised before the payment, or none
        QDate to;
        const char* balance;
        const char* line;      // a line the statement holds
    } cases[] = {
        {"flexi paid on its due date", 1, 6, "5000", 18, QDate(2025, 1, 1), QDate(2025, 1, 1), "0", nullptr, QDate(2025, 1, 15), "4198.81",
         "Interest for January 2025"},
        {"flexi paid ahead", 1, 6, "5000", 18, QDate(2025, 1, 1), QDate(2024, 12, 27), "0", nullptr, QDate(2024, 12, 31), "4198.81",
         "Interest in Advance"},
        {"flat with late interest and no charge", 0, 12, "1000", 12, QDate(2024, 4, 1), QDate(2024, 4, 15), "45", nullptr,
         QDate(2024, 4, 30), "1026.67", "Late Interest and Charges"},
        {"flat with late interest paying a charge", 0, 12, "1000", 12, QDate(2024, 4, 1), QDate(2024, 4, 15), "45", "45",
         QDate(2024, 4, 30), "1026.67", "Overdue Interest for 10-04-2024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString loan = drawnLoan(terms(c.scheme, c.term, c.amount, c.rate, c.firstDue));
        if (c.scheme == 1) ASSERT_EQ(loanMoney(loan, "TotLoanInt"), m("262.79"));
        if (c.batch)
            Exec("INSERT INTO ChargeMast (ChargeID, TrxDate, BatchDate, LoanID, CustID, CompCode, PType, ChargeAmt, OrgAmt, ChargeDesc) "
                 "VALUES (?, ?, ?, ?, 'HQ0001', 'HQ', 'Batch', ?, 0, 'Late charge')",
                 {QStringLiteral("B-") + loan, QDate(2024, 4, 10), QDate(2024, 4, 10), loan, Money::parse(QString::fromLatin1(c.batch))->toSql()});
        const QString instalment = c.scheme == 1 ? loanMoney(loan, "InstallmentAmt2").toPlain() : loanMoney(loan, "InstallmentAmt").toPlain();
        pay(loan, c.payDate.toString("dd-MM-yyyy"), instalment, QString::fromLatin1(c.lateInt));
        ASSERT_EQ(loanMoney(loan, "LoanBal"), m(c.balance));

        // From the loan's date, from a few days before the payment and from the day after it.
        for (const QDate& from : {QDate(2024, 3, 1), c.payDate.addDays(-3), c.payDate.addDays(1)}) {
            if (from > c.to) continue;
            SCOPED_TRACE(from.toString("dd-MM-yyyy").toStdString());
            const auto lines = statement(loan, from, c.to);
            EXPECT_EQ(closing(lines), loanMoney(loan, "LoanBal"));
            if (from == QDate(2024, 3, 1)) {
                QStringList texts;
                for (const QStringList& l : lines) texts << l[0];
                EXPECT_TRUE(texts.contains(QString::fromLatin1(c.line))) << texts.join(" | ").toStdString();
                EXPECT_FALSE(c.scheme == 1 && texts.contains("Total Loan Interest")) << texts.join(" | ").toStdString();
            }
        }
        statement(loan, QDate(2024, 3, 1), c.to);
        const QString text = printed(QStringLiteral("StatementList.rpt"), staged(QStringLiteral("StatementList.rpt")));
        EXPECT_TRUE(text.contains(loanMoney(loan, "LoanBal").toDisplay())) << text.toStdString();
        Exec("DELETE FROM MasterReport");
    }
}

// The as-at list: a loan closed after the as-at date owed on that date what it owed before
// the close; an open loan's later payment is added back.
TEST_F(PayPaper, AsAtListShowsTheBalanceOnItsDateClosedLoansIncluded)
{
    const QString closed = drawnLoan(terms(0, 12, "2500", 12));
    pay(closed, "15-04-2024", "150");
    ASSERT_EQ(loanMoney(closed, "LoanBal"), m("2650"));
    ASSERT_TRUE(CloseLoanRecord(closed, QStringLiteral("Close Loan")).ok);
    ASSERT_EQ(loanMoney(closed, "LoanBal"), Money());
    const QString open = drawnLoan(terms(0, 12, "1000", 12));
    pay(open, "15-04-2024", "93.33");
    pay(open, "15-05-2024", "93.33");

    const QString formula = QStringLiteral("{LoanMast.LoanID} = ") + QuoteSql(closed) + QStringLiteral(" or {LoanMast.LoanID} = ") +
                            QuoteSql(open);
    const QStringList asAt{QStringLiteral("RptID;False;True"), QStringLiteral("ToDate;date(2024,04,30);True")};
    const QString a = printedRow(QStringLiteral("LoanMastList3.rpt"), formula, closed, asAt);
    EXPECT_TRUE(a.contains(QStringLiteral("150.00 0.00 2,650.00"))) << a.toStdString();
    const QString b = printedRow(QStringLiteral("LoanMastList3.rpt"), formula, open, asAt);
    EXPECT_TRUE(b.contains(QStringLiteral("93.33 0.00 1,026.67"))) << b.toStdString();
}

// The Loan Listing's "Interest" is the loan's interest, whatever late interest was paid.
TEST_F(PayPaper, LoanListingShowsTheLoansInterest)
{
    const QString flat = drawnLoan(terms(0, 12, "10000", 18));
    const QString flexi = drawnLoan(terms(1, 6, "5000", 18, QDate(2025, 1, 1)));
    pay(loan_, "15-04-2024", "93.33", "30");
    ASSERT_EQ(loanMoney(loan_, "TotInt"), m("-30"));
    // Paid, Interest and Balance.
    struct Case { QString loan; const char* figures; } cases[] = {
        {flat, "0.00 1,800.00 11,800.00"}, {flexi, "0.00 262.79 5,000.00"}, {loan_, "93.33 120.00 1,026.67"}};
    const QString formula = QStringLiteral("{LoanMast.CompCode} = 'HQ'");
    for (const Case& c : cases) {
        const QString row = printedRow(QStringLiteral("LoanMastList.rpt"), formula, c.loan, {QStringLiteral("RptID;False;True")});
        EXPECT_TRUE(row.contains(QString::fromLatin1(c.figures))) << row.toStdString();
        EXPECT_FALSE(row.contains(QStringLiteral("-30.00"))) << row.toStdString();
    }
}
