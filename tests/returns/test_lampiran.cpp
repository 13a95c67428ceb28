// The three statutory-return preparations on one fixture of three companies.
#include "core/db.h"
#include "core/globals.h"
#include "returns/lampiran.h"
#include "support/responder.h"
#include "support/testdb.h"
#include "fixture.h"
#include <QMap>

namespace {

// Loads companies, customers, loans and payments whose values sit on the band limits, so that the
// figures can be added up by hand. L01 to L10 fall in 2024 for A01 and B02; L11 to L13 each miss
// by one condition: the company, a day too early, a day too late. A changed row shifts the
// expected values of several tests.
class LampiranTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        CurrentUserID = S("U1");
        CurrentUserLevel = 5;
        ActionTitle = S("Yealy Loan Report");
        WorkstationKey = S("02:00:00:00:00:01");
        // Payments differ by loan and date: Y1 is on a loan of 2024, Y2 on one of the year before,
        // Y3 on one dated after the period; Y4 is paid too late and Y5 belongs to C03.
        const char* sql[] = {
            "INSERT INTO CompMast (CompCode, CompDesc) VALUES ('A01', 'Alpha')",
            "INSERT INTO CompMast (CompCode, CompDesc) VALUES ('B02', 'Beta')",
            "INSERT INTO CompMast (CompCode, CompDesc) VALUES ('C03', 'Gamma')",
            // Personal customers: employer, race and income at the band limits, a null income and race.
            "INSERT INTO CustMast (CustID, CompCode, AreaCode, Employer, CustRace, CustCompIncome) VALUES ('P1', 'A01', 'PERSONAL', 'Government', 'MELAYU', 500)",
            "INSERT INTO CustMast (CustID, CompCode, AreaCode, Employer, CustRace, CustCompIncome) VALUES ('P2', 'B02', 'PERSONAL', 'Private', 'CHINESE', 500.01)",
            "INSERT INTO CustMast (CustID, CompCode, AreaCode, Employer, CustRace, CustCompIncome) VALUES ('P3', 'A01', 'PERSONAL', 'Own Business', NULL, NULL)",
            "INSERT INTO CustMast (CustID, CompCode, AreaCode, Employer, CustRace, CustCompIncome) VALUES ('P4', 'A01', 'PERSONAL', 'Student', '', 10000)",
            "INSERT INTO CustMast (CustID, CompCode, AreaCode, Employer, CustRace, CustCompIncome) VALUES ('P5', 'B02', 'PERSONAL', 'Unemployment', 'INDIA', 10000.01)",
            "INSERT INTO CustMast (CustID, CompCode, AreaCode, Employer, CustRace, CustCompIncome) VALUES ('P6', 'A01', 'PERSONAL', 'Government', 'BUMIPUTERA (SABAH/SARAWAK)', 500.005)",
            "INSERT INTO CustMast (CustID, CompCode, AreaCode, Employer, CustRace, CustCompIncome) VALUES ('P7', 'A01', 'PERSONAL', 'Private', 'BUKAN WARGANEGARA', 1000)",
            "INSERT INTO CustMast (CustID, CompCode, AreaCode, OldCode) VALUES ('K1', 'A01', 'COMPANY', 'Bumi')",
            "INSERT INTO CustMast (CustID, CompCode, AreaCode, OldCode) VALUES ('K2', 'B02', 'COMPANY', 'Non Bumi')",
            "INSERT INTO CustMast (CustID, CompCode, AreaCode, OldCode) VALUES ('K3', 'A01', 'COMPANY', 'Foreigner')",
            "INSERT INTO LoanMast (LoanID, CompCode, CustID, TrxDate, LoanAmt, TotLoanInt, LoanType) VALUES ('L01', 'A01', 'P1', '2024-01-01', 1000, 100, 'Secured')",
            "INSERT INTO LoanMast (LoanID, CompCode, CustID, TrxDate, LoanAmt, TotLoanInt, LoanType) VALUES ('L02', 'B02', 'P2', '2024-12-31', 1000.01, 0, 'Unsecured')",
            "INSERT INTO LoanMast (LoanID, CompCode, CustID, TrxDate, LoanAmt, TotLoanInt, LoanType) VALUES ('L03', 'A01', 'P3', '2024-06-01', 900, 200, 'Unsecured')",
            "INSERT INTO LoanMast (LoanID, CompCode, CustID, TrxDate, LoanAmt, TotLoanInt, LoanType) VALUES ('L04', 'A01', 'P4', '2024-06-02', 1000000, 0, 'Secured')",
            "INSERT INTO LoanMast (LoanID, CompCode, CustID, TrxDate, LoanAmt, TotLoanInt, LoanType) VALUES ('L05', 'B02', 'P5', '2024-06-03', 1000000.01, 0, 'Unsecured')",
            "INSERT INTO LoanMast (LoanID, CompCode, CustID, TrxDate, LoanAmt, TotLoanInt, LoanType) VALUES ('L06', 'A01', 'P6', '2024-06-04', 5000, 50, 'Secured')",
            "INSERT INTO LoanMast (LoanID, CompCode, CustID, TrxDate, LoanAmt, TotLoanInt, LoanType) VALUES ('L07', 'A01', 'P7', '2024-06-05', 50000.01, 0, 'Unsecured')",
            "INSERT INTO LoanMast (LoanID, CompCode, CustID, TrxDate, LoanAmt, TotLoanInt, LoanType) VALUES ('L08', 'A01', 'K1', '2024-07-01', 2000, 300, 'Secured')",
            "INSERT INTO LoanMast (LoanID, CompCode, CustID, TrxDate, LoanAmt, TotLoanInt, LoanType) VALUES ('L09', 'B02', 'K2', '2024-07-02', 3000, 0, 'Unsecured')",
            "INSERT INTO LoanMast (LoanID, CompCode, CustID, TrxDate, LoanAmt, TotLoanInt, LoanType) VALUES ('L10', 'A01', 'K3', '2024-07-03', 4000, 400, 'Secured')",
            // Another company, before the period, after it.
            "INSERT INTO LoanMast (LoanID, CompCode, CustID, TrxDate, LoanAmt, TotLoanInt, LoanType) VALUES ('L11', 'C03', 'P1', '2024-06-01', 777, 0, 'Secured')",
            "INSERT INTO LoanMast (LoanID, CompCode, CustID, TrxDate, LoanAmt, TotLoanInt, LoanType) VALUES ('L12', 'A01', 'P1', '2023-12-31', 600, 0, 'Secured')",
            "INSERT INTO LoanMast (LoanID, CompCode, CustID, TrxDate, LoanAmt, TotLoanInt, LoanType) VALUES ('L13', 'A01', 'P1', '2025-01-01', 800, 0, 'Secured')",
            "INSERT INTO PaymentMast (PayID, LoanID, PayDate, PayAmt, ChargeAmt, DiscAmt) VALUES ('Y1', 'L01', '2024-03-01', 100, 10, 5)",
            "INSERT INTO PaymentMast (PayID, LoanID, PayDate, PayAmt, ChargeAmt, DiscAmt) VALUES ('Y2', 'L12', '2024-02-01', 50, NULL, 0)",
            "INSERT INTO PaymentMast (PayID, LoanID, PayDate, PayAmt, ChargeAmt, DiscAmt) VALUES ('Y3', 'L13', '2024-12-30', 70, 0, 0)",
            "INSERT INTO PaymentMast (PayID, LoanID, PayDate, PayAmt, ChargeAmt, DiscAmt) VALUES ('Y4', 'L01', '2025-01-05', 999, 0, 0)",
            "INSERT INTO PaymentMast (PayID, LoanID, PayDate, PayAmt, ChargeAmt, DiscAmt) VALUES ('Y5', 'L11', '2024-05-01', 300, 0, 0)",
        };
        for (const char* q : sql) Exec(S(q));
        RegisterReturnPreparations();
    }
    void TearDown() override
    {
        // The registrations are not held by the fixture object, so they would otherwise stay for
        // the next test.
        ClearReportPreparations();
        DbTest::TearDown();
    }
    // One workstation's stored Lampiran B row, by lower-case column name. Unless exactly one row
    // matches, the map is empty, so a duplicate row fails the test just as a missing one does.
    QMap<QString, QString> yearlyRow(const QString& key)
    {
        const Recordset r = OpenQuery(S("SELECT * FROM YearlyLoanMast WHERE pcname = ?"), {key});
        QMap<QString, QString> out;
        if (r.rowCount() != 1) return out;
        for (int c = 0; c < r.columnCount(); ++c) out[r.columns()[c].toLower()] = r.text(0, c);
        return out;
    }
    // This workstation's staged rows for a report in recordid order, each joined with bars, such
    // as L03|L03|96.00. A column whose name begins with c is read as money and the rest as text,
    // so ask for no text column beginning with c. The column list goes into the SQL as it stands.
    QStringList staged(const QString& file, const QString& cols)
    {
        const Recordset r = OpenQuery(S("SELECT ") + cols + S(" FROM MasterReport WHERE pcname = ? AND reportname = ? ORDER BY recordid"),
                                      {WorkstationKey, file});
        QStringList out;
        for (int i = 0; i < r.rowCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < r.columnCount(); ++c)
                cells << (r.columns()[c].toLower().startsWith(QLatin1Char('c')) ? r.money(i, r.columns()[c]).toPlain() : r.text(i, c));
            out << cells.join(S("|"));
        }
        return out;
    }
};

