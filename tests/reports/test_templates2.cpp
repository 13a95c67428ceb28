// The templates of the ledgers, agreements and letters, cash book, account report, expenses,
// suppliers, gold, statutory returns, SMS, audit logs, e-invoices and the document sets: each
// renders to PDF from one fixture under the selection its caller gives, and the PDF's text
// carries the fixture's values (a letter's parties, amounts, rate, term and dates); the SMS,
// audit-log and card reports read their own stores.
#include "template_render.h"
#include "core/db.h"
#include "core/globals.h"
#include "reports/engine/engine.h"
#include "reports/engine/template.h"
#include "reports/engine/ui/reportengine.h"
#include "reports/engine/ui/reportpreview.h"
#include "support/testdb.h"
#include <QBuffer>
#include <QDate>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Fills the test stores with a small set of loans, customers and related records, renders report
// templates over them and looks for the expected texts in the result. The fixture opens the extra
// stores and calls fill() before each test; fill() writes its rows through insert(), which binds
// the values and pastes in only table and column names. The table of cases then drives one
// rendering per report, while the other tests look at page breaks, the photo and the choice of
// store. Expected texts are worked out from the rows, so a changed amount or date in fill()
// usually means changed cases. The last test only parses JSON and needs no database.
void insert(const QString& table, const QList<QPair<QString, QVariant>>& values, const QString& conn = ConnName::Kestrel)
{
    // The three lists grow together, so each question mark stands at the place of its column and
    // of its value.
    QStringList cols, marks;
    QVariantList binds;
    for (const auto& v : values) {
        cols << v.first;
        marks << QStringLiteral("?");
        binds << v.second;
    }
    // Table and column names go into the statement as text, which suits the fixed names used here.
    // An empty list of values would give an INSERT without columns.
    Exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))), binds, conn);
}

QDate D(int y, int m, int d) { return QDate(y, m, d); }

// A small PNG: the card's photo.
QByteArray photo()
{
    // Width and height differ, so a picture turned on its side would show in the size check. PNG
    // keeps pixels exactly, which lets the photo test compare a colour read back from the report.
    QImage img(6, 8, QImage::Format_RGB32);
    img.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}
// The workstation key on the staged rows. The formulas in the cases spell PC-TEST out, so the two
// must be changed together.
const char* kKey = "PC-TEST";

