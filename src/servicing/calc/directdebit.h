#pragma once
// Direct debit: the six DD- settings, the listing of loans with overdue instalments, and
// the fixed-width bank file of the ticked loans.
#include "core/money.h"
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

inline constexpr int kDirectDebitSettingCount = 6;
// "DD-00" .. "DD-05".
QString DirectDebitParam(int index);
using DirectDebitSettings = std::array<QString, kDirectDebitSettingCount>;

// Reads every Systemast row whose Param begins with "DD-" into the slot of its own name
// (a missing row leaves its slot empty; a row of another name is not read). Throws DbError.
DirectDebitSettings ReadDirectDebitSettings();
// Replaces every "DD-" row by the six values, each saved under its own name, in one
// transaction. Throws DbError.
void SaveDirectDebitSettings(const DirectDebitSettings& values);

// One listed loan: its overdue instalments up to the loan due date.
struct DirectDebitLoanRow {
    QString LoanID;
    QDate DueDate;             // the latest unpaid due date up to the loan due date
    QString CustName;
    QString BankAccNo;
    QString BankTransferName;
    QString OldLoanCode;
    QString Memo5;
    Money DueAmount;           // the largest unpaid part among those instalments
};
// The ACTIVE loans with an unpaid instalment due on or before the date, by loan code.
// Throws DbError.
QVector<DirectDebitLoanRow> ListDirectDebitLoans(const QDate& loanDueDate);
// Whether a listed row can be ticked: account number and transfer reference, blanks
// trimmed, both filled.
bool DirectDebitRowTickable(const QString& accountNo, const QString& transferRef);

// A ticked row as the grid shows it.
struct DirectDebitFileRow {
    QString accountNo;
    QString custName;
    QString transferRef;
    QString dueAmount;         // "#,##0.00"
};

// The file name: DD-05 + DD-04 + file date ddMMyy + "01.DIF".
QString DirectDebitFileName(const DirectDebitSettings& s, const QDate& fileDate);
// The whole file: header, one detail per row, trailer, each line ended by CR LF, in the
// 8-bit Windows-1252 code page (a character it has not is written "?"). False with the
// text of the first stop: a setting too long for its field, or an account number or
// reference over 20 characters, or an account whose last four characters are no number.
bool BuildDirectDebitFile(const DirectDebitSettings& s, const QDate& fileDate, const QDate& bankDate,
                          const QVector<DirectDebitFileRow>& rows, QByteArray* out, QString* error);
// Writes the file into the folder (replacing one of the same name). A name that would
// leave the folder (a setting holding "/", "\" or "..") is refused. False with the text.
bool WriteDirectDebitFile(const QString& folder, const DirectDebitSettings& s, const QDate& fileDate,
                          const QDate& bankDate, const QVector<DirectDebitFileRow>& rows, QString* filePath,
                          QString* error);
// Text in the Windows-1252 code page ("?" for a character it has not).
QByteArray ToWindows1252(const QString& text);
