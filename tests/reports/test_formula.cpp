// Selection formulas: what the callers write, translated to SQL with bound values.
#include "reports/engine/formula.h"
#include <QMap>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Fields of a made-up report, as a template would declare them.
const FormulaField* testField(const QString& name)
{
    // Built on the first call and kept for the life of the program, so the pointers handed out
    // below stay valid after the call returns. Keys must be lower-case because the name is lowered
    // before the lookup; a key with a capital in it could not be found. The same column name can
    // differ in kind by table: loanmast.trxdate is a Date, chargemast.trxdate a DateTime.
    static const QMap<QString, FormulaField> fields = {
        {QStringLiteral("loanmast.trxdate"), {QStringLiteral("l.TrxDate"), FieldType::Date}},
        {QStringLiteral("loanmast.nextduedate"), {QStringLiteral("l.NextDueDate"), FieldType::Date}},
        {QStringLiteral("loanmast.lastpaymentdate"), {QStringLiteral("l.LastPaymentDate"), FieldType::Date}},
        {QStringLiteral("loanmast.compcode"), {QStringLiteral("l.CompCode"), FieldType::Text}},
        {QStringLiteral("loanmast.loanid"), {QStringLiteral("l.LoanID"), FieldType::Text}},
        {QStringLiteral("loanmast.loanbal"), {QStringLiteral("l.LoanBal"), FieldType::Money}},
        {QStringLiteral("loanmast.amlacode"), {QStringLiteral("l.AMLACode"), FieldType::Text}},
        {QStringLiteral("loanmast.loanterm"), {QStringLiteral("l.LoanTerm"), FieldType::Number}},
        {QStringLiteral("custmast.custname"), {QStringLiteral("c.CustName"), FieldType::Text}},
        {QStringLiteral("custmast.compcatcode"), {QStringLiteral("c.CompCatCode"), FieldType::Text}},
        {QStringLiteral("paymentmast.amlacode"), {QStringLiteral("p.AMLACode"), FieldType::Text}},
        {QStringLiteral("paymentmast.newloanbal"), {QStringLiteral("p.NewLoanBal"), FieldType::Money}},
        {QStringLiteral("paymentmast.payid"), {QStringLiteral("p.PayID"), FieldType::Text}},
        {QStringLiteral("masterreport.pcname"), {QStringLiteral("r.pcname"), FieldType::Text}},
        {QStringLiteral("masterreport.reportname"), {QStringLiteral("r.reportname"), FieldType::Text}},
        {QStringLiteral("masterreport.s10"), {QStringLiteral("r.s10"), FieldType::Text}},
        {QStringLiteral("chargemast.loanid"), {QStringLiteral("g.LoanID"), FieldType::Text}},
        {QStringLiteral("chargemast.trxdate"), {QStringLiteral("g.TrxDate"), FieldType::DateTime}},
        {QStringLiteral("appmastlink.appid"), {QStringLiteral("a.AppID"), FieldType::Text}},
        {QStringLiteral("appmastlink.apptype"), {QStringLiteral("a.AppType"), FieldType::Text}},
    };
    // Lowering the name lets {MasterReport.pcname} and {masterreport.pcname} reach one entry,
    // since QMap compares its keys by case.
    const auto it = fields.constFind(name.toLower());
    // A null pointer tells the translator that the report does not have the field; the "unknown
    // field" row below expects that to become an error naming the field as it was written.
    return it == fields.constEnd() ? nullptr : &*it;
}

// The selection tests all go through here, so they share one set of fields. A FormulaError passes
// straight through to the caller.
FormulaSqlCondition translate(const QString& f) { return TranslateSelectionFormula(f, testField); }

// Flattens the binds into one string, in placeholder order, for comparing with a table row. The
// kind of a value is lost: the number 0 and the text '0' both give "0", so kinds are checked in a
// test of their own. No binds and one empty text both give "", which is why the rows also compare
// the count of binds with the count of placeholders.
QString bindsText(const QVariantList& b)
{
    QStringList out;
    for (const QVariant& v : b) out << v.toString();
    return out.join(QStringLiteral("|"));
}

// One formula with the exact translation it must give. The strings are plain literals, so the
// table needs no Qt objects before the tests run.
struct Case {
    const char* name;
    const char* formula;
    // Compared character for character, so spacing, the case of the operators and the parentheses
    // all count. Parentheses are expected where the two operators mix, not where the formula
    // happened to have them.
    const char* sql;
    // The bound values joined with "|", in the order of the question marks. An empty text still
    // takes its place: "A|" is 'A' followed by ''.
    const char* binds;
};

