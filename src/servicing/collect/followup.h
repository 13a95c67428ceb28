#pragma once
// Collection follow-up: the list of loans whose next call is due, paged as the lookup window
// pages, the loan's contacts and call history, and the recording of a call.
#include "core/db.h"
#include "lookup/popup.h"
#include <QDate>
#include <QDateTime>
#include <QString>

// The lookup mode of the due-call list: NextCall, NextDueDate, LoanID, CompCode, CustName of
// the loans with NextCall on or before the server's date and LoanBal above 0, of the user's
// companies (none from level 4, else the allowed list, else the login company), latest
// NextCall first (equal dates by LoanID, descending).
QString FollowUpDueMode();

// The due-call list, one page at a time. A page never repeats rows of the page before it,
// and there is no page after the last.
class FollowUpDueList {
public:
    // Back to the first page with this many rows a page.
    void setLimit(int limit);
    int limit() const { return paging_.limit; }
    qint64 limitFrom() const { return paging_.offset; }
    QString label() const { return paging_.label(); }
    // Reads the page on screen again (after a save or reset); a page past the end of a list
    // that has become shorter gives way to the last page.
    LookupResult reload();
    // False (nothing read) on the last page / the first page.
    bool next(LookupResult* res = nullptr);
    bool prev(LookupResult* res = nullptr);
    // The rows of the page on screen, and how many rows qualify.
    const Recordset& rows() const { return rows_; }
    qint64 total() const { return total_; }
    bool atLastPage() const { return paging_.offset >= total_; }
private:
    LookupResult load(LookupTurn turn);
    LookupPaging paging_{6, 6};
    LookupPageState state_;
    Recordset rows_;
    qint64 total_ = 0;
};

// The loan's customer and contact numbers (LoanMast joined with CustMast).
struct FollowUpContact {
    QString CustID, CustName, Tel1, Tel2, HP1, HP2;
};
// False when no loan has the code. Throws DbError.
bool ReadFollowUpContact(const QString& loanId, FollowUpContact& out);

enum class FollowUpLoanCheck { Found, NotFound, NoAccess };
// The check of a typed or looked-up loan code: no loan, a company the user may not see
// (below level 4: neither in the allowed list nor the login company), or found with its
// customer code. Throws DbError.
FollowUpLoanCheck CheckFollowUpLoan(const QString& loanId, QString* custId = nullptr);

// The loan's calls, newest first: HisDate, HisTime, LoanID, HisRemarks, HisStatus, UserID,
// NextCall. Throws DbError.
Recordset ReadFollowUpHistory(const QString& loanId);

struct FollowUpCall {
    QString LoanID, HisStatus, HisRemarks;
    QDate NextCall;
};
struct FollowUpSaveOutcome {
    bool ok = false;
    QDate HisDate;
    QDateTime HisTime;   // the time of day on 30-12-1899
    QString error;       // the driver's description, or the refusal of the date: nothing written
};
// Records the call (server date, time of day, user, server date-time) and moves the loan's
// NextCall, in one transaction. A next call date that is missing or outside the typed-date
// range is refused before anything is written.
FollowUpSaveOutcome SaveFollowUpRecord(const FollowUpCall& call);
