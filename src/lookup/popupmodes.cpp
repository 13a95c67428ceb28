// The lookup modes as data: each mode's table, columns, sort entries, company rule, search
// columns, fixed conditions and captions; the registry of the modes other subsystems add;
// the grid's texts of a mode (caption, headings, cells).
#include "lookup/popup.h"
#include "lookup/popup_internal.h"
#include "core/db.h"
#include "core/format.h"
#include "core/globals.h"
#include "core/loannameorder.h"
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <map>

using namespace LookupInternal;

namespace {

using Fmt = LookupFormat;
using Al = LookupAlign;

// A heading: English in both languages, or (Tr) translated in the "Lookup" context.
struct Heading {
    // Not explicit, so that a plain QString can be given where a heading is expected: col(code,
    // codeHead) makes an untranslated heading without a note.
    Heading(const QString& english) : text(english) {}
    QString text;
    bool translated = false;
    // The disambiguation passed to QCoreApplication::translate, null where the text needs none. It
    // is a borrowed pointer; the headings below give it string literals, which live as long as the
    // program.
    const char* note = nullptr;
};
// Adds constructors but no fields, so a function that takes a const Heading& still sees the whole
// of it: the text, the translated flag and the note.
struct Tr : Heading {
    // The source is to be a literal marked with QT_TRANSLATE_NOOP in the "Lookup" context, as that
    // is the context LookupCaption and LookupHeadings look it up in. Nothing is translated here:
    // the English source is kept as the key.
    explicit Tr(const char* source) : Heading(QString::fromUtf8(source)) { translated = true; }
    // QT_TRANSLATE_NOOP3's {source, disambiguation}
    struct Noted { const char* source; const char* note; };
    // QT_TRANSLATE_NOOP3 leaves a braced pair, which fits Noted and not the const char*
    // constructor, so Tr(...) takes either macro. The first constructor runs before the note is
    // set, so the translated flag is set here too.
    explicit Tr(Noted n) : Tr(n.source) { note = n.note; }
};

// Copies the text and the flag but not the note: LookupCaption translates without a
// disambiguation. A mode that assigns m.caption directly instead keeps the same English caption in
// both languages.
void setCaption(LookupMode& m, const Heading& h)
{
    m.caption = h.text;
    m.captionTranslated = h.translated;
}

// Fills LookupColumn by position, so the order of the braces must follow the order of its fields.
// The alias comes last because the plain columns do without it; it is given to the computed ones
// (Debt, LoanTerms, LoanScheme, Security), whose expression has no column name of its own.
LookupColumn col(const QString& expr, const Heading& h, Fmt f = Fmt::None, Al a = Al::Default,
                 const QString& alias = QString())
{
    return {expr, alias, h.text, h.translated, h.note, f, a};
}
// The format matters beyond the alignment: LookupCellText shows a null amount of a Money column as
// an empty cell instead of passing it to FormatMoney.
LookupColumn money(const QString& expr, const Heading& h)
{
    return col(expr, h, Fmt::Money, Al::Right);
}
// Marks the column as a date so that LookupCellText formats it even when the driver hands the
// value over as text, as SQLite, which has no date type, can do.
LookupColumn date(const QString& expr, const Heading& h)
{
    return col(expr, h, Fmt::Date);
}

// Shared by CustPop and LinkDB, so both must name their customer table c. The linked list differs
// in two places: the test for having no loan and the heading of CustOthIC.
QList<LookupColumn> customerColumns(bool linked)
{
    // CASE takes the first branch that holds, so the loan total is tested before the balance. A
    // total of 0 gives NO LOAN whatever the balance, 5000 with a balance of 0 gives SETTLED, and
    // 5000 with 1200 left gives OWING. A total of -1 with a balance of 0 is NO LOAN in the linked
    // list but SETTLED in the other.
    const QString debt = linked
        ? QStringLiteral("CASE WHEN c.TotLoan <= 0 THEN 'NO LOAN' WHEN c.TotLoanBal <= 0 THEN 'SETTLED' ELSE 'OWING' END")
        : QStringLiteral("CASE WHEN c.TotLoan = 0 THEN 'NO LOAN' WHEN c.TotLoanBal <= 0 THEN 'SETTLED' ELSE 'OWING' END");
    return {col(QStringLiteral("c.CustID"), Tr(QT_TRANSLATE_NOOP("Lookup", "Cust ID"))),
            col(QStringLiteral("c.CustName"), Tr(QT_TRANSLATE_NOOP("Lookup", "Cust Name"))),
            col(QStringLiteral("c.CustNIC"), Tr(QT_TRANSLATE_NOOP("Lookup", "New IC"))),
            col(QStringLiteral("c.CustOIC"), Tr(QT_TRANSLATE_NOOP("Lookup", "Old IC"))),
            linked ? col(QStringLiteral("c.CustOthIC"), Tr(QT_TRANSLATE_NOOP("Lookup", "Other IC")))
                   : col(QStringLiteral("c.CustOthIC"), Tr(QT_TRANSLATE_NOOP("Lookup", "File No"))),
            col(QStringLiteral("c.CompCode"), Tr(QT_TRANSLATE_NOOP("Lookup", "Company"))),
            date(QStringLiteral("c.TrxDate"), Tr(QT_TRANSLATE_NOOP("Lookup", "Date"))),
            col(QStringLiteral("c.CustStatus"), Tr(QT_TRANSLATE_NOOP("Lookup", "Status"))),
            col(debt, Tr(QT_TRANSLATE_NOOP("Lookup", "Debt")), Fmt::None, Al::Default, QStringLiteral("Debt")),
            col(QStringLiteral("c.Remark"), Tr(QT_TRANSLATE_NOOP("Lookup", "Remark")))};
}

// The settlement lookup's name keys on SQLite: the settlements of every company read in the
// order of their customers' codes (each name then found next to the one before), those of the
// companies in scope by the company, each name from the customer index that holds it; all
// of them sorted, then counted off. Left to the planner where an index is missing.
void settlementNameKeys(bool everyCompany, LookupWhere& w)
{
    // The indexes are looked for on the connection whose kind was asked; another connection could
    // have neither the same dialect nor the same indexes.
    const QString conn = ConnName::Kestrel;
    const DbKind k = Db::kind(conn);
    // On another database w is left as it came, so the order and source of the mode itself stand.
    if (k != DbKind::SQLite) return;
    // The choice follows the conditions: without a company condition the index in customer order
    // serves, and with one the index by company narrows the rows first.
    const QString payments = everyCompany ? QStringLiteral("IX_PaymentMast_SettleCust") : QStringLiteral("IX_PaymentMast_SettleComp");
    const QString names = QStringLiteral("IX_CustMast_IDComp");
    // SQLite refuses to prepare a statement that names a missing index with INDEXED BY, so both
    // must exist before either is named. Nothing has been written to w at this point, so leaving
    // here cannot leave it half set.
    for (const QString& ix : {payments, names})
        if (OpenQuery(Dialect::indexExistsQuery(k), {ix}, conn).isEmpty()) return;
    // SQLite does not reorder the tables of a CROSS JOIN, so PaymentMast stays the outer loop and
    // each payment looks up its customer. The tables keep their full names because the company and
    // settlement conditions already in w refer to PaymentMast by name.
    w.keysFrom = QStringLiteral("PaymentMast") + Dialect::indexedBy(k, payments) + QStringLiteral(" CROSS JOIN CustMast")
        + Dialect::indexedBy(k, names) + QStringLiteral(" ON CustMast.CustID = PaymentMast.CustID");
    // The same column as the mode's name order: the keys must come out in the order the page is
    // shown in.
    w.keysOrderKey = QStringLiteral("CustMast.CustName");
    // Needed because rows read in the order of customer codes or companies are not in name order.
    w.keysSortAll = true;
}

// Builds the mode of a plain two-column table. The headings arrive as QString, so they stay in
// English, and they serve as the labels of the two sort entries as well. For eStatePop, sort index
// 1 orders by StateName and equal names by StateCode.
LookupMode codeTableMode(const QString& key, const QString& table, const QString& code, const QString& name,
                         const QString& codeHead, const QString& nameHead)
{
    LookupMode m;
    m.key = key;
    m.from = table;
    m.columns = {col(code, codeHead), col(name, nameHead)};
    m.searchColumns = {code, name};
    m.sorts = {{codeHead, code}, {nameHead, name}};
    m.defaultKey = code;
    // Names may repeat, and without a second key rows of the same name could change places between
    // two reads.
    m.tieBreak = {code};
    m.showSearch = true;
    return m;
}

// Builds the built-in modes, one block each, so that no setting leaks from one mode to the next.
// The fixed and custom rules are stored here and must not be run here: some call FindLookupMode,
// which would enter catalogue() again while its static is still being initialised.
QHash<QString, LookupMode> buildCatalogue()
{
    QHash<QString, LookupMode> out;
    // Takes the mode by value, so the caller's m remains whole after the call; the payment block
    // relies on this. The mode's own key is its place in the hash, and a second mode with the same
    // key would replace the first.
    auto put = [&out](LookupMode m) { out.insert(m.key, std::move(m)); };

    {
        LookupMode m;
        m.key = QStringLiteral("CustPop");
        m.from = QStringLiteral("CustMast c");
        m.columns = customerColumns(false);
        // With its own rule the mode gets its company and search conditions from custom, which is
        // why no companyColumn or searchColumns are set in this block.
        m.company = LookupCompanyRule::Custom;
        // An entry is its label, its order key and, where needed, another FROM for that order. The
        // request refers to an entry by its position, so moving one changes what a given sortIndex
        // means. OldCode can be sorted by though it is not among the grid's columns.
        m.sorts = {{QStringLiteral("Cust Code"), QStringLiteral("c.CustID")},
                   {QStringLiteral("Cust Name"), QStringLiteral("c.CustName")},
                   {QStringLiteral("Company"), QStringLiteral("c.CompCode")},
                   {QStringLiteral("Code"), QStringLiteral("c.OldCode")}};
        m.defaultKey = QStringLiteral("c.CustID");
        // Names and companies repeat among customers; the code after them gives the rows one fixed
        // order, so that a page can go on from the last row of the page before without skipping or
        // repeating any.
        m.tieBreak = {QStringLiteral("c.CustID")};
        // With no English caption set, LookupCaption returns this text in Chinese and an empty one
        // in English.
        m.zhOnlyCaption = QStringLiteral("顾客视览");
        m.showCompany = true;
        m.showSearch = true;
        // The database kind is asked when a request comes in, not when the catalogue is built, so
        // the conditions suit the connection as it is then.
        m.custom = [](const LookupRequest& r, LookupWhere& w) { custPopWhere(r, w, Db::kind(ConnName::Kestrel)); };
        put(m);
    }
    {
        LookupMode m;
        m.key = QStringLiteral("LinkDB");
        // The list is read from the linked database, and the custom rule below must ask for the
        // kind of that same connection: the two databases need not speak the same dialect.
        m.conn = ConnName::Linked;
        m.from = QStringLiteral("CustMast c");
        m.columns = customerColumns(true);
        m.company = LookupCompanyRule::Custom;
        // One entry fewer than CustPop: there is no order by OldCode here, so index 3 falls back
        // to the default key.
        m.sorts = {{QStringLiteral("Cust Code"), QStringLiteral("c.CustID")},
                   {QStringLiteral("Cust Name"), QStringLiteral("c.CustName")},
                   {QStringLiteral("Company"), QStringLiteral("c.CompCode")}};
        m.defaultKey = QStringLiteral("c.CustID");
        m.tieBreak = {QStringLiteral("c.CustID")};
        m.zhOnlyCaption = QStringLiteral("顾客视览");
        m.showCompany = m.showCompanyLabel = m.showSearch = true;
        m.custom = [](const LookupRequest& r, LookupWhere& w) { linkDbWhere(r, w, Db::kind(ConnName::Linked)); };
        put(m);
    }
    {
        LookupMode m;
        m.key = QStringLiteral("LoanPop");
        // An inner join: a loan whose customer row is absent does not appear. The aliases l and c
        // are used by the columns, conditions and sort keys of this mode, so they cannot be
        // changed here alone.
        m.from = QStringLiteral("LoanMast l INNER JOIN CustMast c ON c.CustID = l.CustID");
        // The loan term column holds the marker, not SQL, until the dialect's text is put in its
        // place. The two CASE columns send a null to their ELSE branch: a null DragLoan gives an
        // empty scheme, and a null LoanType gives K.
        m.columns = {col(QStringLiteral("l.LoanID"), Tr(QT_TRANSLATE_NOOP("Lookup", "Loan ID"))),
                     col(QStringLiteral("l.CompCode"), Tr(QT_TRANSLATE_NOOP("Lookup", "Comp"))),
                     col(QStringLiteral("c.CustName"), Tr(QT_TRANSLATE_NOOP("Lookup", "Cust Name"))),
                     col(QStringLiteral("c.CustNIC"), Tr(QT_TRANSLATE_NOOP("Lookup", "New IC"))),
                     date(QStringLiteral("l.TrxDate"), Tr(QT_TRANSLATE_NOOP("Lookup", "Loan Date"))),
                     money(QStringLiteral("l.LoanAmt"), Tr(QT_TRANSLATE_NOOP("Lookup", "Capital"))),
                     col(kLoanTermText, Tr(QT_TRANSLATE_NOOP("Lookup", "Loan Type")), Fmt::None, Al::Centre,
                         QStringLiteral("LoanTerms")),
                     money(QStringLiteral("l.LoanBal"), Tr(QT_TRANSLATE_NOOP("Lookup", "Balance"))),
                     col(QStringLiteral("CASE WHEN l.DragLoan = '0' THEN 'Personal Loan' ELSE '' END"),
                         Tr(QT_TRANSLATE_NOOP("Lookup", "Loan Scheme")), Fmt::None, Al::Default,
                         QStringLiteral("LoanScheme")),
                     col(QStringLiteral("CASE WHEN l.LoanType = 'Unsecured' THEN 'J' ELSE 'K' END"),
                         Tr(QT_TRANSLATE_NOOP("Lookup", "Collateral")), Fmt::None, Al::Default,
                         QStringLiteral("Security")),
                     money(QStringLiteral("l.PayOutAmt"), Tr(QT_TRANSLATE_NOOP("Lookup", "Drawdown"))),
                     col(QStringLiteral("l.LoanGroupID"), Tr(QT_TRANSLATE_NOOP("Lookup", "Loan Status")))};
        m.company = LookupCompanyRule::Frame;
        // Qualified with the loan's alias, so that it is the company of the loan and not that of
        // the customer that is compared.
        m.companyColumn = QStringLiteral("l.CompCode");
        // The old loan code and the two phone numbers are searched but not shown, so a row may
        // match on a text that the grid does not display.
        m.searchColumns = {QStringLiteral("l.LoanID"), QStringLiteral("l.OldLoanCode"), QStringLiteral("c.CustName"),
                           QStringLiteral("c.CustNIC"), QStringLiteral("c.CustHP1"), QStringLiteral("c.CustHP2")};
        // The name order brings its own FROM with the customers first, so that they can be walked
        // by name and the loans found for each. It is the same inner join turned round, with the
        // same aliases, so it gives the same rows and the other parts of the query fit it
        // unchanged.
        m.sorts = {{QStringLiteral("Loan ID"), QStringLiteral("l.LoanID")},
                   {QStringLiteral("Loan Date"), QStringLiteral("l.TrxDate")},
                   {QStringLiteral("Cust Name"), QStringLiteral("c.CustName"),
                    QStringLiteral("CustMast c INNER JOIN LoanMast l ON c.CustID = l.CustID")}};
        m.defaultKey = QStringLiteral("l.LoanID");
        m.tieBreak = {QStringLiteral("l.LoanID")};
        setCaption(m, Tr(QT_TRANSLATE_NOOP("Lookup", "Loan Popup")));
        m.showCompany = m.showCompanyLabel = m.showSearch = m.showHideLoan = true;
        // Runs after the company rule and the search have added their conditions, and adds to
        // them. It captures nothing: what it needs comes from the request, whose mode must
        // therefore be a key that FindLookupMode knows.
        m.fixed = [](const LookupRequest& r, LookupWhere& w) {
            // The code and date orders have an index with the company and without: a deep page walks it.
            // A search reads every row's text whatever the order.
            w.walkOrderIndex = r.search.isEmpty();
            // The name order's keys are counted off LoanNameOrder's index (with the company and
            // without) where the database keeps it; else the customers' names are walked, each
            // customer's loans read from the index of their code.
            if (w.walkOrderIndex && r.seek == LookupSeek::Keys
                && LookupOrderKey(*FindLookupMode(r.mode), r.sortIndex) == QLatin1String("c.CustName")
                && LoanNameOrderPresent(ConnName::Kestrel)) {
                // The alias l is kept on purpose: the company condition on l.CompCode and the
                // tie-break on l.LoanID then read from LoanNameOrder without being rewritten.
                w.keysFrom = QStringLiteral("LoanNameOrder l");
                // The name is taken from LoanNameOrder itself, as this source has no customer
                // table under the alias c.
                w.keysOrderKey = QStringLiteral("l.CustName");
                // On this source the open loans are picked by LoanOpen. The return that follows
                // keeps the balance condition below from being added as well, since that one is
                // written for LoanMast.
                if (r.hideSettled) w.add(QStringLiteral("l.LoanOpen = 1"));
                return;
            }
            // Compares with zero rather than asking for more than zero, so a negative balance
            // stays in the list: with settled loans hidden, 0 goes while 1200 and -5 stay. A null
            // balance is left out too, as the comparison is not true for it.
            if (r.hideSettled) w.add(QStringLiteral("l.LoanBal <> 0"));
        };
        put(m);
    }
    {
        LookupMode m;
        m.key = QStringLiteral("AppPop");
        m.from = QStringLiteral("AppMast");
        m.columns = {col(QStringLiteral("AppID"), QStringLiteral("Apps ID")),
                     date(QStringLiteral("TrxDate"), QStringLiteral("Date")),
                     date(QStringLiteral("NextDueDate"), QStringLiteral("Due Date")),
                     money(QStringLiteral("LoanAmt2"), QStringLiteral("Apply Loan")),
                     money(QStringLiteral("TopUpAmt"), QStringLiteral("Finance MRTA")),
                     money(QStringLiteral("LoanAmt"), QStringLiteral("Loan Amount")),
                     money(QStringLiteral("TermInt"), QStringLiteral("MRTA")),
                     col(QStringLiteral("DragLoan"), QStringLiteral("Loan Type")),
                     money(QStringLiteral("InsRate"), QStringLiteral("Int Rate")),
                     col(QStringLiteral("LoanTerm"), QStringLiteral("Tenure"), Fmt::None, Al::Right),
                     money(QStringLiteral("InstallmentAmt"), QStringLiteral("Instalment")),
                     col(QStringLiteral("ApprovedUser"), QStringLiteral("Recommended")),
                     col(QStringLiteral("ApprovedUser2"), QStringLiteral("Approved"))};
        m.searchApplies = false;
        m.defaultKey = QStringLiteral("AppID");
        m.tieBreak = {QStringLiteral("AppID")};
        m.caption = QStringLiteral("Loans Application");
        m.showSearch = true;
        m.fixed = [](const LookupRequest& r, LookupWhere& w) {
            // In LIKE the asterisk is an ordinary character and the percent signs are the
            // wildcards, so this leaves out the codes that have an asterisk anywhere in them. It
            // holds for both uses of the mode, with a customer and without.
            w.add(QStringLiteral("AppID NOT LIKE '%*%'"));
            // Every application: a deep page walks the key's index; one customer's are read by the customer's.
            w.walkOrderIndex = r.param2.isEmpty();
            // param2 carries a customer code. With it the list narrows to applications approved in
            // both status columns and not yet tied to a loan; COALESCE makes a null LoanID count
            // the same as an empty one. The code is bound rather than written into the text, so
            // quotes in it do no harm to the statement.
            if (!r.param2.isEmpty())
                w.add(QStringLiteral("CustID = ? AND AppStatus = 'Approved' AND AppStatus2 = 'Approved' "
                                     "AND COALESCE(LoanID, '') = ''"),
                      {r.param2});
        };
        put(m);
    }
    {
        LookupMode m;
        m.key = QStringLiteral("SchPop");
        m.paged = false;
        m.from = QStringLiteral("SchMast");
        // The Payment heading carries the note "schedule", which lets it have another translation
        // than the same English word in the payment lookup.
        m.columns = {col(QStringLiteral("SchID"), Tr(QT_TRANSLATE_NOOP("Lookup", "Schedule"))),
                     col(QStringLiteral("LoanID"), Tr(QT_TRANSLATE_NOOP("Lookup", "Loan ID"))),
                     date(QStringLiteral("DueDate"), Tr(QT_TRANSLATE_NOOP("Lookup", "Due Date"))),
                     money(QStringLiteral("CapitalAmt"), Tr(QT_TRANSLATE_NOOP("Lookup", "Capital"))),
                     money(QStringLiteral("InterestAmt"), Tr(QT_TRANSLATE_NOOP("Lookup", "Interest"))),
                     money(QStringLiteral("PayableAmt"), Tr(QT_TRANSLATE_NOOP("Lookup", "Payable"))),
                     money(QStringLiteral("CapitalPayment"), Tr(QT_TRANSLATE_NOOP("Lookup", "Cap Paid"))),
                     money(QStringLiteral("InterestPayment"), Tr(QT_TRANSLATE_NOOP("Lookup", "Int Paid"))),
                     money(QStringLiteral("Payment"), Tr(QT_TRANSLATE_NOOP3("Lookup", "Payment", "schedule"))),
                     money(QStringLiteral("LateInt"), Tr(QT_TRANSLATE_NOOP("Lookup", "Late Int")))};
        // Ordered by due date, with SchID deciding between instalments due on the same day.
        m.defaultKey = QStringLiteral("DueDate");
        m.tieBreak = {QStringLiteral("SchID")};
        setCaption(m, Tr(QT_TRANSLATE_NOOP("Lookup", "Schedule Popup")));
        // The mode has no sort entries, so LookupOrderKey gives the due date whatever index the
        // request carries.
        m.showSort = false;
        // The list belongs to one loan: the caller must put its code in param1, as there is no
        // form of this mode that lists the schedules of all loans.
        m.fixed = [](const LookupRequest& r, LookupWhere& w) { w.add(QStringLiteral("LoanID = ?"), {r.param1}); };
        put(m);
    }
    {
        LookupMode m;
        m.key = QStringLiteral("PaymentPop");
        // The full table names serve instead of aliases. settlementNameKeys writes a FROM with the
        // same names, so giving the tables aliases here would break the settlement lookup's name
        // order.
        m.from = QStringLiteral("PaymentMast INNER JOIN CustMast ON CustMast.CustID = PaymentMast.CustID");
        m.columns = {col(QStringLiteral("PaymentMast.PayID"), Tr(QT_TRANSLATE_NOOP("Lookup", "Payment ID"))),
                     col(QStringLiteral("PaymentMast.CompCode"), Tr(QT_TRANSLATE_NOOP("Lookup", "Comp Code"))),
                     col(QStringLiteral("CustMast.CustName"), Tr(QT_TRANSLATE_NOOP("Lookup", "Cust Name"))),
                     date(QStringLiteral("PaymentMast.PayDate"), Tr(QT_TRANSLATE_NOOP("Lookup", "Payment Date"))),
                     money(QStringLiteral("PaymentMast.PayAmt"), Tr(QT_TRANSLATE_NOOP("Lookup", "Payment"))),
                     money(QStringLiteral("PaymentMast.IntAmt"), Tr(QT_TRANSLATE_NOOP("Lookup", "Interest"))),
                     money(QStringLiteral("PaymentMast.ChargeAmt"), Tr(QT_TRANSLATE_NOOP("Lookup", "Other Charge"))),
                     money(QStringLiteral("PaymentMast.CollectorAmt"), Tr(QT_TRANSLATE_NOOP("Lookup", "Flexi Int"))),
                     date(QStringLiteral("PaymentMast.NextDueDate"), Tr(QT_TRANSLATE_NOOP("Lookup", "Next Due Date"))),
                     col(QStringLiteral("PaymentMast.PaymentStatus"), Tr(QT_TRANSLATE_NOOP("Lookup", "Status")))};
        m.company = LookupCompanyRule::Frame;
        m.companyColumn = QStringLiteral("PaymentMast.CompCode");
        // A payment can be found by its own code or receipt number, or by its customer's code, IC,
        // name or phones. The receipt number, customer code, IC and phones are not columns of the
        // grid.
        m.searchColumns = {QStringLiteral("CustMast.CustID"), QStringLiteral("CustMast.CustNIC"),
                           QStringLiteral("CustMast.CustName"), QStringLiteral("CustMast.CustHP1"),
                           QStringLiteral("CustMast.CustHP2"), QStringLiteral("PaymentMast.PayID"),
                           QStringLiteral("PaymentMast.ReceiptNo")};
        // As in the loan lookup, the name order starts from the customers. The settlement rule
        // further down compares the key of this entry as text, so its spelling must match there.
        m.sorts = {{QStringLiteral("Pay Code"), QStringLiteral("PaymentMast.PayID")},
                   {QStringLiteral("Cust Name"), QStringLiteral("CustMast.CustName"),
                    QStringLiteral("CustMast INNER JOIN PaymentMast ON CustMast.CustID = PaymentMast.CustID")},
                   {QStringLiteral("Pay Date"), QStringLiteral("PaymentMast.PayDate")}};
        m.defaultKey = QStringLiteral("PaymentMast.PayID");
        m.tieBreak = {QStringLiteral("PaymentMast.PayID")};
        setCaption(m, Tr(QT_TRANSLATE_NOOP("Lookup", "Payment Popup")));
        m.showCompany = m.showCompanyLabel = m.showSearch = true;
        // Each order has an index with the company and without, holding the customer and the
        // settlement flag; the name order the customers' names, each customer's payments read from
        // the index of their code: a deep page walks it. A search reads every row's text whatever the order.
        m.fixed = [](const LookupRequest& r, LookupWhere& w) { w.walkOrderIndex = r.search.isEmpty(); };
        // The catalogue now has its own copy, and m is turned into the settlement mode below. What
        // is not assigned again there is common to both: source, company rule, search columns,
        // sort entries and tie-break. A change to any of these above changes both lookups.
        put(m);
        // The settlement payments alone, with their flag; the settlement posting screen's search.
        m.key = QStringLiteral("SettlePop");
        // Appended at the end, so the columns before it keep the positions they have in the
        // payment lookup.
        m.columns << col(QStringLiteral("PaymentMast.settlement"), Tr(QT_TRANSLATE_NOOP("Lookup", "Settlement")));
        setCaption(m, Tr(QT_TRANSLATE_NOOP("Lookup", "Settlement Popup")));
        // Replaces the payment rule instead of adding to it, so the decision to walk the order's
        // index has to be made again here.
        m.fixed = [](const LookupRequest& r, LookupWhere& w) {
            // Must be read before the settlement condition is added, after which the list is no
            // longer empty. At this point it can hold the company and search conditions; the value
            // is used only when there is no search, so empty then means that no company limits the
            // list.
            const bool everyCompany = w.conditions.isEmpty();
            // Written out, so that the settlements' own indexes answer it.
            w.add(QStringLiteral("PaymentMast.settlement = 1"));
            // Settlements are few: by name they are read and sorted rather than sought customer by customer.
            const bool byName = LookupOrderKey(*FindLookupMode(r.mode), r.sortIndex) == QLatin1String("CustMast.CustName");
            // Without a search the code and date orders walk their index; the name order does not,
            // and a search rules it out for all three.
            w.walkOrderIndex = r.search.isEmpty() && !byName;
            // The special source is for reading keys alone. Any other read in name order keeps the
            // FROM of the sort entry.
            if (byName && r.search.isEmpty() && r.seek == LookupSeek::Keys) settlementNameKeys(everyCompany, w);
        };
        put(m);
    }
    {
        LookupMode m;
        m.key = QStringLiteral("InvPop");
        m.from = QStringLiteral("ChargeMast");
        m.columns = {col(QStringLiteral("ChargeID"), QStringLiteral("ID")), date(QStringLiteral("TrxDate"), QStringLiteral("Date")),
                     col(QStringLiteral("LoanID"), QStringLiteral("Loan ID")),
                     col(QStringLiteral("CompCode"), QStringLiteral("Company")),
                     money(QStringLiteral("ChargeAmt"), QStringLiteral("Amount")),
                     col(QStringLiteral("ChargeDesc"), QStringLiteral("Description")),
                     col(QStringLiteral("PType"), QStringLiteral("Type"))};
        m.company = LookupCompanyRule::LoginBelow4;
        m.companyColumn = QStringLiteral("CompCode");
        // The other visible columns are not searched: a text that occurs only in a charge's code
        // or type finds nothing.
        m.searchColumns = {QStringLiteral("ChargeMast.ChargeDesc")};
        m.defaultKey = QStringLiteral("ChargeID");
        m.tieBreak = {QStringLiteral("ChargeID")};
        m.caption = QStringLiteral("Inovice Transaction");
        m.showSearch = true;
        // Shows the charges of one loan, whose code the caller gives in param1. The company rule
        // applies on top of it, so a loan of a company outside that rule gives an empty list.
        m.fixed = [](const LookupRequest& r, LookupWhere& w) { w.add(QStringLiteral("LoanID = ?"), {r.param1}); };
        put(m);
    }
    {
        LookupMode m;
        m.key = QStringLiteral("UserPop");
        m.paged = false;
        m.from = QStringLiteral("UserMast");
        m.columns = {col(QStringLiteral("UserID"), Tr(QT_TRANSLATE_NOOP("Lookup", "User ID"))),
                     col(QStringLiteral("UserName"), Tr(QT_TRANSLATE_NOOP("Lookup", "User Name"))),
                     col(QStringLiteral("CompCode"), Tr(QT_TRANSLATE_NOOP("Lookup", "Company"))),
                     col(QStringLiteral("UserLevel"), Tr(QT_TRANSLATE_NOOP("Lookup", "User Level")))};
        // Both entries name columns of the grid. Equal user names are told apart by UserID through
        // the tie-break.
        m.sorts = {{QStringLiteral("User ID"), QStringLiteral("UserID")}, {QStringLiteral("User Name"), QStringLiteral("UserName")}};
        m.defaultKey = QStringLiteral("UserID");
        m.tieBreak = {QStringLiteral("UserID")};
        setCaption(m, Tr(QT_TRANSLATE_NOOP("Lookup", "User Management Popup")));
        put(m);
    }
    {
        LookupMode m;
        m.key = QStringLiteral("CompPop");
        m.paged = false;
        m.from = QStringLiteral("CompMast");
        m.columns = {col(QStringLiteral("CompCode"), Tr(QT_TRANSLATE_NOOP("Lookup", "Company Code"))),
                     col(QStringLiteral("CompDesc"), Tr(QT_TRANSLATE_NOOP("Lookup", "Company Name"))),
                     col(QStringLiteral("AreaCode"), Tr(QT_TRANSLATE_NOOP("Lookup", "Company Type"))),
                     col(QStringLiteral("PersonInCharge"), Tr(QT_TRANSLATE_NOOP("Lookup", "Person Incharge")))};
        m.defaultKey = QStringLiteral("CompCode");
        m.tieBreak = {QStringLiteral("CompCode")};
        put(m);
    }
    {
        LookupMode m;
        m.key = QStringLiteral("ExpPop");
        m.from = QStringLiteral("PersonalExp");
        // The Company heading has the note "expenses", so its translation is looked up apart from
        // the Company heading of the customer and user lists.
        m.columns = {col(QStringLiteral("TrxID"), Tr(QT_TRANSLATE_NOOP("Lookup", "ID"))),
                     date(QStringLiteral("TrxDate"), Tr(QT_TRANSLATE_NOOP("Lookup", "Date"))),
                     col(QStringLiteral("CompCode"), Tr(QT_TRANSLATE_NOOP3("Lookup", "Company", "expenses"))),
                     col(QStringLiteral("TrxDesc"), Tr(QT_TRANSLATE_NOOP("Lookup", "Description"))),
                     money(QStringLiteral("DebitAmt"), Tr(QT_TRANSLATE_NOOP("Lookup", "Debit"))),
                     money(QStringLiteral("CreditAmt"), Tr(QT_TRANSLATE_NOOP("Lookup", "Credit"))),
                     col(QStringLiteral("CBCat"), Tr(QT_TRANSLATE_NOOP("Lookup", "Category")))};
        m.company = LookupCompanyRule::Frame;
        m.companyColumn = QStringLiteral("CompCode");
        m.sorts = {{QStringLiteral("Date"), QStringLiteral("TrxDate")}, {QStringLiteral("User ID"), QStringLiteral("UserID")}};
        // The code is not among the sort entries, so this order is reached only with an index
        // outside them: 0 gives TrxDate, 1 gives UserID, and -1 or 2 gives TrxID.
        m.defaultKey = QStringLiteral("TrxID");
        m.tieBreak = {QStringLiteral("TrxID")};
        setCaption(m, Tr(QT_TRANSLATE_NOOP("Lookup", "Expenses")));
        m.showCompany = m.showCompanyLabel = true;
        // Each order has an index with the company and without: a deep page walks it.
        m.fixed = [](const LookupRequest&, LookupWhere& w) { w.walkOrderIndex = true; };
        put(m);
    }
    {
        LookupMode m;
        m.key = QStringLiteral("CashBookPop");
        m.paged = false;
        m.from = QStringLiteral("CashBook");
        m.columns = {col(QStringLiteral("DocID"), QStringLiteral("Trx No")), col(QStringLiteral("CompCode"), QStringLiteral("Company")),
                     date(QStringLiteral("TranDate"), QStringLiteral("Trx Date")),
                     money(QStringLiteral("TranAmt"), QStringLiteral("Amount")),
                     col(QStringLiteral("TranType"), QStringLiteral("Type")), col(QStringLiteral("TranDesc"), QStringLiteral("Desc")),
                     col(QStringLiteral("TranMemo"), QStringLiteral("Memo"))};
        m.company = LookupCompanyRule::LoginBelow4;
        m.companyColumn = QStringLiteral("CompCode");
        m.defaultKey = QStringLiteral("TranDate");
        // Many entries can share a date; DocID puts them in a fixed order within the day.
        m.tieBreak = {QStringLiteral("DocID")};
        m.caption = QStringLiteral("Cash Book Transaction");
        m.showSort = false;
        // The condition does not depend on the request: rows with another CBType, or with none, do
        // not appear in this lookup.
        m.fixed = [](const LookupRequest&, LookupWhere& w) { w.add(QStringLiteral("CBType = 'M'")); };
        put(m);
    }
    {
        LookupMode m;
        m.key = QStringLiteral("SuppPop");
        m.from = QStringLiteral("SupplierMast");
        // The grid has room for Add1 and Tel1, while the search below also reads the other address
        // lines and Tel2. A supplier can therefore match on a text that is not on the screen.
        m.columns = {col(QStringLiteral("SuppID"), QStringLiteral("ID")), date(QStringLiteral("TrxDate"), QStringLiteral("Date")),
                     col(QStringLiteral("CompCode"), QStringLiteral("Company")),
                     col(QStringLiteral("SuppName"), QStringLiteral("Supplier Name")),
                     col(QStringLiteral("Add1"), QStringLiteral("Address")), col(QStringLiteral("Tel1"), QStringLiteral("Tel1"))};
        m.company = LookupCompanyRule::LoginBelow4;
        m.companyColumn = QStringLiteral("CompCode");
        // The address is kept as Add1 to Add4.
        m.searchColumns = {QStringLiteral("SuppName"), QStringLiteral("Add1"), QStringLiteral("Add2"), QStringLiteral("Add3"),
                           QStringLiteral("Add4"), QStringLiteral("Tel1"), QStringLiteral("Tel2")};
        m.defaultKey = QStringLiteral("SuppID");
        m.tieBreak = {QStringLiteral("SuppID")};
        m.caption = QStringLiteral("Supplier Profiles");
        m.showSearch = true;
        put(m);
    }
    {
        LookupMode m;
        m.key = QStringLiteral("SuppTransPop");
        m.from = QStringLiteral("SupplierTrans");
        m.columns = {col(QStringLiteral("TransID"), QStringLiteral("ID")), date(QStringLiteral("TrxDate"), QStringLiteral("Date")),
                     col(QStringLiteral("CompCode"), QStringLiteral("Company")), col(QStringLiteral("TransType"), QStringLiteral("Type")),
                     col(QStringLiteral("TransDesc"), QStringLiteral("Description")),
                     col(QStringLiteral("TransAmt"), QStringLiteral("Amount"))};
        m.company = LookupCompanyRule::LoginBelow4;
        m.companyColumn = QStringLiteral("CompCode");
        m.searchColumns = {QStringLiteral("TransDesc")};
        m.defaultKey = QStringLiteral("TransID");
        m.tieBreak = {QStringLiteral("TransID")};
        m.caption = QStringLiteral("Supplier Transaction");
        m.showSearch = true;
        // The report window asks for every supplier's documents with param2 "ALL".
        m.fixed = [](const LookupRequest& r, LookupWhere& w) {
            // The comparison is exact and heeds case: "ALL" lists the documents of all suppliers
            // and ignores param1, while "all" or an empty text lists those of the supplier in
            // param1. The company rule holds in both cases.
            if (r.param2 != QLatin1String("ALL")) w.add(QStringLiteral("SuppID = ?"), {r.param1});
            // Every supplier's: a deep page walks the key's index (with the company or without).
            else w.walkOrderIndex = r.search.isEmpty();
        };
        put(m);
    }
    {
        LookupMode m;
        m.key = QStringLiteral("BuyGoldPop");
        // The aliases are capitals here, unlike in the loan lookup. SQL does not mind the case of
        // an alias, but the rule below compares the order key as a QString, which does.
        m.from = QStringLiteral("GoldTransMast L INNER JOIN CustMast C ON L.CustID = C.CustID");
        // Two headings carry the note "gold", so that Loan ID and New IC can be translated
        // differently here from the loan lookup.
        m.columns = {col(QStringLiteral("L.LoanID"), Tr(QT_TRANSLATE_NOOP3("Lookup", "Loan ID", "gold"))),
                     col(QStringLiteral("L.CompCode"), Tr(QT_TRANSLATE_NOOP("Lookup", "Comp Code"))),
                     col(QStringLiteral("C.CustName"), Tr(QT_TRANSLATE_NOOP("Lookup", "Cust Name"))),
                     date(QStringLiteral("L.TrxDate"), Tr(QT_TRANSLATE_NOOP("Lookup", "Date"))),
                     money(QStringLiteral("L.PayAmt"), Tr(QT_TRANSLATE_NOOP("Lookup", "Buy Amount"))),
                     col(QStringLiteral("C.CustNIC"), Tr(QT_TRANSLATE_NOOP3("Lookup", "New IC", "gold")))};
        m.company = LookupCompanyRule::Frame;
        m.companyColumn = QStringLiteral("L.CompCode");
        m.searchColumns = {QStringLiteral("L.LoanID"), QStringLiteral("C.CustName"), QStringLiteral("C.CustNIC"),
                           QStringLiteral("C.CustHP1"), QStringLiteral("C.CustHP2")};
        // The name order swaps the two tables but keeps L and C, so the columns, the company
        // condition and the tie-break fit either FROM.
        m.sorts = {{QStringLiteral("Loan ID"), QStringLiteral("L.LoanID")},
                   {QStringLiteral("Cust Name"), QStringLiteral("C.CustName"),
                    QStringLiteral("CustMast C INNER JOIN GoldTransMast L ON L.CustID = C.CustID")}};
        m.defaultKey = QStringLiteral("L.LoanID");
        m.tieBreak = {QStringLiteral("L.LoanID")};
        setCaption(m, Tr(QT_TRANSLATE_NOOP("Lookup", "Loan Popup")));
        m.showCompany = m.showCompanyLabel = m.showSearch = true;
        // The code order has an index with the company and without, holding the customer: a deep
        // page walks it. Purchases are fewer than customers: by name those of a company are read
        // and sorted, those of every company found customer by customer (by the index of their code).
        // Where the database keeps GoldNameOrder, the keys of either order are counted off its
        // indexes (with the company and without), which hold only purchases whose customer exists.
        m.fixed = [](const LookupRequest& r, LookupWhere& w) {
            // Must be spelled exactly as the key of the name entry in sorts; a difference in case
            // alone would make the name order pass for the code order.
            const bool byName = LookupOrderKey(*FindLookupMode(r.mode), r.sortIndex) == QLatin1String("C.CustName");
            // The conditions can hold the company and the search at this point, so with no search
            // an empty list means every company. Code order gives true; name order gives true for
            // every company and false once a company is set; a search gives false in each case.
            w.walkOrderIndex = r.search.isEmpty() && (!byName || w.conditions.isEmpty());
            // Overrides the choice just made, so the test must come after it. GoldNameOrder takes
            // the alias L so that the conditions on L.CompCode and the tie-break on L.LoanID apply
            // to it as they stand.
            if (r.search.isEmpty() && r.seek == LookupSeek::Keys && GoldNameOrderPresent(ConnName::Kestrel)) {
                w.walkOrderIndex = true;
                w.keysFrom = QStringLiteral("GoldNameOrder L");
                w.keysOrderKey = byName ? QStringLiteral("L.CustName") : QStringLiteral("L.LoanID");
            }
        };
        put(m);
    }
    {
        LookupMode m;
        m.key = QStringLiteral("SMSMastPop");
        // The templates are in a separate database, so this mode's query runs on that connection
        // and not on the one the loan tables are read from.
        m.conn = ConnName::Sms;
        m.from = QStringLiteral("SMSMast");
        m.columns = {col(QStringLiteral("TID"), QStringLiteral("ID")), col(QStringLiteral("TName"), QStringLiteral("Description")),
                     col(QStringLiteral("SMSContent"), QStringLiteral("SMS Content")),
                     col(QStringLiteral("UserID"), QStringLiteral("User ID"))};
        m.searchColumns = {QStringLiteral("TName"), QStringLiteral("SMSContent")};
        m.defaultKey = QStringLiteral("TID");
        m.tieBreak = {QStringLiteral("TID")};
        m.caption = QStringLiteral("SMS Template");
        m.showSearch = true;
        // There are no sort entries to choose from; the order is by TID, which is also unique
        // enough for the mode to use as its own tie-break.
        m.showSort = false;
        put(m);
    }
    {
        LookupMode m;
        m.key = QStringLiteral("AMLAPop");
        m.from = QStringLiteral("AMLATrans");
        m.columns = {col(QStringLiteral("AMLATrans.TrxID"), QStringLiteral("Reference No")),
                     date(QStringLiteral("AMLATrans.TrxDate"), QStringLiteral("Report Date")),
                     col(QStringLiteral("AMLATrans.Name1"), QStringLiteral("Suspicios Name")),
                     col(QStringLiteral("AMLATrans.Nationality"), QStringLiteral("Nationality")),
                     col(QStringLiteral("AMLATrans.NRIC"), QStringLiteral("NRIC"))};
        // Confidential: only the user's companies.
        m.company = LookupCompanyRule::Scope;
        // The company is not a column of the grid, but the condition needs it, so it is named here
        // from the table itself.
        m.companyColumn = QStringLiteral("AMLATrans.CompCode");
        // Three names and three identity numbers are searched while the grid shows Name1 and NRIC,
        // so a report can be found by a second name that its row does not show.
        m.searchColumns = {QStringLiteral("AMLATrans.Name1"), QStringLiteral("AMLATrans.Name2"), QStringLiteral("AMLATrans.Name3"),
                           QStringLiteral("AMLATrans.NRIC"), QStringLiteral("AMLATrans.OldIC"), QStringLiteral("AMLATrans.OthIC")};
        m.sorts = {{QStringLiteral("Reference No"), QStringLiteral("AMLATrans.TrxID")},
                   {QStringLiteral("Name"), QStringLiteral("AMLATrans.Name1")},
                   {QStringLiteral("Date"), QStringLiteral("AMLATrans.TrxDate")}};
        m.defaultKey = QStringLiteral("AMLATrans.TrxID");
        m.tieBreak = {QStringLiteral("AMLATrans.TrxID")};
        m.showSearch = true;
        // Each order has an index with the company and without: a deep page walks it.
        m.fixed = [](const LookupRequest& r, LookupWhere& w) { w.walkOrderIndex = r.search.isEmpty(); };
        put(m);
    }
    // The code tables share one shape and differ in table, columns and headings. They get no fixed
    // rule and no company column, so the same rows serve all companies.
    put(codeTableMode(QStringLiteral("eStatePop"), QStringLiteral("eState"), QStringLiteral("StateCode"),
                      QStringLiteral("StateName"), QStringLiteral("State Code"), QStringLiteral("State Name")));
    put(codeTableMode(QStringLiteral("eCountryPop"), QStringLiteral("eCountry"), QStringLiteral("CountryCode"),
                      QStringLiteral("CountryName"), QStringLiteral("Country Code"), QStringLiteral("Country Name")));
    put(codeTableMode(QStringLiteral("eMiscPop"), QStringLiteral("eMiscCode"), QStringLiteral("MiscCode"),
                      QStringLiteral("MiscName"), QStringLiteral("Misc Code"), QStringLiteral("Misc Name")));
    put(codeTableMode(QStringLiteral("eClassPop"), QStringLiteral("eClass"), QStringLiteral("ClassCode"),
                      QStringLiteral("ClassName"), QStringLiteral("Class Code"), QStringLiteral("Class Name")));
    put(codeTableMode(QStringLiteral("eTaxPop"), QStringLiteral("eTax"), QStringLiteral("TaxCode"),
                      QStringLiteral("TaxName"), QStringLiteral("Tax Code"), QStringLiteral("Tax Name")));
    {
        LookupMode m;
        m.key = QStringLiteral("eInvPop");
        // A left join, unlike the other customer joins here: an invoice without a matching
        // customer stays in the list with an empty name. The company condition is on EInvMast for
        // the same reason, as one on CustMast would drop those rows.
        m.from = QStringLiteral("EInvMast LEFT JOIN CustMast ON EInvMast.CustID = CustMast.CustID");
        m.columns = {col(QStringLiteral("EInvMast.eInvID"), QStringLiteral("EInv ID")),
                     date(QStringLiteral("EInvMast.TrxDate"), QStringLiteral("Date")),
                     col(QStringLiteral("CustMast.CustName"), QStringLiteral("Customer")),
                     col(QStringLiteral("EInvMast.InvDesc"), QStringLiteral("Description")),
                     col(QStringLiteral("EInvMast.InvAmt"), QStringLiteral("Amount")),
                     col(QStringLiteral("EInvMast.uuid"), QStringLiteral("uuid")),
                     col(QStringLiteral("EInvMast.LHDNStatus"), QStringLiteral("Status"))};
        // Confidential: only the user's companies.
        m.company = LookupCompanyRule::Scope;
        m.companyColumn = QStringLiteral("EInvMast.CompCode");
        m.searchColumns = {QStringLiteral("EInvMast.eInvID"), QStringLiteral("CustMast.CustName"),
                           QStringLiteral("EInvMast.uuid"), QStringLiteral("EInvMast.InvDesc")};
        m.sorts = {{QStringLiteral("ID"), QStringLiteral("EInvMast.eInvID")}, {QStringLiteral("Date"), QStringLiteral("EInvMast.TrxDate")}};
        m.defaultKey = QStringLiteral("EInvMast.eInvID");
        // Two keys, because the invoice code alone is not relied on to tell rows apart: rows with
        // the same eInvID are put in order by SeqNo, so a page that ends between them can be
        // continued.
        m.tieBreak = {QStringLiteral("EInvMast.eInvID"), QStringLiteral("EInvMast.SeqNo")};
        m.showSearch = true;
        // Each order has an index with the company and without: a deep page walks it.
        m.fixed = [](const LookupRequest& r, LookupWhere& w) { w.walkOrderIndex = r.search.isEmpty(); };
        put(m);
    }
    {
        LookupMode m;
        m.key = QStringLiteral("SelfBillPop");
        m.from = QStringLiteral("SelfBillMast");
        m.columns = {col(QStringLiteral("SID"), QStringLiteral("ID")), col(QStringLiteral("InvoiceNo"), QStringLiteral("Invoice No")),
                     date(QStringLiteral("TrxDate"), QStringLiteral("Date")),
                     col(QStringLiteral("SuppName"), QStringLiteral("Supplier")),
                     money(QStringLiteral("SelfBillTaxAmt"), QStringLiteral("Tax")),
                     money(QStringLiteral("SelfBillAmt"), QStringLiteral("Amount")),
                     col(QStringLiteral("SelfBillStatus"), QStringLiteral("Status")), col(QStringLiteral("SuppTin"), QStringLiteral("TIN")),
                     col(QStringLiteral("uuid"), QStringLiteral("uuid"))};
        m.company = LookupCompanyRule::Frame;
        m.companyColumn = QStringLiteral("CompCode");
        m.searchColumns = {QStringLiteral("InvoiceNo"), QStringLiteral("SuppName"), QStringLiteral("uuid"),
                           QStringLiteral("SuppTin"), QStringLiteral("SID")};
        m.sorts = {{QStringLiteral("ID"), QStringLiteral("SID")}, {QStringLiteral("Invoice No"), QStringLiteral("InvoiceNo")},
                   {QStringLiteral("Date"), QStringLiteral("TrxDate")}};
        // Used when the request's index is outside the sort entries. Index 0 is the SID order, so
        // a caller that wants the date order through the entries asks for index 2, which gives the
        // same key.
        m.defaultKey = QStringLiteral("TrxDate");
        m.tieBreak = {QStringLiteral("SID")};
        m.showSearch = true;
        // Each order has an index with the company and without: a deep page walks it.
        m.fixed = [](const LookupRequest& r, LookupWhere& w) { w.walkOrderIndex = r.search.isEmpty(); };
        put(m);
    }
    return out;
}

// Built on the first call and constant from then on, so the pointers FindLookupMode takes from it
// stay valid. It holds the English source texts, not translations; these are looked up at each
// call for a caption or heading, so a change of language needs no rebuild.
const QHash<QString, LookupMode>& catalogue()
{
    static const QHash<QString, LookupMode> c = buildCatalogue();
    return c;
}

// Modes that other subsystems add for their own paged lists (RegisterLookupMode); a map
// keeps each mode where it is while more are added.
std::map<QString, LookupMode>& addedModes()
{
    static std::map<QString, LookupMode> m;
    return m;
}
// Gives a pointer into the map, or null for an unknown key. Adding further modes does not move the
// entry, but registering the same key again changes what the pointer shows.
const LookupMode* findAddedLookupMode(const QString& key)
{
    const auto it = addedModes().find(key);
    return it == addedModes().end() ? nullptr : &it->second;
}
} // namespace

