/*
 * Brings mobile numbers to one form and writes the SMS queue table. New messages go in as READY
 * rows and failed ones are set back to READY, each batch within a single transaction. Database
 * errors are caught here and handed back in the outcome, so callers test ok rather than catch. An
 * empty batch returns ok with nothing written, before the database is touched.
 */
#include "sms/smsqueue.h"
#include "core/checks.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/prompts.h"
#include <QCoreApplication>

QString NormalizeMobileNo(const QString& number, bool showMessage)
{
    QString t = number.trimmed();
    t.remove(QLatin1Char('-'));
    t.remove(QLatin1Char(' '));
    t.remove(QLatin1Char('+'));
    if (t.isEmpty()) return QString();
    // "012-345 6789" has become "0123456789" by now and ends as "60123456789". A number that
    // starts with another digit keeps its form.
    if (t.startsWith(QLatin1Char('0'))) t.prepend(QLatin1Char('6'));
    for (const QChar c : t) {
        // The explicit range refuses digits of other scripts, which QChar::isDigit would accept.
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            if (showMessage) MsgBox(QStringLiteral("Invald Mobile no, please check!"), MsgOkOnly, QCoreApplication::applicationName());
            return QString();
        }
    }
    return t;
}

SmsQueueOutcome QueueSms(const QVector<SmsQueueRow>& rows)
{
    SmsQueueOutcome out;
    if (rows.isEmpty()) return out;
    BusyCursor busy;
    try {
        // A value longer than its column is refused by name before anything is written.
        const QStringList cols = {QStringLiteral("CustID"), QStringLiteral("CustName"), QStringLiteral("LoanID"),
                                  QStringLiteral("CompCode"), QStringLiteral("HP"), QStringLiteral("SMSMsg")};
        for (const SmsQueueRow& r : rows) {
            // Must list the values in the order of cols, because the lookup below finds a value by
            // the position of its column name.
            const QStringList v = {r.CustID, r.CustName, r.LoanID, r.CompCode, r.HP, r.SMSMsg};
            if (const auto tooLong = FindTooLongValue(QStringLiteral("SMSList"), cols,
                                                      [&](const QString& c) { return v.at(cols.indexOf(c)); }))
                throw DbError(ColumnTooLongMessage(*tooLong));
        }
        // Read once before the loop, so the rows of a batch share one DateCreated.
        const QString now = ServerNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        Transaction tx(ConnName::Sms);
        for (const SmsQueueRow& r : rows) {
            Exec(QStringLiteral("INSERT INTO SMSList (CustID, CustName, LoanID, CompCode, HP, SMSMsg, SMSStatus, SMSLog, UserID, DateCreated) "
                                "VALUES (?, ?, ?, ?, ?, ?, 'READY', '', ?, ?)"),
                 {r.CustID, r.CustName, r.LoanID, r.CompCode, r.HP, r.SMSMsg, CurrentUserID, now}, ConnName::Sms);
        }
        tx.commit();
        // Set after the commit, so a failed batch reports 0 written.
        out.written = int(rows.size());
    } catch (const DbError& e) {
        out.ok = false;
        out.error = e.text();
    }
    return out;
}

SmsQueueOutcome RequeueFailedSms(const QStringList& smsIds)
{
    SmsQueueOutcome out;
    if (smsIds.isEmpty()) return out;
    BusyCursor busy;
    try {
        Transaction tx(ConnName::Sms);
        int n = 0;
        for (const QString& smsId : smsIds) {
            bool isNumber = false;
            const qlonglong id = smsId.trimmed().toLongLong(&isNumber);
            // An ID that is not a whole number is passed over without failing the batch.
            if (!isNumber) continue;
            // The FAIL condition also makes a repeated ID harmless: the first update turns the row
            // READY, and the second finds nothing to change.
            const int changed = Exec(QStringLiteral("UPDATE SMSList SET SMSStatus = 'READY' WHERE SMSID = ? AND SMSStatus = 'FAIL'"),
                                     {id}, ConnName::Sms);
            if (changed > 0) n += changed;
        }
        tx.commit();
        out.written = n;
    } catch (const DbError& e) {
        out.ok = false;
        out.error = e.text();
    }
    return out;
}
