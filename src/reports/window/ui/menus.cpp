/*
 * Registers an action for each main menu item that names a report file; the action opens the
 * report window modally over the active window.
 */
#include "reports/window/ui/menus.h"
#include "core/ui/menuactions.h"
#include "core/ui/modal.h"
#include "reports/window/preparations.h"
#include "reports/window/ui/ReportFrm.h"
#include "core/menus.h"
#include <QApplication>

void RegisterReportMenuActions()
{
    RegisterStagingPreparations();
    for (const MenuItemDef& d : MainMenuItems()) {
        if (d.reportFile.isEmpty()) continue;
        RegisterMenuAction(d.name, [] {
            ReportFrm f(QApplication::activeWindow());
            ShowModal(f);
        });
    }
}
