/*
 * Shows one charge row of a loan and lets the user save, delete or print it. ClearChargeForm
 * starts a new document for the handed-over loan and kind, while LoadChargeDocument fills the
 * boxes from a stored row and locks its number. The stored_ flag separates the two states: it
 * decides between insert and update, and it gates delete and print. Successful saves and deletes
 * set ChargeChanged, which the screen that opened this one can read to know whether to refresh.
 */
#include "servicing/charges/ui/Invoicefrm.h"
#include "servicing/charges/chargedocs.h"
#include "acclink/callers.h"
#include "acclink/linkaccounts.h"
#include "acclink/ui/LinkAccSetupfrm.h"
#include "core/datecheck.h"
#include "core/dates.h"
#include "core/format.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/settings.h"
#include "core/sqltext.h"
#include "core/ui/CalendarFrm.h"
#include "core/ui/modal.h"
#include "core/ui/screenrules.h"
#include "lookup/ui/PopupFrm.h"
#include "reports/engine/ui/reportengine.h"
#include "reports/engine/ui/reportpreview.h"
#include "users/ui/frmUserSignIn.h"
#include "ui_Invoicefrm.h"

namespace {
// An invalid date becomes an empty box, which is how a row without a due date or batch date is
// shown.
QString dateText(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : QString(); }
}

Invoicefrm::Invoicefrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::Invoicefrm>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ChargeID = ui->ChargeID;
    TrxDate = ui->TrxDate;
    LoanID = ui->LoanID;
    CustID = ui->CustID;
    CustName = ui->CustName;
    CompCode = ui->CompCode;
    PType = ui->PType;
    ChargeAmt = ui->ChargeAmt;
    DueDate = ui->DueDate;
    LateAmt = ui->LateAmt;
    LateInt = ui->LateInt;
    UserID = ui->UserID;
    BatchDate = ui->BatchDate;
    ChargeDesc = ui->ChargeDesc;
    LoanLBL = ui->LoanLBL;
    SearchCmd1 = ui->SearchCmd1;
    CalSearch = ui->CalSearch;
    SaveCmd = ui->SaveCmd;
    CmdClear = ui->CmdClear;
    CmdPrint = ui->CmdPrint;
    CmdDelete = ui->CmdDelete;
    CancelCmd = ui->CancelCmd;

    CR1 = new ReportEngine(this);
    LimitToColumns(this, QStringLiteral("ChargeMast"));
    TabMovesFocus(this);
    for (QLineEdit* e : {ChargeID, TrxDate, ChargeAmt}) EnterMovesOn(e);
    connect(PType, &QLineEdit::textChanged, LoanLBL, &QLabel::setText);
    OnLeave(ChargeID, [this] {
        // The number is read-only once a document is loaded, so leaving the box does not read the
        // row again over unsaved edits.
        if (ChargeID->isReadOnly()) return;
        // Noted before the load, because ClearChargeForm empties the box and the difference would
        // be lost.
        const bool typed = !ChargeID->text().trimmed().isEmpty();
        if (LoadChargeDocument()) return;
        ClearChargeForm();
        // A number typed and not found keeps the focus: no command runs on the emptied screen.
        if (typed) ChargeID->setFocus();
    });
    OnLeave(TrxDate, [this] {
        const QString t = TrxDate->text().trimmed();
        if (t.isEmpty()) return;
        // The typed date is rewritten as dd-MM-yyyy; for example, 5 March 2024 becomes 05-03-2024.
        if (const auto d = ParseTypedDate(t)) TrxDate->setText(dateText(*d));
        else {
            MsgBox(tr("Invalid Date"), MsgCritical, windowTitle());
            TrxDate->setFocus();
        }
    });
    OnLeave(ChargeAmt, [this] {
        const QString t = ChargeAmt->text().trimmed();
        if (t.isEmpty()) return;
        if (const auto m = Money::parse(t)) ChargeAmt->setText(m->toDisplay());
        else {
            MsgBox(tr("Invalid Amount"), MsgOkOnly, windowTitle());
            ChargeAmt->setFocus();
        }
    });
    connect(SearchCmd1, &QPushButton::clicked, this, [this] {
        const QString picked = PickFromLookup(this, LookupRequest{QStringLiteral("InvPop"), LoanID->text()});
        // An empty answer means nothing was picked, and the form stays as it was.
        if (picked.isEmpty()) return;
        ChargeID->setText(picked);
        LoadChargeDocument();
    });
    connect(CalSearch, &QPushButton::clicked, this, [this] { PickDateInto(TrxDate); });
    connect(SaveCmd, &QPushButton::clicked, this, &Invoicefrm::SaveCmd_Click);
    connect(CmdClear, &QPushButton::clicked, this, &Invoicefrm::ClearChargeForm);
    connect(CmdPrint, &QPushButton::clicked, this, &Invoicefrm::CmdPrint_Click);
    connect(CmdDelete, &QPushButton::clicked, this, &Invoicefrm::CmdDelete_Click);
    connect(CancelCmd, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });

    // The blank state comes first, since clearing after the load would wipe the handed-over
    // document.
    ClearChargeForm();
    if (!HandOverChargeID.isEmpty()) {
        ChargeID->setText(HandOverChargeID);
        LoadChargeDocument();
    }
}

