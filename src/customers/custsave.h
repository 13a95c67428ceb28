#pragma once
// The customer save: the screen's checks in their order, numbering of a new customer and
// the row writes (customer, its own counter row, referrers, documents) in one transaction.
#include "customers/custrecord.h"
#include "customers/referrers.h"
#include <QDate>
#include <QString>
#include <QVector>

// The first failing check of the Save button, or an empty message. Fills the defaults the
// checks set on the way: an empty income "0", then CustChild "0" and CreditLimit "0.00".
struct CustomerCheckResult {
    QString message;          // empty: every check passed
    QString field;            // the field the message is about
    bool captionTitle = false; // titled with the screen's caption (the IDEAL checks), else with the mode
    bool ok() const { return message.isEmpty(); }
};
CustomerCheckResult CheckCustomerForm(CustomerFields& f, bool ideal);
// The identity numbers and dates of birth checked again at the save, with the messages of
// their leave checks: the New IC must have its form and carry a calendar date, the spouse's
// New IC its form, and a date of birth must lie between 01-01-1900 and today.
CustomerCheckResult CheckIdentityAtSave(const CustomerFields& f, const QDate& today);
// The refusal of a user whose level may not edit or delete customers.
QString CustomerChangeNotAllowedMessage(const QString& userId);

// The number part of a customer code: at least four digits.
QString PadCustomerNumber(qint64 n);
// The prefix of new customer codes: the CompCode2 setting, else the company.
QString CustomerCodePrefix(const QString& compCode);

struct CustomerDocumentRow {
    QString desc, name, userId, created; // grid columns 1 to 4
};

struct CustomerSaveInput {
    CustomerFields fields;                 // CustMast columns as the screen holds them; ATMPinNo in clear
    QVector<ReferrerEntry> referrers;      // the referrer list, in list order
    QVector<CustomerDocumentRow> documents; // the documents grid rows, in grid order
    QString unreadablePin;                 // a stored PIN this workstation's key cannot read: kept while nothing is typed
    QString pendingCardPhoto;              // card photos read and not yet stored
    QString pendingSpouseCardPhoto;
    QString mode;                          // for the day-log line of a rollback
};

struct CustomerSaveOutcome {
    bool ok = false;
    bool created = false;
    QString custId;          // the code saved (empty again after a rolled-back new customer)
    QString pic1, pic6;      // the photo paths after the card photos were stored
    bool cardPhotoStored = false, spouseCardPhotoStored = false;
    bool cardPhotoUploaded = false;
    QString error;           // the driver's description on failure
    QString field;           // the CustMast column a refusal is about, if one
};

// Writes the customer. A new one (empty CustID) is numbered from its prefix's counter, gets
// its own NumberMast row and the creation columns; a stored one gets the update of the 90
// columns and must exist. Referrers and documents replace the stored rows. Everything
// commits together or not at all, the audit row with it (tried again whole when another
// workstation's save stood in the way). A failure writes the
// day-log line mode + " - error Rollback 0 - " + the description. Values longer than their
// columns are refused before anything is written, naming the column. A new customer's number
// skips the codes already taken (in CustMast or as a NumberMast row of their own).
CustomerSaveOutcome SaveCustomerRecord(const CustomerSaveInput& in);

// Copies a pending card photo into the photo store under the customer code (card photo
// code.jpg, spouse's code-6.jpg) and returns the stored path; empty when nothing is pending,
// the code is empty or the copy failed (error set).
QString StoreCardPhoto(const QString& pending, const QString& compCode, const QString& custId, bool spouse,
                       QString* error = nullptr);