TEST_F(LampiranTest, LampiranBFieldsHandCounted)
{
    ScriptedResponder r;
    RecordingEngine eng;
    ReportWindowState st = WindowState(S("YearlyLoan.rpt"), S("01-01-2024"), S("31-12-2024"), {{S("A01"), S("B02")}});
    // For this report the two id boxes carry free text, which comes back below as the parameters
    // bii and jenisCagaran.
    st.idFrom = S("12,000");
    st.idTo = S("Emas");
    ASSERT_TRUE(RunPrintStep(st, eng)) << r.texts().join(S("; ")).toStdString();
    EXPECT_EQ(r.texts(), QStringList{S("Process Complete")});
    const auto row = yearlyRow(WorkstationKey);
    ASSERT_FALSE(row.isEmpty());
    EXPECT_EQ(row["compcode"], S("A01"));
    EXPECT_EQ(row["year"], S("2024"));
    EXPECT_EQ(row["fromdate"], S("2024-01-01"));
    EXPECT_EQ(row["todate"], S("2024-12-31"));
    // Index 0 is unused, so the index is the field number. Field 1 is principal alone. Field 2 is
    // Y1, 100 + 10 - 5 = 105, and field 3 is Y2, whose null charge counts as nothing; Y3 is in
    // neither. Fields 7 and 8 split personal from company lending and include interest, as
    // WindowState ticks every box: 2,057,900.03 + 350 and 9,000 + 700.
    const char* expected[37] = {nullptr,
        "2,066,900.03", "105.00", "50.00", "5", "5", "10", "2,058,250.03", "9,700.00",   // 1-8
        "2", "2", "1", "2",                                                                // 9-12 employer
        "1", "1", "1", "2",                                                                // 13-16 race counts (null and empty race: other)
        "1,100.00", "1,000.01", "1,000,000.01", "1,001,100.00",                            // 17-20 race amounts
        "2", "3", "0", "1",                                                                // 21-24 income (null income: lowest band; 500.005 rounds to 500.01)
        "2", "2", "0", "0",                                                                // 25-28 loan size
        "2,300.00", "3,000.00", "1", "1",                                                  // 29-32 ownership
        "1", "1", "1", "1"};                                                               // 33 income above 10,000; 34-36 sizes
    // The size fields count the seven personal loans by principal: 1,000 and 900 in field 25,
    // 1,000.01 and 5,000 in field 26, and one each in 34 to 36. Field 20 adds P3's 1,100 to P4's
    // 1,000,000.
    for (int k = 1; k <= 36; ++k)
        EXPECT_EQ(row[QString::asprintf("field%02d", k)], S(expected[k])) << "field" << k;
    ASSERT_EQ(eng.runs.size(), 1);
    // The races of P6 and P7 have no field and go out as parameters: 2Civ is 5,000 + 50, 2Cvi is
    // 50,000.01. 3A is K3's loan, 4,000 + 400. IntAmt is the interest of all ten loans.
    const QStringList p = eng.runs[0].params;
    EXPECT_EQ(p.mid(1, 9), (QStringList{S("bii;12,000;True"), S("jenisCagaran;Emas;True"), S("2Biv;1;True"), S("2Bvi;1;True"),
                                        S("2Civ;5,050.00;True"), S("2Cvi;50,000.01;True"), S("3A;4,400.00;True"), S("3B;1;True"),
                                        S("IntAmt;1,050.00;True")}));
    EXPECT_EQ(eng.runs[0].formula, S("{YearlyLoanMast.pcname}='02:00:00:00:00:01'"));
}