// Every form the screens write.
const Case kCases[] = {
    {"date range and company list",
     "{LoanMast.TrxDate} >= DateTime (2024, 1, 1, 00, 00, 00) and {LoanMast.TrxDate} <= DateTime (2024, 1, 31, 23, 59, 59)  and  "
     " ({LoanMast.CompCode} = 'A'  or {LoanMast.CompCode} = 'B' ) ",
     "l.TrxDate >= ? AND l.TrxDate < ? AND (l.CompCode = ? OR l.CompCode = ?)", "2024-01-01|2024-02-01|A|B"},
    {"code range then date range",
     "{LoanMast.TrxDate} >= DateTime (2024, 1, 5, 00, 00, 00) and {LoanMast.TrxDate} <= DateTime (2024, 1, 5, 23, 59, 59)  and "
     "{LoanMast.LoanID} >= 'C100' and {LoanMast.LoanID} <= 'C100' ",
     "l.TrxDate >= ? AND l.TrxDate < ? AND l.LoanID >= ? AND l.LoanID <= ?", "2024-01-05|2024-01-06|C100|C100"},
    {"due date, both ends, upper-case AND",
     "{LoanMast.NextDueDate} >= DateTime (2024, 1, 1, 00, 00, 00) AND {LoanMast.NextDueDate} <= DateTime (2024, 1, 31, 23, 59, 59) ",
     "l.NextDueDate >= ? AND l.NextDueDate < ?", "2024-01-01|2024-02-01"},
    {"due date as at", "{LoanMast.NextDueDate} <= DateTime (2024, 1, 31, 23, 59, 59) ", "l.NextDueDate < ?", "2024-02-01"},
    {"quote inside a value", " ({CustMast.CustName} = 'O''Brien' ) ", "c.CustName = ?", "O'Brien"},
    {"staging key", "{MasterReport.pcname}='AA:BB:CC:DD:EE:FF' And {MasterReport.ReportName} = 'StatementList.rpt'",
     "r.pcname = ? AND r.reportname = ?", "AA:BB:CC:DD:EE:FF|StatementList.rpt"},
    {"staging key, lower-case table, leading blank",
     " {masterreport.pcname} = '' And {MasterReport.ReportName} = 'DailyCollection.rpt'", "r.pcname = ? AND r.reportname = ?",
     "|DailyCollection.rpt"},
    {"filter then staging key",
     " ({MasterReport.s10} = 'HQ' )  and {masterreport.pcname} = 'K1' And {MasterReport.ReportName} = 'DailyCollectionC.rpt'",
     "r.s10 = ? AND r.pcname = ? AND r.reportname = ?", "HQ|K1|DailyCollectionC.rpt"},
    {"date, code and two categories, as the report window joins them",
     "{LoanMast.TrxDate} >= DateTime (2024, 1, 1, 00, 00, 00) and {LoanMast.TrxDate} <= DateTime (2024, 1, 31, 23, 59, 59)  and "
     "{LoanMast.LoanID} >= 'C100' and {LoanMast.LoanID} <= 'C900'  and  ({LoanMast.CompCode} = 'A'  or {LoanMast.CompCode} = 'B' )  and "
     "  ({CustMast.CompCatCode} = 'GEN' ) ",
     "l.TrxDate >= ? AND l.TrxDate < ? AND l.LoanID >= ? AND l.LoanID <= ? AND (l.CompCode = ? OR l.CompCode = ?) AND "
     "c.CompCatCode = ?",
     "2024-01-01|2024-02-01|C100|C900|A|B|GEN"},
    {"record of transactions: staging key after the filter",
     "{LoanMast.TrxDate} >= DateTime (2024, 1, 1, 00, 00, 00) and {LoanMast.TrxDate} <= DateTime (2024, 1, 31, 23, 59, 59)  AND "
     "{MasterReport.pcname}='K1' And {MasterReport.ReportName} = 'RekodTrans.rpt'",
     "l.TrxDate >= ? AND l.TrxDate < ? AND r.pcname = ? AND r.reportname = ?", "2024-01-01|2024-02-01|K1|RekodTrans.rpt"},
    {"hide settled loans", " {LoanMast.LoanBal} > 0", "l.LoanBal > ?", "0"},
    {"hide settled loans, appended",
     "{LoanMast.TrxDate} >= DateTime (2024, 1, 1, 00, 00, 00) and {LoanMast.TrxDate} <= DateTime (2024, 1, 31, 23, 59, 59)  and "
     "{LoanMast.LoanBal} > 0",
     "l.TrxDate >= ? AND l.TrxDate < ? AND l.LoanBal > ?", "2024-01-01|2024-02-01|0"},
    {"settled loans by last payment",
     "{LoanMast.LastPaymentDate} >= DateTime (2024, 1, 1, 00, 00, 00) and {LoanMast.LastPaymentDate} <= DateTime (2024, 12, 31, 23, 59, 59)  "
     "and {LoanMast.LoanBal} <=0 ",
     "l.LastPaymentDate >= ? AND l.LastPaymentDate < ? AND l.LoanBal <= ?", "2024-01-01|2025-01-01|0"},
    {"with reason only", "{LoanMast.AMLACode} <> '' ", "l.AMLACode <> ?", ""},
    {"payments with reason only", "{PaymentMast.AMLACode} <> '' ", "p.AMLACode <> ?", ""},
    {"loans with reason only, appended",
     "{LoanMast.TrxDate} >= DateTime (2024, 1, 1, 00, 00, 00) and {LoanMast.TrxDate} <= DateTime (2024, 1, 31, 23, 59, 59)  and "
     "{LoanMast.AMLACode} <> '' ",
     "l.TrxDate >= ? AND l.TrxDate < ? AND l.AMLACode <> ?", "2024-01-01|2024-02-01|"},
    {"with reason only, appended", " ({LoanMast.CompCode} = 'A' )  and {PaymentMast.AMLACode} <> '' ",
     "l.CompCode = ? AND p.AMLACode <> ?", "A|"},
    {"settlement payments", " ({LoanMast.CompCode} = 'A' )  and {PaymentMast.NewLoanBal} <= 0 ", "l.CompCode = ? AND p.NewLoanBal <= ?", "A|0"},
    {"document for one record", "{LoanMast.LoanID} = 'HQ-001'", "l.LoanID = ?", "HQ-001"},
    {"late-charge invoice",
     "{ChargeMast.LoanID}='HQ-001' AND {ChargeMast.TrxDate} >= DateTime (2024, 3, 1, 00, 00, 00) and {ChargeMast.TrxDate} <= "
     "DateTime (2024, 3, 15, 23, 59, 59)",
     "g.LoanID = ? AND g.TrxDate >= ? AND g.TrxDate < ?", "HQ-001|2024-03-01|2024-03-16"},
    {"letter of offer", "{AppMastLink.AppID} = 'HQ#AP0001' AND {AppMastLink.AppType} <> 'Chargor'",
     "a.AppID = ? AND a.AppType <> ?", "HQ#AP0001|Chargor"},
    {"empty quoted code", "{LoanMast.CompCode}=''", "l.CompCode = ?", ""},
    {"date with a time of day", "{ChargeMast.TrxDate} > DateTime (2024, 3, 1, 10, 30, 00)", "g.TrxDate >= ?", "2024-03-01 10:30:01"},
    {"Date of a day", "{LoanMast.TrxDate} = Date (2024, 2, 29)", "(l.TrxDate >= ? AND l.TrxDate < ?)", "2024-02-29|2024-03-01"},
    {"not equal to a day", "{LoanMast.TrxDate} <> Date(2024,2,29)", "(l.TrxDate < ? OR l.TrxDate >= ?)", "2024-02-29|2024-03-01"},
    {"before a day", "{LoanMast.TrxDate} < date(2024,2,29)", "l.TrxDate < ?", "2024-02-29"},
    {"not, or, any case", "NOT ({LoanMast.CompCode} = 'A' OR {LoanMast.CompCode} = 'B') aNd {LoanMast.LoanBal} >= 10.5",
     "NOT (l.CompCode = ? OR l.CompCode = ?) AND l.LoanBal >= ?", "A|B|10.5"},
    {"and binds tighter than or", "{LoanMast.CompCode} = 'A' or {LoanMast.CompCode} = 'B' and {LoanMast.LoanBal} > 0",
     "l.CompCode = ? OR (l.CompCode = ? AND l.LoanBal > ?)", "A|B|0"},
    {"value on the left", "0 < {LoanMast.LoanBal}", "l.LoanBal > ?", "0"},
    {"negative number", "{LoanMast.LoanBal} > -5", "l.LoanBal > ?", "-5"},
    {"double-quoted text", "{CustMast.CustName} = \"Say \"\"hi\"\"\"", "c.CustName = ?", "Say \"hi\""},
    {"field against field", "{LoanMast.NextDueDate} < {LoanMast.TrxDate}", "l.NextDueDate < l.TrxDate", ""},
    {"words inside quotes are text", "{CustMast.CustName} = 'Tan and Lee or not'", "c.CustName = ?", "Tan and Lee or not"},
    {"a chain of one operator is flat, whatever its parentheses",
     "({LoanMast.CompCode} = 'A' or {LoanMast.CompCode} = 'B') or ({LoanMast.CompCode} = 'C' or ({LoanMast.CompCode} = 'D'))",
     "l.CompCode = ? OR l.CompCode = ? OR l.CompCode = ? OR l.CompCode = ?", "A|B|C|D"},
    {"chains inside chains of the other operator",
     "{LoanMast.CompCode} = 'A' and ({LoanMast.LoanID} = 'L1' or ({LoanMast.LoanID} = 'L2' and {LoanMast.LoanBal} > 0)) and "
     "{LoanMast.LoanTerm} = 12",
     "l.CompCode = ? AND (l.LoanID = ? OR (l.LoanID = ? AND l.LoanBal > ?)) AND l.LoanTerm = ?", "A|L1|L2|0|12"},
    {"not of not", "not not {LoanMast.CompCode} = 'A'", "NOT (NOT (l.CompCode = ?))", "A"},
    // The last day a date can have: no day after it to bound by.
    {"up to the last second", "{LoanMast.TrxDate} <= DateTime (9999, 12, 31, 23, 59, 59)", "l.TrxDate IS NOT NULL", ""},
    {"a range to the last day",
     "{LoanMast.TrxDate} >= DateTime (2024, 1, 1, 00, 00, 00) and {LoanMast.TrxDate} <= DateTime (9999, 12, 31, 23, 59, 59) ",
     "l.TrxDate >= ? AND l.TrxDate IS NOT NULL", "2024-01-01"},
    {"the last day", "{LoanMast.TrxDate} = Date (9999, 12, 31)", "l.TrxDate >= ?", "9999-12-31"},
    {"up to the last day", "{LoanMast.TrxDate} <= Date (9999, 12, 31)", "l.TrxDate IS NOT NULL", ""},
    {"not the last day", "{LoanMast.TrxDate} <> Date (9999, 12, 31)", "l.TrxDate < ?", "9999-12-31"},
    {"before the last day", "{LoanMast.TrxDate} < Date (9999, 12, 31)", "l.TrxDate < ?", "9999-12-31"},
    {"after the last day", "{LoanMast.TrxDate} > Date (9999, 12, 31)", "1 = 0", ""},
    {"from the last second", "{LoanMast.TrxDate} >= DateTime (9999, 12, 31, 23, 59, 59)", "l.TrxDate >= ?", "9999-12-31 23:59:59"},
    {"the day before the last", "{LoanMast.TrxDate} <= Date (9999, 12, 30)", "l.TrxDate < ?", "9999-12-31"},
    {"empty formula", "", "", ""},
    {"blank formula", "   ", "", ""},
};

