#include "core/ui/screenrules.h"
#include "core/checks.h"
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

namespace {
// The leave checks of one box.
class LeaveWatcher : public QObject {
public:
    explicit LeaveWatcher(QWidget* box) : QObject(box)
    {
        setObjectName(name());
        box->installEventFilter(this);
    }
    static QString name() { return QStringLiteral("kestrel_leave_checks"); }
    static LeaveWatcher* of(QWidget* box)
    {
        return dynamic_cast<LeaveWatcher*>(box->findChild<QObject*>(name(), Qt::FindDirectChildrenOnly));
    }
    QVector<std::function<void()>> checks;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut && IsMoveOn(static_cast<QFocusEvent*>(event)->reason()))
            for (const auto& check : checks) check();
        return QObject::eventFilter(watched, event);
    }
};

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
// just typed or pasted (before the caret), else from the end.
template <class Box> void limitMultiLine(Box* box, int size)
{
    QObject::connect(box, &Box::textChanged, box, [box, size] {
        const int length = int(box->toPlainText().size());
        if (length <= size) return;
        const int over = length - size;
        int end = box->textCursor().position();
        int start = end - over;
        if (start < 0) {
            start = size;
            end = length;
        }
        QTextCursor cut(box->document());
        cut.setPosition(start);
        cut.setPosition(end, QTextCursor::KeepAnchor);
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

void OnLeave(QWidget* box, std::function<void()> check)
{
    if (!box || !check) return;
    // The line edit of an editable combo box hands its focus to the combo box.
    LeaveWatcher* watcher = LeaveWatcher::of(box);
    if (!watcher) watcher = new LeaveWatcher(box);
    watcher->checks.push_back(std::move(check));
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
    LimitLength(box, TextColumnSize(table, column));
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
