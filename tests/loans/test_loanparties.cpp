// The loan's people and papers on the loan screen: application import, second applicant,
// side field checks, guarantor look-up and photos, the grids and the linked windows.
#include "loanfixture.h"
#include "support/screens.h"
#include "core/globals.h"
#include "core/ui/menuactions.h"
#include "core/ui/modal.h"
#include "core/ui/openers.h"
#include "loans/parties/appimport.h"
#include "loans/parties/loanparties.h"
#include "loans/parties/ui/LoanPartiesPart.h"
#include "customers/ui/NewCustFrm_photos.h"
#include "identity/mykad.h"
#include "loans/record/ui/NewLoanFrm.h"
#include "lookup/ui/PopupFrm.h"
#include "reports/engine/ui/reportengine.h"
#include "reports/engine/ui/reportpreview.h"
#include "schedule/calculators.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTabWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

namespace {
// What a linked window does when opened from the loan screen (set per test).
std::function<void(const QString&)> g_openWindow;
// What the STR window does with its opening; it gives back the report linked.
std::function<QString(const StrOpening&)> g_openStr;
void registerWindows()
{
    static bool done = false;
    if (done) return;
    done = true;
    for (const char* w : {"Invoicefrm", "Drawdown", "Settlementfrm"}) {
        const QString name = QString::fromLatin1(w);
        RegisterMenuAction(name, [name] {
            if (g_openWindow) g_openWindow(name);
        });
    }
    // With no hook set the opener gives back the report ID it was handed, so the loan stays linked
    // to the report it had.
    RegisterStrOpener([](QWidget*, const StrOpening& o) { return g_openStr ? g_openStr(o) : o.strId; });
}

// Answers the lookup window with a code (empty: closed without a choice).
struct PickAnswer {
    // The code is fixed before the lookup opens. seenMode stays empty until a PopupFrm really
    // appears, so a test can also use it to prove that a refusal came before the lookup.
    QString code;
    QString seenMode, seenParam2;
    ModalInterceptor previous;
    explicit PickAnswer(QString c) : code(std::move(c))
    {
        // Dialogs other than PopupFrm are declined with nullopt. For the lookup, 0 stands for
        // closing without a choice and 1 for a choice, made by pick() before the result is
        // returned. The lambda holds this object's address, so the object must stay in place while
        // it is installed.
        previous = SetModalInterceptor([this](QDialog& d) -> std::optional<int> {
            if (!qobject_cast<PopupFrm*>(&d)) return std::nullopt;
            auto& f = static_cast<PopupFrm&>(d);
            seenMode = f.request().mode;
            seenParam2 = f.request().param2;
            if (code.isEmpty()) return 0;
            f.pick(code);
            return 1;
        });
    }
    // Puts back the interceptor found at construction. Two of these must therefore end in the
    // reverse order of their creation, as locals in nested scopes do; otherwise an interceptor
    // whose object is gone would be installed again.
    ~PickAnswer() { SetModalInterceptor(previous); }
};

}

// Adds to the loan fixture a third customer, AA0001, and the application AP001 with three people
// linked to it. Tests set the hand-over globals through openNew or openEdit and then construct
// NewLoanFrm, which reads them while it is being built.
class LoanPartiesTest : public LoanTest {
protected:
    void SetUp() override
    {
        LoanTest::SetUp();
        // A skip or fatal failure inside the base SetUp returns from that function alone, so it
        // has to be asked for here. Without this the statements below would run against a fixture
        // that was not set up.
        if (IsSkipped() || HasFatalFailure()) return;
        registerWindows();
        g_openWindow = nullptr;
        g_openStr = nullptr;
        addCustomer("AA0001", "HQ", "AH AH", "ACTIVE");
        // BR0001 has no new IC but an old one, so a fill has to fall back to A123456. The two
        // address lines differ so that a test can tell which of them reached a box.
        Exec("UPDATE CustMast SET CustNIC = '', CustOIC = 'A123456', CustAdd1 = 'LINE 1', CustAdd2 = 'LINE 2' "
             "WHERE CustID = 'BR0001'");
        // The row mixes plain values with awkward ones: BuiltUpArea and ValuationDate are NULL,
        // PropertyType is empty, and LoanPurpose holds NIL, which is no scheme. The import test
        // checks what the screen makes of them, so changing a value here changes its expectations.
        Exec("INSERT INTO AppMast (AppID, CustID, LoanID, AppStatus, AppStatus2, NextDueDate, LoanAmt2, TopUpAmt, LoanAmt, "
             "LoanTypeID, LoanType, DragLoan, LoanPurpose, InsRate, LoanTerm, LoanTerm3, TermInt, Memo2, Memo4, "
             "BuiltUpArea, LandArea, ValuationDate, PropertyType, TitleType, TitleNo, SumInsured) VALUES ('AP001', "
             "'HQ0001', '', 'Approved', 'Approved', '2024-05-01', 6000, 0, 6000, 'MONTH', 'Secured', 0, 'NIL', 12, 12, 12, "
             "0, 'HOUSE', 250000, NULL, 1200, NULL, '', 'Strata', 'GRN 1', 99.5)");
        // AA0001 has the lowest code of the three but is a Guarantor. A second applicant chosen
        // without regard to AppType would be AH AH; among the applicants BR0001 comes before
        // HQ0001.
        for (const char* row : {"('AP001', 'HQ0001', 'Applicant')", "('AP001', 'BR0001', 'Applicant')",
                                "('AP001', 'AA0001', 'Guarantor')"})
            Exec(QStringLiteral("INSERT INTO AppMastLink (AppID, CustID, AppType) VALUES %1").arg(QLatin1String(row)));
        HandOverCustID.clear();
    }
    void TearDown() override
    {
        // The hooks may hold lambdas that capture locals of the finished test by reference. They
        // are dropped here so that a later test cannot call into them.
        g_openWindow = nullptr;
        g_openStr = nullptr;
        ResetHandOver();
        LoanTest::TearDown();
    }
    // Prepares the hand-over for a new loan. It must run before the screen is constructed; an
    // empty customer code gives a screen with no customer filled in.
    static void openNew(const char* cust)
    {
        HandOverText = "New Loan";
        HandOverLoanID.clear();
        HandOverCustID = QString::fromLatin1(cust);
    }
    // Prepares the hand-over for a saved loan. The customer code is cleared because the screen
    // takes the customer from the loan itself, as the STR hand-over further down shows.
    static void openEdit(const char* loan)
    {
        HandOverText = "Edit Loan";
        HandOverLoanID = QString::fromLatin1(loan);
        HandOverCustID.clear();
    }
    // The part is a child of the screen and is owned by it, so the pointer is good as long as the
    // screen lives.
    static LoanPartiesPart* part(NewLoanFrm& f) { return f.findChild<LoanPartiesPart*>(); }
};

