#pragma once
// The loan screen's checks on leaving a field, with their messages and what the field
// shows afterwards, and the first due date of a loan date.
#include "core/money.h"
#include <QString>
#include <optional>

// What leaving a field does with its text.
struct LoanFieldCheck {
    bool accepted = true;
    QString text;               // the field's text afterwards
    QString message;            // the refusal (empty when accepted)
    bool captionTitle = false;  // titled with the screen's caption, else with its mode
    bool focusBack = true;      // the field takes the focus again after the message
};

// The check of one field (control name) of the terms, collateral, misc and payment tabs.
// An empty field passes unchanged, except LoanTerm, which becomes "0" and is refused as 0.
// An amount or rate is refused when it is not a number or is negative; a term, grace period,
// bullet term or offer days must be a whole number from 0 (a term from 1) up to
// kMaxLoanTerm; a date must lie inside the typed range (datecheck.h). The late charge is a
// number from 0. A field without a check passes.
LoanFieldCheck CheckLoanField(const QString& field, const QString& text);

// The ranges of the terms: amounts and rates from 0, a term of at least 1, a grace period
// from 0; a term no longer than a schedule can be.
inline constexpr int kMaxLoanTerm = 9999;             // instalments

// The first due date: one repayment period after the loan date, as "dd-MM-yyyy"; nullopt
// when the word or the date cannot be read, or the loan date lies outside the typed range.
std::optional<QString> FirstDueDateText(const QString& intervalWord, const QString& trxDate);
