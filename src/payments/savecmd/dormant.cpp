/*
 * Works on a payment given as a map of box texts, turning them into amounts, dates and counts at
 * the moment of use. A text that cannot be read throws DbError, so bad input takes the same
 * failure path as a database error. VoidAndRepostPayment locks the rows, writes the VOID payment
 * and calls ApplyPaymentTotals inside its own transaction, while PostPaymentCashBook runs in a
 * separate one. Both cash functions move the company's balances through moveCashBalances. The
 * totals are moved by increments, so applying the same payment twice counts it twice.
 */
#include "payments/savecmd/dormant.h"
#include "core/cashdelta.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/logs.h"
#include "core/numbering.h"
#include "core/prompts.h"
#include "payments/paymentnumbers.h"

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }

// A box's amount; empty is 0, anything else that is no number fails the operation.
Money amountOf(const PaymentFieldTexts& b, const char* name)
{
    const QString t = b.value(S(name)).trimmed();
    if (t.isEmpty()) return Money();
    const auto m = PaymentAmountOf(t);
    if (!m) throw DbError(S("%1 is not a number: %2").arg(S(name), t));
    return *m;
}
QVariant amountBind(const PaymentFieldTexts& b, const char* name) { return amountOf(b, name).toSql(); }
// An empty box becomes a null of date type, which is stored as NULL; a text that is no date
// throws.
QVariant dateBind(const PaymentFieldTexts& b, const char* name)
{
    const QString t = b.value(S(name)).trimmed();
    if (t.isEmpty()) return QVariant(QMetaType::fromType<QDate>());
    const auto d = ParseDate(t);
    if (!d) throw DbError(S("%1 is not a date: %2").arg(S(name), t));
    return *d;
}
// Counts are read as amounts and rounded half to even, so "2.5" gives 2 and "3.5" gives 4; an
// empty box gives 0.
int countOf(const PaymentFieldTexts& b, const char* name)
{
    const Money m = amountOf(b, name);
    return int(m.roundHalfEven(0).raw() / 10000);
}

// An amount as a plain number: no grouping, no trailing zeros (1234.5).
QString plain(const Money& m)
{
    QString t = m.toPlain(4);
    // Zeros are trimmed only behind a decimal point: 1200.0000 becomes 1200 without losing the
    // zeros of the whole part.
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0'))) t.chop(1);
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    }
    return t;
}

// Moves the company's balances by the delta in one statement (which locks its row) and reads
// what they came to; without a company row nothing is written and the balances are left.
void moveCashBalances(const QString& compCode, const CashDelta& d, Money& cash, Money& bank)
{
    // COALESCE lets a balance that was never set start from 0, since NULL plus an amount would
    // stay NULL.
    if (Exec(S("UPDATE CompMast SET CashInHand = COALESCE(CashInHand, 0) + ?, CashInBank = COALESCE(CashInBank, 0) + ? "
               "WHERE CompCode = ?"),
             {d.cash.toSql(), d.bank.toSql(), compCode}) <= 0)
        return;
    // Read after the update, so the values handed back already include this movement.
    const Recordset comp = OpenQuery(S("SELECT CashInHand, CashInBank FROM CompMast WHERE CompCode = ?"), {compCode});
    cash = comp.money(0, S("CashInHand"));
    bank = comp.money(0, S("CashInBank"));
}

QString rollbackText(const QString& mode, const QString& error) { return mode + S(" - error Rollback 0 - ") + error; }

// A top-up is spread over instalments when both an amount per term and a number of terms are
// given; otherwise the single TopUpAmt applies.
bool spreadTopUp(const PaymentFieldTexts& b) { return !amountOf(b, "TopAmt").isZero() && countOf(b, "TopTerm") != 0; }
// What the top-up adds to the customer's balance: 50 over 12 terms gives 600, and without a spread
// it is TopUpAmt as typed.
Money topUpEffect(const PaymentFieldTexts& b)
{
    return spreadTopUp(b) ? amountOf(b, "TopAmt") * countOf(b, "TopTerm") : amountOf(b, "TopUpAmt");
}

