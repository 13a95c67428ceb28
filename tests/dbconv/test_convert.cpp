/*
 * Checks the import of legacy Jet files in two layers. The LegacyFile tests only read files:
 * password, tables, memos, and the refusal of a damaged table by its name. The ConvertTest cases
 * pass a file through run() into ImportLegacyData and then query the database for keys, amounts,
 * dates, counters and rebuilt balances. Failure cases count rows after a good import and again
 * after the failed one, so that inserts and deletions both have to be undone. Input comes from
 * stored fixtures, byte-patched copies of the small one, or files written at test time.
 */
#include "core/db.h"
#include "core/globals.h"
#include "dbconv/convert.h"
#include "dbconv/legacyfile.h"
#include "schedule/customertotals.h"
#include "schedule/rebuild.h"
#include "jetwriter.h"
#include "legacydata.h"
#include "support/responder.h"
#include "support/testdb.h"
#include <QFile>
#include <gtest/gtest.h>

namespace {
const QString kFixtures = QStringLiteral(KESTREL_DBCONV_FIXTURES);
QString small() { return kFixtures + QStringLiteral("/legacy_small.mdb"); }
// A payment code comes twice in this file, so its import gets through the customers and loans and
// fails only at PaymentMast.
QString dupkey() { return kFixtures + QStringLiteral("/legacy_dupkey.mdb"); }
// The small fixture with one byte of a loan row changed (libmdb gives a negative length),
// and with the customers' data page zeroed (libmdb finds no rows and only warns).
QString badLength() { return kFixtures + QStringLiteral("/legacy_badlength.mdb"); }
QString zeroPage() { return kFixtures + QStringLiteral("/legacy_zeropage.mdb"); }

// toInt gives 0 for a value that is no number, so a failed conversion reads as a count of 0.
int count(const QString& sql, const QVariantList& binds = {}) { return QueryValue(sql, binds).toInt(); }

// Runs one import as the form would, but without its widgets and questions. The password is fixed
// to the one the fixtures and generated files are written with, so a failed outcome in these tests
// comes from the file's content and not from opening it.
LegacyImportOutcome run(const QString& comp, const QString& file, bool clear, bool expOnly = false)
{
    LegacyImportOptions o;
    o.compCode = comp;
    o.fileName = file;
    o.clearData = clear;
    o.expensesOnly = expOnly;
    o.password = QStringLiteral("TVKrpw5960");
    return ImportLegacyData(o);
}

class ConvertTest : public DbTest {};

// Row counts of the tables the import writes, for one company.
QList<int> companyCounts(const QString& comp)
{
    // The order of the tables is the order of the expected lists below: {3, 3, 3, 3, 2, 1} means 3
    // customers, 3 loans, 3 payments, 3 drawdowns, 2 expenses and 1 company row. A table name
    // cannot be a bound parameter, so it goes in through arg(), while the company code is bound.
    QList<int> out;
    for (const char* t : {"CustMast", "LoanMast", "PaymentMast", "DrawDownMast", "PersonalExp", "CompMast"})
        out << count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CompCode=?").arg(QString::fromLatin1(t)), {comp});
    return out;
}
}

TEST(LegacyFile, ReadsTablesRowsAndPassword)
{
    // The password is read out of the file itself, with none given.
    EXPECT_EQ(JetFilePassword(small()), QStringLiteral("TVKrpw5960"));
    LegacyFile f;
    // A refused password leaves the object usable: the same LegacyFile opens the file on the next
    // line.
    EXPECT_THROW(f.open(small(), QStringLiteral("wrong")), LegacyFileError);
    f.open(small(), QStringLiteral("TVKrpw5960"));
    EXPECT_EQ(f.rowCount(QStringLiteral("CustMast")), 3);
    QStringList names;
    QList<QDate> dobs;
    // The table is CustMast in the file; asking for custmast shows that table names are matched
    // without regard to case.
    f.forEachRow(QStringLiteral("custmast"), [&](const LegacyRow& r) {
        names << r["CustName"].text;
        dobs << r["DOB"].date;
        // An unknown column throws instead of reading as null, so a misspelt name cannot pass for
        // an empty value. EXPECT_THROW catches it inside the callback, and the walk over the rows
        // goes on.
        EXPECT_THROW(r["NoSuchColumn"], LegacyFileError);
    });
    EXPECT_EQ(names.first(), QStringLiteral("Mary O'Neil"));
    EXPECT_EQ(dobs.first(), QDate(1960, 1, 15));
    EXPECT_THROW(f.rowCount(QStringLiteral("NoSuchTable")), LegacyFileError);
}

namespace {
// A copy of the small fixture with bytes changed at an offset.
QString patched(const QString& folder, const QString& name, int offset, const QByteArray& bytes)
{
    // Bytes are overwritten in place: as many are taken out as are put in, so the file keeps its
    // length and every later page its offset. The checks are EXPECT and not ASSERT because ASSERT
    // returns without a value and cannot be used in a function that returns one. The output file
    // is closed when the function returns, before the caller opens the path.
    QFile in(small());
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray b = in.readAll();
    b.replace(offset, bytes.size(), bytes);
    const QString path = folder + QLatin1Char('/') + name;
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly) && out.write(b) == b.size());
    return path;
}

// The definition of CustMast is page 15: its row count at byte 16, the place of its page
// map at byte 55 (the row number's byte). The catalogue's definition is page 2.
QString withCustomerCount(const QString& folder, quint32 rows)
{
    // The count is stored low byte first: 4 rows become 04 00 00 00, written at 15 * 4096 + 16 =
    // 61456. The number is also part of the file name, so the copies for 4 and for 2 can lie in
    // one folder.
    QByteArray count(4, '\0');
    for (int i = 0; i < 4; ++i) count[i] = char((rows >> (8 * i)) & 0xff);
    return patched(folder, QStringLiteral("count%1.mdb").arg(rows), 15 * 4096 + 16, count);
}
QString withoutPageMap(const QString& folder, int page)
{
    // For page 15 the byte changed is at 15 * 4096 + 55 = 61495, for page 2 at 8247. The new row
    // number, 0xfe or 254, leads to no page map that can be read.
    return patched(folder, QStringLiteral("nomap%1.mdb").arg(page), page * 4096 + 55, QByteArray(1, char(0xfe)));
}
}

