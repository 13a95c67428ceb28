// Every subsystem's menu items.
void RegisterShellMenuActions();
void RegisterUsersMenuActions();
void RegisterLookupMenuActions();
void RegisterCustomerMenuActions();
void RegisterAmlMenuActions();
void RegisterAccLinkMenuActions();
void RegisterIdentityMenuActions();

// Call this before the main window is made: its menus hide an item that has no registered action
// until something refreshes them again.
void RegisterAllMenuActions()
{
    RegisterShellMenuActions();
    RegisterUsersMenuActions();
    RegisterLookupMenuActions();
    RegisterCustomerMenuActions();
    RegisterAmlMenuActions();
    RegisterAccLinkMenuActions();
    RegisterIdentityMenuActions();
}
