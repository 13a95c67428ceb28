// Non-performing loan figures and reclassification; the data exporter's rules.
#include "core/db.h"
#include "core/globals.h"
#include "core/install.h"
#include "core/logs.h"
#include "returns/dataexport.h"
#include "returns/npl.h"
#include "support/responder.h"
#include "support/testdb.h"
#include "fixture.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Seeds two companies and seven loans, then checks the yearly loan figures, the move of overdue
// loans to another group, and the export path from a stored statement to bytes in a CSV file.
// SetUp puts the user and level in globals, which some tests overwrite because
// DefaultCompanyFilter and CanEditDataExport take no arguments and read them there. On the export
// side, placeholders are filled, the statement is run into a Recordset, its rows become text
// lines, and the lines are appended to a file in a chosen code page.
class NplTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it is
        // tested here before anything touches the database.
        if (IsSkipped() || HasFatalFailure()) return;
        CurrentUserID = S("U1");
        CurrentUserLevel = 5;
        // The rows sit on the edges of the figures for 2024-06-15: N1 is a day before the first
        // year, N2 on its first day, N4 on the date itself, N5 a day after. N3 has no balance, N6
        // is in the current group and N7 belongs to the other company.
        const char* sql[] = {
            "INSERT INTO CompMast (CompCode, CompDesc) VALUES ('A01', 'Alpha')",
            "INSERT INTO CompMast (CompCode, CompDesc) VALUES ('B02', 'Beta')",
            "INSERT INTO LoanMast (LoanID, CompCode, TrxDate, LoanBal, LoanGroupID) VALUES ('N1', 'A01', '2018-12-31', 10, 'DALAM PROSES DAPAT BALIK')",
            "INSERT INTO LoanMast (LoanID, CompCode, TrxDate, LoanBal, LoanGroupID) VALUES ('N2', 'A01', '2019-01-01', 100.5, 'DALAM PROSES DAPAT BALIK')",
            "INSERT INTO LoanMast (LoanID, CompCode, TrxDate, LoanBal, LoanGroupID) VALUES ('N3', 'A01', '2019-07-01', 0, 'DALAM TINDAKAN MAHKAMAH')",
            "INSERT INTO LoanMast (LoanID, CompCode, TrxDate, LoanBal, LoanGroupID) VALUES ('N4', 'A01', '2024-06-15', 1234.5, 'DALAM TINDAKAN MAHKAMAH')",
            "INSERT INTO LoanMast (LoanID, CompCode, TrxDate, LoanBal, LoanGroupID) VALUES ('N5', 'A01', '2024-06-16', 99, 'DALAM TINDAKAN MAHKAMAH')",
            "INSERT INTO LoanMast (LoanID, CompCode, TrxDate, LoanBal, LoanGroupID) VALUES ('N6', 'A01', '2022-03-01', 50, 'PINJAMAN SEMASA')",
            "INSERT INTO LoanMast (LoanID, CompCode, TrxDate, LoanBal, LoanGroupID) VALUES ('N7', 'B02', '2022-03-01', 70, 'DALAM PROSES DAPAT BALIK')",
        };
        for (const char* q : sql) Exec(S(q));
    }
};

TEST_F(NplTest, FiguresFollowTheSixYearsUpToTheDate)
{
    const NplFigures f = ComputeNplFigures(S("A01"), QDate(2024, 6, 15));
    EXPECT_EQ(f.years, (std::array<int, 6>{2019, 2020, 2021, 2022, 2023, 2024}));
    // The 2 for 2019 is N2 and N3: a loan with a zero balance still counts, though it adds nothing
    // to the 100.50. N6 leaves 2022 at zero because its group is not a non-performing one.
    EXPECT_EQ(f.count, (std::array<qint64, 6>{2, 0, 0, 0, 0, 1}));
    EXPECT_EQ(f.balance[0].toDisplay(), S("100.50"));
    EXPECT_EQ(f.balance[5].toDisplay(), S("1,234.50"));
    EXPECT_EQ(f.balance[3].toDisplay(), S("0.00"));
    // The day after brings the next loan in; a year later the oldest year goes.
    EXPECT_EQ(ComputeNplFigures(S("A01"), QDate(2024, 6, 16)).count[5], 2);
    EXPECT_EQ(ComputeNplFigures(S("A01"), QDate(2025, 1, 1)).years[0], 2020);
    // Index 3 is 2022, where N7 is the other company's loan.
    EXPECT_EQ(ComputeNplFigures(S("B02"), QDate(2024, 6, 15)).count[3], 1);

    // The list is one report ID, six counts and six balances, 13 in all. A name is the year
    // followed by 1 for a count or 2 for a balance, so 2024 gives 20241 at index 6 and 20242 at
    // index 12. The values are display texts and keep their thousands comma.
    const QStringList p = NplReportParameters(f.years, {S("2"), S("0"), S("0"), S("0"), S("0"), S("1")},
                                              {S("100.50"), S("0.00"), S("0.00"), S("0.00"), S("0.00"), S("1,234.50")});
    ASSERT_EQ(p.size(), 13);
    EXPECT_EQ(p[0], S("RptID;;True"));
    EXPECT_EQ(p[1], S("20191;2;True"));
    EXPECT_EQ(p[6], S("20241;1;True"));
    EXPECT_EQ(p[12], S("20242;1,234.50;True"));
}

