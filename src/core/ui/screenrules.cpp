#include "core/ui/screenrules.h"
#include "core/checks.h"
#include "core/format.h"
#include "core/ui/cellcommit.h"
#include "core/globals.h"
#include "core/prompts.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QRegularExpression>
#include <QShortcutEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>
#include <QVector>
#include <QWindow>
#include <optional>

namespace {
// A mouse press whose focus change a leave check refused: the press (and its release) on a
// button is not a click.
bool g_refusedByMouseLeave = false;
void installCommandGuard();

// The grid whose cell editor the widget is (or is part of), within the widget's window.
QAbstractItemView* gridEditedBy(QWidget* w)
{
    for (QWidget* p = w; p && !p->isWindow(); p = p->parentWidget()) {
        QWidget* viewport = p->parentWidget();
        auto* grid = viewport ? qobject_cast<QAbstractItemView*>(viewport->parentWidget()) : nullptr;
        if (grid && grid->viewport() == viewport) return grid;
    }
    return nullptr;
}

// A cell editor the mouse takes the focus from commits its cell as it loses the focus (the
// grid's delegate does it): the messages shown until the press itself arrives are the cell's
// check speaking.
struct CellLeftByMouse {
    QPointer<QAbstractItemView> grid;
    int shown = 0;
};
std::optional<CellLeftByMouse> g_cellLeftByMouse;

// The leave checks of one box.
class LeaveWatcher : public QObject {
public:
    explicit LeaveWatcher(QWidget* box) : QObject(box), box_(box)
    {
        setObjectName(name());
        box->installEventFilter(this);
    }
    static QString name() { return QStringLiteral("kestrel_leave_checks"); }
    static LeaveWatcher* of(QWidget* box)
    {
        return dynamic_cast<LeaveWatcher*>(box->findChild<QObject*>(name(), Qt::FindDirectChildrenOnly));
    }
    // The watcher of the box holding the focus: the focus widget itself or the box it is part of
    // (the line edit of a combo or spin box).
    static LeaveWatcher* holding(QWidget* focus, QWidget* window)
    {
        for (QWidget* w = focus; w; w = w->parentWidget()) {
            if (LeaveWatcher* watcher = of(w)) return watcher;
            if (w == window || w->isWindow()) break;
        }
        return nullptr;
    }
    QVector<std::function<bool()>> checks;