// The import fills the loan from the application, keeps the scheme and takes the lowest
// applicant. On a fresh screen the interest term is still empty, so the calculation asks for
// it and leaves the instalments; with the term given it computes them.
TEST_F(LoanPartiesTest, ImportFillsTheLoanAndComputesInstalments)
{
    ScriptedResponder r;
    openNew("HQ0001");
    NewLoanFrm f;
    PickAnswer pick("AP001");
    QTest::mouseClick(f.findChild<QPushButton*>("SSCommand3"), Qt::LeftButton);
    EXPECT_EQ(pick.seenMode, "AppPop");
    EXPECT_EQ(pick.seenParam2, "HQ0001");
    // The application's code lands in AgreementNo. ImportApplication reads it from there, which is
    // why it can be called directly, without the lookup, further down and in other tests.
    EXPECT_EQ(f.fieldText("AgreementNo"), "AP001");
    EXPECT_EQ(f.fieldText("LoanAmt"), "6,000.00");
    EXPECT_EQ(f.fieldText("InsRate"), "12.00");
    EXPECT_EQ(f.fieldText("LoanTerm"), "12");
    EXPECT_EQ(f.fieldText("NextDueDate"), "01-05-2024");
    EXPECT_EQ(f.fieldText("LoanType"), "Secured");
    // The application row gives no fees, and the import writes 0 into these boxes rather than
    // leaving them empty.
    for (const char* fee : {"DepositAmt", "OathsAmt", "LegalFee", "ProcessFee", "MiscAmt", "PayOutAmt"})
        EXPECT_EQ(f.fieldText(fee), "0") << fee;
    // The application's purpose code is not a scheme: the scheme stays.
    EXPECT_EQ(f.fieldText("LoanPurpose"), "FLAT");
    // The two memos are treated differently: Memo2 is carried over as text, while Memo4 is laid
    // out as an amount, 250000 becoming 250,000.00.
    EXPECT_EQ(f.fieldText("Memo2"), "HOUSE");
    EXPECT_EQ(f.fieldText("Memo4"), "250,000.00");
    // An empty column reads differently by kind: the NULL area becomes 0, while the NULL valuation
    // date below gives an empty box.
    EXPECT_EQ(f.fieldText("BuiltUpArea"), "0");
    EXPECT_EQ(f.fieldText("LandArea"), "1200");
    EXPECT_EQ(f.fieldText("ValuationDate"), "");
    EXPECT_EQ(f.fieldText("PropertyType"), "");
    EXPECT_EQ(f.fieldText("TitleType"), "Strata");
    EXPECT_EQ(f.fieldText("SumInsured"), "99.50");
    // This is the lowest applicant, not the customer of the loan and not the guarantor AA0001. The
    // IC box shows the old number because BR0001's new one is empty, and CustAdd12 takes the
    // customer's second address line.
    EXPECT_EQ(f.fieldText("CustID2"), "BR0001");
    EXPECT_EQ(f.fieldText("CustName2"), "LIM AH MOI");
    EXPECT_EQ(f.fieldText("CustNIC2"), "A123456");
    EXPECT_EQ(f.fieldText("CustAdd12"), "LINE 2");
    EXPECT_EQ(part(f)->ImportedAppID, "AP001");

    EXPECT_EQ(f.fieldText("LoanTerm2"), "");
    EXPECT_EQ(r.texts().filter("is required"), QStringList{"Interest Term is required"});
    for (const char* out : {"FirstPayment", "InstallmentAmt", "LastPayment"}) EXPECT_EQ(f.fieldText(out), "") << out;

    // The messages of the first import are dropped, so the check below sees what the second import
    // says. AgreementNo still holds AP001, and LoanTerm2 is now given, which lets the calculation
    // run to its end.
    r.clear();
    f.setFieldText("LoanTerm2", "0");
    part(f)->ImportApplication();
    EXPECT_TRUE(r.texts().filter("is required").isEmpty()) << r.texts().join(" | ").toStdString();
    // The expected amounts come from CalcInstalments itself, fed with the imported figures and the
    // same rounding setting. The test thus proves that the screen passes the right inputs on and
    // shows the results; it does not prove the arithmetic.
    InstalmentFields in;
    in.LoanAmt = "6,000.00";
    in.InsRate = "12.00";
    in.LoanTerm = "12";
    in.LoanTerm2 = "0";
    in.LoanTerm3 = "12";
    in.LoanTypeID = "MONTH";
    in.DragLoan = 0;
    ASSERT_TRUE(CalcInstalments(in, Sys.RoundedInstallment).done);
    // Guards the comparison below: two empty texts would be equal too and would hide a calculation
    // that gave nothing.
    EXPECT_FALSE(in.FirstPayment.isEmpty());
    EXPECT_EQ(f.fieldText("FirstPayment"), in.FirstPayment);
    EXPECT_EQ(f.fieldText("InstallmentAmt"), in.InstallmentAmt);
    EXPECT_EQ(f.fieldText("LoanBal"), in.LoanBal);
}

// Two ways for an import to end early: without a customer the lookup does not open at all, and a
// lookup closed without a choice leaves the loan's boxes as they were.
TEST_F(LoanPartiesTest, ImportNeedsTheCustomerAndAChoice)
{
    ScriptedResponder r;
    openNew("");
    NewLoanFrm f;
    {
        // The inner scope ends this interceptor before the second one is set up, so the two do not
        // overlap. A code is ready to be picked, which shows that the refusal, not a missing
        // choice, stops the import.
        PickAnswer pick("AP001");
        QTest::mouseClick(f.findChild<QPushButton*>("SSCommand3"), Qt::LeftButton);
        EXPECT_TRUE(pick.seenMode.isEmpty());
    }
    EXPECT_EQ(r.lastText(), "Customer Code is requried");
    EXPECT_EQ(r.lastTitle(), "New Loan - Head Office");
    f.setFieldText("CustID", "HQ0001");
    // AgreementNo is the box an import overwrites with the application's code, so a text put there
    // first shows whether the import touched the loan.
    f.setFieldText("AgreementNo", "KEEP");
    PickAnswer none("");
    QTest::mouseClick(f.findChild<QPushButton*>("SSCommand3"), Qt::LeftButton);
    EXPECT_EQ(f.fieldText("AgreementNo"), "KEEP");
    EXPECT_EQ(f.fieldText("LoanAmt"), "");
}

// The loan save marks the application inside its transaction: a rolled-back save leaves it
// free, a committed one takes it, and a second loan is refused, at the mark and at the import.
TEST_F(LoanPartiesTest, ApplicationIsTakenByOneLoanOnly)
{
    // The mark is made between BeginTrans and RollbackTrans, so it must vanish with the rest of
    // the save. If it were written on another connection or committed by itself, the query after
    // the rollback would still show the loan code.
    ASSERT_TRUE(BeginTrans());
    EXPECT_TRUE(MarkApplicationForLoan("AP001", "HQ0001-001").ok);
    RollbackTrans();
    EXPECT_EQ(value("SELECT LoanID FROM AppMast WHERE AppID = 'AP001'"), "");

    ASSERT_TRUE(BeginTrans());
    EXPECT_TRUE(MarkApplicationForLoan("AP001", "HQ0001-001").ok);
    ASSERT_TRUE(CommitTrans());
    EXPECT_EQ(value("SELECT LoanID FROM AppMast WHERE AppID = 'AP001'"), "HQ0001-001");
    EXPECT_TRUE(MarkApplicationForLoan("AP001", "HQ0001-001").ok);  // the same loan saved again
    // The refusal names the loan that holds the application, and the row keeps HQ0001-001: a
    // refused mark must not overwrite the earlier one.
    const ApplicationMarkOutcome second = MarkApplicationForLoan("AP001", "BR0001-001");
    EXPECT_FALSE(second.ok);
    EXPECT_EQ(second.message, "Application AP001 already imported into Loan ID HQ0001-001");
    EXPECT_EQ(value("SELECT LoanID FROM AppMast WHERE AppID = 'AP001'"), "HQ0001-001");

    ScriptedResponder r;
    openNew("HQ0001");
    NewLoanFrm f;
    // The code is put straight into AgreementNo, as the lookup would leave it. The import must
    // refuse before filling anything, so LoanAmt and ImportedAppID are still empty afterwards.
    f.setFieldText("AgreementNo", "AP001");
    part(f)->ImportApplication();
    EXPECT_EQ(r.lastText(), "Application AP001 already imported into Loan ID HQ0001-001");
    EXPECT_EQ(f.fieldText("LoanAmt"), "");
    EXPECT_TRUE(part(f)->ImportedAppID.isEmpty());
}

