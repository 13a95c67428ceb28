// Every subsystem's menu items.
void RegisterShellMenuActions();
void RegisterUsersMenuActions();
void RegisterLookupMenuActions();
void RegisterAmlMenuActions();
void RegisterAccLinkMenuActions();

void RegisterAllMenuActions()
{
    RegisterShellMenuActions();
    RegisterUsersMenuActions();
    RegisterAmlMenuActions();
    RegisterAccLinkMenuActions();
}
