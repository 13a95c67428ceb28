/*
 * Drives the AccessDB form with mouse clicks and key strokes and checks the messages it shows, its
 * widgets and the database afterwards. The file dialog is replaced through chooseFile, while a
 * ScriptedResponder answers the form's questions and keeps their texts and titles for comparison.
 * The password comes from the install settings, so each test sets it before the click that starts
 * the import. One run succeeds, one meets a wrong password and one meets a damaged file; the two
 * failures must leave the stored rows as they were.
 */
#include "core/db.h"
#include "core/globals.h"
#include "core/install.h"
#include "dbconv/convert.h"
#include "dbconv/ui/AccessDB.h"
#include "support/responder.h"
#include "support/testdb.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
const QString kSmall = QStringLiteral(KESTREL_DBCONV_FIXTURES "/legacy_small.mdb");
class AccessDBTest : public DbTest {};
}

TEST_F(AccessDBTest, ConvertChecksTheFieldsAsksAndRunsWithTheBars)
{
    ScriptedResponder responder;
    ASSERT_TRUE(SetInstallSetting(kLegacyPasswordKey, QStringLiteral("TVKrpw5960")));
    CurrentUserID = QStringLiteral("ADMIN");
    AccessDB f;
    f.chooseFile = [](QWidget*) { return kSmall; };
    f.show();

    // Both fields are still empty here, and the company message is the one shown: the form checks
    // the code before the file.
    QTest::mouseClick(f.SSCommand1, Qt::LeftButton);
    EXPECT_EQ(responder.lastText(), QStringLiteral("Company is required, Put HQ is you don't have any Company Code"));

    f.CompCode->setFocus();
    QTest::keyClicks(f.CompCode, QStringLiteral("kl"));
    QTest::mouseClick(f.SSCommand1, Qt::LeftButton);
    EXPECT_EQ(responder.lastText(), QStringLiteral("Please choose OSTREL data file"));
    // Moving the focus to another widget ends the entry in CompCode, after which the typed kl
    // reads KL.
    f.ClearData->setFocus();
    EXPECT_EQ(f.CompCode->text(), QStringLiteral("KL"));

    QTest::mouseClick(f.Command4, Qt::LeftButton);
    EXPECT_EQ(f.FileName->text(), kSmall);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Payment Report Reader - ") + kSmall);

    // Answering No changes nothing.
    responder.answer(MsgResNo);
    QTest::mouseClick(f.SSCommand1, Qt::LeftButton);
    EXPECT_EQ(responder.lastText(), QStringLiteral("Confirm to process ?"));
    EXPECT_EQ(responder.lastTitle(), QStringLiteral("Payment Report Reader - ") + kSmall);
    EXPECT_FALSE(CompanyCodeExists(QStringLiteral("KL")));

    QTest::mouseClick(f.ClearData, Qt::LeftButton);
    ASSERT_TRUE(f.ClearData->isChecked());
    responder.answer(MsgResYes);
    QTest::mouseClick(f.SSCommand1, Qt::LeftButton);
    EXPECT_EQ(responder.lastText(), QStringLiteral("Process completed"));
    EXPECT_EQ(responder.lastTitle(), QStringLiteral("DB Connection - Process Rebuild Loan Record(s)"));
    EXPECT_EQ(f.P1->value(), 16);
    EXPECT_EQ(f.P2->value(), 0);
    // Success unticks the box, which sets up the refusal below; after the failed run in the last
    // test it stays ticked.
    EXPECT_FALSE(f.ClearData->isChecked());
    EXPECT_EQ(CurrentCompCode, QStringLiteral("KL"));
    // The code stands in the list with its double quotes, so they are part of the text looked for.
    EXPECT_TRUE(UserCompanyList.split(QLatin1Char(',')).contains(QStringLiteral("\"KL\"")));
    EXPECT_TRUE(CompanyCodeExists(QStringLiteral("KL")));

    // The company now exists: a run without either option is refused.
    QTest::mouseClick(f.SSCommand1, Qt::LeftButton);
    EXPECT_EQ(responder.lastText(), QStringLiteral("Company Code KL existed, please use other"));
}

TEST_F(AccessDBTest, AWrongPasswordIsReportedWithTheFailureMessage)
{
    ScriptedResponder responder;
    ASSERT_TRUE(SetInstallSetting(kLegacyPasswordKey, QStringLiteral("nope")));
    AccessDB f;
    f.chooseFile = [](QWidget*) { return kSmall; };
    f.show();
    f.CompCode->setText(QStringLiteral("KL"));
    QTest::mouseClick(f.Command4, Qt::LeftButton);
    responder.answer(MsgResYes);
    QTest::mouseClick(f.SSCommand1, Qt::LeftButton);
    EXPECT_EQ(responder.lastText(), QStringLiteral("an error occur during process \rNot a valid password."));
    EXPECT_FALSE(CompanyCodeExists(QStringLiteral("KL")));
}

TEST_F(AccessDBTest, ADamagedFileIsRefusedNamingTheTableAndClearDataIsUndone)
{
    ScriptedResponder responder;
    ASSERT_TRUE(SetInstallSetting(kLegacyPasswordKey, QStringLiteral("TVKrpw5960")));
    CurrentUserID = QStringLiteral("ADMIN");
    // A direct import, without the form, first gives KL the rows that Clear Data will delete and
    // the failure has to bring back.
    LegacyImportOptions first;
    first.compCode = QStringLiteral("KL");
    first.fileName = kSmall;
    first.clearData = true;
    first.password = QStringLiteral("TVKrpw5960");
    ASSERT_TRUE(ImportLegacyData(first).ok);

    // The customers' data page of this copy is zeroed: the reader finds none of them.
    AccessDB f;
    f.chooseFile = [](QWidget*) { return QStringLiteral(KESTREL_DBCONV_FIXTURES "/legacy_zeropage.mdb"); };
    f.show();
    f.CompCode->setFocus();
    QTest::keyClicks(f.CompCode, QStringLiteral("KL"));
    QTest::mouseClick(f.Command4, Qt::LeftButton);
    QTest::mouseClick(f.ClearData, Qt::LeftButton);
    ASSERT_TRUE(f.ClearData->isChecked());
    responder.answer(MsgResYes);
    QTest::mouseClick(f.SSCommand1, Qt::LeftButton);
    EXPECT_EQ(responder.lastTitle(), QStringLiteral("DB Connection - Process CustMast"));
    // Only the start is compared, since the reader's own wording of the damage follows it.
    EXPECT_TRUE(responder.lastText().startsWith(QStringLiteral("an error occur during process \rThe table 'CustMast' of the "
                                                               "data file is damaged: ")))
        << responder.lastText().toStdString();
    EXPECT_TRUE(f.ClearData->isChecked());
    // Three customers and three loans are what the small file brought in, so the deletion for
    // Clear Data was undone too.
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM CustMast WHERE CompCode='KL'")).toInt(), 3);
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM LoanMast WHERE CompCode='KL'")).toInt(), 3);
}
