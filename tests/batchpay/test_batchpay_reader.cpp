/*
 * Tests the batch payment code beneath its screens: LoadDueRows picks the loans and planned
 * payments that fall due, CheckBatchRows vets the ticked rows, PostTickedRows or PostBatchPayment
 * writes the payments, and the planned list functions load, save and remove the PaymentList rows
 * behind them. The fixture books three loans before a test starts, and postRows turns what was
 * read into what is posted, so a read comes before a batch. Global settings such as Sys and
 * CurrentUserLevel steer the calls, so a test sets them just before the call they affect. Results
 * are checked both in the returned outcomes and in the database.
 */
#include "batchpay_fixture.h"
#include "batchpay/batchpost.h"
#include "batchpay/paymentreader.h"
#include "batchpay/plannedlist.h"
#include "core/dialect.h"
#include "payments/paymentsave.h"
#include <QProcess>

namespace {
class BatchReader : public BatchPayTest {
protected:
    void SetUp() override
    {
        BatchPayTest::SetUp();
        // A skip or fatal failure in the base SetUp returns here rather than ending the test, so
        // without this check the loans would be booked on a database that may not be ready.
        if (IsSkipped() || HasFatalFailure()) return;
        a_ = bookLoan("HQ0001");
        b_ = bookLoan("HQ0002");
        br_ = bookLoan("BR0001", "BR");
    }
    static QVector<BatchPayPostRow> postRows(const QVector<BatchPayDueRow>& due)
    {
        QVector<BatchPayPostRow> out;
        // The braces fill the struct by position, so the values must stay in the member order of
        // BatchPayPostRow. The amount goes over as display text, not as Money.
        for (const auto& d : due) out.push_back({d.loanId, d.payDate, d.amount.toDisplay(), d.ticked, d.status, d.seqNo, d.refNo});
        return out;
    }
    QString a_, b_, br_;
};
// Instalments fall on the first of the month from 01-04-2024, so this date takes in April, May and
// June and leaves July's for a later read.
const QDate kUntil(2024, 6, 20);
}

TEST_F(BatchReader, ReadListsEachLoanOnceAndReadAllOffersEachPlannedPaymentOnce)
{
    // Three rows of each loan are due by 20-06-2024; BR's loan sorts first.
    const auto read = LoadDueRows(QString(), kUntil, false);
    // With the last argument false a loan gives one row, for its first unposted planned payment,
    // however many of its rows are due.
    ASSERT_EQ(read.size(), 3);
    EXPECT_EQ(read[0].loanId, br_);
    // The number also counts due rows that are not listed: BR's three take 1 to 3, so HQ0001's
    // first row is number 4.
    EXPECT_EQ(read[0].no, 1);
    EXPECT_EQ(read[1].loanId, a_);
    EXPECT_EQ(read[1].no, 4);
    EXPECT_EQ(read[1].dueDate, "01-04-2024");
    EXPECT_EQ(read[1].payDate, "01-04-2024");
    EXPECT_EQ(read[1].amount, m("93.33"));
    EXPECT_EQ(read[1].seqNo, "1");
    // 12 times 93.33 is 1119.96 while the loan's total is 1120.00, so this text is for display and
    // does not give the exact total.
    EXPECT_EQ(read[1].repayment, "12 X 93.33");
    EXPECT_TRUE(read[1].ticked);
    EXPECT_EQ(read[1].status, "PINJAMAN SEMASA");

    // Read All: each due row takes the next unposted planned payment, never the same one twice.
    Exec("UPDATE PaymentList SET PayAmt = 50 WHERE LoanID = ? AND SeqNo = 2", {a_});
    // With numbers 3 to 12 gone, HQ0001 still has three due rows but two planned payments, so its
    // third due row finds nothing left to take.
    Exec("DELETE FROM PaymentList WHERE LoanID = ? AND SeqNo > 2", {a_});
    const auto all = LoadDueRows(QStringLiteral("HQ"), kUntil, true);
    ASSERT_EQ(all.size(), 6);
    EXPECT_EQ(all[0].seqNo, "1");
    EXPECT_EQ(all[1].seqNo, "2");
    EXPECT_EQ(all[1].amount, m("50"));
    // A due row without a planned payment is still listed, with no sequence number and a zero
    // amount. If it stays ticked like that, CheckBatchRows refuses it.
    EXPECT_EQ(all[2].seqNo, "");
    EXPECT_EQ(all[2].amount, Money());
    EXPECT_EQ(all[2].payDate, "01-06-2024"); // its own due date
    EXPECT_EQ(all[2].no, 3);
}