TEST(LegacyFile, ADamagedTableIsRefusedNamingItAndTheOthersStillRead)
{
    QTemporaryDir dir;
    struct Case { QString file; const char* table; const char* says; };
    // CustMast really holds three rows. A stored count of 4 therefore runs out of rows, and a
    // count of 2 leaves one over; both are refused, since either may mean lost data. The text in
    // the third field tells the kinds of damage apart, so a case cannot pass by failing for
    // another reason.
    const Case cases[] = {
        {badLength(), "LoanMast", "the value of column LoanID lies outside its row"},
        {zeroPage(), "CustMast", "warning: page 16 from map doesn't match"},
        {withCustomerCount(dir.path(), 4), "CustMast", "4 rows are counted, 3 could be read"},
        {withCustomerCount(dir.path(), 2), "CustMast", "2 rows are counted, more could be read"},
        {withoutPageMap(dir.path(), 15), "CustMast", "the map of its pages cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        const QString table = QString::fromLatin1(c.table);
        LegacyFile f;
        // Opening succeeds in all five cases, because the damage lies in one table and shows only
        // when that table is read.
        f.open(c.file, kFixturePassword);
        int rows = 0;
        // A try block is used instead of EXPECT_THROW because the message has to be examined.
        // ADD_FAILURE is reached only when the whole table was read without an exception.
        try {
            f.forEachRow(table, [&](const LegacyRow&) { ++rows; });
            ADD_FAILURE() << "read whole";
        } catch (const LegacyFileError& e) {
            EXPECT_TRUE(e.text().startsWith(QStringLiteral("The table '%1' of the data file is damaged: ").arg(table))) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(QString::fromLatin1(c.says))) << e.text().toStdString();
        }
        // What the reader warned of stays with that table.
        int companies = 0;
        // The same open file is used after the exception, so a failed read must leave the reader
        // fit for another table, with no old warning counted against it.
        EXPECT_NO_THROW(f.forEachRow(QStringLiteral("CompMast"), [&](const LegacyRow&) { ++companies; }));
        EXPECT_EQ(companies, 1);
    }
}

TEST(LegacyFile, AFileWhoseCatalogueCannotBeReadIsRefused)
{
    QTemporaryDir dir;
    LegacyFile f;
    const QString file = withoutPageMap(dir.path(), 2);
    // Page 2 defines the catalogue, through which the tables are found. With its page map gone
    // open() itself throws, unlike the damage to a single table above, and the object must then
    // not count as open.
    EXPECT_THROW(f.open(file, kFixturePassword), LegacyFileError);
    EXPECT_FALSE(f.isOpen());
}

TEST(LegacyFile, MemosAreReadWholeOrRefused)
{
    using namespace jetfile;
    QTemporaryDir dir;
    // 1500 characters outside ASCII take 3000 bytes in UTF-8 as in UTF-16, so a reader that mixes
    // up bytes and characters, or cuts long memos short, fails the comparison.
    const QString longNote = QString(1500, QChar(0x00c4));
    // Writes a file with the single table Notes and its single memo column, one row for each entry
    // of the list, and gives back the path. A null QVariant is written as a null memo, a text as
    // it stands.
    const auto write = [&](const QString& name, const QVector<QVariant>& notes) {
        JetTable t;
        t.name = QStringLiteral("Notes");
        t.columns << JetColumn{QStringLiteral("Note"), JetType::Memo};
        t.rowCount = notes.size();
        t.fill = [notes](qint64 i, JetRow& r) { r[0] = notes.at(int(i)); };
        const QString path = dir.filePath(name);
        QString err;
        EXPECT_TRUE(WriteJetFile(path, {t}, kFixturePassword, &err)) << err.toStdString();
        return path;
    };
    QStringList read;
    LegacyFile f;
    f.open(write(QStringLiteral("memo.mdb"), {QStringLiteral("Paid by O'Neil"), longNote, QVariant()}), kFixturePassword);
    // A null memo is replaced by a marker, since its text alone could not be told from that of an
    // empty memo.
    f.forEachRow(QStringLiteral("Notes"), [&](const LegacyRow& r) { read << (r["Note"].isNull() ? QStringLiteral("(null)") : r["Note"].text); });
    EXPECT_EQ(read, (QStringList{QStringLiteral("Paid by O'Neil"), longNote, QStringLiteral("(null)")}));

    // A memo kept on a long-value page that the file does not have.
    QByteArray pointer(12, '\0');
    pointer[0] = 10;
    pointer[3] = char(0x40);
    pointer[5] = char(0x0f);
    pointer[6] = char(0x27);
    // The second note is handed over as raw bytes instead of text, so the row points to a page
    // that is not there. The same LegacyFile is opened again on the new file.
    f.open(write(QStringLiteral("lost.mdb"), {QStringLiteral("first"), pointer}), kFixturePassword);
    // One lost memo is enough to refuse the table, although the first note can be read; returning
    // it as empty would lose the text without a word.
    EXPECT_THROW(f.forEachRow(QStringLiteral("Notes"), [](const LegacyRow&) {}), LegacyFileError);
}

// A referrer's three address lines go into the first column, CR LF between the lines
// given; the two other address columns and the e-mail are written as empty texts, not null.
TEST_F(ConvertTest, AReferrerIsWrittenWithItsAddressJoinedAndEmptyTexts)
{
    ScriptedResponder responder;
    const LegacyImportOutcome out = run(QStringLiteral("KL"), small(), false);
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    const Recordset rs = OpenQuery(QStringLiteral("SELECT RefererName, RefererCompAdd1, RefererCompAdd2, RefererCompAdd3, Refereremail "
                                                  "FROM RefererMast WHERE CustID = 'KL0007'"));
    ASSERT_EQ(rs.rowCount(), 1);
    EXPECT_EQ(rs.text(0, "RefererName"), QStringLiteral("Siti"));
    EXPECT_EQ(rs.text(0, "RefererCompAdd1"), QStringLiteral("12 Jalan Satu\r\nKuala Lumpur"));
    for (const char* c : {"RefererCompAdd2", "RefererCompAdd3", "Refereremail"}) {
        const QVariant v = rs.value(0, QString::fromLatin1(c));
        // A null QString compares equal to an empty one, so the comparison on the next line would
        // also pass for a null. This check is what tells the two apart.
        EXPECT_FALSE(v.isNull() || v.toString().isNull()) << c;
        EXPECT_EQ(v.toString(), QString()) << c;
    }
    // In SQL a comparison with null is not true, so a referrer with a null in one of the three
    // columns drops out of the first count. Equal counts therefore show that no row has one.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RefererMast WHERE RefererCompAdd2 = '' AND RefererCompAdd3 = '' "
                                   "AND Refereremail = ''")),
              count(QStringLiteral("SELECT COUNT(*) FROM RefererMast")));
}

