// The direct-debit settings, listing and bank file.
#include "core/db.h"
#include "servicing/calc/directdebit.h"
#include "support/testdb.h"
#include "support/values.h"
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
// The values are positional. The record tags HDR, DTL01 and TRL are 3, 5 and 3 characters long,
// which is where the 3 and 5 in the offsets of the tests below come from.
DirectDebitSettings fixtureSettings()
{
    return {QStringLiteral("HDR"), QStringLiteral("DTL01"), QStringLiteral("TRL"), QStringLiteral("SENDER0001"),
            QStringLiteral("RCV01"), QStringLiteral("PAYEECO")};
}
// Each value tries a rule: an account with a hyphen, a name of 41 characters, an amount with a
// thousands comma, a short account with leading zeros, and letters outside ASCII.
QVector<DirectDebitFileRow> fixtureRows()
{
    return {{QStringLiteral("12345-67890"), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ ABCDEFGHIJKLMN"), QStringLiteral("REF001"),
             QStringLiteral("1,234.50")},
            {QStringLiteral("0099"), QString::fromUtf8("MÜLLER JOSÉ"), QStringLiteral("REF002"), QStringLiteral("50.00")}};
}
// The folder is a string literal set by the build. The function returns a value, so a fatal
// assertion cannot be used; if the file does not open, the failure is recorded and empty bytes go
// on to the comparison.
QByteArray golden(const char* name)
{
    QFile f(QStringLiteral(KESTREL_SERVICING_GOLDEN "/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}
QList<QByteArray> lines(const QByteArray& b)
{
    // Splitting at LF leaves one empty piece after the final LF, which is dropped. The CR stays at
    // the end of each line, so the length checks subtract one.
    QList<QByteArray> out = b.split('\n');
    if (!out.isEmpty() && out.last().isEmpty()) out.removeLast();
    return out;
}
} // namespace

TEST(DirectDebitFile, MatchesTheGoldenFileByteForByte)
{
    QByteArray bytes;
    QString error;
    ASSERT_TRUE(BuildDirectDebitFile(fixtureSettings(), D("15-03-2024"), D("20-03-2024"), fixtureRows(), &bytes, &error))
        << error.toStdString();
    EXPECT_EQ(bytes, golden("directdebit.DIF"));
    // CR LF after every line, the last one too; one byte per character (é is 0xE9).
    const QList<QByteArray> ls = lines(bytes);
    ASSERT_EQ(ls.size(), 4);
    for (const QByteArray& l : ls) EXPECT_TRUE(l.endsWith('\r'));
    // Every record is its tag plus 198 characters: 201 for the header and 203 for a detail line,
    // even with the 41-character name.
    EXPECT_EQ(ls[0].size() - 1, 198 + 3);
    EXPECT_EQ(ls[1].size() - 1, 198 + 5);
    EXPECT_TRUE(ls[2].contains("M\xDCLLER JOS\xC9"));
    // The trailer holds a 10-digit line count, a 20-digit total in cents and a 15-digit hash. Four
    // lines include header and trailer; 1234.50 + 50.00 gives 128450; the last four account digits
    // give 7890 + 99 = 7989, without the amounts.
    EXPECT_EQ(ls[3].mid(3 + 24, 45), QByteArray("0000000004" "00000000000000128450" "000000000007989"));
}

TEST(DirectDebitFile, NoTickedRowGivesHeaderAndTrailerOnly)
{
    QByteArray bytes;
    // A null error pointer is allowed, here on success and in the settings test below on a
    // refusal.
    ASSERT_TRUE(BuildDirectDebitFile(fixtureSettings(), D("15-03-2024"), D("20-03-2024"), {}, &bytes, nullptr));
    const QList<QByteArray> ls = lines(bytes);
    ASSERT_EQ(ls.size(), 2);
    // Header and trailer still count as two lines, while total and hash are written as zeros at
    // full width.
    EXPECT_EQ(ls[1].mid(3 + 24, 45), QByteArray("0000000002") + QByteArray(20, '0') + QByteArray(15, '0'));
}

TEST(DirectDebitFile, FieldRules)
{
    struct Case {
        const char* name;
        DirectDebitFileRow row;
        bool ok;
        const char* last4AndHash;   // the record hash field when ok
    };
    // The detail hash is the last four account digits plus the amount in cents: 12 + 100 = 112,
    // 5678 + 1 = 5679, 7890 + 100 = 7990. An account of 20 characters fills its field and 21 is
    // refused, not cut.
    const Case cases[] = {
        {"short account", {"12", "A", "R", "1.00"}, true, "000000000000112"},
        {"blank inside", {"1234 5678", "A", "R", "0.01"}, true, "000000000005679"},
        {"account of 20", {"12345678901234567890", "A", "R", "1.00"}, true, "000000000007990"},
        {"account of 21", {"123456789012345678901", "A", "R", "1.00"}, false, nullptr},
        {"reference of 21", {"1234", "A", "123456789012345678901", "1.00"}, false, nullptr},
        {"letters at the end", {"12AB", "A", "R", "1.00"}, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes;
        QString error;
        const bool ok = BuildDirectDebitFile(fixtureSettings(), D("15-03-2024"), D("20-03-2024"), {c.row}, &bytes, &error);
        EXPECT_EQ(ok, c.ok);
        if (!ok) {
            EXPECT_FALSE(error.isEmpty());
            continue;
        }
        const QByteArray detail = lines(bytes)[1];
        EXPECT_EQ(detail.mid(5 + 96, 15), QByteArray(c.last4AndHash));
        // The account is written as given, inner blank included, and padded on the right to 20.
        EXPECT_EQ(detail.mid(5, 20), c.row.accountNo.toLatin1().leftJustified(20, ' '));
    }
}

// The bank's deduction date is typed: one outside 01-01-1901 to 31-12-2100 writes no file.
TEST(DirectDebitFile, ABankDateOutsideTheTypedRangeIsRefused)
{
    // An invalid date, then the day just before and the day just after the allowed range.
    for (const QDate& bankDate : {QDate(), QDate(1900, 12, 31), QDate(2101, 1, 1)}) {
        QByteArray bytes;
        QString error;
        EXPECT_FALSE(BuildDirectDebitFile(fixtureSettings(), D("15-03-2024"), bankDate, fixtureRows(), &bytes, &error));
        EXPECT_EQ(error, "Invalid Bank Deduction Date");
        EXPECT_TRUE(bytes.isEmpty());
    }
}

TEST(DirectDebitFile, SettingsTooLongStopBeforeTheHeader)
{
    DirectDebitSettings s = fixtureSettings();
    QByteArray bytes;
    // Eleven characters, one more than the fixture's value in this place, which is accepted.
    s[3] = QStringLiteral("12345678901");
    EXPECT_FALSE(BuildDirectDebitFile(s, D("15-03-2024"), D("20-03-2024"), fixtureRows(), &bytes, nullptr));
    s = fixtureSettings();
    s[5] = QStringLiteral("123456789012345");   // 15 fits with DEBIT
    EXPECT_TRUE(BuildDirectDebitFile(s, D("15-03-2024"), D("20-03-2024"), {}, &bytes, nullptr));
    EXPECT_EQ(lines(bytes)[0].mid(3 + 32, 20), QByteArray("123456789012345DEBIT"));
    // The sixteenth character would make 21 with DEBIT, in a field of 20.
    s[5] += QLatin1Char('6');
    EXPECT_FALSE(BuildDirectDebitFile(s, D("15-03-2024"), D("20-03-2024"), {}, &bytes, nullptr));
}

TEST(DirectDebitFile, WrittenUnderItsNameAndNeverOutsideTheFolder)
{
    QTemporaryDir dir;
    QString path, error;
    ASSERT_TRUE(WriteDirectDebitFile(dir.path(), fixtureSettings(), D("15-03-2024"), D("20-03-2024"), fixtureRows(), &path, &error));
    // The name is setting 5, setting 4, the first date as ddMMyy and then 01: PAYEECO, RCV01,
    // 150324, 01.
    EXPECT_EQ(QFileInfo(path).fileName(), "PAYEECORCV0115032401.DIF");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), golden("directdebit.DIF"));
    DirectDebitSettings s = fixtureSettings();
    // Setting 4 becomes part of the file name, so a path in it could lead out of the folder. The
    // call must fail with a message, and the folder still holds just the first file.
    s[4] = QStringLiteral("../x");
    EXPECT_FALSE(WriteDirectDebitFile(dir.path(), s, D("15-03-2024"), D("20-03-2024"), {}, &path, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

class DirectDebitDb : public DbTest {
protected:
    static int ddRows() { return QueryValue(QStringLiteral("SELECT COUNT(*) FROM Systemast WHERE Param LIKE 'DD-%'")).toInt(); }
};

// A missing row leaves its own box empty; the next save puts every value under its own name.
TEST_F(DirectDebitDb, SetupRoundTripWithOneRowMissing)
{
    const char* values[] = {"H", "D", "F", "S", "R", "P"};
    for (int i = 0; i < 6; ++i)
        if (i != 2) Exec(QStringLiteral("INSERT INTO Systemast (Param, Value) VALUES (?, ?)"), {DirectDebitParam(i), QString::fromLatin1(values[i])});
    // With five settings stored, this stray row brings the DD- count to six before the save. Six
    // afterwards, with each setting found under its own name, means the save removed the stray and
    // added the missing one.
    Exec(QStringLiteral("INSERT INTO Systemast (Param, Value) VALUES ('DD-99', 'stray')"));
    DirectDebitSettings s = ReadDirectDebitSettings();
    EXPECT_EQ(s[0], "H");
    EXPECT_EQ(s[1], "D");
    EXPECT_EQ(s[2], "");
    EXPECT_EQ(s[3], "S");
    EXPECT_EQ(s[5], "P");
    // The quote and the trailing blank must both survive the save, so the value is neither broken
    // by the SQL text nor trimmed.
    s[2] = QStringLiteral("F'oot ");
    SaveDirectDebitSettings(s);
    EXPECT_EQ(ddRows(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(QueryValue(QStringLiteral("SELECT Value FROM Systemast WHERE Param = ?"), {DirectDebitParam(i)}),
                  i == 2 ? QStringLiteral("F'oot ") : QString::fromLatin1(values[i]));
    EXPECT_EQ(ReadDirectDebitSettings(), s);
}

// One row per ACTIVE loan: the latest unpaid due date and the largest unpaid part of its
// instalments, not their sum (a partly paid instalment counts with what is left of it).
TEST_F(DirectDebitDb, ListingTakesTheLargestUnpaidInstalmentOfActiveLoans)
{
    Exec(QStringLiteral("INSERT INTO CustMast (CustID, CustName, BankAccNo, BankTransferName) VALUES ('C1', 'ALI', '5550001234', 'R1')"));
    for (const char* l : {"C1-001", "C1-002"})
        Exec(QStringLiteral("INSERT INTO LoanMast (LoanID, CustID, CompCode, LoanStatus, OldLoanCode, Memo5) VALUES (?, 'C1', 'HQ', ?, 'OLD', 'LOT')"),
             {QString::fromLatin1(l), QString::fromLatin1(l) == QLatin1String("C1-001") ? "ACTIVE" : "CLOSED"});
    struct Row { const char* loan; int id; const char* due; const char* payable; const char* paid; };
    // Unpaid parts of the active loan are 0, 90, 80 and 100. With a limit of 31-03-2024 the last
    // one is not due yet, so the largest is 90, where a sum would give 170.
    const Row rows[] = {{"C1-001", 1, "31-01-2024", "100", "100"}, {"C1-001", 2, "29-02-2024", "120", "30"},
                        {"C1-001", 3, "31-03-2024", "80", "0"},   {"C1-001", 4, "30-04-2024", "100", "0"},
                        {"C1-002", 1, "31-01-2024", "100", "0"}};
    for (const Row& r : rows)
        Exec(QStringLiteral("INSERT INTO SchMast (SchID, LoanID, CustID, DueDate, PayableAmt, Payment) VALUES (?, ?, 'C1', ?, ?, ?)"),
             {r.id, QString::fromLatin1(r.loan), D(r.due), M(r.payable).toSql(), M(r.paid).toSql()});
    const QVector<DirectDebitLoanRow> list = ListDirectDebitLoans(D("31-03-2024"));
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].LoanID, "C1-001");
    // The date comes from row 3 and the amount from row 2. A due date equal to the limit is
    // included.
    EXPECT_EQ(list[0].DueDate, D("31-03-2024"));
    EXPECT_EQ(list[0].DueAmount, M("90"));
    EXPECT_EQ(list[0].BankAccNo, "5550001234");
    EXPECT_EQ(list[0].OldLoanCode, "OLD");
    // The day before the first instalment falls due, so the loan is not listed at all.
    EXPECT_TRUE(ListDirectDebitLoans(D("30-01-2024")).isEmpty());
    EXPECT_TRUE(DirectDebitRowTickable(QStringLiteral("1"), QStringLiteral("R")));
    // A second argument of blanks counts as empty.
    EXPECT_FALSE(DirectDebitRowTickable(QStringLiteral("1"), QStringLiteral("  ")));
}
