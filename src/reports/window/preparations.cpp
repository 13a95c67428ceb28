/*
 * Fills the MasterReport staging table with one report's rows for this workstation. The functions
 * registered at the end each hand a body to runPreparation, which clears the old rows, runs the
 * body and commits, or rolls back and reports the reason. Window filters become Cond objects,
 * whose SQL text and bound values grow in step. The simpler reports write rows straight from their
 * queries. The statement of account is first gathered in one Statement, where the read functions
 * collect lines, payments and flows, settleFlows then works out what each payment itself raised,
 * and only after that are rows written.
 */
#include "reports/window/preparations.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/logs.h"
#include "core/money.h"
#include "core/prompts.h"
#include "core/sqltext.h"
#include <QLocale>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <array>
#include <tuple>

namespace {

QString S(const char* t) { return QString::fromUtf8(t); }

// An input fault found by a preparation; reported as a database failure is.
struct PrepFault : std::runtime_error {
    // The message is kept as a QString beside the std::string of the base class, so runPreparation
    // can show it without converting it back.
    explicit PrepFault(const QString& t) : std::runtime_error(t.toStdString()), text(t) {}
    QString text;
};

// A variant that has the string type but no value, for a column that must be written as NULL;
// text() below gives an empty string instead.
QVariant nullText() { return QVariant(QMetaType::fromType<QString>()); }
// A null QString is replaced by an empty but non-null one, so the bound value is a string of
// length zero and not a null string.
QVariant text(const QString& t) { return t.isNull() ? QVariant(QString::fromLatin1("", 0)) : QVariant(t); }
QVariant amount(Money m) { return m.toSql(); }
// Rounds halves away from zero to two decimals: 2.345 becomes 2.35 and -2.345 becomes -2.35.
Money rounded(const QVariant& v) { return Money::fromVariant(v).roundHalfAway(2); }
// Keeps every decimal, for parts that are added up first and rounded once as a sum.
Money plain(const QVariant& v) { return Money::fromVariant(v); }

// This workstation's staging set of one report.
struct Staging {
    QString file;
    void clear() const
    {
        Exec(S("DELETE FROM MasterReport WHERE pcname = ? AND reportname = ?"), {WorkstationKey, file});
    }
    // The column names go into the SQL text as they are and only the values are bound, so names
    // must come from the code. Names, marks and binds grow together, which keeps the n-th mark
    // with the n-th value.
    void insert(const QVector<QPair<QString, QVariant>>& cols) const
    {
        QStringList names{S("pcname"), S("reportname")}, marks{S("?"), S("?")};
        QVariantList binds{WorkstationKey, file};
        for (const auto& c : cols) {
            names << c.first;
            marks << S("?");
            binds << c.second;
        }
        Exec(S("INSERT INTO MasterReport (") + names.join(S(", ")) + S(") VALUES (") + marks.join(S(", ")) + S(")"), binds);
    }
    // Sets one amount column of the row with the recordid; a row that is not there is left alone.
    void set(const QString& recordid, const QStringList& cols, const QVector<Money>& values) const
    {
        // values is read by the index of cols, so it needs at least as many entries. The binds
        // must follow the order of the marks: the amounts first, then the three key values of the
        // WHERE clause.
        QStringList sets;
        QVariantList binds;
        for (int i = 0; i < cols.size(); ++i) {
            sets << cols[i] + S(" = ?");
            binds << amount(values[i]);
        }
        binds << WorkstationKey << file << recordid;
        Exec(S("UPDATE MasterReport SET ") + sets.join(S(", ")) + S(" WHERE pcname = ? AND reportname = ? AND recordid = ?"), binds);
    }
};

// A condition and its bound values.
struct Cond {
    QString sql;
    QVariantList binds;
    // An empty part is skipped together with its binds, so a condition without a selection can be
    // added freely. Text and binds are appended in the same order, and a part that holds an OR
    // must bring its own parentheses because AND binds tighter.
    void add(const QString& part, const QVariantList& b = {})
    {
        if (part.isEmpty()) return;
        sql += (sql.isEmpty() ? QString() : S(" AND ")) + part;
        binds += b;
    }
    void add(const Cond& c) { add(c.sql, c.binds); }
    // An empty condition becomes one that is true for every row, so callers can write WHERE
    // without testing for it.
    QString where() const { return sql.isEmpty() ? S("1=1") : sql; }
};

// The list condition of categories first..last: per category with a selection, one
// parenthesised group of equalities joined by OR; the groups joined by AND.
Cond listCondition(const FilterModel& m, int first, int last, const QString& prefix)
{
    Cond c;
    // The bounds on both vectors make a default FilterModel, or a last of -1, give an empty
    // condition, which restricts nothing.
    for (int k = first; k <= last && k < m.SelectedItems.size() && k < m.ListFieldRefs.size(); ++k) {
        const QStringList& rows = m.SelectedItems[k];
        // An empty first row means that nothing is selected, and the category then lets every
        // value through.
        if (rows.isEmpty() || rows[0].isEmpty()) continue;
        QString col;
        try {
            col = SqlColumnFromField(m.ListFieldRefs[k], prefix);
        } catch (const SqlValueError& e) {
            // Turned into the fault type that runPreparation catches, so a bad field reference is
            // reported to the user like a database error.
            throw PrepFault(e.text());
        }
        QStringList parts;
        QVariantList binds;
        // Reading stops at the first empty row or after row ListRowCount, which is included. Rows
        // "A", "B", "" give "(col = ? OR col = ?)" with the binds A and B.
        for (int r = 0; r < rows.size() && r <= m.ListRowCount && !rows[r].isEmpty(); ++r) {
            parts << col + S(" = ?");
            binds << rows[r];
        }
        c.add(S("(") + parts.join(S(" OR ")) + S(")"), binds);
    }
    return c;
}
// Reads the rows by the same stopping rule as listCondition, so a caption built from the result
// names the very values that the condition tests.
QStringList chosen(const FilterModel& m, int k)
{
    QStringList out;
    if (k >= m.SelectedItems.size()) return out;
    const QStringList& rows = m.SelectedItems[k];
    for (int r = 0; r < rows.size() && r <= m.ListRowCount && !rows[r].isEmpty(); ++r) out << rows[r];
    return out;
}

// Without a window state the report name and the caption come from the global variables.
QString reportOf(const PreparationArgs& a) { return a.state ? a.state->reportFile : ReportFileName; }
QString captionOf(const PreparationArgs& a) { return a.state ? a.state->caption : ActionTitle; }
// Throws PrepFault, so it has to be called inside a runPreparation body, where that is caught and
// turned into a message.
void needDates(const PreparationArgs& a)
{
    if (!a.dateFrom.isValid()) throw PrepFault(S("Date From is required"));
    if (!a.dateTo.isValid()) throw PrepFault(S("Date To is required"));
}

// Deletes the old set and writes the new one in one transaction. A failure rolls both
// back, is reported with the report's name and gives false.
bool runPreparation(const PreparationArgs& a, const QString& what, bool dayLog, const std::function<void(const Staging&)>& body)
{
    const Staging s{reportOf(a)};
    BusyCursor busy;
    QString why;
    try {
        // Declared inside the try block, so a throw ends the transaction before a handler runs and
        // the message box does not hold it open. Exceptions other than the two kinds caught below
        // go on to the caller.
        Transaction t;
        s.clear();
        body(s);
        t.commit();
        return true;
    } catch (const DbError& e) {
        why = e.text();
    } catch (const PrepFault& e) {
        why = e.text;
    }
    // Only the account report and the totals by company and user ask for this line; the others
    // just show the message.
    if (dayLog) WriteDayLogLine(ActionTitle + S(" - error Rollback - ") + why);
    MsgBox(S("an error occur during process ") + what + S(" - ") + s.file + QLatin1Char('\n') + why, MsgCritical, captionOf(a));
    return false;
}

QString cut(const QString& t, int n) { return t.left(n); }
// The English locale is named so that the month does not follow the language of the workstation: 5
// March 2024 gives "March 2024".
QString monthYear(const QDate& d) { return QLocale(QLocale::English).toString(d, S("MMMM yyyy")); }
QString dmy(const std::optional<QDate>& d) { return d ? d->toString(S("dd-MM-yyyy")) : QString(); }

// Sum of the columns with a null as 0.
QString sumOf(const QString& alias, std::initializer_list<const char*> plus, std::initializer_list<const char*> minus = {})
{
    // Plus columns "PayAmt" and "IntAmt" and minus "DiscAmt" with alias "a." give
    // "(COALESCE(a.PayAmt, 0) + COALESCE(a.IntAmt, 0) - COALESCE(a.DiscAmt, 0))". The outer
    // parentheses let a caller put SUM directly in front. Without COALESCE a single null column
    // would make the whole result null.
    QString e;
    for (const char* c : plus) e += (e.isEmpty() ? QString() : S(" + ")) + S("COALESCE(") + alias + S(c) + S(", 0)");
    for (const char* c : minus) e += S(" - COALESCE(") + alias + S(c) + S(", 0)");
    return S("(") + e + S(")");
}

// --- Statement of account

// The amount columns of a statement line in the staging table (c<n>, n the value).
namespace StatementCol {
// Each value is both the column number in the table and an index into Amounts, so a value above 14
// also needs a larger array there.
enum : int {
    Debit = 1,            // c1: what the line charges the loan
    Credit = 2,           // c2: what it pays off (cash handed over, or a discount)
    InterestCharged = 7,  // c7: interest charged (the loan's total, as it falls due, in advance)
    Drawdown = 8,         // c8: a drawdown's amount
    InterestPaid = 9,     // c9: the payment's IntPay
    CapitalPaid = 10,     // c10: the payment's CapPay
    ChargesRaised = 11,   // c11: late interest and charges raised
    ChargesPaid = 12,     // c12: the payment's IntAmt (late interest and charges paid)
    ExtraPaid = 13,       // c13: the payment's PayExtra
    DiscountStored = 14,  // c14: the payment's DiscAmt as stored
};
// The columns that writeStatementLine saves. An amount added to the enum but not listed here would
// be computed and then not written.
constexpr int amountColumns[] = {Debit,        Credit,        InterestCharged, Drawdown,    InterestPaid,
                                 CapitalPaid, ChargesRaised, ChargesPaid,     ExtraPaid,   DiscountStored};
}

// The amounts of one statement line, indexed by StatementCol.
using Amounts = std::array<Money, 15>;

// One staging row: recordid, s1 (description), s2 (payment detail), s10 (loan), d1 (date),
// the amounts, and s11 written as null for the overdue-interest lines.
struct StatementLine {
    QString recordid, description, detail, loan;
    Amounts c{};
    std::optional<QDate> d1;
    bool s11Null = false;
};

// What a loan owes beside its balance, in date order, so that every credit has its debit.
struct Flow { QDate date; int order = 0; int seq = 0; Money raise, pay; int payment = -1, row = -1; };
// order is 0 for what is raised and 1 for what is paid, so on one day the debt comes before its
// payment. payment and row are positions in Statement::paid and Statement::dues, with -1 for none.
// A missing date becomes a null QDate, which sorts before every valid date.
void addFlow(QVector<Flow>& to, const std::optional<QDate>& d, int order, Money raise, Money pay, int payment, int row)
{
    Flow f;
    f.date = d.value_or(QDate());
    f.order = order;
    f.seq = int(to.size());
    f.raise = raise;
    f.pay = pay;
    f.payment = payment;
    f.row = row;
    to << f;
}
// std::sort does not keep equal elements in order, so seq, the position at insertion, breaks the
// remaining ties and makes the result repeatable.
bool flowByDate(const Flow& a, const Flow& b) { return std::tie(a.date, a.order, a.seq) < std::tie(b.date, b.order, b.seq); }

// A payment: the cash handed over (what the payment applies less its discount) and the
// discount, which together are what it applies to the loan. A null part counts as 0.
struct Paid {
    QString payId, loan, detail;
    std::optional<QDate> d;
    // cash plus disc is what the payment applies. chargeDebit and interestDebit are debits that
    // the payment causes itself, and they are complete only after settleFlows has run.
    Money cash, disc, discStored, intPay, capPay, intAmt, extra, chargeDebit, interestDebit;
};
// A schedule row's interest.
struct Due { QString loan, schId; std::optional<QDate> d; Money amt, debit; };

// The statement being built: the period, the loans' condition, the brought-forward amounts
// per loan and the lines of the period.
struct Statement {
    // toEnd is the day after Date To. Queries test "< toEnd", so rows with a time of day on the
    // last date are still included.
    QDate from, to, toEnd;
    // True charges every loan its interest by schedule row; false does so only for the loans in
    // flexi and gives the others a single total.
    bool instalments = false;
    Cond loans;             // on the table aliased l
    Recordset loanRows;     // LoanID, TotLoanInt, TrxDate, DragLoan
    QSet<QString> flexi;    // loans whose balance holds their principal only
    // Holds one entry for each loan read by readStatementLoans, zero at first. Each entry becomes
    // a brought-forward line even when nothing is added to it.
    QMap<QString, Amounts> bf;
    QVector<StatementLine> lines;
    // Both maps are keyed by loan and also hold flows from before the period, since the running
    // balances of settleFlows need the whole history up to Date To.
    QMap<QString, QVector<Flow>> chargeFlows, interestFlows;
    QVector<Paid> paid;
    QVector<Due> dues;

