// The e-invoicing screens' saves run by their Alt letters while the focus is still in a box
// holding a bad value: the value is refused, nothing is stored and the focus stays in the box.
#include "fixture.h"
#include "einvoice/ui/ECustMast.h"
#include "einvoice/ui/EInvFrm.h"
#include "einvoice/ui/SelfBillFrm.h"
#include "support/test_saveroute.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

// Seeds one company with its own profile, one customer and a single code per lookup table, then
// offers three makers that return a new screen. The two entry screens come with good values in
// their boxes, so a refusal can be laid to the one value a case types over.
class EInvSaveRouteTest : public EInvTest {
protected:
    void SetUp() override
    {
        EInvTest::SetUp();
        // A fatal failure or a skip in the base SetUp ends only that function, so it is checked
        // here before the inserts run.
        if (HasFatalFailure() || IsSkipped()) return;
        addCompany(QStringLiteral("HQ"), QStringLiteral("inter-id"), QStringLiteral("inter-secret"));
        Exec(QStringLiteral("INSERT INTO CustMast (CustID, CompCode, CustNIC, CustAdd1, CustHP1, email, CustName) "
                            "VALUES ('C1', 'HQ', '800101-14-5555', 'Jalan Ampang', '012-3456789', 'ali@x.my', 'ALI BIN ABU')"));
        // 14 is the one state code on file, which makes the 99 typed by the cases an unknown code.
        Exec(QStringLiteral("INSERT INTO eState (StateCode, StateName) VALUES ('14', 'Wilayah Persekutuan Kuala Lumpur')"));
        Exec(QStringLiteral("INSERT INTO eCountry (CountryCode, CountryName) VALUES ('MYS', 'MALAYSIA')"));
        Exec(QStringLiteral("INSERT INTO eMiscCode (MiscCode, MiscName) VALUES ('00000', 'NOT APPLICABLE')"));
        Exec(QStringLiteral("INSERT INTO eTax (TaxCode, TaxName) VALUES ('06', 'Not Applicable')"));
        Exec(QStringLiteral("INSERT INTO eClass (ClassCode, ClassName) VALUES ('022', 'Others')"));
        // The company's own profile: a self-bill is issued in its name.
        Exec(QStringLiteral("INSERT INTO ECustMast (CustID, TIN, CustTypeID, CustType, MISCCode, CustName, Phone, Email, "
                            "Postcode, City, State, Country, Address) VALUES ('HQ', 'C999', '1234-K', 'BRN', '00000', "
                            "'HQ Credit', '+6041234', 'hq@x.my', '10000', 'George Town', '14', 'MYS', 'Lebuh 1')"));
        WriteSetting(QStringLiteral("GetEInvAPISelfBill"), server().url(QStringLiteral("/inter/selfbill")));
        CurrentUserID = QStringLiteral("ANN");
        CurrentUserLevel = 5;
        CurrentCompCode = QStringLiteral("HQ");
    }
    void TearDown() override
    {
        // profile() sets this global for the screen it builds; clearing it keeps the customer from
        // reaching the next test.
        HandOverCustID.clear();
        EInvTest::TearDown();
    }
    // The customer's profile, every required box filled.
    static std::unique_ptr<QWidget> profile()
    {
        // Set before the constructor runs, because ECustMast takes no argument and the customer is
        // handed over through this global.
        HandOverCustID = QStringLiteral("C1");
        auto f = std::make_unique<ECustMast>();
        // The first entry spells out std::pair so that the type of the list can be deduced; the
        // braces after it follow that type. The names are Qt object names, and findChild gives
        // null for a name that no child bears.
        for (auto [box, text] : {std::pair{"MiscCode", "00000"}, {"PostCode", "50450"}, {"City", "Kuala Lumpur"},
                                 {"State", "14"}, {"Country", "MYS"}, {"Phone", "+60123456789"}, {"Email", "ali@x.my"}})
            f->findChild<QLineEdit*>(QString::fromLatin1(box))->setText(QString::fromLatin1(text));
        return f;
    }
    static std::unique_ptr<QWidget> exportScreen() { return std::make_unique<EInvFrm>(); }
    // A self-billed invoice typed in full.
    static std::unique_ptr<QWidget> selfBill()
    {
        auto f = std::make_unique<SelfBillFrm>();
        f->TrxDate->setText(QStringLiteral("05-03-2025"));
        for (auto [box, text] : {std::pair{f->InvoiceNo, "INV-9"}, {f->SuppName, "ABU"}, {f->SuppIDNo, "800101145555"},
                                 {f->SuppTin, "IG777"}, {f->SuppMiscCode, "00000"}, {f->SuppPostCode, "10000"},
                                 {f->SuppCity, "GT"}, {f->SuppState, "14"}, {f->SuppCountry, "MYS"}, {f->SuppTel, "+6012345"}})
            box->setText(QString::fromLatin1(text));
        f->SuppIDType->setCurrentIndex(1);
        return f;
    }
};

TEST_F(EInvSaveRouteTest, ABadValueTypedBeforeTheSaveLetterIsRefusedAndNothingIsStored)
{
    const QStringList bills{QStringLiteral("SelfBillMast"), QStringLiteral("SelfBillTrans")};
    // Each case gives a label, the maker, the box, the bad text, the save button, the expected
    // message and the tables to watch. 31-02-2025 is well formed but no such day exists,
    // 01-01-2101 lies one day past the end of 2100, and 1OOOO is a one followed by letters O, not
    // zeros.
    const SaveRouteCase cases[] = {
        {"self-bill date", selfBill, "TrxDate", "31-02-2025", "SaveCmd", "Invalid Date", bills},
        {"self-bill date after 2100", selfBill, "TrxDate", "01-01-2101", "SaveCmd", "Invalid Date", bills},
        {"export's from date before 1901", exportScreen, "DateFrom", "01-01-1899", "SaveCmd", "Invalid Date", {QStringLiteral("EInvMast")}},
        {"supplier's state code", selfBill, "SuppState", "99", "SaveCmd", "Invalid State Code", bills},
        {"supplier's post code", selfBill, "SuppPostCode", "1OOOO", "SaveCmd", "Invalid Post Code", bills},
    };
    for (const SaveRouteCase& c : cases) ExpectSaveRefusedByEveryRoute(c);
}

TEST_F(EInvSaveRouteTest, TheProfileRefusesABadValueTypedBeforeItsSaveLetter)
{
    const QStringList profiles{QStringLiteral("ECustMast")};
    // 99 is not in eState, ali.x.my has no @ sign, and 012345 lacks the leading + that the good
    // number in profile() has.
    const SaveRouteCase cases[] = {
        {"profile state code", profile, "State", "99", "SaveCmd", "Invalid State Code", profiles},
        {"profile e-mail", profile, "Email", "ali.x.my", "SaveCmd", "Invalid email", profiles},
        {"profile phone", profile, "Phone", "012345", "SaveCmd", "Invalid Phone format\neg. +60XXXXXXXXX", profiles},
    };
    for (const SaveRouteCase& c : cases) ExpectSaveRefusedByEveryRoute(c);
}
