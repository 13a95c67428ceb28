/*
 * Runs the cash book entry screen: one form both adds a new entry and edits or deletes a stored
 * one. The number box decides which: blank means a new entry, while a number, typed or picked from
 * the lookup, loads the stored entry when the box is left or the pick is made. Saving checks
 * rights and fields, asks for confirmation and passes a CashBookEntry to the storage functions.
 * After a save, a delete or a number that is not found, the form is cleared and then its lists are
 * filled again, in that order.
 */
#include "backoffice/ui/CashBookFrm.h"
#include "core/access.h"
#include "core/ui/firstbox.h"
#include "core/datecheck.h"
#include "ui_CashBookFrm.h"
#include "backoffice/cashbook.h"
#include "core/checks.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/format.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/ui/modal.h"
#include "core/ui/screenrules.h"
#include "lookup/ui/PopupFrm.h"
#include "users/ui/frmUserSignIn.h"
#include <QApplication>

CashBookFrm::CashBookFrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::CashBookFrm>())
{
    ui->setupUi(this);
    // The opener's title in English; the Chinese window keeps its own name.
    const QString name = ChineseLanguage ? tr("Cash Book") : ActionTitle;
    setWindowTitle(name);
    ui->CBLbl->setText(name);
    // The limits come from the CashBook columns, the table that the save checks again with
    // FindTooLongValue.
    LimitToColumns(this, QStringLiteral("CashBook"));
    TabMovesFocus(this);
    for (QWidget* w : {static_cast<QWidget*>(ui->CashBookNo), static_cast<QWidget*>(ui->TranDate),
                       static_cast<QWidget*>(ui->TranDesc), static_cast<QWidget*>(ui->TranAmt)})
        EnterMovesOn(w);
    // Leaving the box blank is allowed, as that is how a new entry starts. The conversion is used
    // just to test for a whole number; the load takes the text itself.
    OnLeave(ui->CashBookNo, [this] {
        const QString t = ui->CashBookNo->text().trimmed();
        if (t.isEmpty()) return;
        bool ok = false;
        t.toLongLong(&ok);
        if (!ok) {
            MsgBox(tr("numeric is require, Please check"), MsgCritical, ActionTitle);
            ui->CashBookNo->setFocus();
            return;
        }
        LoadCashBookEntry();
    });
    OnLeave(ui->TranAmt, [this] {
        const QString t = ui->TranAmt->text().trimmed();
        if (t.isEmpty()) return;
        // A valid amount is rewritten in display form, so the save must parse the text again and
        // cannot treat it as a plain number.
        if (const auto m = Money::parse(t)) ui->TranAmt->setText(m->toDisplay());
        else {
            MsgBox(tr("Invalid Amount, Please check"), MsgCritical, ActionTitle);
            ui->TranAmt->setFocus();
        }
    });
    OnLeave(ui->TranDate, [this] {
        const QString t = ui->TranDate->text().trimmed();
        if (t.isEmpty() || ParseTypedDate(t)) return;
        MsgBox(tr("Invalid Date, Please check"), MsgCritical, ActionTitle);
        // A date that cannot be read is replaced by the server's date, and the cursor goes back so
        // the user sees the change. An empty box is left alone here and filled at saving.
        ui->TranDate->setText(GetServerDate(true));
        ui->TranDate->setFocus();
    });
    connect(ui->CompCode, &QComboBox::currentIndexChanged, this, &CashBookFrm::ShowCashBookCompanyName);
    connect(ui->SearchCmd, &QPushButton::clicked, this, &CashBookFrm::searchEntry);
    connect(ui->SaveCmd, &QPushButton::clicked, this, &CashBookFrm::SaveCmd_Click);
    connect(ui->Command1, &QPushButton::clicked, this, &CashBookFrm::Command1_Click);
    connect(ui->CancelCmd, &QPushButton::clicked, this, &QDialog::reject);
    // Comes after the connections, yet the filling blocks the company box's signals and shows the
    // name itself at the end.
    FillCashBookLists();
    FocusFirstBoxOnOpen(this);
}

// Clears the shared HandOverText, so nothing left in it outlives this screen. Code that needs the
// text after the dialog must copy it before the dialog is destroyed.
CashBookFrm::~CashBookFrm() { HandOverText.clear(); }

