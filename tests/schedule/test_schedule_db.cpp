// The schedule writer on the database: SchMast, SchMast2, PaymentList, LoanMast.
#include "core/db.h"
#include "schedule/schedule.h"
#include "schedule_cases.h"
#include "support/testdb.h"

namespace {

// Amounts are compared as their SQL text, so a failing check prints readable figures. The expected
// literal is parsed by M and goes through the same toSql, which lets a test write "10" or "120"
// without caring how many decimals the stored form has.
std::string str(Money m) { return m.toSql().toStdString(); }
#define EXPECT_MONEY(actual, expected) EXPECT_EQ(str(actual), str(M(expected)))

} // namespace

// Fixture for the schedule writer. The tests mostly follow one path: take ready-made terms, store
// a matching LoanMast row with addLoan, call the writer, then read the tables back with the
// helpers below. The terms passed to BuildLoanSchedule and the stored row are separate, so a test
// can change one without the other.
class ScheduleDb : public DbTest {
protected:
    // A LoanMast row with the schedule columns the writer updates.
    void addLoan(const ScheduleTerms& t)
    {
        Exec(QStringLiteral("INSERT INTO LoanMast (LoanID,CustID,DragLoan,LoanPurpose,LoanType,LoanAmt,InsRate,LoanTerm,"
                            "LoanTerm2,LoanTypeID,NextDueDate,InstallmentAmt,InstallmentAmt2,LastPayment,LoanBal,"
                            "SpecialSch,TotLoanInt) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,0)"),
             {t.LoanID, t.CustID, int(t.scheme),
              QString::fromLatin1(t.spread == InterestSpread::Flat ? "FLAT" : "REDUCING"),
              QString::fromLatin1(t.secured ? "Secured" : "Unsecured"), t.LoanAmt.toSql(), t.InsRate, t.LoanTerm,
              t.LoanTerm2, t.LoanTypeID, t.NextDueDate, t.InstallmentAmt.toSql(), t.InstallmentAmt2.toSql(),
              t.LastPayment.toSql(), t.LoanBal.toSql(), t.SpecialSch ? 1 : 0});
    }

    // Personal Loan terms for the tests: 12 instalments from 31-01-2024, 93.33 each and 93.37 for
    // the last. The id parameter lets one test hold two loans with equal terms, to show that work
    // on one leaves the other alone.
    static ScheduleTerms personal(const QString& id = QStringLiteral("C0001-001"))
    {
        ScheduleTerms t = personal1000();
        t.LoanID = id;
        t.NextDueDate = D("31-01-2024");
        t.InstallmentAmt2 = M("93.33");
        return t;
    }

    static ScheduleTerms flexi() { return flexi10000(); }

    // A table name cannot be bound as a parameter, so it is spliced into the text and must be a
    // literal from the tests; the loan code is bound. Ordering by SchID makes row index i the
    // instalment i + 1, which the checks by index rely on.
    static Recordset sch(const QString& loan, const char* table = "SchMast")
    {
        return OpenQuery(QStringLiteral("SELECT * FROM %1 WHERE LoanID=? ORDER BY SchID").arg(QLatin1String(table)),
                         {loan});
    }
    // Ordered by SeqNo, so that index i of the plan lines up with index i of the rows from sch.
    static Recordset plan(const QString& loan)
    {
        return OpenQuery(QStringLiteral("SELECT * FROM PaymentList WHERE LoanID=? ORDER BY SeqNo"), {loan});
    }
    // Reads row 0 without looking at the row count, so the loan must have its LoanMast row. The
    // column name is spliced in and must be a literal from the tests.
    static Money loanMoney(const QString& loan, const char* col)
    {
        const Recordset rs = OpenQuery(QStringLiteral("SELECT %1 FROM LoanMast WHERE LoanID=?").arg(QLatin1String(col)), {loan});
        return rs.money(0, QLatin1String(col));
    }
    // An SQL null comes back as an empty optional, which is how the tests tell that OrgDueDate was
    // never set or was cleared.
    static std::optional<QDate> loanDate(const QString& loan, const char* col)
    {
        const Recordset rs = OpenQuery(QStringLiteral("SELECT %1 FROM LoanMast WHERE LoanID=?").arg(QLatin1String(col)), {loan});
        return rs.date(0, QLatin1String(col));
    }
    // Counts the rows of one loan, so it gives 0 for a loan code the table does not know. A table
    // that has been dropped cannot be counted, which is why the failure tests look at SchMast and
    // SchMast2 after dropping PaymentList.
    static int count(const char* table, const QString& loan)
    {
        return QueryValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE LoanID=?").arg(QLatin1String(table)), {loan}).toInt();
    }
};

