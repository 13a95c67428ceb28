/*
 * Turns the records that the screens have just saved into postings for the linked accounting
 * package. Each PostSaved function checks the link setting first, shows a busy cursor, builds
 * positional lists of text and hands them to the posting calls, the document header before its
 * lines. The values builders and the small helpers at the top cut texts, add up or negate amounts
 * and look up account codes. Only the posting that decides the result can raise the warning; the
 * results of follow-up postings are not looked at.
 */
#include "acclink/callers.h"
#include "acclink/linkaccounts.h"
#include "acclink/postings.h"
#include "core/db.h"
#include "core/money.h"
#include "core/prompts.h"
#include "core/settings.h"

namespace {
// Only the exact text "1" turns the link on; an empty or any other value leaves it off.
bool linkOn() { return Sys.LinkAcc == QLatin1String("1"); }

// A sum (or its negation) of amounts read by the postings' own amount rule, as text. A part
// that is no amount is passed on as it stands, so that the posting refuses it (its error
// box, then the screen's warning) instead of counting it as 0.
QString sumText(std::initializer_list<QString> parts, bool negated = false)
{
    Money sum;
    for (const QString& p : parts) {
        const auto m = PostingAmount(p);
        // The first unreadable part ends the sum: "10", "abc", "5" gives "abc", with the 10
        // dropped and the 5 never read.
        if (!m) return p;
        sum += *m;
    }
    return (negated ? -sum : sum).toPlain(2);
}
// A sum of one part, so "50" becomes minus 50, while an unreadable text comes back unchanged and
// without a sign.
QString negatedText(const QString& amount) { return sumText({amount}, true); }

// An unreadable mapping reaches the staging row as an empty account, as an unmapped one does.
QString account(const QString& linkId)
{
    // Only a DbError is turned into an empty code; any other exception still reaches the caller.
    try {
        return LinkAccountCode(linkId);
    } catch (const DbError&) {
        return QString();
    }
}

void alert(const QString& rest, const QString& caption)
{
    MsgBox(QStringLiteral("Alert !!") + QLatin1Char('\n') + rest, MsgOkOnly | MsgExclamation, caption);
}
}

// A text of n characters or fewer comes back whole. The length is counted in QString's UTF-16
// units, not in bytes.
QString CutText(const QString& text, int n) { return text.left(n); }

QStringList DebtorValues(const DebtorLink& c)
{
    // The posting takes these twelve values by position, so the empty strings hold places and must
    // stay. The customer ID is passed uncut, because a shortened key could name another debtor.
    return {c.custID, CutText(c.custName, 80), QString(), CutText(c.custNIC, 25), CutText(c.custAdd1, 40), QString(), QString(),
            QString(), CutText(c.custHP1, 50), CutText(c.custHP2, 50), CutText(c.custFax, 50), QString()};
}

bool PostSavedCustomer(const DebtorLink& c, const QString& caption)
{
    if (!linkOn()) return true;
    BusyCursor busy;
    if (PostDebtor(DebtorValues(c))) return true;
    // The cursor object is still in scope here, so it is restored by hand before the message box
    // waits for the user.
    busy.restore();
    alert(QStringLiteral("Debtor Code ") + c.custID + QLatin1Char(' ') + c.custName + QStringLiteral(" not linked"), caption);
    return false;
}

QStringList CreditorValues(const CreditorLink& s)
{
    // Also twelve values by position, but laid out differently from the debtor's: all four address
    // lines are filled, and the second telephone comes eleventh, where a debtor has the fax.
    return {s.suppID, CutText(s.suppName, 80), QString(), QString(), CutText(s.add1, 40), CutText(s.add2, 40),
            CutText(s.add3, 40), CutText(s.add4, 40), CutText(s.tel1, 20), QString(), CutText(s.tel2, 20), QString()};
}

bool PostSavedSupplier(const CreditorLink& s, const QString& caption)
{
    if (!linkOn()) return true;
    BusyCursor busy;
    if (PostCreditor(CreditorValues(s))) return true;
    busy.restore();
    alert(QStringLiteral("Debtor Code ") + s.suppID + QLatin1Char(' ') + s.suppName + QStringLiteral(" not linked"), caption);
    return false;
}

