// On SQLite, statements with binds, BEGIN and COMMIT run through SQLite's own interface: what
// they store and read, and how they fail, must be what the Qt driver stores, reads and says.
#include "core/db.h"
#include "core/sqlitedirect.h"
#include "support/testdb.h"
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
// Helpers come in a pair: throughDriver and directly take the same SQL and binds, run them by the
// two routes, and give the failure's text, or an empty string on success. A test can therefore
// compare two strings without knowing what SQLite says. stored then shows what landed in DirectT.
class SqliteDirect : public DbTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, since the checks below ask for Db::handle().
        DbTest::SetUp();
        if (CurrentTestBackend() != TestBackend::SQLite) GTEST_SKIP() << "SQLite only";
        // Direct where this build has SQLite's header and finds the driver's library; the
        // run with KESTREL_SQLITE_DIRECT=0 keeps the driver for everything.
#if defined(Q_OS_UNIX) && __has_include(<sqlite3.h>)
        if (qEnvironmentVariable("KESTREL_SQLITE_DIRECT") != QLatin1String("0"))
            ASSERT_TRUE(dbdetail::sqliteDirect(Db::handle()));
        else
            ASSERT_FALSE(dbdetail::sqliteDirect(Db::handle()));
#endif
        // Reached with the direct route off, or where the block above is not compiled in. Without
        // this skip the tests would compare the Qt driver with itself.
        if (!dbdetail::sqliteDirect(Db::handle())) GTEST_SKIP() << "statements run through the Qt driver";
        // No declared type: SQLite stores each value as it is bound.
        Exec(QStringLiteral("CREATE TABLE DirectT (K INTEGER NOT NULL PRIMARY KEY, V)"));
    }
    // Runs sql with binds through the Qt driver; its failure's text.
    static QString throughDriver(const QString& sql, const QVariantList& binds)
    {
        // A new query object for each call, so no state of an earlier run can colour the driver's
        // answer.
        QSqlQuery q(Db::handle());
        q.setForwardOnly(true);
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        // Errors that SQLite finds while parsing, such as bad syntax or an unknown column, end the
        // run here, before anything is bound.
        if (!q.prepare(sql)) return q.lastError().text().trimmed();
        for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds.at(i));
        if (!q.exec()) return q.lastError().text().trimmed();
        // The rows are read to the end and dropped, because a statement can start well and fail at
        // a later row.
        while (q.next()) {
        }
        // next() returns false both at the end of the rows and on an error; only lastError() tells
        // the two apart.
        return q.lastError().isValid() ? q.lastError().text().trimmed() : QString();
    }
    static QString directly(const QString& sql, const QVariantList& binds)
    {
        // The direct route reports failure by throwing DbError, so its text is turned into the
        // same kind of return value as throughDriver gives. The rows it reads are not needed here.
        try {
            dbdetail::directRun(Conn2(), Db::handle(), sql, binds, true);
            return QString();
        } catch (const DbError& e) {
            return e.text();
        }
    }
    static QString stored(int k)
    {
        // typeof gives SQLite's storage class and quote the value as a literal, so a difference in
        // either shows. The number 5 gives integer:5, while the text 5 would give text:'5'.
        return QueryValue(QStringLiteral("SELECT typeof(V) || ':' || quote(V) FROM DirectT WHERE K = ?"), {k});
    }
};

