#pragma once
// The AML/CFT reason texts of AMLADesc: list "0" loan purposes, list "1" sources of fund.
#include <QString>
#include <QStringList>

// The texts of one list in text order. Throws DbError.
QStringList ReadReasonCodes(const QString& listSid);
// The box text of a list: every reason followed by CR LF.
QString ReasonCodesBoxText(const QStringList& reasons);
// The reasons a box text holds: split at CR LF, each trimmed of spaces, empty lines dropped.
QStringList ReasonsFromBoxText(const QString& boxText);
// Replaces the whole table with the two lists in one transaction. False with the
// driver's description (nothing changed) on failure.
bool SaveReasonCodeLists(const QString& loanPurposeText, const QString& sourceOfFundText, QString* error);