QString LoanChargeTotal(const LoanLink& l)
{
    // Equals the sum of the invoice lines, whose first line is 0: charges of 10, 5 and 20 with the
    // rest "0" give 35 here and 35 over the seven lines.
    return sumText({l.termInt, l.depositAmt, l.oathsAmt, l.legalFee, l.processFee, l.miscAmt});
}

QList<QStringList> LoanInvoiceLines(const LoanLink& l)
{
    // The field names do not match the accounts they feed: termInt goes to MRTA, depositAmt to
    // Stamp and oathsAmt to Fire. The first line carries the scheme's account with a zero amount.
    const struct {
        QString linkId, text, amount;
    } lines[] = {
        {l.personalLoan ? QStringLiteral("HP") : QStringLiteral("TL"), QStringLiteral("Loan for "), QStringLiteral("0")},
        {QStringLiteral("MRTA"), QStringLiteral("MRTA for "), l.termInt},
        {QStringLiteral("Stamp"), QStringLiteral("Stamp Fee for "), l.depositAmt},
        {QStringLiteral("Fire"), QStringLiteral("Fire Insurance for "), l.oathsAmt},
        {QStringLiteral("Legal"), QStringLiteral("Legal Fee for "), l.legalFee},
        {QStringLiteral("Process"), QStringLiteral("Processing Fee for "), l.processFee},
        {QStringLiteral("Misc"), QStringLiteral("Misc Charges for "), l.miscAmt},
    };
    QList<QStringList> out;
    // The cut comes after joining, so a long name loses its end and the prefix stays whole: "Fire
    // Insurance for " takes 19 of the 50 characters and leaves 31 for the name.
    for (const auto& x : lines) out.push_back({l.loanID, account(x.linkId), CutText(x.text + l.custName, 50), x.amount});
    return out;
}

bool PostSavedLoan(const LoanLink& l, const QString& caption)
{
    if (!linkOn()) return true;
    BusyCursor busy;
    // Worked out once, so that the invoice and the payment that follows it carry the same amount.
    const QString total = LoanChargeTotal(l);
    if (!PostARInvoice({l.loanID, l.trxDate, l.custID, total})) {
        busy.restore();
        alert(QStringLiteral("Loan ID ") + l.loanID + QStringLiteral(" from ") + l.custName + QStringLiteral(" not linked"), caption);
        return false;
    }
    for (const QStringList& line : LoanInvoiceLines(l)) PostARInvoiceLine(line);
    PostARPayment({l.loanID, l.trxDate, l.custID, CutText(QStringLiteral("Loan Charges for ") + l.custName, 50), l.bank, QString(),
                   total});
    return true;
}

QStringList PaymentValues(const PaymentLink& p)
{
    // The discount is left out of this sum because it goes out as a credit note of its own: 100 +
    // 12 + 0 + 5 posts 117, whatever discAmt holds.
    return {p.payID, p.payDate, p.custID, CutText(QStringLiteral("Installment Payment From ") + p.custName, 50), p.bank, p.chqNo,
            sumText({p.payAmt, p.intAmt, p.collectorAmt, p.chargeAmt})};
}

QStringList PaymentDiscountValues(const PaymentLink& p)
{
    return {p.payID, p.payDate, p.custID, QStringLiteral("Discount on Interest"), account(QStringLiteral("PD")), QString(),
            sumText({p.discAmt})};
}

bool PostSavedPayment(const PaymentLink& p, const QString& caption)
{
    if (!linkOn()) return true;
    BusyCursor busy;
    if (!PostARPayment(PaymentValues(p))) {
        busy.restore();
        alert(QStringLiteral("Payment ID ") + p.payID + QStringLiteral(" from ") + p.custName + QStringLiteral(" not linked"), caption);
        return false;
    }
    // A discount that is no amount is posted too, so that the posting reports it.
    const auto disc = PostingAmount(p.discAmt);
    // The test for an unreadable discount must come before the dereference. With "0" a new payment
    // posts no credit note and an edited one does; with "5" both do.
    if (!p.newPayment || !disc || *disc > Money()) PostARCreditNote(PaymentDiscountValues(p));
    return true;
}