Invoicefrm::~Invoicefrm() = default;

void Invoicefrm::done(int r)
{
    // A supervisor's approval ends with the window. CancelCmd calls done() directly because
    // reject() is overridden with an empty body.
    ChargeEditAuthorised = false;
    QDialog::done(r);
}

void Invoicefrm::ClearChargeForm()
{
    // Approval belongs to the document on screen, so starting another one needs a fresh sign-in
    // where the user may not edit.
    ChargeEditAuthorised = false;
    stored_ = false;
    ChargeID->clear();
    LoanID->setText(HandOverLoanID);
    const ChargeLoanParties p = ReadChargeLoanParties(HandOverLoanID);
    CustID->setText(p.CustID);
    CustName->setText(p.CustName);
    CompCode->setText(p.CompCode);
    for (QLineEdit* e : {TrxDate, DueDate, ChargeAmt, BatchDate}) e->clear();
    ChargeDesc->clear();
    LateAmt->setText(QStringLiteral("0"));
    LateInt->setText(QStringLiteral("0"));
    PType->setText(HandOverChargeKind);
    // Set directly as well, because PType emits textChanged only when its text really differs.
    LoanLBL->setText(HandOverChargeKind);
    UserID->setText(CurrentUserID);
    for (QPushButton* b : {SaveCmd, CmdDelete, SearchCmd1}) b->setEnabled(true);
    ChargeID->setReadOnly(false);
}

bool Invoicefrm::LoadChargeDocument()
{
    const QString id = ChargeID->text().trimmed();
    BusyCursor busy;
    // The leading :: selects the free function; without it the name would resolve to this method.
    const ChargeDocumentLoad l = ::LoadChargeDocument(id);
    // Restored before any message box, so the user does not answer it under a busy cursor.
    busy.restore();
    if (!l.ok) {
        MsgBox(QStringLiteral("an error occur during reading record\n") + l.error, MsgCritical, windowTitle());
        return false;
    }
    // A failed read and an unknown number both return false with the boxes untouched; the caller
    // decides whether to clear them.
    if (!l.found) {
        MsgBox(QStringLiteral("Invoice not found"), MsgCritical, windowTitle());
        return false;
    }
    const ChargeDocument& d = l.doc;
    ChargeID->setText(d.ChargeID);
    LoanID->setText(d.LoanID);
    CustID->setText(d.CustID);
    CompCode->setText(d.CompCode);
    ChargeDesc->setPlainText(d.ChargeDesc);
    UserID->setText(d.UserID);
    PType->setText(d.PType);
    TrxDate->setText(dateText(d.TrxDate));
    DueDate->setText(dateText(d.DueDate));
    BatchDate->setText(dateText(d.BatchDate));
    ChargeAmt->setText(d.ChargeAmt.toDisplay());
    LateAmt->setText(d.LateAmt.toDisplay());
    LateInt->setText(d.LateInt.toDisplay());
    CustName->setText(l.custName);
    SearchCmd1->setEnabled(false);
    ChargeID->setReadOnly(true);
    // Payment rows can be neither saved nor deleted here. Batch rows can be deleted but not saved:
    // for kChargeBatch, SaveCmd is off and CmdDelete is on.
    SaveCmd->setEnabled(d.PType != kChargePayment && d.PType != kChargeBatch);
    CmdDelete->setEnabled(d.PType != kChargePayment);
    stored_ = true;
    return true;
}

