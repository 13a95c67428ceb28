#include "payments/savecmd/dormant.h"
#include "backoffice/cashbook.h"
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
QVariant dateBind(const PaymentFieldTexts& b, const char* name)
{
    const QString t = b.value(S(name)).trimmed();
    if (t.isEmpty()) return QVariant(QMetaType::fromType<QDate>());
    const auto d = ParseDate(t);
    if (!d) throw DbError(S("%1 is not a date: %2").arg(S(name), t));
    return *d;
}
int countOf(const PaymentFieldTexts& b, const char* name)
{
    const Money m = amountOf(b, name);
    return int(m.roundHalfEven(0).raw() / 10000);
}

// An amount as a plain number: no grouping, no trailing zeros (1234.5).
QString plain(const Money& m)
{
    QString t = m.toPlain(4);
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0'))) t.chop(1);
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    }
    return t;
}

QString rollbackText(const QString& mode, const QString& error) { return mode + S(" - error Rollback 0 - ") + error; }

bool spreadTopUp(const PaymentFieldTexts& b) { return !amountOf(b, "TopAmt").isZero() && countOf(b, "TopTerm") != 0; }
Money topUpEffect(const PaymentFieldTexts& b)
{
    return spreadTopUp(b) ? amountOf(b, "TopAmt") * countOf(b, "TopTerm") : amountOf(b, "TopUpAmt");
}

