#pragma once
// The loan ledger: each loan's running counts and sums over its schedule rows, its payments
// and its late-interest ("Payment") charge rows, one LoanLedger row a loan. The database's
// own triggers on SchMast, PaymentMast and ChargeMast keep it, so it holds whatever writes
// those rows, and a payment need not sum a long loan's rows to check them.
#include "core/db.h"
#include "core/dialect.h"
#include <QString>

// Whether the engine keeps the ledger (SQLite and PostgreSQL).
bool LoanLedgerSupported(DbKind k);

// Creates the ledger's table when missing, its triggers (made again) and the index of the
// schedule rows not paid in full, and counts every loan afresh, in the caller's transaction.
// Nothing on an engine without the ledger, or while SchMast, PaymentMast or ChargeMast is
// missing. Throws DbError.
void InstallLoanLedger(const QString& conn = ConnName::Kestrel);

// Whether the connection's database keeps the ledger: its triggers are all in place (asked
// of the database once, then remembered for it).
bool LoanLedgerPresent(const QString& conn = ConnName::Kestrel);

// An SQL expression that is 1 while every trigger of the ledger is in place and enabled, and
// 0 otherwise: a read of the ledger asks it beside the sums.
QString LoanLedgerTriggersInPlace(DbKind k);

// On SQLite, the schema's version (PRAGMA schema_version) at which a read of the ledger last
// found every trigger in place on the connection since it was opened, -1 when none: a later
// read at the same version, with the schema unchanged, need not ask again. Forgotten when the
// connection closes.
qint64 LoanLedgerSeenAt(const QString& conn);
void NoteLoanLedgerSeenAt(const QString& conn, qint64 version);
void ForgetLoanLedgerSeen(const QString& conn);

// The condition of a schedule row not paid in full, as the index of such rows states it.
QString UnpaidScheduleRowCondition();

// The ledger's columns, in the order the read of one loan's row (LoanLedgerRowSql) gives them.
enum class LedgerColumn {
    SchRows,      // schedule rows
    SchDated,     // of them with a due date
    SchPaid,      // the sum of their Payment
    PayRows,      // payments
    PayInstal,    // the sums of their InstalAmt, PayExtra, ChargeAmt and DiscAmt
    PayExtra,
    PayCharge,
    PayDisc,
    PayLate,      // payments with late interest (IntAmt above 0)
    PayLateInt,   // the sum of that IntAmt
    PayExtraRows, // payments with extra principal (PayExtra above 0)
    ChgRows,      // "Payment" charge rows
    ChgAbove,     // the sum of their ChargeAmt above 0
    ChgBelow,     // and below 0
};
QString LedgerColumnName(LedgerColumn c);
