/*
 * Remembers which boxes of a window the clerk has changed and asks before Esc or the close box
 * discards them. A CloseGuard filters the window's events, holds the values of the starting point
 * and compares the touched boxes with them. Around each command button it takes the values at
 * release and looks again at clicked, to tell whether the typing was saved, replaced or still
 * stands. The free functions find the guard by its object name among the window's direct children.
 */
#include "core/ui/closeguard.h"
#include "core/globals.h"
#include "core/prompts.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTextEdit>
#include <QToolButton>
#include <optional>

namespace {
const char* const kGuardName = "kestrel_close_guard";
// Set on each connected widget, so that a repeated watch() does not connect it twice.
const char* const kWatched = "kestrel_close_guard_watched";

using Values = QHash<QWidget*, QString>;

// The line edit of a list or date box is part of that box.
bool isBox(QWidget* w)
{
    // Qt gives its own inner widgets names that start with qt_; they are parts of a box, not
    // boxes.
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
    // A list without a line edit can still be picked from, so it counts as open.
    if (auto* c = qobject_cast<QComboBox*>(w)) return !c->lineEdit() || !c->lineEdit()->isReadOnly();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return !p->isReadOnly();
    if (auto* t = qobject_cast<QTextEdit*>(w)) return !t->isReadOnly();
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) return !s->isReadOnly();
    return true;
}

QString valueOf(QWidget* w)
{
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    // Index and text together: two entries may share a text, and typing can change the text while
    // the index stays.
    if (auto* c = qobject_cast<QComboBox*>(w)) return QString::number(c->currentIndex()) + QLatin1Char('\n') + c->currentText();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return p->toPlainText();
    if (auto* t = qobject_cast<QTextEdit*>(w)) return t->toPlainText();
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) return s->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    return QString();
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
    // Child widgets can include other windows, whose boxes are not this window's.
    if (!w || w->window() != window) return false;
    // The line edit of a list or date box stands for its box.
    if (auto* parent = w->parentWidget(); parent && (qobject_cast<QComboBox*>(parent) || qobject_cast<QAbstractSpinBox*>(parent)))
        w = parent;
    // isVisibleTo answers for the box within its window, even while the window itself is not
    // showing.
    return isBox(w) && isOpen(w) && w->isVisibleTo(window) && (w->focusPolicy() & Qt::TabFocus) && !inGridOf(w, window);
}

// One guard per window, owned by it as a QObject child and destroyed with it.
class CloseGuard : public QObject {
public:
    CloseGuard(QWidget* window, bool englishOnly) : QObject(window), window_(window), englishOnly_(englishOnly)
    {
        setObjectName(QLatin1String(kGuardName));
        window->installEventFilter(this);
        // Gives a guard put on a window that is already showing a starting point too.
        startOver();
    }

    static CloseGuard* of(QWidget* window)
    {
        // dynamic_cast because the class has no Q_OBJECT for qobject_cast to work with.
        return window ? dynamic_cast<CloseGuard*>(window->findChild<QObject*>(QLatin1String(kGuardName), Qt::FindDirectChildrenOnly))
                      : nullptr;
    }

    // The boxes as they stand are the starting point; nothing counts as typed.
    void startOver()
    {
        // Connects boxes and buttons added since the last time before their values are taken.
        watch();
        saved_ = values();
        typed_.clear();
    }

