#include "batchpay/batchpost.h"
#include "acclink/callers.h"
#include "batchpay/bankfiles.h"
#include "core/datecheck.h"
#include "core/checks.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/loanledger.h"
#include "core/dialect.h"
#include "core/format.h"
#include "core/globals.h"
#include "core/logs.h"
#include "core/settings.h"
#include "payments/paymentsave.h"
#include "payments/paymentwaiver.h"
#include <QElapsedTimer>
#include <QSet>
#include <QTimeZone>

namespace {
Money amountOf(const QString& text) { return Money::parse(text.trimmed()).value_or(Money()); }
QString dmy(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : QString(); }

// The loan's first two unpaid schedule rows in order: the payment's row and the next one.
// Its text is built once for each engine.
const QString& dueRowsQuery(DbKind kind)
{
    static QString texts[3];
    QString& sql = texts[int(kind)];
    if (sql.isEmpty())
        // The second condition is the one the index of unpaid rows holds (the same rows: the
        // first leaves out the rows with a null amount): the first two are read from it.
        sql = Dialect::topSelect(kind, QStringLiteral("SchID, DueDate, PayableAmt - Payment AS Outstanding"),
                                 QStringLiteral("SchMast WHERE LoanID = ? AND PayableAmt - Payment > 0 AND ")
                                     + UnpaidScheduleRowCondition(),
                                 QStringLiteral("SchID"), 2);
    return sql;
}

// A stored due date as the payment screen shows it, and the date itself (invalid when empty).
QString dueDateText(const Recordset& rs, int row, QDate* date = nullptr)
{
    const QString text = FormatDate(rs.value(row, "DueDate"));
    if (date) *date = text.isEmpty() ? QDate() : rs.date(row, "DueDate").value_or(QDate());
    return text;
}
}

bool IsBatchRowPosted(const BatchPayPostRow& row) { return row.ticked && amountOf(row.amount) > Money(); }

std::optional<QString> CheckBatchRows(const QVector<BatchPayPostRow>& rows)
{
    for (const BatchPayPostRow& r : rows) {
        if (!r.ticked) continue;
        if (amountOf(r.amount).isZero()) return QStringLiteral("Payment amount required on loan ID ") + r.loanId;
        if (!Sys.AutoChangePayDate && !r.payDate.trimmed().isEmpty() && CheckPaymentHoliday(r.payDate, false, false))
            return QStringLiteral("Payment date ") + r.payDate + QStringLiteral(" is Sunday or Public Holiday on loan ID ") + r.loanId;
    }
    return std::nullopt;
}

BatchPayOutcome PostBatchPayment(const BatchPayPostRow& row, const QString& actionTitle, const QSet<QString>* loansWithBatchCharges,
                                 const std::function<void(const QString& payId)>& inTransaction)
{
    BatchPayOutcome out;
    out.attempted = true;
    const auto payDate = ParseTypedDate(row.payDate);
    if (!payDate) {
        out.message = QStringLiteral("Payment date required on loan ID ") + row.loanId;
        return out;
    }
    const Money amount = amountOf(row.amount);
    PaymentFields f = {{"LoanID", row.loanId},
                       {"PayDate", dmy(*payDate)},
                       {"CollectInfoID", QStringLiteral("CASH")},
                       {"PayAmt", amount.toPlain(4)},
                       {"InstalAmt", amount.toPlain(4)},
                       {"Bank", QStringLiteral("CASH")},
                       {"ChqNo", QString::fromLatin1("", 0)},
                       {"SalesmanID", QStringLiteral("NIL")},
                       {"PaymentStatus", QStringLiteral("ACTIVE")},
                       {"LampiranStatus", row.status}};
    for (const char* c : {"Memo1", "Memo2", "Memo3"}) f[QString::fromLatin1(c)] = QString::fromLatin1("", 0);

    PaymentSaveInput in;
    in.fields = f;
    in.newPayment = true;
    in.mode = actionTitle;
    in.amla = Sys.AMLA;
    in.inTransaction = inTransaction;
    // The loan and its unpaid rows are read under the loan's lock, so the payment is made of
    // what another workstation's payment left.
    in.fillUnderLock = [&](PaymentLockedFill& fill) -> std::optional<QString> {
        const Recordset& loan = fill.loan;
        if (loan.isEmpty()) return QStringLiteral("Loan record not found");
        if (loan.money(0, "PayOutAmt") != loan.money(0, "LoanAmt")) return QStringLiteral("Loan not fully drawdown");
        const Recordset due = OpenQuery(dueRowsQuery(Db::kind()), {row.loanId});
        const bool any = !due.isEmpty();
        const int next = due.rowCount() > 1 ? 1 : 0;
        QDate nextDue;
        const Money loanBal = loan.money(0, "LoanBal");
        PaymentFields& p = fill.fields;
        p[QStringLiteral("CustID")] = loan.text(0, "CustID");
        p[QStringLiteral("SchID")] = any ? due.text(0, "SchID") : QStringLiteral("0");
        p[QStringLiteral("LastDueDate")] = any ? dueDateText(due, 0) : QString();
        p[QStringLiteral("NextDueDate")] = any ? dueDateText(due, next, &nextDue) : QString();
        p[QStringLiteral("PayableAmt")] = any ? due.money(0, "Outstanding").toPlain(4) : QStringLiteral("0");
        p[QStringLiteral("OldLoanBal")] = loanBal.toPlain(4);
        p[QStringLiteral("NewLoanBal")] = (loanBal - amount).toPlain(4);
        p[QStringLiteral("CompCode")] = loan.text(0, "CompCode");
        // The batch late charges the payment screen lists for this pay date and next due date.
        PaymentChargeWaiver w{{}, *payDate, nextDue};
        if (!loansWithBatchCharges || loansWithBatchCharges->contains(row.loanId))
            for (const PaymentBatchCharge& c : FindBatchChargesToWaive(row.loanId, *payDate, nextDue)) w.chargeIds << c.chargeId;
        fill.waiver.reset();
        if (!w.chargeIds.isEmpty()) fill.waiver = w;
        return std::nullopt;
    };
    const PaymentSaveOutcome saved = SavePaymentRecord(in);
    if (!saved.ok) {
        out.message = saved.error;
        return out;
    }
    out.posted = true;
    out.payId = saved.payId;
    out.message = kBatchPaymentDone;
    if (Sys.LinkAcc != QLatin1String("1")) return out;
    QString custName;
    try {
        custName = QueryValue(QStringLiteral("SELECT CustName FROM CustMast WHERE CustID = ?"), {saved.posting.custId});
    } catch (const DbError& e) {
        WriteDayLogLine(actionTitle + QStringLiteral(" - ") + e.text());
    }

    PaymentLink link;
    link.payID = saved.payId;
    link.payDate = dmy(saved.posting.payDate);
    link.custID = saved.posting.custId;
    link.custName = custName;
    link.bank = saved.posting.bank;
    link.chqNo = f.value("ChqNo");
    link.payAmt = saved.posting.payAmt.toPlain(2);
    link.intAmt = saved.posting.intAmt.toPlain(2);
    link.collectorAmt = saved.posting.collectorAmt.toPlain(2);
    link.chargeAmt = saved.posting.chargeAmt.toPlain(2);
    link.discAmt = saved.posting.discAmt.toPlain(2);
    link.newPayment = true;
    PostSavedPayment(link, actionTitle);
    return out;
}