void Invoicefrm::SaveCmd_Click()
{
    if (ChargeAmt->text().trimmed().isEmpty()) ChargeAmt->setText(QStringLiteral("0"));
    // Only a stored row needs edit rights; a new document skips this test. One approval covers
    // repeated saves until the form is cleared or closed.
    if (stored_ && !UserAllowEdit && !ChargeEditAuthorised) {
        // Reset first, so that only an approval given in this sign-in counts.
        SupervisorApproved = false;
        frmUserSignIn sign(this);
        ShowModal(sign);
        if (!SupervisorApproved) {
            MsgBox(tr("User %1 Level not allow to edit or delete record").arg(CurrentUserID), MsgCritical, ActionTitle);
            return;
        }
        ChargeEditAuthorised = true;
    }
    // Returns void, which lets each check below report, move the focus and leave the method in one
    // statement.
    auto refuse = [this](QWidget* box, const QString& text) {
        MsgBox(text, MsgCritical, windowTitle());
        box->setFocus();
    };
    if (TrxDate->text().trimmed().isEmpty()) return refuse(TrxDate, QStringLiteral("Date is required"));
    const auto date = ParseTypedDate(TrxDate->text());
    if (!date) return refuse(TrxDate, tr("Invalid Date"));
    const auto amount = Money::parse(ChargeAmt->text().trimmed());
    if (!amount) return refuse(ChargeAmt, tr("Invalid Amount"));
    if (amount->isZero()) return refuse(ChargeAmt, tr("Amount is required"));
    if (ChargeDesc->toPlainText().trimmed().isEmpty()) return refuse(ChargeDesc, tr("Description is required"));
    const QString kind = PType->text();
    if (kind == kChargeInvoice || kind == kChargeCreditNote) {
        // The returned text is the reason for refusal, and empty means the amount suits the kind.
        // Other kinds skip this check.
        const QString sign = CheckChargeAmount(kind, *amount);
        if (!sign.isEmpty()) return refuse(ChargeAmt, sign);
    }
    const bool linked = Sys.LinkAcc == QLatin1String("1");
    // Checked before the confirmation and the save, so a document is not stored when the account
    // links it needs for posting are not in place.
    if (linked && !EnsureAccountLinks(ChargeDocLinkIdList, windowTitle(), this)) return;
    if (MsgBox(tr("Confirm to save record ?"), MsgYesNo | MsgExclamation, windowTitle()) != MsgResYes) return;

    ChargeDocument d;
    // A new document is sent without a number; the one it receives comes back in s.ChargeID.
    d.ChargeID = stored_ ? ChargeID->text().trimmed() : QString();
    d.LoanID = LoanID->text().trimmed();
    d.PType = kind;
    d.TrxDate = *date;
    d.ChargeAmt = *amount;
    d.ChargeDesc = ChargeDesc->toPlainText();
    // An empty or unreadable due date is sent as an invalid QDate, and the two late amounts below
    // fall back to a default Money.
    d.DueDate = ParseDate(DueDate->text()).value_or(QDate());
    d.LateAmt = Money::parse(LateAmt->text()).value_or(Money());
    d.LateInt = Money::parse(LateInt->text()).value_or(Money());
    const ChargeDocumentSave s = SaveChargeDocument(d, stored_);
    if (s.missing || s.refused) {
        MsgBox(QStringLiteral("Invoice not found"), MsgCritical, windowTitle());
        return;
    }
    if (!s.ok) {
        // Nothing was kept, the number included: the document is still a new one.
        if (!stored_) ChargeID->clear();
        MsgBox(QStringLiteral("an error occur during saving record\n") + s.error, MsgCritical, windowTitle());
        return;
    }
    ChargeChanged = true;
    // The user may correct the document just saved without a supervisor, until the form is cleared
    // or closed.
    ChargeEditAuthorised = true;
    // Brings the boxes in line with a new document without reading it back. A charge of 50 dated
    // 05-03-2024 shows 05-03-2024 as its due date, 50 as LateAmt and zero as LateInt.
    if (!stored_) {
        ChargeID->setText(s.ChargeID);
        DueDate->setText(dateText(*date));
        LateAmt->setText(amount->toDisplay());
        LateInt->setText(Money().toDisplay());
    }
    ChargeAmt->setText(amount->toDisplay());
    // From here on another save updates this row instead of adding a second one.
    stored_ = true;
    ChargeID->setReadOnly(true);
    SearchCmd1->setEnabled(false);
    // Posting comes after the save has succeeded, because it needs the final number and must not
    // run for a document that was refused.
    if (linked)
        PostSavedChargeDocument({s.ChargeID, dateText(*date), CustID->text(), CustName->text(), d.ChargeDesc, amount->toDisplay(), kind},
                                windowTitle());
    MsgBox(tr("Record saved"), MsgInformation, windowTitle());
}

