/*
 * Appends lines to one text log a date, and records who changed which record as TransLogs rows in
 * the audit store. AuditRemarks sets a module's stored row against its new values as one text, and
 * WriteAuditLog hands that text to WriteAuditRow. Inside a business transaction the row goes into
 * TransLogsQueue together with the change, and MoveQueuedAuditRows carries it over after the
 * commit; outside one it goes straight to the store. An insert that fails becomes a day-log line,
 * so the work being recorded goes on.
 */
#include "core/logs.h"
#include "core/db.h"
#include "core/dbstartup.h"
#include "core/format.h"
#include "core/globals.h"
#include "core/money.h"
#include "core/protect.h"
#include "core/settings.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTextStream>

QString DayLogPrefix()
{
    // One reading of the clock gives both the date and the time, so a line written at midnight
    // cannot join one day's date to the other day's time.
    const QDateTime now = QDateTime::currentDateTime();
    return QStringLiteral("[") + now.toString(QStringLiteral("dd-MM-yyyy")) + QLatin1Char(' ') + FormatLogTime(now)
        + QStringLiteral("] [") + CurrentUserID + QStringLiteral("] ");
}

QString DayLogPath(const QDate& date)
{
    // With ReportPath empty the logs folder sits under the process's current directory, so the
    // place of the file then depends on where the program was started.
    const QString folder = (ReportPath.isEmpty() ? QDir::currentPath() : ReportPath) + QStringLiteral("/logs");
    return folder + QStringLiteral("/log") + date.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(".log");
}

bool WriteDayLog(const QString& line)
{
    // The day log follows the workstation's own date.
    // Readable by the owner and the group only, like the program folder's other files.
    return AppendToRestrictedFile(DayLogPath(QDate::currentDate()), (line + QLatin1Char('\n')).toUtf8());
}

bool WriteDayLogLine(const QString& text) { return WriteDayLog(DayLogPrefix() + text); }

namespace {
// One field of a remark: label carries its own trailing space, stored is the old text and fresh
// the new one.
struct Pair { QString label; QString stored; QString fresh; };

// {"Desc ", "Rent", "Fuel"} becomes "Desc Rent/Fuel". The parts are joined by plain concatenation,
// so a percent sign typed by a user is not taken for a placeholder.
QString joinPairs(const QList<Pair>& pairs)
{
    QStringList parts;
    for (const auto& p : pairs) parts << p.label + p.stored + QLatin1Char('/') + p.fresh;
    return parts.join(QStringLiteral(", "));
}

// A list shorter than the module expects gives empty text here instead of an index out of range.
QString at(const QStringList& l, int i) { return i < l.size() ? l.at(i) : QString(); }
// Text that FormatDate gives nothing for is kept as it came, so the remark still shows what was
// entered.
QString dateText(const QString& s) { const QString f = FormatDate(s); return f.isEmpty() ? s : f; }
// A stored amount as the value reads, whatever decimals the column keeps: "250.5", "0".
QString plainStored(const QVariant& x)
{
    // A null column reads as empty, which keeps it apart from a stored zero.
    if (x.isNull()) return QString();
    const auto m = Money::fromText(x.toString());
    if (!m) return NullToEmpty(x);
    // The trimming relies on a decimal point in the text: "100.0000" loses its zeros and then the
    // point and gives "100", while a bare "100" would be cut down to "1".
    QString t = m->toPlain(4);
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    return t;
}
}