TEST_F(LoanPartiesTest, SecondApplicantFill)
{
    // AA0001 loses all three numbers, so there is nothing to fall back to. BR0001 got its old IC
    // in SetUp and covers the other case.
    Exec("UPDATE CustMast SET CustNIC = '', CustOIC = '', CustOthIC = '' WHERE CustID = 'AA0001'");
    struct Case { const char* pick; const char* name; const char* nic; } cases[] = {
        {"BR0001", "LIM AH MOI", "A123456"},   // empty new IC: the old one
        {"AA0001", "AH AH", "PREVIOUS"},       // none of the three: the box keeps its text
        {"", "BEFORE", "PREVIOUS"},            // lookup closed: nothing changes
    };
    for (const auto& c : cases) {
        ScriptedResponder r;
        openNew("HQ0001");
        NewLoanFrm f;
        // Both boxes start with a text of their own, so a box that was left alone can be told from
        // one that was cleared. For AA0001 the name changes to AH AH while PREVIOUS stays.
        f.setFieldText("CustName2", "BEFORE");
        f.setFieldText("CustNIC2", "PREVIOUS");
        PickAnswer pick(QString::fromLatin1(c.pick));
        QTest::mouseClick(f.findChild<QPushButton*>("SearchCust"), Qt::LeftButton);
        EXPECT_EQ(pick.seenMode, "CustPop");
        EXPECT_EQ(f.fieldText("CustName2"), c.name) << c.pick;
        EXPECT_EQ(f.fieldText("CustNIC2"), c.nic) << c.pick;
    }
}

TEST_F(LoanPartiesTest, AttorneyCaptionAndBackspace)
{
    // The row has to exist before the screen is built, since the list is filled then. PANo is left
    // empty on purpose, for the caption checked below.
    Exec("INSERT INTO OwnerMast (OwnerName, OwnerIC, PANo) VALUES ('ALI', '700101-01-1234', '')");
    ScriptedResponder r;
    openNew("HQ0001");
    NewLoanFrm f;
    auto* owner = f.findChild<QComboBox*>("OwnerName");
    owner->setCurrentIndex(owner->findText("ALI"));
    // The caption is the owner's IC, a space and PANo. With an empty PANo the space remains at the
    // end, so the expected text is the IC followed by one space.
    EXPECT_EQ(f.findChild<QLabel*>("Label17")->text(), "700101-01-1234 ");
    owner->setFocus();
    // Backspace takes the whole choice back instead of editing the text: the index goes to -1 and
    // the caption must follow it, or it would show the number of an owner who is no longer chosen.
    QTest::keyClick(owner, Qt::Key_Backspace);
    EXPECT_EQ(owner->currentIndex(), -1);
    EXPECT_EQ(f.findChild<QLabel*>("Label17")->text(), "");
}

// The side checks run when the user moves on with Tab: message, title and what the box holds.
TEST_F(LoanPartiesTest, SideFieldChecksOnLeaving)
{
    // The cases cover three rules. SIBankAmt is laid out anew when it is left, 12345.6 becoming
    // 12,345.60. SIBankDate gets its dashes while it is typed, so eight digits suffice and an
    // empty date shows as "--" and passes; 31-02-2024 is no date, and 01-01-2101 is a date but is
    // refused as well. A refused text stays in its box for the user to correct. The expected title
    // is part of the case, because some checks give the bare mode and others add Head Office.
    struct Case { const char* box; const char* typed; const char* message; const char* title; const char* after; bool keepsFocus; } cases[] = {
        {"MiscAmt", "abc", "Invalid Misc Charges, Please check", "New Loan", "abc", true},
        {"OathsAmt", "1x", "Invalid Oaths Commission, Please check", "New Loan", "1x", true},
        {"IntroducerAmt", "zz", "Invalid Amount", "New Loan", "zz", true},
        {"SIBankAmt", "abc", "Invalid Amount", "New Loan - Head Office", "abc", true},
        {"SIBankAmt", "12345.6", "", "", "12,345.60", false},
        {"SIBankDate", "01022024", "", "", "01-02-2024", false},
        {"SIBankDate", "31022024", "Invalid Date", "New Loan - Head Office", "31-02-2024", true},
        {"SIBankDate", "01012101", "Invalid Date", "New Loan - Head Office", "01-01-2101", true},
        {"SIBankDate", "", "", "", "--", false},
        {"MiscAmt", "", "", "", "", false},
        {"MiscAmt", "1,250.00", "", "", "1,250.00", false},
    };
    for (const auto& c : cases) {
        ScriptedResponder r;
        openNew("HQ0001");
        NewLoanFrm f;
        // Focus changes, and with them the checks on leaving a box, need a window that is shown
        // and active.
        ASSERT_TRUE(showActive(f));
        auto* tabs = f.findChild<QTabWidget*>("SSTab1");
        auto* box = f.findChild<QLineEdit*>(c.box);
        // A box on a page that is not current cannot take the focus, so the page holding it is
        // brought to the front first.
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->isAncestorOf(box)) tabs->setCurrentIndex(i);
        box->setFocus();
        box->clear();
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        QTest::keyClick(box, Qt::Key_Tab);
        const QString where = QString::fromLatin1(c.box) + " " + c.typed;
        // An empty message in the table means that no message at all may appear, not that an empty
        // one is expected.
        if (*c.message) {
            EXPECT_EQ(r.lastText(), c.message) << where.toStdString();
            EXPECT_EQ(r.lastTitle(), c.title) << where.toStdString();
        } else {
            EXPECT_TRUE(r.texts().isEmpty()) << where.toStdString() << r.texts().join("|").toStdString();
        }
        EXPECT_EQ(box->text(), c.after) << where.toStdString();
        // After a refusal the focus has to be back in the box although Tab was pressed. For
        // accepted texts nothing is said about where the focus goes.
        if (c.keepsFocus) EXPECT_EQ(QApplication::focusWidget(), box) << where.toStdString();
    }
}

