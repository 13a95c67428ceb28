/*
 * Takes over the keys that change pages before Qt acts on them and searches for the next page that
 * can be entered. One filter object watches both the tab widget and its tab bar, and the receiver
 * of the key decides whether the search wraps round or stops at the ends. Other events pass on to
 * Qt.
 */
#include "core/ui/tabkeys.h"
#include <QKeyEvent>
#include <QTabBar>
#include <QTabWidget>

namespace {
class PageKeys : public QObject {
public:
    explicit PageKeys(QTabWidget* tabs) : QObject(tabs), tabs_(tabs)
    {
        setObjectName(name());
        tabs->installEventFilter(this);
        tabs->tabBar()->installEventFilter(this);
    }
    static QString name() { return QStringLiteral("kestrel_skip_hidden_pages"); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        auto* k = static_cast<QKeyEvent*>(event);
        if (watched == tabs_ && (k->modifiers() & Qt::ControlModifier) &&
            (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)) {
            // Round the pages, as Qt does.
            move(k->key() == Qt::Key_Backtab || (k->modifiers() & Qt::ShiftModifier) ? -1 : 1, true);
            return true;
        }
        if (watched == tabs_->tabBar() && (k->key() == Qt::Key_Left || k->key() == Qt::Key_Right)) {
            // Along the tab bar, stopping at its ends.
            const bool back = k->key() == (tabs_->tabBar()->isRightToLeft() ? Qt::Key_Right : Qt::Key_Left);
            move(back ? -1 : 1, false);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void move(int step, bool round)
    {
        const int n = tabs_->count();
        for (int i = 1; i < n; ++i) {
            // The distance grows from a fixed current page, so unusable pages are stepped over.
            int page = tabs_->currentIndex() + step * i;
            // Adding n keeps the index from going negative: with 4 pages, -1 becomes 3, the last
            // page.
            if (round) page = (page % n + n) % n;
            else if (page < 0 || page >= n) return;
            if (tabs_->isTabVisible(page) && tabs_->isTabEnabled(page)) {
                tabs_->setCurrentIndex(page);
                return;
            }
        }
    }

    QTabWidget* tabs_;
};
}

void SkipHiddenPages(QTabWidget* tabs)
{
    // The filter is the tab widget's child, found by its name, so a second call adds nothing.
    if (tabs && !tabs->findChild<QObject*>(PageKeys::name(), Qt::FindDirectChildrenOnly)) new PageKeys(tabs);
}
