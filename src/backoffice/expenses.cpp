/*
 * Loads, saves and deletes rows of the expenses ledger, and writes an audit row in the same
 * transaction as each change. Row numbers arrive as text and pass through toId first, so text that
 * is not a number never reaches a query. A save decides between update and insert by looking the
 * number up, then adds its own stamp columns to the shared column and value lists. Database errors
 * end in the result's error text, with the transaction left uncommitted.
 */
#include "backoffice/expenses.h"
#include "core/access.h"
#include "core/datecheck.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/lists.h"
#include "core/logs.h"
#include "core/prompts.h"
#include <QCoreApplication>
#include <QStringList>

namespace {
const QString kModule = QStringLiteral("Expenses");

// The columns an insert and an update both write, with their values.
QStringList expenseColumns()
{
    // The order must match expenseValues item by item, because SaveExpense pairs the two lists by
    // position only.
    return {QStringLiteral("TrxDate"), QStringLiteral("TrxDesc"), QStringLiteral("DebitAmt"), QStringLiteral("CreditAmt"),
            QStringLiteral("CompCode"), QStringLiteral("CBCat"), QStringLiteral("Bank"), QStringLiteral("ChqNo")};
}
QVariantList expenseValues(const ExpenseRow& r)
{
    return {r.TrxDate.toString(QStringLiteral("yyyy-MM-dd")), r.TrxDesc, r.DebitAmt.toSql(), r.CreditAmt.toSql(),
            r.CompCode, r.CBCat, r.Bank, r.ChqNo};
}

// Accepts surrounding spaces but no other text: " 42 " gives 42, while "42a" and an empty text
// give false and leave id at 0.
bool toId(const QString& text, qint64& id)
{
    bool ok = false;
    id = text.trimmed().toLongLong(&ok);
    return ok;
}
}

// A number that is not numeric, a missing row and a row of a company closed to the user all come
// back as ok without found, so the caller cannot tell them apart.
ExpenseLoad LoadExpense(const QString& trxId)
{
    ExpenseLoad out;
    qint64 id = 0;
    if (!toId(trxId, id)) return out;
    BusyCursor busy;
    try {
        const Recordset rs = OpenQuery(QStringLiteral("SELECT TrxID, CompCode, UserID, TrxDate, TrxDesc, DebitAmt, CreditAmt, CBCat, Bank, ChqNo "
                                                      "FROM PersonalExp WHERE TrxID = ?"), {id});
        if (rs.isEmpty()) return out;
        ExpenseRow& r = out.row;
        r.CompCode = rs.text(0, QStringLiteral("CompCode"));
        // The company has to be read before the access test, so on a refusal the result holds that
        // code and no other field of the row.
        if (!UserMayAccessCompany(r.CompCode)) return out;
        out.found = true;
        r.TrxID = rs.text(0, QStringLiteral("TrxID"));
        r.UserID = rs.text(0, QStringLiteral("UserID"));
        r.TrxDate = rs.date(0, QStringLiteral("TrxDate")).value_or(QDate());
        r.TrxDesc = rs.text(0, QStringLiteral("TrxDesc"));
        r.DebitAmt = rs.money(0, QStringLiteral("DebitAmt"));
        r.CreditAmt = rs.money(0, QStringLiteral("CreditAmt"));
        r.CBCat = rs.text(0, QStringLiteral("CBCat"));
        r.Bank = rs.text(0, QStringLiteral("Bank"));
        r.ChqNo = rs.text(0, QStringLiteral("ChqNo"));
    } catch (const DbError& e) {
        out.ok = false;
        out.error = e.text();
    }
    return out;
}

