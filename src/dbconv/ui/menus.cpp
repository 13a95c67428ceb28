#include "core/globals.h"
#include "core/ui/menuactions.h"
#include "core/ui/modal.h"
#include "dbconv/ui/AccessDB.h"

// The menu item of the conversion screen.
void RegisterDbConvMenuActions()
{
    RegisterMenuAction(QStringLiteral("LinkDBMnu"), [] {
        AccessDB f;
        ShowModal(f);
    });
}
