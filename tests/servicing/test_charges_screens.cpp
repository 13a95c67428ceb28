// The settlement, charge-document, reversal and listing screens driven with keys and clicks.
#include "support/pdftext.h"
#include "support/screens.h"
#include "servicing/charges/chargedocs.h"
#include "servicing/charges/ui/BatchLinkfrm.h"
#include "servicing/charges/ui/BatchListfrm.h"
#include "servicing/charges/ui/Invoicefrm.h"
#include "servicing/charges/ui/LateIntfrm.h"
#include "servicing/charges/ui/Settlementfrm.h"
#include "charges_fixture.h"
#include "core/ui/menuactions.h"
#include "core/ui/modal.h"
#include "reports/engine/ui/reportengine.h"
#include "reports/engine/ui/reportpreview.h"
#include "support/responder.h"
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

// Drives the windows with key presses, clicks and a few directly emitted signals, then checks both
// the widgets and the stored rows. The hand-over globals have to be set before a window is
// constructed, because that is when it loads its loan or charge. Answers to message boxes are
// queued on the responder before the action that raises them, in the order the boxes appear, since
// the click does not return until they are answered. Windows opened from another window are caught
// by a modal interceptor, which is put back afterwards.
void RegisterServicingChargeMenuActions();

namespace {
// Replaces the field's text and leaves it with Tab, so that the checks and formatting tied to
// leaving the field run; setting the text directly would not leave it. An empty text types
// nothing, so the old content stays, merely selected.
void typeAndTab(QLineEdit* e, const QString& text)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Tab);
}
}

class SettlementScreenTest : public ChargesTest {
protected:
    // FL1 has three schedule rows here, one paid and one part paid, and PL1 has two unpaid ones.
    // Both loans fall due next on 28-02-2027, the earliest redemption date the screen accepts for
    // them.
    void SetUp() override
    {
        ChargesTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        loan("FL1", "C2", "HQ", 1, "1000", "100", "0", D("28-02-2027"));
        sch("FL1", 1, D("31-01-2027"), "200", "20", "200", "20");
        sch("FL1", 2, D("28-02-2027"), "200", "16", "0", "0");
        sch("FL1", 3, D("31-03-2027"), "200", "12", "0", "2");
        loan("PL1", "C1", "HQ", 0, "880", "30", "-10", D("28-02-2027"));
        sch("PL1", 1, D("28-02-2027"), "250", "50", "0", "0");
        sch("PL1", 2, D("31-03-2027"), "250", "50", "0", "0");
    }
};

// The two later dates are filled in at one and two months after the first. On 28-03-2027 row 3 is
// not yet due, so the second column repeats 1,116.00; by 28-04-2027 it is, and its 10.00 of unpaid
// interest makes the third 1,126.00.
TEST_F(SettlementScreenTest, OpensOnTheHandedLoanAndQuotesThreeDates)
{
    ScriptedResponder r;
    // Set before the window is constructed, so that it opens with this loan and shows the captions
    // for a flexi loan.
    HandOverLoanID = QStringLiteral("FL1");
    Settlementfrm f;
    ASSERT_TRUE(showActive(f));
    EXPECT_EQ(f.CustName->text(), QStringLiteral("LIM MEI LING"));
    EXPECT_EQ(f.OthBal->text(), QStringLiteral("100.00"));
    EXPECT_EQ(f.TotalBal->text(), QStringLiteral("1,100.00"));
    EXPECT_EQ(f.Label10->text(), QStringLiteral("Installment Amt"));
    EXPECT_EQ(f.Label11->text(), QStringLiteral("Settlement Amt"));
    typeAndTab(f.SettledDate, QStringLiteral("28/2/2027"));
    // The typed date is the next due date itself, which is allowed, so no message may have
    // appeared.
    EXPECT_TRUE(r.prompts().isEmpty()) << r.texts().join(QStringLiteral(" | ")).toStdString();
    // Slashes and a single-digit month are accepted and rewritten in the screen's own form.
    EXPECT_EQ(f.SettledDate->text(), QStringLiteral("28-02-2027"));
    EXPECT_EQ(f.SettledDate2->text(), QStringLiteral("28-03-2027"));
    EXPECT_EQ(f.SettledDate3->text(), QStringLiteral("28-04-2027"));
    EXPECT_EQ(f.NPayment->text(), QStringLiteral("216.00"));
    EXPECT_EQ(f.EPayment->text(), QStringLiteral("800.00"));
    EXPECT_EQ(f.OPayment->text(), QStringLiteral("100.00"));
    EXPECT_EQ(f.SettledAmt->text(), QStringLiteral("1,116.00"));
    EXPECT_EQ(f.SettledAmt2->text(), QStringLiteral("1,116.00"));
    EXPECT_EQ(f.SettledAmt3->text(), QStringLiteral("1,126.00"));
    // A later first date keeps the other two dates.
    typeAndTab(f.SettledDate, QStringLiteral("31-03-2027"));
    // Dates already filled in are kept, even though the second one now lies before the first.
    EXPECT_EQ(f.SettledDate2->text(), QStringLiteral("28-03-2027"));
    EXPECT_EQ(f.SettledAmt->text(), QStringLiteral("1,126.00"));
    // Emptying the second date empties its column.
    typeAndTab(f.SettledDate2, QString());
    QTest::keyClick(f.SettledDate2, Qt::Key_Delete);
    // Typing an empty text left the old date in place, so the field is cleared here and then left
    // once more to make the screen react to the empty value.
    f.SettledDate2->clear();
    f.SettledDate2->setFocus();
    QTest::keyClick(f.SettledDate2, Qt::Key_Tab);
    EXPECT_TRUE(f.SettledAmt2->text().isEmpty());
    EXPECT_TRUE(f.NPayment2->text().isEmpty());
}