// A legacy text that is null, and every fixed empty value, is written as the empty text:
// the customer's nickname and old IC, the referrer's IC, the drawdown's payee, bank, cheque
// and remarks, the company's second telephone. Dates stay null.
TEST_F(ConvertTest, NullTextsAreWrittenAsEmptyTexts)
{
    ScriptedResponder responder;
    const LegacyImportOutcome out = run(QStringLiteral("KL"), small(), false);
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    // Each query picks one row by its new key. KLB0007 is the legacy customer B0007, and KL0007 in
    // RefererMast is the customer A0007 to whom the referrer belongs.
    struct Case { const char* sql; const char* column; } cases[] = {
        {"SELECT CustNickName FROM CustMast WHERE CustID = 'KLB0007'", "CustNickName"},
        {"SELECT CustOIC FROM CustMast WHERE CustID = 'KLB0007'", "CustOIC"},
        {"SELECT CustAdd2 FROM CustMast WHERE CustID = 'KLB0007'", "CustAdd2"},
        {"SELECT RefererNIC FROM RefererMast WHERE CustID = 'KL0007'", "RefererNIC"},
        {"SELECT RefererOIC FROM RefererMast WHERE CustID = 'KL0007'", "RefererOIC"},
        {"SELECT Payee FROM DrawDownMast WHERE LoanID = 'KLM0007'", "Payee"},
        {"SELECT Remarks FROM DrawDownMast WHERE LoanID = 'KLM0007'", "Remarks"},
        {"SELECT Tel2 FROM CompMast WHERE CompCode = 'KL'", "Tel2"},
    };
    for (const Case& c : cases) {
        const Recordset rs = OpenQuery(QString::fromLatin1(c.sql));
        ASSERT_EQ(rs.rowCount(), 1) << c.sql;
        // The raw value is taken, not rs.text(), so that a null stays visible as a null.
        const QVariant v = rs.value(0, QString::fromLatin1(c.column));
        EXPECT_FALSE(v.isNull() || v.toString().isNull()) << c.column;
        EXPECT_EQ(v.toString(), QString()) << c.column;
    }
    // Dates have no counterpart to the empty text: this customer's missing birth date must still
    // be a null in the database.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CustMast WHERE CustID = 'KLB0007' AND DOB IS NULL")), 1);
}

TEST_F(ConvertTest, ConvertsTheFixtureEndToEnd)
{
    ScriptedResponder responder;
    const LegacyImportOutcome out = run(QStringLiteral("KL"), small(), false);
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_TRUE(out.rebuildFailures.isEmpty()) << out.rebuildFailures.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(out.loansRebuilt, 3);
    // All rows of the small file arrive: three customers, loans, payments and drawdowns, two
    // expenses and the one company row.
    EXPECT_EQ(companyCounts(QStringLiteral("KL")), (QList<int>{3, 3, 3, 3, 2, 1}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SchMast WHERE LoanID='KLL0007'")) > 0, true);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RefererMast WHERE CustID='KL0007'")), 1);

    // A0007 and B0007 stay two customers; their loans and payments follow them. The loan
    // L0007 is not given the customer A0007's code: each keys its own counter.
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT CustName FROM CustMast WHERE CustID='KL0007'")), QStringLiteral("Mary O'Neil"));
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT CustName FROM CustMast WHERE CustID='KLB0007'")), QStringLiteral("Customer B0007"));
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT CustID FROM LoanMast WHERE LoanID='KLM0007'")), QStringLiteral("KLB0007"));
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT LoanID FROM PaymentMast WHERE PayID='KLM0007-001'")), QStringLiteral("KLM0007"));
    // A payment can refer to another payment. That reference has to be renamed along with the key,
    // or it would point to the legacy code, which no longer exists under KL.
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT DeletePayID FROM PaymentMast WHERE PayID='KLL0007-002'")), QStringLiteral("KLL0007-001"));
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT ReceiptNo FROM PaymentMast WHERE PayID='KLL0007-001'")), QStringLiteral("KL00001"));

    // Dates before 2000 are kept.
    EXPECT_EQ(OpenQuery(QStringLiteral("SELECT DOB FROM CustMast WHERE CustID='KL0007'")).date(0, QStringLiteral("DOB")), QDate(1960, 1, 15));
    EXPECT_EQ(OpenQuery(QStringLiteral("SELECT TrxDate FROM LoanMast WHERE LoanID='KLL0007'")).date(0, QStringLiteral("TrxDate")), QDate(1998, 3, 1));
    EXPECT_EQ(OpenQuery(QStringLiteral("SELECT PayDate FROM PaymentMast WHERE PayID='KLL0007-001'")).date(0, QStringLiteral("PayDate")), QDate(1998, 4, 1));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PersonalExp WHERE CompCode='KL' AND TrxDate IS NOT NULL")), 2);

    // Amounts keep four decimals; nulls are 0; the rate is the yearly one; a null rate is 0.
    const Recordset loan = OpenQuery(QStringLiteral("SELECT InsRate, LoanPurpose, LoanType, Memo4 FROM LoanMast WHERE LoanID='KLL0007'"));
    EXPECT_DOUBLE_EQ(loan.number(0, QStringLiteral("InsRate")), 18.0);
    EXPECT_EQ(loan.text(0, QStringLiteral("LoanPurpose")), QStringLiteral("REDUCING"));
    EXPECT_EQ(loan.text(0, QStringLiteral("LoanType")), QStringLiteral("Secured"));
    EXPECT_EQ(loan.text(0, QStringLiteral("Memo4")), QStringLiteral("1,234.50"));
    EXPECT_DOUBLE_EQ(OpenQuery(QStringLiteral("SELECT InsRate FROM LoanMast WHERE LoanID='KLM0007'")).number(0, QStringLiteral("InsRate")), 0.0);
    // Amounts are compared as Money and not as double, because a value such as 250.678 has no
    // exact binary form. All three decimals have to survive the way through file, statement and
    // database.
    EXPECT_EQ(OpenQuery(QStringLiteral("SELECT DrawDownAmt FROM DrawDownMast WHERE LoanID='KLM0007'")).money(0, QStringLiteral("DrawDownAmt")),
              *Money::parse(QStringLiteral("250.678")));
    EXPECT_EQ(OpenQuery(QStringLiteral("SELECT LoanAmt FROM LoanMast WHERE LoanID='KLM0007'")).money(0, QStringLiteral("LoanAmt")),
              *Money::parse(QStringLiteral("250.678")));
    EXPECT_EQ(OpenQuery(QStringLiteral("SELECT CustCompIncome FROM CustMast WHERE CustID='KL0007'")).money(0, QStringLiteral("CustCompIncome")),
              *Money::parse(QStringLiteral("1234.567")));
    // This customer's income is null in the file and is stored as zero.
    EXPECT_EQ(OpenQuery(QStringLiteral("SELECT CustCompIncome FROM CustMast WHERE CustID='KLB0007'")).money(0, QStringLiteral("CustCompIncome")), Money());
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT CustChild FROM CustMast WHERE CustID='KL0007'")).toInt(), 3);
    // The whole address goes into the first column with CR LF between its lines; the test of the
    // empty texts above finds CustAdd2 empty for the other customer.
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT CustAdd1 FROM CustMast WHERE CustID='KL0007'")),
              QStringLiteral("No. 5\r\nTaman Baru\r\n43000 Kajang\r\nSelangor"));

    // The loan's balance after the rebuild: the file said 1000; its two instalments of 100
    // (85 capital) are both paid by the two payments of 100, so nothing is left.
    EXPECT_EQ(OpenQuery(QStringLiteral("SELECT LoanBal FROM LoanMast WHERE LoanID='KLL0007'")).money(0, QStringLiteral("LoanBal")),
              Money());
    // TotLoan stays at the 1000 lent although the balance of the loan is now nil, so it does not
    // follow the balance.
    EXPECT_EQ(OpenQuery(QStringLiteral("SELECT TotLoan FROM CustMast WHERE CustID='KL0007'")).money(0, QStringLiteral("TotLoan")),
              Money::fromWhole(1000));

    // Counters and the company row under the typed code.
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT PaymentNo FROM NumberMast WHERE CustID='KL#R'")), QStringLiteral("120"));
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT LoanNo FROM NumberMast WHERE CustID='KL'")), QStringLiteral("3"));
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT AreaCode FROM CompMast WHERE CompCode='KL'")), QStringLiteral("KL"));
    // HQ is the company code inside the legacy file. Its row is stored under the typed code KL,
    // and no company HQ may appear beside it.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CompMast WHERE CompCode='HQ'")), 0);
}

