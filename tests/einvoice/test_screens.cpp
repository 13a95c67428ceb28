/*
 * Drives the export screen and the self-bill screen with key presses and mouse clicks, then checks
 * the boxes, the messages, the database rows and the requests that reached the local test server.
 * The export tests get their rows from an SQL statement stored in the Central database, which the
 * fixture writes before a screen opens. Answers to message boxes are queued on a ScriptedResponder
 * ahead of the click that raises them, and its texts are cleared between steps so that exact lists
 * can be compared. The self-bill tests build on the same fixture and add the code tables.
 */
#include "fixture.h"
#include "core/ui/modal.h"
#include "customers/ui/menus.h"
#include "einvoice/einvexport.h"
#include "einvoice/ui/EInvFrm.h"
#include "einvoice/ui/SelfBillFrm.h"
#include "support/responder.h"
#include "support/screens.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {
// Builds a SELECT without a table that yields one export row. @FromDate and @CompCode stay in the
// text as parameters for whoever runs the statement. Each arg call fills the lowest placeholders
// still open, so the calls must keep the order %1 to %6. The values go in unescaped, so a
// description must not hold an apostrophe, and the amount is passed as text to become a bare
// number.
QString line(const char* id, int seq, const char* desc, const char* amount, int qty, const char* tin)
{
    return QStringLiteral("SELECT '%1' AS eInvID, %2 AS SeqNo, @FromDate AS TrxDate, 'C1' AS CustID, 'ALI' AS CustName, "
                          "@CompCode AS CompCode, 'L1' AS LoanID, 1 AS SchID, 'Payment' AS InvType, '06' AS TaxType, "
                          "'%3' AS InvDesc, %4 AS InvAmt, %5 AS Qty, '%6' AS tin, '800101145555' AS CustTypeID, "
                          "'NRIC' AS CustType, '+60123456789' AS Phone, 'ali@x.my' AS Email, 'No 5' AS Address, "
                          "'10000' AS Postcode, 'George Town' AS City, '07' AS State, 'MYS' AS Country")
        .arg(QString::fromLatin1(id)).arg(seq).arg(QString::fromLatin1(desc), QString::fromLatin1(amount)).arg(qty)
        .arg(QString::fromLatin1(tin));
}
// Does nothing unless the environment variable names a folder, so a normal run writes no pictures.
// The folder must already exist, and a failed save does not fail the test.
void shoot(QWidget& w, const char* name)
{
    const QString dir = qEnvironmentVariable("KESTREL_SCREENSHOT_DIR");
    if (!dir.isEmpty()) w.grab().save(QDir(dir).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
}
// A double click on a grid cell as the user gives it: scrolled into view, pressed and
// released, then the double click itself.
void doubleClickCell(QTableWidget* g, int r, int c)
{
    g->scrollToItem(g->item(r, c));
    // Worked out after the scroll, because the rectangle is in viewport coordinates and moves with
    // the scroll position.
    const QPoint at = g->visualItemRect(g->item(r, c)).center();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
}
// Types text into a grid cell through its editor and commits it with Enter; the view
// commits an Enter on its next turn of the event loop.
}

