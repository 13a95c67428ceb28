// A text longer than its column is refused by every write, on every engine, naming the column;
// a text that fits, or a statement the check cannot read, goes through.
#include "core/checks.h"
#include "core/db.h"
#include "core/textwidths.h"
#include "support/testdb.h"

namespace {
QString x(int n) { return QString(n, QLatin1Char('x')); }
// The condition goes into the SQL text as it stands, so callers pass fixed literals; "1 = 1"
// counts the whole table.
int rows(const char* where)
{
    return QueryValue(QStringLiteral("SELECT COUNT(*) FROM DataExport WHERE ") + QString::fromLatin1(where)).toInt();
}
}

class TextWidths : public DbTest {};

TEST_F(TextWidths, AWriteOfATextLongerThanItsColumnIsRefusedNamingItAndStoresNothing)
{
    // The row S1 is the target of the UPDATE cases below and the yardstick for whether a refused
    // write left anything behind.
    Exec(QStringLiteral("INSERT INTO DataExport (SID, SQLStatement) VALUES ('S1', 'SELECT 1')"));
    struct Case {
        const char* name;
        std::function<void()> write;
        QString message;  // empty: the write goes through
    };
    const Case cases[] = {
        {"insert", [] { Exec(QStringLiteral("INSERT INTO DataExport (SID, SQLStatement) VALUES (?, ?)"), {x(101), QStringLiteral("a")}); },
         QStringLiteral("SID is too long: 101 characters, the database holds 100")},
        {"insert, names in another case and a literal before", [] {
             // FromDate is filled by the literal '1' and takes no bind, so the first bound text
             // belongs to sid, the second column. Pairing binds with columns by position alone
             // would give the 150 characters to FromDate. The message spells the column SID
             // although the statement writes sid.
             Exec(QStringLiteral("insert into dataexport (FromDate, sid, SQLStatement) values ('1', ?, ?)"), {x(150), QStringLiteral("a")});
         },
         QStringLiteral("SID is too long: 150 characters, the database holds 100")},
        {"update", [] { Exec(QStringLiteral("UPDATE DataExport SET SQLStatement = ?, FromDate = ? WHERE SID = ?"), {x(70000), QStringLiteral("11"), QStringLiteral("S1")}); },
         QStringLiteral("FromDate is too long: 2 characters, the database holds 1")},
        {"update after an expression", [] {
             // The question mark inside COALESCE uses up the first bind, so the 101 characters are
             // the second and fall to SID. Passing over the expression without counting its mark
             // would pair "1" with SID and let the long text through.
             Exec(QStringLiteral("UPDATE DataExport SET FromDate = COALESCE(?, '0'), SID = ? WHERE SID = ?"), {QStringLiteral("1"), x(101), QStringLiteral("S1")});
         },
         QStringLiteral("SID is too long: 101 characters, the database holds 100")},
        {"statement kept for the commit", [] {
             // Whether the refusal is raised by ExecLater or by the commit, it leaves the lambda
             // and is caught by the loop's try.
             Transaction t;
             ExecLater(QStringLiteral("UPDATE DataExport SET SID = ? WHERE SID = ?"), {x(101), QStringLiteral("S1")});
             t.commit();
         },
         QStringLiteral("SID is too long: 101 characters, the database holds 100")},
        {"statements read together", [] {
             // The first statement fits and the second does not; the refusal has to name SID
             // although the long text travels in a batch with a plain SELECT.
             Transaction t;
             ExecLater(QStringLiteral("UPDATE DataExport SET FromDate = ? WHERE SID = ?"), {QStringLiteral("1"), QStringLiteral("S1")});
             OpenQueries({{QStringLiteral("UPDATE DataExport SET SID = ? WHERE SID = ?"), {x(101), QStringLiteral("S1")}},
                          {QStringLiteral("SELECT COUNT(*) AS N FROM DataExport"), {}}});
             t.commit();
         },
         QStringLiteral("SID is too long: 101 characters, the database holds 100")},
        {"insert returning its number", [] {
             InsertReturningId(QStringLiteral("AMLADesc"), {QStringLiteral("SID"), QStringLiteral("AMLADesc")}, {QStringLiteral("0"), x(101)},
                               QStringLiteral("SID"));
         },
         QStringLiteral("AMLADesc is too long: 101 characters, the database holds 100")},
        {"a text that fits", [] { Exec(QStringLiteral("INSERT INTO DataExport (SID, SQLStatement) VALUES (?, ?)"), {x(100), x(70000)}); }, {}},
        {"characters outside the first plane count once", [] {
             QString wide;
             // U+1F600 takes two UTF-16 units, so the finished string has a size() of 200 but
             // holds 100 characters. Measured by size() it would be refused against the limit of
             // 100.
             for (int i = 0; i < 100; ++i) wide += QString::fromUcs4(U"\U0001F600", 1);
             Exec(QStringLiteral("INSERT INTO DataExport (SID, SQLStatement) VALUES (?, ?)"), {wide, QStringLiteral("a")});
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read afresh for each case, because the cases that go through add rows to the same table.
        const int before = rows("1 = 1");
        const QString stored = QueryValue(QStringLiteral("SELECT SQLStatement FROM DataExport WHERE SID = 'S1'"));
        // Stays empty when nothing is thrown, which is what an empty message in the table asks
        // for. An exception of another type is not caught here and fails the test.
        QString error;
        try {
            c.write();
        } catch (const DbError& e) {
            error = e.text();
        }
        EXPECT_EQ(error, c.message);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(rows("1 = 1"), before);
            // An update leaves the row count alone, so this is the check that catches one: had SID
            // been overwritten, no row S1 would be found, and had SQLStatement changed, the text
            // would differ.
            EXPECT_EQ(QueryValue(QStringLiteral("SELECT SQLStatement FROM DataExport WHERE SID = 'S1'")), stored);
        }
    }
    EXPECT_EQ(rows("SQLStatement = 'SELECT 1'"), 1);
}

// What the check reads of a statement: the column of each bound text, past literals,
// expressions and the conditions of an update.
TEST(TextWidthsReading, EachBoundTextIsMatchedToItsColumn)
{
    struct Case {
        const char* sql;
        QVariantList binds;
        const char* column;  // nullptr: nothing refused
    };
    // ToDate takes "1" but not "22". In the first case the fourth bind is the second of the second
    // group, hence ToDate. Values fed by a SELECT or by an expression are not judged, nor are the
    // conditions of an UPDATE or DELETE, a table that is not known, or a bind that is a number
    // instead of text. The mark in 'q?' is part of a literal and takes no bind, so "22" still
    // lands on ToDate.
    const Case cases[] = {
        {"INSERT INTO DataExport (SID, ToDate) VALUES (?, ?), (?, ?)", {"a", "1", "b", "22"}, "ToDate"},
        {"INSERT INTO DataExport (SID, ToDate) SELECT ?, ? FROM DataExport", {"a", "22"}, nullptr},
        {"INSERT INTO DataExport (ToDate, SID) VALUES ('x' || ?, ?)", {"22", "a"}, nullptr},
        {"UPDATE DataExport SET ToDate = ? WHERE SID = ? AND FromDate = ?", {"1", "a", "22"}, nullptr},
        {"UPDATE DataExport SET SID = 'q?', ToDate = ? WHERE SID = ?", {"22", "a"}, "ToDate"},
        {"UPDATE DataExport SET ToDate = ?\nWHERE SID = ?", {"22", "a"}, "ToDate"},
        {"UPDATE NoSuchTable SET ToDate = ?", {"22"}, nullptr},
        {"DELETE FROM DataExport WHERE ToDate = ?", {"22"}, nullptr},
        {"UPDATE DataExport SET ToDate = ?", {22}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        const auto found = FindTooLongBoundText(QString::fromLatin1(c.sql), c.binds);
        if (!c.column) {
            EXPECT_FALSE(found.has_value());
            continue;
        }
        // ASSERT instead of EXPECT, since reading the column of an empty optional is undefined.
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->column, QString::fromLatin1(c.column));
    }
}
