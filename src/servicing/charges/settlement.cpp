/*
 * Works out what settles a loan on a given date and prepares the figures for the screens.
 * LoadSettlementLoan reads the loan into display texts, while ComputeSettlementQuote takes balance
 * and charges as arguments and reads only the instalment schedule. SettlementHandOverTexts parses
 * shown texts back into amounts, so what is handed over matches what the user saw. Both database
 * readers catch DbError and report it in their results, and no state is kept between calls.
 */
#include "servicing/charges/settlement.h"
#include "core/db.h"
#include "core/format.h"

namespace {
// Text that does not parse as an amount counts as zero.
Money shown(const QString& text) { return Money::parse(text).value_or(Money()); }
// A SUM over no rows is null, which becomes 0 here. Halves round away from zero: 10.005 gives
// 10.01 and -10.005 gives -10.01.
Money cents(const QVariant& v) { return v.isNull() ? Money() : Money::fromVariant(v).roundHalfAway(2); }
}

SettlementLoanLoad LoadSettlementLoan(const QString& loanId)
{
    SettlementLoanLoad out;
    try {
        const Recordset rs = OpenQuery(
            QStringLiteral("SELECT l.LoanID, c.CustName, l.DragLoan, l.LoanAmt, l.TrxDate, l.InsRate, l.LoanTerm, l.InstallmentAmt, "
                           "l.LastPayment, l.OldLoanCode, l.LoanBal, l.TotCollectorAmt, l.TotInt, l.NextDueDate "
                           "FROM LoanMast l INNER JOIN CustMast c ON c.CustID = l.CustID WHERE l.LoanID = ?"),
            {loanId});
        // ok stays true here, so the caller can tell an unknown loan from a database failure.
        if (rs.isEmpty()) return out;
        out.found = true;
        SettlementLoanView& v = out.loan;
        v.LoanID = rs.text(0, QStringLiteral("LoanID"));
        v.CustName = rs.text(0, QStringLiteral("CustName"));
        v.OldLoanCode = rs.text(0, QStringLiteral("OldLoanCode"));
        v.TrxDate = FormatDate(rs.value(0, QStringLiteral("TrxDate")));
        v.LoanAmt = FormatMoney(rs.value(0, QStringLiteral("LoanAmt")));
        v.DragLoan = rs.number(0, QStringLiteral("DragLoan")) == 0 ? kSettlePersonalLoan : kSettleFlexiLoan;
        v.InsRate = FormatRate(rs.value(0, QStringLiteral("InsRate")));
        v.LoanTerm = FormatCount(rs.value(0, QStringLiteral("LoanTerm")));
        v.InstallmentAmt = FormatMoney(rs.value(0, QStringLiteral("InstallmentAmt")));
        v.LastPayment = FormatMoney(rs.value(0, QStringLiteral("LastPayment")));
        v.NextDueDate = FormatDate(rs.value(0, QStringLiteral("NextDueDate")));
        if (!v.NextDueDate.isEmpty()) v.nextDue = rs.date(0, QStringLiteral("NextDueDate"));
        v.LoanBal = FormatMoney(rs.value(0, QStringLiteral("LoanBal")));
        // Rounding each total before adding can change the cent: 10.005 and -2.004 give 10.01 -
        // 2.00 = 8.01, whereas their raw sum rounds to 8.00.
        const Money other = cents(rs.value(0, QStringLiteral("TotCollectorAmt"))) + cents(rs.value(0, QStringLiteral("TotInt")));
        v.OthBal = other.toDisplay();
        // Adding to the balance as shown makes the three figures on the screen agree.
        v.TotalBal = (shown(v.LoanBal) + other).toDisplay();
    } catch (const DbError& e) {
        out.ok = false;
        out.error = e.text();
    }
    return out;
}

std::optional<SettlementColumnQuote> ComputeSettlementQuote(const QString& loanId, bool flexi, const QDate& date,
                                                            Money loanBal, Money otherCharges, QString* error)
{
    // Whole days: "after the date" is from the next day on, "on or before" is before it.
    const QString next = date.addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    SettlementColumnQuote q;
    q.other = otherCharges;
    try {
        if (!flexi) {
            const Recordset rs = OpenQuery(QStringLiteral("SELECT SUM(COALESCE(InterestAmt, 0) - COALESCE(InterestPayment, 0)) AS R "
                                                          "FROM SchMast WHERE LoanID = ? AND DueDate >= ?"),
                                           {loanId, next});
            const Money r = rs.isEmpty() ? Money() : cents(rs.value(0, 0));
            q.second = loanBal;
            q.total = loanBal + otherCharges - r;
            // Derived from the other three, so the column always balances. With a balance of
            // 1000.00, charges of 50.00 and R = 80.00, the total is 970.00 and this row is 1000.00
            // + 50.00 - 970.00 = 80.00.
            q.fourth = q.second + q.other - q.total;
        } else {
            const Recordset rs = OpenQuery(QStringLiteral("SELECT SUM(COALESCE(InterestAmt, 0) - COALESCE(InterestPayment, 0)) AS I, "
                                                          "SUM(COALESCE(CapitalAmt, 0) - COALESCE(CapitalPayment, 0)) AS C "
                                                          "FROM SchMast WHERE LoanID = ? AND DueDate < ?"),
                                           {loanId, next});
            const Money i = rs.isEmpty() ? Money() : cents(rs.value(0, 0));
            const Money c = rs.isEmpty() ? Money() : cents(rs.value(0, 1));
            q.second = i + c;
            q.fourth = loanBal - c;
            // Here the first three rows add up to the total. A balance of 1000.00, charges of
            // 50.00, i = 30.00 and c = 200.00 give 230.00 + 50.00 + 800.00 = 1080.00.
            q.total = loanBal + otherCharges + i;
        }
    } catch (const DbError& e) {
        if (error) *error = e.text();
        return std::nullopt;
    }
    return q;
}

// Counting from the first date avoids drift: two months after 31 January is 31 March, although one
// month after it is the end of February.
QDate SettlementDateAfter(const QDate& first, int months) { return first.addMonths(months); }

QString PlainNumberText(Money m)
{
    QString t = m.toPlain(4);
    // Zeros are stripped only behind a decimal point, so "100.0000" becomes "100" and not "1".
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0'))) t.chop(1);
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    }
    if (t == QLatin1String("-0")) t = QStringLiteral("0");
    return t;
}

QStringList SettlementHandOverTexts(bool flexi, const QString& date, const QString& second, const QString& other,
                                    const QString& fourth, const QString& total)
{
    // Position gives each text its meaning. The third is the total without other charges: 970.00
    // less 50.00 is handed over as "920".
    return {flexi ? QStringLiteral("1") : QStringLiteral("0"), date, PlainNumberText(shown(total) - shown(other)), second, fourth,
            other, QStringLiteral("0")};
}

QString SettlementQuoteOtherLoanText(const QString& loanId)
{
    return QStringLiteral("Settlement Amount is not quoted for loan ") + loanId;
}
