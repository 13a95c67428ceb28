#pragma once
// The SMS queue (SMSList on the SMS store) and the one form of a mobile number in it.
#include <QString>
#include <QStringList>
#include <QVector>

// Digits only ("-", blanks and "+" removed), "6" put before a leading "0"; empty when the
// number is empty or holds anything but digits. With showMessage a refused number says so.
QString NormalizeMobileNo(const QString& number, bool showMessage);

// One message to queue: the recipient grid's cells as they stand.
struct SmsQueueRow {
    QString CustID, CustName, LoanID, CompCode, HP, SMSMsg;
};

struct SmsQueueOutcome {
    bool ok = true;
    QString error;       // the driver's text when ok is false
    int written = 0;     // rows inserted (queue) or set back to READY (resend)
};

// Inserts one READY row per message, all in one transaction on the SMS store: a failure
// queues none of them.
SmsQueueOutcome QueueSms(const QVector<SmsQueueRow>& rows);

// Puts the messages of these SMSIDs back to READY, in one transaction; nothing else of a row
// changes. Only rows still FAIL change (a row the gateway has sent meanwhile is left alone and
// not counted).
SmsQueueOutcome RequeueFailedSms(const QStringList& smsIds);