    // A box counts only if it was touched, is open now and differs from the starting point. Typing
    // 5 and deleting it again leaves nothing unsaved, and neither does a value that code alone put
    // in.
    bool unsaved()
    {
        for (QWidget* b : boxes())
            if (typed_.contains(b) && isOpen(b) && saved_.value(b) != valueOf(b)) return true;
        return false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != window_) return QObject::eventFilter(watched, event);
        switch (event->type()) {
        case QEvent::Show:
            // A window shown again after being minimised keeps its typing.
            if (!event->spontaneous()) {
                startOver();
                // It opens with the focus in its first box, not on a read-only one or a button.
                if (!isOpenBox(window_->focusWidget(), window_)) FocusFirstBox(window_);
            }
            break;
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(event);
            // Swallowing the key keeps a dialog from rejecting itself on Esc. The keypad flag is
            // ignored, while Esc with Shift, Ctrl or Alt passes without a question.
            if (k->key() == Qt::Key_Escape && (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && !mayLeave())
                return true;
            break;
        }
        case QEvent::Close:
            // The close box; a window the program closes is not asked about.
            if (event->spontaneous() && !mayLeave()) {
                // Ignoring the event keeps the window open, and returning true keeps the window's
                // own close handler from running.
                event->ignore();
                return true;
            }
            break;
        default: break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Collected afresh on each call, since boxes may come and go. Editors inside a grid are left
    // out because they belong to its cells.
    QList<QWidget*> boxes() const
    {
        QList<QWidget*> out;
        for (QWidget* w : window_->findChildren<QWidget*>()) {
            if (w->window() != window_ || !isBox(w)) continue;
            bool inGrid = false;
            for (QWidget* p = w->parentWidget(); p && p != window_ && !inGrid; p = p->parentWidget())
                inGrid = qobject_cast<QAbstractItemView*>(p) != nullptr;
            if (!inGrid) out << w;
        }
        return out;
    }

    Values values() const
    {
        Values v;
        for (QWidget* b : boxes()) v.insert(b, valueOf(b));
        return v;
    }

    void typedIn(QWidget* box) { typed_.insert(box); }

    // What the clerk changes in each box, and the window's buttons as its record actions.
    void watch()
    {
        for (QWidget* b : boxes()) {
            if (b->property(kWatched).toBool()) continue;
            b->setProperty(kWatched, true);
            if (auto* e = qobject_cast<QLineEdit*>(b)) {
                // textEdited is sent for the clerk's typing but not for setText, so loading a
                // record does not count as typing.
                connect(e, &QLineEdit::textEdited, this, [this, b] { typedIn(b); });
            } else if (auto* c = qobject_cast<QComboBox*>(b)) {
                connect(c, &QComboBox::activated, this, [this, b] { typedIn(b); });
                if (c->lineEdit()) connect(c->lineEdit(), &QLineEdit::textEdited, this, [this, b] { typedIn(b); });
            } else if (auto* p = qobject_cast<QPlainTextEdit*>(b)) {
                // textChanged is also sent when code sets the text, so the focus decides whether
                // the clerk did it.
                connect(p, &QPlainTextEdit::textChanged, this, [this, b] { if (b->hasFocus()) typedIn(b); });
            } else if (auto* t = qobject_cast<QTextEdit*>(b)) {
                connect(t, &QTextEdit::textChanged, this, [this, b] { if (b->hasFocus()) typedIn(b); });
            } else if (qobject_cast<QAbstractSpinBox*>(b)) {
                if (auto* e = b->findChild<QLineEdit*>())
                    connect(e, &QLineEdit::textChanged, this, [this, b] { if (b->hasFocus()) typedIn(b); });
            } else if (auto* k = qobject_cast<QAbstractButton*>(b)) {
                // clicked is not sent by setChecked, so only the clerk's own tick counts.
                connect(k, &QAbstractButton::clicked, this, [this, b] { typedIn(b); });
            }
        }
        for (QAbstractButton* b : window_->findChildren<QAbstractButton*>()) {
            // Checkable buttons hold a value and are not commands.
            if (b->window() != window_ || b->isCheckable() || b->property(kWatched).toBool()) continue;
            if (!qobject_cast<QPushButton*>(b) && !qobject_cast<QToolButton*>(b)) continue;
            b->setProperty(kWatched, true);
            // Released comes just before clicked, after the leave check of the box the
            // button took the focus from; clicked here runs after the window's own handler.
            connect(b, &QAbstractButton::released, this, &CloseGuard::commandStarts);
            connect(b, &QAbstractButton::clicked, this, &CloseGuard::commandEnded);
        }
    }

    // Takes the state before the button's handler runs: all values, the boxes with unsaved typing
    // and the count of information messages. commandEnded compares against all three.
    void commandStarts()
    {
        before_ = values();
        standing_.clear();
        for (auto it = before_->cbegin(); it != before_->cend(); ++it)
            if (typed_.contains(it.key()) && isOpen(it.key()) && saved_.value(it.key()) != it.value()) standing_ << it.key();
        informationBefore_ = InformationMessagesShown();
    }

    // Say the clerk typed 500 in one box and then used a button. If it only filled a date box, the
    // 500 still stands and the date joins the unsaved typing. If it emptied the box with the 500,
    // the typing was replaced and a new starting point is taken. An information message has the
    // same effect even when no box changed.
    void commandEnded()
    {
        if (!before_) {
            startOver();
            return;
        }
        const Values before = *before_;
        // Emptied so that the next click needs its own snapshot.
        before_.reset();
        const bool succeeded = InformationMessagesShown() != informationBefore_;
        QList<QWidget*> changed;
        bool replaced = false;
        for (QWidget* b : boxes()) {
            const QString now = valueOf(b);
            // A box the handler created has no earlier value to compare with.
            if (!before.contains(b) || before.value(b) == now) continue;
            changed << b;
            if (standing_.contains(b)) replaced = true;
        }
        if (standing_.isEmpty() || replaced || succeeded) {
            startOver();
            return;
        }
        // A helper (calendar, calculator) or a refused save: the typing stays unsaved, and
        // what the button filled in goes with it.
        for (QWidget* b : changed) typed_.insert(b);
        watch();
    }

    // True when nothing is unsaved or the clerk answers Yes. No is the default button, so a hasty
    // Enter keeps the window open.
    bool mayLeave()
    {
        if (!unsaved()) return true;
        const bool chinese = ChineseLanguage && !englishOnly_;
        return MsgBox(UnsavedTypingQuestion(chinese), MsgYesNo | MsgExclamation | MsgDefaultButton2, window_->windowTitle()) ==
               MsgResYes;
    }

    QWidget* window_;
    bool englishOnly_;
    Values saved_;
    // Boxes touched since the starting point; whether their values still differ is worked out in
    // unsaved().
    QSet<QWidget*> typed_;
    // Holds a value only between a button's release and its clicked.
    std::optional<Values> before_;
    // Boxes whose typing was unsaved when the button was released.
    QSet<QWidget*> standing_;
    unsigned informationBefore_ = 0;
};
}

bool FocusFirstBox(QWidget* window)
{
    if (!window) return false;
    // Any widget of the window may be passed in.
    window = window->window();
    QWidget* w = window;
    do {
        // The focus chain is a ring, so the walk ends when it comes back to the window.
        w = w->nextInFocusChain();
        if (isOpenBox(w, window)) {
            w->setFocus(Qt::OtherFocusReason);
            return true;
        }
    } while (w && w != window);
    return false;
}

void GuardUnsavedTyping(QWidget* window, bool englishOnly)
{
    // A second call adds no second guard, and the first call's englishOnly stays in force.
    if (window && !CloseGuard::of(window)) new CloseGuard(window, englishOnly);
}

void MarkTypingSaved(QWidget* window)
{
    if (CloseGuard* g = CloseGuard::of(window)) g->startOver();
}

bool HasUnsavedTyping(QWidget* window)
{
    // A null or unguarded window has no guard and so reports no unsaved typing.
    CloseGuard* g = CloseGuard::of(window);
    return g && g->unsaved();
}

QString UnsavedTypingQuestion(bool chinese)
{
    return chinese ? QStringLiteral("资料尚未储存，确定离开吗？") : QStringLiteral("Confirm to exit without saving ?");
}
