/*
 * Loads, saves and deletes SMS templates in the SMS store. Each call catches database errors and
 * returns them in its result. Saving is the involved path: the text is cut to its limit, the
 * column lengths are checked, and then an update or an insert runs with transactions open on two
 * databases. An empty ID chooses the insert, which draws a fresh number from the company's series.
 */
#include "sms/smstemplates.h"
#include "core/checks.h"
#include "core/db.h"
#include "core/format.h"
#include "core/globals.h"
#include "core/numbering.h"
#include "core/prompts.h"

SmsTemplate LoadSmsTemplate(const QString& tid)
{
    SmsTemplate t;
    BusyCursor busy;
    try {
        const Recordset rs = OpenQuery(QStringLiteral("SELECT TID, TName, SMSContent FROM SMSMast WHERE TID = ?"), {tid}, ConnName::Sms);
        // A template that is not stored comes back with ok true and found false, which keeps it
        // apart from a failed read.
        if (rs.isEmpty()) return t;
        t.found = true;
        t.TID = rs.text(0, QStringLiteral("TID"));
        t.TName = rs.text(0, QStringLiteral("TName"));
        t.SMSContent = rs.text(0, QStringLiteral("SMSContent"));
    } catch (const DbError& e) {
        t.ok = false;
        t.error = e.text();
    }
    return t;
}

SmsTemplateSave SaveSmsTemplate(const QString& tid, const QString& name, const QString& content)
{
    SmsTemplateSave out;
    // Cut before the length check, so the check and the write see the same text.
    const QString text = LeftCharacters(content, kSmsContentMax);
    BusyCursor busy;
    try {
        // A value longer than its column is refused by name before anything is written.
        if (const auto tooLong = FindTooLongValue(QStringLiteral("SMSMast"), {QStringLiteral("TID"), QStringLiteral("TName"),
                                                                              QStringLiteral("SMSContent")},
                                                  [&](const QString& c) {
                                                      return c == QLatin1String("TID") ? tid : c == QLatin1String("TName") ? name : text;
                                                  }))
            throw DbError(ColumnTooLongMessage(*tooLong));
        // The counter lives in the business database, the template in the SMS store: both
        // transactions stay open until the template is written, so a failure draws nothing.
        Transaction counter(Conn2());
        // Opened for updates as well, though an update draws no number.
        Transaction tx(ConnName::Sms);
        if (!tid.isEmpty()) {
            // A code that is not stored is not made up by the save.
            if (QueryValue(QStringLiteral("SELECT COUNT(*) FROM SMSMast WHERE TID = ?"), {tid}, ConnName::Sms).toInt() == 0)
                throw DbError(QStringLiteral("SMS Template ID ") + tid + QStringLiteral(" not found"));
            Exec(QStringLiteral("UPDATE SMSMast SET TName = ?, SMSContent = ? WHERE TID = ?"), {name, text, tid}, ConnName::Sms);
            out.TID = tid;
        } else {
            QString id;
            // Draws again while the number is already stored, so a counter that lags behind the
            // table steps past the taken IDs: with the next two in use, the third is kept.
            do {
                id = NextDocumentNo(QStringLiteral("S-"), CurrentCompCode, true);
            } while (!QueryValue(QStringLiteral("SELECT TID FROM SMSMast WHERE TID = ?"), {id}, ConnName::Sms).isEmpty());
            // One reading supplies both TrxDate and DateCreated, so the two cannot fall on
            // different days around midnight.
            const QDateTime now = ServerNow();
            Exec(QStringLiteral("INSERT INTO SMSMast (TID, TrxDate, TName, SMSContent, UserID, DateCreated) VALUES (?, ?, ?, ?, ?, ?)"),
                 {id, now.date().toString(QStringLiteral("yyyy-MM-dd")), name, text, CurrentUserID,
                  now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
                 ConnName::Sms);
            out.TID = id;
        }
        // Both commits wait until the last statement has succeeded. An exception in the drawing or
        // the writing skips them both.
        tx.commit();
        counter.commit();
        out.ok = true;
    } catch (const DbError& e) {
        out.ok = false;
        out.error = e.text();
        // Puts back the ID the caller passed, since a new one may already have been set when a
        // commit fails. A failed insert therefore reports an empty ID.
        out.TID = tid;
    }
    return out;
}

SmsTemplateDelete DeleteSmsTemplate(const QString& tid)
{
    SmsTemplateDelete out;
    BusyCursor busy;
    try {
        // A template already gone counts as deleted.
        Exec(QStringLiteral("DELETE FROM SMSMast WHERE TID = ?"), {tid}, ConnName::Sms);
        // The result starts as not ok, so this is reached when the statement ran without an
        // exception, even if it matched no row.
        out.ok = true;
    } catch (const DbError& e) {
        out.error = e.text();
    }
    return out;
}