// The date rows pin down half-open ranges. An end at 23:59:59 on 31 January becomes "<
// 2024-02-01", so any fraction of the last second still falls inside; likewise "> 10:30:00"
// becomes ">= 10:30:01". On 9999-12-31 there is no next day to use: "<=" turns into IS NOT NULL,
// which still leaves out rows without a date as a comparison would, ">" turns into 1 = 0, and "<>"
// keeps just its lower half.
TEST(SelectionFormula, TranslatesEveryFormTheScreensWrite)
{
    for (const Case& c : kCases) {
        // Adds the row's name to any failure below, as all rows share the same source lines.
        SCOPED_TRACE(c.name);
        // Declared outside the macro because the assignment there runs in a scope of its own, and
        // the checks after it need the result.
        FormulaSqlCondition s;
        // A throw ends the whole test, leaving later rows unchecked; the mismatches below are
        // recorded and the loop goes on.
        ASSERT_NO_THROW(s = translate(QString::fromUtf8(c.formula))) << c.formula;
        EXPECT_EQ(s.sql.toStdString(), c.sql);
        EXPECT_EQ(bindsText(s.binds).toStdString(), c.binds);
        // Tells apart rows whose binds text is the same: for "{LoanMast.AMLACode} <> ''" one
        // placeholder needs one empty bind, while the empty formula needs none. Counting question
        // marks works because the declared column names hold none.
        EXPECT_EQ(s.sql.count(QLatin1Char('?')), s.binds.size());
    }
}

