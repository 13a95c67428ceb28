/*
 * Exercises the mapping of 21 fixed link entries to general ledger accounts against real test
 * databases, both through the read, save and check functions and through the setup screen. An
 * entry's position is its identity: vector index 8, grid row 8 and SeqNo 9 are the same entry.
 * Chart accounts come from GLMast on the accounting connection, while the mapping is stored in
 * LinkAccMast. Each screen test creates its responder before the form, because the form can
 * already show a box while it is being constructed. Answers are queued before the call that asks
 * for them.
 */
#include "acclink/linkaccounts.h"
#include "acclink/ui/LinkAccSetupfrm.h"
#include "acclink/ui/menus.h"
#include "core/lists.h"
#include "core/ui/menuactions.h"
#include "core/ui/modal.h"
#include "fixture.h"
#include "support/responder.h"
#include <QPushButton>
#include <QTableWidget>

namespace {
// Adds three chart accounts to the base fixture. One description, "Sales~Loans", contains the same
// "~" that joins code and description in the account list, so a split at any but the first "~"
// shows up in the results.
class LinkAccountTest : public AccLinkTest {
protected:
    void SetUp() override
    {
        AccLinkTest::SetUp();
        // A skip or fatal failure inside the base SetUp only returns from that function, so it has
        // to be checked here before the inserts use the accounting connection.
        if (IsSkipped() || HasFatalFailure()) return;
        for (const auto& a : {std::pair{"1000", "Cash"}, std::pair{"4000", "Sales~Loans"}, std::pair{"5000", "Discount"}})
            Exec(QStringLiteral("INSERT INTO GLMast (AccNo, Description) VALUES (?, ?)"),
                 {QString::fromLatin1(a.first), QString::fromLatin1(a.second)}, ConnName::Accounting);
    }
    void TearDown() override
    {
        // The interceptor set by a test captures that test's local variables by reference. It must
        // be removed before another dialog could call it after those variables are gone.
        SetModalInterceptor({});
        AccLinkTest::TearDown();
    }
    static QStringList tableRows()
    {
        // Ordering by SeqNo makes the list index predictable: after a full save, index 18 holds
        // SeqNo 19.
        const Recordset rs = OpenQuery(QStringLiteral("SELECT SeqNo, LinkID, LinkDesc, LinkAccCode, LinkAccDesc FROM LinkAccMast ORDER BY SeqNo"));
        QStringList out;
        for (int i = 0; i < rs.rowCount(); ++i) {
            QStringList v;
            // NULL is written as a visible marker, so an expected row ending in "||" proves that
            // empty texts were stored and not NULLs.
            for (int c = 0; c < 5; ++c) v << (rs.value(i, c).isNull() ? QStringLiteral("<null>") : rs.text(i, c));
            out << v.join(QLatin1Char('|'));
        }
        return out;
    }
    static QString cell(LinkAccSetupfrm& f, int row, int col)
    {
        // A cell without an item reads as an empty string, so an emptiness check on this result
        // cannot tell a missing item from a blank one.
        auto* item = f.vsd()->item(row, col);
        return item ? item->text() : QString();
    }
};

TEST_F(LinkAccountTest, SaveWritesTheFixedListWithEmptyTextsForUnmapped)
{
    // The stored row has an outdated ID and text but a valid SeqNo. Reading matches on SeqNo 3,
    // which gives index 2, and the save then replaces 'OLD' and 'Old text' with the fixed MRTA
    // entry while keeping account 4000.
    Exec(QStringLiteral("INSERT INTO LinkAccMast (SeqNo, LinkID, LinkDesc, LinkAccCode, LinkAccDesc) VALUES (3, 'OLD', 'Old text', '4000', 'Sales')"));
    const QVector<LinkAccount> stored = ReadLinkAccounts();
    // One stored row still yields the full list; the positions without a row come back with empty
    // codes.
    ASSERT_EQ(stored.size(), 21);
    EXPECT_EQ(stored.at(2).code, QStringLiteral("4000"));
    EXPECT_TRUE(stored.at(0).code.isEmpty());

    QString err;
    ASSERT_TRUE(SaveLinkAccounts(stored, &err)) << err.toStdString();
    const QStringList rows = tableRows();
    ASSERT_EQ(rows.size(), 21);
    EXPECT_EQ(rows.at(0), QStringLiteral("1|HP|Personal Loan (HP)||"));
    EXPECT_EQ(rows.at(2), QStringLiteral("3|MRTA|Non Finance MRTA|4000|Sales"));
    EXPECT_EQ(rows.at(18), QStringLiteral("19|HPTE|Personal Loan (HP) Term End Interest||"));
    EXPECT_EQ(rows.at(20), QStringLiteral("21|PD|Payment Discount||"));
    EXPECT_EQ(LinkAccountCode(QStringLiteral("MRTA")), QStringLiteral("4000"));
    // An ID outside the list gives an empty code and not an error.
    EXPECT_EQ(LinkAccountCode(QStringLiteral("NONE")), QString());
}

TEST_F(LinkAccountTest, MappingCheckOfTheSavingScreens)
{
    // No rows at all: nothing is unmapped.
    EXPECT_TRUE(CheckAccountLinks(LoanLinkIdList));
    QString err;
    // An empty vector is accepted and still writes every entry, each without an account. From then
    // on the check fails, whereas it passed on the empty table.
    ASSERT_TRUE(SaveLinkAccounts({}, &err));   // Clear then Save: 21 unmapped rows
    EXPECT_FALSE(CheckAccountLinks(LoanLinkIdList));
    EXPECT_FALSE(CheckAccountLinks(ChargeDocLinkIdList));
    EXPECT_FALSE(CheckAccountLinks(SupplierTransLinkIdList));

    // The vector must be filled by position. Only indexes 8 and 9 get an account here; the other
    // 19 entries stay unmapped.
    QVector<LinkAccount> accounts(21);
    accounts[8] = {QStringLiteral("4000"), QStringLiteral("Sales")};    // ARINV
    accounts[9] = {QStringLiteral("5000"), QStringLiteral("Discount")}; // ARCN
    ASSERT_TRUE(SaveLinkAccounts(accounts, &err));
    // The check looks only at the IDs it is given, so charge documents pass while the supplier
    // entries are still open.
    EXPECT_TRUE(CheckAccountLinks(ChargeDocLinkIdList));
    EXPECT_FALSE(CheckAccountLinks(SupplierTransLinkIdList));
}

TEST_F(LinkAccountTest, ScreenLoadsPicksClearsAndSaves)
{
    // SeqNo 2 belongs in grid row 1, where its stored 'X' and 'Y' are shown as the fixed TL entry
    // but account 1000 is kept.
    Exec(QStringLiteral("INSERT INTO LinkAccMast (SeqNo, LinkID, LinkDesc, LinkAccCode, LinkAccDesc) VALUES (2, 'X', 'Y', '1000', 'Cash')"));
    ScriptedResponder r;
    LinkAccSetupfrm f;
    EXPECT_TRUE(r.prompts().isEmpty());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Link Account Setup"));
    ASSERT_EQ(f.vsd()->rowCount(), 21);
    EXPECT_TRUE(f.findChild<QPushButton*>(QStringLiteral("SaveCmd"))->isEnabled());
    EXPECT_EQ(f.accountList(), (QStringList{QStringLiteral("1000~Cash"), QStringLiteral("4000~Sales~Loans"), QStringLiteral("5000~Discount")}));
    // The sequence number is displayed with a trailing space, so the cell text is not equal to a
    // bare "1".
    EXPECT_EQ(cell(f, 0, 0), QStringLiteral("1 "));
    EXPECT_EQ(cell(f, 1, 1), QStringLiteral("TL"));
    EXPECT_EQ(cell(f, 1, 2), QStringLiteral("Flexi Loan (TL)"));
    EXPECT_EQ(cell(f, 1, 3), QStringLiteral("1000"));
    EXPECT_EQ(cell(f, 1, 4), QStringLiteral("Cash"));
    // Only the account column is editable.
    EXPECT_TRUE(f.vsd()->item(0, 3)->flags() & Qt::ItemIsEditable);
    for (int c : {0, 1, 2, 4}) EXPECT_FALSE(f.vsd()->item(0, c)->flags() & Qt::ItemIsEditable) << c;

    // Picking: the code stays, the rest after the first "~" is the description.
    f.vsd()->item(0, 3)->setText(QStringLiteral("4000~Sales~Loans"));
    // Setting the item's text is enough to trigger the split, which has finished by the time
    // setText returns: "4000~Sales~Loans" leaves "4000" here and "Sales~Loans" in the next column.
    EXPECT_EQ(cell(f, 0, 3), QStringLiteral("4000"));
    EXPECT_EQ(cell(f, 0, 4), QStringLiteral("Sales~Loans"));

    // Backspace in the account column removes the mapping; in another column nothing.
    f.vsd()->setCurrentCell(1, 2);
    // The key handler works on the current cell, so the cell has to be selected first. Column 2 is
    // not the account column and its row keeps account 1000.
    f.vsd_KeyPress(8);
    EXPECT_EQ(cell(f, 1, 3), QStringLiteral("1000"));
    f.vsd()->setCurrentCell(1, 3);
    f.vsd_KeyPress(8);
    EXPECT_TRUE(cell(f, 1, 3).isEmpty());
    EXPECT_TRUE(cell(f, 1, 4).isEmpty());

    // Declining the confirmation leaves both sides as they were: the table still holds its single
    // old row, and the grid keeps the unsaved pick.
    r.answer(MsgResNo);
    f.SaveCmd_Click();
    EXPECT_EQ(r.texts(), QStringList{QStringLiteral("Confirm to save record ?")});
    EXPECT_EQ(tableRows(), QStringList{QStringLiteral("2|X|Y|1000|Cash")});
    EXPECT_EQ(cell(f, 0, 3), QStringLiteral("4000"));

    r.clear();
    r.answer(MsgResYes);
    f.SaveCmd_Click();
    // Only the confirmation has a scripted answer; the closing "Record saved" box comes second and
    // needs none.
    EXPECT_EQ(r.texts(), (QStringList{QStringLiteral("Confirm to save record ?"), QStringLiteral("Record saved")}));
    EXPECT_EQ(r.lastTitle(), QStringLiteral("Link Account Setup"));
    QStringList rows = tableRows();
    ASSERT_EQ(rows.size(), 21);
    EXPECT_EQ(rows.at(0), QStringLiteral("1|HP|Personal Loan (HP)|4000|Sales~Loans"));
    // The mapping removed with backspace is saved as two empty texts, and the row remains in the
    // table.
    EXPECT_EQ(rows.at(1), QStringLiteral("2|TL|Flexi Loan (TL)||"));

    // Clearing followed by a confirmed save does not shrink the table: all 21 rows are written
    // again with neither code nor description.
    f.ClearLinkAccounts();
    r.clear();
    r.answer(MsgResYes);
    f.SaveCmd_Click();
    rows = tableRows();
    ASSERT_EQ(rows.size(), 21);
    for (const QString& row : rows) EXPECT_TRUE(row.endsWith(QStringLiteral("||"))) << row.toStdString();
}

TEST_F(LinkAccountTest, EmptyChartOrClosedConnectionAbortsTheScreen)
{
    Exec(QStringLiteral("DELETE FROM GLMast"), {}, ConnName::Accounting);
    {
        // The inner scope ends the first form and responder before the second pair is created, so
        // the prompts of the two situations are counted separately.
        ScriptedResponder r;
        LinkAccSetupfrm f;
        EXPECT_EQ(r.texts(), QStringList{QStringLiteral("GL Master Chart not fund at AutoCount database, setup aborted")});
        // The mask drops the other bits of the box style, leaving the part that is compared with
        // MsgCritical.
        EXPECT_EQ(r.prompts().first().style & 0x70, int(MsgCritical));
        EXPECT_EQ(f.vsd()->rowCount(), 0);
        EXPECT_FALSE(f.findChild<QPushButton*>(QStringLiteral("SaveCmd"))->isEnabled());
        EXPECT_EQ(f.vsd()->editTriggers(), QAbstractItemView::NoEditTriggers);
        // After an aborted setup the grid has no rows. Clearing and backspace must cope with that
        // and show no further box, so the prompt count stays at one.
        f.ClearLinkAccounts();
        f.vsd_KeyPress(8);
        EXPECT_EQ(r.prompts().size(), 1);
    }
    // A closed connection takes a different path from an empty chart: the text is the reading
    // error, but saving is disabled in the same way.
    Db::close(ConnName::Accounting);
    ScriptedResponder r;
    LinkAccSetupfrm f;
    ASSERT_EQ(r.prompts().size(), 1);
    EXPECT_TRUE(r.lastText().startsWith(QStringLiteral("an error occur during reading Link Account table\n")));
    EXPECT_FALSE(f.findChild<QPushButton*>(QStringLiteral("SaveCmd"))->isEnabled());
}

TEST_F(LinkAccountTest, FailingSaveLeavesTheTableAndTheGrid)
{
    QString err;
    QVector<LinkAccount> accounts(21);
    accounts[0] = {QStringLiteral("1000"), QStringLiteral("Cash")};
    ASSERT_TRUE(SaveLinkAccounts(accounts, &err));
    const QStringList before = tableRows();
    // A store that refuses one account code stands in for any failure half way through.
    if (CurrentTestBackend() == TestBackend::SQLite) {
        // SQLite can raise the refusal directly in the trigger body, whereas PostgreSQL needs a
        // separate trigger function, which the other branch creates first.
        Exec(QStringLiteral("CREATE TRIGGER refuse_bad BEFORE INSERT ON LinkAccMast WHEN NEW.LinkAccCode = 'BAD' "
                            "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    } else {
        Exec(QStringLiteral("CREATE FUNCTION refuse_bad() RETURNS trigger AS $$ BEGIN IF NEW.LinkAccCode = 'BAD' THEN "
                            "RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql"));
        Exec(QStringLiteral("CREATE TRIGGER refuse_bad BEFORE INSERT ON LinkAccMast FOR EACH ROW EXECUTE FUNCTION refuse_bad()"));
    }
    ScriptedResponder r;
    LinkAccSetupfrm f;
    // Row 20 is the last entry of the list. The text has no "~", so all of it is taken as the
    // account code.
    f.vsd()->item(20, 3)->setText(QStringLiteral("BAD"));
    r.answer(MsgResYes);
    f.SaveCmd_Click();
    // The two prompts are the confirmation and the error box, which uses the same wording as a
    // failed read.
    ASSERT_EQ(r.prompts().size(), 2);
    EXPECT_TRUE(r.lastText().startsWith(QStringLiteral("an error occur during reading Link Account table\n")));
    // The earlier mapping to account 1000 must survive the refused insert. The grid also keeps
    // "BAD", so the user can correct the entry without starting over.
    EXPECT_EQ(tableRows(), before);
    EXPECT_EQ(cell(f, 20, 3), QStringLiteral("BAD"));
}

TEST_F(LinkAccountTest, SavingScreensAreOfferedTheSetupUntilMapped)
{
    QString err;
    ASSERT_TRUE(SaveLinkAccounts({}, &err));
    int shown = 0;
    // The interceptor takes the place of running the dialog. The first showing changes nothing, so
    // the question is asked again; the second stores the two supplier accounts behind the screen.
    SetModalInterceptor([&](QDialog& d) -> std::optional<int> {
        ++shown;
        EXPECT_NE(qobject_cast<LinkAccSetupfrm*>(&d), nullptr);
        if (shown == 2) {
            QVector<LinkAccount> a(21);
            // Indexes 10 and 11 are the supplier entries. Codes 6000 and 6100 are absent from the
            // seeded chart, so saving does not compare codes with it.
            a[10] = {QStringLiteral("6000"), QStringLiteral("Purchases")};
            a[11] = {QStringLiteral("6100"), QStringLiteral("Returns")};
            SaveLinkAccounts(a, nullptr);
        }
        // The dialog reports rejection both times, yet the final result is true: what counts is
        // the stored mapping, not how the dialog was closed.
        return QDialog::Rejected;
    });
    ScriptedResponder r;
    r.answer(MsgResNo);
    EXPECT_FALSE(EnsureAccountLinks(SupplierTransLinkIdList, QStringLiteral("Supplier Transactions")));
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(r.lastText(), QStringLiteral("Link Account not complete setup\nDo you want to setup now ?"));
    EXPECT_EQ(r.lastTitle(), QStringLiteral("Supplier Transactions"));

    r.clear();
    // One answer is needed for each round: ask, show the incomplete setup, ask again, show it with
    // the mapping saved, then pass.
    r.answer(MsgResYes);
    r.answer(MsgResYes);
    EXPECT_TRUE(EnsureAccountLinks(SupplierTransLinkIdList, QStringLiteral("Supplier Transactions")));
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(r.prompts().size(), 2);
}

TEST_F(LinkAccountTest, TurningTheLinkOffKeepsTheConnection)
{
    ScriptedResponder r;
    r.answer(MsgResNo);
    EXPECT_FALSE(TurnOffAccountLink(QStringLiteral("Kestrel")));
    // Refusing the question leaves the flag in Sys.LinkAcc at "1"; only the confirmed call empties
    // it.
    EXPECT_EQ(Sys.LinkAcc, QStringLiteral("1"));
    r.answer(MsgResYes);
    EXPECT_TRUE(TurnOffAccountLink(QStringLiteral("Kestrel")));
    EXPECT_TRUE(Sys.LinkAcc.isEmpty());
    // Only the flag is switched off. The accounting connection stays open, so code that holds on
    // to it is not cut off.
    EXPECT_TRUE(Db::isOpen(ConnName::Accounting));
    EXPECT_EQ(r.lastText(), QStringLiteral("Turn off AutoCount links ?"));
    EXPECT_EQ(r.lastTitle(), QStringLiteral("Kestrel"));

    RegisterAccLinkMenuActions();
    EXPECT_TRUE(HasMenuAction(QStringLiteral("AccLinkSetupMnu")));
    EXPECT_TRUE(HasMenuAction(QStringLiteral("AccLinkMnu")));
}
}

TEST_F(LinkAccountTest, ATooLongCellIsRefusedByNameWithNothingWritten)
{
    Exec(QStringLiteral("INSERT INTO LinkAccMast (SeqNo, LinkID, LinkDesc, LinkAccCode, LinkAccDesc) VALUES (2, 'X', 'Y', '1000', 'Cash')"));
    struct Case { int col; const char* column; int width; };
    const Case cases[] = {{3, "LinkAccCode", 50}, {4, "LinkAccDesc", 255}};
    for (const Case& c : cases) {
        ScriptedResponder r;
        // A new form for each case reloads the grid from the table, so the overlong text of the
        // first case cannot cause the failure of the second.
        LinkAccSetupfrm f;
        // One character over the limit is the smallest refused length: 51 for the code and 256 for
        // the description.
        f.vsd()->item(0, c.col)->setText(QString(c.width + 1, QLatin1Char('9')));
        r.answer(MsgResYes);
        f.SaveCmd_Click();
        EXPECT_EQ(r.lastText(), QStringLiteral("an error occur during reading Link Account table\n%1 is too long: %2 characters, the database holds %3")
                                    .arg(QString::fromLatin1(c.column))
                                    .arg(c.width + 1)
                                    .arg(c.width));
        // The old row must be unchanged, including its outdated ID, which a completed save would
        // have replaced.
        EXPECT_EQ(tableRows(), QStringList{QStringLiteral("2|X|Y|1000|Cash")}) << c.column;
    }
}