TEST_F(LoanPartiesTest, GuarantorFieldChecks)
{
    ScriptedResponder r;
    openNew("HQ0001");
    NewLoanFrm f;
    ASSERT_TRUE(showActive(f));
    auto* tabs = f.findChild<QTabWidget*>("SSTab1");
    // Page 1 is the first guarantor slot. It is made visible here because its boxes could not take
    // the focus on a hidden page.
    tabs->setTabVisible(1, true);
    tabs->setCurrentIndex(1);
    // GuarantorOIC_0 turns letters into capitals, a1234 becoming A1234, while the name keeps its
    // case. All cases share one screen, so a later case for the same box starts from what the
    // earlier one left and has to clear it.
    struct Case { const char* box; const char* typed; const char* message; const char* after; } cases[] = {
        {"GuarantorOIC_0", "a1234", "", "A1234"},
        {"GuarantorName_0", "tan", "", "tan"},
        {"GuarantorCompIncome_0", "1,500.00", "", "1,500.00"},
        {"GuarantorCompIncome_0", "15o0", "Invalid Income Amount", "15o0"},
        {"GuarantorNIC_0", "800101-14-5678", "", "800101-14-5678"},
        {"GuarantorNIC_0", "8001011", "Invalid New IC Amount", ""},
    };
    for (const auto& c : cases) {
        r.clear();
        auto* box = f.findChild<QLineEdit*>(c.box);
        box->setFocus();
        box->clear();
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        QTest::keyClick(box, Qt::Key_Tab);
        if (*c.message) {
            EXPECT_EQ(r.lastText(), c.message) << c.box;
            EXPECT_EQ(r.lastTitle(), "New Loan") << c.box;
            EXPECT_EQ(QApplication::focusWidget(), box) << c.box;
        } else {
            EXPECT_TRUE(r.texts().isEmpty()) << c.box << " " << r.texts().join("|").toStdString();
        }
        // A box with an input mask gives back its text together with the mask's separators, so for
        // such a box the message is checked and the text is not.
        if (!box->inputMask().isEmpty()) continue;
        EXPECT_EQ(box->text(), c.after) << c.box;
    }
    // The text counts as a new IC only when it has six, two and four digits with dashes between
    // them; twelve bare digits or a letter among them fail.
    EXPECT_TRUE(IsNewIcText("800101-14-5678"));
    EXPECT_FALSE(IsNewIcText("800101145678"));
    EXPECT_FALSE(IsNewIcText("80010A-14-5678"));
    EXPECT_EQ(CardNicLayout("800101145678"), "800101-14-5678");
    // The dashes are placed from the right: 5678 is the last group, 34 the one before, and the
    // remaining 12 is padded with four spaces to the six places of the first group.
    EXPECT_EQ(CardNicLayout("12345678"), "    12-34-5678");
}

// The number is looked for first among the guarantors in the same slot, then in the other;
// the highest other loan code wins; the loan being edited never matches itself.
TEST_F(LoanPartiesTest, GuarantorLookupOrder)
{
    // X-1 stands in the second slot of HQ0001-001 alone. Y-1 stands in the first slot of
    // HQ0001-002 and HQ0001-003 and in the second slot of BR0001-001, so slot order and loan order
    // can be told apart.
    addLoan("HQ0001-002", "HQ", "HQ0001", "ACTIVE", "");
    addLoan("HQ0001-003", "HQ", "HQ0001", "ACTIVE", "");
    Exec("UPDATE LoanMast SET GuarantorNIC2 = 'X-1', GuarantorOIC2 = 'X-1', GuarantorName2 = 'SECOND OF 001', GuarantorCompIncome2 = 1500, "
         "GuarantorRelationship2 = 'BROTHER' WHERE LoanID = 'HQ0001-001'");
    Exec("UPDATE LoanMast SET GuarantorNIC = 'Y-1', GuarantorName = 'FIRST OF 002' WHERE LoanID = 'HQ0001-002'");
    Exec("UPDATE LoanMast SET GuarantorNIC = 'Y-1', GuarantorName = 'FIRST OF 003' WHERE LoanID = 'HQ0001-003'");
    Exec("UPDATE LoanMast SET GuarantorNIC2 = 'Y-1', GuarantorName2 = 'SECOND OF BR' WHERE LoanID = 'BR0001-001'");

    // Key 0 searches by the new IC in the first slot, finds no X-1 there and goes on to the
    // second. The result carries the field names without the suffix 2, whichever slot it came
    // from, so it can fill either slot; the income is already laid out as an amount.
    auto g = LookupGuarantorRow(*GuarantorLookupKey(0), "X-1", "");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->fields.value("GuarantorName"), "SECOND OF 001");
    EXPECT_EQ(g->fields.value("GuarantorCompIncome"), "1,500.00");
    g = LookupGuarantorRow(*GuarantorLookupKey(0), "Y-1", "");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->fields.value("GuarantorName"), "FIRST OF 003");  // same slot before the other slot's BR loan
    // With HQ0001-003 as the loan being edited, the next highest code with Y-1 in this slot wins.
    g = LookupGuarantorRow(*GuarantorLookupKey(0), "Y-1", "HQ0001-003");
    EXPECT_EQ(g->fields.value("GuarantorName"), "FIRST OF 002");
    // Key 3 starts in the second slot, so the BR loan wins here although two HQ loans hold the
    // same number in the first slot.
    g = LookupGuarantorRow(*GuarantorLookupKey(3), "Y-1", "");
    EXPECT_EQ(g->fields.value("GuarantorName"), "SECOND OF BR");
    // X-1 is found on one loan only, and that loan is the one being edited, so there is no result
    // at all.
    EXPECT_FALSE(LookupGuarantorRow(*GuarantorLookupKey(0), "X-1", "HQ0001-001"));
    // The inquiry keys are numbered differently from the look-up numbers: inquiry key 1 already
    // belongs to the second slot, while ConfirmGuarantorLookup(1) below reads GuarantorOIC_0. The
    // two must not be exchanged.
    EXPECT_EQ(GuarantorInquiryKey(1)->slot, 1);
    EXPECT_EQ(GuarantorInquiryKey(2)->field, "GuarantorOIC");

    ScriptedResponder r;
    openEdit("HQ0001-002");
    NewLoanFrm f;
    f.setFieldText("GuarantorOIC_0", "X-1");
    // The answer is queued before the call because the question is asked inside it. The match lies
    // in the second slot of another loan and is written into the first slot of this one.
    r.answer(MsgResYes);
    part(f)->ConfirmGuarantorLookup(1);
    EXPECT_EQ(r.texts(), QStringList({"Confirm to retrieve guarantor info?", "Guarantor Info assigned"}));
    EXPECT_EQ(f.fieldText("GuarantorName_0"), "SECOND OF 001");
    EXPECT_EQ(f.fieldText("GuarantorRelationship_0"), "BROTHER");
    r.clear();
    f.setFieldText("GuarantorOIC_1", "NOBODY");
    // Number 4 reads GuarantorOIC_1, the second slot's counterpart of number 1. A number nobody
    // has ends in a message.
    part(f)->LookupGuarantor(4);
    EXPECT_EQ(r.lastText(), "No info found");
    EXPECT_EQ(r.lastTitle(), "Edit Loan - Head Office");
}