// Sets up five export rows and what decides their fate. P1 is an invoice of two lines, P2 a credit
// note whose original P0 has a uuid, P3 an invoice with an empty tin, and P4 a credit note whose
// original P9 has no uuid on file. The tests count on exactly this mix, so a changed row shifts
// their totals.
class ScreenTest : public EInvTest {
protected:
    void SetUp() override
    {
        EInvTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        QString err;
        ASSERT_TRUE(db_->open(ConnName::Central, Store::Central, true, &err)) << err.toStdString();
        // P1 appears twice with SeqNo 1 and 2, which is how one document comes to have two lines;
        // the other IDs have one line each.
        const QString all = line("P1", 1, "Interest", "100.50", 1, "IG1") + QStringLiteral(" UNION ALL ")
                            + line("P1", 2, "Fee", "49.50", 3, "IG1") + QStringLiteral(" UNION ALL ")
                            + line("P2", 1, "Refund", "-150.00", 1, "IG1") + QStringLiteral(" UNION ALL ")
                            + line("P3", 1, "Walk-in", "20.00", 1, "") + QStringLiteral(" UNION ALL ")
                            + line("P4", 1, "Refund", "-5.00", 1, "");
        Exec(QStringLiteral("INSERT INTO DataExport (SID, SQLStatement) VALUES ('QVX-All', ?)"), {all}, ConnName::Central);
        SetInstallSetting(QStringLiteral("CentralDataSource"), db_->dataSource(ConnName::Central));
        // The connection served only to store the statement. It is closed once the setting holds
        // its data source, so the screens do not start with the fixture's connection still open.
        Db::close(ConnName::Central);
        addCompany(QStringLiteral("HQ"), QStringLiteral("inter-id"), QStringLiteral("inter-secret"));
        // KL gets a company record but no ECustMast row, unlike HQ below;
        // ACompanyWithoutProfileStopsProcess depends on that gap.
        addCompany(QStringLiteral("KL"), QStringLiteral("inter-id"), QStringLiteral("inter-secret"));
        Exec(QStringLiteral("INSERT INTO ECustMast (CustID, TIN, CustTypeID, CustType, MISCCode, CustName, Phone, Email, "
                            "Postcode, City, State, Country, Address) VALUES ('HQ', 'C999', '1234-K', 'BRN', '64920', "
                            "'HQ Credit', '+6041234', 'hq@x.my', '10000', 'George Town', '07', 'MYS', 'Lebuh 1')"));
        // OldPayID leads from a refund to the payment it reverses: P2 to P0 and P4 to P9. Only P0
        // then gets an EInvMast row with a uuid, so P2 can be sent as a credit note and P4 cannot.
        Exec(QStringLiteral("INSERT INTO PaymentMast (PayID, OldPayID) VALUES ('P2', 'P0')"));
        Exec(QStringLiteral("INSERT INTO PaymentMast (PayID, OldPayID) VALUES ('P4', 'P9')"));
        Exec(QStringLiteral("INSERT INTO EInvMast (eInvID, SeqNo, uuid) VALUES ('P0', 1, 'OLD-UUID-0')"));
        // Points the service addresses at the local test server, so the tests can script replies
        // and count requests by path.
        for (auto [k, p] : {std::pair{"GetEInvAPIInv", "/inter/invoice"}, {"GetEInvAPICN", "/inter/creditnote"},
                            {"GetEInvAPIConsolidated", "/inter/consolidated"}, {"GetEInvAPICancel", "/inter/cancel/"},
                            {"GetEInvAPIStatus", "/inter/status"}, {"GetEInvAPISelfBill", "/inter/selfbill"}})
            WriteSetting(QString::fromLatin1(k), server().url(QString::fromLatin1(p)));
        CurrentUserID = QStringLiteral("ANN");
        CurrentUserLevel = 5;
        CurrentCompCode = QStringLiteral("HQ");
    }
    void TearDown() override
    {
        // The interceptor set by a test holds references to that test's local variables, so it
        // must not outlive the test.
        SetModalInterceptor({});
        EInvTest::TearDown();
    }
    // Dates typed, Process pressed and confirmed.
    static void process(EInvFrm& f, ScriptedResponder& r)
    {
        // Keys and a Tab are used instead of setText so that the box goes through its typing and
        // leaving steps as it would for a user.
        QTest::keyClicks(f.DateFrom, QStringLiteral("01-03-2024"));
        QTest::keyClick(f.DateFrom, Qt::Key_Tab);
        QTest::keyClicks(f.DateTo, QStringLiteral("31-03-2024"));
        QTest::keyClick(f.DateTo, Qt::Key_Tab);
        // Queued before the click, because the question is raised and answered while the click is
        // still being handled.
        r.answer(MsgResYes);
        QTest::mouseClick(f.SaveCmd, Qt::LeftButton);
    }
    // The index returned also serves as the grid row, since rows() and the grid run in the same
    // order here. A missing row is recorded as a failure and 0 is returned; the test goes on, so
    // later checks may then speak of the wrong row.
    static int rowOf(EInvFrm& f, const char* id, int seq = 1)
    {
        for (int i = 0; i < f.rows().size(); ++i)
            if (f.rows()[i].cell(EInvCol::ID) == QLatin1String(id) && f.rows()[i].cell(EInvCol::SeqNo) == QString::number(seq)) return i;
        ADD_FAILURE() << "no row " << id;
        return 0;
    }
    // Space on the row's tick box, as the user turns it.
    static void pressTick(EInvFrm& f, int row)
    {
        // The key goes to the current cell, so the Proceed cell is made current first; otherwise
        // Space would act on whichever cell was current before.
        f.vsd->setFocus();
        f.vsd->setCurrentCell(row, EInvCol::Proceed);
        QTest::keyClick(f.vsd, Qt::Key_Space);
    }
};

