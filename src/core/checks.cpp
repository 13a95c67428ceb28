/*
 * Decides whether a loan or payment entry is acceptable: the amount against the credit limit, a
 * payment against what is still owed, a date against the loan date, Sundays and holidays. No check
 * keeps a result between calls. UsedCreditCapital feeds both the gauge and the limit check, so the
 * two measure used capital alike. It and HolidayName let DbError through, and their callers here
 * turn it into a result. The last functions compare texts with the column widths in the catalogue.
 */
#include "core/checks.h"
#include "core/catalog.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/format.h"
#include "core/logs.h"
#include "core/prompts.h"
#include "core/settings.h"
#include "core/sqltext.h"

namespace {
const QString kCreditError = QStringLiteral("an error occur during checking credit limit");
const QString kHolidayTitle = QStringLiteral("Holiday Checking");
}

Money UsedCreditCapital(const QString& custId, const QString& limitType, const QString& excludeLoanId)
{
    QString sql;
    // Every type other than exactly "Full Settled" falls into the second sum. Example: a loan with
    // two schedule rows of 1000, the first one repaid, counts 2000 for "Full Settled" while its
    // LoanBal is above 0, and 1000 otherwise.
    if (limitType == QLatin1String("Full Settled"))
        sql = QStringLiteral("SELECT SUM(COALESCE(s.CapitalAmt, 0)) FROM SchMast s INNER JOIN LoanMast l ON l.LoanID = s.LoanID "
                             "WHERE l.CustID = ? AND COALESCE(l.LoanBal, 0) > 0");
    else
        sql = QStringLiteral("SELECT SUM(COALESCE(s.CapitalAmt, 0) - COALESCE(s.CapitalPayment, 0)) FROM SchMast s "
                             "INNER JOIN LoanMast l ON l.LoanID = s.LoanID WHERE l.CustID = ?");
    QVariantList binds{custId};
    if (!excludeLoanId.isEmpty()) {
        sql += QStringLiteral(" AND l.LoanID <> ?");
        binds << excludeLoanId;
    }
    const Recordset rs = OpenQuery(sql, binds);
    // The sum has no alias, so it is read by whatever name the result gives its first column.
    return rs.rowCount() < 1 ? Money() : rs.money(0, rs.columns().value(0));
}

std::optional<CreditGauge> ComputeCreditGauge(const QString& custId, const Money& creditLimit, const QString& limitType,
                                              QString* error)
{
    CreditGauge g;
    if (limitType.trimmed().isEmpty() || creditLimit.isZero()) {
        g.full = true;
        return g;
    }
    try {
        const Money used = UsedCreditCapital(custId, limitType);
        g.maximum = creditLimit;
        // For a limit above 0 the value stays between 0 and the limit: with a limit of 5000, 6200
        // used gives value 5000 and available 0, while -50 used gives value 0 and available 5000.
        g.value = used < creditLimit ? used : creditLimit;
        if (g.value < Money()) g.value = Money();
        return g;
    } catch (const DbError& e) {
        if (error) *error = e.text();
        return std::nullopt;
    }
}

bool CheckCreditLimit(const QString& custId, const QString& loanId, const Money& newAmount, Money& remaining)
{
    BusyCursor busy;
    try {
        const Recordset rs = OpenQuery(QStringLiteral("SELECT CreditLimit, CreditLimitType FROM CustMast WHERE CustID = ?"), {custId});
        if (rs.rowCount() < 1) return true;
        const QString type = rs.text(0, QStringLiteral("CreditLimitType")).trimmed();
        if (type.isEmpty()) return true;
        const Money limit = rs.money(0, QStringLiteral("CreditLimit"));
        // Leaving out loanId keeps a loan being changed from counting twice, once as old capital
        // and once as newAmount. Example: limit 10000, 7000 used on other loans and 3500 new make
        // 10500, so the check fails with remaining 3000; 3000 new would just fit.
        const Money used = UsedCreditCapital(custId, type, loanId);
        if (used + newAmount > limit) {
            remaining = limit - used;
            return false;
        }
        return true;
    } catch (const DbError& e) {
        busy.restore();
        MsgBox(kCreditError + QLatin1Char('\n') + e.text(), MsgCritical, QStringLiteral("Check Credit Limit"));
        return false;
    }
}

bool CheckPaymentCeiling(const QString& loanId, const Money& amount, const Money& allowance, QString& ceilingText)
{
    ceilingText.clear();
    try {
        const Recordset rs = OpenQuery(
            QStringLiteral("SELECT SUM(COALESCE(CapitalAmt, 0) + COALESCE(InterestAmt, 0)) AS Due, "
                           "SUM(COALESCE(CapitalPayment, 0) + COALESCE(InterestPayment, 0)) AS Paid FROM SchMast WHERE LoanID = ?"),
            {loanId});
        if (rs.rowCount() < 1) return false;
        // Due 1200, paid 700 and allowance 50 give a ceiling of 550: a payment of 550 passes, one
        // of 551 fails with the text "550.00".
        const Money ceiling = rs.money(0, QStringLiteral("Due")) - rs.money(0, QStringLiteral("Paid")) + allowance;
        if (ceiling >= amount) return true;
        ceilingText = ceiling.toDisplay();
        return false;
    } catch (const DbError& e) {
        WriteDayLogLine(QStringLiteral("payment ceiling of ") + loanId + QStringLiteral(": ") + e.text());
        return false;
    }
}

