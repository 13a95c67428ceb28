/*
 * Works out a loan's instalments from typed terms, shows the schedule in a grid and prints it as a
 * report. Leaving a field checks and reformats it, and CalcPayment then parses the texts again,
 * computes the figures and writes the schedule to the database under a scratch key held in the
 * LoanID box. The report reads those rows back by the same key, so printing always calculates
 * first. The rows live only as long as the dialog: closing or destroying it deletes them and
 * clears the key.
 */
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
// Builds a read-only grid cell, right-aligned unless told otherwise. The item has no parent here;
// the table owns it once setItem takes it.
QTableWidgetItem* cell(const QString& text, bool right = true)
{
    auto* it = new QTableWidgetItem(text);
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (right) it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return it;
}
}

// Fills the lists and picks the starting company before wiring the signals. The buttons share the
// logic of the field checks, so a date picked from the calendar proposes a due date just as a
// typed one does.
LoanCalcfrm::LoanCalcfrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::LoanCalcfrm>()),
    CR1(std::make_unique<ReportEngine>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ui->Label1->setBuddy(ui->CompCode);
    ui->Label2->setBuddy(ui->CustName);
    ui->Label4->setBuddy(ui->TrxDate);
    ui->Label6->setBuddy(ui->NextDueDate);
    ui->Label8->setBuddy(ui->LoanAmt);
    ui->Label9->setBuddy(ui->InsRate);
    ui->Label10->setBuddy(ui->LoanTerm);
    for (QLineEdit* r : {ui->InstallmentAmt, ui->LastPayment, ui->LoanBal}) r->setReadOnly(true);
    QTableWidget* g = ui->SchDG;
    g->setColumnCount(6);
    g->setHorizontalHeaderLabels({S("Sch"), S("Due Date"), S("Payable"), S("Capital"), S("Interest"), S("Balance")});
    g->verticalHeader()->setVisible(false);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);

    // Load.
    if (!FillList(ui->LoanTypeID, S("LoanTypeMast"), S("LoanTypeID"), false)) ui->LoanTypeID->setEnabled(false);
    ui->LoanTypeID->setCurrentIndex(ui->LoanTypeID->count() ? 0 : -1);
    ui->DragLoan->setCurrentIndex(0);
    ui->SSTab1->setCurrentIndex(0);
    if (!FillList(ui->CompCode, S("CompMast"), S("CompCode"), true)) ui->CompCode->setEnabled(false);
    if (ui->CompCode->count() == 1) ui->CompCode->setCurrentIndex(0);
    ui->CompCode->setEnabled(UserMayChooseCompany());
    // findText gives -1 when the current company is not in the list; qMax turns that into the
    // first entry rather than no selection.
    ui->CompCode->setCurrentIndex(qMax(0, ui->CompCode->findText(CurrentCompCode)));
    // Called by hand because activated fires only on a user's choice, not on setCurrentIndex.
    companySelected();

    connect(ui->CompCode, &QComboBox::activated, this, [this] { companySelected(); });
    // An invalid loan date stops here, so the next due date is left as it was.
    OnLeave(ui->TrxDate, [this] {
        if (checkField(ui->TrxDate)) proposeNextDueDate();
    });
    for (QLineEdit* b : {ui->NextDueDate, ui->LoanAmt, ui->InsRate, ui->LoanTerm})
        OnLeave(b, [this, b] { checkField(b); });
    OnLeave(ui->CustName, [this] { ui->CustName->setText(ui->CustName->text().toUpper()); });
    connect(ui->CalSearch, &QPushButton::clicked, this, [this] {
        PickDateInto(ui->TrxDate);
        if (!ui->TrxDate->text().trimmed().isEmpty()) proposeNextDueDate();
    });
    connect(ui->CalSearch2, &QPushButton::clicked, this, [this] { PickDateInto(ui->NextDueDate); });
    connect(ui->Command3, &QPushButton::clicked, this, [this] { CalcPayment(); });
    connect(ui->SaveCmd, &QPushButton::clicked, this, &LoanCalcfrm::PrintCmd_Click);
    connect(ui->CancelCmd, &QPushButton::clicked, this, &QDialog::reject);
}

// Covers a dialog destroyed without being closed. After done() the key is already blank and this
// returns at once.
LoanCalcfrm::~LoanCalcfrm() { removeScratchRows(); }

// Accepting and rejecting both end here, so the scratch rows go whichever way the dialog is
// closed.
void LoanCalcfrm::done(int r)
{
    removeScratchRows();
    QDialog::done(r);
}

