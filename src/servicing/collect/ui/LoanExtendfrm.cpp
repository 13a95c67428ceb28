/*
 * Moves the outstanding repayments of one loan a period later or earlier and shows the schedule
 * before and after. Leaving the code box or picking from the lookup runs LoadExtendLoan, which
 * fills the loan fields, rows_ and the grid. Both command buttons end in shift, which works on
 * those same rows_, asks for a yes, calls ShiftSchedule and loads again. A schedule has to be read
 * before a move, and listRead_ together with a non-empty code box guards that. closing_ decides
 * whether a close event is accepted.
 */
#include "servicing/collect/ui/LoanExtendfrm.h"
#include "core/db.h"
#include "core/format.h"
#include "core/globals.h"
#include "core/logs.h"
#include "core/prompts.h"
#include "core/ui/openers.h"
#include "core/ui/screenrules.h"
#include "servicing/collect/ui/collectui.h"
#include "ui_LoanExtendfrm.h"
#include <QCloseEvent>

LoanExtendfrm::LoanExtendfrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::LoanExtendfrm>())
{
    ui->setupUi(this);
    // CustomizeWindowHint grants just the hints named, so the title bar has no close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The opener's title in English; the Chinese window keeps its own name.
    ui->Label1->setText(ChineseLanguage ? tr("Extend Schedule") : ActionTitle);
    setWindowTitle(ui->Label1->text() + QStringLiteral(" - ") + CurrentCompDesc);
    EnterMovesOn(ui->LoanID);
    // A code not found (or of another company) keeps the focus: no command runs on it.
    OnLeaveRule(ui->LoanID, [this] { return LoadExtendLoan(); });
    connect(ui->SearchCmd1, &QPushButton::clicked, this, &LoanExtendfrm::SearchCmd1_Click);
    connect(ui->SaveCmd, &QPushButton::clicked, this, &LoanExtendfrm::SaveCmd_Click);
    connect(ui->Command2, &QPushButton::clicked, this, &LoanExtendfrm::Command2_Click);
    connect(ui->Command1, &QPushButton::clicked, this, [this] {
        // Set before reject, so that a close event sent while the dialog ends is accepted by
        // closeEvent.
        closing_ = true;
        QDialog::reject();
    });
}

LoanExtendfrm::~LoanExtendfrm() { HandOverText.clear(); }

void LoanExtendfrm::closeEvent(QCloseEvent* e)
{
    // No control box: the window closes through Cancel only.
    if (!closing_) e->ignore();
}

void LoanExtendfrm::reject()
{
    closing_ = true; // Esc presses Cancel
    QDialog::reject();
}

void LoanExtendfrm::ClearExtendForm()
{
    ui->LoanID->clear();
    ui->CustName->clear();
    ui->LoanTerm->clear();
    ui->LoanTypeID->clear();
}

// An empty code is no error: the loan read is skipped and the result stays true unless the
// schedule read fails, so the focus may leave an empty box. The grid is refilled after a failure
// too, so it shows what rows_ holds.
bool LoanExtendfrm::LoadExtendLoan()
{
    const QString code = ui->LoanID->text().trimmed();
    const QString title = ui->Label1->text();
    bool found = true;
    try {
        if (!code.isEmpty()) {
            BusyCursor busy;
            ExtendLoanInfo info;
            const ExtendLoanFind f = ReadExtendLoan(code, info);
            busy.restore();
            if (f == ExtendLoanFind::NotFound) {
                MsgBox(tr("Loan ID %1 not found").arg(code), MsgCritical, title);
                ClearExtendForm();
                found = false;
            } else if (f == ExtendLoanFind::OtherCompany) {
                MsgBox(tr("Laon ID %1 belong to company %2").arg(code, info.CompCode), MsgCritical, title);
                ClearExtendForm();
                found = false;
            } else {
                ui->CustName->setText(info.CustName);
                ui->LoanTerm->setText(info.LoanTerm);
                ui->LoanTypeID->setText(info.LoanTypeID);
            }
        }
        // Reads the box again instead of using code: after a refused loan ClearExtendForm has
        // emptied it, so the schedule is asked for an empty ID and not for the refused one.
        rows_ = ReadExtendSchedule(ui->LoanID->text().trimmed());
        listRead_ = true;
    } catch (const DbError& e) {
        rows_.clear();
        MsgBox(QStringLiteral("an error occur during reading record") + QLatin1Char('\n') + e.text(), MsgCritical, title);
        found = false;
    }
    ui->dg->clearContents();
    ui->dg->setRowCount(int(rows_.size()));
    for (int r = 0; r < rows_.size(); ++r) {
        const ExtendScheduleRow& s = rows_.at(r);
        // Columns 2, 3 and 4 hold the amounts and are right-aligned. An invalid due date or a
        // missing balance leaves an empty cell.
        CollectSetRow(ui->dg, r,
                      {QString::number(s.SchID), s.DueDate.isValid() ? s.DueDate.toString(QStringLiteral("dd-MM-yyyy")) : QString(),
                       s.PayableAmt.toDisplay(), s.Payment.toDisplay(), s.Balance ? s.Balance->toDisplay() : QString()},
                      {2, 3, 4});
    }
    return found;
}

