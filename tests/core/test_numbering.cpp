// Numbering: a counter behind its stored codes moves past them; a counter that holds no
// number is refused on every database.
#include "core/db.h"
#include "core/numbering.h"
#include "support/testdb.h"

class Numbering : public DbTest {};

TEST_F(Numbering, CountersThatAreNoNumberAreRefusedAndLeftAsTheyAre)
{
    struct Case { const char* stored; const char* next; };
    const Case cases[] = {
        {"0041", "DL0042"}, {" 7 ", "DL0008"}, {"", "DL0001"},
        {"abc", nullptr}, {"12a", nullptr}, {"-3", nullptr}, {"1.5", nullptr}, {"99999999999999999999", nullptr},
    };
    Exec(QStringLiteral("INSERT INTO NumberMast (CustID, LoanNo, PaymentNo) VALUES ('KL#DL', '0', '0')"));
    for (const Case& c : cases) {
        const QString stored = QString::fromLatin1(c.stored);
        Exec(QStringLiteral("UPDATE NumberMast SET LoanNo = ? WHERE CustID = 'KL#DL'"), {stored});
        if (c.next) {
            EXPECT_EQ(NextDocumentNo(QStringLiteral("DL"), QStringLiteral("KL"), false), QString::fromLatin1(c.next)) << c.stored;
            continue;
        }
        try {
            NextDocumentNo(QStringLiteral("DL"), QStringLiteral("KL"), false);
            ADD_FAILURE() << "a number was drawn from " << c.stored;
        } catch (const DbError& e) {
            EXPECT_EQ(e.text(), CounterNotANumberMessage(QStringLiteral("KL#DL"), stored));
        }
        EXPECT_EQ(QueryValue(QStringLiteral("SELECT LoanNo FROM NumberMast WHERE CustID = 'KL#DL'")), stored);
    }
}

TEST_F(Numbering, TakenNumbersAreSkippedAndARolledBackDrawGivesItsNumberBack)
{
    const QSet<qint64> taken = {1, 2, 4};
    auto isTaken = [&taken](qint64 n) { return taken.contains(n); };
    EXPECT_EQ(NextDocumentNo(QStringLiteral("SB"), QStringLiteral("KL"), false, isTaken), QStringLiteral("SB0003"));
    EXPECT_EQ(NextDocumentNo(QStringLiteral("SB"), QStringLiteral("KL"), false, isTaken), QStringLiteral("SB0005"));
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT PaymentNo FROM NumberMast WHERE CustID = 'KL#SB'")), QStringLiteral("0"));
    {
        Transaction tx;
        EXPECT_EQ(NextCounter(QStringLiteral("KL#SB"), ConnName::Kestrel, isTaken), 6);
        tx.rollback();
    }
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT LoanNo FROM NumberMast WHERE CustID = 'KL#SB'")), QStringLiteral("5"));
}
