/*
 * Turns two ways a test could hang into test failures: an unexpected prompt is failed and answered
 * at once, and a modal window is timed across timer ticks, then reported and closed once its grace
 * time has run out.
 */
#include "support/watchdog.h"
#include "core/prompts.h"
#include <QApplication>
#include <QDialog>
#include <gtest/gtest.h>

void InstallUnexpectedPromptHandler()
{
    SetPromptHandler([](const PromptRequest& r) {
        ADD_FAILURE() << "A prompt nobody expected: " << (r.kind == PromptRequest::Input ? "input box" : "message box")
                      << " titled \"" << r.title.toStdString() << "\": " << r.text.toStdString();
        PromptReply rep;
        rep.result = r.kind == PromptRequest::Message ? DefaultResultOf(r.style) : int(MsgResCancel);
        rep.accepted = false;
        return rep;
    });
}

ModalWatchdog::ModalWatchdog(int graceMs, QObject* parent) : QObject(parent), graceMs_(graceMs)
{
    // Eight looks per grace time: 3000 ms gives a tick every 375 ms, and never less than 50 ms.
    timer_.setInterval(qMax(50, graceMs / 8));
    connect(&timer_, &QTimer::timeout, this, &ModalWatchdog::check);
    timer_.start();
}

void ModalWatchdog::check()
{
    QWidget* w = QApplication::activeModalWidget();
    if (!w) {
        seen_.clear();
        return;
    }
    if (w != seen_) {
        seen_ = w;
        since_.start();
        return;
    }
    if (since_.elapsed() < graceMs_) return;
    ADD_FAILURE() << "A modal window nobody answered: " << w->metaObject()->className() << " \""
                  << w->objectName().toStdString() << "\" titled \"" << w->windowTitle().toStdString()
                  << "\"; the test watchdog closed it";
    // Forgotten before closing, so a window that stays open gets a new grace time, not a failure
    // at every tick.
    seen_.clear();
    ++closed_;
    if (auto* d = qobject_cast<QDialog*>(w)) d->done(QDialog::Rejected);
    else w->close();
}
