// Edits one customer again and again as a workstation does: in a transaction, reads the
// row, then writes it. Prints nothing; a failure goes to stderr with exit code 1.
#include "core/db.h"
#include "../support/worker.h"
#include <QCoreApplication>
#include <QThread>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!OpenWorkerDatabase(argc, argv, 3)) return 1;
    const QString custId = QString::fromLocal8Bit(argv[2]);
    const int n = atoi(argv[3]);
    for (int i = 0; i < n; ++i) {
        try {
            Transaction tx;
            QueryValue(QStringLiteral("SELECT CustName FROM CustMast WHERE CustID = ?"), {custId});
            QThread::msleep(2);
            Exec(QStringLiteral("UPDATE CustMast SET TotLoan = TotLoan + 1 WHERE CustID = ?"), {custId});
            tx.commit();
        } catch (const DbError& e) {
            fprintf(stderr, "%s\n", qPrintable(e.text()));
            return 1;
        }
    }
    return 0;
}