void applyTotals(PaymentFieldTexts& b)
{
    const QString loanId = b.value(S("LoanID"));
    const QString custId = b.value(S("CustID"));
    const Money pay = amountOf(b, "PayAmt"), intAmt = amountOf(b, "IntAmt"), collector = amountOf(b, "CollectorAmt"),
                charge = amountOf(b, "ChargeAmt"), disc = amountOf(b, "DiscAmt"), topUp = amountOf(b, "TopUpAmt"),
                dragInt = amountOf(b, "DragInt"), intCharge = amountOf(b, "IntChargeAmt"), comm = amountOf(b, "SalesmanComm"),
                topAmt = amountOf(b, "TopAmt");
    const int schId = countOf(b, "SchID");
    const int topTerm = countOf(b, "TopTerm");
    const bool spread = spreadTopUp(b);

    const Recordset loan = OpenQuery(S("SELECT TotPay, TotInt, TotCollectorAmt, TotCharge, TotDiscAmt, NextCall, LastPaymentNo, "
                                       "TopUpAmt FROM LoanMast WHERE LoanID = ?"),
                                     {loanId});
    if (!loan.isEmpty()) {
        if (collector.isZero() && pay.isZero()) b[S("NextDueDate")] = b.value(S("LastDueDate"));
        const QVariant next = dateBind(b, "NextDueDate");
        QVariant nextCall = next;
        if (const auto stored = loan.date(0, S("NextCall")); stored && (next.isNull() || *stored > next.toDate())) nextCall = *stored;
        Exec(S("UPDATE LoanMast SET NextDueDate = ?, LoanBal = ?, LastPaymentNo = ?, LastPaymentDate = ?, NextCall = ?, TotPay = ?, "
               "TotInt = ?, TotCollectorAmt = ?, TotCharge = ?, TotDiscAmt = ?, TopUpAmt = ? WHERE LoanID = ?"),
             {next, amountBind(b, "NewLoanBal"), b.value(S("PayID")), dateBind(b, "PayDate"), nextCall,
              (loan.money(0, S("TotPay")) + pay).toSql(), (loan.money(0, S("TotInt")) + intAmt).toSql(),
              (loan.money(0, S("TotCollectorAmt")) + collector).toSql(), (loan.money(0, S("TotCharge")) + charge).toSql(),
              (loan.money(0, S("TotDiscAmt")) + disc).toSql(), (loan.money(0, S("TopUpAmt")) + topUp).toSql(), loanId});
    }

    const Recordset sch = OpenQuery(S("SELECT Payment, DragInt, IntChargeAmt, IntAmt, DragIntPaid, DueDate, PayableAmt FROM SchMast "
                                      "WHERE SchID = ? AND LoanID = ?"),
                                    {schId, loanId});
    if (!sch.isEmpty()) {
        const bool flexi = b.value(S("DragLoan")) == QLatin1String("1") || b.value(S("DragLoan")) == QLatin1String("Term Loan");
        QVariant due = sch.value(0, S("DueDate"));
        if (flexi) due = dateBind(b, "NextDueDate");
        const Money payable = sch.money(0, S("PayableAmt")) + (spread ? Money() : topUp);
        Exec(S("UPDATE SchMast SET Payment = ?, DragInt = ?, IntChargeAmt = ?, IntAmt = ?, DragIntPaid = ?, DueDate = ?, "
               "PayableAmt = ? WHERE SchID = ? AND LoanID = ?"),
             {(sch.money(0, S("Payment")) + pay).toSql(), (sch.money(0, S("DragInt")) + dragInt).toSql(),
              (sch.money(0, S("IntChargeAmt")) + intCharge).toSql(), (sch.money(0, S("IntAmt")) + intAmt).toSql(),
              (sch.money(0, S("DragIntPaid")) + collector).toSql(), due, payable.toSql(), schId, loanId});
    }

    if (spread) {
        const Recordset rows = OpenQuery(S("SELECT SchID, DueDate, PayableAmt FROM SchMast WHERE LoanID = ? AND SchID >= ? AND "
                                           "SchID <= ? ORDER BY SchID"),
                                         {loanId, schId, schId + topTerm - 1});
        for (int r = 0; r < rows.rowCount(); ++r)
            Exec(S("UPDATE SchMast SET PayableAmt = ? WHERE LoanID = ? AND SchID = ?"),
                 {(rows.money(r, S("PayableAmt")) + topAmt).toSql(), loanId, rows.integer(r, S("SchID"))});
        if (rows.rowCount() > 0 && rows.rowCount() < topTerm) {
            const int last = int(rows.integer(rows.rowCount() - 1, S("SchID")));
            QDate due = rows.date(rows.rowCount() - 1, S("DueDate")).value_or(QDate());
            for (int i = 1; i <= topTerm - rows.rowCount(); ++i) {
                QDate next;
                if (!due.isValid() || !AddLoanInterval(b.value(S("LoanType")), due, next, false)) next = QDate();
                due = next;
                Exec(S("INSERT INTO SchMast (SchID, LoanID, CustID, DueDate, PayableAmt, IntChargeAmt, IntAmt, Payment, DragInt, "
                       "DragIntPaid) VALUES (?, ?, ?, ?, ?, 0, 0, 0, 0, 0)"),
                     {last + i, loanId, custId, due.isValid() ? QVariant(due) : QVariant(QMetaType::fromType<QDate>()),
                      topAmt.toSql()});
            }
        }
    }

    const Recordset cust = OpenQuery(S("SELECT TotLoanBal, TotTopUpAmt FROM CustMast WHERE CustID = ?"), {custId});
    if (!cust.isEmpty())
        Exec(S("UPDATE CustMast SET TotLoanBal = ?, TotTopUpAmt = ? WHERE CustID = ?"),
             {(cust.money(0, S("TotLoanBal")) + topUpEffect(b) - pay).toSql(), (cust.money(0, S("TotTopUpAmt")) + topUp).toSql(),
              custId});

    const QString salesman = b.value(S("SalesmanID"));
    const Recordset sm = OpenQuery(S("SELECT TotPayComm FROM SalesmanMast WHERE SalesmanID = ?"), {salesman});
    if (!sm.isEmpty())
        Exec(S("UPDATE SalesmanMast SET TotPayComm = ? WHERE SalesmanID = ?"), {(sm.money(0, S("TotPayComm")) + comm).toSql(), salesman});
}
}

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

