#pragma once
// The e-invoice profile of a party (ECustMast): a customer's or a company's.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

struct PartyProfile {
    QString CustID, TIN, MISCCode, Address, Postcode, City, State, Country, Phone, Email, CustType, CustTypeID, CustName;
};

enum class ProfileSource { Stored, Customer, Company, None };

struct PartyProfileLoad {
    PartyProfile profile;
    ProfileSource source = ProfileSource::None;
    QStringList errors;   // the descriptions of failed reads (each falls through to the next source)
};

using StateList = QList<QPair<QString, QString>>;   // (StateCode, StateName) by code
// Every state but '17', in code order. Throws DbError.
StateList ReadGuessStates();
// The first state whose name occurs in the address (any letter case); empty for none.
QString GuessState(const QString& address, const StateList& states);

// The stored profile of a code, else one proposed from the customer, else from the company.
PartyProfileLoad LoadPartyProfile(const QString& code, const StateList& states);

// The kinds of code a profile names, with their tables.
enum class EInvCode { Misc, State, Country };
// The name of a code in its table; empty for an empty or unknown code. Throws DbError.
QString EInvCodeName(EInvCode kind, const QString& code);
bool EInvCodeExists(EInvCode kind, const QString& code);
QString InvalidCodeMessage(EInvCode kind);

// A phone as typed: blanks at the ends and dashes removed (into phone); the message of a
// bad number, or empty.
QString CheckProfilePhone(QString& phone);
inline const QString kPhoneHint = QStringLiteral("eg. +60XXXXXXXXX");
// The message of the first required field left empty, or empty.
QString MissingProfileField(const PartyProfile& p);

// Inserts or updates the row of p.CustID. False with the driver's text.
bool SavePartyProfile(const PartyProfile& p, QString* error);
