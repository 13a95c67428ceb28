// The loan's texts within their columns, on the screen and in the save, and numbers typed in
// full width.
#include "loanfixture.h"
#include "loansave_fields.h"
#include "loans/record/loanload.h"
#include "loans/record/loansave.h"
#include "loans/record/ui/NewLoanFrm.h"
#include "support/test_saveroute.h"

namespace {
// The guarantor boxes of slot 0 and 1 hold the columns without and with the suffix 2.
QString loanColumnOfBox(const QString& box)
{
    if (box.startsWith(QLatin1String("Guarantor")) && box.endsWith(QLatin1String("_0"))) return box.chopped(2);
    if (box.startsWith(QLatin1String("Guarantor")) && box.endsWith(QLatin1String("_1"))) return box.chopped(2) + QLatin1Char('2');
    return box;
}
}

class LoanColumnWidths : public LoanTest {
protected:
    void SetUp() override
    {
        LoanTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        UserAllowEdit = true;
    }
    LoanSaveOutcome saveNewWith(const QString& column, const QString& text)
    {
        LoanSaveInput in;
        in.fields = NewLoanOf(QStringLiteral("HQ0001"));
        in.fields[column] = text;
        in.mode = LoanMode::New;
        return SaveLoan(in);
    }
};

TEST_F(LoanColumnWidths, EveryTextBoxOfTheLoanScreenKeepsToItsColumn)
{
    ScriptedResponder r;
    HandOverText = QStringLiteral("Edit Loan");
    HandOverLoanID = QStringLiteral("HQ0001-001");
    NewLoanFrm w;
    ASSERT_TRUE(ShowActive(w));
    // The guarantor boxes of both slots among them.
    ExpectBoxesWithinColumns(w, QStringLiteral("LoanMast"), 60, loanColumnOfBox);
    const auto boxes = ColumnBoxes(w, QStringLiteral("LoanMast"), loanColumnOfBox);
    const auto has = [&](const char* name) {
        return std::any_of(boxes.begin(), boxes.end(), [&](const auto& b) { return b.first->objectName() == QLatin1String(name); });
    };
    EXPECT_TRUE(has("GuarantorName_0"));
    EXPECT_TRUE(has("GuarantorName_1"));
    EXPECT_TRUE(has("Memo1"));
    w.close();
}

TEST_F(LoanColumnWidths, ASaveRefusesATextLongerThanItsColumnNamingItAndStoresNothing)
{
    struct Case {
        const char* column;
        int length;
        int size;
    };
    const Case cases[] = {{"GuarantorName", 70000, 255}, {"GuarantorName2", 256, 255}, {"Memo1", 301, 300}, {"Memo4", 256, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        const QString loans = QueryValue(QStringLiteral("SELECT COUNT(*) FROM LoanMast"));
        const LoanSaveOutcome o = saveNewWith(QString::fromLatin1(c.column), QString(c.length, QLatin1Char('G')));
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.error, QStringLiteral("%1 is too long: %2 characters, the database holds %3").arg(QString::fromLatin1(c.column)).arg(c.length).arg(c.size));
        EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM LoanMast")), loans);
    }
    // Texts that fit are stored whole.
    const LoanSaveOutcome ok = saveNewWith(QStringLiteral("GuarantorName"), QString(255, QLatin1Char('G')));
    ASSERT_TRUE(ok.ok) << ok.error.toStdString();
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT GuarantorName FROM LoanMast WHERE LoanID = ?"), {ok.loanId}).size(), 255);
}

// Digits typed in full width read as their ASCII forms in every number box, the rates too:
// the save stores them instead of failing on them.
TEST_F(LoanColumnWidths, FullWidthDigitsAreReadInAmountsAndRates)
{
    LoanSaveInput in;
    in.fields = NewLoanOf(QStringLiteral("HQ0001"));
    in.fields["LateChargePerDay"] = QStringLiteral("１８");
    in.fields["ProcessFee"] = QStringLiteral("１２.５");
    in.fields["OfferDays"] = QStringLiteral("３");
    in.mode = LoanMode::New;
    const LoanSaveOutcome o = SaveLoan(in);
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    const Recordset rs = OpenQuery(QStringLiteral("SELECT ProcessFee, LateChargePerDay, OfferDays FROM LoanMast WHERE LoanID = ?"), {o.loanId});
    ASSERT_EQ(rs.rowCount(), 1);
    EXPECT_EQ(rs.money(0, "ProcessFee"), Money::fromCents(1250));
    EXPECT_DOUBLE_EQ(rs.number(0, "LateChargePerDay"), 18.0);
    EXPECT_EQ(rs.integer(0, "OfferDays"), 3);
}