// Gives each test freshly written rows and a helper that renders a template over them. GoogleTest
// makes a new object for each test, so the temporary folder is also new each time.
class SecondHalfTemplates : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, and control
        // comes back here. Without this check the stores would be opened and filled on a database
        // that is not there.
        if (IsSkipped() || HasFatalFailure()) return;
        QString err;
        // The SMS and photo stores are opened here. The audit store is not, although fill() writes
        // to it, so it has to be open once the base SetUp is done.
        ASSERT_TRUE(db_->open(ConnName::Sms, Store::Sms, true, &err)) << err.toStdString();
        ASSERT_TRUE(db_->open(ConnName::Photo, Store::Photo, true, &err)) << err.toStdString();
        CompanyName = QStringLiteral("Kestrel Credit Sdn Bhd");
        // Turns a failed statement in fill() into a test failure that shows the database's own
        // message.
        try {
            fill();
        } catch (const DbError& e) {
            FAIL() << e.text().toStdString();
        }
    }

    // Most rows belong to company HQ. Those of company OT, and of customer C003 named OTHER
    // PERSON, are there to be left out: finding that name in a report means its selection let a
    // foreign record through. Amounts are mostly given as text, so a value such as 12345.67 does
    // not pass through a floating-point number on its way to the statement.
    void fill()
    {
        insert("CompMast", {{"CompCode", "HQ"}, {"CompDesc", "Kestrel Credit HQ"}, {"CompNo", "123456-X"}, {"LicenseNo", "WL1234/2024"},
                            {"Address", "1 Jalan Satu, Kuala Lumpur"}, {"Tel1", "03-1111222"}, {"AMLAOfficer", "OFFICER ONE"}});
        // Expected in the company list, which has no selection, and absent from the NPL report,
        // which selects HQ.
        insert("CompMast", {{"CompCode", "OT"}, {"CompDesc", "Other Branch"}});
        // All three loans share this collateral, so its description alone does not show which loan
        // was printed; the cases check names and numbers beside it.
        insert("CollateralMast", {{"CollateralID", "CAR"}, {"CollateralDesc", "Motor vehicle WXY 1234"}});
        insert("CashBookCat", {{"CatCode", "RENT"}, {"CatDesc", "Office rental"}});
        struct Cust { const char *id, *comp, *name, *nic; };
        for (const Cust& c : {Cust{"C001", "HQ", "TAN AH KOW", "800101-01-1111"}, Cust{"C002", "HQ", "LIM MEI LING", "810202-02-2222"},
                              Cust{"C003", "OT", "OTHER PERSON", "820303-03-3333"}})
            insert("CustMast", {{"CustID", c.id}, {"CompCode", c.comp}, {"CustName", c.name}, {"CustNIC", c.nic}, {"TrxDate", D(2024, 1, 5)},
                                {"CustAdd1", "12 Jalan Dua"}, {"CustAdd2", "Taman Tiga"}, {"CustPostCode", "50000"}, {"CustCity", "Kuala Lumpur"},
                                {"CustState", "Wilayah"}, {"CustHP1", "012-3456789"}, {"CustComp", "ACME SDN BHD"}, {"CustCompIncome", "3500"}});
        // Two referers of different customers: the referer report selects by customer C001, and
        // the second name must not appear.
        insert("RefererMast", {{"CustID", "C001"}, {"RefererName", "WONG KAR WAI"}, {"RefererNIC", "700707-07-7777"}, {"RefererRelationship", "FRIEND"}});
        insert("RefererMast", {{"CustID", "C003"}, {"RefererName", "NOT THIS REFERER"}});
        struct Loan { const char *id, *comp, *cust, *type; QDate trx; const char *amt, *intr, *bal; };
        // Loan and interest add up to totals that several reports must show: 12,345.67 + 500.00 =
        // 12,845.67 for L0001 and 1,000.00 + 50.00 = 1,050.00 for L0002. The next due date is one
        // month after the loan date, giving 10-02-2024 and 15-03-2024.
        for (const Loan& l : {Loan{"L0001", "HQ", "C001", "Unsecured", D(2024, 1, 10), "12345.67", "500", "9876.54"},
                              Loan{"L0002", "HQ", "C002", "Secured", D(2024, 2, 15), "1000", "50", "600"},
                              Loan{"L0003", "OT", "C003", "Unsecured", D(2024, 3, 1), "99999.99", "0", "99999.99"}})
            insert("LoanMast", {{"LoanID", l.id}, {"CompCode", l.comp}, {"CustID", l.cust}, {"TrxDate", l.trx}, {"DateCreated", l.trx},
                                {"NextDueDate", l.trx.addMonths(1)}, {"LoanAmt", l.amt}, {"PayOutAmt", l.amt}, {"TotLoanInt", l.intr},
                                {"TotInt", l.intr}, {"LoanBal", l.bal}, {"InstallmentAmt", "1100"}, {"LoanTerm", 12}, {"InsRate", 1.5},
                                {"LoanType", l.type}, {"CollateralID", "CAR"}, {"LoanPurpose", "Renovation"}, {"UserID", "CLERK1"},
                                {"ReminderDate", D(2024, 2, 20)}});
        // Month 1 + i gives due dates of 10-02-2024 and 10-03-2024. The balance falls by the full
        // 1,100.00 each time, from 12,345.67 to 11,245.67 and then 10,145.67, and the two
        // instalments make the 2,200.00 total of the payment schedule.
        for (int i = 1; i <= 2; ++i)
            insert("SchMast", {{"SchID", i}, {"LoanID", "L0001"}, {"DueDate", D(2024, 1 + i, 10)}, {"PayableAmt", "1100"}, {"CapitalAmt", "1000"},
                               {"InterestAmt", "100"}, {"LoanBal", i == 1 ? "11245.67" : "10145.67"}});
        // 1,100.00 paid plus 25.50 late interest is the 1,125.50 that the account report's staged
        // row for P0001 carries.
        insert("PaymentMast", {{"PayID", "P0001"}, {"LoanID", "L0001"}, {"CustID", "C001"}, {"CompCode", "HQ"}, {"PayDate", D(2024, 2, 10)},
                               {"ReceiptNo", "R0001"}, {"PayAmt", "1100"}, {"IntAmt", "25.50"}, {"ChargeAmt", "0"}, {"DiscAmt", "0"},
                               {"NewLoanBal", "11245.67"}, {"CapPay", "1000"}, {"IntPay", "100"}});
        // This charge and the next both fall inside the February range of the LateInvoice formula,
        // and 30.25 + 9.75 gives the 40.00 expected on the invoice.
        insert("ChargeMast", {{"ChargeID", "H0001"}, {"LoanID", "L0001"}, {"CompCode", "HQ"}, {"TrxDate", D(2024, 2, 20)}, {"PType", "Batch"},
                              {"ChargeDesc", "Late charge February"}, {"ChargeAmt", "30.25"}});
        insert("ChargeMast", {{"ChargeID", "H0002"}, {"LoanID", "L0001"}, {"CompCode", "HQ"}, {"TrxDate", D(2024, 2, 25)}, {"PType", "Batch"},
                              {"ChargeDesc", "Late charge again"}, {"ChargeAmt", "9.75"}});
        // 800.00 out and 150.50 in share the category RENT. The improvement report's category
        // total adds both whatever their direction, 950.50, while the income report shows them
        // apart. The cash balance goes from 4,200.00 to 4,350.50 with the second entry.
        insert("CashBook", {{"CompCode", "HQ"}, {"TranDate", D(2024, 2, 1)}, {"TranType", "Cash Out"}, {"TranDesc", "Office rent"},
                            {"TranAmt", "800"}, {"CashBal", "4200"}, {"BankBal", "10000"}, {"CatCode", "RENT"}});
        insert("CashBook", {{"CompCode", "HQ"}, {"TranDate", D(2024, 2, 3)}, {"TranType", "Cash In"}, {"TranDesc", "Sundry income"},
                            {"TranAmt", "150.50"}, {"CashBal", "4350.50"}, {"BankBal", "10000"}, {"CatCode", "RENT"}});
        insert("CashBook", {{"CompCode", "OT"}, {"TranDate", D(2024, 2, 3)}, {"TranType", "Cash In"}, {"TranDesc", "OTHER PERSON"}, {"TranAmt", "1"}});
        // The two dates differ by a day, so the report by created date must show 06-02-2024 and
        // cannot pass by printing the transaction date.
        insert("PersonalExp", {{"CompCode", "HQ"}, {"UserID", "CLERK1"}, {"TrxDate", D(2024, 2, 5)}, {"CreatedDate", D(2024, 2, 6)},
                               {"TrxDesc", "Stationery"}, {"DebitAmt", "0"}, {"CreditAmt", "45.60"}, {"CBCat", "RENT"}});
        insert("PersonalExp", {{"CompCode", "OT"}, {"TrxDate", D(2024, 2, 5)}, {"TrxDesc", "OTHER PERSON"}, {"CreditAmt", "1"}});
        insert("SupplierMast", {{"SuppID", "S001"}, {"CompCode", "HQ"}, {"SuppName", "PAPER SUPPLIES"}});
        // The payment below is stored as a negative amount, so a plain sum gives the supplier's
        // balance: 300.00 - 120.00 = 180.00.
        insert("SupplierTrans", {{"TransID", "T001"}, {"SuppID", "S001"}, {"CompCode", "HQ"}, {"TrxDate", D(2024, 2, 7)}, {"TransType", "Invoice"},
                                 {"TransDesc", "Paper"}, {"TransAmt", "300"}});
        insert("SupplierTrans", {{"TransID", "T002"}, {"SuppID", "S001"}, {"CompCode", "HQ"}, {"TrxDate", D(2024, 2, 9)}, {"TransType", "Payment"},
                                 {"TransDesc", "Paid"}, {"TransAmt", "-120"}});
        // The estimate and the amount paid differ, so the purchase report has to show 2,600.00 and
        // 2,500.00 from the right columns.
        insert("GoldTransMast", {{"LoanID", "HQ#B0001"}, {"CompCode", "HQ"}, {"CustID", "C002"}, {"TrxDate", D(2024, 2, 11)}, {"TotEstAmt", "2600"},
                                 {"TotAmt", "2500"}, {"OtherAmt", "0"}, {"PayAmt", "2500"}, {"UserID", "CLERK1"}});
        // Bought for 2,500.00 and sold for 2,750.00: the sales report must work out the difference
        // of 250.00.
        insert("LoanCollateral", {{"LoanID", "HQ#B0001"}, {"CompCode", "HQ"}, {"SeqNo", 1}, {"GoldDesc", "GOLD BANGLE 916"}, {"Weight", "12.5"},
                                  {"TotalAmt", "2500"}, {"SoldDate", D(2024, 3, 1)}, {"SoldAmt", "2750"}});
        insert("EInvMast", {{"eInvID", "E0001"}, {"SeqNo", 1}, {"TrxDate", D(2024, 2, 10)}, {"CustID", "C001"}, {"CompCode", "HQ"}, {"LoanID", "L0001"},
                            {"InvType", "Interest"}, {"InvDesc", "Interest February"}, {"InvAmt", "100"}, {"InvQty", 1}});
        // A calculation's schedule, kept apart from real loans under the key CALC-PC. Two
        // instalments of 520.00 make 1,040.00, split into 1,000.00 capital and 40.00 interest.
        insert("SchMast2", {{"SchID", 1}, {"LoanID", "CALC-PC"}, {"DueDate", D(2024, 5, 1)}, {"PayableAmt", "520"}, {"CapitalAmt", "500"},
                            {"InterestAmt", "20"}, {"LoanBal", "500"}});
        insert("SchMast2", {{"SchID", 2}, {"LoanID", "CALC-PC"}, {"DueDate", D(2024, 6, 1)}, {"PayableAmt", "520"}, {"CapitalAmt", "500"},
                            {"InterestAmt", "20"}, {"LoanBal", "0"}});
        // Amount, rate, term and instalment all differ from those of the loans, so an offer letter
        // that read a loan instead of the application would show the wrong figures.
        insert("AppMast", {{"AppID", "A0001"}, {"CustID", "C001"}, {"TrxDate", D(2024, 1, 3)}, {"LoanAmt", "8000"}, {"InsRate", "1.25"},
                           {"LoanTerm", 24}, {"InstallmentAmt", "433.33"}, {"LoanType", "Unsecured"}, {"LoanPurpose", "Education"}});
        // Three people on one application. The offer letter's formula leaves out the Chargor, so
        // C001 and C002 are printed and OTHER PERSON is not.
        insert("AppMastLink", {{"AppID", "A0001"}, {"CustID", "C001"}, {"AppType", "Main"}});
        insert("AppMastLink", {{"AppID", "A0001"}, {"CustID", "C002"}, {"AppType", "Guarantor"}});
        insert("AppMastLink", {{"AppID", "A0001"}, {"CustID", "C003"}, {"AppType", "Chargor"}});
        insert("AMLATrans", {{"TrxID", "STR0001"}, {"TrxDate", D(2024, 3, 2)}, {"Name1", "TAN AH KOW"}, {"NRIC", "800101-01-1111"},
                             {"TransType", "Loan"}, {"TransDate", D(2024, 1, 10)}, {"TransAmt", "12345.67"}, {"CrimeDesc", "Cash in many small sums"},
                             {"CompCode", "HQ"}});
        // field01 is stored as text with its thousands comma and must print that way. It equals
        // the two HQ loans together, 12,345.67 + 1,000.00.
        insert("YearlyLoanMast", {{"CompCode", "HQ"}, {"year", "2024"}, {"FromDate", "2024-01-01"}, {"ToDate", "2024-12-31"}, {"field01", "13,345.67"},
                                  {"field06", "2"}, {"field21", "7"}, {"field36", "0"}, {"pcname", kKey}});
        // The row of another workstation: the selection by pcname must keep it out.
        insert("YearlyLoanMast", {{"CompCode", "OT"}, {"year", "2024"}, {"field01", "OTHER PERSON"}, {"pcname", "OTHER-PC"}});
        insert("SMSList", {{"CustID", "C001"}, {"CustName", "TAN AH KOW"}, {"LoanID", "L0001"}, {"CompCode", "HQ"}, {"HP", "60123456789"},
                           {"SMSMsg", "Your instalment is due"}, {"SMSStatus", "DONE"}, {"UserID", "CLERK1"}, {"DateSent", D(2024, 2, 9)}}, ConnName::Sms);
        // No selection would drop this row when the SMS report runs without a formula, so the
        // store test counts two records.
        insert("SMSList", {{"CustID", "C003"}, {"CustName", "OTHER PERSON"}, {"CompCode", "OT"}, {"HP", "60199999999"}, {"SMSStatus", "DONE"},
                           {"DateSent", D(2024, 2, 9)}}, ConnName::Sms);
        // The column is spelled ConmpCode here and in the AuditLogs formula; both have to match
        // the table. The time of day is stored too, while the report is expected to show the date.
        insert("TransLogs", {{"TrxDate", QDateTime(D(2024, 2, 10), QTime(9, 30))}, {"UserID", "CLERK1"}, {"ConmpCode", "HQ"}, {"Type", "Modify"},
                             {"Module", "Loan"}, {"TrxID", "L0001"}, {"Remarks", "LoanAmt 12,000.00 -> 12,345.67"}}, ConnName::Audit);
        insert("TransLogs", {{"TrxDate", QDateTime(D(2024, 2, 10), QTime(9, 31))}, {"UserID", "OTHER"}, {"ConmpCode", "OT"}, {"Type", "Delete"},
                             {"Module", "Loan"}, {"TrxID", "OTHER PERSON"}}, ConnName::Audit);
        // The photo is bound as raw bytes and goes to the photo store, not to the business
        // database.
        insert("CustPhoto", {{"IC", "800101-01-1111"}, {"Name", "TAN AH KOW"}, {"Gender", "LELAKI"}, {"Add1", "12 JALAN DUA"}, {"City", "KUALA LUMPUR"},
                             {"CustPhoto", photo()}},
               ConnName::Photo);
        // MasterReport holds rows for several reports at once. Each staged row is therefore marked
        // with the workstation key and the report name, the two columns that the formulas select
        // by.
        auto stage = [](const char* report, const QList<QPair<QString, QVariant>>& v) {
            QList<QPair<QString, QVariant>> all{{"pcname", QString::fromLatin1(kKey)}, {"reportname", QString::fromLatin1(report)}};
            all += v;
            insert("MasterReport", all);
        };
        // The same three rows are staged for both languages, and the running balance follows from
        // them: -5,000.00 + 1,000.00 = -4,000.00, then -12,345.67 gives -16,345.67, then +1,125.50
        // gives -15,220.17.
        for (const char* r : {"AccountReport.rpt", "AccountReportC.rpt"}) {
            stage(r, {{"recordid", "#-HQ"}, {"s3", "HQ"}, {"s4", "OPEN BALANCE"}, {"c2", "-5000"}, {"c3", "1000"}, {"c4", "0"}, {"c5", "0"}, {"d1", D(2023, 12, 31)}});
            stage(r, {{"recordid", "L0001"}, {"s2", "CLERK1"}, {"s3", "HQ"}, {"s4", "TAN AH KOW"}, {"c2", "-12345.67"}, {"c3", "0"}, {"c4", "0"},
                      {"c5", "0"}, {"c7", "12345.67"}, {"d1", D(2024, 1, 10)}});
            stage(r, {{"recordid", "P0001"}, {"s2", "CLERK1"}, {"s3", "HQ"}, {"s4", "TAN AH KOW (MBB 123)"}, {"c2", "0"}, {"c3", "1125.50"}, {"c4", "0"},
                      {"c5", "0"}, {"d1", D(2024, 2, 10)}});
        }
        // One zero row for each s2 from 1 to 5, with record ids 2024011 to 2024015. They add
        // nothing to the month, so its total stays the 12,345.67 of the loan row staged after the
        // loop.
        for (int b = 1; b <= 5; ++b)
            stage("NewLampiran.rpt", {{"recordid", QStringLiteral("202401%1").arg(b)}, {"s1", "202401"}, {"s2", QString::number(b)}, {"s3", "HQ"},
                                      {"c1", "0"}, {"c2", "0"}});
        stage("NewLampiran.rpt", {{"recordid", "L0001"}, {"s1", "202401"}, {"s2", "3"}, {"s3", "HQ"}, {"c1", "12345.67"}, {"c2", "1"}});
        // Only L0001 has a payment, 1,100.00. The record of transactions then shows 12,845.67 -
        // 1,100.00 = 11,745.67, and with L0002's 1,050.00 it reaches 13,895.67. The id is compared
        // through QLatin1String because == on two char pointers compares addresses, not text.
        for (const char* id : {"L0001", "L0002"})
            stage("RekodTrans.rpt", {{"recordid", id}, {"s20", id}, {"c1", QString::fromLatin1(id) == QLatin1String("L0001") ? "1100" : "0"}});
    }

    // Success is an empty error text, so callers check that before they trust the returned text.
    // The page count is filled in only for callers that pass a place for it.
    QString render(const QString& file, const QString& formula, const QStringList& params, QString* error, int* pages = nullptr)
    {
        return RenderTemplateText(QDir(dir_.path()), file, formula, params, error, pages);
    }

    QTemporaryDir dir_;
};

