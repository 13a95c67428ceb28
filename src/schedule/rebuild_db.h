#pragma once
// Reading a loan's rows for the rebuild and writing its result (shared connection).
#include "schedule/rebuild.h"
#include <memory>
#include <optional>

// The loan's LoanMast terms, schedule rows, kept copy (Flexi Special Schedule only),
// payments and charges other than "Payment" rows. None when the loan code is not in
// LoanMast. Throws DbError.
struct LoanRebuildRows {
    LoanRebuildInput input;
    QVector<RebuildCharge> paymentCharges; // the "Payment" rows as stored
};
std::optional<LoanRebuildRows> ReadLoanRebuildRows(const QString& LoanID, const QString& conn);

// Writes a rebuild's result: the schedule rows and payments whose written columns
// differ from the rows as read (every one with allRows), the "Payment" charge rows
// when they differ, and the LoanMast totals. Throws DbError; the caller holds the
// transaction.
void WriteLoanRebuild(const LoanRebuildRows& before, const LoanRebuildResult& after, const QString& conn,
                      bool allRows = false);

// While one lives, the loan rebuild keeps the statements it prepares on the connection
// from one loan to the next, instead of preparing them again for every loan (a run over
// many loans). One at a time, on the stack of the thread that rebuilds.
class RebuildStatementCache {
public:
    explicit RebuildStatementCache(const QString& conn);
    ~RebuildStatementCache();
    RebuildStatementCache(const RebuildStatementCache&) = delete;
    RebuildStatementCache& operator=(const RebuildStatementCache&) = delete;
    struct Impl;
private:
    std::unique_ptr<Impl> d;
};
