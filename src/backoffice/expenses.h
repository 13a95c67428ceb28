#pragma once
// The expenses and income ledger (PersonalExp).
#include "core/money.h"
#include <QDate>
#include <QString>

struct ExpenseRow {
    QString TrxID;   // empty: a new row
    QString CompCode;
    QString UserID;
    QDate TrxDate;
    QString TrxDesc;
    Money DebitAmt, CreditAmt;
    QString CBCat, Bank, ChqNo;
};

struct ExpenseLoad {
    bool ok = true;
    bool found = false;
    QString error;
    ExpenseRow row;
};
// The row of a number; below level 4 a row of a company the user may not book for is not found.
ExpenseLoad LoadExpense(const QString& trxId);

struct ExpenseSave {
    bool ok = false;
    QString error;
    QString TrxID;   // the saved row's number (a new row's from the insert itself)
};
// Inserts (empty or unknown number) or updates the row in one transaction; the audit row
// ("Create" / "Modify", module "Expenses") is queued in it, with the stored values read
// before the change. A failure rolls back and leaves a day-log line.
// The audit values are the screen's texts: description, income, payout, date.
ExpenseSave SaveExpense(const ExpenseRow& r, const QStringList& auditValues);

struct ExpenseDelete {
    bool ok = false;
    bool found = false;
    QString error;
};
ExpenseDelete DeleteExpense(const QString& trxId, const QString& compCode, const QStringList& auditValues);