void Invoicefrm::CmdDelete_Click()
{
    const QString id = ChargeID->text().trimmed();
    const QString kind = PType->text();
    // Kinds other than credit note, batch and invoice leave silently, even where the button is
    // enabled.
    if (id.isEmpty() || !stored_ || (kind != kChargeCreditNote && kind != kChargeBatch && kind != kChargeInvoice)) return;
    if (!UserAllowDelete) {
        MsgBox(QStringLiteral("You are not allow to delete record"), MsgCritical, windowTitle());
        return;
    }
    if (MsgBox(tr("Confirm to delete %1 ?").arg(id), MsgYesNo | MsgExclamation, windowTitle())
        != MsgResYes)
        return;
    const ChargeDocumentDelete d = DeleteChargeDocument(id);
    if (d.missing) {
        MsgBox(QStringLiteral("Invoice not found"), MsgCritical, windowTitle());
        return;
    }
    if (!d.ok) {
        MsgBox(QStringLiteral("an error occur during deleting record\n") + d.error, MsgCritical, windowTitle());
        return;
    }
    ChargeChanged = true;
    // The row is gone by now, so the reversal works from the copy in d.doc. It must run before
    // ClearChargeForm, which replaces the customer name.
    PostChargeDocumentReversal(d.doc, CustName->text(), windowTitle());
    MsgBox(tr("%1 deleted").arg(id), MsgInformation, windowTitle());
    ClearChargeForm();
}

void Invoicefrm::CmdPrint_Click()
{
    const QString id = ChargeID->text().trimmed();
    const QString kind = PType->text();
    QString report;
    // Batch loan interest is printed with the invoice layout. Kinds without a layout leave report
    // empty and print nothing.
    if (kind == kChargeInvoice || kind == kChargeBatchLoanInterest) report = kChargeInvoice;
    else if (kind == kChargeCreditNote) report = kChargeCreditNote;
    if (id.isEmpty() || !stored_ || report.isEmpty()) return;
    if (MsgBox(QStringLiteral("Confirm to print ") + kind + QLatin1Char(' ') + id + QStringLiteral(" ?"), MsgYesNo | MsgExclamation,
               windowTitle())
        != MsgResYes)
        return;
    CR1->setReportFileName(ReportPath + QStringLiteral("/ARInvoice.rpt"));
    CR1->setParameterField(0, QStringLiteral("RptID;") + report + QStringLiteral(";True"));
    CR1->setConnect(Conn2());
    // Limits the report to the document on screen; QuoteSql turns the number into a quoted text
    // value.
    CR1->setSelectionFormula(QStringLiteral("{ChargeMast.ChargeID} = ") + QuoteSql(id));
    CR1->run();
}
