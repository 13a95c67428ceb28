// The save command of the loan screen: its checks in order, then the record action of the mode.
#include "loans/record/ui/NewLoanFrm.h"
#include "core/ui/firstbox.h"
#include "ui_NewLoanFrm.h"
#include "acclink/ui/LinkAccSetupfrm.h"
#include "core/checks.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/settings.h"
#include "core/ui/modal.h"
#include "loans/parties/ui/LoanPartiesPart.h"
#include "loans/record/loanload.h"
#include "loans/record/loansave.h"
#include "users/ui/frmUserSignIn.h"
#include <QCoreApplication>
#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTableWidget>

namespace {
// Takes the loan form through a save and keeps its schedule grid consistent while it is edited.
// SaveCmd_Click settles the user's right, collects the boxes into a LoanFields map, checks and
// corrects that map, and hands it to the action of the current mode. A step that returns false has
// already told the user why or had a question declined, so the callers just stop.
// LoanEditAuthorised remembers a granted edit, and LoanSaveOk holds the result of a save or
// delete. Edits in the schedule grid update the capital and the heading totals at once, and the
// save reads the grid directly.
QString slotField(const QString& column)
{
    // Boxes that exist twice carry a slot number in their name, counted from 0, so the second
    // picture column belongs to Pic1_1.
    if (column == QLatin1String("Pic1")) return QStringLiteral("Pic1_0");
    if (column == QLatin1String("Pic2")) return QStringLiteral("Pic1_1");
    // A trailing 2 marks the second guarantor and is replaced by _1; other guarantor columns get
    // _0. GuarantorCompAdd2 is the exception: its 2 is part of the name, so it becomes
    // GuarantorCompAdd2_0, while GuarantorCompAdd22 loses one 2 and becomes GuarantorCompAdd2_1.
    if (column.startsWith(QLatin1String("Guarantor")))
        return column.endsWith(QLatin1Char('2')) && column != QLatin1String("GuarantorCompAdd2")
                   ? column.left(column.size() - 1) + QStringLiteral("_1")
                   : column + QStringLiteral("_0");
    return column;
}
}

QHash<QString, QString> NewLoanFrm::collectLoanFields() const
{
    LoanFields f;
    for (const QString& c : LoanMastInsertColumns(Sys.AMLA)) {
        // The creation columns are not taken from the form, except the loan ID, which the checks
        // and the save need.
        if (LoanMastCreationColumns().contains(c) && c != QLatin1String("LoanID")) continue;
        // These three columns get no entry in the map at all, which is different from an empty
        // text.
        if (c == QLatin1String("BankBook") || c == QLatin1String("ATMCardNo") || c == QLatin1String("ATMPinNo")) continue;
        f[c] = fieldText(slotField(c));
    }
    // GuarantorCompAdd2 of the first guarantor and GuarantorCompAdd22 of the second.
    f[QStringLiteral("GuarantorCompAdd2")] = fieldText(QStringLiteral("GuarantorCompAdd2_0"));
    f[QStringLiteral("GuarantorCompAdd22")] = fieldText(QStringLiteral("GuarantorCompAdd2_1"));
    // Stored as the position in the list and not as its text; saveLoanRecord also tests for
    // position 0.
    f[QStringLiteral("DragLoan")] = QString::number(ui->DragLoan->currentIndex());
    // Comes from the member and not from a box, so it is set after the loop, over anything read
    // there.
    if (Sys.AMLA) f[QStringLiteral("AMLAID")] = LoanAmlaId;
    return f;
}

bool NewLoanFrm::CheckScheduleCapital()
{
    // Adds the capital in column 3; a missing or unreadable cell counts as zero. The match must be
    // exact: 400, 400 and 200 tally with a loan of 1000, while 999.99 is refused.
    Money sum;
    for (int r = 0; r < ui->SchDG->rowCount(); ++r)
        if (auto* it = ui->SchDG->item(r, 3)) sum += Money::parse(it->text()).value_or(Money());
    const Money loan = Money::parse(ui->LoanAmt->text()).value_or(Money());
    if (sum == loan) return true;
    MsgBox(QStringLiteral("Total capital payable ") + sum.toDisplay() + QStringLiteral(" not tally with loan amount ") +
               loan.toDisplay(),
           MsgCritical, windowTitle());
    return false;
}

