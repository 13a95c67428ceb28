#pragma once
// A loan's planned payments (PaymentList): the rows the payment reader proposes and stamps.
#include "core/money.h"
#include <QString>
#include <QVector>
#include <optional>

// One planned row as the list shows it: dates dd-MM-yyyy, the amount "#,##0.00", the
// posting mark (PayID, DateCreated "dd-MM-yyyy hh:mm:ss", UserID) empty while unposted.
struct PlannedPaymentRow {
    QString dueDate;
    QString payDate;
    QString payAmt;
    QString payId;
    QString dateCreated;
    QString userId;
    bool posted() const { return !payId.isEmpty(); }
};

// The stored rows in SeqNo order (empty when none). Throws DbError.
QVector<PlannedPaymentRow> LoadSavedPlannedRows(const QString& loanId);
// One unstored row per schedule row in SchID order: pay date = due date, amount = instalment,
// no posting mark. Throws DbError.
QVector<PlannedPaymentRow> LoadDefaultPlannedRows(const QString& loanId);
// The stored rows, or the defaults when the loan has none.
QVector<PlannedPaymentRow> LoadPlannedList(const QString& loanId, bool* saved = nullptr);
// The sum of the loan's SchMast.PayableAmt. Throws DbError.
Money PlannedTotalPayable(const QString& loanId);
// The total payable less the rows' amounts (an empty amount counts as 0).
Money CalcPaymentBalance(const Money& totalPayable, const QVector<PlannedPaymentRow>& rows);

// A Payment cell's amount: empty gives 0; nullopt for a text that is not an amount or is below 0.
// Kept at two decimals, as the cell shows it.
std::optional<Money> PlannedAmount(const QString& text);

// Replaces the loan's rows by the given ones (SeqNo 1..n) in one transaction, carrying each
// row's posting mark. False with the driver's text; nothing changed then. A due or pay date
// that is not empty and not a date inside the typed-date range refuses the whole list
// ("Invalid date") before anything is written, and so does an amount PlannedAmount refuses
// ("Invalid amount").
bool SavePlannedList(const QString& loanId, const QVector<PlannedPaymentRow>& rows, QString* error);
// Deletes every row of the loan, posting marks too. False with the driver's text.
bool RemovePlannedList(const QString& loanId, QString* error);