void applyTotals(PaymentFieldTexts& b)
{
    const QString loanId = b.value(S("LoanID"));
    const QString custId = b.value(S("CustID"));
    // These amounts are parsed before the first statement runs, so a bad one among them stops the
    // work before anything is written.
    const Money pay = amountOf(b, "PayAmt"), intAmt = amountOf(b, "IntAmt"), collector = amountOf(b, "CollectorAmt"),
                charge = amountOf(b, "ChargeAmt"), disc = amountOf(b, "DiscAmt"), topUp = amountOf(b, "TopUpAmt"),
                dragInt = amountOf(b, "DragInt"), intCharge = amountOf(b, "IntChargeAmt"), comm = amountOf(b, "SalesmanComm"),
                topAmt = amountOf(b, "TopAmt");
    const int schId = countOf(b, "SchID");
    const int topTerm = countOf(b, "TopTerm");
    const bool spread = spreadTopUp(b);

    // The loan's row is locked before its NextCall is read; the totals move by increments.
    Exec(S("UPDATE LoanMast SET TotPay = TotPay WHERE LoanID = ?"), {loanId});
    const Recordset loan = OpenQuery(S("SELECT NextCall FROM LoanMast WHERE LoanID = ?"), {loanId});
    if (!loan.isEmpty()) {
        // The date is written back into the map, not just kept locally, because the schedule
        // update further down reads NextDueDate again.
        if (collector.isZero() && pay.isZero()) b[S("NextDueDate")] = b.value(S("LastDueDate"));
        const QVariant next = dateBind(b, "NextDueDate");
        QVariant nextCall = next;
        // NextCall never moves backwards: a stored 20 May survives a next due date of 10 May, and
        // also an empty one. A later due date replaces it.
        if (const auto stored = loan.date(0, S("NextCall")); stored && (next.isNull() || *stored > next.toDate())) nextCall = *stored;
        // LoanBal is set outright from the NewLoanBal box, whereas the totals are increments on
        // what the row holds.
        Exec(S("UPDATE LoanMast SET NextDueDate = ?, LoanBal = ?, LastPaymentNo = ?, LastPaymentDate = ?, NextCall = ?, "
               "TotPay = COALESCE(TotPay, 0) + ?, TotInt = COALESCE(TotInt, 0) + ?, "
               "TotCollectorAmt = COALESCE(TotCollectorAmt, 0) + ?, TotCharge = COALESCE(TotCharge, 0) + ?, "
               "TotDiscAmt = COALESCE(TotDiscAmt, 0) + ?, TopUpAmt = COALESCE(TopUpAmt, 0) + ? WHERE LoanID = ?"),
             {next, amountBind(b, "NewLoanBal"), b.value(S("PayID")), dateBind(b, "PayDate"), nextCall, pay.toSql(),
              intAmt.toSql(), collector.toSql(), charge.toSql(), disc.toSql(), topUp.toSql(), loanId});
    }

    {
        // The loan type may arrive as the list index or as its text, so both forms are accepted.
        // For such a loan the schedule row's due date moves along with the payment.
        const bool flexi = b.value(S("DragLoan")) == QLatin1String("1") || b.value(S("DragLoan")) == QLatin1String("Term Loan");
        QString sql = S("UPDATE SchMast SET Payment = COALESCE(Payment, 0) + ?, DragInt = COALESCE(DragInt, 0) + ?, "
                        "IntChargeAmt = COALESCE(IntChargeAmt, 0) + ?, IntAmt = COALESCE(IntAmt, 0) + ?, "
                        "DragIntPaid = COALESCE(DragIntPaid, 0) + ?, PayableAmt = COALESCE(PayableAmt, 0) + ?");
        // With a spread top-up this row gets no payable amount here, because the range update
        // below starts at the same SchID and would add to it a second time.
        QVariantList binds{pay.toSql(), dragInt.toSql(), intCharge.toSql(), intAmt.toSql(), collector.toSql(),
                           (spread ? Money() : topUp).toSql()};
        if (flexi) {
            sql += S(", DueDate = ?");
            binds << dateBind(b, "NextDueDate");
        }
        // Placeholders are positional: the two keys must be bound after the optional due date, in
        // the order the WHERE clause names them.
        binds << schId << loanId;
        Exec(sql + S(" WHERE SchID = ? AND LoanID = ?"), binds);
    }

    if (spread) {
        // The range counts the current row: SchID 5 with 4 terms covers 5 to 8. The rows are read
        // to learn how many exist and where the schedule ends.
        const Recordset rows = OpenQuery(S("SELECT SchID, DueDate, PayableAmt FROM SchMast WHERE LoanID = ? AND SchID >= ? AND "
                                           "SchID <= ? ORDER BY SchID"),
                                         {loanId, schId, schId + topTerm - 1});
        Exec(S("UPDATE SchMast SET PayableAmt = COALESCE(PayableAmt, 0) + ? WHERE LoanID = ? AND SchID >= ? AND SchID <= ?"),
             {topAmt.toSql(), loanId, schId, schId + topTerm - 1});
        // If the range 5 to 8 finds just 5 and 6, rows 7 and 8 are appended, numbered on from the
        // last one found. When no row is found there is nothing to continue from, and none is
        // added.
        if (rows.rowCount() > 0 && rows.rowCount() < topTerm) {
            const int last = int(rows.integer(rows.rowCount() - 1, S("SchID")));
            QDate due = rows.date(rows.rowCount() - 1, S("DueDate")).value_or(QDate());
            for (int i = 1; i <= topTerm - rows.rowCount(); ++i) {
                QDate next;
                // Each new due date is one loan interval after the previous one. Once a date is
                // missing or cannot be advanced, that row and the ones after it get a null due
                // date.
                if (!due.isValid() || !AddLoanInterval(b.value(S("LoanType")), due, next, false)) next = QDate();
                due = next;
                Exec(S("INSERT INTO SchMast (SchID, LoanID, CustID, DueDate, PayableAmt, IntChargeAmt, IntAmt, Payment, DragInt, "
                       "DragIntPaid) VALUES (?, ?, ?, ?, ?, 0, 0, 0, 0, 0)"),
                     {last + i, loanId, custId, due.isValid() ? QVariant(due) : QVariant(QMetaType::fromType<QDate>()),
                      topAmt.toSql()});
            }
        }
    }

    // The customer owes more by the top-up and less by the payment: a top-up of 600 with 200 paid
    // raises the balance by 400.
    Exec(S("UPDATE CustMast SET TotLoanBal = COALESCE(TotLoanBal, 0) + ?, TotTopUpAmt = COALESCE(TotTopUpAmt, 0) + ? "
           "WHERE CustID = ?"),
         {(topUpEffect(b) - pay).toSql(), topUp.toSql(), custId});
    Exec(S("UPDATE SalesmanMast SET TotPayComm = COALESCE(TotPayComm, 0) + ? WHERE SalesmanID = ?"),
         {comm.toSql(), b.value(S("SalesmanID"))});
}
}

