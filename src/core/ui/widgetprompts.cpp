/*
 * Shows the program's prompts as modal Qt dialogs and turns their outcome into a PromptReply. The
 * installed handler chooses between a message box and a text input by the request's kind. For a
 * message, separate bit groups of one style number choose the icon, the buttons and the default
 * button. The same installation gives BusyCursor its hooks, and both sides work on Qt's stack of
 * override cursors.
 */
#include "core/ui/widgetprompts.h"
#include "core/prompts.h"
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace {
PromptReply showMessage(const PromptRequest& r)
{
    QMessageBox box(QApplication::activeWindow());
    box.setText(r.text);
    box.setWindowTitle(r.title.isEmpty() ? QApplication::applicationName() : r.title);
    switch (r.style & 0x70) {
    case MsgCritical: box.setIcon(QMessageBox::Critical); break;
    case MsgQuestion: box.setIcon(QMessageBox::Question); break;
    case MsgExclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgInformation: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    // Pairs Qt's button with the answer the caller expects. The order of each list matters,
    // because the default button is chosen by its place in it.
    struct B { QMessageBox::StandardButton b; int result; };
    QList<B> buttons;
    switch (r.style & 7) {
    case MsgOkCancel: buttons = {{QMessageBox::Ok, MsgResOk}, {QMessageBox::Cancel, MsgResCancel}}; break;
    case MsgAbortRetryIgnore: buttons = {{QMessageBox::Abort, MsgResAbort}, {QMessageBox::Retry, MsgResRetry}, {QMessageBox::Ignore, MsgResIgnore}}; break;
    case MsgYesNoCancel: buttons = {{QMessageBox::Yes, MsgResYes}, {QMessageBox::No, MsgResNo}, {QMessageBox::Cancel, MsgResCancel}}; break;
    case MsgYesNo: buttons = {{QMessageBox::Yes, MsgResYes}, {QMessageBox::No, MsgResNo}}; break;
    case MsgRetryCancel: buttons = {{QMessageBox::Retry, MsgResRetry}, {QMessageBox::Cancel, MsgResCancel}}; break;
    default: buttons = {{QMessageBox::Ok, MsgResOk}}; break;
    }
    QMessageBox::StandardButtons set;
    for (const auto& b : buttons) set |= b.b;
    box.setStandardButtons(set);
    // The default's place counts from 0 and is capped at the last button: 256 on a Yes/No/Cancel
    // box gives 1, No, while 512 on an OK/Cancel box gives 2, cut to 1, Cancel.
    const int def = std::min<int>((r.style & 768) >> 8, int(buttons.size()) - 1);
    box.setDefaultButton(buttons.at(def).b);
    // Escape answers Cancel, or the only button of an OK box.
    for (const auto& b : buttons)
        if (b.result == MsgResCancel) box.setEscapeButton(b.b);
    if (!box.escapeButton() && buttons.size() == 1) box.setEscapeButton(buttons.first().b);
    if (r.style & 0x70) QApplication::beep();
    const int pressed = box.exec();
    PromptReply rep;
    // The default button's answer stands when exec returns a value that matches none of the listed
    // buttons.
    rep.result = buttons.at(def).result;
    for (const auto& b : buttons)
        if (b.b == pressed) rep.result = b.result;
    return rep;
}

PromptReply showInput(const PromptRequest& r)
{
    QInputDialog dlg(QApplication::activeWindow());
    dlg.setWindowTitle(r.title.isEmpty() ? QApplication::applicationName() : r.title);
    dlg.setLabelText(r.text);
    dlg.setTextValue(r.defaultText);
    dlg.setTextEchoMode(r.masked ? QLineEdit::Password : QLineEdit::Normal);
    PromptReply rep;
    rep.accepted = dlg.exec() == QDialog::Accepted;
    // An accepted empty text and a cancelled input both give empty text; only accepted and result
    // tell them apart.
    rep.text = rep.accepted ? dlg.textValue() : QString();
    rep.result = rep.accepted ? MsgResOk : MsgResCancel;
    return rep;
}
}

void InstallWidgetPrompts()
{
    SetPromptHandler([](const PromptRequest& r) {
        // Pushed on top of a wait cursor that may be showing, so the pointer is an arrow during
        // the dialog; the restore below brings the earlier one back.
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        PromptReply rep = r.kind == PromptRequest::Message ? showMessage(r) : showInput(r);
        QApplication::restoreOverrideCursor();
        return rep;
    });
    BusyCursor::setHooks([] { QApplication::setOverrideCursor(Qt::WaitCursor); },
                         [] { QApplication::restoreOverrideCursor(); });
}
