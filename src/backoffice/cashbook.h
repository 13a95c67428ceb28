#pragma once
// The cash book: manual entries of a company (CashBook) and its running balances
// (CompMast.CashInHand / CashInBank).
#include "core/cashdelta.h"
#include "core/money.h"
#include <QDateTime>
#include <QString>
#include <QStringList>

// The kinds the screen offers, in list order.
QStringList CashBookTypes();

// What an entry of a type and amount does to the two balances: CashBalanceDelta.

struct CashBookEntry {
    QString DocID;     // empty: a new entry
    QString CompCode;
    QDateTime TranDate;
    QString TranType;
    QString TranDesc;
    QString TranMemo;
    Money TranAmt;
    QString CatCode;
};

struct CashBookLoad {
    bool ok = true;   // false: a database failure (error)
    bool found = false;
    QString error;
    CashBookEntry entry;
};
// The entry of a number; below level 4 only an entry of the login company is found.
CashBookLoad LoadCashBookEntry(const QString& docId);

struct CashBookSave {
    bool ok = false;
    QString error;
    QString DocID;
    Money CashBal, BankBal;   // the company's balances after the entry (0 without a company row)
};
// Writes the entry and moves the balances in one transaction: a stored entry first takes
// back what its earlier save applied (to its earlier company), then applies its new values,
// so the balances change by the difference only. A date that is missing or outside the
// typed-date range is refused before anything is written.
CashBookSave SaveCashBookEntry(const CashBookEntry& e);

struct CashBookDelete {
    bool ok = false;
    bool found = false;
    QString error;
};
// Deletes the entry and takes back its amount from the balances, in one transaction.
CashBookDelete DeleteCashBookEntry(const QString& docId);
