/*
 * Checks how an e-invoice party profile is proposed from a customer or company row, stored, and
 * edited on the ECustMast screen. The tests fill database tables first, then either call the load
 * and check functions directly or build the screen and drive its named controls with clicks and
 * keys. ScriptedResponder records the prompts and supplies the answers, while a modal interceptor
 * stands in for the user in dialogs. The screen takes its party from the global HandOverCustID, so
 * that is set before the screen is built and cleared when the test ends.
 */
#include "fixture.h"
#include "core/ui/modal.h"
#include "einvoice/profile.h"
#include "einvoice/ui/ECustMast.h"
#include "einvoice/ui/menus.h"
#include "lookup/ui/CompCodeFrm.h"
#include "lookup/ui/PopupFrm.h"
#include "support/responder.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QJsonArray>
#include <QTest>

namespace {
// Matches on both object name and type, so a control of another type counts as missing.
// ADD_FAILURE records the name and lets the test run on, and the caller then receives null.
template <class T> T* C(QObject& screen, const char* name)
{
    T* w = screen.findChild<T*>(QString::fromLatin1(name));
    if (!w) ADD_FAILURE() << "no control " << name;
    return w;
}
}

class ProfileTest : public EInvTest {
protected:
    void SetUp() override
    {
        EInvTest::SetUp();
        // A fatal failure or skip in the base SetUp only returns from that function, so it has to
        // be tested here before any row is inserted.
        if (HasFatalFailure() || IsSkipped()) return;
        // The state named 'Jalan' is a trap: the word also appears in the test addresses as part
        // of a street name, so a plain search for state names would hit it.
        for (auto [code, name] : {std::pair{"10", "Pulau Pinang"}, {"14", "Wilayah Persekutuan Kuala Lumpur"},
                                  {"17", "Jalan"}, {"12", "Selangor"}})
            Exec(QStringLiteral("INSERT INTO eState (StateCode, StateName) VALUES (?, ?)"), {QString::fromLatin1(code), QString::fromUtf8(name)});
        Exec(QStringLiteral("INSERT INTO eCountry (CountryCode, CountryName) VALUES ('MYS', 'MALAYSIA')"));
        Exec(QStringLiteral("INSERT INTO eMiscCode (MiscCode, MiscName) VALUES ('00000', 'NOT APPLICABLE')"));
        // A second code beside '00000', which customers get by default, lets the tests tell a
        // changed misc code from the proposed one.
        Exec(QStringLiteral("INSERT INTO eMiscCode (MiscCode, MiscName) VALUES ('64920', 'Credit granting')"));
    }
    void TearDown() override
    {
        // An interceptor may hold references to locals of the test body, so it is dropped here,
        // before the base class tears down.
        SetModalInterceptor({});
        EInvTest::TearDown();
    }
    // Inserts a customer of company HQ. Only the fields that decide ID type, number and state
    // vary; the phone keeps outer blanks, a dash and an inner space so that its tidying can be
    // checked.
    void customer(const char* id, const char* area, const char* compNo, const char* nic, const char* oic, const QString& address)
    {
        Exec(QStringLiteral("INSERT INTO CustMast (CustID, CompCode, AreaCode, CompNo, CustNIC, CustOIC, CustAdd1, CustHP1, email, CustName) "
                            "VALUES (?, 'HQ', ?, ?, ?, ?, ?, ' 012-345 6789 ', 'ali@x.my', 'ALI BIN ABU')"),
             {QString::fromLatin1(id), QString::fromLatin1(area), QString::fromLatin1(compNo), QString::fromLatin1(nic),
              QString::fromLatin1(oic), address});
    }
};

