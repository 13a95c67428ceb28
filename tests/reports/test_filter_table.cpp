// Every filter on every template: for each set-up of the report catalogue, each file it
// names and each template its option boxes choose, the print step runs with the date range,
// the code range and each list category in turn (and each option box ticked) over a fixture
// of record chains: one chain inside every filter, and one chain for each filtered column
// that differs from it in that column alone. Each run must render, and its records must be
// exactly the chains the filter names.
#include "core/db.h"
#include "core/language.h"
#include "core/globals.h"
#include "core/settings.h"
#include "reports/engine/engine.h"
#include "reports/engine/ui/reportengine.h"
#include "reports/engine/ui/reportpreview.h"
#include "reports/window/catalogue.h"
#include "reports/window/filtermodel.h"
#include "reports/window/preparations.h"
#include "reports/window/printstep.h"
#include "returns/lampiran.h"
#include "support/responder.h"
#include "support/testdb.h"
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

QString S(const char* t) { return QString::fromUtf8(t); }
// Field references arrive in braces, such as "{CustMast.CompCode}", while dims(), codeOf() and the
// column maps use the bare "CustMast.CompCode". The braces are stripped from a copy, because
// remove() changes the string it is called on.
QString bare(const QString& ref) { return QString(ref).remove(QLatin1Char('{')).remove(QLatin1Char('}')); }

// The outside date lies after the range rather than before it, so it fails both inRange() and
// upTo(). A February date would pass the reports that print everything up to Date To, and a chain
// differing in its date could not be told from "IN" there.
const QDate kInside(2024, 3, 15), kOutside(2024, 5, 20);
// The print step gets the range as these texts, while inRange() and upTo() hold the same 1 and 31
// March 2024 as dates. Change them together, or the expectation tests a different range from the
// one printed.
const QString kFrom = S("01-03-2024"), kTo = S("31-03-2024");

