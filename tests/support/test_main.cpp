#include "app/wiring.h"
#include "support/testdb.h"
#include "support/watchdog.h"
#include <QApplication>
#include <gtest/gtest.h>

namespace {
// The PostgreSQL run without a server: every test is skipped before any fixture opens a database.
class NoServerEnvironment : public ::testing::Environment {
public:
    void SetUp() override { GTEST_SKIP() << "no PostgreSQL test server (KESTREL_PG_CONNSTR)"; }
};
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    if (CurrentTestBackend() == TestBackend::PostgreSQL && TestServerConnectionString().isEmpty())
        ::testing::AddGlobalTestEnvironment(new NoServerEnvironment);
    InstallUnexpectedPromptHandler();
    RegisterRuleHooks(); // as the program: the rules' hooks are always there
    ModalWatchdog watchdog;
    return RUN_ALL_TESTS();
}
