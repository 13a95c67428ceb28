/*
 * Loads, saves and deletes manual cash book entries while keeping each company's cash and bank
 * balances in step with them. A save or deletion first reads and locks the stored entry, turns its
 * type and amount into a cash and a bank delta, and moves the company row by that delta in the
 * same transaction as the entry itself. Both run inside RetryTransaction, so their bodies may be
 * executed more than once and begin by resetting the result. Database errors do not leave the
 * three public functions; they come back as text in the result.
 */
#include "backoffice/cashbook.h"
#include "core/access.h"
#include "core/datecheck.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/prompts.h"
#include <QCoreApplication>

QStringList CashBookTypes()
{
    return {QStringLiteral("Cash In"), QStringLiteral("Cash Out"), QStringLiteral("Bank In"), QStringLiteral("Bank Out")};
}

namespace {
// True when the user is held to the login company; loading and deleting then treat another
// company's entry as not found.
bool scoped() { return !UserSeesAllCompanies(); }

// Adds a delta to a company's balances in one statement, which also locks the company's
// row to the end of the transaction; then reads the balances it left. False when the
// company has no row.
bool applyDelta(const QString& comp, const CashDelta& d, Money* cash = nullptr, Money* bank = nullptr)
{
    // COALESCE is needed because NULL plus a number stays NULL in SQL: an unset balance with a
    // delta of 50 becomes 50.
    const int changed = Exec(QStringLiteral("UPDATE CompMast SET CashInHand = COALESCE(CashInHand, 0) + ?, "
                                            "CashInBank = COALESCE(CashInBank, 0) + ? WHERE CompCode = ?"),
                             {d.cash.toSql(), d.bank.toSql(), comp});
    // Without a company row the two outputs are not written and keep the caller's initial values.
    if (changed <= 0) return false;
    if (cash || bank) {
        // Read inside the same transaction, after the update, so the figures include this delta
        // and cannot have been moved by another entry in between.
        const Recordset rs = OpenQuery(QStringLiteral("SELECT CashInHand, CashInBank FROM CompMast WHERE CompCode = ?"), {comp});
        if (cash) *cash = rs.money(0, QStringLiteral("CashInHand"));
        if (bank) *bank = rs.money(0, QStringLiteral("CashInBank"));
    }
    return true;
}

// Just what is needed to undo an entry's effect: whose balances it moved, and the type and amount
// that give the delta.
struct Stored {
    bool found = false;
    QString comp, type;
    Money amt;
};
// The stored entry, its row locked first so that another workstation's edit or deletion of
// it waits for this transaction.
Stored readStored(const QString& docId)
{
    Stored s;
    bool ok = false;
    const qint64 id = docId.trimmed().toLongLong(&ok);
    // A number that is empty or not numeric counts as not found, and no row is locked.
    if (!ok) return s;
    // Setting the amount to itself changes no data; the statement is there for its row lock, and
    // its row count shows whether the entry exists.
    if (Exec(QStringLiteral("UPDATE CashBook SET TranAmt = TranAmt WHERE DocID = ?"), {id}) <= 0) return s;
    const Recordset rs = OpenQuery(QStringLiteral("SELECT CompCode, TranType, TranAmt FROM CashBook WHERE DocID = ?"), {id});
    if (rs.isEmpty()) return s;
    s.found = true;
    s.comp = rs.text(0, QStringLiteral("CompCode"));
    s.type = rs.text(0, QStringLiteral("TranType"));
    s.amt = rs.money(0, QStringLiteral("TranAmt"));
    return s;
}
}

// Callers have three outcomes to tell apart: ok with found, ok without found, and not ok with an
// error text. A text that is not a number gives the second without asking the database.
CashBookLoad LoadCashBookEntry(const QString& docId)
{
    CashBookLoad out;
    BusyCursor busy;
    bool num = false;
    const qint64 id = docId.trimmed().toLongLong(&num);
    if (!num) return out;
    try {
        QString sql = QStringLiteral("SELECT DocID, CompCode, TranDate, TranType, TranDesc, TranMemo, TranAmt, CatCode FROM CashBook WHERE DocID = ?");
        QVariantList binds{id};
        if (scoped()) {
            // With the company in the condition, another company's entry gives the same answer as
            // a number that does not exist.
            sql += QStringLiteral(" AND CompCode = ?");
            binds << CurrentCompCode;
        }
        const Recordset rs = OpenQuery(sql, binds);
        if (rs.isEmpty()) return out;
        out.found = true;
        CashBookEntry& e = out.entry;
        e.DocID = rs.text(0, QStringLiteral("DocID"));
        e.CompCode = rs.text(0, QStringLiteral("CompCode"));
        e.TranDate = rs.dateTime(0, QStringLiteral("TranDate")).value_or(QDateTime());
        e.TranType = rs.text(0, QStringLiteral("TranType"));
        e.TranDesc = rs.text(0, QStringLiteral("TranDesc"));
        e.TranMemo = rs.text(0, QStringLiteral("TranMemo"));
        e.TranAmt = rs.money(0, QStringLiteral("TranAmt"));
        e.CatCode = rs.text(0, QStringLiteral("CatCode"));
    } catch (const DbError& err) {
        out.ok = false;
        out.error = err.text();
    }
    return out;
}

