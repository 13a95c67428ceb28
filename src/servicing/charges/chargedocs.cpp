/*
 * Stores, changes and deletes charge documents in ChargeMast and keeps the loan's charge totals in
 * step. Saving and deleting share one pattern: inside a retried transaction they lock the loan's
 * row, read what they depend on, write the document and its audit row, and recompute the totals
 * before committing. Expected refusals come back as flags in the result and database failures as
 * text. PostChargeDocumentReversal stands apart: it takes a document already read and posts its
 * opposite to the linked accounts.
 */
#include "servicing/charges/chargedocs.h"
#include "acclink/callers.h"
#include "acclink/postings.h"
#include "core/datecheck.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/logs.h"
#include "core/numbering.h"
#include "core/prompts.h"
#include "core/settings.h"

namespace {
// An invalid date becomes a null of string type and is bound as SQL NULL; formatting it would give
// an empty string instead.
QVariant dateOrNull(const QDate& d)
{
    return d.isValid() ? QVariant(d.toString(QStringLiteral("yyyy-MM-dd"))) : QVariant(QMetaType::fromType<QString>());
}
QString dateText(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : QString(); }

// readRow fetches these columns by name, so a field added there has to be added here too.
const QString kSelect = QStringLiteral("SELECT ChargeID, TrxDate, LoanID, CustID, CompCode, DueDate, LateAmt, LateInt, ChargeAmt, "
                                       "ChargeDesc, UserID, PType, BatchDate FROM ChargeMast WHERE ChargeID = ?");

// Needs a result with at least one row, which the callers check first. Dates that are NULL become
// invalid QDates.
ChargeDocument readRow(const Recordset& rs)
{
    ChargeDocument d;
    d.ChargeID = rs.text(0, QStringLiteral("ChargeID"));
    d.LoanID = rs.text(0, QStringLiteral("LoanID"));
    d.CustID = rs.text(0, QStringLiteral("CustID"));
    d.CompCode = rs.text(0, QStringLiteral("CompCode"));
    d.PType = rs.text(0, QStringLiteral("PType"));
    d.ChargeDesc = rs.text(0, QStringLiteral("ChargeDesc"));
    d.UserID = rs.text(0, QStringLiteral("UserID"));
    d.TrxDate = rs.date(0, QStringLiteral("TrxDate")).value_or(QDate());
    d.DueDate = rs.date(0, QStringLiteral("DueDate")).value_or(QDate());
    d.BatchDate = rs.date(0, QStringLiteral("BatchDate")).value_or(QDate());
    d.ChargeAmt = rs.money(0, QStringLiteral("ChargeAmt"));
    d.LateAmt = rs.money(0, QStringLiteral("LateAmt"));
    d.LateInt = rs.money(0, QStringLiteral("LateInt"));
    return d;
}

// The column list that insert and update share; the insert adds the row's fixed values.
QStringList docColumns()
{
    // Matched to docValues by position alone: a column added or moved here must be added or moved
    // there, or values land in the wrong columns.
    return {QStringLiteral("TrxDate"), QStringLiteral("ChargeAmt"), QStringLiteral("ChargeDesc"), QStringLiteral("DueDate"),
            QStringLiteral("LateAmt"), QStringLiteral("LateInt")};
}
// The values for docColumns, in the same order. Callers append their further values after these.
QVariantList docValues(const ChargeDocument& d)
{
    return {dateOrNull(d.TrxDate), d.ChargeAmt.toSql(), d.ChargeDesc, dateOrNull(d.DueDate), d.LateAmt.toSql(), d.LateInt.toSql()};
}

// Holds one placeholder, the loan, and stays open for a further AND. COALESCE keeps rows without a
// PType in the totals, because a NULL compared with <> is not true and would drop them.
const QString kTotalsWhere = QStringLiteral("FROM ChargeMast WHERE LoanID = ? AND COALESCE(PType, '') <> 'Batch Loan Interest'");
}