void NewLoanFrm::connectScheduleGrid()
{
    // These triggers only say how an edit starts. Which cells accept one depends on the item flags
    // set by prepareScheduleGrid.
    ui->SchDG->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    // itemChanged also fires when code changes an item, so the methods that write to the cells
    // block the grid's signals first.
    connect(ui->SchDG, &QTableWidget::itemChanged, this, &NewLoanFrm::SchDG_AfterEdit);
    connect(ui->SchChanged, &QCheckBox::toggled, this, &NewLoanFrm::prepareScheduleGrid);
}

// Only the payable column can be edited, and only while "New Schedule" is ticked; each cell
// keeps its text before the edit, so that a refused entry can be put back.
void NewLoanFrm::prepareScheduleGrid()
{
    // Changing flags or data emits itemChanged, which would run SchDG_AfterEdit for cells nobody
    // has edited.
    QSignalBlocker b(ui->SchDG);
    const bool editable = ui->SchChanged->isChecked();
    for (int r = 0; r < ui->SchDG->rowCount(); ++r)
        for (int c = 0; c < ui->SchDG->columnCount(); ++c) {
            QTableWidgetItem* it = ui->SchDG->item(r, c);
            // A cell without an item has nowhere to keep flags or text, and a new item is editable
            // by default, so one is made here and its flags are set below.
            if (!it) ui->SchDG->setItem(r, c, it = new QTableWidgetItem());
            it->setFlags(editable && c == 2 ? it->flags() | Qt::ItemIsEditable : it->flags() & ~Qt::ItemIsEditable);
            it->setData(Qt::UserRole, it->text());
        }
}

void NewLoanFrm::SchDG_AfterEdit(QTableWidgetItem* item)
{
    if (!item || item->column() != 2) return;
    QSignalBlocker b(ui->SchDG);
    const auto amt = Money::parse(item->text().trimmed());
    if (!amt) {
        MsgBox(QStringLiteral("Invlid amount"), MsgCritical, windowTitle());
        // Puts back the last accepted text and leaves before the capital and the totals are
        // touched.
        item->setText(item->data(Qt::UserRole).toString());
        return;
    }
    item->setText(amt->toDisplay());
    // The accepted amount becomes the text that the next refused entry falls back to.
    item->setData(Qt::UserRole, item->text());
    const int r = item->row();
    const Money interest = ui->SchDG->item(r, 4) ? Money::parse(ui->SchDG->item(r, 4)->text()).value_or(Money()) : Money();
    if (QTableWidgetItem* cap = ui->SchDG->item(r, 3)) {
        // Interest stays fixed and capital takes up the difference: a payable of 550 with interest
        // of 50 gives a capital of 500. CheckScheduleCapital later compares the sum of these with
        // the loan amount.
        cap->setText((*amt - interest).toDisplay());
        cap->setData(Qt::UserRole, cap->text());
    }
    ShowScheduleTotals();
}

void NewLoanFrm::ShowScheduleTotals()
{
    Money sums[3];
    for (int r = 0; r < ui->SchDG->rowCount(); ++r)
        for (int c = 0; c < 3; ++c)
            if (auto* it = ui->SchDG->item(r, c + 2)) sums[c] += Money::parse(it->text()).value_or(Money());
    const QString names[3] = {QCoreApplication::translate("LoanScheduleGrid", "Payable"),
                              QCoreApplication::translate("LoanScheduleGrid", "Capital"),
                              QCoreApplication::translate("LoanScheduleGrid", "Interest")};
    for (int c = 0; c < 3; ++c) {
        QTableWidgetItem* h = ui->SchDG->horizontalHeaderItem(c + 2);
        if (!h) ui->SchDG->setHorizontalHeaderItem(c + 2, h = new QTableWidgetItem());
        // The heading is built from the plain name each time, so an older total is replaced and
        // not added to.
        h->setText(names[c] + QStringLiteral(" (") + sums[c].toDisplay() + QLatin1Char(')'));
    }
}