// One value to bind, with a label that SCOPED_TRACE prints when a check on it fails.
struct Bound {
    const char* what;
    QVariant value;
};
const QList<Bound>& boundValues()
{
    // Built once, at the first call. The byte value needs its explicit length of 3, since a zero
    // byte in the middle would otherwise end it after the first letter. The text beyond 16 bits
    // takes two UTF-16 units for one character, and the lone surrogate is half of such a pair,
    // which has no valid UTF-8 form.
    static const QList<Bound> all = {
        {"empty variant", QVariant()},
        {"null text", QVariant(QMetaType::fromType<QString>())},
        {"null date", QVariant(QMetaType::fromType<QDate>())},
        {"null date-time", QVariant(QMetaType::fromType<QDateTime>())},
        {"empty text", QVariant(QString::fromLatin1("", 0))},
        {"text", QStringLiteral("O'Neil")},
        {"wide text", QString::fromUtf8("\xe4\xb8\xad\xe6\x96\x87 Ali")},
        {"text of a letter past ASCII", QString::fromUtf8("Jos\xc3\xa9")},
        {"text beyond 16 bits", QString::fromUtf8("a\xf0\x9f\x98\x80")},
        {"text of a lone surrogate", QString(QChar(0xd800)) + QStringLiteral("x")},
        {"int", 5},
        {"bool", true},
        {"double", 1.25},
        {"long long", qint64(1) << 40},
        {"unsigned", 7u},
        {"unsigned long long", quint64(9)},
        {"float", 2.5f},
        {"money text", QStringLiteral("10.0000")},
        {"date", QDate(2024, 3, 2)},
        {"date of two-digit month and day", QDate(2031, 11, 30)},
        {"date before the year 1000", QDate(999, 1, 5)},
        {"date after the year 9999", QDate(12000, 6, 1)},
        {"date before the era", QDate(-44, 3, 15)},
        {"date-time", QDateTime(QDate(2024, 3, 2), QTime(10, 0, 1, 123))},
        {"time", QTime(10, 5, 6, 7)},
        {"bytes", QByteArray("a\0b", 3)},
        {"char", QChar(u'x')},
    };
    return all;
}
} // namespace

// Both routes insert the same value into neighbouring rows, and the rows are compared with each
// other rather than with a fixed form.
TEST_F(SqliteDirect, StoresEveryValueAsTheDriverStoresIt)
{
    const QString insert = QStringLiteral("INSERT INTO DirectT (K, V) VALUES (?, ?)");
    // Raised before each insert: the first value takes keys 1 (driver) and 2 (direct), the second
    // 3 and 4. After both inserts k is the direct row and k - 1 the driver's.
    int k = 0;
    for (const Bound& b : boundValues()) {
        SCOPED_TRACE(b.what);
        // A failed insert ends the test, as there would be no pair of rows left to compare.
        ASSERT_EQ(throughDriver(insert, {++k, b.value}), QString());
        ASSERT_EQ(directly(insert, {++k, b.value}), QString());
        EXPECT_EQ(stored(k), stored(k - 1));
    }
}

