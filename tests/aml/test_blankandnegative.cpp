// The AML/CFT screens store no blank reason and no negative transaction amount, and a typed
// amount as its box shows it.
#include "aml/reasoncodes.h"
#include "aml/strreport.h"
#include "aml/ui/AMLAFrm.h"
#include "core/globals.h"
#include "loans/loanfixture.h"
#include "support/test_saveroute.h"

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// Rows come back as "SID:text" in SID and text order, so a whole table can be compared in one go.
// SID 0 holds the first list given to the save and SID 1 the second.
QStringList reasons()
{
    const Recordset rs = OpenQuery(QStringLiteral("SELECT SID, AMLADesc FROM AMLADesc ORDER BY SID, AMLADesc"));
    QStringList out;
    for (int i = 0; i < rs.rowCount(); ++i) out << rs.text(i, 0) + QLatin1Char(':') + rs.text(i, 1);
    return out;
}

class AmlBlankTest : public LoanTest {
protected:
    void SetUp() override
    {
        LoanTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so without
        // this check the update would still run on a fixture that is not ready.
        if (IsSkipped() || HasFatalFailure()) return;
        Exec("UPDATE CustMast SET CustNIC = '800101-14-5678' WHERE CustID = 'HQ0001'");
        ResetHandOver();
    }
    void TearDown() override
    {
        ResetHandOver();
        LoanTest::TearDown();
    }
    static std::unique_ptr<QWidget> newReport()
    {
        return std::make_unique<AMLAFrm>(StrOpening{"HQ0001"});
    }
};
}

TEST_F(AmlBlankTest, ALineOfBlanksIsNoReasonAndAControlCharacterIsRefused)
{
    QString err;
    // The first list has a tab, "Car" and an ideographic space (U+3000) on lines of their own;
    // just "Car" may remain. A tab inside a reason is kept, as "Salary\tbonus" shows.
    ASSERT_TRUE(SaveReasonCodeLists(QStringLiteral("\t") + kCrLf + QStringLiteral("Car") + kCrLf + QString(QChar(0x3000)) + kCrLf,
                                    QStringLiteral(" \t ") + kCrLf + QStringLiteral("Salary\tbonus"), &err))
        << err.toStdString();
    EXPECT_EQ(reasons(), (QStringList{QStringLiteral("0:Car"), QStringLiteral("1:Salary\tbonus")}));

    // The second list is empty here, so a save that went ahead would have removed the SID 1 row.
    // Both rows still being there shows that the refusal comes before anything is replaced.
    EXPECT_FALSE(SaveReasonCodeLists(QStringLiteral("Ca\x01r"), QString(), &err));
    EXPECT_EQ(err, QStringLiteral("Invalid character in text, please check"));
    EXPECT_EQ(reasons(), (QStringList{QStringLiteral("0:Car"), QStringLiteral("1:Salary\tbonus")}));
}

TEST_F(AmlBlankTest, ANegativeTransactionAmountIsRefusedBeforeAltS)
{
    const SaveRouteCase cases[] = {
        {"negative amount", newReport, "TransAmt", "-5", "SaveCmd", "Invalid Amount, Please check", {QStringLiteral("AMLATrans")}},
    };
    for (const SaveRouteCase& c : cases) ExpectSaveRefused(c);
}

TEST_F(AmlBlankTest, TheSaveRefusesANegativeAmountAndStoresATypedOneAtTwoDecimals)
{
    StrSaveInput in;
    in.values = *StrPrefillFromCustomer(QStringLiteral("HQ0001"), QStringLiteral("05-03-2024"));
    in.values.insert(QStringLiteral("CompCode"), QStringLiteral("HQ"));
    StrSaveOutcome o;
    // The second value is -5 in full-width characters, which must meet the same rule as the plain
    // one.
    for (const QString& negative : {QStringLiteral("-5"), QStringLiteral("－５")}) {
        in.values.insert(QStringLiteral("TransAmt"), negative);
        o = SaveStrReport(in);
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.error, QStringLiteral("Invalid Amount, Please check"));
        EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM AMLATrans")), QStringLiteral("0"));
    }

    in.values.insert(QStringLiteral("TransAmt"), QStringLiteral("1,234.565"));
    o = SaveStrReport(in);
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    // The typed 1,234.565 loses its grouping comma and its half cent rounds up: 1,234.57, or
    // 123457 cents. Comparing as Money keeps the check independent of how the database writes the
    // number.
    EXPECT_EQ(Money::fromVariant(OpenQuery(QStringLiteral("SELECT TransAmt FROM AMLATrans")).value(0, 0)), Money::fromCents(123457));
}
