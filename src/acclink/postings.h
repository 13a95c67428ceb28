#pragma once
// Staging postings to the accounting package (TM_ tables on the AED connection).
// Each operation takes the row's values as texts in the table's column order, replaces
// the row of its key (a header also removes the document's lines) in one transaction of
// its own, and returns true when committed; on failure it rolls back, shows
// "an error occur on linkage to accounting system" and returns false.
#include "core/money.h"
#include <QString>
#include <QStringList>
#include <optional>

bool PostDebtor(const QStringList& values);         // TM_Debtor, 12 values
bool PostCreditor(const QStringList& values);       // TM_Creditor, 12 values
bool PostARInvoice(const QStringList& values);      // TM_ARInvoice, 4 values (lines of DocNo removed)
bool PostARInvoiceLine(const QStringList& values);  // TM_ARInvoiceDTL, 4 values
bool PostARPayment(const QStringList& values);      // TM_ARPayment, 7 values
bool PostARCreditNote(const QStringList& values);   // TM_ARCN, 7 values
bool PostAPInvoice(const QStringList& values);      // TM_APInvoice, 4 values (lines of DocNo removed)
bool PostAPInvoiceLine(const QStringList& values);  // TM_APInvoiceDTL, 4 values
bool PostAPPayment(const QStringList& values);      // TM_APPayment, 7 values
bool PostAPCreditNote(const QStringList& values);   // TM_APCN, 7 values

// The amount rule of every posting: an empty text is 0, thousands commas are dropped, and
// anything else that is no amount is nullopt (the posting then fails with its error box).
std::optional<Money> PostingAmount(const QString& text);

// The columns an operation writes, in value order (for callers and tests).
QStringList StagingColumns(const QString& table);

// Removes what a document posted: the staging row of DocNo in the table (an invoice header
// also takes its lines), in one transaction on AED; false with the posting's error box.
bool RemovePosting(const QString& table, const QString& docNo);