// The module picks both the query and the meaning of each position in v, so a caller must pass its
// values in the order that branch reads them. That order is not the printed one: the date is
// printed first in each branch, wherever it stands in v.
QString AuditRemarks(const QString& module, const QString& trxId, const QStringList& v)
{
    Recordset rs;
    auto read = [&](const QString& sql) {
        // A failed read leaves no rows, and stored then falls back to the new values instead of
        // stopping the caller.
        try { rs = OpenQuery(sql, {trxId}); } catch (const DbError&) { rs = Recordset(); }
    };
    enum Form { AsText, AsDate, AsMoney, AsStoredAmount };
    // Depends on read having filled rs. Without a row the new text stands on both sides, so a
    // record not yet saved gives "Desc Rent/Rent". Columns are found by name, so the order of the
    // SELECT does not matter.
    auto stored = [&](const QString& col, const QString& fresh, Form form) {
        if (rs.rowCount() < 1) return fresh;
        const QVariant x = rs.value(0, col);
        switch (form) {
        case AsDate: return FormatDate(x);
        case AsMoney: return FormatMoney(x);
        case AsStoredAmount: return plainStored(x);
        case AsText: break;
        }
        return NullToEmpty(x);
    };
    if (module == QLatin1String("Customer")) {
        // Here v holds the name, new IC, old IC, other IC and date.
        read(QStringLiteral("SELECT CustName, CustNIC, CustOIC, CustOthIC, TrxDate FROM CustMast WHERE CustID = ?"));
        const QString d = dateText(at(v, 4));
        return joinPairs({{QStringLiteral("Date "), stored(QStringLiteral("TrxDate"), d, AsDate), d},
                          {QStringLiteral("Customer Name "), stored(QStringLiteral("CustName"), at(v, 0), AsText), at(v, 0)},
                          {QStringLiteral("New IC "), stored(QStringLiteral("CustNIC"), at(v, 1), AsText), at(v, 1)},
                          {QStringLiteral("Old IC "), stored(QStringLiteral("CustOIC"), at(v, 2), AsText), at(v, 2)},
                          {QStringLiteral("Other IC "), stored(QStringLiteral("CustOthIC"), at(v, 3), AsText), at(v, 3)}});
    }
    if (module == QLatin1String("Loan")) {
        // Here v holds the loan amount, the PayOutAmt value and the date.
        read(QStringLiteral("SELECT TrxDate, LoanAmt, PayOutAmt FROM LoanMast WHERE LoanID = ?"));
        const QString d = dateText(at(v, 2)), a = FormatMoney(at(v, 0)), c = FormatMoney(at(v, 1));
        return joinPairs({{QStringLiteral("Date "), stored(QStringLiteral("TrxDate"), d, AsDate), d},
                          {QStringLiteral("Loan Amount "), stored(QStringLiteral("LoanAmt"), a, AsMoney), a},
                          {QStringLiteral("Capital "), stored(QStringLiteral("PayOutAmt"), c, AsMoney), c}});
    }
    if (module == QLatin1String("Payment")) {
        // Here v holds PayAmt, CollectorAmt, IntAmt, DiscAmt and the date; CollectorAmt is printed
        // as "Flexi Interest" and IntAmt as "Late Charge".
        read(QStringLiteral("SELECT PayAmt, CollectorAmt, IntAmt, DiscAmt, PayDate FROM PaymentMast WHERE PayID = ?"));
        const QString d = dateText(at(v, 4));
        const QString p = FormatMoney(at(v, 0)), f = FormatMoney(at(v, 1)), l = FormatMoney(at(v, 2)), di = FormatMoney(at(v, 3));
        return joinPairs({{QStringLiteral("Date "), stored(QStringLiteral("PayDate"), d, AsDate), d},
                          {QStringLiteral("Payment Amount "), stored(QStringLiteral("PayAmt"), p, AsMoney), p},
                          {QStringLiteral("Flexi Interest "), stored(QStringLiteral("CollectorAmt"), f, AsMoney), f},
                          {QStringLiteral("Late Charge "), stored(QStringLiteral("IntAmt"), l, AsMoney), l},
                          {QStringLiteral("Discount "), stored(QStringLiteral("DiscAmt"), di, AsMoney), di}});
    }
    if (module == QLatin1String("Expenses")) {
        // Here v holds the description, debit, credit and date. The stored amounts go through
        // plainStored and the new ones through FormatMoney, so the two sides can differ in
        // decimals while the amount is the same.
        read(QStringLiteral("SELECT TrxDesc, DebitAmt, CreditAmt, TrxDate FROM PersonalExp WHERE TrxID = ?"));
        const QString d = dateText(at(v, 3)), inc = FormatMoney(at(v, 1)), out = FormatMoney(at(v, 2));
        return joinPairs({{QStringLiteral("Date "), stored(QStringLiteral("TrxDate"), d, AsDate), d},
                          {QStringLiteral("Desc "), stored(QStringLiteral("TrxDesc"), at(v, 0), AsText), at(v, 0)},
                          {QStringLiteral("Debit "), stored(QStringLiteral("DebitAmt"), inc, AsStoredAmount), inc},
                          {QStringLiteral("Credit "), stored(QStringLiteral("CreditAmt"), out, AsStoredAmount), out}});
    }
    // The three modules share ChargeMast, so one branch serves them, with the date and then the
    // amount in v.
    if (module == QLatin1String("Invoice") || module == QLatin1String("Credit Note") || module == QLatin1String("Batch")) {
        read(QStringLiteral("SELECT TrxDate, ChargeAmt FROM ChargeMast WHERE ChargeID = ?"));
        const QString d = dateText(at(v, 0)), a = FormatMoney(at(v, 1));
        return joinPairs({{QStringLiteral("Date "), stored(QStringLiteral("TrxDate"), d, AsDate), d},
                          {QStringLiteral("Amt "), stored(QStringLiteral("ChargeAmt"), a, AsMoney), a}});
    }
    if (module == QLatin1String("Drawdown")) {
        read(QStringLiteral("SELECT TrxDate, DrawDownAmt, Payee FROM DrawDownMast WHERE SID = ?"));
        const QString d = dateText(at(v, 0)), a = FormatMoney(at(v, 1));
        return joinPairs({{QStringLiteral("Date "), stored(QStringLiteral("TrxDate"), d, AsDate), d},
                          {QStringLiteral("Amt "), stored(QStringLiteral("DrawDownAmt"), a, AsMoney), a},
                          {QStringLiteral("Payee "), stored(QStringLiteral("Payee"), at(v, 2), AsText), at(v, 2)}});
    }
    // A module without a branch above has no stored row to compare, so its new values are listed
    // alone.
    return v.join(QStringLiteral(", "));
}

