/*
 * Saves and reloads the two lists of reason texts, first by calling SaveReasonCodeLists directly
 * and then through the setup screen, and fills a drop-down from one of them. The tests start from
 * one seeded row per list, and those that save read the table back as "SID:text" strings, so the
 * stored rows decide the result and not just the return value. In the screen tests the responder
 * exists before the form, and an answer must be queued before the click that asks for it.
 */
#include "aml/reasoncodes.h"
#include "aml/ui/AMLADescFrm.h"
#include "aml/ui/amlalists.h"
#include "aml/ui/menus.h"
#include "core/db.h"
#include "core/ui/menuactions.h"
#include "support/responder.h"
#include "support/testdb.h"
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
const QString kCrLf = QStringLiteral("\r\n");

class ReasonCodeTest : public DbTest {
protected:
    // The rows are sorted by text within each SID, so expected lists are in that order and not in
    // the order typed.
    static QStringList rows()
    {
        const Recordset rs = OpenQuery(QStringLiteral("SELECT SID, AMLADesc FROM AMLADesc ORDER BY SID, AMLADesc"));
        QStringList out;
        for (int i = 0; i < rs.rowCount(); ++i) out << rs.text(i, 0) + QLatin1Char(':') + rs.text(i, 1);
        return out;
    }
    static void seed()
    {
        Exec(QStringLiteral("INSERT INTO AMLADesc (SID, AMLADesc) VALUES ('0', 'Old purpose')"));
        Exec(QStringLiteral("INSERT INTO AMLADesc (SID, AMLADesc) VALUES ('1', 'Old fund')"));
    }
    // What rows() gives straight after seed(); the two must change together.
    static QStringList seeded() { return {QStringLiteral("0:Old purpose"), QStringLiteral("1:Old fund")}; }
};

TEST_F(ReasonCodeTest, SaveTrimsDropsBlankLinesAndReplacesBothLists)
{
    seed();
    QString err;
    // Five lines go in and three rows come out: the empty line and the line of spaces are dropped,
    // and "Renovation" loses its outer spaces. The tab and the double space inside the other two
    // are kept.
    const QString loan = QStringLiteral("  Renovation  ") + kCrLf + kCrLf + QStringLiteral("   ") + kCrLf
        + QStringLiteral("Business\tcapital") + kCrLf + QStringLiteral("Car  repair");
    ASSERT_TRUE(SaveReasonCodeLists(loan, QStringLiteral("Salary") + kCrLf + QStringLiteral("Business\tcapital") + kCrLf, &err))
        << err.toStdString();
    // "Business\tcapital" is accepted under both SIDs, so the same text is a duplicate just within
    // one list.
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("0:Business\tcapital"), QStringLiteral("0:Car  repair"), QStringLiteral("0:Renovation"),
                                   QStringLiteral("1:Business\tcapital"), QStringLiteral("1:Salary")}));
    // An empty list is a valid save that removes that list's rows: five rows become one.
    ASSERT_TRUE(SaveReasonCodeLists(QString(), QStringLiteral("Salary"), &err));
    EXPECT_EQ(rows(), QStringList{QStringLiteral("1:Salary")});
}

TEST_F(ReasonCodeTest, RefusedSaveKeepsEveryPreviousRow)
{
    seed();
    const QString cases[] = {
        QStringLiteral("Business") + kCrLf + QStringLiteral("  Business "),   // the same text twice after trimming
        QString(101, QLatin1Char('x')),                                          // longer than the column
    };
    // The second list is good in both cases, yet "New fund" must not be stored: one bad list
    // refuses both. The message variable is new on each pass, so an earlier message can't satisfy
    // the check.
    for (const QString& loan : cases) {
        QString err;
        EXPECT_FALSE(SaveReasonCodeLists(loan, QStringLiteral("New fund"), &err));
        EXPECT_FALSE(err.isEmpty());
        EXPECT_EQ(rows(), seeded());
    }
}

TEST_F(ReasonCodeTest, ScreenLoadsSavesAndReloadsInTextOrder)
{
    seed();
    ScriptedResponder r;
    AMLADescFrm f;
    EXPECT_EQ(f.AMLADesc(0)->toPlainText(), QStringLiteral("Old purpose\n"));
    EXPECT_EQ(f.AMLADesc(1)->toPlainText(), QStringLiteral("Old fund\n"));

    f.AMLADesc(0)->setPlainText(QStringLiteral("Zoo\n\n  Apple \nMango"));
    r.answer(MsgResNo);
    // Answering No ends after the one question, with the table untouched.
    f.SaveCmd_Click();
    EXPECT_EQ(r.texts(), QStringList{QStringLiteral("Confirm to save ?")});
    EXPECT_EQ(rows(), seeded());

    r.clear();
    r.answer(MsgResYes);
    f.SaveCmd_Click();
    EXPECT_EQ(r.texts(), (QStringList{QStringLiteral("Confirm to save ?"), QStringLiteral("Record savd")}));
    EXPECT_EQ(r.lastTitle(), QStringLiteral("AML/CFT Description Setup"));
    // After a save the box is loaded again from the table, so the text is trimmed, sorted and
    // without the blank line. The second box was not edited, and its loaded text is saved back as
    // the same row.
    EXPECT_EQ(f.AMLADesc(0)->toPlainText(), QStringLiteral("Apple\nMango\nZoo\n"));
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("0:Apple"), QStringLiteral("0:Mango"), QStringLiteral("0:Zoo"), QStringLiteral("1:Old fund")}));
}

TEST_F(ReasonCodeTest, ScreenFailedSaveKeepsTheTypedText)
{
    seed();
    ScriptedResponder r;
    AMLADescFrm f;
    f.AMLADesc(1)->setPlainText(QStringLiteral("Same\nSame"));
    r.answer(MsgResYes);
    f.SaveCmd_Click();
    // The two prompts are the confirmation and the error. The box is not reloaded after a failure,
    // so the user can correct what was typed.
    ASSERT_EQ(r.prompts().size(), 2);
    EXPECT_TRUE(r.lastText().startsWith(QStringLiteral("an error occur during saving record\n")));
    EXPECT_EQ(f.AMLADesc(1)->toPlainText(), QStringLiteral("Same\nSame"));
    EXPECT_EQ(rows(), seeded());
}

TEST_F(ReasonCodeTest, ReasonDropDownAndMenuEntry)
{
    seed();
    QComboBox box;
    box.addItem(QStringLiteral("stale"));
    EXPECT_TRUE(FillAMLACodeList(&box, QStringLiteral("PaymentMast"), QStringLiteral("1"), true));
    // The stale entry is gone, a blank entry comes first, and "1" selects the SID 1 row alone, so
    // "Old purpose" is not offered.
    ASSERT_EQ(box.count(), 2);
    EXPECT_EQ(box.itemText(0), QString());
    EXPECT_EQ(box.itemText(1), QStringLiteral("Old fund"));

    RegisterAmlMenuActions();
    EXPECT_TRUE(HasMenuAction(QStringLiteral("AMLADescMnu")));
}
}
