// Another workstation's posting on a loan: holds the loan, pays its first schedule row, says
// "held", and commits after the given milliseconds.
#include "core/db.h"
#include "../support/worker.h"
#include <QCoreApplication>
#include <QThread>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!OpenWorkerDatabase(argc, argv, 3)) return 1;
    const QString loanId = QString::fromLocal8Bit(argv[2]);
    try {
        Transaction tx;
        LockLoanRow(loanId);
        Exec(QStringLiteral("UPDATE SchMast SET Payment = PayableAmt WHERE LoanID = ? AND SchID = 1"), {loanId});
        Exec(QStringLiteral("UPDATE LoanMast SET LoanBal = LoanBal - 93.33 WHERE LoanID = ?"), {loanId});
        printf("held\n");
        fflush(stdout);
        QThread::msleep(atoi(argv[3]));
        tx.commit();
    } catch (const std::exception& e) {
        fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
