#pragma once
// Non-performing loans: the figures by year of the loans held in the two recovery groups,
// and the move of overdue current loans into the recovery group.
#include "core/money.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

inline constexpr int kNplYears = 6;

struct NplFigures {
    std::array<int, kNplYears> years{};   // oldest first; the last is the year of the date
    std::array<qint64, kNplYears> count{};
    std::array<Money, kNplYears> balance{};
};
// The six years up to upTo (its year and the five before it), from 1 January of the first
// through upTo: per year of the loan date, the number of the company's loans in "DALAM
// PROSES DAPAT BALIK" or "DALAM TINDAKAN MAHKAMAH" and the sum of their balances. Throws DbError.
NplFigures ComputeNplFigures(const QString& company, const QDate& upTo);

// The report parameters 0 .. 12 of the figures as the boxes show them: "RptID;;True", then
// year + "1" with the counts and year + "2" with the balances.
QStringList NplReportParameters(const std::array<int, kNplYears>& years, const QStringList& counts, const QStringList& balances);

// The cut-off of the reclassification: the server's date moved back by the months.
QDate NplCutOff(const QDate& serverToday, int months);

struct ReclassifyOutcome {
    bool ok = false;
    QStringList moved;  // the loans moved
    QString error;
};
// Moves the company's current loans ("PINJAMAN SEMASA", balance above 0) that are overdue by
// the cut-off (no payment and next due date on or before it, or last payment on or before
// it) into the group. One transaction that locks each loan's row (in code order) before it
// moves it, with one audit row per loan moved queued inside; a day-log line after the commit.
ReclassifyOutcome ReclassifyOverdueLoans(const QString& company, const QDate& cutOff, const QString& group);

// The Lampiran B1 loan list: the company's loans of the period (both days included) with
// their customers, by loan date.
struct B1Loan {
    QString loanId, custName;
    QDate date;
    Money amount;
    bool agreement = false;
};
QVector<B1Loan> ListB1Loans(const QString& company, const QDate& from, const QDate& to); // throws DbError
// Sets or clears the loan's AgreementPrint. False with the driver's text, or when no loan has the ID.
bool SetAgreementPrint(const QString& loanId, bool on, QString* error);