TEST_F(LampiranTest, LampiranBWithoutInterestAndSizeWithInterest)
{
    // Parameter 2E makes interest count towards a loan's size, while the last argument of
    // ComputeLampiranB decides whether the amounts include it. They are set opposite ways here so
    // that a mix-up shows; intAmt is totalled either way.
    Exec(S("INSERT INTO Systemast (Param, Value) VALUES ('2E', '1')"));
    const LampiranBFigures f = ComputeLampiranB({S("A01"), S("B02")}, QDate(2024, 1, 1), QDate(2024, 12, 31), false);
    EXPECT_EQ(f.field[1], S("2,066,900.03"));
    EXPECT_EQ(f.field[7], S("2,057,900.03"));
    EXPECT_EQ(f.field[8], S("9,000.00"));
    EXPECT_EQ(f.field[17], S("1,000.00"));
    EXPECT_EQ(f.field[29], S("2,000.00"));
    EXPECT_EQ(f.a3, S("4,000.00"));
    EXPECT_EQ(f.civ, S("5,000.00"));
    EXPECT_EQ(f.intAmt, S("1,050.00"));
    // 900 + 200 interest is measured as 1,100.
    EXPECT_EQ(f.field[25], S("0"));
    // L01 and L03 become 1,100 and join L02, while L06 becomes 5,050 and moves on to field 27.
    EXPECT_EQ(f.field[26], S("3"));
    EXPECT_EQ(f.field[27], S("1"));
}