// Deletes the rows of the key in the LoanID box. An empty box means nothing was calculated. The
// key is cleared even when the delete fails, so a later calculation draws a new one.
void LoanCalcfrm::removeScratchRows()
{
    const QString key = ui->LoanID->text();
    if (key.isEmpty()) return;
    BusyCursor busy;
    try {
        DeleteCalcSchedule(key);
    } catch (const DbError&) {
        // Left for the next start-up, which removes every scratch row.
    }
    ui->LoanID->clear();
}

// Puts the current company back when access to the chosen one is refused, then shows the
// description of whatever is selected. A failed read leaves the description blank without a
// message.
void LoanCalcfrm::companySelected()
{
    if (!CheckCompanyAccess(ui->CompCode)) ui->CompCode->setCurrentIndex(qMax(0, ui->CompCode->findText(CurrentCompCode)));
    QString desc;
    try {
        desc = QueryValue(S("SELECT CompDesc FROM CompMast WHERE CompCode = ?"), {ui->CompCode->currentText()});
    } catch (const DbError&) {
    }
    ui->Label3->setText(desc);
}

// Moves the loan date on by one interval of the chosen loan type and overwrites whatever the next
// due date held. Nothing changes without a readable date and a loan type, or when AddLoanInterval
// returns false.
void LoanCalcfrm::proposeNextDueDate()
{
    const auto d = ParseTypedDate(ui->TrxDate->text());
    if (!d || ui->LoanTypeID->currentText().isEmpty()) return;
    QDate next;
    if (AddLoanInterval(ui->LoanTypeID->currentText(), *d, next, false))
        ui->NextDueDate->setText(next.toString(S("dd-MM-yyyy")));
}

// Returns true when the text is acceptable and rewrites it in its standard form, for example a
// rate of 7.5 as 7.5000. A refusal shows the message and returns the focus to the box. Blank
// passes for every box but the loan term.
bool LoanCalcfrm::checkField(QLineEdit* box)
{
    auto refuse = [&](const QString& text) {
        MsgBox(text, MsgCritical, ActionTitle);
        box->setFocus();
        return false;
    };
    const QString t = box->text().trimmed();
    if (box == ui->LoanTerm) {
        // A blank term becomes 0 and is then refused by the zero test below, so the user sees the
        // zero message.
        if (t.isEmpty()) box->setText(S("0"));
        const auto n = ParseWholeText(box->text());
        if (!n) return refuse(tr("Invalid Loan Term Value"));
        if (*n == 0) return refuse(tr("Loan Term cannot in 0"));
        return true;
    }
    if (t.isEmpty()) return true;
    if (box == ui->LoanAmt) {
        const auto m = ParseAmountText(t);
        if (!m) return refuse(tr("Invalid Loan Amt"));
        box->setText(m->toDisplay());
    } else if (box == ui->InsRate) {
        const auto r = ParseRateText(t);
        if (!r) return refuse(tr("Invalid Interest Amount"));
        box->setText(QString::number(*r, 'f', 4));
    } else if (box == ui->TrxDate || box == ui->NextDueDate) {
        const auto d = ParseTypedDate(t);
        if (!d) return box == ui->TrxDate ? refuse(tr("Invalid date, Please check"))
                                           : refuse(tr("Invalid Date format"));
        box->setText(d->toString(S("dd-MM-yyyy")));
    }
    return true;
}