    // A row without a date counts as earlier than the period, so its amounts are brought forward
    // instead of getting a line.
    bool earlier(const std::optional<QDate>& d) const { return !d || *d < from; }
    // The pointer leads into lines and may dangle once another line is appended, so a caller must
    // finish with it before calling this again.
    StatementLine* line(const QString& id, const QString& description, const QString& loan, const std::optional<QDate>& d)
    {
        StatementLine l;
        l.recordid = id;
        l.description = description;
        l.detail = QString::fromLatin1("", 0);
        l.loan = loan;
        l.d1 = d;
        lines << l;
        return &lines.last();
    }
    // Amounts of a loan that has no entry in bf are ignored; no entry is created here.
    void addBf(const QString& loan, std::initializer_list<std::pair<int, Money>> adds)
    {
        auto it = bf.find(loan);
        if (it == bf.end()) return;
        for (const auto& [col, m] : adds) (*it)[col] = (*it)[col] + m;
    }
    // A debit line of the period, or its amounts brought forward.
    void debit(const QString& id, const QString& description, const QString& loan, const std::optional<QDate>& d, Money amt,
               int also)
    {
        // The amount goes to the Debit column and to the column given by also, in both branches. A
        // drawdown of 1000 puts 1000 in c1 and in c8, either on its own line or added to the
        // brought-forward line.
        if (earlier(d)) {
            addBf(loan, {{StatementCol::Debit, amt}, {also, amt}});
            return;
        }
        StatementLine* l = line(id, description, loan, d);
        l->c[StatementCol::Debit] = amt;
        l->c[also] = amt;
    }
};

// The period and the loan conditions of the window; a From ID alone is the To ID too.
Statement statementOf(const PreparationArgs& a, bool instalments)
{
    needDates(a);
    Statement s;
    s.from = a.dateFrom;
    s.to = a.dateTo;
    s.toEnd = a.dateTo.addDays(1);
    s.instalments = instalments;
    ReportWindowState* w = a.state;
    // Without a window the default model and empty ids leave the date as the only restriction.
    const FilterModel model = w ? w->model : FilterModel();
    QString idFrom = w ? w->idFrom.trimmed() : QString(), idTo = w ? w->idTo.trimmed() : QString();
    if (!idFrom.isEmpty() && idTo.isEmpty()) {
        idTo = idFrom;
        // Written back so that the window state holds the range that was really used.
        if (w) w->idTo = idTo;
    }
    s.loans = listCondition(model, 0, 0, S("l."));
    // Both ends are included and compared as text by the database. A To ID without a From ID sets
    // no range at all.
    if (!idFrom.isEmpty()) s.loans.add(S("l.LoanID >= ? AND l.LoanID <= ?"), {idFrom, idTo});
    s.loans.add(S("l.TrxDate < ?"), {s.toEnd});
    return s;
}

// The loans, each with its brought-forward line. A loan whose balance holds its principal
// only (a Flexi Loan) is charged its interest as it falls due; any other loan's balance holds
// all of it.
void readStatementLoans(Statement& s)
{
    s.loanRows = OpenQuery(S("SELECT l.LoanID, l.TotLoanInt, l.TrxDate, l.DragLoan FROM LoanMast l WHERE ") + s.loans.where(),
                           s.loans.binds);
    for (int r = 0; r < s.loanRows.rowCount(); ++r) {
        // This has to run before the other readers: addBf drops amounts for loans without an entry
        // here, and the flexi test decides how payments and schedule rows are handled.
        s.bf.insert(s.loanRows.text(r, 0), Amounts{});
        const QString scheme = s.loanRows.text(r, 3).trimmed();
        // A DragLoan that is blank or "0" marks an ordinary loan; any other value puts the loan in
        // flexi.
        if (!scheme.isEmpty() && scheme != QLatin1String("0")) s.flexi.insert(s.loanRows.text(r, 0));
    }
}

// Drawdowns: the conditions test the drawdown's own columns.
void readDrawdowns(Statement& s)
{
    // The alias l stands for DrawDownMast here and not for LoanMast, so the shared condition can
    // be reused unchanged. The join to m only requires that the loan exists.
    const Recordset dd = OpenQuery(S("SELECT l.LoanID, l.TrxDate, l.DrawDownAmt FROM DrawDownMast l INNER JOIN LoanMast m ON m.LoanID = l.LoanID WHERE ")
                                       + s.loans.where(), s.loans.binds);
    for (int r = 0; r < dd.rowCount(); ++r) {
        const QString loan = dd.text(r, 0);
        s.debit(loan, S("Loan Drawdown"), loan, dd.date(r, S("TrxDate")), rounded(dd.value(r, 2)), StatementCol::Drawdown);
    }
}

// Payments, with what each pays against the charges and, for a Flexi Loan, the interest.
void readPayments(Statement& s)
{
    Cond pc = s.loans;
    pc.add(S("p.PayDate < ?"), {s.toEnd});
    // The order by PayID fixes the positions in paid and the seq of the flows. It thereby decides
    // which of several payments on one day is the first to use up the charges owed.
    const Recordset pm = OpenQuery(S("SELECT p.PayID, p.PayDate, p.LoanID, p.PayAmt, p.IntAmt, p.ChargeAmt, p.CollectorAmt, p.Bank, p.ChqNo, "
                                     "p.IntPay, p.CapPay, p.PayExtra, p.CollectInfoID, p.DiscAmt FROM PaymentMast p INNER JOIN LoanMast l "
                                     "ON l.LoanID = p.LoanID WHERE ") + pc.where() + S(" ORDER BY p.PayID"), pc.binds);
    for (int r = 0; r < pm.rowCount(); ++r) {
        Paid p;
        p.payId = pm.text(r, S("PayID"));
        p.loan = pm.text(r, S("LoanID"));
        p.d = pm.date(r, S("PayDate"));
        const Money raisedWith = (plain(pm.value(r, S("ChargeAmt"))) + plain(pm.value(r, S("CollectorAmt")))).roundHalfAway(2);
        // The parts are added unrounded and the sum is rounded once. PayAmt 100, IntAmt 5,
        // ChargeAmt 2, CollectorAmt 1 and DiscAmt 8 give applied 108, disc 8 and cash 100.
        const Money applied = (plain(pm.value(r, S("PayAmt"))) + plain(pm.value(r, S("IntAmt"))) + plain(pm.value(r, S("ChargeAmt")))
                               + plain(pm.value(r, S("CollectorAmt")))).roundHalfAway(2);
        p.disc = rounded(pm.value(r, S("DiscAmt")));
        // Kept unrounded, unlike disc, because c14 shows the discount as stored while c2 uses the
        // rounded one.
        p.discStored = plain(pm.value(r, S("DiscAmt")));
        p.cash = applied - p.disc;
        p.intPay = rounded(pm.value(r, S("IntPay")));
        p.capPay = rounded(pm.value(r, S("CapPay")));
        p.intAmt = rounded(pm.value(r, S("IntAmt")));
        p.extra = rounded(pm.value(r, S("PayExtra")));
        // Charges and collector's interest taken with the payment are raised by it.
        p.chargeDebit = raisedWith;
        const QString how = pm.text(r, S("CollectInfoID"));
        p.detail = QString::fromLatin1("", 0);
        // A cheque shows its bank and number; any other code is set in sentence case, so "CASH"
        // becomes "Cash".
        if (how == QLatin1String("CHEQUE")) p.detail = S("Cheque ") + pm.text(r, S("Bank")) + S(" ") + pm.text(r, S("ChqNo"));
        else if (!how.isEmpty()) p.detail = how.left(1) + how.mid(1).toLower();
        // The size before the append is the position this payment will have, so the flows must be
        // added before paid grows. Only IntAmt is paid against earlier charges, since ChargeAmt
        // and CollectorAmt are both raised and paid by the payment itself.
        addFlow(s.chargeFlows[p.loan], p.d, 1, Money(), p.intAmt, int(s.paid.size()), -1);
        if (s.flexi.contains(p.loan)) addFlow(s.interestFlows[p.loan], p.d, 1, Money(), p.intPay, int(s.paid.size()), -1);
        s.paid << p;
    }
}

// The schedule's interest, for the loans charged it as it falls due and for the statement
// with one line per instalment.
void readScheduleInterest(Statement& s)
{
    Cond sc = s.loans;
    sc.add(S("s.DueDate < ?"), {s.toEnd});
    const Recordset sch = OpenQuery(S("SELECT s.LoanID, s.SchID, s.DueDate, s.InterestAmt FROM SchMast s INNER JOIN LoanMast l "
                                      "ON l.LoanID = s.LoanID WHERE ") + sc.where() + S(" ORDER BY s.LoanID, s.DueDate, s.SchID"),
                                    sc.binds);
    for (int r = 0; r < sch.rowCount(); ++r) {
        const QString loan = sch.text(r, 0);
        // The other loans get their whole interest from addTotalLoanInterest, so taking their
        // schedule rows as well would charge it twice.
        if (!s.instalments && !s.flexi.contains(loan)) continue;
        Due u{loan, sch.text(r, 1), sch.date(r, S("DueDate")), rounded(sch.value(r, 3)), Money()};
        if (u.amt.isZero()) continue;
        // The full amount stands for a loan without interest flows; for a loan in flexi
        // settleFlows replaces it with what is still to be charged.
        u.debit = u.amt;
        // As with payments, the size before the append is the position of this row in dues.
        if (s.flexi.contains(loan)) addFlow(s.interestFlows[loan], u.d, 0, u.amt, Money(), -1, int(s.dues.size()));
        s.dues << u;
    }
}

// Without a line per instalment: any other loan's total interest on the loan's date.
void addTotalLoanInterest(Statement& s)
{
    // With a line per instalment the schedule rows already carry the interest of every loan.
    if (s.instalments) return;
    const Recordset& ln = s.loanRows;
    for (int r = 0; r < ln.rowCount(); ++r) {
        const QString loan = ln.text(r, 0);
        if (s.flexi.contains(loan)) continue;
        const Money amt = rounded(ln.value(r, 1));
        if (amt.isZero()) continue;
        // The suffix keeps this recordid apart from that of the drawdown line, which is the bare
        // loan id.
        s.debit(loan + S("-i"), S("Total Loan Interest"), loan, ln.date(r, S("TrxDate")), amt, StatementCol::InterestCharged);
    }
}

// A charge's line: its description, and a debit or a credit by its kind.
void describeCharge(StatementLine& l, const QString& kind, const QString& desc, Money amt, Money abs, const std::optional<QDate>& due)
{
    // Fills only the description and one of Debit and Credit; the caller has already set
    // ChargesRaised. abs is the amount without its sign, so a credit note stored as -50 gives a
    // credit of 50. A batch interest charge without a due date gets no month in its text.
    if (kind == QLatin1String("Batch Loan Interest")) {
        l.description = S("Loan Interest for ") + (due ? monthYear(*due) : QString());
        l.c[StatementCol::Debit] = amt;
    } else if (kind == QLatin1String("Invoice")) {
        l.description = S("Invoice - ") + desc;
        l.c[StatementCol::Debit] = amt;
    } else if (kind == QLatin1String("Credit Note")) {
        l.description = S("CN - ") + desc;
        l.c[StatementCol::Credit] = abs;
    } else if (kind == QLatin1String("Batch Term End Interest")) {
        l.description = S("TE - ") + desc;
        l.c[StatementCol::Debit] = abs;
    } else {
        // A kind this program does not write: its description, a debit or a credit by its sign.
        l.description = desc;
        if (amt < Money()) l.c[StatementCol::Credit] = abs;
        else l.c[StatementCol::Debit] = amt;
    }
}

// Charges other than the daily batch's overdue interest and payment rows.
void readCharges(Statement& s)
{
    Cond cc = s.loans;
    // In SQL a comparison with NULL is not true, so without the first test charges that have no
    // PType would drop out. The rows of type Batch are left to readOverdueInterest, which groups
    // them by month.
    cc.add(S("(c.PType IS NULL OR (c.PType <> ? AND c.PType <> ?))"), {S("Batch"), S("Payment")});
    cc.add(S("c.TrxDate < ?"), {s.toEnd});
    const Recordset ch = OpenQuery(S("SELECT c.ChargeID, c.LoanID, c.TrxDate, c.DueDate, c.ChargeAmt, c.PType, c.ChargeDesc FROM ChargeMast c "
                                     "INNER JOIN LoanMast l ON l.LoanID = c.LoanID WHERE ") + cc.where(), cc.binds);
    for (int r = 0; r < ch.rowCount(); ++r) {
        const Money amt = rounded(ch.value(r, S("ChargeAmt")));
        if (amt.isZero()) continue;
        const QString loan = ch.text(r, S("LoanID")), kind = ch.text(r, S("PType"));
        const auto d = ch.date(r, S("TrxDate"));
        const Money abs = amt < Money() ? Money() - amt : amt;
        // Term-end interest is a debit whatever its sign, here as in the period.
        const Money debit = kind == QLatin1String("Batch Term End Interest") ? abs : amt;
        // Added before the period is tested, so charges from before Date From count towards what
        // later payments settle. A credit note enters as a negative raise and lowers what is owed.
        addFlow(s.chargeFlows[loan], d, 0, debit, Money(), -1, -1);
        if (s.earlier(d)) {
            // A credit note of 50 from before the period is brought forward as a debit of -50,
            // while inside the period it is a credit of 50; the balance is the same either way.
            s.addBf(loan, {{StatementCol::Debit, debit}, {StatementCol::ChargesRaised, amt}});
            continue;
        }
        StatementLine* l = s.line(ch.text(r, S("ChargeID")), QString(), loan, d);
        l->c[StatementCol::ChargesRaised] = amt;
        describeCharge(*l, kind, ch.text(r, S("ChargeDesc")), amt, abs, ch.date(r, S("DueDate")));
    }
}

// The daily batch's overdue interest: one line per loan and month in the period; the months
// before it are brought forward.
void readOverdueInterest(Statement& s)
{
    Cond oc = s.loans;
    oc.add(S("c.ChargeAmt > 0 AND c.PType = ? AND c.TrxDate < ?"), {S("Batch"), s.toEnd});
    const Recordset od = OpenQuery(S("SELECT c.LoanID, c.TrxDate, c.BatchDate, c.ChargeAmt FROM ChargeMast c INNER JOIN LoanMast l "
                                     "ON l.LoanID = c.LoanID WHERE ") + oc.where(), oc.binds);
    // One group of batch rows. first and last are the earliest and latest BatchDate in it and stay
    // empty when no row has one.
    struct Month { QString loan; int month = 0, year = 0; std::optional<QDate> first, last; Money sum; };
    QMap<QString, Month> months;
    QMap<QString, Money> overdueBefore;
    for (int r = 0; r < od.rowCount(); ++r) {
        const auto d = od.date(r, S("TrxDate"));
        // Guards the uses of the date below, which read it without a further test.
        if (!d) continue;
        const QString loan = od.text(r, 0);
        addFlow(s.chargeFlows[loan], d, 0, rounded(od.value(r, 3)), Money(), -1, -1);
        if (s.earlier(d)) {
            overdueBefore[loan] = overdueBefore[loan] + plain(od.value(r, 3));
            continue;
        }
        // Month, year and loan without separators: March 2024 of loan L001 gives "32024L001". The
        // key is also the recordid of the line.
        const QString key = QString::number(d->month()) + QString::number(d->year()) + loan;
        Month& m = months[key];
        m.loan = loan;
        m.month = d->month();
        m.year = d->year();
        m.sum = m.sum + plain(od.value(r, 3));
        if (const auto b = od.date(r, S("BatchDate"))) {
            if (!m.first || *b < *m.first) m.first = b;
            if (!m.last || *b > *m.last) m.last = b;
        }
    }
    for (auto it = months.cbegin(); it != months.cend(); ++it) {
        // Rounding the sum and not each row keeps small daily amounts: three rows of 0.004 give
        // 0.012 and so 0.01, where rounding them one by one would give 0.
        const Money sum = it->sum.roundHalfAway(2);
        if (sum.isZero()) continue;
        // A single batch day is shown as one date, several as a range. Two empty dates are equal
        // too and leave the date out of the text.
        const QString text = it->first == it->last ? S("Overdue Interest for ") + dmy(it->first)
                                                    : S("Overdue Interest ") + dmy(it->first) + S(" - ") + dmy(it->last);
        // The line is dated on the last batch day of the group, not on the transaction date by
        // which it was grouped.
        StatementLine* l = s.line(it.key(), text, it->loan, it->last);
        l->c[StatementCol::Debit] = sum;
        l->c[StatementCol::ChargesRaised] = sum;
        l->s11Null = true;
    }
    // The earlier rows were summed unrounded per loan, so here too the rounding is done once.
    for (auto it = overdueBefore.cbegin(); it != overdueBefore.cend(); ++it) {
        const Money sum = it->roundHalfAway(2);
        if (!sum.isZero()) s.addBf(it.key(), {{StatementCol::Debit, sum}, {StatementCol::ChargesRaised, sum}});
    }
}

// Late interest and charges paid beyond what was raised before are raised by the payment.
// Interest is charged when it falls due, or when it is paid if that is earlier.
void settleFlows(Statement& s)
{
    for (QVector<Flow>& fs : s.chargeFlows) {
        // owed below is a running balance, so the flows have to be in date order before any of
        // them is counted.
        std::sort(fs.begin(), fs.end(), flowByDate);
        Money owed;
        for (const Flow& f : fs) {
            owed = owed + f.raise;
            if (f.payment < 0) continue;
            // With 10 owed, a payment of 15 has an excess of 5, which becomes a debit raised by
            // the payment. A negative owed, left by credit notes, counts as 0, so the excess
            // cannot be more than the payment.
            const Money excess = Money::max(f.pay - Money::max(owed, Money()), Money());
            s.paid[f.payment].chargeDebit = s.paid[f.payment].chargeDebit + excess;
            // Adding the excess back stops owed from falling below zero through payment alone: 10
            // - 15 + 5 = 0. If owed was -20 before a payment of 15, it stays at -20 and is set
            // against later charges.
            owed = owed - f.pay + excess;
        }
    }
    for (QVector<Flow>& fs : s.interestFlows) {
        std::sort(fs.begin(), fs.end(), flowByDate);
        Money due, paidSoFar, charged;
        for (const Flow& f : fs) {
            due = due + f.raise;
            paidSoFar = paidSoFar + f.pay;
            // The total charged so far follows the larger of interest due and interest paid, and
            // each flow takes the step up. If 30 is paid on 1 March and 100 falls due on 31 March,
            // the payment is charged 30 and the due row 70, which makes 100 in all.
            const Money now = Money::max(due, paidSoFar), step = now - charged;
            charged = now;
            // An interest flow belongs either to a schedule row or to a payment, so one of the two
            // positions is always set.
            if (f.row >= 0) s.dues[f.row].debit = step;
            else s.paid[f.payment].interestDebit = step;
        }
    }
}

// A payment's lines: the payment, its discount, and what it raised.
void addPaymentLines(Statement& s)
{
    using namespace StatementCol;
    // Needs the finished chargeDebit and interestDebit, so settleFlows has to run first.
    for (const Paid& p : s.paid) {
        if (s.earlier(p.d)) {
            // Before the period everything is summed into one line, so cash and discount share the
            // Credit column here, while within the period the discount gets a line of its own.
            s.addBf(p.loan, {{Debit, p.chargeDebit + p.interestDebit}, {Credit, p.cash + p.disc}, {InterestCharged, p.interestDebit},
                             {InterestPaid, p.intPay}, {CapitalPaid, p.capPay}, {ChargesRaised, p.chargeDebit},
                             {ChargesPaid, p.intAmt}, {ExtraPaid, p.extra}, {DiscountStored, p.discStored}});
            continue;
        }
        StatementLine* l = s.line(p.payId, S("Payment"), p.loan, p.d);
        l->detail = p.detail;
        l->c[Credit] = p.cash;
        l->c[InterestPaid] = p.intPay;
        l->c[CapitalPaid] = p.capPay;
        l->c[ChargesPaid] = p.intAmt;
        l->c[ExtraPaid] = p.extra;
        // The suffixes "*", "+c" and "+i" keep the recordids of these extra lines apart from that
        // of the payment.
        if (p.disc > Money()) {
            StatementLine* dl = s.line(p.payId + S("*"), S("Payment Discount"), p.loan, p.d);
            dl->c[Credit] = p.disc;
            dl->c[DiscountStored] = p.discStored;
        }
        // Balances the part of the credit for which no earlier charge exists; without this debit
        // the payment would lower the loan's balance by too much.
        if (p.chargeDebit > Money()) {
            StatementLine* cl = s.line(p.payId + S("+c"), S("Late Interest and Charges"), p.loan, p.d);
            cl->c[Debit] = p.chargeDebit;
            cl->c[ChargesRaised] = p.chargeDebit;
        }
        // Only a loan in flexi can have this amount, because only such loans get interest flows.
        if (p.interestDebit > Money()) {
            StatementLine* il = s.line(p.payId + S("+i"), S("Interest in Advance"), p.loan, p.d);
            il->c[Debit] = p.interestDebit;
            il->c[InterestCharged] = p.interestDebit;
        }
    }
}

// A schedule row whose interest was fully paid in advance has a debit of zero after settleFlows
// and gets no line, since the payments already carry that interest.
void addDueLines(Statement& s)
{
    for (const Due& u : s.dues) {
        if (u.debit.isZero()) continue;
        // An earlier row may have no date to read and its text is not used, so the month is formed
        // only for rows that get a line.
        const QString text = s.earlier(u.d) ? QString() : S("Interest for ") + monthYear(*u.d);
        s.debit(u.loan + S("-") + u.schId, text, u.loan, u.d, u.debit, StatementCol::InterestCharged);
    }
}

void writeStatementLine(const Staging& st, const StatementLine& l, const QDate& to)
{
    QVector<QPair<QString, QVariant>> cols{{S("recordid"), text(l.recordid)}, {S("s1"), text(l.description)},
                                           {S("s2"), text(l.detail)}};
    // All ten amount columns are written on every line, zeros included.
    for (int c : StatementCol::amountColumns) cols.append({S("c") + QString::number(c), amount(l.c[c])});
    cols.append({S("d1"), l.d1 ? QVariant(*l.d1) : QVariant(QMetaType::fromType<QDate>())});
    cols.append({S("d2"), to});
    cols.append({S("s10"), text(l.loan)});
    // The other lines do not name s11 in the INSERT, so it takes the default of the column there.
    if (l.s11Null) cols.append({S("s11"), nullText()});
    st.insert(cols);
}

// The brought-forward line of each loan, then the lines of the period.
void writeStatement(const Staging& st, const Statement& s)
{
    for (auto it = s.bf.cbegin(); it != s.bf.cend(); ++it) {
        StatementLine l;
        // The prefix keeps the recordid apart from the drawdown line of the same loan.
        l.recordid = S("#-") + it.key();
        l.description = S("Balance BF");
        l.detail = QString::fromLatin1("", 0);
        l.loan = it.key();
        l.c = *it;
        // The day before the period, so that by date this line comes ahead of the period's own
        // lines.
        l.d1 = s.from.addDays(-1);
        writeStatementLine(st, l, s.to);
    }
    for (const StatementLine& l : s.lines) writeStatementLine(st, l, s.to);
}

// The order of the steps matters: the loans come first because the readers look them up,
// settleFlows needs all flows collected, the payment and due lines need its results, and writing
// comes last because brought-forward amounts change until then. A throw in any step leaves the old
// rows in place.
bool statement(const PreparationArgs& a, bool instalments)
{
    return runPreparation(a, S("statement of account"), false, [&](const Staging& st) {
        Statement s = statementOf(a, instalments);
        readStatementLoans(s);
        readDrawdowns(s);
        readPayments(s);
        readScheduleInterest(s);
        addTotalLoanInterest(s);
        readCharges(s);
        readOverdueInterest(s);
        settleFlows(s);
        addPaymentLines(s);
        addDueLines(s);
        writeStatement(st, s);
    });
}

} // namespace

