/*
 * Checks that deleting a customer takes along the loans and the rows hanging from them, leaves
 * other customers alone, and happens completely or not at all. The tests delete either through
 * DeleteCustomerFromScreen, which shows the result in a message, or through DeleteCustomerRecord,
 * which returns it. They compare row counts from before and after, then look at the two traces of
 * a delete: the line in the day log and the audit row, which passes through a queue in the main
 * database on its way to the audit store.
 */
#include "core/logs.h"
#include "customers/custdelete.h"
#include "customers/ui/NewCustFrm_records.h"
#include "test_custloans_fixture.h"
#include <QFile>

// C1 has two loans and C2 has one, each with rows in the dependent tables. With the extra rows at
// the end of SetUp this makes 4 rows in PaymentMast and 5 each in ChargeMast, NumberMast and
// CheckListTrans; once C1 is gone, 1, 1, 3 and 2 are left.
class CustDeleteTest : public CustTabTest {
protected:
    void SetUp() override
    {
        CustTabTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Set before any delete, since the tests below read the audit rows.
        Sys.TransLogs = true;
        addCustomer("C1", "HQ", "TAN AH KOW", "800101-14-5555");
        addCustomer("C2", "HQ", "LIM");
        addLoan({"C1-001", "C1", "HQ"});
        addLoan({"C1-002", "C1", "BR"}); // loans in several companies all go
        addLoan({"C2-001", "C2", "HQ"});
        for (const char* cust : {"C1", "C2"}) {
            const QString c = QString::fromLatin1(cust);
            Exec("INSERT INTO RefererMast (CustID, RefererName) VALUES (?, 'REF')", {c});
            Exec("INSERT INTO DocumentMast (CustID, DocNo, CompCode, DocName) VALUES (?, 1, 'HQ', 'HQ#D0001.pdf')", {c});
            // This is the customer's own counter. The loans' counters go into the same column
            // under the loan code, so the two kinds are told apart by the value alone.
            Exec("INSERT INTO NumberMast (CustID, LoanNo, PaymentNo) VALUES (?, '003', '000')", {c});
            Exec("INSERT INTO AppMastLink (AppID, CustID, AppType) VALUES ('HQ0001', ?, 'Applicant')", {c});
        }
        for (const char* loan : {"C1-001", "C1-002", "C2-001"}) {
            // The first two characters of the loan code are its customer: "C1-001" gives "C1".
            const QString l = QString::fromLatin1(loan), c = l.left(2);
            Exec("INSERT INTO SchMast (SchID, LoanID, CustID) VALUES (1, ?, ?)", {l, c});
            Exec("INSERT INTO SchMast2 (SchID, LoanID, CustID) VALUES (1, ?, ?)", {l, c});
            // PaymentList, like ChqMast and FollowUpMast below, is filled here with the loan code
            // and no customer code, so a delete that looked for the customer alone would leave
            // these rows behind.
            Exec("INSERT INTO PaymentList (LoanID, SeqNo) VALUES (?, 1)", {l});
            Exec("INSERT INTO PaymentMast (PayID, LoanID, CustID) VALUES (?, ?, ?)", {l + "-001", l, c});
            Exec("INSERT INTO ChargeMast (ChargeID, LoanID, CustID) VALUES (?, ?, ?)", {l + "-C1", l, c});
            Exec("INSERT INTO DrawDownMast (SID, LoanID, CustID) VALUES (?, ?, ?)", {l + "-D1", l, c});
            Exec("INSERT INTO ChqMast (LoanID, ChqNo) VALUES (?, '100')", {l});
            Exec("INSERT INTO FollowUpMast (LoanID, HisStatus) VALUES (?, 'CALL')", {l});
            // The CustID column holds a loan code here, so a delete for CustID = 'C1' does not
            // reach this row.
            Exec("INSERT INTO NumberMast (CustID, LoanNo, PaymentNo) VALUES (?, '002', '0')", {l});
            Exec("INSERT INTO LoanCollateral (LoanID, CustID, SeqNo, GoldDesc) VALUES (?, ?, 1, 'RING')", {l, c});
            Exec("INSERT INTO GoldTransMast (LoanID, CustID) VALUES (?, ?)", {l, c});
            // A loan's own checklist is kept under the loan code.
            Exec("INSERT INTO CheckListTrans (CheckListType, CustID, CheckListSeq) VALUES ('CL', ?, 1)", {l});
        }
        for (const char* cust : {"C1", "C2"})
            Exec("INSERT INTO CheckListTrans (CheckListType, CustID, CheckListSeq) VALUES ('CL', ?, 1)", {QString::fromLatin1(cust)});
        // A row of C1's loan that does not carry the customer's code.
        Exec("INSERT INTO PaymentMast (PayID, LoanID) VALUES ('C1-001-002', 'C1-001')");
        // This row and the payment above can be found through the loan code alone, while the
        // charge X-1 below can be found through the customer code alone. A cascade that follows
        // one of the two paths leaves a row behind.
        Exec("INSERT INTO ChargeMast (ChargeID, LoanID) VALUES ('C1-001-C2', 'C1-001')");
        // A charge carrying the customer's code on no loan of its own.
        Exec("INSERT INTO ChargeMast (ChargeID, CustID) VALUES ('X-1', 'C1')");
    }
    // A table missing from this list is missing from the before and after comparisons too, so a
    // table added to the cascade belongs here as well. The names are pasted into SQL text and have
    // to stay fixed literals.
    QStringList tables() const
    {
        return {"CustMast", "RefererMast", "DocumentMast", "SchMast", "SchMast2", "PaymentList", "LoanMast", "PaymentMast",
                "ChargeMast", "DrawDownMast", "ChqMast", "FollowUpMast", "NumberMast", "AppMastLink", "LoanCollateral",
                "GoldTransMast", "CheckListTrans"};
    }
    QMap<QString, int> counts() const
    {
        QMap<QString, int> m;
        for (const QString& t : tables()) m[t] = count("SELECT COUNT(*) FROM " + t);
        return m;
    }
    // For the test that drops FollowUpMast: counting a table that no longer exists would fail in
    // the test itself.
    QMap<QString, int> counts_without_followups() const
    {
        QMap<QString, int> m;
        for (const QString& t : tables())
            if (t != "FollowUpMast") m[t] = count("SELECT COUNT(*) FROM " + t);
        return m;
    }
    static QString dayLog()
    {
        // The log is found by the computer's own date, not by the fixed server time of the tests.
        // A file that cannot be opened reads as empty text, so a check that a word is absent also
        // passes when no log was written.
        QFile f(DayLogPath(QDate::currentDate()));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

TEST_F(CustDeleteTest, CascadeLeavesNoOrphansAndOnlyTheOwnCounter)
{
    // Has to exist before the delete is called, since the message is read back from it.
    ScriptedResponder resp;
    const auto before = counts();
    ASSERT_TRUE(DeleteCustomerFromScreen("C1", "Inquiry Customer"));
    EXPECT_EQ(resp.lastText(), "Customer ID C1 deleted");
    EXPECT_EQ(resp.lastTitle(), "Inquiry Customer");
    // The mask keeps the part of the style that holds the icon, so the buttons do not affect the
    // comparison.
    EXPECT_EQ(resp.prompts().last().style & 0x70, int(MsgExclamation));

    for (const QString& t : {"CustMast", "RefererMast", "DocumentMast", "AppMastLink"})
        EXPECT_EQ(count("SELECT COUNT(*) FROM " + t + " WHERE CustID = 'C1'"), 0) << t.toStdString();
    // Counted by loan code, so the payment and the charge of C1-001 that lack a customer code are
    // covered too.
    for (const QString& t : {"SchMast", "SchMast2", "PaymentList", "LoanMast", "PaymentMast", "ChargeMast", "DrawDownMast",
                             "ChqMast", "FollowUpMast", "LoanCollateral", "GoldTransMast"})
        EXPECT_EQ(count("SELECT COUNT(*) FROM " + t + " WHERE LoanID IN ('C1-001', 'C1-002')"), 0) << t.toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM CheckListTrans WHERE CustID IN ('C1', 'C1-001', 'C1-002')"), 0);
    // Catches X-1, which the loop above cannot see because it has no loan.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ChargeMast WHERE CustID = 'C1'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM NumberMast WHERE CustID IN ('C1-001', 'C1-002')"), 0);
    // The customer's own counter stays, so its code is never drawn again.
    EXPECT_EQ(count("SELECT COUNT(*) FROM NumberMast WHERE CustID = 'C1'"), 1);
    // The other customer keeps everything.
    const auto after = counts();
    EXPECT_EQ(after["CustMast"], 1);
    EXPECT_EQ(after["LoanMast"], 1);
    // The one row left in each table is that of C2-001, which shows that the delete did not reach
    // beyond C1's loans.
    for (const QString& t : {"SchMast", "SchMast2", "PaymentList", "DrawDownMast", "ChqMast", "FollowUpMast", "PaymentMast",
                             "LoanCollateral", "GoldTransMast"})
        EXPECT_EQ(after[t], 1) << t.toStdString();
    EXPECT_EQ(after["CheckListTrans"], 2); // C2's and its loan's
    // One payment for each of the three loans, plus C1-001-002.
    EXPECT_EQ(before["PaymentMast"], 4);
    EXPECT_EQ(after["NumberMast"], 3); // C1, C2, C2-001

    EXPECT_TRUE(dayLog().contains("] [CLERK1] Inquiry Customer - Customer ID C1 deleted"));
    // Read from the audit connection: with the store open, the row has already arrived there by
    // the time the call returns.
    const Recordset audit = OpenQuery("SELECT Type, Module, TrxID, ConmpCode, Remarks FROM TransLogs", {}, ConnName::Audit);
    ASSERT_EQ(audit.rowCount(), 1);
    EXPECT_EQ(audit.text(0, "Type"), "Delete");
    EXPECT_EQ(audit.text(0, "Module"), "Customer");
    EXPECT_EQ(audit.text(0, "TrxID"), "C1");
    EXPECT_EQ(audit.text(0, "ConmpCode"), "HQ");
    // A delete has no new value, so the old one stands on both sides of the slash.
    EXPECT_TRUE(audit.text(0, "Remarks").contains("Customer Name TAN AH KOW/TAN AH KOW")) << audit.text(0, "Remarks").toStdString();
    EXPECT_TRUE(audit.text(0, "Remarks").contains("New IC 800101-14-5555/800101-14-5555"));
}

TEST_F(CustDeleteTest, CustomerWithoutLoans)
{
    addCustomer("C3", "HQ");
    Exec("INSERT INTO RefererMast (CustID, RefererName) VALUES ('C3', 'R')");
    // Taken after C3 is added, so the differences below are due to the delete alone.
    const auto before = counts();
    const auto r = DeleteCustomerRecord("C3", "Edit Customer");
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const auto after = counts();
    EXPECT_EQ(after["CustMast"], before["CustMast"] - 1);
    EXPECT_EQ(after["RefererMast"], before["RefererMast"] - 1);
    // An empty set of loans must not widen the delete to the loans of others.
    EXPECT_EQ(after["LoanMast"], before["LoanMast"]);
    // An empty code is refused as a failure, not treated as a customer without rows.
    EXPECT_FALSE(DeleteCustomerRecord("", "Edit Customer").ok);
}

TEST_F(CustDeleteTest, AFailureRollsEverythingBackAndIsReported)
{
    // A table the cascade needs has gone: the delete fails part-way.
    Exec("DROP TABLE FollowUpMast");
    // Taken after the table is dropped, so both maps hold the same tables and can be compared as a
    // whole.
    const auto before = counts_without_followups();
    ScriptedResponder resp;
    EXPECT_FALSE(DeleteCustomerFromScreen("C1", "Delete Customer"));
    // Only the start is compared, because the text after the line break varies with the error.
    EXPECT_TRUE(resp.lastText().startsWith("An error occurs during deleting customer\n")) << resp.lastText().toStdString();
    EXPECT_EQ(resp.lastTitle(), "Delete Customer");
    EXPECT_EQ(counts_without_followups(), before);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CustMast WHERE CustID = 'C1'"), 1);
    EXPECT_TRUE(dayLog().contains("Delete Customer - error Rollback 0 - "));
    EXPECT_FALSE(dayLog().contains("deleted"));
    // An audit row here would report a delete that was rolled back.
    EXPECT_EQ(count("SELECT COUNT(*) FROM TransLogs", {}, ConnName::Audit), 0);
}

TEST_F(CustDeleteTest, ACustomerDeletedElsewhereIsReportedNotFound)
{
    // Another workstation deleted C1 while this screen still showed it.
    ASSERT_TRUE(DeleteCustomerRecord("C1", "Edit Customer").ok);
    // Clears the traces of the first delete, which succeeded, so that the checks at the end speak
    // of the later attempts alone.
    Exec("DELETE FROM TransLogs", {}, ConnName::Audit);
    QFile::remove(DayLogPath(QDate::currentDate()));
    const auto before = counts();
    ScriptedResponder resp;
    EXPECT_FALSE(DeleteCustomerFromScreen("C1", "Delete Customer"));
    // The whole list is compared, so a second message would fail the test as well.
    EXPECT_EQ(resp.texts(), QStringList{"Customer ID C1 not found"});
    EXPECT_EQ(resp.lastTitle(), "Delete Customer");
    const auto r = DeleteCustomerRecord("C1", "Delete Customer");
    EXPECT_FALSE(r.ok);
    // notFound lets a caller tell a customer already gone from a delete that failed and was rolled
    // back.
    EXPECT_TRUE(r.notFound);
    EXPECT_EQ(counts(), before);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TransLogs", {}, ConnName::Audit), 0);
    EXPECT_FALSE(dayLog().contains("deleted"));
}

TEST_F(CustDeleteTest, TheAuditRowOfACommittedDeleteWaitsInTheQueueWhileTheStoreIsAway)
{
    // Noted while the store is still open, to reopen the same one below.
    const QString audit = Db::dataSource(ConnName::Audit);
    Db::close(ConnName::Audit);
    ASSERT_TRUE(DeleteCustomerRecord("C1", "Delete Customer").ok);
    // The delete commits although the store is closed; its audit row sits in the main database and
    // cannot be lost with the connection.
    EXPECT_EQ(count("SELECT COUNT(*) FROM TransLogsQueue WHERE TrxID = 'C1' AND Type = 'Delete'"), 1);
    QString err;
    ASSERT_TRUE(Db::open(ConnName::Audit, audit, &err)) << err.toStdString();
    // Exactly one row moves, so the delete was queued once.
    EXPECT_EQ(MoveQueuedAuditRows(), 1);
    const Recordset a = OpenQuery("SELECT Type, Module, Remarks FROM TransLogs WHERE TrxID = 'C1'", {}, ConnName::Audit);
    ASSERT_EQ(a.rowCount(), 1);
    EXPECT_EQ(a.text(0, "Module"), "Customer");
    // What was deleted, read before the delete.
    EXPECT_TRUE(a.text(0, "Remarks").contains("Customer Name TAN AH KOW/TAN AH KOW")) << a.text(0, "Remarks").toStdString();
}
