/*
 * Checks the import of one customer from a second, linked database, at two levels. The first
 * fixture seeds both databases and calls the reading function alone, which gives a status, a
 * message and a map of field texts. The second puts a small form on top and runs the whole import,
 * with a modal interceptor making the user's choice in the lookup. Both levels use the same linked
 * customers, whose identity numbers are chosen to meet a holder in one company and none in the
 * other.
 */
#include "core/ui/modal.h"
#include "customers/linkimport.h"
#include "customers/ui/NewCustFrm_records.h"
#include "lookup/ui/PopupFrm.h"
#include "test_custloans_fixture.h"
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>

class LinkImportTest : public CustTabTest {
protected:
    void SetUp() override
    {
        CustTabTest::SetUp();
        // A fatal assertion or a skip in the base set-up only leaves that function, so this one
        // has to stop by itself before it uses db_.
        if (IsSkipped() || HasFatalFailure()) return;
        QString err;
        ASSERT_TRUE(db_->open(ConnName::Linked, Store::Business, true, &err)) << err.toStdString();
        // Kept while the link is open, because the screen fixture closes the connection and then
        // needs the source for the setting.
        linkSource_ = db_->dataSource(ConnName::Linked);
        // Takes thirteen values in the order of the question marks. The phones and company details
        // are the same for each linked customer, and the company XX matches neither HQ nor BR.
        auto linked = [](const QVariantList& v) {
            Exec("INSERT INTO CustMast (CustID, CompCode, CustName, CustNickName, CustNIC, CustOIC, CustOthIC, CustAdd1, "
                 "CustAdd2, CustAdd3, CustPostCode, CustCity, CustState, CustGender, CustRace, CustTel1, CustHP1, "
                 "CustCompFax, CustComp, CustCompBiz, CustCompPos, CustCompIncome) "
                 "VALUES (?, 'XX', ?, 'AH', ?, ?, ?, ?, ?, '', ?, ?, ?, ?, ?, '03-1111', '012-222', '03-333', 'ACME', "
                 "'TRADING', 'CLERK', ?)",
                 v, ConnName::Linked);
        };
        // The bare QVariant binds as SQL NULL, which the import has to show as 0.00.
        linked({"L1", "TAN AH KOW", "800101-14-5555", "", "", "NO 1 JALAN A", "", "50000", "KL", "WP", "MALE", "CHINESE",
                QVariant()});
        // Carries only an Old IC, and a race that the screen's list lacks.
        linked({"L2", "LIM", "", "A123456", "", "X", "Y", "1", "C", "S", "FEMALE", "MARTIAN", 2500.5});
        linked({"L3", "NOBODY", "", "", "", "", "", "", "", "", "MALE", "MALAY", 0});
        // Carries only an Other IC, and a gender that the screen's list lacks.
        linked({"L4", "ODD", "", "", "P999", "", "", "", "", "", "ALIEN", "MALAY", 0});
        // H1 holds the New IC of L1 and, after the update, the Other IC of L4, both in HQ. B1
        // holds the Old IC of L2 in BR. So L1 and L4 clash in HQ only, and L2 in BR only.
        addCustomer("H1", "HQ", "HOLDER", "800101-14-5555");
        Exec("UPDATE CustMast SET CustOthIC = 'P999' WHERE CustID = 'H1'");
        addCustomer("B1", "BR", "OTHER", "");
        Exec("UPDATE CustMast SET CustOIC = 'A123456' WHERE CustID = 'B1'");
    }
    void TearDown() override
    {
        // The interceptor set by pick captures the fixture, so it must not outlive the test.
        SetModalInterceptor({});
        CustTabTest::TearDown();
    }
    QString linkSource_;
};

