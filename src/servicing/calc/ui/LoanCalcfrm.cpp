#include "servicing/calc/ui/LoanCalcfrm.h"
#include "core/access.h"
#include "ui_LoanCalcfrm.h"
#include "core/datecheck.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/sqltext.h"
#include "core/ui/CalendarFrm.h"
#include "core/ui/lists_ui.h"
#include "core/ui/screenrules.h"
#include "reports/engine/ui/reportengine.h"
#include "reports/engine/ui/reportpreview.h"
#include "schedule/calculators.h"
#include "servicing/calc/loancalc.h"
#include <QHeaderView>
#include <QTableWidgetItem>

namespace {
QString S(const char* t) { return QString::fromUtf8(t); }
QTableWidgetItem* cell(const QString& text, bool right = true)
{
    auto* it = new QTableWidgetItem(text);
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (right) it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return it;
}
}

LoanCalcfrm::LoanCalcfrm(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::LoanCalcfrm>()),
    CR1(std::make_unique<ReportEngine>())
{
    ui_->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ui_->Label1->setBuddy(ui_->CompCode);
    ui_->Label2->setBuddy(ui_->CustName);
    ui_->Label4->setBuddy(ui_->TrxDate);
    ui_->Label6->setBuddy(ui_->NextDueDate);
    ui_->Label8->setBuddy(ui_->LoanAmt);
    ui_->Label9->setBuddy(ui_->InsRate);
    ui_->Label10->setBuddy(ui_->LoanTerm);
    for (QLineEdit* r : {ui_->InstallmentAmt, ui_->LastPayment, ui_->LoanBal}) r->setReadOnly(true);
    QTableWidget* g = ui_->SchDG;
    g->setColumnCount(6);
    g->setHorizontalHeaderLabels({S("Sch"), S("Due Date"), S("Payable"), S("Capital"), S("Interest"), S("Balance")});
    g->verticalHeader()->setVisible(false);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);

    // Load.
    if (!FillList(ui_->LoanTypeID, S("LoanTypeMast"), S("LoanTypeID"), false)) ui_->LoanTypeID->setEnabled(false);
    ui_->LoanTypeID->setCurrentIndex(ui_->LoanTypeID->count() ? 0 : -1);
    ui_->DragLoan->setCurrentIndex(0);
    ui_->SSTab1->setCurrentIndex(0);
    if (!FillList(ui_->CompCode, S("CompMast"), S("CompCode"), true)) ui_->CompCode->setEnabled(false);
    if (ui_->CompCode->count() == 1) ui_->CompCode->setCurrentIndex(0);
    ui_->CompCode->setEnabled(UserMayChooseCompany());
    ui_->CompCode->setCurrentIndex(qMax(0, ui_->CompCode->findText(CurrentCompCode)));
    companySelected();

    connect(ui_->CompCode, &QComboBox::activated, this, [this] { companySelected(); });
    OnLeave(ui_->TrxDate, [this] {
        if (checkField(ui_->TrxDate)) proposeNextDueDate();
    });
    for (QLineEdit* b : {ui_->NextDueDate, ui_->LoanAmt, ui_->InsRate, ui_->LoanTerm})
        OnLeave(b, [this, b] { checkField(b); });
    OnLeave(ui_->CustName, [this] { ui_->CustName->setText(ui_->CustName->text().toUpper()); });
    connect(ui_->CalSearch, &QPushButton::clicked, this, [this] {
        PickDateInto(ui_->TrxDate);
        if (!ui_->TrxDate->text().trimmed().isEmpty()) proposeNextDueDate();
    });
    connect(ui_->CalSearch2, &QPushButton::clicked, this, [this] { PickDateInto(ui_->NextDueDate); });
    connect(ui_->Command3, &QPushButton::clicked, this, [this] { CalcPayment(); });
    connect(ui_->SaveCmd, &QPushButton::clicked, this, &LoanCalcfrm::PrintCmd_Click);
    connect(ui_->CancelCmd, &QPushButton::clicked, this, &QDialog::reject);
}

LoanCalcfrm::~LoanCalcfrm() { removeScratchRows(); }

void LoanCalcfrm::done(int r)
{
    removeScratchRows();
    QDialog::done(r);
}