void CashBookFrm::FillCashBookLists()
{
    // Without the blocker, clearing and adding items could fire the company handler and run its
    // query while the list is half built. The closing call to ShowCashBookCompanyName makes up for
    // the blocked signals.
    QSignalBlocker block(ui->CompCode);
    ui->CompCode->clear();
    try {
        if (UserSeesAllCompanies()) {
            const Recordset rs = OpenQuery(QStringLiteral("SELECT CompCode FROM CompMast ORDER BY CompCode"));
            for (int i = 0; i < rs.rowCount(); ++i) ui->CompCode->addItem(rs.text(i, 0));
            ui->CompCode->setEnabled(rs.rowCount() > 0);
            // A single company is chosen at once; with two or more none is selected, so the user
            // has to pick one before SaveCmd_Click accepts the entry.
            ui->CompCode->setCurrentIndex(rs.rowCount() == 1 ? 0 : -1);
        } else {
            // A user limited to one company gets just that one, already selected.
            ui->CompCode->addItem(CurrentCompCode);
            ui->CompCode->setCurrentIndex(0);
        }
        ui->TranType->clear();
        ui->TranType->addItems(CashBookTypes());
        // Index -1 leaves the type unchosen, which the save detects; adding items to an empty box
        // would otherwise select the first.
        ui->TranType->setCurrentIndex(-1);
        ui->TranDate->setText(GetServerDate(false));
        ui->CBCat->clear();
        const Recordset cats = OpenQuery(QStringLiteral("SELECT CatCode FROM CashBookCat ORDER BY CatCode"));
        for (int i = 0; i < cats.rowCount(); ++i) ui->CBCat->addItem(cats.text(i, 0));
        ui->CBCat->setCurrentIndex(-1);
    } catch (const DbError& e) {
        // An error stops the filling where it stands, so later lists may keep their former
        // content. The company name is still refreshed afterwards.
        MsgBox(QStringLiteral("an error occur during reading record\n") + e.text(), MsgCritical, ActionTitle);
    }
    ShowCashBookCompanyName();
}

// The company list loses its items, while types and categories merely lose their selection.
// FillCashBookLists must therefore follow, or no company could be chosen. Emptying the number box
// also matters: a number left there would turn the next save into an edit.
void CashBookFrm::ClearCashBookForm()
{
    ui->CompCode->clear();
    ui->CashBookNo->clear();
    ui->TranDate->clear();
    ui->CompDesc->clear();
    ui->TranDesc->clear();
    ui->TranAmt->clear();
    ui->TranMemo->clear();
    ui->TranType->setCurrentIndex(-1);
    ui->CBCat->setCurrentIndex(-1);
}

void CashBookFrm::ShowCashBookCompanyName()
{
    const QString code = ui->CompCode->currentText();
    if (code.isEmpty()) { ui->CompDesc->clear(); return; }
    try {
        ui->CompDesc->setText(QueryValue(QStringLiteral("SELECT CompDesc FROM CompMast WHERE CompCode = ?"), {code}));
    } catch (const DbError&) {
        // The name is for display only, so a failed lookup leaves it blank without a box; the
        // company code stays usable.
        ui->CompDesc->clear();
    }
}

void CashBookFrm::searchEntry()
{
    const QString picked = PickFromLookup(this, QStringLiteral("CashBookPop"));
    // Nothing picked leaves the form, including unsaved input, as it was.
    if (picked.isEmpty()) return;
    ui->CashBookNo->setText(picked);
    LoadCashBookEntry();
}

bool CashBookFrm::LoadCashBookEntry()
{
    const QString no = ui->CashBookNo->text().trimmed();
    // The leading :: calls the storage function; without it the name would resolve to this method,
    // which takes no argument.
    const CashBookLoad l = ::LoadCashBookEntry(no);
    if (!l.ok) {
        MsgBox(QStringLiteral("an error occur during reading record\n") + l.error, MsgCritical, ActionTitle);
        return false;
    }
    if (!l.found) {
        MsgBox(QStringLiteral("Cash Book transaction ") + no + QStringLiteral(" not found"), MsgCritical, ActionTitle);
        // An unknown number empties the whole form, so the fields of an entry loaded earlier
        // cannot be mistaken for it.
        ClearCashBookForm();
        FillCashBookLists();
        return false;
    }
    const CashBookEntry& e = l.entry;
    // The entry's company may not be in the list, for instance when the user's list holds just
    // their own. It is added so that the selection below finds it and a save keeps the entry's
    // company.
    if (ui->CompCode->findText(e.CompCode) < 0) ui->CompCode->addItem(e.CompCode);
    ui->CompCode->setCurrentIndex(ui->CompCode->findText(e.CompCode));
    ui->CashBookNo->setText(e.DocID);
    ui->TranDate->setText(FormatDate(e.TranDate));
    // A stored type that is not in the list gives index -1, so the box stays unselected and the
    // save asks for a type. The category below behaves the same way.
    ui->TranType->setCurrentIndex(ui->TranType->findText(e.TranType));
    ui->TranDesc->setText(e.TranDesc);
    ui->TranMemo->setPlainText(e.TranMemo);
    ui->TranAmt->setText(e.TranAmt.toDisplay());
    ui->CBCat->setCurrentIndex(ui->CBCat->findText(e.CatCode));
    return true;
}

