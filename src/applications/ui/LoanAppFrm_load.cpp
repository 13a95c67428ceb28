// The loan application screen's loading: lists, a new or a stored application, the approval locks, clearing.
#include "applications/ui/LoanAppFrm.h"
#include "core/access.h"
#include "ui_LoanAppFrm.h"
#include "applications/appchecks.h"
#include "applications/appload.h"
#include "applications/appparties.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/ui/lists_ui.h"
#include <QSignalBlocker>

namespace {
// Lists that show no selection when the stored value is empty.
const QStringList kNoneWhenEmpty = {"CollateralID", "ValuerFrom", "PropertyType", "LandStatus", "PropertyStatus"};
}

// A handed-over application number takes precedence over a handed-over customer; with neither, the
// screen stays at the defaults set by FillApplicationLists. The lists have to be filled before
// LoadApplication runs, because it selects stored values by looking them up in those lists.
void LoanAppFrm::Form_Load()
{
    ui->SSTab1->setCurrentIndex(0);
    // Zero width keeps the cells of these two history columns in the grid while showing nothing of
    // them.
    ui->vsd->setColumnWidth(3, 0);
    ui->vsd->setColumnWidth(4, 0);
    setWindowTitle(QStringLiteral("Loan Application - ") + CurrentCompDesc);
    FillApplicationLists();
    if (!HandOverAppID.isEmpty()) {
        ui->AppID->setText(HandOverAppID);
        // LoadApplication stops at the first value it cannot show, with the earlier fields already
        // on the screen, so a failed load is cleared rather than left half filled.
        if (!LoadApplication()) ClearApplicationForm();
    } else if (!HandOverCustID.isEmpty()) {
        ui->CustID->setText(HandOverCustID);
        PrepareNewApplication();
    }
}

void LoanAppFrm::FillApplicationLists()
{
    BusyCursor busy;
    // What FillList returns decides whether the list can be used at all; the same holds for the
    // two lists below.
    ui->LoanTypeID->setEnabled(FillList(ui->LoanTypeID, QStringLiteral("LoanTypeMast"), QStringLiteral("LoanTypeID"), false));
    ui->CollateralID->setEnabled(FillList(ui->CollateralID, QStringLiteral("CollateralMast"), QStringLiteral("CollateralID"), false));
    ui->LoanPurpose->setEnabled(FillList(ui->LoanPurpose, QStringLiteral("GoldTypeMast"), QStringLiteral("GoldID"), false));
    FillListForUser(ui->CompCode, QStringLiteral("CompMast"), QStringLiteral("CompCode"), true);
    ui->CompCode->setEnabled(UserMayChooseCompany());
    // The login company is selected even when the list is disabled, so a user who may not choose
    // still has a company on the form.
    selectText(ui->CompCode, CurrentCompCode);
    selectText(ui->LoanTypeID, QStringLiteral("MONTH"));
    selectText(ui->LoanType, QStringLiteral("Secured"));
    ui->DragLoan->setCurrentIndex(0);
    selectText(ui->LoanPurpose, QStringLiteral("NIL"));
    ui->CollateralID->setCurrentIndex(-1);
}

void LoanAppFrm::PrepareNewApplication()
{
    ui->CustName->setText(ApplicationCustomerName(ui->CustID->text()));
    ui->UserID->setText(CurrentUserID);
}

