#pragma once
// The loans in the order of their customers' names: one LoanNameOrder row a loan whose
// customer exists, holding the loan's company and customer, the customer's name and whether
// the loan is open (its balance not zero). The database's own triggers on LoanMast and
// CustMast keep it, so that a list of a company's loans by name walks one index.
#include "core/db.h"
#include "core/dialect.h"
#include <QString>

// Whether the engine keeps the table (SQLite and PostgreSQL).
bool LoanNameOrderSupported(DbKind k);

// Creates the table when missing with its indexes, its triggers (made again), and fills it
// afresh from the loans and customers, in the caller's transaction. Nothing on an engine
// without it, or while LoanMast or CustMast is missing. Throws DbError.
void InstallLoanNameOrder(const QString& conn = ConnName::Kestrel);

// Whether the connection's database keeps the table: every trigger of it in place and
// enabled (asked of the database at each call); false when that cannot be asked.
bool LoanNameOrderPresent(const QString& conn = ConnName::Kestrel);

// The gold purchases in the order of their customers' names, kept as the loans are: one
// GoldNameOrder row a purchase whose customer exists, with its company, customer and the
// customer's name, by triggers on GoldTransMast and CustMast. As for the loans' order.
void InstallGoldNameOrder(const QString& conn = ConnName::Kestrel);
bool GoldNameOrderPresent(const QString& conn = ConnName::Kestrel);