// Both statements copy rows inside the database, so no amount passes through Money and none is
// rounded here. Loans fill c1 and c2, payments fill c3 to c5, and recordid is the loan id or the
// payment id.
bool PrepareDailyCollection(const PreparationArgs& a)
{
    return runPreparation(a, S("daily collection"), false, [&](const Staging& st) {
        needDates(a);
        const DbKind k = Db::kind();
        // A bare mark in a select list has no column to take its type from, so the two key values
        // are cast to text of 50 and 100 characters.
        const QString key = Dialect::castText(k, S("?"), 50) + S(", ") + Dialect::castText(k, S("?"), 100);
        // With UserSpecial set, c1 and c2 both take LoanAmt2 in place of the loan amount and the
        // payout.
        const QString amounts = UserSpecial ? S("LoanAmt2, LoanAmt2") : S("LoanAmt, PayOutAmt");
        // Shared by both statements, so each must keep the same four marks in this order:
        // workstation, report, first date, day after the last date.
        const QVariantList binds{WorkstationKey, st.file, a.dateFrom, a.dateTo.addDays(1)};
        Exec(S("INSERT INTO MasterReport (pcname, reportname, recordid, s1, c1, c2, d1, s10) SELECT ") + key + S(", LoanID, LoanID, ")
                 + amounts + S(", TrxDate, CompCode FROM LoanMast WHERE TrxDate >= ? AND TrxDate < ?"),
             binds);
        // c3 is everything taken with the payment less top-up and discount, c4 the new loan
        // balance and c5 PayAmt alone.
        Exec(S("INSERT INTO MasterReport (pcname, reportname, recordid, s1, c3, c4, c5, d1, s10) SELECT ") + key + S(", PayID, LoanID, ")
                 + sumOf(QString(), {"PayAmt", "IntAmt", "ChargeAmt", "CollectorAmt"}, {"TopUpAmt", "DiscAmt"})
                 + S(", NewLoanBal, PayAmt, PayDate, CompCode FROM PaymentMast WHERE PayDate >= ? AND PayDate < ?"),
             binds);
    });
}

