/*
 * Draws the next number of a series by locking its NumberMast row, reading the stored text as a
 * number, stepping past numbers already in use and writing the result back before the commit. The
 * lock comes before the read, so two draws on one key cannot start from the same value. A key
 * without a row is inserted at zero and drawn on the next round. NextDocumentNo builds the key and
 * turns the drawn number into the printed form.
 */
#include "core/numbering.h"
#include "core/db.h"

std::optional<qint64> CounterValue(const QString& stored)
{
    const QString t = stored.trimmed();
    if (t.isEmpty()) return 0;
    // Checked by hand because toLongLong would also take a sign: "-5" or "+5" is refused here,
    // while " 0041 " has been trimmed and reads as 41.
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    // Digits alone can still be too large for 64 bits; such a counter is refused like any other
    // text.
    if (!ok) return std::nullopt;
    return n;
}

namespace {
// However far a counter is behind, it catches up within one draw.
constexpr qint64 kMostSkipped = 10000000;
}

QString LockCounterRowSql(const QString& conn)
{
    // Setting LoanNo to itself changes nothing but makes the statement a write, which takes the
    // lock. Only the clause that returns the value differs between the engines.
    return Db::kind(conn) == DbKind::SqlServer
               ? QStringLiteral("UPDATE NumberMast SET LoanNo = LoanNo OUTPUT inserted.LoanNo WHERE CustID = ?")
               : QStringLiteral("UPDATE NumberMast SET LoanNo = LoanNo WHERE CustID = ? RETURNING LoanNo");
}

std::optional<QString> LockCounterRow(const QString& key, const QString& conn)
{
    NoteCounterLocked(conn);
    const Recordset rs = OpenQuery(LockCounterRowSql(conn), {key}, conn);
    if (rs.isEmpty()) return std::nullopt;
    return rs.text(0, 0);
}

QString PadNumber(qint64 n, int width)
{
    return QString::number(n).rightJustified(width, QLatin1Char('0'));
}

QString CounterNotANumberMessage(const QString& key, const QString& stored)
{
    return QStringLiteral("The counter %1 in NumberMast holds \"%2\", which is not a number; no number can be given "
                          "until it is corrected")
        .arg(key, stored);
}

qint64 NextCounter(const QString& key, const QString& conn, const NumberTaken& taken)
{
    const DbKind k = Db::kind(conn);
    const QString insert = Dialect::insertIgnore(k, QStringLiteral("NumberMast"), QStringLiteral("CustID, LoanNo, PaymentNo"),
                                                 QStringLiteral("?, '0', '0'"), QStringLiteral("CustID = ?"));
    Transaction tx(conn);
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Writing the row takes its write lock first, so two workstations queue here
        // until the first one's transaction ends.
        if (const auto locked = LockCounterRow(key, conn)) {
            const QString stored = *locked;
            const auto last = CounterValue(stored);
            if (!last) throw DbError(CounterNotANumberMessage(key, stored));
            // With "41" stored, n starts at 42; if taken reports 42 and 43, the loop ends on 44
            // and that is what gets stored. An empty taken leaves n at 42.
            qint64 n = *last + 1;
            for (qint64 skipped = 0; taken && taken(n); ++n)
                if (++skipped > kMostSkipped) throw DbError(QStringLiteral("The counter %1 finds no free number").arg(key));
            ExecLater(QStringLiteral("UPDATE NumberMast SET LoanNo = ? WHERE CustID = ?"), {QString::number(n), key}, conn);
            tx.commit();
            return n;
        }
        // No row yet: insert it unless another workstation just did, then draw from it.
        const QVariantList binds = k == DbKind::SqlServer ? QVariantList{key, key} : QVariantList{key};
        Exec(insert, binds, conn);
    }
    // Reached when three rounds of lock and insert still found no row under the key.
    throw DbError(QStringLiteral("The counter %1 could not be drawn").arg(key));
}

QString NextDocumentNo(const QString& prefix, const QString& code, bool withCode, const NumberTaken& taken)
{
    // With code "01", prefix "L" and 7 drawn, the key is "01#L" and the result "L0007", or
    // "01#L0007" with the flag.
    const QString key = code + QLatin1Char('#') + prefix;
    const qint64 n = NextCounter(key, ConnName::Kestrel, taken);
    const QString num = PadNumber(n, 4);
    return withCode ? key + num : prefix + num;
}
