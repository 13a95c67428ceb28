/*
 * Takes the program from its arguments to its exit code. RunKestrel prepares the folder and the
 * single-instance lock, makes the main window, and lets StartKestrel load the profile and open the
 * database before the event loop begins. The sign-in is queued to run inside that loop, while
 * AfterSignInWindowShows watches application events to install the shipped files without delaying
 * the window. On the way out the timer stops first and the databases close last.
 */
#include "shell/ui/kestrelapp.h"
#include "core/protect.h"
#include "core/datecheck.h"
#include "core/dbstartup.h"
#include "core/globals.h"
#include "core/photos.h"
#include "core/prompts.h"
#include "core/settings.h"
#include "core/ui/widgetprompts.h"
#include "core/ui/workstation.h"
#include "shell/menus.h"
#include "shell/profile.h"
#include "shell/startup.h"
#include "shell/startupjobs.h"
#include "shell/ui/MainFrm.h"
#include "shell/ui/ShellScreens.h"
#include <QApplication>
#include <QDir>
#include <QTimer>

void InitShellResources()
{
    Q_INIT_RESOURCE(shell);
    Q_INIT_RESOURCE(shipped_files);
}

AfterSignInWindowShows::AfterSignInWindowShows(QWidget* mainWindow, std::function<void()> job)
    : main_(mainWindow), job_(std::move(job))
{
    // A filter on the application sees the events of all its widgets, so the sign-in window need
    // not be known here.
    qApp->installEventFilter(this);
}

void AfterSignInWindowShows::runNow()
{
    if (!job_) return;
    qApp->removeEventFilter(this);
    // The job is taken out before it runs, so a further timer or key event that arrives meanwhile
    // finds job_ empty and does not start it again.
    const std::function<void()> job = std::move(job_);
    job_ = nullptr;
    job();
}

bool AfterSignInWindowShows::eventFilter(QObject* watched, QEvent* event)
{
    // Returns false here and below: events are watched, never swallowed.
    if (!watched->isWidgetType() || static_cast<QWidget*>(watched)->window() == main_) return false;
    switch (event->type()) {
    case QEvent::Paint:
        // Once the painting is on the screen.
        QTimer::singleShot(0, this, [this] { runNow(); });
        break;
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Runs at once, before the window itself receives the key or click.
        runNow();
        break;
    default:
        break;
    }
    return false;
}

bool StartKestrel(MainFrm& main, const QString& folder, bool firstStart, ShippedFilesStep shippedFiles)
{
    ReportPath = folder;
    PhotoRoot = DefaultPhotoRoot();
    if (shippedFiles == ShippedFilesStep::AtStart) InstallReportTemplates(folder, QString::fromLatin1(SampleFilesFolder));
    QString err;
    CompanyProfile profile;
    if (!ReadCompanyProfile(folder + QStringLiteral("/company.ini"), &profile, &err)) {
        MsgBox(err, MsgCritical, main.windowTitle());
        return false;
    }
    ApplyCompanyProfile(profile, folder);
    // Repeated after the constructor's call, because the profile values have only now been
    // applied.
    main.showInstallation();

    QString dateProblem;
    if (!CheckPcDateFormat(&dateProblem)) {
        MsgBox(dateProblem, MsgCritical, main.windowTitle());
        return false;
    }
    RunStartupJobs(StartupStep::BeforeDatabase);
    {
        StartupFrm progress(&main);
        progress.show();
        const bool ok = StartDatabase([&](int s, int t, const QString& c) { progress.progress(s, t, c); }, &err);
        // Hidden before a message box opens, so the two do not stand on the screen together.
        progress.hide();
        if (!ok) {
            MsgBox(err, MsgCritical, main.windowTitle());
            return false;
        }
    }
    RunStartupJobs(StartupStep::AfterDatabase);
    // From here on a failure is reported but does not stop the start-up.
    if (firstStart && !SeedDemoDatabase(&err))
        MsgBox(QStringLiteral("an error occur during demo data\n") + err, MsgCritical, main.windowTitle());
    if (!ReadMenuCatalog(folder + QStringLiteral("/MenuList.ini"), &MenuCatalog, &err))
        MsgBox(err, MsgExclamation, main.windowTitle());
    WorkstationKey = ReadWorkstationKey();

    // The accounting link's entry: shown only while the link is on.
    main.setMenuVisible(QStringLiteral("AccLinkMnu"), Sys.LinkAcc == QLatin1String("1"));
    ShowMenusBySignIn(main);
    main.retranslateMenus();
    main.updateStatusPanels();
    main.statusTimer()->start();
    return true;
}

int RunKestrel(const QStringList& arguments)
{
    RestrictNewFiles();
    InitShellResources();
    InstallWidgetPrompts();
    const QString folder = ResolveProgramFolder(arguments, QCoreApplication::applicationDirPath());
    auto lock = LockSingleInstance(DefaultInstanceLockPath(folder));
    // The lock is taken before the folder is prepared, so a second instance leaves without
    // touching it; the variable holds the lock until this function returns.
    if (!lock) return 1;
    QString err;
    const bool firstStart = PrepareProgramFolder(folder, QString::fromLatin1(SampleFilesFolder), &err);
    if (!err.isEmpty()) {
        MsgBox(err, MsgCritical, QStringLiteral("Kestrel"));
        return 1;
    }

    MainFrm main;
    if (!StartKestrel(main, folder, firstStart, ShippedFilesStep::AfterSignInWindow)) {
        CloseDatabases();
        return 1;
    }
    // Nothing prints before sign-in: the report templates and document lists are installed
    // while the sign-in window is up.
    AfterSignInWindowShows shippedFiles(&main, [folder] { InstallReportTemplates(folder, QString::fromLatin1(SampleFilesFolder)); });
    main.show();
    QTimer::singleShot(0, &main, [&main, &shippedFiles] {
        main.showSignIn();
        // Covers a sign-in that ended without a paint, key or click; otherwise the job has already
        // run and this does nothing.
        shippedFiles.runNow();
    });
    const int rc = QApplication::exec();
    main.statusTimer()->stop();
    // Transfers are waited for before the databases close.
    WaitForPhotoTransfers();
    CloseDatabases();
    return rc;
}
