/*
 * Keeps receipt numbers and their counters in step. A counter is a NumberMast row whose CustID is
 * the company code plus "#R" or "#yyyyMM-" and whose LoanNo holds the last number used.
 * RenumberReceipts deletes the affected counters, seeds the starting one, blanks the old numbers
 * and then draws new ones in payment order, all in one transaction. LastReceiptNo and
 * SaveLastReceiptNo read and set the R counter directly, without touching any payment.
 */
#include "payments/receiptseries.h"
#include "core/db.h"
#include "core/numbering.h"
#include "core/sqltext.h"
#include "payments/paymentnumbers.h"
#include <algorithm>

namespace {
QString rKey(const QString& comp) { return comp + QStringLiteral("#R"); }

// Gives the number behind the prefix: "R0012" with prefix "R" yields 12, while "R12A" or a bare
// "R" yields none. The limit of 18 digits keeps the conversion within a 64-bit integer, which
// cannot hold every 19-digit number.
std::optional<qint64> digitsAfter(const QString& text, const QString& prefix)
{
    if (!text.startsWith(prefix)) return std::nullopt;
    const QString rest = text.mid(prefix.size());
    if (rest.isEmpty() || rest.size() > 18) return std::nullopt;
    for (QChar c : rest)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    return rest.toLongLong();
}

void insertCounter(const QString& key, qint64 last)
{
    Exec(QStringLiteral("INSERT INTO NumberMast (CustID, LoanNo, PaymentNo) VALUES (?, ?, '0')"), {key, QString::number(last)});
}
}

bool CompanyUsesMonthlyReceipts(const QString& compCode)
{
    return QueryValue(QStringLiteral("SELECT YarelReceiptNo FROM CompMast WHERE CompCode = ?"), {compCode}).trimmed() ==
           QLatin1String("1");
}

// LIKE merely narrows the rows; digitsAfter decides which numbers count. The maximum is taken on
// integers because as text "R9" would sort above "R10".
qint64 HighestReceiptNumber(const QString& compCode, const QString& prefix, const QDate& before, const QDate& from)
{
    QString sql = QStringLiteral("SELECT ReceiptNo FROM PaymentMast WHERE CompCode = ? AND ReceiptNo LIKE ? ESCAPE '!' AND PayDate < ?");
    QVariantList binds{compCode, LikeEscape(prefix) + QLatin1Char('%'), before};
    if (from.isValid()) {
        sql += QStringLiteral(" AND PayDate >= ?");
        binds << from;
    }
    const Recordset rs = OpenQuery(sql, binds);
    qint64 best = 0;
    for (int r = 0; r < rs.rowCount(); ++r)
        if (const auto n = digitsAfter(rs.text(r, 0).trimmed(), prefix)) best = std::max(best, *n);
    return best;
}

std::optional<QString> WholeNumberText(const QString& text)
{
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    if (t.isEmpty()) return std::nullopt;
    const auto m = Money::parse(t);
    // raw() counts ten-thousandths, so "12.0" is 120000 and passes as 12, while "12.5" is 125000,
    // leaves 5000 and is refused.
    if (!m || *m < Money() || m->raw() % 10000 != 0) return std::nullopt;
    return QString::number(m->raw() / 10000);
}