TEST_F(SqliteDirect, ReadsEveryStoredKindAsTheDriverReadsIt)
{
    // Each column brings another kind of result: bound text, NULL, integer, real, blob, a cast.
    // Broken is text holding the byte ff, which is never valid in UTF-8, so both routes must deal
    // with it alike.
    const QString read = QStringLiteral(
        "SELECT ? AS \"Name\", NULL AS Unset, 12 AS Whole, 1.5 AS Part, 'x''y' AS Word, '' AS Blank, "
        "x'00ff' AS Bytes, CAST(? AS DECIMAL(19,4)) AS Amount, ? AS Lone, CAST(x'41ff' AS TEXT) AS Broken, "
        "V, K FROM DirectT WHERE K >= ? ORDER BY K");
    Exec(QStringLiteral("INSERT INTO DirectT (K, V) VALUES (1, 'a'), (2, ?)"), {QString::fromUtf8("Jos\xc3\xa9 \xe4\xb8\xad")});
    // In the order of the question marks: Name, Amount, Lone, and the lowest K. With 1 as the last
    // value both inserted rows are read.
    const QVariantList binds{QStringLiteral("n"), QStringLiteral("10.50"), QString(QChar(0xdc00)), 1};
    QSqlQuery q(Db::handle());
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    ASSERT_TRUE(q.prepare(read)) << q.lastError().text().toStdString();
    for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds.at(i));
    ASSERT_TRUE(q.exec());
    // The driver's query is still open on the same connection while this runs. The whole result is
    // held in rs, so it can be compared with the driver's rows as they are stepped through.
    const Recordset rs = dbdetail::directRun(Conn2(), Db::handle(), read, binds, true);
    const QSqlRecord rec = q.record();
    ASSERT_EQ(rs.columnCount(), rec.count());
    for (int c = 0; c < rec.count(); ++c) EXPECT_EQ(rs.columns().at(c), rec.fieldName(c));
    int row = 0;
    while (q.next()) {
        // Stops before rs is read past its end, should the driver return more rows.
        ASSERT_LT(row, rs.rowCount());
        for (int c = 0; c < rec.count(); ++c) {
            SCOPED_TRACE(rec.fieldName(c).toStdString());
            const QVariant want = q.value(c), got = rs.value(row, c);
            // Type and null state are checked apart from the value, because QVariant can call
            // numbers of different types equal, such as an int 12 and a 64-bit 12.
            EXPECT_EQ(got.typeId(), want.typeId());
            EXPECT_EQ(got.isNull(), want.isNull());
            EXPECT_EQ(got, want);
        }
        ++row;
    }
    // Catches rows that only the direct route returned; the check after it makes sure that the two
    // did not agree on an empty result.
    EXPECT_EQ(row, rs.rowCount());
    EXPECT_EQ(row, 2);
}

// The texts and dates of one statement, of every kind side by side, each read back where the
// driver reads it, and again in the kept statement with longer and shorter ones.
TEST_F(SqliteDirect, BindsEachTextOfAStatementInItsPlace)
{
    // The text stays the same for all the runs, so that a statement kept from one run can serve
    // the next.
    const QString read = QStringLiteral("SELECT ? AS A, ? AS B, ? AS C, ? AS D, ? AS E");
    const QString wide = QString::fromUtf8("\xe4\xb8\xad\xe6\x96\x87");
    // The order matters: short texts, then longer ones, then short ones again, then dates among
    // texts. Bytes left over from a longer value, or a text put in its neighbour's place, would
    // show in a later run.
    const QList<QVariantList> runs = {
        {QStringLiteral("abc"), wide, QString::fromLatin1("", 0), 7, QStringLiteral("xyz")},
        {QStringLiteral("a much longer text than before"), QStringLiteral("plain"), wide + QStringLiteral("!"), QStringLiteral("q"),
         QString(QChar(0xd800)) + QStringLiteral("z")},
        {QStringLiteral("s"), QString(), QStringLiteral("t"), QString::fromUtf8("\xc3\xa9"), QStringLiteral("v")},
        {QDate(2024, 3, 2), QStringLiteral("w"), QDate(2031, 11, 30), QDate(999, 1, 5), QStringLiteral("x")},
    };
    for (const QVariantList& binds : runs) {
        QSqlQuery q(Db::handle());
        q.setForwardOnly(true);
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        ASSERT_TRUE(q.prepare(read));
        for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds.at(i));
        ASSERT_TRUE(q.exec());
        ASSERT_TRUE(q.next());
        const Recordset rs = dbdetail::directRun(Conn2(), Db::handle(), read, binds, true);
        ASSERT_EQ(rs.rowCount(), 1);
        for (int c = 0; c < binds.size(); ++c) {
            SCOPED_TRACE(c);
            EXPECT_EQ(rs.value(0, c), q.value(c));
            // Checked on its own so that a null text, as in the third run, is not taken for an
            // empty one.
            EXPECT_EQ(rs.value(0, c).isNull(), q.value(c).isNull());
        }
    }
}