    // Runs the checks; true when none refused. A check refuses by returning false, or by
    // showing a message and leaving the focus back in the box.
    bool run(const std::function<QWidget*()>& focusNow)
    {
        if (running_) return true;
        running_ = true;
        bool accepted = true;
        for (const auto& check : checks) {
            const int shown = MessagesShown();
            const bool said = check();
            const QWidget* f = focusNow();
            const bool focusBack = f && (f == box_ || box_->isAncestorOf(f));
            if (!said || (focusBack && MessagesShown() != shown)) {
                accepted = false;
                break;
            }
        }
        running_ = false;
        return accepted;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (IsMoveOn(reason) && !running_) {
                const bool accepted = run([] { return QApplication::focusWidget(); });
                if (!accepted) {
                    if (reason == Qt::MouseFocusReason) g_refusedByMouseLeave = true;
                    // A refused box keeps the focus.
                    QWidget* f = QApplication::focusWidget();
                    if (box_ && box_->isEnabled() && f != box_ && !box_->isAncestorOf(f)) box_->setFocus(Qt::OtherFocusReason);
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }
    // The checks of a command: the focus leaves the box while they run, so a check that puts
    // it back is seen, and comes back to the box afterwards.
    bool commit(QWidget* window)
    {
        if (running_) return true;
        QWidget* focus = window->focusWidget();
        if (focus) focus->clearFocus();
        const bool accepted = run([window] { return window->focusWidget(); });
        if (!window->focusWidget() && box_->isEnabled() && box_->isVisible())
            (focus && focus->isEnabled() ? focus : box_.data())->setFocus(Qt::OtherFocusReason);
        return accepted;
    }

private:
    QPointer<QWidget> box_;
    bool running_ = false;
};

bool isReturn(const QKeyEvent* k)
{
    return (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
           (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Runs the focused box's leave checks before a command of its window: a button's click, Alt
// letter or shortcut, and Enter that a window passes to its default button.
class CommandGuard : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::FocusOut:
            if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason && watched->isWidgetType()) {
                if (QAbstractItemView* grid = gridEditedBy(static_cast<QWidget*>(watched)))
                    g_cellLeftByMouse = CellLeftByMouse{grid, MessagesShown()};
            }
            break;
        case QEvent::Shortcut:
            if (auto* button = qobject_cast<QAbstractButton*>(watched)) {
                if (static_cast<QShortcutEvent*>(event)->isAmbiguous()) break;
                if (!commitBefore(button)) return true;
            }
            break;
        case QEvent::KeyPress:
            activateOnInput(watched, event);
            // A key the focused box did not take reaches its window: Enter presses the default button.
            if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && isReturn(static_cast<QKeyEvent*>(event))) {
                QWidget* focus = dialog->focusWidget();
                if (focus && focus != dialog && !qobject_cast<QAbstractButton*>(focus) && !CommitFocusedBox(dialog))
                    return true;
            }
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            if (activateOnInput(watched, event)) break;
            bool refused = std::exchange(g_refusedByMouseLeave, false);
            QPointer<QAbstractItemView> refusedGrid;
            if (const auto cell = std::exchange(g_cellLeftByMouse, std::nullopt); cell && MessagesShown() != cell->shown) {
                refused = true;
                refusedGrid = cell->grid;
            }
            auto* button = qobject_cast<QAbstractButton*>(watched);
            if (!button) break;
            swallowRelease_ = nullptr;
            if (PicksForBox(button) || LeavesTheTyping(button)) break;
            if (refused || !commitBefore(button)) {
                // A refused cell keeps the focus in its grid, on that cell.
                if (refusedGrid && refusedGrid->isEnabled() && refusedGrid->isVisible()) refusedGrid->setFocus(Qt::OtherFocusReason);
                swallowRelease_ = button;
                return true;
            }
            break;
        }
        case QEvent::MouseButtonRelease:
            if (swallowRelease_ && watched == swallowRelease_) {
                swallowRelease_ = nullptr;
                return true;
            }
            break;
        default: break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Input the window system sends to a window it has not activated again yet (a message box
    // just closed with no window manager to hand the activation back) would move the focus in an
    // inactive window, where no box is told it was left and its leave checks never run. The
    // window becomes the active one first, so the focus moves as it does on any other key or
    // click. True when the event is one for the window itself (the widget gets its own).
    static bool activateOnInput(QObject* watched, QEvent* event)
    {
        auto* window = qobject_cast<QWindow*>(watched);
        if (!window || !event->spontaneous()) return false;
        if (QApplication::activePopupWidget() || (window->flags() & Qt::WindowDoesNotAcceptFocus)) return true;
        const Qt::WindowType type = window->type();
        if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen) return true;
        QWidget* active = QApplication::activeWindow();
        if (active && active->windowHandle() == window) return true;
        QWidget* modal = QApplication::activeModalWidget();
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->windowHandle() != window || !top->isVisible() || !top->isEnabled()) continue;
            if (!modal || modal == top) {
                QApplication::setActiveWindow(top);
                // What the box given the focus does on entry (select its text) is done before
                // the key, as when the activation comes a moment before it.
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            }
            break;
        }
        return true;
    }
    // A button that took the focus has had the leave checks run by the focus change.
    static bool commitBefore(QAbstractButton* button)
    {
        if (PicksForBox(button) || LeavesTheTyping(button)) return true;
        QWidget* window = button->window();
        QWidget* focus = window->focusWidget();
        if (!focus || focus == button || button->isAncestorOf(focus) || focus->isAncestorOf(button)) return true;
        return CommitFocusedBox(window);
    }
    QPointer<QAbstractButton> swallowRelease_;
};

void installCommandGuard()
{
    static QPointer<CommandGuard> guard;
    if (guard || !QCoreApplication::instance()) return;
    guard = new CommandGuard(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(guard);
}
// A window with no box of its own to watch (a grid's cells only) is guarded too.
Q_COREAPP_STARTUP_FUNCTION(installCommandGuard)

class EnterFilter : public QObject {
public:
    explicit EnterFilter(QWidget* box) : QObject(box)
    {
        setObjectName(name());
        box->installEventFilter(this);
    }
    static QString name() { return QStringLiteral("kestrel_enter_moves_on"); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        auto* k = static_cast<QKeyEvent*>(event);
        if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) ||
            (k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return QObject::eventFilter(watched, event);
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(watched, &tab);
        return true;
    }
};

// A multi-line box keeps at most size characters: what goes beyond is cut from what was
// just typed or pasted (before the caret), else from the end; never half of a character.
template <class Box> void limitMultiLine(Box* box, int size)
{
    QObject::connect(box, &Box::textChanged, box, [box, size] {
        const QString text = box->toPlainText();
        const qsizetype length = CharacterCount(text);
        if (length <= size) return;
        const qsizetype over = length - size;
        qsizetype end = qMin<qsizetype>(box->textCursor().position(), text.size());
        const qsizetype typed = CharacterCount(text.left(end));
        qsizetype start = typed >= over ? CharacterEnd(text, typed - over) : -1;
        if (start < 0) {
            start = CharacterEnd(text, size);
            end = text.size();
        }
        QTextCursor cut(box->document());
        cut.setPosition(int(start));
        cut.setPosition(int(end), QTextCursor::KeepAnchor);
        cut.removeSelectedText();
    });
}
}

bool IsMoveOn(Qt::FocusReason reason)
{
    switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::MouseFocusReason:
    case Qt::ShortcutFocusReason: return true;
    default: return false;
    }
}