// Returns true only when the schedule has been written and shown; PrintCmd_Click relies on this.
// It repeats the parsing of checkField because the button can be reached with a field still
// refused. In the refusals, the comma operator shows the message first and then yields false.
bool LoanCalcfrm::CalcPayment()
{
    const QString title = windowTitle();
    if (ui->LoanAmt->text().trimmed().isEmpty()) return MsgBox(S("Loan Amount is required"), MsgCritical, title), false;
    if (ui->InsRate->text().trimmed().isEmpty()) return MsgBox(S("Interest Rate is required"), MsgCritical, title), false;
    if (ui->LoanTerm->text().trimmed().isEmpty()) return MsgBox(S("Loan Term is required"), MsgCritical, title), false;
    // The grace period is optional: blank counts as 0.
    if (ui->LoanTerm2->text().trimmed().isEmpty()) ui->LoanTerm2->setText(S("0"));
    LoanCalcTerms t;
    // Only the second entry selects the term loan; any other index, including no selection, falls
    // to HP.
    t.scheme = ui->DragLoan->currentIndex() == 1 ? CalcScheme::TermLoan : CalcScheme::HP;
    const auto amount = ParseAmountText(ui->LoanAmt->text());
    const auto rate = ParseRateText(ui->InsRate->text());
    const auto n = ParseWholeText(ui->LoanTerm->text());
    const auto g = ParseWholeText(ui->LoanTerm2->text());
    if (!amount) return MsgBox(S("Invalid Loan Amt"), MsgCritical, title), false;
    if (!rate) return MsgBox(S("Invalid Interest Amount"), MsgCritical, title), false;
    if (!n) return MsgBox(S("Invalid Loan Term Value"), MsgCritical, title), false;
    if (!g) return MsgBox(S("Invalid Grace Period"), MsgCritical, title), false;
    t.LoanAmt = *amount;
    t.InsRate = *rate;
    t.LoanTerm = *n;
    t.LoanTerm2 = *g;
    t.LoanTypeID = ui->LoanTypeID->currentText();
    // A blank or unreadable date becomes a null QDate and goes to CheckLoanCalcTerms with the
    // other terms.
    t.NextDueDate = ParseDate(ui->NextDueDate->text().trimmed()).value_or(QDate());
    const QString refusal = CheckLoanCalcTerms(t);
    if (!refusal.isEmpty()) return MsgBox(refusal, MsgCritical, title), false;
    // Not const: f is handed to WriteCalcSchedule below and its last payment is read again
    // afterwards.
    LoanCalcFigures f = CalcLoanPayment(t);
    ui->InstallmentAmt->setText(f.InstallmentAmt.toDisplay());
    ui->LoanBal->setText(f.LoanBal.toDisplay());
    ui->LastPayment->setText(f.LastPayment.toDisplay());
    ui->InstallmentAmt2->setText(f.InstallmentAmt2.toDisplay());
    QVector<LoanCalcRow> rows;
    {
        BusyCursor busy;
        try {
            // The key is drawn once and reused by later calculations, so a single delete clears up
            // after them. It is stored in the box before the write, so the clean-up still knows it
            // if the write fails.
            if (ui->LoanID->text().isEmpty()) ui->LoanID->setText(DrawLoanCalcKey(ui->CompCode->currentText()));
            rows = WriteCalcSchedule(ui->LoanID->text(), ui->CompCode->currentText(), t, f);
        } catch (const DbError& e) {
            busy.restore();
            MsgBox(S("an error occur during calculate schedule\n") + e.text(), MsgCritical, title);
            // The figures above already show the new result, while the grid keeps the rows of the
            // last successful calculation.
            return false;
        }
    }
    // For a term loan the last payment is shown again from f as it stands after the schedule is
    // written.
    if (t.scheme == CalcScheme::TermLoan) ui->LastPayment->setText(f.LastPayment.toDisplay());
    QTableWidget* grid = ui->SchDG;
    // Drops surplus rows of a longer earlier schedule; setItem then replaces the remaining cells
    // and frees the old items.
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

// Checks that the fields the report prints are filled, recalculates, and runs the report on the
// rows just written.
void LoanCalcfrm::PrintCmd_Click()
{
    // The focus flag says whether a refusal also moves the cursor to the empty box; the loan
    // amount alone does not.
    struct Check { QLineEdit* box; const char* message; bool focus; };
    const Check checks[] = {{ui->CustName, "Name is required", true},
                            {ui->TrxDate, "Loan Date is required", true},
                            {ui->NextDueDate, "Next Due Date is required", true},
                            {ui->LoanAmt, "Loan Amount is required", false},
                            {ui->InsRate, "Interest Rate % PA is required", true},
                            {ui->LoanTerm, "Loan Term is required", true}};
    for (const Check& c : checks)
        if (c.box->text().trimmed().isEmpty()) {
            MsgBox(S(c.message), MsgCritical, windowTitle());
            if (c.focus) c.box->setFocus();
            return;
        }
    // Recalculating here keeps the stored rows in step with the terms now on screen, even if they
    // were edited after the last calculation.
    if (!CalcPayment()) return;
    CR1->setConnect(ConnName::Kestrel);
    CR1->setSelectionFormula(S("{SchMast2.LoanID}=") + QuoteSql(ui->LoanID->text()));
    CR1->setReportFileName(ReportPath + S("/LoanCalcList.rpt"));
    const QString params[][2] = {{S("CustName"), ui->CustName->text()},
                                 {S("TrxDate"), ui->TrxDate->text()},
                                 {S("NextDueDate"), ui->NextDueDate->text()},
                                 {S("LoanAmt"), ui->LoanAmt->text()},
                                 {S("InsRate"), ui->InsRate->text()},
                                 {S("LoanTerm"), QString::number(ParseWholeText(ui->LoanTerm->text()).value_or(0))},
                                 {S("InstallmentAmt"), ui->InstallmentAmt->text()},
                                 {S("LoanTypeID"), ui->LoanTypeID->currentText()},
                                 {S("DragLoan"), ui->DragLoan->currentText()}};
    // Each parameter is passed as name;value;True, so a term of 12 gives LoanTerm;12;True. The
    // bound of 9 must match the number of rows in params.
    for (int i = 0; i < 9; ++i) CR1->setParameterField(i, params[i][0] + QLatin1Char(';') + params[i][1] + S(";True"));
    CR1->run();
}
