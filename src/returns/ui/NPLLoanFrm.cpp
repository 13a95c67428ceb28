#include "returns/ui/NPLLoanFrm.h"
#include "core/access.h"
#include "ui_NPLLoanFrm.h"
#include "core/datecheck.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/sqltext.h"
#include "core/ui/lists_ui.h"
#include "core/ui/screenrules.h"
#include "reports/engine/ui/reportengine.h"
#include "reports/engine/ui/reportpreview.h"
#include "reports/window/ui/ReportFrm.h"
#include "returns/npl.h"

namespace {
QString S(const char* t) { return QString::fromUtf8(t); }
const char* kRecovery = "DALAM PROSES DAPAT BALIK";
}

NPLLoanFrm::NPLLoanFrm(QWidget* parent, ReportTarget* target) : QDialog(parent), ui_(std::make_unique<Ui::NPLLoanFrm>())
{
    ui_->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    ui_->Label16_8->setBuddy(ui_->CompCode);
    ui_->UpToLbl->setBuddy(ui_->UpToDate);
    ui_->UpToDate->setDisplayFormat(S("dd-MM-yyyy"));
    ui_->UpToDate->setCalendarPopup(true);
    ui_->UpToDate->setDateRange(FirstTypedDate(), LastTypedDate());
    noLoan_ = {ui_->NoLoan_0, ui_->NoLoan_1, ui_->NoLoan_2, ui_->NoLoan_3, ui_->NoLoan_4, ui_->NoLoan_5};
    loanAmt_ = {ui_->LoanAmt_0, ui_->LoanAmt_1, ui_->LoanAmt_2, ui_->LoanAmt_3, ui_->LoanAmt_4, ui_->LoanAmt_5};
    yearLbl_ = {ui_->Label16_0, ui_->Label16_1, ui_->Label16_2, ui_->Label16_3, ui_->Label16_4, ui_->Label16_5};
    for (int i = 0; i < 6; ++i) {
        noLoan_[i]->setMaxLength(255);
        loanAmt_[i]->setMaxLength(255);
        QLineEdit* n = noLoan_[i];
        QLineEdit* m = loanAmt_[i];
        OnLeave(n, [this, n] {
            const auto v = Money::parse(n->text());
            if (v) n->setText(v->roundHalfAway(0).toPlain(0));
            else {
                MsgBox(S("Invalid value"), MsgCritical, windowTitle());
                n->setFocus();
            }
        });
        OnLeave(m, [this, m] {
            const auto v = Money::parse(m->text());
            if (v) m->setText(v->toDisplay());
            else {
                MsgBox(S("Invalid Amount"), MsgCritical, windowTitle());
                m->setFocus();
            }
        });
    }
    for (int i = 1; i <= 12; ++i) ui_->Combo1->addItem(QString::number(i));
    ui_->LoanGroupID->setToolTip(S("To classified the loan status"));
    if (!target) {
        CR2 = std::make_unique<ReportEngine>(this);
        ownTarget_ = std::make_unique<EngineTarget>(CR2.get());
        target = ownTarget_.get();
    }
    target_ = target;
    try {
        ui_->UpToDate->setDate(ServerToday());
    } catch (const DbError&) {
    }
    ResetNplFigures();
    LoadNplLists();
    connect(ui_->UpToDate, &QDateEdit::dateChanged, this, &NPLLoanFrm::showYears);
    connect(ui_->SaveCmd, &QPushButton::clicked, this, &NPLLoanFrm::SaveCmd_Click);
    connect(ui_->CmdPrint, &QPushButton::clicked, this, &NPLLoanFrm::CmdPrint_Click);
    connect(ui_->CmdClear, &QPushButton::clicked, this, [this] {
        ResetNplFigures();
        LoadNplLists();
    });
    connect(ui_->CancelCmd, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->SSCommand2, &QPushButton::clicked, this, &NPLLoanFrm::SSCommand2_Click);
    connect(ui_->CompCode, &QComboBox::activated, this, [this] { CheckCompanyAccess(ui_->CompCode); });
}

NPLLoanFrm::~NPLLoanFrm() = default;

void NPLLoanFrm::showYears()
{
    const int last = ui_->UpToDate->date().year();
    for (int i = 0; i < 6; ++i) yearLbl_[i]->setText(QString::number(last - 5 + i));
}