// The bar separates both parameters and expected texts, so none of them may contain one. A
// parameter reads name;value;True, and its value may be empty, as in SettleDate3;;True.
struct Case {
    const char* file;
    const char* formula;
    const char* params;      // slot texts joined by '|'
    const char* values;      // texts the PDF shows, joined by '|'
    const char* absent;      // a text the selection keeps out; empty: none
};

const char* kStaging = "{MasterReport.pcname}='PC-TEST' And {MasterReport.ReportName} = '%1'";
// Selects L0001 and L0002 and leaves out L0003, which makes it the formula for tests that need
// more than one loan.
const char* kHQLoans = "{LoanMast.CompCode} = 'HQ'";

// Expected texts come from three places: stored fields, sums worked by the template, and
// parameters. The NPL report is the last kind: the names are a year followed by 1 or 2, so 20201;3
// and 20202;4,500.00 must print as the line "2020 3 4,500.00". fill() writes no bank rows, so for
// BankList only the title is looked for. RekodTrans2 selects the rows staged under RekodTrans.rpt,
// as both reports share them.
const Case kCases[] = {
    // Agreements: parties, identity numbers, amount, rate, term, instalment, dates, totals, signatures.
    {"AgreeJ.rpt", "{LoanMast.LoanID} = 'L0001'", "RptID;False;True",
     "SCHEDULE J|UNSECURED LOAN|L0001|10-01-2024|Kestrel Credit HQ|WL1234/2024|123456-X|TAN AH KOW|800101-01-1111|12 Jalan Dua|12,345.67|1.50|12|"
     "1,100.00|10-02-2024|500.00|12,845.67|Signed by the Moneylender|Signed by the Borrower|Witness",
     "LIM MEI LING"},
    {"AgreeK.rpt", "{LoanMast.LoanID} = 'L0002'", "RptID;False;True",
     "SCHEDULE K|SECURED LOAN|L0002|15-02-2024|LIM MEI LING|810202-02-2222|1,000.00|1,050.00|Motor vehicle WXY 1234|15-03-2024|Signed by the Borrower",
     "TAN AH KOW"},
    {"Reminder2.rpt", "{LoanMast.LoanID} = 'L0001'", "", "Second Payment Reminder|TAN AH KOW|L0001|10-02-2024|1,100.00|9,876.54|20-02-2024", "LIM MEI LING"},
    {"SettlementLetter.rpt", "{LoanMast.LoanID}='L0001'",
     "RptID;N;True|SettleAmt;9,900.00;True|SettleDate;15-03-2024;True|SettleAmt2;9,950.00;True|SettleDate2;31-03-2024;True|SettleAmt3;0;True|SettleDate3;;True",
     "Settlement Letter|TAN AH KOW|800101-01-1111|L0001|9,900.00|15-03-2024|9,950.00|31-03-2024", "LIM MEI LING"},
    {"CashVoucher.rpt", kHQLoans, "", "PAYMENT VOUCHER|L0001|TAN AH KOW|12,345.67|L0002|1,000.00|Received by", "OTHER PERSON"},
    {"LetterOffer.rpt", "{AppMastLink.AppID} = 'A0001' AND {AppMastLink.AppType} <> 'Chargor'", "",
     "LETTER OF OFFER|A0001|TAN AH KOW|LIM MEI LING|Guarantor|8,000.00|1.25|24|433.33|Education|ACCEPTANCE", "OTHER PERSON"},
    {"ApplicationForm.rpt", "{AppMast.AppID} = 'A0001'", "",
     "Loan Application Form|A0001|03-01-2024|TAN AH KOW|800101-01-1111|8,000.00|ACME SDN BHD|3,500.00|DECLARATION", ""},
    {"ApplicationForm2.rpt", "{AppMast.AppID} = 'A0001'", "", "贷款申请表格|申请代号|TAN AH KOW|8,000.00|申请人签名", ""},
    {"LateInvoice.rpt", "{ChargeMast.LoanID}='L0001' AND {ChargeMast.TrxDate} >= DateTime (2024, 2, 1, 00, 00, 00) and {ChargeMast.TrxDate} <= DateTime (2024, 2, 29, 23, 59, 59)",
     "TrxDate;date(2024,02,29);True|InvNo;-;True", "INVOICE|29-02-2024|TAN AH KOW|Late charge February|30.25|Late charge again|40.00", ""},
    {"filecovercagaran.rpt", "{LoanMast.LoanID} = 'L0002'", "", "FAIL CAGARAN|L0002|LIM MEI LING|810202-02-2222|Motor vehicle WXY 1234", "TAN AH KOW"},
    {"FilecoverJadualBayaranAkaun.rpt", "{LoanMast.LoanID} = 'L0001'", "", "JADUAL BAYARAN AKAUN|L0001|TAN AH KOW|10-03-2024|10,145.67|2,200.00", ""},
    {"RefererList2.rpt", "{RefererMast.CustID} = 'C001'", "", "WONG KAR WAI|700707-07-7777|FRIEND|TAN AH KOW", "NOT THIS REFERER"},
    {"STR-BNM.rpt", "{AMLATrans.TrxID}='STR0001'", "RptID;OFFICER ONE;True",
     "SUSPICIOUS TRANSACTION REPORT|STR0001|Kestrel Credit HQ|OFFICER ONE|TAN AH KOW|800101-01-1111|12,345.67|Cash in many small sums", ""},
    {"MyKadList.rpt", "", "Company;Kestrel Credit HQ;True|CompNo;123456-X;True|Address;1 Jalan Satu;True",
     "Kestrel Credit HQ|123456-X|800101-01-1111|TAN AH KOW|LELAKI|KUALA LUMPUR", ""},
    // As the screen names them: after the six years it chose (here up to 2025).
    {"NPL Report.rpt", "{CompMast.CompCode}='HQ'",
     "RptID;;True|20201;3;True|20211;0;True|20221;0;True|20231;0;True|20241;0;True|20251;7;True|"
     "20202;4,500.00;True|20212;0.00;True|20222;0.00;True|20232;0.00;True|20242;0.00;True|20252;120.50;True",
     "NON-PERFORMING|Kestrel Credit HQ|2020 3 4,500.00|2021 0 0.00|2024 0 0.00|2025 7 120.50", "Other Branch"},
    {"LoanCalcList.rpt", "{SchMast2.LoanID}='CALC-PC'",
     "CustName;CALC CUSTOMER;True|TrxDate;01-04-2024;True|NextDueDate;01-05-2024;True|LoanAmt;1,000.00;True|InsRate;2;True|LoanTerm;2;True|"
     "InstallmentAmt;520.00;True|LoanTypeID;PL;True|DragLoan;HP;True",
     "Loan Calculation|CALC CUSTOMER|01-05-2024|1,040.00|1,000.00|40.00", ""},
    // Ledgers and the record of transactions.
    {"LejarAkuan.rpt", kHQLoans, "RptID;;True", "LEJAR AKAUN|L0001|TAN AH KOW|12,845.67|R0001|11,245.67|9,876.54|L0002", "OTHER PERSON"},
    {"LejarAkuan60.rpt", kHQLoans, "RptID;;True", "LEJAR AKAUN|L0001|TAN AH KOW|R0001|1,000.00|11,245.67", "OTHER PERSON"},
    {"RekodTrans.rpt", "{MasterReport.pcname}='PC-TEST' And {MasterReport.ReportName} = 'RekodTrans.rpt'",
     "RptID;0;True|ToDay;date(2024,12,31);True|LastBal;0;True|SchInt;;True", "Rekod Transaksi|31-12-2024|L0001|TAN AH KOW|12,845.67|11,745.67|13,895.67|1,100.00", ""},
    {"RekodTrans2.rpt", "{MasterReport.pcname}='PC-TEST' And {MasterReport.ReportName} = 'RekodTrans.rpt'",
     "RptID;0;True|ToDay;date(2024,12,31);True|LastBal;0;True|SchInt;;True", "Jumlah bulan|L0001|L0002|1,050.00", ""},
    // Statutory returns.
    {"YearlyLoan.rpt", "{YearlyLoanMast.pcname}='PC-TEST'",
     "RptID;False;True|bii;AMT TYPED;True|jenisCagaran;CAGARAN TYPED;True|2Biv;4;True|2Bvi;0;True|2Civ;1,000.00;True|2Cvi;0.00;True|3A;0;True|3B;0;True|IntAmt;550.00;True",
     "LAMPIRAN B|2024|13,345.67|550.00|AMT TYPED|CAGARAN TYPED|Bumiputera (Sabah/Sarawak)|1,000.00|7", "OTHER PERSON"},
    {"NewLampiran.rpt", "{MasterReport.pcname}='PC-TEST' And {MasterReport.ReportName} = 'NewLampiran.rpt'", "",
     "New Lampiran|202401|Income band|12,345.67|Total for month|Kestrel Credit HQ", ""},
    // Lists.
    {"CashBook.rpt", "{CashBook.CompCode} = 'HQ'", "", "Cash Book Report|Office rent|Office rental|4,350.50|Grand total", "OTHER PERSON"},
    {"CashBookC.rpt", "{CashBook.CompCode} = 'HQ'", "", "流动资金报告|Sundry income|现金余额", "OTHER PERSON"},
    {"CBBalance.rpt", "{CashBook.CompCode} = 'HQ'", "", "Cash Book Balance|4,350.50|10,000.00", "OTHER PERSON"},
    {"CBBalanceC.rpt", "{CashBook.CompCode} = 'HQ'", "", "流动资金余额|4,350.50", "OTHER PERSON"},
    {"CBImprovement.rpt", "{CashBook.CompCode} = 'HQ'", "", "Cash Book Improvement|Total for category|950.50", "OTHER PERSON"},
    {"CBImprovementC.rpt", "{CashBook.CompCode} = 'HQ'", "", "种类小计|950.50", "OTHER PERSON"},
    {"CBIncome.rpt", "{CashBook.CompCode} = 'HQ'", "", "Cash Book Income|Cash In|150.50|Cash Out|800.00", "OTHER PERSON"},
    {"CBIncomeC.rpt", "{CashBook.CompCode} = 'HQ'", "", "流动资金收入|150.50", "OTHER PERSON"},
    {"AccountReport.rpt", "{MasterReport.pcname}='PC-TEST' And {MasterReport.ReportName} = 'AccountReport.rpt'", "",
     "Account Report|OPEN BALANCE|-4,000.00|-12,345.67|-16,345.67|1,125.50|-15,220.17", ""},
    {"AccountReportC.rpt", "{MasterReport.pcname}='PC-TEST' And {MasterReport.ReportName} = 'AccountReportC.rpt'", "", "账目报告|-15,220.17|余额", ""},
    {"PersonalExpReport.rpt", "{PersonalExp.CompCode} = 'HQ'", "", "Expenses Report|Stationery|45.60|Office rental", "OTHER PERSON"},
    {"PersonalExpReportC.rpt", "{PersonalExp.CompCode} = 'HQ'", "", "用费报告|Stationery|45.60", "OTHER PERSON"},
    {"PersonalExpCreatedDate.rpt", "{PersonalExp.CompCode} = 'HQ'", "", "06-02-2024|Stationery|45.60", "OTHER PERSON"},
    {"SuppTrans.rpt", "{SupplierTrans.CompCode} = 'HQ'", "", "PAPER SUPPLIES|T001|-120.00|180.00", ""},
    {"BuyGoldList.rpt", "{GoldTransMast.CompCode} = 'HQ'", "", "Buy Gold Report|HQ#B0001|LIM MEI LING|2,600.00|2,500.00", ""},
    {"BuyGoldListC.rpt", "{GoldTransMast.CompCode} = 'HQ'", "", "买金报告|HQ#B0001|2,500.00", ""},
    {"SellGoldList.rpt", "{GoldTransMast.CompCode} = 'HQ'", "", "Sell Gold Report|GOLD BANGLE 916|2,750.00|250.00|01-03-2024", ""},
    {"SellGoldListC.rpt", "{GoldTransMast.CompCode} = 'HQ'", "", "卖金报告|GOLD BANGLE 916|250.00", ""},
    {"SMSCompList.rpt", "{SMSList.CompCode} = 'HQ'", "", "SMS By Company|TAN AH KOW|60123456789|Your instalment is due", "OTHER PERSON"},
    {"SMSHPList.rpt", "{SMSList.CompCode} = 'HQ'", "", "SMS By HP Report|60123456789|Total for HP No", "OTHER PERSON"},
    {"AuditLogs.rpt", "{TransLogs.ConmpCode} = 'HQ'", "", "Audit Logs|10-02-2024|CLERK1|Modify|L0001|12,000.00 -> 12,345.67", "OTHER PERSON"},
    {"EInvoicing.rpt", "{EInvMast.CompCode} = 'HQ'", "", "E0001|TAN AH KOW|Interest February|100.00", ""},
    {"CompCodeList.rpt", "", "", "Company Code Report|Kestrel Credit HQ|Other Branch", ""},
    {"BankList.rpt", "", "", "Bank Code Report", ""},
    {"LoanMastListC3.rpt", kHQLoans, "ToDate;date(2024,12,31);True", "贷款名单|截至|31-12-2024|TAN AH KOW", "OTHER PERSON"},
};