void NewLoanFrm::BuildRepaymentMemo()
{
    // A memo that already has text is left alone, so the clerk's own wording is not overwritten.
    if (!ui->Memo3->toPlainText().isEmpty()) return;
    QVector<Money> payables;
    for (int r = 0; r < ui->SchDG->rowCount(); ++r)
        payables << (ui->SchDG->item(r, 2) ? Money::parse(ui->SchDG->item(r, 2)->text()).value_or(Money()) : Money());
    const QString text = RepaymentMemoText(payables);
    if (text.isEmpty()) return;
    ui->Memo3->setPlainText(text);
    StoreRepaymentMemo(ui->LoanID->text(), text);
}

void NewLoanFrm::emptyAfterRecordAction()
{
    // Ends a delete, close or open. The form is cleared first, so the loads after it run without
    // the loan that was just handled.
    ClearLoanForm();
    LoadPaymentRecords();
    LoadDrawdowns();
    FillLoanCombos();
}

void NewLoanFrm::SaveCmd_Click()
{
    // A copy, because saveLoanRecord switches LoanScreenMode to Edit, while the steps of this save
    // must all work with the mode it began in.
    const QString mode = LoanScreenMode;
    if (!authoriseLoanSave(mode)) return;
    // checkLoanSave fills this map and may correct it, and the save then uses that same map, so
    // what was checked is what gets saved.
    LoanFields f;
    if (!checkLoanSave(mode, f)) return;
    QApplication::beep();
    if (mode == LoanMode::New || mode == LoanMode::Edit) saveLoanRecord(mode, f);
    else if (mode == LoanMode::Delete) deleteLoanRecord(mode);
    else if (mode == LoanMode::Close || mode == LoanMode::Open) closeOrOpenLoanRecord(mode);
}

// A refused check: its message, and the focus in its box on the box's tab.
void NewLoanFrm::showSaveRefusal(const LoanCheckResult& check, const QString& mode)
{
    // The check chooses the caption: the window's title or the name of the mode.
    MsgBox(check.message, MsgCritical, check.captionTitle ? windowTitle() : mode);
    if (check.field.isEmpty()) return;
    QWidget* w = findChild<QWidget*>(slotField(check.field));
    if (!w) return;
    // Climbs from the box through its parents until one of them is a page of SSTab1. A box outside
    // the tabs leaves the open page as it is.
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (ui->SSTab1->indexOf(p) >= 0) {
            ui->SSTab1->setCurrentWidget(p);
            break;
        }
    w->setFocus();
}

// An edit without the edit right needs a supervisor's sign-in; a special user saves nothing.
bool NewLoanFrm::authoriseLoanSave(const QString& mode)
{
    if (mode == LoanMode::Edit && !UserAllowEdit && !LoanEditAuthorised) {
        // Cleared before the sign-in, so that an approval given earlier for something else does
        // not count here.
        SupervisorApproved = false;
        frmUserSignIn sign(this);
        ShowModal(sign);
        if (!SupervisorApproved) {
            MsgBox(QStringLiteral("User ") + CurrentUserID + QStringLiteral(" Level not allow to edit or delete loan record"),
                   MsgCritical, mode);
            return false;
        }
        // Remembered, so that the next save of this edit does not ask for the supervisor again.
        LoanEditAuthorised = true;
    }
    // Tested after the sign-in and in every mode, so a supervisor's approval does not lift it.
    if (UserSpecial) {
        MsgBox(QStringLiteral("You are not allow to amend this record"), MsgCritical, mode);
        return false;
    }
    return true;
}

// The checks of every mode, in order, with their questions; f gets the record to save.
bool NewLoanFrm::checkLoanSave(const QString& mode, LoanFields& f)
{
    f = collectLoanFields();
    // CheckLoanSaveFields may change values in f. The copy shows which ones, and only those are
    // written back to their boxes.
    const LoanFields before = f;
    const LoanCheckResult check = CheckLoanSaveFields(f);
    // Done before the result is looked at, so the screen shows the corrected values even when the
    // check refuses the record.
    for (auto it = f.cbegin(); it != f.cend(); ++it)
        if (before.value(it.key()) != it.value()) setFieldText(slotField(it.key()), it.value());
    if (!check.ok()) {
        showSaveRefusal(check, mode);
        return false;
    }
    try {
        if (!checkLoanRecordRules(mode, f)) return false;
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("an error occur during reading record\n") + e.text(), MsgCritical, mode);
        return false;
    }
    // The capital has to tally only when a new schedule is ticked.
    if (ui->SchChanged->isChecked() && !CheckScheduleCapital()) return false;
    const QString interest = LoanTotalInterestWarning(f);
    if (!interest.isEmpty() && MsgBox(interest, MsgYesNo | MsgExclamation, windowTitle()) != MsgResYes) return false;
    // Comes last because it may still fill in the loan purpose, both in f and on the screen.
    return checkLoanAmla(mode, f);
}

