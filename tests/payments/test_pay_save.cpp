/*
 * Checks the saving of a payment from end to end: the numbers it draws, the row it writes, the
 * cheque it marks, the loan and customer totals it rebuilds and the audit row it leaves. Tests
 * build a PaymentSaveInput, change some fields, call SavePaymentRecord and compare the outcome
 * with the tables. A refused or failed save must leave the tables and counters as they were, so
 * many tests take loanState() before the call and compare it afterwards. The counters, the cheques
 * and the global settings in Sys are shared between the saves of one test, so the order of the
 * saves matters.
 */
#include "pay_fixture.h"
#include "core/dialect.h"
#include "core/logs.h"
#include <QFile>
#include <functional>

namespace {
class PaySave : public PayTest {
protected:
    // Reads a counter by its key. A loan's own ID keys the payment numbers of that loan, while the
    // company code with a series mark keys the receipts.
    static QString counter(const QString& key) { return value("SELECT LoanNo FROM NumberMast WHERE CustID = ?", {key}); }
    // An update of ChqMast fails from now on: the failure comes after the payment's insert.
    static void failChequeUpdates()
    {
        // PostgreSQL needs a function for a trigger to call, while SQLite takes the failing
        // statement in the trigger itself. Both put the same text into the error, which the test
        // looks for.
        if (Db::kind() == DbKind::PostgreSQL) {
            Exec("CREATE FUNCTION kt_fail_chq() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'injected failure'; END $$ "
                 "LANGUAGE plpgsql");
            Exec("CREATE TRIGGER kt_fail_chq BEFORE UPDATE ON ChqMast FOR EACH ROW EXECUTE FUNCTION kt_fail_chq()");
        } else {
            Exec("CREATE TRIGGER kt_fail_chq BEFORE UPDATE ON ChqMast BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
        }
    }
    static void addCheque(const QString& loan, const char* no)
    {
        // An empty PayID marks a cheque that no payment holds yet.
        Exec("INSERT INTO ChqMast (LoanID, ChqNo, ChqAmt, ChqStatus, PayID) VALUES (?, ?, 93.33, 'PENDING', '')",
             {loan, QString::fromLatin1(no)});
    }
};
}

TEST_F(PaySave, ANewPaymentIsNumberedStoredAndRebuiltIntoItsLoan)
{
    const QStringList before = loanState();
    const PaymentSaveOutcome o = SavePaymentRecord(payment("15-04-2024", "93.33"));
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    EXPECT_TRUE(o.created);
    EXPECT_EQ(o.payId, loan_ + "-001");
    EXPECT_EQ(o.receiptNo, "R0001");
    EXPECT_TRUE(o.message.isEmpty());
    const Recordset rs = OpenQuery("SELECT * FROM PaymentMast WHERE PayID = ?", {o.payId});
    ASSERT_EQ(rs.rowCount(), 1);
    EXPECT_EQ(rs.text(0, "ReceiptNo"), "R0001");
    EXPECT_EQ(rs.text(0, "CompCode"), "HQ");
    EXPECT_EQ(rs.text(0, "UserID"), "ADM1");
    EXPECT_EQ(rs.text(0, "DeletePayID"), "");
    EXPECT_EQ(rs.integer(0, "settlement"), 0);
    EXPECT_EQ(rs.date(0, "PayDate"), QDate(2024, 4, 15));
    EXPECT_TRUE(rs.dateTime(0, "DateCreated").has_value());
    // The rebuild ran inside the save: the loan, the row and the customer carry the payment.
    EXPECT_NE(loanState(), before);
    EXPECT_EQ(money("SELECT TotPay FROM LoanMast WHERE LoanID = ?", {loan_}), m("93.33"));
    // The loan stood at 1120.00, and 1120.00 less 93.33 is 1026.67. The customer has this one
    // loan, so the customer total and the balance kept on the payment row must show the same
    // figure.
    EXPECT_EQ(money("SELECT LoanBal FROM LoanMast WHERE LoanID = ?", {loan_}), m("1026.67"));
    EXPECT_EQ(money("SELECT Payment FROM SchMast WHERE LoanID = ? AND SchID = 1", {loan_}), m("93.33"));
    EXPECT_EQ(money("SELECT TotLoanBal FROM CustMast WHERE CustID = 'HQ0001'"), m("1026.67"));
    EXPECT_EQ(money("SELECT NewLoanBal FROM PaymentMast WHERE PayID = ?", {o.payId}), m("1026.67"));
    EXPECT_EQ(o.posting.payId, o.payId);
    EXPECT_EQ(o.posting.payAmt, m("93.33"));
    EXPECT_EQ(o.posting.payDate, QDate(2024, 4, 15));
    // A loan's counter holds the next number to give: payment 001 leaves 002. Receipt counters
    // work the other way and hold the last number given.
    EXPECT_EQ(counter(loan_), "002");
}

TEST_F(PaySave, EachReceiptSeriesRunsAcrossADayAndAMonthBoundary)
{
    struct Case {
        bool daily, monthly;
        const char* expected[4];
    };
    // Two payments on one day show the count going up, the third crosses a day, a month and a
    // year, and the fourth crosses a month only.
    const char* dates[4] = {"31-12-2026", "31-12-2026", "01-01-2027", "01-02-2027"};
    // Payments and counters stay from case to case. The third case therefore finds 0001 and 0002
    // used for 31 December and goes on with 0003. The plain R series has no date part and runs
    // through all four dates.
    const Case cases[] = {
        {true, false, {"OR261231-0001", "OR261231-0002", "OR270101-0001", "OR270201-0001"}},
        {false, true, {"202612-0001", "202612-0002", "202701-0001", "202702-0001"}},
        // The daily series wins over the company's flag.
        {true, true, {"OR261231-0003", "OR261231-0004", "OR270101-0002", "OR270201-0002"}},
        {false, false, {"R0001", "R0002", "R0003", "R0004"}},
    };
    for (const Case& c : cases) {
        // The daily series is a setting of the whole program and the monthly one a flag of the
        // company, so each case has to set both.
        Sys.ORYYMMDD = c.daily;
        Exec("UPDATE CompMast SET YarelReceiptNo = ? WHERE CompCode = 'HQ'", {c.monthly ? "1" : "0"});
        for (int i = 0; i < 4; ++i) {
            const PaymentSaveOutcome o = SavePaymentRecord(payment(dates[i], "10"));
            ASSERT_TRUE(o.ok) << o.error.toStdString();
            EXPECT_EQ(o.receiptNo, QLatin1String(c.expected[i])) << dates[i];
            EXPECT_EQ(value("SELECT ReceiptNo FROM PaymentMast WHERE PayID = ?", {o.payId}), QLatin1String(c.expected[i]));
        }
    }
    // The series runs per company.
    Sys.ORYYMMDD = false;
    Exec("UPDATE CompMast SET YarelReceiptNo = '0'");
    // HQ has reached R0004 by now, yet the first BR payment gets R0001, because the counter key
    // carries the company.
    const QString br = bookLoan("BR0001");
    const PaymentSaveOutcome o = SavePaymentRecord(payment("01-02-2027", "10", br));
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    EXPECT_EQ(o.receiptNo, "R0001");
}

TEST_F(PaySave, ATypedReceiptNumberIsCheckedWithinTheCompanyOnly)
{
    PaymentSaveInput first = payment("15-04-2024", "10");
    first.fields["ReceiptNo"] = "X-77";
    ASSERT_TRUE(SavePaymentRecord(first).ok);

    ScriptedResponder responder;
    const QStringList before = loanState();
    // The same input again, now with a number that its own first save has stored.
    const PaymentSaveOutcome refused = SavePaymentRecord(first);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.receiptInUse);
    EXPECT_EQ(refused.message, "Same Receipt No detected - X-77");
    // The refusal is also written to the log of the day, under the user who made the save.
    QFile log(DayLogPath(QDate::currentDate()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains("] [ADM1] New Payment - error Rollback - Same Receipt No - X-77"));
    EXPECT_EQ(loanState(), before);
    EXPECT_EQ(count("PaymentMast"), 1);
    EXPECT_EQ(counter(loan_), "002"); // the drawn ID went back with the rollback

    const QString br = bookLoan("BR0001");
    PaymentSaveInput other = payment("15-04-2024", "10", br);
    other.fields["ReceiptNo"] = "X-77";
    EXPECT_TRUE(SavePaymentRecord(other).ok);
    // A typed number is taken as it stands and the series skips it when it gets there.
    PaymentSaveInput typed = payment("16-04-2024", "10");
    // R0002 is typed in while the series has given no number yet, since the X-77 payment drew
    // none.
    typed.fields["ReceiptNo"] = "R0002";
    ASSERT_TRUE(SavePaymentRecord(typed).ok);
    EXPECT_EQ(SavePaymentRecord(payment("17-04-2024", "10")).receiptNo, "R0001");
    // The counter stands at 1 after the save above, and the typed payment holds R0002, so the
    // series moves on to R0003.
    EXPECT_EQ(SavePaymentRecord(payment("17-04-2024", "10")).receiptNo, "R0003");
    // The save puts its messages into the outcome and asks nothing itself; showing them is left to
    // the caller.
    EXPECT_TRUE(responder.prompts().isEmpty());
}

TEST_F(PaySave, TheDatabaseRefusesASecondPaymentWithTheCompanysReceiptNumber)
{
    const PaymentSaveOutcome o = SavePaymentRecord(payment("15-04-2024", "10"));
    ASSERT_TRUE(o.ok);
    // What a workstation that skipped the check would write.
    EXPECT_THROW(Exec("INSERT INTO PaymentMast (PayID, LoanID, CompCode, ReceiptNo) VALUES ('X-1', ?, 'HQ', 'R0001')", {loan_}),
                 DbError);
    // Empty numbers and other companies stay free.
    Exec("INSERT INTO PaymentMast (PayID, LoanID, CompCode, ReceiptNo) VALUES ('X-2', ?, 'BR', 'R0001')", {loan_});
    Exec("INSERT INTO PaymentMast (PayID, LoanID, CompCode, ReceiptNo) VALUES ('X-3', ?, 'HQ', '')", {loan_});
    Exec("INSERT INTO PaymentMast (PayID, LoanID, CompCode, ReceiptNo) VALUES ('X-4', ?, 'HQ', '')", {loan_});
}

TEST_F(PaySave, AnEditRewritesTheStoredPaymentAndKeepsWhatOnlyANewOneSets)
{
    const PaymentSaveOutcome o = SavePaymentRecord(payment("15-04-2024", "93.33"));
    ASSERT_TRUE(o.ok);
    // Written straight to the row, with values unlike those the edit sends, so the checks below
    // can tell a kept column from a rewritten one.
    Exec("UPDATE PaymentMast SET SalesmanComm = 5, RepaymentAmt = 7 WHERE PayID = ?", {o.payId});
    const QString created = value("SELECT DateCreated FROM PaymentMast WHERE PayID = ?", {o.payId});
    // Another user makes the edit, to show that UserID stays with the one who entered the payment.
    CurrentUserID = "CLERK2";
    PaymentSaveInput edit = storedPayment(o.payId);
    edit.fields["PayAmt"] = edit.fields["InstalAmt"] = "50.00";
    edit.fields["SalesmanComm"] = "99";
    edit.fields["RepaymentAmt"] = "99";
    // The apostrophe must come back unchanged, which shows that the memo is not cut off by the
    // quotes of a statement.
    edit.fields["Memo1"] = "it's corrected";
    const PaymentSaveOutcome e = SavePaymentRecord(edit);
    ASSERT_TRUE(e.ok) << e.error.toStdString();
    EXPECT_FALSE(e.created);
    EXPECT_EQ(e.payId, o.payId);
    const Recordset rs = OpenQuery("SELECT * FROM PaymentMast WHERE PayID = ?", {o.payId});
    EXPECT_EQ(rs.money(0, "PayAmt"), m("50"));
    EXPECT_EQ(rs.text(0, "Memo1"), "it's corrected");
    // The edit sent 99 for both amounts, but the stored 5 and 7 stay: these columns are set when
    // the payment is new and left alone by an edit.
    EXPECT_EQ(rs.money(0, "SalesmanComm"), m("5"));
    EXPECT_EQ(rs.money(0, "RepaymentAmt"), m("7"));
    EXPECT_EQ(rs.text(0, "UserID"), "ADM1");
    EXPECT_EQ(rs.text(0, "DateCreated"), created);
    // A new payment stores an empty DeletePayID, and the edit turns it into 0.
    EXPECT_EQ(rs.text(0, "DeletePayID"), "0");
    EXPECT_EQ(rs.text(0, "ReceiptNo"), "R0001");
    // The rebuild starts from the full 1120.00 and takes off the new 50.00. Taking it off the
    // earlier balance of 1026.67 would have counted the payment twice.
    EXPECT_EQ(money("SELECT LoanBal FROM LoanMast WHERE LoanID = ?", {loan_}), m("1070"));
    EXPECT_EQ(money("SELECT TotLoanBal FROM CustMast WHERE CustID = 'HQ0001'"), m("1070"));
    EXPECT_EQ(count("PaymentMast"), 1);
}

TEST_F(PaySave, AnEditWithNoStoredPaymentIsRefusedAndWritesNothing)
{
    ASSERT_TRUE(SavePaymentRecord(payment("15-04-2024", "93.33")).ok);
    const QStringList before = loanState();
    // After Clear: no payment loaded, the boxes typed again.
    PaymentSaveInput cleared = payment("20-04-2024", "40");
    // An edit never draws a payment number, so with no PayID it has no row to write and must stop
    // instead of adding one.
    cleared.newPayment = false;
    cleared.mode = "Edit Payment";
    PaymentSaveOutcome o = SavePaymentRecord(cleared);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.error, "Payment ID required");
    // An ID of the right form that no payment has: the save must notice that there is no row,
    // since an update that meets none is no error to the database.
    cleared.fields["PayID"] = loan_ + "-077";
    o = SavePaymentRecord(cleared);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.error, QStringLiteral("Payment ID %1-077 not found").arg(loan_));
    // The message shown to the user wraps the bare error text and puts an error number, here 0,
    // before it.
    EXPECT_EQ(o.message, "An error occurs during saving payment\n0 - " + o.error);
    EXPECT_EQ(loanState(), before);
    EXPECT_EQ(count("PaymentMast"), 1);
}

