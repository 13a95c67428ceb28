// Saves new loans for one customer as a workstation does; prints each loan code.
#include "core/db.h"
#include "core/globals.h"
#include "loans/record/loansave.h"
#include "loansave_fields.h"
#include "../support/worker.h"
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!OpenWorkerDatabase(argc, argv, 3)) return 1;
    // A user who may book for every company.
    CurrentUserID = QStringLiteral("ADM1");
    CurrentUserLevel = 5;
    const QString custId = QString::fromLocal8Bit(argv[2]);
    const int n = atoi(argv[3]);
    for (int i = 0; i < n; ++i) {
        LoanSaveInput in;
        in.fields = NewLoanOf(custId, QStringLiteral("S1"), QStringLiteral("10"));
        in.mode = QStringLiteral("New Loan");
        const LoanSaveOutcome o = SaveLoan(in);
        if (!o.ok) {
            fprintf(stderr, "%s\n", qPrintable(o.error));
            return 1;
        }
        printf("%s\n", qPrintable(o.loanId));
        fflush(stdout);
    }
    return 0;
}
