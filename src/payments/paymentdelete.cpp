#include "payments/paymentdelete.h"
#include "core/db.h"
#include "core/logs.h"
#include "core/sqltext.h"
#include "payments/paymentrebuild.h"
#include "payments/paymentwaiver.h"

namespace {QVariant bind(Money m) { return m.toSql(); }
}

bool PaymentOldValues::spreadTopUp() const { return !topAmt.isZero() && topTerm.truncate(0).raw() != 0; }

Money PaymentOldValues::topUpEffect() const
{
    return spreadTopUp() ? topAmt * (topTerm.truncate(0).raw() / 10000) : topUpAmt;
}

std::optional<PaymentOldValues> ReadPaymentOldValues(const QString& payId)
{
    const Recordset rs = OpenQuery(QStringLiteral("SELECT PayID, LoanID, CustID, SchID, SalesmanID, ChqNo, PayAmt, IntAmt, "
                                                  "CollectorAmt, ChargeAmt, SalesmanComm, IntChargeAmt, DragInt, DiscAmt, "
                                                  "TopUpAmt, TopTerm, TopAmt FROM PaymentMast WHERE PayID = ?"),
                                   {payId});
    if (rs.isEmpty()) return std::nullopt;
    PaymentOldValues v;
    v.payId = rs.text(0, "PayID");
    v.loanId = rs.text(0, "LoanID");
    v.custId = rs.text(0, "CustID");
    v.schId = int(rs.integer(0, "SchID"));
    v.salesmanId = rs.text(0, "SalesmanID");
    v.chqNo = rs.text(0, "ChqNo");
    v.payAmt = rs.money(0, "PayAmt");
    v.intAmt = rs.money(0, "IntAmt");
    v.collectorAmt = rs.money(0, "CollectorAmt");
    v.chargeAmt = rs.money(0, "ChargeAmt");
    v.salesmanComm = rs.money(0, "SalesmanComm");
    v.intChargeAmt = rs.money(0, "IntChargeAmt");
    v.dragInt = rs.money(0, "DragInt");
    v.discAmt = rs.money(0, "DiscAmt");
    v.topUpAmt = rs.money(0, "TopUpAmt");
    v.topTerm = rs.money(0, "TopTerm");
    v.topAmt = rs.money(0, "TopAmt");
    return v;
}

void ReversePaymentTotals(const PaymentOldValues& v)
{
    const Money effect = v.topUpEffect();
    // Each row is read, changed in exact money and written back; a null reads as 0.
    Recordset rs = OpenQuery(QStringLiteral("SELECT TotPay, TotInt, TotCollectorAmt, TotCharge, TotDiscAmt, LoanBal, TopUpAmt "
                                            "FROM LoanMast WHERE LoanID = ?"),
                             {v.loanId});
    if (!rs.isEmpty())
        Exec(QStringLiteral("UPDATE LoanMast SET TotPay = ?, LoanBal = ?, TotInt = ?, TotCollectorAmt = ?, TotCharge = ?, "
                            "TotDiscAmt = ?, TopUpAmt = ? WHERE LoanID = ?"),
             {bind(rs.money(0, "TotPay") - v.payAmt), bind(rs.money(0, "LoanBal") + v.payAmt - effect),
              bind(rs.money(0, "TotInt") - v.intAmt), bind(rs.money(0, "TotCollectorAmt") - v.collectorAmt),
              bind(rs.money(0, "TotCharge") - v.chargeAmt), bind(rs.money(0, "TotDiscAmt") - v.discAmt),
              bind(rs.money(0, "TopUpAmt") - v.topUpAmt), v.loanId});

    rs = OpenQuery(QStringLiteral("SELECT Payment, IntChargeAmt, DragInt, DragIntPaid, IntAmt, PayableAmt FROM SchMast "
                                  "WHERE LoanID = ? AND SchID = ?"),
                   {v.loanId, v.schId});
    if (!rs.isEmpty())
        Exec(QStringLiteral("UPDATE SchMast SET Payment = ?, IntChargeAmt = ?, DragInt = ?, DragIntPaid = ?, IntAmt = ?, "
                            "PayableAmt = ? WHERE LoanID = ? AND SchID = ?"),
             {bind(rs.money(0, "Payment") - v.payAmt), bind(rs.money(0, "IntChargeAmt") - v.intChargeAmt),
              bind(rs.money(0, "DragInt") - v.dragInt), bind(rs.money(0, "DragIntPaid") - v.collectorAmt),
              bind(rs.money(0, "IntAmt") - v.intAmt),
              bind(v.spreadTopUp() ? rs.money(0, "PayableAmt") : rs.money(0, "PayableAmt") - v.topUpAmt), v.loanId, v.schId});

    if (v.spreadTopUp()) {
        // The rows keep their place whatever their payable comes to; the rebuild sets it again.
        const qint64 terms = v.topTerm.truncate(0).raw() / 10000;
        rs = OpenQuery(QStringLiteral("SELECT SchID, PayableAmt FROM SchMast WHERE LoanID = ? AND SchID >= ? AND SchID <= ? "
                                      "ORDER BY SchID"),
                       {v.loanId, v.schId, qint64(v.schId) + terms - 1});
        for (int r = 0; r < rs.rowCount(); ++r)
            Exec(QStringLiteral("UPDATE SchMast SET PayableAmt = ? WHERE LoanID = ? AND SchID = ?"),
                 {bind(rs.money(r, "PayableAmt") - v.topAmt), v.loanId, rs.integer(r, "SchID")});
    }

    rs = OpenQuery(QStringLiteral("SELECT TotLoanBal, TotTopUpAmt FROM CustMast WHERE CustID = ?"), {v.custId});
    if (!rs.isEmpty())
        Exec(QStringLiteral("UPDATE CustMast SET TotLoanBal = ?, TotTopUpAmt = ? WHERE CustID = ?"),
             {bind(rs.money(0, "TotLoanBal") + v.payAmt - effect), bind(rs.money(0, "TotTopUpAmt") - v.topUpAmt), v.custId});

    rs = OpenQuery(QStringLiteral("SELECT TotPayComm FROM SalesmanMast WHERE SalesmanID = ?"), {v.salesmanId});
    if (!rs.isEmpty())
        Exec(QStringLiteral("UPDATE SalesmanMast SET TotPayComm = ? WHERE SalesmanID = ?"),
             {bind(rs.money(0, "TotPayComm") - v.salesmanComm), v.salesmanId});
}

