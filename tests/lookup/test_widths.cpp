// Boxes of the company and code-table screens stop at the widths of their columns, and a
// save of a longer value is refused by name with nothing written.
#include "fixture.h"
#include "core/globals.h"
#include "lookup/codetables.h"
#include "lookup/ui/CompCodeFrm.h"
#include "lookup/ui/CompProfileFrm.h"
#include "lookup/ui/SetupModifyFrm.h"
#include "support/responder.h"
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

namespace {
using Screen = std::function<std::unique_ptr<QDialog>()>;

std::unique_ptr<QDialog> companyScreen() { return std::make_unique<CompCodeFrm>(); }
std::unique_ptr<QDialog> profileScreen() { return std::make_unique<CompProfileFrm>(); }
// The globals are set when the returned function runs, not when the case table is built. Otherwise
// the last row of the table would decide the title and mode for all the editors. The pointers are
// kept as they are, so pass string literals, and kind must be a name that FindCodeTableKind knows,
// as its result is dereferenced.
Screen codeEditor(const char* kind, const char* mode)
{
    return [kind, mode] {
        ActionTitle = QString::fromLatin1(kind);
        SetupEditMode = QString::fromLatin1(mode);
        return std::make_unique<SetupModifyFrm>(*FindCodeTableKind(ActionTitle), QStringLiteral("A1"));
    };
}

// The text of a line edit or a multi-line box.
QString textOf(QWidget* box)
{
    // The box must be one of these two classes, since the second cast is used without a check.
    if (auto* e = qobject_cast<QLineEdit*>(box)) return e->text();
    return qobject_cast<QPlainTextEdit*>(box)->toPlainText();
}
}

class WidthTest : public LookupDbTest {
protected:
    void SetUp() override
    {
        LookupDbTest::SetUp();
        // A skip or fatal failure in the base SetUp only ends that function, so it has to be
        // checked here before the database is used.
        if (IsSkipped() || HasFatalFailure()) return;
        signIn(5, QString());
        ActionTitle = QStringLiteral("Company Code Setup");
        CompanyProfileKey = QStringLiteral("K1");
        // Both rows have the key A1 that codeEditor opens. Their other values are what the refused
        // saves must leave in place.
        InsertRow(QStringLiteral("AreaMast"), {"AreaCode", "AreaDesc"}, {"A1", "Old"});
        InsertRow(QStringLiteral("OwnerMast"), {"OwnerName", "OwnerIC", "PANo"}, {"A1", "Old", "P1"});
    }
};

// Sends five key presses more than the column holds and expects exactly the width to remain: for
// CompNo 25 are typed and 20 stay. Real key events also cover the multi-line box, since
// QPlainTextEdit has no maximum length of its own.
TEST_F(WidthTest, TypingStopsAtTheColumnsWidth)
{
    struct Case { const char* what; Screen screen; const char* box; int width; };
    const Case cases[] = {
        {"company", companyScreen, "CompDesc", 100},
        {"company", companyScreen, "CompNo", 20},
        {"company", companyScreen, "Address", 255},
        {"company", companyScreen, "AMLAOfficer", 100},
        {"profile", profileScreen, "RegNo", 50},
        {"profile", profileScreen, "CompWebsite", 100},
        {"area code, new", codeEditor("Area Code", "New"), "SetupModifyCode", 50},
        {"area code, edit", codeEditor("Area Code", "Edit"), "SetupModifyDesc", 100},
        {"power of attorney", codeEditor("Power of Attorney", "Edit"), "PANo", 50},
    };
    ScriptedResponder responder;
    for (const Case& c : cases) {
        const auto screen = c.screen();
        screen->show();
        auto* box = screen->findChild<QWidget*>(QString::fromLatin1(c.box));
        ASSERT_TRUE(box) << c.box;
        box->setFocus();
        // An edit screen opens with the stored text, and "Old" in front of the typed characters
        // would spoil the comparison.
        if (auto* e = qobject_cast<QLineEdit*>(box)) e->clear();
        QTest::keyClicks(box, QString(c.width + 5, QLatin1Char('W')));
        EXPECT_EQ(textOf(box), QString(c.width, QLatin1Char('W'))) << c.what << " " << c.box;
    }
    // A stored secret is encrypted: its box holds what still fits 255 characters then.
    CompCodeFrm f;
    EXPECT_EQ(f.findChild<QLineEdit*>(QStringLiteral("ClientSecret"))->maxLength(), 158);
    EXPECT_EQ(f.findChild<QLineEdit*>(QStringLiteral("MyTaxClientSecret"))->maxLength(), 158);
    // The limit works silently: neither opening the screens nor typing past the end may raise a
    // prompt.
    EXPECT_TRUE(responder.prompts().isEmpty()) << responder.lastText().toStdString();
}

