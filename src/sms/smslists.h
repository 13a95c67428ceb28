#pragma once
// The recipient lists of the SMS screen, one per SMS type: one query each, read only.
#include "sms/smsmerge.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

struct SmsFilters {
    int type = SmsOutstandingDue;
    QDate dateFrom, dateTo;     // invalid: not given
    QString compCode, loanStatus, custStatus, custRace, userLevel, loanType2;
    int birthMonth = 0;         // 1..12, 0 for any
    bool showLoanBal = false;   // Flexi loans: the balance instead of the interest due
    QString content;            // the message to merge into each row
    QDate today;                // the server's date, for the merge
};

struct SmsListing {
    bool ok = true;
    QString error;
    QVector<QStringList> rows;  // SmsCol::Count cells (SmsResendCol::Count for Resend)
};

// Lists the recipients of the type (Outstanding Due, Full Settled Loan, Other SMS, Staff,
// Resend); rows without a usable mobile number are left out, except in Resend. A failure
// keeps the rows listed before it.
SmsListing ListSmsRecipients(const SmsFilters& f);

// The number of periods of interest due on a Flexi loan from its next due date to the date
// of the list; nullopt when the frequency gives no period length.
std::optional<int> FlexiPeriodsDue(const QString& loanTypeId, const QDate& nextDue, const QDate& to);