// Reads the application named in AppID and puts each returned column into the control of the same
// name. It returns false after showing a message when the number is unknown, the read fails or a
// value does not fit its list. The grids and the approval locks follow only when every field was
// placed.
bool LoanAppFrm::LoadApplication()
{
    BusyCursor busy;
    const QString code = ui->AppID->text();
    const ApplicationRead read = ReadApplicationForScreen(code);
    if (read.result == ApplicationRead::NotFound) {
        // The wait cursor is taken back before the message box opens, since the box waits for the
        // user while busy is still in scope.
        busy.restore();
        MsgBox(ApplicationNotFoundMessage(code), MsgCritical, caption());
        return false;
    }
    auto fail = [&](const QString& description) {
        busy.restore();
        MsgBox(ApplicationReadErrorMessage(description), MsgCritical, caption());
        return false;
    };
    if (read.result == ApplicationRead::Failed) return fail(read.error);

    // The order of the tests matters: columns with their own rule come first and leave with
    // continue, then the control is looked up by kind as check box, list, multi-line text and
    // single line. A column that matches no control is passed over without an error.
    for (const AppLoadField& f : read.fields) {
        const QString& c = f.column;
        // This column holds a list position, not a text. With three schemes in the list "2"
        // selects the last one, while "3", "-1" or an empty text ends the load with a message.
        if (c == QLatin1String("DragLoan")) {
            bool ok = false;
            const int pos = f.text.toInt(&ok);
            if (!ok || pos < 0 || pos >= ui->DragLoan->count())
                return fail(QStringLiteral("DragLoan: the scheme \"%1\" is not in the list").arg(f.text));
            ui->DragLoan->setCurrentIndex(pos);
            continue;
        }
        // Set as edit text, so a stored title type need not be among the list's items.
        if (c == QLatin1String("TitleType")) {
            ui->TitleType->setEditText(f.text);
            continue;
        }
        if (auto* cb = findChild<QCheckBox*>(c)) {
            // Only the exact text "1" ticks the box; an empty value or any other text unticks it.
            cb->setChecked(f.text == QLatin1String("1"));
            continue;
        }
        if (auto* box = list(c)) {
            // An empty second status shows the first item of its list, unlike the lists in
            // kNoneWhenEmpty, which show no selection.
            if (c == QLatin1String("AppStatus2") && f.text.isEmpty()) { box->setCurrentIndex(0); continue; }
            if (kNoneWhenEmpty.contains(c) && f.text.isEmpty()) { box->setCurrentIndex(-1); continue; }
            // A purpose removed from its code table since the application was made stays
            // the application's own: it is added to the list.
            if (c == QLatin1String("LoanPurpose") && box->findText(f.text, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
                box->addItem(f.text);
            // For the remaining lists a stored value that cannot be selected ends the load, so the
            // screen never shows another item in its place.
            if (selectText(box, f.text) < 0)
                return fail(QStringLiteral("%1: \"%2\" is not in the list").arg(c, f.text));
            continue;
        }
        if (auto* p = findChild<QPlainTextEdit*>(c)) { p->setPlainText(f.text); continue; }
        if (auto* e = line(c)) setBoxText(e, f.text);
        if (c == QLatin1String("CustID")) ui->CustName->setText(read.custName);
    }
    ListApplicationCustomers();
    LoadApplicationHistory();
    LoadMrtaList();
    // Comes last because the locks are worked out from the loan number, statuses and approvers
    // that the loop has just put on the screen.
    LockByApprovalState();
    return true;
}

// Takes a snapshot of what is enabled now, hands it with the approval fields and the current user
// to the free function of the same name, and applies the answer. The present state is an input, so
// the result can depend on what was enabled before the call.
void LoanAppFrm::LockByApprovalState()
{
    ApprovalLocks now;
    now.AppStatus = ui->AppStatus->isEnabled();
    now.AppStatus2 = ui->AppStatus2->isEnabled();
    now.F1 = ui->F1->isEnabled();
    now.F2 = ui->F2->isEnabled();
    now.SaveCmd = ui->SaveCmd->isEnabled();
    // The history grid is not disabled as a whole; its edit triggers stand for the lock, so a
    // locked grid can still be scrolled and selected.
    now.historyEditable = ui->vsd->editTriggers() != QAbstractItemView::NoEditTriggers;
    const ApprovalView v{ui->LoanID->text(), ui->AppStatus->currentText(), ui->AppStatus2->currentText(),
                         ui->ApprovedUser->text(), ui->ApprovedUser2->text()};
    // The leading :: is needed, as the plain name would find this method instead of the free
    // function.
    const ApprovalLocks l = ::LockByApprovalState(v, now, CurrentUserID, CurrentUserLevel);
    ui->AppStatus->setEnabled(l.AppStatus);
    ui->AppStatus2->setEnabled(l.AppStatus2);
    ui->F1->setEnabled(l.F1);
    ui->F2->setEnabled(l.F2);
    ui->SaveCmd->setEnabled(l.SaveCmd);
    ui->vsd->setEditTriggers(l.historyEditable ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
}

// Empties the application's own fields. Customer, company, user, loan number and both approval
// statuses are not in these lists and keep what they show.
void LoanAppFrm::ClearApplicationForm()
{
    shownForms_.clear();
    // Each name must be that of a single-line box on the form, because the result of line() is
    // used without a null test.
    for (const char* n : {"AppID", "TrxDate", "NextDueDate", "LoanAmt2", "TopUpAmt", "LoanAmt", "InsRate", "LoanTerm",
                          "LoanTerm3", "InstallmentAmt", "LastPayment", "TermInt", "LoanBal", "Memo2", "Memo4",
                          "BuiltUpArea", "LandArea", "LeaseHoldExpDate", "ValuerName", "ValuationDate", "ForceSalesAmt",
                          "ExpectRental", "Remarks", "MRTA", "TitleNo", "Mukim", "LotNoPTNo", "District", "SectionNo",
                          "State", "PurchasePrice", "PropertyLand", "BumiPrice", "Construction", "InsuranceComp",
                          "SumInsured", "MS"})
        line(QString::fromLatin1(n))->clear();
    ui->PropertyAdd1->clear();
    ui->OtherCond->clear();
    ui->TitleType->setEditText(QString());
    // These three lose their items, not just their selection, so nothing can be picked in them
    // until FillApplicationLists has run again.
    for (QComboBox* c : {ui->LoanTypeID, ui->LoanPurpose, ui->CollateralID}) c->clear();
    {
        // Keeps handlers of the scheme list from running while its selection is removed; signals
        // are back on at the end of the inner block.
        const QSignalBlocker block(ui->DragLoan);
        ui->DragLoan->setCurrentIndex(-1);
    }
    for (QComboBox* c : {ui->LoanType, ui->ValuerFrom, ui->PropertyType, ui->PropertyStatus, ui->LandStatus})
        c->setCurrentIndex(-1);
    for (QCheckBox* b : {ui->Opt1, ui->Opt2, ui->Opt3, ui->Opt4, ui->Opt5}) b->setChecked(false);
}

// Fills the party grid for the number in AppID. If the read fails, the message is shown and the
// method goes on with an empty set, so the grid is emptied instead of keeping another
// application's customers.
void LoanAppFrm::ListApplicationCustomers()
{
    BusyCursor busy;
    QVector<ApplicationParty> parties;
    try {
        parties = ::ListApplicationCustomers(ui->AppID->text());
    } catch (const DbError& e) {
        busy.restore();
        MsgBox(QStringLiteral("an error occur during reading record") + QChar(10) + e.text(), MsgCritical, caption());
    }
    // Going through zero rows discards the old cells before the new rows are made.
    ui->DG->setRowCount(0);
    ui->DG->setRowCount(int(parties.size()));
    for (int r = 0; r < parties.size(); ++r) {
        const ApplicationParty& p = parties.at(r);
        const QStringList cells = {p.custId, p.custName, p.appType, p.relationship};
        for (int c = 0; c < cells.size(); ++c) setCell(ui->DG, r, c, cells.at(c), false);
    }
}
