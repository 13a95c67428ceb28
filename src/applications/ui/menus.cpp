#include "applications/ui/LoanAppFrm.h"
#include "core/ui/menuactions.h"
#include "core/ui/modal.h"

// The application screen, opened from the customer screen with HandOverAppID or HandOverCustID.
void RegisterApplicationMenuActions()
{
    RegisterMenuAction(QStringLiteral("LoanAppFrm"), [] {
        LoanAppFrm frm;
        ShowModal(frm);
    });
}
