#pragma once
// Answers and records every prompt of a test, so a whole flow runs without a person.
#include "core/prompts.h"
#include <QList>
#include <QString>
#include <deque>

class ScriptedResponder {
public:
    ScriptedResponder();   // installs itself
    ~ScriptedResponder();  // restores the previous handler
    // Queues the answer of the next message box (a MsgResult) or input box.
    void answer(int result) { answers_.push_back({result, {}, true}); }
    void input(const QString& text, bool accepted = true) { answers_.push_back({MsgResOk, text, accepted}); }
    // Every prompt shown, in order.
    const QList<PromptRequest>& prompts() const { return prompts_; }
    QStringList texts() const;
    QString lastText() const { return prompts_.isEmpty() ? QString() : prompts_.last().text; }
    QString lastTitle() const { return prompts_.isEmpty() ? QString() : prompts_.last().title; }
    void clear() { prompts_.clear(); answers_.clear(); }
    // While on, each prompt also opens a window that takes the focus and gives it back
    // when answered, as a real message box does.
    void takeFocus(bool on) { takeFocus_ = on; }
private:
    bool takeFocus_ = false;
    PromptHandler previous_;
    QList<PromptRequest> prompts_;
    std::deque<PromptReply> answers_;
};
