#include "servicing/charges/ui/Settlementfrm.h"
#include "servicing/charges/settlement.h"
#include "servicing/charges/ui/chargeskit.h"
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
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
const QString kDateForm = QStringLiteral("dd-MM-yyyy");
QLineEdit* shownBox(QWidget* parent, const char* name)
{
    auto* e = ChgNamed<QLineEdit>(parent, name);
    e->setReadOnly(true);
    return e;
}
}

Settlementfrm::Settlementfrm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Settlementfrm"));
    setWindowTitle(QStringLiteral("Loan Settlement"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* banner = ChgLabel(this, "LoanLBL", QStringLiteral("Loan Settlement"));
    banner->setStyleSheet(QStringLiteral("font-size: 18pt; font-weight: bold;"));

    LoanID = ChgNamed<QLineEdit>(this, "LoanID");
    CustName = shownBox(this, "CustName");
    OldLoanCode = shownBox(this, "OldLoanCode");
    TrxDate = shownBox(this, "TrxDate");
    LoanAmt = shownBox(this, "LoanAmt");
    DragLoan = shownBox(this, "DragLoan");
    InsRate = shownBox(this, "InsRate");
    LoanTerm = shownBox(this, "LoanTerm");
    InstallmentAmt = shownBox(this, "InstallmentAmt");
    LastPayment = shownBox(this, "LastPayment");
    NextDueDate = shownBox(this, "NextDueDate");
    LoanBal = shownBox(this, "LoanBal");
    OthBal = shownBox(this, "OthBal");
    TotalBal = shownBox(this, "TotalBal");
    SettledDate = ChgNamed<QLineEdit>(this, "SettledDate");
    SettledDate2 = ChgNamed<QLineEdit>(this, "SettledDate2");
    SettledDate3 = ChgNamed<QLineEdit>(this, "SettledDate3");
    NPayment = shownBox(this, "NPayment");
    NPayment2 = shownBox(this, "NPayment2");
    NPayment3 = shownBox(this, "NPayment3");
    OPayment = shownBox(this, "OPayment");
    OPayment2 = shownBox(this, "OPayment2");
    OPayment3 = shownBox(this, "OPayment3");
    EPayment = shownBox(this, "EPayment");
    EPayment2 = shownBox(this, "EPayment2");
    EPayment3 = shownBox(this, "EPayment3");
    SettledAmt = shownBox(this, "SettledAmt");
    SettledAmt2 = shownBox(this, "SettledAmt2");
    SettledAmt3 = shownBox(this, "SettledAmt3");
    for (QLineEdit* d : {SettledDate, SettledDate2, SettledDate3}) d->setMaxLength(10);

    SearchCmd1 = ChgButton(this, "SearchCmd1", QStringLiteral("Find"), QStringLiteral("Find a loan"));
    CmdPrint = ChgButton(this, "CmdPrint", QStringLiteral("Print"), QStringLiteral("Print settlement letter"));
    Command4 = ChgButton(this, "Command4", QStringLiteral("Settle"), QStringLiteral("Settle"));
    CmdClear = ChgButton(this, "CmdClear", QStringLiteral("Clear"), QStringLiteral("Clear"));
    Command1 = ChgButton(this, "Command1", QStringLiteral("Exit"), QStringLiteral("Exit"));
    CalSearch = ChgButton(this, "CalSearch", QStringLiteral("..."), QStringLiteral("Calendar"));
    Command2 = ChgButton(this, "Command2", QStringLiteral("..."), QStringLiteral("Calendar"));
    Command3 = ChgButton(this, "Command3", QStringLiteral("..."), QStringLiteral("Calendar"));
    // Settling hands over to the payment screen; without one there is nothing to settle in.
    Command4->setVisible(HasMenuAction(QStringLiteral("PaymentFrm")));

    auto* top = new QHBoxLayout;
    for (QPushButton* b : {SearchCmd1, CmdPrint, Command4, CmdClear, Command1}) top->addWidget(b);
    top->addStretch();
    auto* loan = new QGridLayout;
    const QList<std::tuple<const char*, const char*, QLineEdit*>> fields = {
        {"Label1", "Loan Code", LoanID}, {"Label2", "Customer Name", CustName}, {"Label3", "Alternate Code", OldLoanCode},
        {"Label4", "Loan Date", TrxDate}, {"Label5", "Loan Amount", LoanAmt}, {"Label6", "Loan Scheme", DragLoan},
        {"Label7", "Interest Rate % p.a.", InsRate}, {"Label8", "Loan Term", LoanTerm}, {"Label9", "Installment Amt", InstallmentAmt},
        {"Label12", "Last Payment", LastPayment}, {"Label13", "Next Due Date", NextDueDate}, {"Label14", "Loan Balance", LoanBal},
        {"Label15", "Other Charges", OthBal}, {"Label16", "Total Balance", TotalBal}};
    int r = 0;
    for (const auto& [name, text, box] : fields) {
        loan->addWidget(ChgLabel(this, name, QString::fromLatin1(text)), r / 2, (r % 2) * 2);
        loan->addWidget(box, r / 2, (r % 2) * 2 + 1);
        ++r;
    }
    loan->addWidget(SearchCmd1, 0, 4);
    auto* quotes = new QGridLayout;
    Label10 = ChgLabel(this, "Label10", QStringLiteral("Installment Payment"));
    Label11 = ChgLabel(this, "Label11", QStringLiteral("Settlement Amount"));
    quotes->addWidget(ChgLabel(this, "Label17", QStringLiteral("Settlement Date")), 0, 0);
    quotes->addWidget(Label10, 1, 0);
    quotes->addWidget(ChgLabel(this, "Label18", QStringLiteral("Other Payment")), 2, 0);
    quotes->addWidget(Label11, 3, 0);
    quotes->addWidget(ChgLabel(this, "Label19", QStringLiteral("Total Settlement")), 4, 0);
    QPushButton* cals[] = {CalSearch, Command2, Command3};
    for (int i = 0; i < 3; ++i) {
        const Column c = column(i);
        auto* dateRow = new QHBoxLayout;
        dateRow->addWidget(c.date);
        dateRow->addWidget(cals[i]);
        quotes->addLayout(dateRow, 0, i + 1);
        quotes->addWidget(c.second, 1, i + 1);
        quotes->addWidget(c.other, 2, i + 1);
        quotes->addWidget(c.fourth, 3, i + 1);
        quotes->addWidget(c.total, 4, i + 1);
    }
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(banner);
    outer->addLayout(top);
    outer->addLayout(loan);
    outer->addLayout(quotes);

    CR1 = new ReportEngine(this);
    TabMovesFocus(this);
    for (QLineEdit* e : {LoanID, SettledDate, SettledDate2, SettledDate3}) EnterMovesOn(e);
    OnLeave(LoanID, [this] {
        if (LoanID->text().trimmed().isEmpty()) return;
        if (!LoadSettlementLoan()) ClearSettlementForm();
    });
    OnLeave(SettledDate, [this] { firstDateLeft(); });
    OnLeave(SettledDate2, [this] { laterDateLeft(1); });
    OnLeave(SettledDate3, [this] { laterDateLeft(2); });
    connect(DragLoan, &QLineEdit::textChanged, this, &Settlementfrm::schemeChanged);
    connect(SearchCmd1, &QPushButton::clicked, this, [this] {
        PopupMode = QStringLiteral("LoanPop");
        HandOverText.clear();
        PopupParam2 = QStringLiteral("LoanID");
        PopupFrm popup(this);
        ShowModal(popup);
        const QString picked = HandOverText;
        HandOverText.clear();
        if (picked.isEmpty()) return;
        LoanID->setText(picked);
        if (!LoadSettlementLoan()) ClearSettlementForm();
    });
    connect(CalSearch, &QPushButton::clicked, this, [this] {
        PickDateInto(SettledDate);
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

    if (!HandOverLoanID.isEmpty()) {
        LoanID->setText(HandOverLoanID);
        if (!LoadSettlementLoan()) ClearSettlementForm();
    }
}

Settlementfrm::~Settlementfrm() = default;

Settlementfrm::Column Settlementfrm::column(int i) const
{
    if (i == 1) return {SettledDate2, NPayment2, OPayment2, EPayment2, SettledAmt2};
    if (i == 2) return {SettledDate3, NPayment3, OPayment3, EPayment3, SettledAmt3};
    return {SettledDate, NPayment, OPayment, EPayment, SettledAmt};
}

void Settlementfrm::schemeChanged()
{
    const bool personal = DragLoan->text() == kSettlePersonalLoan;
    Label10->setText(personal ? QStringLiteral("Payable Amount") : QStringLiteral("Installment Amt"));
    Label11->setText(personal ? QStringLiteral("Settlement Disc") : QStringLiteral("Settlement Amt"));
}

bool Settlementfrm::LoadSettlementLoan()
{
    const QString code = LoanID->text().trimmed();
    BusyCursor busy;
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
    return true;
}

void Settlementfrm::ClearSettlementForm()
{
    for (QLineEdit* e : {LoanID, CustName, TrxDate, NextDueDate, OldLoanCode, LoanAmt, LoanTerm, DragLoan, InstallmentAmt, LastPayment,
                         InsRate, LoanBal, OthBal, TotalBal, NPayment, EPayment, OPayment})
        e->clear();
    schemeChanged();
    loaded_ = false;
}

void Settlementfrm::ComputeSettlementColumn(const Column& c)
{
    const QString text = c.date->text().trimmed();
    if (text.isEmpty()) {
        for (QLineEdit* e : {c.second, c.other, c.fourth, c.total}) e->clear();
        return;
    }
    const QString scheme = DragLoan->text();
    if (scheme != kSettlePersonalLoan && scheme != kSettleFlexiLoan) return;
    const auto date = ParseDate(text);
    if (!date) return;
    BusyCursor busy;
    QString error;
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
}

void Settlementfrm::firstDateLeft()
{
    if (LoanID->text().trimmed().isEmpty() || SettledDate->text().trimmed().isEmpty()) return;
    const auto date = ParseDate(SettledDate->text().trimmed());
    if (!date) {
        MsgBox(QStringLiteral("Invalid Redemption Date"), MsgOkOnly);
        SettledDate->setFocus();
        return;
    }
    SettledDate->setText(date->toString(kDateForm));
    // A refused date proposes nothing for the other two columns.
    const auto next = ParseDate(NextDueDate->text());
    if (next && *next > *date) {
        MsgBox(QStringLiteral("Redemption date cannot less than Next Due Date"), MsgCritical, windowTitle());
        SettledDate->setFocus();
        return;
    }
    if (SettledDate2->text().trimmed().isEmpty()) SettledDate2->setText(SettlementDateAfter(*date, 1).toString(kDateForm));
    if (SettledDate3->text().trimmed().isEmpty()) SettledDate3->setText(SettlementDateAfter(*date, 2).toString(kDateForm));
    for (int i = 0; i < 3; ++i) ComputeSettlementColumn(column(i));
}

void Settlementfrm::laterDateLeft(int i)
{
    if (LoanID->text().trimmed().isEmpty()) return;
    const Column c = column(i);
    const QString text = c.date->text().trimmed();
    if (!text.isEmpty()) {
        const auto date = ParseDate(text);
        if (!date) {
            MsgBox(QStringLiteral("Invalid Redemption Date"), MsgOkOnly);
            c.date->setFocus();
            return;
        }
        c.date->setText(date->toString(kDateForm));
        const auto next = ParseDate(NextDueDate->text());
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
    if (MsgBox(QStringLiteral("Confirm to settlement ?"), MsgYesNo | MsgExclamation, windowTitle()) != MsgResYes) return;
    SettlementQuoteTexts = SettlementHandOverTexts(DragLoan->text() == kSettleFlexiLoan, SettledDate->text().trimmed(),
                                                      NPayment->text(), OPayment->text(), EPayment->text(), SettledAmt->text());
    HandOverText = QStringLiteral("New Payment");
    HandOverLoanID = LoanID->text().trimmed();
    pay();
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
    auto orZero = [](QLineEdit* e) { return e->text().trimmed().isEmpty() ? QStringLiteral("0") : e->text(); };
    CR1->setConnect(Conn2());
    CR1->setReportFileName(ReportPath + QStringLiteral("/SettlementLetter.rpt"));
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