TEST_F(ScreenTest, TicksFollowTheRowsAndAllLeavesCreditNotesWithoutTheirOriginal)
{
    ScriptedResponder r;
    EInvFrm f;
    ASSERT_TRUE(showActive(f));
    // Opening the screen for a company with a profile and a working token must raise no message.
    EXPECT_TRUE(r.texts().isEmpty()) << r.texts().join(QLatin1Char('|')).toStdString();
    process(f, r);
    ASSERT_EQ(f.rows().size(), 5) << r.lastText().toStdString();
    // That the question is still the last text shows that loading the rows raised nothing after
    // it.
    EXPECT_EQ(r.lastText(), QStringLiteral("Confirm to retrieve Invoice from 01-03-2024 to 31-03-2024 ?"));
    EXPECT_FALSE(f.SendType->isEnabled());
    const int p4 = rowOf(f, "P4"), p1 = rowOf(f, "P1"), p2 = rowOf(f, "P2");
    pressTick(f, p4);
    EXPECT_FALSE(f.rows()[p4].ticked) << "credit note without its original uuid";
    pressTick(f, p1);
    EXPECT_TRUE(f.rows()[p1].ticked);
    pressTick(f, p1);
    EXPECT_FALSE(f.rows()[p1].ticked);
    // C3 ticks the rows in one go but must keep to the rule just tested on the single tick: P4
    // stays off while the other four go on.
    QTest::mouseClick(f.C3, Qt::LeftButton);
    for (int i = 0; i < f.rows().size(); ++i) EXPECT_EQ(f.rows()[i].ticked, i != p4) << i;
    // The row data and the check state in the grid are held apart, so both are checked.
    EXPECT_EQ(f.vsd->item(p4, EInvCol::Proceed)->checkState(), Qt::Unchecked);
    EXPECT_EQ(f.vsd->item(p2, EInvCol::Proceed)->checkState(), Qt::Checked);
    shoot(f, "EInvFrm_ticked");
    QTest::mouseClick(f.C3, Qt::LeftButton);
    for (const ExportRow& row : f.rows()) EXPECT_FALSE(row.ticked);
}

TEST_F(ScreenTest, ExportThroughTheButtonShowsTheCountsOnce)
{
    // Only the consolidated path is scripted to fail. P3, the ticked row with no tin, is the one
    // that goes there, so it alone is refused.
    server().script(QStringLiteral("/inter/consolidated"), {answer(400, QStringLiteral("{\"message\": \"Invalid document\"}"))});
    ScriptedResponder r;
    EInvFrm f;
    ASSERT_TRUE(showActive(f));
    process(f, r);
    QTest::mouseClick(f.C3, Qt::LeftButton);
    // Drops the question left over from process(), so the list compared below holds just the
    // export's own messages.
    r.clear();
    r.answer(MsgResYes);
    QTest::mouseClick(f.CmdPrint, Qt::LeftButton);
    // The counts are of rows, not documents: P1's two lines and P2 make 3 succeeded, P3 makes 1
    // failed. P4 was never ticked and is in neither number.
    EXPECT_EQ(r.texts(), (QStringList{QStringLiteral("Confirm to Export E-Invoicing ?"),
                                     QStringLiteral("Submission completed\n3 row(s) succeeded, 1 failed")}));
    EXPECT_EQ(r.lastTitle(), QStringLiteral("E-Invoicing Data Export"));
    EXPECT_FALSE(f.CmdPrint->isEnabled());
    EXPECT_EQ(server().requestsTo(QStringLiteral("/inter/invoice")).size(), 1) << "P1's two lines go as one document";
    const int p1 = rowOf(f, "P1", 2), p3 = rowOf(f, "P3");
    // The second line of P1 is looked at on purpose: the uuid of the one document must reach each
    // of its rows, not just the first.
    EXPECT_FALSE(f.vsd->item(p1, EInvCol::Uuid)->text().isEmpty());
    // A row that went through and a row that was refused get different background colours.
    EXPECT_EQ(f.vsd->item(p1, EInvCol::Desc)->background().color(), QColor(255, 192, 192));
    EXPECT_EQ(f.vsd->item(p3, EInvCol::Desc)->background().color(), QColor(192, 192, 255));
    shoot(f, "EInvFrm_sent");

    // The reply of a row is shown by a double click elsewhere than its links; Cancel hides it.
    doubleClickCell(f.vsd, p3, EInvCol::Amount);
    EXPECT_TRUE(f.Msg->isVisible());
    EXPECT_EQ(f.Msg->toPlainText(), QStringLiteral("{\"message\": \"Invalid document\"}"));
    // With the reply showing, Cancel closes just the reply; the screen itself must stay open.
    QTest::mouseClick(f.CancelCmd, Qt::LeftButton);
    EXPECT_FALSE(f.Msg->isVisible());
    EXPECT_TRUE(f.isVisible());

    // A double click on the customer's name opens the customer of the row, by its name.
    RegisterCustomerMenuActions();
    QStringList opened;
    QString custId;
    // Stands in for running the dialog: it notes the class and the customer ID held at that
    // moment, and returns a result so that the test does not wait on a modal window. The ID has to
    // be read here, because it is empty again once the double click returns.
    SetModalInterceptor([&](QDialog& d) -> std::optional<int> {
        opened << QString::fromLatin1(d.metaObject()->className());
        custId = HandOverCustID;
        return 0;
    });
    doubleClickCell(f.vsd, p3, EInvCol::CustName);
    EXPECT_EQ(opened, QStringList{QStringLiteral("NewCustFrm")});
    EXPECT_EQ(custId, QStringLiteral("C1"));
    EXPECT_TRUE(HandOverCustID.isEmpty());
}

