#pragma once
// Message and input boxes. Every prompt of the program goes through these functions;
// the screens install the window-system handler, tests a scripted responder.
#include <QString>
#include <functional>

// Style flags, combined with |.
enum MsgStyle : int {
    MsgOkOnly = 0, MsgOkCancel = 1, MsgAbortRetryIgnore = 2, MsgYesNoCancel = 3, MsgYesNo = 4, MsgRetryCancel = 5,
    MsgCritical = 16, MsgQuestion = 32, MsgExclamation = 48, MsgInformation = 64,
    MsgDefaultButton1 = 0, MsgDefaultButton2 = 256, MsgDefaultButton3 = 512,
};
enum MsgResult : int { MsgResOk = 1, MsgResCancel = 2, MsgResAbort = 3, MsgResRetry = 4, MsgResIgnore = 5, MsgResYes = 6, MsgResNo = 7 };

struct PromptRequest {
    enum Kind { Message, Input } kind = Message;
    QString text;
    QString title;
    int style = 0;           // MsgStyle flags
    QString defaultText;     // input boxes
    bool masked = false;     // input boxes: password entry
};
struct PromptReply {
    int result = MsgResOk;   // MsgResult
    QString text;            // input boxes
    bool accepted = true;    // input boxes: false = Cancel
};

using PromptHandler = std::function<PromptReply(const PromptRequest&)>;
// Installs the handler; returns the previous one.
PromptHandler SetPromptHandler(PromptHandler h);

// A message box; returns the button pressed.
int MsgBox(const QString& text, int style = MsgOkOnly, const QString& title = QString());
// An input box; Cancel gives an empty text and ok = false.
QString InputBox(const QString& prompt, const QString& title = QString(), const QString& defaultText = QString(),
                 bool* ok = nullptr, bool masked = false);
// How many message boxes have been asked so far: a leave rule that showed one and put the
// focus back in its box has refused the box.
int MessagesShown();
// The button set of a style and its default button's result.
int DefaultResultOf(int style);
// How many message boxes with the information icon have been shown; a record action that
// ended well says so with one.
unsigned InformationMessagesShown();

// Busy pointer while an object lives; the screens install the cursor hooks.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    void restore();
    static void setHooks(std::function<void()> set, std::function<void()> restore);
private:
    bool active_ = true;
};
