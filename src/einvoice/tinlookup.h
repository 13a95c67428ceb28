#pragma once
// The taxpayer number lookup at the tax authority.
#include <QString>

struct TaxCredentials {
    QString clientId;
    QString clientSecret;
};

// The credentials of a party's company: a customer code gives its company, a company
// code that company; the company's own MyTax credentials when it has a client id, else
// the installation's Getclient_id and Getclient_secret. Throws DbError (also when a stored
// secret cannot be read).
TaxCredentials ChooseTaxCredentials(const QString& code);

struct TinLookupRequest {
    QString idType;
    QString idValue;
    TaxCredentials credentials;
    QString* token = nullptr;      // the identity token: kept and reused by the caller
    QString title;                 // title of the message boxes
    QString* replyBox = nullptr;   // when set, receives each search reply
};

// Up to four searches, each failed one followed by a fresh token; a found TIN goes into
// tinBox. Every failure shows one message box. Nothing is logged.
void LookupTin(const TinLookupRequest& request, QString& tinBox);
