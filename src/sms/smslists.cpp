/*
 * Builds the recipient list for each kind of text message. ListSmsRecipients picks one builder by
 * type; the builder collects its filters in a Where, runs one query and turns the records into
 * rows of text. Four of them drop records without a usable phone and end in finish, which merges
 * the message from the columns already filled. The resend list has its own column layout and takes
 * the stored message as it is. Database errors, and those thrown for a loan that cannot be
 * calculated, end up in the result.
 */
#include "sms/smslists.h"
#include "core/db.h"
#include "core/dates.h"
#include "core/format.h"
#include "core/money.h"
#include "sms/smsqueue.h"
#include <QLocale>
#include <cmath>

namespace {
QString day(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// Conditions and their values are collected side by side; the values are bound by position, so a
// condition with a placeholder must go in through add or addIf. Conditions without one are put
// straight into parts.
struct Where {
    QStringList parts;
    QVariantList binds;
    void add(const QString& cond, const QVariant& v) { parts << cond; binds << v; }
    // An empty filter value means no restriction.
    void addIf(const QString& value, const QString& cond) { if (!value.isEmpty()) add(cond, value); }
    // Two conditions give " WHERE a = ? AND b = ?", with the leading space the callers rely on;
    // none gives an empty text.
    QString text() const { return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND ")); }
};

QStringList emptyRow(int n) { QStringList r; for (int i = 0; i < n; ++i) r << QString(); return r; }

// A stored date of birth as "5 March"; empty for none and for the old system's empty dates.
QString birthDay(const QVariant& v)
{
    const auto d = DateFromVariant(v);
    // Any year up to 1900 counts as no date of birth.
    if (!d || d->year() <= 1900) return QString();
    return QLocale(QLocale::English).toString(*d, QStringLiteral("d MMMM"));
}

// Fills the company columns and the message, and adds the row.
void finish(SmsListing& out, QStringList& row, const Recordset& rs, int i, const SmsFilters& f)
{
    // Counted from the rows already listed, so skipped records leave no gaps in the numbers.
    row[SmsCol::No] = QString::number(out.rows.size() + 1);
    row[SmsCol::Tel] = rs.text(i, QStringLiteral("Tel1"));
    row[SmsCol::CompHP] = rs.text(i, QStringLiteral("HP1"));
    row[SmsCol::AreaCode] = rs.text(i, QStringLiteral("AreaCode"));
    // The template is merged from the row itself, so callers must fill their columns before
    // calling finish; the length is then taken from the merged text.
    row[SmsCol::Content] = MergeSmsTemplate(f.type, f.content, row, f.today);
    row[SmsCol::Length] = SmsLengthText(row[SmsCol::Content]);
    out.rows << row;
}

// The row's phone in the queue's form, or empty when it is not usable.
QString phone(const Recordset& rs, int i, const char* column)
{
    return NormalizeMobileNo(rs.text(i, QString::fromLatin1(column)).trimmed(), false);
}

void loanTypeFilter(Where& w, const QString& choice, const QString& alias)
{
    // Only these two exact words restrict the list; any other choice, empty included, leaves it
    // whole. The alias becomes part of the SQL text and must be a fixed name from the code.
    if (choice == QLatin1String("Secured") || choice == QLatin1String("Unsecured")) w.add(alias + QStringLiteral(".LoanType = ?"), choice);
}

void outstandingDue(const SmsFilters& f, SmsListing& out)
{
    Where w;
    // A payment that is null counts as 0, so an untouched instalment is due in full.
    w.parts << QStringLiteral("S.PayableAmt - COALESCE(S.Payment, 0) > 0")
            << QStringLiteral("C.CustHP1 IS NOT NULL") << QStringLiteral("C.CustHP1 <> ''");
    // Compares with the day after, so the whole last day counts: up to 31 March becomes before 1
    // April, which keeps a due time of 15:00 on the 31st. The end date is needed here, while the
    // start date may be left out.
    w.add(QStringLiteral("S.DueDate < ?"), day(f.dateTo.addDays(1)));
    if (f.dateFrom.isValid()) w.add(QStringLiteral("S.DueDate >= ?"), day(f.dateFrom));
    w.addIf(f.loanStatus, QStringLiteral("L.LoanGroupID = ?"));
    w.addIf(f.compCode, QStringLiteral("L.CompCode = ?"));
    loanTypeFilter(w, f.loanType2, QStringLiteral("L"));
    // Used for both SELECT and GROUP BY, so a column added here stays valid in the grouped query
    // while the instalments are summed.
    const QString cols = QStringLiteral("L.LoanID, L.CustID, L.CompCode, C.CustName, C.CustHP1, L.LoanGroupID, L.NextDueDate, "
                                        "L.DragLoan, L.LoanBal, L.InsRate, L.LoanTypeID, L.LoanAmt, L.TrxDate, L.InstallmentAmt, "
                                        "M.Tel1, M.HP1, M.AreaCode");
    const Recordset rs = OpenQuery(
        QStringLiteral("SELECT %1, SUM(S.PayableAmt - COALESCE(S.Payment, 0)) AS DueAmt, "
                       "SUM(COALESCE(S.DragInt, 0) - COALESCE(S.DragIntPaid, 0)) AS DueInt "
                       "FROM SchMast S INNER JOIN LoanMast L ON L.LoanID = S.LoanID "
                       "INNER JOIN CustMast C ON C.CustID = L.CustID INNER JOIN CompMast M ON M.CompCode = L.CompCode")
                .arg(cols) + w.text() + QStringLiteral(" GROUP BY ") + cols + QStringLiteral(" ORDER BY L.LoanID"),
        w.binds);
    for (int i = 0; i < rs.rowCount(); ++i) {
        const QString hp = phone(rs, i, "CustHP1");
        if (hp.isEmpty()) continue;
        QStringList row = emptyRow(SmsCol::Count);
        const QString loanId = rs.text(i, QStringLiteral("LoanID"));
        Money due = rs.money(i, QStringLiteral("DueAmt"));
        // Any text but "0" takes this branch, an empty one too, and replaces the summed
        // instalments with an amount worked out from the balance.
        if (rs.text(i, QStringLiteral("DragLoan")) != QLatin1String("0")) {
            const Money bal = rs.money(i, QStringLiteral("LoanBal")).roundHalfAway(2);
            if (f.showLoanBal) {
                due = rs.money(i, QStringLiteral("LoanBal"));
            } else {
                const auto next = rs.date(i, QStringLiteral("NextDueDate"));
                // The exception ends the whole list, not just this row; ListSmsRecipients turns it
                // into the error text.
                if (!next) throw DbError(QStringLiteral("Loan %1 has no next due date").arg(loanId));
                const auto periods = FlexiPeriodsDue(rs.text(i, QStringLiteral("LoanTypeID")), *next, f.dateTo);
                if (!periods) throw DbError(QStringLiteral("Loan %1: no period length for the frequency \"%2\"")
                                                .arg(loanId, rs.text(i, QStringLiteral("LoanTypeID"))));
                // Rounded to two decimals before use: 1.256 becomes 1.26.
                const double rate = std::round(rs.number(i, QStringLiteral("InsRate")) * 100.0) / 100.0;
                // One percent of the balance, times the rate, times the periods due, plus the
                // unpaid DragInt. A balance of 5000 at 1.5 for 2 periods with 20 unpaid gives 50 x
                // 1.5 x 2 + 20 = 170.
                due = Money::fromRaw(bal.raw() / 100).times(rate) * *periods + rs.money(i, QStringLiteral("DueInt"));
            }
        }
        row[SmsCol::Code] = rs.text(i, QStringLiteral("CustID"));
        row[SmsCol::Company] = rs.text(i, QStringLiteral("CompCode"));
        row[SmsCol::Name] = rs.text(i, QStringLiteral("CustName")).trimmed();
        row[SmsCol::HP] = hp;
        row[SmsCol::LoanID] = loanId;
        row[SmsCol::Status] = rs.text(i, QStringLiteral("LoanGroupID"));
        row[SmsCol::DueDate] = FormatDate(rs.value(i, QStringLiteral("NextDueDate")));
        row[SmsCol::DueAmt] = due.toDisplay();
        row[SmsCol::LoanAmt] = FormatMoney(rs.value(i, QStringLiteral("LoanAmt")));
        row[SmsCol::LoanDate] = FormatDate(rs.value(i, QStringLiteral("TrxDate")));
        row[SmsCol::InstallmentAmt] = FormatMoney(rs.value(i, QStringLiteral("InstallmentAmt")));
        row[SmsCol::LoanBal] = FormatMoney(rs.value(i, QStringLiteral("LoanBal")));
        finish(out, row, rs, i, f);
    }
}

void fullSettled(const SmsFilters& f, SmsListing& out)
{
    // One row a customer, however many of the customer's loans pass the filters.
    Where w;
    // TotLoan must not be zero, which leaves out customers who never had a loan total to settle.
    w.parts << QStringLiteral("C.CustStatus = 'ACTIVE'") << QStringLiteral("C.TotLoanBal = 0") << QStringLiteral("C.TotLoan <> 0");
    w.addIf(f.compCode, QStringLiteral("L.CompCode = ?"));
    w.addIf(f.custRace, QStringLiteral("C.CustRace = ?"));
    w.addIf(f.loanStatus, QStringLiteral("L.LoanGroupID = ?"));
    loanTypeFilter(w, f.loanType2, QStringLiteral("L"));
    // These dates test the customer's TrxDate, not a loan's, and either end may be left open.
    if (f.dateFrom.isValid()) w.add(QStringLiteral("C.TrxDate >= ?"), day(f.dateFrom));
    if (f.dateTo.isValid()) w.add(QStringLiteral("C.TrxDate < ?"), day(f.dateTo.addDays(1)));
    const QString cols = QStringLiteral("C.CustID, C.CustName, C.CustHP1, M.Tel1, M.HP1, M.AreaCode");
    // LoanComp is the lowest company code among the loans that pass the filters, while the phone
    // numbers and area code come from the customer's own company; the two can differ.
    const Recordset rs = OpenQuery(
        QStringLiteral("SELECT %1, MIN(L.CompCode) AS LoanComp FROM CustMast C "
                       "INNER JOIN CompMast M ON M.CompCode = C.CompCode INNER JOIN LoanMast L ON L.CustID = C.CustID").arg(cols)
            + w.text() + QStringLiteral(" GROUP BY ") + cols + QStringLiteral(" ORDER BY C.CustID"),
        w.binds);
    for (int i = 0; i < rs.rowCount(); ++i) {
        const QString hp = phone(rs, i, "CustHP1");
        if (hp.isEmpty()) continue;
        QStringList row = emptyRow(SmsCol::Count);
        row[SmsCol::Code] = rs.text(i, QStringLiteral("CustID"));
        row[SmsCol::Company] = rs.text(i, QStringLiteral("LoanComp"));
        row[SmsCol::Name] = rs.text(i, QStringLiteral("CustName")).trimmed();
        row[SmsCol::HP] = hp;
        finish(out, row, rs, i, f);
    }
}

void otherSms(const SmsFilters& f, SmsListing& out)
{
    Where w;
    w.addIf(f.custStatus, QStringLiteral("C.CustStatus = ?"));
    w.addIf(f.custRace, QStringLiteral("C.CustRace = ?"));
    w.addIf(f.compCode, QStringLiteral("C.CompCode = ?"));
    const Recordset rs = OpenQuery(
        QStringLiteral("SELECT C.CustID, C.CompCode, C.CustName, C.CustHP1, C.DOB, M.Tel1, M.HP1, M.AreaCode "
                       "FROM CustMast C INNER JOIN CompMast M ON M.CompCode = C.CompCode")
            + w.text() + QStringLiteral(" ORDER BY C.CustID"),
        w.binds);
    for (int i = 0; i < rs.rowCount(); ++i) {
        // A month of 0 means no birthday filter. Otherwise customers without a date of birth are
        // dropped along with those of other months.
        if (f.birthMonth > 0) {
            const auto dob = rs.date(i, QStringLiteral("DOB"));
            if (!dob || dob->month() != f.birthMonth) continue;
        }
        const QString hp = phone(rs, i, "CustHP1");
        if (hp.isEmpty()) continue;
        QStringList row = emptyRow(SmsCol::Count);
        row[SmsCol::Code] = rs.text(i, QStringLiteral("CustID"));
        row[SmsCol::Company] = rs.text(i, QStringLiteral("CompCode"));
        row[SmsCol::Name] = rs.text(i, QStringLiteral("CustName")).trimmed();
        row[SmsCol::HP] = hp;
        row[SmsCol::DOB] = birthDay(rs.value(i, QStringLiteral("DOB")));
        finish(out, row, rs, i, f);
    }
}

void staff(const SmsFilters& f, SmsListing& out)
{
    Where w;
    w.addIf(f.userLevel, QStringLiteral("U.UserLevel = ?"));
    w.addIf(f.compCode, QStringLiteral("U.CompCode = ?"));
    const Recordset rs = OpenQuery(
        QStringLiteral("SELECT U.UserID, U.CompCode, U.UserName, U.UserHP1, U.UserLevel, M.Tel1, M.HP1, M.AreaCode "
                       "FROM UserMast U INNER JOIN CompMast M ON M.CompCode = U.CompCode")
            + w.text() + QStringLiteral(" ORDER BY U.UserID"),
        w.binds);
    for (int i = 0; i < rs.rowCount(); ++i) {
        const QString hp = phone(rs, i, "UserHP1");
        if (hp.isEmpty()) continue;
        QStringList row = emptyRow(SmsCol::Count);
        row[SmsCol::Code] = rs.text(i, QStringLiteral("UserID"));
        row[SmsCol::Company] = rs.text(i, QStringLiteral("CompCode"));
        row[SmsCol::Name] = rs.text(i, QStringLiteral("UserName")).trimmed();
        row[SmsCol::HP] = hp;
        // The loan number column carries the user level in this list, so the merge finds it there
        // too.
        row[SmsCol::LoanID] = rs.text(i, QStringLiteral("UserLevel"));
        finish(out, row, rs, i, f);
    }
}

void resend(const SmsFilters& f, SmsListing& out)
{
    Where w;
    // Reads the message table through the Sms connection. The phone was stored with the message,
    // so it is neither normalised again nor a reason to skip a row.
    w.parts << QStringLiteral("SMSStatus = 'FAIL'");
    w.addIf(f.compCode, QStringLiteral("CompCode = ?"));
    const Recordset rs = OpenQuery(
        QStringLiteral("SELECT SMSID, CustID, CompCode, CustName, HP, LoanID, SMSStatus, DateSent, UserID, SMSMsg FROM SMSList")
            + w.text() + QStringLiteral(" ORDER BY SMSID"),
        w.binds, ConnName::Sms);
    for (int i = 0; i < rs.rowCount(); ++i) {
        QStringList row = emptyRow(SmsResendCol::Count);
        row[SmsResendCol::No] = QString::number(out.rows.size() + 1);
        row[SmsResendCol::Code] = rs.text(i, QStringLiteral("CustID"));
        row[SmsResendCol::Company] = rs.text(i, QStringLiteral("CompCode"));
        row[SmsResendCol::Name] = rs.text(i, QStringLiteral("CustName")).trimmed();
        row[SmsResendCol::HP] = rs.text(i, QStringLiteral("HP"));
        row[SmsResendCol::LoanID] = rs.text(i, QStringLiteral("LoanID"));
        row[SmsResendCol::Status] = rs.text(i, QStringLiteral("SMSStatus"));
        row[SmsResendCol::DateSent] = FormatDate(rs.value(i, QStringLiteral("DateSent")));
        row[SmsResendCol::SentBy] = rs.text(i, QStringLiteral("UserID"));
        row[SmsResendCol::Content] = rs.text(i, QStringLiteral("SMSMsg"));
        // The record's own key travels with the row, so a listed message can be traced back to its
        // record.
        row[SmsResendCol::ID] = rs.text(i, QStringLiteral("SMSID"));
        out.rows << row;
    }
}
}

// Counts the periods due up to a date, the one starting at the next due date included. Months are
// stepped through the calendar, other frequencies are divided by a length in days, and a frequency
// without a usable length gives no value.
std::optional<int> FlexiPeriodsDue(const QString& loanTypeId, const QDate& nextDue, const QDate& to)
{
    const QString t = loanTypeId.trimmed().toUpper();
    if (t == QLatin1String("MONTH")) {
        int count = 1;
        QDate d = to;
        for (;;) {
            // Steps back from the end date a month at a time until the next due date is passed.
            // Next due 15 January, up to 20 March: 20 February and 20 January are not before it,
            // 20 December is, so the count is 3. A next due date after the end date still gives 1.
            const QDate earlier = d.addMonths(-1);
            if (nextDue > earlier) break;
            ++count;
            d = earlier;
        }
        return count;
    }
    int length = 0;
    if (t == QLatin1String("WEEK")) length = 7;
    else if (t == QLatin1String("DAILY")) length = 1;
    else {
        bool ok = false;
        // Drops the last four characters, whatever they are, and reads the rest as days: "10DAYS"
        // gives 10. A text shorter than four characters is read whole. Anything that is not a
        // number ends as 0 and so as no value.
        length = t.left(t.size() - 4).toInt(&ok);
        if (!ok) length = 0;
    }
    if (length <= 0) return std::nullopt;
    // The ratio is rounded to two decimals before the current period is added and the fraction
    // cut. Weekly and 20 days late: 20 / 7 is 2.86, plus 1 is 3.86, so 3 periods. On the due day
    // itself the result is 1; with the date still 3 days ahead it is 0.
    const double ratio = std::round(double(nextDue.daysTo(to)) / length * 100.0) / 100.0;
    return int(std::trunc(ratio + 1.0));
}

SmsListing ListSmsRecipients(const SmsFilters& f)
{
    SmsListing out;
    try {
        switch (f.type) {
        case SmsOutstandingDue: outstandingDue(f, out); break;
        case SmsFullSettled: fullSettled(f, out); break;
        case SmsOther: otherSms(f, out); break;
        case SmsStaff: staff(f, out); break;
        case SmsResend: resend(f, out); break;
        // An unknown type gives an empty list with ok as it was set at the start.
        default: break;
        }
    } catch (const DbError& e) {
        // Rows added before the error stay in the list, so a caller has to look at ok before using
        // them.
        out.ok = false;
        out.error = e.text();
    }
    return out;
}
