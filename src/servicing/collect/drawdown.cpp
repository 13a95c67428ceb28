/*
 * Reads, saves and deletes the drawdowns of a loan and keeps the loan's PayOutAmt equal to their
 * sum. SaveDrawdown and DeleteDrawdown share one pattern: lock the loan row, check the rules
 * against what is stored now, write the drawdown, queue the audit row, recompute PayOutAmt,
 * commit. A broken rule fills refusal and leaves the transaction uncommitted, while a database
 * failure fills error; ok is set only after the commit. Everything inside the retried lambda may
 * run more than once, so each attempt resets the outcome first.
 */
#include "servicing/collect/drawdown.h"
#include "core/datecheck.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/logs.h"
#include "core/numbering.h"

namespace {
QVariant textValue(const QString& s) { return s.isEmpty() ? QVariant(QString::fromLatin1("", 0)) : QVariant(s); }

// The loan row, held by this transaction until it ends (SQLite's write transaction holds the
// whole file).
Recordset holdLoan(const QString& loanId)
{
    // The amounts come back from the same call that takes the lock, so TotPay and LoanAmt cannot
    // be older than the lock.
    return LockLoanRowAndRead(loanId, QStringLiteral("SELECT LoanAmt, TotPay, CompCode, CustID FROM LoanMast WHERE LoanID = ?"),
                              {loanId});
}

void writePayOut(const QString& loanId)
{
    // Sums the stored rows afresh instead of adding or subtracting a difference, so it has to run
    // after the insert, update or delete and in the same transaction. With rows of 3000 and 2000,
    // deleting the second writes 3000.
    const Money total = OtherDrawdownsTotal(loanId);
    Exec(QStringLiteral("UPDATE LoanMast SET PayOutAmt = ? WHERE LoanID = ?"), {total.toSql(), loanId});
}
}

QString DrawdownAboveLoanMessage() { return QStringLiteral("Drawdown amount cannot more than loan amount"); }
QString DrawdownNegativeMessage() { return QStringLiteral("Drawdown amount cannot be negative"); }
QString DrawdownPaidLoanMessage() { return QStringLiteral("Loan with payment cannot change drawdown"); }

bool ReadDrawdownLoan(const QString& loanId, DrawdownLoanInfo& out)
{
    const Recordset rs = OpenQuery(QStringLiteral(
        "SELECT l.CustID, l.LoanAmt, l.TrxDate, l.TotPay, l.CompCode, l.DragLoan, c.CustName, l.StampingDate "
        "FROM LoanMast l INNER JOIN CustMast c ON c.CustID = l.CustID WHERE l.LoanID = ?"), {loanId});
    // The inner join means that a loan whose customer row is gone is also reported as not found.
    if (rs.isEmpty()) return false;
    out.LoanID = loanId;
    out.CustID = rs.text(0, QStringLiteral("CustID"));
    out.CustName = rs.text(0, QStringLiteral("CustName"));
    out.CompCode = rs.text(0, QStringLiteral("CompCode"));
    out.DragLoan = rs.text(0, QStringLiteral("DragLoan"));
    out.LoanAmt = rs.money(0, QStringLiteral("LoanAmt"));
    out.TotPay = rs.money(0, QStringLiteral("TotPay"));
    out.TrxDate = rs.value(0, QStringLiteral("TrxDate"));
    out.StampingDate = rs.value(0, QStringLiteral("StampingDate"));
    // Called without a key to exclude, so this is the total of every drawdown of the loan.
    out.drawn = OtherDrawdownsTotal(loanId);
    return true;
}

bool ReadDrawdown(const QString& sid, DrawdownRecord& out)
{
    const Recordset rs = OpenQuery(QStringLiteral(
        "SELECT LoanID, TrxDate, DrawDownAmt, Bank, ChqNo, Remarks, Payee FROM DrawDownMast WHERE SID = ?"), {sid});
    if (rs.isEmpty()) return false;
    out.SID = sid;
    out.LoanID = rs.text(0, QStringLiteral("LoanID"));
    out.TrxDate = rs.value(0, QStringLiteral("TrxDate"));
    out.DrawDownAmt = rs.money(0, QStringLiteral("DrawDownAmt"));
    out.Bank = rs.text(0, QStringLiteral("Bank"));
    out.ChqNo = rs.text(0, QStringLiteral("ChqNo"));
    out.Remarks = rs.text(0, QStringLiteral("Remarks"));
    out.Payee = rs.text(0, QStringLiteral("Payee"));
    return true;
}