// The full result of one plain run: live rows in SchMast, their copy in SchMast2, the payment plan
// in PaymentList and the totals in LoanMast. Later tests lean on the figures established here.
TEST_F(ScheduleDb, PersonalScheduleWrittenWithCopyPlanAndTotals)
{
    const ScheduleTerms t = personal();
    addLoan(t);
    const ScheduleWriteResult r = BuildLoanSchedule(t);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.rows, 12);
    // The recalculated last payment is reported for a Flexi loan; a Personal Loan leaves it empty.
    EXPECT_FALSE(r.flexiLastPayment.has_value());

    const Recordset s = sch(t.LoanID);
    ASSERT_EQ(s.rowCount(), 12);
    // A first due date on the 31st falls back to the last day of a shorter month and then returns
    // to the 31st: 29-02-2024 is followed by 31-03-2024, not 29-03-2024. Stepping from the
    // previous due date instead of the first would lose the day.
    const char* dues[] = {"31-01-2024", "29-02-2024", "31-03-2024", "30-04-2024", "31-05-2024"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(s.date(i, "DueDate"), D(dues[i])) << i;
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(s.integer(i, "SchID"), i + 1);
        EXPECT_EQ(s.text(i, "CustID"), QStringLiteral("C0001"));
        // The last instalment takes up the rounding. 11 x 93.33 is 1026.63, and 1120 less that
        // leaves 93.37.
        EXPECT_MONEY(s.money(i, "PayableAmt"), i < 11 ? "93.33" : "93.37");
        // The same holds for capital: 11 x 83.33 is 916.63, which leaves 83.37 of the 1000 lent.
        EXPECT_MONEY(s.money(i, "CapitalAmt"), i < 11 ? "83.33" : "83.37");
        EXPECT_MONEY(s.money(i, "InterestAmt"), "10");
        // Each row carries the loan's whole balance of 1120, capital 1000 plus interest 120; it
        // does not run down from row to row.
        EXPECT_MONEY(s.money(i, "LoanBal"), "1120");
        EXPECT_EQ(s.date(i, "IntDate"), s.date(i, "DueDate"));
        // The paid side and the late charges start at zero, not null, on a new schedule.
        for (const char* zero : {"IntChargeAmt", "IntAmt", "Payment", "CapitalPayment", "InterestPayment", "DragInt",
                                 "DragIntPaid", "LateInt", "PayExtra"})
            EXPECT_MONEY(s.money(i, QLatin1String(zero)), "0") << zero;
    }
    // FIntAmt spreads the interest of 120 by the sum of the digits even though InterestAmt is a
    // flat 10. The digits 1 to 12 add up to 78, so the first row gets 120 x 12 / 78 = 18.46 and
    // the last 120 x 1 / 78 = 1.54.
    EXPECT_MONEY(s.money(0, "FIntAmt"), "18.46");
    EXPECT_MONEY(s.money(11, "FIntAmt"), "1.54");

    // The copy must hold the generated amounts, because a Special Schedule is later restored from
    // it.
    const Recordset c = sch(t.LoanID, "SchMast2");
    ASSERT_EQ(c.rowCount(), 12);
    for (int i = 0; i < 12; ++i)
        for (const char* col : {"PayableAmt", "CapitalAmt", "InterestAmt", "LoanBal", "FIntAmt"})
            EXPECT_EQ(str(c.money(i, QLatin1String(col))), str(s.money(i, QLatin1String(col)))) << col;
    EXPECT_EQ(c.date(1, "DueDate"), D("29-02-2024"));

    const Recordset p = plan(t.LoanID);
    ASSERT_EQ(p.rowCount(), 12);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(p.integer(i, "SeqNo"), i + 1);
        EXPECT_EQ(p.date(i, "DueDate"), s.date(i, "DueDate"));
        // Until a payment is posted, PayDate simply repeats the due date.
        EXPECT_EQ(p.date(i, "PayDate"), s.date(i, "DueDate"));
        EXPECT_EQ(str(p.money(i, "PayAmt")), str(s.money(i, "PayableAmt")));
        // An empty PayID marks a planned payment as not yet posted. Regeneration goes by that mark
        // when it decides which plan rows to keep.
        EXPECT_EQ(p.text(i, "PayID"), QString());
        EXPECT_TRUE(p.isNull(i, "DateCreated"));
        EXPECT_EQ(p.text(i, "UserID"), QString());
    }
    // Twelve months of flat interest at 10 each.
    EXPECT_MONEY(loanMoney(t.LoanID, "TotLoanInt"), "120");
    // addLoan left this column unset, so the first due date was put there by the writer.
    EXPECT_EQ(loanDate(t.LoanID, "OrgDueDate"), D("31-01-2024"));
    EXPECT_MONEY(loanMoney(t.LoanID, "LastPayment"), "93.37"); // a Personal Loan's stays
}

