#pragma once
// The receipt print of a payment and the lookup of a post-dated cheque typed or picked on the
// payment screen.
#include "core/money.h"
#include <QString>

// The receipt template and its first parameter: "Payment Receipt.rpt" with RptID 0 while the
// OldReceipt setting is empty, else "Payment Receipt Old.rpt" with RptID 1 when it reads as
// true ("True" or a number other than 0) and 0 otherwise; a file named by the OR setting
// replaces either template and keeps the parameter. Paths are below the program folder.
struct PaymentReceiptTemplate {
    QString reportFile;
    QString parameter;   // "RptID;0;True"
};
PaymentReceiptTemplate ChoosePaymentReceipt(const QString& programFolder, const QString& oldReceipt, const QString& orSetting);
// The OR setting as stored now (read at every print). Throws DbError.
QString ReadReceiptTemplateSetting();
// The selection of one payment: {PaymentMast.PayID}='...' with the ID quoted.
QString PaymentReceiptSelection(const QString& payId);
// Whether a payment of that ID is stored: only a stored payment has a receipt. Throws DbError.
bool PaymentIsStored(const QString& payId);
// "Payment ID <id> not found" (in the screen's language).
QString PaymentReceiptNotFoundText(const QString& payId);

// One of the loan's post-dated cheques.
struct PaymentChequeLookup {
    enum Outcome { NotFound, Used, Unused } outcome = NotFound;
    Money amount;
    QString bank;
    QString status;
};
// The cheque of that number among the loan's cheques (ChqMast). Throws DbError.
PaymentChequeLookup LookupLoanCheque(const QString& loanId, const QString& chqNo);
// "Cheque, Cannot be reuse"; the translation may name the cheque's status (%1).
QString ChequeReusedText(const QString& status);
