// The templates of the report catalogue's lists, letters and staging reports: each renders to PDF
// from one fixture database under the filter its set-up builds, with its caption, a known value
// and its total; Chinese twins print Chinese headings; a long list renders.
#include "template_render.h"
#include "core/db.h"
#include "core/globals.h"
#include "reports/engine/engine.h"
#include "reports/engine/ui/reportengine.h"
#include "reports/engine/ui/reportpreview.h"
#include "reports/window/catalogue.h"
#include "support/testdb.h"
#include <QDate>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Builds the column list and the placeholders in the same pass as the bound values, so the three
// cannot get out of step. Table and column names go into the SQL text itself; values are bound. At
// least one pair is needed, as an empty list would give an INSERT without columns.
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
// Both the staging rows in fill and the formulas use this key. If the two differed, the reports
// that read MasterReport would find no rows.
const QString kKey = QStringLiteral("PC-TEST");

// The formula the report window builds for a file: the set-up's date range over 2024 and its
// company category on HQ; the staging key where the print step puts one.
QString formulaFor(const QString& file, const QString& catalogueFile)
{
    // Set-ups are looked up by the catalogue's name, which may differ from the template's:
    // LoanMastList3.rpt runs under the set-up of LoanMastList.rpt.
    const ReportSetup* s = FindReportSetup(catalogueFile);
    // A name the catalogue does not know gives this marker text in place of a formula.
    if (!s) return QStringLiteral("(no set-up)");
    const QString staging = QStringLiteral("{MasterReport.pcname}='%1' And {MasterReport.ReportName} = '%2'").arg(kKey, catalogueFile);
    // Set-up 19 is filtered by its staging key alone, without a date range or a company.
    if (s->number == 19) return staging;
    // The date field depends on the file as well as on the set-up, so two files of one set-up may
    // filter on different dates.
    const QString date = s->dateFieldFor(catalogueFile);
    // Both ends are included, and the range runs to the last second of 31 December so that times
    // on that day still fall inside.
    QString f = date + QStringLiteral(" >= DateTime (2024, 1, 1, 00, 00, 00) and ") + date + QStringLiteral(" <= DateTime (2024, 12, 31, 23, 59, 59) ");
    for (const ReportCategory& c : s->categories)
        if (c.source == CategorySource::Company) {
            // The company condition is what keeps the rows of branch OT out of the reports. The
            // loop stops at the first company category, so the condition is added once at most.
            f += QStringLiteral("and ( ") + c.fieldRef + QStringLiteral(" = 'HQ' ) ");
            break;
        }
    // Set-up 18 reads staging rows too, but keeps the date range and company condition and adds
    // the key to them, where set-up 19 uses the key alone.
    if (s->number == 18) f += QStringLiteral(" and {masterreport.pcname} = '%1' And {MasterReport.ReportName} = '%2'").arg(kKey, catalogueFile);
    Q_UNUSED(file);
    return f;
}