// For a Flexi loan the writer works out the last payment itself, returns it in the result and
// stores it in LoanMast, so the returned figure and the column must agree.
TEST_F(ScheduleDb, FlexiLastPaymentWritten)
{
    const ScheduleTerms t = flexi();
    addLoan(t);
    const ScheduleWriteResult r = BuildLoanSchedule(t);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_TRUE(r.flexiLastPayment.has_value());
    // The first eleven instalments are 888.49, together 9773.39. Capital 10000 plus interest
    // 662.27 is 10662.27, which leaves 888.88 for the last.
    EXPECT_MONEY(*r.flexiLastPayment, "888.88");
    EXPECT_MONEY(loanMoney(t.LoanID, "LastPayment"), "888.88");
    EXPECT_MONEY(loanMoney(t.LoanID, "TotLoanInt"), "662.27");
    const Recordset s = sch(t.LoanID);
    ASSERT_EQ(s.rowCount(), 12);
    EXPECT_MONEY(s.money(0, "InterestAmt"), "101.92");
    // FIntAmt does not follow InterestAmt here: 184.62 is 1200 x 12 / 78, a share of 1200 by the
    // sum of the digits, while the interest charged over the loan is 662.27.
    EXPECT_MONEY(s.money(0, "FIntAmt"), "184.62");
    EXPECT_MONEY(s.money(11, "PayableAmt"), "888.88");
}

// Generating again replaces the loan's rows, their copy and the unposted part of the plan, and
// leaves posted payments and other loans as they are.
TEST_F(ScheduleDb, RegenerationReplacesRowsCopyAndPlan)
{
    ScheduleTerms t = personal();
    addLoan(t);
    ASSERT_TRUE(BuildLoanSchedule(t).ok);
    // Two planned payments are posted; they keep their rows and marks.
    Exec(QStringLiteral("UPDATE PaymentList SET PayID='X-1', PayAmt=50 WHERE LoanID=? AND SeqNo<=2"), {t.LoanID});
    // The second loan has to exist before the regeneration, so that a delete or update without the
    // loan code would show up in its counts.
    const ScheduleTerms other = personal(QStringLiteral("C0001-002"));
    addLoan(other);
    ASSERT_TRUE(BuildLoanSchedule(other).ok);

    // Consistent terms for half the length: 5 x 176.67 is 883.35, and with 176.65 that makes 1060,
    // the capital of 1000 plus six months' interest at 10.
    t.LoanTerm = 6;
    t.InstallmentAmt = M("176.67");
    t.LastPayment = M("176.65");
    t.LoanBal = M("1060");
    const ScheduleWriteResult r = BuildLoanSchedule(t);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(count("SchMast", t.LoanID), 6);
    EXPECT_EQ(count("SchMast2", t.LoanID), 6);
    // The two posted rows, SeqNo 1 and 2, stay and the new plan supplies 3 to 6. A count of 8
    // would mean that the posted numbers had been planned a second time.
    EXPECT_EQ(count("PaymentList", t.LoanID), 6);
    // Not limited to one loan: it also shows that no posted mark reached the other loan's plan.
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM PaymentList WHERE PayID<>''")).toInt(), 2);
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM PaymentList WHERE PayID='X-1' AND PayAmt=50 AND SeqNo<=2")).toInt(), 2);
    EXPECT_MONEY(loanMoney(t.LoanID, "TotLoanInt"), "60");
    // The other loan is untouched.
    EXPECT_EQ(count("SchMast", other.LoanID), 12);
    EXPECT_EQ(count("PaymentList", other.LoanID), 12);
}

// Two kinds of failure with the same outcome for the tables: terms refused by the checks, and a
// database error in the middle of the write. The first schedule must survive both.
TEST_F(ScheduleDb, FailureLeavesThePreviousSchedule)
{
    ScheduleTerms t = personal();
    addLoan(t);
    ASSERT_TRUE(BuildLoanSchedule(t).ok);

    // Refused terms: nothing is touched.
    ScheduleTerms bad = t;
    bad.LoanTerm = 0;
    ScheduleWriteResult r = BuildLoanSchedule(bad);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, QStringLiteral("Loan Term cannot in 0"));
    bad = t;
    bad.LoanTypeID = QStringLiteral("FORTNIGHT");
    EXPECT_FALSE(BuildLoanSchedule(bad).ok);
    EXPECT_EQ(count("SchMast", t.LoanID), 12);

    // A statement failing after the rows were written: all of it is rolled back.
    Exec(QStringLiteral("DROP TABLE PaymentList"));
    ScheduleTerms shorter = t;
    shorter.LoanTerm = 6;
    shorter.InstallmentAmt = M("176.67");
    shorter.LastPayment = M("176.65");
    r = BuildLoanSchedule(shorter);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_EQ(count("SchMast", t.LoanID), 12);
    EXPECT_EQ(count("SchMast2", t.LoanID), 12);
    // The shorter schedule would have changed the total, so 120 shows that the update of LoanMast
    // was undone together with the rows.
    EXPECT_MONEY(loanMoney(t.LoanID, "TotLoanInt"), "120");
    // A failed write must close the transaction it opened; otherwise the next statements on this
    // connection would run inside it.
    EXPECT_FALSE(InTransaction());
}

