#pragma once
// The customer row: its columns in insert order, how each enters SQL, and the protected
// form of the ATM PIN.
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

// A customer's values by CustMast column name, as the screen's fields hold them.
using CustomerFields = QHash<QString, QString>;

enum class CustColumnKind { Text, Amount, Whole, Date, DateTime };

// The 97 CustMast columns in insert order.
const QStringList& CustMastColumns();
CustColumnKind CustColumnKindOf(const QString& column);
// The columns an update of a stored customer writes (all but the key, the totals, UserID
// and DateCreated): 90 columns.
const QStringList& CustMastUpdateColumns();

// The 15 RefererMast value columns after CustID, in list order.
const QStringList& RefererColumns();

// ATMPinNo as stored: every typed PIN encrypted with the database's key (also one that looks
// encrypted); empty stays empty, or keeps unreadable, the stored PIN this workstation could not read.
// nullopt with the reason when it cannot be protected.
std::optional<QString> ProtectPin(const QString& typedPin, const QString& unreadable = QString(), QString* error = nullptr);
// The clear PIN of a stored value; a value stored in clear is read as it is. nullopt with
// the reason when an encrypted value cannot be read with this installation's key.
std::optional<QString> RevealPin(const QString& stored, QString* error = nullptr);