// Reads one document and its customer's name. An unknown number returns with found unset and no
// error text; a failure in either query, even the one for the name, gives ok false with the text
// and found false.
ChargeDocumentLoad LoadChargeDocument(const QString& chargeId)
{
    ChargeDocumentLoad out;
    try {
        const Recordset rs = OpenQuery(kSelect, {chargeId});
        if (rs.isEmpty()) return out;
        out.found = true;
        out.doc = readRow(rs);
        out.custName = QueryValue(QStringLiteral("SELECT CustName FROM CustMast WHERE CustID = ?"), {out.doc.CustID});
    } catch (const DbError& e) {
        out.ok = false;
        out.found = false;
        out.error = e.text();
    }
    return out;
}

// Finds the customer and company behind a loan. Empty number, unknown loan and database failure
// all give an empty result, and a failure in the name query also discards the two codes already
// read.
ChargeLoanParties ReadChargeLoanParties(const QString& loanId)
{
    ChargeLoanParties p;
    if (loanId.isEmpty()) return p;
    try {
        const Recordset rs = OpenQuery(QStringLiteral("SELECT CustID, CompCode FROM LoanMast WHERE LoanID = ?"), {loanId});
        if (rs.isEmpty()) return p;
        p.CustID = rs.text(0, 0);
        p.CompCode = rs.text(0, 1);
        p.CustName = QueryValue(QStringLiteral("SELECT CustName FROM CustMast WHERE CustID = ?"), {p.CustID});
    } catch (const DbError&) {
        p = {};
    }
    return p;
}

// Returns the message to show, or an empty string when the amount fits the kind. A credit note of
// 50 is refused and one of -50 passes; an invoice is the reverse. Other kinds only have to be
// non-zero.
QString CheckChargeAmount(const QString& kind, Money amount)
{
    if (amount.isZero()) return QStringLiteral("Amount is required");
    if (kind == kChargeCreditNote && amount > Money()) return kind + QStringLiteral(" should be in negative amount");
    if (kind == kChargeInvoice && amount < Money()) return kind + QStringLiteral(" should be in positive amount");
    return {};
}

// Sums the loan's positive charges anew instead of adding a difference, so repeating it does no
// harm. The loan is bound twice, for the inner sum and the outer row; a sum over no rows is NULL
// and is stored as 0.
void RecomputeCollectorTotal(const QString& loanId)
{
    Exec(QStringLiteral("UPDATE LoanMast SET TotCollectorAmt = COALESCE((SELECT SUM(ChargeAmt) ") + kTotalsWhere
             + QStringLiteral(" AND ChargeAmt > 0), 0) WHERE LoanID = ?"),
         {loanId, loanId});
}

// Splits the charges by sign: amounts of 100, 50 and -30 give TotCollectorAmt 150 and TotInt -30.
// The second total is stored as a negative number.
void RecomputeChargeTotals(const QString& loanId)
{
    RecomputeCollectorTotal(loanId);
    Exec(QStringLiteral("UPDATE LoanMast SET TotInt = COALESCE((SELECT SUM(ChargeAmt) ") + kTotalsWhere
             + QStringLiteral(" AND ChargeAmt < 0), 0) WHERE LoanID = ?"),
         {loanId, loanId});
}