void StampPlannedPayment(const QString& loanId, const QString& seqNo, const QString& payId, const QDateTime& at)
{
    if (seqNo.trimmed().isEmpty()) return;
    const int seq = seqNo.trimmed().toInt();
    const int marked = Exec(QStringLiteral("UPDATE PaymentList SET PayID = ?, DateCreated = ?, UserID = ? "
                                           "WHERE LoanID = ? AND SeqNo = ? AND COALESCE(PayID, '') = ''"),
                            {payId, StoredDateTimeText(at.isValid() ? at : ServerNow()),
                             CurrentUserID, loanId, seq});
    if (marked > 0) return;
    // Posted meanwhile (another workstation's batch): the payment must not be stored twice.
    const QString other = QueryValue(QStringLiteral("SELECT PayID FROM PaymentList WHERE LoanID = ? AND SeqNo = ?"), {loanId, seq});
    if (!other.isEmpty())
        throw DbError(QStringLiteral("Planned payment already posted - Payment ID ") + other);
}

BatchPaySummary PostTickedRows(const QVector<BatchPayPostRow>& rows, const QString& actionTitle,
                               QVector<BatchPayOutcome>& outcomes, const std::function<void(int, int)>& progress)
{
    BatchPaySummary s;
    outcomes = QVector<BatchPayOutcome>(rows.size());
    int total = 0, done = 0;
    for (const auto& r : rows) total += IsBatchRowPosted(r) ? 1 : 0;
    // The server's time is read once; the marks follow it by the elapsed time. Its wall time
    // is kept as UTC, where adding to it looks up no time zone.
    QDateTime serverStart;
    QElapsedTimer elapsed;
    auto stampTime = [&] {
        if (!serverStart.isValid()) {
            const QDateTime now = ServerNow();
            serverStart = QDateTime(now.date(), now.time(), QTimeZone::utc());
            elapsed.start();
        }
        return serverStart.addMSecs(elapsed.elapsed());
    };
    // Loans without a batch late charge have nothing to waive; they are known once.
    QSet<QString> withCharges;
    bool chargesKnown = false;
    try {
        const Recordset rs =
            OpenQuery(QStringLiteral("SELECT DISTINCT LoanID FROM ChargeMast WHERE PType = 'Batch' AND ChargeAmt > 0"));
        for (int r = 0; r < rs.rowCount(); ++r) withCharges.insert(rs.text(r, 0));
        chargesKnown = true;
    } catch (const DbError&) {
        // Each row then looks for its own charges.
    }
    for (int i = 0; i < rows.size(); ++i) {
        const BatchPayPostRow& r = rows.at(i);
        if (!IsBatchRowPosted(r)) continue;
        const BankRecordPost bank{r.recordKey, r.refNo, r.loanId, r.payDate, r.amount};
        // The marks of the row's payment, stored with it or not at all.
        auto markPosted = [&](const QString& payId) {
            if (!r.seqNo.trimmed().isEmpty()) StampPlannedPayment(r.loanId, r.seqNo, payId, stampTime());
            if (!bank.key.isEmpty()) MarkBankRecordPosted(bank, payId, stampTime());
        };
        BatchPayOutcome o = PostBatchPayment(r, actionTitle, chargesKnown ? &withCharges : nullptr, markPosted);
        if (o.posted) {
            ++s.posted;
        } else {
            ++s.failed;
            try {
                RecordBankRecordFailure(bank, o.message);
            } catch (const DbError& e) {
                WriteDayLogLine(actionTitle + QStringLiteral(" - error Rollback 0 - ") + e.text());
            }
        }
        outcomes[i] = o;
        if (progress) progress(++done, total);
    }
    return s;
}

QString BatchProcessCompletedMessage(const BatchPaySummary& s)
{
    return QStringLiteral("Process completed") + QLatin1Char('\n') + QString::number(s.posted) + QStringLiteral(" posted, ")
           + QString::number(s.failed) + QStringLiteral(" failed");
}