TEST_F(SettlementScreenTest, DateRules)
{
    ScriptedResponder r;
    HandOverLoanID = QStringLiteral("PL1");
    Settlementfrm f;
    ASSERT_TRUE(showActive(f));
    EXPECT_EQ(f.Label10->text(), QStringLiteral("Payable Amount"));
    EXPECT_EQ(f.Label11->text(), QStringLiteral("Settlement Disc"));
    // One day before the next due date: refused, and nothing filled from it.
    r.answer(MsgResOk);
    // A refused date must have no effect beyond the message: the other two dates stay blank, no
    // quote is shown and the focus returns to the field.
    typeAndTab(f.SettledDate, QStringLiteral("27-02-2027"));
    EXPECT_EQ(r.lastText(), QStringLiteral("Redemption date cannot less than Next Due Date"));
    EXPECT_EQ(r.lastTitle(), QStringLiteral("Loan Settlement"));
    EXPECT_TRUE(f.SettledDate2->text().isEmpty());
    EXPECT_TRUE(f.SettledDate3->text().isEmpty());
    EXPECT_TRUE(f.SettledAmt->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), f.SettledDate);
    r.answer(MsgResOk);
    // A date that does not exist gets its own message, and that box has no title, unlike the one
    // for a date that is too early.
    typeAndTab(f.SettledDate, QStringLiteral("31-02-2027"));
    EXPECT_EQ(r.lastText(), QStringLiteral("Invalid Redemption Date"));
    EXPECT_TRUE(r.lastTitle().isEmpty());
    // The next due date itself is accepted: R is the 50.00 of the row due later.
    const int shown = int(r.prompts().size());
    typeAndTab(f.SettledDate, QStringLiteral("28-02-2027"));
    EXPECT_EQ(int(r.prompts().size()), shown);
    EXPECT_EQ(f.NPayment->text(), QStringLiteral("880.00"));
    EXPECT_EQ(f.OPayment->text(), QStringLiteral("20.00"));
    EXPECT_EQ(f.EPayment->text(), QStringLiteral("50.00"));
    // 880.00 + 20.00 - 50.00. The row due on the date itself gives no discount; the 50.00 is the
    // interest of the row due on 31-03-2027.
    EXPECT_EQ(f.SettledAmt->text(), QStringLiteral("850.00"));
    // The third date before the next due date is refused too.
    r.answer(MsgResOk);
    typeAndTab(f.SettledDate3, QStringLiteral("01-01-2027"));
    EXPECT_EQ(r.lastText(), QStringLiteral("Redemption date cannot less than Next Due Date"));
    // A code that is not stored clears the screen.
    r.answer(MsgResOk);
    typeAndTab(f.LoanID, QStringLiteral("NOPE"));
    EXPECT_EQ(r.lastText(), QStringLiteral("Loan ID NOPE not found"));
    EXPECT_TRUE(f.LoanID->text().isEmpty());
    EXPECT_TRUE(f.LoanBal->text().isEmpty());
    // The captions follow the loan type, so clearing a personal loan also has to put back the
    // default ones, which are those of a flexi loan.
    EXPECT_EQ(f.Label10->text(), QStringLiteral("Installment Amt"));
}

// The payment screen is replaced by a menu action that copies the hand-over globals at the moment
// it runs. They have to be copied there, because the settlement screen empties them once the
// action returns.
TEST_F(SettlementScreenTest, SettleHandsTheFirstColumnToThePaymentScreen)
{
    ScriptedResponder r;
    // Checks the hidden button only while no payment action is registered in this process. The
    // window must be constructed before the registration below, since the button depends on
    // whether the action exists.
    if (!HasMenuAction(QStringLiteral("PaymentFrm"))) {
        Settlementfrm without;
        EXPECT_TRUE(without.Command4->isHidden());
    }
    // A stand-in payment screen records what it was handed.
    static QStringList handed;
    static QString handedText, handedLoan;
    static bool registered = false;
    static bool active = false;
    if (!registered) {
        RegisterMenuAction(QStringLiteral("PaymentFrm"), [] {
            if (!active) return;
            handed = SettlementQuoteTexts;
            handedText = HandOverText;
            handedLoan = HandOverLoanID;
            // Stands for a payment that was saved, the outcome the settlement screen finds when
            // control comes back to it.
            PaymentSaved = true;
        });
        registered = true;
    }
    active = true;
    HandOverLoanID = QStringLiteral("FL1");
    Settlementfrm f;
    ASSERT_TRUE(showActive(f));
    // Emptied after loading, so the loan ID that the action receives must have been set by the
    // settlement screen itself and not be left over from opening it.
    HandOverLoanID.clear();
    // Asks whether the button is hidden, which can be told even for a window that has not been
    // shown, as with the one constructed earlier.
    EXPECT_FALSE(f.Command4->isHidden());
    r.answer(MsgResOk);
    QTest::mouseClick(f.Command4, Qt::LeftButton);
    EXPECT_EQ(r.lastText(), QStringLiteral("Settlement date is required"));
    typeAndTab(f.SettledDate, QStringLiteral("28-02-2027"));
    r.answer(MsgResNo);
    QTest::mouseClick(f.Command4, Qt::LeftButton);
    EXPECT_EQ(r.lastText(), QStringLiteral("Confirm to settlement ?"));
    // Answering No must stop before the action runs.
    EXPECT_TRUE(handed.isEmpty());
    r.answer(MsgResYes);
    QTest::mouseClick(f.Command4, Qt::LeftButton);
    active = false;
    // The amount paid is 1,116.00 - 100.00 as plain text, 1016, because the other charges go
    // separately in the sixth element.
    EXPECT_EQ(handed, (QStringList{"1", "28-02-2027", "1016", "216.00", "800.00", "100.00", "0"}));
    EXPECT_EQ(handedText, QStringLiteral("New Payment"));
    EXPECT_EQ(handedLoan, QStringLiteral("FL1"));
    // What was handed over is cleared again, so that a window opened later does not take this
    // quote or loan for its own.
    EXPECT_TRUE(SettlementQuoteTexts.isEmpty());
    EXPECT_TRUE(HandOverText.isEmpty());
    EXPECT_TRUE(HandOverLoanID.isEmpty());
    // The screen stays with its values.
    EXPECT_EQ(f.SettledAmt->text(), QStringLiteral("1,116.00"));
}