void CashBookFrm::SaveCmd_Click()
{
    const bool stored = !ui->CashBookNo->text().trimmed().isEmpty();
    if (stored && !UserAllowEdit) {
        // Reset before the sign-in, so an approval given for an earlier action cannot count for
        // this one.
        SupervisorApproved = false;
        frmUserSignIn sign(this);
        ShowModal(sign);
    }
    // Tested again after the dialog, since the sign-in may have been cancelled or refused. New
    // entries skip both tests because stored is false.
    if (stored && !UserAllowEdit && !SupervisorApproved) {
        MsgBox(tr("User %1 Level not allow to edit or delete record").arg(CurrentUserID), MsgCritical, ActionTitle);
        return;
    }
    // An empty amount becomes 0 so that the check below refuses it with a readable message,
    // "Amount cannot be 0".
    if (ui->TranAmt->text().trimmed().isEmpty()) ui->TranAmt->setText(QStringLiteral("0"));
    if (ui->TranDate->text().trimmed().isEmpty()) ui->TranDate->setText(GetServerDate(true));
    // Returns nothing, which lets each check show its box, move the focus and leave this void
    // method in one statement.
    auto fail = [this](QWidget* box, const QString& text) {
        MsgBox(text, MsgCritical, ActionTitle);
        box->setFocus();
    };
    if (ui->CompCode->currentText().isEmpty())
        return fail(ui->CompCode, tr("Company Code is require, Please check"));
    if (ui->TranType->currentIndex() < 0)
        return fail(ui->TranType, tr("Transaction Type is require, Please check"));
    const auto amt = Money::parse(ui->TranAmt->text());
    // Text that is not an amount, zero and negative values such as -5 are all refused here.
    if (!amt || *amt <= Money())
        return fail(ui->TranAmt, tr("Amount cannot be %1").arg(ui->TranAmt->text()));
    if (ui->TranDesc->text().trimmed().isEmpty())
        return fail(ui->TranDesc, tr("Transaction Description is require, Please check"));
    if (ui->CBCat->currentIndex() < 0)
        return fail(ui->CBCat, tr("Category is require, Please check"));
    QApplication::beep();
    if (MsgBox(tr("Confirm Save ?"), MsgYesNo | MsgQuestion, ActionTitle) != MsgResYes) return;
    CashBookEntry e;
    e.DocID = ui->CashBookNo->text().trimmed();
    e.CompCode = ui->CompCode->currentText();
    const QString dt = ui->TranDate->text().trimmed();
    // A text with a time keeps it. One with a date alone is stored at midnight, and one that
    // neither parser reads falls back to the server's current day.
    if (const auto full = ParseDateTime(dt)) e.TranDate = *full;
    else e.TranDate = QDateTime(ParseDate(dt).value_or(ServerToday()), QTime(0, 0));
    e.TranType = ui->TranType->currentText();
    e.TranDesc = ui->TranDesc->text();
    e.TranMemo = ui->TranMemo->toPlainText();
    e.TranAmt = *amt;
    e.CatCode = ui->CBCat->currentText();
    // The callback returns the memo for any column other than TranDesc, so a further column in the
    // list needs its own case here too.
    if (const auto tooLong = FindTooLongValue(QStringLiteral("CashBook"), {QStringLiteral("TranDesc"), QStringLiteral("TranMemo")},
                                              [&](const QString& c) { return c == QLatin1String("TranDesc") ? e.TranDesc : e.TranMemo; })) {
        MsgBox(ColumnTooLongMessage(*tooLong), MsgCritical, ActionTitle);
        return;
    }
    const CashBookSave s = SaveCashBookEntry(e);
    if (!s.ok) {
        // The form is left filled after a failure, so the user can try again without retyping.
        MsgBox(QStringLiteral("an error occur during saving record\n") + s.error, MsgCritical, ActionTitle);
        return;
    }
    MsgBox(tr("Cash Book Transaction saved"), MsgInformation, ActionTitle);
    ClearCashBookForm();
    FillCashBookLists();
}

void CashBookFrm::Command1_Click()
{
    const QString no = ui->CashBookNo->text().trimmed();
    if (no.isEmpty()) return;
    // Deleting depends on the user's own right; unlike editing, no supervisor sign-in is offered.
    if (!UserAllowDelete) {
        MsgBox(QStringLiteral("You are not allow to delete record"), MsgCritical, ActionTitle);
        return;
    }
    // The number is read once at the top, so the entry named in this question is the one that gets
    // deleted.
    if (MsgBox(QStringLiteral("Confirm to delete cash book transaction ") + no, MsgYesNo | MsgExclamation, ActionTitle) != MsgResYes) return;
    const CashBookDelete d = DeleteCashBookEntry(no);
    if (!d.ok) {
        MsgBox(QStringLiteral("an error occur during deleting record\n") + d.error, MsgCritical, ActionTitle);
        return;
    }
    // Deleting here does not refresh the cash book balance, so the message asks the user to
    // recalculate it.
    MsgBox(QStringLiteral("Cash book transaction ") + no + QStringLiteral(" deleted, please recalculate your cash book balance"),
           MsgInformation, ActionTitle);
    ClearCashBookForm();
    FillCashBookLists();
}
