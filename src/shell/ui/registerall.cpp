// Every subsystem's menu items.
void RegisterShellMenuActions();
void RegisterUsersMenuActions();
void RegisterAmlMenuActions();
void RegisterAccLinkMenuActions();

void RegisterAllMenuActions()
{
    RegisterShellMenuActions();
    RegisterUsersMenuActions();
    RegisterAmlMenuActions();
    RegisterAccLinkMenuActions();
}