TEST_F(BatchReader, TheCompanyScopeAndTheLoanConditionsChooseTheLoans)
{
    struct Case {
        int level;
        const char* list;
        const char* picked;
        QStringList loans;
    };
    // The NPL group takes HQ0002's loan out of the reading, which is why it is missing from the
    // expected lists below, even at level 4 with no company picked.
    Exec("UPDATE LoanMast SET LoanGroupID = 'NPL' WHERE LoanID = ?", {b_});
    // Level 4 sees both companies without a list. Level 3 is held to the login company or, when
    // UserCompanyList is filled, to that list, whose entries carry their own quotes.
    const Case cases[] = {
        {4, "", "", {br_, a_}},
        {3, "", "", {a_}},                 // the login company
        {3, "'BR'", "", {br_}},
        {3, "'BR'", "HQ", {a_}},           // a picked company stands
    };
    for (const Case& c : cases) {
        CurrentUserLevel = c.level;
        UserCompanyList = QString::fromLatin1(c.list);
        QStringList got;
        for (const auto& r : LoadDueRows(QString::fromLatin1(c.picked), kUntil, false)) got << r.loanId;
        // The lists are compared in order, so this also checks that BR's loan comes before HQ's.
        EXPECT_EQ(got, c.loans) << c.level << c.list << c.picked;
    }
    // A loan paid off, and an empty Pay Until, list nothing.
    Exec("UPDATE LoanMast SET LoanBal = 0 WHERE LoanID = ?", {a_});
    // HQ has to be picked here, because the last case leaves the user at level 3 with the 'BR'
    // list. The next call falls back on that list, where BR0001's loan is still open, so its empty
    // result comes from the null date.
    EXPECT_TRUE(LoadDueRows(QStringLiteral("HQ"), kUntil, false).isEmpty());
    EXPECT_TRUE(LoadDueRows(QString(), QDate(), false).isEmpty());
}

TEST_F(BatchReader, PayDatesMovePastSundaysAndHolidays)
{
    // 07-04-2024 is a Sunday and the Monday after it a holiday.
    Exec("INSERT INTO HolidayMast (HolidayDate, HolidayName) VALUES (?, 'Raya')", {QDate(2024, 4, 8)});
    Exec("UPDATE PaymentList SET PayDate = ? WHERE LoanID = ? AND SeqNo = 1", {QDate(2024, 4, 7), a_});
    // With this on, the 7th moves to the 8th and, as that is a holiday, on to the 9th: one step is
    // not enough, the move goes on until it reaches a working day.
    Sys.AutoChangePayDate = true;
    EXPECT_EQ(LoadDueRows(QStringLiteral("HQ"), kUntil, false).first().payDate, "09-04-2024");
    // An empty date stays empty instead of turning into some default day.
    EXPECT_EQ(MovePayDatePastHolidays(QString()), QString());
    Sys.CheckHoliday = false; // nothing is a holiday then
    EXPECT_EQ(LoadDueRows(QStringLiteral("HQ"), kUntil, false).first().payDate, "07-04-2024");
    // The old method matches only planned payments due in the month of Pay Until.
    Sys.PaymentReaderOldMethod = true;
    // The current method would give number 1, the first unposted payment. The old one looks for
    // June, the month of 20-06-2024, and so passes over April and May although both are unposted.
    const BatchPayPlanned p = FindPlannedPayment(a_, kUntil);
    EXPECT_EQ(p.seqNo, "3");
    EXPECT_EQ(p.payDate, "01-06-2024");
}

