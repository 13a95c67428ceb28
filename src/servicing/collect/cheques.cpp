/*
 * Resolves a typed code to a loan, lists that loan's cheques, and adds, changes or removes one of
 * them. The three writing functions pass a lambda to inLockedLoan, which locks the loan's row,
 * runs the checks and the write, and commits only when the lambda returns true. Checks on stored
 * rows are made inside that transaction, so they see the state the write will act on. The cheque
 * date needs no database and is checked before the lock is taken.
 */
#include "servicing/collect/cheques.h"
#include "core/access.h"
#include "core/datecheck.h"
#include "core/globals.h"
#include <QCoreApplication>

namespace {
QVariant textValue(const QString& s) { return s.isEmpty() ? QVariant(QString::fromLatin1("", 0)) : QVariant(s); }

// The row the entry stands for, read inside the caller's transaction.
Recordset entryRow(const ChequeEntry& e)
{
    // A loaded row is found by its SeqNo, and LoanID must match as well, so an entry whose loan
    // has been changed finds nothing.
    if (e.SeqNo > 0)
        return OpenQuery(QStringLiteral("SELECT SeqNo, ChqStatus, PayID FROM ChqMast WHERE SeqNo = ? AND LoanID = ?"),
                         {e.SeqNo, e.LoanID});
    // Should the loan hold the number twice, the callers act on row 0, the one with the lowest
    // SeqNo.
    return OpenQuery(QStringLiteral("SELECT SeqNo, ChqStatus, PayID FROM ChqMast WHERE LoanID = ? AND ChqNo = ? ORDER BY SeqNo"),
                     {e.LoanID, e.ChqNo});
}

// A row stored without a status counts as NEW and can still be changed or removed.
bool isNew(const QString& status) { return status.isEmpty() || status == QLatin1String("NEW"); }

// The refusal of a cheque date that is missing or outside the typed-date range; empty when it passes.
QString chequeDateRefusal(const QDate& d)
{
    if (IsTypedDateInRange(d)) return {};
    if (!d.isValid())
        return QCoreApplication::translate("Cheques", "Cheque No, Cheque Amount, Cheque Date and Bank is required");
    return QCoreApplication::translate("Cheques", "Invalid Date, Please check");
}
}

ChequeLoanFind ReadChequeLoan(const QString& code, ChequeLoan& out)
{
    QString loan = code;
    // The old code wins: when the text is one loan's OldLoanCode and another loan's LoanID, the
    // first loan is taken.
    const QString byOld = QueryValue(QStringLiteral("SELECT LoanID FROM LoanMast WHERE OldLoanCode = ? ORDER BY LoanID"), {code});
    if (!byOld.isEmpty()) loan = byOld;
    const Recordset rs = OpenQuery(QStringLiteral(
        "SELECT l.LoanID, l.CustID, l.UserID, l.TrxDate, c.CustName FROM LoanMast l "
        "LEFT JOIN CustMast c ON c.CustID = l.CustID WHERE l.LoanID = ?"), {loan});
    if (rs.isEmpty()) return ChequeLoanFind::NotFound;
    out.LoanID = rs.text(0, QStringLiteral("LoanID"));
    out.CustID = rs.text(0, QStringLiteral("CustID"));
    out.UserID = rs.text(0, QStringLiteral("UserID"));
    out.CustName = rs.text(0, QStringLiteral("CustName"));
    out.TrxDate = rs.value(0, QStringLiteral("TrxDate"));
    // out is already filled at this point, so a caller told OtherUsersLoan still holds that loan's
    // details; only NotFound leaves out untouched.
    if (UserFindsOwnChequesOnly() && out.UserID.compare(CurrentUserID, Qt::CaseInsensitive) != 0)
        return ChequeLoanFind::OtherUsersLoan;
    return ChequeLoanFind::Found;
}

Recordset ReadRegisterCheques(const QString& loanId)
{
    return OpenQuery(QStringLiteral(
        "SELECT ChqNo, ChqDate, ChqAmt, ChqBank, ChqStatus, PayID, SeqNo FROM ChqMast WHERE LoanID = ? "
        "ORDER BY ChqDate, SeqNo"), {loanId});
}