// A rendering error ends the whole test at that report, since its text would be useless. A missing
// or unwanted value is only recorded, so the remaining values and reports are still checked.
TEST_F(SecondHalfTemplates, EveryReportRendersTheValuesOfItsRecords)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.file);
        const QString file = QString::fromUtf8(c.file);
        QString formula = QString::fromUtf8(c.formula);
        Q_UNUSED(kStaging);
        // Splitting an empty text would give a list with one empty entry, that is, one nameless
        // parameter; hence the separate empty list.
        const QStringList params = *c.params ? QString::fromUtf8(c.params).split(QLatin1Char('|')) : QStringList();
        QString err;
        const QString text = render(file, formula, params, &err);
        ASSERT_TRUE(err.isEmpty()) << err.toStdString();
        // pdftotext may break a wrapped text: compare with blanks and line breaks squeezed.
        const QString flat = text.simplified();
        for (const QString& v : QString::fromUtf8(c.values).split(QLatin1Char('|')))
            EXPECT_TRUE(flat.contains(v)) << "missing: " << v.toStdString() << "\n" << text.toStdString();
        // An empty text is contained in any string, so without this test a case with nothing to
        // exclude would fail.
        if (*c.absent) EXPECT_FALSE(flat.contains(QString::fromUtf8(c.absent))) << text.toStdString();
    }
}

