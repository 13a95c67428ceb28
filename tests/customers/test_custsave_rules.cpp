// The customer save's rules: numbering past taken codes, column widths, bound values and the
// identity checks of the save.
#include "custfixture.h"
#include "core/language.h"
#include "core/numbering.h"
#include "customers/identity.h"

// Customer codes are the company code and a four-digit number, and the company's own NumberMast
// row holds the last number given in LoanNo. Saving must skip a number when the code exists in
// either CustMast or NumberMast, and must refuse a counter that is not a plain whole number
// without changing anything.
TEST_F(CustTest, NewCodesSkipThoseAlreadyTakenAndACounterMustBeANumber)
{
    // A counter behind its codes (a restored backup): HQ0002 is a customer, HQ0003 a
    // deleted customer's own counter row.
    Exec("INSERT INTO NumberMast (CustID, LoanNo, PaymentNo) VALUES ('HQ', '0001', '0')");
    // The two taken codes sit in different tables, so HQ0004 can come out only if both are looked
    // at: the counter says 0001, 0002 is found here and 0003 in NumberMast.
    Exec("INSERT INTO CustMast (CustID, CompCode, CustName) VALUES ('HQ0002', 'HQ', 'OLD')");
    Exec("INSERT INTO NumberMast (CustID, LoanNo, PaymentNo) VALUES ('HQ0003', '000', '000')");
    const auto o = saveNew();
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    EXPECT_EQ(o.custId, "HQ0004");
    // The counter moves to the number really given, not just one up from 0001, so the next save
    // goes straight to 0005.
    EXPECT_EQ(value("SELECT LoanNo FROM NumberMast WHERE CustID = 'HQ'"), "0004");
    EXPECT_EQ(saveNew().custId, "HQ0005");

    struct Case { const char* stored; };
    // Two of these begin with digits and one is a valid negative integer, so reading leading
    // digits or merely converting to an integer would let them through.
    for (const Case& c : {Case{"abc"}, Case{"12a"}, Case{"-3"}, Case{"1.5"}}) {
        Exec("UPDATE NumberMast SET LoanNo = ? WHERE CustID = 'HQ'", {QString::fromLatin1(c.stored)});
        const int before = count("SELECT COUNT(*) FROM CustMast");
        const auto bad = saveNew();
        EXPECT_FALSE(bad.ok) << c.stored;
        EXPECT_EQ(bad.error, CounterNotANumberMessage("HQ", QString::fromLatin1(c.stored)));
        EXPECT_TRUE(bad.error.contains(QString("\"%1\"").arg(c.stored)));
        EXPECT_EQ(count("SELECT COUNT(*) FROM CustMast"), before);
        // The refused counter keeps its stored text; it is not reset or repaired by the failed
        // save.
        EXPECT_EQ(value("SELECT LoanNo FROM NumberMast WHERE CustID = 'HQ'"), QString::fromLatin1(c.stored));
    }
}