TEST_F(LampiranTest, LampiranBEmptyPeriodForms)
{
    // An empty period gives three forms of zero: .00 for the lending totals, 0.00 for payments and
    // race amounts, and a bare 0 for the ownership amount in field 29. Code that reads the row
    // must accept all three.
    const LampiranBFigures f = ComputeLampiranB({S("A01")}, QDate(2020, 1, 1), QDate(2020, 12, 31), true);
    EXPECT_EQ(f.field[1], S(".00"));
    EXPECT_EQ(f.field[2], S("0.00"));
    EXPECT_EQ(f.field[6], S("0"));
    EXPECT_EQ(f.field[7], S(".00"));
    EXPECT_EQ(f.field[17], S("0.00"));
    EXPECT_EQ(f.field[29], S("0"));
    EXPECT_EQ(f.intAmt, S("0.00"));
}

// Two workstations keep their own figures; a failed run leaves the last good row.
TEST_F(LampiranTest, LampiranBRowPerWorkstationAndRollback)
{
    ScriptedResponder r;
    ReportWindowState st = WindowState(S("YearlyLoan.rpt"), S("01-01-2024"), S("31-12-2024"), {{S("A01"), S("B02")}});
    ASSERT_TRUE(PrepareLampiranB(Args(st)));
    WorkstationKey = S("02:00:00:00:00:02");
    // The 2023 run for A01 finds one loan, L12, against ten in the first run, so a row written
    // under the wrong key shows.
    st = WindowState(S("YearlyLoan.rpt"), S("01-01-2023"), S("31-12-2023"), {{S("A01")}});
    ASSERT_TRUE(PrepareLampiranB(Args(st)));
    EXPECT_EQ(yearlyRow(S("02:00:00:00:00:02"))["field06"], S("1"));
    EXPECT_EQ(yearlyRow(S("02:00:00:00:00:01"))["field06"], S("10"));

    r.clear();
    // Without the table the preparation's query fails. Had that run been stored, field06 would
    // read 7, the A01 loans of 2024, and not 1.
    Exec(S("ALTER TABLE PaymentMast RENAME TO Hidden_"));
    st = WindowState(S("YearlyLoan.rpt"), S("01-01-2024"), S("31-12-2024"), {{S("A01")}});
    EXPECT_FALSE(PrepareLampiranB(Args(st)));
    Exec(S("ALTER TABLE Hidden_ RENAME TO PaymentMast"));
    EXPECT_TRUE(r.lastText().startsWith(S("an error occur during process Lampiran B\n"))) << r.lastText().toStdString();
    EXPECT_EQ(r.lastTitle(), S("Returns - Alpha"));
    EXPECT_EQ(yearlyRow(S("02:00:00:00:00:02"))["field06"], S("1"));
}