TEST_F(ConvertTest, AFailureHalfWayLeavesTheDatabaseAsBefore)
{
    ScriptedResponder responder;
    // A good import comes first, so that Clear Data in the failing run has rows to delete. On an
    // empty database this test could not tell a restored deletion from one that never took place.
    ASSERT_TRUE(run(QStringLiteral("KL"), small(), true).ok);
    const QList<int> before = companyCounts(QStringLiteral("KL"));
    // These two tables are counted whole, without a company, so a row left behind under any key
    // changes the number.
    const int numbers = count(QStringLiteral("SELECT COUNT(*) FROM NumberMast"));
    const int codes = count(QStringLiteral("SELECT COUNT(*) FROM CashBookCat"));
    // Clear Data, then the customers and loans, then a payment code twice.
    const LegacyImportOutcome out = run(QStringLiteral("KL"), dupkey(), true);
    EXPECT_FALSE(out.ok);
    EXPECT_FALSE(out.error.isEmpty());
    // The caption names the step that failed. Customers and loans came before it, so their
    // deletion and their new rows both have to be undone for the counts below to match.
    EXPECT_EQ(out.caption, QStringLiteral("DB Connection - Process PaymentMast"));
    EXPECT_EQ(companyCounts(QStringLiteral("KL")), before);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM NumberMast")), numbers);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CashBookCat")), codes);
}

TEST_F(ConvertTest, ADamagedFileIsRefusedAndNothingIsStored)
{
    ScriptedResponder responder;
    ASSERT_TRUE(run(QStringLiteral("KL"), small(), true).ok);
    const QList<int> before = companyCounts(QStringLiteral("KL"));
    const int numbers = count(QStringLiteral("SELECT COUNT(*) FROM NumberMast"));
    // Schedules are counted as well, since they belong to the loans but are not among the tables
    // of companyCounts.
    const int schedules = count(QStringLiteral("SELECT COUNT(*) FROM SchMast"));
    struct Case { QString file; QString table; };
    // Two files and two modes give four runs. The database must come out of each unchanged, as the
    // next run is compared with the same counts.
    for (const Case& c : {Case{badLength(), QStringLiteral("LoanMast")}, Case{zeroPage(), QStringLiteral("CustMast")}}) {
        // With Clear Data for the imported company, and without it for a new one.
        for (const bool clear : {true, false}) {
            // KL is already imported and is replaced with Clear Data; PJ is unknown and is added
            // without it.
            const QString comp = clear ? QStringLiteral("KL") : QStringLiteral("PJ");
            SCOPED_TRACE((c.table + QLatin1Char(' ') + comp).toStdString());
            const LegacyImportOutcome out = run(comp, c.file, clear);
            EXPECT_FALSE(out.ok);
            EXPECT_EQ(out.caption, QStringLiteral("DB Connection - Process ") + c.table);
            EXPECT_TRUE(out.error.startsWith(QStringLiteral("The table '%1' of the data file is damaged: ").arg(c.table)))
                << out.error.toStdString();
            // Both companies are checked in both modes: KL must keep its rows when PJ is the one
            // refused, and PJ must have none, not even a company row.
            EXPECT_EQ(companyCounts(QStringLiteral("KL")), before);
            EXPECT_EQ(companyCounts(QStringLiteral("PJ")), (QList<int>{0, 0, 0, 0, 0, 0}));
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM NumberMast")), numbers);
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SchMast")), schedules);
        }
    }
}