TEST_F(LinkImportTest, CopiesTheFieldsOfOneCustomer)
{
    auto r = ReadLinkedCustomer("L1", "BR", "1", ConnName::Linked); // the HQ holder of the IC does not count for BR
    ASSERT_EQ(r.status, LinkedCustomerImport::Imported) << r.message.toStdString();
    EXPECT_EQ(r.fields["CustName"], "TAN AH KOW");
    EXPECT_EQ(r.fields["CustNickName"], "AH");
    EXPECT_EQ(r.fields["CustNIC"], "800101-14-5555");
    // Three address lines, then postcode, city and state. Blank parts keep their place, so the
    // empty second and third lines leave three breaks in a row.
    EXPECT_EQ(r.fields["CustAdd1"], "NO 1 JALAN A\r\n\r\n\r\n50000\r\nKL\r\nWP"); // six lines always
    EXPECT_EQ(r.fields["CustCompIncome"], "0.00");                                 // null income
    EXPECT_EQ(r.fields["CustTel1"], "03-1111");
    EXPECT_EQ(r.fields["CustCompFax"], "03-333");
    EXPECT_EQ(r.fields["CustComp"], "ACME");
    EXPECT_FALSE(r.fields.contains("CompCode"));

    r = ReadLinkedCustomer("L2", "HQ", "0", ConnName::Linked); // Old IC held only in BR
    ASSERT_EQ(r.status, LinkedCustomerImport::Imported);
    // 2500.5 gets a thousands comma and two decimals.
    EXPECT_EQ(r.fields["CustCompIncome"], "2,500.50");
    EXPECT_FALSE(r.fields.contains("CustTel1")); // contacts only with "1"
    EXPECT_EQ(r.fields["CustAdd1"].count("\r\n"), 5);

    // No identity number at all is never refused.
    EXPECT_EQ(ReadLinkedCustomer("L3", "HQ", "1", ConnName::Linked).status, LinkedCustomerImport::Imported);
}

TEST_F(LinkImportTest, RefusesIdentityNumbersAlreadyInTheCompany)
{
    struct Case { const char* code; const char* comp; const char* message; };
    // Each of the first three has a single identity number that the given company holds, so each
    // one reaches a different check.
    const Case cases[] = {
        {"L1", "HQ", "Customer New IC exist, no double import allow"},
        {"L2", "BR", "Customer Old IC exist, no double import allow"},
        {"L4", "HQ", "Customer Other IC exist, no double import allow"},
        {"L9", "HQ", "Customer ID L9 not found"}, // gone from the linked database meanwhile
    };
    for (const Case& c : cases) {
        const auto r = ReadLinkedCustomer(c.code, c.comp, "1", ConnName::Linked);
        // The message tells the four outcomes apart, so the status only has to differ from
        // Imported.
        EXPECT_NE(r.status, LinkedCustomerImport::Imported) << c.code;
        EXPECT_EQ(r.message, QString::fromLatin1(c.message)) << c.code;
        EXPECT_TRUE(r.fields.isEmpty());
    }
    // Empty numbers in the main database never match.
    addCustomer("E1", "HQ", "EMPTY", "");
    // E1 and L3 both have an empty New IC and E1 is in HQ, so a plain comparison of the two would
    // refuse L3 here.
    EXPECT_EQ(ReadLinkedCustomer("L3", "HQ", "1", ConnName::Linked).status, LinkedCustomerImport::Imported);
}

// Stands in for the customer screen with bare boxes that carry the object names the import looks
// for.
class LinkImportScreenTest : public LinkImportTest {
protected:
    void SetUp() override
    {
        LinkImportTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Db::close(ConnName::Linked); // the import opens it from the setting
        Sys.LinkDB = linkSource_;
        for (const char* n : {"CustName", "CustNickName", "CustNIC", "CustOIC", "CustOthIC", "CustComp", "CustCompBiz",
                              "CustCompPos", "CustCompIncome", "CustTel1", "CustTel2", "CustFax", "CustHP1", "CustHP2",
                              "CustCompTel1", "CustCompTel2", "CustCompFax", "CustAdd2"}) {
            auto* e = new QLineEdit(&form_);
            e->setObjectName(QString::fromLatin1(n));
            // A marker: a box still reading "old" after an import was not written to.
            e->setText("old");
        }
        add1_ = new QPlainTextEdit(&form_);
        add1_->setObjectName("CustAdd1");
        gender_ = new QComboBox(&form_);
        gender_->setObjectName("CustGender");
        gender_->addItems({"MALE", "FEMALE"});
        race_ = new QComboBox(&form_);
        race_->setObjectName("CustRace");
        race_->addItems({"MALAY", "CHINESE"});
        race_->setCurrentIndex(0);
    }
    // Answers dialogs in the user's place until it is called again or cleared. In the lookup it
    // notes the mode and whether the link is open at that moment, then picks the code; an empty
    // code leaves without a choice.
    void pick(const QString& code)
    {
        SetModalInterceptor([this, code](QDialog& d) -> std::optional<int> {
            auto* p = qobject_cast<PopupFrm*>(&d);
            if (!p) return 1;
            popupMode_ = p->request().mode;
            linkOpen_ = Db::isOpen(ConnName::Linked);
            if (!code.isEmpty()) p->pick(code);
            return 1;
        });
    }
    // The name must be one of the line edits made in SetUp, since findChild gives null for others.
    QString text(const char* n) { return form_.findChild<QLineEdit*>(n)->text(); }
    // Owns the boxes as their parent; the pointers below only refer to them.
    QWidget form_;
    QPlainTextEdit* add1_ = nullptr;
    QComboBox *gender_ = nullptr, *race_ = nullptr;
    QString popupMode_;
    bool linkOpen_ = false;
};

