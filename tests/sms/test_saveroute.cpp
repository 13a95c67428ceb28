// The SMS template screen's save run by its Alt letter while the focus is still in a box
// holding a bad value: the value is refused, nothing is stored and the focus stays in the box.
#include "smsfixture.h"
#include "sms/smstemplates.h"
#include "sms/ui/SMSTemplatefrm.h"
#include "sms/ui/SMSfrm.h"
#include "support/test_saveroute.h"
#include <QLineEdit>

class SmsSaveRouteTest : public SmsTest {
protected:
    void SetUp() override
    {
        SmsTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        for (const char* id : {"HQ#S-0001", "HQ#S-0002"})
            Exec(QStringLiteral("INSERT INTO SMSMast (TID, TName, SMSContent, UserID) VALUES (?, ?, 'Dear customer', 'U1')"),
                 {QString::fromLatin1(id), QStringLiteral("Reminder ") + QString::fromLatin1(id)}, ConnName::Sms);
    }
};

TEST_F(SmsSaveRouteTest, ABadValueTypedBeforeTheSaveLetterIsRefusedAndNothingIsStored)
{
    const auto loaded = [] {
        auto f = std::make_unique<SMSTemplatefrm>();
        auto* tid = f->findChild<QLineEdit*>("TID");
        tid->setText(QStringLiteral("HQ#S-0001"));
        f->LoadSmsTemplate();
        return std::unique_ptr<QWidget>(std::move(f));
    };
    const QStringList templates{ConnName::Sms + QStringLiteral(":SMSMast")};
    const auto sending = [] { return std::unique_ptr<QWidget>(std::make_unique<SMSfrm>()); };
    const SaveRouteCase cases[] = {
        {"due date to after 2100", sending, "DateTo", "01-01-2101", "SSCommand1", "Invalid Date Format", templates},
        {"due date from before 1901", sending, "DateFrom", "01-01-1899", "SSCommand1", "Invalid Date Format", templates},
        {"template code not stored", loaded, "TID", "HQ#S-0009", "SaveCmd", "SMS Template ID HQ#S-0009 not found", templates},
        {"template name emptied", loaded, "TName", "", "SaveCmd", "SMS Template Name is required", templates},
    };
    for (const SaveRouteCase& c : cases) ExpectSaveRefusedByEveryRoute(c);
}

// The save itself refuses a code that is not stored, whatever the screen did.
TEST_F(SmsSaveRouteTest, TheSaveRefusesATemplateCodeThatIsNotStored)
{
    const QStringList before = TableRows(ConnName::Sms + QStringLiteral(":SMSMast"));
    const SmsTemplateSave s = SaveSmsTemplate(QStringLiteral("HQ#S-0009"), QStringLiteral("X"), QStringLiteral("Hello"));
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.error, QStringLiteral("SMS Template ID HQ#S-0009 not found"));
    EXPECT_EQ(TableRows(ConnName::Sms + QStringLiteral(":SMSMast")), before);
}
