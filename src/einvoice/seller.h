#pragma once
// The seller block of a company's documents and its token at the intermediary.
#include <QString>

// The "supplier" member of a document, with its trailing comma, from the company's
// e-invoice profile; and the company's intermediary token in token. The token is asked for
// when the company's row and the GetTokenInv setting are there: a reply with access_token
// sets it, one without empties it, an empty reply leaves it; otherwise it keeps its value.
// The result is empty when the company has no profile or any step failed (why says which).
QString GetSupplierBlockAndToken(const QString& compCode, QString& token, QString* why = nullptr);

// The message of a company pick that gave no seller block: "Company E-Invoicing not found,
// cannot process submition" and, on a line of its own, why (the token's failure, say).
QString SupplierFailureText(const QString& why);

// An address as one line: every carriage return and line feed pair becomes one blank.
QString OneLineAddress(const QString& address);