TEST_F(ConvertTest, ACustomersAndALoansCountersStayApart)
{
    ScriptedResponder responder;
    // The file counts on from 001 for the customer A0007 and from 2 for its loan L0007.
    const auto counter = [](const QString& key) {
        // Gives LoanNo and PaymentNo joined by a slash, or the number of rows found if the key
        // does not have exactly one. A missing or doubled counter thus shows in the failure
        // message instead of reading as an empty value.
        const Recordset rs = OpenQuery(QStringLiteral("SELECT LoanNo, PaymentNo FROM NumberMast WHERE CustID=?"), {key});
        return rs.rowCount() == 1 ? rs.text(0, 0) + QLatin1Char('/') + rs.text(0, 1) : QStringLiteral("%1 rows").arg(rs.rowCount());
    };
    ASSERT_TRUE(run(QStringLiteral("KL"), small(), false).ok);
    const QString loan = QueryValue(QStringLiteral("SELECT LoanID FROM LoanMast WHERE CustID='KL0007'"));
    EXPECT_EQ(loan, QStringLiteral("KLL0007"));
    // The two legacy counters share the table and its key column. Had both A0007 and L0007 become
    // KL0007, they would meet in one row; with KLL0007 for the loan, 001/0 and 0/2 stay apart. The
    // zeros in 001 are kept because the number is a text.
    EXPECT_EQ(counter(QStringLiteral("KL0007")), QStringLiteral("001/0"));
    EXPECT_EQ(counter(loan), QStringLiteral("0/2"));
    // With Clear Data the legacy keys stay, each with its own counter.
    ASSERT_TRUE(run(QStringLiteral("PJ"), small(), true).ok);
    EXPECT_EQ(counter(QStringLiteral("A0007")), QStringLiteral("001/0"));
    EXPECT_EQ(counter(QStringLiteral("L0007")), QStringLiteral("0/2"));
}

TEST_F(ConvertTest, ASecondRunWithoutClearDataAddsACompanyAndClearDataTouchesOnlyItsOwn)
{
    ScriptedResponder responder;
    ASSERT_TRUE(run(QStringLiteral("KL"), small(), true).ok);
    const QList<int> kl = companyCounts(QStringLiteral("KL"));
    EXPECT_EQ(kl, (QList<int>{3, 3, 3, 3, 2, 1}));
    // With Clear Data the legacy keys stay as they are.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CustMast WHERE CustID IN ('A0007','B0007','C0001')")), 3);

    const LegacyImportOutcome second = run(QStringLiteral("PJ"), small(), false);
    ASSERT_TRUE(second.ok) << second.error.toStdString();
    // Equal counts for both companies show that the second import neither lost rows to key clashes
    // nor took any from the first.
    EXPECT_EQ(companyCounts(QStringLiteral("PJ")), kl);
    EXPECT_EQ(companyCounts(QStringLiteral("KL")), kl);
    // The same rule as for KL, with another code: A0007 gives PJ0007, B0007 would clash and gives
    // PJB0007, and C0001 gives PJ0001.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CustMast WHERE CustID IN ('PJ0007','PJB0007','PJ0001')")), 3);
    // The shared code tables keep one row per code.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CashBookCat")), 2);

    // Clear Data again for KL: PJ keeps its rows.
    ASSERT_TRUE(run(QStringLiteral("KL"), small(), true).ok);
    EXPECT_EQ(companyCounts(QStringLiteral("KL")), kl);
    EXPECT_EQ(companyCounts(QStringLiteral("PJ")), kl);

    // Clear Data for a third company: the legacy keys that KL holds already get QQ in front.
    ASSERT_TRUE(run(QStringLiteral("QQ"), small(), true).ok);
    EXPECT_EQ(companyCounts(QStringLiteral("QQ")), kl);
    // With Clear Data a clashing key keeps its letter: A0007 becomes QQA0007, not QQ0007 as it
    // would in a run without the option.
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT CompCode FROM CustMast WHERE CustID='QQA0007'")), QStringLiteral("QQ"));
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT CompCode FROM CustMast WHERE CustID='A0007'")), QStringLiteral("KL"));
    // The payment and the loan it names get the same prefix, so the new payment cannot end up with
    // KL's loan L0007.
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT LoanID FROM PaymentMast WHERE PayID='QQL0007-001'")), QStringLiteral("QQL0007"));

    // Expenses Only (with Clear Data ticked too) replaces the company's expenses alone.
    ASSERT_TRUE(run(QStringLiteral("PJ"), small(), true, true).ok);
    EXPECT_EQ(companyCounts(QStringLiteral("PJ")), kl);
    EXPECT_EQ(companyCounts(QStringLiteral("KL")), kl);
}

namespace {
// The small fixture rewritten with one change, made at test time by the same writer.
QString fileWithBadAmount(const QString& folder)
{
    using namespace jetfile;
    // The file holds PersonalExp alone, which is enough for an Expenses Only run. Rows are filled
    // by column position, so the order of the names here matters: UserID is 0 and DebitAmt is 6.
    JetTable t;
    t.name = QStringLiteral("PersonalExp");
    for (const char* c : {"UserID", "TrxDesc", "ModifiedBy", "CBCat", "Bank", "ChqNo", "DebitAmt", "CreditAmt"})
        t.columns << JetColumn{QString::fromLatin1(c), JetType::Text, 50};
    for (const char* c : {"TrxDate", "CreatedDate", "ModifiedDate"}) t.columns << JetColumn{QString::fromLatin1(c), JetType::DateTime};
    t.rowCount = 2;
    // The second row's amount is text that is no number, such as a statement would be.
    t.fill = [](qint64 i, JetRow& r) { r[0] = QStringLiteral("OLD"); r[6] = i == 0 ? QStringLiteral("10.50") : QStringLiteral("1); DELETE FROM CompMast; --"); };
    const QString path = folder + QStringLiteral("/bad.mdb");
    QString err;
    EXPECT_TRUE(WriteJetFile(path, {t}, kFixturePassword, &err)) << err.toStdString();
    return path;
}
}

