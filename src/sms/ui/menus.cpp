/*
 * Ties two menu names to handlers that build a new dialog for each opening and show it, so no
 * screen object outlives its handler.
 */
#include "sms/ui/menus.h"
#include "core/globals.h"
#include "core/ui/menuactions.h"
#include "core/ui/modal.h"
#include "sms/ui/SMSTemplatefrm.h"
#include "sms/ui/SMSfrm.h"

void RegisterSmsMenuActions()
{
    RegisterMenuAction(QStringLiteral("SMSFunctionMnu"), [] {
        SMSfrm f;
        ShowModal(f);
    });
    RegisterMenuAction(QStringLiteral("SMSTemplateMnu"), [] {
        ActionTitle = QStringLiteral("SMS Template");
        SMSTemplatefrm f;
        ShowModal(f);
    });
}
