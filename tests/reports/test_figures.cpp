// Figures that match their titles: the as-at loan list, the unsettled interest, the ageing by
// month, the late-charges invoice, the payment list's charges and total, the due-diligence
// forms, the reminder's address, the Chinese application form and the summary statements,
// each rendered to PDF from one small hand-computed fixture and read back.
//
// The fixture: loan L0001 of 12,000.00 payable in ten instalments of 1,200.00 (capital 1,000.00,
// interest 200.00) due on the 10th of each month from January to October 2025, paid on
// 10-01, 10-02 and 15-04-2025 (balance 12,000.00 -> 10,800.00 -> 9,600.00 -> 8,400.00);
// loan L0002 of 2,500.00 in two instalments (interest 250.00 each) settled on 20-01-2025.
#include "template_render.h"
#include "reports/engine/ui/reportpreview.h"
#include "core/db.h"
#include "core/globals.h"
#include "reports/engine/engine.h"
#include "reports/engine/template.h"
#include "support/testdb.h"
#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Names and values travel in the same pairs, so each bound value lines up with its column. Table
// and column names are spliced into the SQL as they stand; only the values are bound.
void insert(const QString& table, const QList<QPair<QString, QVariant>>& values)
{
    QStringList cols, marks;
    QVariantList binds;
    for (const auto& v : values) {
        cols << v.first;
        marks << QStringLiteral("?");
        binds << v.second;
    }
    Exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))), binds);
}

QDate D(int y, int m, int d) { return QDate(y, m, d); }

// The amounts of the PDF line that starts with the text, in order.
QStringList amountsOfLine(const QString& text, const QString& start)
{
    // Accepts amounts with two decimals and comma-grouped thousands, such as -1,200.00. The
    // look-behind and look-ahead refuse a match inside a longer number, so an ungrouped 1234.56 or
    // a three-decimal 12.345 yields nothing rather than a fragment. Dates such as 10-04-2025 hold
    // no decimal point and are passed over.
    static const QRegularExpression amount(QStringLiteral(R"((?<![\d,.])-?\d{1,3}(?:,\d{3})*\.\d{2}(?![\d]))"));
    // The first line with that start decides, even when it holds no amounts; the result is then an
    // empty list.
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (line.trimmed().startsWith(start)) {
            QStringList out;
            for (auto it = amount.globalMatch(line); it.hasNext();) out << it.next().captured(0);
            return out;
        }
    // A one-element marker instead of an empty list makes the comparison fail with the label in
    // its message, and keeps "no such line" apart from "line without amounts".
    return {QStringLiteral("(no line starting with %1)").arg(start)};
}

// The amounts of the first line with amounts after the line that holds the label (a total
// printed under its caption).
QStringList amountsAfter(const QString& text, const QString& label)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Amounts on the caption's own line are ignored. The search below it has no limit, so it
    // passes over text lines until one with amounts turns up.
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].contains(label))
            for (int k = i + 1; k < lines.size(); ++k) {
                // The line's own first character serves as the start text, so amountsOfLine
                // accepts the line whatever it begins with and the marker cannot come back from
                // here.
                const QStringList a = amountsOfLine(lines[k], lines[k].trimmed().left(1));
                if (!lines[k].trimmed().isEmpty() && !a.isEmpty()) return a;
            }
    return {QStringLiteral("(no total under %1)").arg(label)};
}