TEST_F(BatchReader, OnlyTickedRowsAreChecked)
{
    struct Case {
        BatchPayPostRow row;
        bool autoChange;
        const char* message;
    };
    const QString sunday = "07-04-2024";
    // The first two cases differ in the tick alone, and so do the next two. The fifth repeats the
    // fourth with automatic date change on, where a ticked Sunday is accepted.
    const Case cases[] = {
        {{a_, "01-04-2024", "0.00", true, "", "", ""}, false, "Payment amount required on loan ID "},
        {{a_, "01-04-2024", "0.00", false, "", "", ""}, false, ""},
        {{a_, sunday, "10.00", false, "", "", ""}, false, ""},
        {{a_, sunday, "10.00", true, "", "", ""}, false, "Payment date 07-04-2024 is Sunday or Public Holiday on loan ID "},
        {{a_, sunday, "10.00", true, "", "", ""}, true, ""},
        {{a_, "", "10.00", true, "", "", ""}, false, ""}, // refused at the posting instead
    };
    for (const Case& c : cases) {
        Sys.AutoChangePayDate = c.autoChange;
        const auto msg = CheckBatchRows({c.row});
        // value_or turns "no message" into an empty string, so an empty expected text stands for a
        // row that passes. The other messages end with the loan ID, which is added here because it
        // is not known until SetUp has run.
        EXPECT_EQ(msg.value_or(QString()), *c.message ? QString::fromLatin1(c.message) + a_ : QString())
            << c.row.payDate.toStdString() << c.row.amount.toStdString();
    }
}

TEST_F(BatchReader, ABatchPostsWhatTheWriterPostsOneByOne)
{
    // HQ0001's due rows go through the batch; HQ0002's same payments straight through the writer.
    auto rows = postRows(LoadDueRows(QStringLiteral("HQ"), kUntil, true));
    QVector<BatchPayPostRow> batch, direct;
    // The split keeps the reading order, so both lists hold planned payments 1 to 3 of their loan
    // in turn. That order matters, as a payment starts from the balance the one before it left.
    for (const auto& r : rows) (r.loanId == a_ ? batch : direct).push_back(r);
    ASSERT_EQ(batch.size(), 3);
    QVector<BatchPayOutcome> outcomes;
    const BatchPaySummary s = PostTickedRows(batch, "Payment Receipt", outcomes);
    EXPECT_EQ(s.posted, 3);
    EXPECT_EQ(s.failed, 0);
    EXPECT_EQ(BatchProcessCompletedMessage(s), "Process completed\n3 posted, 0 failed");
    for (const auto& r : direct) {
        PaymentSaveInput in;
        in.mode = "New Payment";
        // SchID is looked up again for each payment: the lowest schedule row with something left
        // to pay. After the first 93.33 it moves from 1 to 2; a value fetched once before the loop
        // would put the three payments on row 1.
        in.fields = {{"LoanID", r.loanId}, {"CustID", "HQ0002"}, {"SchID", value("SELECT MIN(SchID) FROM SchMast WHERE LoanID = ? "
                                                                                 "AND PayableAmt - Payment > 0", {b_})},
                     {"PayDate", r.payDate}, {"CollectInfoID", "CASH"}, {"PayAmt", r.amount}, {"InstalAmt", r.amount},
                     {"Bank", "CASH"}, {"ChqNo", ""}, {"SalesmanID", "NIL"}, {"PaymentStatus", "ACTIVE"},
                     {"LampiranStatus", r.status}};
        const PaymentSaveOutcome o = SavePaymentRecord(in);
        ASSERT_TRUE(o.ok) << o.error.toStdString();
        // The writer's input names no planned payment, so the mark needs this separate call.
        // PostTickedRows writes it itself.
        StampPlannedPayment(r.loanId, r.seqNo, o.payId);
    }
    // The same loan, schedule and customer state, payment IDs and receipt numbers in turn.
    EXPECT_EQ(loanState(a_), loanState(b_));
    // Payment IDs are compared from the eighth character on, which leaves out the start, where the
    // two customers' numbers differ. Receipt numbers are not among the columns and are checked on
    // the batch's own payments below.
    const char* cols = "SUBSTR(PayID, 8), PayDate, SchID, PayAmt, InstalAmt, IntAmt, CollectorAmt, DiscAmt, Bank, CollectInfoID, "
                       "OldLoanBal, NewLoanBal, IntPay, CapPay, PaymentStatus, UserID, LampiranStatus";
    const Recordset pa = OpenQuery(QStringLiteral("SELECT %1 FROM PaymentMast WHERE LoanID = ? ORDER BY PayID").arg(cols), {a_});
    const Recordset pb = OpenQuery(QStringLiteral("SELECT %1 FROM PaymentMast WHERE LoanID = ? ORDER BY PayID").arg(cols), {b_});
    ASSERT_EQ(pa.rowCount(), 3);
    ASSERT_EQ(pb.rowCount(), 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < pa.columnCount(); ++c) EXPECT_EQ(pa.text(r, c), pb.text(r, c)) << r << " " << pa.columns().at(c).toStdString();
    EXPECT_EQ(value("SELECT ReceiptNo FROM PaymentMast WHERE PayID = ?", {outcomes[0].payId}), "R0001");
    EXPECT_EQ(value("SELECT ReceiptNo FROM PaymentMast WHERE PayID = ?", {outcomes[2].payId}), "R0003");
    EXPECT_EQ(outcomes[1].payId, a_ + "-002");
    EXPECT_EQ(outcomes[1].message, "Payment Done");
    // Each planned payment carries its own payment.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(value("SELECT PayID FROM PaymentList WHERE LoanID = ? AND SeqNo = ?", {a_, i + 1}), outcomes[i].payId);
    EXPECT_EQ(value("SELECT UserID FROM PaymentList WHERE LoanID = ? AND SeqNo = 1", {a_}), "ADM1");
    // Three payments of 93.33 make 279.99, which leaves 840.01 of the 1120.00.
    EXPECT_EQ(money("SELECT LoanBal FROM LoanMast WHERE LoanID = ?", {a_}), m("1120") - m("93.33") * 3);
    // A second read offers the loan's next planned payment.
    const auto again = LoadDueRows(QStringLiteral("HQ"), QDate(2024, 7, 20), false);
    // Numbers 1 to 3 are marked by now and number 4 is due by 20-07-2024, so moving the date on by
    // a month offers that one.
    EXPECT_EQ(again.first().seqNo, "4");
}

