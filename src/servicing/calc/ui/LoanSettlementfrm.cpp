#include "servicing/calc/ui/LoanSettlementfrm.h"
#include "ui_LoanSettlementfrm.h"
#include "core/datecheck.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/format.h"
#include "core/globals.h"
#include "core/lists.h"
#include "core/logs.h"
#include "core/prompts.h"
#include "core/ui/CalendarFrm.h"
#include "core/ui/modal.h"
#include "core/ui/screenrules.h"
#include "lookup/ui/PopupFrm.h"
#include "servicing/calc/settlement.h"
#include <QHeaderView>

namespace {
QString S(const char* t) { return QString::fromUtf8(t); }
QString money(const Recordset& rs, const char* col) { return rs.money(0, col).toDisplay(); }
Money boxMoney(const QString& text) { return Money::parse(text.trimmed()).value_or(Money()); }
}

LoanSettlementfrm::LoanSettlementfrm(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::LoanSettlementfrm>())
{
    ui_->setupUi(this);
    ui_->Label1->setBuddy(ui_->PayID);
    ui_->Label2->setBuddy(ui_->LoanID);
    ui_->Label5->setBuddy(ui_->PayDate);
    ui_->Label6->setBuddy(ui_->Payment);
    QTableWidget* g = ui_->PaymentRecordDG;
    g->setColumnCount(10);
    g->setHorizontalHeaderLabels({tr("Payment ID"), tr("Schedule"), tr("Payment Date"), tr("Payment"), tr("Interest"), tr("Drag Int"),
                                  tr("Charges"), tr("Discount"), tr("Balance"), tr("Status")});
    g->verticalHeader()->setVisible(false);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The opener's title in English; the Chinese window keeps its own name.
    const QString name = ChineseLanguage ? tr("Loan Settlement") : ActionTitle;
    ui_->lbl->setText(name);
    setWindowTitle(name + S(" - ") + CurrentCompDesc);
    ui_->PaymentStatus->setText(S("ACTIVE"));
    ui_->UserID->setText(CurrentUserID);
    ui_->DiscAmt->setText(S("0.00"));
    ui_->IntAmt->setText(S("0.00"));
    ui_->Command1->setEnabled(false);
    ui_->Command4->setEnabled(false);

    OnLeave(ui_->LoanID, [this] {
        if (!ui_->LoanID->text().trimmed().isEmpty() && !ui_->LoanID->isReadOnly()) LoadLoan();
    });
    OnLeave(ui_->PayID, [this] {
        if (ui_->PayID->text().trimmed().isEmpty() || ui_->PayID->isReadOnly()) return;
        if (!LoadSettlement(true)) {
            ClearScreen();
            ui_->PayID->setFocus();
        }
    });
    OnLeave(ui_->PayDate, [this] { checkPayDate(); });
    OnLeave(ui_->Payment, [this] { checkPayment(); });
    connect(ui_->SearchCmd2, &QPushButton::clicked, this, [this] {
        const QString picked = PickFromLookup(this, LookupRequest{S("LoanPop"), QString(), S("LoanID")});
        if (!picked.isEmpty()) {
            ui_->LoanID->setText(picked);
            LoadLoan();
        }
    });
    connect(ui_->Command3, &QPushButton::clicked, this, [this] {
        const QString picked = PickFromLookup(this, S("SettlePop"));
        if (!picked.isEmpty()) {
            ui_->PayID->setText(picked);
            LoadSettlement(false);
        }
    });
    connect(ui_->CalSearch2, &QPushButton::clicked, this, [this] { PickDateInto(ui_->PayDate); });
    connect(ui_->Command1, &QPushButton::clicked, this, &LoanSettlementfrm::SettleCmd_Click);
    connect(ui_->Command4, &QPushButton::clicked, this, &LoanSettlementfrm::DeleteCmd_Click);
    connect(ui_->Command5, &QPushButton::clicked, this, &LoanSettlementfrm::ClearScreen);
    connect(ui_->Command2, &QPushButton::clicked, this, &QDialog::reject);
}