bool PrepareStatementOfAccount(const PreparationArgs& a) { return statement(a, false); }
bool PrepareStatementInstalmentInterest(const PreparationArgs& a) { return statement(a, true); }

// The per-loan figures of the summary profit-and-loss and balance sheet: c1 the loan amount
// (loans receivable less c7), c2/c3 interest falling due in the period / year to date
// (interest income), c4/c5 late charges of the period / year to date, c6 the scheduled
// capital and c7 the capital repaid up to Date To.
bool PrepareSummaryFigures(const PreparationArgs& a)
{
    const FilterModel model = a.state ? a.state->model : FilterModel();
    const QStringList companies = chosen(model, 0);
    // With the list caption "Area" and the values A and B this gives " (Area - A, B) "; without a
    // selection the title is left empty.
    const QString caption = companies.isEmpty() ? QString()
                                                : S(" (") + model.ListCaptions.value(0) + S(" - ") + companies.join(S(", ")) + S(") ");
    // Set before the preparation starts and outside its transaction, so these values stay on the
    // engine even when the preparation fails. The year end is that of the calendar year: a Date To
    // of 15 March 2024 gives "YearEnd;31-12-2024;True".
    if (a.engine) {
        a.engine->setParameterField(1, S("Todate;") + a.dateTo.toString(S("dd-MM-yyyy")) + S(";True"));
        a.engine->setParameterField(2, S("YearEnd;31-12-") + QString::number(a.dateTo.year()) + S(";True"));
        a.engine->setWindowTitle(caption);
    }
    return runPreparation(a, S("Summary P&L"), false, [&](const Staging& st) {
        needDates(a);
        const QDate toEnd = a.dateTo.addDays(1), yearStart(a.dateTo.year(), 1, 1);
        const Cond comp = listCondition(model, 0, 0, S("l."));
        Cond lc = comp;
        lc.add(S("l.TrxDate < ?"), {toEnd});
        const Recordset loans = OpenQuery(S("SELECT l.LoanID, l.LoanAmt, c.AreaCode FROM LoanMast l INNER JOIN CustMast c ON c.CustID = l.CustID WHERE ")
                                              + lc.where(), lc.binds);
        // Every loan dated up to Date To gets a row of zeros first, because the figures below are
        // written by UPDATE and a loan without a row would receive none.
        for (int r = 0; r < loans.rowCount(); ++r)
            st.insert({{S("recordid"), text(loans.text(r, 0))}, {S("s2"), text(loans.text(r, 2))}, {S("c1"), amount(rounded(loans.value(r, 1)))},
                       {S("c2"), amount({})}, {S("c3"), amount({})}, {S("c4"), amount({})}, {S("c5"), amount({})},
                       {S("c6"), amount({})}, {S("c7"), amount({})}});
        // An invalid start means no lower date limit. from must give the alias l to the table
        // whose company is to be tested, and extra is fixed SQL text without marks.
        struct Figure { const char* col; const char* sum; const char* from; QString date; QDate start; const char* extra; };
        // c6 is limited by the date of the loan and not by due dates, so it counts all the
        // scheduled capital of each loan, including instalments after Date To.
        const Figure figures[] = {
            {"c6", "s.CapitalAmt", "SchMast s INNER JOIN LoanMast l ON l.LoanID = s.LoanID", S("l.TrxDate"), QDate(), nullptr},
            {"c2", "s.InterestAmt", "SchMast s INNER JOIN LoanMast l ON l.LoanID = s.LoanID", S("s.DueDate"), a.dateFrom, nullptr},
            {"c3", "s.InterestAmt", "SchMast s INNER JOIN LoanMast l ON l.LoanID = s.LoanID", S("s.DueDate"), yearStart, nullptr},
            // The charge's own company: l is the charge here.
            {"c4", "l.ChargeAmt", "ChargeMast l", S("l.TrxDate"), a.dateFrom, "l.PType = 'Batch'"},
            {"c5", "l.ChargeAmt", "ChargeMast l", S("l.TrxDate"), yearStart, "l.PType = 'Batch'"},
            {"c7", "p.CapPay", "PaymentMast p INNER JOIN LoanMast l ON l.LoanID = p.LoanID", S("p.PayDate"), QDate(), nullptr},
        };
        // One grouped query per figure. For c2 with March 2024 as the period it sums InterestAmt
        // by loan where DueDate is from 1 March and before 1 April.
        for (const Figure& f : figures) {
            Cond c = comp;
            if (f.start.isValid()) c.add(f.date + S(" >= ?"), {f.start});
            c.add(f.date + S(" < ?"), {toEnd});
            if (f.extra) c.add(S(f.extra));
            const Recordset sums = OpenQuery(S("SELECT l.LoanID, SUM(COALESCE(") + S(f.sum) + S(", 0)) FROM ") + S(f.from) + S(" WHERE ")
                                                 + c.where() + S(" GROUP BY l.LoanID"), c.binds);
            for (int r = 0; r < sums.rowCount(); ++r) st.set(sums.text(r, 0), {S(f.col)}, {plain(sums.value(r, 1))});
        }
    });
}

