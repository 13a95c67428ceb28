/*
 * Reads a customer's loans, a loan's payments and a customer's applications with bound SQL and
 * turns the rows into display text for grids; it also links an application to a customer and
 * checks a typed credit limit. Each grid reader fills its cells in the order of the captions its
 * header function returns, so the two change together. ReadCustomerLoans and
 * LinkCustomerApplication catch DbError and hand its text to the caller, while the other database
 * functions let it pass through. No state is kept between calls.
 */
#include "customers/custloans.h"
#include "core/language.h"
#include "core/access.h"
#include "core/db.h"
#include "core/format.h"
#include "core/globals.h"
#include "core/lists.h"
#include <QCoreApplication>

namespace {
// Used for cells that are only shown. Values that are summed or compared stay Money until the end,
// so the totals are not built from display text.
QString money(const Recordset& rs, int r, const char* col) { return rs.money(r, QString::fromLatin1(col)).toDisplay(); }
}

// Works in one pass: every loan goes into the running sums first, and only then may hideSettled
// drop it from the list. A customer without loans gives an empty list with the default totals,
// which callers must tell apart from nullopt.
std::optional<CustomerLoanList> ReadCustomerLoans(const QString& custId, bool foundByIdentityNo, bool hideSettled,
                                                  QString* error)
{
    QString sql = QStringLiteral(
        "SELECT CompCode, LoanID, OldLoanCode, TrxDate, LoanAmt, PayOutAmt, LoanTerm, FirstPayment, TotPay, PayExtra, "
        "TotDiscAmt, LoanBal, LoanGroupID, TotInt, TotCharge, TotCollectorAmt, TopUpAmt FROM LoanMast WHERE CustID = ?");
    QVariantList binds{custId};
    // A customer found by an identity number, or a user who sees all companies, gets no company
    // filter at all.
    if (!foundByIdentityNo && !UserSeesAllCompanies()) {
        const SqlCondition c = UserSeesCompanyCondition(QStringLiteral("CompCode"));
        if (!c.isEmpty()) {
            // The placeholders are positional, so the condition's text and its binds are appended
            // together and after custId. An empty condition is skipped because it would leave a
            // dangling AND.
            sql += QStringLiteral(" AND ") + c.sql;
            binds += c.binds;
        }
    }
    sql += QStringLiteral(" ORDER BY LoanID");
    Recordset rs;
    try {
        rs = OpenQuery(sql, binds);
    } catch (const DbError& e) {
        if (error) *error = e.text();
        return std::nullopt;
    }

    CustomerLoanList out;
    Money pnl, totLoan, totBal, totCapital, totTopUp;
    for (int r = 0; r < rs.rowCount(); ++r) {
        const Money bal = rs.money(r, QStringLiteral("LoanBal"));
        // Discounts are taken off what counts as paid. With TotPay 1000, PayExtra 50 and
        // TotDiscAmt 20 the loan has 1030 paid, and the same figure goes into the row and into the
        // profit sum.
        const Money paid = rs.money(r, QStringLiteral("TotPay")) + rs.money(r, QStringLiteral("PayExtra"))
                           - rs.money(r, QStringLiteral("TotDiscAmt"));
        // Profit is everything received less the money paid out. With 1030 paid, 200 interest, 10
        // charges, no collector amount and 900 paid out, this loan adds 340; a loan still mostly
        // unpaid adds a negative amount.
        pnl += paid + rs.money(r, QStringLiteral("TotInt")) + rs.money(r, QStringLiteral("TotCharge"))
               + rs.money(r, QStringLiteral("TotCollectorAmt")) - rs.money(r, QStringLiteral("PayOutAmt"));
        totLoan += rs.money(r, QStringLiteral("LoanAmt"));
        totBal += bal;
        totCapital += rs.money(r, QStringLiteral("PayOutAmt"));
        totTopUp += rs.money(r, QStringLiteral("TopUpAmt"));
        // A null balance is left out as well, as "LoanBal <> 0" does.
        if (hideSettled && (rs.isNull(r, QStringLiteral("LoanBal")) || bal.isZero())) continue;
        CustomerLoanRow row;
        row.compCode = rs.text(r, QStringLiteral("CompCode"));
        row.loanId = rs.text(r, QStringLiteral("LoanID"));
        row.oldLoanCode = rs.text(r, QStringLiteral("OldLoanCode"));
        row.loanDate = FormatDate(rs.value(r, QStringLiteral("TrxDate")));
        row.loanAmt = money(rs, r, "LoanAmt");
        row.capital = money(rs, r, "PayOutAmt");
        // A term of 12 with a first payment shown as 350.00 reads "12 X 350.00".
        row.term = FormatCount(rs.value(r, QStringLiteral("LoanTerm"))) + QStringLiteral(" X ") + money(rs, r, "FirstPayment");
        row.totPaid = paid.toDisplay();
        row.balance = bal.toDisplay();
        row.status = rs.text(r, QStringLiteral("LoanGroupID"));
        // Strictly above zero, so a loan with a negative balance is listed even with hideSettled
        // but is not marked as owing.
        row.owing = bal > Money();
        out.rows.push_back(row);
    }
    // The test is on the listed rows, not on the rows read: two settled loans under hideSettled
    // leave the list empty, and their sums are then not copied.
    if (!out.rows.isEmpty()) {
        out.totals.pnl = pnl.toDisplay();
        out.totals.totLoan = totLoan.toDisplay();
        out.totals.totLoanBal = totBal.toDisplay();
        // This total sums PayOutAmt, the capital paid out, while totLoan sums LoanAmt.
        out.totals.totLoanAmt2 = totCapital.toDisplay();
        out.totals.totTopUpAmt = totTopUp.toDisplay();
    }
    return out;
}

