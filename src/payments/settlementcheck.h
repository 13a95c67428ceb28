#pragma once
// A settlement paid by a payment: what it left of the loan, and the split of a Flexi Loan's
// settlement amount.
#include "core/money.h"
#include <QString>
#include <optional>

// What a settlement left of the loan as stored: nullopt when its balance is 0.00 and no
// schedule row is unpaid, both as stored and as the next rebuild of the stored rows gives
// them; else the reason ("Loan F1 not settled: balance 46.41, 1 schedule unpaid"). A
// settlement's save runs it in its transaction, after the rebuild, and is refused with the
// reason. Throws DbError.
std::optional<QString> SettlementShortfall(const QString& loanId);

// A Flexi Loan's settlement paid with an amount: the quoted instalment part (never more than
// the amount) and the rest as extra principal, however often the amount is left.
struct SettlementPaymentSplit {
    Money instalAmt, payExtra;
};
SettlementPaymentSplit SettlementInstalmentSplit(Money payAmt, Money quotedInstal);