// Covers the choice of ID. C1 has area COMPANY, so its company number wins over its NIC; C2 has
// both NIC and OIC and the NIC wins; C3 has a company number but no COMPANY area, so its OIC is
// used. Dashes go in each case: '1234-K' becomes '1234K'. C2 gets no state because its address
// holds 'Kuala Lumpur' but not the full name 'Wilayah Persekutuan Kuala Lumpur', and without a
// state the country stays empty too.
TEST_F(ProfileTest, ProposalFromACustomer)
{
    customer("C1", "COMPANY", "1234-K", "800101-14-5555", "", QStringLiteral("No. 5\r\nJalan Baru, george town, pulau pinang"));
    customer("C2", "", "", "800101-14-5555", "A99", QStringLiteral("Jalan Ampang\r\nKuala Lumpur"));
    customer("C3", "", "9-9", "", "A-123", QStringLiteral("Taman Sri Muda, SELANGOR"));
    struct Case {
        const char* id;
        const char* type;
        const char* number;
        const char* state;
        const char* country;
    } cases[] = {
        {"C1", "BRN", "1234K", "10", "MYS"},
        {"C2", "NRIC", "800101145555", "", ""},   // '17' (Jalan) is never guessed
        {"C3", "PASSPORT", "A123", "12", "MYS"},
    };
    const StateList states = ReadGuessStates();
    for (const Case& c : cases) {
        const PartyProfileLoad l = LoadPartyProfile(QString::fromLatin1(c.id), states);
        SCOPED_TRACE(c.id);
        EXPECT_EQ(l.source, ProfileSource::Customer);
        EXPECT_EQ(l.profile.CustType, QString::fromLatin1(c.type));
        EXPECT_EQ(l.profile.CustTypeID, QString::fromLatin1(c.number));
        EXPECT_EQ(l.profile.State, QString::fromLatin1(c.state));
        EXPECT_EQ(l.profile.Country, QString::fromLatin1(c.country));
        // Outer blanks and the dash are removed but the inner space stays: ' 012-345 6789 '
        // becomes '012345 6789'.
        EXPECT_EQ(l.profile.Phone, QStringLiteral("012345 6789"));
        EXPECT_EQ(l.profile.MISCCode, QStringLiteral("00000"));
        EXPECT_FALSE(l.profile.Address.contains(QLatin1Char('\n')));
        // The joined text is empty only if all three fields are, so one check covers postcode,
        // city and TIN.
        EXPECT_EQ(l.profile.Postcode + l.profile.City + l.profile.TIN, QString());
    }
}

TEST_F(ProfileTest, ProposalFromACompanyAndAStoredProfileShownAsStored)
{
    // For a company the city is read from Fax and the postcode from HP2, which is why those
    // columns hold 'Shah Alam' and '40000'.
    Exec(QStringLiteral("INSERT INTO CompMast (CompCode, CompDesc, CompNo, Address, Tel1, email, Fax, HP2) "
                        "VALUES ('HQ', 'Kestrel Credit', '2019-01', ?, '+603-1234 5678', 'hq@k.my', 'Shah Alam', '40000')"),
         {QStringLiteral("Lot 1\r\nSelangor")});
    const PartyProfileLoad l = LoadPartyProfile(QStringLiteral("HQ"), ReadGuessStates());
    EXPECT_EQ(l.source, ProfileSource::Company);
    EXPECT_EQ(l.profile.CustType, QStringLiteral("BRN"));
    EXPECT_EQ(l.profile.CustTypeID, QStringLiteral("201901"));
    EXPECT_EQ(l.profile.City, QStringLiteral("Shah Alam"));
    EXPECT_EQ(l.profile.Postcode, QStringLiteral("40000"));
    EXPECT_EQ(l.profile.Phone, QStringLiteral("+6031234 5678"));
    // The line break, two characters in the column, becomes a single space.
    EXPECT_EQ(l.profile.Address, QStringLiteral("Lot 1 Selangor"));
    EXPECT_EQ(l.profile.State, QStringLiteral("12"));
    EXPECT_EQ(l.profile.CustName, QStringLiteral("Kestrel Credit"));
    EXPECT_EQ(l.profile.MISCCode, QString());

    PartyProfile stored = l.profile;
    stored.City = QStringLiteral("Klang");
    ASSERT_TRUE(SavePartyProfile(stored, nullptr));
    // Changes the column the city was proposed from. The next load must still give 'Klang', which
    // shows that a stored profile is used as it stands and not mixed with the company row.
    Exec(QStringLiteral("UPDATE CompMast SET Fax = 'Changed' WHERE CompCode = 'HQ'"));
    const PartyProfileLoad again = LoadPartyProfile(QStringLiteral("HQ"), ReadGuessStates());
    EXPECT_EQ(again.source, ProfileSource::Stored);
    EXPECT_EQ(again.profile.City, QStringLiteral("Klang"));
    EXPECT_EQ(LoadPartyProfile(QStringLiteral("NONE"), {}).source, ProfileSource::None);
}

