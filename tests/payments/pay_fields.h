/*
 * Builds the complete field map of a new payment from the four values that differ between callers,
 * so that the test fixture and the worker program post the same payment and change single keys
 * afterwards.
 */
#pragma once
#include "payments/paymentsave.h"

// A new payment's fields as the payment screen fills them.
inline PaymentFields NewPaymentFieldsOf(const QString& loanId, const QString& custId, const QString& payDate, const QString& amount)
{
    // The amount goes into both PayAmt and InstalAmt while PayExtra stays 0, so a payment of 93.33
    // is all instalment; a caller that sets PayExtra has to lower InstalAmt by as much. Dates are
    // dd-MM-yyyy text, and ReceiptNo stays empty unless the caller fills it.
    return PaymentFields{{"LoanID", loanId},        {"CustID", custId},          {"SchID", "1"},
                         {"PayDate", payDate},      {"CollectInfoID", "CASH"},   {"TopUpAmt", "0.00"},
                         {"PayAmt", amount},        {"IntAmt", "0"},             {"ChargeAmt", "0"},
                         {"DiscAmt", "0"},          {"Bank", "CASH"},            {"ChqNo", ""},
                         {"SalesmanID", "NIL"},     {"SalesmanComm", "0"},       {"LastDueDate", "01-04-2024"},
                         {"NextDueDate", "01-05-2024"}, {"PaymentStatus", "ACTIVE"}, {"PayableAmt", "0"},
                         {"IntChargeAmt", "0"},     {"DragInt", "0"},            {"Memo1", ""},
                         {"Memo2", ""},             {"Memo3", ""},               {"Memo5", "0"},
                         {"OldLoanBal", "0"},       {"NewLoanBal", "0"},         {"CollectorAmt", "0"},
                         {"WithdrawDate", ""},      {"BankOpenBal", "0"},        {"WithdrawAmt", "0"},
                         {"RepaymentAmt", "0"},     {"BankinReturn", "0"},       {"BankCloseBal", "0"},
                         {"TopTerm", "0"},          {"TopAmt", "0.00"},          {"InstalAmt", amount},
                         {"PayExtra", "0"},         {"ReceiptNo", ""},           {"LampiranStatus", "PINJAMAN SEMASA"}};
}
