/*
 * Copies a stored template into boxes the caller owns and shows any error itself, so callers only
 * act on the result.
 */
#include "sms/ui/templatefill.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/ui/modal.h"
#include "lookup/ui/PopupFrm.h"
#include "sms/smstemplates.h"
#include <QLineEdit>
#include <QPlainTextEdit>

bool FillSmsTemplate(const QString& id, QLineEdit* tid, QLineEdit* name, QPlainTextEdit* content, const QString& title)
{
    const SmsTemplate t = LoadSmsTemplate(id);
    if (!t.ok) {
        MsgBox(QStringLiteral("an error occur during reading SMS Template\n") + t.error, MsgCritical, title);
        return false;
    }
    if (!t.found) {
        MsgBox(QStringLiteral("SMS Template ID ") + id + QStringLiteral(" not found"), MsgCritical, title);
        return false;
    }
    // Reached only after a good read: a failure leaves all three boxes untouched. The ID shown is
    // the one the read returned.
    tid->setText(t.TID);
    name->setText(t.TName);
    content->setPlainText(t.SMSContent);
    return true;
}

QString PickSmsTemplateId(QWidget* parent)
{
    return PickFromLookup(parent, QStringLiteral("SMSMastPop"));
}
