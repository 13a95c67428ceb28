// The loan screen's parties part commands: the import from an application and the linked windows.
#include "loans/parties/ui/LoanPartiesPart.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/settings.h"
#include "core/ui/menuactions.h"
#include "core/ui/openers.h"
#include "loans/parties/appimport.h"
#include "loans/record/ui/NewLoanFrm.h"
#include "lookup/ui/PopupFrm.h"
#include "schedule/calculators.h"
#include <QComboBox>

// ---- Import ----

void LoanPartiesPart::SSCommand3_Click()
{
    const QString cust = f_->fieldText(QStringLiteral("CustID"));
    if (cust.isEmpty()) {
        MsgBox(QStringLiteral("Customer Code is requried"), MsgCritical, caption());
        return;
    }
    // The customer code goes along with the request, and an empty answer means nothing was picked.
    const QString app = PickFromLookup(f_, LookupRequest{QStringLiteral("AppPop"), QString(), cust});
    if (app.isEmpty()) return;
    // Must come before the import, which takes the application code from this box and not from a
    // parameter.
    f_->setFieldText(QStringLiteral("AgreementNo"), app);
    ImportApplication();
}

bool LoanPartiesPart::ImportApplication()
{
    BusyCursor busy;
    std::optional<ApplicationImport> app;
    try {
        app = ReadApplicationImport(f_->fieldText(QStringLiteral("AgreementNo")), f_->fieldText(QStringLiteral("CustID")));
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("an error occur during reading record\n") + e.text(), MsgCritical, caption());
        return true;
    }
    // No matching application: the screen keeps what it holds.
    if (!app) return true;
    // An empty message means the application is free for this loan. All refusals come before the
    // first box is written, so a refused import changes nothing.
    const QString taken = ApplicationTakenMessage(*app, f_->fieldText(QStringLiteral("LoanID")));
    if (!taken.isEmpty()) {
        MsgBox(taken, MsgCritical, caption());
        return true;
    }
    for (const auto& [field, text] : app->terms) {
        if (field == QLatin1String("DragLoan")) {
            // This term holds a list position, not a caption: "2" selects the third entry, and
            // text that is no number gives 0, the first.
            if (auto* c = f_->findChild<QComboBox*>(field)) c->setCurrentIndex(text.toInt());
        } else if (auto* c = f_->findChild<QComboBox*>(field); c && text.isEmpty()) {
            // An empty term clears the choice instead of looking for an empty entry.
            c->setCurrentIndex(-1);
        } else {
            f_->setFieldText(field, text);
        }
    }
    // The scheme list takes the application's value only when it is one of its entries.
    if (!app->Scheme.isEmpty()) f_->setFieldText(QStringLiteral("LoanPurpose"), app->Scheme);
    // Set only once the checks have passed, so a refusal leaves the earlier value in place.
    ImportedAppID = app->AppID;

    // Filled from the boxes after the terms were written, so the calculation works on what the
    // screen really holds. CalcInstalments leaves its results in the same struct.
    InstalmentFields in;
    in.LoanAmt = f_->fieldText(QStringLiteral("LoanAmt"));
    in.InsRate = f_->fieldText(QStringLiteral("InsRate"));
    in.LoanTerm = f_->fieldText(QStringLiteral("LoanTerm"));
    in.LoanTerm2 = f_->fieldText(QStringLiteral("LoanTerm2"));
    in.LoanTerm3 = f_->fieldText(QStringLiteral("LoanTerm3"));
    in.LoanTypeID = f_->fieldText(QStringLiteral("LoanTypeID"));
    if (auto* d = f_->findChild<QComboBox*>(QStringLiteral("DragLoan"))) in.DragLoan = d->currentIndex();
    const CalcOutcome calc = CalcInstalments(in, Sys.RoundedInstallment);
    if (calc.done) {
        f_->setFieldText(QStringLiteral("FirstPayment"), in.FirstPayment);
        f_->setFieldText(QStringLiteral("InstallmentAmt"), in.InstallmentAmt);
        f_->setFieldText(QStringLiteral("LastPayment"), in.LastPayment);
        f_->setFieldText(QStringLiteral("LoanBal"), in.LoanBal);
        f_->setFieldText(QStringLiteral("PayOutAmt2"), in.PayOutAmt2);
    } else if (!calc.message.isEmpty()) {
        // Not fatal: the collateral and second applicant below are still brought in.
        MsgBox(calc.message, MsgCritical, f_->LoanScreenMode);
    }
    for (const auto& [field, text] : app->collateral) {
        if (auto* c = f_->findChild<QComboBox*>(field); c && !c->isEditable() && text.isEmpty()) c->setCurrentIndex(-1);
        else if (field == QLatin1String("TitleType") && c) c->setEditText(text);
        else f_->setFieldText(field, text);
    }
    if (!app->CustID2.isEmpty()) f_->setFieldText(QStringLiteral("CustID2"), app->CustID2);
    // Tests the box rather than the application, so a code that was already there is loaded again
    // too.
    if (!f_->fieldText(QStringLiteral("CustID2")).isEmpty()) LoadSecondApplicant();
    return true;
}

