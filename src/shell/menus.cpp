#include "shell/menus.h"
#include "core/companyvalues.h"
#include "core/globals.h"

void ShowMenusBySignIn(MenuState& m)
{
    const bool signedIn = !CurrentUserID.isEmpty();
    for (const QString& n : SignedInTopMenus()) m.setMenuVisible(n, signedIn);
    m.setMenuVisible(SignedOutTopMenu, !signedIn);
}

void SignOutMenus(MenuState& m)
{
    ResetSignInState();
    ResetCompanyValues(); // the signed-out user's company values stay in force for nobody
    ShowMenusBySignIn(m);
    for (const QString& n : AdminOnlyMenus()) m.setMenuVisible(n, false);
}