TEST_F(BatchReader, ARowIsMadeOfWhatAnotherWorkstationsPaymentLeft)
{
    // Another workstation holds the loan and pays its first row while the row waits for it:
    // the row's payment goes to the second row, from the balance that payment left.
    QProcess holder;
    // PostBatchPayment blocks this thread while it waits for the loan, so whoever holds the loan
    // has to be a process of its own.
    holder.start(QStringLiteral(LOANHOLDER_WORKER), {DataSourceName, a_, QStringLiteral("1500")});
    // The posting starts after the helper has reported "held". Without this wait the test could
    // get to the loan first, and its payment would land on row 1.
    ASSERT_TRUE(holder.waitForReadyRead(30000)) << holder.readAllStandardError().toStdString();
    ASSERT_EQ(holder.readAllStandardOutput().trimmed(), "held");
    const BatchPayOutcome o = PostBatchPayment({a_, "02-04-2024", "93.33", true, "", "", ""}, "Payment Receipt");
    ASSERT_TRUE(holder.waitForFinished(30000));
    EXPECT_EQ(holder.exitCode(), 0) << holder.readAllStandardError().toStdString();
    ASSERT_TRUE(o.posted) << o.message.toStdString();
    // Row 2, with its own due date and a full 93.33 payable, shows that the schedule row is chosen
    // after the wait. Values read before it would give row 1.
    const Recordset rs = OpenQuery("SELECT SchID, LastDueDate, PayableAmt FROM PaymentMast WHERE PayID = ?", {o.payId});
    ASSERT_EQ(rs.rowCount(), 1);
    EXPECT_EQ(rs.integer(0, "SchID"), 2);
    EXPECT_EQ(rs.date(0, "LastDueDate"), OpenQuery("SELECT DueDate FROM SchMast WHERE LoanID = ? AND SchID = 2", {a_}).date(0, "DueDate"));
    EXPECT_EQ(rs.money(0, "PayableAmt"), m("93.33"));
}

