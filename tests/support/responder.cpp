#include "support/responder.h"
#include <QStringList>

ScriptedResponder::ScriptedResponder()
{
    previous_ = SetPromptHandler([this](const PromptRequest& r) {
        prompts_ << r;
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
