/*
 * Tests the calendar window and PickDateInto, which opens it on the date in a text box and writes
 * the picked day back as dd-MM-yyyy. HandOverText carries the starting date into the window and
 * has to be empty again after a pick or a cancel. The server clock is pinned to 20-06-2024, so the
 * fallback date is known. Two tests answer the window through an interceptor, and the last one
 * lets it really run.
 */
#include "core/db.h"
#include "core/globals.h"
#include "core/ui/CalendarFrm.h"
#include "core/ui/modal.h"
#include "support/testdb.h"
#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {
// Answers the next modal screen with a function of the dialog.
class ModalAnswer {
public:
    // Keeps the interceptor that was there before, so that the destructor can put it back when the
    // test's scope ends.
    explicit ModalAnswer(std::function<std::optional<int>(QDialog&)> f) { previous_ = SetModalInterceptor(std::move(f)); }
    ~ModalAnswer() { SetModalInterceptor(previous_); }
private:
    ModalInterceptor previous_;
};
}

class Calendar : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        Db::setServerNowForTesting(QDateTime(QDate(2024, 6, 20), QTime(9, 0)));
    }
    void TearDown() override
    {
        // The null time removes the pinned clock, which would otherwise carry over into later
        // tests.
        Db::setServerNowForTesting(QDateTime());
        DbTest::TearDown();
    }
};

TEST_F(Calendar, OpensAtTheHandedDateOrTheServerDate)
{
    struct Case { const char* text; QDate opens; };
    const Case cases[] = {{"05-03-2023", QDate(2023, 3, 5)},
                          {"", QDate(2024, 6, 20)},
                          {"  -  -    ", QDate(2024, 6, 20)}, // an empty masked box
                          {"31-02-2024", QDate(2024, 6, 20)}, // no date
                          {"1/2/2024", QDate(2024, 2, 1)}};   // day first
    for (const auto& c : cases) {
        // Has to be set before the window is constructed, since the shown date is checked without
        // running it.
        HandOverText = QString::fromLatin1(c.text);
        CalendarFrm dlg;
        EXPECT_EQ(dlg.shownDate(), c.opens) << c.text;
        EXPECT_EQ(HandOverText, QString::fromLatin1(c.text)); // opening changes nothing
    }
}

TEST_F(Calendar, PickPutsTheDateIntoTheBox)
{
    QLineEdit box;
    box.setText(QStringLiteral("05-03-2023"));
    QDate seen;
    ModalAnswer a([&](QDialog& d) -> std::optional<int> {
        auto& cal = static_cast<CalendarFrm&>(d);
        seen = cal.shownDate();
        auto* w = d.findChild<QCalendarWidget*>(QStringLiteral("Calendar"));
        // The click closes the window at once, so the result returned below is already the one
        // PickDateInto judges by.
        emit w->clicked(QDate(2023, 3, 9));   // the user clicks a day
        return d.result();
    });
    EXPECT_TRUE(PickDateInto(&box));
    EXPECT_EQ(seen, QDate(2023, 3, 5));
    EXPECT_EQ(box.text(), QStringLiteral("09-03-2023"));
    EXPECT_TRUE(HandOverText.isEmpty());
}

TEST_F(Calendar, CancelLeavesTheText)
{
    QLineEdit box;
    // Text that is no date opens the window on the fallback day, so a cancel that wrote the shown
    // date back would be noticed here.
    box.setText(QStringLiteral("not a date"));
    ModalAnswer a([](QDialog& d) -> std::optional<int> {
        d.findChild<QPushButton*>(QStringLiteral("CancelCmd"))->click();
        return d.result();
    });
    EXPECT_FALSE(PickDateInto(&box));
    EXPECT_EQ(box.text(), QStringLiteral("not a date"));
    EXPECT_TRUE(HandOverText.isEmpty());
}

TEST_F(Calendar, ShownWindowPicksWithTheKeyboardAndClosesWithCancel)
{
    // Without an interceptor the window really runs; timers act as the user.
    QLineEdit box;
    box.setText(QStringLiteral("10-01-2024"));
    // Queued before PickDateInto blocks: the timer fires inside the window's own event loop, when
    // it is the active modal widget.
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<CalendarFrm*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        auto* cal = dlg->findChild<QCalendarWidget*>(QStringLiteral("Calendar"));
        // Selecting a day only moves the marker; the activated signal is what picks it and ends
        // the window.
        cal->setSelectedDate(QDate(2024, 1, 12));
        emit cal->activated(cal->selectedDate());   // Enter on a day
    });
    EXPECT_TRUE(PickDateInto(&box));
    EXPECT_EQ(box.text(), QStringLiteral("12-01-2024"));

    // Each timer fires once and serves one window, so the second is started only after the first
    // pick has returned.
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<CalendarFrm*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->reject();   // the window's close button
    });
    EXPECT_FALSE(PickDateInto(&box));
    // The box still holds the first pick, not the 10-01-2024 it started with.
    EXPECT_EQ(box.text(), QStringLiteral("12-01-2024"));
}
