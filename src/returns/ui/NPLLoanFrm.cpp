/*
 * Shows loan counts and balances for six years, prints them, and moves overdue loans to another
 * loan group. Control starts from the buttons. SaveCmd_Click has the free function
 * ComputeNplFigures work the figures out and puts them into the boxes, and CmdPrint_Click sends
 * the texts then standing in those boxes to the report target, so figures typed by hand are
 * printed too. SSCommand2_Click works apart from the figures and shares just the company choice
 * with them.
 */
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
// Used twice: as the entry LoadNplLists selects, and as the group SSCommand2_Click falls back to
// when nothing is selected.
const char* kRecovery = "DALAM PROSES DAPAT BALIK";
}

NPLLoanFrm::NPLLoanFrm(QWidget* parent, ReportTarget* target) : QDialog(parent), ui(std::make_unique<Ui::NPLLoanFrm>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    ui->Label16_8->setBuddy(ui->CompCode);
    ui->UpToLbl->setBuddy(ui->UpToDate);
    ui->UpToDate->setDisplayFormat(S("dd-MM-yyyy"));
    ui->UpToDate->setCalendarPopup(true);
    ui->UpToDate->setDateRange(FirstTypedDate(), LastTypedDate());
    noLoan_ = {ui->NoLoan_0, ui->NoLoan_1, ui->NoLoan_2, ui->NoLoan_3, ui->NoLoan_4, ui->NoLoan_5};
    loanAmt_ = {ui->LoanAmt_0, ui->LoanAmt_1, ui->LoanAmt_2, ui->LoanAmt_3, ui->LoanAmt_4, ui->LoanAmt_5};
    yearLbl_ = {ui->Label16_0, ui->Label16_1, ui->Label16_2, ui->Label16_3, ui->Label16_4, ui->Label16_5};
    for (int i = 0; i < 6; ++i) {
        noLoan_[i]->setMaxLength(255);
        loanAmt_[i]->setMaxLength(255);
        // Each box gets its own local pointer because the handler runs long after the loop has
        // ended and must still reach the right box.
        QLineEdit* n = noLoan_[i];
        QLineEdit* m = loanAmt_[i];
        OnLeave(n, [this, n] {
            const auto v = Money::parse(n->text());
            // Counts are stored back as whole numbers, halves away from zero, so 12.5 becomes 13.
            // Text that is not a number stays as typed and the focus returns to the box.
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
    for (int i = 1; i <= 12; ++i) ui->Combo1->addItem(QString::number(i));
    ui->LoanGroupID->setToolTip(S("To classified the loan status"));
    // Without a caller's target the dialog builds an engine and wraps it. ownTarget_ is declared
    // after CR2 in the class and so is destroyed first, while the engine it points to still
    // exists. A target passed in is not owned and must outlive the dialog.
    if (!target) {
        CR2 = std::make_unique<ReportEngine>(this);
        ownTarget_ = std::make_unique<EngineTarget>(CR2.get());
        target = ownTarget_.get();
    }
    target_ = target;
    // The dialog opens even when the server date cannot be read; the date box then keeps the date
    // it had.
    try {
        ui->UpToDate->setDate(ServerToday());
    } catch (const DbError&) {
    }
    ResetNplFigures();
    LoadNplLists();
    connect(ui->UpToDate, &QDateEdit::dateChanged, this, &NPLLoanFrm::showYears);
    connect(ui->SaveCmd, &QPushButton::clicked, this, &NPLLoanFrm::SaveCmd_Click);
    connect(ui->CmdPrint, &QPushButton::clicked, this, &NPLLoanFrm::CmdPrint_Click);
    // Clearing restores the figures and the list choices but leaves the chosen date alone.
    connect(ui->CmdClear, &QPushButton::clicked, this, [this] {
        ResetNplFigures();
        LoadNplLists();
    });
    connect(ui->CancelCmd, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->SSCommand2, &QPushButton::clicked, this, &NPLLoanFrm::SSCommand2_Click);
    // The activated signal comes from a user's choice and not from setCurrentIndex, so
    // LoadNplLists can select a company without starting this check.
    connect(ui->CompCode, &QComboBox::activated, this, [this] { CheckCompanyAccess(ui->CompCode); });
}

NPLLoanFrm::~NPLLoanFrm() = default;

// The chosen date's year goes last: for a date in 2024 the labels run from 2019 to 2024.
void NPLLoanFrm::showYears()
{
    const int last = ui->UpToDate->date().year();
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
        if (!FillList(ui->CompCode, S("CompMast"), S("CompCode"), true)) ui->CompCode->setEnabled(false);
        // findText gives -1 when the current company is not listed; qMax turns that into the first
        // entry.
        ui->CompCode->setCurrentIndex(qMax(0, ui->CompCode->findText(CurrentCompCode)));
        ui->CompCode->setEnabled(UserSeesAllCompanies());
        FillList(ui->LoanGroupID, S("LoanGroupMast"), S("LoanGroupID"), false);
    } catch (const DbError&) {
    }
    // These selections stand outside the try, so they are made even after a failed load. A missing
    // group gives index -1, which leaves the box without a choice.
    ui->LoanGroupID->setCurrentIndex(ui->LoanGroupID->findText(S(kRecovery)));
    ui->LoanGroupID->setEnabled(false);
    ui->Combo1->setCurrentIndex(ui->Combo1->findText(S("3")));
}

bool NPLLoanFrm::ComputeNplFigures()
{
    BusyCursor busy;
    // The boxes are zeroed before the query, so a failure leaves zeros instead of the figures of
    // an earlier run.
    ResetNplFigures();
    try {
        // The leading :: is needed: inside the class the plain name means this method, which takes
        // no arguments.
        const NplFigures f = ::ComputeNplFigures(ui->CompCode->currentText(), ui->UpToDate->date());
        for (int i = 0; i < 6; ++i) {
            noLoan_[i]->setText(QString::number(f.count[i]));
            loanAmt_[i]->setText(f.balance[i].toDisplay());
        }
    } catch (const DbError& e) {
        // The normal cursor is put back before the message, since busy would otherwise last until
        // the method returns.
        busy.restore();
        MsgBox(S("an error occur during process\n") + e.text(), MsgCritical, windowTitle());
        return false;
    }
    return true;
}

void NPLLoanFrm::SaveCmd_Click()
{
    if (ui->CompCode->currentText().isEmpty()) {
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
        // The years are read back from the labels, so the print carries the same headings as the
        // screen. All three lists keep the order of the boxes, oldest year first.
        years[i] = yearLbl_[i]->text().toInt();
        counts << noLoan_[i]->text();
        balances << loanAmt_[i]->text();
    }
    target_->setReportFileName(S("NPL Report.rpt"));
    const QStringList params = NplReportParameters(years, counts, balances);
    // A parameter's position in the list is its index in the report, so the order given by
    // NplReportParameters has to match the template.
    for (int i = 0; i < params.size(); ++i) target_->setParameterField(i, params[i]);
    target_->setSelectionFormula(S("{CompMast.CompCode}=") + QuoteSql(ui->CompCode->currentText()));
    target_->setConnect(ConnName::Kestrel);
    if (!target_->templateExists(S("NPL Report.rpt"))) {
        MsgBox(S("There is no report template for NPL Report.rpt."), MsgExclamation, windowTitle());
        return;
    }
    target_->run();
}

void NPLLoanFrm::SSCommand2_Click()
{
    const QString months = ui->Combo1->currentText(), group = ui->LoanGroupID->currentText().isEmpty() ? S(kRecovery)
                                                                                                        : ui->LoanGroupID->currentText();
    if (MsgBox(S("Confirm to update PINJAMAN SEMASA loan overdue ") + months + S(" months to status ") + group + S(" ?"),
               MsgYesNo | MsgExclamation, windowTitle()) != MsgResYes)
        return;
    ReclassifyOutcome o;
    {
        // The inner block ends the busy cursor before either message box below opens.
        BusyCursor busy;
        QDate today;
        try {
            today = ServerToday();
        } catch (const DbError& e) {
            o.error = e.text();
        }
        // An unread server date leaves today invalid, which skips the update and keeps the error
        // text set above. The cut-off counts back from the server's date, not from the date chosen
        // on the screen.
        if (today.isValid()) o = ReclassifyOverdueLoans(ui->CompCode->currentText(), NplCutOff(today, months.toInt()), group);
    }
    if (!o.ok) {
        MsgBox(S("an error occur during update loan status\n") + o.error, MsgCritical, windowTitle());
        return;
    }
    MsgBox(S("Loan status updated"), MsgInformation, windowTitle());
}
