/*
 * Enters, finds, changes and deletes single expense records, each with a debit or a credit amount.
 * An empty TrxID means a new record; leaving the box with a number in it, or picking one in the
 * search, loads that record through LoadExpense. Saving checks the boxes in turn, builds an
 * ExpenseRow and puts the resulting number back in TrxID. A load or a save locks the company, and
 * ClearExpenseForm releases it for users who may choose one and makes saving possible again.
 */
#include "backoffice/ui/PersonalEpxFrm.h"
#include "core/access.h"
#include "core/ui/firstbox.h"
#include "core/datecheck.h"
#include "ui_PersonalEpxFrm.h"
#include "backoffice/expenses.h"
#include "backoffice/ui/screenkit.h"
#include "core/checks.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/lists.h"
#include "core/logs.h"
#include "core/money.h"
#include "core/prompts.h"
#include "core/ui/lists_ui.h"
#include "core/ui/modal.h"
#include "core/ui/screenrules.h"
#include "lookup/ui/PopupFrm.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>


PersonalEpxFrm::PersonalEpxFrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::PersonalEpxFrm>())
{
    ui->setupUi(this);
    Label3 = ui->Label3;
    Label6 = ui->Label6;
    Label2 = ui->Label2;
    Label1 = ui->Label1;
    Label16 = ui->Label16;
    Label4 = ui->Label4;
    Label5 = ui->Label5;
    Label7 = ui->Label7;
    Label9 = ui->Label9;
    TrxID = ui->TrxID;
    CompCode = ui->CompCode;
    ExpDate = ui->ExpDate;
    UserID = ui->UserID;
    ExpDesc = ui->ExpDesc;
    DebitAmt = ui->DebitAmt;
    CreditAmt = ui->CreditAmt;
    Bank = ui->Bank;
    ChqNo = ui->ChqNo;
    CBCat = ui->CBCat;
    SearchCmd = ui->SearchCmd;
    SaveCmd = ui->SaveCmd;
    DeleteCmd = ui->DeleteCmd;
    Command2 = ui->Command2;
    CancelCmd = ui->CancelCmd;

    // The Chinese caption names the company as well.
    if (ChineseLanguage) setWindowTitle(tr("Expenses") + QStringLiteral(" - ") + CurrentCompDesc);
    // The box ExpDesc is paired with the column TrxDesc by hand, as their names differ.
    LimitToColumns(this, QStringLiteral("PersonalExp"), {{QStringLiteral("ExpDesc"), QStringLiteral("TrxDesc")}});
    TabMovesFocus(this);
    for (QWidget* w : {static_cast<QWidget*>(TrxID), static_cast<QWidget*>(ExpDate), static_cast<QWidget*>(DebitAmt),
                       static_cast<QWidget*>(CreditAmt), static_cast<QWidget*>(ChqNo)})
        EnterMovesOn(w);
    OnLeave(TrxID, [this] {
        // An empty number passes without a read, since a new expense has none yet. LoadExpense
        // runs only for a filled box and has shown its own message when it returns false.
        if (TrxID->text().trimmed().isEmpty() || LoadExpense()) return;
        // A number not found keeps the focus: no command runs on the emptied screen.
        ClearExpenseForm();
        TrxID->setFocus();
    });
    OnLeave(ExpDate, [this] {
        const QString t = ExpDate->text().trimmed();
        if (t.isEmpty()) return;
        if (const auto d = ParseTypedDate(t)) ExpDate->setText(d->toString(QStringLiteral("dd-MM-yyyy")));
        else {
            MsgBox(tr("Invalid Expenses Date"), MsgCritical, windowTitle());
            ExpDate->setFocus();
        }
    });
    // Each amount box gets the other as its counterpart, because a positive amount in one sets the
    // other to zero.
    OnLeave(DebitAmt, [this] { amountLeft(DebitAmt, CreditAmt, true); });
    OnLeave(CreditAmt, [this] { amountLeft(CreditAmt, DebitAmt, false); });
    // Only a choice made by the user fires activated, so the company set by a load or a clear is
    // not checked here.
    connect(CompCode, &QComboBox::activated, this, [this] { CheckCompanyAccess(CompCode); });
    connect(SearchCmd, &QPushButton::clicked, this, &PersonalEpxFrm::searchExpense);
    connect(SaveCmd, &QPushButton::clicked, this, &PersonalEpxFrm::SaveCmd_Click);
    connect(DeleteCmd, &QPushButton::clicked, this, &PersonalEpxFrm::DeleteCmd_Click);
    connect(Command2, &QPushButton::clicked, this, &PersonalEpxFrm::ClearExpenseForm);
    connect(CancelCmd, &QPushButton::clicked, this, &QDialog::reject);
    FillExpenseLists();
    FocusFirstBoxOnOpen(this);
}