// The formula selects two loans of different customers. Finding each name on its own page shows
// that the break falls between the agreements and not inside one.
TEST_F(SecondHalfTemplates, EachLetterAndAgreementOfARangeStartsOnAPageOfItsOwn)
{
    QString err;
    int pages = 0;
    const QString text = render(QStringLiteral("AgreeJ.rpt"), QString::fromUtf8(kHQLoans), {}, &err, &pages);
    ASSERT_TRUE(err.isEmpty()) << err.toStdString();
    EXPECT_EQ(pages, 2);
    // Pages are separated by form feeds. A text that also ends in one yields an extra empty piece,
    // so the next check asks for at least two pieces and the exact count is left to the page
    // number above.
    const QStringList pageTexts = text.split(QLatin1Char('\f'));
    ASSERT_GE(pageTexts.size(), 2);
    EXPECT_TRUE(pageTexts[0].contains(QStringLiteral("TAN AH KOW")));
    EXPECT_FALSE(pageTexts[0].contains(QStringLiteral("LIM MEI LING")));
    EXPECT_TRUE(pageTexts[1].contains(QStringLiteral("LIM MEI LING")));
}

// Both reports read the same two staged rows. RekodTrans2 groups by the month of the loan date, 10
// January for L0001 and 15 February for L0002, and so needs two pages; RekodTrans has no such
// group and fits on one, which shows that the break is not caused by lack of room.
TEST_F(SecondHalfTemplates, TheRecordOfTransactionsByMonthBreaksThePageAtEachMonth)
{
    QString err;
    int pages = 0;
    const QString formula = QStringLiteral("{MasterReport.pcname}='PC-TEST' And {MasterReport.ReportName} = 'RekodTrans.rpt'");
    render(QStringLiteral("RekodTrans2.rpt"), formula, {}, &err, &pages);
    ASSERT_TRUE(err.isEmpty()) << err.toStdString();
    EXPECT_EQ(pages, 2) << "L0001 of January and L0002 of February";
    render(QStringLiteral("RekodTrans.rpt"), formula, {}, &err, &pages);
    EXPECT_EQ(pages, 1);
    // Two days of one month are one month.
    Exec(QStringLiteral("UPDATE LoanMast SET TrxDate = ? WHERE LoanID = 'L0002'"), {QDate(2024, 1, 20)});
    // With L0002 moved to 20 January both loans fall in one month. Grouping by the exact date
    // would still give two pages here.
    render(QStringLiteral("RekodTrans2.rpt"), formula, {}, &err, &pages);
    EXPECT_EQ(pages, 1);
}