// A schedule whose due dates would leave the range writes nothing, and no row is ever
// stored without a due date (on SQLite a null, on a server the day's date).
TEST_F(ScheduleDb, DueDatesOutsideTheRangeAreNotWritten)
{
    ScheduleTerms t = personal();
    addLoan(t);
    ASSERT_TRUE(BuildLoanSchedule(t).ok);
    ScheduleTerms late = t;
    // Instalment 7 falls on 15-12-2100, still inside the range, and instalment 8 on 15-01-2101,
    // the first one outside it. The message names that one.
    late.NextDueDate = D("15-06-2100");
    ScheduleWriteResult r = BuildLoanSchedule(late);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "Due date of instalment 8 is outside 01-01-1901 to 31-12-2100, Please check");
    EXPECT_EQ(count("SchMast", t.LoanID), 12);
    EXPECT_EQ(loanDate(t.LoanID, "OrgDueDate"), D("31-01-2024"));

    // Rows already generated are checked again by the writer.
    GeneratedSchedule g;
    ASSERT_TRUE(GenerateSchedule(t, g));
    // Only the last row is spoilt, so a writer that checked each row just before storing it would
    // have eleven rows written by then. The whole schedule has to be refused.
    g.rows[11].DueDate = QDate();
    r = WriteLoanSchedule(t, g);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "Due date of instalment 12 is outside 01-01-1901 to 31-12-2100, Please check");
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM SchMast WHERE LoanID=? AND DueDate IS NULL"), {t.LoanID}).toInt(), 0);
    // The last row of the first schedule is still there with its own date, twelve months of month
    // ends from 31-01-2024.
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT MAX(SchID) FROM SchMast WHERE LoanID=? AND DueDate = ?"), {t.LoanID, D("31-12-2024")}).toInt(), 12);
}

// Within a caller's transaction the two kinds of failure differ. A refusal leaves the caller free
// to commit, whereas a write that broke off blocks the commit, because part of the work may
// already have been done.
TEST_F(ScheduleDb, FailureInsideACallersTransaction)
{
    ScheduleTerms t = personal();
    addLoan(t);
    ASSERT_TRUE(BuildLoanSchedule(t).ok);

    // A refusal writes nothing: the caller's own work still commits.
    {
        Transaction outer;
        Exec(QStringLiteral("UPDATE LoanMast SET LoanTerm=0 WHERE LoanID=?"), {t.LoanID});
        // The writer reads the term from the struct it is given, so the zero must be set here as
        // well as in the table.
        ScheduleTerms bad = t;
        bad.LoanTerm = 0;
        EXPECT_FALSE(BuildLoanSchedule(bad).ok);
        EXPECT_NO_THROW(outer.commit());
    }
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT LoanTerm FROM LoanMast WHERE LoanID=?"), {t.LoanID}).toInt(), 0);
    EXPECT_EQ(count("SchMast", t.LoanID), 12);

    // A write that fails half way makes the caller's commit fail: the caller's delete of
    // the rows is undone with it.
    Exec(QStringLiteral("DROP TABLE PaymentList"));
    {
        Transaction outer;
        // The caller's own delete comes first, so a commit that went through after the failed
        // rebuild would leave the loan with no live rows.
        ASSERT_TRUE(DeleteLoanSchedule(t.LoanID, true));
        ScheduleTerms shorter = t;
        shorter.LoanTerm = 6;
        shorter.InstallmentAmt = M("176.67");
        shorter.LastPayment = M("176.65");
        EXPECT_FALSE(BuildLoanSchedule(shorter).ok);
        // The writer reported its error as a return value, which a caller could overlook. The
        // exception at commit keeps half a schedule from being stored even then.
        EXPECT_THROW(outer.commit(), DbError);
    }
    EXPECT_FALSE(InTransaction());
    EXPECT_EQ(count("SchMast", t.LoanID), 12);
    EXPECT_EQ(count("SchMast2", t.LoanID), 12);
    EXPECT_MONEY(loanMoney(t.LoanID, "TotLoanInt"), "120");
}

// No addLoan here: a schedule is not written for a loan that has no LoanMast row, and none of the
// three tables keeps rows under its code.
TEST_F(ScheduleDb, LoanWithoutItsRowIsRefused)
{
    const ScheduleTerms t = personal(QStringLiteral("NOPE-001"));
    const ScheduleWriteResult r = BuildLoanSchedule(t);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, QStringLiteral("Loan ID NOPE-001 not found"));
    EXPECT_EQ(count("SchMast", t.LoanID), 0);
    EXPECT_EQ(count("SchMast2", t.LoanID), 0);
    EXPECT_EQ(count("PaymentList", t.LoanID), 0);
}