PersonalEpxFrm::~PersonalEpxFrm() { HandOverText.clear(); }

// Fills the three lists in one try block, so an error stops the filling and lists further down
// keep what they had. The user box is set after the block and is filled either way.
void PersonalEpxFrm::FillExpenseLists()
{
    try {
        QSignalBlocker block(CompCode);
        CompCode->clear();
        const Recordset rs = OpenQuery(QStringLiteral("SELECT CompCode FROM CompMast ORDER BY CompCode"));
        for (int i = 0; i < rs.rowCount(); ++i) {
            const QString c = rs.text(i, 0);
            if (UserSeesCompany(c)) CompCode->addItem(c);
        }
        // A user whose list lacks the login company is offered the login company alone.
        if (CompCode->findText(CurrentCompCode) < 0 && UserCompanyCodes().isEmpty()) CompCode->addItem(CurrentCompCode);
        CompCode->setCurrentIndex(CompCode->findText(CurrentCompCode));
        CompCode->setEnabled(true);
        Bank->clear();
        Bank->addItems(ListEntries(QStringLiteral("BankMast"), QStringLiteral("BankCode"), false));
        Bank->setEnabled(Bank->count() > 0);
        // No bank selected is a valid state: SaveCmd_Click stores it as CASH.
        Bank->setCurrentIndex(-1);
        CBCat->clear();
        CBCat->addItems(ListEntries(QStringLiteral("CashBookCat"), QStringLiteral("CatCode"), false));
        CBCat->setEnabled(CBCat->count() > 0);
        // No category is preselected, and a save is refused until the user picks one.
        CBCat->setCurrentIndex(-1);
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("an error occur during reading record\n") + e.text(), MsgCritical, windowTitle());
    }
    UserID->setText(CurrentUserID);
}

void PersonalEpxFrm::ClearExpenseForm()
{
    for (QLineEdit* e : {TrxID, ExpDate, DebitAmt, CreditAmt, ChqNo}) e->clear();
    ExpDesc->setEditText(QString());
    CBCat->setCurrentIndex(-1);
    Bank->setCurrentIndex(-1);
    CompCode->setCurrentIndex(CompCode->findText(CurrentCompCode));
    // A load or a save has locked the company; it opens again only for users who may choose one.
    CompCode->setEnabled(UserMayChooseCompany());
    // A successful save turns this button off, and here it comes back for the next entry.
    SaveCmd->setEnabled(true);
}

// Checks and formats one amount as its box is left; income only chooses between the debit and the
// credit wording. An empty box passes, while unreadable or negative text brings the focus back.
bool PersonalEpxFrm::amountLeft(QLineEdit* box, QLineEdit* other, bool income)
{
    const QString t = box->text().trimmed();
    if (t.isEmpty()) return true;
    const auto m = Money::parse(t);
    if (!m || *m < Money()) {
        const QString bad = income ? tr("Invald Debit Amount") : tr("Invald Credit Amount");
        const QString neg = income ? tr("Debit Amount cannot less then 0") : tr("Credit Amount cannot less then 0");
        MsgBox(!m ? bad : neg, MsgCritical, windowTitle());
        box->setFocus();
        return false;
    }
    box->setText(m->toDisplay());
    // A record is meant to have one side only: 120 entered as debit sets a credit of 45.00 to
    // 0.00. A zero leaves the other box alone, or passing through an unused box would wipe the
    // amount already typed.
    if (*m > Money()) other->setText(QStringLiteral("0.00"));
    return true;
}