// CheckProfilePhone edits its argument and returns the message, empty when the number passes. '
// +6012-345-6789 ' is rewritten to '+60123456789', while an inner space or a letter O fails with
// the short message and a missing +60 with the longer one.
TEST(ProfileChecks, Phone)
{
    struct Case {
        const char* typed;
        const char* kept;
        const char* message;
    } cases[] = {
        {"+60123456789", "+60123456789", ""},
        {" +6012-345-6789 ", "+60123456789", ""},
        {"+60 12345", "+60 12345", "Invalid Phone format"},
        {"0123456789", "0123456789", "Invalid Phone format\neg. +60XXXXXXXXX"},
        {"+6O12", "+6O12", "Invalid Phone format"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        QString phone = QString::fromLatin1(c.typed);
        EXPECT_EQ(CheckProfilePhone(phone), QString::fromLatin1(c.message)) << c.typed;
        EXPECT_EQ(phone, QString::fromLatin1(c.kept)) << c.typed;
    }
}

TEST_F(ProfileTest, ScreenChecksWhenTheUserMovesOn)
{
    customer("C1", "", "", "800101-14-5555", "", QStringLiteral("Jalan Ampang"));
    HandOverCustID = QStringLiteral("C1");
    ScriptedResponder r;
    ECustMast f;
    f.show();
    // Qt gives a widget keyboard focus only inside the active window, and the checks below depend
    // on focus moving between boxes.
    QApplication::setActiveWindow(&f);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Customer Detial - E-Invocing"));
    EXPECT_EQ(C<QLineEdit>(f, "CustID")->text(), QStringLiteral("C1"));
    EXPECT_EQ(C<QLabel>(f, "Label14")->text(), QStringLiteral("NOT APPLICABLE"));

    // The shown column holds the text left after the check: blanks are trimmed and letters raised
    // to capitals, even for a refused value such as 'x1'. State '17' passes here because a typed
    // code only has to exist.
    struct Case {
        QLineEdit* box;
        const char* typed;
        const char* message;
        const char* shown;
    } cases[] = {
        {C<QLineEdit>(f, "MiscCode"), " 64920 ", "", "64920"},
        {C<QLineEdit>(f, "MiscCode"), "99999", "Invalid Misc Code", "99999"},
        {C<QLineEdit>(f, "State"), "17", "", "17"},
        {C<QLineEdit>(f, "State"), "x1", "Invalid State Code", "X1"},
        {C<QLineEdit>(f, "Country"), "mys", "", "MYS"},
        {C<QLineEdit>(f, "Email"), "ali.x.my", "Invalid email", "ali.x.my"},
        {C<QLineEdit>(f, "Phone"), "+6012-345", "", "+6012345"},
        {C<QLineEdit>(f, "Phone"), "012345", "Invalid Phone format\neg. +60XXXXXXXXX", "012345"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        r.clear();
        c.box->setFocus();
        c.box->clear();
        QTest::keyClicks(c.box, QString::fromLatin1(c.typed));
        C<QLineEdit>(f, "PostCode")->setFocus(Qt::TabFocusReason);   // moving on
        // Runs pending events, so the message and any return of focus have settled before they are
        // checked.
        QApplication::processEvents();
        EXPECT_EQ(c.box->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(r.lastText(), QString::fromLatin1(c.message));
        if (*c.message) {
            EXPECT_EQ(r.lastTitle(), f.windowTitle());
            EXPECT_TRUE(c.box->hasFocus()) << "the focus goes back to the box";
            // The next case moves focus away from this box. Refused text left in it would be
            // checked again and its message would land in that case's record; an empty box raises
            // none.
            c.box->clear();
        }
    }
    C<QLineEdit>(f, "MiscCode")->setText(QStringLiteral("64920"));
    EXPECT_EQ(C<QLabel>(f, "Label14")->text(), QStringLiteral("Credit granting"));
    // The country box still holds 'MYS' from its case above, since only boxes with a refused value
    // were cleared.
    EXPECT_EQ(C<QLabel>(f, "Label12")->text(), QStringLiteral("MALAYSIA"));

    // Closing runs no check.
    r.clear();
    C<QLineEdit>(f, "Email")->setFocus();
    QTest::keyClicks(C<QLineEdit>(f, "Email"), QStringLiteral("bad"));
    QTest::mouseClick(C<QPushButton>(f, "CancelCmd"), Qt::LeftButton);
    EXPECT_TRUE(r.prompts().isEmpty());
    EXPECT_FALSE(f.isVisible());
    HandOverCustID.clear();
}

TEST_F(ProfileTest, ScreenSavesInsertsThenUpdates)
{
    customer("C1", "", "", "800101-14-5555", "", QStringLiteral("Jalan Ampang, Kuala Lumpur"));
    HandOverCustID = QStringLiteral("C1");
    ScriptedResponder r;
    ECustMast f;
    // The required boxes in their order.
    C<QLineEdit>(f, "MiscCode")->clear();
    // Each save reports just the first missing box, so the boxes are filled one step at a time to
    // bring up the next message. State is still empty at the third click because this address does
    // not contain the full state name.
    QTest::mouseClick(C<QPushButton>(f, "SaveCmd"), Qt::LeftButton);
    EXPECT_EQ(r.lastText(), QStringLiteral("Misc Code required"));
    C<QLineEdit>(f, "MiscCode")->setText(QStringLiteral("00000"));
    QTest::mouseClick(C<QPushButton>(f, "SaveCmd"), Qt::LeftButton);
    EXPECT_EQ(r.lastText(), QStringLiteral("PostCode required"));
    C<QLineEdit>(f, "PostCode")->setText(QStringLiteral("50450"));
    C<QLineEdit>(f, "City")->setText(QStringLiteral("Kuala Lumpur"));
    QTest::mouseClick(C<QPushButton>(f, "SaveCmd"), Qt::LeftButton);
    EXPECT_EQ(r.lastText(), QStringLiteral("State required"));
    C<QLineEdit>(f, "State")->setText(QStringLiteral("14"));
    C<QLineEdit>(f, "Country")->setText(QStringLiteral("MYS"));
    C<QLineEdit>(f, "Email")->clear();

    r.clear();
    // The answer is queued before the click, because the confirmation is asked while the click is
    // being handled.
    r.answer(MsgResNo);
    QTest::mouseClick(C<QPushButton>(f, "SaveCmd"), Qt::LeftButton);
    EXPECT_EQ(r.texts(), QStringList{QStringLiteral("Confirm to save Customer Detail ?")});
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT COUNT(*) FROM ECustMast")), QStringLiteral("0"));

    r.clear();
    r.answer(MsgResYes);
    QTest::mouseClick(C<QPushButton>(f, "SaveCmd"), Qt::LeftButton);
    EXPECT_EQ(r.lastText(), QStringLiteral("Customer detail saved"));
    // The apostrophe would break an SQL statement built by joining text, so reading it back intact
    // shows the value is passed on unharmed.
    C<QLineEdit>(f, "City")->setText(QStringLiteral("O'Brien Town"));
    r.answer(MsgResYes);
    QTest::mouseClick(C<QPushButton>(f, "SaveCmd"), Qt::LeftButton);
    const Recordset rs = OpenQuery(QStringLiteral("SELECT CustID, City, TIN, Email, CustType, CustTypeID, CustName FROM ECustMast"));
    // One row after two saves means the second updated the first. The check is fatal because the
    // lines below read row 0.
    ASSERT_EQ(rs.rowCount(), 1);
    EXPECT_EQ(rs.text(0, "City"), QStringLiteral("O'Brien Town"));
    EXPECT_EQ(rs.text(0, "CustType"), QStringLiteral("NRIC"));
    EXPECT_EQ(rs.text(0, "CustTypeID"), QStringLiteral("800101145555"));
    EXPECT_EQ(rs.text(0, "CustName"), QStringLiteral("ALI BIN ABU"));
    EXPECT_FALSE(rs.isNull(0, "TIN")) << "empty text, never null";
    HandOverCustID.clear();
}

TEST_F(ProfileTest, GetTinAndTheLookups)
{
    // HQ is the company code that customer() gives its rows, so these are the credentials the
    // token request further down has to carry.
    addCompany(QStringLiteral("HQ"), {}, {}, QStringLiteral("comp-tax-id"), QStringLiteral("comp-tax-secret"));
    customer("C1", "", "", "800101-14-5555", "", QString());
    HandOverCustID = QStringLiteral("C1");
    ScriptedResponder r;
    ECustMast f;
    EXPECT_TRUE(C<QPushButton>(f, "Command1")->isEnabled());
    QTest::mouseClick(C<QPushButton>(f, "Command1"), Qt::LeftButton);
    EXPECT_TRUE(r.prompts().isEmpty()) << r.texts().join('|').toStdString();
    // The expected number ends in 145555, the last six digits of 800101145555; the dashed form
    // would end in '14-5555'.
    EXPECT_EQ(C<QLineEdit>(f, "TIN")->text(), QStringLiteral("IG145555")) << "the proposed number is sent without dashes";
    // The button was enabled while the TIN was empty and is disabled once one has been filled in.
    EXPECT_FALSE(C<QPushButton>(f, "Command1")->isEnabled());
    const QJsonArray tokens = server().requestsTo(QStringLiteral("/connect/token"));
    ASSERT_EQ(tokens.size(), 1);
    EXPECT_TRUE(tokens[0].toObject().value(QStringLiteral("body")).toString().contains(QStringLiteral("client_id=comp-tax-id")))
        << "the customer's company's own credentials";

    // Plays the user in the lookup popups: picks a code according to the popup's mode, then
    // accepts. A mode other than the two named gets the misc code, and a dialog that is no
    // PopupFrm gets no result from here.
    SetModalInterceptor([](QDialog& d) -> std::optional<int> {
        auto* p = qobject_cast<PopupFrm*>(&d);
        if (!p) return std::nullopt;
        const QString& mode = p->request().mode;
        p->pick(mode == QLatin1String("eStatePop") ? QStringLiteral("10")
                : mode == QLatin1String("eCountryPop") ? QStringLiteral("MYS") : QStringLiteral("64920"));
        return QDialog::Accepted;
    });
    QTest::mouseClick(C<QPushButton>(f, "SearchCmd1"), Qt::LeftButton);
    QTest::mouseClick(C<QPushButton>(f, "Command2"), Qt::LeftButton);
    QTest::mouseClick(C<QPushButton>(f, "Command3"), Qt::LeftButton);
    // Joined in a fixed order, so a code that landed in the wrong box would change the text: '10',
    // 'MYS', '64920'.
    EXPECT_EQ(C<QLineEdit>(f, "State")->text() + C<QLineEdit>(f, "Country")->text() + C<QLineEdit>(f, "MiscCode")->text(), QStringLiteral("10MYS64920"));
    EXPECT_EQ(C<QLabel>(f, "Label10")->text(), QStringLiteral("Pulau Pinang"));
    EXPECT_EQ(C<QLabel>(f, "Label14")->text(), QStringLiteral("Credit granting"));
    HandOverCustID.clear();
}

TEST_F(ProfileTest, TheCompanyMastersButtonOpensTheProfileOfItsCompany)
{
    RegisterEInvoiceMenuActions();
    QString opened;
    // Reads the customer box while the screen still exists, then rejects it so that the call below
    // returns without a user.
    SetModalInterceptor([&](QDialog& d) -> std::optional<int> {
        if (auto* p = qobject_cast<ECustMast*>(&d)) opened = C<QLineEdit>(*p, "CustID")->text();
        return QDialog::Rejected;
    });
    HandOverCustID = QStringLiteral("HQ");
    // The hook has to be set by the registration above; the fatal check stops the test before an
    // empty one is called.
    ASSERT_TRUE(OpenECustMastScreen);
    OpenECustMastScreen();
    EXPECT_EQ(opened, QStringLiteral("HQ"));
    HandOverCustID.clear();
}
