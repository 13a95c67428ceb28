#include "servicing/charges/ui/BatchLinkfrm.h"
#include "servicing/charges/ui/BatchListfrm.h"
#include "servicing/charges/ui/Invoicefrm.h"
#include "servicing/charges/ui/Settlementfrm.h"
#include "core/ui/menuactions.h"
#include "core/ui/modal.h"
#include <QApplication>

namespace {
template <class F> void showScreen()
{
    F f(QApplication::activeWindow());
    ShowModal(f);
}
}

// The settlement quotation, the charge documents, the late-charge lists and the reversal.
// Callers set and clear their hand-over values themselves.
void RegisterServicingChargeMenuActions()
{
    RegisterMenuAction(QStringLiteral("Settlementfrm"), [] { showScreen<Settlementfrm>(); });
    RegisterMenuAction(QStringLiteral("Invoicefrm"), [] { showScreen<Invoicefrm>(); });
    RegisterMenuAction(QStringLiteral("BatchListfrm"), [] { showScreen<BatchListfrm>(); });
    RegisterMenuAction(QStringLiteral("LoanLateChargefrm"), [] { showScreen<LoanLateChargefrm>(); });
    RegisterMenuAction(QStringLiteral("LateChargeReveralMnu"), [] { showScreen<BatchLinkfrm>(); });
}
