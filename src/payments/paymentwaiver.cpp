#include "payments/paymentwaiver.h"
#include "core/db.h"

namespace {
// Charges of the range, compared by day: after the pay date's day, up to the end of the
// next due date's day, whatever time of day TrxDate carries.
const char* kRange = "LoanID = ? AND PType = 'Batch' AND ChargeAmt > 0 AND TrxDate >= ? AND TrxDate < ?";
}

QVector<PaymentBatchCharge> FindBatchChargesToWaive(const QString& loanId, const QDate& payDate, const QDate& nextDueDate)
{
    QVector<PaymentBatchCharge> out;
    if (!payDate.isValid() || !nextDueDate.isValid()) return out;
    const Recordset rs =
        OpenQuery(QStringLiteral("SELECT ChargeID, LoanID, TrxDate, DueDate, ChargeAmt FROM ChargeMast WHERE %1 ORDER BY ChargeID")
                      .arg(QString::fromLatin1(kRange)),
                  {loanId, payDate.addDays(1), nextDueDate.addDays(1)});
    for (int r = 0; r < rs.rowCount(); ++r)
        out.push_back({rs.text(r, "ChargeID"), rs.text(r, "LoanID"), rs.date(r, "TrxDate").value_or(QDate()),
                       rs.date(r, "DueDate").value_or(QDate()), rs.money(r, "ChargeAmt")});
    return out;
}

QString BatchChargesFoundCaption(int count) { return QString::number(count) + QStringLiteral(" Late Charge Found"); }

int WaiveBatchCharges(const QString& loanId, const QString& payId, const PaymentChargeWaiver& w)
{
    if (!w.payDate.isValid() || !w.nextDueDate.isValid()) return 0;
    int n = 0;
    for (const QString& id : w.chargeIds) {
        // What OrgAmt and WaivePayID held before is kept, so that a deletion can give it back.
        const int changed = Exec(QStringLiteral("UPDATE ChargeMast SET PreWaiveOrgAmt = OrgAmt, PreWaivePayID = WaivePayID, "
                                                "OrgAmt = ChargeAmt, ChargeAmt = 0, WaivePayID = ? WHERE ChargeID = ? AND %1")
                                     .arg(QString::fromLatin1(kRange)),
                                 {payId, id, loanId, w.payDate.addDays(1), w.nextDueDate.addDays(1)});
        if (changed > 0) n += changed;
    }
    return n;
}

int RestoreWaivedCharges(const QString& payId)
{
    if (payId.trimmed().isEmpty()) return 0;
    // Given back meanwhile (the late-charge reversal): it keeps its amount and loses the mark.
    // First, so that a mark given back that names this ID again is not taken for its own.
    Exec(QStringLiteral("UPDATE ChargeMast SET WaivePayID = PreWaivePayID, PreWaiveOrgAmt = NULL, PreWaivePayID = NULL "
                        "WHERE WaivePayID = ? AND COALESCE(ChargeAmt, 0) <> 0"),
         {payId});
    // Still waived: back to what it held before the waiver.
    const int n = Exec(QStringLiteral("UPDATE ChargeMast SET ChargeAmt = COALESCE(OrgAmt, 0), OrgAmt = PreWaiveOrgAmt, "
                                      "WaivePayID = PreWaivePayID, PreWaiveOrgAmt = NULL, PreWaivePayID = NULL "
                                      "WHERE WaivePayID = ? AND COALESCE(ChargeAmt, 0) = 0"),
                       {payId});
    return n > 0 ? n : 0;
}