TEST_F(ScreenTest, AnErrorIsNeverFollowedByACompletionMessage)
{
    // Nothing is expected to listen on this port, so the call fails at the connection and not with
    // a reply from the service.
    WriteSetting(QStringLiteral("GetEInvAPIInv"), QStringLiteral("https://127.0.0.1:1/none"));
    WriteSetting(QStringLiteral("GetEInvAPIStatus"), QStringLiteral("https://127.0.0.1:1/none"));
    // Stored before Process is pressed, so that the status request has a document with a uuid to
    // ask about.
    Exec(QStringLiteral("INSERT INTO EInvMast (eInvID, SeqNo, uuid) VALUES ('P3', 1, 'UUID-P3')"));
    ScriptedResponder r;
    EInvFrm f;
    ASSERT_TRUE(showActive(f));
    process(f, r);
    pressTick(f, rowOf(f, "P1"));
    r.clear();
    r.answer(MsgResYes);
    QTest::mouseClick(f.CmdPrint, Qt::LeftButton);
    // Exactly two texts, the question and the error. A third would be the completion message that
    // must not follow.
    ASSERT_EQ(r.texts().size(), 2) << r.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(r.texts()[1].startsWith(QStringLiteral("an error occur during exporting eInvoicing\n")));
    // After a failed call the export stays open for another try, whereas after the completed run
    // in the test above the button is off.
    EXPECT_TRUE(f.CmdPrint->isEnabled());
    r.clear();
    r.answer(MsgResYes);
    QTest::mouseClick(f.CmdStatus, Qt::LeftButton);
    ASSERT_EQ(r.texts().size(), 2) << r.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(r.texts()[0], QStringLiteral("Comfirn to get Status ?"));
    EXPECT_TRUE(r.texts()[1].startsWith(QStringLiteral("an error occur during Get Status\n")));
}

TEST_F(ScreenTest, ACompanyWithoutProfileStopsProcess)
{
    ScriptedResponder r;
    EInvFrm f;
    ASSERT_TRUE(showActive(f));
    // HQ is the starting company and has a profile, so the button going off further down is due to
    // the change to KL.
    EXPECT_TRUE(f.SaveCmd->isEnabled());
    f.CompCode->setFocus();
    QTest::keyClick(f.CompCode, Qt::Key_Down);
    EXPECT_EQ(f.CompCode->currentText(), QStringLiteral("KL"));
    EXPECT_EQ(r.lastText(), QStringLiteral("Company E-Invoicing not found, cannot process submition"));
    EXPECT_FALSE(f.SaveCmd->isEnabled());
    EXPECT_FALSE(f.CmdPrint->isEnabled());
}

TEST_F(ScreenTest, ATokenFailureShowsItsReason)
{
    // The screens are told to trust a different authority from the one behind the test server's
    // certificate, so the secure connection fails before a token can be asked for.
    SetInstallSetting(QStringLiteral("EInvCAFile"), server().otherCaFile());
    const QString base = QStringLiteral("Company E-Invoicing not found, cannot process submition\n");
    {
        // The responder is created before the form because the message comes up while the form is
        // being constructed. The block ends both before the self-bill screen gets its own pair.
        ScriptedResponder r;
        EInvFrm f;
        ASSERT_EQ(r.texts().size(), 1);
        EXPECT_TRUE(r.lastText().startsWith(base) && r.lastText().contains(QStringLiteral("certificate"))) << r.lastText().toStdString();
        EXPECT_FALSE(f.SaveCmd->isEnabled());
    }
    {
        ScriptedResponder r;
        SelfBillFrm f;
        ASSERT_FALSE(r.texts().isEmpty());
        EXPECT_TRUE(r.lastText().startsWith(base) && r.lastText().contains(QStringLiteral("certificate"))) << r.lastText().toStdString();
    }
}