// Works on the laid-out report instead of the PDF's text, because a picture leaves no text to
// search for.
TEST_F(SecondHalfTemplates, TheCardPrintShowsThePhotoStoredWithTheCard)
{
    ReportSettings s;
    s.reportFileName = QStringLiteral("MyKadList.rpt");
    s.templateFolder = QStringLiteral(KESTREL_REPORT_TEMPLATES);
    const ReportOutcome r = PrepareReport(s);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_EQ(r.report.pages.size(), 1);
    QImage shown;
    // Keeps the last picture found. The single staged card gives a single page, so that is its
    // photo.
    for (const LaidItem& it : r.report.pages[0].items)
        if (it.kind == ItemKind::Picture) shown = QImage::fromData(it.imageData);
    // Null either when no picture item was laid out or when its bytes do not decode as an image.
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.size(), QSize(6, 8));
    // Any pixel would do, since the photo is one flat colour; (2, 3) lies well inside the 6 by 8
    // picture.
    EXPECT_EQ(shown.pixelColor(2, 3), QColor(Qt::darkGreen));
    // Without a photo the card prints all the same.
    Exec(QStringLiteral("UPDATE CustPhoto SET CustPhoto = NULL"), {}, ConnName::Photo);
    QString err;
    const QString text = render(QStringLiteral("MyKadList.rpt"), QString(), {}, &err);
    ASSERT_TRUE(err.isEmpty()) << err.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("TAN AH KOW")));
}