void LoanExtendfrm::SearchCmd1_Click()
{
    const QString picked = OpenLookup(this, {QStringLiteral("LoanPop"), QString(), QStringLiteral("LoanID")});
    if (picked.isEmpty()) return;
    ui->LoanID->setText(picked);
    LoadExtendLoan();
}

void LoanExtendfrm::shift(bool backward)
{
    const QString title = ui->Label1->text();
    const QString ask = backward ? tr("Conform to Cut Short Schedule?") : tr("Conform to Extend Schedule?");
    const QString code = ui->LoanID->text().trimmed();
    // No loan (none typed, or the one typed was not found and cleared): refused before asking.
    if (!listRead_ || code.isEmpty()) {
        MsgBox(QStringLiteral("Loan ID is required"), MsgCritical, title);
        ui->LoanID->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The clerk is told before the move when the new dates change the loan's interest.
    QString question = ask;
    {
        try {
            BusyCursor busy;
            // Works from the rows on screen, the same ones that ShiftSchedule gets below, so the
            // warning and the move start from one set of dates.
            const auto changes = ExtendInterestChanges(code, ui->LoanTypeID->text(), rows_, backward);
            if (!changes.isEmpty()) question = ExtendInterestChangeText(changes) + QStringLiteral("\n\n") + ask;
        } catch (const DbError& e) {
            MsgBox(QStringLiteral("an error occur during reading record") + QLatin1Char('\n') + e.text(), MsgCritical, title);
            return;
        }
    }
    if (MsgBox(question, MsgYesNo | MsgInformation, title) != MsgResYes) return;
    ShiftOutcome o;
    {
        BusyCursor busy;
        o = ShiftSchedule(code, ui->LoanTypeID->text(), rows_, backward);
    }
    // The order of the tests matters: a refusal is shown in its own words and not logged, a failed
    // update is logged and shown, and a move of zero rows is reported without a reload.
    if (!o.refusal.isEmpty()) {
        MsgBox(o.refusal, MsgCritical, title);
        return;
    }
    if (!o.ok) {
        WriteDayLogLine(ActionTitle + QStringLiteral(" - error Rollback 0 - ") + o.error);
        MsgBox(QStringLiteral("an error occur during updating record") + QLatin1Char('\n') + o.error, MsgCritical, title);
        return;
    }
    if (o.moved == 0) {
        MsgBox(QStringLiteral("Laon ID ") + code + QStringLiteral(" has no outstanding schedule to move"), MsgInformation, title);
        return;
    }
    if (backward)
        MsgBox(tr("Laon ID %1 schedule cut shorted").arg(code), MsgInformation, title);
    else
        MsgBox(tr("Laon ID %1 schedule extended").arg(code), MsgInformation, title);
    // rows_ still holds the old dates; without this read a second press would start from them.
    LoadExtendLoan();
}