// The checks that read the database. Throws DbError.
bool NewLoanFrm::checkLoanRecordRules(const QString& mode, const LoanFields& f)
{
    // The record as the save will check it, before any question is asked.
    if (mode == LoanMode::New || mode == LoanMode::Edit) {
        // The second argument is true for a new loan, and for an edit only while its terms may be
        // changed.
        const LoanCheckResult record = CheckLoanRecord(f, mode == LoanMode::New || LoanTermsEditable);
        if (!record.ok()) {
            showSaveRefusal(record, mode);
            return false;
        }
    }
    // An empty message means that the old loan code is accepted; the other message texts in this
    // method work the same way.
    const QString old = CheckOldLoanCodeMessage(ui->OldLoanCode->text(), ui->CompCode->currentText(), ui->LoanID->text());
    if (!old.isEmpty()) {
        MsgBox(old, MsgCritical, mode);
        ui->SSTab1->setCurrentIndex(0);
        ui->OldLoanCode->setFocus();
        return false;
    }
    const LoanRateFloorCheck floor = CheckLoanRateFloor(f, mode == LoanMode::New);
    if (!floor.message.isEmpty()) {
        // A rate below the floor is either refused outright or put to the user as a question, as
        // the check decides.
        if (floor.refused) {
            MsgBox(floor.message, MsgCritical, windowTitle());
            return false;
        }
        if (MsgBox(floor.message, MsgYesNo | MsgExclamation, windowTitle()) != MsgResYes) return false;
    }
    const QString instalments = LoanInstalmentTotalWarning(f);
    if (!instalments.isEmpty() && MsgBox(instalments, MsgYesNo | MsgExclamation, windowTitle()) != MsgResYes) return false;
    if (Sys.LinkAcc == QLatin1String("1") &&
        !EnsureAccountLinks(QStringLiteral("'HP','TL','MRTA','Stamp','Fire','Legal','Process','Misc'"), windowTitle(), this))
        return false;
    // The credit limit is checked only while the amount box can be edited. CheckCreditLimit fills
    // in remaining, which the message shows.
    if (ui->LoanAmt->isEnabled()) {
        Money remaining;
        if (!CheckCreditLimit(f.value("CustID"), f.value("LoanID"), Money::parse(f.value("LoanAmt")).value_or(Money()), remaining)) {
            MsgBox(QStringLiteral("Loan amount cannot exceed ") + remaining.toDisplay() + QStringLiteral(", please check !"),
                   MsgExclamation, windowTitle());
            return false;
        }
    }
    return true;
}

// The AML/CFT cash threshold of the loan amount, with the loan purpose it may fill in.
bool NewLoanFrm::checkLoanAmla(const QString& mode, LoanFields& f)
{
    // True here means that the check does not apply: the feature is off, its tab is hidden, the
    // company does not use it, or the loan is being deleted.
    if (!Sys.AMLA || !ui->SSTab1->isTabVisible(9) || mode == LoanMode::Delete || !CompanyAMLAOn) return true;
    const LoanAmlaCheck aml = CheckLoanAmlaThreshold(f.value("LoanAmt"), ui->AMLACode->currentText(), CompanyAMLALoanLimit,
                                                     CompanyAMLAWarningOnly, Sys.AutoLoanPurpose);
    // Shown whether or not the save may go on; only aml.stop holds it back.
    if (!aml.message.isEmpty()) MsgBox(aml.message, MsgOkOnly | MsgExclamation, QStringLiteral("AML/CFT Alert"));
    if (aml.stop) {
        ui->SSTab1->setCurrentIndex(9);
        ui->AMLACode->setFocus();
        return false;
    }
    if (!aml.purpose.isEmpty()) {
        setFieldText(QStringLiteral("AMLACode"), aml.purpose);
        // Read back from the box, so f carries what the form really holds after the purpose was
        // set.
        f[QStringLiteral("AMLACode")] = fieldText(QStringLiteral("AMLACode"));
    }
    return true;
}