// Without a loan the print button shows one message and does not ask for confirmation. With one,
// the report receives its values as parameters, and these can be checked whether or not the report
// could be produced.
TEST_F(SettlementScreenTest, LetterOnlyForALoadedLoan)
{
    ScriptedResponder r;
    Settlementfrm f;
    ASSERT_TRUE(showActive(f));
    r.answer(MsgResOk);
    QTest::mouseClick(f.CmdPrint, Qt::LeftButton);
    EXPECT_EQ(r.texts(), QStringList{QStringLiteral("Loan ID is required")});
    typeAndTab(f.LoanID, QStringLiteral("PL1"));
    typeAndTab(f.SettledDate, QStringLiteral("28-02-2027"));
    // Sends the report to a file in the test's folder, so that no preview window or printer is
    // involved.
    f.CR1->setDestination(ReportDestination::File);
    f.CR1->setPrintFileName(home_ + QStringLiteral("/letter.pdf"));
    r.clear();
    r.answer(MsgResYes);
    // A second answer for the message that follows when the template is absent. That message is
    // expected only if the file is not there.
    r.answer(MsgResOk);
    QTest::mouseClick(f.CmdPrint, Qt::LeftButton);
    ASSERT_GE(r.prompts().size(), 1);
    EXPECT_EQ(r.prompts()[0].text, QStringLiteral("Confirm to print settlement letter ?"));
    // Without its template in the program folder the engine says so.
    if (!QFile::exists(home_ + QStringLiteral("/reports/SettlementLetter.json")))
        EXPECT_EQ(r.lastText(), QStringLiteral("There is no report template for SettlementLetter.rpt."));
    // The settings are read after printing, once the screen has filled them in. The parameter
    // texts have the form name;value;True and are found by index, with each date directly after
    // its amount.
    const ReportSettings& s = f.CR1->settings();
    EXPECT_TRUE(s.reportFileName.endsWith(QStringLiteral("/SettlementLetter.rpt")));
    EXPECT_EQ(s.selectionFormula, QStringLiteral("{LoanMast.LoanID}='PL1'"));
    EXPECT_EQ(s.parameterFields.value(0), QStringLiteral("RptID;N;True"));
    // The amount of the first column: 880.00 + 20.00 less the 50.00 of interest due on 31-03-2027.
    EXPECT_EQ(s.parameterFields.value(1), QStringLiteral("SettleAmt;850.00;True"));
    EXPECT_EQ(s.parameterFields.value(2), QStringLiteral("SettleDate;28-02-2027;True"));
    EXPECT_EQ(s.parameterFields.value(4), QStringLiteral("SettleDate2;28-03-2027;True"));
    EXPECT_EQ(s.parameterFields.value(6), QStringLiteral("SettleDate3;28-04-2027;True"));
}

// ---- Charge documents ----

class InvoiceScreenTest : public ChargesTest {
protected:
    // Opens the charge screen as if called from a loan: the title appears on message boxes, and
    // the kind is used for new documents. A test that hands over a charge ID gets the kind of the
    // stored row instead.
    void SetUp() override
    {
        ChargesTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        loan("L1", "C1", "HQ", 0, "900", "0", "0", D("31-03-2024"));
        ActionTitle = QStringLiteral("Edit Loan");
        HandOverLoanID = QStringLiteral("L1");
        HandOverChargeKind = kChargeCreditNote;
    }
    // Date and amount are typed so that they are formatted on leaving the field. The description
    // is set directly, as it is a multi-line box where Tab would not do the same.
    static void fill(Invoicefrm& f, const char* date, const char* amount, const char* desc)
    {
        typeAndTab(f.TrxDate, QString::fromLatin1(date));
        typeAndTab(f.ChargeAmt, QString::fromLatin1(amount));
        f.ChargeDesc->setPlainText(QString::fromLatin1(desc));
    }
};