// On false, statements that already succeeded are still pending in the caller's transaction, so
// the caller must abandon it and not commit. The "0 - " in front of the error text is a separator
// that VoidAndRepostPayment relies on.
bool ApplyPaymentTotals(PaymentFieldTexts& boxes, const QString& mode, QString* message)
{
    try {
        applyTotals(boxes);
        return true;
    } catch (const DbError& e) {
        WriteDayLogLine(rollbackText(mode, e.text()));
        if (message) *message = S("An error occurs during updating other table") + QLatin1Char('\n') + S("0 - ") + e.text();
        return false;
    }
}

// Changes the caller's boxes: PayID is replaced by the new ID and stays so after a failure, and
// NextDueDate may be rewritten by the totals step.
PaymentVoidOutcome VoidAndRepostPayment(PaymentDormantInput& in)
{
    PaymentVoidOutcome out;
    PaymentFieldTexts& b = in.boxes;
    // Taken before PayID is overwritten below, since the old ID is still needed for DeletePayID
    // and for marking the old row.
    const QString oldId = b.value(S("PayID"));
    QString error;
    try {
        BusyCursor busy;
        // The transaction lives inside the try block, so on an exception it has ended before the
        // day-log line is written.
        Transaction tx;
        // The loan's row first, then its customer's, as every writer of the loan takes them.
        LockLoanRow(b.value(S("LoanID")));
        LockCustomerRow(b.value(S("CustID")));
        const QString newId = DrawPaymentId(b.value(S("LoanID")));
        b[S("PayID")] = newId;
        out.newPayId = newId;
        Exec(S("INSERT INTO PaymentMast (PayID, UserID, DeletePayID, LoanID, CustID, SchID, PayDate, CollectInfoID, PayAmt, IntAmt, "
               "ChargeAmt, DiscAmt, Bank, ChqNo, SalesmanID, SalesmanComm, LastDueDate, NextDueDate, PaymentStatus, Memo1, Memo2, "
               "Memo3, OldLoanBal, NewLoanBal, CollectorAmt, CompCode, PayableAmt, IntChargeAmt, DragInt, settlement) VALUES "
               "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'VOID', ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, '0')"),
             {newId, CurrentUserID, oldId, b.value(S("LoanID")), b.value(S("CustID")), countOf(b, "SchID"), dateBind(b, "PayDate"),
              b.value(S("CollectInfoID")), amountBind(b, "PayAmt"), amountBind(b, "IntAmt"), amountBind(b, "ChargeAmt"),
              amountBind(b, "DiscAmt"), b.value(S("Bank")), b.value(S("ChqNo")), b.value(S("SalesmanID")),
              amountBind(b, "SalesmanComm"), dateBind(b, "LastDueDate"), dateBind(b, "NextDueDate"), b.value(S("Memo1")),
              b.value(S("Memo2")), b.value(S("Memo3")), amountBind(b, "OldLoanBal"), amountBind(b, "NewLoanBal"),
              amountBind(b, "CollectorAmt"), in.compCode});
        // The old payment is kept and only its status changes; the VOID row points back to it
        // through DeletePayID.
        Exec(S("UPDATE PaymentMast SET PaymentStatus = 'DELETED' WHERE PayID = ?"), {oldId});
        QString applyMessage;
        if (!ApplyPaymentTotals(b, in.mode, &applyMessage)) {
            out.messages << applyMessage;
            // The error text is cut out from behind the first "0 - " and thrown again, so that the
            // transaction is left without a commit. The outcome then carries two messages, the one
            // about the other tables first.
            throw DbError(applyMessage.section(QLatin1String("0 - "), 1));
        }
        tx.commit();
        out.ok = true;
        return out;
    } catch (const DbError& e) {
        error = e.text();
    }
    WriteDayLogLine(rollbackText(in.mode, error));
    out.messages << S("An error occurs during deleting payment") + QLatin1Char('\n') + S("0 - ") + error;
    return out;
}