// The writer takes part in the transaction that is already open and does not commit by itself, so
// the caller's rollback undoes both the delete and the new rows.
TEST_F(ScheduleDb, CallersTransactionIsJoined)
{
    ScheduleTerms t = personal();
    addLoan(t);
    ASSERT_TRUE(BuildLoanSchedule(t).ok);
    {
        Transaction outer;
        ASSERT_TRUE(DeleteLoanSchedule(t.LoanID, true));
        ScheduleTerms shorter = t;
        // Only the term changes; the amounts stay those of 12 instalments. The writer accepts
        // this, and the test looks at row counts alone.
        shorter.LoanTerm = 3;
        ASSERT_TRUE(BuildLoanSchedule(shorter).ok);
        EXPECT_EQ(count("SchMast", t.LoanID), 3);
        outer.rollback();
    }
    EXPECT_EQ(count("SchMast", t.LoanID), 12);
    EXPECT_EQ(count("PaymentList", t.LoanID), 12);
}

// What the caller's transaction left waiting to be sent (ExecLater: on a server it goes
// with the next statement) is written before the schedule: the loan's row and a posted
// planned payment that the new plan keeps.
TEST_F(ScheduleDb, CallersWaitingStatementsGoFirst)
{
    const ScheduleTerms t = personal();
    {
        Transaction tx;
        ExecLater(QStringLiteral("INSERT INTO LoanMast (LoanID, CustID, TotLoanInt) VALUES (?, ?, 0)"), {t.LoanID, t.CustID});
        ExecLater(QStringLiteral("INSERT INTO PaymentList (LoanID, SeqNo, DueDate, PayDate, PayAmt, PayID, UserID) "
                                 "VALUES (?, 1, ?, ?, 50, 'X-1', 'U')"),
                  {t.LoanID, t.NextDueDate, t.NextDueDate});
        // Both waiting inserts matter to this call. Without the loan's row it would be refused as
        // not found, and without the posted payment it would plan SeqNo 1 itself.
        const ScheduleWriteResult w = BuildLoanSchedule(t);
        ASSERT_TRUE(w.ok) << w.error.toStdString();
        tx.commit();
    }
    EXPECT_EQ(count("SchMast", t.LoanID), 12);
    // One posted row kept plus SeqNo 2 to 12 from the new plan.
    EXPECT_EQ(count("PaymentList", t.LoanID), 12);
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT PayID FROM PaymentList WHERE LoanID=? AND SeqNo=1"), {t.LoanID}), QStringLiteral("X-1"));
    // The waiting insert stored 0, so any other total shows that the writer's update found the
    // row.
    EXPECT_FALSE(loanMoney(t.LoanID, "TotLoanInt").isZero());
}

// With SpecialSch set, nothing is generated: the live rows are rebuilt from SchMast2. LoanMast and
// PaymentList are left alone, which the changes made below would reveal if they were overwritten.
TEST_F(ScheduleDb, SpecialScheduleRestoredFromTheCopy)
{
    ScheduleTerms t = flexi();
    addLoan(t);
    ASSERT_TRUE(BuildLoanSchedule(t).ok);
    // A hand edit and a payment on the live rows; totals moved by someone else.
    Exec(QStringLiteral("UPDATE SchMast SET PayableAmt=1000, Payment=50, LateInt=3 WHERE LoanID=? AND SchID=1"), {t.LoanID});
    Exec(QStringLiteral("UPDATE LoanMast SET TotLoanInt=1, OrgDueDate=NULL WHERE LoanID=?"), {t.LoanID});
    Exec(QStringLiteral("UPDATE PaymentList SET PayID='P-1' WHERE LoanID=? AND SeqNo=1"), {t.LoanID});

    t.SpecialSch = true;
    t.LoanTerm = 0; // the terms are not read for a Special Schedule
    const ScheduleWriteResult r = BuildLoanSchedule(t);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_TRUE(r.restored);
    EXPECT_EQ(r.rows, 12);
    const Recordset s = sch(t.LoanID);
    ASSERT_EQ(s.rowCount(), 12);
    EXPECT_MONEY(s.money(0, "PayableAmt"), "888.49");
    // The rows are made afresh from the copy, so a payment recorded on the old live row is gone.
    // SaveRestoreScheduleCopy, by contrast, keeps the paid side.
    EXPECT_MONEY(s.money(0, "Payment"), "0");
    EXPECT_MONEY(s.money(0, "LateInt"), "0");
    EXPECT_MONEY(s.money(0, "FIntAmt"), "184.62");
    EXPECT_EQ(s.date(0, "IntDate"), s.date(0, "DueDate"));
    // Nothing else changes.
    EXPECT_MONEY(loanMoney(t.LoanID, "TotLoanInt"), "1");
    EXPECT_FALSE(loanDate(t.LoanID, "OrgDueDate").has_value());
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT PayID FROM PaymentList WHERE LoanID=? AND SeqNo=1"), {t.LoanID}),
              QStringLiteral("P-1"));
}