void NPLLoanFrm::ResetNplFigures()
{
    for (int i = 0; i < 6; ++i) {
        noLoan_[i]->setText(S("0"));
        loanAmt_[i]->setText(S("0.00"));
    }
    showYears();
}

void NPLLoanFrm::LoadNplLists()
{
    try {
        if (!FillList(ui_->CompCode, S("CompMast"), S("CompCode"), true)) ui_->CompCode->setEnabled(false);
        ui_->CompCode->setCurrentIndex(qMax(0, ui_->CompCode->findText(CurrentCompCode)));
        ui_->CompCode->setEnabled(UserSeesAllCompanies());
        FillList(ui_->LoanGroupID, S("LoanGroupMast"), S("LoanGroupID"), false);
    } catch (const DbError&) {
    }
    ui_->LoanGroupID->setCurrentIndex(ui_->LoanGroupID->findText(S(kRecovery)));
    ui_->LoanGroupID->setEnabled(false);
    ui_->Combo1->setCurrentIndex(ui_->Combo1->findText(S("3")));
}

bool NPLLoanFrm::ComputeNplFigures()
{
    BusyCursor busy;
    ResetNplFigures();
    try {
        const NplFigures f = ::ComputeNplFigures(ui_->CompCode->currentText(), ui_->UpToDate->date());
        for (int i = 0; i < 6; ++i) {
            noLoan_[i]->setText(QString::number(f.count[i]));
            loanAmt_[i]->setText(f.balance[i].toDisplay());
        }
    } catch (const DbError& e) {
        busy.restore();
        MsgBox(S("an error occur during process\n") + e.text(), MsgCritical, windowTitle());
        return false;
    }
    return true;
}

void NPLLoanFrm::SaveCmd_Click()
{
    if (ui_->CompCode->currentText().isEmpty()) {
        MsgBox(S("Company Code is required"), MsgCritical, windowTitle());
        return;
    }
    if (MsgBox(S("Confirm to process ?"), MsgYesNo | MsgExclamation, windowTitle()) != MsgResYes) return;
    if (ComputeNplFigures()) MsgBox(S("Process done"), MsgInformation, windowTitle());
}

void NPLLoanFrm::CmdPrint_Click()
{
    if (MsgBox(S("Confirm to print ? "), MsgYesNo | MsgExclamation, windowTitle()) != MsgResYes) return;
    std::array<int, kNplYears> years{};
    QStringList counts, balances;
    for (int i = 0; i < 6; ++i) {
        years[i] = yearLbl_[i]->text().toInt();
        counts << noLoan_[i]->text();
        balances << loanAmt_[i]->text();
    }
    target_->setReportFileName(S("NPL Report.rpt"));
    const QStringList params = NplReportParameters(years, counts, balances);
    for (int i = 0; i < params.size(); ++i) target_->setParameterField(i, params[i]);
    target_->setSelectionFormula(S("{CompMast.CompCode}=") + QuoteSql(ui_->CompCode->currentText()));
    target_->setConnect(ConnName::Kestrel);
    if (!target_->templateExists(S("NPL Report.rpt"))) {
        MsgBox(S("There is no report template for NPL Report.rpt."), MsgExclamation, windowTitle());
        return;
    }
    target_->run();
}

void NPLLoanFrm::SSCommand2_Click()
{
    const QString months = ui_->Combo1->currentText(), group = ui_->LoanGroupID->currentText().isEmpty() ? S(kRecovery)
                                                                                                        : ui_->LoanGroupID->currentText();
    if (MsgBox(S("Confirm to update PINJAMAN SEMASA loan overdue ") + months + S(" months to status ") + group + S(" ?"),
               MsgYesNo | MsgExclamation, windowTitle()) != MsgResYes)
        return;
    ReclassifyOutcome o;
    {
        BusyCursor busy;
        QDate today;
        try {
            today = ServerToday();
        } catch (const DbError& e) {
            o.error = e.text();
        }
        if (today.isValid()) o = ReclassifyOverdueLoans(ui_->CompCode->currentText(), NplCutOff(today, months.toInt()), group);
    }
    if (!o.ok) {
        MsgBox(S("an error occur during update loan status\n") + o.error, MsgCritical, windowTitle());
        return;
    }
    MsgBox(S("Loan status updated"), MsgInformation, windowTitle());
}