// Google Test builds a new object for each test, so the rows are inserted and the temporary
// directory created anew every time. Tests may therefore adjust rows before they render.
class ReportFigures : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function. Without this
        // check fill() would go on to run against a database that may not be there.
        if (IsSkipped() || HasFatalFailure()) return;
        CompanyName = QStringLiteral("Kestrel Credit Sdn Bhd");
        try {
            fill();
        } catch (const DbError& e) {
            // FAIL records a fatal failure with the database's message, and Google Test then
            // leaves out the test body, so no report is rendered from half-filled tables.
            FAIL() << e.text().toStdString();
        }
    }

    void fill()
    {
        insert("CompMast", {{"CompCode", "HQ"}, {"CompDesc", "Kestrel Credit HQ"}, {"AMLAOfficer", "OFFICER ONE"}});
        // C001 carries the full address and employment details that the due-diligence and reminder
        // tests look for. Each address line has its own text, so dropping one of them shows.
        insert("CustMast", {{"CustID", "C001"}, {"CompCode", "HQ"}, {"CustName", "ALI BIN ABU"}, {"CustNIC", "800101-01-1111"},
                            {"CustAdd1", "NO 12 JALAN MAWAR"}, {"CustAdd2", "TAMAN BUNGA RAYA"}, {"CustAdd3", "SEKSYEN 7"},
                            {"CustPostCode", "47100"}, {"CustCity", "PUCHONG"}, {"CustState", "SELANGOR"}, {"CustComp", "ACME SDN BHD"},
                            {"CustCompIncome", "4200"}, {"WargaNegara", "MALAYSIA"}});
        insert("CustMast", {{"CustID", "C002"}, {"CompCode", "HQ"}, {"CustName", "SITI AMINAH"}, {"CustNIC", "810202-02-2222"}});
        // The stored totals describe the loan after all three payments: TotPay 3 x 1,200 = 3,600,
        // TotInt 25 + 30 = 55, LoanBal 8,400, next due in May. A report as at an earlier date that
        // merely copied these columns would fail its test.
        insert("LoanMast", {{"LoanID", "L0001"}, {"CompCode", "HQ"}, {"CustID", "C001"}, {"TrxDate", D(2024, 12, 10)}, {"LoanAmt", "10000"},
                            {"PayOutAmt", "10000"}, {"InstallmentAmt", "1200"}, {"LoanTerm", 10}, {"TotPay", "3600"}, {"TotInt", "55"},
                            {"LoanBal", "8400"}, {"NextDueDate", D(2025, 5, 10)}, {"LoanTypeID", "PL"}, {"AMLACode", "SAVINGS"},
                            {"AMLADesc", "Savings from salary"}, {"AMLAID", "STR0001"}});
        // Settled early: 2,250 paid plus a discount of 250 clears the 2,500 payable, so LoanBal is
        // 0 while TotInt still holds the full 500.
        insert("LoanMast", {{"LoanID", "L0002"}, {"CompCode", "HQ"}, {"CustID", "C002"}, {"TrxDate", D(2024, 12, 15)}, {"LoanAmt", "2000"},
                            {"PayOutAmt", "2000"}, {"InstallmentAmt", "1250"}, {"LoanTerm", 2}, {"TotPay", "2250"}, {"TotInt", "500"},
                            {"LoanBal", "0"}, {"NextDueDate", D(2025, 2, 15)}, {"LoanTypeID", "PL"}});
        // SchID starts again at 1 for each loan, so a row is identified by LoanID and SchID
        // together. Capital 1,000 plus interest 200 makes the 1,200 payable, and the first three
        // instalments are marked as paid.
        for (int i = 1; i <= 10; ++i)
            insert("SchMast", {{"SchID", i}, {"LoanID", "L0001"}, {"DueDate", D(2025, i, 10)}, {"PayableAmt", "1200"}, {"CapitalAmt", "1000"},
                               {"InterestAmt", "200"}, {"Payment", i <= 3 ? "1200" : "0"}});
        // Due on 15-01 and 15-02-2025, so the settlement of 20-01 falls between them.
        for (int i = 1; i <= 2; ++i)
            insert("SchMast", {{"SchID", i}, {"LoanID", "L0002"}, {"DueDate", D(2025, i, 15)}, {"PayableAmt", "1250"}, {"CapitalAmt", "1000"},
                               {"InterestAmt", "250"}, {"Payment", "1250"}});
        // In each row oldBal - amt - disc = newBal: P0003 gives 9,600 - 1,200 = 8,400 and P0004
        // gives 2,500 - 2,250 - 250 = 0. Late interest (intr) stays outside the balance, as P0002
        // shows with 10,800 - 1,200 = 9,600. Keep this when changing amounts, since the expected
        // figures rest on it.
        struct Pay { const char* id; const char* loan; const char* cust; QDate date; const char *amt, *intr, *disc, *oldBal, *newBal, *intPay; };
        for (const Pay& p : {Pay{"P0001", "L0001", "C001", D(2025, 1, 10), "1200", "0", "0", "12000", "10800", "200"},
                             Pay{"P0002", "L0001", "C001", D(2025, 2, 10), "1200", "25", "0", "10800", "9600", "200"},
                             Pay{"P0003", "L0001", "C001", D(2025, 4, 15), "1200", "30", "0", "9600", "8400", "200"},
                             Pay{"P0004", "L0002", "C002", D(2025, 1, 20), "2250", "0", "250", "2500", "0", "250"}})
            insert("PaymentMast", {{"PayID", p.id}, {"LoanID", p.loan}, {"CustID", p.cust}, {"CompCode", "HQ"}, {"PayDate", p.date},
                                   {"ReceiptNo", QString::fromLatin1(p.id).replace(QLatin1Char('P'), QLatin1Char('R'))}, {"CollectInfoID", "CASH"},
                                   {"PayAmt", p.amt}, {"IntAmt", p.intr}, {"ChargeAmt", "0"}, {"CollectorAmt", "0"}, {"DiscAmt", p.disc},
                                   {"OldLoanBal", p.oldBal}, {"NewLoanBal", p.newBal}, {"IntPay", p.intPay}, {"CapPay", "1000"}});
    }

    // Renders one report into the temporary directory and returns its text. An empty formula
    // leaves both loans in. Parameters are written as name;value;flag.
    QString render(const QString& file, const QString& formula, const QStringList& params, QString* error = nullptr)
    {
        // The error goes to a local first, so it is checked even when the caller passes no
        // pointer. The check is non-fatal: the text is still returned and the caller's own
        // expectations run as well.
        QString err;
        const QString text = RenderTemplateText(QDir(dir_.path()), file, formula, params, &err);
        if (error) *error = err;
        EXPECT_TRUE(err.isEmpty()) << file.toStdString() << ": " << err.toStdString();
        return text;
    }

    // Deleted with its contents when the test object is destroyed.
    QTemporaryDir dir_;
};