// Updates an existing document when stored is true and otherwise creates an invoice or credit
// note. The result shows one of four ends: error text, missing, refused, or ok with the document's
// number.
ChargeDocumentSave SaveChargeDocument(const ChargeDocument& in, bool stored)
{
    ChargeDocumentSave out;
    // The dates are checked before anything is read or written: the document's date is
    // required, it and a stored row's incurred date lie inside the typed-date range.
    if (!in.TrxDate.isValid()) out.error = QStringLiteral("Date is required");
    else if (!IsTypedDateInRange(in.TrxDate) || (in.DueDate.isValid() && !IsTypedDateInRange(in.DueDate)))
        out.error = QStringLiteral("Invalid Date");
    if (!out.error.isEmpty()) return out;
    // The working copy lives outside the lambda because the failure message and the returned
    // number are taken from it afterwards.
    ChargeDocument d = in;
    const QStringList newValues = {dateText(d.TrxDate), d.ChargeAmt.toDisplay()};
    QString remarks, kind, comp;
    BusyCursor busy;
    try {
        // Tried again whole when another workstation's save of the loan stood in the way.
        RetryTransaction([&] {
            // An earlier attempt may have filled in a number, parties or flags, so each attempt
            // starts again from the caller's data.
            d = in;
            out = ChargeDocumentSave();
            Transaction tx;
            if (stored) {
                // The loan's row first; the document is read again under the lock (its loan stays).
                Recordset rs = OpenQuery(kSelect, {d.ChargeID});
                if (!rs.isEmpty()) {
                    LockLoanRow(rs.text(0, QStringLiteral("LoanID")));
                    rs = OpenQuery(kSelect, {d.ChargeID});
                }
                // The row may also have gone between the first read and the lock, which is why the
                // test follows the second read.
                if (rs.isEmpty()) {
                    out.missing = true;
                    return;
                }
                const ChargeDocument old = readRow(rs);
                // Batch and payment rows are not edited through this function.
                if (old.PType == kChargeBatch || old.PType == kChargePayment) {
                    out.refused = true;
                    return;
                }
                // Kind, company and loan come from the stored row, so the audit row and the totals
                // follow the database even if the caller passed something else.
                kind = old.PType;
                comp = old.CompCode;
                d.LoanID = old.LoanID;
                remarks = AuditRemarks(kind, d.ChargeID, newValues);
                QStringList sets;
                for (const QString& c : docColumns()) sets << c + QStringLiteral(" = ?");
                // The number goes last because the WHERE placeholder follows those of the SET
                // list.
                QVariantList v = docValues(d);
                v << d.ChargeID;
                Exec(QStringLiteral("UPDATE ChargeMast SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ChargeID = ?"), v);
            } else {
                // A new document needs a loan and one of the two kinds. This is tested before the
                // lock and before a number is drawn.
                if (d.LoanID.isEmpty() || (d.PType != kChargeInvoice && d.PType != kChargeCreditNote)) {
                    out.refused = true;
                    return;
                }
                LockLoanRow(d.LoanID);
                const Recordset loan = OpenQuery(QStringLiteral("SELECT CustID, CompCode FROM LoanMast WHERE LoanID = ?"), {d.LoanID});
                if (loan.isEmpty()) {
                    out.refused = true;
                    return;
                }
                // Customer and company are copied from the loan, replacing whatever the caller
                // supplied; the company also goes into the numbering call.
                d.CustID = loan.text(0, 0);
                d.CompCode = loan.text(0, 1);
                kind = d.PType;
                comp = d.CompCode;
                d.ChargeID = NextDocumentNo(d.PType == kChargeInvoice ? QStringLiteral("INV") : QStringLiteral("CN"), d.CompCode, true);
                // A new document starts with its whole amount as LateAmt and no LateInt: a charge
                // of 80 is stored with LateAmt 80 and LateInt 0, due on its own date. On an update
                // the caller's values are stored instead.
                d.DueDate = d.TrxDate;
                d.LateAmt = d.ChargeAmt;
                d.LateInt = Money();
                remarks = AuditRemarks(kind, d.ChargeID, newValues);
                // Names and values are appended in two parallel lists and must keep the same
                // order; the placeholders are counted from the names.
                QStringList cols = docColumns();
                cols << QStringLiteral("ChargeID") << QStringLiteral("LoanID") << QStringLiteral("CustID") << QStringLiteral("CompCode")
                     << QStringLiteral("UserID") << QStringLiteral("DateCreated") << QStringLiteral("PType");
                QVariantList v = docValues(d);
                v << d.ChargeID << d.LoanID << d.CustID << d.CompCode << CurrentUserID
                  << ServerNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) << d.PType;
                QStringList marks;
                for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
                Exec(QStringLiteral("INSERT INTO ChargeMast (") + cols.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                         + marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
                     v);
            }
            // Queued with the change, so that it commits (or rolls back) with it.
            WriteAuditRow(stored ? QStringLiteral("Modify") : QStringLiteral("Create"), kind, comp, d.ChargeID, remarks);
            // Runs after the row is written and before the commit, so the sums include this change
            // and are stored together with it.
            RecomputeChargeTotals(d.LoanID);
            tx.commit();
            out.ok = true;
        });
    } catch (const DbError& e) {
        // Drops whatever the failed attempt left in the result. The busy message names the loan if
        // one is known, otherwise the document.
        out = ChargeDocumentSave();
        out.error = ShownFailure(e.text(), d.LoanID.isEmpty() ? BusyMessage(in.ChargeID) : LoanBusyMessage(d.LoanID));
        return out;
    }
    if (out.ok) out.ChargeID = d.ChargeID;
    return out;
}

