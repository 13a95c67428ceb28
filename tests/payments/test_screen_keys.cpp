// The payment screen under a clerk's keys: where Tab goes, and the pay date's place in it.
#include "screenfixture.h"
#include "support/test_saveroute.h"
#include <QApplication>

namespace {
QString focused()
{
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QStringLiteral("(none)");
}

// The Tab stops from the box holding the focus, until the chain comes round again.
QStringList tabChain(int most = 60)
{
    QStringList chain;
    for (int i = 0; i < most; ++i) {
        QWidget* w = QApplication::focusWidget();
        if (!w || chain.contains(w->objectName())) break;
        chain << w->objectName();
        QTest::keyClick(w, Qt::Key_Tab);
        QApplication::processEvents();
    }
    return chain;
}
}

// The pay date is the stop after the loan's box or the payment's, in the modes that take
// it, and the Tab chain offers it once, enabled and editable; read-only boxes are no stops.
TEST_F(PaymentScreenTest, TabOffersThePayDate)
{
    struct Case { const char* mode; const char* first; const char* typed; } cases[] = {
        {"New Payment", "LoanID", "HQ0001-001"},
        {"Edit Payment", "PayID", "HQ0001-001-001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ScriptedResponder r;
        auto f = open(QString::fromLatin1(c.mode));
        ASSERT_TRUE(ShowActive(*f));
        QLineEdit* first = box(*f, c.first);
        first->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(first, QString::fromLatin1(c.typed));
        QTest::keyClick(first, Qt::Key_Tab);
        QApplication::processEvents();
        ASSERT_EQ(focused(), "PayDate") << r.texts().join("|").toStdString();
        QLineEdit* pay = box(*f, "PayDate");
        EXPECT_TRUE(pay->isEnabled() && !pay->isReadOnly());

        const QStringList chain = tabChain();
        EXPECT_EQ(chain.count("PayDate"), 1) << chain.join(" > ").toStdString();
        for (const char* ro : {"SchID", "UserID", "CustID", "CustName", "LoanAmt", "OldLoanBal", "NewLoanBal",
                               "AltCode", "ActPayable", "OutDragAmt", "OutIntAmt", "DragIntType", "LoanTerm",
                               "InsRate", "LateChargePerDay", "PaymentStatus"})
            EXPECT_FALSE(chain.contains(QString::fromLatin1(ro))) << ro << ": " << chain.join(" > ").toStdString();
        // The amounts come down the left column, then the right column starts at the pay date.
        const int disc = chain.indexOf("DiscAmt");
        ASSERT_GE(disc, 0) << chain.join(" > ").toStdString();
        EXPECT_EQ(chain.mid(disc - 3, 4), (QStringList{"TotPay", "PayAmt", "IntAmt", "DiscAmt"}))
            << chain.join(" > ").toStdString();
        EXPECT_EQ(chain.value(disc + 1, chain.value(0)), "PayDate") << chain.join(" > ").toStdString();
    }
}

// Tab from Disc goes to the pay date beside it, not to the schedule box and button; Shift+Tab
// comes back; the schedule and calendar buttons still answer their Alt letters.
TEST_F(PaymentScreenTest, TabFromDiscFollowsTheLayout)
{
    ScriptedResponder r;
    auto f = open(PaymentMode::New, "HQ0001-001");
    ASSERT_TRUE(ShowActive(*f));
    QLineEdit* disc = box(*f, "DiscAmt");
    disc->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClick(disc, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(focused(), "PayDate");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(focused(), "LastDueDate");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_EQ(focused(), "DiscAmt");
    EXPECT_TRUE(r.texts().isEmpty()) << r.texts().join("|").toStdString();

    // Alt+H still runs the schedule button: its popup is asked for.
    int popups = 0;
    const ModalInterceptor before = SetModalInterceptor([&popups](QDialog&) -> std::optional<int> {
        ++popups;
        return QDialog::Rejected;
    });
    QTest::keyClick(QApplication::focusWidget(), 'h', Qt::AltModifier);
    QTest::qWait(150);
    SetModalInterceptor(before);
    EXPECT_EQ(popups, 1);
}
