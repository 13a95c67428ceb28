#pragma once
// The text file of SMS recipients: items separated by commas or line ends, a double-quoted
// item keeping its commas, taken two at a time as a name and a mobile number.
#include <QPair>
#include <QString>
#include <QVector>

struct SmsRecipientFile {
    bool ok = true;
    QString error;                          // why reading stopped; the pairs before it stay
    QVector<QPair<QString, QString>> pairs; // name, number as read
};
SmsRecipientFile ReadSmsTextFile(const QString& path);
// The items of a text (for the file and for tests).
QVector<QString> SplitSmsTextItems(const QString& text);