PaymentVoidOutcome VoidAndRepostPayment(PaymentDormantInput& in)
{
    PaymentVoidOutcome out;
    PaymentFieldTexts& b = in.boxes;
    const QString oldId = b.value(S("PayID"));
    QString error;
    try {
        BusyCursor busy;
        Transaction tx;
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
        Exec(S("UPDATE PaymentMast SET PaymentStatus = 'DELETED' WHERE PayID = ?"), {oldId});
        QString applyMessage;
        if (!ApplyPaymentTotals(b, in.mode, &applyMessage)) {
            out.messages << applyMessage;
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
        auto total = [&](const QVector<Money>* old) {
            if (old) return old->value(0) + old->value(2) + old->value(1) + old->value(3) - old->value(7);
            return amountOf(b, "PayAmt") + amountOf(b, "CollectorAmt") + amountOf(b, "IntAmt") + amountOf(b, "ChargeAmt") -
                   amountOf(b, "DiscAmt");
        };
        const Money now = total(nullptr);
        const Money before = total(&in.oldAmounts);
        const QString bankCode = b.value(S("Bank")), chq = b.value(S("ChqNo"));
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
            amount = now < Money() ? -now : now;
            kind = bank ? S("Bank Out") : S("Cash Out");
            desc = S("Delete Payment in ") + payId + suffix;
            memo = S("Delete ") + name + S("'s payment amount in ") + plain(amount);
        } else if (in.mode == PaymentMode::Edit) {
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
        const Recordset comp = OpenQuery(S("SELECT CashInHand, CashInBank FROM CompMast WHERE CompCode = ?"), {in.compCode});
        Money cash = comp.isEmpty() ? Money() : comp.money(0, S("CashInHand"));
        Money bankBal = comp.isEmpty() ? Money() : comp.money(0, S("CashInBank"));
        const CashDelta d = CashBalanceDelta(kind, amount);
        cash += d.cash;
        bankBal += d.bank;
        Exec(S("INSERT INTO CashBook (CompCode, TranDate, TranType, TranDesc, TranMemo, TranAmt, CashBal, BankBal, CBType, CatCode) "
               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'A', 'PAYMENT')"),
             {in.compCode, dateBind(b, "PayDate"), kind, desc, memo, amount.toSql(), cash.toSql(), bankBal.toSql()});
        Exec(S("UPDATE CompMast SET CashInHand = ?, CashInBank = ? WHERE CompCode = ?"), {cash.toSql(), bankBal.toSql(), in.compCode});
        tx.commit();
        return true;
    } catch (const DbError&) {
        return false;
    }
}

void UpdatePaymentCashBalances(const QString& compCode, const QString& kind, Money& cashInHand, Money& cashInBank,
                               const Money& amount)
{
    const Recordset comp = OpenQuery(S("SELECT CashInHand, CashInBank FROM CompMast WHERE CompCode = ?"), {compCode});
    if (comp.isEmpty()) return;
    Money cash = comp.money(0, S("CashInHand")), bank = comp.money(0, S("CashInBank"));
    const bool known = kind == QLatin1String("Cash In") || kind == QLatin1String("Cash Out") || kind == QLatin1String("Bank In") ||
                       kind == QLatin1String("Bank Out");
    if (known) {
        const CashDelta d = CashBalanceDelta(kind, amount);
        cash += d.cash;
        bank += d.bank;
        Exec(S("UPDATE CompMast SET CashInHand = ?, CashInBank = ? WHERE CompCode = ?"), {cash.toSql(), bank.toSql(), compCode});
    }
    cashInHand = cash;
    cashInBank = bank;
}

QString AdvancePaymentCounter(const QString& loanId)
{
    Transaction tx;
    QString stored = QueryValue(S("SELECT LoanNo FROM NumberMast WHERE CustID = ?"), {loanId});
    const bool exists = QueryValue(S("SELECT COUNT(*) FROM NumberMast WHERE CustID = ?"), {loanId}).toInt() > 0;
    if (!exists) {
        Exec(S("INSERT INTO NumberMast (CustID, LoanNo, PaymentNo) VALUES (?, '001', '001')"), {loanId});
        stored = S("001");
    }
    bool ok = false;
    const qint64 n = stored.trimmed().toLongLong(&ok);
    if (!ok || n < 0) throw DbError(CounterNotANumberMessage(loanId, stored));
    Exec(S("UPDATE NumberMast SET LoanNo = ? WHERE CustID = ?"), {PadPaymentNumber(n + 1), loanId});
    tx.commit();
    return stored;
}