// A pay date outside 01-01-1901 to 31-12-2100 is not posted, whatever the grid holds.
TEST_F(BatchReader, APayDateOutsideTheTypedRangeIsNotPosted)
{
    ScriptedResponder responder;
    // These are the days just past either end of the range. The call goes straight to
    // PostBatchPayment, without CheckBatchRows, so the refusal comes from the posting itself, with
    // the same text an empty date gets.
    for (const char* date : {"01-01-2101", "31-12-1900"}) {
        const BatchPayOutcome o = PostBatchPayment({a_, QString::fromLatin1(date), "93.33", true, "", "1", ""}, "Payment Receipt");
        EXPECT_FALSE(o.posted) << date;
        EXPECT_EQ(o.message, "Payment date required on loan ID " + a_) << date;
    }
    EXPECT_EQ(count("PaymentMast", "LoanID = ?", {a_}), 0);
    EXPECT_EQ(money("SELECT LoanBal FROM LoanMast WHERE LoanID = ?", {a_}), m("1120"));
}

TEST_F(BatchReader, AFailingRowLeavesTheOthersPostedAndItselfUnstamped)
{
    // One good row is followed by three that fail for different reasons: HQ0002's payment is made
    // to fail, HQ0003's loan is not fully paid out, and an added row has no date. The good row
    // goes first, so its payment has to survive the later failures.
    failPaymentsOf(b_);
    const QString c = bookLoan("HQ0003");
    Exec("UPDATE LoanMast SET PayOutAmt = 500 WHERE LoanID = ?", {c});
    auto rows = postRows(LoadDueRows(QStringLiteral("HQ"), kUntil, false));
    ASSERT_EQ(rows.size(), 3);
    rows.push_back({a_, "", "10.00", true, "", "2", ""});     // no pay date
    rows.push_back({a_, "02-04-2024", "-5.00", true, "", "", ""}); // passed over
    // Read before the run, so that a number used up by the failed payment would show as a
    // difference.
    const QString counterBefore = value("SELECT LoanNo FROM NumberMast WHERE CustID = ?", {b_});
    ScriptedResponder responder;
    QVector<BatchPayOutcome> out;
    int calls = 0;
    // Five rows go in but the total is 4: the ticked row of -5.00 is passed over and counts
    // neither as posted nor as failed. The callback runs once for an attempted row, failures
    // included, with done going 1, 2, 3, 4.
    const BatchPaySummary s = PostTickedRows(rows, "Payment Receipt", out, [&](int done, int total) {
        ++calls;
        EXPECT_EQ(total, 4);
        EXPECT_EQ(done, calls);
    });
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(s.posted, 1);
    EXPECT_EQ(s.failed, 3);
    // Outcomes line up with the input rows by index. The passed over row has one too, out[4], with
    // attempted left false.
    EXPECT_TRUE(out[0].posted);
    EXPECT_FALSE(out[1].posted);
    EXPECT_TRUE(out[1].payId.isEmpty());
    EXPECT_TRUE(out[1].message.contains("injected failure")) << out[1].message.toStdString();
    EXPECT_EQ(out[2].message, "Loan not fully drawdown");
    EXPECT_EQ(out[3].message, "Payment date required on loan ID " + a_);
    EXPECT_FALSE(out[4].attempted);
    EXPECT_EQ(count("PaymentMast", "LoanID = ?", {a_}), 1);
    EXPECT_EQ(count("PaymentMast", "LoanID <> ?", {a_}), 0);
    // The failed rows keep their planned payments unmarked and their counters.
    for (const QString& loan : {b_, c}) {
        EXPECT_EQ(value("SELECT PayID FROM PaymentList WHERE LoanID = ? AND SeqNo = 1", {loan}), "");
        // COALESCE makes NULL and empty text equal, since either of them means that no user has
        // marked the row.
        EXPECT_EQ(value("SELECT COALESCE(UserID, '') FROM PaymentList WHERE LoanID = ? AND SeqNo = 1", {loan}), "");
        EXPECT_EQ(count("PaymentList", "LoanID = ? AND DateCreated IS NOT NULL", {loan}), 0);
    }
    EXPECT_EQ(value("SELECT LoanNo FROM NumberMast WHERE CustID = ?", {b_}), counterBefore);
    // The row without a date named planned payment 2, and its refusal must leave that one unmarked
    // as well.
    EXPECT_EQ(value("SELECT PayID FROM PaymentList WHERE LoanID = ? AND SeqNo = 2", {a_}), "");
    EXPECT_TRUE(responder.prompts().isEmpty());
}

