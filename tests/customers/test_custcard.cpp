/*
 * Checks that a card reading, a race and a photo path for a customer, is stored as a whole or not
 * at all. The tests call StoreCardReading against the customer HQ0001, inserted with the photo
 * old.jpg, and then read the race table and Pic1 back. Besides the plain outcomes they cover a
 * write that fails, the audit row's way from the queue to the audit store, and the order in which
 * locks are taken.
 */
#include "custfixture.h"
#include "core/logs.h"
#include "customers/custcard.h"

namespace {
class CardReadingTest : public CustTest {
protected:
    void SetUp() override
    {
        CustTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Exec("INSERT INTO CustMast (CustID, CompCode, CustName, CustNIC, Pic1) VALUES ('HQ0001', 'HQ', 'TAN', '800101-14-5555', 'old.jpg')");
    }
    QString pic1() { return QueryValue("SELECT Pic1 FROM CustMast WHERE CustID = 'HQ0001'"); }
    long long races(const char* race) { return QueryValue("SELECT COUNT(*) FROM CustRaceMast WHERE CustRaceID = ?", {QString::fromLatin1(race)}).toLongLong(); }
};
}

TEST_F(CardReadingTest, WritesTheRaceAndTheCardPhotoOfAStoredCustomer)
{
    // The last field is the number of IBAN rows expected afterwards, so it shows a race left
    // behind as well as one stored twice.
    struct Case { const char* name; const char* race; const char* cust; bool ok, added; const char* pic; long long iban; };
    // An empty customer code and an unknown one differ: with the empty code the race is still
    // added and no photo is written, while HQ0999 makes the whole reading fail.
    const Case cases[] = {
        {"new race, stored customer", "IBAN", "HQ0001", true, true, "card.jpg", 1},
        {"known race", "MALAY", "HQ0001", true, false, "card.jpg", 0},
        {"new race, no customer yet", "IBAN", "", true, true, "old.jpg", 1},
        {"no race", "", "HQ0001", true, false, "card.jpg", 0},
        // Nothing is written for a customer that is not stored: not the race either.
        {"customer not stored", "IBAN", "HQ0999", false, false, "old.jpg", 0},
    };
    for (const Case& c : cases) {
        // The cases share one database, so the photo and the race are put back before each of
        // them.
        Exec("UPDATE CustMast SET Pic1 = 'old.jpg'");
        Exec("DELETE FROM CustRaceMast WHERE CustRaceID = 'IBAN'");
        const CardReadingOutcome o = StoreCardReading({QString::fromLatin1(c.race), QString::fromLatin1(c.cust), "card.jpg"});
        EXPECT_EQ(o.ok, c.ok) << c.name;
        EXPECT_EQ(o.raceAdded, c.added) << c.name;
        EXPECT_EQ(o.error.isEmpty(), c.ok) << c.name;
        EXPECT_EQ(pic1(), QString::fromLatin1(c.pic)) << c.name;
        EXPECT_EQ(races("IBAN"), c.iban) << c.name;
        EXPECT_EQ(races("MALAY"), 1) << c.name;
    }
}

TEST_F(CardReadingTest, AFailedWriteIsReportedAndLeavesNothing)
{
    // CustMast is untouched and could take the photo, so an unchanged Pic1 shows that the two
    // writes stand or fall together.
    Exec("DROP TABLE CustRaceMast");
    const CardReadingOutcome o = StoreCardReading({"IBAN", "HQ0001", "card.jpg"});
    EXPECT_FALSE(o.ok);
    EXPECT_FALSE(o.error.isEmpty());
    EXPECT_FALSE(o.raceAdded);
    // The photo path went back with the race.
    EXPECT_EQ(pic1(), "old.jpg");
}

TEST_F(CardReadingTest, ThePhotoChangeQueuesItsAuditRowInsideTheTransaction)
{
    Sys.TransLogs = true;
    // The source is noted before the connection is closed, because it is needed to open the store
    // again further down.
    const QString audit = Db::dataSource(ConnName::Audit);
    Db::close(ConnName::Audit);
    ASSERT_TRUE(StoreCardReading({"", "HQ0001", "card.jpg"}).ok);
    EXPECT_EQ(QueryValue("SELECT COUNT(*) FROM TransLogsQueue WHERE TrxID = 'HQ0001' AND Type = 'Modify'").toLongLong(), 1);
    // A refused write queues none.
    EXPECT_FALSE(StoreCardReading({"", "HQ0999", "card.jpg"}).ok);
    EXPECT_EQ(QueryValue("SELECT COUNT(*) FROM TransLogsQueue").toLongLong(), 1);
    QString err;
    ASSERT_TRUE(Db::open(ConnName::Audit, audit, &err)) << err.toStdString();
    EXPECT_EQ(MoveQueuedAuditRows(), 1);
    const Recordset a = OpenQuery("SELECT Module, ConmpCode, Remarks FROM TransLogs WHERE TrxID = 'HQ0001'", {}, ConnName::Audit);
    ASSERT_EQ(a.rowCount(), 1);
    EXPECT_EQ(a.text(0, "Module"), "Customer");
    EXPECT_EQ(a.text(0, "ConmpCode"), "HQ");
    // A change is written as old value, slash, new value.
    EXPECT_EQ(a.text(0, "Remarks"), "Photo old.jpg/card.jpg");
}

TEST_F(CardReadingTest, TheCustomersRowIsLockedInTheOrderOfTheLocks)
{
    // Inside a transaction that already holds a counter, the customer's lock comes too late:
    // the strict check refuses it, so the write takes the customer's lock.
    SetLockOrderStrict(true);
    CardReadingOutcome o;
    {
        // The inner block ends this transaction before the second call, which then has to start
        // its own.
        Transaction tx;
        NoteCounterLocked();
        o = StoreCardReading({"", "HQ0001", "card.jpg"});
    }
    SetLockOrderStrict(false);
    // Empties the list of what the refused call recorded, so the check for an empty list at the
    // end speaks of the second call alone.
    TakeLockOrderBreaks();
    EXPECT_FALSE(o.ok);
    EXPECT_TRUE(o.error.contains("Lock order broken")) << o.error.toStdString();
    // In a transaction of its own the lock is in order.
    SetLockOrderStrict(true);
    o = StoreCardReading({"", "HQ0001", "card.jpg"});
    SetLockOrderStrict(false);
    EXPECT_TRUE(o.ok) << o.error.toStdString();
    EXPECT_TRUE(TakeLockOrderBreaks().isEmpty());
}
