#include "backoffice/ui/screenkit.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/ui/modal.h"
#include "users/ui/frmUserSignIn.h"

QString BoText(const char* en, const char* zh)
{
    return ChineseLanguage ? QString::fromUtf8(zh) : QString::fromUtf8(en);
}

bool BoCoSignEdit(QWidget* parent, const QString& record)
{
    SupervisorApproved = false;
    frmUserSignIn sign(parent);
    ShowModal(sign);
    if (SupervisorApproved) return true;
    MsgBox(ChineseLanguage ? CurrentUserID + QStringLiteral(" 用户不可更改或删除资料")
                           : QStringLiteral("User ") + CurrentUserID + QStringLiteral(" Level not allow to edit or delete ") + record,
           MsgCritical, ActionTitle);
    return false;
}
