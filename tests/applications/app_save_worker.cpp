// Saves new applications of company HQ again and again as a workstation does, printing
// each code drawn, one per line. A failure goes to stderr with exit code 1.
#include "applications/appsave.h"
#include "core/db.h"
#include "core/globals.h"
#include "../support/worker.h"
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!OpenWorkerDatabase(argc, argv, 2)) return 1;
    CurrentUserID = QStringLiteral("W1");
    CurrentCompCode = QStringLiteral("HQ");
    const int n = atoi(argv[2]);
    for (int i = 0; i < n; ++i) {
        ApplicationSaveInput in;
        in.fields = {{"CompCode", "HQ"}, {"CustID", "HQ0001"}, {"TrxDate", "02-01-2024"}, {"LoanAmt2", "1000"},
                     {"LoanAmt", "1000"}, {"InsRate", "12"}, {"LoanTerm", "12"}, {"InstallmentAmt", "93.33"}, {"LastPayment", "93.37"}, {"LoanBal", "1120"},
                     {"DragLoan", "0"}, {"LoanType", "Unsecured"}, {"LoanTypeID", "MONTH"}};
        in.history = {{"02-01-2024", "received", "W1", ""}};
        const ApplicationSaveOutcome out = SaveApplicationRecord(in);
        if (!out.ok) {
            fprintf(stderr, "%s\n", qPrintable(out.error));
            return 1;
        }
        printf("%s\n", qPrintable(out.appId));
        fflush(stdout);
    }
    return 0;
}