// ---- Linked windows ----

void LoanPartiesPart::reloadLoan()
{
    // Saved first, because the clear empties the screen before the code is put back for LoadLoan.
    const QString code = f_->fieldText(QStringLiteral("LoanID"));
    f_->CmdClear_Click();
    f_->setFieldText(QStringLiteral("LoanID"), code);
    f_->LoadLoan();
}

void LoanPartiesPart::SSCommand1_Click()
{
    const QString loan = f_->fieldText(QStringLiteral("LoanID"));
    const MenuAction open = FindMenuAction(QStringLiteral("Invoicefrm"));
    // An empty MenuAction tests false, which covers a window that is not registered.
    if (loan.isEmpty() || !open) return;
    HandOverLoanID = loan;
    HandOverChargeKind = QStringLiteral("Credit Note");
    open();
    // Cleared once the window returns, so a later opening does not pick up this loan.
    HandOverLoanID.clear();
    reloadLoan();
}

void LoanPartiesPart::SSCommand2_Click()
{
    const QString loan = f_->fieldText(QStringLiteral("LoanID"));
    const MenuAction open = FindMenuAction(QStringLiteral("Drawdown"));
    if (loan.isEmpty() || !open) return;
    // Reset before opening; a true left from an earlier drawdown would force a needless reload.
    DrawdownChanged = false;
    HandOverDrawdownID.clear();
    HandOverDrawdownLoanID = loan;
    open();
    // With no change the screen is not reloaded, and entries not yet saved stay.
    if (!DrawdownChanged) return;
    DataChanged = true;
    reloadLoan();
}

void LoanPartiesPart::SSCommand4_Click()
{
    const QString loan = f_->fieldText(QStringLiteral("LoanID"));
    const MenuAction open = FindMenuAction(QStringLiteral("Settlementfrm"));
    if (loan.isEmpty() || !open) return;
    HandOverLoanID = loan;
    PaymentSaved = false;
    open();
    HandOverLoanID.clear();
    // PaymentSaved was lowered before the window opened, so true here means this visit saved a
    // payment.
    if (PaymentSaved) reloadLoan();
}

void LoanPartiesPart::SSCommand5_Click()
{
    const QString cust = f_->fieldText(QStringLiteral("CustID"));
    if (cust.isEmpty() || !HasStrOpener()) return;
    if (MsgBox(QStringLiteral("Confirm to report AML/CFT STR to Bank Negara ?"), MsgYesNo | MsgExclamation, caption()) != MsgResYes)
        return;
    const StrOpening opening{cust, f_->LoanAmlaId, f_->fieldText(QStringLiteral("LoanID")), QString()};
    // The report returns an ID when it linked one; otherwise the loan keeps the ID it had.
    if (const auto linked = OpenStrReport(f_, opening)) f_->LoanAmlaId = *linked;
}