namespace {
// Runs change in one transaction holding the loan's row first (a payment taking the cheque
// holds it too), tried again whole when another workstation's save of the loan stood in the
// way; change returns false to store nothing, having set the outcome's result.
template <typename Change> ChequeOutcome inLockedLoan(const QString& loanId, Change change)
{
    ChequeOutcome o;
    try {
        RetryTransaction([&] {
            // Each attempt starts from a fresh outcome, so a result or status set in an attempt
            // that was rolled back does not survive into the next.
            o = ChequeOutcome();
            Transaction t;
            LockLoanRow(loanId);
            // Leaving here destroys the transaction without a commit. Done is set only after
            // commit returns, so a commit that throws still reports Failed.
            if (!change(o)) return;
            t.commit();
            o.result = ChequeResult::Done;
        });
    } catch (const DbError& err) {
        o.error = err.text();
    }
    return o;
}
}

ChequeOutcome AddCheque(const ChequeEntry& e)
{
    ChequeOutcome o;
    o.error = chequeDateRefusal(e.ChqDate);
    if (!o.error.isEmpty()) return o;
    return inLockedLoan(e.LoanID, [&](ChequeOutcome& out) {
        // Looked up under the loan's lock: two workstations adding the same number through this
        // function run one after the other, and the second gets Exists.
        if (!OpenQuery(QStringLiteral("SELECT SeqNo FROM ChqMast WHERE LoanID = ? AND ChqNo = ?"), {e.LoanID, e.ChqNo}).isEmpty()) {
            out.result = ChequeResult::Exists;
            return false;
        }
        InsertReturningId(QStringLiteral("ChqMast"),
                          {QStringLiteral("LoanID"), QStringLiteral("ChqNo"), QStringLiteral("ChqDate"), QStringLiteral("ChqBank"),
                           QStringLiteral("ChqAmt"), QStringLiteral("ChqStatus"), QStringLiteral("PayID")},
                          {e.LoanID, e.ChqNo, e.ChqDate, textValue(e.ChqBank.toUpper()), e.ChqAmt.toSql(),
                           QStringLiteral("NEW"), QString::fromLatin1("", 0)},
                          QStringLiteral("SeqNo"));
        return true;
    });
}

namespace {
// The loaded cheque is still stored and still NEW; otherwise the outcome says which not.
bool stillNew(const Recordset& row, ChequeOutcome& o)
{
    if (row.isEmpty()) {
        o.result = ChequeResult::NotFound;
        return false;
    }
    // The status is filled in even when the row passes, so result, not status, tells whether the
    // cheque was refused.
    o.status = row.text(0, QStringLiteral("ChqStatus"));
    if (!isNew(o.status)) {
        o.result = ChequeResult::NotNew;
        return false;
    }
    return true;
}
}

ChequeOutcome UpdateCheque(const ChequeEntry& e)
{
    ChequeOutcome o;
    o.error = chequeDateRefusal(e.ChqDate);
    if (!o.error.isEmpty()) return o;
    return inLockedLoan(e.LoanID, [&](ChequeOutcome& out) {
        const Recordset row = entryRow(e);
        if (!stillNew(row, out)) return false;
        // The key is the SeqNo just read, because the entry's own is 0 when typed by hand. ChqNo
        // is not among the columns set, so a number retyped over a loaded cheque is not stored.
        Exec(QStringLiteral("UPDATE ChqMast SET ChqDate = ?, ChqBank = ?, ChqAmt = ? WHERE SeqNo = ?"),
             {e.ChqDate, textValue(e.ChqBank.toUpper()), e.ChqAmt.toSql(), row.integer(0, QStringLiteral("SeqNo"))});
        return true;
    });
}

ChequeOutcome RemoveCheque(const ChequeEntry& e)
{
    return inLockedLoan(e.LoanID, [&](ChequeOutcome& out) {
        const Recordset row = entryRow(e);
        if (!stillNew(row, out)) return false;
        // A payment can be recorded on a row whose status is still NEW, so the status check alone
        // would let a used cheque be deleted.
        if (!row.text(0, QStringLiteral("PayID")).isEmpty()) {
            out.result = ChequeResult::Used;
            return false;
        }
        Exec(QStringLiteral("DELETE FROM ChqMast WHERE SeqNo = ?"), {row.integer(0, QStringLiteral("SeqNo"))});
        return true;
    });
}
