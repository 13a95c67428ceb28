// Saves cash-book entries as a workstation does: <data source> <company> <entries> [edit DocID];
// each entry is "Cash In" of 1.00, or with an entry number, that entry saved again with its
// amount raised by 1.00 each time. Prints nothing; exits 1 on a failed save.
#include "backoffice/cashbook.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/settings.h"
#include <QCoreApplication>
#include <QDateTime>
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
    CurrentUserLevel = 4;
    const QString comp = QString::fromLocal8Bit(argv[2]);
    CurrentCompCode = comp;
    const int n = atoi(argv[3]);
    const QString edit = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString();
    for (int i = 0; i < n; ++i) {
        CashBookEntry e;
        e.CompCode = comp;
        e.TranDate = QDateTime(QDate(2024, 3, 5), QTime(10, 0));
        e.TranType = QStringLiteral("Cash In");
        e.TranDesc = QStringLiteral("Counter");
        e.TranAmt = Money::fromWhole(1);
        if (!edit.isEmpty()) {
            // Raised by 1.00 over what is stored now.
            const CashBookLoad l = LoadCashBookEntry(edit);
            if (!l.ok || !l.found) {
                fprintf(stderr, "entry %s not found\n", qPrintable(edit));
                return 1;
            }
            e = l.entry;
            e.TranAmt = l.entry.TranAmt + Money::fromWhole(1);
        }
        const CashBookSave s = SaveCashBookEntry(e);
        if (!s.ok) {
            fprintf(stderr, "%s\n", qPrintable(s.error));
            return 1;
        }
    }
    return 0;
}