// The first save is stopped by the sign rule before a confirmation is asked, so one answer is
// enough for it. The successful save shows two boxes, the confirmation and the result, and needs
// two.
TEST_F(InvoiceScreenTest, NewCreditNoteIsNumberedSavedAndKeptOnScreen)
{
    ScriptedResponder r;
    Invoicefrm f;
    ASSERT_TRUE(showActive(f));
    EXPECT_EQ(f.CustName->text(), QStringLiteral("TAN AH KOW"));
    EXPECT_EQ(f.CompCode->text(), QStringLiteral("HQ"));
    EXPECT_EQ(f.LoanLBL->text(), QStringLiteral("Credit Note"));
    fill(f, "5/3/2024", "150", "Goodwill");
    EXPECT_EQ(f.TrxDate->text(), QStringLiteral("05-03-2024"));
    EXPECT_EQ(f.ChargeAmt->text(), QStringLiteral("150.00"));
    r.answer(MsgResOk);
    QTest::mouseClick(f.SaveCmd, Qt::LeftButton);
    EXPECT_EQ(r.lastText(), QStringLiteral("Credit Note should be in negative amount"));
    typeAndTab(f.ChargeAmt, QStringLiteral("-150"));
    r.answer(MsgResYes);
    r.answer(MsgResOk);
    // Reset first, so that finding it true afterwards proves this save has set it.
    ChargeChanged = false;
    QTest::mouseClick(f.SaveCmd, Qt::LeftButton);
    EXPECT_EQ(r.lastText(), QStringLiteral("Record saved"));
    EXPECT_EQ(f.ChargeID->text(), QStringLiteral("HQ#CN0001"));
    EXPECT_TRUE(ChargeChanged);
    EXPECT_EQ(chargeMoney(QStringLiteral("HQ#CN0001"), "ChargeAmt"), M("-150"));
    EXPECT_EQ(loanMoney("L1", "TotInt"), M("-150"));
    // A further save edits the same row.
    typeAndTab(f.ChargeAmt, QStringLiteral("-100"));
    r.answer(MsgResYes);
    r.answer(MsgResOk);
    QTest::mouseClick(f.SaveCmd, Qt::LeftButton);
    // The number stays on the screen after the first save, and that is what turns the next one
    // into an edit. The total is then -100 and not -250, as it would be with a second row.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ChargeMast")), 1);
    EXPECT_EQ(loanMoney("L1", "TotInt"), M("-100"));
}

