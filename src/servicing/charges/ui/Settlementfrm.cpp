/*
 * Quotes the amount needed to settle a loan on up to three dates, prints the settlement letter and
 * hands the first quote to the payment screen. Loading a loan fills the scheme and balances from
 * which ComputeSettlementColumn works, so a loan must be loaded before a date can give amounts.
 * Each column remembers in quotedLoan_ which loan its amounts belong to. That mark is used to drop
 * amounts when another loan is loaded, and to refuse a settlement whose quote belongs to a
 * different loan.
 */
#include "servicing/charges/ui/Settlementfrm.h"
#include "servicing/charges/settlement.h"
#include "core/datecheck.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/sqltext.h"
#include "core/ui/CalendarFrm.h"
#include "core/ui/menuactions.h"
#include "core/ui/modal.h"
#include "core/ui/screenrules.h"
#include "lookup/ui/PopupFrm.h"
#include "reports/engine/ui/reportengine.h"
#include "reports/engine/ui/reportpreview.h"
#include "ui_Settlementfrm.h"

namespace {
const QString kDateForm = QStringLiteral("dd-MM-yyyy");
}

Settlementfrm::Settlementfrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::Settlementfrm>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    LoanID = ui->LoanID;
    CustName = ui->CustName;
    OldLoanCode = ui->OldLoanCode;
    TrxDate = ui->TrxDate;
    LoanAmt = ui->LoanAmt;
    DragLoan = ui->DragLoan;
    InsRate = ui->InsRate;
    LoanTerm = ui->LoanTerm;
    InstallmentAmt = ui->InstallmentAmt;
    LastPayment = ui->LastPayment;
    NextDueDate = ui->NextDueDate;
    LoanBal = ui->LoanBal;
    OthBal = ui->OthBal;
    TotalBal = ui->TotalBal;
    SettledDate = ui->SettledDate;
    SettledDate2 = ui->SettledDate2;
    SettledDate3 = ui->SettledDate3;
    NPayment = ui->NPayment;
    NPayment2 = ui->NPayment2;
    NPayment3 = ui->NPayment3;
    OPayment = ui->OPayment;
    OPayment2 = ui->OPayment2;
    OPayment3 = ui->OPayment3;
    EPayment = ui->EPayment;
    EPayment2 = ui->EPayment2;
    EPayment3 = ui->EPayment3;
    SettledAmt = ui->SettledAmt;
    SettledAmt2 = ui->SettledAmt2;
    SettledAmt3 = ui->SettledAmt3;
    Label10 = ui->Label10;
    Label11 = ui->Label11;
    SearchCmd1 = ui->SearchCmd1;
    CmdPrint = ui->CmdPrint;
    Command4 = ui->Command4;
    CmdClear = ui->CmdClear;
    Command1 = ui->Command1;
    CalSearch = ui->CalSearch;
    Command2 = ui->Command2;
    Command3 = ui->Command3;
    // Settling hands over to the payment screen; without one there is nothing to settle in.
    Command4->setVisible(HasMenuAction(QStringLiteral("PaymentFrm")));

    CR1 = new ReportEngine(this);
    TabMovesFocus(this);
    for (QLineEdit* e : {LoanID, SettledDate, SettledDate2, SettledDate3}) EnterMovesOn(e);
    OnLeave(LoanID, [this] {
        if (LoanID->text().trimmed().isEmpty()) return;
        // A failed load leaves the previous loan's boxes as they were, so the form is cleared to
        // keep them from standing beside the wrong number.
        if (!LoadSettlementLoan()) ClearSettlementForm();
    });
    OnLeave(SettledDate, [this] { firstDateLeft(); });
    OnLeave(SettledDate2, [this] { laterDateLeft(1); });
    OnLeave(SettledDate3, [this] { laterDateLeft(2); });
    // The captions follow the scheme text, so a load changes them merely by filling DragLoan.
    connect(DragLoan, &QLineEdit::textChanged, this, &Settlementfrm::schemeChanged);
    connect(SearchCmd1, &QPushButton::clicked, this, [this] {
        const QString picked = PickFromLookup(this, LookupRequest{QStringLiteral("LoanPop"), QString(), QStringLiteral("LoanID")});
        if (picked.isEmpty()) return;
        LoanID->setText(picked);
        if (!LoadSettlementLoan()) ClearSettlementForm();
    });
    connect(CalSearch, &QPushButton::clicked, this, [this] {
        PickDateInto(SettledDate);
        // A date from the calendar goes through the same checks and calculation as one typed and
        // left.
        firstDateLeft();
    });
    connect(Command2, &QPushButton::clicked, this, [this] {
        PickDateInto(SettledDate2);
        laterDateLeft(1);
    });
    connect(Command3, &QPushButton::clicked, this, [this] {
        PickDateInto(SettledDate3);
        laterDateLeft(2);
    });
    connect(CmdPrint, &QPushButton::clicked, this, &Settlementfrm::PrintSettlementLetter);
    connect(Command4, &QPushButton::clicked, this, &Settlementfrm::Command4_Click);
    connect(CmdClear, &QPushButton::clicked, this, &Settlementfrm::ClearSettlementForm);
    connect(Command1, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });

    // The loan number is copied into the box at once, so the screen no longer depends on the
    // global afterwards.
    if (!HandOverLoanID.isEmpty()) {
        LoanID->setText(HandOverLoanID);
        if (!LoadSettlementLoan()) ClearSettlementForm();
    }
}