TEST_F(LampiranTest, IncomeBandsAtTheirLimits)
{
    // Income is rounded half up to cents before it is compared: 500.004 stays in band 1, 500.005
    // becomes 500.01 and moves to band 2. An upper limit belongs to the lower band, and null or
    // negative income to the lowest. The values are text because a double cannot hold 500.005
    // exactly.
    struct Case { QVariant income; const char* band; } cases[] = {
        {QVariant(), "1"}, {S("-5"), "1"}, {S("0"), "1"}, {S("500.00"), "1"}, {S("500.004"), "1"}, {S("500.005"), "2"},
        {S("500.01"), "2"}, {S("1000.00"), "2"}, {S("1000.01"), "3"}, {S("5000"), "3"}, {S("5000.01"), "4"},
        {S("10000.00"), "4"}, {S("10000.01"), "5"},
    };
    for (const Case& c : cases) EXPECT_EQ(IncomeBand(c.income), S(c.band)) << c.income.toString().toStdString();
}

TEST_F(LampiranTest, NewLampiranRowsPerMonthAndBand)
{
    ScriptedResponder r;
    RecordingEngine eng;
    ReportFileName = S("NewLampiran.rpt");
    // One loan on the from day of another year, to check the month run across December.
    Exec(S("INSERT INTO LoanMast (LoanID, CompCode, CustID, TrxDate, LoanAmt) VALUES ('N1', 'A01', 'P6', '2023-11-15', 123.456)"));
    Exec(S("INSERT INTO LoanMast (LoanID, CompCode, CustID, TrxDate, LoanAmt) VALUES ('N2', 'A01', 'P3', '2024-02-10', NULL)"));
    Exec(S("INSERT INTO LoanMast (LoanID, CompCode, CustID, TrxDate, LoanAmt) VALUES ('N3', 'A01', 'P3', '2024-02-11', 9)"));
    // N1 lies on the from day and N2 on the to day, so both ends count; N3 is a day later and is
    // left out.
    ReportWindowState st = WindowState(S("NewLampiran.rpt"), S("15-11-2023"), S("10-02-2024"), {{S("A01"), S("B02")}});
    ASSERT_TRUE(RunPrintStep(st, eng)) << r.texts().join(S("; ")).toStdString();
    const QStringList rows = staged(S("NewLampiran.rpt"), S("recordid, s1, s2, s3, c1, c2"));
    // A month touched by the period, even in part, gets a zero row for each of the five bands:
    // four months make 20 rows, 2023111 to 2024025. They carry the first company, although two
    // were chosen.
    QStringList zero;
    for (const char* m : {"202311", "202312", "202401", "202402"})
        for (int b = 1; b <= 5; ++b) zero << S(m) + QString::number(b) + S("|") + S(m) + S("|") + QString::number(b) + S("|A01|0.00|0.00");
    QStringList expected = zero;
    // Loan rows come on top of the zero rows, one per loan, with 1.00 in c2. The band is the
    // customer's: P6 at 500.005 puts N1 in band 2, P3's null income puts N2 in band 1. 123.456 is
    // rounded to 123.46 and a null amount becomes 0.00.
    expected << S("L01|202401|1|A01|1000.00|1.00") << S("L12|202312|1|A01|600.00|1.00") << S("N1|202311|2|A01|123.46|1.00") << S("N2|202402|1|A01|0.00|1.00");
    expected.sort();
    QStringList got = rows;
    got.sort();
    EXPECT_EQ(got, expected);
    ASSERT_EQ(eng.runs.size(), 1);
    EXPECT_EQ(eng.runs[0].formula, StagingKeyFormula(S("NewLampiran.rpt")));

    // A second run replaces the rows; a from date after the to date writes none.
    st = WindowState(S("NewLampiran.rpt"), S("10-02-2024"), S("15-11-2023"), {{S("A01")}});
    ASSERT_TRUE(PrepareNewLampiran(Args(st)));
    EXPECT_TRUE(staged(S("NewLampiran.rpt"), S("recordid")).isEmpty());
}