ReceiptRenumberOutcome RenumberReceipts(const ReceiptRenumberInput& in, const std::function<void(int, int)>& progress)
{
    ReceiptRenumberOutcome out;
    const QString comp = in.compCode;
    auto refuse = [&](const char* text) {
        out.error = out.message = QString::fromLatin1(text);
        return out;
    };
    if (!in.startDate.isValid()) return refuse("Date are required");
    std::optional<qint64> startFrom;
    if (!in.startFrom.trimmed().isEmpty()) {
        const auto t = WholeNumberText(in.startFrom);
        if (!t) return refuse("Number are required");
        startFrom = t->toLongLong();
    }
    try {
        // An exception leaves this block before commit, so the deleted counters and blanked
        // numbers come back along with everything else.
        Transaction tx;
        // Counters from the start date's month on; earlier months keep theirs.
        QStringList keys{rKey(comp)};
        // A start on 15 November 2024 clears the R counter and those of 202411- and 202412-. Both
        // kinds are cleared whichever series the company uses.
        for (int month = in.startDate.month(); month <= 12; ++month)
            keys << comp + QLatin1Char('#') + QDate(in.startDate.year(), month, 1).toString(QStringLiteral("yyyyMM-"));
        for (const QString& k : keys) Exec(QStringLiteral("DELETE FROM NumberMast WHERE CustID = ?"), {k});

        const QDate monthStart(in.startDate.year(), in.startDate.month(), 1);
        if (!in.monthlySeries) {
            // A given start number wins over the search, even when it is 0; without one the
            // counter resumes from the highest R number dated before the start date.
            insertCounter(rKey(comp), startFrom ? *startFrom : HighestReceiptNumber(comp, QStringLiteral("R"), in.startDate));
        } else if (in.startDate != monthStart) {
            const QString prefix = in.startDate.toString(QStringLiteral("yyyyMM-"));
            // Starting on 15 March, a highest number of 7 among the payments of 1 to 14 March
            // seeds that month's counter with 7. A start on the first of the month has no earlier
            // days to look at and needs no seed.
            if (const qint64 last = HighestReceiptNumber(comp, prefix, in.startDate, monthStart); last > 0)
                insertCounter(comp + QLatin1Char('#') + prefix, last);
        }

        // The numbers being replaced are let go first, so that the unique key never meets a
        // number that is about to move.
        Exec(QStringLiteral("UPDATE PaymentMast SET ReceiptNo = '' WHERE CompCode = ? AND PayDate >= ?"), {comp, in.startDate});
        // Entry time and then PayID settle the order of payments on the same date, so repeated
        // runs hand out numbers in the same sequence.
        const Recordset rs = OpenQuery(QStringLiteral("SELECT PayID, PayDate FROM PaymentMast WHERE CompCode = ? AND PayDate >= ? "
                                                      "ORDER BY PayDate, DateCreated, PayID"),
                                       {comp, in.startDate});
        for (int r = 0; r < rs.rowCount(); ++r) {
            if (progress) progress(r + 1, rs.rowCount());
            const QDate d = rs.date(r, "PayDate").value_or(in.startDate);
            const QString prefix = in.monthlySeries ? d.toString(QStringLiteral("yyyyMM-")) : QStringLiteral("R");
            // The check builds the candidate as prefix plus padded number and asks whether the
            // company already holds it, which lets kept receipts block their own numbers.
            const QString no = NextDocumentNo(prefix, comp, false, [&](qint64 n) {
                return ReceiptNoInUse(comp, prefix + PadNumber(n, 4), QString());
            });
            Exec(QStringLiteral("UPDATE PaymentMast SET ReceiptNo = ? WHERE PayID = ?"), {no, rs.text(r, "PayID")});
        }
        tx.commit();
        out.renumbered = rs.rowCount();
    } catch (const DbError& e) {
        out.error = e.text();
        out.message = QStringLiteral("an error occur during process of restructring payment receipt no") + QLatin1Char('\n') + e.text();
        out.renumbered = 0;
        return out;
    }
    out.ok = true;
    return out;
}

// None covers two cases: no counter row, and a stored value that is not a whole number.
std::optional<qint64> LastReceiptNo(const QString& compCode)
{
    const Recordset rs = OpenQuery(QStringLiteral("SELECT LoanNo FROM NumberMast WHERE CustID = ?"), {rKey(compCode)});
    if (rs.isEmpty()) return std::nullopt;
    const auto t = WholeNumberText(rs.text(0, 0));
    if (!t) return std::nullopt;
    return t->toLongLong();
}

bool SaveLastReceiptNo(const QString& compCode, qint64 lastNo, QString* error)
{
    try {
        Transaction tx;
        // The update is tried first, and the insert follows only if it changed no row, so an
        // existing counter keeps its other columns.
        if (Exec(QStringLiteral("UPDATE NumberMast SET LoanNo = ? WHERE CustID = ?"), {QString::number(lastNo), rKey(compCode)}) <= 0)
            insertCounter(rKey(compCode), lastNo);
        tx.commit();
    } catch (const DbError& e) {
        if (error) *error = e.text();
        return false;
    }
    return true;
}