bool PostPaymentCashBook(const PaymentDormantInput& in)
{
    try {
        const PaymentFieldTexts& b = in.boxes;
        // One formula serves both sides: payment, collector amount, interest and charge, less
        // discount. Indexes 0, 2, 1, 3 and 7 follow the order of oldAmounts, and 100 + 5 + 20 + 0
        // - 10 gives 115. A missing index counts as 0.
        auto total = [&](const QVector<Money>* old) {
            if (old) return old->value(0) + old->value(2) + old->value(1) + old->value(3) - old->value(7);
            return amountOf(b, "PayAmt") + amountOf(b, "CollectorAmt") + amountOf(b, "IntAmt") + amountOf(b, "ChargeAmt") -
                   amountOf(b, "DiscAmt");
        };
        const Money now = total(nullptr);
        const Money before = total(&in.oldAmounts);
        const QString bankCode = b.value(S("Bank")), chq = b.value(S("ChqNo"));
        // Bank "B1" with cheque "123" gives " (B1123)", the bank alone gives " (B1)", and with
        // neither nothing is appended.
        const QString suffix = !chq.isEmpty() ? S(" (") + bankCode + chq + S(")") : !bankCode.isEmpty() ? S(" (") + bankCode + S(")") : QString();
        const QString collect = b.value(S("CollectInfoID"));
        const bool bank = collect == QLatin1String("CHEQUE") || collect == QLatin1String("BANK");
        const QString name = b.value(S("CustName")), payId = b.value(S("PayID"));
        Money amount;
        QString kind, desc, memo;
        if (in.mode == PaymentMode::New) {
            amount = now;
            kind = bank ? S("Bank In") : S("Cash In");
            desc = S("New Payment in ") + payId + suffix;
            memo = S("Payment receive from ") + name + S(" by ") + b.value(S("SalesmanID"));
        } else if (in.mode == PaymentMode::Delete) {
            // The direction is carried by the kind, so the amount itself is made positive.
            amount = now < Money() ? -now : now;
            kind = bank ? S("Bank Out") : S("Cash Out");
            desc = S("Delete Payment in ") + payId + suffix;
            memo = S("Delete ") + name + S("'s payment amount in ") + plain(amount);
        } else if (in.mode == PaymentMode::Edit) {
            // An edit posts just the difference: from 100 down to 80 becomes 20 going out, and
            // from 80 up to 100 becomes 20 coming in.
            const Money diff = now - before;
            if (diff.isZero()) return true;
            amount = diff < Money() ? -diff : diff;
            kind = diff > Money() ? (bank ? S("Bank In") : S("Cash In")) : (bank ? S("Bank Out") : S("Cash Out"));
            desc = S("Edit Payment in ") + payId + suffix;
            memo = S("Edit ") + name + S("'s payment amount from  ") + plain(before) + S(" adjusted to ") + plain(now);
        } else {
            return true;
        }
        Transaction tx;
        const CashDelta d = CashBalanceDelta(kind, amount);
        // Both start as the movement itself, which is what the entry shows as balances if the
        // company has no row to read them from.
        Money cash = d.cash, bankBal = d.bank;
        // The balances must move before the insert, because the cash-book row records what they
        // came to.
        moveCashBalances(in.compCode, d, cash, bankBal);
        Exec(S("INSERT INTO CashBook (CompCode, TranDate, TranType, TranDesc, TranMemo, TranAmt, CashBal, BankBal, CBType, CatCode) "
               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'A', 'PAYMENT')"),
             {in.compCode, dateBind(b, "PayDate"), kind, desc, memo, amount.toSql(), cash.toSql(), bankBal.toSql()});
        tx.commit();
        return true;
    } catch (const DbError&) {
        return false;
    }
}

