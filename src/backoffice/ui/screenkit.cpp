/*
 * Shows the sign-in dialog and takes its result from a global flag.
 */
#include "backoffice/ui/screenkit.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/ui/modal.h"
#include "users/ui/frmUserSignIn.h"
#include <QCoreApplication>

bool BoCoSignEdit(QWidget* parent, const char* refusal)
{
    // Cleared first, so an approval left by an earlier sign-in cannot count.
    SupervisorApproved = false;
    frmUserSignIn sign(parent);
    ShowModal(sign);
    if (SupervisorApproved) return true;
    MsgBox(QCoreApplication::translate("BackOffice", refusal).arg(CurrentUserID), MsgCritical, ActionTitle);
    return false;
}