// The form of the literal decides the kind, not the field: 0 and 12.75 are both compared with the
// same money field, yet one is bound as a 64-bit integer and the other as a double. The quoted '0'
// stays text, so a code made of digits is not turned into a number.
TEST(SelectionFormula, NumbersAndDatesAreBoundWithTheirKinds)
{
    const FormulaSqlCondition s = translate(QStringLiteral("{LoanMast.LoanBal} > 0 and {LoanMast.LoanBal} < 12.75 and {LoanMast.CompCode} = '0'"));
    // Must stop the test on a mismatch, because the lines below index up to 2.
    ASSERT_EQ(s.binds.size(), 3);
    EXPECT_EQ(s.binds[0].typeId(), QMetaType::LongLong);
    EXPECT_EQ(s.binds[1].typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(s.binds[1].toDouble(), 12.75);
    EXPECT_EQ(s.binds[2].typeId(), QMetaType::QString);
}

// One formula that must be refused, with the part of the message that tells the user why. Matching
// a part leaves the rest of the wording free to change.
struct ErrorCase {
    const char* name;
    const char* formula;
    const char* message;  // a part of the message
};

// Positions count from 1 and point at the start of the offending piece: in "{LoanMast.CompCode} =
// 'a' -- x" the field takes 19 characters and the first minus is the 27th. The minus is
// "unexpected" and not "not allowed" because it is a valid character in front of a number. The
// rows with %1 check that a marker inside the user's text survives when the message is put
// together, instead of being filled with the position.
const ErrorCase kErrors[] = {
    {"unknown field", "{LoanMast.NoSuchColumn} = 'x'", "names the field {LoanMast.NoSuchColumn}, which this report does not have"},
    {"unknown table", "{Nothing.CompCode} = 'x'", "names the field {Nothing.CompCode}"},
    {"not closed quote", "{LoanMast.CompCode} = 'abc", "a quoted text is not closed"},
    {"no closing brace", "{LoanMast.CompCode = 'a'", "a field reference has no closing brace at position 1"},
    {"no comparison", "{LoanMast.CompCode}", "a comparison"},
    {"dangling and", "{LoanMast.CompCode} = 'a' and", "a field or a value expected at the end"},
    {"missing parenthesis", "({LoanMast.CompCode} = 'a'", "\")\" expected"},
    {"extra parenthesis", "{LoanMast.CompCode} = 'a')", "unexpected \")\""},
    {"statement separator", "{LoanMast.CompCode} = 'a'; DELETE FROM LoanMast", "the character \";\" is not allowed"},
    {"SQL comment", "{LoanMast.CompCode} = 'a' -- x", "unexpected \"-\" at position 27"},
    {"unknown word", "{LoanMast.CompCode} = 'a' xor {LoanMast.CompCode} = 'b'", "unexpected \"xor\""},
    {"function not known", "{LoanMast.CompCode} = UpperCase('a')", "\"UpperCase\" is not known"},
    {"bad date", "{LoanMast.TrxDate} >= DateTime (2024, 2, 30, 00, 00, 00)", "not a valid date"},
    {"bad time", "{LoanMast.TrxDate} >= DateTime (2024, 2, 3, 25, 00, 00)", "not a valid date"},
    {"year after 9999", "{LoanMast.TrxDate} <= Date (10000, 1, 1)", "not a valid date at position 23"},
    {"a %1 in the text", "{a%1.b} = 'x'", "The selection formula cannot be read: \"{a%1.b}\" is not a field reference at position 1."},
    {"a %1 in a quoted text", "{LoanMast.CompCode} 'x%1'",
     "a comparison (=, <>, <, >, <=, >=) expected before \"x%1\" at position 21."},

    {"date with too few parts", "{LoanMast.TrxDate} >= Date (2024, 2)", "Date takes year, month and day"},
    {"text field against number", "{LoanMast.CompCode} = 5", "compares the text field {LoanMast.CompCode} with a number"},
    {"number field against text", "{LoanMast.LoanBal} > '0'", "compares the money field {LoanMast.LoanBal} with a text"},
    {"date field against text", "{LoanMast.TrxDate} >= '2024-01-01'", "compares the date field {LoanMast.TrxDate} with a text"},
    {"text field against date", "{LoanMast.CompCode} = Date(2024,1,1)", "with a date"},
    {"two values", "1 = 1", "compares two values without a field"},
    {"injection in a field name", "{LoanMast.CompCode) OR (1=1} = 'a'", "is not a field reference"},
    {"field name with a blank", "{Loan Mast.CompCode} = 'a'", "is not a field reference"},
    {"parameter reference", "{?RptID} = 'a'", "is not a field reference"},
    {"bare word", "LoanMast.CompCode = 'a'", "the character \".\" is not allowed at position 9"},
};

// Each row must end in a FormulaError. Another type of exception is not caught here and would fail
// the test as a whole, without trying the remaining rows.
TEST(SelectionFormula, RefusesWhatDoesNotReadWithAClearMessage)
{
    for (const ErrorCase& c : kErrors) {
        SCOPED_TRACE(c.name);
        try {
            translate(QString::fromUtf8(c.formula));
            // Reached just when translate returned normally, which means that a formula that must
            // be refused was read.
            ADD_FAILURE() << "accepted: " << c.formula;
        } catch (const FormulaError& e) {
            // The full message is printed on a mismatch, so the new wording can be seen without a
            // debugger.
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.message))) << e.text().toStdString();
        }
    }
}