// Looks among the built-in modes first and then among the added ones, and returns null when
// neither has the key. The mode belongs to the registry: the caller must not delete it. The rules
// above dereference the result without a test, so they count on r.mode being a known key.
const LookupMode* FindLookupMode(const QString& key)
{
    const auto& c = catalogue();
    auto it = c.find(key);
    if (it == c.end()) return findAddedLookupMode(key);
    return &it.value();
}

// Lists the built-in modes alone; those added through RegisterLookupMode are not included.
QStringList LookupModeKeys()
{
    QStringList keys = catalogue().keys();
    // QHash gives its keys in no dependable order, so they are sorted to make the result
    // repeatable. The sort heeds case: capitals come first, so UserPop stands before eStatePop.
    keys.sort();
    return keys;
}

// Turns the request's sort index into the column to order by. In the payment lookup 1 gives
// CustMast.CustName, while -1 or 3 is outside the three entries and gives the default
// PaymentMast.PayID. The fixed rules ask this same function, so that their choice of index is made
// for the key the index stands for.
QString LookupOrderKey(const LookupMode& m, int sortIndex)
{
    if (sortIndex >= 0 && sortIndex < m.sorts.size()) return m.sorts.at(sortIndex).key;
    return m.defaultKey;
}

// The column's format decides first; a column without one goes by the type of the value.
QString LookupCellText(const LookupColumn& c, const QVariant& v)
{
    switch (c.format) {
    // An amount that was never entered is shown as an empty cell, which keeps it apart from an
    // amount of zero.
    case LookupFormat::Money: return v.isNull() ? QString() : FormatMoney(v);
    case LookupFormat::Date: return FormatDate(v);
    // Leaves the switch instead of returning, so that the checks on the value's type below are
    // reached.
    case LookupFormat::None: break;
    }
    // Catches dates in columns that were not declared as such, where the driver delivers a real
    // date type. A date that arrives as text is not recognised here and is shown as it came; such
    // a column needs the Date format.
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) return FormatDate(v);
    return NullToEmpty(v);
}