void LoanCalcfrm::removeScratchRows()
{
    const QString key = ui_->LoanID->text();
    if (key.isEmpty()) return;
    BusyCursor busy;
    try {
        DeleteCalcSchedule(key);
    } catch (const DbError&) {
        // Left for the next start-up, which removes every scratch row.
    }
    ui_->LoanID->clear();
}

void LoanCalcfrm::companySelected()
{
    if (!CheckCompanyAccess(ui_->CompCode)) ui_->CompCode->setCurrentIndex(qMax(0, ui_->CompCode->findText(CurrentCompCode)));
    QString desc;
    try {
        desc = QueryValue(S("SELECT CompDesc FROM CompMast WHERE CompCode = ?"), {ui_->CompCode->currentText()});
    } catch (const DbError&) {
    }
    ui_->Label3->setText(desc);
}

void LoanCalcfrm::proposeNextDueDate()
{
    const auto d = ParseTypedDate(ui_->TrxDate->text());
    if (!d || ui_->LoanTypeID->currentText().isEmpty()) return;
    QDate next;
    if (AddLoanInterval(ui_->LoanTypeID->currentText(), *d, next, false))
        ui_->NextDueDate->setText(next.toString(S("dd-MM-yyyy")));
}

bool LoanCalcfrm::checkField(QLineEdit* box)
{
    auto refuse = [&](const QString& text) {
        MsgBox(text, MsgCritical, ActionTitle);
        box->setFocus();
        return false;
    };
    const QString t = box->text().trimmed();
    if (box == ui_->LoanTerm) {
        if (t.isEmpty()) box->setText(S("0"));
        const auto n = ParseWholeText(box->text());
        if (!n) return refuse(tr("Invalid Loan Term Value"));
        if (*n == 0) return refuse(tr("Loan Term cannot in 0"));
        return true;
    }
    if (t.isEmpty()) return true;
    if (box == ui_->LoanAmt) {
        const auto m = ParseAmountText(t);
        if (!m) return refuse(tr("Invalid Loan Amt"));
        box->setText(m->toDisplay());
    } else if (box == ui_->InsRate) {
        const auto r = ParseRateText(t);
        if (!r) return refuse(tr("Invalid Interest Amount"));
        box->setText(QString::number(*r, 'f', 4));
    } else if (box == ui_->TrxDate || box == ui_->NextDueDate) {
        const auto d = ParseTypedDate(t);
        if (!d) return box == ui_->TrxDate ? refuse(tr("Invalid date, Please check"))
                                           : refuse(tr("Invalid Date format"));
        box->setText(d->toString(S("dd-MM-yyyy")));
    }
    return true;
}

