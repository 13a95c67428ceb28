#pragma once
// Deleting a customer with everything recorded under it.
#include <QString>

struct CustomerDeleteOutcome {
    bool ok = false;
    bool notFound = false; // no such customer (deleted meanwhile): nothing deleted or recorded
    QString error;         // the driver's description on failure
};

// Deletes, in one transaction on the shared connection that locks the customer's loans
// first (in code order), then the customer: the customer row, its referrers and
// document records; for each of its loans the schedule rows, planned payments, kept schedule
// copy, cheques, follow-ups and the loan's own payment counter; the loans; the payments,
// charges and drawdowns of the customer or of its loans; and the customer's application
// links. The customer's own counter row and the files in the photo store stay. After the
// commit the day log gets mode + " - Customer ID " + code + " deleted"; an audit row
// "Delete"/"Customer" is queued inside the transaction; a failure rolls everything back and writes
// mode + " - error Rollback 0 - " + the description to the day log. An empty code deletes nothing.
// The customer's collateral, gold transactions and checklists (of the customer or of its
// loans) go too. A customer that is not there (another workstation deleted it) is reported
// as not found, with no day-log line and no audit row.
CustomerDeleteOutcome DeleteCustomerRecord(const QString& custId, const QString& mode);

// The messages of the screen.
QString CustomerDeletedMessage(const QString& custId);
// "Customer ID " + code + " not found".
QString CustomerNotFoundText(const QString& custId);
QString CustomerDeleteFailedMessage(const QString& error);
