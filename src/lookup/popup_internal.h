#pragma once
// What the lookup's own files share (the mode table, its conditions, the seeks and the
// mode query); nothing outside src/lookup includes it.
#include "lookup/popup.h"

namespace LookupInternal {

// Marker replaced at build time by the dialect's text form of the instalment and term.
inline const QString kLoanTermText = QStringLiteral("{LOAN_TERM_TEXT}");

// popupwhere.cpp: the conditions of a mode query.
QString searchPattern(const QString& text);
void addSearch(const LookupRequest& r, const QStringList& cols, DbKind k, QString& sql, QVariantList& binds);
void frameCompany(const LookupRequest& r, const QString& column, LookupWhere& w);
void custPopWhere(const LookupRequest& r, LookupWhere& w, DbKind k);
void linkDbWhere(const LookupRequest& r, LookupWhere& w, DbKind k);
// The WHERE of a mode for a request: its own (custom) or its company rule and search,
// then its fixed conditions.
LookupWhere modeConditions(const LookupMode* m, const LookupRequest& r, DbKind k);

// popupseek.cpp: the seek conditions of a page read from a row.
// One index range of a seek: its condition and binds.
struct SeekRange {
    QString cond;
    QVariantList binds;
};
bool keyNeverNull(const QString& from, const QString& key);
QList<SeekRange> seekRanges(const QStringList& keys, const QList<bool>& nullable, const QVariantList& values,
                            bool after, bool nullsFirst);

} // namespace LookupInternal
