// Two workstations saving cash-book entries of one company at once, each a process with its
// own connection.
#include "backoffice/cashbook.h"
#include "fixture.h"
#include <QProcess>
#include <QSet>

namespace {
class CashBookWorkstations : public BackOfficeTest {
protected:
    // Runs the workers at once and waits for them.
    static void runWorkers(const QList<QStringList>& args)
    {
        QList<QProcess*> procs;
        for (const QStringList& a : args) {
            auto* p = new QProcess;
            p->start(QStringLiteral(CASHBOOK_WORKER), QStringList{DataSourceName} + a);
            procs << p;
        }
        for (auto* p : procs) {
            EXPECT_TRUE(p->waitForFinished(240000));
            EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
            delete p;
        }
    }
};
}

// 300 entries of 1.00 from each of two workstations: the cash in hand grows by all 600, and
// each entry keeps the balance it left, one after another.
TEST_F(CashBookWorkstations, NewEntriesAtOnceAddUp)
{
    const int each = 300;
    runWorkers({{"HQ", QString::number(each)}, {"HQ", QString::number(each)}});
    EXPECT_EQ(balance("HQ", "CashInHand"), Money::fromWhole(500 + 2 * each));
    EXPECT_EQ(balance("HQ", "CashInBank"), Money::fromWhole(1000));
    const Recordset rs = OpenQuery(QStringLiteral("SELECT CashBal FROM CashBook WHERE CompCode = 'HQ'"));
    ASSERT_EQ(rs.rowCount(), 2 * each);
    QSet<qint64> left;
    for (int r = 0; r < rs.rowCount(); ++r) left.insert(rs.money(r, QStringLiteral("CashBal")).raw());
    EXPECT_EQ(left.size(), 2 * each);
    for (int i = 1; i <= 2 * each; ++i) EXPECT_TRUE(left.contains(Money::fromWhole(500 + i).raw())) << i;
}

// Two workstations saving one entry again and again: the balance always takes back what the
// entry holds when it is saved, so it stays the opening balance plus the entry.
TEST_F(CashBookWorkstations, OneEntrySavedAgainAtOnceKeepsTheBalance)
{
    CashBookEntry e;
    e.CompCode = QStringLiteral("HQ");
    e.TranDate = QDateTime(QDate(2024, 3, 5), QTime(10, 0));
    e.TranType = QStringLiteral("Cash In");
    e.TranAmt = Money::fromWhole(5);
    const CashBookSave s = SaveCashBookEntry(e);
    ASSERT_TRUE(s.ok) << s.error.toStdString();
    runWorkers({{"HQ", "60", s.DocID}, {"HQ", "60", s.DocID}});
    const Money stored = OpenQuery(QStringLiteral("SELECT TranAmt FROM CashBook WHERE DocID = ?"), {s.DocID.toLongLong()})
                             .money(0, QStringLiteral("TranAmt"));
    EXPECT_GT(stored, Money::fromWhole(5));
    EXPECT_EQ(balance("HQ", "CashInHand"), Money::fromWhole(500) + stored);
}