Settlementfrm::~Settlementfrm() = default;

// Maps 0, 1 and 2 to the widgets of one column, so the date and amount code is written once. Any
// index other than 1 or 2 gives the first column.
Settlementfrm::Column Settlementfrm::column(int i) const
{
    if (i == 1) return {SettledDate2, NPayment2, OPayment2, EPayment2, SettledAmt2, 1};
    if (i == 2) return {SettledDate3, NPayment3, OPayment3, EPayment3, SettledAmt3, 2};
    return {SettledDate, NPayment, OPayment, EPayment, SettledAmt, 0};
}

void Settlementfrm::schemeChanged()
{
    // The personal loan scheme uses the two amount rows under different captions. Any other text,
    // including an empty one, gets the installment captions.
    const bool personal = DragLoan->text() == kSettlePersonalLoan;
    Label10->setText(personal ? QStringLiteral("Payable Amount") : QStringLiteral("Installment Amt"));
    Label11->setText(personal ? QStringLiteral("Settlement Disc") : QStringLiteral("Settlement Amt"));
}

bool Settlementfrm::LoadSettlementLoan()
{
    const QString code = LoanID->text().trimmed();
    BusyCursor busy;
    // The leading :: reaches the free function that this method's own name hides.
    const SettlementLoanLoad l = ::LoadSettlementLoan(code);
    busy.restore();
    if (!l.ok) {
        MsgBox(QStringLiteral("an error occur during reading record\n") + l.error, MsgCritical, windowTitle());
        return false;
    }
    if (!l.found) {
        MsgBox(QStringLiteral("Loan ID ") + code + QStringLiteral(" not found"), MsgCritical, windowTitle());
        return false;
    }
    const SettlementLoanView& v = l.loan;
    // Takes the number as the load returned it, which keeps later comparisons with quotedLoan_ on
    // the same spelling.
    LoanID->setText(v.LoanID);
    CustName->setText(v.CustName);
    OldLoanCode->setText(v.OldLoanCode);
    TrxDate->setText(v.TrxDate);
    LoanAmt->setText(v.LoanAmt);
    DragLoan->setText(v.DragLoan);
    InsRate->setText(v.InsRate);
    LoanTerm->setText(v.LoanTerm);
    InstallmentAmt->setText(v.InstallmentAmt);
    LastPayment->setText(v.LastPayment);
    NextDueDate->setText(v.NextDueDate);
    LoanBal->setText(v.LoanBal);
    OthBal->setText(v.OthBal);
    TotalBal->setText(v.TotalBal);
    loaded_ = true;
    // Amounts quoted for another loan are no quote of this one.
    for (int i = 0; i < 3; ++i) {
        // With a quote for loan A in the first column, loading B clears those four amounts but
        // keeps the date; reloading A keeps both. An empty mark means the column holds no quote to
        // drop.
        if (quotedLoan_[i].isEmpty() || quotedLoan_[i] == v.LoanID) continue;
        const Column c = column(i);
        for (QLineEdit* e : {c.second, c.other, c.fourth, c.total}) e->clear();
        quotedLoan_[i].clear();
    }
    return true;
}

