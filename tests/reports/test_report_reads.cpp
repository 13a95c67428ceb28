// A report reads only the fields its layout shows or works from: what its items, groups,
// conditions and computed fields name. A distinct report reads every field, as they make its
// records distinct.
#include "core/db.h"
#include "core/globals.h"
#include "reports/engine/engine.h"
#include "support/testdb.h"
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Groups by company (not shown), shows the payment and its net (worked out from two fields not
// shown), and a mark on payments with interest (a field only the condition reads). The loan,
// the customer and the memo are declared but read by nothing. The distinct variant is the same.
const char* kTemplate = R"({
  "report": "Reads%1.rpt", "title": "Reads",
  "page": {"size": "A4", "margins": [10, 10, 10, 10]},
  "font": {"family": "DejaVu Sans", "size": 8},
  "data": {
    "from": {"table": "PaymentMast", "alias": "p"}, %2
    "fields": [
      {"name": "PaymentMast.CompCode", "column": "p.CompCode"},
      {"name": "PaymentMast.PayID", "column": "p.PayID"},
      {"name": "PaymentMast.LoanID", "column": "p.LoanID"},
      {"name": "PaymentMast.CustID", "column": "p.CustID"},
      {"name": "PaymentMast.Memo1", "column": "p.Memo1"},
      {"name": "PaymentMast.PayAmt", "column": "p.PayAmt", "type": "money"},
      {"name": "PaymentMast.IntAmt", "column": "p.IntAmt", "type": "money"},
      {"name": "PaymentMast.DiscAmt", "column": "p.DiscAmt", "type": "money"},
      {"name": "Reads.Net", "type": "money", "compute": "PaymentMast.PayAmt - PaymentMast.DiscAmt"}
    ],
    "order": ["PaymentMast.PayID"]
  },
  "groups": [
    {"field": "PaymentMast.CompCode",
     "header": {"height": 6, "items": [{"type": "text", "text": "Company", "x": 0, "y": 0, "w": 40, "h": 5}]}}
  ],
  "bands": {
    "detail": {"height": 5, "items": [
      {"type": "field", "field": "PaymentMast.PayID", "x": 0, "y": 0, "w": 25, "h": 5},
      {"type": "field", "field": "Reads.Net", "x": 30, "y": 0, "w": 25, "h": 5, "format": "money"},
      {"type": "text", "text": "with interest", "x": 60, "y": 0, "w": 30, "h": 5, "when": "PaymentMast.IntAmt > 0"}]}
  }
})";

// Gives each test two templates that differ only in name and the distinct flag, and four payments
// over two companies for both to read.
class ReportReadsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it is
        // checked here before the home folder and database are used.
        if (IsSkipped() || HasFatalFailure()) return;
        // The second value fills the slot after "from" in the template. It carries its own
        // trailing comma so the JSON stays valid, and the plain report puts nothing there.
        for (const auto& [name, data] : {std::pair{"Plain", ""}, std::pair{"Distinct", R"("distinct": true,)"}}) {
            QFile f(QDir(home_).filePath(S("Reads%1.json").arg(S(name))));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QString::fromUtf8(kTemplate).arg(S(name), S(data)).toUtf8());
        }
        // Two companies.
        Transaction tx;
        // Values run PayID, CompCode, CustID, PayAmt, IntAmt, DiscAmt. Only P1 has interest, and
        // P2 and P3 share company and amounts, so they differ just by payment and customer.
        for (const char* row : {"P1,HQ,C1,100.00,5.00,10.00", "P2,HQ,C2,50.00,0,0", "P3,HQ,C3,50.00,0,0", "P4,KL,C1,70.00,0,20.00"}) {
            const QStringList v = S(row).split(QLatin1Char(','));
            // CustID comes before CompCode in the column list, which is why v[2] is bound ahead of
            // v[1].
            Exec(S("INSERT INTO PaymentMast (PayID, LoanID, CustID, CompCode, PayDate, PayAmt, IntAmt, DiscAmt, Memo1) "
                   "VALUES (?, 'L1', ?, ?, '2024-03-01', ?, ?, ?, 'Counter')"),
                 {v[0], v[2], v[1], v[3], v[4], v[5]});
        }
        tx.commit();
    }

    // Names the report with .rpt, while SetUp saved its template as .json in the folder given
    // here.
    ReportSettings settings(const char* name) const
    {
        ReportSettings s;
        s.reportFileName = S("Reads%1.rpt").arg(S(name));
        s.templateFolder = home_;
        return s;
    }
};

// Checks the columns fetched first, then the printed page, so leaving fields out of the read is
// shown not to change the output.
TEST_F(ReportReadsTest, TheRowsHoldWhatTheLayoutReadsAndItShowsAsBefore)
{
    ReportData d;
    QString err;
    ASSERT_TRUE(ReadReportData(settings("Plain"), &d, &err)) << err.toStdString();
    QStringList want;
    // Follows the order in which the template declares the fields, since the lists are compared in
    // order. Reads.Net has no column of its own; the PayAmt and DiscAmt it is worked out from
    // stand in the list instead.
    for (const char* f : {"PaymentMast.CompCode", "PaymentMast.PayID", "PaymentMast.PayAmt", "PaymentMast.IntAmt", "PaymentMast.DiscAmt"})
        want << ReportTemplate::columnAlias(d.t.fieldIndex(S(f)));
    QStringList have = d.rows->columns();
    // The expected aliases are compared as they come, so only the names from the result are put in
    // lower case.
    for (QString& c : have) c = c.toLower();
    EXPECT_EQ(have, want);
    EXPECT_EQ(d.rows->count(), 4);

    const ReportOutcome o = PrepareReport(settings("Plain"));
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    ASSERT_EQ(o.report.pages.size(), 1);
    // Net is 100.00 - 10.00 = 90.00 for P1 and 70.00 - 20.00 = 50.00 for P4. The mark follows P1
    // alone, as its interest of 5.00 is above zero. "Company" prints again before P4, where the
    // code changes from HQ to KL, so grouping works on a field that is never shown.
    EXPECT_EQ(o.report.pageTexts(0), (QStringList{S("Company"), S("P1"), S("90.00"), S("with interest"), S("P2"), S("50.00"), S("P3"),
                                                  S("50.00"), S("Company"), S("P4"), S("50.00")}));
}

// LoanID, CustID and Memo1 are read by nothing in the layout, so finding them here shows that the
// distinct flag alone brings them in.
TEST_F(ReportReadsTest, ADistinctReportReadsEveryField)
{
    ReportData d;
    QString err;
    ASSERT_TRUE(ReadReportData(settings("Distinct"), &d, &err)) << err.toStdString();
    // No payment is merged away, because each has its own PayID.
    EXPECT_EQ(d.rows->count(), 4);
    for (const char* f : {"PaymentMast.CompCode", "PaymentMast.PayID", "PaymentMast.LoanID", "PaymentMast.CustID", "PaymentMast.Memo1",
                          "PaymentMast.PayAmt", "PaymentMast.IntAmt", "PaymentMast.DiscAmt"})
        EXPECT_GE(d.rows->indexOf(ReportTemplate::columnAlias(d.t.fieldIndex(S(f)))), 0) << f;
    // With the eight stored fields found above, an exact count leaves no room for an extra column,
    // such as one for the computed Reads.Net.
    EXPECT_EQ(d.rows->columns().size(), 8);
}

} // namespace
