#pragma once
// Connects the loan tab, photo slots, documents grid, applications grid and linked import of
// the customer screen to their handlers, and the screen-level steps those parts provide.
#include <QString>
class NewCustFrm;

// Signal connections and the focus/key handling of Pic1 to Pic5, CreditLimit and vsd3.
// Also hides the loan, payment and application buttons whose screens are not there.
void ConnectCustomerScreenParts(NewCustFrm& f);

// The screen's steps, for NewCustFrm's own members of the same names.
void CustScreen_ListCustomerLoans(NewCustFrm& f);
void CustScreen_ListLoanPayments(NewCustFrm& f, const QString& loanId);
void CustScreen_ListCustomerDocuments(NewCustFrm& f);
void CustScreen_ListCustomerApplications(NewCustFrm& f, const QString& custId);
// Deletes the customer on the screen; on success clears the screen as its Clear button does.
void CustScreen_DeleteCustomer(NewCustFrm& f);
void CustScreen_Timer1(NewCustFrm& f);
void CustScreen_PicChanged(NewCustFrm& f, int slot);
// "&Search": picks a customer in the lookup window and loads it; no choice changes nothing.
void CustScreen_SearchCustomer(NewCustFrm& f);
// Reloads the customer on the screen from the database (after the loan screen changed it).
void CustScreen_ReloadCustomer(NewCustFrm& f);
// A card button (0 customer, 1 spouse, 2 referrer): the card read filled into the screen.
void CustScreen_CardReader(NewCustFrm& f, int index);