bool PostSavedChargeDocument(const ChargeDocLink& c, const QString& caption)
{
    if (!linkOn()) return true;
    BusyCursor busy;
    // The credit note sends its amount negated, so a charge of 50 goes out as minus 50; the
    // invoice below sends the text as it stands.
    if (c.pType == QLatin1String("Credit Note")) {
        if (PostARCreditNote({c.chargeID, c.trxDate, c.custID, CutText(QStringLiteral("Credit Note - ") + c.chargeDesc, 50),
                              account(QStringLiteral("ARCN")), QString(), negatedText(c.chargeAmt)}))
            return true;
        busy.restore();
        alert(QStringLiteral("Credit Note ") + c.chargeID + QStringLiteral(" to ") + c.custName + QStringLiteral(" not linked"), caption);
        return false;
    }
    if (c.pType == QLatin1String("Invoice")) {
        if (PostARInvoice({c.chargeID, c.trxDate, c.custID, c.chargeAmt})) {
            PostARInvoiceLine({c.chargeID, account(QStringLiteral("ARINV")), CutText(QStringLiteral("Invoice for ") + c.chargeDesc, 50),
                               c.chargeAmt});
            return true;
        }
        busy.restore();
        alert(QStringLiteral("Invoice ") + c.chargeID + QStringLiteral(" to ") + c.custName + QStringLiteral(" not linked"), caption);
        return false;
    }
    // Any other document type posts nothing and counts as success, so no warning appears.
    return true;
}

bool PostSavedDrawdown(const DrawdownLink& d, const QString& caption)
{
    if (!linkOn()) return true;
    BusyCursor busy;
    // The header and its single line carry the same amount text. Here the HP or TL account
    // receives the amount itself, unlike the zero line of a loan's invoice.
    if (PostARInvoice({d.sid, d.trxDate, d.custID, d.drawDownAmt})) {
        PostARInvoiceLine({d.sid, account(d.personalLoan ? QStringLiteral("HP") : QStringLiteral("TL")),
                           QStringLiteral("Invoice for loan drawdown"), d.drawDownAmt});
        return true;
    }
    busy.restore();
    alert(QStringLiteral("Invoice ") + d.sid + QStringLiteral(" to ") + d.custName + QStringLiteral(" not linked"), caption);
    return false;
}

bool PostSavedSupplierTransaction(const SupplierTransLink& t, const QString& caption)
{
    if (!linkOn()) return true;
    BusyCursor busy;
    // Starts as true so that a transaction type matching none of the branches posts nothing and
    // gives no warning.
    bool ok = true;
    QString warning;
    if (t.transType == QLatin1String("Invoice")) {
        ok = PostAPInvoice({t.transID, t.trxDate, t.suppID, t.transAmt});
        if (ok)
            PostAPInvoiceLine({t.transID, account(QStringLiteral("APINV")), CutText(QStringLiteral("Invoice - ") + t.transDesc, 50),
                               t.transAmt});
        warning = QStringLiteral("Invoice ") + t.transID + QStringLiteral(" from ") + t.suppName + QStringLiteral(" not linked");
    } else if (t.transType == QLatin1String("Payment")) {
        // Payments and credit notes go out negated and invoices do not; the payment's bank is the
        // fixed text "CASH".
        ok = PostAPPayment({t.transID, t.trxDate, t.suppID, CutText(QStringLiteral("Payment - ") + t.transDesc, 50),
                            QStringLiteral("CASH"), QString(), negatedText(t.transAmt)});
        warning = QStringLiteral("Payment ") + t.transID + QStringLiteral(" to ") + t.suppName + QStringLiteral(" not linked");
    } else if (t.transType == QLatin1String("Credit Note")) {
        ok = PostAPCreditNote({t.transID, t.trxDate, t.suppID, CutText(QStringLiteral("Credit Note - ") + t.transDesc, 50),
                               account(QStringLiteral("APCN")), QString(), negatedText(t.transAmt)});
        warning = QStringLiteral("Credit Note ") + t.transID + QStringLiteral(" from ") + t.suppName + QStringLiteral(" not linked");
    }
    // Each branch has built its warning by now, but the text is used only when its posting failed.
    if (ok) return true;
    busy.restore();
    alert(warning, caption);
    return false;
}