bool IsOnOrAfterLoanDate(const QDate& date, const QString& loanId)
{
    if (!date.isValid()) return false;
    try {
        const Recordset rs = OpenQuery(QStringLiteral("SELECT TrxDate FROM LoanMast WHERE LoanID = ?"), {loanId});
        if (rs.rowCount() < 1) return false;
        const auto loanDate = rs.date(0, QStringLiteral("TrxDate"));
        if (!loanDate) return false;
        return date >= *loanDate;
    } catch (const DbError&) {
        return false;
    }
}

bool IsOnOrAfterLoanDate(const QString& dateText, const QString& loanId)
{
    const auto d = ParseDate(dateText);
    return d && IsOnOrAfterLoanDate(*d, loanId);
}

std::optional<QString> HolidayName(const QDate& date)
{
    // The half-open day range also finds a HolidayDate stored with a time: for 25-12-2024 it runs
    // from the 25th up to, but not including, the 26th.
    const Recordset rs = OpenQuery(QStringLiteral("SELECT HolidayName FROM HolidayMast WHERE HolidayDate >= ") + SqlDate(QVariant(date))
                                   + QStringLiteral(" AND HolidayDate < ") + SqlDate(QVariant(date.addDays(1))));
    if (rs.rowCount() < 1) return std::nullopt;
    return rs.text(0, 0);
}

bool CheckPaymentHoliday(const QString& dateText, bool ask, bool showMessage)
{
    if (!Sys.CheckHoliday) return false;
    const auto d = ParseDate(dateText.trimmed());
    if (!d) return false;
    const QString shown = FormatDate(QVariant(*d));
    // Sunday is settled before the table is read, so a holiday that falls on a Sunday is reported
    // as Sunday and needs no query.
    if (d->dayOfWeek() == Qt::Sunday) {
        // Yes returns false, so the date may be used; every other answer returns true and blocks
        // it. showMessage counts only when ask is false.
        if (ask)
            return MsgBox(shown + QStringLiteral(" is Sunday\rContinue make payment ?"), MsgYesNo | MsgExclamation,
                          kHolidayTitle) != MsgResYes;
        if (showMessage) MsgBox(QStringLiteral("No payment allow on Sunday"), MsgExclamation, kHolidayTitle);
        return true;
    }
    std::optional<QString> name;
    try {
        name = HolidayName(*d);
    } catch (const DbError& e) {
        // A failed lookup is logged and lets the date through, whereas CheckPaymentCeiling refuses
        // on a database error.
        WriteDayLogLine(QStringLiteral("holiday check: ") + e.text());
        return false;
    }
    if (!name) return false;
    if (ask)
        return MsgBox(shown + QStringLiteral(" is ") + *name + QStringLiteral("\rContinue make payment ?"),
                      MsgYesNo | MsgExclamation, kHolidayTitle) != MsgResYes;
    if (showMessage)
        MsgBox(QStringLiteral("No payment allow on ") + shown + QLatin1Char('\r') + *name, MsgExclamation, kHolidayTitle);
    return true;
}

int TextColumnSize(const QString& table, const QString& column)
{
    const TableDef* t = Catalog::instance().table(table);
    const ColumnDef* c = t ? t->column(column) : nullptr;
    return c && c->type == ColType::Text ? c->size : 0;
}

namespace {
// The connection that holds a table of the catalogue.
QString connectionOf(const QString& table)
{
    const TableDef* t = Catalog::instance().table(table);
    // A table the catalogue does not know is treated as a Business one and so gets the Kestrel
    // connection.
    switch (t ? t->store : Store::Business) {
    case Store::Business: break;
    case Store::Audit: return ConnName::Audit;
    case Store::Sms: return ConnName::Sms;
    case Store::Photo: return ConnName::Photo;
    case Store::Accounting: return ConnName::Accounting;
    case Store::CardReader: return ConnName::CardReader;
    case Store::Central: return ConnName::Central;
    }
    return ConnName::Kestrel;
}
}

std::optional<ColumnTooLong> FindTooLongValue(const QString& table, const QStringList& columns,
                                              const std::function<QString(const QString&)>& valueOf)
{
    // One kind serves all the columns, since they belong to one table; columnLength needs it to
    // count as that database does.
    const DbKind kind = Db::kind(connectionOf(table));
    for (const QString& col : columns) {
        const int size = TextColumnSize(table, col);
        if (size <= 0) continue;
        const int length = int(Dialect::columnLength(kind, valueOf(col)));
        // A value exactly as long as the column passes. The first failure ends the loop, so
        // valueOf is not called for later columns.
        if (length > size) return ColumnTooLong{col, length, size};
    }
    return std::nullopt;
}

QString ColumnTooLongMessage(const ColumnTooLong& c)
{
    // Each arg fills the lowest-numbered marker left, so the calls must keep the order column,
    // length, size.
    return QStringLiteral("%1 is too long: %2 characters, the database holds %3").arg(c.column).arg(c.length).arg(c.size);
}