// A photo whose copy failed is never given as stored, and a staged photo of an earlier
// person is not kept for the next one.
TEST_F(LoanPartiesTest, GuarantorPhotoStaging)
{
    QTemporaryDir home;
    // Both paths are globals that outlive the test, so they are remembered here and put back at
    // the end. Until then staging and storing work inside the temporary folder.
    const QString keepReport = ReportPath, keepPhoto = PhotoRoot;
    ReportPath = home.path();
    PhotoRoot = home.filePath("Photo");
    QFile src(home.filePath("person.jpg"));
    ASSERT_TRUE(src.open(QIODevice::WriteOnly));
    src.write("jpeg");
    src.close();

    // The order is stage, save, release: staging copies the picture to a fixed place for the slot,
    // saving copies it from there into the photo store, and releasing removes the staged copy. The
    // stored name ends in the slot plus one, so slot 1 gives HQ0001-001-2.jpg.
    ASSERT_TRUE(StageGuarantorPhoto(home.filePath("person.jpg"), 1));
    const GuarantorPhotoOutcome ok = SaveGuarantorPhoto(StagedGuarantorPhoto(1), "HQ", "HQ0001-001", 1);
    EXPECT_TRUE(ok.ok && ok.stored);
    EXPECT_EQ(ok.path, QDir(PhotoRoot).filePath("HQ/HQ0001-001-2.jpg"));
    EXPECT_TRUE(QFile::exists(ok.path));
    ReleaseStagedGuarantorPhoto(1);
    EXPECT_FALSE(QFile::exists(StagedGuarantorPhoto(1)));

    // The next person's photo cannot be copied: the earlier staged file is gone too.
    ASSERT_TRUE(StageGuarantorPhoto(home.filePath("person.jpg"), 0));
    // A failed staging must also remove what was staged for the slot before. Otherwise the next
    // save would store the earlier person's picture under the new guarantor.
    EXPECT_FALSE(StageGuarantorPhoto(home.filePath("missing.jpg"), 0));
    EXPECT_FALSE(QFile::exists(StagedGuarantorPhoto(0)));
    // The staged path is still a valid text but no file stands there. The outcome then has an
    // empty path, so a caller has nothing it could write into the loan by mistake.
    const GuarantorPhotoOutcome failed = SaveGuarantorPhoto(StagedGuarantorPhoto(0), "HQ", "HQ0001-001", 0);
    EXPECT_FALSE(failed.ok);
    EXPECT_TRUE(failed.path.isEmpty());
    EXPECT_FALSE(QFile::exists(QDir(PhotoRoot).filePath("HQ/HQ0001-001-1.jpg")));
    // Nothing pending or no loan code: nothing done.
    EXPECT_TRUE(SaveGuarantorPhoto(QString(), "HQ", "HQ0001-001", 0).ok);
    EXPECT_FALSE(SaveGuarantorPhoto(home.filePath("person.jpg"), "HQ", "", 0).stored);
    // A company code that is not a folder name stores nothing.
    EXPECT_FALSE(SaveGuarantorPhoto(home.filePath("person.jpg"), "../x", "HQ0001-001", 0).ok);

    // On the screen: a customer whose photo cannot be fetched leaves nothing pending.
    Exec("UPDATE CustMast SET Pic1 = 'gone.jpg' WHERE CustID = 'BR0001'");
    {
        ScriptedResponder r;
        openEdit("HQ0001-001");
        NewLoanFrm f;
        // A pending photo is set by hand, as if an earlier person had left it. Filling the slot
        // from BR0001, whose picture file does not exist, must still fill the name but clear the
        // pending photo.
        f.PendingGuarantorPhoto[0] = StagedGuarantorPhoto(0);
        part(f)->FillGuarantorFromCust("BR0001", 0);
        EXPECT_EQ(f.fieldText("GuarantorName_0"), "LIM AH MOI");
        EXPECT_TRUE(f.PendingGuarantorPhoto[0].isEmpty());
    }
    ReportPath = keepReport;
    PhotoRoot = keepPhoto;
}

TEST_F(LoanPartiesTest, GuarantorFromCustomerNeedsALoanCode)
{
    // A new loan has no code yet, and the request is refused before the customer lookup opens;
    // seenMode staying empty proves the order.
    ScriptedResponder r;
    openNew("HQ0001");
    NewLoanFrm f;
    PickAnswer pick("BR0001");
    part(f)->CmdGetGuarantor_Click(1);
    EXPECT_EQ(r.lastText(), "Please Save Record First");
    EXPECT_TRUE(pick.seenMode.isEmpty());
}

