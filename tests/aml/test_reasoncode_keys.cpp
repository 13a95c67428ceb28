// The reason-code screen driven by keys: Tab leaves a list box instead of typing a tab.
#include "aml/ui/AMLADescFrm.h"
#include "support/responder.h"
#include "support/testdb.h"
#include <QApplication>
#include <QPlainTextEdit>
#include <QtTest/QTest>

class ReasonCodeKeysTest : public DbTest {};

TEST_F(ReasonCodeKeysTest, TabMovesOutOfTheReasonCodes)
{
    ScriptedResponder r;
    AMLADescFrm f;
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&f] { return QApplication::activeWindow() == &f; }));
    QPlainTextEdit* box = f.AMLADesc(0);
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("Renovation"));
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(box->toPlainText(), QStringLiteral("Renovation"));
    EXPECT_NE(QApplication::focusWidget(), box);
    EXPECT_TRUE(r.prompts().isEmpty());
}