LoanSaveInput NewLoanFrm::loanSaveInput(const QString& mode, const LoanFields& f) const
{
    // Gathers what SaveLoan needs from the widgets and members into one value, so the save gets
    // everything in a single argument.
    LoanSaveInput in;
    in.fields = f;
    in.mode = mode;
    in.amla = Sys.AMLA;
    in.termsEditable = LoanTermsEditable;
    in.schChanged = ui->SchChanged->isChecked();
    for (int r = 0; r < ui->SchDG->rowCount(); ++r) {
        auto cell = [&](int c) { return ui->SchDG->item(r, c) ? ui->SchDG->item(r, c)->text().trimmed() : QString(); };
        // Takes columns 0, 2 and 3 of each row, with an empty text for a missing cell. The rows
        // are always passed, and schChanged tells whether a new schedule was ticked.
        in.specialSchedule.push_back({cell(0), cell(2), cell(3)});
    }
    if (auto* parties = findChild<LoanPartiesPart*>(QString(), Qt::FindDirectChildrenOnly)) in.importedAppId = parties->ImportedAppID;
    for (int s = 0; s < 2; ++s) in.pendingGuarantorPhoto[s] = PendingGuarantorPhoto[s];
    return in;
}

// New and Edit: the save, its postings, then the loan loaded again in Edit mode.
void NewLoanFrm::saveLoanRecord(const QString& mode, const LoanFields& f)
{
    // Saying no here leaves LoanSaveOk and the form as they were.
    if (MsgBox(tr("Confirm to save ?"), MsgYesNo | MsgQuestion,
               mode) != MsgResYes)
        return;
    LoanSaveOk = true;
    const LoanSaveInput in = loanSaveInput(mode, f);
    LoanSaveOutcome o;
    {
        // The inner block ends the busy cursor as soon as SaveLoan returns, before a message box
        // opens.
        BusyCursor busy;
        o = SaveLoan(in);
    }
    if (!o.ok) {
        LoanSaveOk = false;
        {
            // Shows the ID that came back with the failure. Signals are blocked so that setting
            // the text does not set off the box's own handlers.
            QSignalBlocker b(ui->LoanID);
            ui->LoanID->setText(o.loanId);
        }
        // A refusal is a failed check with its own message and box; otherwise the error text is
        // shown.
        if (!o.refusal.ok()) showSaveRefusal(o.refusal, mode);
        else MsgBox(QStringLiteral("An error occurs during saving loan\n") + o.error + QLatin1Char('\n'), MsgCritical, mode);
        return;
    }
    LoanSaveOk = true;
    DataChanged = true;
    LoanEditAuthorised = true;
    // These photos and the imported application went in with this save, so they are dropped to
    // keep the next save from using them again.
    for (int s = 0; s < 2; ++s) PendingGuarantorPhoto[s].clear();
    if (auto* parties = findChild<LoanPartiesPart*>(QString(), Qt::FindDirectChildrenOnly)) parties->ImportedAppID.clear();
    // Must be built before CmdClear_Click below, because the customer name and the DragLoan
    // position are read from the form.
    const LoanPosting posting{o.loanId, f.value("TrxDate"), f.value("CustID"), ui->CustName->text(), f.value("Bank"),
                              ui->DragLoan->currentIndex() == 0, f.value("TermInt"), f.value("DepositAmt"),
                              f.value("OathsAmt"), f.value("LegalFee"), f.value("ProcessFee"), f.value("MiscAmt")};
    // An edit posts again only when a posted value changed since the load.
    if (LoanPostingNeeded(o.created, LoadedPosting, posting)) PostLoanCharges(posting, windowTitle());
    MsgBox(tr("Loan ID %1 saved").arg(o.loanId), MsgInformation, mode);
    // Set before the reload, so that the saved loan comes back as an edit even when it was new.
    LoanScreenMode = LoanMode::Edit;
    setWindowTitle(LoanMode::Edit + QStringLiteral(" - ") + CurrentCompDesc);
    CmdClear_Click();
    // Set once more after the clear, so the clerk can go on editing the saved loan without another
    // sign-in.
    LoanEditAuthorised = true;
    {
        QSignalBlocker b(ui->LoanID);
        ui->LoanID->setText(o.loanId);
    }
    LoadLoan();
    // Needs the reloaded form, since it works from the schedule grid, the memo box and the loan
    // ID.
    BuildRepaymentMemo();
    // The clerk goes on from the first box, not from Clear (where Enter would clear the form).
    FocusFirstBox(this);
}