// A filtered column: where it is stored, its value in the chain inside every filter and in
// the chain that differs in it.
struct Dim {
    const char* column;   // "Table.Column"
    QVariant in, out;
};
QVariant date(const QDate& d) { return d; }
// The position in this list names the chain: entry i is the column that chain i + 1 differs in, so
// CustMast.CustRace at index 1 belongs to "X02". Inserting an entry renumbers the chains after it.
// Chain names hold two digits, and the tag pattern in readTags() matches exactly two, so the list
// must stay below 100 entries.
const std::vector<Dim>& dims()
{
    // The first value must be one that the report's category list offers, since check() looks it
    // up there and records a failure if it is absent. The second values of LoanBal, NewLoanBal and
    // AMLACode are zero or empty because the option boxes test for a balance or a reason, not for
    // a listed code.
    static const std::vector<Dim> d = {
        {"CustMast.CompCode", S("HQ"), S("OT")}, {"CustMast.CustRace", S("C"), S("M")}, {"CustMast.AreaCode", S("RET"), S("COR")},
        {"CustMast.CompCatCode", S("CAT1"), S("CAT2")}, {"CustMast.CustStatus", S("ACTIVE"), S("KIV")},
        {"CustMast.TrxDate", date(kInside), date(kOutside)},
        {"LoanMast.CompCode", S("HQ"), S("OT")}, {"LoanMast.SalesmanID", S("S1"), S("S2")}, {"LoanMast.LoanTypeID", S("MONTH"), S("WEEK")},
        {"LoanMast.AdvertiseID", S("AD1"), S("AD2")}, {"LoanMast.LoanGroupID", S("G1"), S("G2")},
        {"LoanMast.CollateralID", S("GOLD"), S("LAND")}, {"LoanMast.LoanType", S("Unsecured"), S("Secured")},
        {"LoanMast.UserID", S("U1"), S("U2")}, {"LoanMast.Bank", S("MBB"), S("PBB")}, {"LoanMast.TrxDate", date(kInside), date(kOutside)},
        {"LoanMast.DateCreated", date(kInside), date(kOutside)}, {"LoanMast.NextDueDate", date(kInside), date(kOutside)},
        {"LoanMast.LoanBal", S("500"), S("0")}, {"LoanMast.AMLACode", S("LARGE CASH"), S("")},
        {"LoanMast.LastPaymentDate", date(kInside), date(kOutside)},
        {"DrawDownMast.TrxDate", date(kInside), date(kOutside)}, {"DrawDownMast.CompCode", S("HQ"), S("OT")},
        {"DrawDownMast.Bank", S("MBB"), S("PBB")},
        {"SchMast.DueDate", date(kInside), date(kOutside)},
        {"PaymentMast.PayDate", date(kInside), date(kOutside)}, {"PaymentMast.CompCode", S("HQ"), S("OT")},
        {"PaymentMast.CollectInfoID", S("CASH"), S("CHEQUE")}, {"PaymentMast.UserID", S("U1"), S("U2")},
        {"PaymentMast.Bank", S("MBB"), S("PBB")}, {"PaymentMast.DateCreated", date(kInside), date(kOutside)},
        {"PaymentMast.NewLoanBal", S("500"), S("0")}, {"PaymentMast.AMLACode", S("LARGE CASH"), S("")},
        {"ChargeMast.TrxDate", date(kInside), date(kOutside)}, {"ChargeMast.CompCode", S("HQ"), S("OT")},
        {"ChargeMast.PType", S("Batch"), S("Invoice")},
        {"ChqMast.ChqDate", date(kInside), date(kOutside)},
        {"FollowUpMast.HisDate", date(kInside), date(kOutside)}, {"FollowUpMast.HisStatus", S("CALL"), S("VISIT")},
        {"CashBook.TranDate", date(kInside), date(kOutside)}, {"CashBook.CompCode", S("HQ"), S("OT")},
        {"CashBook.TranType", S("Cash In"), S("Bank Out")}, {"CashBook.CatCode", S("RENT"), S("WAGE")},
        {"PersonalExp.TrxDate", date(kInside), date(kOutside)}, {"PersonalExp.CreatedDate", date(kInside), date(kOutside)},
        {"PersonalExp.CompCode", S("HQ"), S("OT")}, {"PersonalExp.CBCat", S("RENT"), S("WAGE")},
        {"PersonalExp.UserID", S("U1"), S("U2")}, {"PersonalExp.Bank", S("MBB"), S("PBB")},
        {"SupplierTrans.TrxDate", date(kInside), date(kOutside)}, {"SupplierTrans.CompCode", S("HQ"), S("OT")},
        {"SupplierTrans.TransType", S("Invoice"), S("Payment")}, {"SupplierTrans.UserID", S("U1"), S("U2")},
        {"GoldTransMast.TrxDate", date(kInside), date(kOutside)}, {"GoldTransMast.CompCode", S("HQ"), S("OT")},
        {"GoldTransMast.UserID", S("U1"), S("U2")},
        {"SMSList.DateSent", date(kInside), date(kOutside)}, {"SMSList.CompCode", S("HQ"), S("OT")},
        {"SMSList.UserID", S("U1"), S("U2")}, {"SMSList.SMSStatus", S("DONE"), S("FAIL")},
        {"TransLogs.TrxDate", QDateTime(kInside, QTime(9, 30)), QDateTime(kOutside, QTime(9, 30))},
        {"TransLogs.ConmpCode", S("HQ"), S("OT")}, {"TransLogs.UserID", S("U1"), S("U2")},
        {"TransLogs.Type", S("Create"), S("Delete")}, {"TransLogs.Module", S("Loan"), S("Payment")},
        {"EInvMast.TrxDate", date(kInside), date(kOutside)}, {"EInvMast.CompCode", S("HQ"), S("OT")},
        {"AMLATrans.CompCode", S("HQ"), S("OT")}, {"CompMast.CompCode", S("HQ"), S("OT")},
    };
    return d;
}
// Case is ignored because column names also come from report formulas and the catalogue. The
// result is -1 for a column no chain varies, and valueOf() turns that into an empty QVariant.
int dimIndex(const QString& column)
{
    for (size_t i = 0; i < dims().size(); ++i)
        if (column.compare(QLatin1String(dims()[i].column), Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

// The chains: "IN", then "X01", "X02", ... one per filtered column.
QString chainName(int c) { return c == 0 ? S("IN") : QStringLiteral("X%1").arg(c, 2, 10, QLatin1Char('0')); }
int chainCount() { return int(dims().size()) + 1; }
// This one function feeds both sides of the test: own() stores its values in the fixture and
// check() evaluates the filters on them. For chain 2 it gives "M" for CustMast.CustRace and the
// inside value for every other listed column, such as "RET" for CustMast.AreaCode.
QVariant valueOf(int chain, const QString& column)
{
    const int d = dimIndex(column);
    if (d < 0) return {};
    return chain == d + 1 ? dims()[d].out : dims()[d].in;
}
// A chain's record keys carry its name: "L_IN", "P_X07".
QString key(const char* prefix, int chain) { return S(prefix) + S("_") + chainName(chain); }

// The stored column a formula's field stands for, in one kind of record of a report.
using ColumnMap = QMap<QString, QString>;   // lower-case "Table.Column" -> "Table.Column"

// A condition on a chain.
struct Cond {
    // This is the column as the report's formula names it. Before the value is looked up, check()
    // passes it through the map of each Kind, so one condition can read LoanMast.CompCode for a
    // loan and PaymentMast.CompCode for a payment.
    QString column;
    std::function<bool(const QVariant&)> holds;
};

// The expectation of one print: the chains with a record kind whose conditions all hold.
struct Kind {
    QString name;
    QString dateColumn;        // the date range applies to it; empty: the date range alone does not
    bool upToOnly = false;     // only "on or before Date To"
    // Keys are lower case and lookups must lower the name first. A field that is not in the map
    // stands for itself.
    ColumnMap map;             // formula fields read through it
};

// Both ends count. A QDateTime is cut to its date first, so the audit log's 15 March 09:30
// compares like a plain date. An empty value gives an invalid QDate, which sorts before every
// valid one and so falls outside.
bool inRange(const QVariant& v)
{
    const QDate d = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
    return d >= QDate(2024, 3, 1) && d <= QDate(2024, 3, 31);
}
bool upTo(const QVariant& v)
{
    const QDate d = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
    return d <= QDate(2024, 3, 31);
}

// What a test run does: the filter it sets and the option box it ticks.
struct Filter {
    QString name;            // "date range", "code range", a category caption
    // An index into the set-up's categories and the model's lists; -1 leaves them alone, apart
    // from the returns for which check() chooses a company itself.
    int category = -1;       // the list category chosen
    bool codes = false;
};

// Records the template, formula and records of each run of the print step; the templates are
// the shipped ones.
class TableEngine : public ReportTarget {
public:
    // A snapshot of one run() call. One print can make several, as the agreement does, so check()
    // judges each by its own template and records.
    struct Run {
        QString file, formula;
        bool ok = false;
        QString error;
        QVector<QStringList> rowTags;   // per record, the chain names its texts carry
        LaidReport report;
    };
    void setReportFileName(const QString& f) override { s_.reportFileName = f; }
    QString reportFileName() const override { return s_.reportFileName; }
    void setSelectionFormula(const QString& f) override { s_.selectionFormula = f; }
    QString selectionFormula() const override { return s_.selectionFormula; }
    void setWindowTitle(const QString& t) override { s_.windowTitle = t; }
    QString windowTitle() const override { return s_.windowTitle; }
    void setConnect(const QString& c) override { s_.connect = c; }
    void setParameterField(int slot, const QString& text) override { s_.setParameterField(slot, text); }
    QString parameterField(int slot) const override { return s_.parameterFields.value(slot); }
    bool templateExists(const QString& f) const override { return templateProblem(f).isEmpty(); }
    // Existence is decided by loading the template, so one that is present but cannot be read
    // counts as missing and its load error is the answer. An empty text means no problem.
    QString templateProblem(const QString& f) const override
    {
        ReportTemplate t;
        QString err;
        return LoadReportTemplate({folder()}, f, &t, &err) ? QString() : err;
    }
    // The settings gathered by the setters are copied before the template folder is set, so s_
    // keeps only what the print step gave. The run is recorded whether it succeeded or not, which
    // lets check() report the engine's error with the template's name.
    bool run() override
    {
        Run r;
        r.file = QFileInfo(s_.reportFileName).fileName();
        r.formula = s_.selectionFormula;
        ReportSettings s = s_;
        s.templateFolder = folder();
        const ReportOutcome o = PrepareReport(s);
        r.ok = o.ok;
        r.error = o.error;
        r.report = o.report;
        // The tags come from a second reading of the same query, not from the laid-out report, so
        // a record counts even when the layout prints none of its keys. This has to follow
        // PrepareReport() and needs a template that rendered.
        if (o.ok) readTags(s, r);
        runs << r;
        lastError_ = o.error;
        return o.ok;
    }
    QString lastError() const override { return lastError_; }
    static QString folder() { return S(KESTREL_REPORT_TEMPLATES); }
    QList<Run> runs;

private:
    // The records as the template's query reads them, with the chain names in their texts.
    void readTags(const ReportSettings& s, Run& r)
    {
        ReportTemplate t;
        QString err;
        if (!LoadReportTemplate({folder()}, s.reportFileName, &t, &err)) return;
        ReportQuery q;
        const QString conn = t.connection.isEmpty() ? ConnName::Kestrel : t.connection;
        // A query that cannot be built turns the run into a failed one, although the report itself
        // was prepared; otherwise it would look like a print without records.
        if (!BuildReportQuery(t, s.selectionFormula, conn, &q, &err)) {
            r.ok = false;
            r.error = err;
            return;
        }
        // Only the chain name is captured, not the prefix: "C_X07" and "L_X07" in one record both
        // give "X07". The word boundaries keep the pattern from matching inside a longer word.
        static const QRegularExpression tag(QStringLiteral("\\b[A-Z]{1,2}_(IN|X\\d\\d)\\b"));
        const Recordset rows = OpenQuery(q.sql, q.binds, q.connection);
        for (int i = 0; i < rows.rowCount(); ++i) {
            QStringList tags;
            for (int c = 0; c < rows.columns().size(); ++c) {
                auto it = tag.globalMatch(rows.text(i, c));
                while (it.hasNext()) {
                    const QString n = it.next().captured(1);
                    // Each name is kept once per record, so more than one tag in a row means that
                    // the query joined records of different chains, which check() reports.
                    if (!tags.contains(n)) tags << n;
                }
            }
            r.rowTags << tags;
        }
    }
    ReportSettings s_;
    QString lastError_;
};

class FilterTable : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A fatal assertion or a skip in DbTest::SetUp() only leaves that function, so it has to
        // be tested here before the databases are used.
        if (IsSkipped() || HasFatalFailure()) return;
        QString err;
        ASSERT_TRUE(db_->open(ConnName::Sms, Store::Sms, true, &err)) << err.toStdString();
        CompanyName = S("Kestrel Credit Sdn Bhd");
        CurrentUserID = S("U1");
        CurrentUserLevel = 5;
        CurrentCompCode = S("HQ");
        CurrentCompDesc = S("Head Office");
        ActionTitle = S("Report");
        WorkstationKey = S("02:00:00:00:00:01");
        // The preparations are registered through free functions and so outlive the fixture
        // object. TearDown() clears them again, which keeps one test's registrations out of the
        // next.
        RegisterStagingPreparations();
        RegisterReturnPreparations();
        // Customer, loan and book records, SMS messages and audit logs sit on three connections,
        // so each fill has its own transaction and commit. A DbError ends the set-up as a fatal
        // failure with the database's message, so no print runs over a partly filled fixture.
        try {
            Transaction tx;
            fill();
            tx.commit();
            Transaction sms(ConnName::Sms);
            fillSms();
            sms.commit();
            Transaction audit(ConnName::Audit);
            fillAudit();
            audit.commit();
        } catch (const DbError& e) {
            FAIL() << e.text().toStdString();
        }
    }
    void TearDown() override
    {
        ClearReportPreparations();
        DbTest::TearDown();
    }

    static void insert(const QString& table, const QList<QPair<QString, QVariant>>& values, const QString& conn = ConnName::Kestrel)
    {
        // Column names, placeholders and values are built in the same order, one each per pair.
        // Table and column names go into the SQL text and the values are bound.
        QStringList cols, marks;
        QVariantList binds;
        for (const auto& v : values) {
            cols << v.first;
            marks << S("?");
            binds << v.second;
        }
        Exec(S("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(S(", ")), marks.join(S(", "))), binds, conn);
    }
    // The chain's values of the columns given, as "Column" pairs of the table.
    static QList<QPair<QString, QVariant>> own(int chain, const char* table, std::initializer_list<const char*> columns)
    {
        QList<QPair<QString, QVariant>> out;
        // The table and column are joined into the "Table.Column" name that dims() uses, so this
        // gives the differing value in the one chain that varies the column and the inside value
        // in the others. A column missing from dims() would get an empty value here.
        for (const char* c : columns) out.append({S(c), valueOf(chain, S(table) + S(".") + S(c))});
        return out;
    }

    void fill()
    {
        // Both the inside and the outside value of these code columns get a master row. With only
        // the inside codes, a differing chain could drop out of a report for want of its master
        // record and not because of the filter.
        const char* codes[][3] = {{"CompMast", "CompCode", "HQ"}, {"CompMast", "CompCode", "OT"},
                                  {"CustRaceMast", "CustRaceID", "C"}, {"CustRaceMast", "CustRaceID", "M"},
                                  {"AreaMast", "AreaCode", "RET"}, {"AreaMast", "AreaCode", "COR"},
                                  {"CampanyCategory", "CompCatCode", "CAT1"}, {"CampanyCategory", "CompCatCode", "CAT2"},
                                  {"LoanGroupMast", "LoanGroupID", "G1"}, {"LoanGroupMast", "LoanGroupID", "G2"},
                                  {"LoanTypeMast", "LoanTypeID", "MONTH"}, {"LoanTypeMast", "LoanTypeID", "WEEK"},
                                  {"AdvertiseMast", "AdvertiseID", "AD1"}, {"AdvertiseMast", "AdvertiseID", "AD2"},
                                  {"CollateralMast", "CollateralID", "GOLD"}, {"CollateralMast", "CollateralID", "LAND"},
                                  {"BankMast", "BankCode", "MBB"}, {"BankMast", "BankCode", "PBB"},
                                  {"SalesmanMast", "SalesmanID", "S1"}, {"SalesmanMast", "SalesmanID", "S2"},
                                  {"CollectInfoMast", "CollectInfoID", "CASH"}, {"CollectInfoMast", "CollectInfoID", "CHEQUE"},
                                  {"HisStatusMast", "HisStatusID", "CALL"}, {"HisStatusMast", "HisStatusID", "VISIT"},
                                  {"CashBookCat", "CatCode", "RENT"}, {"CashBookCat", "CatCode", "WAGE"},
                                  {"UserMast", "UserID", "U1"}, {"UserMast", "UserID", "U2"}};
        for (const auto& c : codes) insert(S(c[0]), {{S(c[1]), S(c[2])}});
        Exec(S("UPDATE CompMast SET CompDesc = 'Head Office' WHERE CompCode = 'HQ'"));
        for (int c = 0; c < chainCount(); ++c) {
            const QString cust = key("C", c), loan = key("L", c);
            // The row's fixed values are the same for every chain apart from its keys; the listed
            // columns come from own(). A column added to dims() must also be listed in its table's
            // row() call. Otherwise check() expects a difference that was never stored. The fixed
            // list is taken by value because the filtered columns are appended to it.
            auto row = [c](const char* table, QList<QPair<QString, QVariant>> fixed, std::initializer_list<const char*> columns) {
                fixed += own(c, table, columns);
                insert(S(table), fixed);
            };
            row("CustMast", {{S("CustID"), cust}, {S("CustName"), key("N", c)}, {S("CustNIC"), S("800101-01-1111")},
                             {S("CustHP1"), S("012-3456789")}, {S("CustAdd1"), S("1 JALAN SATU")}},
                {"CompCode", "CustRace", "AreaCode", "CompCatCode", "CustStatus", "TrxDate"});
            row("RefererMast", {{S("CustID"), cust}, {S("RefererName"), key("R", c)}}, {});
            row("LoanMast",
                {{S("LoanID"), loan}, {S("CustID"), cust}, {S("LoanAmt"), 1000}, {S("LoanAmt2"), 1100}, {S("PayOutAmt"), 1000},
                 {S("TotPay"), 500}, {S("TotInt"), 100}, {S("TotLoanInt"), 100}, {S("InstallmentAmt"), 110}, {S("LoanTerm"), 10},
                 {S("InsRate"), 1.5}, {S("SalesmanComm"), 10}, {S("GuarantorName"), key("GN", c)}},
                {"CompCode", "SalesmanID", "LoanTypeID", "AdvertiseID", "LoanGroupID", "CollateralID", "LoanType", "UserID", "Bank",
                 "TrxDate", "DateCreated", "NextDueDate", "LoanBal", "AMLACode", "LastPaymentDate"});
            row("DrawDownMast", {{S("SID"), key("D", c)}, {S("LoanID"), loan}, {S("CustID"), cust}, {S("DrawDownAmt"), 1000},
                                 {S("UserID"), S("U1")}},
                {"TrxDate", "CompCode", "Bank"});
            // The schedule number is 1 in every chain, as each loan has a single instalment; the
            // payment below names the same number. The loan ID tells the instalments apart.
            row("SchMast", {{S("SchID"), 1}, {S("LoanID"), loan}, {S("CustID"), cust}, {S("PayableAmt"), 110}, {S("CapitalAmt"), 100},
                            {S("InterestAmt"), 10}, {S("LoanBal"), 900}},
                {"DueDate"});
            row("PaymentMast",
                {{S("PayID"), key("P", c)}, {S("LoanID"), loan}, {S("CustID"), cust}, {S("SchID"), 1}, {S("ReceiptNo"), key("RN", c)},
                 {S("PayAmt"), 100}, {S("IntAmt"), 10}, {S("ChargeAmt"), 0}, {S("DiscAmt"), 0}, {S("CollectorAmt"), 0}, {S("TopUpAmt"), 0},
                 {S("CapPay"), 90}, {S("IntPay"), 10}, {S("settlement"), false}},
                {"PayDate", "CompCode", "CollectInfoID", "UserID", "Bank", "DateCreated", "NewLoanBal", "AMLACode"});
            row("ChargeMast", {{S("ChargeID"), key("H", c)}, {S("LoanID"), loan}, {S("CustID"), cust}, {S("DueDate"), kInside},
                               {S("ChargeAmt"), 20}, {S("ChargeDesc"), key("HD", c)}, {S("LateAmt"), 110}, {S("LateInt"), 20}},
                {"TrxDate", "CompCode", "PType"});
            row("ChqMast", {{S("LoanID"), loan}, {S("ChqNo"), key("Q", c)}, {S("ChqBank"), S("MBB")}, {S("ChqAmt"), 110}}, {"ChqDate"});
            row("FollowUpMast", {{S("LoanID"), loan}, {S("HisRemarks"), key("F", c)}, {S("UserID"), S("U1")}}, {"HisDate", "HisStatus"});
            row("LoanCollateral", {{S("LoanID"), loan}, {S("CompCode"), S("HQ")}, {S("CustID"), cust}, {S("SeqNo"), 1},
                                   {S("GoldDesc"), key("K", c)}, {S("Qty"), 1}, {S("TotalAmt"), 300}},
                {});
            // A gold purchase with its item.
            row("GoldTransMast", {{S("LoanID"), key("G", c)}, {S("CustID"), cust}, {S("TotAmt"), 400}, {S("PayAmt"), 400}},
                {"TrxDate", "CompCode", "UserID"});
            row("LoanCollateral", {{S("LoanID"), key("G", c)}, {S("CompCode"), S("HQ")}, {S("CustID"), cust}, {S("SeqNo"), 1},
                                   {S("GoldDesc"), key("K", c)}, {S("Qty"), 1}, {S("TotalAmt"), 400}, {S("SoldDate"), kInside},
                                   {S("SoldAmt"), 450}},
                {});
            row("PersonalExp", {{S("TrxDesc"), key("XP", c)}, {S("DebitAmt"), 0}, {S("CreditAmt"), 30}},
                {"TrxDate", "CreatedDate", "CompCode", "CBCat", "UserID", "Bank"});
            // The database assigns TrxID, so it is read back at once, while the newest row is
            // still this chain's. Reading it after the loop would give only the last one. check()
            // depends on chain 8 having ID 9 and chain 10 having ID 11.
            expenseIds_ << QueryValue(S("SELECT MAX(TrxID) FROM PersonalExp"));
            row("SupplierMast", {{S("SuppID"), key("SU", c)}, {S("SuppName"), key("SN", c)}, {S("CompCode"), S("HQ")}}, {});
            row("SupplierTrans", {{S("TransID"), key("T", c)}, {S("SuppID"), key("SU", c)}, {S("TransDesc"), key("TD", c)},
                                  {S("TransAmt"), 70}},
                {"TrxDate", "CompCode", "TransType", "UserID"});
            row("CashBook", {{S("TranDesc"), key("B", c)}, {S("TranAmt"), 50}, {S("CBType"), S("M")}},
                {"TranDate", "CompCode", "TranType", "CatCode"});
            row("AMLATrans", {{S("TrxID"), key("A", c)}, {S("Name1"), key("AN", c)}, {S("CrimeDesc"), key("AD", c)}}, {"CompCode"});
            row("EInvMast", {{S("eInvID"), key("E", c)}, {S("SeqNo"), 1}, {S("CustID"), cust}, {S("LoanID"), loan},
                             {S("InvDesc"), key("ED", c)}, {S("InvAmt"), 25}},
                {"TrxDate", "CompCode"});
        }
    }
    void fillSms()
    {
        for (int c = 0; c < chainCount(); ++c) {
            // SMSList lives on the SMS connection, yet its customer ID carries the same "C" prefix
            // as CustMast, so codeOf() can answer for both with one key.
            auto v = own(c, "SMSList", {"DateSent", "CompCode", "UserID", "SMSStatus"});
            v += {{S("CustID"), key("C", c)}, {S("CustName"), key("N", c)}, {S("HP"), S("0123456789")}, {S("SMSMsg"), key("M", c)}};
            insert(S("SMSList"), v, ConnName::Sms);
        }
    }
    void fillAudit()
    {
        for (int c = 0; c < chainCount(); ++c) {
            // The spelling ConmpCode must match both the stored column and the entry in dims();
            // own() finds no value under any other spelling.
            auto v = own(c, "TransLogs", {"TrxDate", "ConmpCode", "UserID", "Type", "Module"});
            v += {{S("TrxID"), key("L", c)}, {S("Remarks"), key("AR", c)}};
            insert(S("TransLogs"), v, ConnName::Audit);
        }
    }

    // Indexed by chain number: fill() appends one ID per pass of its loop, starting with chain 0.
    QStringList expenseIds_;   // per chain
};

// --- The expectation of a print

// The code of a chain in a code field.
QString codeOf(const QString& field, int chain, const QStringList& expenseIds)
{
    const QString f = field.toLower();
    if (f == QLatin1String("loanmast.loanid")) return key("L", chain);
    if (f == QLatin1String("custmast.custid") || f == QLatin1String("smslist.custid")) return key("C", chain);
    if (f == QLatin1String("paymentmast.payid")) return key("P", chain);
    if (f == QLatin1String("personalexp.trxid")) return expenseIds.value(chain);
    if (f == QLatin1String("suppliertrans.transid")) return key("T", chain);
    if (f == QLatin1String("goldtransmast.loanid")) return key("G", chain);
    if (f == QLatin1String("einvmast.einvid")) return key("E", chain);
    if (f == QLatin1String("amlatrans.trxid")) return key("A", chain);
    // With a field that has no code here, the range stays empty and check() adds no code condition
    // to its expectation.
    return {};
}

// The kinds of records a report prints, each with the columns its filters read.
QVector<Kind> kindsOf(const QString& file, const QString& dateField)
{
    // Lowers the keys but leaves the target columns as written, matching the lookups with
    // toLower() in check().
    auto m = [](std::initializer_list<std::pair<const char*, const char*>> l) {
        ColumnMap out;
        for (const auto& p : l) out.insert(S(p.first).toLower(), S(p.second));
        return out;
    };
    auto is = [&file](std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (file == QLatin1String(n)) return true;
        return false;
    };
    // A chain is expected if any one kind accepts it. "X16" has its loan dated outside the range
    // but its payment inside, so it still belongs in the daily collection through the payment. The
    // report's company field stands for a different stored column in each kind.
    if (is({"DailyCollection.rpt", "DailyCollectionC.rpt"}))
        return {{S("loan"), S("LoanMast.TrxDate"), false, m({{"MasterReport.s10", "LoanMast.CompCode"}})},
                {S("payment"), S("PaymentMast.PayDate"), false, m({{"MasterReport.s10", "PaymentMast.CompCode"}})}};
    // The statement's drawdown lines test the drawdown's own company, loan and date.
    if (is({"StatementList.rpt"}))
        return {{S("loan"), S("LoanMast.TrxDate"), true, {}},
                {S("drawdown"), S("DrawDownMast.TrxDate"), true, m({{"LoanMast.CompCode", "DrawDownMast.CompCode"}})}};
    if (is({"SummaryPnL.rpt", "SummaryBS.rpt"})) return {{S("loan"), S("LoanMast.TrxDate"), true, {}}};
    // The formulas name only LoanMast fields, but each line tests the company and bank of its own
    // record. "X07" has a loan of company OT, yet its drawdown, payment and expense are of HQ, so
    // choosing HQ keeps it.
    if (is({"AccountReport.rpt", "AccountReportC.rpt"}))
        return {{S("drawdown"), S("DrawDownMast.TrxDate"), false,
                 m({{"LoanMast.CompCode", "DrawDownMast.CompCode"}, {"LoanMast.Bank", "DrawDownMast.Bank"}})},
                {S("payment"), S("PaymentMast.PayDate"), false,
                 m({{"LoanMast.CompCode", "PaymentMast.CompCode"}, {"LoanMast.Bank", "PaymentMast.Bank"}})},
                {S("expense"), S("PersonalExp.TrxDate"), false,
                 m({{"LoanMast.CompCode", "PersonalExp.CompCode"}, {"LoanMast.Bank", "PersonalExp.Bank"}})}};
    // Other reports have one kind of record, dated by the field their filter model names. The
    // follow-up status is mapped because the filter names the master table's column, which dims()
    // does not list; the chains vary the status stored in FollowUpMast.
    return {{S("record"), bare(dateField), false, m({{"HisStatusMast.HisStatusID", "FollowUpMast.HisStatus"}})}};
}

// Reports whose staged rows include lines of no record (openings, empty bands) or of figures.
bool untaggedRowsAllowed(const QString& file)
{
    for (const char* f : {"AccountReport.rpt", "AccountReportC.rpt", "NewLampiran.rpt", "YearlyLoan.rpt", "StatementList.rpt",
                          "SummaryPnL.rpt", "SummaryBS.rpt"})
        if (file == QLatin1String(f)) return true;
    return false;
}

// Settings that choose another template: the old receipt, the Chinese account report.
struct Setting {
    const char* file;
    const char* name;
    // Called with true before a print and false after it. The change is to program-wide state, so
    // leaving it on would alter the prints that follow.
    std::function<void(bool)> apply;
};
const Setting kSettings[] = {
    {"Payment Receipt.rpt", "OldReceipt set", [](bool on) { Sys.OldReceipt = on ? S("1") : QString(); }},
    {"AccountReport.rpt", "Chinese", [](bool on) { SetLanguage(on); }},
    {"AccountReportC.rpt", "Chinese", [](bool on) { SetLanguage(on); }},
};

// One print of the table: a file of a set-up under a setting, one option box ticked (0: none)
// and one filter.
struct Print {
    // Points into the report catalogue, whose entries must outlive the list of prints. The setting
    // likewise points into kSettings, or is null for a print under the normal settings.
    const ReportSetup* setup = nullptr;
    QString file;
    const Setting* setting = nullptr;
    // Counted from 1, so box b of OptionBoxesFor() is option b + 1 and 0 is left for no box
    // ticked.
    int option = 0;
    Filter filter;
    QString where() const
    {
        const QVector<OptionBox> boxes = OptionBoxesFor(setup, file);
        return QStringLiteral("%1 [set-up %2%3], %4%5")
            .arg(file)
            .arg(setup->number)
            .arg(setting ? S(", ") + S(setting->name) : QString(), filter.name,
                 option ? S(", ") + boxes[option - 1].caption + S(" ticked") : QString());
    }
};

bool isOneOf(const QString& f, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (f == QLatin1String(n)) return true;
    return false;
}

// Every set-up, file, setting, option box (none, then each shown one alone) and filter (the
// date range alone, the code range, each list category).
QVector<Print> everyPrint()
{
    QVector<Print> out;
    for (const ReportSetup& s : ReportCatalogue())
        for (const QString& file : s.files) {
            // The null entry is the print without a special setting, which each file gets in
            // addition to those that kSettings names for it.
            QVector<const Setting*> settings{nullptr};
            for (const Setting& e : kSettings)
                if (file == QLatin1String(e.file)) settings << &e;
            const QVector<OptionBox> boxes = OptionBoxesFor(&s, file);
            QVector<int> options{0};
            for (int b = 0; b < 4; ++b)
                if (boxes[b].shown && boxes[b].enabled) options << b + 1;
            // A report without a date range prints without a filter too.
            QVector<Filter> filters{{s.dates ? S("date range") : S("no filter"), -1, false}};
            // The Lampiran return's code boxes take typed figures; the statement reads its loan range.
            if ((s.showsCodes(file) && !s.codeField.isEmpty() && s.number != 27) || file == QLatin1String("StatementList.rpt"))
                filters << Filter{S("code range"), -1, true};
            for (int k = 0; k < s.categories.size() && s.lists; ++k) filters << Filter{s.categories[k].caption, k, false};
            // The combinations multiply. A file with one special setting, two usable boxes and
            // five filters gives 2 x 3 x 5 = 30 prints, before the skips below.
            for (const Setting* setting : settings)
                for (int option : options)
                    for (const Filter& f : filters) {
                        // The agreement and the customer photo print one code's record only.
                        const bool photo = option == 1 && isOneOf(file, {"CustMastList.rpt", "CustMastListC.rpt"});
                        if ((file == QLatin1String("Agree1.rpt") || photo) && !f.codes) continue;
                        out << Print{&s, file, setting, option, f};
                    }
        }
    return out;
}

// Returns exactly two texts, the names found only in the first set and then those found only in
// the second. QSet has no fixed order, so both are sorted to give the same message each time.
QStringList differences(const QSet<QString>& expected, const QSet<QString>& got)
{
    QStringList missing, extra;
    for (const QString& e : expected)
        if (!got.contains(e)) missing << e;
    for (const QString& g : got)
        if (!expected.contains(g)) extra << g;
    missing.sort();
    extra.sort();
    return {missing.join(S(",")), extra.join(S(","))};
}

} // namespace

// Carries out the prints of everyPrint() one at a time. check() fills a window state, lets
// RunPrintStep() drive a TableEngine, works out the expected chains from dims() without the
// report's own formula, and compares them with the tags read back. Problems are collected as
// texts, so one bad print does not stop the rest.
class FilterTablePrints : public FilterTable {
protected:
    // Runs one print as the window would and adds what is wrong with it to failures_.
    void check(const Print& p)
    {
        const QString where = p.where(), file = p.file;
        const ReportSetup& s = *p.setup;
        const QVector<OptionBox> boxes = OptionBoxesFor(&s, file);
        ReportWindowState st;
        st.reportFile = file;
        st.caption = S("Report - Head Office");
        st.dateFrom = kFrom;
        st.dateTo = kTo;
        st.model = LoadFilterModel(&s, file);
        for (int b = 0; b < 4; ++b) {
            st.shown[b] = boxes[b].shown;
            st.ticked[b] = p.option == b + 1;
        }
        const QVector<Kind> kinds = kindsOf(file, st.model.DateFieldRef);
        // The value of the chain inside every filter, chosen in a category.
        auto choose = [&](int k) {
            const QString ref = bare(st.model.ListFieldRefs[k]);
            // The first kind's map is enough here, because the columns that one field maps to hold
            // the same inside value in every kind, such as HQ for each company column.
            const QString want = valueOf(0, kinds.first().map.value(ref.toLower(), ref)).toString();
            const QStringList offered = CategoryValues(st.model.AvailableItems[k]);
            const int at = int(offered.indexOf(want));
            if (at < 0) {
                failures_ << where + S(": the category offers no ") + want + S(" (") + offered.join(S(", ")) + S(")");
                return false;
            }
            // Moves the item from the available to the selected list of the model. The expectation
            // is later built from the selected lists, so a company chosen in addition to the
            // filter's own category is counted without extra code.
            MoveOne(st.model, k, at, true);
            st.shownCategory = k;
            return true;
        };
        // A category that does not offer the value has already been recorded as a failure.
        // Printing without the choice would only add a second, misleading one.
        if (p.filter.category >= 0 && !choose(p.filter.category)) return;
        // The Lampiran returns are printed for one company.
        if (isOneOf(file, {"YearlyLoan.rpt", "NewLampiran.rpt", "RekodTrans.rpt"}) && p.filter.category != 0 && !choose(0)) return;
        const QString codeField = file == QLatin1String("StatementList.rpt") ? S("LoanMast.LoanID") : bare(s.codeField);
        const bool numeric = codeField == QLatin1String("PersonalExp.TrxID");
        if (p.filter.codes) {
            // Around the chain that differs in the loan's kind, so that secured and unsecured
            // loans are in it; expense IDs 9 to 11 hold 10 and 11 only when compared as numbers.
            const int kind = dimIndex(S("LoanMast.LoanType")) + 1;
            // LoanType is entry 12 of dims(), so the chain that differs in it is 13 and the range
            // runs from "X12" to "X14": one secured loan between two unsecured ones. For expenses,
            // chains 8 to 10 have IDs 9 to 11; compared as text, "9" comes after "11" and the
            // range would be empty.
            st.idFrom = codeOf(codeField, numeric ? 8 : kind - 1, expenseIds_);
            st.idTo = codeOf(codeField, numeric ? 10 : kind + 1, expenseIds_);
            // Guards the assumption about the assigned IDs. If the numbering changed, the range
            // might no longer cross from one digit to two, and the print would stop proving that
            // IDs compare as numbers.
            if (numeric && (st.idFrom != S("9") || st.idTo != S("11"))) failures_ << where + S(": expense IDs from ") + st.idFrom;
        }
        if (p.option == 1 && isOneOf(file, {"CustMastList.rpt", "CustMastListC.rpt"})) st.idTo.clear();

        TableEngine eng;
        // The responder is shared by all prints, so it is emptied first; the texts quoted on
        // failure then belong to this print.
        responder_.clear();
        // A true result without any run counts as a failure too. The reason joins the messages
        // shown to the user with the errors of the runs that were tried.
        if (!RunPrintStep(st, eng) || eng.runs.isEmpty()) {
            QString why = responder_.texts().join(S(" | "));
            for (const auto& r : eng.runs) why += S(" | ") + r.error;
            failures_ << where + S(": no print: ") + why;
            return;
        }

        // What the filter names: the categories chosen, the options' conditions.
        QVector<Cond> conds;
        for (int k = 0; k < st.model.SelectedItems.size(); ++k) {
            const QStringList chosen = CategoryValues(st.model.SelectedItems[k]);
            // The chosen values are captured by copy, since the condition is used after this pass
            // of the loop has ended. An empty category sets no condition, as nothing chosen means
            // no restriction.
            if (!chosen.isEmpty())
                conds << Cond{bare(st.model.ListFieldRefs[k]), [chosen](const QVariant& v) { return chosen.contains(v.toString()); }};
        }
        const QString caption = p.option ? boxes[p.option - 1].caption : QString();
        // The option is recognised by its caption, so the texts compared here must match the
        // catalogue's. With this one, "X19", whose loan balance is 0, drops out while the chains
        // with 500 stay.
        if (caption == QLatin1String("Hide Settled Loan"))
            conds << Cond{S("LoanMast.LoanBal"), [](const QVariant& v) { return v.toDouble() > 0; }};
        // Set-up 4 tests the reason on the loan and the others test it on the payment, so the
        // chain that must drop out is "X20" in the first case and "X33" in the second.
        if (caption == QLatin1String("With Reason only"))
            conds << Cond{s.number == 4 ? S("LoanMast.AMLACode") : S("PaymentMast.AMLACode"),
                          [](const QVariant& v) { return !v.toString().isEmpty(); }};
        // This condition turns the fixture round: "IN" has a balance of 500 after payment and
        // fails it, and only "X32", with 0, can be expected.
        if (caption == QLatin1String("Settlement") && file == QLatin1String("PaymentList.rpt"))
            conds << Cond{S("PaymentMast.NewLoanBal"), [](const QVariant& v) { return v.toDouble() <= 0; }};
        // The ledger's settled loans: by the last payment's date, a balance of 0 or less.
        const bool settledLedger = caption == QLatin1String("Settlement") && file == QLatin1String("LejarAkuan.rpt");
        // Only "X19" has a loan balance of 0, so it is the one chain the settled ledger can
        // expect. The loop below also swaps the date column for the last payment's date.
        if (settledLedger) conds << Cond{S("LoanMast.LoanBal"), [](const QVariant& v) { return v.toDouble() <= 0; }};
        const bool codeRange = !st.idFrom.isEmpty();

        for (const TableEngine::Run& run : eng.runs) {
            const QString at = where + S(" -> ") + run.file;
            // Noted before the result is looked at, so a template that fails to render is reported
            // once, with its error, and not also as never reached.
            templatesRun_ << run.file;
            if (!run.ok) {
                failures_ << at + S(": ") + run.error;
                continue;
            }
            // Each template is painted to a PDF only for its first successful run, since painted_
            // lasts for the whole test. Later runs of it are checked by their records alone.
            if (!painted_.contains(run.file)) {
                painted_ << run.file;
                QString err;
                const QString pdf = QDir(pdfs_.path()).filePath(QString(run.file).replace(S(" "), S("_")) + S(".pdf"));
                if (!WriteReportPdf(run.report, pdf, &err)) failures_ << at + S(": not painted: ") + err;
            }
            if (file == QLatin1String("YearlyLoan.rpt")) continue;   // one row of figures
            // The non-performing loans print a line per company: the chosen ones, or all.
            if (file == QLatin1String("NPL Report.rpt")) {
                // fill() creates two companies, HQ and OT. Choosing a value leaves the line of
                // one.
                const int companies = conds.isEmpty() ? 2 : 1;
                if (run.rowTags.size() != companies) failures_ << at + QStringLiteral(": %1 companies").arg(run.rowTags.size());
                continue;
            }
            QSet<QString> expected;
            for (int c = 0; c < chainCount(); ++c)
                for (const Kind& kd : kinds) {
                    const QString dateColumn = settledLedger ? S("LoanMast.LastPaymentDate") : kd.dateColumn;
                    // For a report dated by CustMast.TrxDate and filtered on race C, "X06" fails
                    // here on its date and "X02" fails the condition below, while "X01", which
                    // differs only in its company, stays. With an empty date column and no
                    // conditions, every chain is expected.
                    bool in = dateColumn.isEmpty() || (kd.upToOnly ? upTo(valueOf(c, dateColumn)) : inRange(valueOf(c, dateColumn)));
                    for (const Cond& cd : conds)
                        in = in && cd.holds(valueOf(c, kd.map.value(cd.column.toLower(), cd.column)));
                    if (in && codeRange) {
                        // Record keys compare correctly as text because the chain numbers are
                        // padded to equal length. Expense IDs are plain numbers of varying length
                        // and have to be converted first.
                        const QString code = codeOf(codeField, c, expenseIds_);
                        in = numeric ? code.toLongLong() >= st.idFrom.toLongLong() && code.toLongLong() <= st.idTo.toLongLong()
                                     : code >= st.idFrom && code <= st.idTo;
                    }
                    // The agreement's runs split its range by the loan's kind.
                    const bool secured = valueOf(c, S("LoanMast.LoanType")) == QLatin1String("Secured");
                    // Within "X12" to "X14", AgreeJ must show "X12" and "X14", and AgreeK only
                    // "X13".
                    if (run.file == QLatin1String("AgreeJ.rpt")) in = in && !secured;
                    if (run.file == QLatin1String("AgreeK.rpt")) in = in && secured;
                    if (in) expected << chainName(c);
                }
            QSet<QString> got;
            int untagged = 0;
            // The chain names are gathered into a set, so a chain that prints several records,
            // such as a loan and its payment, counts once. Records without a tag are counted
            // apart, because they cannot be matched to any chain.
            for (const QStringList& tags : run.rowTags) {
                if (tags.size() > 1) failures_ << at + S(": a record mixes chains ") + tags.join(S(","));
                if (tags.isEmpty()) ++untagged;
                for (const QString& t : tags) got << t;
            }
            if (untagged && !untaggedRowsAllowed(run.file)) failures_ << at + QStringLiteral(": %1 records of no chain").arg(untagged);
            // The ageing lists only the loans with something overdue as at its date: its rows are
            // the filter's, not all of them.
            const bool onlyOverdue = run.file == QLatin1String("AgingMonth.rpt");
            // For the ageing, contains() with a set as its argument asks whether every printed
            // chain is among the expected ones. For the other templates the two sets must be
            // equal.
            if (onlyOverdue ? !expected.contains(got) : got != expected) {
                const QStringList d = differences(onlyOverdue ? got : expected, onlyOverdue ? expected : got);
                failures_ << at + S(": missing ") + d[0] + S("; extra ") + d[1] + S(" | ") + run.formula;
            }
        }
    }

    ScriptedResponder responder_;
    QTemporaryDir pdfs_;
    // Both sets hold template names as the engine ran them, which can differ from the file the
    // set-up names: a receipt printed under OldReceipt appears as "Payment Receipt Old.rpt".
    QSet<QString> painted_, templatesRun_;
    QStringList failures_;
};

TEST_F(FilterTablePrints, EveryFilterOfEverySetUpNamesItsRowsOnEveryTemplate)
{
    for (const Print& p : everyPrint()) {
        // The setting wraps the whole of check(), so the filter model, the option boxes and the
        // print step all see it. check() returns early on a failed print instead of asserting, so
        // the setting is still switched off afterwards.
        if (p.setting) p.setting->apply(true);
        check(p);
        if (p.setting) p.setting->apply(false);
    }
    // The texts become test failures only here, after the last print, so one run shows the full
    // list.
    for (const QString& f : failures_) ADD_FAILURE() << f.toStdString();
    // Every template a set-up can reach was printed.
    for (const char* t : {"LoanMastList3.rpt", "LoanSchList2.rpt", "LoanSchListC2.rpt", "LoanMastList2S.rpt", "LoanMastList2CS.rpt",
                          "PaymentList3S.rpt", "PaymentList3CS.rpt", "Outstanding2S.rpt", "Outstanding2CS.rpt", "LejarAkuan60.rpt",
                          "RekodTrans2.rpt", "AgreeJ.rpt", "AgreeK.rpt", "Payment Receipt Old.rpt", "AccountReportC.rpt"})
        EXPECT_TRUE(templatesRun_.contains(S(t))) << t;
}

TEST_F(FilterTable, AnExpenseCodeRangeTakesNumbersOnly)
{
    ScriptedResponder r;
    const ReportSetup* s = FindReportSetup(S("PersonalExpReport.rpt"));
    ASSERT_TRUE(s);
    // One code each with a letter, a decimal point and a sign, since an ID holds digits only. Code
    // To stays empty, which shows that one wrong field is enough for the refusal.
    for (const char* code : {"A1", "9.5", "-3"}) {
        ReportWindowState st;
        st.reportFile = S("PersonalExpReport.rpt");
        st.caption = S("Expenses");
        st.dateFrom = kFrom;
        st.dateTo = kTo;
        st.model = LoadFilterModel(s, st.reportFile);
        st.idFrom = S(code);
        TableEngine eng;
        // Without this, the second code would also see the first one's message and the comparison
        // with a single text would fail.
        r.clear();
        EXPECT_FALSE(RunPrintStep(st, eng)) << code;
        // The refusal has to come before the engine is run. An empty list of runs shows that no
        // query was tried with the wrong code.
        EXPECT_TRUE(eng.runs.isEmpty()) << code;
        EXPECT_EQ(r.texts(), QStringList{S("Code From and Code To must be numbers")}) << code;
    }
}
