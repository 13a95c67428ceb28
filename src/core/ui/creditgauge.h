#pragma once
// The credit-limit gauge of the customer and loan screens.
#include "core/money.h"
#include <QString>
class QProgressBar;
class QWidget;

// Draws the available credit: the bar (maximum = limit, value = used capital capped at the
// limit, or 1 of 1 for no limit) and the box (a label or line edit) with the available amount
// "#,##0.00" and the tool tip "Available Limit " + it. A database error shows
// "an error occur during checking credit limit" (title "Credit Limit") and gives false.
bool ShowCreditLimitGauge(const QString& custId, const Money& creditLimit, const QString& limitType,
                          QWidget* availableBox, QProgressBar* bar);