// Delete: the loan with its payments, after the clerk confirmed both.
void NewLoanFrm::deleteLoanRecord(const QString& mode)
{
    // Kept in a variable, so that the questions, the delete and the messages all name the same
    // loan.
    const QString loanId = ui->LoanID->text();
    if (MsgBox(QStringLiteral("Confirm to delete Loan ID ") + loanId + QStringLiteral(" ?"), MsgYesNo | MsgQuestion, mode) !=
        MsgResYes)
        return;
    LoanSaveOk = true;
    int payments = 0;
    try {
        // Counted first so that the second question can give the number. The same count is passed
        // to DeleteLoanRecord below.
        payments = CountLoanPayments(loanId);
    } catch (const DbError& e) {
        LoanSaveOk = false;
        MsgBox(QStringLiteral("An error occurs during deleting loan\n") + e.text(), MsgCritical, mode);
        return;
    }
    // Asked before the delete's transaction opens, so no lock waits on the user.
    if (payments > 0) {
        QApplication::beep();
        if (MsgBox(QStringLiteral("Warning! \r\n") + QString::number(payments) +
                       QStringLiteral(" payment record(s)\r\nwill be deleted\r\n Proceed on ?"),
                   MsgYesNo | MsgQuestion, mode) != MsgResYes) {
            LoanSaveOk = false;
            return;
        }
    }
    // Taken from the form while it still shows the loan; a successful delete empties it.
    const LoanDeleteAudit audit{ui->CompCode->currentText(), ui->LoanAmt->text(), ui->PayOutAmt->text(), fieldText("TrxDate")};
    LoanRecordOutcome r;
    {
        BusyCursor busy;
        r = DeleteLoanRecord(loanId, payments, mode, audit);
    }
    LoanSaveOk = r.ok;
    if (!r.ok) {
        MsgBox(QStringLiteral("An error occurs during deleting loan\n") + r.error, MsgCritical, mode);
        // A failed delete leaves the loan on the screen, so the clerk can try again.
        return;
    }
    MsgBox(QStringLiteral("Loan ID ") + loanId + QStringLiteral(" deleted"), MsgInformation, mode);
    emptyAfterRecordAction();
}

// Close and Open: the loan's status, then the screen emptied whatever the outcome.
void NewLoanFrm::closeOrOpenLoanRecord(const QString& mode)
{
    const QString loanId = ui->LoanID->text();
    const bool close = mode == LoanMode::Close;
    // Saying no returns at once and keeps the loan on the screen.
    if (MsgBox(QStringLiteral("Confirm to ") + (close ? QStringLiteral("close") : QStringLiteral("open")) +
                   QStringLiteral(" Loan ID ") + loanId + QStringLiteral(" ?"),
               MsgYesNo | MsgQuestion, mode) != MsgResYes)
        return;
    LoanRecordOutcome r;
    {
        BusyCursor busy;
        // Both calls return the same kind of outcome, so one message block serves the two modes.
        r = close ? CloseLoanRecord(loanId, mode) : ReopenLoanRecord(loanId, mode);
    }
    if (r.ok)
        MsgBox(QStringLiteral("Loan ID ") + loanId + (close ? QStringLiteral(" closed") : QStringLiteral(" opened")),
               MsgInformation, mode);
    else
        MsgBox((close ? QStringLiteral("an error occur during closing loan\n") : QStringLiteral("an error occur during opening loan\n")) +
                   r.error,
               MsgCritical, mode);
    emptyAfterRecordAction();
}
