#pragma once
// The loan row: its columns in insert order, how each enters SQL, and the insert and
// update texts that the loan save writes.
#include <QHash>
#include <QString>
#include <QStringList>

// A loan's values by LoanMast column name, as the screen's fields hold them.
using LoanFields = QHash<QString, QString>;

enum class LoanColumnKind {
    Text,      // quoted; empty stays empty
    Amount,    // a number, commas removed; empty gives 0
    Rate,      // as Amount
    Count,     // as Amount
    CountText, // a count written as quoted text (LoanTerm)
    Flag,      // the check box's number (SchChanged)
    FlagText,  // "0" or "1" as quoted text (AgreementPrint, SpecialSch)
    IndexText, // a list position as quoted text (DragLoan)
    Date,      // dd-MM-yyyy; empty gives null
    DateTime,  // date and time; empty gives null
};

// The 159 columns of a new loan's insert, in order (without the AML/CFT three).
const QStringList& LoanMastColumns();
// The AML/CFT columns that follow while the AMLA setting is on.
const QStringList& LoanMastAmlaColumns();
// The 13 columns the rewrite of a stored loan never writes.
const QStringList& LoanMastCreationColumns();
// The 146 columns of the rewrite (the insert's less the creation and payment-side ones).
const QStringList& LoanMastUpdateColumns();
// Insert or update columns with the AML/CFT three added when amla is on.
QStringList LoanMastInsertColumns(bool amla);
QStringList LoanMastUpdateColumns(bool amla);

LoanColumnKind LoanColumnKindOf(const QString& column);
// The SQL literal of one column's value. Throws SqlValueError for a value the form refuses.
QString LoanSqlValue(const QString& column, const QString& text);

// "INSERT INTO LoanMast (...) VALUES (...)" and "UPDATE LoanMast SET ... WHERE LoanID = ...",
// from one column list. Throws SqlValueError.
QString LoanInsertSql(const LoanFields& f, bool amla);
QString LoanUpdateSql(const LoanFields& f, bool amla);

// A column's value as it is bound: amounts as exact amounts, rates and counts as numbers
// (empty gives 0), dates as dates (empty gives null), texts as they stand (never null).
// Throws SqlValueError for a value the form refuses.
#include <QVariant>
QVariant LoanBoundValue(const QString& column, const QString& text);