void OnLeaveRule(QWidget* box, std::function<bool()> check)
{
    if (!box || !check) return;
    installCommandGuard();
    // The line edit of an editable combo box hands its focus to the combo box.
    LeaveWatcher* watcher = LeaveWatcher::of(box);
    if (!watcher) watcher = new LeaveWatcher(box);
    watcher->checks.push_back(std::move(check));
}

void OnLeave(QWidget* box, std::function<void()> check)
{
    if (!check) return;
    OnLeaveRule(box, [check = std::move(check)] {
        check();
        return true;
    });
}

bool PicksForBox(const QAbstractButton* button)
{
    return button && (button->text() == QLatin1String("...") || button->property(kPicksForBox).toBool());
}

bool LeavesTheTyping(const QAbstractButton* button)
{
    if (!button) return false;
    if (button->property(kLeavesTheTyping).toBool()) return true;
    // The caption without its Alt letter: "C&lear", "关闭(&C)".
    QString caption = button->text();
    caption.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
    caption.remove(QLatin1Char('&'));
    caption = caption.trimmed();
    static const QStringList kCaptions = {QStringLiteral("Close"), QStringLiteral("Cancel"), QStringLiteral("Exit"),
                                          QStringLiteral("Back"),  QStringLiteral("Clear"),  QStringLiteral("Quit"),
                                          QStringLiteral("关闭"),  QStringLiteral("取消"),   QStringLiteral("返回"),
                                          QStringLiteral("离开"),  QStringLiteral("退出"),   QStringLiteral("重新")};
    return kCaptions.contains(caption, Qt::CaseInsensitive);
}

bool CommitFocusedBox(QWidget* window)
{
    if (!window) return true;
    window = window->window();
    QWidget* focus = window->focusWidget();
    if (LeaveWatcher* watcher = LeaveWatcher::holding(focus, window)) return watcher->commit(window);
    // A cell being typed in is committed, and the grid's check of it run, as leaving it does.
    if (QAbstractItemView* grid = focus ? gridEditedBy(focus) : nullptr) return CommitCellEditor(grid);
    return true;
}

void TabMovesFocus(QWidget* window)
{
    if (!window) return;
    for (auto* p : window->findChildren<QPlainTextEdit*>()) p->setTabChangesFocus(true);
    for (auto* t : window->findChildren<QTextEdit*>()) t->setTabChangesFocus(true);
    if (auto* p = qobject_cast<QPlainTextEdit*>(window)) p->setTabChangesFocus(true);
    if (auto* t = qobject_cast<QTextEdit*>(window)) t->setTabChangesFocus(true);
}

void EnterMovesOn(QWidget* box)
{
    if (box && !box->findChild<QObject*>(EnterFilter::name(), Qt::FindDirectChildrenOnly)) new EnterFilter(box);
}

void LimitLength(QWidget* box, int size)
{
    if (!box || size <= 0) return;
    if (auto* e = qobject_cast<QLineEdit*>(box)) {
        if (e->inputMask().isEmpty()) e->setMaxLength(size);
    } else if (auto* c = qobject_cast<QComboBox*>(box)) {
        if (c->lineEdit()) c->lineEdit()->setMaxLength(size);
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(box)) {
        limitMultiLine(p, size);
    } else if (auto* t = qobject_cast<QTextEdit*>(box)) {
        limitMultiLine(t, size);
    }
}

void LimitToColumn(QWidget* box, const QString& table, const QString& column)
{
    const int size = TextColumnSize(table, column);
    LimitLength(box, size);
    if (size > 0) RefuseControlCharacters(box);
}

bool HasControlCharacters(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\t' && u != u'\r' && u != u'\n') || u == 0x7f) return true;
    }
    return false;
}

namespace {
QString boxText(QWidget* box)
{
    if (auto* e = qobject_cast<QLineEdit*>(box)) return e->text();
    if (auto* c = qobject_cast<QComboBox*>(box)) return c->currentText();
    if (auto* p = qobject_cast<QPlainTextEdit*>(box)) return p->toPlainText();
    if (auto* t = qobject_cast<QTextEdit*>(box)) return t->toPlainText();
    return QString();
}
}

void RefuseControlCharacters(QWidget* box)
{
    if (!box || box->property("kestrelRefusesControls").toBool()) return;
    box->setProperty("kestrelRefusesControls", true);
    QPointer<QWidget> guarded(box);
    OnLeaveRule(box, [guarded] {
        if (!guarded || !HasControlCharacters(boxText(guarded))) return true;
        MsgBox(QCoreApplication::translate("ScreenRules", "Invalid character in text, please check"),
               MsgCritical, guarded->window()->windowTitle());
        guarded->setFocus();
        return false;
    });
}

void LimitToColumns(QWidget* window, const QString& table, const QHash<QString, QString>& otherBoxes)
{
    if (!window) return;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->objectName().isEmpty()) continue;
        const QString column = otherBoxes.value(w->objectName(), w->objectName());
        LimitToColumn(w, table, column);
    }
}
