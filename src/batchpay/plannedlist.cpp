/*
 * Keeps a loan's planned payments as display text on the way in and out, and turns them into typed
 * values at the moment of storing. Loading prefers the stored rows and otherwise derives a list
 * from the schedule, which exists in memory until SavePlannedList writes it. Saving checks the
 * whole list first, then deletes and reinserts it in one transaction, so SeqNo follows the
 * position in the list.
 */
#include "batchpay/plannedlist.h"
#include "core/datecheck.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/format.h"

namespace {
// Text that does not parse becomes a null that still carries the date type. The conversion reports
// no error, so SavePlannedList has to check the text before it gets here.
QVariant dateValue(const QString& text)
{
    const auto d = ParseDate(text.trimmed());
    return d ? QVariant(*d) : QVariant(QMetaType::fromType<QDate>());
}
// Turns the displayed dd-MM-yyyy order back into year-first text for storing; an unposted row's
// empty time becomes null.
QVariant dateTimeValue(const QString& text)
{
    const auto d = ParseDateTime(text.trimmed());
    return d ? QVariant(d->toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))) : QVariant(QMetaType::fromType<QString>());
}
// An empty text is stored as '', never as null.
QVariant notNull(const QString& t) { return t.isNull() ? QVariant(QString::fromLatin1("", 0)) : QVariant(t); }
// Unreadable text counts as 0, which lets the balance be computed while a cell is blank.
Money amountOf(const QString& text) { return ParseTypedAmount(text).value_or(Money()); }
}

std::optional<Money> PlannedAmount(const QString& text)
{
    if (text.trimmed().isEmpty()) return Money();
    const auto m = ParseTypedAmount(text);
    if (!m || *m < Money()) return std::nullopt;
    return m;
}

namespace {
}

QVector<PlannedPaymentRow> LoadSavedPlannedRows(const QString& loanId)
{
    const Recordset rs = OpenQuery(QStringLiteral("SELECT DueDate, PayDate, PayAmt, PayID, DateCreated, UserID FROM PaymentList "
                                                  "WHERE LoanID = ? ORDER BY SeqNo"),
                                   {loanId});
    QVector<PlannedPaymentRow> out;
    // The values fill PlannedPaymentRow by position, so this order must follow the struct's
    // fields; two swapped texts would still compile.
    for (int r = 0; r < rs.rowCount(); ++r)
        out.push_back({FormatDate(rs.value(r, "DueDate")), FormatDate(rs.value(r, "PayDate")), FormatMoney(rs.value(r, "PayAmt")),
                       NullToEmpty(rs.value(r, "PayID")), FormatDateTime(rs.value(r, "DateCreated")),
                       NullToEmpty(rs.value(r, "UserID"))});
    return out;
}

// The due date serves twice, as due date and as proposed pay date, and the three empty texts at
// the end are the missing posting mark.
QVector<PlannedPaymentRow> LoadDefaultPlannedRows(const QString& loanId)
{
    const Recordset rs =
        OpenQuery(QStringLiteral("SELECT DueDate, PayableAmt FROM SchMast WHERE LoanID = ? ORDER BY SchID"), {loanId});
    QVector<PlannedPaymentRow> out;
    for (int r = 0; r < rs.rowCount(); ++r) {
        const QString due = FormatDate(rs.value(r, "DueDate"));
        out.push_back({due, due, FormatMoney(rs.value(r, "PayableAmt")), {}, {}, {}});
    }
    return out;
}

QVector<PlannedPaymentRow> LoadPlannedList(const QString& loanId, bool* saved)
{
    QVector<PlannedPaymentRow> rows = LoadSavedPlannedRows(loanId);
    // Set from the stored rows before the defaults are considered, so the caller can tell a stored
    // list from a derived one. A list saved with no rows looks the same as none and brings the
    // defaults back.
    if (saved) *saved = !rows.isEmpty();
    return rows.isEmpty() ? LoadDefaultPlannedRows(loanId) : rows;
}

Money PlannedTotalPayable(const QString& loanId)
{
    const Recordset rs = OpenQuery(QStringLiteral("SELECT SUM(PayableAmt) AS T FROM SchMast WHERE LoanID = ?"), {loanId});
    return rs.isEmpty() ? Money() : rs.money(0, "T");
}

// Goes below 0 when more is planned than is payable: 1,000.00 less 400.00 and 700.00 gives
// -100.00.
Money CalcPaymentBalance(const Money& totalPayable, const QVector<PlannedPaymentRow>& rows)
{
    Money sum;
    for (const auto& r : rows) sum += amountOf(r.payAmt);
    return totalPayable - sum;
}

bool SavePlannedList(const QString& loanId, const QVector<PlannedPaymentRow>& rows, QString* error)
{
    // A date given is a typed date inside the range; an empty one is stored empty.
    const auto dateOk = [](const QString& t) { return t.trimmed().isEmpty() || ParseTypedDate(t).has_value(); };
    // Runs over every row before the first statement, because the converters used for the insert
    // would quietly store bad text as null or 0. The first bad row decides the message, and within
    // a row the dates are looked at before the amount.
    for (const PlannedPaymentRow& r : rows)
        if (!dateOk(r.dueDate) || !dateOk(r.payDate)) {
            if (error) *error = QStringLiteral("Invalid date");
            return false;
        } else if (!PlannedAmount(r.payAmt)) {
            if (error) *error = QStringLiteral("Invalid amount");
            return false;
        }
    try {
        // The delete and the inserts belong together: a failing insert leaves by exception, before
        // the commit, so the old rows are not lost.
        Transaction tx;
        Exec(QStringLiteral("DELETE FROM PaymentList WHERE LoanID = ?"), {loanId});
        for (int i = 0; i < rows.size(); ++i) {
            const PlannedPaymentRow& r = rows.at(i);
            // SeqNo is the position in the list, so removing the second of three rows makes the
            // third number 2. The PayID goes back with its row, since the payment reader offers
            // rows whose PayID is empty and would propose a posted one again.
            Exec(QStringLiteral("INSERT INTO PaymentList (LoanID, SeqNo, DueDate, PayDate, PayAmt, PayID, DateCreated, UserID) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                 {loanId, i + 1, dateValue(r.dueDate), dateValue(r.payDate), amountOf(r.payAmt).toSql(),
                  notNull(r.payId), dateTimeValue(r.dateCreated),
                  notNull(r.userId)});
        }
        tx.commit();
        return true;
    } catch (const DbError& e) {
        if (error) *error = e.text();
        return false;
    }
}

// Afterwards LoadPlannedList finds nothing stored and gives the schedule's defaults, which carry
// no posting marks.
bool RemovePlannedList(const QString& loanId, QString* error)
{
    try {
        Exec(QStringLiteral("DELETE FROM PaymentList WHERE LoanID = ?"), {loanId});
        return true;
    } catch (const DbError& e) {
        if (error) *error = e.text();
        return false;
    }
}
