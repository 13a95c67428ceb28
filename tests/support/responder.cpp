/*
 * Stands in for the current prompt handler while a ScriptedResponder lives: each prompt is
 * recorded first, then answered from the front of the queue, or by default once the queue is
 * empty. Each instance keeps the handler it replaced, so nested responders must be destroyed in
 * reverse order of creation.
 */
#include "support/responder.h"
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QtTest/QTest>

namespace {
// A window that is active while a prompt is answered, then the previous one again.
void showPromptWindow(const PromptRequest& r)
{
    // Becomes null if that window is destroyed meanwhile, which the checks below rely on.
    QPointer<QWidget> previous = QApplication::activeWindow();
    QDialog box;
    box.setWindowTitle(r.title);
    box.show();
    box.activateWindow();
    QTest::qWaitFor([&box] { return QApplication::activeWindow() == &box; }, 2000);
    box.hide();
    if (previous) {
        previous->activateWindow();
        QTest::qWaitFor([&previous] { return !previous || QApplication::activeWindow() == previous; }, 2000);
    }
}
}

ScriptedResponder::ScriptedResponder()
{
    // The handler captures this, so it must be replaced before the object goes.
    previous_ = SetPromptHandler([this](const PromptRequest& r) {
        prompts_ << r;
        if (takeFocus_) showPromptWindow(r);
        if (answers_.empty()) {
            // Unscripted prompts take the default button (Cancel for input boxes).
            PromptReply rep;
            rep.result = DefaultResultOf(r.style);
            rep.accepted = r.kind == PromptRequest::Message;
            return rep;
        }
        PromptReply rep = answers_.front();
        answers_.pop_front();
        return rep;
    });
}

ScriptedResponder::~ScriptedResponder() { SetPromptHandler(previous_); }

QStringList ScriptedResponder::texts() const
{
    QStringList out;
    for (const auto& p : prompts_) out << p.text;
    return out;
}