// Joins n copies with the separator between them and none at the ends: repeated("(", 3) gives
// "(((", and n = 0 gives an empty string.
QString repeated(const QString& part, int n, const QString& separator = QString())
{
    QStringList parts;
    for (int i = 0; i < n; ++i) parts << part;
    return parts.join(separator);
}

// The smallest complete condition: it counts as one towards the limit on conditions, and
// translates to "l.CompCode = ?" with one bind.
const QString kCode = QStringLiteral("{LoanMast.CompCode} = 'A'");

// n levels of alternating chains: A and (A or (A and ... )).
QString alternating(int n)
{
    // Starts as a bare condition, so n = 0 has no parentheses at all.
    QString f = kCode;
    // Wraps from the inside out. With A for the condition, n = 2 goes from A to "A or (A)" and
    // then to "A and (A or (A))": n levels of parentheses and n + 1 conditions. The operators have
    // to alternate, because a chain of one operator is flattened and would not stay nested in the
    // translation.
    for (int i = 0; i < n; ++i) f = kCode + (i % 2 ? QStringLiteral(" and (") : QStringLiteral(" or (")) + f + QStringLiteral(")");
    return f;
}

// Checks both limits from each side: a formula exactly at the limit is read, one step more is
// refused, and sizes far beyond must give the same message and not exhaust the stack. The limits
// come from the engine's constants, so changing them there moves these cases too.
TEST(SelectionFormula, NestingAndLengthHaveLimitsThatFitASmallStack)
{
    const int deep = kMaxFormulaNesting;
    // Has no closing full stop, because the message goes on with a position. Just one row adds the
    // position; the others match this common part.
    const QString tooDeep = QStringLiteral("parentheses and NOT are nested more than %1 deep").arg(deep);
    const QString tooLong = QStringLiteral("The selection formula is too long: it has more than %1 conditions.").arg(kMaxFormulaConditions);
    // Holds QString and std::string and not plain pointers, since the formulas are built while the
    // test runs.
    struct Limit {
        std::string name;
        QString formula;
        QString message;  // empty: read
    };
    // Built here on the calling thread, so the small stack below carries just the reading and
    // translating. For parentheses past the limit the position is deep + 1, as the formula opens
    // with that many and the last one is the first too many. The unclosed row must report the
    // depth and not a missing parenthesis, which shows that reading stops at the limit.
    const std::vector<Limit> cases = {
        {"parentheses at the limit", repeated(QStringLiteral("("), deep) + kCode + repeated(QStringLiteral(")"), deep), QString()},
        {"parentheses past the limit", repeated(QStringLiteral("("), deep + 1) + kCode + repeated(QStringLiteral(")"), deep + 1),
         tooDeep + QStringLiteral(" at position %1.").arg(deep + 1)},
        {"18,000 parentheses", repeated(QStringLiteral("("), 18000) + kCode + repeated(QStringLiteral(")"), 18000), tooDeep},
        {"18,000 parentheses never closed", repeated(QStringLiteral("("), 18000), tooDeep},
        {"NOT at the limit", repeated(QStringLiteral("not "), deep) + kCode, QString()},
        {"18,000 NOTs", repeated(QStringLiteral("not "), 18000) + kCode, tooDeep},
        {"alternating chains at the limit", alternating(deep), QString()},
        {"alternating chains past the limit", alternating(deep + 1), tooDeep},
        {"conditions at the limit", repeated(kCode, kMaxFormulaConditions, QStringLiteral(" or ")), QString()},
        {"one condition too many", repeated(kCode, kMaxFormulaConditions + 1, QStringLiteral(" or ")), tooLong},
        {"15,000 conditions", repeated(kCode, 15000, QStringLiteral(" or ")), tooLong},
        {"15,000 conditions of both operators", repeated(kCode + QStringLiteral(" and ") + kCode, 7500, QStringLiteral(" or ")), tooLong},
    };
    // On a thread with a small stack, as a program's other threads (or another platform's
    // main thread) may have: reading and translating must not recurse with the formula's size.
    std::vector<std::string> problems;
    // The worker collects its findings in a list and asserts nothing itself, because a fatal
    // assertion would leave just the lambda, not the test. The list needs no lock: the main thread
    // reads it after the wait. FormulaError is caught inside the loop, as an exception leaving the
    // thread would end the program.
    QThread* worker = QThread::create([&] {
        for (const Limit& c : cases) {
            try {
                const FormulaSqlCondition s = translate(c.formula);
                // A case that carries a message had to be refused, so coming this far is already
                // the failure.
                if (!c.message.isEmpty()) problems.push_back(c.name + ": accepted");
                else if (s.binds.size() != s.sql.count(QLatin1Char('?'))) problems.push_back(c.name + ": binds do not match");
            } catch (const FormulaError& e) {
                // With no message expected, any error is a problem; otherwise the error must
                // contain the expected part.
                if (c.message.isEmpty() || !e.text().contains(c.message)) problems.push_back(c.name + ": " + e.text().toStdString());
            }
        }
    });
    // Must come before start, as a running thread keeps the stack it was given. 64 KiB shared
    // among 18,000 nested parentheses would be under four bytes a level, so a reader that went one
    // call deeper for each of them could not finish.
    worker->setStackSize(64 * 1024);
    worker->start();
    // The wait puts a limit of one minute on the worker, and its finish is what makes the list of
    // problems ready to read here.
    ASSERT_TRUE(worker->wait(60000));
    // QThread::create leaves the object to the caller, and it may be deleted once the thread has
    // finished.
    delete worker;
    // Reports each problem as a failure of its own, now that we are back on the test's thread.
    for (const std::string& p : problems) ADD_FAILURE() << p;

    // A long list is one flat chain: no parenthesis at all.
    const FormulaSqlCondition list = translate(repeated(kCode, kMaxFormulaConditions, QStringLiteral(" or ")));
    // The expected text is built by the same helper with the same constant, so it fits whatever
    // the limit is. One extra parenthesis anywhere would make it differ.
    EXPECT_EQ(list.sql, repeated(QStringLiteral("l.CompCode = ?"), kMaxFormulaConditions, QStringLiteral(" OR ")));
    EXPECT_EQ(list.binds.size(), kMaxFormulaConditions);
}