TEST_F(PaySave, AnEditWithAnEmptyReceiptNumberPassesUnlessAnotherPaymentHasNone)
{
    const PaymentSaveOutcome a = SavePaymentRecord(payment("15-04-2024", "10"));
    ASSERT_TRUE(a.ok);
    PaymentSaveInput edit = storedPayment(a.payId);
    edit.fields["ReceiptNo"] = "";
    PaymentSaveOutcome e = SavePaymentRecord(edit);
    // No other payment of the company has an empty number yet, so the edit goes through.
    ASSERT_TRUE(e.ok) << e.error.toStdString();
    EXPECT_EQ(value("SELECT ReceiptNo FROM PaymentMast WHERE PayID = ?", {a.payId}), "");
    const PaymentSaveOutcome b = SavePaymentRecord(payment("16-04-2024", "10"));
    ASSERT_TRUE(b.ok);
    edit = storedPayment(b.payId);
    edit.fields["ReceiptNo"] = "";
    e = SavePaymentRecord(edit);
    // On an edit an empty number is compared like any other, and the first payment already has
    // one. This refusal comes from the save's own check, as the database key lets empty numbers
    // repeat.
    EXPECT_TRUE(e.receiptInUse);
    EXPECT_EQ(e.message, "Same Receipt No detected - ");
}