Money OtherDrawdownsTotal(const QString& loanId, const QString& excludeSid)
{
    // SUM over no rows still yields one row, holding NULL, so a loan without drawdowns goes
    // through rs.money and not through the isEmpty branch.
    const Recordset rs = excludeSid.isEmpty()
        ? OpenQuery(QStringLiteral("SELECT SUM(DrawDownAmt) AS T FROM DrawDownMast WHERE LoanID = ?"), {loanId})
        : OpenQuery(QStringLiteral("SELECT SUM(DrawDownAmt) AS T FROM DrawDownMast WHERE LoanID = ? AND SID <> ?"),
                    {loanId, excludeSid});
    return rs.isEmpty() ? Money() : rs.money(0, QStringLiteral("T"));
}

DrawdownOutcome SaveDrawdown(const DrawdownSaveInput& in)
{
    DrawdownOutcome o;
    // A missing date, or one outside the typed-date range, is refused before anything is read.
    if (!IsTypedDateInRange(in.TrxDate)) {
        // An invalid QDate means no date was given; a valid one that reaches this line is outside
        // the range.
        o.refusal = in.TrxDate.isValid() ? QStringLiteral("Invalid Date") : QStringLiteral("Date is required");
        return o;
    }
    // Tested before zero so that each case gets its own text. Neither needs the database, so no
    // lock is taken for them.
    if (in.DrawDownAmt < Money()) {
        o.refusal = DrawdownNegativeMessage();
        return o;
    }
    if (in.DrawDownAmt.isZero()) {
        o.refusal = QStringLiteral("Drawdown amount is requured");
        return o;
    }
    QString remarks;
    QString compCode;
    try {
        // Tried again whole when another workstation's save of the loan stood in the way.
        RetryTransaction([&] {
            o = DrawdownOutcome();
            Transaction t;
            const Recordset loan = holdLoan(in.LoanID);
            if (loan.isEmpty()) {
                o.refusal = QStringLiteral("Loan ") + in.LoanID + QStringLiteral(" not found");
                return;
            }
            // Checked under the lock, because a payment may have been saved since the window read
            // the loan.
            if (loan.money(0, QStringLiteral("TotPay")) > Money()) {
                o.refusal = DrawdownPaidLoanMessage();
                return;
            }
            compCode = loan.text(0, QStringLiteral("CompCode"));
            // The row being edited is left out, or its old amount would count twice. With a loan
            // of 10000, other rows of 6000 and this row going from 3000 to 4000, the test is 6000
            // + 4000 = 10000, which passes since only more than the loan is refused; counting the
            // old 3000 would give 13000. For a new drawdown in.SID is empty and all rows count.
            if (OtherDrawdownsTotal(in.LoanID, in.SID) + in.DrawDownAmt > loan.money(0, QStringLiteral("LoanAmt"))) {
                o.refusal = DrawdownAboveLoanMessage();
                return;
            }
            const QVariant date = in.TrxDate.isValid() ? QVariant(in.TrxDate) : QVariant(QMetaType::fromType<QDate>());
            if (!in.SID.isEmpty()) {
                // The UPDATE below filters on SID alone, so this is what stops a key belonging to
                // another loan from being changed under this loan's lock and totals.
                if (OpenQuery(QStringLiteral("SELECT LoanID FROM DrawDownMast WHERE SID = ? AND LoanID = ?"), {in.SID, in.LoanID}).isEmpty()) {
                    o.refusal = QStringLiteral("Drawdown ") + in.SID + QStringLiteral(" not found");
                    return;
                }
                // Built before the UPDATE, while the stored row still has its old values.
                remarks = AuditRemarks(QStringLiteral("Drawdown"), in.SID, in.auditValues);
                Exec(QStringLiteral("UPDATE DrawDownMast SET TrxDate = ?, DrawDownAmt = ?, Payee = ?, Bank = ?, ChqNo = ?, "
                                    "Remarks = ? WHERE SID = ?"),
                     {date, in.DrawDownAmt.toSql(), textValue(in.Payee), textValue(in.Bank), textValue(in.ChqNo),
                      textValue(in.Remarks), in.SID});
                o.SID = in.SID;
            } else {
                // The key is drawn inside the retried block, so each attempt asks for its own, and
                // the audit remarks can be built only once it is known.
                o.SID = NextDocumentNo(QStringLiteral("DL"), compCode, true);
                remarks = AuditRemarks(QStringLiteral("Drawdown"), o.SID, in.auditValues);
                Exec(QStringLiteral("INSERT INTO DrawDownMast (SID, LoanID, CustID, TrxDate, CompCode, DrawDownAmt, Payee, Bank, "
                                    "ChqNo, Remarks, UserID, DateCreated) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {o.SID, in.LoanID, textValue(loan.text(0, QStringLiteral("CustID"))), date, textValue(compCode),
                      in.DrawDownAmt.toSql(), textValue(in.Payee), textValue(in.Bank), textValue(in.ChqNo),
                      textValue(in.Remarks), textValue(CurrentUserID), ServerNow()});
            }
            // Queued with the change, so that it commits (or rolls back) with it.
            WriteAuditRow(in.SID.isEmpty() ? QStringLiteral("Create") : QStringLiteral("Modify"), QStringLiteral("Drawdown"),
                          compCode, o.SID, remarks);
            // Placed after the row is written, so that the sum includes the new amount, and before
            // the commit, so that both are stored or neither.
            writePayOut(in.LoanID);
            t.commit();
            o.ok = true;
        });
    } catch (const DbError& e) {
        // Drops a key drawn by the failed attempt: for a new drawdown the caller gets an empty SID
        // back, not the number of a row that was never stored.
        o = DrawdownOutcome();
        o.error = ShownFailure(e.text(), LoanBusyMessage(in.LoanID));
        o.SID = in.SID;
        return o;
    }
    return o;
}