CashBookSave SaveCashBookEntry(const CashBookEntry& e)
{
    CashBookSave out;
    if (!e.TranDate.isValid() || !IsTypedDateInRange(e.TranDate.date())) {
        out.error = QCoreApplication::translate("CashBook", "Invalid Date, Please check");
        return out;
    }
    BusyCursor busy;
    try {
        // Tried again whole when another workstation's entry stood in the way.
        RetryTransaction([&] {
            // A failed attempt may already have set DocID, so each new attempt starts from an
            // empty result.
            out = CashBookSave();
            Transaction tx;
            // A number that is given but no longer stored leaves old.found false, so the entry is
            // then inserted under a new number.
            const Stored old = e.DocID.isEmpty() ? Stored{} : readStored(e.DocID);
            Money cash, bank;
            const CashDelta now = CashBalanceDelta(e.TranType, e.TranAmt);
            if (old.found && old.comp != e.CompCode) {
                // Two companies' rows are locked in the order of their codes.
                const CashDelta back = CashBalanceDelta(old.type, old.amt);
                // With a fixed order, one save moving an entry from A to B and another moving one
                // from B to A both start at A. One waits for the other, where opposite orders
                // could leave each holding the row the other needs.
                if (old.comp < e.CompCode) applyDelta(old.comp, {-back.cash, -back.bank});
                // Balances are asked for only here, since the entry's row records those of the
                // company it now belongs to.
                applyDelta(e.CompCode, now, &cash, &bank);
                if (old.comp > e.CompCode) applyDelta(old.comp, {-back.cash, -back.bank});
            } else if (old.found) {
                const CashDelta back = CashBalanceDelta(old.type, old.amt);
                // Taking back and applying are joined in one update: an old cash delta of 100 and
                // a new one of 150 move the balance by 50.
                applyDelta(e.CompCode, {now.cash - back.cash, now.bank - back.bank}, &cash, &bank);
            } else {
                applyDelta(e.CompCode, now, &cash, &bank);
            }
            const QStringList cols = {QStringLiteral("CompCode"), QStringLiteral("TranDate"), QStringLiteral("TranType"),
                                      QStringLiteral("TranDesc"), QStringLiteral("TranMemo"), QStringLiteral("TranAmt"),
                                      QStringLiteral("CashBal"), QStringLiteral("BankBal"), QStringLiteral("CatCode"),
                                      QStringLiteral("CBType")};
            // The values are matched to cols by position, so a column added to one list needs its
            // value at the same place in the other. The two balances are those right after this
            // save; rows of other entries are not rewritten.
            const QVariantList values = {e.CompCode, e.TranDate.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), e.TranType,
                                         e.TranDesc, e.TranMemo, e.TranAmt.toSql(), cash.toSql(), bank.toSql(), e.CatCode,
                                         QStringLiteral("M")};
            if (old.found) {
                QStringList sets;
                for (const QString& c : cols) sets << c + QStringLiteral(" = ?");
                QVariantList binds = values;
                binds << e.DocID.trimmed().toLongLong();
                Exec(QStringLiteral("UPDATE CashBook SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE DocID = ?"), binds);
                out.DocID = e.DocID.trimmed();
            } else {
                out.DocID = QString::number(InsertReturningId(QStringLiteral("CashBook"), cols, values, QStringLiteral("DocID")));
            }
            tx.commit();
            // Filled in after the commit, so ok is set only for an entry that is really stored.
            out.CashBal = cash;
            out.BankBal = bank;
            out.ok = true;
        });
    } catch (const DbError& err) {
        // Drops what the last attempt had filled in, such as the number of an inserted row that
        // was rolled back.
        out = CashBookSave();
        out.error = ShownFailure(err.text(), BusyMessage(QStringLiteral("The cash book of ") + e.CompCode));
    }
    return out;
}

CashBookDelete DeleteCashBookEntry(const QString& docId)
{
    CashBookDelete out;
    BusyCursor busy;
    try {
        // Tried again whole when another workstation's entry stood in the way.
        RetryTransaction([&] {
            out = CashBookDelete();
            Transaction tx;
            // The reversal uses the stored company, type and amount, so it does not depend on what
            // the screen shows.
            const Stored old = readStored(docId);
            if (old.found) {
                // Another company's entry ends as ok but not found. The commit has no change to
                // store; it closes the transaction and so releases the lock taken by readStored.
                if (scoped() && old.comp != CurrentCompCode) {
                    tx.commit();
                    out.ok = true;
                    return;
                }
                const CashDelta back = CashBalanceDelta(old.type, old.amt);
                applyDelta(old.comp, {-back.cash, -back.bank});
                Exec(QStringLiteral("DELETE FROM CashBook WHERE DocID = ?"), {docId.trimmed().toLongLong()});
                out.found = true;
            }
            tx.commit();
            out.ok = true;
        });
    } catch (const DbError& err) {
        out = CashBookDelete();
        out.error = ShownFailure(err.text(), BusyMessage(QStringLiteral("The cash book")));
    }
    return out;
}
