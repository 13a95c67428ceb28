/*
 * Calls the menu registration of each subsystem once, in a fixed order, so that one call from the
 * wiring makes their screens reachable. The functions are declared here by hand instead of through
 * the subsystems' headers, so a renamed one still compiles here and fails only at link time.
 */
#include "app/wiring.h"

// Every subsystem's menu items.
void RegisterShellMenuActions();
void RegisterUsersMenuActions();
void RegisterLookupMenuActions();
void RegisterCustomerMenuActions();
void RegisterAmlMenuActions();
void RegisterAccLinkMenuActions();
void RegisterApplicationMenuActions();
void RegisterLoanMenuActions();
void RegisterSmsMenuActions();
void RegisterEInvoiceMenuActions();
void RegisterReportMenuActions();
void RegisterIdentityMenuActions();
void RegisterBackOfficeMenuActions();
void RegisterReturnsMenuActions();
void RegisterPaymentMenuActions();
void RegisterServicingChargeMenuActions();
void RegisterServicingCalcMenuActions();
void RegisterServicingCollectMenuActions();
void RegisterDbConvMenuActions();
void RegisterReceiptNumberMenuActions();
void RegisterBatchPayMenuActions();

// A new subsystem needs both a declaration above and a call here; with the declaration alone the
// program builds but its menu items stay unregistered.
void RegisterAllMenuActions()
{
    RegisterShellMenuActions();
    RegisterUsersMenuActions();
    RegisterLookupMenuActions();
    RegisterCustomerMenuActions();
    RegisterAmlMenuActions();
    RegisterAccLinkMenuActions();
    RegisterApplicationMenuActions();
    RegisterLoanMenuActions();
    RegisterSmsMenuActions();
    RegisterEInvoiceMenuActions();
    RegisterReportMenuActions();
    RegisterIdentityMenuActions();
    RegisterBackOfficeMenuActions();
    RegisterReturnsMenuActions();
    RegisterPaymentMenuActions();
    RegisterServicingChargeMenuActions();
    RegisterServicingCalcMenuActions();
    RegisterServicingCollectMenuActions();
    RegisterDbConvMenuActions();
    RegisterReceiptNumberMenuActions();
    RegisterBatchPayMenuActions();
}