// Fills one small database for each test and renders templates into a folder of its own. The
// expected totals in the case table are sums over these rows, so a change to an amount here has to
// be carried into that table.
class CatalogueTemplates : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or a fatal failure in the base set-up only returns from that function, so it is
        // checked here before any table is filled.
        if (IsSkipped() || HasFatalFailure()) return;
        CompanyName = QStringLiteral("Kestrel Credit Sdn Bhd");
        // A database error is turned into a test failure that carries its text, which tells more
        // than an exception escaping from the set-up.
        try {
            fill();
        } catch (const DbError& e) {
            FAIL() << e.text().toStdString();
        }
    }

    void fill()
    {
        insert(QStringLiteral("CompMast"), {{"CompCode", "HQ"}, {"CompDesc", "Kestrel Credit HQ"}});
        // The second company exists to be filtered out. Its customer, loan and payment lie within
        // 2024 as well, so the date range does not remove them.
        insert(QStringLiteral("CompMast"), {{"CompCode", "OT"}, {"CompDesc", "Other Branch"}});
        insert(QStringLiteral("HisStatusMast"), {{"HisStatusID", "CALL"}, {"HisStatusDesc", "Called customer"}});
        struct Cust { const char *id, *comp, *name, *nic; };
        // The name OTHER PERSON belongs to the OT customer and appears in no HQ row, so finding it
        // in a report shows that the company filter let a row through.
        for (const Cust& c : {Cust{"C001", "HQ", "TAN AH KOW", "800101-01-1111"}, Cust{"C002", "HQ", "LIM MEI LING", "810202-02-2222"},
                              Cust{"C003", "OT", "OTHER PERSON", "820303-03-3333"}})
            insert(QStringLiteral("CustMast"), {{"CustID", c.id}, {"CompCode", c.comp}, {"CustName", c.name}, {"CustNIC", c.nic},
                                                {"TrxDate", D(2024, 1, 5)}, {"CustHP1", "012-3456789"}, {"AreaCode", "RET"},
                                                {"CustStatus", "ACTIVE"}, {"CustRace", "C"}, {"CompCatCode", "CAT1"}});
        insert(QStringLiteral("RefererMast"), {{"CustID", "C001"}, {"RefererName", "WONG KAR WAI"}, {"RefererRelationship", "FRIEND"}});
        insert(QStringLiteral("RefererMast"), {{"CustID", "C002"}, {"RefererName", "CHAN SIEW"}, {"RefererRelationship", "SISTER"}});
        struct Loan { const char *id, *comp, *cust; QDate trx, next; const char *amt, *paid, *intr, *bal, *inst, *comm; };
        // For each loan the amount paid and the balance add up to the loan: 2,469.13 + 9,876.54 =
        // 12,345.67 and 400 + 600 = 1,000. The HQ totals follow: 2,869.13 paid, 550.00 interest
        // and 133.45 commission. The OT loan of 99,999.99 is large enough to upset a total it
        // slips into.
        for (const Loan& l : {Loan{"L0001", "HQ", "C001", D(2024, 1, 10), D(2024, 2, 10), "12345.67", "2469.13", "500", "9876.54", "1100", "123.45"},
                              Loan{"L0002", "HQ", "C002", D(2024, 2, 15), D(2024, 3, 15), "1000", "400", "50", "600", "100", "10"},
                              Loan{"L0003", "OT", "C003", D(2024, 3, 1), D(2024, 4, 1), "99999.99", "0", "0", "99999.99", "5000", "0"}})
            insert(QStringLiteral("LoanMast"),
                   {{"LoanID", l.id}, {"CompCode", l.comp}, {"CustID", l.cust}, {"TrxDate", l.trx}, {"DateCreated", l.trx},
                    {"NextDueDate", l.next}, {"LastPaymentDate", l.trx}, {"LoanAmt", l.amt}, {"PayOutAmt", l.amt}, {"TotPay", l.paid},
                    {"TotInt", l.intr}, {"TotLoanInt", l.intr}, {"LoanBal", l.bal}, {"InstallmentAmt", l.inst}, {"SalesmanComm", l.comm}, {"SalesmanID", "S1"},
                    {"LoanTerm", 12}, {"InsRate", 1.5}, {"LoanTypeID", "PL"}, {"LoanType", "Unsecured"}, {"LoanGroupID", "ACTIVE"},
                    {"Bank", "MBB"}, {"UserID", "CLERK1"}, {"AMLACode", "LARGE CASH"}, {"GuarantorName", "GUARANTOR ONE"}});
        struct Sch { const char* loan; int id; QDate due; const char *payable, *bal; };
        // The three HQ instalments come to 1,100 + 1,100 + 100 = 2,300.00, and their fixed capital
        // of 1,000 each to 3,000.00. Both totals appear in the case table, for different schedule
        // templates.
        for (const Sch& s : {Sch{"L0001", 1, D(2024, 2, 10), "1100", "11245.67"}, Sch{"L0001", 2, D(2024, 3, 10), "1100", "10145.67"},
                             Sch{"L0002", 1, D(2024, 3, 15), "100", "900"}, Sch{"L0003", 1, D(2024, 4, 1), "5000", "95000"}})
            insert(QStringLiteral("SchMast"), {{"SchID", s.id}, {"LoanID", s.loan}, {"DueDate", s.due}, {"PayableAmt", s.payable},
                                               {"CapitalAmt", "1000"}, {"InterestAmt", "100"}, {"Payment", s.payable}, {"LoanBal", s.bal}});
        struct Pay { const char *id, *loan, *cust, *comp; QDate date; const char *amt, *intr, *bal; };
        // The HQ payments give 1,200.00 without interest and 1,230.00 with the 25.50 and 4.50
        // added; their capital parts give 2,000.00. Receipt numbers are the payment ids with P
        // replaced by R, so P0001 is found as R0001.
        for (const Pay& p : {Pay{"P0001", "L0001", "C001", "HQ", D(2024, 2, 10), "1100", "25.50", "11245.67"},
                             Pay{"P0002", "L0002", "C002", "HQ", D(2024, 3, 15), "100", "4.50", "900"},
                             Pay{"P0003", "L0003", "C003", "OT", D(2024, 4, 1), "5000", "0", "95000"}})
            insert(QStringLiteral("PaymentMast"),
                   {{"PayID", p.id}, {"LoanID", p.loan}, {"CustID", p.cust}, {"CompCode", p.comp}, {"PayDate", p.date}, {"DateCreated", p.date},
                    {"ReceiptNo", QString::fromLatin1(p.id).replace(QLatin1Char('P'), QLatin1Char('R'))}, {"CollectInfoID", "CASH"},
                    {"PayAmt", p.amt}, {"IntAmt", p.intr}, {"ChargeAmt", "0"}, {"DiscAmt", "0"}, {"CollectorAmt", "0"}, {"NewLoanBal", p.bal},
                    {"CapPay", "1000"}, {"IntPay", "100"}, {"UserID", "CLERK1"}, {"AMLACode", "LARGE CASH"}});
        // The two charges add up to 30.25 + 9.75 = 40.00, which both the charge list and the late
        // interest report must show.
        insert(QStringLiteral("ChargeMast"), {{"ChargeID", "H0001"}, {"LoanID", "L0001"}, {"CompCode", "HQ"}, {"TrxDate", D(2024, 2, 20)},
                                              {"DueDate", D(2024, 2, 10)}, {"PType", "Batch"}, {"ChargeDesc", "Late charge February"},
                                              {"ChargeAmt", "30.25"}, {"LateAmt", "1100"}, {"LateInt", "30.25"}});
        insert(QStringLiteral("ChargeMast"), {{"ChargeID", "H0002"}, {"LoanID", "L0002"}, {"CompCode", "HQ"}, {"TrxDate", D(2024, 3, 20)},
                                              {"DueDate", D(2024, 3, 15)}, {"PType", "Batch"}, {"ChargeDesc", "Late charge March"},
                                              {"ChargeAmt", "9.75"}, {"LateAmt", "100"}, {"LateInt", "9.75"}});
        insert(QStringLiteral("ChqMast"), {{"LoanID", "L0001"}, {"ChqNo", "CHQ001"}, {"ChqDate", D(2024, 2, 1)}, {"ChqBank", "MBB"}, {"ChqAmt", "1100"}});
        insert(QStringLiteral("ChqMast"), {{"LoanID", "L0002"}, {"ChqNo", "CHQ002"}, {"ChqDate", D(2024, 3, 1)}, {"ChqBank", "PBB"}, {"ChqAmt", "100"}});
        insert(QStringLiteral("FollowUpMast"), {{"HisDate", D(2024, 2, 12)}, {"LoanID", "L0001"}, {"HisStatus", "CALL"},
                                                {"HisRemarks", "Customer promised to pay"}, {"UserID", "CLERK1"}});
        insert(QStringLiteral("FollowUpMast"), {{"HisDate", D(2024, 3, 18)}, {"LoanID", "L0002"}, {"HisStatus", "CALL"},
                                                {"HisRemarks", "No answer"}, {"UserID", "CLERK1"}});
        // The two pledges add up to 2,500 + 500 = 3,000.00.
        insert(QStringLiteral("LoanCollateral"), {{"LoanID", "L0001"}, {"CompCode", "HQ"}, {"SeqNo", 1}, {"GoldDesc", "GOLD CHAIN 916"},
                                                  {"Qty", 1}, {"Weight", "10"}, {"TotalAmt", "2500"}});
        insert(QStringLiteral("LoanCollateral"), {{"LoanID", "L0002"}, {"CompCode", "HQ"}, {"SeqNo", 1}, {"GoldDesc", "GOLD RING"},
                                                  {"Qty", 1}, {"Weight", "2"}, {"TotalAmt", "500"}});
        // Staging rows, as the preparations write them.
        auto stage = [](const char* report, const QList<QPair<QString, QVariant>>& v) {
            QList<QPair<QString, QVariant>> all{{"pcname", kKey}, {"reportname", QString::fromLatin1(report)}};
            all += v;
            insert(QStringLiteral("MasterReport"), all);
        };
        // The Chinese twin needs rows of its own, because the formula matches the report name
        // exactly. The payment row carries 1,125.50, the 1,100 paid plus 25.50 interest, and the
        // last row belongs to OT so that the company filter has something to remove.
        for (const char* dc : {"DailyCollection.rpt", "DailyCollectionC.rpt"}) {
            stage(dc, {{"recordid", "L0001"}, {"s1", "L0001"}, {"c1", "12345.67"}, {"c2", "12000"}, {"d1", D(2024, 1, 10)}, {"s10", "HQ"}});
            stage(dc, {{"recordid", "P0001"}, {"s1", "L0001"}, {"c3", "1125.50"}, {"c4", "11245.67"}, {"c5", "1100"}, {"d1", D(2024, 2, 10)}, {"s10", "HQ"}});
            stage(dc, {{"recordid", "P0003"}, {"s1", "L0003"}, {"c3", "5000"}, {"d1", D(2024, 4, 1)}, {"s10", "OT"}});
        }
        // These rows put the loan's id in s10, where the daily collection rows above put the
        // company code.
        stage("StatementList.rpt", {{"recordid", "#-L0001"}, {"s1", "Balance BF"}, {"c1", "0"}, {"c2", "0"}, {"d1", D(2023, 12, 31)}, {"s10", "L0001"}});
        stage("StatementList.rpt", {{"recordid", "L0001"}, {"s1", "Loan drawdown"}, {"c1", "12345.67"}, {"c2", "0"}, {"d1", D(2024, 1, 10)}, {"s10", "L0001"}});
        stage("StatementList.rpt", {{"recordid", "P0001"}, {"s1", "Payment"}, {"s2", "Cash"}, {"c1", "0"}, {"c2", "1125.50"}, {"d1", D(2024, 2, 10)}, {"s10", "L0001"}});
        for (const char* r : {"SummaryPnL.rpt", "SummaryBS.rpt"}) {
            stage(r, {{"recordid", "L0001"}, {"s2", "RET"}, {"c1", "12345.67"}, {"c2", "100"}, {"c3", "200"}, {"c4", "30.25"}, {"c5", "30.25"},
                      {"c6", "11000"}, {"c7", "1000"}});
            stage(r, {{"recordid", "L0002"}, {"s2", "RET"}, {"c1", "1000"}, {"c2", "10"}, {"c3", "10"}, {"c4", "9.75"}, {"c5", "9.75"},
                      {"c6", "1000"}, {"c7", "0"}});
        }
    }

    // Writes the PDF into this test's temporary folder and returns its text. When a step fails the
    // text is empty and error holds the reason, so callers check error first.
    QString render(const QString& file, const QString& formula, const QStringList& params, QString* error, int* pages = nullptr)
    {
        return RenderTemplateText(QDir(dir_.path()), file, formula, params, error, pages);
    }

    // The folder is deleted together with the fixture object, so the PDFs do not outlast the test.
    QTemporaryDir dir_;
};

