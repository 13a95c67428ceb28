/*
 * Computes a customer's credit figures, then shows them on a progress bar and in a text box. A
 * failed computation ends in a message and leaves both widgets as they were. The bar is optional,
 * and its maximum and value share one divisor so that their proportion holds.
 */
#include "core/ui/creditgauge.h"
#include "core/checks.h"
#include "core/prompts.h"
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <limits>

namespace {
void setBoxText(QWidget* box, const QString& text)
{
    if (auto* l = qobject_cast<QLabel*>(box)) l->setText(text);
    else if (auto* e = qobject_cast<QLineEdit*>(box)) e->setText(text);
}

// The bar counts cents while they fit its range, whole units beyond.
int barUnits(const Money& m, int64_t divisor)
{
    const int64_t cents = m.raw() / 100;
    return cents <= 0 ? 0 : int(cents / divisor);
}
}

bool ShowCreditLimitGauge(const QString& custId, const Money& creditLimit, const QString& limitType, QWidget* availableBox,
                          QProgressBar* bar)
{
    QString error;
    std::optional<CreditGauge> g;
    {
        // The block ends the busy pointer before a message box can appear.
        BusyCursor busy;
        g = ComputeCreditGauge(custId, creditLimit, limitType, &error);
    }
    if (!g) {
        MsgBox(QStringLiteral("an error occur during checking credit limit\n") + error, MsgCritical,
               QStringLiteral("Credit Limit"));
        return false;
    }
    const QString available = g->available().toDisplay();
    if (bar) {
        if (g->full) {
            bar->setRange(0, 1);
            bar->setValue(1);
        } else {
            // 30,000,000.00 is 3,000,000,000 cents, too many for an int, so the divisor becomes 10
            // and the maximum 300,000,000.
            int64_t divisor = 1;
            while (g->maximum.raw() / 100 / divisor > std::numeric_limits<int>::max()) divisor *= 10;
            // The range comes first because QProgressBar ignores a value outside it.
            bar->setRange(0, barUnits(g->maximum, divisor));
            bar->setValue(barUnits(g->value, divisor));
            bar->setToolTip(QStringLiteral("Available Limit ") + available);
        }
    }
    setBoxText(availableBox, available);
    return true;
}
