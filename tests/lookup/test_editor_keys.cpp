// The code-table editor driven by keys: Enter in the code box moves on, it does not save.
#include "core/db.h"
#include "fixture.h"
#include "lookup/codetables.h"
#include "lookup/ui/SetupModifyFrm.h"
#include "support/responder.h"
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

class EditorKeysTest : public LookupDbTest {};

TEST_F(EditorKeysTest, EnterInTheCodeBoxMovesToTheDescription)
{
    signIn(4, QStringLiteral("HQ"));
    // The title picks the code table in the lookup below, so it is set before the editor is built;
    // this one stores its rows in LoanTypeMast.
    ActionTitle = QStringLiteral("Loan Repayment");
    SetupEditMode = QStringLiteral("New");
    ScriptedResponder r;
    SetupModifyFrm e(*FindCodeTableKind(ActionTitle), QString());
    e.show();
    e.activateWindow();
    // Qt reports a focus widget only while one of the application's windows is active, so the
    // focus checks below would fail without this wait.
    ASSERT_TRUE(QTest::qWaitFor([&e] { return QApplication::activeWindow() == &e; }));
    auto* code = e.findChild<QLineEdit*>(QStringLiteral("SetupModifyCode"));
    auto* desc = e.findChild<QLineEdit*>(QStringLiteral("SetupModifyDesc"));
    const QString rows = QStringLiteral("SELECT COUNT(*) FROM LoanTypeMast");

    // A code in the wrong form: the leave check speaks once and keeps the focus.
    code->setFocus();
    QTest::keyClicks(code, QStringLiteral("weekly"));
    QTest::keyClick(code, Qt::Key_Return);
    // Comparing the whole list also proves that the message came once, not again as Enter was
    // handled.
    EXPECT_EQ(r.texts(), QStringList{QStringLiteral("Invalid code, should be in (NN)DAYS format, (NN) is numeric")});
    EXPECT_EQ(QApplication::focusWidget(), code);
    EXPECT_EQ(QueryValue(rows), QStringLiteral("0"));

    code->clear();
    // Forgets the first refusal, so that the empty prompt list below speaks for the second code
    // alone.
    r.clear();
    QTest::keyClicks(code, QStringLiteral("7days"));
    QTest::keyClick(code, Qt::Key_Return);
    EXPECT_TRUE(r.prompts().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), desc);
    EXPECT_EQ(code->text(), QStringLiteral("7DAYS"));
    // The code is now valid, so a save set off by Enter would show here as a row.
    EXPECT_EQ(QueryValue(rows), QStringLiteral("0"));

    QTest::keyClicks(desc, QStringLiteral("WEEKLY"));
    // Saving by the button shows that the row was held back by the key, not by the values.
    QTest::mouseClick(e.findChild<QPushButton*>(QStringLiteral("SaveCmd")), Qt::LeftButton);
    EXPECT_EQ(QueryValue(rows), QStringLiteral("1"));
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT LoanTypeDesc FROM LoanTypeMast WHERE LoanTypeID = '7DAYS'")),
              QStringLiteral("WEEKLY"));
}