QString PaymentDeleteErrorMessage(const QString& error)
{
    return QStringLiteral("an error occurs during deleting payment") + QLatin1Char('\n') + error;
}

PaymentDeleteOutcome DeletePaymentRecord(const QString& payId, const QString& mode)
{
    PaymentDeleteOutcome out;
    QString remarks, compCode;
    auto fail = [&](const QString& error) {
        out.error = error;
        out.message = PaymentDeleteErrorMessage(error);
        out.chargesRestored = 0;
        WriteDayLogLine(mode + QStringLiteral(" - error Rollback 0 - ") + error);
        return out;
    };
    // After Clear nothing is loaded: nothing is deleted, and no stale amount is taken back.
    if (payId.trimmed().isEmpty()) return fail(QStringLiteral("Payment ID required"));
    try {
        Transaction tx;
        const auto v = ReadPaymentOldValues(payId);
        if (!v) throw DbError(QStringLiteral("Payment ID %1 not found").arg(payId));
        out.deleted = *v;
        const Recordset rs =
            OpenQuery(QStringLiteral("SELECT PayAmt, CollectorAmt, IntAmt, DiscAmt, PayDate, CompCode FROM PaymentMast WHERE PayID = ?"),
                      {payId});
        compCode = rs.text(0, "CompCode");
        const auto payDate = rs.date(0, "PayDate");
        remarks = AuditRemarks(QStringLiteral("Payment"), payId,
                               {rs.money(0, "PayAmt").toPlain(), rs.money(0, "CollectorAmt").toPlain(),
                                rs.money(0, "IntAmt").toPlain(), rs.money(0, "DiscAmt").toPlain(),
                                payDate ? payDate->toString(QStringLiteral("dd-MM-yyyy")) : QString()});
        Exec(QStringLiteral("DELETE FROM PaymentMast WHERE PayID = ?"), {payId});
        Exec(QStringLiteral("UPDATE ChqMast SET PayID = '', PayDate = NULL WHERE PayID = ? OR (LoanID = ? AND ChqNo = ?)"),
             {payId, v->loanId, v->chqNo});
        ReversePaymentTotals(*v);
        out.chargesRestored = RestoreWaivedCharges(payId);
        const Recordset loan = OpenQuery(QStringLiteral("SELECT CustID FROM LoanMast WHERE LoanID = ?"), {v->loanId});
        if (!loan.isEmpty()) {
            RebuildPaymentLoan(v->loanId);
            RebuildPaymentCustomer(loan.text(0, "CustID"));
        }
        if (v->custId != (loan.isEmpty() ? QString() : loan.text(0, "CustID")) && !v->custId.isEmpty())
            RebuildPaymentCustomer(v->custId);
        tx.commit();
    } catch (const std::exception& e) {
        return fail(ErrorText(e));
    }
    out.ok = true;
    WriteAuditRow(QStringLiteral("Delete"), QStringLiteral("Payment"), compCode, payId, remarks);
    return out;
}