const char* kL1 = "{LoanMast.LoanID} = 'L0001'";

TEST_F(ReportFigures, TheAsAtLoanListShowsTheFiguresOfItsDate)
{
    // As at 31-03-2025: two payments (2,400.00) and the balance after the second (9,600.00),
    // three instalments due (3,600.00), late interest paid 25.00, next due 10-04-2025.
    for (const char* file : {"LoanMastList3.rpt", "LoanMastListC3.rpt"}) {
        SCOPED_TRACE(file);
        const QString text = render(QString::fromUtf8(file), QString::fromUtf8(kL1), {QStringLiteral("ToDate;date(2025,3,31);True")});
        // In order: loan, paid out, instalment, due to date, paid to date, late interest paid,
        // balance. Copied from LoanMast, the last three would read 3,600.00, 55.00 and 8,400.00.
        EXPECT_EQ(amountsOfLine(text, QStringLiteral("L0001")),
                  (QStringList{"10,000.00", "10,000.00", "1,200.00", "3,600.00", "2,400.00", "25.00", "9,600.00"}))
            << text.toStdString();
        // The stored NextDueDate is 10-05-2025, so this date can only come from working out the
        // position at the end of March.
        EXPECT_TRUE(text.contains(QStringLiteral("10-04-2025"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("31-03-2025")));
    }
    // Payments of the day itself count; the day after, the third payment is in.
    const QString day = render(QStringLiteral("LoanMastList3.rpt"), QString::fromUtf8(kL1), {QStringLiteral("ToDate;date(2025,4,15);True")});
    // mid(3) drops the three amounts that do not depend on the date. Four instalments are due by
    // then (4,800.00), and late interest is 25.00 + 30.00.
    EXPECT_EQ(amountsOfLine(day, QStringLiteral("L0001")).mid(3), (QStringList{"4,800.00", "3,600.00", "55.00", "8,400.00"})) << day.toStdString();
    EXPECT_TRUE(day.contains(QStringLiteral("10-05-2025")));
}

TEST_F(ReportFigures, UnsettledInterestIsTheInterestDueLessPaidAndNothingOnASettledLoan)
{
    // As at 31-03-2025: L0001 owes the interest of three instalments (600.00) less two paid
    // (400.00); L0002 was settled in January, its TotInt of 500.00 is no unsettled interest.
    const QString text = render(QStringLiteral("OustandingInt.rpt"), QString(), {QStringLiteral("ToDay;date(2025,3,31);True")});
    // In order: instalment, interest due, interest paid, unsettled interest, balance.
    EXPECT_EQ(amountsOfLine(text, QStringLiteral("L0001")), (QStringList{"1,200.00", "600.00", "400.00", "200.00", "9,600.00"})) << text.toStdString();
    // Plain subtraction would give 500.00 - 250.00 = 250.00 here; the settled loan has to show
    // 0.00 instead.
    EXPECT_EQ(amountsOfLine(text, QStringLiteral("L0002")), (QStringList{"1,250.00", "500.00", "250.00", "0.00", "0.00"})) << text.toStdString();
    // The unsettled total is the sum of the rows, 200.00 + 0.00. Taking it from the other totals,
    // 1,100.00 - 650.00, would give 450.00 and bring the settled loan back in.
    EXPECT_EQ(amountsAfter(text, QStringLiteral("Grand total")), (QStringList{"2,450.00", "1,100.00", "650.00", "200.00", "9,600.00"}))
        << text.toStdString();
    // The Chinese twin computes the same.
    const QString zh = render(QStringLiteral("OustandingIntC.rpt"), QString(), {QStringLiteral("ToDay;date(2025,3,31);True")});
    EXPECT_EQ(amountsOfLine(zh, QStringLiteral("L0001")), (QStringList{"1,200.00", "600.00", "400.00", "200.00", "9,600.00"})) << zh.toStdString();
}

TEST_F(ReportFigures, AgeingPutsEachUnpaidInstalmentUnderTheMonthsItIsOverdue)
{
    // As at 30-06-2025 the payments (3,600.00) cover January to March; April is two whole
    // months overdue, May one, June 20 days. L0002 owes nothing and has no line.
    const QString text = render(QStringLiteral("AgingMonth.rpt"), QString(), {QStringLiteral("ToDay;date(2025,6,30);True")});
    // In order: instalment, seven ageing columns (under one month, one to five whole months, six
    // or more), total overdue, balance. June, May and April fill the first three ageing columns.
    EXPECT_EQ(amountsOfLine(text, QStringLiteral("L0001")),
              (QStringList{"1,200.00", "1,200.00", "1,200.00", "1,200.00", "0.00", "0.00", "0.00", "0.00", "3,600.00", "8,400.00"}))
        << text.toStdString();
    // The formula is empty, so L0002 is not filtered out by the selection; the report itself has
    // to leave it out.
    EXPECT_FALSE(text.contains(QStringLiteral("L0002"))) << text.toStdString();
    // As at 10-04-2025, before the third payment: March is one month overdue, April falls due
    // that day and is not overdue yet; the balance is the one after the second payment.
    const QString early = render(QStringLiteral("AgingMonth.rpt"), QString(), {QStringLiteral("ToDay;date(2025,4,10);True")});
    // 10-03 to 10-04 is exactly one month and already counts as one, which pins the boundary
    // between the first two ageing columns.
    EXPECT_EQ(amountsOfLine(early, QStringLiteral("L0001")),
              (QStringList{"1,200.00", "0.00", "1,200.00", "0.00", "0.00", "0.00", "0.00", "0.00", "1,200.00", "9,600.00"}))
        << early.toStdString();
    // As at 31-12-2025 October is two whole months overdue, April to June six or more.
    const QString late = render(QStringLiteral("AgingMonth.rpt"), QString(), {QStringLiteral("ToDay;date(2025,12,31);True")});
    // April, May and June are eight, seven and six months old and share the last column: 3 x
    // 1,200.00. All seven unpaid instalments have fallen due, so the overdue total equals the
    // balance of 8,400.00.
    EXPECT_EQ(amountsOfLine(late, QStringLiteral("L0001")),
              (QStringList{"1,200.00", "0.00", "0.00", "1,200.00", "1,200.00", "1,200.00", "1,200.00", "3,600.00", "8,400.00", "8,400.00"}))
        << late.toStdString();
    // The total line has only the seven ageing columns and the overdue total, without the
    // instalment and the balance.
    EXPECT_EQ(amountsAfter(late, QStringLiteral("Grand total")),
              (QStringList{"0.00", "0.00", "1,200.00", "1,200.00", "1,200.00", "1,200.00", "3,600.00", "8,400.00"}))
        << late.toStdString();
}

TEST_F(ReportFigures, TheLateInvoiceNeverAsksToPayANegativeAmount)
{
    // Each case gives the two charge amounts, the caption the total must stand under, the sentence
    // that must appear and the texts that must not.
    struct Case {
        const char* name;
        const char* amounts[2];
        const char* shown;
        const char* words;
        const char* notShown[2];
    } cases[] = {
        {"charges", {"10.00", "20.00"}, "Total due", "Please pay the amount above", {"Total credit", "nothing to pay"}},
        {"a credit note larger than the invoice", {"10.00", "-50.00"}, "Total credit", "a credit in your favour",
         {"Please pay", "-40.00"}},
        {"a credit note equal to the invoice", {"10.00", "-10.00"}, "Total due", "Nothing is due on this invoice", {"Please pay", "Total credit"}},
    };
    // Runs on across the cases, giving H1 to H6, so no ChargeID is used twice.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous case's lines, which would otherwise be added to this total.
        Exec(QStringLiteral("DELETE FROM ChargeMast"));
        // The lines fall on 5 and 12 March, inside the selected month. The second is typed Credit
        // Note in every case, even with +20.00, so the expected total follows the sign of
        // ChargeAmt and not the type.
        for (int i = 0; i < 2; ++i)
            insert("ChargeMast", {{"ChargeID", QStringLiteral("H%1").arg(++n)}, {"LoanID", "L0001"}, {"CompCode", "HQ"}, {"TrxDate", D(2025, 3, 5 + 7 * i)},
                                  {"PType", i == 0 ? "Invoice" : "Credit Note"}, {"ChargeDesc", QStringLiteral("Line %1").arg(i + 1)},
                                  {"ChargeAmt", QString::fromUtf8(c.amounts[i])}});
        // The selection and parameters of the document set's print.
        const QString formula = QStringLiteral("{ChargeMast.LoanID}='L0001' AND {ChargeMast.TrxDate} >= DateTime (2025, 3, 1, 00, 00, 00) and "
                                               "{ChargeMast.TrxDate} <= DateTime (2025, 3, 31, 23, 59, 59)");
        const QString text = render(QStringLiteral("LateInvoice.rpt"), formula, {QStringLiteral("TrxDate;date(2025,3,31);True"), QStringLiteral("InvNo;-;True")});
        // Worked out without the sign, because the caption tells the direction: 10.00 - 50.00 is
        // expected as 40.00 under "Total credit". QString::number adds no thousands separator, so
        // keep the case totals below 1,000.
        const double sum = QString::fromUtf8(c.amounts[0]).toDouble() + QString::fromUtf8(c.amounts[1]).toDouble();
        const QString total = QString::number(std::abs(sum), 'f', 2);
        EXPECT_EQ(amountsOfLine(text, QString::fromUtf8(c.shown)), QStringList{total}) << text.toStdString();
        // simplified() turns line breaks into single spaces, so a sentence wrapped in the PDF
        // still matches.
        EXPECT_TRUE(text.simplified().contains(QString::fromUtf8(c.words))) << text.toStdString();
        for (const char* no : c.notShown) EXPECT_FALSE(text.contains(QString::fromUtf8(no))) << no << "\n" << text.toStdString();
    }
}