TEST_F(SecondHalfTemplates, TheStoreReportsReadTheirOwnStoresWhateverTheCallerConnects)
{
    // The business database has no TransLogs or SMSList: only the own store can answer.
    for (const char* file : {"AuditLogs.rpt", "SMSCompList.rpt"}) {
        SCOPED_TRACE(file);
        ReportSettings s;
        s.reportFileName = QString::fromUtf8(file);
        s.templateFolder = QStringLiteral(KESTREL_REPORT_TEMPLATES);
        // The caller names the business database on purpose; the report must still go to the store
        // that holds its table.
        s.connect = Db::dataSource(ConnName::Kestrel);
        const ReportOutcome r = PrepareReport(s);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        // No formula is set, so the HQ row and the OT row that fill() wrote to each store are both
        // counted.
        EXPECT_EQ(r.report.recordCount, 2);
    }
    // A closed store is named, with what sets it up.
    Db::close(ConnName::Audit);
    // Closing the store has to come after the loop, which still reads the audit log. The engine is
    // expected to answer with ok false and a message, not with an exception.
    ReportSettings s;
    s.reportFileName = QStringLiteral("AuditLogs.rpt");
    s.templateFolder = QStringLiteral(KESTREL_REPORT_TEMPLATES);
    const ReportOutcome r = PrepareReport(s);
    EXPECT_FALSE(r.ok);
    // Only the start of the message is fixed: the report's name and which store is closed. The
    // advice after it can be reworded without touching this test.
    EXPECT_TRUE(r.error.startsWith(QStringLiteral("The data of AuditLogs.rpt cannot be read: The audit log database is not open"))) << r.error.toStdString();
}

} // namespace