// The failure is set on the update of PaymentList, not on the payment's own table. That the
// payment is gone afterwards shows that the two are written together or not at all.
TEST_F(BatchReader, APlannedPaymentIsMarkedWithItsPaymentOrNotAtAll)
{
    // The database refuses to mark HQ0001's planned payments; its row comes first.
    failPayIdWrites("PaymentList", "UPDATE", "LoanID", a_);
    const auto rows = postRows(LoadDueRows(QStringLiteral("HQ"), kUntil, false));
    ASSERT_EQ(rows.size(), 2);
    ASSERT_EQ(rows[0].loanId, a_);
    ASSERT_EQ(rows[0].seqNo, "1");
    ASSERT_EQ(rows[1].seqNo, "1");
    const QString counterBefore = value("SELECT LoanNo FROM NumberMast WHERE CustID = ?", {a_});
    const QStringList stateBefore = loanState(a_);
    ScriptedResponder responder;
    QVector<BatchPayOutcome> out;
    const BatchPaySummary s = PostTickedRows(rows, "Payment Receipt", out);
    EXPECT_EQ(s.posted, 1);
    EXPECT_EQ(s.failed, 1);

    // The refused mark takes its payment, numbers and rebuild with it.
    EXPECT_FALSE(out[0].posted);
    EXPECT_TRUE(out[0].payId.isEmpty());
    EXPECT_TRUE(out[0].message.contains("injected failure")) << out[0].message.toStdString();
    EXPECT_EQ(count("PaymentMast", "LoanID = ?", {a_}), 0);
    EXPECT_EQ(value("SELECT LoanNo FROM NumberMast WHERE CustID = ?", {a_}), counterBefore);
    EXPECT_EQ(loanState(a_), stateBefore);
    EXPECT_EQ(value("SELECT PayID FROM PaymentList WHERE LoanID = ? AND SeqNo = 1", {a_}), "");
    EXPECT_EQ(count("PaymentList", "LoanID = ? AND DateCreated IS NOT NULL", {a_}), 0);
    EXPECT_EQ(FindPlannedPayment(a_, kUntil).seqNo, "1"); // offered again, once

    // The next row takes the receipt number given back and carries its mark: PayID, the
    // server's time and the user.
    ASSERT_TRUE(out[1].posted) << out[1].message.toStdString();
    EXPECT_EQ(out[1].message, "Payment Done");
    EXPECT_EQ(value("SELECT ReceiptNo FROM PaymentMast WHERE PayID = ?", {out[1].payId}), "R0001");
    const Recordset mark = OpenQuery("SELECT PayID, DateCreated, UserID FROM PaymentList WHERE LoanID = ? AND SeqNo = 1", {b_});
    ASSERT_EQ(mark.rowCount(), 1);
    EXPECT_EQ(mark.text(0, "PayID"), out[1].payId);
    EXPECT_EQ(mark.text(0, "UserID"), "ADM1");
    // The mark carries the server's time, which the test expects to start at 10:00 on 20-06-2024.
    // The minute's window leaves room for the time the run itself takes.
    const QDateTime stamped = mark.dateTime(0, "DateCreated").value_or(QDateTime());
    const QDateTime server(QDate(2024, 6, 20), QTime(10, 0));
    EXPECT_GE(stamped, server);
    EXPECT_LT(stamped, server.addSecs(60));
    EXPECT_TRUE(responder.prompts().isEmpty());
}

