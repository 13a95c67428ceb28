/*
 * Ties three menu names to handlers that each build a dialog on the stack and show it modally, so
 * the dialog is destroyed when its handler returns.
 */
#include "core/globals.h"
#include "core/ui/menuactions.h"
#include "core/ui/modal.h"
#include "shell/ui/MainFrm.h"
#include "users/ui/ChangePasswordfrm.h"
#include "users/ui/UserFrm.h"
#include "users/ui/UserLogin.h"

void RegisterUsersMenuActions()
{
    RegisterMenuAction(QStringLiteral("UserLoginMnu"), [] {
        // The first argument is the menu state, the second the parent.
        UserLogin f(MainWindow(), MainWindow());
        ShowModal(f);
    });
    RegisterMenuAction(QStringLiteral("UserMnu"), [] {
        UserFrm f(MainWindow());
        ShowModal(f);
    });
    RegisterMenuAction(QStringLiteral("ChangePasswordmnu"), [] {
        ChangePasswordfrm f(MainWindow());
        ShowModal(f);
    });
}
