#pragma once
// Taking an approved loan application over onto the loan screen, and marking it as used by
// the loan that the save stores.
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

// The screen fields an import fills, in the order it fills them: the terms (up to TermInt
// and the six fees and drawdown at "0"), then the collateral, property and insurance fields.
// Each pair is field name -> text in the field's form. DragLoan is the scheme's list position.
struct ApplicationImport {
    QString AppID;
    QString LoanID;                                // the loan that already took the application
    QList<QPair<QString, QString>> terms;
    QList<QPair<QString, QString>> collateral;
    QString LoanPurpose;                           // the application's purpose code, kept as it is
    QString Scheme;                                // FLAT or REDUCING when the purpose is one of them, else ""
    QString CustID2;                               // the lowest other applicant, "" when none
};

// The application with that code; nullopt when there is none. custId is the loan's customer,
// left out of the other applicants. Throws DbError.
std::optional<ApplicationImport> ReadApplicationImport(const QString& appId, const QString& custId);

// The message of an application another loan already took; "" when it is free for loanId.
QString ApplicationTakenMessage(const ApplicationImport& app, const QString& loanId);

// Marks the application as taken by the loan (AppMast.LoanID). Runs on the shared
// connection inside the caller's transaction (the loan save). False with the message when
// another loan has taken it meanwhile or it is gone; a repeated mark by the same loan passes.
struct ApplicationMarkOutcome {
    bool ok = false;
    QString message;
};
ApplicationMarkOutcome MarkApplicationForLoan(const QString& appId, const QString& loanId);

// Gives the applications a loan had taken back (AppMast.LoanID emptied), so that they are
// offered again. Runs inside the caller's transaction (the loan delete). Throws DbError.
void ReleaseApplicationsOfLoan(const QString& loanId);