// The context inside each QT_TRANSLATE_NOOP has to equal the one given to TranslatedTexts, or the
// lookup does not find the translation.
QStringList LoanPaymentHeaders()
{
    return TranslatedTexts("CustomerGrids", {QT_TRANSLATE_NOOP("CustomerGrids", "Payment ID"),
                                             QT_TRANSLATE_NOOP("CustomerGrids", "OR No"),
                                             QT_TRANSLATE_NOOP("CustomerGrids", "Sch"),
                                             QT_TRANSLATE_NOOP("CustomerGrids", "Payment Date"),
                                             QT_TRANSLATE_NOOP("CustomerGrids", "Payment"),
                                             QT_TRANSLATE_NOOP("CustomerGrids", "Capital"),
                                             QT_TRANSLATE_NOOP("CustomerGrids", "Interest"),
                                             QT_TRANSLATE_NOOP("CustomerGrids", "Lt Int Paid"),
                                             QT_TRANSLATE_NOOP("CustomerGrids", "Oth Charge"),
                                             QT_TRANSLATE_NOOP("CustomerGrids", "Discount"),
                                             QT_TRANSLATE_NOOP("CustomerGrids", "Balance"),
                                             QT_TRANSLATE_NOOP("CustomerGrids", "Remark")});
}

// An empty loan code returns no rows without asking the database.
QVector<QStringList> ReadLoanPayments(const QString& loanId)
{
    QVector<QStringList> out;
    if (loanId.isEmpty()) return out;
    const Recordset rs = OpenQuery(
        QStringLiteral("SELECT PayID, ReceiptNo, SchID, PayDate, PayAmt, CapPay, IntPay, IntAmt, ChargeAmt, DiscAmt, "
                       "NewLoanBal, Memo1 FROM PaymentMast WHERE LoanID = ? ORDER BY PayID"),
        {loanId});
    for (int r = 0; r < rs.rowCount(); ++r) {
        // Twelve cells in caption order. The two interest columns are easy to swap: "Interest"
        // shows IntPay and "Lt Int Paid" shows IntAmt.
        out.push_back({rs.text(r, QStringLiteral("PayID")), rs.text(r, QStringLiteral("ReceiptNo")),
                       rs.text(r, QStringLiteral("SchID")), FormatDate(rs.value(r, QStringLiteral("PayDate"))),
                       money(rs, r, "PayAmt"), money(rs, r, "CapPay"), money(rs, r, "IntPay"), money(rs, r, "IntAmt"),
                       money(rs, r, "ChargeAmt"), money(rs, r, "DiscAmt"), money(rs, r, "NewLoanBal"),
                       rs.text(r, QStringLiteral("Memo1"))});
    }
    return out;
}