void WriteAuditRow(const QString& type, const QString& module, const QString& compCode,
                   const QString& trxId, const QString& remarks)
{
    if (!Sys.TransLogs) return;
    // The order matches the placeholders that follow TrxDate in the three inserts below; UserName
    // is a literal empty text there and has no value in this list.
    const QVariantList values = {CurrentUserID, compCode, type, module, trxId, remarks};
    // Whether the business database has the queue, asked once a database: a failed insert
    // would fail the whole transaction on a server.
    static QHash<QString, bool> hasQueue;
    // Keyed by the data source, so a change of database asks again. A "no" is remembered as well,
    // for as long as the process runs.
    const QString source = Db::dataSource(ConnName::Kestrel);
    if (InTransaction(ConnName::Kestrel) && !hasQueue.contains(source))
        hasQueue.insert(source, TableExists(QStringLiteral("TransLogsQueue")));
    if (InTransaction(ConnName::Kestrel)) {
        try {
            // Throwing before any SQL is sent reaches the fallback below while the caller's
            // transaction is still usable.
            if (!hasQueue.value(source)) throw DbError(QStringLiteral("TransLogsQueue does not exist"));
            Exec(QStringLiteral("INSERT INTO TransLogsQueue (TrxDate, UserID, UserName, ConmpCode, Type, Module, TrxID, "
                                "Remarks) VALUES (?, ?, '', ?, ?, ?, ?, ?)"),
                 QVariantList{ServerNow(ConnName::Kestrel)} + values);
            // The move has to wait for the commit, because MoveQueuedAuditRows returns 0 at once
            // while a transaction is open.
            AfterCommit([] { MoveQueuedAuditRows(); });
            return;
        } catch (const DbError& e) {
            // A database without the queue yet: the row follows the commit as before.
            WriteDayLogLine(QStringLiteral("Audit row not queued (%1 %2 %3): %4").arg(type, module, trxId, e.text()));
            // Everything is captured by value, since the locals are gone when this runs. TrxDate
            // is then the audit server's time of writing, not the time of the change.
            AfterCommit([=] {
                try {
                    OpenDeferredAuditStore();
                    Exec(QStringLiteral("INSERT INTO TransLogs (TrxDate, UserID, UserName, ConmpCode, Type, Module, TrxID, "
                                        "Remarks) VALUES (?, ?, '', ?, ?, ?, ?, ?)"),
                         QVariantList{ServerNow(ConnName::Audit)} + values, ConnName::Audit);
                } catch (const DbError& e2) {
                    WriteDayLogLine(QStringLiteral("Audit row not written (%1 %2 %3): %4").arg(type, module, trxId, e2.text()));
                }
            });
            return;
        }
    }
    try {
        OpenDeferredAuditStore();
        const QDateTime now = ServerNow(ConnName::Audit);
        Exec(QStringLiteral("INSERT INTO TransLogs (TrxDate, UserID, UserName, ConmpCode, Type, Module, TrxID, Remarks) "
                            "VALUES (?, ?, '', ?, ?, ?, ?, ?)"),
             QVariantList{now} + values, ConnName::Audit);
    } catch (const DbError& e) {
        // The audit row never stops the work it records; the day log keeps that it is missing.
        WriteDayLogLine(QStringLiteral("Audit row not written (%1 %2 %3): %4").arg(type, module, trxId, e.text()));
    }
}