TEST_F(ConvertTest, LegacyTextThatIsNoNumberStopsTheRunAndChangesNothing)
{
    ScriptedResponder responder;
    ASSERT_TRUE(run(QStringLiteral("KL"), small(), true).ok);
    const QList<int> before = companyCounts(QStringLiteral("KL"));
    // Without Clear Data the new expenses would be added to KL's two, so a first row left behind
    // would make the count 3.
    const LegacyImportOutcome out = run(QStringLiteral("KL"), fileWithBadAmount(home_), false, true);
    EXPECT_FALSE(out.ok);
    // The error names the column, which lets the user find the value in the legacy file.
    EXPECT_TRUE(out.error.contains(QStringLiteral("DebitAmt"))) << out.error.toStdString();
    EXPECT_EQ(out.caption, QStringLiteral("DB Connection - Process PersonalExp"));
    EXPECT_EQ(companyCounts(QStringLiteral("KL")), before);
}

TEST_F(ConvertTest, TheTypedCompanyUsersAndCountersAreWrittenWhateverIsThere)
{
    ScriptedResponder responder;
    // A company with the file's own code, a counter of the typed company, and two users.
    Exec(QStringLiteral("INSERT INTO CompMast (CompCode, CompDesc) VALUES ('HQ', 'Head office')"));
    Exec(QStringLiteral("INSERT INTO NumberMast (CustID, LoanNo, PaymentNo) VALUES ('KL#R', '0', '5')"));
    // U1 belongs to a company that exists and must stay there. U2 belongs to GONE, for which there
    // is no company row, and is moved to the typed company.
    Exec(QStringLiteral("INSERT INTO UserMast (UserID, CompCode, gcc2) VALUES ('U1', 'HQ', 'HQ')"));
    Exec(QStringLiteral("INSERT INTO UserMast (UserID, CompCode, gcc2) VALUES ('U2', 'GONE', 'GONE')"));
    const LegacyImportOutcome out = run(QStringLiteral("KL"), small(), false);
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT CompDesc FROM CompMast WHERE CompCode='KL'")), QStringLiteral("Old Lender Sdn Bhd"));
    // The file's company row carries the code HQ too, but it is written as KL, so the HQ row
    // already there keeps its own description.
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT CompDesc FROM CompMast WHERE CompCode='HQ'")), QStringLiteral("Head office"));
    // The counter present before the run held 5; the file's value replaces it and is not added to
    // it.
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT PaymentNo FROM NumberMast WHERE CustID='KL#R'")), QStringLiteral("120"));
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT CompCode FROM UserMast WHERE UserID='U1'")), QStringLiteral("HQ"));
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT CompCode FROM UserMast WHERE UserID='U2'")), QStringLiteral("KL"));
}