TEST_F(LampiranTest, NewLampiranFailureKeepsTheLastRows)
{
    ScriptedResponder r;
    ReportWindowState st = WindowState(S("NewLampiran.rpt"), S("01-06-2024"), S("30-06-2024"), {{S("A01")}});
    ASSERT_TRUE(PrepareNewLampiran(Args(st)));
    const QStringList before = staged(S("NewLampiran.rpt"), S("recordid, c1"));
    // One month gives 5 zero rows, and A01's June loans are L03, L04, L06 and L07; L05 is B02's.
    ASSERT_EQ(before.size(), 5 + 4);
    // The bands need the customers' incomes, so the run fails without CustMast. It asks for the
    // whole year, so rows left by a half-finished run would differ from those of June.
    Exec(S("ALTER TABLE CustMast RENAME TO Hidden_"));
    st = WindowState(S("NewLampiran.rpt"), S("01-01-2024"), S("31-12-2024"), {{S("A01")}});
    EXPECT_FALSE(PrepareNewLampiran(Args(st)));
    Exec(S("ALTER TABLE Hidden_ RENAME TO CustMast"));
    EXPECT_TRUE(r.lastText().startsWith(S("an error occur during process Lampiran B\n")));
    EXPECT_EQ(staged(S("NewLampiran.rpt"), S("recordid, c1")), before);
}