// A refused token or no token address leaves the company usable: Process opens, and the
// later calls go without a token.
TEST_F(ScreenTest, ARefusedOrMissingTokenStillOpensProcess)
{
    for (const char* c : {"refused", "no token address"}) {
        SCOPED_TRACE(c);
        // QByteArray compares the characters; comparing two const char pointers would compare
        // addresses. The change made in the first pass stays in the database for the second, which
        // then also empties the token address.
        if (QByteArray(c) == "refused")
            Exec(QStringLiteral("UPDATE CompMast SET ClientSecret = ? WHERE CompCode = 'HQ'"), {*EncryptSecret(QStringLiteral("wrong"))});
        else
            WriteSetting(QStringLiteral("GetTokenInv"), QString());
        ScriptedResponder r;
        EInvFrm f;
        // Unlike the certificate failure above, neither case may raise a message.
        EXPECT_TRUE(r.prompts().isEmpty()) << r.texts().join('|').toStdString();
        EXPECT_TRUE(f.SaveCmd->isEnabled());
    }
}

// Adds the code tables that the self-bill screen checks its entries against. Each holds just the
// code the tests use, so a single Down key in a list is enough to pick it.
class SelfBillScreenTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        Exec(QStringLiteral("INSERT INTO eTax (TaxCode, TaxName) VALUES ('06', 'Not Applicable')"));
        Exec(QStringLiteral("INSERT INTO eClass (ClassCode, ClassName) VALUES ('022', 'Others')"));
        Exec(QStringLiteral("INSERT INTO eState (StateCode, StateName) VALUES ('07', 'Pulau Pinang')"));
        Exec(QStringLiteral("INSERT INTO eCountry (CountryCode, CountryName) VALUES ('MYS', 'MALAYSIA')"));
        Exec(QStringLiteral("INSERT INTO eMiscCode (MiscCode, MiscName) VALUES ('00000', 'NOT APPLICABLE')"));
    }
    // Types the supplier's boxes in mixed form, such as a lower case country and a phone with a
    // dash, so that the tidying done by the screen can be checked. Focus is set on each box in
    // turn, so the result does not hang on the tab order. The date and the item lines are left to
    // the caller.
    static void fill(SelfBillFrm& f)
    {
        const std::pair<QWidget*, const char*> typed[] = {
            {f.InvoiceNo, "inv-9"}, {f.SuppName, "abu"},        {f.SuppIDNo, "800101145555"}, {f.SuppTin, "IG777"},
            {f.SuppMiscCode, "00000"}, {f.SuppAdd, "No 1"},     {f.SuppPostCode, "10000"},    {f.SuppCity, "GT"},
            {f.SuppState, "07"},    {f.SuppCountry, "mys"},     {f.SuppTel, "+6012-345"}};
        for (auto [box, text] : typed) {
            box->setFocus();
            QTest::keyClicks(box, QString::fromLatin1(text));
            QTest::keyClick(box, Qt::Key_Tab);
        }
        f.SuppIDType->setFocus();
        QTest::keyClick(f.SuppIDType, Qt::Key_Down);
    }
};

