#pragma once
// Reading a loan's rows for the rebuild and writing its result (shared connection).
#include "schedule/rebuild.h"
#include <memory>
#include <optional>

class Recordset;

// The loan's LoanMast terms, schedule rows, kept copy (Flexi Special Schedule only),
// payments and charges other than "Payment" rows. None when the loan code is not in
// LoanMast. Throws DbError.
struct LoanRebuildRows {
    LoanRebuildInput input;
    QVector<RebuildCharge> paymentCharges; // the "Payment" rows as stored
};
std::optional<LoanRebuildRows> ReadLoanRebuildRows(const QString& LoanID, const QString& conn);

// The loan's tail for a replay of the new payment newPayId alone (PlanLoanTail), read on the
// connection: none when the stored loan does not show it can be replayed so (the whole
// replay is needed), also for a loan code not in LoanMast. Throws DbError.
// rowBefore: the loan's row as LoanRowWithTailSums read it, in the same transaction, before
// the new payment was stored and with nothing else of the loan written since.
std::optional<LoanRebuildTail> ReadLoanRebuildTail(const QString& LoanID, const QString& newPayId, const QString& conn,
                                                   const Recordset* rowBefore = nullptr);

// The same for a new payment not stored yet (pending, as it will be stored): the tail is read
// and replayed with it, its row stored afterwards. rowBefore as above, read in the same
// transaction with nothing of the loan written since.
std::optional<LoanRebuildTail> ReadLoanRebuildTailBefore(const QString& LoanID, const RebuildPayment& pending,
                                                         const Recordset& rowBefore, const QString& conn);
// A payment as the rebuild reads it, from a row of PaymentMast's columns (the amounts it reads
// under their names: InstalAmt, PayExtra, IntAmt, ChargeAmt, DiscAmt, TopAmt, TopTerm,
// OldLoanBal, NewLoanBal, IntPay, CapPay; PayID, PayDate, UserID, DateCreated). Throws DbError.
RebuildPayment RebuildPaymentOfRow(const Recordset& row);

// Where the database keeps the loan ledger: the statement that reads the loan's row with what
// the tail of a payment about to be added needs of it, of its ledger and of its last stored
// payment, and the given columns of LoanMast beside (named LoanMast.<column>, with their
// binds). Empty elsewhere.
QPair<QString, QVariantList> LoanRowWithTailSums(const QString& LoanID, const QString& columns, const QVariantList& binds,
                                                 const QString& conn);

// The same without the payment removed, the last one replayed, which PaymentMast holds no
// longer (read before it went: ReadRebuildPayment).
std::optional<LoanRebuildTail> ReadLoanRebuildTailWithout(const QString& LoanID, const RebuildPayment& removed,
                                                          const QString& conn);
// A payment's row as the rebuild reads it; none when PaymentMast has no such row. Throws DbError.
std::optional<RebuildPayment> ReadRebuildPayment(const QString& PayID, const QString& conn);

// Writes a tail replay's result (ReplayLoanFrom): the tail's rows and new payments whose
// written columns changed, the "Payment" rows of the new and removed payments and the
// LoanMast totals. Throws
// DbError; the caller holds the transaction.
void WriteLoanRebuildTail(const LoanRebuildTail& before, const LoanRebuildResult& after, const QString& conn);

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
