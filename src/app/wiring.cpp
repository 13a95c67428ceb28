#include "app/wiring.h"
#include "core/dates.h"
#include "einvoice/transfer.h"
#include "servicing/calc/loancalc.h"
#include "shell/startupjobs.h"
#include "shell/ui/kestrelapp.h"
#include <QApplication>

void RegisterStartupJobs()
{
    // The upgrade steps of the database start-up run the e-invoice settings transfer.
    RegisterStartupJob(StartupStep::BeforeDatabase, QStringLiteral("e-invoice settings transfer"), [] { InstallEInvoiceHooks(); });
    // Scratch rows of calculator windows that ended without closing.
    RegisterStartupJob(StartupStep::AfterDatabase, QStringLiteral("calculator scratch rows"), [] { RemoveCalcScratchRows(); });
}

void WireKestrel()
{
    RegisterRuleHooks();
    RegisterStartupJobs();
    RegisterAllMenuActions();
}

int KestrelMain(int& argc, char** argv)
{
    PinLocalTimeZone();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrel"));
    QApplication::setApplicationVersion(QStringLiteral("1.0"));
    WireKestrel();
    return RunKestrel(QApplication::arguments());
}
