#pragma once
// Finding and reading a customer for the customer screen.
#include "core/db.h"
#include <QString>

// What the text of the code box stands for within a company: an old loan code first, then
// an old customer code, then a New, Old or Other IC; otherwise the text itself.
struct ResolvedCustomer {
    QString custId;
    bool foundByIC = false;
};
// Throws DbError.
ResolvedCustomer ResolveCustomerCode(const QString& text, const QString& compCode);

// The CustMast row of a code (no company condition); an empty recordset when there is none.
// Throws DbError.
Recordset ReadCustomerRow(const QString& custId);

// Whether the signed-in user is refused a customer of that company: only when the listed
// loans total 0 and the customer was not found by an identity number, for a user below
// level 4 whose login company and company list do not hold it.
bool CustomerCompanyRefused(const QString& rowCompCode, bool loansTotalZero, bool foundByIC);

// The not-found messages of the load.
QString CustomerNotFoundMessage(const QString& custId);
QString CustomerRefusedMessage();

// Stores the AML/CFT status found on load. False when the write failed.
bool MarkCustomerAMLA(const QString& custId);