// Deletes a document and hands back the row as read under the lock, since
// PostChargeDocumentReversal needs its kind, amount and customer after it is gone.
ChargeDocumentDelete DeleteChargeDocument(const QString& chargeId)
{
    ChargeDocumentDelete out;
    QString remarks;
    BusyCursor busy;
    try {
        // Tried again whole when another workstation's save of the loan stood in the way.
        RetryTransaction([&] {
            out = ChargeDocumentDelete();
            Transaction tx;
            // The loan's row first; the document is read again under the lock.
            Recordset rs = OpenQuery(kSelect, {chargeId});
            if (!rs.isEmpty()) {
                LockLoanRow(rs.text(0, QStringLiteral("LoanID")));
                rs = OpenQuery(kSelect, {chargeId});
            }
            if (rs.isEmpty()) {
                out.missing = true;
                return;
            }
            out.doc = readRow(rs);
            // Built before the DELETE, from the date and amount that are about to disappear.
            remarks = AuditRemarks(out.doc.PType, chargeId, {dateText(out.doc.TrxDate), out.doc.ChargeAmt.toDisplay()});
            Exec(QStringLiteral("DELETE FROM ChargeMast WHERE ChargeID = ?"), {chargeId});
            // Queued with the deletion, so that it commits (or rolls back) with it.
            WriteAuditRow(QStringLiteral("Delete"), out.doc.PType, out.doc.CompCode, chargeId, remarks);
            RecomputeChargeTotals(out.doc.LoanID);
            tx.commit();
            out.ok = true;
        });
    } catch (const DbError& e) {
        // The document may already be filled in at this point, so callers go by ok and not by its
        // contents.
        out.ok = false;
        out.error = ShownFailure(e.text(), BusyMessage(chargeId));
        return out;
    }
    return out;
}

// Posts the opposite of an invoice or credit note to the linked accounts. True also means there
// was nothing to post: the link is off or the document is of another kind. False comes after a
// warning has been shown.
bool PostChargeDocumentReversal(const ChargeDocument& doc, const QString& custName, const QString& caption)
{
    if (Sys.LinkAcc != QLatin1String("1")) return true;
    if (doc.PType != kChargeInvoice && doc.PType != kChargeCreditNote) return true;
    QString day;
    // The workstation's date stands in when the server's cannot be read, so the posting still goes
    // ahead.
    try {
        day = GetServerDate();
    } catch (const DbError&) {
        day = QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"));
    }
    // Passed without its sign because the kind of posting gives the direction: a credit note of
    // -50 is reversed by an invoice of 50.
    const QString amount = doc.ChargeAmt.abs().toPlain();
    // Looks up the account code for a link. A failed query gives an empty code and the posting is
    // still attempted.
    auto account = [](const char* link) {
        try {
            return QueryValue(QStringLiteral("SELECT LinkAccCode FROM LinkAccMast WHERE LinkID = ?"), {QString::fromLatin1(link)});
        } catch (const DbError&) {
            return QString();
        }
    };
    BusyCursor busy;
    bool ok = false;
    QString what;
    if (doc.PType == kChargeInvoice) {
        // The invoice credited the sales account: its reversal debits it.
        ok = PostARCreditNote({doc.ChargeID, day, doc.CustID, CutText(QStringLiteral("Credit Note - Reversal of ") + doc.ChargeID, 50),
                               account("ARINV"), QString(), amount});
        what = QStringLiteral("Credit Note ");
    } else {
        // The header goes first and the line follows only once it has been accepted.
        ok = PostARInvoice({doc.ChargeID, day, doc.CustID, amount});
        if (ok)
            PostARInvoiceLine({doc.ChargeID, account("ARCN"), CutText(QStringLiteral("Invoice for reversal of ") + doc.ChargeID, 50), amount});
        what = QStringLiteral("Invoice ");
    }
    if (ok) return true;
    busy.restore();
    MsgBox(QStringLiteral("Alert !!\n") + what + doc.ChargeID + QStringLiteral(" to ") + custName + QStringLiteral(" not linked"),
           MsgExclamation, caption);
    return false;
}
