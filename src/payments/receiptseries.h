#pragma once
// The receipt-number screens' rules: renumbering a company's receipts from a start date,
// and the last number of its R series.
#include <QDate>
#include <QString>
#include <functional>
#include <optional>

// Whether the company's receipts run in the year-month series (CompMast.YarelReceiptNo "1").
// Throws DbError.
bool CompanyUsesMonthlyReceipts(const QString& compCode);

// The highest n among the company's receipt numbers prefix + n (digits only after the
// prefix; a hand-typed number with anything else is left out) of payments dated from
// `from` (when valid) to before `before`. 0 when there is none. Throws DbError.
qint64 HighestReceiptNumber(const QString& compCode, const QString& prefix, const QDate& before, const QDate& from = QDate());

// A box's whole number: "12.0" gives "12", blanks are dropped; anything else (also "R12" or
// a negative number) gives none.
std::optional<QString> WholeNumberText(const QString& text);

struct ReceiptRenumberInput {
    QString compCode;
    QDate startDate;
    QString startFrom;      // R series: the last number used before the first renumbered; empty = go on after the
                            // highest R number dated before the start date
    bool monthlySeries = false;
};

struct ReceiptRenumberOutcome {
    bool ok = false;
    int renumbered = 0;
    QString error;
    QString message;        // the failure message to show
};

// RenumberReceipts: in one transaction, resets the company's R counter and its year-month
// counters from the start date's month to the end of that year, then gives each payment of
// the company dated on or after the start date (by date, then entry) the next number of
// its series. The month of the start date goes on after its highest number before the start
// date, and no number a kept payment of the company holds is given again.
ReceiptRenumberOutcome RenumberReceipts(const ReceiptRenumberInput& in, const std::function<void(int, int)>& progress = {});

// The company's R counter (the last R number used); none when it has no counter. Throws DbError.
std::optional<qint64> LastReceiptNo(const QString& compCode);
// Sets the company's R counter, making it when missing. False with the driver's text.
bool SaveLastReceiptNo(const QString& compCode, qint64 lastNo, QString* error = nullptr);
