#include "servicing/calc/settlement.h"
#include "core/db.h"
#include "core/globals.h"
#include "payments/paymentnumbers.h"
#include "schedule/customertotals.h"
#include "schedule/rebuild.h"
#include <QVector>

namespace {
QVariant dateOrNull(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate)); }

// The running number after the last "-" of a payment code; -1 when there is none.
qint64 payIdNumber(const QString& payId, const QString& loanId)
{
    if (!payId.startsWith(loanId + QLatin1Char('-'))) return -1;
    bool ok = false;
    const qint64 n = payId.mid(loanId.size() + 1).toLongLong(&ok);
    return ok ? n : -1;
}

void rebuildBoth(const QString& loanId, const QString& custId)
{
    if (!RebuildLoan(loanId)) throw DbError(QStringLiteral("The loan %1 could not be rebuilt; nothing was saved").arg(loanId));
    if (!RebuildCustomer(custId))
        throw DbError(QStringLiteral("The customer %1 could not be rebuilt; nothing was saved").arg(custId));
}
}

std::optional<Money> SettlementRebate(Money loanBal, Money settleAmount)
{
    if (settleAmount > loanBal) return std::nullopt;
    return loanBal - settleAmount;
}

SettlementOutcome PostSettlement(const SettlementPostInput& in)
{
    SettlementOutcome out;
    const auto rebate = SettlementRebate(in.LoanBal, in.settleAmount);
    if (!rebate) {
        out.error = QStringLiteral("Payment Amount cannot more than Loan Balance");
        return out;
    }
    try {
        Transaction tx(Conn2());
        const Recordset unpaid = OpenQuery(
            QStringLiteral("SELECT SchID FROM SchMast WHERE LoanID = ? AND PayableAmt <> Payment ORDER BY SchID"), {in.LoanID});
        if (unpaid.isEmpty()) throw DbError(QStringLiteral("Loan %1 has no unpaid schedule").arg(in.LoanID));
        const int schId = int(unpaid.integer(0, "SchID"));
        out.PayID = DrawPaymentId(in.LoanID);
        out.ReceiptNo = DrawReceiptNo(in.CompCode, in.PayDate);
        const QString bal = in.LoanBal.toSql(), zero = Money().toSql();
        Exec(QStringLiteral(
                 "INSERT INTO PaymentMast (PayID, LoanID, CustID, SchID, PayDate, CollectInfoID, PayAmt, IntAmt, ChargeAmt, "
                 "DiscAmt, Bank, ChqNo, SalesmanID, SalesmanComm, LastDueDate, NextDueDate, PaymentStatus, PayableAmt, "
                 "IntChargeAmt, DragInt, Memo1, Memo2, Memo3, OldLoanBal, NewLoanBal, CollectorAmt, DeletePayID, UserID, "
                 "settlement, CompCode, TopUpAmt, BankOpenBal, WithdrawAmt, RepaymentAmt, BankinReturn, BankCloseBal, "
                 "ReceiptNo, DateCreated, InstalAmt, PayExtra) "
                 "VALUES (?, ?, ?, ?, ?, 'CASH', ?, ?, ?, ?, '', '', 'NIL', ?, ?, ?, ?, ?, ?, ?, '', '', '', ?, ?, ?, '', ?, "
                 "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {out.PayID, in.LoanID, in.CustID, schId, in.PayDate, bal, in.IntAmt.toSql(), zero, rebate->toSql(), zero,
              dateOrNull(QDate()), dateOrNull(in.NextDueDate), in.PaymentStatus, bal, in.IntAmt.toSql(), zero, bal, zero,
              zero, CurrentUserID, true, in.CompCode, zero, zero, zero, zero, zero, zero, out.ReceiptNo,
              ServerNow().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), bal, zero});
        for (int r = 0; r < unpaid.rowCount(); ++r) {
            const QVariant id = unpaid.value(r, "SchID");
            if (r == 0)
                Exec(QStringLiteral("UPDATE SchMast SET Payment = PayableAmt, IntChargeAmt = COALESCE(IntChargeAmt, 0) + ?, "
                                    "IntAmt = COALESCE(IntAmt, 0) + ? WHERE LoanID = ? AND SchID = ?"),
                     {in.IntAmt.toSql(), in.IntAmt.toSql(), in.LoanID, id});
            else
                Exec(QStringLiteral("UPDATE SchMast SET Payment = PayableAmt WHERE LoanID = ? AND SchID = ?"), {in.LoanID, id});
        }
        const Recordset loan = OpenQuery(QStringLiteral("SELECT TotPay, TotInt, TotDiscAmt FROM LoanMast WHERE LoanID = ?"),
                                         {in.LoanID});
        if (!loan.isEmpty())
            Exec(QStringLiteral("UPDATE LoanMast SET TotPay = ?, TotInt = ?, TotDiscAmt = ?, LoanBal = 0, NextDueDate = ?, "
                                "LastPaymentNo = ?, LastPaymentDate = ? WHERE LoanID = ?"),
                 {(loan.money(0, "TotPay") + in.LoanBal).toSql(), (loan.money(0, "TotInt") + in.IntAmt).toSql(),
                  (loan.money(0, "TotDiscAmt") + *rebate).toSql(), dateOrNull(in.NextDueDate), out.PayID, in.PayDate,
                  in.LoanID});
        const Recordset cust = OpenQuery(QStringLiteral("SELECT TotLoanBal FROM CustMast WHERE CustID = ?"), {in.CustID});
        if (!cust.isEmpty())
            Exec(QStringLiteral("UPDATE CustMast SET TotLoanBal = ? WHERE CustID = ?"),
                 {(cust.money(0, "TotLoanBal") - in.LoanBal).toSql(), in.CustID});
        rebuildBoth(in.LoanID, in.CustID);
        tx.commit();
    } catch (const DbError& e) {
        out.error = e.text();
        out.ReceiptNo.clear();
        return out;
    }
    out.ok = true;
    return out;
}