TEST_F(SelfBillScreenTest, LinesTaxFromTheRateOvertypedAndDeleteAsks)
{
    ScriptedResponder r;
    SelfBillFrm f;
    ASSERT_TRUE(showActive(f));
    f.vsd->setFocus();
    QTest::keyClick(f.vsd, Qt::Key_Insert);
    QTest::keyClick(f.vsd, Qt::Key_Insert);
    ASSERT_EQ(f.vsd->rowCount(), 2);
    // A new line starts with quantity 1 and tax code 06, before anything is typed.
    EXPECT_EQ(f.vsd->item(0, 2)->text(), QStringLiteral("1"));
    EXPECT_EQ(f.vsd->item(0, 4)->text(), QStringLiteral("06"));
    typeCell(f.vsd, 0, 1, QStringLiteral("Rice"));
    // Column 7 is the amount, 5 the rate and 6 the tax. The amount is entered first, so that
    // typing the rate has something to work on: 1234.50 at 6 percent gives 74.07.
    typeCell(f.vsd, 0, 7, QStringLiteral("1234.5"));
    typeCell(f.vsd, 0, 5, QStringLiteral("6"));
    EXPECT_EQ(f.vsd->item(0, 6)->text(), QStringLiteral("74.07"));
    typeCell(f.vsd, 1, 7, QStringLiteral("100"));
    typeCell(f.vsd, 1, 5, QStringLiteral("6"));
    // The rate alone would give 6.00 on 100. The typed 5.99 must stand and must also count in the
    // total.
    typeCell(f.vsd, 1, 6, QStringLiteral("5.99"));
    EXPECT_EQ(f.vsd->item(1, 6)->text(), QStringLiteral("5.99")) << "the tax may be overtyped";
    // The totals add both lines: 1,234.50 + 100.00 = 1,334.50, and for the tax 74.07 + 5.99 =
    // 80.06.
    EXPECT_EQ(f.SelfBillAmt->text(), QStringLiteral("1,334.50"));
    EXPECT_EQ(f.SelfBillTaxAmt->text(), QStringLiteral("80.06"));
    typeCell(f.vsd, 1, 2, QStringLiteral("abc"));
    EXPECT_EQ(r.lastText(), QStringLiteral("Invalid Qty"));
    // A refused quantity goes back to the value the cell had before.
    EXPECT_EQ(f.vsd->item(1, 2)->text(), QStringLiteral("1"));
    shoot(f, "SelfBillFrm_lines");

    r.clear();
    f.vsd->setCurrentCell(0, 1);
    r.answer(MsgResNo);
    QTest::keyClick(f.vsd, Qt::Key_Delete);
    EXPECT_EQ(r.lastText(), QStringLiteral("Confirm to delete line Rice ?"));
    EXPECT_EQ(f.vsd->rowCount(), 2);
    r.answer(MsgResYes);
    QTest::keyClick(f.vsd, Qt::Key_Delete);
    ASSERT_EQ(f.vsd->rowCount(), 1);
    // The line that remains was number 2 and must now be number 1, and the total drops to its own
    // 100.00.
    EXPECT_EQ(f.vsd->item(0, 0)->text(), QStringLiteral("1"));
    EXPECT_EQ(f.SelfBillAmt->text(), QStringLiteral("100.00"));
}

TEST_F(SelfBillScreenTest, SaveSubmitAndCancelThroughTheScreen)
{
    ScriptedResponder r;
    SelfBillFrm f;
    ASSERT_TRUE(showActive(f));
    // The checks stop at the first missing entry.
    f.TrxDate->clear();
    QTest::mouseClick(f.SaveCmd, Qt::LeftButton);
    EXPECT_EQ(r.texts(), QStringList{QStringLiteral("Date required")});
    f.TrxDate->setFocus();
    QTest::keyClicks(f.TrxDate, QStringLiteral("05-03-2025"));
    QTest::keyClick(f.TrxDate, Qt::Key_Tab);
    fill(f);
    // The dash typed by fill() is gone, and the country and the name are in capitals.
    EXPECT_EQ(f.SuppTel->text(), QStringLiteral("+6012345"));
    EXPECT_EQ(f.SuppCountry->text(), QStringLiteral("MYS"));
    EXPECT_EQ(f.SuppName->text(), QStringLiteral("ABU"));
    r.clear();
    QTest::mouseClick(f.SaveCmd, Qt::LeftButton);
    // The supplier's boxes are now complete, so the check moves on to the lines, of which there
    // are none yet.
    EXPECT_EQ(r.lastText(), QStringLiteral("Item Description required"));
    f.vsd->setFocus();
    QTest::keyClick(f.vsd, Qt::Key_Insert);
    typeCell(f.vsd, 0, 1, QStringLiteral("Rice"));
    typeCell(f.vsd, 0, 7, QStringLiteral("1000"));
    r.clear();
    QTest::mouseClick(f.SaveCmd, Qt::LeftButton);
    EXPECT_EQ(r.lastText(), QStringLiteral("Item No 1 Class Code  reqired"));
    // The class code is picked from a combo box placed in the cell, so the cell is made current
    // before its widget is fetched. The static_cast checks nothing and relies on that widget being
    // a QComboBox.
    f.vsd->setCurrentCell(0, 3);
    auto* pick = static_cast<QComboBox*>(f.vsd->cellWidget(0, 3));
    pick->setFocus();
    QTest::keyClick(pick, Qt::Key_Down);
    // 6 percent of 1000 gives the tax of 60 that is read back from SelfBillTrans after the save.
    typeCell(f.vsd, 0, 5, QStringLiteral("6"));
    r.clear();
    r.answer(MsgResYes);
    QTest::mouseClick(f.SaveCmd, Qt::LeftButton);
    EXPECT_EQ(r.texts(), (QStringList{QStringLiteral("Confirm to save and submit ? "),
                                     QStringLiteral("Record Saved and Submited Successfully")}));
    const QString sid = f.SID->text();
    // The number is made of the company code, #SB and a four-digit counter, which starts at 0001
    // as no self-bill is on file.
    EXPECT_EQ(sid, QStringLiteral("HQ#SB0001"));
    EXPECT_FALSE(f.uuid->text().isEmpty());
    EXPECT_FALSE(f.SaveCmd->isEnabled());
    EXPECT_TRUE(f.UserID->text().startsWith(QStringLiteral("User ID : ANN Submited at ")));
    // The uuid on the screen must be the one stored, as the cancel that follows works on this
    // document.
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT uuid FROM SelfBillMast WHERE SID = ?"), {sid}), f.uuid->text());
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT SelfBillTaxAmt FROM SelfBillTrans WHERE SID = ?"), {sid}).toDouble(), 60.0);
    ASSERT_EQ(f.vsd->rowCount(), 1);
    EXPECT_EQ(f.vsd->item(0, 3)->text(), QStringLiteral("022"));
    shoot(f, "SelfBillFrm_submitted");

    r.clear();
    r.answer(MsgResYes);
    QTest::mouseClick(f.SSCommand4, Qt::LeftButton);
    // The first and the last message are fixed; what is shown between them is left open, hence the
    // lower bound.
    ASSERT_GE(r.texts().size(), 3);
    EXPECT_EQ(r.texts()[0], QStringLiteral("Confirm to Cancel Selfbill HQ#SB0001 ?"));
    EXPECT_EQ(r.lastText(), QStringLiteral("Selfbill Cancelled"));
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT SelfBillStatus FROM SelfBillMast WHERE SID = ?"), {sid}), QStringLiteral("Cancelled"));
    // Cancelling changes the status but keeps the uuid, both in the table and on the screen.
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT uuid FROM SelfBillMast WHERE SID = ?"), {sid}), f.uuid->text());
    // Still one request from the submission: the cancel must not post the self-bill a second time.
    EXPECT_EQ(server().requestsTo(QStringLiteral("/inter/selfbill")).size(), 1);
}

