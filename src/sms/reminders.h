#pragma once
// The overdue reminder list: fully drawn loans with a balance whose next due date has passed.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

struct OverdueList {
    bool ok = true;
    QString error;
    QVector<QStringList> rows;   // No, LoanID, CustName, NextDueDate, ReminderDate
};
// Every company's loans due before today (the server's date), earliest due first.
OverdueList ListOverdueLoans(const QDate& today);
