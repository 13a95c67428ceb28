#pragma once
// The customer screen's delete and its import from the linked database.
#include <QString>
class QWidget;

// DeleteCustomer: deletes the customer with everything under it and tells the user
// ("Customer ID <code> deleted", "Customer ID <code> not found" when it is no longer there, or
// the failure with its description). True when deleted:
// the caller then clears the screen as its Clear button does.
bool DeleteCustomerFromScreen(const QString& custId, const QString& mode);

// CmdNew ("&New"): picks a customer of the linked database and copies its identity,
// address, employer and contact data into the screen's fields (children of form, found by
// object name). Nothing is written. True when data were imported.
bool ImportLinkedCustomer(QWidget* form, const QString& compCode, const QString& caption);
