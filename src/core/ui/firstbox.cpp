#include "core/ui/firstbox.h"
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>

namespace {
const char* const kFilterName = "kestrel_first_box";

// The line edit of a list or date box is part of that box.
bool isBox(QWidget* w)
{
    if (w->objectName().startsWith(QLatin1String("qt_"))) return false;
    if (qobject_cast<QLineEdit*>(w))
        return !qobject_cast<QComboBox*>(w->parentWidget()) && !qobject_cast<QAbstractSpinBox*>(w->parentWidget());
    return qobject_cast<QComboBox*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w) ||
           qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w);
}

// Open for typing now: enabled and not read-only.
bool isOpen(QWidget* w)
{
    if (!w->isEnabled()) return false;
    if (auto* e = qobject_cast<QLineEdit*>(w)) return !e->isReadOnly();
    if (auto* c = qobject_cast<QComboBox*>(w)) return !c->lineEdit() || !c->lineEdit()->isReadOnly();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return !p->isReadOnly();
    if (auto* t = qobject_cast<QTextEdit*>(w)) return !t->isReadOnly();
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) return !s->isReadOnly();
    return true;
}

bool inGridOf(QWidget* w, QWidget* window)
{
    for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<QAbstractItemView*>(p)) return true;
    return false;
}

// A box the clerk can type in now: shown, open and taking the focus by Tab.
bool isOpenBox(QWidget* w, QWidget* window)
{
    if (!w || w->window() != window) return false;
    // The line edit of a list or date box stands for its box.
    if (auto* parent = w->parentWidget(); parent && (qobject_cast<QComboBox*>(parent) || qobject_cast<QAbstractSpinBox*>(parent)))
        w = parent;
    return isBox(w) && isOpen(w) && w->isVisibleTo(window) && (w->focusPolicy() & Qt::TabFocus) && !inGridOf(w, window);
}

class FirstBoxOnOpen : public QObject {
public:
    explicit FirstBoxOnOpen(QWidget* window) : QObject(window), window_(window)
    {
        setObjectName(QLatin1String(kFilterName));
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A window shown again after being minimised keeps its focus.
        if (watched == window_ && event->type() == QEvent::Show && !event->spontaneous() &&
            !isOpenBox(window_->focusWidget(), window_))
            FocusFirstBox(window_);
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* window_;
};
}

bool FocusFirstBox(QWidget* window)
{
    if (!window) return false;
    window = window->window();
    QWidget* w = window;
    do {
        w = w->nextInFocusChain();
        if (isOpenBox(w, window)) {
            w->setFocus(Qt::OtherFocusReason);
            return true;
        }
    } while (w && w != window);
    return false;
}

void FocusFirstBoxOnOpen(QWidget* window)
{
    if (window && !window->findChild<QObject*>(QLatin1String(kFilterName), Qt::FindDirectChildrenOnly)) new FirstBoxOnOpen(window);
}