// Covers values that get past the limit of the box, so the save itself must catch them. New
// records are checked by the row count and edited ones by the stored value.
TEST_F(WidthTest, ATooLongValueIsRefusedByNameWithNothingWritten)
{
    struct Case {
        const char* what;
        Screen screen;
        const char* code;   // typed into this box first, when given
        const char* box;
        const char* column;
        int width;
        const char* stored; // a query of what must stay as it was
        const char* before;
    };
    const Case cases[] = {
        {"company", companyScreen, "CompCode", "CompDesc", "CompDesc", 100, "SELECT COUNT(*) FROM CompMast", "0"},
        {"profile", profileScreen, nullptr, "CompHP1", "CompHP1", 50, "SELECT COUNT(*) FROM CompanyProfile", "0"},
        {"area code, new", codeEditor("Area Code", "New"), "SetupModifyCode", "SetupModifyDesc", "AreaDesc", 100,
         "SELECT COUNT(*) FROM AreaMast", "1"},
        {"area code, edit", codeEditor("Area Code", "Edit"), nullptr, "SetupModifyDesc", "AreaDesc", 100,
         "SELECT AreaDesc FROM AreaMast WHERE AreaCode = 'A1'", "Old"},
        {"power of attorney", codeEditor("Power of Attorney", "Edit"), nullptr, "PANo", "PANo", 50,
         "SELECT PANo FROM OwnerMast WHERE OwnerName = 'A1'", "P1"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop and before the screen, so the prompts belong to this case alone
        // and the responder outlives the screen that uses it.
        ScriptedResponder responder;
        const auto screen = c.screen();
        // B2 is not among the rows made in SetUp, so the length is the reason for the refusal and
        // not a duplicate code.
        if (c.code) screen->findChild<QLineEdit*>(QString::fromLatin1(c.code))->setText(QStringLiteral("B2"));
        if (auto* area = screen->findChild<QLineEdit*>(QStringLiteral("AreaCode"))) area->setText(QStringLiteral("KL"));
        auto* box = screen->findChild<QLineEdit*>(QString::fromLatin1(c.box));
        ASSERT_TRUE(box) << c.box;
        // Lifts the limit that the screen put on the box. With it in place setText would cut the
        // value to the width, and the save would have nothing to refuse.
        box->setMaxLength(32767);
        box->setText(QString(c.width + 1, QLatin1Char('W')));
        for (int i = 0; i < 3; ++i) responder.answer(MsgResYes);
        screen->findChild<QPushButton*>(QStringLiteral("SaveCmd"))->click();
        // For AreaDesc this reads "AreaDesc is too long: 101 characters, the database holds 100".
        // The prompt may have other text before it.
        const QString named = QStringLiteral("%1 is too long: %2 characters, the database holds %3")
                                  .arg(QString::fromLatin1(c.column))
                                  .arg(c.width + 1)
                                  .arg(c.width);
        // Stops the test here when there was no prompt, because last() below needs a list that is
        // not empty.
        ASSERT_FALSE(responder.prompts().isEmpty()) << c.what;
        EXPECT_TRUE(responder.lastText().endsWith(named)) << c.what << ": " << responder.lastText().toStdString();
        // The mask keeps bits 4 to 6 of the style, so flags outside them do not affect the
        // comparison.
        EXPECT_EQ(responder.prompts().last().style & 0x70, int(MsgCritical)) << c.what;
        EXPECT_EQ(QueryValue(QString::fromLatin1(c.stored)), QString::fromLatin1(c.before)) << c.what;
    }
}
