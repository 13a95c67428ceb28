// Where preview windows open, and that their Close button shows, in both languages.
#include "core/globals.h"
#include "core/language.h"
#include "reports/engine/ui/reportpreview.h"
#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QToolBar>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// Shows three previews of a one-page report in each language and keeps them all open, so that
// places can be compared between neighbours once every window is up. The last window is then
// closed through its own action.
TEST(ReportPreviewPlacement, PreviewsOpenCascadedWithCloseShown)
{
    for (bool chinese : {false, true}) {
        SCOPED_TRACE(chinese ? "Chinese" : "English");
        SetLanguage(chinese);
        LaidReport report;
        report.pages.resize(1);
        std::vector<std::unique_ptr<ReportPreviewWindow>> shown;
        for (int i = 0; i < 3; ++i) {
            shown.push_back(std::make_unique<ReportPreviewWindow>(report));
            shown.back()->show();
            // Handles pending events before the next window is made, so each preview opens with
            // the earlier ones already on screen.
            QApplication::processEvents();
        }
        const QRect room = shown.front()->screen()->availableGeometry();
        for (size_t i = 1; i < shown.size(); ++i) {
            const QPoint step = shown[i]->frameGeometry().topLeft() - shown[i - 1]->frameGeometry().topLeft();
            const bool cascaded = step == QPoint(ReportPreviewWindow::kCascadeStep, ReportPreviewWindow::kCascadeStep);
            // A window may sit one cascade step right and down from the one before, or start again
            // at the top left of the screen's free area when the cascade wraps.
            EXPECT_TRUE(cascaded || shown[i]->frameGeometry().topLeft() == room.topLeft())
                << i << ": moved by " << step.x() << "," << step.y();
        }
        for (const auto& w : shown) {
            EXPECT_LE(w->height(), room.height());
            auto* bar = w->findChild<QToolBar*>("PreviewToolBar");
            auto* close = w->findChild<QAction*>("CloseAction");
            ASSERT_TRUE(bar && close);
            QWidget* button = bar->widgetForAction(close);
            ASSERT_TRUE(button);
            // A tool bar too narrow for its actions hides the buttons that don't fit, so a button
            // that exists can still be out of sight.
            EXPECT_TRUE(button->isVisible()) << "Close is behind the bar's overflow";
        }
        // The vector still owns the window here, so Close has to hide it and not delete it.
        shown.back()->findChild<QAction*>("CloseAction")->trigger();
        EXPECT_FALSE(shown.back()->isVisible());
    }
    // The loop ends in Chinese, so English is put back for tests that run later in the same
    // process.
    SetLanguage(false);
}