ExpenseSave SaveExpense(const ExpenseRow& r, const QStringList& auditValues)
{
    ExpenseSave out;
    // A missing date, or one outside the typed-date range, is refused before anything is written.
    if (!r.TrxDate.isValid() || !IsTypedDateInRange(r.TrxDate)) {
        // The two messages tell a date that was left out from one that was given but lies outside
        // the range.
        out.error = !r.TrxDate.isValid() ? QCoreApplication::translate("Expenses", "Expenses Date is require")
                                         : QCoreApplication::translate("Expenses", "Invalid Expenses Date");
        return out;
    }
    BusyCursor busy;
    QString type;
    QString remarks;
    try {
        Transaction tx;
        qint64 id = 0;
        // All three parts must hold for an update: a number is given, it is numeric and its row
        // exists. The tests stop at the first that fails, so the query runs only with a usable id;
        // otherwise a new row is inserted under a new number.
        const bool stored = !r.TrxID.trimmed().isEmpty() && toId(r.TrxID, id)
            && !QueryValue(QStringLiteral("SELECT TrxID FROM PersonalExp WHERE TrxID = ?"), {id}).isEmpty();
        // The time comes from the server, so stamps from different workstations follow one clock.
        const QString now = ServerNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        QStringList cols = expenseColumns();
        QVariantList values = expenseValues(r);
        if (stored) {
            type = QStringLiteral("Modify");
            remarks = AuditRemarks(kModule, QString::number(id), auditValues);
            cols << QStringLiteral("ModifiedDate") << QStringLiteral("ModifiedBy");
            values << now << CurrentUserID;
            QStringList sets;
            for (const QString& c : cols) sets << c + QStringLiteral(" = ?");
            // Added after the SET list has been built from cols, as this last value belongs to the
            // WHERE placeholder and not to a column.
            values << id;
            Exec(QStringLiteral("UPDATE PersonalExp SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE TrxID = ?"), values);
            out.TrxID = QString::number(id);
        } else {
            type = QStringLiteral("Create");
            remarks = AuditRemarks(kModule, QString(), auditValues);
            // Creator and creation time are written by the insert alone; a later edit fills the
            // modified pair and leaves these as they were.
            cols << QStringLiteral("UserID") << QStringLiteral("CreatedDate");
            values << CurrentUserID << now;
            out.TrxID = QString::number(InsertReturningId(QStringLiteral("PersonalExp"), cols, values, QStringLiteral("TrxID")));
        }
        // Queued with the change, so that it commits (or rolls back) with it.
        WriteAuditRow(type, kModule, r.CompCode, type == QLatin1String("Create") ? QString() : out.TrxID, remarks);
        tx.commit();
        out.ok = true;
    } catch (const DbError& e) {
        out.error = e.text();
        // The number may have been set before the audit row or the commit failed, and would then
        // name a row that was rolled back.
        out.TrxID.clear();
        // By the time the handler runs the try block has been left, tx included, so the line is
        // written outside the failed transaction.
        WriteDayLogLine(ActionTitle + QStringLiteral(" - error Rollback 0 - ") + e.text());
        return out;
    }
    return out;
}

// A text that is not a number has nothing to delete and ends as ok with found false, the same
// answer as for a row that is already gone.
ExpenseDelete DeleteExpense(const QString& trxId, const QString& compCode, const QStringList& auditValues)
{
    ExpenseDelete out;
    qint64 id = 0;
    if (!toId(trxId, id)) {
        out.ok = true;
        return out;
    }
    BusyCursor busy;
    try {
        Transaction tx;
        const QString remarks = AuditRemarks(kModule, QString(), auditValues);
        // The count of deleted rows answers whether the row existed, so no query is needed
        // beforehand.
        out.found = Exec(QStringLiteral("DELETE FROM PersonalExp WHERE TrxID = ?"), {id}) != 0;
        // Written only when a row was really removed, so repeating a deletion adds no second audit
        // row.
        if (out.found) WriteAuditRow(QStringLiteral("Delete"), kModule, compCode, QString::number(id), remarks);
        tx.commit();
        out.ok = true;
    } catch (const DbError& e) {
        out.error = e.text();
        // The deletion may have succeeded before a later step failed; as it was rolled back, found
        // must not stay true.
        out.found = false;
        return out;
    }
    return out;
}