void Settlementfrm::ClearSettlementForm()
{
    for (QLineEdit* e : {LoanID, CustName, TrxDate, NextDueDate, OldLoanCode, LoanAmt, LoanTerm, DragLoan, InstallmentAmt, LastPayment,
                         InsRate, LoanBal, OthBal, TotalBal, NPayment, EPayment, OPayment})
        e->clear();
    // Called directly because clearing an already empty DragLoan emits no signal.
    schemeChanged();
    // Blocks printing and settling until a loan is loaded again.
    loaded_ = false;
}

void Settlementfrm::ComputeSettlementColumn(const Column& c)
{
    const QString text = c.date->text().trimmed();
    // Removing a date withdraws its quote: the amounts and the loan mark go together.
    if (text.isEmpty()) {
        for (QLineEdit* e : {c.second, c.other, c.fourth, c.total}) e->clear();
        quotedLoan_[c.index].clear();
        return;
    }
    const QString scheme = DragLoan->text();
    // Only these two schemes have a calculation. For any other text the column is left as it is.
    if (scheme != kSettlePersonalLoan && scheme != kSettleFlexiLoan) return;
    const auto date = ParseTypedDate(text);
    if (!date) return;
    BusyCursor busy;
    QString error;
    // The second argument is true for the flexi scheme and false for the personal one. Balances
    // come from the loaded boxes, and an empty or unreadable one falls back to a default Money.
    const auto q = ComputeSettlementQuote(LoanID->text().trimmed(), scheme == kSettleFlexiLoan, *date,
                                          Money::parse(LoanBal->text()).value_or(Money()),
                                          Money::parse(OthBal->text()).value_or(Money()), &error);
    busy.restore();
    if (!q) {
        MsgBox(QStringLiteral("an error occur during reading record\n") + error, MsgCritical, windowTitle());
        return;
    }
    c.second->setText(q->second.toDisplay());
    c.other->setText(q->other.toDisplay());
    c.fourth->setText(q->fourth.toDisplay());
    c.total->setText(q->total.toDisplay());
    // Marks the loan only after all four amounts are written; Command4_Click later compares this
    // mark with the loan on screen.
    quotedLoan_[c.index] = LoanID->text().trimmed();
}

void Settlementfrm::firstDateLeft()
{
    // Without a loan there is no due date or balance to check against, so the date waits
    // unchecked.
    if (LoanID->text().trimmed().isEmpty() || SettledDate->text().trimmed().isEmpty()) return;
    const auto date = ParseTypedDate(SettledDate->text());
    if (!date) {
        MsgBox(QStringLiteral("Invalid Redemption Date"), MsgOkOnly);
        SettledDate->setFocus();
        return;
    }
    SettledDate->setText(date->toString(kDateForm));
    // A refused date proposes nothing for the other two columns.
    const auto next = ParseDate(NextDueDate->text());
    // The due date itself is accepted. With a next due date of 15-06-2024, 14-06-2024 is refused
    // and 15-06-2024 passes; a loan with no readable due date skips the test.
    if (next && *next > *date) {
        MsgBox(QStringLiteral("Redemption date cannot less than Next Due Date"), MsgCritical, windowTitle());
        SettledDate->setFocus();
        return;
    }
    // Only blank boxes are filled, so later dates the user has chosen survive a change of the
    // first one.
    if (SettledDate2->text().trimmed().isEmpty()) SettledDate2->setText(SettlementDateAfter(*date, 1).toString(kDateForm));
    if (SettledDate3->text().trimmed().isEmpty()) SettledDate3->setText(SettlementDateAfter(*date, 2).toString(kDateForm));
    // All three columns are calculated, because the two later dates may just have been filled in
    // by code, which does not run their leave handlers.
    for (int i = 0; i < 3; ++i) ComputeSettlementColumn(column(i));
}

