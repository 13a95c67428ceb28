#include "pay_fixture.h"
#include "core/upgrade.h"

// Receipt numbers stored twice before the unique key: the oldest payment keeps its number,
// each later one gets "/2", "/3", ... after it, and the key then holds.
TEST_F(PayTest, TheReceiptKeyKeepsEveryStoredNumberApart)
{
    Exec("DROP INDEX UX_PaymentMast_ReceiptNo");
    struct Row { const char* id; const char* comp; const char* no; const char* created; };
    const Row rows[] = {{"P3", "HQ", "R0005", "2024-03-03 09:00:00"}, {"P1", "HQ", "R0005", "2024-03-01 09:00:00"},
                        {"P2", "HQ", "R0005", "2024-03-02 09:00:00"}, {"P4", "HQ", "R0005/2", "2024-03-04 09:00:00"},
                        {"P5", "BR", "R0005", "2024-03-01 09:00:00"}, {"P6", "HQ", "", "2024-03-01 09:00:00"},
                        {"P7", "HQ", "", "2024-03-01 09:00:00"}};
    for (const Row& r : rows)
        Exec("INSERT INTO PaymentMast (PayID, LoanID, CompCode, ReceiptNo, DateCreated) VALUES (?, ?, ?, ?, ?)",
             {QString::fromLatin1(r.id), loan_, QString::fromLatin1(r.comp), QString::fromLatin1(r.no), QString::fromLatin1(r.created)});
    Exec("DELETE FROM Systemast WHERE Param = 'ReceiptNoKey'");
    QString err;
    ASSERT_TRUE(RunUpgradeSteps({}, &err)) << err.toStdString();
    auto no = [](const char* id) { return value("SELECT ReceiptNo FROM PaymentMast WHERE PayID = ?", {QString::fromLatin1(id)}); };
    EXPECT_EQ(no("P1"), "R0005");
    EXPECT_EQ(no("P2"), "R0005/3"); // "/2" was taken already
    EXPECT_EQ(no("P3"), "R0005/4");
    EXPECT_EQ(no("P4"), "R0005/2");
    EXPECT_EQ(no("P5"), "R0005");
    EXPECT_EQ(no("P6"), "");
    EXPECT_THROW(Exec("UPDATE PaymentMast SET ReceiptNo = 'R0005' WHERE PayID = 'P2'"), DbError);
    // Run again with its marker gone, the step finds its key in place.
    Exec("DELETE FROM Systemast WHERE Param = 'ReceiptNoKey'");
    ASSERT_TRUE(RunUpgradeSteps({}, &err)) << err.toStdString();
}