void UpdatePaymentCashBalances(const QString& compCode, const QString& kind, Money& cashInHand, Money& cashInBank,
                               const Money& amount)
{
    const bool known = kind == QLatin1String("Cash In") || kind == QLatin1String("Cash Out") || kind == QLatin1String("Bank In") ||
                       kind == QLatin1String("Bank Out");
    // An unrecognised kind moves nothing, yet the current balances are still read into the two
    // outs. No transaction is opened here.
    moveCashBalances(compCode, known ? CashBalanceDelta(kind, amount) : CashDelta{}, cashInHand, cashInBank);
}

// The number returned is the one stored before the advance: a new loan gets "001" while its
// counter moves on to 2.
QString AdvancePaymentCounter(const QString& loanId)
{
    Transaction tx;
    QString stored = QueryValue(S("SELECT LoanNo FROM NumberMast WHERE CustID = ?"), {loanId});
    // The row is counted separately because an empty value alone does not tell a missing counter
    // from one with a blank LoanNo. The first is created, the second is refused below.
    const bool exists = QueryValue(S("SELECT COUNT(*) FROM NumberMast WHERE CustID = ?"), {loanId}).toInt() > 0;
    if (!exists) {
        Exec(S("INSERT INTO NumberMast (CustID, LoanNo, PaymentNo) VALUES (?, '001', '001')"), {loanId});
        stored = S("001");
    }
    bool ok = false;
    const qint64 n = stored.trimmed().toLongLong(&ok);
    // Thrown before the commit, so a counter that holds no usable number stays as it was.
    if (!ok || n < 0) throw DbError(CounterNotANumberMessage(loanId, stored));
    Exec(S("UPDATE NumberMast SET LoanNo = ? WHERE CustID = ?"), {PadPaymentNumber(n + 1), loanId});
    tx.commit();
    return stored;
}
