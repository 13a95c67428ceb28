#pragma once
// What each saving screen posts to the accounting package after its own record is saved.
// Every function posts only while the LinkAcc setting is "1" (true, nothing posted, when it
// is not). When the posting whose result the screen looks at fails, it shows the screen's
// "Alert !!" warning titled with the caption and returns false; the screen's record stays saved.
// Texts are cut to the package's lengths; amounts are texts as the screen holds them. A sum
// or a sign change is made by the postings' amount rule (PostingAmount); when a part is no
// amount, that part's text takes the sum's place, and the posting refuses it.
#include <QString>
#include <QStringList>

// The first n characters.
QString CutText(const QString& text, int n);

struct DebtorLink {
    QString custID, custName, custNIC, custAdd1, custHP1, custHP2, custFax;
};
QStringList DebtorValues(const DebtorLink& c);
bool PostSavedCustomer(const DebtorLink& c, const QString& caption);

struct CreditorLink {
    QString suppID, suppName, add1, add2, add3, add4, tel1, tel2;
};
QStringList CreditorValues(const CreditorLink& s);
bool PostSavedSupplier(const CreditorLink& s, const QString& caption);

struct LoanLink {
    QString loanID, trxDate, custID, custName, bank;
    bool personalLoan = true;   // the first loan scheme (HP), else Flexi Loan (TL)
    QString termInt, depositAmt, oathsAmt, legalFee, processFee, miscAmt;
};
// The loan's charge total as text.
QString LoanChargeTotal(const LoanLink& l);
// The seven invoice lines, in posting order (account codes read from LinkAccMast).
QList<QStringList> LoanInvoiceLines(const LoanLink& l);
// Invoice, its seven lines (only when the invoice was posted) and the charge payment.
// False when the invoice was refused.
bool PostSavedLoan(const LoanLink& l, const QString& caption);

struct PaymentLink {
    QString payID, payDate, custID, custName, bank, chqNo;
    QString payAmt, intAmt, collectorAmt, chargeAmt, discAmt;
    bool newPayment = true;     // "New Payment"; false for "Edit Payment"
};
QStringList PaymentValues(const PaymentLink& p);
QStringList PaymentDiscountValues(const PaymentLink& p);
// Payment, then (only when it was posted) the discount credit note: for a new payment
// only when the discount is above 0, for an edited one always.
bool PostSavedPayment(const PaymentLink& p, const QString& caption);

struct ChargeDocLink {
    QString chargeID, trxDate, custID, custName, chargeDesc, chargeAmt;
    QString pType;              // "Invoice" or "Credit Note"
};
bool PostSavedChargeDocument(const ChargeDocLink& c, const QString& caption);

struct DrawdownLink {
    QString sid, trxDate, custID, custName, drawDownAmt;
    bool personalLoan = true;   // DragLoan "0"
};
bool PostSavedDrawdown(const DrawdownLink& d, const QString& caption);

struct SupplierTransLink {
    QString transID, trxDate, suppID, suppName, transDesc, transAmt;
    QString transType;          // "Invoice", "Payment" or "Credit Note"
};
bool PostSavedSupplierTransaction(const SupplierTransLink& t, const QString& caption);
