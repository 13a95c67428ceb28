// Core's count of round trips to the database: one for each statement or joined run sent, and
// one for each commit.
#include "support/testdb.h"
#include "core/db.h"

namespace {
class RoundTripCount : public DbTest {};
}

TEST_F(RoundTripCount, StatementsJoinedRunsAndCommitsCountOnceEach)
{
    const bool server = Db::kind() == DbKind::PostgreSQL;
    qint64 before = RoundTrips();
    Exec("INSERT INTO NumberMast (CustID, LoanNo, PaymentNo) VALUES (?, '1', '1')", {"RT1"});
    EXPECT_EQ(RoundTrips() - before, 1);
    EXPECT_EQ(QueryValue("SELECT LoanNo FROM NumberMast WHERE CustID = ?", {"RT1"}), "1");

    before = RoundTrips();
    {
        Transaction tx;
        ExecLater("UPDATE NumberMast SET LoanNo = '2' WHERE CustID = ?", {"RT1"});
        ExecLater("UPDATE NumberMast SET PaymentNo = '3' WHERE CustID = ?", {"RT1"});
        const QVector<Recordset> rs = OpenQueries({{"SELECT LoanNo FROM NumberMast WHERE CustID = ?", {"RT1"}},
                                                   {"SELECT PaymentNo FROM NumberMast WHERE CustID = ?", {"RT1"}}});
        EXPECT_EQ(rs.at(0).text(0, 0), "2");
        EXPECT_EQ(rs.at(1).text(0, 0), "3");
        tx.commit();
    }
    // A server: the waiting writes with the reads in one run (the transaction begins with it),
    // then the commit. SQLite: its BEGIN, each statement, the commit.
    EXPECT_EQ(RoundTrips() - before, server ? 2 : 6);

    before = RoundTrips();
    {
        Transaction tx;
        ExecLater("UPDATE NumberMast SET LoanNo = '4' WHERE CustID = ?", {"RT1"});
        tx.rollback();
    }
    EXPECT_EQ(RoundTrips() - before, server ? 1 : 3);
    EXPECT_EQ(QueryValue("SELECT LoanNo FROM NumberMast WHERE CustID = ?", {"RT1"}), "2");
}