// Writes one row per drawdown, payment and expense of the period and an opening row per company.
// Drawdowns use c2 and c7, payments c3 and c5, expenses c4; the remaining amounts are written as
// zero so that no column from c1 to c8 is null.
bool PrepareAccountReport(const PreparationArgs& a)
{
    const FilterModel model = a.state ? a.state->model : FilterModel();
    return runPreparation(a, S("account report"), true, [&](const Staging& st) {
        needDates(a);
        const QDate from = a.dateFrom, toEnd = a.dateTo.addDays(1);
        // Kept apart because the list of companies for the opening rows is limited by the company
        // choice alone, while the amounts are limited by the bank as well.
        const Cond comp = listCondition(model, 0, 0, S("a.")), bank = listCondition(model, 1, 1, S("a."));
        // The date marks come first and the list values after them, which is also the order of the
        // binds. Every query that uses this or opening must give its main table the alias a.
        auto period = [&](const QString& col) {
            Cond c;
            c.add(col + S(" >= ? AND ") + col + S(" < ?"), {from, toEnd});
            c.add(comp);
            c.add(bank);
            return c;
        };
        auto opening = [&](const QString& col) {
            Cond c;
            c.add(col + S(" < ?"), {from});
            c.add(comp);
            c.add(bank);
            return c;
        };
        auto bracket = [](const QString& bank, const QString& chq) { return S(" (") + bank + S(" ") + chq + S(")"); };
        const QString received = sumOf(S("a."), {"PayAmt", "IntAmt", "CollectorAmt", "ChargeAmt"}, {"DiscAmt"});
        // Negated so that a top-up reduces the total, in the same way as the drawdowns in c2.
        const QString topUp = S("(0 - COALESCE(a.TopUpAmt, 0))");
        // Debit less credit; PrepareCompanyUserTotals takes the same columns the other way round.
        const QString net = sumOf(S("a."), {"DebitAmt"}, {"CreditAmt"});

        Cond c = period(S("a.TrxDate"));
        const Recordset dd = OpenQuery(S("SELECT a.TrxDate, a.LoanID, a.UserID, a.CompCode, a.DrawDownAmt, c.CustName, l.OldLoanCode, "
                                         "l.LoanType, l.Memo1, a.Bank, a.ChqNo FROM DrawDownMast a INNER JOIN LoanMast l ON l.LoanID = a.LoanID "
                                         "INNER JOIN CustMast c ON c.CustID = l.CustID WHERE ") + c.where(), c.binds);
        for (int r = 0; r < dd.rowCount(); ++r) {
            QString desc = dd.text(r, S("CustName"));
            // Here the bank decides whether the bracket is shown; for payments and expenses below
            // it is the cheque number.
            if (!dd.text(r, S("Bank")).isEmpty()) desc += bracket(dd.text(r, S("Bank")), dd.text(r, S("ChqNo")));
            const QString memo = dd.text(r, S("Memo1"));
            // Line breaks in the memo become spaces to keep the description on one line, and the
            // whole text is then cut to 255 characters.
            if (!memo.isEmpty()) desc += S(" - ") + QString(memo).replace(S("\r\n"), S(" "));
            const Money amt = rounded(dd.value(r, S("DrawDownAmt")));
            // A drawdown of 500 is stored as -500 in c2, as money going out, and as 500 in c7.
            st.insert({{S("recordid"), text(dd.text(r, S("LoanID")))}, {S("s2"), text(dd.text(r, S("UserID")))},
                       {S("s3"), text(dd.text(r, S("CompCode")))}, {S("s4"), text(cut(desc, 255))},
                       {S("s5"), text(dd.text(r, S("LoanType")))}, {S("s6"), text(dd.text(r, S("OldLoanCode")))},
                       {S("c1"), amount({})}, {S("c2"), amount(Money() - amt)}, {S("c3"), amount({})}, {S("c4"), amount({})},
                       {S("c5"), amount({})}, {S("c6"), amount({})}, {S("c7"), amount(amt)}, {S("c8"), amount({})},
                       {S("d1"), dd.value(r, S("TrxDate"))}});
        }
        c = period(S("a.PayDate"));
        const Recordset pm = OpenQuery(S("SELECT a.PayID, a.PayDate, a.UserID, a.CompCode, ") + received + S(" AS Received, ") + topUp
                                           + S(" AS TopUp, c.CustName, l.OldLoanCode, a.Memo1, a.Bank, a.ChqNo FROM PaymentMast a INNER JOIN "
                                               "CustMast c ON c.CustID = a.CustID INNER JOIN LoanMast l ON l.LoanID = a.LoanID WHERE ")
                                           + c.where(), c.binds);
        for (int r = 0; r < pm.rowCount(); ++r) {
            QString desc = pm.text(r, S("CustName"));
            if (!pm.text(r, S("ChqNo")).isEmpty()) desc += bracket(pm.text(r, S("Bank")), pm.text(r, S("ChqNo")));
            if (!pm.text(r, S("Memo1")).isEmpty()) desc += S(" - ") + pm.text(r, S("Memo1"));
            st.insert({{S("recordid"), text(pm.text(r, S("PayID")))}, {S("s2"), text(pm.text(r, S("UserID")))},
                       {S("s3"), text(pm.text(r, S("CompCode")))}, {S("s4"), text(cut(desc, 255))},
                       {S("s6"), text(pm.text(r, S("OldLoanCode")))}, {S("c1"), amount({})}, {S("c2"), amount({})},
                       {S("c3"), amount(rounded(pm.value(r, S("Received"))))}, {S("c4"), amount({})},
                       {S("c5"), amount(rounded(pm.value(r, S("TopUp"))))}, {S("c6"), amount({})}, {S("c7"), amount({})},
                       {S("c8"), amount({})}, {S("d1"), pm.value(r, S("PayDate"))}});
        }
        c = period(S("a.TrxDate"));
        const Recordset ex = OpenQuery(S("SELECT a.TrxID, a.TrxDate, a.UserID, a.CompCode, ") + net
                                           + S(" AS Net, a.TrxDesc, a.Bank, a.ChqNo FROM PersonalExp a WHERE ") + c.where(), c.binds);
        for (int r = 0; r < ex.rowCount(); ++r) {
            QString desc = ex.text(r, S("TrxDesc"));
            if (!ex.text(r, S("ChqNo")).isEmpty()) desc += bracket(ex.text(r, S("Bank")), ex.text(r, S("ChqNo")));
            st.insert({{S("recordid"), text(ex.text(r, S("TrxID")))}, {S("s2"), text(ex.text(r, S("UserID")))},
                       {S("s3"), text(ex.text(r, S("CompCode")))}, {S("s4"), text(cut(desc, 255))}, {S("c1"), amount({})},
                       {S("c2"), amount({})}, {S("c3"), amount({})}, {S("c4"), amount(rounded(ex.value(r, S("Net"))))},
                       {S("c5"), amount({})}, {S("c6"), amount({})}, {S("c7"), amount({})}, {S("c8"), amount({})},
                       {S("d1"), ex.value(r, S("TrxDate"))}});
        }
        // Opening lines, one per company, with the sums before Date From.
        const Recordset cm = OpenQuery(S("SELECT a.CompCode FROM CompMast a WHERE ") + comp.where(), comp.binds);
        // Each chosen company gets its opening row, even with nothing before Date From. The sums
        // that follow only update these rows, so they have to exist first.
        for (int r = 0; r < cm.rowCount(); ++r) {
            QVector<QPair<QString, QVariant>> cols{{S("recordid"), text(S("#-") + cm.text(r, 0))}, {S("s2"), text(QString())},
                                                   {S("s3"), text(cm.text(r, 0))}, {S("s4"), text(S("OPEN BALANCE"))}};
            for (int k = 1; k <= 8; ++k) cols.append({S("c") + QString::number(k), amount({})});
            cols.append({S("d1"), from.addDays(-1)});
            st.insert(cols);
        }
        c = opening(S("a.TrxDate"));
        Recordset s = OpenQuery(S("SELECT a.CompCode, SUM(COALESCE(a.DrawDownAmt, 0)) FROM DrawDownMast a WHERE ") + c.where()
                                    + S(" GROUP BY a.CompCode"), c.binds);
        // Uses the signs of the period rows, so earlier drawdowns of 500 give -500 in c2. c7 stays
        // at zero in an opening row.
        for (int r = 0; r < s.rowCount(); ++r) st.set(S("#-") + s.text(r, 0), {S("c1"), S("c2")}, {Money(), Money() - rounded(s.value(r, 1))});
        c = opening(S("a.PayDate"));
        s = OpenQuery(S("SELECT a.CompCode, SUM(") + received + S("), SUM(") + topUp + S(") FROM PaymentMast a WHERE ") + c.where()
                          + S(" GROUP BY a.CompCode"), c.binds);
        // topUp is already negative in the SQL, so its sum goes to c5 without a change of sign.
        for (int r = 0; r < s.rowCount(); ++r) st.set(S("#-") + s.text(r, 0), {S("c3"), S("c5")}, {rounded(s.value(r, 1)), rounded(s.value(r, 2))});
        c = opening(S("a.TrxDate"));
        s = OpenQuery(S("SELECT a.CompCode, SUM(") + net + S(") FROM PersonalExp a WHERE ") + c.where() + S(" GROUP BY a.CompCode"), c.binds);
        for (int r = 0; r < s.rowCount(); ++r) st.set(S("#-") + s.text(r, 0), {S("c4")}, {rounded(s.value(r, 1))});
    });
}