void Settlementfrm::laterDateLeft(int i)
{
    if (LoanID->text().trimmed().isEmpty()) return;
    const Column c = column(i);
    const QString text = c.date->text().trimmed();
    // An empty date is allowed here and goes straight to the calculation, which then clears the
    // column.
    if (!text.isEmpty()) {
        const auto date = ParseTypedDate(text);
        if (!date) {
            MsgBox(QStringLiteral("Invalid Redemption Date"), MsgOkOnly);
            c.date->setFocus();
            return;
        }
        c.date->setText(date->toString(kDateForm));
        const auto next = ParseDate(NextDueDate->text());
        // The same limit as for the first date: equal to the next due date is accepted, earlier is
        // refused. Returning here keeps a refused date from being quoted.
        if (next && *date < *next) {
            MsgBox(QStringLiteral("Redemption date cannot less than Next Due Date"), MsgCritical, windowTitle());
            c.date->setFocus();
            return;
        }
    }
    ComputeSettlementColumn(c);
}

void Settlementfrm::Command4_Click()
{
    const MenuAction pay = FindMenuAction(QStringLiteral("PaymentFrm"));
    if (!pay) return;
    if (!loaded_) {
        MsgBox(QStringLiteral("Loan ID is required"), MsgCritical, windowTitle());
        return;
    }
    if (SettledDate->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Settlement date is required"), MsgCritical, windowTitle());
        return;
    }
    if (SettledAmt->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Settlement Amount is required"), MsgCritical, windowTitle());
        return;
    }
    const QString code = LoanID->text().trimmed();
    // Catches a loan number that differs from the one the first column was quoted for, such as one
    // edited after the calculation.
    if (quotedLoan_[0] != code) {
        MsgBox(SettlementQuoteOtherLoanText(code), MsgCritical, windowTitle());
        SettledDate->setFocus();
        return;
    }
    if (MsgBox(QStringLiteral("Confirm to settlement ?"), MsgYesNo | MsgExclamation, windowTitle()) != MsgResYes) return;
    // Only the first column is handed over; the second and third dates serve for comparison and
    // for the letter. The globals must be filled before pay() runs.
    SettlementQuoteTexts = SettlementHandOverTexts(DragLoan->text() == kSettleFlexiLoan, SettledDate->text().trimmed(),
                                                      NPayment->text(), OPayment->text(), EPayment->text(), SettledAmt->text());
    HandOverText = QStringLiteral("New Payment");
    HandOverLoanID = LoanID->text().trimmed();
    pay();
    // Emptied once the payment action returns, so that a later screen does not pick up this loan
    // or its settlement amounts.
    HandOverText.clear();
    HandOverLoanID.clear();
    SettlementQuoteTexts.clear();
}

void Settlementfrm::PrintSettlementLetter()
{
    if (!loaded_) {
        MsgBox(QStringLiteral("Loan ID is required"), MsgCritical, windowTitle());
        return;
    }
    if (MsgBox(QStringLiteral("Confirm to print settlement letter ?"), MsgYesNo | MsgExclamation, windowTitle()) != MsgResYes) return;
    // A column without a date has no amount, and the letter then receives 0 for it instead of an
    // empty value.
    auto orZero = [](QLineEdit* e) { return e->text().trimmed().isEmpty() ? QStringLiteral("0") : e->text(); };
    CR1->setConnect(Conn2());
    CR1->setReportFileName(ReportPath + QStringLiteral("/SettlementLetter.rpt"));
    // Restricts the letter to the loan on screen. The parameters below are passed as name, value
    // and True, separated by semicolons.
    CR1->setSelectionFormula(QStringLiteral("{LoanMast.LoanID}=") + QuoteSql(LoanID->text().trimmed()));
    CR1->setParameterField(0, QStringLiteral("RptID;N;True"));
    CR1->setParameterField(1, QStringLiteral("SettleAmt;") + SettledAmt->text() + QStringLiteral(";True"));
    CR1->setParameterField(2, QStringLiteral("SettleDate;") + SettledDate->text() + QStringLiteral(";True"));
    CR1->setParameterField(3, QStringLiteral("SettleAmt2;") + orZero(SettledAmt2) + QStringLiteral(";True"));
    CR1->setParameterField(4, QStringLiteral("SettleDate2;") + SettledDate2->text() + QStringLiteral(";True"));
    CR1->setParameterField(5, QStringLiteral("SettleAmt3;") + orZero(SettledAmt3) + QStringLiteral(";True"));
    CR1->setParameterField(6, QStringLiteral("SettleDate3;") + SettledDate3->text() + QStringLiteral(";True"));
    CR1->run();
}