// With no copy to restore from, the call still succeeds and reports 0 rows. It does not fall back
// to generating a schedule, although the terms here would allow it.
TEST_F(ScheduleDb, SpecialScheduleWithoutCopyGetsNoRows)
{
    ScheduleTerms t = flexi();
    addLoan(t);
    Exec(QStringLiteral("UPDATE LoanMast SET TotLoanInt=5 WHERE LoanID=?"), {t.LoanID});
    t.SpecialSch = true;
    const ScheduleWriteResult r = BuildLoanSchedule(t);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.rows, 0);
    EXPECT_EQ(count("SchMast", t.LoanID), 0);
    EXPECT_EQ(count("PaymentList", t.LoanID), 0);
    EXPECT_MONEY(loanMoney(t.LoanID, "TotLoanInt"), "5");
    EXPECT_FALSE(loanDate(t.LoanID, "OrgDueDate").has_value());
}

// Called with these flags, SaveRestoreScheduleCopy puts five amounts of the copy back on the
// existing live rows, matched by SchID. It neither adds nor removes rows.
TEST_F(ScheduleDb, CopyRestoresAmountsOfRowsThatHaveOne)
{
    const ScheduleTerms t = personal();
    addLoan(t);
    ASSERT_TRUE(BuildLoanSchedule(t).ok);
    Exec(QStringLiteral("UPDATE SchMast SET PayableAmt=1, CapitalAmt=2, InterestAmt=3, LoanBal=4, FIntAmt=5, Payment=6 "
                        "WHERE LoanID=?"), {t.LoanID});
    // Takes the copy of one row away, so that instalment 12 has nothing to be restored from and
    // must keep the altered figures.
    Exec(QStringLiteral("DELETE FROM SchMast2 WHERE LoanID=? AND SchID=12"), {t.LoanID});
    SaveRestoreScheduleCopy(t.LoanID, true, false);
    const Recordset s = sch(t.LoanID);
    EXPECT_MONEY(s.money(0, "PayableAmt"), "93.33");
    EXPECT_MONEY(s.money(0, "CapitalAmt"), "83.33");
    EXPECT_MONEY(s.money(0, "InterestAmt"), "10");
    EXPECT_MONEY(s.money(0, "LoanBal"), "1120");
    EXPECT_MONEY(s.money(0, "FIntAmt"), "18.46");
    EXPECT_MONEY(s.money(0, "Payment"), "6"); // the paid side is not the copy's
    EXPECT_MONEY(s.money(11, "PayableAmt"), "1"); // no copy: kept
    EXPECT_MONEY(s.money(11, "FIntAmt"), "5");
}

TEST_F(ScheduleDb, DeleteLoanScheduleOnlyAfterASave)
{
    const ScheduleTerms t = personal();
    addLoan(t);
    ASSERT_TRUE(BuildLoanSchedule(t).ok);
    // With false the call does nothing and still returns true, so a true result does not prove
    // that rows were deleted.
    EXPECT_TRUE(DeleteLoanSchedule(t.LoanID, false));
    EXPECT_EQ(count("SchMast", t.LoanID), 12);
    EXPECT_TRUE(DeleteLoanSchedule(t.LoanID, true));
    EXPECT_EQ(count("SchMast", t.LoanID), 0);
    EXPECT_EQ(count("SchMast2", t.LoanID), 12); // the copy stays
}

// Each grid row is text straight from the cells: SchID, payable amount and capital amount.
// Thousands separators are accepted, and the amounts are written to SchMast but not to the copy.
TEST_F(ScheduleDb, SpecialScheduleGridWrittenOverTheRows)
{
    const ScheduleTerms t = personal();
    addLoan(t);
    ASSERT_TRUE(BuildLoanSchedule(t).ok);
    QString err;
    ASSERT_TRUE(SaveSpecialSchedule(t.LoanID, {{QStringLiteral("1"), QStringLiteral("1,250.00"), QStringLiteral("1,240.00")},
                                               {QStringLiteral("2"), QStringLiteral("50"), QStringLiteral("40")}},
                                    &err)) << err.toStdString();
    Recordset s = sch(t.LoanID);
    EXPECT_MONEY(s.money(0, "PayableAmt"), "1250");
    EXPECT_MONEY(s.money(0, "CapitalAmt"), "1240");
    EXPECT_MONEY(s.money(0, "InterestAmt"), "10");
    EXPECT_MONEY(s.money(1, "PayableAmt"), "50");
    EXPECT_MONEY(s.money(2, "PayableAmt"), "93.33");
    EXPECT_MONEY(sch(t.LoanID, "SchMast2").money(0, "PayableAmt"), "93.33"); // the copy keeps the generated amounts

    // A cell that is not a number writes nothing at all.
    EXPECT_FALSE(SaveSpecialSchedule(t.LoanID, {{QStringLiteral("3"), QStringLiteral("70"), QStringLiteral("60")},
                                                {QStringLiteral("4"), QStringLiteral("1,0O0"), QStringLiteral("60")}},
                                     &err));
    // The number in the message is the position in the grid, 2, not the SchID 4 in that row's
    // first cell.
    EXPECT_EQ(err, QStringLiteral("Invalid Amount, Please check (schedule row 2)"));
    // The SchID cell has to be a number too; text that merely begins with one is refused.
    EXPECT_FALSE(SaveSpecialSchedule(t.LoanID, {{QStringLiteral("3 or 1=1"), QStringLiteral("70"), QStringLiteral("60")}},
                                     &err));
    s = sch(t.LoanID);
    EXPECT_MONEY(s.money(2, "PayableAmt"), "93.33");
    EXPECT_MONEY(s.money(3, "PayableAmt"), "93.33");
}

