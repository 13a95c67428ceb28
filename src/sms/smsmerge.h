#pragma once
// The message of one recipient row: the template with its placeholders filled.
#include <QDate>
#include <QString>
#include <QStringList>

// The SMS types of the SMS screen, by their position in its type list.
enum SmsType : int { SmsOutstandingDue = 0, SmsFullSettled = 1, SmsOther = 2, SmsStaff = 3, SmsTextFile = 4, SmsResend = 5 };

// Cell positions of the recipient grid (types 0 to 4).
namespace SmsCol {
enum : int { No = 0, Code = 1, Company = 2, Name = 3, HP = 4, LoanID = 5, Status = 6, DueDate = 7, DueAmt = 8,
             Send = 9, Content = 10, LoanAmt = 11, LoanDate = 12, InstallmentAmt = 13, LoanBal = 14, DOB = 15,
             Tel = 16, CompHP = 17, AreaCode = 18, Length = 19, Count = 20 };
}
// Cell positions of the Resend list.
namespace SmsResendCol {
enum : int { No = 0, Code = 1, Company = 2, Name = 3, HP = 4, LoanID = 5, Status = 6, Send = 7, DateSent = 8,
             SentBy = 9, Content = 10, ID = 11, Count = 12 };
}

// The placeholders, in the order they are replaced.
QStringList SmsPlaceholders();

// Replaces the placeholders of content (exact, case-sensitive, every occurrence, in order)
// with the cells of a grid row and today's date; empty for Resend or no type.
QString MergeSmsTemplate(int smsType, const QString& content, const QStringList& cells, const QDate& today);

// How a text travels as SMS: 160 characters in one message (153 a part beyond) in the GSM
// alphabet, 70 (67 a part) for any other text such as Chinese.
struct SmsLength {
    int characters = 0;
    bool unicode = false;
    int parts = 0;
};
SmsLength SmsLengthOf(const QString& text);
// "52", or "172 (2 SMS)" for a text that takes more than one message.
QString SmsLengthText(const QString& text);
