/*
 * Binds menu action names to functions that build a screen, show it modally and destroy it when it
 * closes. Screens opened through showScreen get their title in ActionTitle and leave HandOverText
 * empty; Drawdown bypasses that.
 */
#include "servicing/collect/ui/menus.h"
#include "core/globals.h"
#include "core/ui/menuactions.h"
#include "core/ui/modal.h"
#include "servicing/collect/ui/ChqCtrlFrm.h"
#include "servicing/collect/ui/Drawdown.h"
#include "servicing/collect/ui/DueDateFrm.h"
#include "servicing/collect/ui/FollowupFrm.h"
#include "servicing/collect/ui/LoanExtendfrm.h"

namespace {
template <class Screen>
void showScreen(const char* title)
{
    // Set before the screen is built, because LoanExtendfrm reads ActionTitle in its constructor.
    if (title) ActionTitle = QString::fromLatin1(title);
    {
        // The inner block destroys the screen before the hand-over text is cleared.
        Screen frm;
        ShowModal(frm);
    }
    HandOverText.clear();
}
}

void RegisterServicingCollectMenuActions()
{
    RegisterMenuAction(QStringLiteral("ExtendLoanMnu"), [] { showScreen<LoanExtendfrm>("Extend Schedule"); });
    RegisterMenuAction(QStringLiteral("FolloUpMnu"), [] { showScreen<FollowupFrm>("Follow Up"); });
    RegisterMenuAction(QStringLiteral("DueDateInq"), [] { showScreen<DueDateFrm>("Due Date Inquiry"); });
    RegisterMenuAction(QStringLiteral("ChqMastMnu"), [] { showScreen<ChqCtrlFrm>("Cheque Control"); });
    // The loan screen sets the drawdown hand-over values and reads DrawdownChanged afterwards.
    RegisterMenuAction(QStringLiteral("Drawdown"), [] {
        Drawdown frm;
        ShowModal(frm);
    });
}
