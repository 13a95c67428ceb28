/*
 * Registers the menu actions that open the customer screen modally, with the mode handed over in
 * the global HandOverText. The three menu items go through openCustomerScreen, which sets and
 * clears it; the NewCustFrm action leaves the globals to its caller.
 */
#include "customers/ui/menus.h"
#include "core/globals.h"
#include "core/ui/menuactions.h"
#include "core/ui/modal.h"
#include "customers/ui/NewCustFrm.h"

namespace {
void openCustomerScreen(const QString& mode)
{
    HandOverText = mode;
    // Keeps a customer code left by another caller from reaching a screen opened from the menu.
    HandOverCustID.clear();
    {
        NewCustFrm frm;
        ShowModal(frm);
    }
    HandOverText.clear();
}
}

void RegisterCustomerMenuActions()
{
    RegisterMenuAction(QStringLiteral("NewCustMnu"), [] { openCustomerScreen(QStringLiteral("New Customer")); });
    RegisterMenuAction(QStringLiteral("EditCustMnu"), [] { openCustomerScreen(QStringLiteral("Edit Customer")); });
    RegisterMenuAction(QStringLiteral("DelCustMnu"), [] { openCustomerScreen(QStringLiteral("Delete Customer")); });
    // Callers set HandOverText and HandOverCustID themselves and clear them afterwards.
    RegisterMenuAction(QStringLiteral("NewCustFrm"), [] {
        NewCustFrm frm;
        ShowModal(frm);
    });
}