// The guarantor slots read an identity card through the stand-in reader program.
class GuarantorCardTest : public LoanPartiesTest {
protected:
    void SetUp() override
    {
        LoanPartiesTest::SetUp();
        // The base SetUp may have skipped or failed, and this one would go on regardless; see the
        // same check in LoanPartiesTest.
        if (IsSkipped() || HasFatalFailure()) return;
        const QString folder = home_ + "/reader/";
        QDir().mkpath(folder);
        MyKadReaderPath = folder + "MyKadReader";
        MyKadReaderFolder = folder;
        // The path is worked out from this source file, so the test does not depend on the folder
        // it is started from, but the source tree must be there when it runs.
        const QString standIn = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + "/../identity/standin_reader.py";
        ASSERT_TRUE(QFile::copy(standIn, MyKadReaderPath));
        // The copy has to be executable, because the code under test starts it as a program.
        QFile(MyKadReaderPath).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // A real picture is needed: the tests check that the slot's label shows a pixmap, which a
        // file of arbitrary bytes would not give.
        QImage img(30, 40, QImage::Format_RGB32);
        img.fill(Qt::darkGreen);
        ASSERT_TRUE(img.save(home_ + "/card.jpg", "JPEG"));
        // The reader runs as a process of its own and inherits these variables; they are how a
        // test tells it which picture to deliver and whether to succeed.
        qputenv("KESTREL_STANDIN_PHOTO", (home_ + "/card.jpg").toLocal8Bit());
        qputenv("KESTREL_STANDIN_MODE", "good");
        Exec("INSERT INTO CustRaceMast (CustRaceID, CustRaceDesc) VALUES ('MELAYU', 'MELAYU')");
    }
    void TearDown() override
    {
        // Environment variables and the file hook belong to the whole process, so they are removed
        // before the next test. The hook may also capture locals of the finished test.
        qunsetenv("KESTREL_STANDIN_PHOTO");
        qunsetenv("KESTREL_STANDIN_MODE");
        SetPickFileHook({});
        LoanPartiesTest::TearDown();
    }
    // Shows the slot's tab and clicks one of its buttons.
    static void click(NewLoanFrm& f, int slot, const char* button)
    {
        // Page 1 + slot holds the slot's controls, and their names end in the slot number: slot 0
        // is page 1 with cmdCardReader_0.
        auto* tabs = f.findChild<QTabWidget*>("SSTab1");
        tabs->setTabVisible(1 + slot, true);
        tabs->setCurrentIndex(1 + slot);
        auto* b = f.findChild<QPushButton*>(QStringLiteral("%1_%2").arg(QLatin1String(button)).arg(slot));
        ASSERT_NE(b, nullptr) << button;
        // Asks whether the button would show once its page does, so a button that is itself hidden
        // fails here instead of swallowing the click.
        ASSERT_TRUE(b->isVisibleTo(tabs->widget(1 + slot))) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Gives the list in order and with repeats, so a test can count an entry and see that it was
    // added once.
    static QStringList entries(QComboBox* c)
    {
        QStringList out;
        for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
        return out;
    }
};

// A new loan only stages the card photo; the card's race, missing from the list, is added to
// the table and to both lists and selected in the slot read.
TEST_F(GuarantorCardTest, CardFillsTheSlotOfANewLoan)
{
    ScriptedResponder r;
    openNew("HQ0001");
    NewLoanFrm f;
    f.show();
    auto* race0 = f.findChild<QComboBox*>("GuarantorRace_0");
    auto* race1 = f.findChild<QComboBox*>("GuarantorRace_1");
    // The other slot already has a race chosen. Adding CINA changes both lists, and this choice
    // must survive it.
    race1->setCurrentIndex(race1->findText("MELAYU"));
    // The card gives no relationship, so the fill must leave this box as it is.
    f.setFieldText("GuarantorRelationship_0", "BROTHER");
    click(f, 0, "cmdCardReader");
    EXPECT_TRUE(r.texts().isEmpty()) << r.texts().join(" | ").toStdString();
    EXPECT_EQ(f.fieldText("GuarantorNIC_0"), "900101-14-5678");
    EXPECT_EQ(f.fieldText("GuarantorName_0"), "TAN AH KOW");
    EXPECT_EQ(f.fieldText("GuarantorGender_0"), "MALE");
    EXPECT_EQ(f.fieldText("GuarantorOIC_0"), "A1234567");
    EXPECT_EQ(f.fieldText("GuarantorCompAdd1_0"), "12 JALAN MAWAR");
    EXPECT_EQ(f.fieldText("GuarantorCompAdd2_0"), "TAMAN BUNGA");
    EXPECT_EQ(f.fieldText("GuarantorCompPostCode_0"), "43000");
    EXPECT_EQ(f.fieldText("GuarantorCompCity_0"), "KAJANG");
    EXPECT_EQ(f.fieldText("GuarantorCompState_0"), "SELANGOR");
    EXPECT_EQ(f.fieldText("GuarantorRelationship_0"), "BROTHER");
    EXPECT_EQ(f.fieldText("GuarantorRace_0"), "CINA");
    EXPECT_EQ(value("SELECT CustRaceDesc FROM CustRaceMast WHERE CustRaceID = 'CINA'"), "CINA");
    EXPECT_TRUE(entries(race1).contains("CINA"));
    EXPECT_EQ(race1->currentText(), "MELAYU");
    EXPECT_EQ(entries(race0).count("CINA"), 1);
    // Without a loan code there is no name to store the photo under. It stays staged and pending,
    // shown on the screen, while the Pic1_0 box remains empty.
    EXPECT_EQ(f.PendingGuarantorPhoto[0], StagedGuarantorPhoto(0));
    EXPECT_TRUE(QFile::exists(StagedGuarantorPhoto(0)));
    EXPECT_FALSE(f.findChild<QLabel*>("jpnpic_0")->pixmap().isNull());
    EXPECT_EQ(f.fieldText("Pic1_0"), "");

    // A race the table holds already but the lists lack: the insert fails quietly and the
    // race is still offered; a gender that is neither MALE nor FEMALE clears the gender.
    Exec("INSERT INTO CustRaceMast (CustRaceID, CustRaceDesc) VALUES ('SIAM', 'SIAM')");
    f.setFieldText("GuarantorGender_1", "FEMALE");
    // The card is filled by hand to reach cases the reader does not give. Entry 2 is the gender
    // and entry 4 the race; L is neither of the two known genders, so the FEMALE set above must
    // go.
    MyKadInfo card;
    card[0] = "12345678";
    card[2] = "L";
    card[4] = "SIAM";
    part(f)->FillGuarantorFromCard(card, 1);
    EXPECT_EQ(f.fieldText("GuarantorGender_1"), "");
    EXPECT_EQ(race1->currentText(), "SIAM");
    EXPECT_EQ(race0->currentText(), "CINA");
    EXPECT_TRUE(entries(race0).contains("SIAM"));
    EXPECT_EQ(value("SELECT COUNT(*) FROM CustRaceMast WHERE CustRaceID = 'SIAM'"), "1");
    EXPECT_TRUE(r.texts().isEmpty()) << r.texts().join(" | ").toStdString();
}

// On a saved loan the card photo is stored under the loan code and written into the loan at
// once; a photo that could not be stored leaves the loan's photo column alone; a failed read
// leaves nothing pending.
TEST_F(GuarantorCardTest, CardOnASavedLoanStoresThePhotoAtOnce)
{
    // Both columns start with different names, so the test can see that reading a card into one
    // slot writes that slot's column and leaves the other alone.
    Exec("UPDATE LoanMast SET Pic1 = 'old-1.jpg', Pic2 = 'old-2.jpg' WHERE LoanID = 'HQ0001-001'");
    ScriptedResponder r;
    openEdit("HQ0001-001");
    NewLoanFrm f;
    f.show();
    ASSERT_EQ(f.fieldText("Pic1_1"), "old-2.jpg");
    click(f, 1, "cmdCardReader");
    // Slot 1 stands for the second guarantor throughout: the stored file ends in -2 and the loan's
    // column is Pic2, while the box is Pic1_1.
    const QString stored = QDir(PhotoRoot).filePath("HQ/HQ0001-001-2.jpg");
    EXPECT_EQ(f.fieldText("Pic1_1"), stored);
    EXPECT_EQ(value("SELECT Pic2 FROM LoanMast WHERE LoanID = 'HQ0001-001'"), stored);
    EXPECT_EQ(value("SELECT Pic1 FROM LoanMast WHERE LoanID = 'HQ0001-001'"), "old-1.jpg");
    EXPECT_TRUE(QFile::exists(stored));
    EXPECT_EQ(f.PendingGuarantorPhoto[1], StagedGuarantorPhoto(1));  // sent by the next save

    // The photo store cannot take the file: neither the box nor the loan gets a path.
    const QString keepRoot = PhotoRoot;
    // A plain file takes the place of the photo root, so no folder can be made below it and
    // storing must fail. The card itself was read, so its name still reaches the slot.
    QFile blocker(home_ + "/not-a-folder");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    PhotoRoot = blocker.fileName();
    click(f, 0, "cmdCardReader");
    EXPECT_EQ(f.fieldText("GuarantorName_0"), "TAN AH KOW");
    EXPECT_EQ(f.fieldText("Pic1_0"), "old-1.jpg");
    EXPECT_EQ(value("SELECT Pic1 FROM LoanMast WHERE LoanID = 'HQ0001-001'"), "old-1.jpg");
    // Put back before the next step, so the failure tested there comes from the reader and not
    // from the photo store.
    PhotoRoot = keepRoot;

    // A failed read after a good one: the message, nothing pending, the fields kept.
    qputenv("KESTREL_STANDIN_MODE", "fail");
    // The slot still holds the photo and the fields of the good read. A failed read has to drop
    // the photo, or the next save would send it, but the typed and read texts stay.
    r.clear();
    click(f, 1, "cmdCardReader");
    EXPECT_EQ(r.lastText(), "No Info Obtained From The Device");
    EXPECT_EQ(r.lastTitle(), "Edit Loan - Head Office");
    EXPECT_TRUE(f.PendingGuarantorPhoto[1].isEmpty());
    EXPECT_TRUE(f.findChild<QLabel*>("jpnpic_1")->pixmap().isNull());
    EXPECT_EQ(f.fieldText("GuarantorName_1"), "TAN AH KOW");
}

// "Find Photo" puts the chosen file into the slot's photo box and shows it.
TEST_F(GuarantorCardTest, FindPhotoPutsTheChosenFileIntoTheSlot)
{
    ScriptedResponder r;
    openEdit("HQ0001-001");
    NewLoanFrm f;
    f.show();
    QString chosen, seenTitle, seenFolder, seenFilter;
    // The hook returns what chosen holds at the time of the call, so one hook serves both the
    // choice and the cancelled dialog; an empty path means cancelled.
    SetPickFileHook([&](QWidget*, const QString& title, const QString& folder, const QString& filter) {
        seenTitle = title;
        seenFolder = folder;
        seenFilter = filter;
        return chosen;
    });
    // The dialog opens in the folder of the photo already in the box, here home_ + "/photos". The
    // file itself need not exist for that.
    f.setFieldText("Pic1_0", home_ + "/photos/earlier.jpg");
    chosen = home_ + "/card.jpg";
    click(f, 0, "Command7");
    EXPECT_EQ(seenTitle, "Select Images File");
    EXPECT_EQ(seenFilter, "All Images|*.jpg|All File (*.*)|*.*");
    EXPECT_EQ(seenFolder, home_ + "/photos");
    EXPECT_EQ(f.fieldText("Pic1_0"), chosen);
    EXPECT_FALSE(f.findChild<QLabel*>("jpnpic_0")->pixmap().isNull());
    // Closed without a choice: the box keeps its file.
    chosen.clear();
    click(f, 0, "Command7");
    EXPECT_EQ(f.fieldText("Pic1_0"), home_ + "/card.jpg");
    EXPECT_TRUE(r.texts().isEmpty()) << r.texts().join(" | ").toStdString();
}

TEST_F(LoanPartiesTest, ChecklistInsertDeleteAndRenumbering)
{
    // A new loan starts with the documents of the master list, so these rows must be there before
    // the screen is built.
    for (int i = 1; i <= 3; ++i)
        Exec("INSERT INTO CheckListMast (CheckListType, CheckListDesc, CheckListSeq) VALUES ('CL', ?, ?)",
             {QStringLiteral("DOC %1").arg(i), i});
    ScriptedResponder r;
    openNew("HQ0001");
    NewLoanFrm f;
    auto* g = f.findChild<QTableWidget*>("Vsd2");
    // A cell without an item reads as an empty text, so rows just inserted can be compared too.
    auto col = [g](int c) {
        QStringList out;
        for (int row = 0; row < g->rowCount(); ++row) out << (g->item(row, c) ? g->item(row, c)->text() : QString());
        return out;
    };
    ASSERT_EQ(g->rowCount(), 3);
    EXPECT_EQ(col(0), QStringList({"1", "2", "3"}));
    EXPECT_EQ(g->item(0, 3)->checkState(), Qt::Unchecked);
    g->setCurrentCell(1, 1);
    // Answering No must leave all three rows. The same key with Yes then removes DOC 2, and DOC 3
    // moves up from number 3 to number 2, so the numbers have no gap.
    r.answer(MsgResNo);
    QTest::keyClick(g, Qt::Key_Delete);
    EXPECT_EQ(r.lastText(), "Confirm to delete checklist DOC 2 ?");
    EXPECT_EQ(g->rowCount(), 3);
    r.answer(MsgResYes);
    QTest::keyClick(g, Qt::Key_Delete);
    EXPECT_EQ(col(1), QStringList({"DOC 1", "DOC 3"}));
    EXPECT_EQ(col(0), QStringList({"1", "2"}));
    // The new row goes to the end and takes the next number, 3, with an empty document.
    QTest::keyClick(g, Qt::Key_Insert);
    EXPECT_EQ(col(0), QStringList({"1", "2", "3"}));
    EXPECT_EQ(g->item(2, 1)->text(), "");
    // A row with no document goes without asking.
    r.clear();
    g->setCurrentCell(2, 1);
    QTest::keyClick(g, Qt::Key_Delete);
    EXPECT_TRUE(r.texts().isEmpty());
    EXPECT_EQ(g->rowCount(), 2);

    // A loan with its own rows shows them.
    Exec("INSERT INTO CheckListTrans (CheckListType, CustID, CheckListDesc, Detail, Checked, Remarks, CheckListSeq) "
         "VALUES ('CL', 'HQ0001-001', 'IC COPY', 'x', 1, 'ok', 1)");
    openEdit("HQ0001-001");
    NewLoanFrm e;
    auto* g2 = e.findChild<QTableWidget*>("Vsd2");
    ASSERT_EQ(g2->rowCount(), 1);
    EXPECT_EQ(g2->item(0, 1)->text(), "IC COPY");
    EXPECT_EQ(g2->item(0, 3)->checkState(), Qt::Checked);
}

TEST_F(LoanPartiesTest, ChequeGridRules)
{
    // The first cheque has a payment behind it and the second has none. That alone decides which
    // of them may be deleted.
    Exec("INSERT INTO ChqMast (LoanID, SeqNo, ChqDate, ChqNo, ChqBank, ChqAmt, PayID) VALUES "
         "('HQ0001-001', 1, '2024-04-01', '0001', 'MBB', 500, 'HQ0001-001-001')");
    Exec("INSERT INTO ChqMast (LoanID, SeqNo, ChqDate, ChqNo, ChqBank, ChqAmt, PayID) VALUES "
         "('HQ0001-001', 2, '2024-05-01', '0002', 'MBB', 500, '')");
    ScriptedResponder r;
    openEdit("HQ0001-001");
    NewLoanFrm f;
    auto* g = f.findChild<QTableWidget*>("vsd");
    ASSERT_EQ(g->rowCount(), 2);
    g->setCurrentCell(0, 1);
    QTest::keyClick(g, Qt::Key_Delete);
    EXPECT_EQ(r.lastText(), "cannot delete cheque");
    EXPECT_EQ(r.lastTitle(), "Edit Loan - Head Office");
    EXPECT_EQ(g->rowCount(), 2);
    g->setCurrentCell(1, 1);
    // A cheque without a payment is deleted after a question that names it by its date. The row
    // inserted afterwards takes number 2, the one that became free.
    r.answer(MsgResYes);
    QTest::keyClick(g, Qt::Key_Delete);
    EXPECT_EQ(r.lastText(), "Confirm to delete cheque 01-05-2024 ?");
    EXPECT_EQ(g->rowCount(), 1);
    QTest::keyClick(g, Qt::Key_Insert);
    ASSERT_EQ(g->rowCount(), 2);
    EXPECT_EQ(g->item(1, 0)->text(), "2");

    // The payment columns are closed even on a free cheque, and a cheque with a payment is closed
    // for its amount too; the same amount cell opens when the payment ID is empty.
    EXPECT_FALSE(ChequeCellEditable(ChqColPayID, ""));
    EXPECT_FALSE(ChequeCellEditable(ChqColPayDate, ""));
    EXPECT_FALSE(ChequeCellEditable(ChqColAmount, "HQ0001-001-001"));
    EXPECT_TRUE(ChequeCellEditable(ChqColAmount, ""));
    // Accepted texts are given their stored layout: 1500 becomes 1,500.00, mbb becomes MBB, and
    // 5/3/2024 is read day first as 05-03-2024. An empty date passes, while real dates in 1899 and
    // 2101 are refused.
    struct Case { int col; const char* typed; const char* text; const char* message; } cases[] = {
        {ChqColAmount, "1500", "1,500.00", ""}, {ChqColAmount, "abc", "abc", "Invalid Amount"},
        {ChqColBank, "mbb", "MBB", ""},         {ChqColDate, "5/3/2024", "05-03-2024", ""},
        {ChqColDate, "soon", "soon", "Invalid Date"}, {ChqColDate, "", "", ""},
        {ChqColDate, "01-01-1899", "01-01-1899", "Invalid Date"}, {ChqColDate, "01-01-2101", "01-01-2101", "Invalid Date"},
    };
    for (const auto& c : cases) {
        const ChequeCellOutcome o = ChequeCellAfterEdit(c.col, QString::fromLatin1(c.typed));
        EXPECT_EQ(o.message, c.message) << c.typed;
        // For a refused text only the message is checked, since the outcome's text has no meaning
        // the test relies on.
        if (o.message.isEmpty()) EXPECT_EQ(o.text, c.text) << c.typed;
    }
}

// Each linked button hands the loan over, opens its window through the registry and reloads
// the loan only as its window reports.
TEST_F(LoanPartiesTest, LinkedWindowsHandOver)
{
    ScriptedResponder r;
    openEdit("HQ0001-001");
    NewLoanFrm f;
    QStringList opened;
    QString seen;
    // Plays the window's report back to the loan screen: when set, the opened window says that it
    // changed something, through DrawdownChanged or PaymentSaved.
    bool changeIt = false;
    g_openWindow = [&](const QString& w) {
        opened << w;
        // The hand-over is read while the window is open, because the screen clears HandOverLoanID
        // once the window returns.
        if (w == "Invoicefrm") seen = HandOverLoanID + "|" + HandOverChargeKind;
        if (w == "Drawdown") { seen = HandOverDrawdownLoanID + "|" + HandOverDrawdownID; DrawdownChanged = changeIt; }
        if (w == "Settlementfrm") { seen = HandOverLoanID; PaymentSaved = changeIt; }
    };
    g_openStr = [&](const StrOpening& o) {
        opened << "AMLAFrm";
        seen = o.custId + "|" + o.strId + "|" + o.loanId + "|" + o.payId;
        return QStringLiteral("STR0009");
    };
    auto click = [&](const char* name) { QTest::mouseClick(f.findChild<QPushButton*>(name), Qt::LeftButton); };
    for (const char* b : {"SSCommand1", "SSCommand2", "SSCommand4"}) EXPECT_TRUE(f.findChild<QPushButton*>(b)->isVisibleTo(&f)) << b;

    // This text exists on the screen and not in the database, so it works as a marker: it vanishes
    // when the loan is reloaded and stays when it is not.
    f.setFieldText("Memo1", "UNSAVED");
    click("SSCommand1");
    EXPECT_EQ(seen, "HQ0001-001|Credit Note");
    EXPECT_TRUE(HandOverLoanID.isEmpty());
    EXPECT_EQ(f.fieldText("Memo1"), "");              // reloaded, whatever the window did
    EXPECT_EQ(f.fieldText("LoanID"), "HQ0001-001");

    f.setFieldText("Memo1", "UNSAVED");
    changeIt = false;
    click("SSCommand2");
    EXPECT_EQ(seen, "HQ0001-001|");
    EXPECT_EQ(f.fieldText("Memo1"), "UNSAVED");       // nothing changed: the screen stays
    changeIt = true;
    // Lowered first, so that finding it raised after the click shows that the screen itself passed
    // the drawdown's change on.
    DataChanged = false;
    click("SSCommand2");
    EXPECT_TRUE(DataChanged);
    EXPECT_EQ(f.fieldText("Memo1"), "");

    f.setFieldText("Memo1", "UNSAVED");
    changeIt = false;
    click("SSCommand4");
    EXPECT_EQ(seen, "HQ0001-001");
    EXPECT_EQ(f.fieldText("Memo1"), "UNSAVED");
    changeIt = true;
    click("SSCommand4");
    EXPECT_EQ(f.fieldText("Memo1"), "");

    // The loan already has a report, and its ID must reach the window. The ID the window gives
    // back then replaces it, even though it is a different one.
    f.LoanAmlaId = "STR0001";
    r.answer(MsgResNo);
    part(f)->SSCommand5_Click();
    EXPECT_EQ(r.lastText(), "Confirm to report AML/CFT STR to Bank Negara ?");
    EXPECT_EQ(opened.count("AMLAFrm"), 0);
    r.answer(MsgResYes);
    part(f)->SSCommand5_Click();
    EXPECT_EQ(seen, "HQ0001|STR0001|HQ0001-001|");
    EXPECT_EQ(f.LoanAmlaId, "STR0009");

    // CDD prints through the report engine; without its template the engine says so.
    r.clear();
    part(f)->SSCommand6_Click();
    EXPECT_EQ(part(f)->Cr2->settings().selectionFormula, "{LoanMast.LoanID}='HQ0001-001'");
    EXPECT_EQ(part(f)->Cr2->parameterField(0), "RptID;;True");
    EXPECT_EQ(r.lastText(), "There is no report template for CDD.rpt.");

    // No loan code: the toolbar buttons open nothing.
    opened.clear();
    // Clearing the screen takes the loan code away, so the same three buttons that opened their
    // windows above must now open none.
    f.CmdClear_Click();
    for (const char* b : {"SSCommand1", "SSCommand2", "SSCommand4"}) click(b);
    EXPECT_TRUE(opened.isEmpty());
}

// "Submit STR" is refused for a company whose STR switch is on.
TEST_F(LoanPartiesTest, SubmitStrFollowsTheCompanysSwitch)
{
    // Both companies take part in AMLA and differ in DisableSTR alone, so a difference in the
    // button can come from that switch only.
    Exec("UPDATE CompMast SET AMLA = '1', DisableSTR = '1' WHERE CompCode = 'HQ'");
    Exec("UPDATE CompMast SET AMLA = '1', DisableSTR = '0' WHERE CompCode = 'BR'");
    Sys.AMLA = true;
    ScriptedResponder r;
    openNew("HQ0001");
    NewLoanFrm f;
    auto* comp = f.findChild<QComboBox*>("CompCode");
    ASSERT_TRUE(comp->isEnabled());
    auto* str = f.findChild<QPushButton*>("SSCommand5");
    // Starts with BR so that choosing HQ afterwards is a real change of the list. Going back to BR
    // shows that the button is set anew for each choice and does not stay off once it was refused.
    comp->setCurrentIndex(comp->findText("BR"));
    EXPECT_TRUE(str->isEnabled());
    comp->setCurrentIndex(comp->findText("HQ"));
    EXPECT_FALSE(str->isEnabled());
    comp->setCurrentIndex(comp->findText("BR"));
    EXPECT_TRUE(str->isEnabled());
}
