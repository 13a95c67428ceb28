#include "acclink/ui/menus.h"
#include "acclink/linkaccounts.h"
#include "acclink/ui/LinkAccSetupfrm.h"
#include "core/ui/menuactions.h"
#include "core/ui/modal.h"
#include "shell/ui/MainFrm.h"
#include <QApplication>

void RegisterAccLinkMenuActions()
{
    RegisterMenuAction(QStringLiteral("AccLinkSetupMnu"), [] {
        LinkAccSetupfrm f(MainWindow() ? static_cast<QWidget*>(MainWindow()) : QApplication::activeWindow());
        ShowModal(f);
    });
    RegisterMenuAction(QStringLiteral("AccLinkMnu"), [] {
        MainFrm* main = MainWindow();
        if (!TurnOffAccountLink(main ? main->windowTitle() : QApplication::applicationDisplayName())) return;
        // Hidden for the rest of the run; the main window keeps it so across menu refreshes.
        if (main) main->setMenuVisible(QStringLiteral("AccLinkMnu"), false);
    });
}