TEST_F(SelfBillScreenTest, GetTinUsesTheCompanysOwnCredentialsAndAFreshTokenEachClick)
{
    // These credentials differ from the inter-id pair given to addCompany, so the token request
    // shows which pair was used. The secret is stored encrypted and must arrive at the server in
    // plain form.
    Exec(QStringLiteral("UPDATE CompMast SET MyTaxClientID = 'comp-tax-id', MyTaxClientSecret = ? WHERE CompCode = 'HQ'"),
         {*EncryptSecret(QStringLiteral("comp-tax-secret"))});
    ScriptedResponder r;
    SelfBillFrm f;
    ASSERT_TRUE(showActive(f));
    EXPECT_FALSE(f.Command1->isEnabled());
    f.SuppIDNo->setFocus();
    // The space and the ampersand are there to test the encoding of the query further down.
    QTest::keyClicks(f.SuppIDNo, QStringLiteral("800101 14&555"));
    EXPECT_FALSE(f.Command1->isEnabled()) << "no identity type yet";
    f.SuppIDType->setFocus();
    QTest::keyClick(f.SuppIDType, Qt::Key_Down);
    ASSERT_TRUE(f.Command1->isEnabled());
    QTest::mouseClick(f.Command1, Qt::LeftButton);
    EXPECT_EQ(f.SuppTin->text(), QStringLiteral("IG14&555"));
    // The button needs an ID number, an identity type and an empty TIN box; the TIN just filled in
    // turns it off again.
    EXPECT_FALSE(f.Command1->isEnabled());
    EXPECT_TRUE(r.prompts().isEmpty());
    EXPECT_TRUE(f.Result->toPlainText().contains(QStringLiteral("IG14&555"))) << "the search reply is kept in the reply box";
    const QJsonArray tokens = server().requestsTo(QStringLiteral("/connect/token"));
    ASSERT_EQ(tokens.size(), 1);
    EXPECT_EQ(tokens[0].toObject().value(QStringLiteral("body")).toString(),
              QStringLiteral("grant_type=client_credentials&scope=InvoicingAPI&client_id=comp-tax-id&client_secret=comp-tax-secret"));
    const QJsonArray searches = server().requestsTo(QStringLiteral("/tin"));
    ASSERT_EQ(searches.size(), 1);
    // The space is sent as + and the ampersand as %26, so 800101 14&555 becomes 800101+14%26555.
    // An ampersand left as it is would cut the value short and start a new parameter.
    EXPECT_EQ(searches[0].toObject().value(QStringLiteral("query")).toString(),
              QStringLiteral("idType=NRIC&idValue=800101+14%26555"));

    // A second click fetches a token of its own; a reply that is not JSON is shown as it came.
    server().script(QStringLiteral("/tin"), {answer(200, QStringLiteral("service busy"))});
    // Emptying the TIN by keyboard turns the button on again, which the second click needs.
    f.SuppTin->setFocus();
    f.SuppTin->selectAll();
    QTest::keyClick(f.SuppTin, Qt::Key_Delete);
    ASSERT_TRUE(f.Command1->isEnabled());
    QTest::mouseClick(f.Command1, Qt::LeftButton);
    // Two clicks, two token requests: the first token is not kept for the second search.
    EXPECT_EQ(server().requestsTo(QStringLiteral("/connect/token")).size(), 2);
    EXPECT_EQ(r.texts(), QStringList{QStringLiteral("service busy")});
    EXPECT_EQ(r.prompts().value(0).title, QStringLiteral("Self-Bill Submission"));
    // A reply that could not be read leaves the TIN empty and puts nothing made up in its place.
    EXPECT_TRUE(f.SuppTin->text().isEmpty());
    EXPECT_EQ(f.Result->toPlainText(), QStringLiteral("service busy"));
}