// The terms go round through the database: addLoan stores them, LoadScheduleTerms reads them back,
// and the schedule is built from what was loaded. A quote in the codes has to come through
// unchanged.
TEST_F(ScheduleDb, QuotesInCodesAndStoredTermsRoundTrip)
{
    ScheduleTerms t = personal(QStringLiteral("O'NEIL-001"));
    t.CustID = QStringLiteral("O'NEIL");
    t.spread = InterestSpread::Reducing;
    addLoan(t);
    ScheduleTerms loaded;
    QString err;
    ASSERT_TRUE(LoadScheduleTerms(t.LoanID, loaded, &err)) << err.toStdString();
    EXPECT_EQ(loaded.CustID, t.CustID);
    EXPECT_EQ(loaded.scheme, LoanScheme::Personal);
    EXPECT_EQ(loaded.spread, InterestSpread::Reducing);
    EXPECT_FALSE(loaded.secured);
    EXPECT_EQ(loaded.LoanTerm, 12);
    EXPECT_EQ(loaded.NextDueDate, D("31-01-2024"));
    EXPECT_MONEY(loaded.LastPayment, "93.37");
    const ScheduleWriteResult r = BuildLoanSchedule(loaded);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const Recordset s = sch(t.LoanID);
    ASSERT_EQ(s.rowCount(), 12);
    EXPECT_EQ(s.text(0, "CustID"), QStringLiteral("O'NEIL"));
    // With a reducing spread InterestAmt itself follows the sum of the digits: 120 x 12 / 78 =
    // 18.46 in the first row.
    EXPECT_MONEY(s.money(0, "InterestAmt"), "18.46");
    // The last row's interest is 120 x 1 / 78 = 1.54, and 93.37 less 1.54 leaves 91.83 of capital.
    EXPECT_MONEY(s.money(11, "CapitalAmt"), "91.83");
    EXPECT_FALSE(LoadScheduleTerms(QStringLiteral("NONE-001"), loaded, &err));
    EXPECT_EQ(err, QStringLiteral("Loan ID NONE-001 not found"));
}

TEST_F(ScheduleDb, SpecialScheduleOfAMissingLoanIsRefused)
{
    // A kept copy whose loan is gone.
    ScheduleTerms t = flexi();
    addLoan(t);
    ASSERT_TRUE(BuildLoanSchedule(t).ok);
    // Order matters for the setup: the copy in SchMast2 outlives both this delete and the next
    // one, so there are rows to restore and only the loan itself is gone.
    Exec(QStringLiteral("DELETE FROM LoanMast WHERE LoanID=?"), {t.LoanID});
    ASSERT_TRUE(DeleteLoanSchedule(t.LoanID, true));
    t.SpecialSch = true;
    const ScheduleWriteResult r = BuildLoanSchedule(t);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.restored);
    EXPECT_EQ(r.error, QStringLiteral("Loan ID C0002-001 not found"));
    EXPECT_EQ(count("SchMast", t.LoanID), 0);
    EXPECT_FALSE(InTransaction());
}

// A grid row must match an existing SchMast row. An update that finds none is an error, and the
// rows saved before it in the same call are undone.
TEST_F(ScheduleDb, SpecialScheduleGridRowTheLoanLacksIsRefused)
{
    const ScheduleTerms t = personal();
    addLoan(t);
    ASSERT_TRUE(BuildLoanSchedule(t).ok);
    QString err;
    // Row 1 exists, row 13 does not: neither is written.
    EXPECT_FALSE(SaveSpecialSchedule(t.LoanID, {{QStringLiteral("1"), QStringLiteral("500"), QStringLiteral("490")},
                                                {QStringLiteral("13"), QStringLiteral("50"), QStringLiteral("40")}},
                                     &err));
    EXPECT_EQ(err, QStringLiteral("Loan ID C0001-001 Sch 13 not found"));
    EXPECT_MONEY(sch(t.LoanID).money(0, "PayableAmt"), "93.33");
    EXPECT_EQ(count("SchMast", t.LoanID), 12);
    // A loan without rows at all.
    EXPECT_FALSE(SaveSpecialSchedule(QStringLiteral("NOPE-001"),
                                     {{QStringLiteral("1"), QStringLiteral("500"), QStringLiteral("490")}}, &err));
    EXPECT_EQ(err, QStringLiteral("Loan ID NOPE-001 Sch 1 not found"));
    EXPECT_FALSE(InTransaction());
}

