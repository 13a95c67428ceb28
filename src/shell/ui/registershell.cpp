/*
 * Gives the shell's own menu items their actions: leaving, signing out, the About and terms
 * dialogs, and the daily batch. Each action looks up the main window when it runs, so registration
 * can come before the window is made.
 */
#include "core/db.h"
#include "core/globals.h"
#include "core/logs.h"
#include "core/prompts.h"
#include "core/settings.h"
#include "core/ui/menuactions.h"
#include "core/ui/modal.h"
#include "shell/menus.h"
#include "shell/startup.h"
#include "shell/ui/MainFrm.h"
#include "shell/ui/ShellScreens.h"
#include <QCoreApplication>

void RegisterShellMenuActions()
{
    auto exitProgram = [] { if (MainFrm* m = MainWindow()) m->close(); };
    RegisterMenuAction(QStringLiteral("ExitMnu"), exitProgram);
    RegisterMenuAction(QStringLiteral("Exit2Mnu"), exitProgram);
    RegisterMenuAction(QStringLiteral("UserLogoutMnu"), [] {
        MainFrm* m = MainWindow();
        if (!m) return;
        const QString q = QCoreApplication::translate("MainFrm", "Confirm to sign out ?");
        if (MsgBox(q, MsgYesNo | MsgQuestion, m->windowTitle()) != MsgResYes) return;
        // Logged before the sign-out, while CurrentUserID still names the user.
        WriteDayLogLine(QStringLiteral("Sign Out ") + CurrentUserID);
        SignOutMenus(*m);
        m->updateStatusPanels();
    });
    RegisterMenuAction(QStringLiteral("AboutBoxMnu"), [] {
        // Made anew for each click, so it shows the values of that moment.
        AboutFrm f(MainWindow());
        ShowModal(f);
    });
    RegisterMenuAction(QStringLiteral("TermsMnu"), [] {
        TermsFrm f(MainWindow());
        ShowModal(f);
    });
    RegisterMenuAction(QStringLiteral("DailyBatchMnu"), [] {
        const QString program = DailyBatchProgram();
        QString err, date;
        try {
            date = GetServerDate();
        } catch (const DbError& e) {
            err = e.text();
        }
        // A failed read leaves the date empty, and the test then stops before StartDailyBatch: the
        // batch is not started without the server's date.
        if (date.isEmpty() || !StartDailyBatch(program, date, &err)) {
            MsgBox(QStringLiteral("an error occur during daily batch\n") + err, MsgCritical, ActionTitle);
            return;
        }
        WriteDayLogLine(QStringLiteral("Daily Batch started for ") + date);
    });
}
