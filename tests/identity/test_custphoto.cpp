// The card photo store: the card takes the place of the first stored row.
#include "identfixture.h"
#include "identity/custphoto.h"
#include <QDateTime>
#include <QRegularExpression>

// Adds an open photo store to the reader fixture, whose card picture and home folder the tests
// use; rows and cards come from the small static helpers below.
class PhotoStoreTest : public ReaderTest {
protected:
    void SetUp() override
    {
        ReaderTest::SetUp();
        // A skip or fatal failure in the base set-up only leaves that function, so it has to be
        // checked here before db_ is used.
        if (IsSkipped() || HasFatalFailure()) return;
        QString err;
        ASSERT_TRUE(db_->open(ConnName::Photo, Store::Photo, true, &err)) << err.toStdString();
    }
    static int rows() { return QueryValue(QStringLiteral("SELECT COUNT(*) FROM CustPhoto"), {}, ConnName::Photo).toInt(); }
    static void storeOld(const char* ic)
    {
        Exec(QStringLiteral("INSERT INTO CustPhoto (IC, Name) VALUES (?, 'OLD')"), {QString::fromLatin1(ic)}, ConnName::Photo);
    }
    static MyKadInfo card()
    {
        return {"900101145678", "TAN AH KOW", "MALE", "A1234567", "CINA", "12 JALAN", "TAMAN", "", "43000", "KAJANG",
                "SELANGOR", "", ""};
    }
};

TEST_F(PhotoStoreTest, TheCardReplacesTheFirstRowOnly)
{
    ScriptedResponder r;
    storeOld("111");
    storeOld("222");
    // The stored stamp has whole seconds, so a save at 10:00:00.900 reads back as 10:00:00; the
    // slack on both sides keeps that from failing the range check.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    // From rows 111 and 222 the save takes out 111 and adds the card behind 222, so the card is
    // read back at index 1.
    EXPECT_TRUE(SaveCustPhoto(cardPhoto_, card()));
    const Recordset rs = OpenQuery(QStringLiteral("SELECT * FROM CustPhoto"), {}, ConnName::Photo);
    ASSERT_EQ(rs.rowCount(), 2);
    EXPECT_EQ(rs.text(0, "IC"), "222");
    EXPECT_EQ(rs.text(0, "Name"), "OLD");
    EXPECT_EQ(rs.text(1, "IC"), "900101145678");
    EXPECT_EQ(rs.text(1, "Add1"), "12 JALAN");
    EXPECT_EQ(rs.text(1, "State"), "SELANGOR");
    EXPECT_EQ(rs.text(1, "Religion"), "");
    EXPECT_EQ(rs.value(1, "CustPhoto").toByteArray(), bytes(cardPhoto_));
    const QString stamp = rs.text(1, "DateTime");
    ASSERT_TRUE(QRegularExpression("^\\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d:\\d\\d$").match(stamp).hasMatch()) << stamp.toStdString();
    const QDateTime at = QDateTime::fromString(stamp, "dd-MM-yyyy hh:mm:ss");
    EXPECT_GE(at, before.addSecs(-1));
    EXPECT_LE(at, QDateTime::currentDateTime().addSecs(1));
    EXPECT_TRUE(r.prompts().isEmpty());

    // From one row (or none) the store holds the card alone.
    EXPECT_TRUE(SaveCustPhoto(cardPhoto_, card()));
    // One row out and one in: the count stays at two.
    EXPECT_EQ(rows(), 2);
    Exec("DELETE FROM CustPhoto", {}, ConnName::Photo);
    EXPECT_TRUE(SaveCustPhoto(cardPhoto_, card()));
    EXPECT_EQ(rows(), 1);
    // The store now holds the card, then 333. The next save replaces the card's row, the first
    // one, so 333 must survive.
    storeOld("333");
    EXPECT_TRUE(SaveCustPhoto(cardPhoto_, card()));
    EXPECT_EQ(QueryValue("SELECT COUNT(*) FROM CustPhoto WHERE IC = '333'", {}, ConnName::Photo), "1");
}

TEST_F(PhotoStoreTest, MissingPhotoKeepsTheStoredCard)
{
    ScriptedResponder r;
    storeOld("111");
    storeOld("222");
    // A path to a file that does not exist still gives true, though nothing is stored. The result
    // alone therefore does not tell that the card was saved; only the empty path in the next test
    // gives false.
    EXPECT_TRUE(SaveCustPhoto(home_ + "/no-such.jpg", card()));
    const Recordset rs = OpenQuery("SELECT IC, Name FROM CustPhoto", {}, ConnName::Photo);
    ASSERT_EQ(rs.rowCount(), 2);
    EXPECT_EQ(rs.text(0, "IC"), "111");
    EXPECT_EQ(rs.text(1, "IC"), "222");
    EXPECT_TRUE(r.prompts().isEmpty());
}

TEST_F(PhotoStoreTest, EmptyPathChangesNothing)
{
    ScriptedResponder r;
    storeOld("111");
    EXPECT_FALSE(SaveCustPhoto(QString(), card()));
    EXPECT_EQ(QueryValue("SELECT IC FROM CustPhoto", {}, ConnName::Photo), "111");
    EXPECT_TRUE(r.prompts().isEmpty());
}

TEST_F(PhotoStoreTest, OpensItsOwnStoreWhenNoneIsOpenAndKeepsItForThePrint)
{
    if (CurrentTestBackend() != TestBackend::SQLite) GTEST_SKIP() << "the derived store sits beside an SQLite file";
    ScriptedResponder r;
    // SetUp has opened the photo connection; closing it makes the save open a store by itself. It
    // must leave that connection open, as rows() then queries it.
    Db::close(ConnName::Photo);
    EXPECT_TRUE(SaveCustPhoto(cardPhoto_, card()));
    ASSERT_TRUE(Db::isOpen(ConnName::Photo));
    EXPECT_EQ(Db::dataSource(ConnName::Photo), PhotoStoreSource());
    EXPECT_EQ(rows(), 1);
    EXPECT_TRUE(r.prompts().isEmpty());
}