TEST_F(PaySave, TheChequeFollowsThePayment)
{
    addCheque(loan_, "C1");
    addCheque(loan_, "C2");
    PaymentSaveInput in = payment("15-04-2024", "93.33");
    in.fields["ChqNo"] = "C1";
    const PaymentSaveOutcome o = SavePaymentRecord(in);
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    // Gives the holder and the date of a cheque as one text, so that a free cheque reads as a bare
    // @ and both columns are checked at once.
    auto chq = [&](const char* no) {
        const Recordset rs = OpenQuery("SELECT PayID, PayDate FROM ChqMast WHERE LoanID = ? AND ChqNo = ?", {loan_, QString::fromLatin1(no)});
        return rs.text(0, "PayID") + "@" + (rs.date(0, "PayDate") ? rs.date(0, "PayDate")->toString("dd-MM-yyyy") : QString());
    };
    EXPECT_EQ(chq("C1"), o.payId + "@15-04-2024");
    EXPECT_EQ(chq("C2"), "@");
    PaymentSaveInput edit = storedPayment(o.payId);
    edit.fields["ChqNo"] = "C2";
    ASSERT_TRUE(SavePaymentRecord(edit).ok);
    // Changing the cheque on an edit frees the old one, date included, before or along with
    // marking the new one. Otherwise two cheques would name the same payment.
    EXPECT_EQ(chq("C1"), "@");
    EXPECT_EQ(chq("C2"), o.payId + "@15-04-2024");
    edit.fields["ChqNo"] = "";
    ASSERT_TRUE(SavePaymentRecord(edit).ok);
    // An edit that empties the cheque number frees the cheque and marks no other.
    EXPECT_EQ(chq("C2"), "@");
}