// The tests read the first character of the optional texts to see whether they are set, so a
// column that does not apply must hold "" and never a null pointer.
struct Case {
    const char* file;
    const char* catalogueFile;   // the name the window and its set-up know; empty: the file itself
    const char* value;           // a fixture value the report shows
    const char* total;           // on the line of the grand total (or the letter's total); empty: none
    const char* heading;         // the Chinese twin's column heading; empty: an English report
};

// HQ's two loans: amounts 12,345.67 + 1,000.00; balances 9,876.54 + 600.00; the third loan is OT's.
const Case kCases[] = {
    {"CustMastList.rpt", "", "TAN AH KOW", "2", ""},
    {"CustMastListC.rpt", "", "LIM MEI LING", "2", "客户名称"},
    {"RefererList.rpt", "", "WONG KAR WAI", "2", ""},
    {"RefererListC.rpt", "", "CHAN SIEW", "2", "介绍人"},
    {"CustLoanList.rpt", "", "L0001", "13,345.67", ""},
    {"BadDebtListing.rpt", "", "810202-02-2222", "10,476.54", ""},
    {"CustLoanMastList.rpt", "", "L0002", "13,345.67", ""},
    {"CustLoanMastListC.rpt", "", "L0002", "13,345.67", "贷款编号"},
    {"LoanMastList.rpt", "", "TAN AH KOW", "13,345.67", ""},
    {"LoanMastListC.rpt", "", "TAN AH KOW", "13,345.67", "下期到期日"},
    {"LoanMastList3.rpt", "LoanMastList.rpt", "31-12-2024", "10,476.54", ""},
    {"LoanMastList2.rpt", "", "L0001", "2,869.13", ""},
    {"LoanMastList2C.rpt", "", "L0001", "2,869.13", "已付款"},
    {"LoanMastList2S.rpt", "LoanMastList2.rpt", "Kestrel Credit HQ", "10,476.54", ""},
    {"LoanMastList2CS.rpt", "LoanMastList2C.rpt", "Kestrel Credit HQ", "10,476.54", "余额"},
    {"LoanCollateral.rpt", "", "GOLD CHAIN 916", "3,000.00", ""},
    {"LoanCollateralC.rpt", "", "GOLD RING", "3,000.00", "抵押品"},
    {"LoanGuarantorList.rpt", "", "GUARANTOR ONE", "13,345.67", ""},
    {"LoanGuarantorListC.rpt", "", "GUARANTOR ONE", "13,345.67", "担保人"},
    {"LoanSchList.rpt", "", "11,245.67", "2,300.00", ""},
    {"LoanSchListC.rpt", "", "11,245.67", "2,300.00", "到期日"},
    {"LoanSchList2.rpt", "LoanSchList.rpt", "10,145.67", "3,000.00", ""},
    {"LoanSchListC2.rpt", "LoanSchListC.rpt", "10,145.67", "3,000.00", "本金"},
    {"ExpectedCollection.rpt", "", "10-03-2024", "2,300.00", ""},
    {"AgingMonth.rpt", "", "TAN AH KOW", "1,100.00", ""},
    {"Loan Interest Report.rpt", "", "1.50", "550.00", ""},
    {"CDD.rpt", "", "800101-01-1111", "", ""},
    {"LoanExceedThreshold.rpt", "", "50,000.00", "13,345.67", ""},
    {"LoanCreatedDate.rpt", "", "CLERK1", "10,476.54", ""},
    {"LoanCreatedDateC.rpt", "", "CLERK1", "10,476.54", "建立日期"},
    {"LoanCommList.rpt", "", "123.45", "133.45", ""},
    {"LoanCommListC.rpt", "", "123.45", "133.45", "佣金"},
    {"OustandingInt.rpt", "", "200.00", "10,476.54", ""},
    {"OustandingIntC.rpt", "", "200.00", "10,476.54", "利息"},
    {"Outstanding.rpt", "", "9,876.54", "10,476.54", ""},
    {"OutstandingC.rpt", "", "9,876.54", "10,476.54", "未偿还"},
    {"Outstanding2.rpt", "", "ACTIVE", "10,476.54", ""},
    {"Outstanding2C.rpt", "", "ACTIVE", "10,476.54", "状态"},
    {"Outstanding2S.rpt", "Outstanding2.rpt", "Kestrel Credit HQ", "10,476.54", ""},
    {"Outstanding2CS.rpt", "Outstanding2C.rpt", "Kestrel Credit HQ", "10,476.54", "未偿还"},
    {"DueDate.rpt", "", "10-02-2024", "1,200.00", ""},
    {"DueDateC.rpt", "", "10-02-2024", "1,200.00", "到期日"},
    {"DueDate2.rpt", "", "012-3456789", "1,200.00", ""},
    {"DueDate2C.rpt", "", "012-3456789", "1,200.00", "手机"},
    {"DueDate3.rpt", "", "10-01-2024", "10,476.54", ""},
    {"DueDate3C.rpt", "", "10-01-2024", "10,476.54", "最后付款"},
    {"DueDate4.rpt", "", "S1", "10,476.54", ""},
    {"DueDate4C.rpt", "", "S1", "10,476.54", "推销员"},
    {"DueDate5.rpt", "", "MBB", "10,476.54", ""},
    {"DueDate5C.rpt", "", "MBB", "10,476.54", "银行"},
    {"Reminder.rpt", "", "LIM MEI LING", "", ""},
    {"FollowUpDetList.rpt", "", "Customer promised to pay", "2", ""},
    {"FollowUpDetListC.rpt", "", "No answer", "2", "备注"},
    {"ChargeList.rpt", "", "Late charge February", "40.00", ""},
    {"ARInvoice.rpt", "", "Late charge March", "9.75", ""},
    {"LateInterest.rpt", "", "30.25", "40.00", ""},
    {"LateInterestC.rpt", "", "9.75", "40.00", "迟付利息"},
    {"PaymentList.rpt", "", "R0001", "1,200.00", ""},
    {"PaymentListC.rpt", "", "R0002", "1,200.00", "收据号码"},
    {"PaymentList2.rpt", "", "11,245.67", "1,230.00", ""},
    {"PaymentList2C.rpt", "", "11,245.67", "1,230.00", "实收"},
    {"PaymentList3.rpt", "", "1,000.00", "2,000.00", ""},
    {"PaymentList3C.rpt", "", "1,000.00", "2,000.00", "本金"},
    {"PaymentList3S.rpt", "PaymentList3.rpt", "Kestrel Credit HQ", "2,000.00", ""},
    {"PaymentList3CS.rpt", "PaymentList3C.rpt", "Kestrel Credit HQ", "2,000.00", "利息"},
    {"CDD2.rpt", "", "810202-02-2222", "", ""},
    {"PaymentExceedThreshold.rpt", "", "50,000.00", "1,230.00", ""},
    {"PaymentCreatedDate.rpt", "", "15-03-2024", "1,230.00", ""},
    {"PaymentCreatedDateC.rpt", "", "15-03-2024", "1,230.00", "建立日期"},
    {"LoanPaymentList.rpt", "", "P0002", "1,230.00", ""},
    {"LoanPaymentListC.rpt", "", "P0002", "1,230.00", "付款编号"},
    {"Payment Receipt.rpt", "", "TAN AH KOW", "1,125.50", ""},
    {"Payment Receipt Old.rpt", "Payment Receipt.rpt", "LIM MEI LING", "104.50", ""},
    {"DailyCollection.rpt", "", "P0001", "1,125.50", ""},
    {"DailyCollectionC.rpt", "", "P0001", "1,125.50", "实收"},
    {"StatementList.rpt", "", "Loan drawdown", "12,345.67", ""},
    {"SummaryPnL.rpt", "", "31-12-2024", "150.00", ""},
    {"SummaryBS.rpt", "", "LIM MEI LING", "12,345.67", ""},
    {"ChqMastList.rpt", "", "CHQ001", "1,200.00", ""},
    {"ChqMastListC.rpt", "", "CHQ002", "1,200.00", "支票号码"},
    {"LoanChqMastList.rpt", "", "PBB", "1,200.00", ""},
    {"LoanChqMastListC.rpt", "", "PBB", "1,200.00", "支票日期"},
};

