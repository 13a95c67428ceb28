#include "acclink/ui/menus.h"
#include "acclink/linkaccounts.h"
#include "acclink/ui/LinkAccSetupfrm.h"
#include "core/ui/menuactions.h"
#include "core/ui/modal.h"
#include <QAction>
#include <QApplication>
#include <QWidget>

void RegisterAccLinkMenuActions()
{
    RegisterMenuAction(QStringLiteral("AccLinkSetupMnu"), [] {
        LinkAccSetupfrm f(QApplication::activeWindow());
        ShowModal(f);
    });
    RegisterMenuAction(QStringLiteral("AccLinkMnu"), [] {
        QWidget* main = QApplication::activeWindow();
        if (!TurnOffAccountLink(main ? main->windowTitle() : QApplication::applicationDisplayName())) return;
        // The entry stays hidden for the rest of the run.
        for (QWidget* w : QApplication::topLevelWidgets())
            for (QAction* a : w->findChildren<QAction*>(QStringLiteral("AccLinkMnu"))) a->setVisible(false);
    });
}