// A cheque left holding the number a new payment draws (a payment gone without releasing it)
// is released by that payment, with or without a cheque of its own.
TEST_F(PaySave, ANewPaymentReleasesAChequeLeftHoldingItsNumber)
{
    for (const char* own : {"", "C2"}) {
        SCOPED_TRACE(own);
        Exec("DELETE FROM ChqMast");
        Exec("DELETE FROM PaymentMast");
        // With the payments deleted and the counter set back, the next save draws 001 again, the
        // very number that C1 is made to hold below.
        Exec("UPDATE NumberMast SET LoanNo = '001' WHERE CustID = ?", {loan_});
        addCheque(loan_, "C1");
        addCheque(loan_, "C2");
        // The old date differs from that of the new payment, as it would on a cheque left over
        // from an earlier one.
        Exec("UPDATE ChqMast SET PayID = ?, PayDate = ? WHERE ChqNo = 'C1'", {loan_ + "-001", QDate(2024, 1, 2)});
        PaymentSaveInput in = payment("15-04-2024", "93.33");
        in.fields["ChqNo"] = QString::fromLatin1(own);
        const PaymentSaveOutcome o = SavePaymentRecord(in);
        ASSERT_TRUE(o.ok) << o.error.toStdString();
        ASSERT_EQ(o.payId, loan_ + "-001");
        EXPECT_EQ(value("SELECT PayID FROM ChqMast WHERE ChqNo = 'C1'"), "");
        // The empty text of the first round means the payment brings no cheque, so C2 must stay
        // free; in the second round it must carry the new ID.
        EXPECT_EQ(value("SELECT PayID FROM ChqMast WHERE ChqNo = 'C2'"), *own ? o.payId : QString());
    }
}