// Every value reaches SQL bound: a loan code that would end a quoted literal on a
// server that reads backslashes as escapes touches its own rows only.
TEST_F(ScheduleDb, LoanCodeWithQuoteAndBackslashTouchesOnlyItsRows)
{
    if (CurrentTestBackend() == TestBackend::PostgreSQL)
        Exec(QStringLiteral("SET standard_conforming_strings = off"));
    const ScheduleTerms other = personal();
    addLoan(other);
    ASSERT_TRUE(BuildLoanSchedule(other).ok);

    // If the quote were merely doubled, such a server would read the backslash and first quote as
    // one character and the second quote as the end of the literal, leaving OR 1=1 as a condition
    // that matches all loans.
    const QString evil = QStringLiteral("\\' OR 1=1 --");
    ScheduleTerms t = personal(evil);
    t.CustID = QStringLiteral("C\\'9");
    addLoan(t);
    ScheduleWriteResult r = BuildLoanSchedule(t);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(count("SchMast", evil), 12);
    EXPECT_EQ(count("SchMast2", evil), 12);
    EXPECT_EQ(count("PaymentList", evil), 12);
    EXPECT_EQ(sch(evil).text(0, "CustID"), t.CustID);
    EXPECT_MONEY(loanMoney(evil, "TotLoanInt"), "120");

    QString err;
    ASSERT_TRUE(SaveSpecialSchedule(evil, {{QStringLiteral("1"), QStringLiteral("500"), QStringLiteral("490")}}, &err))
        << err.toStdString();
    // Run through each call in turn with the same code: the grid sets 500, this puts 93.33 back
    // from the copy, the delete empties the live rows and the Special Schedule brings all 12 back.
    SaveRestoreScheduleCopy(evil, true, false);
    EXPECT_MONEY(sch(evil).money(0, "PayableAmt"), "93.33");
    ASSERT_TRUE(DeleteLoanSchedule(evil, true));
    EXPECT_EQ(count("SchMast", evil), 0);
    t.SpecialSch = true;
    r = BuildLoanSchedule(t);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.rows, 12);

    // The other loan is as it was.
    EXPECT_EQ(count("SchMast", other.LoanID), 12);
    EXPECT_EQ(count("SchMast2", other.LoanID), 12);
    EXPECT_EQ(count("PaymentList", other.LoanID), 12);
    EXPECT_MONEY(sch(other.LoanID).money(0, "PayableAmt"), "93.33");
    EXPECT_MONEY(loanMoney(other.LoanID, "TotLoanInt"), "120");
}

// The writer keeps its statements prepared between loans: they follow the connection when
// it is opened on another database, and a table made again after a failure is written.
TEST_F(ScheduleDb, KeptStatementsFollowTheConnection)
{
    const ScheduleTerms t = personal();
    addLoan(t);
    ASSERT_TRUE(BuildLoanSchedule(t).ok);
    const Recordset first = sch(t.LoanID);
    const QString firstSource = Db::dataSource();

    QString err;
    // A separate, empty database, so the tables have to be created before the loan can be stored
    // there.
    const QString second = db_->newDataSource(QStringLiteral("second"), &err);
    ASSERT_FALSE(second.isEmpty()) << err.toStdString();
    ASSERT_TRUE(Db::open(ConnName::Kestrel, second, &err)) << err.toStdString();
    CreateBaseTables(Store::Business, ConnName::Kestrel);
    // The writer stores the first due date in this column, so it has to exist on the second
    // database too.
    AddColumnIfMissing(QStringLiteral("LoanMast"), QStringLiteral("OrgDueDate"), ConnName::Kestrel);
    addLoan(t);
    ASSERT_TRUE(BuildLoanSchedule(t).ok);
    const Recordset again = sch(t.LoanID);
    ASSERT_EQ(again.rowCount(), first.rowCount());
    for (int i = 0; i < first.rowCount(); ++i)
        for (const char* col : {"SchID", "DueDate", "PayableAmt", "CapitalAmt", "InterestAmt", "LoanBal", "FIntAmt", "IntDate"})
            EXPECT_EQ(again.text(i, QLatin1String(col)), first.text(i, QLatin1String(col))) << col << " row " << i;
    EXPECT_EQ(count("PaymentList", t.LoanID), 12);

    ASSERT_TRUE(Db::open(ConnName::Kestrel, firstSource, &err)) << err.toStdString();
    const ScheduleTerms other = personal(QStringLiteral("C0002-001"));
    addLoan(other);
    ASSERT_TRUE(BuildLoanSchedule(other).ok);
    EXPECT_EQ(count("SchMast", other.LoanID), 12);
    // The first loan's rows on the first database are as they were before the switch.
    EXPECT_EQ(count("SchMast", t.LoanID), 12);

    Exec(QStringLiteral("DROP TABLE PaymentList"));
    // Makes the writer's plan statements fail once on this connection; the same call must work
    // again as soon as the table is back.
    EXPECT_FALSE(BuildLoanSchedule(other).ok);
    CreateTableIfMissing(QStringLiteral("PaymentList"), ConnName::Kestrel);
    ASSERT_TRUE(BuildLoanSchedule(other).ok);
    EXPECT_EQ(count("PaymentList", other.LoanID), 12);
}
