#pragma once
// The main window's menus of the sign-in state: nobody signed in, signed in, signed out.
#include "core/menus.h"

// Shows the top-level menus of the sign-in state (CurrentUserID set or not).
void ShowMenusBySignIn(MenuState& m);
// Sign-out: clears the sign-in state and the login company's values (AML/CFT), shows the
// menus of nobody signed in and hides the built-in administrator's own items again.
void SignOutMenus(MenuState& m);