TEST_F(NplTest, ReclassificationAroundTheCutOff)
{
    // Three months before 31 May would be 31 February, so the day is pulled back to the month's
    // last: 29 in 2024, 28 in 2023.
    EXPECT_EQ(NplCutOff(QDate(2024, 5, 31), 3), QDate(2024, 2, 29));
    EXPECT_EQ(NplCutOff(QDate(2023, 5, 31), 3), QDate(2023, 2, 28));
    // Dates carry their own SQL quotes so that NULL can be put in the same place without them. R3
    // and R4 show that a last payment date outweighs the next due date, whichever way the due date
    // points. R5 has neither date and stays; R6 to R8 each fail one other condition: balance,
    // group or company.
    struct Loan { const char* id; const char* bal; const char* group; const char* comp; const char* next; const char* last; bool moved; } loans[] = {
        {"R1", "10", "PINJAMAN SEMASA", "A01", "'2024-02-29'", "NULL", true},   // due on the cut-off
        {"R2", "10", "PINJAMAN SEMASA", "A01", "'2024-03-01'", "NULL", false},  // due after it
        {"R3", "10", "PINJAMAN SEMASA", "A01", "'2020-01-01'", "'2024-03-01'", false},  // paid after it
        {"R4", "10", "PINJAMAN SEMASA", "A01", "'2024-09-01'", "'2024-02-28'", true},   // last paid before it
        {"R5", "10", "PINJAMAN SEMASA", "A01", "NULL", "NULL", false},
        {"R6", "0", "PINJAMAN SEMASA", "A01", "'2020-01-01'", "NULL", false},
        {"R7", "10", "DALAM TINDAKAN MAHKAMAH", "A01", "'2020-01-01'", "NULL", false},
        {"R8", "10", "PINJAMAN SEMASA", "B02", "'2020-01-01'", "NULL", false},
    };
    for (const Loan& l : loans)
        Exec(S("INSERT INTO LoanMast (LoanID, CompCode, TrxDate, LoanBal, LoanGroupID, NextDueDate, LastPaymentDate) VALUES ('%1', '%2', "
               "'2020-01-01', %3, '%4', %5, %6)").arg(S(l.id), S(l.comp), S(l.bal), S(l.group), S(l.next), S(l.last)));
    const ReclassifyOutcome o = ReclassifyOverdueLoans(S("A01"), QDate(2024, 2, 29), S("DALAM PROSES DAPAT BALIK"));
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    // N6 from SetUp is also a current loan of A01 with a balance, but it was inserted without
    // either date and must not appear here.
    EXPECT_EQ(o.moved, (QStringList{S("R1"), S("R4")}));
    // Reads the stored group of each loan, so the returned list and the table are shown to agree,
    // for the loans left alone as well.
    for (const Loan& l : loans)
        EXPECT_EQ(QueryValue(S("SELECT LoanGroupID FROM LoanMast WHERE LoanID = ?"), {S(l.id)}),
                  l.moved ? S("DALAM PROSES DAPAT BALIK") : S(l.group)) << l.id;
    QFile log(DayLogPath(QDate::currentDate()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(S("NPL Loan - 2 loans of A01 from PINJAMAN SEMASA to DALAM PROSES DAPAT BALIK")));
    // A second run moves nothing more.
    EXPECT_TRUE(ReclassifyOverdueLoans(S("A01"), QDate(2024, 2, 29), S("DALAM PROSES DAPAT BALIK")).moved.isEmpty());
}

// --- Data exporter

TEST_F(NplTest, ExporterRunsOnlyReadingStatements)
{
    // The third text begins with a SELECT, so looking at the first word would not be enough to
    // refuse it.
    for (const char* sql : {"UPDATE LoanMast SET LoanBal = 0", "DELETE FROM LoanMast", "SELECT 1; DELETE FROM LoanMast",
                            "INSERT INTO CompMast (CompCode) VALUES ('X')", "DROP TABLE LoanMast"}) {
        EXPECT_THROW(RunExportStatement(S(sql)), DbError) << sql;
    }
    // Six of the seven seeded loans have a balance, N3 being the exception. The count would drop
    // to zero had the UPDATE or a DELETE run before the exception.
    EXPECT_EQ(QueryValue(S("SELECT COUNT(*) FROM LoanMast WHERE LoanBal > 0")).toInt(), 6);
    EXPECT_EQ(QueryValue(S("SELECT COUNT(*) FROM CompMast")).toInt(), 2);
    // The company condition names the alias l, so an exported statement has to give its loan table
    // that alias for the filter to work.
    const Recordset rs = RunExportStatement(S("SELECT l.LoanID FROM LoanMast l WHERE l.LoanBal > 0 ") + S(" and l.CompCode='B02' "));
    ASSERT_EQ(rs.rowCount(), 1);
    EXPECT_EQ(rs.text(0, 0), S("N7"));
}

TEST_F(NplTest, ExporterPlaceholdersAndCompanyFilter)
{
    const QDate from(2024, 1, 2), to(2024, 3, 4);
    // Placeholder names are case-sensitive, so @fromdate stays as typed, while both uses of
    // @FromDate are filled. A given company wins over the default filter, which is why X is
    // absent, and its quote is doubled.
    EXPECT_EQ(FillExportPlaceholders(S("a @FromDate b @FromDate c @fromdate @ToDate@gcc"), from, to, S("O'K"), S("X")),
              S("a '2024-01-02' b '2024-01-02' c @fromdate '2024-03-04' and l.CompCode='O''K' "));
    CurrentUserLevel = 4;
    EXPECT_EQ(DefaultCompanyFilter(), QString());
    CurrentUserLevel = 2;
    // The list is already SQL text with its quotes in place and goes between the brackets
    // unchanged. The single company code used when the list is empty is plain text, so its quotes
    // are doubled and it remains one literal.
    UserCompanyList = S("'A01','B''X'");
    EXPECT_EQ(DefaultCompanyFilter(), S(" and l.CompCode in ('A01','B''X') "));
    UserCompanyList.clear();
    CurrentCompCode = S("A01') OR ('1'='1");
    EXPECT_EQ(DefaultCompanyFilter(), S(" and l.CompCode='A01'') OR (''1''=''1' "));
    // The filled text runs and keeps to the company.
    const QString sql = FillExportPlaceholders(S("SELECT l.LoanID FROM LoanMast l WHERE l.LoanBal > 0 @gcc"), from, to, QString(),
                                               DefaultCompanyFilter());
    // With no company given, @gcc takes the default filter, whose literal matches no company.
    // Without the filter the statement would return the six loans with a balance.
    EXPECT_EQ(RunExportStatement(sql).rowCount(), 0);
}

// The editor is the built-in user's, by the exact ID; a grant gives it to nobody.
TEST_F(NplTest, ExporterEditorIsTheBuiltInUsers)
{
    Exec(S("INSERT INTO UserAccess (UserID, MenuList) VALUES ('U1', 'DataExportEditor')"));
    // U1 holds the grant just inserted; the others differ from the accepted ID by case, by a
    // trailing space or by being empty.
    for (const char* id : {"U1", "yoj", "YOJ ", ""}) {
        CurrentUserID = S(id);
        EXPECT_FALSE(CanEditDataExport()) << id;
    }
    CurrentUserID = S("YOJ");
    EXPECT_TRUE(CanEditDataExport());
    CurrentUserID = S("U1");

    QString why;
    ExportStatement s{S("Loans"), S("SELECT 1"), true, false, false, false};
    ASSERT_TRUE(SaveExportStatement(s, &why)) << why.toStdString();
    // Saving under a name already stored replaces its statement, so the list below still holds one
    // name.
    s.sql = S("SELECT 2");
    ASSERT_TRUE(SaveExportStatement(s, &why));
    const ExportStatement back = LoadExportStatement(S("Loans"));
    EXPECT_TRUE(back.found);
    EXPECT_EQ(back.sql, S("SELECT 2"));
    EXPECT_TRUE(back.fromDate);
    EXPECT_FALSE(back.header);
    EXPECT_EQ(ExportStatementNames(), QStringList{S("Loans")});
    // The result is the number of rows removed; deleting a missing name gives 0.
    EXPECT_EQ(DeleteExportStatement(S("Loans"), &why), 1);
    EXPECT_EQ(DeleteExportStatement(S("Loans"), &why), 0);
}

// Without the quote flag each field is bare with its commas gone; with it each is between
// double quotes as it stands. Nothing is added before = + - @. A second export under the same
// name extends the file, in the workstation's code page (Windows-1252 unless set).
TEST_F(NplTest, CsvFieldsAppendAndCodePage)
{
    Exec(S("INSERT INTO CompMast (CompCode, CompDesc) VALUES ('Q1', ?)"), {S("say \"hi\", then")});
    Exec(S("INSERT INTO CompMast (CompCode, CompDesc) VALUES ('Q2', '=SUM(A1)')"));
    Exec(S("INSERT INTO CompMast (CompCode, CompDesc) VALUES ('Q3', '-100.00')"));
    Exec(S("INSERT INTO CompMast (CompCode, CompDesc) VALUES ('Q4', '@x+1')"));
    Exec(S("INSERT INTO CompMast (CompCode, CompDesc) VALUES ('Q5', '1,234.50')"));
    Exec(S("INSERT INTO CompMast (CompCode, CompDesc) VALUES ('Q6', ?)"), {S("Jos\u00e9 \u20ac5")});
    // The aliases become the header line, and the ordering fixes the sequence of lines compared
    // below.
    const Recordset rs = RunExportStatement(S("SELECT CompCode AS code, CompDesc AS descr FROM CompMast WHERE CompCode LIKE 'Q%' ORDER BY CompCode"));
    EXPECT_EQ(ExportCsvLines(rs, true, false),
              (QStringList{S("code,descr"), S("Q1,say \"hi\" then"), S("Q2,=SUM(A1)"), S("Q3,-100.00"), S("Q4,@x+1"), S("Q5,1234.50"),
                           S("Q6,Jos\u00e9 \u20ac5")}));
    EXPECT_EQ(ExportCsvLines(rs, false, true),
              (QStringList{S("\"Q1\",\"say \"hi\", then\""), S("\"Q2\",\"=SUM(A1)\""), S("\"Q3\",\"-100.00\""), S("\"Q4\",\"@x+1\""),
                           S("\"Q5\",\"1,234.50\""), S("\"Q6\",\"Jos\u00e9 \u20ac5\"")}));

    QTemporaryDir dir;
    // The export goes one level down, so a file name that climbed out with .. would land in the
    // parent, which is checked to be empty.
    const QDir sub(dir.filePath(S("out")));
    ASSERT_TRUE(QDir().mkpath(sub.path()));
    // The slash turns into an underscore, the leading dots go, and the time is padded to six
    // digits: 9:05:07 gives 090507.
    const QString name = ExportCsvFileName(S("../evil"), QTime(9, 5, 7));
    EXPECT_EQ(name, S("_evil-090507.csv"));
    EXPECT_EQ(WorkstationCodePage(), S("Windows-1252"));
    QString why;
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(WriteExportCsv({S("Q5,1234.50"), S("Q6,Jos\u00e9 \u20ac5")}, sub.path(), name, WorkstationCodePage(), &why),
                  sub.filePath(name)) << why.toStdString();
    EXPECT_EQ(QDir(sub.path()).entryList(QDir::Files), QStringList{name});
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    QFile f(sub.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // In Windows-1252 é is E9 and the euro sign is 80. The literal is split after 80 because a hex
    // escape would otherwise take in the following 5. Lines end in CR LF, the last one too, so the
    // second export starts on a fresh line.
    EXPECT_EQ(f.readAll(), QByteArray("Q5,1234.50\r\nQ6,Jos\xE9 \x80" "5\r\nQ5,1234.50\r\nQ6,Jos\xE9 \x80" "5\r\n"));
    // The setting names another single-byte code page; one it does not know writes nothing.
    ASSERT_TRUE(SetInstallSetting(S(kCodePageKey), S("ISO-8859-15"), &why)) << why.toStdString();
    EXPECT_EQ(WorkstationCodePage(), S("ISO-8859-15"));
    // Success returns the file's path and failure an empty string. In ISO-8859-15 the euro sign is
    // A4, which shows that the new setting was used.
    ASSERT_FALSE(WriteExportCsv({S("\u20ac")}, sub.path(), S("b.csv"), WorkstationCodePage(), &why).isEmpty());
    QFile b(sub.filePath(S("b.csv")));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    EXPECT_EQ(b.readAll(), QByteArray("\xA4\r\n"));
    EXPECT_TRUE(WriteExportCsv({S("x")}, sub.path(), S("c.csv"), S("no-such-page"), &why).isEmpty());
    // An unknown code page must not leave even an empty file behind.
    EXPECT_FALSE(QFileInfo::exists(sub.filePath(S("c.csv"))));

    // An empty name falls back to a fixed one.
    EXPECT_EQ(ExportCsvFileName(QString(), QTime(23, 0, 0)), S("Data Export-230000.csv"));
    EXPECT_EQ(ExportCsvFileName(S("a\\b:c"), QTime(1, 2, 3)), S("a_b_c-010203.csv"));
    // A header line only with a row.
    EXPECT_TRUE(ExportCsvLines(RunExportStatement(S("SELECT CompCode FROM CompMast WHERE 1 = 0")), true, false).isEmpty());
}

} // namespace