TEST_F(BatchReader, APlannedPaymentPostedMeanwhileIsNotPostedAgain)
{
    // The rows are read while number 1 is still unmarked, so the batch holds outdated data when it
    // posts. The posting therefore has to look at the mark again, and the other loan's row goes
    // through as usual.
    const auto rows = postRows(LoadDueRows(QStringLiteral("HQ"), kUntil, false));
    ASSERT_EQ(rows.size(), 2);
    ASSERT_EQ(rows[0].loanId, a_);
    // Another workstation's batch posts HQ0001's planned payment after this one read it.
    Exec("UPDATE PaymentList SET PayID = ?, UserID = 'OTHER' WHERE LoanID = ? AND SeqNo = 1", {a_ + "-099", a_});
    const QStringList stateBefore = loanState(a_);
    ScriptedResponder responder;
    QVector<BatchPayOutcome> out;
    const BatchPaySummary s = PostTickedRows(rows, "Payment Receipt", out);
    EXPECT_EQ(s.posted, 1);
    EXPECT_EQ(s.failed, 1);
    EXPECT_FALSE(out[0].posted);
    EXPECT_TRUE(out[0].message.contains("Planned payment already posted - Payment ID " + a_ + "-099"))
        << out[0].message.toStdString();
    EXPECT_EQ(count("PaymentMast", "LoanID = ?", {a_}), 0);
    EXPECT_EQ(loanState(a_), stateBefore);
    // A refused row must not overwrite the mark that the other workstation left.
    EXPECT_EQ(value("SELECT UserID FROM PaymentList WHERE LoanID = ? AND SeqNo = 1", {a_}), "OTHER");
    EXPECT_TRUE(out[1].posted) << out[1].message.toStdString();
}

TEST_F(BatchReader, AScheduleRebuildKeepsThePostingMarksAndRemoveDropsThem)
{
    QVector<BatchPayOutcome> out;
    // mid(0, 1) posts HQ0001's row alone. Number 1 is then marked and number 2 is not, and the
    // rebuild below treats the two differently: it keeps the first and resets the second from
    // 70.00 to 93.33.
    PostTickedRows(postRows(LoadDueRows(QStringLiteral("HQ"), kUntil, false)).mid(0, 1), "Payment Receipt", out);
    ASSERT_TRUE(out[0].posted);
    // Compared again after the rebuild, to show that the row keeps its first posting time and is
    // not stamped anew.
    const QString stamped = value("SELECT DateCreated FROM PaymentList WHERE LoanID = ? AND SeqNo = 1", {a_});
    ASSERT_FALSE(stamped.isEmpty());
    Exec("UPDATE PaymentList SET PayAmt = 70 WHERE LoanID = ? AND SeqNo = 2", {a_});

    rebuildSchedule(a_);
    EXPECT_EQ(count("PaymentList", "LoanID = ?", {a_}), 12);
    EXPECT_EQ(value("SELECT PayID FROM PaymentList WHERE LoanID = ? AND SeqNo = 1", {a_}), out[0].payId);
    EXPECT_EQ(value("SELECT DateCreated FROM PaymentList WHERE LoanID = ? AND SeqNo = 1", {a_}), stamped);
    EXPECT_EQ(money("SELECT PayAmt FROM PaymentList WHERE LoanID = ? AND SeqNo = 2", {a_}), m("93.33")); // unposted: rebuilt
    EXPECT_EQ(FindPlannedPayment(a_, kUntil).seqNo, "2");

    // Remove drops the whole list, posted rows too; the defaults carry no mark.
    QString err;
    ASSERT_TRUE(RemovePlannedList(a_, &err)) << err.toStdString();
    EXPECT_EQ(count("PaymentList", "LoanID = ?", {a_}), 0);
    const auto defaults = LoadDefaultPlannedRows(a_);
    ASSERT_EQ(defaults.size(), 12);
    for (const auto& d : defaults) EXPECT_TRUE(d.payId.isEmpty() && d.dateCreated.isEmpty() && d.userId.isEmpty());
    ASSERT_TRUE(SavePlannedList(a_, defaults, &err)) << err.toStdString();
    // In SQL, PayID = '' does not match NULL, so the count of 12 also shows that unposted rows are
    // saved with an empty text.
    EXPECT_EQ(count("PaymentList", "LoanID = ? AND PayID = ''", {a_}), 12);
}

