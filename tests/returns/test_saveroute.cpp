// The data export's save run by its Alt letter while the focus is still in the statement box:
// an empty statement is refused, nothing is stored and the focus stays in the box.
#include "core/db.h"
#include "core/globals.h"
#include "returns/dataexport.h"
#include "returns/ui/NPLExportfrm.h"
#include "support/test_saveroute.h"
#include <QComboBox>

namespace {
class ReturnsSaveRouteTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        CurrentUserID = QStringLiteral("U1");
        CurrentUserLevel = 5;
        CurrentCompCode = QStringLiteral("A01");
        Exec(QStringLiteral("INSERT INTO UserAccess (UserID, MenuList) VALUES ('U1', ?)"), {QString(kDataExportEditorGrant)});
        Exec(QStringLiteral("INSERT INTO DataExport (SID, SQLStatement) VALUES ('Q1', 'SELECT LoanID FROM LoanMast')"));
    }
    // The editor, a statement named and written.
    static std::unique_ptr<QWidget> statement()
    {
        auto f = std::make_unique<NPLExportfrm>();
        f->findChild<QComboBox*>("SQLID")->setEditText(QStringLiteral("Q2"));
        f->findChild<QPlainTextEdit*>("SQLS")->setPlainText(QStringLiteral("SELECT CustID FROM CustMast"));
        return f;
    }
};
}

TEST_F(ReturnsSaveRouteTest, AnEmptiedStatementTypedBeforeTheSaveLetterIsRefusedAndNothingIsStored)
{
    const SaveRouteCase cases[] = {
        {"statement emptied", statement, "SQLS", "", "Command1", "SQL statement required", {QStringLiteral("DataExport")}},
        {"name emptied", statement, "SQLID", "", "Command1", "Data export name required", {QStringLiteral("DataExport")}},
    };
    for (const SaveRouteCase& c : cases) ExpectSaveRefused(c);
}
