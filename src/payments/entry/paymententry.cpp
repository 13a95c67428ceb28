/*
 * Holds the figures and rules of the payment screen apart from its widgets: texts from the boxes
 * come in, and texts, amounts or pass and fail results go back. ReadPaymentLoan and
 * ReadPaymentRecord return maps from field name to shown text, and the checks and calculations
 * take such texts and parse them again. Those two loaders turn a DbError into a Failed outcome,
 * whereas functions such as FindCurrentScheduleRow let it reach the caller. The SQL here only
 * reads.
 */
#include "payments/entry/paymententry.h"
#include "core/access.h"
#include "core/datecheck.h"
#include "aml/amla.h"
#include "core/checks.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/format.h"
#include "core/globals.h"
#include "core/lists.h"
#include "core/settings.h"
#include "payments/paymentsave.h"
#include <QCoreApplication>
#include <cmath>

namespace {
const QString S(const char* s) { return QString::fromUtf8(s); }

QString money(const QVariant& v) { return FormatMoney(v); }

// A stored number in its own decimals: 12.3456 stays 12.3456, 18 shows 18.
QString storedNumber(const QVariant& v)
{
    // A null column shows as an empty box, not as 0.
    if (v.isNull()) return QString();
    if (const auto m = Money::fromText(v.toString())) {
        QString t = m->toPlain(4);
        // Zeros go from the right, then the bare point. The test for a point ends the loop there,
        // so 100.0000 becomes 100 and not 1.
        while (t.contains(QLatin1Char('.')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.'))))
            t.chop(1);
        return t;
    }
    return v.toString();
}

QString dateText(const QVariant& v) { return FormatDate(v); }

// Text that is not an amount counts as zero here. A rule that has to refuse bad input must use
// PaymentAmountOf or PaymentPartOf instead.
Money amountOf(const QString& text) { return PaymentAmountOf(text).value_or(Money()); }
}

// ---- Loading the loan -----------------------------------------------------------------

namespace {
// The loan code that an old code typed stands for, or the typed text itself.
QString resolveOldCode(const QString& typed)
{
    // With a company selected, the old code is looked up in that company alone. Otherwise several
    // companies may share the old code, so it is resolved only when exactly one match is in a
    // company the user sees; with none or two, the typed text is kept and tried as a loan ID.
    if (!CurrentCompCode.isEmpty()) {
        const QString id = QueryValue(S("SELECT LoanID FROM LoanMast WHERE OldLoanCode = ? AND CompCode = ?"),
                                      {typed, CurrentCompCode});
        return id.isEmpty() ? typed : id;
    }
    const Recordset rs = OpenQuery(S("SELECT LoanID, CompCode FROM LoanMast WHERE OldLoanCode = ? ORDER BY LoanID"), {typed});
    QStringList visible;
    for (int r = 0; r < rs.rowCount(); ++r)
        if (UserSeesCompany(rs.text(r, 1))) visible << rs.text(r, 0);
    return visible.size() == 1 ? visible.first() : typed;
}
}

bool PaymentCompanyAllowed(const QString& compCode)
{
    return UserMayAccessCompany(compCode);
}

QString PaymentCompanyRefusedText(const QString& compCode)
{
    return QCoreApplication::translate("Payment", "You Cannot Access Company %1").arg(compCode);
}

bool PaymentDateInRange(const QDate& d) { return IsTypedDateInRange(d); }

// Stops at the first check that fails: the loan exists, its company is allowed, its status is
// ACTIVE. The fields are filled only after all three, but a DbError in a later query can leave
// them partly filled with the outcome Failed, so the outcome must be read before the fields.
PaymentLoanLoad ReadPaymentLoan(const QString& typedCode, const QString& mode)
{
    PaymentLoanLoad out;
    try {
        QString code = resolveOldCode(typedCode);
        const QString loanSql =
            S("SELECT CustID, CompCode, LoanBal, LoanTypeID, IntType, FirstPayment, LoanAmt, LoanAmt2, LateChargePerDay, "
              "LoanStatus, DragLoan, OldLoanCode, InsRate, LoanTerm, PayOutAmt, TotCollectorAmt, TotInt "
              "FROM LoanMast WHERE LoanID = ?");
        Recordset rs = OpenQuery(loanSql, {code});
        // Loan codes are upper case: one typed in lower case finds its loan on every engine.
        if (rs.isEmpty() && code != code.toUpper()) {
            rs = OpenQuery(loanSql, {code.toUpper()});
            if (!rs.isEmpty()) code = code.toUpper();
        }
        // Holds the resolved code, and is set even when no loan was found; the message below
        // quotes what was typed instead.
        out.loanId = code;
        if (rs.isEmpty()) {
            out.outcome = PaymentLoanLoad::NotFound;
            out.message = QCoreApplication::translate("Payment", "Loan ID %1 not found").arg(typedCode);
            return out;
        }
        out.compCode = rs.text(0, S("CompCode"));
        if (!PaymentCompanyAllowed(out.compCode)) {
            out.outcome = PaymentLoanLoad::NoAccess;
            // The outcome says NoAccess while the text says not found, so the user is not told
            // that the loan exists in another company.
            out.message = QCoreApplication::translate("Payment", "Loan ID not found");
            return out;
        }
        const QString status = rs.text(0, S("LoanStatus"));
        if (status != QLatin1String("ACTIVE")) {
            out.outcome = PaymentLoanLoad::NotActive;
            out.message = ClosedLoanPaymentText(status);
            return out;
        }
        out.outcome = PaymentLoanLoad::Loaded;
        out.custId = rs.text(0, S("CustID"));
        // Values other than 1 become 0, so later rules can test for 0 alone.
        out.dragLoan = rs.integer(0, S("DragLoan")) == 1 ? 1 : 0;
        PaymentFieldTexts& f = out.fields;
        f[S("CustID")] = out.custId;
        const Money bal = rs.money(0, S("LoanBal"));
        f[S("OldLoanBal")] = bal.toDisplay();
        // No payment has been entered yet, so the new balance starts equal to the old one.
        f[S("NewLoanBal")] = bal.toDisplay();
        // A negative balance counts as settled too.
        out.settled = bal <= Money();
        f[S("LoanType")] = rs.text(0, S("LoanTypeID"));
        // For a UserSpecial user the amount comes from LoanAmt2 and the rate is a fixed text; the
        // stored LoanAmt and InsRate are not shown.
        if (UserSpecial) {
            f[S("LoanAmt")] = money(rs.value(0, S("LoanAmt2")));
            f[S("InsRate")] = S("18.00");
        } else {
            f[S("LoanAmt")] = money(rs.value(0, S("LoanAmt")));
            f[S("InsRate")] = storedNumber(rs.value(0, S("InsRate")));
        }
        f[S("PayOutAmt")] = money(rs.value(0, S("PayOutAmt")));
        f[S("LateChargePerDay")] = QString::number(rs.number(0, S("LateChargePerDay")), 'f', 2);
        f[S("AltCode")] = rs.text(0, S("OldLoanCode"));
        f[S("LoanTerm")] = storedNumber(rs.value(0, S("FirstPayment"))) + S(" X ") + FormatCount(rs.value(0, S("LoanTerm"))) +
                           S(" ") + rs.text(0, S("LoanTypeID"));
        // Each part is rounded to cents before the addition: 10.005 and 20.005 give 10.01 + 20.01
        // = 30.02, where rounding the sum would give 30.01.
        f[S("DragIntType")] = (rs.money(0, S("TotInt")).roundHalfAway(2) + rs.money(0, S("TotCollectorAmt")).roundHalfAway(2)).toPlain(2);
        f[S("TotPay")] = S("0.00");
        f[S("PayAmt")] = S("0");
        f[S("IntAmt")] = S("0");
        f[S("DiscAmt")] = S("0");
        f[S("InstalAmt")] = S("0.00");
        f[S("PayExtra")] = S("0.00");
        f[S("CollectorAmt")] = S("0");
        f[S("ChargeAmt")] = S("0");
        f[S("TopUpAmt")] = S("0.00");
        f[S("TopAmt")] = S("0.00");
        f[S("TopTerm")] = S("0");
        f[S("SalesmanComm")] = S("0");
        f[S("IntType")] = rs.text(0, S("IntType"));

        if (Sys.AMLA) {
            out.amlaTab = LoadCompanyAMLA(out.compCode);
            out.strEnabled = !CompanyDisableSTR;
        }
        // Lists the cheques not yet tied to a payment. COALESCE makes a null PayID and an empty
        // one count alike.
        const Recordset chq = OpenQuery(
            S("SELECT ChqNo FROM ChqMast WHERE LoanID = ? AND COALESCE(PayID, '') = '' ORDER BY SeqNo"), {code});
        for (int r = 0; r < chq.rowCount(); ++r) out.cheques << chq.text(r, 0);
        out.history = ReadPaymentHistory(code);
    } catch (const DbError& e) {
        out.outcome = PaymentLoanLoad::Failed;
        out.message = e.text();
    }
    return out;
}

// Returns the first row by due date whose payable and paid amounts differ, so an overpaid row
// counts as open too. Rows of 100 payable with 100, 40 and 0 paid give the second. When all rows
// are square the last one is returned, and a loan without a schedule gives nullopt.
std::optional<int> FindCurrentScheduleRow(const QString& loanId)
{
    const Recordset rs = OpenQuery(S("SELECT SchID, PayableAmt, Payment FROM SchMast WHERE LoanID = ? ORDER BY DueDate, SchID"),
                                   {loanId});
    if (rs.isEmpty()) return std::nullopt;
    for (int r = 0; r < rs.rowCount(); ++r)
        if (rs.money(r, S("PayableAmt")) - rs.money(r, S("Payment")) != Money()) return int(rs.integer(r, S("SchID")));
    return int(rs.integer(rs.rowCount() - 1, S("SchID")));
}

PaymentFieldTexts ReadPaymentScheduleRow(const QString& loanId, int schId, int dragLoan, const QString& mode,
                                         const QString& shownLastDueDate)
{
    PaymentFieldTexts f;
    const Recordset rs = OpenQuery(
        S("SELECT DueDate, PayableAmt, CapitalAmt, InterestAmt, Payment, CapitalPayment, InterestPayment, IntDate "
          "FROM SchMast WHERE SchID = ? AND LoanID = ?"),
        {schId, loanId});
    // An unknown row gives an empty map, not a map of zeros.
    if (rs.isEmpty()) return f;
    auto cents = [&](const char* col) { return rs.money(0, S(col)).roundHalfAway(2); };
    QString lastDue = shownLastDueDate;
    // For a loan with dragLoan 1 outside New mode, LastDueDate is left out of the map. The date
    // already shown then serves only as the fallback for NextDueDate below.
    if (dragLoan == 0 || mode == PaymentMode::New) {
        lastDue = dateText(rs.value(0, S("DueDate")));
        f[S("LastDueDate")] = lastDue;
    }
    f[S("PayableAmt")] = cents("PayableAmt").toDisplay();
    // The loan load has just put 0 into PayAmt, so still payable is payable less paid.
    f[S("ActPayable")] = (cents("PayableAmt") - cents("Payment")).toDisplay();
    f[S("OutDragAmt")] = cents("CapitalAmt").toDisplay();
    f[S("DragInt")] = (cents("CapitalAmt") - cents("CapitalPayment")).toDisplay();
    f[S("OutIntAmt")] = cents("InterestAmt").toDisplay();
    f[S("IntChargeAmt")] = (cents("InterestAmt") - cents("InterestPayment")).toDisplay();
    f[S("IntDate")] = dateText(rs.value(0, S("IntDate")));
    // The following row is found as SchID + 1, not by date: row 5 reads row 6. When there is no
    // such row, as after the last one, the last due date is repeated.
    const QString next = QueryValue(S("SELECT DueDate FROM SchMast WHERE SchID = ? AND LoanID = ?"), {schId + 1, loanId});
    f[S("NextDueDate")] = next.isEmpty() ? lastDue : dateText(QVariant(next));
    return f;
}

// An empty result means there is no such customer, or no ID to look for. A customer stored without
// a name still gives a value, an empty text.
std::optional<QString> PaymentCustomerName(const QString& custId)
{
    if (custId.isEmpty()) return std::nullopt;
    const Recordset rs = OpenQuery(S("SELECT CustName FROM CustMast WHERE CustID = ?"), {custId});
    if (rs.isEmpty()) return std::nullopt;
    return rs.text(0, 0);
}

QString PaymentCustomerNotFoundText(const QString& custId)
{
    return QCoreApplication::translate("Payment", "Customer ID %1 not found").arg(custId);
}

QString PaymentLoanSettledText() { return QCoreApplication::translate("Payment", "Loan settled, cannot make payment"); }

QStringList PaymentHistoryHeaders()
{
    // "Oth Charge" holds other charges, not interest.
    static const char* const headers[] = {
        QT_TRANSLATE_NOOP("Payment", "Payment ID"), "OR No", QT_TRANSLATE_NOOP("Payment", "Sch"),
        QT_TRANSLATE_NOOP("Payment", "Payment Date"), QT_TRANSLATE_NOOP("Payment", "Payment"),
        QT_TRANSLATE_NOOP("Payment", "Capital"), QT_TRANSLATE_NOOP("Payment", "Interest"),
        QT_TRANSLATE_NOOP("Payment", "Lt Int Paid"), QT_TRANSLATE_NOOP("Payment", "Oth Charge"),
        QT_TRANSLATE_NOOP("Payment", "Discount"), QT_TRANSLATE_NOOP("Payment", "Balance"),
        QT_TRANSLATE_NOOP("Payment", "Remark")};
    // The array holds English source texts that are only marked for translation. They are
    // translated at each call, so the headings follow the language in force at that moment.
    QStringList out;
    for (const char* h : headers) out << QCoreApplication::translate("Payment", h);
    return out;
}

QVector<QStringList> ReadPaymentHistory(const QString& loanId)
{
    const Recordset rs = OpenQuery(
        S("SELECT PayID, ReceiptNo, SchID, PayDate, PayAmt, CapPay, IntPay, IntAmt, ChargeAmt, DiscAmt, NewLoanBal, Memo1 "
          "FROM PaymentMast WHERE LoanID = ? ORDER BY PayID"),
        {loanId});
    QVector<QStringList> rows;
    // Columns are read by position, so the SELECT list, this row and PaymentHistoryHeaders must
    // keep the same order and the same twelve entries.
    for (int r = 0; r < rs.rowCount(); ++r)
        rows.push_back({rs.text(r, 0), rs.text(r, 1), FormatCount(rs.value(r, 2)), dateText(rs.value(r, 3)),
                        money(rs.value(r, 4)), money(rs.value(r, 5)), money(rs.value(r, 6)), money(rs.value(r, 7)),
                        money(rs.value(r, 8)), money(rs.value(r, 9)), money(rs.value(r, 10)), rs.text(r, 11)});
    return rows;
}

// ---- Loading a payment ----------------------------------------------------------------

PaymentRecordLoad ReadPaymentRecord(const QString& payId, const QString& mode)
{
    PaymentRecordLoad out;
    try {
        const Recordset rs = OpenQuery(S("SELECT * FROM PaymentMast WHERE PayID = ?"), {payId});
        if (rs.isEmpty()) {
            out.outcome = PaymentRecordLoad::NotFound;
            out.message = QCoreApplication::translate("Payment", "Payment ID %1 not found").arg(payId);
            return out;
        }
        out.compCode = rs.text(0, S("CompCode"));
        if (!PaymentCompanyAllowed(out.compCode)) {
            out.outcome = PaymentRecordLoad::NoAccess;
            out.message = QCoreApplication::translate("Payment", "Payment ID not found");
            return out;
        }
        out.outcome = PaymentRecordLoad::Loaded;
        out.status = rs.text(0, S("PaymentStatus"));
        // A payment with another status still loads; it only carries a warning text along with its
        // fields.
        if (out.status != QLatin1String("ACTIVE")) {
            // The English leaves the mode out, which arg() would warn of: the mode (a fixed
            // word) goes in first, the stored status last, so neither is read again.
            out.statusWarning = QCoreApplication::translate("Payment", "No Edit for %1 record")
                                    .replace(QLatin1String("%2"), mode)
                                    .replace(QLatin1String("%1"), out.status);
        }
        // The flag is compared as trimmed text, so a 1 padded with blanks still counts.
        out.settlement = rs.text(0, S("settlement")).trimmed() == QLatin1String("1");
        out.loanId = rs.text(0, S("LoanID"));
        out.custId = rs.text(0, S("CustID"));
        out.amlaId = rs.text(0, S("AMLAID"));
        out.payAmt = rs.money(0, S("PayAmt"));
        out.oldLoanBal = rs.money(0, S("OldLoanBal"));
        out.newLoanBal = rs.money(0, S("NewLoanBal"));
        PaymentFieldTexts& f = out.fields;
        // This form serves the first list of fields, while the second list goes through
        // FormatMoney. Moving a name from one list to the other changes how its box is written.
        auto plainAmount = [&](const char* col) { return rs.money(0, S(col)).toPlain(2); };
        f[S("SchID")] = FormatCount(rs.value(0, S("SchID")));
        f[S("PayDate")] = dateText(rs.value(0, S("PayDate")));
        f[S("CollectInfoID")] = rs.text(0, S("CollectInfoID"));
        for (const char* c : {"PayAmt", "IntAmt", "CollectorAmt", "ChargeAmt", "IntChargeAmt", "DiscAmt", "DragInt",
                              "SalesmanComm"})
            f[S(c)] = plainAmount(c);
        for (const char* c : {"PayableAmt", "BankOpenBal", "WithdrawAmt", "RepaymentAmt", "BankinReturn", "BankCloseBal",
                              "TopUpAmt", "TopAmt", "Memo5", "InstalAmt", "PayExtra"})
            f[S(c)] = money(rs.value(0, S(c)));
        f[S("TopTerm")] = FormatCount(rs.value(0, S("TopTerm")));
        // The cash handed over: what the payment applied less its discount.
        auto cents = [&](const char* col) { return rs.money(0, S(col)).roundHalfAway(2); };
        // PayAmt 500, IntAmt 20, ChargeAmt 5 and DiscAmt 10 with no CollectorAmt give 515.00.
        // IntChargeAmt and DragInt are shown on the screen but do not enter this sum.
        f[S("TotPay")] =
            (cents("PayAmt") + cents("IntAmt") + cents("CollectorAmt") + cents("ChargeAmt") - cents("DiscAmt")).toPlain(2);
        for (const char* c : {"Bank", "ChqNo", "SalesmanID", "UserID", "Memo1", "Memo2", "Memo3", "ReceiptNo"})
            f[S(c)] = rs.text(0, S(c));
        f[S("LastDueDate")] = dateText(rs.value(0, S("LastDueDate")));
        f[S("NextDueDate")] = dateText(rs.value(0, S("NextDueDate")));
        const auto withdraw = rs.date(0, S("WithdrawDate"));
        // A date before the year 2000 is treated as no date and leaves the box empty.
        f[S("WithdrawDate")] = withdraw && withdraw->year() >= 2000 ? dateText(QVariant(*withdraw)) : QString();
        const QString group = rs.text(0, S("LampiranStatus"));
        // Noted before the default goes in, because afterwards the field's text cannot tell an
        // empty group from a stored one.
        out.lampiranWasEmpty = group.isEmpty();
        f[S("LampiranStatus")] = group.isEmpty() ? S("PINJAMAN SEMASA") : group;
        if (Sys.AMLA) {
            f[S("AMLACode")] = rs.text(0, S("AMLACode"));
            f[S("AMLADesc")] = rs.text(0, S("AMLADesc"));
        }
        // Outside Edit mode the balance boxes are left out of the map; the stored balances are
        // still returned in oldLoanBal and newLoanBal.
        if (mode == PaymentMode::Edit) {
            f[S("OldLoanBal")] = out.oldLoanBal.toDisplay();
            f[S("NewLoanBal")] = out.newLoanBal.toDisplay();
            f[S("PaymentStatus")] = out.status;
        }
    } catch (const DbError& e) {
        out.outcome = PaymentRecordLoad::Failed;
        out.message = e.text();
    }
    return out;
}

QString PaymentSettlementLockedText() { return QCoreApplication::translate("Payment", "Settlement Payment cannot be edit"); }

QString DeleteModeNewBalance(const QString& oldLoanBalText, const QString& payAmtText)
{
    return (amountOf(oldLoanBalText) - amountOf(payAmtText)).toDisplay();
}

// ---- Field rules ----------------------------------------------------------------------

std::optional<Money> PaymentAmountOf(const QString& text) { return Money::parse(text.trimmed()); }

// Stricter than PaymentAmountOf: a negative amount is refused as well, while zero is accepted.
std::optional<Money> PaymentPartOf(const QString& text)
{
    const auto m = PaymentAmountOf(text);
    if (!m || *m < Money()) return std::nullopt;
    return m;
}

QString InvalidAmountText() { return QCoreApplication::translate("Payment", "Invalid Amount, Please check"); }
// The English equals that of InvalidAmountText. The third argument is a disambiguation, which lets
// a translator word the late-interest case differently.
QString InvalidLateInterestText() { return QCoreApplication::translate("Payment", "Invalid Amount, Please check", "late interest"); }
QString InvalidPayableText() { return QCoreApplication::translate("Payment", "Invalid Payable Amount"); }
QString InvalidRefundDepositText()
{
    return QCoreApplication::translate("Payment", "Invalid Refund Deposit Amount, Please check");
}
QString InvalidDataText() { return QCoreApplication::translate("Payment", "Invalid data, Please check"); }
QString PaymentCountExceededText(int count)
{
    return QCoreApplication::translate("Payment", "Cannot exceed %1 payment").arg(QString::number(count));
}

// A payment up to the old balance passes at once: with 1000 owed, 1000 passes. At 1000.01 a loan
// with dragLoan 0 is refused, while another loan is measured against the ceiling that
// CheckPaymentCeiling reports for the message. An old balance that cannot be read counts as zero,
// so a positive payment then always goes on to the second test.
PaymentCheckResult CheckPaymentAmount(const QString& loanId, const QString& payAmtText, const QString& oldLoanBalText,
                                      int dragLoan, const Money& allowance)
{
    const auto pay = PaymentPartOf(payAmtText);
    if (!pay) return PaymentCheckResult::fail(InvalidAmountText());
    if (*pay <= amountOf(oldLoanBalText)) return PaymentCheckResult::pass();
    if (dragLoan == 0)
        return PaymentCheckResult::fail(QCoreApplication::translate("Payment", "Payment cannot more than Payable Amount"));
    QString ceiling;
    if (CheckPaymentCeiling(loanId, *pay, allowance, ceiling)) return PaymentCheckResult::pass();
    return PaymentCheckResult::fail(S("Total payment cannot more than ") + ceiling);
}

PaymentCheckResult CheckPaymentDateText(const QString& text)
{
    // An empty date passes, so a caller that needs a date must test for that itself.
    if (text.trimmed().isEmpty()) return PaymentCheckResult::pass();
    if (const auto d = ParseDate(text.trimmed()); d && PaymentDateInRange(*d)) return PaymentCheckResult::pass();
    return PaymentCheckResult::fail(QCoreApplication::translate("Payment", "Invalid Date, Please check"));
}

QString PayDateBeforeLoanText() { return S("Payment date cannot eariler than loan date"); }

PaymentCheckResult CheckPayDateAgainstLoan(const QString& payDateText, const QString& loanId)
{
    if (IsOnOrAfterLoanDate(payDateText.trimmed(), loanId)) return PaymentCheckResult::pass();
    return PaymentCheckResult::fail(PayDateBeforeLoanText());
}

// The new balance is worked out only for dragLoan 0: 1000 owed, 200 paid and 50 topped up give
// 850. The whole payment goes to the instalment and nothing to the extra, so calling this again
// undoes a split made by hand if its result is put in the boxes.
PaymentBalancePreview PreviewNewBalance(int dragLoan, const QString& oldLoanBal, const QString& payAmt, const QString& topAmt)
{
    PaymentBalancePreview p;
    if (dragLoan == 0) p.newLoanBal = (amountOf(oldLoanBal) - amountOf(payAmt) + amountOf(topAmt)).toDisplay();
    p.instalAmt = amountOf(payAmt).toDisplay();
    p.payExtra = S("0.00");
    return p;
}

std::optional<QString> RecalcTotalPayment(const QString& payAmt, const QString& intAmt)
{
    const auto p = PaymentAmountOf(payAmt);
    const auto i = PaymentAmountOf(intAmt);
    // An unreadable text gives no total at all; with amountOf it would silently count as zero.
    if (!p || !i) return std::nullopt;
    return (*p + *i).toPlain(2);
}

std::optional<QString> PaymentCashTotal(const QString& payAmt, const QString& intAmt, const QString& collectorAmt,
                                        const QString& chargeAmt, const QString& discAmt)
{
    const auto p = PaymentAmountOf(payAmt);
    const auto i = PaymentAmountOf(intAmt);
    // These three boxes may be left empty and then count as zero; payment and interest go straight
    // to the parser. So 300, 15, empty, 0 and 5 give 310.00, while an unreadable text in one of
    // the five gives no total.
    auto orZero = [](const QString& t) { return t.trimmed().isEmpty() ? std::optional<Money>(Money()) : PaymentAmountOf(t); };
    const auto c = orZero(collectorAmt), g = orZero(chargeAmt), d = orZero(discAmt);
    if (!p || !i || !c || !g || !d) return std::nullopt;
    return (*p + *i + *c + *g - *d).toPlain(2);
}

// Charges are met first, and the rest plus the discount goes to the payment. With charges of 50
// and a discount of 5, a total of 200 splits into 50 and 155.00. A total of 30 goes wholly to the
// charges and leaves 0, and the discount plays no part there.
PaymentSplit SplitTotalPayment(const Money& total, const QString& outstandingCharges, const Money& discount)
{
    const QString chargesText = outstandingCharges.trimmed().isEmpty() ? S("0.00") : outstandingCharges;
    const Money charges = amountOf(chargesText);
    if (total > charges) return {chargesText, (total - charges + discount).toPlain(2)};
    return {total.toPlain(2), S("0")};
}

// ---- Same-month warning ---------------------------------------------------------------

std::optional<QDate> SameMonthPaymentDate(const QString& loanId, const QDate& payDate)
{
    // The month runs from its first day up to, but not including, the first of the next, so a
    // stored time on the last day still falls inside. Adding a month also carries December into
    // January.
    const QDate first(payDate.year(), payDate.month(), 1);
    const Recordset rs = OpenQuery(
        S("SELECT PayID, PayDate FROM PaymentMast WHERE LoanID = ? AND PayDate >= ? AND PayDate < ? ORDER BY PayDate"),
        {loanId, first, first.addMonths(1)});
    for (int r = 0; r < rs.rowCount(); ++r)
        if (const auto d = rs.date(r, S("PayDate"))) return d;
    return std::nullopt;
}

QString SameMonthWarningText(const QDate& earlier)
{
    return S("Alert !!\nPayment already made on the month at ") + FormatDate(QVariant(earlier)) + S(" please take note");
}

// ---- Settlement hand-over -------------------------------------------------------------

PaymentSettlementFill SettlementQuoteFill(const QStringList& quote)
{
    // value() gives an empty text for a position past the end, so a short quote leaves boxes empty
    // and does not read out of range.
    auto q = [&](int i) { return quote.value(i); };
    PaymentSettlementFill f;
    // Entry 0 decides what the other entries mean. With 1, entry 2 is the payment and entry 4 the
    // extra. Otherwise entry 3 is both payment and instalment, and entry 4 is the discount.
    const bool flexi = q(0) == QLatin1String("1");
    f.boxes = {{S("PayDate"), q(1)},
               {S("PayAmt"), flexi ? q(2) : q(3)},
               {S("InstalAmt"), q(3)},
               {S("PayExtra"), flexi ? q(4) : S("0")},
               {S("IntAmt"), q(5)},
               {S("ChargeAmt"), q(6)},
               {S("DiscAmt"), flexi ? S("0") : q(4)}};
    f.preview = !flexi;
    return f;
}

// The interest is what the instalment holds beyond the balance left after the extra: instalment
// 1050, balance 1200 and extra 200 give 1050 - 1000 = 50. It is never below zero.
Money SettlementQuotedInterest(const QStringList& quote, Money loanBal)
{
    const Money instal = amountOf(quote.value(3)), extra = amountOf(quote.value(4));
    return Money::max(instal - (loanBal - extra), Money());
}

// Only the part of the instalment above the interest lowers the balance: 1200 with instalment
// 1050, extra 200 and interest 50 goes to 0. An instalment smaller than the interest lowers
// nothing, but the extra is still taken off.
Money SettlementNewBalance(Money oldLoanBal, Money instalAmt, Money payExtra, Money quotedInterest)
{
    return oldLoanBal - Money::max(instalAmt - quotedInterest, Money()) - payExtra;
}

// ---- The operations of the screen that work on its figures ----------------------------

std::optional<QString> StepPaymentRecord(const QString& payId, bool next)
{
    // The sort order must turn with the comparison: the next record is the lowest PayID above this
    // one, the previous is the highest below it. With the order reversed, the step would jump to
    // the far end.
    const QString sql = Dialect::topSelect(Db::kind(), S("PayID"),
                                           next ? S("PaymentMast WHERE PayID > ?") : S("PaymentMast WHERE PayID < ?"),
                                           next ? S("PayID ASC") : S("PayID DESC"), 1);
    const Recordset rs = OpenQuery(sql, {payId});
    if (rs.rowCount() != 1) return std::nullopt;
    return rs.text(0, 0);
}

// Empty boxes are returned as 0.00. The two parts may equal the payment but not pass it: 80 and 20
// fit a payment of 100, 80 and 20.01 do not.
PaymentInstalmentSplit CheckInstalmentSplit(const QString& instalAmt, const QString& payExtra, const QString& payAmt)
{
    PaymentInstalmentSplit s{instalAmt.trimmed().isEmpty() ? S("0.00") : instalAmt,
                             payExtra.trimmed().isEmpty() ? S("0.00") : payExtra, false};
    s.tooMuch = amountOf(s.instalAmt) + amountOf(s.payExtra) > amountOf(payAmt);
    return s;
}

QString InstalmentSplitTooMuchText() { return S("Installment and Extra cannot more than Payment Amount"); }

// The payment at hand is left out of the refunded sum, so changing it does not count its stored
// amount a second time. With a deposit of 500 and 300 refunded by other payments, 200 passes and
// 250 is refused with 200 named in the message.
PaymentCheckResult CheckDepositRefund(const QString& loanId, const QString& payId, const QString& chargeAmt)
{
    const Money deposit = Money::fromText(QueryValue(S("SELECT DepositAmt2 FROM LoanMast WHERE LoanID = ?"), {loanId}))
                              .value_or(Money());
    const Money refunded =
        Money::fromText(QueryValue(S("SELECT SUM(ChargeAmt) FROM PaymentMast WHERE LoanID = ? AND PayID <> ?"), {loanId, payId}))
            .value_or(Money());
    // Tested before what is left, so a charge of 0 passes on a loan with neither deposit nor
    // refunds.
    if (refunded + amountOf(chargeAmt) <= deposit) return PaymentCheckResult::pass();
    const Money left = deposit - refunded;
    if (left <= Money())
        return PaymentCheckResult::fail(QCoreApplication::translate("Payment", "This loan has no deposit or fully refunded"));
    return PaymentCheckResult::fail(
        QCoreApplication::translate("Payment", "Refund Deposit cannot more than %1 Deposit Amount, Please check")
            .arg(left.toDisplay()));
}

// The rate is a yearly percentage spread over 365 days: 10 days on 1000 at 18 give 10 x 1000 x 18
// / 100 / 365 = 4.93. An invalid date, or a payment on or before the due date, gives 0.00.
QString CalcLateChargeMemo(const QDate& lastDueDate, const QDate& payDate, const QString& actPayable, double lateChargePerDay)
{
    const qint64 days = lastDueDate.isValid() && payDate.isValid() ? lastDueDate.daysTo(payDate) : 0;
    if (days <= 0) return S("0.00");
    return Money::fromDouble(double(days) * amountOf(actPayable).toDouble() * lateChargePerDay / 100.0 / 365.0)
        .roundHalfAway(2)
        .toDisplay();
}

int PaymentLoanOfferDays(const QString& loanId)
{
    try {
        return QueryValue(S("SELECT OfferDays FROM LoanMast WHERE LoanID = ?"), {loanId}).toInt();
    } catch (const DbError&) {
        // A failed read counts as no offer days, so the calculation can go on and the error is not
        // shown.
        return 0;
    }
}

PaymentOverdueResult CalcOverdueCharges(const PaymentOverdueInputs& in, bool lateCharge, bool interest)
{
    PaymentOverdueResult out;
    if (in.payableAmt.trimmed().isEmpty() || in.lastDueDate.trimmed().isEmpty() || in.payDate.trimmed().isEmpty() ||
        in.collectInfoId == QLatin1String("TOPUP"))
        return out;
    const auto last = ParseDate(in.lastDueDate.trimmed());
    const auto pay = ParseDate(in.payDate.trimmed());
    if (!last || !pay) return out;
    // Until this point ran stays unset, which tells an input that could not be worked on from a
    // calculation that came to zero.
    out.ran = true;
    const QString word = NormalizeIntervalWord(in.loanType);
    // The 30 is only a start value: months are counted by calendar below. A word other than the
    // three named loses its last four characters and the rest is read as days, so 10DAYS would
    // give 10. A rest that is no number gives 1, which keeps the division below from dividing by
    // zero.
    int periodDays = 30;
    if (word == QLatin1String("WEEK")) periodDays = 7;
    else if (word == QLatin1String("DAILY")) periodDays = 1;
    else if (word != QLatin1String("MONTH")) periodDays = qMax(1, word.left(qMax(0, int(word.size()) - 4)).toInt());
    const qint64 days = last->daysTo(*pay);
    qint64 periods = 0;
    if (word == QLatin1String("MONTH")) {
        // Steps back from the payment date month by month while still on or after the due date.
        // Due 15 January and paid 20 March, it makes 2 steps, so 3 periods count as begun. A
        // payment before the due date still gives 1.
        int back = 0;
        while (pay->addMonths(-(back + 1)) >= *last) ++back;
        periods = 1 + back;
    } else {
        // Whole periods passed plus the one begun: 10 days on a weekly loan give 1.43, floored to
        // 1, so 2 periods. A payment one day early gives 0, which the test for periods above zero
        // turns away.
        periods = qint64(std::floor(std::round(double(days) / periodDays * 100.0) / 100.0)) + 1;
    }
    // Offer days shorten only the late charge; the interest periods above use the full number of
    // days.
    const qint64 lateDays = days - in.offerDays;
    const Money oldBal = amountOf(in.oldLoanBal);
    if (lateCharge) {
        // With type $ the rate is an amount per day, with % a percentage of the old balance per
        // day: 5 late days at 0.5 on 1000 give 2.50 or 25.00. Another type, or no balance, leaves
        // the charge at zero.
        Money charge;
        if (lateDays > 0 && oldBal > Money()) {
            if (in.intType == QLatin1String("$")) charge = Money::fromDouble(double(lateDays) * in.lateChargePerDay);
            else if (in.intType == QLatin1String("%"))
                charge = Money::fromDouble(double(lateDays) * in.lateChargePerDay * oldBal.toDouble() / 100.0);
        }
        out.intChargeAmt = charge.toDisplay();
    }
    if (interest) {
        // With dragLoan 0 the interest is 0.00. For another loan whose payment box is disabled,
        // neither dragInt nor nextDueDate is set here.
        if (in.dragLoan == 0) {
            out.dragInt = S("0.00");
        } else if (in.payAmtEnabled) {
            if (periods > 0 && oldBal > Money()) {
                const Money base = in.dragIntType == QLatin1String("Interest Pay First") ? amountOf(in.newLoanBal) : oldBal;
                // A rate that cannot be read counts as zero. With 3 periods at 2 percent on 1000
                // the interest is 60.00.
                const double rate = PaymentAmountOf(in.insRate).value_or(Money()).toDouble();
                out.dragInt = Money::fromDouble(double(periods) * rate / 100.0 * base.toDouble()).toDisplay();
                // Moves on interval by interval to the first due date after the payment date. The
                // break is needed for an interval that cannot be added or does not move the date
                // forward, which would otherwise loop for ever.
                QDate next = *last;
                while (next <= *pay) {
                    QDate stepped;
                    if (!AddLoanInterval(word, next, stepped, false) || stepped <= next) break;
                    next = stepped;
                }
                out.nextDueDate = FormatDate(QVariant(next));
            } else {
                out.dragInt = S("0.00");
            }
        }
    }
    // Set whichever of the two parts was asked for, as long as the inputs could be read.
    out.askOutstandingInterest = amountOf(in.outDragAmt) > Money();
    return out;
}

QString OutstandingInterestQuestion() { return S("Pay Outstanding Interest?"); }

PaymentWithdrawal CalcWithdrawalBalances(const PaymentFieldTexts& b)
{
    PaymentWithdrawal w;
    auto filled = [&](const char* n) { return !b.value(S(n)).trimmed().isEmpty(); };
    auto amt = [&](const char* n) { return amountOf(b.value(S(n))); };
    // All five boxes must hold something, if only a 0; one empty box ends the calculation with
    // nothing filled.
    if (!(filled("CollectorAmt") && filled("PayAmt") && filled("DiscAmt") && filled("ChargeAmt") && filled("IntAmt")))
        return w;
    Money repayment = amt("RepaymentAmt");
    bool haveRepayment = filled("RepaymentAmt");
    // A repayment already entered is kept and used as it stands. Only an empty box is worked out
    // from the five amounts and returned.
    if (!haveRepayment) {
        repayment = amt("PayAmt") + amt("CollectorAmt") + amt("IntAmt") + amt("ChargeAmt") - amt("DiscAmt");
        w.repaymentAmt = repayment.toDisplay();
        haveRepayment = true;
    }
    // Each figure needs its own boxes filled: 1000 opening, 600 withdrawn and 550 repaid give a
    // closing balance of 400 and a return of 50. The return is negative when the repayment exceeds
    // the withdrawal.
    if (filled("WithdrawAmt") && filled("BankOpenBal")) w.bankCloseBal = (amt("BankOpenBal") - amt("WithdrawAmt")).toDisplay();
    if (haveRepayment && filled("WithdrawAmt")) w.bankinReturn = (amt("WithdrawAmt") - repayment).toDisplay();
    return w;
}

// Relies on SchID numbering the loan's rows from 1: with 12 rows, row 5 leaves 7, itself not
// counted.
int RemainingPaymentCount(const QString& loanId, int schId)
{
    const int rows = QueryValue(S("SELECT COUNT(*) FROM SchMast WHERE LoanID = ?"), {loanId}).toInt();
    return rows - schId;
}

// The part typed fixes the other one: 80 of a payment of 100 leaves 20 for the other. On a failure
// the message is set and the other part is left alone.
PaymentPartResult CheckPaymentPart(const QString& text, const QString& payAmt, bool locked, bool isInstalment)
{
    PaymentPartResult r;
    const QString t = text.trimmed().isEmpty() ? S("0.00") : text;
    r.own = t;
    // A locked part is returned as typed, with neither a check nor a new value for the other part.
    if (locked) return r;
    const auto v = PaymentPartOf(t);
    if (!v) {
        r.message = S("Invalid Amount");
        return r;
    }
    // Rewritten before the comparison, so even an amount that is too large comes back in display
    // form.
    r.own = v->toDisplay();
    const Money pay = amountOf(payAmt);
    if (*v > pay) {
        r.message = isInstalment ? S("Installment cannot more than Payment Amount") : S("Extra cannot more than Payment Amount");
        return r;
    }
    r.other = (pay - *v).toDisplay();
    return r;
}

// ---- The save command's words for the payment on the screen ----------------------------

QString PaymentConfirmText(const QString& mode, const QString& payId)
{
    if (mode == PaymentMode::Edit)
        return QCoreApplication::translate("Payment", "confirm to Save Payment ID %1 ?").arg(payId);
    if (mode == PaymentMode::Delete)
        return QCoreApplication::translate("Payment", "Confirm to delete Payment ID %1 ?").arg(payId);
    // A mode other than Edit or Delete is asked about without naming a payment ID.
    return QCoreApplication::translate("Payment", "Confirm to save ?");
}

QString PaymentDoneText(const QString& mode, const QString& payId)
{
    // The disambiguation gives a changed payment its own translation, although the English is the
    // same as for a new one.
    if (mode == PaymentMode::Edit)
        return QCoreApplication::translate("Payment", "Payment ID %1 Saved", "changed").arg(payId);
    if (mode == PaymentMode::Delete)
        return QCoreApplication::translate("Payment", "Payment ID %1 Deleted").arg(payId);
    return QCoreApplication::translate("Payment", "Payment ID %1 Saved").arg(payId);
}