TEST_F(LinkImportScreenTest, ImportFillsTheScreenAndClosesTheLink)
{
    ScriptedResponder resp;
    EXPECT_FALSE(ImportLinkedCustomer(&form_, "", "New Customer - Head Office"));
    EXPECT_EQ(resp.lastText(), "Company code is require");
    EXPECT_FALSE(Db::isOpen(ConnName::Linked));

    pick("L1");
    ASSERT_TRUE(ImportLinkedCustomer(&form_, "BR", "New Customer - Branch"));
    EXPECT_EQ(popupMode_, "LinkDB");
    // Noted inside the lookup, as the link is closed again by the time the import returns.
    EXPECT_TRUE(linkOpen_);
    EXPECT_FALSE(Db::isOpen(ConnName::Linked));
    EXPECT_EQ(resp.lastText(), "Data import successfully");
    EXPECT_EQ(resp.lastTitle(), "New Customer - Branch");
    EXPECT_EQ(text("CustName"), "TAN AH KOW");
    // The CRLF breaks come back from the edit as single line feeds, still six lines.
    EXPECT_EQ(add1_->toPlainText(), QString("NO 1 JALAN A\n\n\n50000\nKL\nWP"));
    EXPECT_EQ(text("CustAdd2"), "old"); // untouched
    EXPECT_EQ(gender_->currentText(), "MALE");
    EXPECT_EQ(race_->currentText(), "CHINESE");
    EXPECT_EQ(text("CustHP1"), "012-222");
    EXPECT_EQ(text("CustCompIncome"), "0.00");

    // Closing the lookup without a choice: nothing, and the link is closed.
    resp.clear();
    pick("");
    EXPECT_FALSE(ImportLinkedCustomer(&form_, "HQ", "c"));
    EXPECT_TRUE(resp.prompts().isEmpty());
    EXPECT_FALSE(Db::isOpen(ConnName::Linked));
}

TEST_F(LinkImportScreenTest, RefusalsLeaveTheScreenUnchanged)
{
    ScriptedResponder resp;
    pick("L1");
    EXPECT_FALSE(ImportLinkedCustomer(&form_, "HQ", "New Customer - Head Office"));
    EXPECT_EQ(resp.lastText(), "Customer New IC exist, no double import allow");
    EXPECT_EQ(resp.lastTitle(), "New Customer - Head Office");
    EXPECT_EQ(text("CustName"), "old");
    EXPECT_FALSE(Db::isOpen(ConnName::Linked));

    // A gender the list lacks stops the import there: the name, numbers and address copied stay.
    pick("L4");
    // H1 gives up P999, or L4 would be refused for its Other IC before the gender is reached.
    Exec("UPDATE CustMast SET CustOthIC = '' WHERE CustID = 'H1'");
    EXPECT_FALSE(ImportLinkedCustomer(&form_, "HQ", "c"));
    EXPECT_TRUE(resp.lastText().startsWith("an error occur during import data")) << resp.lastText().toStdString();
    EXPECT_EQ(text("CustName"), "ODD");
    EXPECT_EQ(text("CustOthIC"), "P999");
    EXPECT_EQ(text("CustComp"), "old"); // after the gender: untouched

    // A race the list lacks is skipped; the rest is imported.
    race_->setCurrentIndex(1);
    pick("L2");
    ASSERT_TRUE(ImportLinkedCustomer(&form_, "HQ", "c"));
    // The list stood on CHINESE beforehand, so a skipped MARTIAN can be told from a fall back to
    // the first entry, MALAY.
    EXPECT_EQ(race_->currentText(), "CHINESE");
    EXPECT_EQ(gender_->currentText(), "FEMALE");
    EXPECT_EQ(text("CustName"), "LIM");

    // The linked database cannot be opened.
    Sys.LinkDB = db_->folder() + "/missing-folder/none.db";
    resp.clear();
    pick("L1");
    // L1 would also be refused in HQ for its New IC, so the error text shows that the failed
    // opening comes first.
    EXPECT_FALSE(ImportLinkedCustomer(&form_, "HQ", "c"));
    EXPECT_TRUE(resp.lastText().startsWith("an error occur during import data")) << resp.lastText().toStdString();
}