TEST_F(CatalogueTemplates, EveryReportRendersItsCaptionAValueAndItsTotal)
{
    // Parameter slotTexts as the print step sets them.
    const QStringList params = {QStringLiteral("RptID;False;True"), QStringLiteral("ToDay;date(2024,03,31);True")};
    for (const Case& c : kCases) {
        const QString file = QString::fromUtf8(c.file);
        SCOPED_TRACE(c.file);
        // The template's own name is what gets rendered; the catalogue name serves to find the
        // set-up and its formula.
        const QString known = *c.catalogueFile ? QString::fromUtf8(c.catalogueFile) : file;
        // Works on a copy, so a slot changed for one report does not carry over to the next.
        QStringList slotTexts = params;
        // These slots have the form name;value;flag. This template takes ToDate in the second slot
        // in place of ToDay, and the table expects the given date to be printed as 31-12-2024.
        if (file.startsWith(QLatin1String("LoanMastList3"))) slotTexts[1] = QStringLiteral("ToDate;date(2024,12,31);True");
        // The threshold goes in as a plain 50000, and the table expects it on the page as
        // 50,000.00.
        if (file.contains(QLatin1String("Threshold"))) slotTexts[1] = QStringLiteral("Threshold;50000;True");
        if (file.startsWith(QLatin1String("Summary")))
            slotTexts << QStringLiteral("Todate;31-12-2024;True") << QStringLiteral("YearEnd;31-12-2024;True");
        if (file.startsWith(QLatin1String("Payment Receipt"))) slotTexts[0] = QStringLiteral("RptID;0;True");
        QString err;
        const QString text = render(file, formulaFor(file, known), slotTexts, &err);
        // An assert ends the whole test, so a template that fails to render also stops the cases
        // after it. The trace set above names the file.
        ASSERT_TRUE(err.isEmpty()) << err.toStdString();
        // Letters are not checked for a caption or a page count, and their total is looked for in
        // the whole text because they are not expected to carry a grand total label.
        const bool letter = file == QLatin1String("Reminder.rpt") || file == QLatin1String("ARInvoice.rpt") || file.startsWith(QLatin1String("Payment Receipt"))
            || file.startsWith(QLatin1String("CDD"));
        if (!letter) EXPECT_TRUE(text.contains(QStringLiteral("Caption of ") + file)) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.value))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("OTHER PERSON"))) << "the filter keeps HQ only";
        if (*c.total) {
            // A filled heading column marks the Chinese twin, so it also decides which label is
            // searched for here and which page text below.
            const QString grand = QString::fromUtf8(*c.heading ? "总计" : "Grand total");
            // The grand total's label and the line of figures under it.
            QString line = text;
            if (!letter) {
                const QStringList lines = text.split(QLatin1Char('\n'));
                line.clear();
                // Collects the label's line and up to two lines after it, because in the PDF's
                // text the figures may come below the label. The end is capped at the number of
                // lines. Searching just this part keeps a figure in the body of the report from
                // passing as the total.
                for (int i = 0; i < lines.size(); ++i)
                    if (lines[i].contains(grand))
                        for (int k = i; k < std::min<int>(i + 3, lines.size()); ++k) line += lines[k] + QLatin1Char('\n');
            }
            EXPECT_TRUE(line.contains(QString::fromUtf8(c.total))) << "total line: " << line.toStdString() << "\n" << text.toStdString();
        }
        if (*c.heading) {
            EXPECT_TRUE(text.contains(QString::fromUtf8(c.heading))) << text.toStdString();
            // The English label must be gone from a Chinese twin, which catches a template that
            // was only partly translated.
            EXPECT_FALSE(text.contains(QStringLiteral("Grand total")));
        }
        // The fixture is small enough for one page per report. Rows added to it could push a list
        // onto a second page and fail this check.
        if (!letter) EXPECT_TRUE(text.contains(QString::fromUtf8(*c.heading ? "第 1 页，共 1 页" : "Page 1 of 1"))) << text.toStdString();
    }
}