// The expected words come from running each case through the driver, so no SQLite message is
// written down here.
TEST_F(SqliteDirect, FailsInTheDriversWords)
{
    // Holds key 1 for the taken-key case, and is the only row that may be there at the end.
    Exec(QStringLiteral("INSERT INTO DirectT (K, V) VALUES (1, 'a')"));
    // The row-number case fails because an INTEGER PRIMARY KEY takes only whole numbers. In the
    // last case K = 1 gives NULL and K = 2 asks for abs of the lowest 64-bit integer, which has no
    // positive counterpart, so the error comes only after a good row.
    const struct {
        const char* what;
        QString sql;
        QVariantList binds;
    } cases[] = {
        {"taken key", QStringLiteral("INSERT INTO DirectT (K, V) VALUES (?, ?)"), {1, QStringLiteral("b")}},
        {"text for a row number", QStringLiteral("INSERT INTO DirectT (K, V) VALUES (?, ?)"), {QStringLiteral("abc"), 1}},
        {"no such column", QStringLiteral("SELECT Nope FROM DirectT WHERE K = ?"), {1}},
        {"syntax", QStringLiteral("SELEC K FROM DirectT WHERE K = ?"), {1}},
        {"too few values", QStringLiteral("SELECT K FROM DirectT WHERE K = ? AND V = ?"), {1}},
        {"too many values", QStringLiteral("SELECT K FROM DirectT WHERE K = ?"), {1, 2}},
        {"two statements", QStringLiteral("SELECT K FROM DirectT WHERE K = ?; SELECT 1"), {1}},
        {"failed in a later row", QStringLiteral("SELECT CASE WHEN K > ? THEN abs(-9223372036854775807 - 1) END FROM "
                                                 "(SELECT 1 AS K UNION ALL SELECT 2) ORDER BY K"),
         {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString want = throughDriver(c.sql, c.binds);
        // An empty text means success. If both routes succeeded they would match, and the case
        // would prove nothing.
        EXPECT_FALSE(want.isEmpty());
        // Twice: the second time from a statement the first left behind, where one was kept.
        EXPECT_EQ(directly(c.sql, c.binds), want);
        EXPECT_EQ(directly(c.sql, c.binds), want);
    }
    // None of the failed inserts may have left a row behind.
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM DirectT WHERE K >= ?"), {0}), QStringLiteral("1"));
}

TEST_F(SqliteDirect, TransactionsBeginCommitAndRollBackThroughIt)
{
    const QString insert = QStringLiteral("INSERT INTO DirectT (K, V) VALUES (?, ?)");
    {
        Transaction tx;
        // Exec returns the number of rows changed.
        EXPECT_EQ(Exec(insert, {1, QStringLiteral("kept")}), 1);
        tx.commit();
    }
    {
        Transaction tx;
        EXPECT_EQ(Exec(insert, {2, QStringLiteral("gone")}), 1);
        tx.rollback();
    }
    // Joins the values of all the rows, so a rollback that did not work would show as a second
    // value beside kept.
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT group_concat(V) FROM DirectT WHERE K >= ?"), {0}), QStringLiteral("kept"));
    // A connection's statements are finalized with it: closed and opened again, the file can be
    // closed and the kept statements are made again.
    const QString other = QStringLiteral("other");
    QString error;
    // A second connection to the same data source, so the read below also shows that the commit is
    // visible outside the first one.
    ASSERT_TRUE(Db::open(other, Db::dataSource(), &error)) << error.toStdString();
    EXPECT_EQ(OpenQuery(QStringLiteral("SELECT V FROM DirectT WHERE K = ?"), {1}, other).text(0, 0), QStringLiteral("kept"));
    Db::close(other);
    // The same name again, now with a new SQLite handle behind it. A statement kept from the
    // closed handle would be invalid here.
    ASSERT_TRUE(Db::open(other, Db::dataSource(), &error)) << error.toStdString();
    EXPECT_EQ(OpenQuery(QStringLiteral("SELECT V FROM DirectT WHERE K = ?"), {1}, other).text(0, 0), QStringLiteral("kept"));
    Db::close(other);
}