int MoveQueuedAuditRows()
{
    // Each row is moved in a transaction of its own, which must not become part of a caller's.
    if (InTransaction(ConnName::Kestrel) || !OpenDeferredAuditStore()) return 0;
    int moved = 0;
    try {
        if (!TableExists(QStringLiteral("TransLogsQueue"))) return 0;
        const Recordset rs = OpenQuery(QStringLiteral("SELECT QueueID, TrxDate, UserID, UserName, ConmpCode, Type, Module, "
                                                      "TrxID, Remarks FROM TransLogsQueue ORDER BY QueueID"));
        for (int i = 0; i < rs.rowCount(); ++i) {
            // The row is taken from the queue (another workstation moving it too waits, then
            // finds it gone) and written to the audit store before the taking commits: a stop
            // in between repeats a row, never loses one.
            Transaction tx;
            // No row deleted means another workstation has already taken it; the transaction is
            // left without a commit.
            if (Exec(QStringLiteral("DELETE FROM TransLogsQueue WHERE QueueID = ?"), {rs.value(i, 0)}) == 0) continue;
            // A row without a readable time is moved with a null TrxDate, not with the time of the
            // move.
            const auto at = rs.dateTime(i, QStringLiteral("TrxDate"));
            Exec(QStringLiteral("INSERT INTO TransLogs (TrxDate, UserID, UserName, ConmpCode, Type, Module, TrxID, Remarks) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                 {at ? QVariant(*at) : QVariant(), rs.text(i, 2), rs.text(i, 3), rs.text(i, 4), rs.text(i, 5), rs.text(i, 6),
                  rs.text(i, 7), rs.text(i, 8)},
                 ConnName::Audit);
            // When the insert above throws, this is not reached: the row stays queued, the loop
            // ends, and the rows after it wait for the next call.
            tx.commit();
            ++moved;
        }
    } catch (const DbError& e) {
        WriteDayLogLine(QStringLiteral("Queued audit rows not moved to the audit log: %1").arg(e.text()));
    }
    return moved;
}

void WriteAuditLog(const QString& type, const QString& module, const QString& compCode,
                   const QString& trxId, const QStringList& newValues)
{
    // Tested here as well as in WriteAuditRow, so that AuditRemarks runs no query while the
    // setting is off.
    if (!Sys.TransLogs) return;
    WriteAuditRow(type, module, compCode, trxId, AuditRemarks(module, trxId, newValues));
}