void PersonalEpxFrm::searchExpense()
{
    const QString picked = PickFromLookup(this, QStringLiteral("ExpPop"));
    if (picked.isEmpty()) return;
    TrxID->setText(picked);
    // LoadExpense may fail after TrxID has been overwritten, so the whole form is cleared instead
    // of showing the picked number above another record's values.
    if (!LoadExpense()) ClearExpenseForm();
}

// Returns false for a read error, an unknown number and a record of a company the user does not
// have, and changes no box in those cases. What to do with the form is left to the caller.
bool PersonalEpxFrm::LoadExpense()
{
    const ExpenseLoad l = ::LoadExpense(TrxID->text());
    if (!l.ok) {
        MsgBox(QStringLiteral("an error occur during reading record\n") + l.error, MsgCritical, windowTitle());
        return false;
    }
    // A record of a company outside the user's list gets the same answer as a number that does not
    // exist.
    if (!l.found || (!UserSeesAllCompanies() && CompCode->findText(l.row.CompCode) < 0)) {
        MsgBox(tr("Record not found"), MsgCritical, windowTitle());
        return false;
    }
    const ExpenseRow& r = l.row;
    // Only a user who sees all companies gets this far with a company that is not listed. It is
    // added, because otherwise findText would give -1 and leave the box without a company.
    if (CompCode->findText(r.CompCode) < 0) CompCode->addItem(r.CompCode);
    CompCode->setCurrentIndex(CompCode->findText(r.CompCode));
    TrxID->setText(r.TrxID);
    ExpDate->setText(r.TrxDate.toString(QStringLiteral("dd-MM-yyyy")));
    ExpDesc->setEditText(r.TrxDesc);
    DebitAmt->setText(r.DebitAmt.toDisplay());
    CreditAmt->setText(r.CreditAmt.toDisplay());
    UserID->setText(r.UserID);
    if (CBCat->findText(r.CBCat) >= 0) CBCat->setCurrentIndex(CBCat->findText(r.CBCat));
    if (Bank->findText(r.Bank) >= 0) Bank->setCurrentIndex(Bank->findText(r.Bank));
    ChqNo->setText(r.ChqNo);
    // The company of a stored record cannot be changed here, and DeleteCmd_Click passes it on
    // together with the number.
    CompCode->setEnabled(false);
    return true;
}