// The counterpart of col with Tr for code outside this file, which cannot reach the helpers above.
// The source and note are kept untranslated until LookupHeadings asks for them, so the text has to
// be marked for translation in the "Lookup" context.
LookupColumn LookupTranslatedColumn(const QString& expr, LookupTr heading, LookupFormat format, LookupAlign align,
                                    const QString& alias)
{
    return {expr, alias, QString::fromUtf8(heading.source), true, heading.note, format, align};
}

QString LookupCaption(const LookupMode& m)
{
    // A translation cannot stand for an empty English caption: that one is kept as it is.
    if (m.caption.isEmpty()) return ChineseLanguage ? m.zhOnlyCaption : QString();
    // The caption is turned back into the UTF-8 source it was made from, as that is the key of the
    // translation. Qt returns the source itself when no translation is loaded, so the English text
    // is what remains.
    return m.captionTranslated ? QCoreApplication::translate("Lookup", m.caption.toUtf8().constData()) : m.caption;
}

// Gives one heading for each column, in the order of the columns, so a heading and the cells below
// it share the same index. It is translated anew at each call, and a null note simply means a
// lookup without disambiguation.
QStringList LookupHeadings(const LookupMode& m)
{
    QStringList headings;
    for (const LookupColumn& c : m.columns)
        headings << (c.translated ? QCoreApplication::translate("Lookup", c.heading.toUtf8().constData(), c.note) : c.heading);
    return headings;
}

// Adds a mode, or replaces an added one with the same key. The mode is copied, so the caller's
// object need not outlive the call. It has to be registered before a request names it, as
// FindLookupMode returns null until then.
void RegisterLookupMode(const LookupMode& mode)
{
    // A built-in key is left alone without any signal to the caller. FindLookupMode would find the
    // built-in mode first in any case, so the added one could never be reached.
    if (catalogue().contains(mode.key)) return;
    // Assigns over an existing entry in place, so a pointer obtained earlier remains valid and
    // from then on shows the new mode.
    addedModes().insert_or_assign(mode.key, mode);
}