// Guards the case table against the catalogue: a file added to one of the set-ups numbered up to
// 20 fails here until it gets a row in kCases.
TEST_F(CatalogueTemplates, EveryFileOfTheListSetUpsHasATemplate)
{
    QStringList covered;
    for (const Case& c : kCases) covered << QString::fromUtf8(c.file);
    for (const ReportSetup& s : ReportCatalogue()) {
        // Set-ups above 20 are outside the range of this table.
        if (s.number > 20) continue;
        for (const QString& f : s.files) EXPECT_TRUE(covered.contains(f)) << f.toStdString();
    }
}

TEST_F(CatalogueTemplates, TheStatementCarriesARunningBalancePerLoan)
{
    QString err;
    // No parameters are passed; the formula alone picks the staging rows of this statement.
    const QString text = render(QStringLiteral("StatementList.rpt"), formulaFor({}, QStringLiteral("StatementList.rpt")), {}, &err);
    ASSERT_TRUE(err.isEmpty()) << err.toStdString();
    QString payment;
    for (const QString& l : text.split(QLatin1Char('\n')))
        if (l.contains(QLatin1String("P0001"))) payment = l;
    // 12,345.67 drawn, 1,125.50 paid: the payment's line carries the balance after it.
    EXPECT_TRUE(payment.trimmed().endsWith(QLatin1String("11,220.17"))) << payment.toStdString();
}