// The texts are set directly, so no field is left and the messages come from the save button
// alone. Date, amount and description are checked in that order, and a zero amount counts as none.
// The last step uses -5, a valid sign for a credit note, to reach the description check.
TEST_F(InvoiceScreenTest, RefusalsInOrder)
{
    ScriptedResponder r;
    Invoicefrm f;
    ASSERT_TRUE(showActive(f));
    struct Step { const char* date; const char* amount; const char* desc; const char* message; };
    const Step steps[] = {
        {"", "", "", "Date is required"},
        {"05-03-2024", "", "", "Amount is required"},
        {"05-03-2024", "0", "x", "Amount is required"},
        {"05-03-2024", "-5", "", "Description is required"},
    };
    for (const Step& s : steps) {
        f.TrxDate->setText(QString::fromLatin1(s.date));
        f.ChargeAmt->setText(QString::fromLatin1(s.amount));
        f.ChargeDesc->setPlainText(QString::fromLatin1(s.desc));
        r.answer(MsgResOk);
        QTest::mouseClick(f.SaveCmd, Qt::LeftButton);
        EXPECT_EQ(r.lastText(), QString::fromLatin1(s.message)) << s.message;
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ChargeMast")), 0);
    // Leaving the empty ID field of a new document.
    r.answer(MsgResOk);
    // Nothing is typed; the empty field is simply entered and left. The message says Invoice
    // although a credit note is being made, and the loan and kind on the screen survive it.
    typeAndTab(f.ChargeID, QString());
    EXPECT_EQ(r.lastText(), QStringLiteral("Invoice not found"));
    EXPECT_EQ(f.LoanID->text(), QStringLiteral("L1"));
    EXPECT_EQ(f.PType->text(), kChargeCreditNote);
}

// What a user may do depends on the kind of the stored row: a late charge can be deleted but not
// saved, a payment neither, and batch loan interest has both buttons enabled although its delete
// does nothing.
TEST_F(InvoiceScreenTest, ButtonsFollowTheKindOfTheStoredRow)
{
    batchRow({QStringLiteral("B1"), QStringLiteral("L1"), D("04-03-2024"), D("29-02-2024"), QStringLiteral("12.5")});
    batchRow({QStringLiteral("P1"), QStringLiteral("L1"), D("04-03-2024"), D("29-02-2024"), QStringLiteral("-3"), {}, kChargePayment});
    batchRow({QStringLiteral("BLI1"), QStringLiteral("L1"), D("04-03-2024"), D("29-02-2024"), QStringLiteral("5"), {}, kChargeBatchLoanInterest});
    struct Case { const char* id; bool save, del; };
    const Case cases[] = {{"B1", false, true}, {"P1", false, false}, {"BLI1", true, true}};
    for (const Case& c : cases) {
        HandOverChargeID = QString::fromLatin1(c.id);
        // A fresh window for each case, because the handed charge is read during construction. It
        // is not shown, as the state of the buttons can be read without that.
        Invoicefrm f;
        EXPECT_EQ(f.SaveCmd->isEnabled(), c.save) << c.id;
        EXPECT_EQ(f.CmdDelete->isEnabled(), c.del) << c.id;
        EXPECT_FALSE(f.SearchCmd1->isEnabled());
        EXPECT_TRUE(f.ChargeID->isReadOnly());
        EXPECT_EQ(f.LoanLBL->text(), QString::fromLatin1(c.id) == QLatin1String("B1") ? kChargeBatch
                                     : QString::fromLatin1(c.id) == QLatin1String("P1") ? kChargePayment : kChargeBatchLoanInterest);
    }
    ScriptedResponder r;
    // A late charge: print does nothing; delete works and recomputes the totals.
    HandOverChargeID = QStringLiteral("B1");
    Invoicefrm f;
    ASSERT_TRUE(showActive(f));
    QTest::mouseClick(f.CmdPrint, Qt::LeftButton);
    EXPECT_TRUE(r.prompts().isEmpty());
    r.answer(MsgResYes);
    r.answer(MsgResOk);
    // Reset so that the flag found afterwards comes from this delete and not from an earlier test.
    ChargeChanged = false;
    QTest::mouseClick(f.CmdDelete, Qt::LeftButton);
    EXPECT_EQ(r.lastText(), QStringLiteral("B1 deleted"));
    EXPECT_TRUE(ChargeChanged);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ChargeMast WHERE ChargeID = 'B1'")), 0);
    EXPECT_EQ(f.PType->text(), kChargeCreditNote);   // cleared back to the hand-over kind
    // "Batch Loan Interest": delete does nothing; a save keeps its sign and leaves the totals out.
    HandOverChargeID = QStringLiteral("BLI1");
    Invoicefrm g;
    ASSERT_TRUE(showActive(g));
    // Forgets the boxes of the first window, or the check for no prompts would count those.
    r.clear();
    QTest::mouseClick(g.CmdDelete, Qt::LeftButton);
    EXPECT_TRUE(r.prompts().isEmpty());
    typeAndTab(g.ChargeAmt, QStringLiteral("-4"));
    r.answer(MsgResYes);
    r.answer(MsgResOk);
    QTest::mouseClick(g.SaveCmd, Qt::LeftButton);
    EXPECT_EQ(r.lastText(), QStringLiteral("Record saved"));
    EXPECT_EQ(chargeMoney(QStringLiteral("BLI1"), "ChargeAmt"), M("-4"));
    // The payment row of -3 is all that counts here. Had the interest row been included after its
    // change to -4, the total would be -7.
    EXPECT_EQ(loanMoney("L1", "TotInt"), M("-3"));
}

// Saving without edit rights opens a window for a supervisor. Turned down, the save is refused;
// approved, it goes ahead, and the next save in the same window does not ask again. Approval does
// not extend to deleting.
TEST_F(InvoiceScreenTest, UserWithoutRightsIsAskedForACoSignatureOnceAndCannotDelete)
{
    // The document is filled by position, so a field added to or moved within the struct would
    // shift these values without a word from the compiler where the types still fit.
    const QString id = SaveChargeDocument(ChargeDocument{{}, QStringLiteral("L1"), {}, {}, kChargeInvoice, QStringLiteral("Fee"), {},
                                                         D("05-03-2024"), {}, {}, M("20"), {}, {}},
                                          false)
                           .ChargeID;
    UserAllowEdit = UserAllowDelete = false;
    ScriptedResponder r;
    HandOverChargeID = id;
    Invoicefrm f;
    ASSERT_TRUE(showActive(f));
    int asked = 0;
    bool approve = false;
    // Takes the place of the supervisor window: it counts how often one is opened and sets the
    // approval that the screen reads after it closes. The flag is captured by reference, so
    // changing it below alters the next reply.
    auto prev = SetModalInterceptor([&](QDialog&) -> std::optional<int> {
        ++asked;
        SupervisorApproved = approve;
        return 0;
    });
    r.answer(MsgResOk);
    QTest::mouseClick(f.SaveCmd, Qt::LeftButton);
    EXPECT_EQ(r.lastText(), QStringLiteral("User U1 Level not allow to edit or delete record"));
    EXPECT_EQ(r.lastTitle(), QStringLiteral("Edit Loan"));
    approve = true;
    r.answer(MsgResYes);
    r.answer(MsgResOk);
    QTest::mouseClick(f.SaveCmd, Qt::LeftButton);
    r.answer(MsgResYes);
    r.answer(MsgResOk);
    QTest::mouseClick(f.SaveCmd, Qt::LeftButton);
    SetModalInterceptor(prev);
    // One refused and one approved request. The third save asked for a confirmation but opened no
    // window.
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(r.lastText(), QStringLiteral("Record saved"));
    // A single answer, because the refusal comes before the usual question whether to delete.
    r.answer(MsgResOk);
    QTest::mouseClick(f.CmdDelete, Qt::LeftButton);
    EXPECT_EQ(r.lastText(), QStringLiteral("You are not allow to delete record"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ChargeMast")), 1);
}

// Runs the real template through the engine and reads the text back from the PDF. The hand-over
// kind is still a credit note, so the word Invoice in the question shows that the stored row
// decides the kind.
TEST_F(InvoiceScreenTest, PrintsTheInvoiceThroughItsTemplate)
{
    const QString id = SaveChargeDocument(ChargeDocument{{}, QStringLiteral("L1"), {}, {}, kChargeInvoice, QStringLiteral("Legal fee"), {},
                                                         D("05-03-2024"), {}, {}, M("1234.5"), {}, {}},
                                          false)
                           .ChargeID;
    ScriptedResponder r;
    HandOverChargeID = id;
    Invoicefrm f;
    ASSERT_TRUE(showActive(f));
    // Points the engine at the templates of the source tree, found relative to the test support
    // folder, as the test's own home folder need not contain them.
    f.CR1->setTemplateFolder(QStringLiteral(KESTREL_TEST_SUPPORT_DIR "/../../data/reports"));
    f.CR1->setDestination(ReportDestination::File);
    const QString pdf = home_ + QStringLiteral("/invoice.pdf");
    f.CR1->setPrintFileName(pdf);
    r.answer(MsgResYes);
    QTest::mouseClick(f.CmdPrint, Qt::LeftButton);
    // The confirmation is the only box. A missing template or a failed report would add a message
    // and break this comparison.
    EXPECT_EQ(r.texts(), QStringList{QStringLiteral("Confirm to print Invoice HQ#INV0001 ?")});
    EXPECT_EQ(f.CR1->parameterField(0), QStringLiteral("RptID;Invoice;True"));
    EXPECT_EQ(f.CR1->settings().selectionFormula, QStringLiteral("{ChargeMast.ChargeID} = 'HQ#INV0001'"));
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("HQ#INV0001"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Legal fee"))) << text.toStdString();
    // The stored 1234.5 has to reach the page with its grouping comma and two decimals.
    EXPECT_TRUE(text.contains(QStringLiteral("1,234.50"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("TAN AH KOW"))) << text.toStdString();
}

// The invoice account is blank at first, and that alone stops a credit note from being saved, so
// the link setup is checked as a whole and not just for the kind at hand.
TEST_F(InvoiceScreenTest, WithTheLinkOnTheSavePostsAndTheDeleteReverses)
{
    Sys.LinkAcc = QStringLiteral("1");
    Exec(QStringLiteral("INSERT INTO LinkAccMast (SeqNo, LinkID, LinkAccCode) VALUES (1, 'ARINV', '')"));
    Exec(QStringLiteral("INSERT INTO LinkAccMast (SeqNo, LinkID, LinkAccCode) VALUES (2, 'ARCN', '510-000')"));
    ScriptedResponder r;
    Invoicefrm f;
    ASSERT_TRUE(showActive(f));
    fill(f, "05-03-2024", "-150", "Goodwill");
    // No declines the offer to open the setup and also gives up the save, so no row is stored.
    r.answer(MsgResNo);
    QTest::mouseClick(f.SaveCmd, Qt::LeftButton);
    EXPECT_EQ(r.lastText(), QStringLiteral("Link Account not complete setup\nDo you want to setup now ?"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ChargeMast")), 0);
    Exec(QStringLiteral("UPDATE LinkAccMast SET LinkAccCode = '500-000' WHERE LinkID = 'ARINV'"));
    r.answer(MsgResYes);
    r.answer(MsgResOk);
    QTest::mouseClick(f.SaveCmd, Qt::LeftButton);
    EXPECT_EQ(r.lastText(), QStringLiteral("Record saved"));
    // The number is 0001, so the save that was stopped drew none. The posted amount is positive
    // although the charge is -150.
    Recordset rs = OpenQuery(QStringLiteral("SELECT DebitAccNo, Amount FROM TM_ARCN WHERE DocNo = 'HQ#CN0001'"), {}, ConnName::Accounting);
    ASSERT_EQ(rs.rowCount(), 1);
    EXPECT_EQ(rs.money(0, QStringLiteral("Amount")), M("150"));
    r.answer(MsgResYes);
    r.answer(MsgResOk);
    QTest::mouseClick(f.CmdDelete, Qt::LeftButton);
    EXPECT_EQ(r.lastText(), QStringLiteral("HQ#CN0001 deleted"));
    // The credit note is taken back by an invoice of the same number.
    rs = OpenQuery(QStringLiteral("SELECT DebtorCode, Total FROM TM_ARInvoice WHERE DocNo = 'HQ#CN0001'"), {}, ConnName::Accounting);
    ASSERT_EQ(rs.rowCount(), 1);
    EXPECT_EQ(rs.text(0, 0), QStringLiteral("C1"));
    EXPECT_EQ(rs.money(0, QStringLiteral("Total")), M("150"));
    // The delete has to do two things: take the posting back in the accounting tables and
    // recompute the loan, whose total returns to zero without the credit note.
    EXPECT_EQ(loanMoney("L1", "TotInt"), Money());
}

// ---- Reversal and lists ----

class ReversalScreenTest : public ChargesTest {
protected:
    // The payment dated 05-03 was keyed in on 09-03. Those two dates bound the late charges the
    // screen offers for reversal, B5 to B9, while B4 and B10 stand just outside.
    void SetUp() override
    {
        ChargesTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        loan("L1", "C1", "HQ", 0, "900", "0", "0", D("31-03-2024"));
        for (int d = 4; d <= 10; ++d)
            batchRow({QStringLiteral("B%1").arg(d), QStringLiteral("L1"), QDate(2024, 3, d), D("29-02-2024"), QStringLiteral("12.5")});
        RecomputeChargeTotals(QStringLiteral("L1"));
        payment("L1-001", "L1", D("05-03-2024"), QDateTime(D("09-03-2024"), QTime(9, 0)), D("29-02-2024"));
    }
    // A cell without an item reads as an empty text, so a missing value fails a comparison instead
    // of crashing the test.
    static QString cell(QTableWidget* g, int r, int c) { return g->item(r, c) ? g->item(r, c)->text() : QString(); }
    // Changing the check state in column 6 makes the table report a changed item, as a user's
    // click would. The row must already be filled, since there is no check for a missing item
    // here.
    static void tick(QTableWidget* g, int r, bool on) { g->item(r, 6)->setCheckState(on ? Qt::Checked : Qt::Unchecked); }
};

// The screen must send only the rows whose tick the user changed. B6 is shown unticked although it
// has been waived since; sending it as unticked would ask for its amount back and undo the waiver.
TEST_F(ReversalScreenTest, ListReverseAndApplyKeepsAConcurrentWaiver)
{
    ScriptedResponder r;
    BatchLinkfrm f;
    ASSERT_TRUE(showActive(f));
    r.answer(MsgResOk);
    QTest::mouseClick(f.SaveCmd, Qt::LeftButton);
    EXPECT_EQ(r.lastText(), QStringLiteral("Date From is require"));
    typeAndTab(f.FromDate, QStringLiteral("1/3/2024"));
    typeAndTab(f.ToDate, QStringLiteral("31-03-2024"));
    QTest::mouseClick(f.SaveCmd, Qt::LeftButton);
    ASSERT_EQ(f.PaymentDG->rowCount(), 1);
    // The signal is emitted directly, which runs the screen's handler without having to work out
    // where the row lies on the screen.
    emit f.PaymentDG->cellDoubleClicked(0, 0);
    ASSERT_EQ(f.vsd->rowCount(), 5);   // 05-03 to 09-03
    EXPECT_EQ(cell(f.vsd, 0, 0), QStringLiteral("1 "));
    EXPECT_EQ(cell(f.vsd, 0, 1), QStringLiteral("B5"));
    EXPECT_EQ(cell(f.vsd, 0, 5), QStringLiteral("12.50"));
    EXPECT_EQ(cell(f.vsd, 0, 7), QStringLiteral("0.00"));
    // Column 7 holds the amount set aside for a ticked row. It is hidden from the user but still
    // filled in, which is how unticking can give the amount back.
    EXPECT_TRUE(f.vsd->isColumnHidden(7));
    tick(f.vsd, 0, true);
    // Ticking changes the grid alone, moving 12.50 from column 5 to column 7. The database is not
    // written until the changes are applied.
    EXPECT_EQ(cell(f.vsd, 0, 5), QStringLiteral("0.00"));
    EXPECT_EQ(cell(f.vsd, 0, 7), QStringLiteral("12.50"));
    // Meanwhile the payment screen waives B6, which the grid still shows standing.
    Exec(QStringLiteral("UPDATE ChargeMast SET OrgAmt = ChargeAmt, ChargeAmt = 0 WHERE ChargeID = 'B6'"));
    r.answer(MsgResYes);
    r.answer(MsgResOk);
    QTest::mouseClick(f.SSCommand2, Qt::LeftButton);
    EXPECT_EQ(r.lastText(), QStringLiteral("Process changs done"));
    EXPECT_EQ(chargeMoney(QStringLiteral("B5"), "ChargeAmt"), Money());
    EXPECT_EQ(chargeMoney(QStringLiteral("B5"), "OrgAmt"), M("12.5"));
    EXPECT_EQ(chargeMoney(QStringLiteral("B6"), "ChargeAmt"), Money());
    EXPECT_EQ(chargeMoney(QStringLiteral("B6"), "OrgAmt"), M("12.5"));
    // Seven charges make 87.50; B5, reversed here, and B6, waived elsewhere, take off 12.50 each.
    EXPECT_EQ(loanMoney("L1", "TotCollectorAmt"), M("62.5"));
    // "ALL" unticked gives every ticked row its amount back.
    const QPoint box(6, f.Check1->height() / 2);
    QTest::mouseClick(f.Check1, Qt::LeftButton, {}, box);
    EXPECT_TRUE(f.Check1->isChecked());
    // Ticked and unticked again, B6 ends as it was listed and so is not a change. Only B5 is given
    // back, which makes the total 87.50 - 12.50 = 75.00.
    QTest::mouseClick(f.Check1, Qt::LeftButton, {}, box);
    EXPECT_EQ(cell(f.vsd, 0, 5), QStringLiteral("12.50"));
    r.answer(MsgResYes);
    r.answer(MsgResOk);
    QTest::mouseClick(f.SSCommand2, Qt::LeftButton);
    EXPECT_EQ(chargeMoney(QStringLiteral("B5"), "ChargeAmt"), M("12.5"));
    EXPECT_EQ(chargeMoney(QStringLiteral("B6"), "ChargeAmt"), Money());
    EXPECT_EQ(loanMoney("L1", "TotCollectorAmt"), M("75"));
}

// The loan ID is converted to capitals before it is used, as the question shows. Answering No
// empties the field and lists nothing; Yes lists the seven late charges whatever their date and
// adds a closing message, hence the second answer.
TEST_F(ReversalScreenTest, LoanFieldAsksBeforeListingEveryCharge)
{
    ScriptedResponder r;
    BatchLinkfrm f;
    ASSERT_TRUE(showActive(f));
    QTest::mouseClick(f.SSCommand2, Qt::LeftButton);   // empty grid: nothing asked
    EXPECT_TRUE(r.prompts().isEmpty());
    r.answer(MsgResNo);
    typeAndTab(f.LoanID, QStringLiteral("l1"));
    EXPECT_EQ(r.lastText(), QStringLiteral("Confirm to retrieve all Late Charges from Loan ID L1 ?"));
    EXPECT_TRUE(f.LoanID->text().isEmpty());
    EXPECT_EQ(f.vsd->rowCount(), 0);
    r.answer(MsgResYes);
    r.answer(MsgResOk);
    typeAndTab(f.LoanID, QStringLiteral("l1"));
    EXPECT_EQ(r.lastText(), QStringLiteral("All late charges for Loan ID L1"));
    EXPECT_EQ(f.vsd->rowCount(), 7);
}

// For this list the charge hand-over carries a month instead of a charge ID. It is emptied after
// construction, so the ID found later by the charge screen must come from the row that was
// double-clicked.
TEST_F(ReversalScreenTest, MonthListReloadsAfterADeleteAndBatchListingRunsTheStatement)
{
    RegisterServicingChargeMenuActions();
    ScriptedResponder r;
    HandOverLoanID = QStringLiteral("L1");
    HandOverChargeID = QStringLiteral("2024-03");
    LoanLateChargefrm m;
    HandOverChargeID.clear();
    EXPECT_EQ(m.windowTitle(), QStringLiteral("Late Charge - L1"));
    ASSERT_EQ(m.ChargesDG->rowCount(), 7);
    // The charge screen opened from the list deletes the row.
    auto prev = SetModalInterceptor([&](QDialog& d) -> std::optional<int> {
        if (auto* inv = qobject_cast<Invoicefrm*>(&d)) {
            EXPECT_EQ(inv->ChargeID->text(), QStringLiteral("B4"));
            r.answer(MsgResYes);
            r.answer(MsgResOk);
            QTest::mouseClick(inv->CmdDelete, Qt::LeftButton);
        }
        return 0;
    });
    m.ChargesDG->setCurrentCell(0, 0);
    emit m.ChargesDG->cellDoubleClicked(0, 0);
    SetModalInterceptor(prev);
    EXPECT_EQ(m.ChargesDG->rowCount(), 6);
    // The charge ID handed to the charge screen must not stay behind for whichever window opens
    // next.
    EXPECT_TRUE(HandOverChargeID.isEmpty());

    HandOverBatchChargeIDs.clear();
    BatchListfrm empty;
    EXPECT_EQ(empty.DG->rowCount(), 0);
    // The listing takes its charges from this list when it is constructed, so a new window is
    // needed after changing it; the one above keeps its empty grid.
    HandOverBatchChargeIDs = QStringList{QStringLiteral("B9"), QStringLiteral("B10")};
    BatchListfrm b;
    ASSERT_EQ(b.DG->rowCount(), 2);
    EXPECT_EQ(b.DG->item(0, 0)->text(), QStringLiteral("B9"));
    EXPECT_EQ(b.DG->item(0, 2)->text(), QStringLiteral("09-03-2024"));
    EXPECT_EQ(b.DG->item(0, 4)->text(), QStringLiteral("12.50"));
}

TEST_F(ReversalScreenTest, LateInterestScreenOnlyChecksItsDate)
{
    ScriptedResponder r;
    LateIntfrm f;
    ASSERT_TRUE(showActive(f));
    r.answer(MsgResOk);
    QTest::mouseClick(f.SaveCmd, Qt::LeftButton);
    EXPECT_EQ(r.texts(), QStringList{QStringLiteral("Process Up to Date is required")});
    EXPECT_EQ(r.lastTitle(), QStringLiteral("Late Interest Process"));
    f.DateTo->setText(QStringLiteral("whatever"));
    QTest::mouseClick(f.SaveCmd, Qt::LeftButton);
    // Still one box in total, so the second click, with some text in the field, showed no message.
    EXPECT_EQ(r.prompts().size(), 1);
}

// Pairs each menu entry with the class of the window it opens. They usually share a name, but
// LateChargeReveralMnu, spelled that way, opens BatchLinkfrm.
TEST_F(ReversalScreenTest, MenuActionsOpenTheScreens)
{
    RegisterServicingChargeMenuActions();
    struct Case { const char* item; const char* screen; };
    const Case cases[] = {{"Settlementfrm", "Settlementfrm"}, {"Invoicefrm", "Invoicefrm"}, {"BatchListfrm", "BatchListfrm"},
                          {"LoanLateChargefrm", "LoanLateChargefrm"}, {"LateChargeReveralMnu", "BatchLinkfrm"}};
    for (const Case& c : cases) {
        QString opened;
        auto prev = SetModalInterceptor([&](QDialog& d) -> std::optional<int> {
            // The interceptor receives a plain dialog reference; the meta object gives the name of
            // the actual class. Returning a result here spares the test from having to close the
            // window.
            opened = QString::fromLatin1(d.metaObject()->className());
            return 0;
        });
        ASSERT_TRUE(HasMenuAction(QString::fromLatin1(c.item))) << c.item;
        FindMenuAction(QString::fromLatin1(c.item))();
        SetModalInterceptor(prev);
        EXPECT_EQ(opened, QString::fromLatin1(c.screen)) << c.item;
    }
}

// A Qt dialog closes on Escape by default, so these windows have to suppress it themselves;
// otherwise a stray key could throw away what was typed. The close buttons have different names,
// which is why each window is listed with its own.
TEST_F(ReversalScreenTest, EscDoesNotCloseTheWindowsTheirCloseButtonDoes)
{
    ScriptedResponder r;
    Settlementfrm s;
    Invoicefrm i;
    BatchLinkfrm b;
    LateIntfrm l;
    const QList<std::pair<QDialog*, QPushButton*>> windows = {{&s, s.Command1}, {&i, i.CancelCmd}, {&b, b.CancelCmd}, {&l, l.Command1}};
    for (const auto& [w, close] : windows) {
        SCOPED_TRACE(w->objectName().toStdString());
        ASSERT_TRUE(showActive(*w));
        QTest::keyClick(w, Qt::Key_Escape);
        EXPECT_TRUE(w->isVisible());
        QTest::mouseClick(close, Qt::LeftButton);
        EXPECT_FALSE(w->isVisible());
    }
}
