/*
 * Hands message and input boxes to one installed handler and answers them itself while none is
 * set: a message with its default button, an input as cancelled. MsgBox and InputBox pack their
 * arguments into a PromptRequest and unpack the reply. The handler, counters and busy hooks are
 * plain process-wide variables without a lock.
 */
#include "core/prompts.h"
#include <QTextStream>
#include <cstdio>

namespace {
PromptHandler g_handler;
unsigned g_informationShown = 0;
std::function<void()> g_setBusy;
std::function<void()> g_restoreBusy;
}

int DefaultResultOf(int style)
{
    // The low three bits pick the row and bits 8 and 9 the column: MsgYesNo | MsgDefaultButton2 is
    // 260, so row 4, column 1, MsgResNo. Two-button rows repeat their last button, and the unused
    // sets 6 and 7 fall back to OK.
    const int buttons = style & 7;
    const int def = (style & 768) >> 8; // 0, 1, 2
    static const int sets[6][3] = {
        {MsgResOk, MsgResOk, MsgResOk},
        {MsgResOk, MsgResCancel, MsgResCancel},
        {MsgResAbort, MsgResRetry, MsgResIgnore},
        {MsgResYes, MsgResNo, MsgResCancel},
        {MsgResYes, MsgResNo, MsgResNo},
        {MsgResRetry, MsgResCancel, MsgResCancel},
    };
    return sets[buttons < 6 ? buttons : 0][def];
}

PromptHandler SetPromptHandler(PromptHandler h)
{
    PromptHandler old = std::move(g_handler);
    g_handler = std::move(h);
    return old;
}

namespace {
int g_messagesShown = 0;
}

int MessagesShown() { return g_messagesShown; }

int MsgBox(const QString& text, int style, const QString& title)
{
    ++g_messagesShown;
    PromptRequest r;
    r.kind = PromptRequest::Message;
    r.text = text;
    r.title = title;
    r.style = style;
    // The whole icon field is compared, since MsgExclamation (48) is made of two other icons'
    // bits.
    if ((style & 0x70) == MsgInformation) ++g_informationShown;
    if (!g_handler) {
        // No window system: the message goes to the error stream, the default button answers.
        QTextStream(stderr) << (title.isEmpty() ? QString() : title + QStringLiteral(": ")) << text << '\n';
        return DefaultResultOf(style);
    }
    return g_handler(r).result;
}

unsigned InformationMessagesShown() { return g_informationShown; }

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText, bool* ok, bool masked)
{
    PromptRequest r;
    r.kind = PromptRequest::Input;
    r.text = prompt;
    r.title = title;
    r.defaultText = defaultText;
    r.masked = masked;
    if (!g_handler) {
        if (ok) *ok = false;
        return QString();
    }
    const PromptReply rep = g_handler(r);
    if (ok) *ok = rep.accepted;
    return rep.accepted ? rep.text : QString();
}

BusyCursor::BusyCursor()
{
    if (g_setBusy) g_setBusy();
}
BusyCursor::~BusyCursor() { restore(); }
void BusyCursor::restore()
{
    // Clearing active_ keeps the destructor from calling the hook again after an early restore().
    if (active_ && g_restoreBusy) g_restoreBusy();
    active_ = false;
}
void BusyCursor::setHooks(std::function<void()> set, std::function<void()> restore)
{
    g_setBusy = std::move(set);
    g_restoreBusy = std::move(restore);
}
