/*
 * Picks the template, parameter and selection text for printing a payment's receipt, and finds a
 * loan's cheque by its number. ChoosePaymentReceipt works from its arguments alone, and what
 * ReadReceiptTemplateSetting returns fits its orSetting argument. The setting, the stored-payment
 * test and the cheque are read from the database with bound values at each call, so nothing is
 * kept between calls.
 */
#include "payments/savecmd/receipt.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/sqltext.h"
#include <QCoreApplication>

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }

// OldReceipt as a truth value: "True" or a number other than 0. Any other text reads as false.
bool readsAsTrue(const QString& v)
{
    const QString t = v.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    bool ok = false;
    const double n = t.toDouble(&ok);
    return ok && n != 0;
}

QString below(const QString& folder, const QString& file) { return folder + QLatin1Char('/') + file; }
}

PaymentReceiptTemplate ChoosePaymentReceipt(const QString& programFolder, const QString& oldReceipt, const QString& orSetting)
{
    PaymentReceiptTemplate t;
    // The text is tested untrimmed: a setting of one space is not empty, so it takes the old
    // template, and readsAsTrue then gives RptID 0.
    if (oldReceipt.isEmpty()) {
        t.reportFile = below(programFolder, S("Payment Receipt.rpt"));
        t.parameter = S("RptID;0;True");
    } else {
        t.reportFile = below(programFolder, S("Payment Receipt Old.rpt"));
        t.parameter = S("RptID;") + (readsAsTrue(oldReceipt) ? S("1") : S("0")) + S(";True");
    }
    if (!orSetting.isEmpty()) t.reportFile = below(programFolder, orSetting);
    return t;
}

QString ReadReceiptTemplateSetting()
{
    return QueryValue(S("SELECT Value FROM Systemast WHERE Param = ?"), {S("OR")});
}

// The ID becomes part of the selection text instead of a bound value, so it has to be quoted here.
QString PaymentReceiptSelection(const QString& payId) { return S("{PaymentMast.PayID}=") + QuoteSql(payId); }

bool PaymentIsStored(const QString& payId)
{
    return QueryValue(S("SELECT COUNT(*) FROM PaymentMast WHERE PayID = ?"), {payId}).toInt() > 0;
}

QString PaymentReceiptNotFoundText(const QString& payId)
{
    return QCoreApplication::translate("Payment", "Payment ID %1 not found").arg(payId);
}

PaymentChequeLookup LookupLoanCheque(const QString& loanId, const QString& chqNo)
{
    PaymentChequeLookup out;
    const Recordset rs = OpenQuery(S("SELECT ChqAmt, ChqBank, PayID, ChqStatus FROM ChqMast WHERE LoanID = ? AND ChqNo = ?"),
                                   {loanId, chqNo});
    if (rs.isEmpty()) return out;
    out.amount = rs.money(0, S("ChqAmt"));
    out.bank = rs.text(0, S("ChqBank"));
    out.status = rs.text(0, S("ChqStatus"));
    // A PayID on the row means that a payment has taken the cheque. Amount, bank and status are
    // filled either way, so a Used cheque still brings the status for ChequeReusedText.
    out.outcome = rs.text(0, S("PayID")).isEmpty() ? PaymentChequeLookup::Unused : PaymentChequeLookup::Used;
    return out;
}

QString ChequeReusedText(const QString& status)
{
    // The English leaves the status out, which arg() would warn of.
    return QCoreApplication::translate("Payment", "Cheque, Cannot be reuse").replace(QLatin1String("%1"), status);
}