bool LoanCalcfrm::CalcPayment()
{
    const QString title = windowTitle();
    if (ui_->LoanAmt->text().trimmed().isEmpty()) return MsgBox(S("Loan Amount is required"), MsgCritical, title), false;
    if (ui_->InsRate->text().trimmed().isEmpty()) return MsgBox(S("Interest Rate is required"), MsgCritical, title), false;
    if (ui_->LoanTerm->text().trimmed().isEmpty()) return MsgBox(S("Loan Term is required"), MsgCritical, title), false;
    if (ui_->LoanTerm2->text().trimmed().isEmpty()) ui_->LoanTerm2->setText(S("0"));
    LoanCalcTerms t;
    t.scheme = ui_->DragLoan->currentIndex() == 1 ? CalcScheme::TermLoan : CalcScheme::HP;
    const auto amount = ParseAmountText(ui_->LoanAmt->text());
    const auto rate = ParseRateText(ui_->InsRate->text());
    const auto n = ParseWholeText(ui_->LoanTerm->text());
    const auto g = ParseWholeText(ui_->LoanTerm2->text());
    if (!amount) return MsgBox(S("Invalid Loan Amt"), MsgCritical, title), false;
    if (!rate) return MsgBox(S("Invalid Interest Amount"), MsgCritical, title), false;
    if (!n) return MsgBox(S("Invalid Loan Term Value"), MsgCritical, title), false;
    if (!g) return MsgBox(S("Invalid Grace Period"), MsgCritical, title), false;
    t.LoanAmt = *amount;
    t.InsRate = *rate;
    t.LoanTerm = *n;
    t.LoanTerm2 = *g;
    t.LoanTypeID = ui_->LoanTypeID->currentText();
    t.NextDueDate = ParseDate(ui_->NextDueDate->text().trimmed()).value_or(QDate());
    const QString refusal = CheckLoanCalcTerms(t);
    if (!refusal.isEmpty()) return MsgBox(refusal, MsgCritical, title), false;
    LoanCalcFigures f = CalcLoanPayment(t);
    ui_->InstallmentAmt->setText(f.InstallmentAmt.toDisplay());
    ui_->LoanBal->setText(f.LoanBal.toDisplay());
    ui_->LastPayment->setText(f.LastPayment.toDisplay());
    ui_->InstallmentAmt2->setText(f.InstallmentAmt2.toDisplay());
    QVector<LoanCalcRow> rows;
    {
        BusyCursor busy;
        try {
            if (ui_->LoanID->text().isEmpty()) ui_->LoanID->setText(DrawLoanCalcKey(ui_->CompCode->currentText()));
            rows = WriteCalcSchedule(ui_->LoanID->text(), ui_->CompCode->currentText(), t, f);
        } catch (const DbError& e) {
            busy.restore();
            MsgBox(S("an error occur during calculate schedule\n") + e.text(), MsgCritical, title);
            return false;
        }
    }
    if (t.scheme == CalcScheme::TermLoan) ui_->LastPayment->setText(f.LastPayment.toDisplay());
    QTableWidget* grid = ui_->SchDG;
    grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const LoanCalcRow& row = rows[r];
        grid->setItem(r, 0, cell(QString::number(row.SchID)));
        grid->setItem(r, 1, cell(row.DueDate.toString(S("dd/MM yyyy")), false));
        grid->setItem(r, 2, cell(row.PayableAmt.toDisplay()));
        grid->setItem(r, 3, cell(row.CapitalAmt.toDisplay()));
        grid->setItem(r, 4, cell(row.InterestAmt.toDisplay()));
        grid->setItem(r, 5, cell(row.LoanBal.toDisplay()));
    }
    return true;
}

void LoanCalcfrm::PrintCmd_Click()
{
    struct Check { QLineEdit* box; const char* message; bool focus; };
    const Check checks[] = {{ui_->CustName, "Name is required", true},
                            {ui_->TrxDate, "Loan Date is required", true},
                            {ui_->NextDueDate, "Next Due Date is required", true},
                            {ui_->LoanAmt, "Loan Amount is required", false},
                            {ui_->InsRate, "Interest Rate % PA is required", true},
                            {ui_->LoanTerm, "Loan Term is required", true}};
    for (const Check& c : checks)
        if (c.box->text().trimmed().isEmpty()) {
            MsgBox(S(c.message), MsgCritical, windowTitle());
            if (c.focus) c.box->setFocus();
            return;
        }
    if (!CalcPayment()) return;
    CR1->setConnect(ConnName::Kestrel);
    CR1->setSelectionFormula(S("{SchMast2.LoanID}=") + QuoteSql(ui_->LoanID->text()));
    CR1->setReportFileName(ReportPath + S("/LoanCalcList.rpt"));
    const QString params[][2] = {{S("CustName"), ui_->CustName->text()},
                                 {S("TrxDate"), ui_->TrxDate->text()},
                                 {S("NextDueDate"), ui_->NextDueDate->text()},
                                 {S("LoanAmt"), ui_->LoanAmt->text()},
                                 {S("InsRate"), ui_->InsRate->text()},
                                 {S("LoanTerm"), QString::number(ParseWholeText(ui_->LoanTerm->text()).value_or(0))},
                                 {S("InstallmentAmt"), ui_->InstallmentAmt->text()},
                                 {S("LoanTypeID"), ui_->LoanTypeID->currentText()},
                                 {S("DragLoan"), ui_->DragLoan->currentText()}};
    for (int i = 0; i < 9; ++i) CR1->setParameterField(i, params[i][0] + QLatin1Char(';') + params[i][1] + S(";True"));
    CR1->run();
}