TEST_F(CustTest, AValueLongerThanItsColumnIsRefusedNamingTheField)
{
    // The customer lengths are one over their columns, 256 against 255 and 51 against 50. With
    // referrer set, the text goes into a referrer row instead of the customer's fields.
    struct Case { const char* column; int length; bool referrer; };
    for (const Case& c : {Case{"CustName", 256, false}, Case{"CustNIC", 51, false}, Case{"RefererName", 300, true}}) {
        CustomerSaveInput in;
        in.fields = validForm();
        CheckCustomerForm(in.fields, false);
        in.mode = "New Customer";
        // The long text is put in after CheckCustomerForm has run, so the refusal tested here is
        // the one made by SaveCustomerRecord.
        const QString longText(c.length, QLatin1Char('X'));
        if (c.referrer) {
            // A referrer is a row of 15 texts addressed by position; position 0 is the name.
            ReferrerEntry e(15);
            e[0] = longText;
            in.referrers = {e};
        } else {
            in.fields[QString::fromLatin1(c.column)] = longText;
        }
        const auto o = SaveCustomerRecord(in);
        EXPECT_FALSE(o.ok) << c.column;
        const int size = c.column == QLatin1String("CustNIC") ? 50 : 255;
        EXPECT_EQ(o.error, QString("%1 is too long: %2 characters, the database holds %3").arg(c.column).arg(c.length).arg(size));
        // The error text names the column in both cases, but a referrer's column is not reported
        // in field, which comes back empty.
        EXPECT_EQ(o.field, c.referrer ? QString() : QString::fromLatin1(c.column));
        EXPECT_EQ(count("SELECT COUNT(*) FROM CustMast"), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM NumberMast"), 0); // no number drawn
    }
    // The width itself is taken.
    CustomerSaveInput in;
    in.fields = validForm();
    CheckCustomerForm(in.fields, false);
    in.fields["CustName"] = QString(255, QLatin1Char('Y'));
    const auto o = SaveCustomerRecord(in);
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    EXPECT_EQ(value("SELECT CustName FROM CustMast WHERE CustID = ?", {o.custId}).size(), 255);
}

TEST_F(CustTest, ValuesReachTheDatabaseAsTyped)
{
    CustomerSaveInput in;
    in.fields = validForm();
    // Pasted into the SQL text, this name would close the value list and empty the table. Reading
    // it back unchanged shows that it travelled as a bound value.
    in.fields["CustName"] = "TAN'); DELETE FROM CustMast; --";
    in.fields["CustChild"] = "3";
    in.fields["CreditLimit"] = "12,000.50";
    in.fields["EndWorkDate"] = "";
    ASSERT_TRUE(CheckCustomerForm(in.fields, false).ok());
    // Position 7 is the referrer's income. Its thousands separator must be gone before storing:
    // "1,500.00" is read back as 1500 whole units.
    in.referrers = {ReferrerEntry{"O'BRIEN", "", "", "", "", "", "", "1,500.00", "", "", "", "", "", "", ""}};
    const auto o = SaveCustomerRecord(in);
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    const Recordset rs = OpenQuery("SELECT * FROM CustMast WHERE CustID = ?", {o.custId});
    ASSERT_EQ(rs.rowCount(), 1);
    EXPECT_EQ(rs.text(0, "CustName"), "TAN'); DELETE FROM CustMast; --");
    EXPECT_EQ(rs.integer(0, "CustChild"), 3);
    // "12,000.50" becomes 1200050 cents, so neither the comma nor the half unit is lost.
    EXPECT_EQ(rs.money(0, "CreditLimit"), Money::fromCents(1200050));
    EXPECT_EQ(rs.date(0, "TrxDate"), QDate(2024, 6, 10));
    // An empty date box is stored as null, unlike an empty text box.
    EXPECT_TRUE(rs.isNull(0, "EndWorkDate"));
    // An empty text box is stored as an empty text, not as null.
    EXPECT_FALSE(rs.isNull(0, "CustNickName"));
    EXPECT_EQ(rs.text(0, "CustNickName"), "");
    EXPECT_EQ(value("SELECT RefererName FROM RefererMast WHERE CustID = ?", {o.custId}), "O'BRIEN");
    EXPECT_EQ(Money::fromVariant(value("SELECT RefererCompIncome FROM RefererMast WHERE CustID = ?", {o.custId})),
              Money::fromWhole(1500));
    // An edit binds its values the same way.
    in.fields["CustID"] = o.custId;
    // With CustID filled in from the first save, the same input now updates that row.
    in.fields["CustName"] = "LIM'S";
    ASSERT_TRUE(SaveCustomerRecord(in).ok);
    EXPECT_EQ(value("SELECT CustName FROM CustMast WHERE CustID = ?", {o.custId}), "LIM'S");
}

// These checks take today as a parameter and need no database, so a plain TEST is enough and the
// results do not depend on the machine's clock.
TEST(CustomerChecks, IdentityNumbersCheckedAgainAtSave)
{
    const QDate today(2024, 6, 10);
    struct Case { const char* field; const char* value; const char* message; };
    // An empty message means the value is accepted. The birth date range includes both ends:
    // 01-01-1901 and today, 10-06-2024, pass, while the days just outside are refused. The wording
    // differs by field, down to "Invalid Date" and "Invalid date".
    const Case cases[] = {
        {"CustNIC", "850315-10-1234", ""},
        {"CustNIC", "85O315-10-1234", "Invalid New IC, Please check"}, // a letter O for a nought
        {"CustNIC", "850230-10-1234", "Invalid New IC, Please check"}, // no 30 February
        {"CustNIC", "850315101234", "Invalid New IC, Please check"},
        {"DOB", "10-06-2024", ""},
        {"DOB", "11-06-2024", "Invalid Date"},
        {"DOB", "01-01-1901", ""},
        {"DOB", "31-12-1900", "Invalid Date"}, // the old system's empty dates
        {"DOB", "31-12-1899", "Invalid Date"},
        {"DOB", "01-01-0001", "Invalid Date"},
        {"CustSpouseNIC", "900101-01-1111", ""},
        {"CustSpouseNIC", "900101-01-11", "Invalid New IC format, Please check"},
        {"CustSpouseDOB", "01-01-2099", "Invalid date"},
        {"CustSpouseDOB", "", ""},
    };
    for (const Case& c : cases) {
        CustomerFields f = CustTest::validForm();
        // Emptied before the case's value goes in, so that the customer's IC from validForm cannot
        // cause the message; for a CustNIC case the next line fills it again.
        f["CustNIC"] = "";
        f[QString::fromLatin1(c.field)] = QString::fromLatin1(c.value);
        const auto r = CheckIdentityAtSave(f, today);
        EXPECT_EQ(r.message, QString::fromLatin1(c.message)) << c.field << " " << c.value;
        if (!r.ok()) {
            EXPECT_EQ(r.field, QString::fromLatin1(c.field));
            EXPECT_EQ(r.captionTitle, c.field == QLatin1String("CustSpouseDOB"));
        }
    }
    CustomerFields f = CustTest::validForm();
    f["DOB"] = "01-01-2030";
    SetLanguage(true);
    EXPECT_EQ(CheckIdentityAtSave(f, today).message, "日期不正确");
    // The language is global and outlives this test, so it is put back for the tests that expect
    // English messages.
    SetLanguage(false);
}