TEST_F(ReportFigures, ThePaymentListShowsChargesAndTheTotalReceived)
{
    // Gives P0002 a different non-zero amount in every column, so swapped columns cannot pass
    // unnoticed.
    Exec(QStringLiteral("UPDATE PaymentMast SET ChargeAmt = 15, CollectorAmt = 5, DiscAmt = 10 WHERE PayID = 'P0002'"));
    // P0002: 1,200.00 + 25.00 late interest + 15.00 charges + 5.00 flexi interest - 10.00 discount.
    for (const char* file : {"PaymentList.rpt", "PaymentListC.rpt"}) {
        SCOPED_TRACE(file);
        const QString text = render(QString::fromUtf8(file), QStringLiteral("{PaymentMast.PayID} = 'P0002'"), {});
        // A capital C occurs only in the name of the Chinese report, so it picks the caption to
        // expect.
        EXPECT_TRUE(text.contains(QString::fromUtf8(QByteArray(file).contains('C') ? "收费" : "Charges"))) << text.toStdString();
        EXPECT_EQ(amountsOfLine(text, QStringLiteral("10-02-2025")), (QStringList{"1,200.00", "25.00", "15.00", "5.00", "10.00", "1,235.00"}))
            << text.toStdString();
    }
    const QString all = render(QStringLiteral("PaymentList.rpt"), QString(), {});
    // Over all four payments: 3 x 1,200 + 2,250 = 5,850 paid, 25 + 30 = 55 late interest and 10 +
    // 250 = 260 discount. The total received is 5,850 + 55 + 15 + 5 - 260 = 5,665.
    EXPECT_EQ(amountsAfter(all, QStringLiteral("Grand total")), (QStringList{"5,850.00", "55.00", "15.00", "5.00", "260.00", "5,665.00"}))
        << all.toStdString();
}