TEST_F(BatchReader, APlannedDateOutsideTheTypedRangeRefusesTheWholeList)
{
    QString err;
    // Saving the loaded list first gives a stored list that has been through the save's own
    // formatting, so later comparisons with what is read back are like for like.
    ASSERT_TRUE(SavePlannedList(a_, LoadPlannedList(a_), &err)) << err.toStdString();
    const auto stored = LoadSavedPlannedRows(a_);
    struct Case { const char* name; bool due; const char* text; bool ok; };
    // An empty pay date is allowed, and 31-02-2025 is refused although its digits have the right
    // shape. The last case puts the bad date in the due date to show that both columns are
    // checked.
    const Case cases[] = {
        {"first day", false, "01-01-1901", true},
        {"last day", false, "31-12-2100", true},
        {"empty", false, "", true},
        {"day before", false, "31-12-1900", false},
        {"day after", false, "01-01-2101", false},
        {"not a date", false, "31-02-2025", false},
        {"text", false, "soon", false},
        {"due day after", true, "01-01-2101", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto rows = stored;
        (c.due ? rows[4].dueDate : rows[4].payDate) = QString::fromLatin1(c.text);
        // A valid change in the row after the one under test: a save that kept the good rows and
        // dropped the bad one would show up here.
        rows[5].payAmt = "50.00";
        err.clear();
        EXPECT_EQ(SavePlannedList(a_, rows, &err), c.ok);
        const auto back = LoadSavedPlannedRows(a_);
        if (c.ok) {
            EXPECT_EQ(back[4].payDate, QString::fromLatin1(c.text));
            EXPECT_EQ(back[5].payAmt, "50.00");
            // An accepted case has changed the stored list, so it is put back before the next case
            // compares against it.
            ASSERT_TRUE(SavePlannedList(a_, stored, &err)) << err.toStdString();
        } else {
            EXPECT_EQ(err, "Invalid date");
            EXPECT_EQ(back.size(), stored.size());
            EXPECT_EQ(back[4].dueDate, stored[4].dueDate);
            EXPECT_EQ(back[4].payDate, stored[4].payDate);
            EXPECT_EQ(back[5].payAmt, stored[5].payAmt);
        }
    }
}

TEST_F(BatchReader, ThePlannedListSavesItsRowsAndShowsTheBalance)
{
    auto rows = LoadPlannedList(a_);
    const Money total = PlannedTotalPayable(a_);
    EXPECT_EQ(total, m("1120"));
    EXPECT_EQ(CalcPaymentBalance(total, rows), Money());
    // Raising 93.33 to 193.33 plans 1220.00 against a total of 1120.00, so the balance becomes
    // -100.00. Planning too much is shown but does not stop the save below.
    rows[3].payAmt = "193.33";
    EXPECT_EQ(CalcPaymentBalance(total, rows), m("-100"));
    rows.remove(5);
    // One row out and a blank one in keeps the count at 12. The save numbers rows by position: the
    // old number 12 becomes 11 and the blank row takes 12.
    rows.push_back({});
    QString err;
    ASSERT_TRUE(SavePlannedList(a_, rows, &err)) << err.toStdString();
    const auto saved = LoadSavedPlannedRows(a_);
    ASSERT_EQ(saved.size(), 12);
    EXPECT_EQ(value("SELECT MAX(SeqNo) FROM PaymentList WHERE LoanID = ?", {a_}), "12");
    EXPECT_EQ(saved[3].payAmt, "193.33");
    EXPECT_TRUE(saved[11].dueDate.isEmpty());
    EXPECT_EQ(saved[11].payAmt, "0.00");
    EXPECT_EQ(value("SELECT PayID FROM PaymentList WHERE LoanID = ? AND SeqNo = 12", {a_}), "");
}
