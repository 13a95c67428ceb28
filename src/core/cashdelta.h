#pragma once
// What a cash book entry of a kind does to a company's two running balances
// (CompMast.CashInHand / CashInBank): the cash book's own entries and those a payment's
// save writes both move the balances by it.
#include "core/money.h"
#include <QString>

struct CashDelta {
    Money cash;
    Money bank;
};
// "Cash In", "Cash Out", "Bank In", "Bank Out", "Cash to Bank", "Bank to Cash"; any other
// kind moves nothing.
CashDelta CashBalanceDelta(const QString& tranType, const Money& amount);
