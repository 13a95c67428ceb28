#pragma once
// The e-invoicing menu items and the profile screen opened by the master screens.
void RegisterEInvoiceMenuActions();