TEST_F(ConvertTest, ARebuildThatFailsIsCountedAndTheOthersStand)
{
    if (CurrentTestBackend() != TestBackend::SQLite) GTEST_SKIP() << "the refusing trigger is written for SQLite";
    ScriptedResponder responder;
    // The trigger refuses updates of one loan and lets inserts pass, so the import stores KLM0007
    // and only the rebuild fails on it. It has to be in place before run(), because the rebuild
    // takes place inside the import.
    Exec(QStringLiteral("CREATE TRIGGER RefuseOneLoan BEFORE UPDATE ON LoanMast WHEN NEW.LoanID='KLM0007' "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const LegacyImportOutcome out = run(QStringLiteral("KL"), small(), false);
    // The import counts as successful all the same: a loan that cannot be rebuilt is reported by
    // its code, and the rows already stored are kept.
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_EQ(out.rebuildFailures, QStringList{QStringLiteral("KLM0007")});
    EXPECT_EQ(out.loansRebuilt, 2);
    EXPECT_TRUE(responder.texts().join(QLatin1Char('\n')).contains(QStringLiteral("an error occur during rebuild loan")));
    // The loans of the same batch that could be rebuilt are.
    EXPECT_EQ(OpenQuery(QStringLiteral("SELECT LoanBal FROM LoanMast WHERE LoanID='KLL0007'")).money(0, QStringLiteral("LoanBal")), Money());
    // The refused loan keeps the balance it was imported with, while the loan above was brought
    // down to nil.
    EXPECT_EQ(OpenQuery(QStringLiteral("SELECT LoanBal FROM LoanMast WHERE LoanID='KLM0007'")).money(0, QStringLiteral("LoanBal")),
              *Money::parse(QStringLiteral("250.678")));
}

TEST_F(ConvertTest, ARebuildThatFailsInABatchShowsItsMessageOnce)
{
    if (CurrentTestBackend() != TestBackend::SQLite) GTEST_SKIP() << "the refusing trigger is written for SQLite";
    ScriptedResponder responder;
    Exec(QStringLiteral("CREATE TRIGGER RefuseOneLoan BEFORE UPDATE ON LoanMast WHEN NEW.LoanID='KLM0007' "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const LegacyImportOutcome out = run(QStringLiteral("KL"), small(), false);
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    // The batch that failed is rolled back and redone loan by loan: the loan's message shows
    // when it fails on its own, not also in the batch.
    int shown = 0;
    // All prompts of the run are gone through, as the last text alone would hide a message shown
    // twice.
    for (const PromptRequest& p : responder.prompts())
        if (p.text.contains(QStringLiteral("an error occur during rebuild loan"))) ++shown;
    EXPECT_EQ(shown, 1);
}

namespace {
// One expense row of the table below, as the file holds it and as it is stored.
struct ExpenseCase {
    QVariant debit;         // currency column
    QString credit;         // text column
    QVariant trxDate;       // date column: the day is stored
    QVariant createdDate;   // date column: the day and the time are stored
    // The expected amounts are kept beside the input, so each case can say how the text or
    // currency value is to be read.
    Money storedDebit, storedCredit;
    QDate storedTrx;        // null: stored empty
    QDateTime storedCreated;
};

QString fileOfExpenses(const QString& folder, const QVector<ExpenseCase>& cases)
{
    using namespace jetfile;
    // The text columns come first and the currency column after them, which puts CreditAmt at 6,
    // DebitAmt at 7, TrxDate at 8 and CreatedDate at 9. Those positions are used when the rows are
    // filled.
    JetTable t;
    t.name = QStringLiteral("PersonalExp");
    for (const char* c : {"UserID", "TrxDesc", "ModifiedBy", "CBCat", "Bank", "ChqNo", "CreditAmt"})
        t.columns << JetColumn{QString::fromLatin1(c), JetType::Text, 50};
    t.columns << JetColumn{QStringLiteral("DebitAmt"), JetType::Money};
    for (const char* c : {"TrxDate", "CreatedDate", "ModifiedDate"}) t.columns << JetColumn{QString::fromLatin1(c), JetType::DateTime};
    t.rowCount = cases.size();
    t.fill = [cases](qint64 i, JetRow& r) {
        const ExpenseCase& c = cases.at(int(i));
        // The description E0, E1 and so on is what brings the stored rows back into the order of
        // the cases. Sorted as text this holds for up to ten rows, since E10 would come before E2.
        r[1] = QStringLiteral("E%1").arg(i);
        r[6] = c.credit;
        r[7] = c.debit;
        r[8] = c.trxDate;
        r[9] = c.createdDate;
    };
    const QString path = folder + QStringLiteral("/expenses.mdb");
    QString err;
    EXPECT_TRUE(WriteJetFile(path, {t}, kFixturePassword, &err)) << err.toStdString();
    return path;
}
}

TEST_F(ConvertTest, AmountsAndDatesAreStoredExactly)
{
    ScriptedResponder responder;
    const auto money = [](const char* s) { return *Money::fromText(QString::fromLatin1(s)); };
    const QDate d(2020, 2, 29);
    // The first case drops 18:00 from TrxDate and keeps 23:59:59 in CreatedDate without rolling
    // into 1 March. The others cover a thousands comma, spaces around a number, four decimals
    // below one, a very large amount and a row of nulls, stored as zero amounts and empty dates.
    // The days 1899-12-30 in TrxDate and 1900-06-01 in CreatedDate come back empty, whereas
    // 1901-01-01 is kept.
    const QVector<ExpenseCase> cases = {
        {QStringLiteral("-1234.5678"), QStringLiteral("1,234.50"), QDateTime(d, QTime(18, 0)), QDateTime(d, QTime(23, 59, 59)),
         money("-1234.5678"), money("1234.5"), d, QDateTime(d, QTime(23, 59, 59))},
        {QStringLiteral("-0.0005"), QStringLiteral("-7"), QDate(1901, 1, 1), QDateTime(QDate(1960, 1, 15), QTime(0, 0, 1)),
         money("-0.0005"), money("-7"), QDate(1901, 1, 1), QDateTime(QDate(1960, 1, 15), QTime(0, 0, 1))},
        {QStringLiteral("99999999999.9999"), QStringLiteral(" 3.25 "), QDate(1899, 12, 30), QDateTime(d, QTime(0, 0)),
         money("99999999999.9999"), money("3.25"), QDate(), QDateTime(d, QTime(0, 0))},
        {QVariant(), QString(), QVariant(), QVariant(), Money(), Money(), QDate(), QDateTime()},
        {QStringLiteral("0.1"), QStringLiteral("0"), QDate(2099, 12, 31), QDateTime(QDate(1900, 6, 1), QTime(12, 0)),
         money("0.1"), Money(), QDate(2099, 12, 31), QDateTime()},
    };
    const LegacyImportOutcome out = run(QStringLiteral("KL"), fileOfExpenses(home_, cases), false, true);
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    const Recordset rs = OpenQuery(QStringLiteral("SELECT TrxDesc, DebitAmt, CreditAmt, TrxDate, CreatedDate FROM PersonalExp "
                                                  "WHERE CompCode='KL' ORDER BY TrxDesc"));
    ASSERT_EQ(rs.rowCount(), cases.size());
    for (int i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(rs.text(i, QStringLiteral("TrxDesc")).toStdString());
        const ExpenseCase& c = cases.at(i);
        EXPECT_EQ(rs.money(i, QStringLiteral("DebitAmt")), c.storedDebit);
        EXPECT_EQ(rs.money(i, QStringLiteral("CreditAmt")), c.storedCredit);
        // An absent date is turned into a null QDate, the value by which a case says that nothing
        // is stored.
        EXPECT_EQ(rs.date(i, QStringLiteral("TrxDate")).value_or(QDate()), c.storedTrx);
        EXPECT_EQ(rs.dateTime(i, QStringLiteral("CreatedDate")).value_or(QDateTime()), c.storedCreated);
    }
}

TEST_F(ConvertTest, ManyRowsGoSeveralToAStatementAndEachKeepsItsValues)
{
    ScriptedResponder responder;
    // More rows than one statement carries, and a remainder, in each of the three tables.
    constexpr int kCustomers = 23, kLoans = 32, kPayments = 100;
    const QString file = home_ + QStringLiteral("/many.mdb");
    QString err;
    ASSERT_TRUE(WriteLargeLegacyFile(file, kCustomers, kLoans, kPayments, &err)) << err.toStdString();
    // Clear Data keeps the file's own keys, so the codes worked out below can be compared without
    // the company in front.
    const LegacyImportOutcome out = run(QStringLiteral("KL"), file, true);
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_EQ(out.loansRebuilt, kLoans);

    // Counting starts at 1 and is padded to six digits: code("C", 0) is C000001. The padding makes
    // the text order of the queries the same as the order of the index.
    const auto code = [](const char* prefix, qint64 i) { return QString::fromLatin1(prefix) + QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0')); };
    const Recordset cust = OpenQuery(QStringLiteral("SELECT CustID, CustName, CompCode, CustAdd1, TrxDate FROM CustMast "
                                                    "WHERE CompCode='KL' ORDER BY CustID"));
    ASSERT_EQ(cust.rowCount(), kCustomers);
    for (int i = 0; i < kCustomers; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cust.text(i, QStringLiteral("CustID")), code("C", i));
        EXPECT_EQ(cust.text(i, QStringLiteral("CustName")), QStringLiteral("Customer %1").arg(i));
        EXPECT_EQ(cust.text(i, QStringLiteral("CustAdd1")), QStringLiteral("No. 5 Kajang"));
        EXPECT_EQ(cust.date(i, QStringLiteral("TrxDate")), QDate(2010, 1, 1));
    }
    const Recordset loan = OpenQuery(QStringLiteral("SELECT LoanID, CustID, CompCode, Bank, LoanPurpose, SpecialSch, TrxDate, "
                                                    "LoanAmt FROM LoanMast WHERE CompCode='KL' ORDER BY LoanID"));
    ASSERT_EQ(loan.rowCount(), kLoans);
    for (int i = 0; i < kLoans; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(loan.text(i, QStringLiteral("LoanID")), code("L", i));
        // The loans go round the customers: loan index 23, L000024, belongs to customer index 0,
        // C000001 again.
        EXPECT_EQ(loan.text(i, QStringLiteral("CustID")), code("C", i % kCustomers));
        EXPECT_EQ(loan.text(i, QStringLiteral("Bank")), QStringLiteral("CASH"));
        EXPECT_EQ(loan.text(i, QStringLiteral("LoanPurpose")), QStringLiteral("FLAT"));
        EXPECT_EQ(loan.text(i, QStringLiteral("SpecialSch")), QStringLiteral("0"));
        // Each loan has its own day, from 1 January for the first to 1 February for the last of
        // the 32. Values that slipped to a neighbouring row of the same statement would show here.
        EXPECT_EQ(loan.date(i, QStringLiteral("TrxDate")), QDate(2015, 1, 1).addDays(i));
        EXPECT_EQ(loan.money(i, QStringLiteral("LoanAmt")), Money::fromWhole(2000));
    }
    // Payments: three a loan, the last ten numbered on from the loan's first three.
    const Recordset pay = OpenQuery(QStringLiteral("SELECT PayID, LoanID, CustID, SchID, PayDate, DateCreated, PayAmt, InstalAmt, "
                                                   "Bank, CompCode, UserID, Memo3, TopTerm FROM PaymentMast WHERE CompCode='KL'"));
    ASSERT_EQ(pay.rowCount(), kPayments);
    // The payments are read without an order, so they are looked up by code. All 100 expected
    // codes differ, and with exactly 100 rows stored there is no room for a doubled or foreign
    // one.
    QHash<QString, int> byId;
    for (int i = 0; i < pay.rowCount(); ++i) byId.insert(pay.text(i, QStringLiteral("PayID")), i);
    for (int i = 0; i < kPayments; ++i) {
        const int l = (i / 3) % kLoans, k = i % 3;
        // The first 96 payments give each of the 32 loans the numbers 001 to 003. Payment 95 is
        // L000032-003; payment 96 comes round to the first loan and is L000001-004, since 96 / 96
        // adds one block of three. Payment 99, the last, is L000002-004.
        const QString id = code("L", l) + QStringLiteral("-%1").arg(k + 1 + (i / (3 * kLoans)) * 3, 3, 10, QLatin1Char('0'));
        SCOPED_TRACE(id.toStdString());
        // This has to stop the test: for an unknown code value() returns 0, and the checks below
        // would compare the wrong row.
        ASSERT_TRUE(byId.contains(id));
        const int row = byId.value(id);
        EXPECT_EQ(pay.text(row, QStringLiteral("LoanID")), code("L", l));
        EXPECT_EQ(pay.text(row, QStringLiteral("CustID")), code("C", l % kCustomers));
        EXPECT_EQ(pay.integer(row, QStringLiteral("SchID")), k + 1);
        EXPECT_EQ(pay.date(row, QStringLiteral("PayDate")), QDate(2015, 2, 1).addMonths(k));
        EXPECT_EQ(pay.date(row, QStringLiteral("DateCreated")), QDate(2015, 2, 1).addMonths(k));
        EXPECT_EQ(pay.money(row, QStringLiteral("PayAmt")), Money::fromWhole(100));
        EXPECT_EQ(pay.money(row, QStringLiteral("InstalAmt")), Money::fromWhole(100));
        EXPECT_EQ(pay.text(row, QStringLiteral("Bank")), QStringLiteral("CASH"));
        EXPECT_EQ(pay.text(row, QStringLiteral("UserID")), QStringLiteral("OLD"));
        EXPECT_FALSE(pay.isNull(row, QStringLiteral("Memo3")));
        EXPECT_EQ(pay.text(row, QStringLiteral("Memo3")), QString());
        EXPECT_EQ(pay.money(row, QStringLiteral("TopTerm")), Money());
    }
}

TEST_F(ConvertTest, TheRunsRebuildMatchesLoanByLoanRebuilds)
{
    ScriptedResponder responder;
    // The run rebuilds its loans with statements kept from loan to loan; rebuilding each
    // loan again on its own afterwards finds nothing to change.
    const QString file = home_ + QStringLiteral("/rebuild.mdb");
    QString err;
    ASSERT_TRUE(WriteLargeLegacyFile(file, 7, 12, 60, &err)) << err.toStdString();
    ASSERT_TRUE(run(QStringLiteral("KL"), file, true).ok);
    // Takes the values a rebuild works out, for loans, payments and customers, as one list of
    // lines. Each query is sorted by its key, so two snapshots can be compared line by line
    // whatever order the database returns rows in.
    const auto snapshot = [] {
        QStringList rows;
        for (const char* sql : {"SELECT LoanID, LoanBal, TotPay, LastPaymentNo, LastPaymentDate, NextDueDate, LoanGroupID "
                                "FROM LoanMast ORDER BY LoanID",
                                "SELECT PayID, OldLoanBal, NewLoanBal, IntPay, CapPay FROM PaymentMast ORDER BY PayID",
                                "SELECT CustID, TotLoan, TotLoanBal FROM CustMast ORDER BY CustID"}) {
            const Recordset rs = OpenQuery(QString::fromLatin1(sql));
            for (int i = 0; i < rs.rowCount(); ++i) {
                QStringList v;
                for (int c = 0; c < rs.columnCount(); ++c) v << rs.text(i, c);
                rows << v.join(QLatin1Char('|'));
            }
        }
        return rows;
    };
    const QStringList after = snapshot();
    // The file has no balances (imported as 0): the rebuild wrote them.
    EXPECT_NE(OpenQuery(QStringLiteral("SELECT NewLoanBal FROM PaymentMast WHERE PayID='L000001-001'")).money(0, QStringLiteral("NewLoanBal")),
              Money());
    const Recordset loans = OpenQuery(QStringLiteral("SELECT LoanID, CustID FROM LoanMast ORDER BY LoanID"));
    for (int i = 0; i < loans.rowCount(); ++i) {
        // Each loan is rebuilt before its customer, so that the customer's totals are worked out
        // with the loan already settled. Twelve loans share seven customers, so some customers are
        // rebuilt more than once, which must not change their totals either.
        ASSERT_TRUE(RebuildLoan(loans.text(i, 0)));
        ASSERT_TRUE(RebuildCustomer(loans.text(i, 1)));
    }
    EXPECT_EQ(snapshot(), after);
}