namespace {

// A plain test without the fixture, as it only parses. Two cases concern grouping by month, two a
// picture taken from a field, and a valid month group at the end shows that "by" is not simply
// refused.
TEST(SecondHalfTemplateFormat, RefusesAMonthGroupOfNoDateAndAPictureOfNoStoredField)
{
    // Three kinds of field for the cases below: a text, a date, and one that is declared for
    // selection only.
    const QString data = QStringLiteral(
        "\"data\":{\"from\":{\"table\":\"PaymentMast\",\"alias\":\"p\"},\"fields\":[{\"name\":\"PaymentMast.PayID\",\"column\":\"p.PayID\"},"
        "{\"name\":\"PaymentMast.PayDate\",\"column\":\"p.PayDate\",\"type\":\"date\"},"
        "{\"name\":\"PaymentMast.CompCode\",\"column\":\"p.CompCode\",\"select\":false}]}");
    struct Bad {
        // Members added after the shared data; the comma between the two is put in when the
        // template is assembled.
        QString rest;
        // The two picture cases share a reason although they differ: Photo is not declared at all,
        // while CompCode is declared with "select": false. In neither would a fetched record hold
        // a value to draw.
        const char* reason;
    } cases[] = {
        {QStringLiteral("\"groups\":[{\"field\":\"PaymentMast.PayID\",\"by\":\"month\"}]"), "is no date: it cannot group by month"},
        {QStringLiteral("\"groups\":[{\"field\":\"PaymentMast.PayDate\",\"by\":\"week\"}]"), "the group \"by\" \"week\" is not known"},
        {QStringLiteral("\"bands\":{\"detail\":{\"height\":5,\"items\":[{\"type\":\"picture\",\"field\":\"PaymentMast.Photo\",\"x\":0,\"y\":0,\"w\":5,\"h\":5}]}}"),
         "shows the field PaymentMast.Photo, which is not a stored field"},
        {QStringLiteral("\"bands\":{\"detail\":{\"height\":5,\"items\":[{\"type\":\"picture\",\"field\":\"PaymentMast.CompCode\",\"x\":0,\"y\":0,\"w\":5,\"h\":5}]}}"),
         "which is not a stored field"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.reason);
        ReportTemplate t;
        QString err;
        EXPECT_FALSE(ParseReportTemplate(("{\"report\":\"T.rpt\"," + data + "," + c.rest + "}").toUtf8(), QStringLiteral("T.json"), &t, &err));
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.reason))) << err.toStdString();
    }
    ReportTemplate t;
    QString err;
    ASSERT_TRUE(ParseReportTemplate(("{\"report\":\"T.rpt\"," + data + ",\"groups\":[{\"field\":\"PaymentMast.PayDate\",\"by\":\"month\"}]}").toUtf8(),
                                    QStringLiteral("T.json"), &t, &err)) << err.toStdString();
    // The assertion before this one stops the test on a failed parse, so groups[0] is read only
    // from a template that was accepted.
    EXPECT_TRUE(t.groups[0].byMonth);
}

} // namespace
