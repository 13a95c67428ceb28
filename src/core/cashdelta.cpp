/*
 * Maps an entry kind, matched exactly and with letter case, to signed changes: 100 from "Cash to
 * Bank" gives cash -100, bank +100.
 */
#include "core/cashdelta.h"

CashDelta CashBalanceDelta(const QString& t, const Money& a)
{
    if (t == QLatin1String("Cash In")) return {a, Money()};
    if (t == QLatin1String("Cash Out")) return {-a, Money()};
    if (t == QLatin1String("Bank In")) return {Money(), a};
    if (t == QLatin1String("Bank Out")) return {Money(), -a};
    if (t == QLatin1String("Cash to Bank")) return {-a, a};
    if (t == QLatin1String("Bank to Cash")) return {a, -a};
    return {};
}