void PersonalEpxFrm::SaveCmd_Click()
{
    // Blank amounts become 0 so that they parse below; if both are zero, the later check refuses
    // the save.
    if (DebitAmt->text().trimmed().isEmpty()) DebitAmt->setText(QStringLiteral("0"));
    if (CreditAmt->text().trimmed().isEmpty()) CreditAmt->setText(QStringLiteral("0"));
    // Applies to existing records only, those with a number. A user without the edit right needs
    // BoCoSignEdit to succeed; a new expense goes straight on.
    if (!TrxID->text().trimmed().isEmpty() && !UserAllowEdit && !BoCoSignEdit(this, QT_TRANSLATE_NOOP("BackOffice", "User %1 Level not allow to edit or delete expenses record"))) return;
    auto fail = [this](QWidget* box, const QString& text) {
        MsgBox(text, MsgCritical, windowTitle());
        box->setFocus();
    };
    if (CompCode->currentText().isEmpty()) return fail(CompCode, tr("Company Code is require"));
    if (ExpDate->text().trimmed().isEmpty()) return fail(ExpDate, tr("Expenses Date is require"));
    // Parsed again although leaving the box already checks it, because the record needs the date
    // value and not its text.
    const auto date = ParseTypedDate(ExpDate->text());
    if (!date) return fail(ExpDate, tr("Invalid Expenses Date"));
    if (ExpDesc->currentText().trimmed().isEmpty()) return fail(ExpDesc, tr("Expenses Desc is require"));
    const auto debit = Money::parse(DebitAmt->text());
    const auto credit = Money::parse(CreditAmt->text());
    if (!debit || *debit < Money()) return fail(DebitAmt, tr("Invald Debit Amount"));
    if (!credit || *credit < Money()) return fail(CreditAmt, tr("Invald Credit Amount"));
    if (debit->isZero() && credit->isZero())
        return fail(DebitAmt, tr("Debit or Credit Amount is require"));
    if (CBCat->currentIndex() < 0) return fail(CBCat, tr("Category is require"));
    // A bank other than CASH requires a cheque number; with no bank selected the number may stay
    // empty.
    const QString bank = Bank->currentIndex() < 0 ? QStringLiteral("CASH") : Bank->currentText();
    if (bank != QLatin1String("CASH") && ChqNo->text().trimmed().isEmpty())
        return fail(ChqNo, tr("Cheque No is require"));
    ExpenseRow r;
    r.TrxID = TrxID->text().trimmed();
    r.CompCode = CompCode->currentText();
    // The user now logged in is stored, not the name in the UserID box, which after a load shows
    // who is on the record.
    r.UserID = CurrentUserID;
    r.TrxDate = *date;
    r.TrxDesc = ExpDesc->currentText();
    r.DebitAmt = *debit;
    r.CreditAmt = *credit;
    r.CBCat = CBCat->currentText();
    r.Bank = bank;
    r.ChqNo = ChqNo->text();
    // The lambda hands over the value for each column name. The length test comes before the
    // question, so the user is not asked to confirm a text that the columns cannot hold.
    if (const auto tooLong = FindTooLongValue(QStringLiteral("PersonalExp"), {QStringLiteral("TrxDesc"), QStringLiteral("ChqNo")},
                                              [&](const QString& c) { return c == QLatin1String("TrxDesc") ? r.TrxDesc : r.ChqNo; })) {
        MsgBox(ColumnTooLongMessage(*tooLong), MsgCritical, windowTitle());
        return;
    }
    if (MsgBox(tr("Confirm to save Expenses?"), MsgYesNo | MsgExclamation, windowTitle()) != MsgResYes) return;
    // Description, debit, credit, date: the texts as shown on the screen, in the order that
    // DeleteCmd_Click uses too.
    const QStringList audit = {r.TrxDesc, DebitAmt->text(), CreditAmt->text(), ExpDate->text()};
    const ExpenseSave s = ::SaveExpense(r, audit);
    if (!s.ok) {
        MsgBox(QStringLiteral("an error occur during saving expenses") + s.error, MsgCritical, windowTitle());
        return;
    }
    TrxID->setText(s.TrxID);
    // Written only after the save has succeeded, so a refused or failed save leaves no line in the
    // day log.
    WriteDayLogLine(ActionTitle + QStringLiteral(" (") + r.TrxDesc + QStringLiteral(" debit-") + DebitAmt->text() + QStringLiteral(" credit-")
                + CreditAmt->text() + QStringLiteral(")"));
    CompCode->setEnabled(false);
    // Keeps a second click from saving the same entry again.
    SaveCmd->setEnabled(false);
    MsgBox(tr("Expenses saved"), MsgInformation, windowTitle());
}

void PersonalEpxFrm::DeleteCmd_Click()
{
    const QString no = TrxID->text().trimmed();
    if (no.isEmpty()) return;
    // Unlike editing, deleting offers no co-signing: without the right it ends here.
    if (!UserAllowDelete) {
        MsgBox(QStringLiteral("You are not allow to delete record"), MsgCritical, windowTitle());
        return;
    }
    if (MsgBox(tr("Confirm to delete record?"), MsgYesNo | MsgExclamation, windowTitle()) != MsgResYes) return;
    // The texts on the screen go along with the number and company, so they must be read before
    // ClearExpenseForm empties the boxes.
    const ExpenseDelete d = ::DeleteExpense(no, CompCode->currentText(), {ExpDesc->currentText(), DebitAmt->text(), CreditAmt->text(), ExpDate->text()});
    if (!d.ok) {
        MsgBox(QStringLiteral("an error occur during deleting record\n") + d.error, MsgCritical, windowTitle());
        return;
    }
    // After an error or an unknown number the form keeps its contents; it is cleared only once the
    // record is really gone.
    if (!d.found) {
        MsgBox(tr("Record not found"), MsgCritical, windowTitle());
        return;
    }
    MsgBox(tr("Record deleted"), MsgInformation, windowTitle());
    ClearExpenseForm();
}