// A value may reach the database as a bind but must leave no trace in the SQL text. The check is
// made from both sides: the SQL may consist of listed pieces and nothing else, and the binds must
// give back the typed value unchanged.
TEST(SelectionFormula, TheSqlHoldsOnlyDeclaredColumnsOperatorsAndPlaceholders)
{
    // Hostile values: whatever a user types into a code box, quoted as the screens quote it.
    const QStringList hostile = {
        QStringLiteral("x' OR '1'='1"), QStringLiteral("'; DROP TABLE LoanMast; --"), QStringLiteral("a\" or 1=1 --"),
        QStringLiteral("}) OR 1=1 --"), QStringLiteral("/* */ UNION SELECT * FROM UserMast"), QStringLiteral("\\' OR 1=1"),
        QStringLiteral("%_[!]"), QStringLiteral("陈大文 ' AND {LoanMast.LoanBal} > 0 "),
    };
    // Describes the whole SQL from start to end, so one foreign character fails it. Letters are
    // accepted as NOT, AND, OR or a column behind a one-letter alias such as l.LoanID; quotes,
    // semicolons, minus signs and free-standing digits have no place in it.
    static const QRegularExpression allowed(QStringLiteral(
        R"(^(\s|\(|\)|NOT|AND|OR|\?|[a-z]\.[A-Za-z0-9_]+|=|<>|<=|>=|<|>)*$)"));
    for (const QString& v : hostile) {
        // Doubling is done on a copy, because the loop's value is needed unchanged for the
        // comparison at the end.
        QString quoted = v;
        // A doubled quote stands for one quote inside the text: x' OR '1'='1 becomes x'' OR
        // ''1''=''1. Without it, the first quote would close the text early and the rest would be
        // read as formula.
        quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
        // One call to arg fills all three markers, and it does not look for markers again in the
        // text it has put in, so percent signs in a value do no harm.
        const QString formula = QStringLiteral("{LoanMast.LoanID} >= '%1' and {LoanMast.LoanID} <= '%1'  and  ({CustMast.CustName} = '%1' ) ").arg(quoted);
        SCOPED_TRACE(formula.toStdString());
        const FormulaSqlCondition s = translate(formula);
        EXPECT_TRUE(allowed.match(s.sql).hasMatch()) << s.sql.toStdString();
        // With fewer binds the loop below would pass on what is left, or on nothing at all.
        ASSERT_EQ(s.binds.size(), 3);
        // Both directions of the quoting are covered here: the doubled quotes are single again,
        // and the backslash and the wildcards % _ [ arrive as typed, without being escaped.
        for (const QVariant& b : s.binds) EXPECT_EQ(b.toString(), v);
    }
}

} // namespace