// The caption "No" stands over the application code, not over a running number.
QStringList CustomerApplicationHeaders()
{
    return TranslatedTexts("CustomerGrids", {QT_TRANSLATE_NOOP("CustomerGrids", "No"),
                                             QT_TRANSLATE_NOOP("CustomerGrids", "App Date"),
                                             QT_TRANSLATE_NOOP("CustomerGrids", "App Loan"),
                                             QT_TRANSLATE_NOOP("CustomerGrids", "Tenure"),
                                             QT_TRANSLATE_NOOP("CustomerGrids", "Repayment")});
}

QVector<QStringList> ReadCustomerApplications(const QString& custId)
{
    QVector<QStringList> out;
    if (custId.isEmpty()) return out;
    // DISTINCT keeps an application to one row even if the link table holds the same pair more
    // than once. The asterisk is an ordinary character in LIKE, so "A100*" is left out and "A100"
    // stays.
    const Recordset rs = OpenQuery(
        QStringLiteral("SELECT DISTINCT a.AppID, a.TrxDate, a.LoanAmt, a.LoanTerm, a.InstallmentAmt FROM AppMast a "
                       "INNER JOIN AppMastLink l ON a.AppID = l.AppID WHERE l.CustID = ? AND a.AppID NOT LIKE '%*' "
                       "ORDER BY a.AppID"),
        {custId});
    for (int r = 0; r < rs.rowCount(); ++r) {
        out.push_back({rs.text(r, QStringLiteral("AppID")), FormatDate(rs.value(r, QStringLiteral("TrxDate"))),
                       money(rs, r, "LoanAmt"), rs.text(r, QStringLiteral("LoanTerm")),
                       money(rs, r, "InstallmentAmt")});
    }
    return out;
}

// Asks for the exact code, so unlike ReadCustomerApplications it also finds one that ends in "*".
bool ApplicationExists(const QString& appId)
{
    return !OpenQuery(QStringLiteral("SELECT AppID FROM AppMast WHERE AppID = ?"), {appId}).isEmpty();
}

QString LinkCustomerApplication(const QString& appId, const QString& custId, const QString& role,
                                const QString& relationship)
{
    try {
        Transaction tx;
        // Deleting first also clears repeated links of the pair, so one row remains however often
        // the link is saved. Both statements share the transaction, so a failed insert does not
        // cost the old link.
        Exec(QStringLiteral("DELETE FROM AppMastLink WHERE AppID = ? AND CustID = ?"), {appId, custId});
        Exec(QStringLiteral("INSERT INTO AppMastLink (AppID, CustID, AppType, Relationship) VALUES (?, ?, ?, ?)"),
             {appId, custId, role, relationship});
        tx.commit();
    } catch (const DbError& e) {
        // An empty result means success, so an error without a text needs a fixed one or it would
        // be taken for a saved link.
        return e.text().isEmpty() ? QStringLiteral("update failed") : e.text();
    }
    return QString();
}

// Blank text is not an error: it returns the Empty kind with no text and a default amount.
CreditLimitEntry CheckCreditLimitText(const QString& text)
{
    CreditLimitEntry e;
    if (text.trimmed().isEmpty()) return e;
    const std::optional<Money> m = Money::parse(text.trimmed());
    // Zero passes; only a negative amount or text that does not parse is refused.
    if (!m || *m < Money()) {
        e.kind = CreditLimitEntry::Invalid;
        // The refused text is handed back as typed, with its spaces.
        e.text = text;
        return e;
    }
    e.kind = CreditLimitEntry::Valid;
    e.text = m->toDisplay();
    // Parsing the display form again keeps the amount equal to what the user sees, should the
    // display drop digits. The first parse is the fallback.
    e.amount = Money::parse(e.text).value_or(*m); // the limit as shown
    return e;
}
