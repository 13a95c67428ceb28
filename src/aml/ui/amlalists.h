#pragma once
// The AML/CFT reason drop-down of the loan screen ("LoanMast", "0") and the payment
// screen ("PaymentMast", "1").
#include <QString>
class QComboBox;

// Refills the list; true when at least one reason was listed. A failing read shows its
// message and leaves the list with its blank entry only.
bool FillAMLACodeList(QComboBox* list, const QString& table, const QString& listSid, bool blankFirst);