LoanSettlementfrm::~LoanSettlementfrm() = default;

void LoanSettlementfrm::done(int r)
{
    HandOverText.clear();
    QDialog::done(r);
}

void LoanSettlementfrm::ClearScreen()
{
    for (QLineEdit* b : {ui_->PayID, ui_->PayDate, ui_->NextDueDate, ui_->CustName, ui_->Payment, ui_->TrxDate, ui_->LoanID,
                         ui_->LoanAmt, ui_->LoanTerm, ui_->LoanTypeID, ui_->TotPay, ui_->LoanBal, ui_->CompCode})
        b->clear();
    custId_.clear();
    schId_ = 0;
    for (QLineEdit* b : {ui_->LoanID, ui_->PayDate, ui_->Payment, ui_->PayID}) b->setReadOnly(false);
    ui_->SearchCmd2->setEnabled(true);
    ui_->CalSearch2->setEnabled(true);
    ui_->Command3->setEnabled(true);
    ui_->Command1->setEnabled(false);
    ui_->Command4->setEnabled(false);
    ui_->PaymentRecordDG->setRowCount(0);
}

void LoanSettlementfrm::FillPaymentGrid(const QString& loanId)
{
    const Recordset rs = ReadSettlementPaymentRows(loanId);
    QTableWidget* g = ui_->PaymentRecordDG;
    g->setRowCount(rs.rowCount());
    for (int r = 0; r < rs.rowCount(); ++r) {
        const QString cells[] = {rs.text(r, "PayID"), rs.text(r, "SchID"), FormatDate(rs.value(r, "PayDate")),
                                 rs.money(r, "PayAmt").toDisplay(), rs.money(r, "IntAmt").toDisplay(),
                                 rs.money(r, "CollectorAmt").toDisplay(), rs.money(r, "ChargeAmt").toDisplay(),
                                 rs.money(r, "DiscAmt").toDisplay(), rs.money(r, "NewLoanBal").toDisplay(),
                                 rs.text(r, "PaymentStatus")};
        for (int c = 0; c < 10; ++c) g->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
}

bool LoanSettlementfrm::LoadLoan()
{
    BusyCursor busy;
    const QString code = ui_->LoanID->text().trimmed();
    try {
        const SettlementRead read = ReadSettlementLoan(code);
        const Recordset& rs = read.row;
        if (read.find == SettlementFind::NotFound) {
            busy.restore();
            MsgBox(tr("Loan record %1 not found").arg(code), MsgCritical, ActionTitle);
            ClearScreen();
            return false;
        }
        const QString comp = read.CompCode;
        if (read.find == SettlementFind::OtherCompany) {
            busy.restore();
            MsgBox(tr("Laon ID %1 belong to company %2").arg(code, comp), MsgCritical, ActionTitle);
            ClearScreen();
            return false;
        }
        ClearScreen();
        ui_->LoanID->setText(rs.text(0, "LoanID"));
        ui_->CustName->setText(rs.text(0, "CustName") + S(" ") + rs.text(0, "CustNIC"));
        ui_->CompCode->setText(comp);
        ui_->TrxDate->setText(FormatDate(rs.value(0, "TrxDate")));
        ui_->NextDueDate->setText(FormatDate(rs.value(0, "NextDueDate")));
        ui_->LoanAmt->setText(money(rs, "LoanAmt"));
        ui_->LoanTerm->setText(QString::number(rs.integer(0, "LoanTerm")));
        ui_->LoanTypeID->setText(rs.text(0, "LoanTypeID"));
        ui_->TotPay->setText(money(rs, "TotPay"));
        ui_->LoanBal->setText(money(rs, "LoanBal"));
        ui_->DiscAmt->setText(S("0.00"));
        ui_->IntAmt->setText(S("0.00"));
        custId_ = rs.text(0, "CustID");
        ui_->PayID->setReadOnly(true);
        ui_->Command3->setEnabled(false);
        ui_->Command1->setEnabled(true);
        FillPaymentGrid(code);
    } catch (const DbError& e) {
        busy.restore();
        MsgBox(S("an error occur during reading record\n") + e.text(), MsgCritical, ActionTitle);
        return false;
    }
    return true;
}

bool LoanSettlementfrm::LoadSettlement(bool)
{
    BusyCursor busy;
    const QString code = ui_->PayID->text().trimmed();
    try {
        const SettlementRead read = ReadSettlementPayment(code);
        const Recordset& rs = read.row;
        if (read.find == SettlementFind::NotFound) {
            busy.restore();
            MsgBox(tr("Record not found or this is not Settlement Payment"), MsgCritical, ActionTitle);
            return false;
        }
        const QString comp = read.CompCode;
        if (read.find == SettlementFind::OtherCompany) {
            busy.restore();
            MsgBox(tr("Settlement ID %1 belong to company %2").arg(code, comp), MsgCritical, ActionTitle);
            return false;
        }
        ClearScreen();
        const Money payAmt = rs.money(0, "PayAmt"), disc = rs.money(0, "DiscAmt");
        ui_->PayID->setText(rs.text(0, "PayID"));
        ui_->LoanID->setText(rs.text(0, "LoanID"));
        ui_->CustName->setText(rs.text(0, "CustName") + S(" ") + rs.text(0, "CustNIC"));
        ui_->CompCode->setText(comp);
        ui_->PayDate->setText(FormatDate(rs.value(0, "PayDate")));
        ui_->Payment->setText((payAmt - disc).toDisplay());
        ui_->TrxDate->setText(FormatDate(rs.value(0, "TrxDate")));
        ui_->NextDueDate->setText(FormatDate(rs.value(0, "NextDueDate")));
        ui_->LoanAmt->setText(money(rs, "LoanAmt"));
        ui_->LoanTerm->setText(QString::number(rs.integer(0, "LoanTerm")));
        ui_->LoanTypeID->setText(rs.text(0, "LoanTypeID"));
        ui_->TotPay->setText((rs.money(0, "TotPay") - payAmt).toDisplay());
        ui_->LoanBal->setText(payAmt.toDisplay());
        ui_->DiscAmt->setText(disc.toDisplay());
        ui_->IntAmt->setText(money(rs, "IntAmt"));
        custId_ = rs.text(0, "CustID");
        schId_ = int(rs.integer(0, "SchID"));
        for (QLineEdit* b : {ui_->LoanID, ui_->PayDate, ui_->Payment}) b->setReadOnly(true);
        ui_->SearchCmd2->setEnabled(false);
        ui_->CalSearch2->setEnabled(false);
        ui_->Command4->setEnabled(true);
        FillPaymentGrid(ui_->LoanID->text());
    } catch (const DbError& e) {
        busy.restore();
        MsgBox(S("An error occur during reading the record\n") + e.text(), MsgCritical, ActionTitle);
        return false;
    }
    return true;
}

void LoanSettlementfrm::checkPayDate()
{
    const QString t = ui_->PayDate->text().trimmed();
    if (t.isEmpty() || ui_->PayDate->isReadOnly()) return;
    if (const auto d = ParseTypedDate(t)) {
        ui_->PayDate->setText(d->toString(S("dd-MM-yyyy")));
        return;
    }
    MsgBox(tr("Invalid Date"), MsgCritical, ActionTitle);
    ui_->PayDate->setFocus();
}

void LoanSettlementfrm::checkPayment()
{
    if (ui_->Payment->isReadOnly()) return;
    const QString t = ui_->Payment->text().trimmed();
    if (t.isEmpty()) {
        ui_->DiscAmt->setText(S("0.00"));
        return;
    }
    const auto m = Money::parse(t);
    if (!m) {
        MsgBox(tr("Invalid Amount"), MsgCritical, ActionTitle);
        ui_->Payment->setFocus();
        return;
    }
    const auto rebate = SettlementRebate(boxMoney(ui_->LoanBal->text()), m->roundHalfAway(2));
    if (!rebate) {
        MsgBox(tr("Payment Amount cannot more than Loan Balance"), MsgCritical, ActionTitle);
        ui_->Payment->setFocus();
        return;
    }
    ui_->Payment->setText(m->toDisplay());
    ui_->IntAmt->setText(S("0.00"));
    ui_->DiscAmt->setText(rebate->toDisplay());
}

void LoanSettlementfrm::SettleCmd_Click()
{
    if (ui_->PayDate->text().trimmed().isEmpty()) {
        MsgBox(tr("Date is require"), MsgCritical, ActionTitle);
        return;
    }
    if (ui_->Payment->text().trimmed().isEmpty()) ui_->Payment->setText(S("0"));
    const Money amount = boxMoney(ui_->Payment->text());
    if (amount.isZero()) {
        MsgBox(tr("Payment is require"), MsgCritical, ActionTitle);
        return;
    }
    const auto payDate = ParseTypedDate(ui_->PayDate->text());
    if (!payDate) {
        MsgBox(tr("Invalid Date"), MsgCritical, ActionTitle);
        return;
    }
    const QString shown = ui_->Payment->text();
    if (MsgBox(tr("Confirm to Settle Loan Amount %1 ?").arg(shown), MsgYesNo | MsgExclamation, ActionTitle) != MsgResYes)
        return;
    SettlementPostInput in;
    in.LoanID = ui_->LoanID->text().trimmed();
    in.CustID = custId_;
    in.CompCode = ui_->CompCode->text();
    in.PayDate = *payDate;
    in.settleAmount = amount;
    in.LoanBal = boxMoney(ui_->LoanBal->text());
    in.IntAmt = boxMoney(ui_->IntAmt->text());
    in.NextDueDate = ParseDate(ui_->NextDueDate->text().trimmed()).value_or(QDate());
    in.PaymentStatus = ui_->PaymentStatus->text();
    SettlementOutcome o;
    {
        BusyCursor busy;
        o = PostSettlement(in);
    }
    if (!o.ok) {
        MsgBox(S("An error occur during saving record\n") + o.error, MsgCritical, ActionTitle);
        return;
    }
    ui_->PayID->setText(o.PayID);
    ui_->DiscAmt->setText(o.DiscAmt.toDisplay());
    try {
        FillPaymentGrid(in.LoanID);
    } catch (const DbError&) {
    }
    WriteDayLogLine(ActionTitle + S(" Loan ID ") + in.LoanID + S(" Settled"));
    MsgBox(tr("Loan %1 settled").arg(in.LoanID), MsgInformation, ActionTitle);
    ui_->Command1->setEnabled(false);
}

void LoanSettlementfrm::DeleteCmd_Click()
{
    const QString code = ui_->PayID->text().trimmed();
    if (MsgBox(tr("Confirm to delete Settlement %1 ?").arg(code), MsgYesNo | MsgExclamation, ActionTitle) != MsgResYes)
        return;
    SettlementDeleteInput in;
    in.PayID = code;
    in.LoanID = ui_->LoanID->text().trimmed();
    in.CustID = custId_;
    in.SchID = schId_;
    in.NextDueDate = ParseDate(ui_->NextDueDate->text().trimmed()).value_or(QDate());
    in.PayAmt = boxMoney(ui_->LoanBal->text());
    in.DiscAmt = boxMoney(ui_->DiscAmt->text());
    in.IntAmt = boxMoney(ui_->IntAmt->text());
    SettlementOutcome o;
    {
        BusyCursor busy;
        o = DeleteSettlement(in);
    }
    if (!o.ok) {
        MsgBox(S("An error occur during deleting record\n") + o.error, MsgCritical, ActionTitle);
        return;
    }
    try {
        FillPaymentGrid(in.LoanID);
    } catch (const DbError&) {
    }
    WriteDayLogLine(ActionTitle + S(" Settlement ID ") + code + S(" deleted"));
    MsgBox(tr("Settlement payment deleted"), MsgInformation, ActionTitle);
    ui_->Command4->setEnabled(false);
}