TEST_F(PaySave, AFailureAfterTheInsertLeavesNoPaymentNoNumberAndTheLoanAsItWas)
{
    // The trigger fires for each row updated, so without a cheque to mark the save would go
    // through.
    addCheque(loan_, "C1");
    const QStringList before = loanState();
    // The trigger has to be in place before the save. It breaks the cheque step, by which time the
    // payment row is written and both numbers are drawn.
    failChequeUpdates();
    ScriptedResponder responder;
    PaymentSaveInput in = payment("15-04-2024", "93.33");
    in.fields["ChqNo"] = "C1";
    const PaymentSaveOutcome o = SavePaymentRecord(in);
    EXPECT_FALSE(o.ok);
    EXPECT_TRUE(o.error.contains("injected failure")) << o.error.toStdString();
    EXPECT_TRUE(o.message.startsWith("An error occurs during saving payment\n"));
    EXPECT_EQ(count("PaymentMast"), 0);
    EXPECT_EQ(loanState(), before);
    // The payment number goes back to 001 and the receipt counter, made by this first draw, is
    // gone again. Both draws belong to the same transaction as the payment.
    EXPECT_EQ(counter(loan_), "001");
    EXPECT_EQ(count("NumberMast", "CustID = 'HQ#R'"), 0);
    EXPECT_EQ(QueryValue("SELECT COUNT(*) FROM TransLogs", {}, ConnName::Audit).toInt(), 0);
    // The numbers are free for the next save.
    Exec(Db::kind() == DbKind::PostgreSQL ? "DROP TRIGGER kt_fail_chq ON ChqMast" : "DROP TRIGGER kt_fail_chq");
    const PaymentSaveOutcome next = SavePaymentRecord(in);
    ASSERT_TRUE(next.ok) << next.error.toStdString();
    // The same input now saves with the numbers the failed attempt had drawn, so the failure
    // leaves no gap in either series.
    EXPECT_EQ(next.payId, loan_ + "-001");
    EXPECT_EQ(next.receiptNo, "R0001");
}

TEST_F(PaySave, AValueThatIsNoNumberIsRefusedBeforeAnyNumberIsDrawn)
{
    PaymentSaveInput in = payment("15-04-2024", "93.33");
    in.fields["DiscAmt"] = "1;DELETE FROM LoanMast";
    const PaymentSaveOutcome o = SavePaymentRecord(in);
    EXPECT_FALSE(o.ok);
    // The error begins with the name of the field, so the user can tell which box to correct.
    EXPECT_TRUE(o.error.startsWith("DiscAmt:")) << o.error.toStdString();
    EXPECT_EQ(counter(loan_), "001");
    // The loan is still there, so the text in the amount was never run as a statement.
    EXPECT_EQ(count("LoanMast"), 1);
}