// Runs six grouped queries, an opening one and a period one each for loans, payments and expenses,
// and writes a row for every group found. A company without any rows before Date From therefore
// gets no opening row.
bool PrepareCompanyUserTotals(const PreparationArgs& a)
{
    const FilterModel model = a.state ? a.state->model : FilterModel();
    return runPreparation(a, S("totals by company and user"), true, [&](const Staging& st) {
        needDates(a);
        const QDate from = a.dateFrom, toEnd = a.dateTo.addDays(1);
        // Covers all categories of the window. The prefix is empty because each query reads a
        // single table, so every selected field must exist in all three tables.
        const Cond list = listCondition(model, 0, model.ListCategoryLast, QString());
        const QString received = sumOf(QString(), {"PayAmt", "IntAmt", "CollectorAmt", "ChargeAmt"}, {"DiscAmt"});
        const QString net = sumOf(QString(), {"CreditAmt"}, {"DebitAmt"});
        // period false sums everything before Date From by company; true sums the period by
        // company and user.
        struct Query { const char* table; const char* date; bool period; QString sums; const char* kind; };
        // SUM stands directly before the text from sumOf, whose own parentheses complete the call.
        const Query queries[] = {
            {"LoanMast", "TrxDate", false, S("SUM(COALESCE(PayOutAmt, 0))"), "Loan"},
            {"LoanMast", "TrxDate", true, S("SUM(COALESCE(LoanAmt, 0)), SUM(COALESCE(PayOutAmt, 0))"), "Loan"},
            {"PaymentMast", "PayDate", false, S("SUM") + received, "Pay"},
            {"PaymentMast", "PayDate", true, S("SUM") + received, "Pay"},
            {"PersonalExp", "TrxDate", false, S("SUM") + net, "Exp"},
            {"PersonalExp", "TrxDate", true, S("SUM") + net, "Exp"},
        };
        for (const Query& q : queries) {
            Cond c;
            if (q.period) c.add(S(q.date) + S(" >= ? AND ") + S(q.date) + S(" < ?"), {from, toEnd});
            else c.add(S(q.date) + S(" < ?"), {from});
            c.add(list);
            const QString group = q.period ? S("CompCode, UserID") : S("CompCode");
            const Recordset rs = OpenQuery(S("SELECT ") + group + S(", ") + q.sums + S(" FROM ") + S(q.table) + S(" WHERE ") + c.where()
                                               + S(" GROUP BY ") + group, c.binds);
            const QString kind = S(q.kind);
            for (int r = 0; r < rs.rowCount(); ++r) {
                const QString company = rs.text(r, 0);
                // The sums follow the group columns in the result: position 1 after the company
                // alone, position 2 after company and user.
                const int first = q.period ? 2 : 1;
                const Money v = rounded(rs.value(r, first));
                Amounts m{};
                QVector<QPair<QString, QVariant>> cols;
                if (!q.period) {
                    // The leading space sets opening rows apart from period rows: " Loan-A"
                    // against "Loan-A-" followed by the user.
                    cols << qMakePair(S("recordid"), text(S(" ") + kind + S("-") + company)) << qMakePair(S("s3"), text(company));
                    // The opening balance in c5 adds payments and subtracts the rest: a payout of
                    // 800 gives -800, receipts of 300 give 300, and expenses with a net of 50 give
                    // -50.
                    m[5] = kind == QLatin1String("Pay") ? v : Money() - v;
                    for (int k = 1; k <= 5; ++k) cols.append({S("c") + QString::number(k), amount(m[k])});
                } else {
                    const QString user = rs.text(r, 1);
                    cols << qMakePair(S("recordid"), text(kind + S("-") + company + S("-") + user)) << qMakePair(S("s2"), text(user))
                         << qMakePair(S("s3"), text(company));
                    if (kind == QLatin1String("Loan")) {
                        m[1] = v;
                        // Only the period query for loans has this fourth column, the payout; c1
                        // holds the loan amount.
                        m[2] = rounded(rs.value(r, 3));
                    } else {
                        m[kind == QLatin1String("Pay") ? 3 : 4] = v;
                    }
                    // Payment and expense rows of the period do not name c5 in their INSERT, so it
                    // takes the default of the column.
                    for (int k = 1; k <= (kind == QLatin1String("Loan") ? 5 : 4); ++k) cols.append({S("c") + QString::number(k), amount(m[k])});
                }
                st.insert(cols);
            }
        }
    });
}

// The strings are the keys under which the functions are registered and nothing ties them to the
// function names, so renaming a function does not change its key.
void RegisterStagingPreparations()
{
    RegisterReportPreparation(S("PrepareDailyCollection"), PrepareDailyCollection);
    RegisterReportPreparation(S("PrepareStatementOfAccount"), PrepareStatementOfAccount);
    RegisterReportPreparation(S("PrepareStatementInstalmentInterest"), PrepareStatementInstalmentInterest);
    RegisterReportPreparation(S("PrepareSummaryFigures"), PrepareSummaryFigures);
    RegisterReportPreparation(S("PrepareAccountReport"), PrepareAccountReport);
    RegisterReportPreparation(S("PrepareCompanyUserTotals"), PrepareCompanyUserTotals);
}