TEST_F(CatalogueTemplates, ALongListRendersOnNumberedPages)
{
    {
        // The rows are inserted in one transaction, which spares a commit for each of the 10,000.
        // The block ends it before the report is rendered.
        Transaction tx;
        // The rows carry company HQ and a date in 2024, so the formula lets them through beside
        // the two HQ payments. Ids are padded, B00000 to B09999, while receipt numbers are not, so
        // the last one is RB9999.
        for (int i = 0; i < 10000; ++i)
            insert(QStringLiteral("PaymentMast"),
                   {{"PayID", QStringLiteral("B%1").arg(i, 5, 10, QLatin1Char('0'))}, {"LoanID", "L0001"}, {"CustID", "C001"}, {"CompCode", "HQ"},
                    {"PayDate", D(2024, 5, 1)}, {"ReceiptNo", QStringLiteral("RB%1").arg(i)}, {"CollectInfoID", "CASH"}, {"PayAmt", "1.25"},
                    {"IntAmt", "0"}, {"DiscAmt", "0"}});
        tx.commit();
    }
    QString err;
    int pages = 0;
    const QString text = render(QStringLiteral("PaymentList.rpt"), formulaFor({}, QStringLiteral("PaymentList.rpt")), {}, &err, &pages);
    ASSERT_TRUE(err.isEmpty()) << err.toStdString();
    EXPECT_GT(pages, 150);
    // arg replaces both places marked %1 with the page count, so this looks for the footer of the
    // last page and shows that the printed total matches the number of pages built.
    EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %1").arg(pages)));
    // The receipt of the last row inserted has to be there, so the list was not cut off on the
    // way.
    EXPECT_TRUE(text.contains(QStringLiteral("RB9999")));
    // 10,000 × 1.25 with HQ's two payments of 1,100.00 and 100.00.
    EXPECT_TRUE(text.contains(QStringLiteral("13,700.00")));
}

} // namespace