DrawdownOutcome DeleteDrawdown(const QString& sid, const QStringList& auditValues)
{
    DrawdownOutcome o;
    o.SID = sid;
    QString compCode, remarks;
    try {
        // Tried again whole when another workstation's save of the loan stood in the way.
        RetryTransaction([&] {
            o = DrawdownOutcome();
            // The reset above clears the key as well, so it is put back for the refusals that
            // follow.
            o.SID = sid;
            Transaction t;
            // The lock is taken by loan but the caller knows only the drawdown, so this first read
            // just finds which loan to hold.
            const Recordset row = OpenQuery(QStringLiteral("SELECT LoanID FROM DrawDownMast WHERE SID = ?"), {sid});
            if (row.isEmpty()) {
                o.refusal = QStringLiteral("Drawdown ") + sid + QStringLiteral(" not found");
                return;
            }
            const QString loanId = row.text(0, QStringLiteral("LoanID"));
            const Recordset loan = holdLoan(loanId);
            // Read again under the loan's lock: gone meanwhile is not found.
            if (OpenQuery(QStringLiteral("SELECT LoanID FROM DrawDownMast WHERE SID = ? AND LoanID = ?"), {sid, loanId}).isEmpty()) {
                o.refusal = QStringLiteral("Drawdown ") + sid + QStringLiteral(" not found");
                return;
            }
            // A drawdown whose loan row no longer exists can still be deleted. Its audit row then
            // has an empty company, and the PayOutAmt update matches no row.
            if (!loan.isEmpty() && loan.money(0, QStringLiteral("TotPay")) > Money()) {
                o.refusal = DrawdownPaidLoanMessage();
                return;
            }
            compCode = loan.isEmpty() ? QString() : loan.text(0, QStringLiteral("CompCode"));
            remarks = AuditRemarks(QStringLiteral("Drawdown"), sid, auditValues);
            Exec(QStringLiteral("DELETE FROM DrawDownMast WHERE SID = ?"), {sid});
            // Queued with the deletion, so that it commits (or rolls back) with it.
            WriteAuditRow(QStringLiteral("Delete"), QStringLiteral("Drawdown"), compCode, sid, remarks);
            writePayOut(loanId);
            t.commit();
            o.ok = true;
        });
    } catch (const DbError& e) {
        o = DrawdownOutcome();
        o.SID = sid;
        // The busy text names the drawdown, since the loan's number is known only inside the
        // lambda.
        o.error = ShownFailure(e.text(), BusyMessage(QStringLiteral("Drawdown ") + sid));
        return o;
    }
    return o;
}