TEST_F(PaySave, FieldsFilledUnderTheLockAreCheckedAsTypedOnes)
{
    struct Case {
        const char* what;
        // The hook runs inside the save with the loan row locked. It may add or change fields; a
        // returned text refuses the payment with that text as the error, and no value lets the
        // save go on.
        std::function<std::optional<QString>(PaymentLockedFill&)> fill;
        const char* error;  // empty: stored
    } cases[] = {
        {"refused by the caller", [](PaymentLockedFill&) { return std::optional<QString>("Loan not fully drawdown"); },
         "Loan not fully drawdown"},
        {"a filled date out of range",
         [](PaymentLockedFill& f) {
             // Filled in after the caller handed over its input, so a check of the typed fields
             // alone would miss this date.
             f.fields["LastDueDate"] = "01-01-1800";
             return std::optional<QString>();
         },
         "Invalid Date, Please check"},
        {"filled from the locked loan",
         [](PaymentLockedFill& f) {
             // Reads the balance from the locked row, so no other save can change it between this
             // reading and the write.
             f.fields["OldLoanBal"] = f.loan.money(0, "LoanBal").toPlain(4);
             f.fields["CustID"] = f.loan.text(0, "CustID");
             return std::optional<QString>();
         },
         ""},
    };
    // The refused cases come first: the last one stores a payment, and a later case could no
    // longer expect an empty table.
    for (const Case& c : cases) {
        PaymentSaveInput in = payment("15-04-2024", "93.33");
        // Taken out so that the stored CustID can come from the fill alone.
        in.fields.remove("CustID");
        in.fillUnderLock = c.fill;
        const PaymentSaveOutcome o = SavePaymentRecord(in);
        if (*c.error) {
            EXPECT_FALSE(o.ok) << c.what;
            EXPECT_EQ(o.error, c.error) << c.what;
            EXPECT_EQ(count("PaymentMast"), 0) << c.what;
            EXPECT_EQ(counter(loan_), "001") << c.what;
        } else {
            ASSERT_TRUE(o.ok) << c.what << ": " << o.error.toStdString();
            EXPECT_EQ(value("SELECT CustID FROM PaymentMast WHERE PayID = ?", {o.payId}), "HQ0001");
            // The customer total is rebuilt although the input came without a customer, so the
            // rebuild works with what the fill or the loan supplied.
            EXPECT_EQ(money("SELECT TotLoanBal FROM CustMast WHERE CustID = 'HQ0001'"), m("1026.67"));
        }
    }
}

TEST_F(PaySave, TheAuditRowFollowsTheCommitOnly)
{
    Sys.TransLogs = true;
    const PaymentSaveOutcome o = SavePaymentRecord(payment("15-04-2024", "93.33"));
    ASSERT_TRUE(o.ok);
    // The audit table is read through its own connection, apart from the one that stores the
    // payment, so a rollback of the payment would not take an audit row with it. That is why the
    // row has to wait for the commit.
    EXPECT_EQ(QueryValue("SELECT COUNT(*) FROM TransLogs WHERE TrxID = ?", {o.payId}, ConnName::Audit).toInt(), 1);
    PaymentSaveInput again = payment("15-04-2024", "93.33");
    // The number is in use by the first payment, which makes this second save fail its check and
    // roll back.
    again.fields["ReceiptNo"] = o.receiptNo;
    ASSERT_FALSE(SavePaymentRecord(again).ok);
    EXPECT_EQ(QueryValue("SELECT COUNT(*) FROM TransLogs", {}, ConnName::Audit).toInt(), 1);
}

TEST_F(PaySave, TheAmlColumnsAreWrittenOnlyWhileTheSettingIsOn)
{
    PaymentSaveInput in = payment("15-04-2024", "93.33");
    in.amla = true;
    in.fields["AMLACode"] = "SALARY";
    in.fields["AMLADesc"] = "monthly pay";
    in.fields["AMLAID"] = "STR-1";
    const PaymentSaveOutcome o = SavePaymentRecord(in);
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    PaymentSaveInput edit = storedPayment(o.payId);
    edit.fields["AMLACode"] = "OTHER";
    ASSERT_TRUE(SavePaymentRecord(edit).ok);
    // The edit carried OTHER with the setting off, so the column was left out of the update and
    // SALARY stays.
    EXPECT_EQ(value("SELECT AMLACode FROM PaymentMast WHERE PayID = ?", {o.payId}), "SALARY");
    edit.amla = true;
    // With the setting on, an empty description and ID do not stop the save, and the new code is
    // stored.
    edit.fields["AMLADesc"] = "";
    edit.fields["AMLAID"] = "";
    ASSERT_TRUE(SavePaymentRecord(edit).ok);
    EXPECT_EQ(value("SELECT AMLACode FROM PaymentMast WHERE PayID = ?", {o.payId}), "OTHER");
}