QVector<Money> SettlementDeleteWalk(Money paidAmount, const QVector<Money>& payments)
{
    QVector<Money> out(payments.size());
    Money remainder = paidAmount;
    for (int i = 0; i < payments.size(); ++i) {
        remainder -= payments[i];
        if (i + 1 < payments.size()) continue;
        // What the settlement's own row held before it; an over-subtraction gives 0.
        const Money before = -remainder;
        out[i] = Money::min(Money::max(before, Money()), payments[i]);
    }
    return out;
}

SettlementOutcome DeleteSettlement(const SettlementDeleteInput& in)
{
    SettlementOutcome out;
    out.PayID = in.PayID;
    try {
        Transaction tx(Conn2());
        if (Exec(QStringLiteral("DELETE FROM PaymentMast WHERE PayID = ? AND settlement = ?"), {in.PayID, true}) != 1)
            throw DbError(QStringLiteral("Record not found or this is not Settlement Payment"));
        // The counter steps back only onto the number just freed.
        const QString stored = QueryValue(QStringLiteral("SELECT LoanNo FROM NumberMast WHERE CustID = ?"), {in.LoanID});
        bool ok = false;
        const qint64 next = stored.trimmed().toLongLong(&ok);
        const qint64 deleted = payIdNumber(in.PayID, in.LoanID);
        if (ok && deleted > 0 && next - 1 == deleted)
            Exec(QStringLiteral("UPDATE NumberMast SET LoanNo = ? WHERE CustID = ?"), {QString::number(deleted), in.LoanID});
        const Recordset rows = OpenQuery(
            QStringLiteral("SELECT SchID, Payment FROM SchMast WHERE LoanID = ? AND SchID >= ? ORDER BY SchID DESC"),
            {in.LoanID, in.SchID});
        if (rows.isEmpty()) throw DbError(QStringLiteral("Loan %1 has no schedule row %2").arg(in.LoanID).arg(in.SchID));
        QVector<Money> paid;
        for (int r = 0; r < rows.rowCount(); ++r) paid << rows.money(r, "Payment");
        const QVector<Money> back = SettlementDeleteWalk(in.PayAmt, paid);
        for (int r = 0; r < rows.rowCount(); ++r) {
            const bool own = r + 1 == rows.rowCount();
            if (own)
                Exec(QStringLiteral("UPDATE SchMast SET Payment = ?, IntChargeAmt = COALESCE(IntChargeAmt, 0) - ?, "
                                    "IntAmt = COALESCE(IntAmt, 0) - ? WHERE LoanID = ? AND SchID = ?"),
                     {back[r].toSql(), in.IntAmt.toSql(), in.IntAmt.toSql(), in.LoanID, rows.value(r, "SchID")});
            else
                Exec(QStringLiteral("UPDATE SchMast SET Payment = ? WHERE LoanID = ? AND SchID = ?"),
                     {back[r].toSql(), in.LoanID, rows.value(r, "SchID")});
        }
        const Recordset loan = OpenQuery(
            QStringLiteral("SELECT TotPay, TotInt, TotDiscAmt, LoanBal FROM LoanMast WHERE LoanID = ?"), {in.LoanID});
        if (!loan.isEmpty())
            Exec(QStringLiteral("UPDATE LoanMast SET TotPay = ?, TotInt = ?, TotDiscAmt = ?, NextDueDate = ?, LoanBal = ? "
                                "WHERE LoanID = ?"),
                 {(loan.money(0, "TotPay") - in.PayAmt).toSql(), (loan.money(0, "TotInt") - in.IntAmt).toSql(),
                  (loan.money(0, "TotDiscAmt") - in.DiscAmt).toSql(), dateOrNull(in.NextDueDate),
                  (loan.money(0, "LoanBal") + in.PayAmt).toSql(), in.LoanID});
        const Recordset cust = OpenQuery(QStringLiteral("SELECT TotLoanBal FROM CustMast WHERE CustID = ?"), {in.CustID});
        if (!cust.isEmpty())
            Exec(QStringLiteral("UPDATE CustMast SET TotLoanBal = ? WHERE CustID = ?"),
                 {(cust.money(0, "TotLoanBal") + in.PayAmt).toSql(), in.CustID});
        rebuildBoth(in.LoanID, in.CustID);
        tx.commit();
    } catch (const DbError& e) {
        out.error = e.text();
        return out;
    }
    out.ok = true;
    return out;
}
