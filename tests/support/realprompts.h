#pragma once
// Real message boxes in a test on a real display (xvfb-run, the xcb platform): each prompt
// opens the program's own QMessageBox, which a key sent to its window answers, as a clerk does.
// Tests that need them skip on the offscreen platform.
#include "core/prompts.h"
#include "core/ui/widgetprompts.h"
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWindow>
#include <QtTest/QTest>
#include <deque>

inline bool OnRealDisplay() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// Installs the window-system prompts for its lifetime; records the texts, and answers each box
// by a key (Enter unless one is queued) sent to the box's window once it is the active window.
class RealPrompts {
public:
    RealPrompts()
    {
        const PromptHandler before = SetPromptHandler({});
        InstallWidgetPrompts();
        real_ = SetPromptHandler([this](const PromptRequest& r) {
            texts_ << r.text;
            const int key = keys_.empty() ? int(Qt::Key_Return) : keys_.front();
            if (!keys_.empty()) keys_.pop_front();
            answerSoon(key);
            return real_(r);
        });
        previous_ = before;
    }
    ~RealPrompts() { SetPromptHandler(previous_); }
    // The key that answers the next box.
    void answerWith(Qt::Key key) { keys_.push_back(int(key)); }
    const QStringList& texts() const { return texts_; }
    void clear() { texts_.clear(); keys_.clear(); }

private:
    static void answerSoon(int key)
    {
        auto tries = std::make_shared<int>(0);
        auto* timer = new QTimer;
        timer->setInterval(20);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, tries, key] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box && QApplication::activeWindow() == box && box->windowHandle()) {
                QTest::keyClick(box->windowHandle(), Qt::Key(key));
                timer->deleteLater();
            } else if (++*tries > 150) {
                timer->deleteLater();
            }
        });
        timer->start();
    }
    PromptHandler previous_;
    PromptHandler real_;
    QStringList texts_;
    std::deque<int> keys_;
};

// Keys sent to the widget's window as the window system delivers them: to the window's focus
// widget, whether or not the window is active yet.
inline void KeyToWindow(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::keyClick(w->window()->windowHandle(), key, mods);
}
inline void TextToWindow(QWidget* w, const QString& text)
{
    QWindow* window = w->window()->windowHandle();
    for (const QChar c : text) {
        if (c.unicode() < 0x80) QTest::keyClick(window, char(c.unicode()));
        else QTest::sendKeyEvent(QTest::Click, window, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}