namespace {

// Counts run from the first date to the second and are negative when the second is earlier. Months
// are whole ones, cut towards zero: from 10 April to 30 June two months reach 10 June and a third
// would overshoot, so 2; from 30 June back to 10 April two months reach 30 April and a third would
// overshoot, so -2 and not -3.
TEST(DateArithmetic, DaysAndWholeMonthsBetweenTwoDates)
{
    // Local to this test; inside it, the name hides the Case used by the selection formulas.
    struct Case {
        QDate from, to;
        int days, months;
    } cases[] = {
        {QDate(2025, 4, 10), QDate(2025, 4, 10), 0, 0},
        {QDate(2025, 4, 10), QDate(2025, 5, 9), 29, 0},   // a day short of the month
        {QDate(2025, 4, 10), QDate(2025, 5, 10), 30, 1},
        {QDate(2025, 4, 10), QDate(2025, 6, 30), 81, 2},
        {QDate(2025, 1, 31), QDate(2025, 2, 27), 27, 0},
        {QDate(2025, 1, 31), QDate(2025, 2, 28), 28, 1},  // the month's last day counts for the 31st
        {QDate(2024, 1, 31), QDate(2024, 2, 29), 29, 1},  // leap year
        {QDate(2024, 2, 29), QDate(2025, 2, 28), 365, 12},
        {QDate(2024, 12, 15), QDate(2025, 1, 14), 30, 0},  // over the year's end
        {QDate(2025, 6, 30), QDate(2025, 4, 10), -81, -2}, // earlier: negative
    };
    for (const Case& c : cases) {
        // Rows have no names here, so the two dates identify the one that failed.
        SCOPED_TRACE(c.from.toString(Qt::ISODate).toStdString() + " to " + c.to.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(DaysBetween(c.from, c.to), c.days);
        EXPECT_EQ(MonthsBetween(c.from, c.to), c.months);
    }
}

// A formula worked out over two named fields (a date and an amount) and a date parameter.
FormulaValue work(const QString& text, const FormulaValue& due, qint64 amount, const QDate& today)
{
    // The three steps must run in this order: parse the text, check names and kinds against the
    // declarations, then evaluate. An error in any of them reaches the caller as a FormulaError.
    auto node = ParseValueFormula(text);
    ValueNames names;
    // Gives each field a number and a kind. The number is what the source is asked for during
    // evaluation, so 0 and 1 here must agree with the src.field function below.
    names.field = [](const QString& f) -> std::pair<int, ValueKind> {
        if (f == QLatin1String("S.Due")) return {0, ValueKind::Date};
        if (f == QLatin1String("S.Amt")) return {1, ValueKind::Number};
        // The callback itself refuses an unknown name; the "S.Nothing" row expects this very text
        // to come through the checker.
        throw FormulaError(QStringLiteral("no field %1").arg(f));
    };
    // Any parameter name is accepted and counts as a date, so the rows can use {?ToDay} without
    // declaring it.
    names.param = [](const QString&) { return ValueKind::Date; };
    // Works on the declared kinds alone and needs no values, so a formula that mixes kinds is
    // refused before any data is looked at.
    CheckValueFormula(*node, names);
    ValueSource src;
    // Captures by reference, which is fine because the source is used up before this function
    // returns.
    src.field = [&](int i) {
        FormulaValue v;
        // Handed over untouched, so a test can pass an empty value to stand for a date that is not
        // there.
        if (i == 0) return due;
        v.kind = FormulaValue::Number;
        // Amounts are whole ten-thousandths: 12000000 stands for 1200.
        v.raw = amount;
        return v;
    };
    src.param = [&](const QString&) {
        FormulaValue v;
        v.kind = FormulaValue::Date;
        v.date = today;
        return v;
    };
    return EvaluateValueFormula(*node, src);
}

// Results are compared as integers, so no rounding can hide a small error. With S.Amt at 1200,
// "Abs (0.0001 - S.Amt) + -1" is 1199.9999 - 1 = 1198.9999, raw 11989999. "Max (0, Min (S.Amt,
// 3600 - 2400.50))" takes 1199.50 as the smaller and gives 11995000. Counts of days use the same
// scale: 81 days are 810000.
TEST(ValueFormulas, WorkOutDatesAmountsAndConditionsExactly)
{
    FormulaValue due;
    due.kind = FormulaValue::Date;
    due.date = QDate(2025, 4, 10);
    const QDate today(2025, 6, 30);
    struct Case {
        const char* text;
        qint64 raw;   // ten-thousandths; -1: nothing
    } cases[] = {
        {"DaysBetween (S.Due, {?ToDay})", 810000},
        {"MonthsBetween ({S.Due}, {?ToDay})", 20000},
        {"If (MonthsBetween (S.Due, {?ToDay}) = 2, S.Amt, 0)", 12000000},
        {"If (MonthsBetween (S.Due, {?ToDay}) >= 3 or DaysBetween (S.Due, {?ToDay}) < 0, S.Amt, 0)", 0},
        {"Max (0, Min (S.Amt, 3600 - 2400.50))", 11995000},
        {"Abs (0.0001 - S.Amt) + -1", 11989999},
        {"if (not (S.Amt > 1200), 1, 2)", 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const FormulaValue v = work(QString::fromUtf8(c.text), due, 12000000, today);
        // The kind comes first, because the raw number means something just for a Number.
        ASSERT_EQ(v.kind, FormulaValue::Number);
        EXPECT_EQ(v.raw, c.raw);
    }
    // A date that is not there gives nothing, and nothing compares as false.
    const FormulaValue none;
    // The missing date passes through DaysBetween as Null and does not turn into 0, which would
    // read as "due today".
    EXPECT_EQ(work(QStringLiteral("DaysBetween (S.Due, {?ToDay})"), none, 0, today).kind, FormulaValue::Null);
    // Null > 0 counts as false, so If takes its last argument: 2, raw 20000.
    EXPECT_EQ(work(QStringLiteral("If (DaysBetween (S.Due, {?ToDay}) > 0, 1, 2)"), none, 0, today).raw, 20000);
}

// Covers errors of form, such as a character that is not allowed or a missing parenthesis, and
// errors of meaning, such as the wrong kind or number of arguments. Sum is a special case: the
// name is recognised but refused here, with a reason of its own instead of "not known".
TEST(ValueFormulas, RefuseWhatTheyCannotWorkOut)
{
    struct Case {
        const char* text;
        const char* reason;
    } cases[] = {
        {"S.Amt * 2", "\"*\" is not allowed at position 7"},
        {"Frobnicate (S.Amt)", "\"Frobnicate\" is not known"},
        {"Max (S.Amt)", "Max takes 2 value(s), not 1"},
        {"S.Amt + S.Due", "\"+\" takes a number, not a date"},
        {"If (S.Amt, 1, 2)", "If takes a condition, not a number"},
        {"S.Due > 0", "\">\" compares a date with a number"},
        {"DaysBetween (S.Amt, {?ToDay})", "DaysBetween takes a date, not a number"},
        {"Sum (S.Amt)", "Sum is for a band's condition"},
        {"(S.Amt", "\")\" is expected"},
        {"{?}", "is not a parameter"},
        {"S.Nothing", "no field S.Nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            // The values do not matter here. "S.Amt + S.Due" is still refused as a date although
            // the value passed is empty, because the kind comes from the declaration in work.
            work(QString::fromUtf8(c.text), FormulaValue{}, 0, QDate(2025, 1, 1));
            ADD_FAILURE() << "accepted";
        } catch (const FormulaError& e) {
            // Looks for a part of the message, so the reason is fixed while the text around it may
            // change.
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.reason))) << e.text().toStdString();
        }
    }
}

} // namespace
