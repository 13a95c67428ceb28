#include "payments/paymentdelete.h"
#include "core/db.h"
#include "core/logs.h"
#include "core/settings.h"
#include "core/sqltext.h"
#include "payments/paymentrebuild.h"
#include "payments/paymentsave.h"
#include "payments/paymentwaiver.h"
#include "schedule/rebuild_db.h"
#include <algorithm>

namespace {
const QString kOldValues = QStringLiteral("SELECT PayID, LoanID, CustID, SchID, SalesmanID, ChqNo, PayAmt, IntAmt, "
                                          "CollectorAmt, ChargeAmt, SalesmanComm, IntChargeAmt, DragInt, DiscAmt, "
                                          "TopUpAmt, TopTerm, TopAmt FROM PaymentMast WHERE PayID = ?");
std::optional<PaymentOldValues> oldValuesOf(const Recordset& rs);
// A payment that is not deleted: the message, shown as it stands.
struct DeleteRefused {
    QString message;
};
}

std::optional<PaymentOldValues> ReadPaymentOldValues(const QString& payId) { return oldValuesOf(OpenQuery(kOldValues, {payId})); }

namespace {
std::optional<PaymentOldValues> oldValuesOf(const Recordset& rs)
{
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
}

int ClearPostedMarks(const QString& payId)
{
    if (payId.trimmed().isEmpty()) return 0;
    // Only posted rows are in the PayID index.
    const int planned = Exec(QStringLiteral("UPDATE PaymentList SET PayID = '', DateCreated = NULL, UserID = '' "
                                            "WHERE PayID = ? AND PayID <> ''"),
                             {payId});
    const int bank = Exec(QStringLiteral("UPDATE BankRecord SET PayID = '', ErrMsg = '' WHERE PayID = ?"), {payId});
    const int older = Exec(QStringLiteral("UPDATE PaymentReader SET PayID = '', ErrMsg = '' WHERE PayID = ?"), {payId});
    return std::max(planned, 0) + std::max(bank, 0) + std::max(older, 0);
}

QString PaymentDeleteErrorMessage(const QString& error)
{
    return QStringLiteral("an error occurs during deleting payment") + QLatin1Char('\n') + error;
}

PaymentDeleteOutcome DeletePaymentRecord(const QString& payId, const QString& mode)
{
    PaymentDeleteOutcome out;
    QString remarks, compCode;
    // The day log keeps the driver's text; the clerk sees the busy message for a busy database.
    auto fail = [&](const QString& error, const QString& shown) {
        out.error = shown;
        out.message = PaymentDeleteErrorMessage(shown);
        out.chargesRestored = out.marksCleared = 0;
        WriteDayLogLine(mode + QStringLiteral(" - error Rollback 0 - ") + error);
        return out;
    };
    // After Clear nothing is loaded: nothing is deleted.
    if (payId.trimmed().isEmpty()) return fail(QStringLiteral("Payment ID required"), QStringLiteral("Payment ID required"));
    try {
        // Tried again whole when another workstation's save of the loan stood in the way.
        RetryTransaction([&] {
            out.chargesRestored = out.marksCleared = 0;
            Transaction tx;
            auto notFound = [&] { return DbError(QStringLiteral("Payment ID %1 not found").arg(payId)); };
            // The loan's row is locked first; the payment is read again under the lock, and an
            // edit that moved it to another loan meanwhile has that loan locked as well.
            std::optional<PaymentOldValues> v = ReadPaymentOldValues(payId);
            for (int attempt = 0;; ++attempt) {
                if (!v) throw notFound();
                const QString locked = v->loanId;
                v = oldValuesOf(LockLoanRowAndRead(locked, kOldValues, {payId}));
                if (!v) throw notFound();
                if (v->loanId == locked) break;
                if (attempt >= 3) throw DbError(QStringLiteral("Payment ID %1 is being changed on another workstation").arg(payId));
            }
            out.deleted = *v;
            // Then the customers (the loan's and the one the payment names), before anything else.
            const Recordset loan = OpenQuery(QStringLiteral("SELECT CustID, LoanStatus FROM LoanMast WHERE LoanID = ?"), {v->loanId});
            LockCustomerRows({loan.isEmpty() ? QString() : loan.text(0, "CustID"), v->custId});
            // A closed loan's payments stay: its balance is parked until it is opened again.
            const QString status = loan.isEmpty() ? QString() : loan.text(0, "LoanStatus");
            if (IsClosedLoanStatus(status)) throw DeleteRefused{ClosedLoanPaymentText(status)};
            if (Sys.TransLogs) { // the audit row's company and words
                const Recordset rs = OpenQuery(
                    QStringLiteral("SELECT PayAmt, CollectorAmt, IntAmt, DiscAmt, PayDate, CompCode FROM PaymentMast WHERE PayID = ?"),
                    {payId});
                compCode = rs.text(0, "CompCode");
                const auto payDate = rs.date(0, "PayDate");
                remarks = AuditRemarks(QStringLiteral("Payment"), payId,
                                       {rs.money(0, "PayAmt").toPlain(), rs.money(0, "CollectorAmt").toPlain(),
                                        rs.money(0, "IntAmt").toPlain(), rs.money(0, "DiscAmt").toPlain(),
                                        payDate ? payDate->toString(QStringLiteral("dd-MM-yyyy")) : QString()});
            }
            // What the save wrote, taken back: the row, the cheque link, the waiver and the marks
            // of a batch or bank posting; the rebuilds then recompute every total it moved.
            const auto removed = ReadRebuildPayment(payId, Conn2());
            ExecLater(QStringLiteral("DELETE FROM PaymentMast WHERE PayID = ?"), {payId});
            ExecLater(QStringLiteral("UPDATE ChqMast SET PayID = '', PayDate = NULL WHERE PayID = ?"), {payId});
            out.chargesRestored = RestoreWaivedCharges(payId);
            out.marksCleared = ClearPostedMarks(payId);
            QStringList customers;
            if (!loan.isEmpty()) {
                RebuildPaymentLoan(v->loanId, QString(), removed);
                customers << loan.text(0, "CustID");
            }
            if (!v->custId.isEmpty() && !customers.contains(v->custId)) customers << v->custId;
            for (const QString& c : customers) RebuildPaymentCustomer(c);
            WriteAuditRow(QStringLiteral("Delete"), QStringLiteral("Payment"), compCode, payId, remarks);
            tx.commit();
        });
    } catch (const DeleteRefused& r) {
        out.error = out.message = r.message;
        out.chargesRestored = out.marksCleared = 0;
        return out;
    } catch (const std::exception& e) {
        const QString error = ErrorText(e);
        const QString shown = ShownFailure(
            error, out.deleted.loanId.isEmpty() ? BusyMessage(QStringLiteral("Payment ID ") + payId) : LoanBusyMessage(out.deleted.loanId));
        return fail(error, shown);
    }
    out.ok = true;
    return out;
}