TEST_F(SelfBillScreenTest, TypedIdLoadsOnceAndTheUserLineShowsTheReplyBox)
{
    // The status and the uuid are empty, and the creation time of 14:07 is chosen to show the
    // 12-hour form, 2:07 PM, on the user line.
    Exec(QStringLiteral("INSERT INTO SelfBillMast (SID, TrxDate, InvoiceNo, CompCode, SuppName, SelfBillTaxCat, SelfBillAmt, "
                        "SelfBillTaxAmt, SelfBillStatus, uuid, UserID, DateCreated) "
                        "VALUES ('HQ#SB0007', ?, 'INV-7', 'HQ', 'ABU', '06', 10, 0, '', '', 'BOB', ?)"),
         {QDate(2025, 3, 5), QDateTime(QDate(2025, 3, 5), QTime(14, 7))});
    ScriptedResponder r;
    SelfBillFrm f;
    ASSERT_TRUE(showActive(f));
    f.SID->setFocus();
    QTest::keyClicks(f.SID, QStringLiteral("HQ#SB0007"));
    QTest::keyClick(f.SID, Qt::Key_Tab);
    EXPECT_TRUE(r.prompts().isEmpty());
    EXPECT_EQ(f.SuppName->text(), QStringLiteral("ABU"));
    EXPECT_EQ(f.UserID->text(), QStringLiteral("User ID : BOB Submited at 05-03-2025 2:07 PM "));
    // Once an invoice is loaded its ID is locked, so it cannot be changed under the data on the
    // screen.
    EXPECT_FALSE(f.SID->isEnabled());
    // Edits after the load stay: leaving boxes does not read the invoice again.
    f.SuppName->setFocus();
    f.SuppName->selectAll();
    QTest::keyClicks(f.SuppName, QStringLiteral("ali"));
    QTest::keyClick(f.SuppName, Qt::Key_Tab);
    // Had leaving the box read the invoice again, the stored ABU would be back here.
    EXPECT_EQ(f.SuppName->text(), QStringLiteral("ALI"));

    ASSERT_TRUE(f.Result->isHidden());
    QTest::mouseDClick(f.UserID, Qt::LeftButton);
    EXPECT_TRUE(f.Result->isVisible());
    QTest::mouseDClick(f.UserID, Qt::LeftButton);
    EXPECT_TRUE(f.Result->isVisible()) << "a second double click does not hide it";
    // As on the export screen, Cancel first closes the reply box and leaves the screen open.
    QTest::mouseClick(f.CancelCmd, Qt::LeftButton);
    EXPECT_TRUE(f.Result->isHidden());
    EXPECT_TRUE(f.isVisible());

    // An unknown ID: "Record not found" and a fresh screen.
    QTest::mouseClick(f.CmdClear, Qt::LeftButton);
    f.SID->setFocus();
    QTest::keyClicks(f.SID, QStringLiteral("HQ#SB9999"));
    QTest::keyClick(f.SID, Qt::Key_Tab);
    // This is the only message of the whole test, so neither the load nor the clearing asked
    // anything.
    EXPECT_EQ(r.texts(), QStringList{QStringLiteral("Record not found")});
    EXPECT_TRUE(f.SID->text().isEmpty());
    // The ID box must be open again, so that another number can be typed straight away.
    EXPECT_TRUE(f.SID->isEnabled());
    EXPECT_TRUE(f.UserID->text().isEmpty());
}