TEST_F(ReportFigures, TheDueDiligenceFormsCarryTheirAmlParticulars)
{
    // These particulars differ from those on the loan, so the payment's form passes only if it
    // reads the payment and not the loan behind it.
    Exec(QStringLiteral("UPDATE PaymentMast SET AMLACode = 'BUSINESS INCOME', AMLADesc = 'Sale of a car', AMLAID = 'STR0002' WHERE PayID = 'P0002'"));
    // The loan's form is selected by LoanID and the payment's by PayID. In the second, 1,225.00 is
    // the payment of 1,200.00 plus 25.00 late interest, and 9,600.00 is the balance after it.
    struct Case {
        const char* file;
        const char* formula;
        QStringList shown;
    } cases[] = {
        {"CDD.rpt", "{LoanMast.LoanID}='L0001'",
         {"Loan Purpose", "SAVINGS", "Further Describe", "Savings from salary", "STR0001", "ALI BIN ABU", "800101-01-1111", "NO 12 JALAN MAWAR",
          "SEKSYEN 7", "47100", "PUCHONG", "SELANGOR", "MALAYSIA", "ACME SDN BHD", "4,200.00", "10,000.00", "OFFICER ONE"}},
        {"CDD2.rpt", "{PaymentMast.PayID}='P0002'",
         {"Source of Funds", "BUSINESS INCOME", "Further Describe", "Sale of a car", "STR0002", "R0002", "1,225.00", "9,600.00", "ALI BIN ABU",
          "TAMAN BUNGA RAYA", "PUCHONG", "SELANGOR", "OFFICER ONE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString text = render(QString::fromUtf8(c.file), QString::fromUtf8(c.formula), {QStringLiteral("RptID;;True")});
        for (const QString& s : c.shown) EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
    }
}

TEST_F(ReportFigures, TheFirstReminderCarriesTheAddressAsTheSecondDoes)
{
    // One list of address parts serves both letters, so neither can lose a part the other prints.
    // Only their presence is checked, not their order or position.
    for (const char* file : {"Reminder.rpt", "Reminder2.rpt"}) {
        SCOPED_TRACE(file);
        const QString text = render(QString::fromUtf8(file), QString::fromUtf8(kL1), {});
        for (const char* s : {"ALI BIN ABU", "NO 12 JALAN MAWAR", "TAMAN BUNGA RAYA", "SEKSYEN 7", "47100", "PUCHONG", "SELANGOR"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    }
}

TEST_F(ReportFigures, TheChineseApplicationFormHasEveryLabelInChinese)
{
    // The shared rows hold no application, so this test adds its own for customer C001.
    insert("AppMast", {{"AppID", "A0001"}, {"CustID", "C001"}, {"TrxDate", D(2025, 1, 3)}, {"LoanAmt", "8000"}, {"LoanTerm", 24}});
    QFile f(QStringLiteral(KESTREL_REPORT_TEMPLATES "/ApplicationForm.json"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The labels are read from the template itself, so one added there later is tested without a
    // change here. If a key on this path is absent, Qt returns an empty array and the count below
    // fails.
    const QJsonArray items = QJsonDocument::fromJson(f.readAll()).object()[QStringLiteral("bands")][QStringLiteral("detail")][QStringLiteral("items")].toArray();
    const QString text = render(QStringLiteral("ApplicationForm2.rpt"), QStringLiteral("{AppMast.AppID} = 'A0001'"), {});
    int labels = 0;
    for (const QJsonValue& v : items) {
        const QJsonObject it = v.toObject();
        const QString en = it[QStringLiteral("text")].toString();
        // Leaves out items of other types and text items without a fixed English caption, which
        // have nothing to translate.
        if (it[QStringLiteral("type")].toString() != QLatin1String("text") || en.isEmpty()) continue;
        ++labels;
        const QString zh = it[QStringLiteral("zh")].toString();
        // Needed beside the next check, because contains() is true for an empty string and an
        // untranslated label would pass it.
        EXPECT_FALSE(zh.isEmpty()) << en.toStdString() << " has no Chinese caption";
        EXPECT_TRUE(text.contains(zh)) << zh.toStdString();
        // Searches the whole page, so fixture data that happens to contain an English caption, in
        // the same case, would fail here too.
        EXPECT_FALSE(text.contains(en)) << en.toStdString() << " is printed in English\n" << text.toStdString();
    }
    // Guards against a loop that found few or no labels and so passed without testing much.
    EXPECT_GE(labels, 30);
    // The captions of the application screen.
    for (const char* s : {"申请代号", "申请日期", "贷款总额", "年利率 %", "每期数额", "贷款期数", "顾客名字"}) EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;
}

} // namespace