TEST_F(LampiranTest, LampiranB1SumsAndConditions)
{
    ScriptedResponder r;
    RecordingEngine eng;
    ActionTitle = S("Rekod Transaksi");
    Exec(S("UPDATE LoanMast SET LoanGroupID = 'PINJAMAN SEMASA'"));
    // The quote in the name checks that the loan group filter treats a chosen value as data and
    // does not break the SQL.
    Exec(S("UPDATE LoanMast SET LoanGroupID = 'O''BRIEN' WHERE LoanID = 'L04'"));
    Exec(S("UPDATE CustMast SET CompCatCode = 'CAT1' WHERE CustID = 'P1'"));
    // L03 is dated 1 June but has a payment in May. 40 - 4 plus 60, with its null discount
    // counting as nothing, makes 96.00; B2 falls on the to day and counts, B3 is a day late.
    Exec(S("INSERT INTO PaymentMast (PayID, LoanID, PayDate, PayAmt, DiscAmt) VALUES ('B1', 'L03', '2024-05-01', 40, 4)"));
    Exec(S("INSERT INTO PaymentMast (PayID, LoanID, PayDate, PayAmt, DiscAmt) VALUES ('B2', 'L03', '2024-06-30', 60, NULL)"));
    Exec(S("INSERT INTO PaymentMast (PayID, LoanID, PayDate, PayAmt, DiscAmt) VALUES ('B3', 'L03', '2024-07-01', 500, 0)"));
    // Another workstation's row keeps its amount.
    Exec(S("INSERT INTO MasterReport (pcname, reportname, recordid, s20, c1) VALUES ('OTHER', 'RekodTrans.rpt', 'L03', 'L03', 77)"));

    ReportWindowState st = WindowState(S("RekodTrans.rpt"), S("01-06-2024"), S("30-06-2024"), {{S("A01"), S("B02")}});
    ASSERT_TRUE(RunPrintStep(st, eng)) << r.texts().join(S("; ")).toStdString();
    // Payments before the period and in it count, less their discount; one after it does not.
    EXPECT_EQ(staged(S("RekodTrans.rpt"), S("recordid, s20, c1")),
              (QStringList{S("L03|L03|96.00"), S("L04|L04|0.00"), S("L05|L05|0.00"), S("L06|L06|0.00"), S("L07|L07|0.00")}));
    EXPECT_EQ(QueryValue(S("SELECT c1 FROM MasterReport WHERE pcname = 'OTHER'")).toDouble(), 77.0);
    ASSERT_EQ(eng.runs.size(), 1);
    // The staging key is joined on with AND after the window's own conditions, so the report reads
    // just this workstation's rows.
    EXPECT_TRUE(eng.runs[0].formula.endsWith(S(" AND {MasterReport.pcname}='02:00:00:00:00:01' And {MasterReport.ReportName} = 'RekodTrans.rpt'")));

    // Lists go by category position: 0 is the company, 3 the loan group, 4 the customer's
    // CompCatCode; an empty list sets no condition. CAT1 is P1, whose L12 and L13 lie outside the
    // year, which leaves L01 and L11. Each run replaces the rows of the one before.
    struct Case { QVector<QStringList> chosen; QStringList loans; } cases[] = {
        {{{S("A01")}, {}, {}, {S("O'BRIEN")}}, {S("L04")}},
        {{{S("A01"), S("C03")}, {}, {}, {}, {S("CAT1")}}, {S("L01"), S("L11")}},
        {{{S("C03")}, {}, {}, {S("PINJAMAN SEMASA")}}, {S("L11")}},
    };
    for (const Case& c : cases) {
        st = WindowState(S("RekodTrans.rpt"), S("01-01-2024"), S("31-12-2024"), c.chosen);
        ASSERT_TRUE(PrepareLampiranB1(Args(st)));
        EXPECT_EQ(staged(S("RekodTrans.rpt"), S("recordid")), c.loans);
    }
    r.clear();
    st = WindowState(S("RekodTrans.rpt"), S("01-01-2024"), S("31-12-2024"));
    // With no company chosen the preparation stops before it clears the staging, so the last
    // case's row is still there.
    EXPECT_FALSE(PrepareLampiranB1(Args(st)));
    EXPECT_EQ(r.texts(), QStringList{S("Company Code is require, please check")});
    EXPECT_EQ(staged(S("RekodTrans.rpt"), S("recordid")), QStringList{S("L11")});
}

} // namespace
