// Posts payments into one loan as a workstation does; prints "<PayID> <ReceiptNo>" for each
// saved payment and "REFUSED <ReceiptNo>" for a refused receipt number.
// Arguments: <data source> <loan> <count> [<typed receipt prefix>, - or --delete] [<hold ms>];
// with --delete each payment is deleted again after its save ("DELETED <PayID>"); with a
// hold, each save prints "HOLD" when all of it is written and keeps its transaction open
// that long before the commit.
#include "core/db.h"
#include "core/globals.h"
#include "core/settings.h"
#include "payments/paymentdelete.h"
#include "pay_fields.h"
#include <QCoreApplication>
#include <QThread>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4) return 2;
    QString err;
    if (!Db::open(ConnName::Kestrel, QString::fromLocal8Bit(argv[1]), &err) || !LoadSettings(&err)) {
        fprintf(stderr, "%s\n", qPrintable(err));
        return 1;
    }
    CurrentUserID = QStringLiteral("WS%1").arg(QCoreApplication::applicationPid());
    const QString loanId = QString::fromLocal8Bit(argv[2]);
    const int n = atoi(argv[3]);
    QString typed = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString();
    const bool deleteEach = typed == QLatin1String("--delete");
    if (typed == QLatin1String("-") || deleteEach) typed.clear();
    const int holdMs = argc > 5 ? atoi(argv[5]) : 0;
    CurrentUserLevel = 5;
    const QString custId = QueryValue(QStringLiteral("SELECT CustID FROM LoanMast WHERE LoanID = ?"), {loanId});
    // Signed in at the loan's company.
    CurrentCompCode = QueryValue(QStringLiteral("SELECT CompCode FROM LoanMast WHERE LoanID = ?"), {loanId});
    for (int i = 0; i < n; ++i) {
        PaymentSaveInput in;
        in.mode = QStringLiteral("New Payment");
        in.fields = NewPaymentFieldsOf(loanId, custId, QStringLiteral("15-04-2024"), QStringLiteral("1.00"));
        if (!typed.isEmpty()) in.fields[QStringLiteral("ReceiptNo")] = typed + QString::number(i);
        if (holdMs > 0)
            in.inTransaction = [holdMs](const QString&) {
                printf("HOLD\n");
                fflush(stdout);
                QThread::msleep(holdMs);
            };
        const PaymentSaveOutcome o = SavePaymentRecord(in);
        if (o.receiptInUse) {
            printf("REFUSED %s\n", qPrintable(o.receiptNo));
        } else if (!o.ok) {
            fprintf(stderr, "%s\n", qPrintable(o.error));
            return 1;
        } else {
            printf("%s %s\n", qPrintable(o.payId), qPrintable(o.receiptNo));
            if (deleteEach) {
                const PaymentDeleteOutcome d = DeletePaymentRecord(o.payId, QStringLiteral("Delete Payment"));
                if (!d.ok) {
                    fprintf(stderr, "%s\n", qPrintable(d.error));
                    return 1;
                }
                printf("DELETED %s\n", qPrintable(o.payId));
            }
        }
        fflush(stdout);
    }
    return 0;
}
