/*
 * Lets a user enter, look up, change and delete the documents of one supplier, whose code the
 * opener hands over in HandOverSuppID. A number typed, picked or handed over is loaded into the
 * controls; saving checks those controls, builds a row from them, stores it and then posts it to
 * the accounts if linking is on. A change of company, while that box is enabled, runs an access
 * check that switches saving, deleting and the loan controls on or off. Linking a loan fixes
 * customer and company. SuppTransChanged reports a save or delete back to the opener.
 */
#include "backoffice/ui/SuppTransfrm.h"
#include "core/ui/firstbox.h"
#include "core/datecheck.h"
#include "ui_SuppTransfrm.h"
#include "core/ui/CalendarFrm.h"
#include "backoffice/suppliers.h"
#include "backoffice/ui/screenkit.h"
#include "acclink/ui/LinkAccSetupfrm.h"
#include "core/checks.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/lists.h"
#include "core/money.h"
#include "core/prompts.h"
#include "core/settings.h"
#include "core/ui/lists_ui.h"
#include "core/ui/modal.h"
#include "core/ui/screenrules.h"
#include "lookup/ui/PopupFrm.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>

SuppTransfrm::SuppTransfrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::SuppTransfrm>())
{
    // setupUi creates the widgets, so it must run before the pointers below are copied from ui;
    // the layout keeps owning them.
    ui->setupUi(this);
    TransID = ui->TransID;
    TrxDate = ui->TrxDate;
    SuppID = ui->SuppID;
    SuppName = ui->SuppName;
    TransType = ui->TransType;
    TransAmt = ui->TransAmt;
    TransDesc = ui->TransDesc;
    LoanID = ui->LoanID;
    CustID = ui->CustID;
    CompCode = ui->CompCode;
    UserID = ui->UserID;
    SearchCmd1 = ui->SearchCmd1;
    SSCommand1 = ui->SSCommand1;
    CalSearch = ui->CalSearch;
    SaveCmd = ui->SaveCmd;
    CmdClear = ui->CmdClear;
    CmdDelete = ui->CmdDelete;
    CancelCmd = ui->CancelCmd;
    TransType->addItems(SupplierTransTypes());

    LimitToColumns(this, QStringLiteral("SupplierTrans"));
    TabMovesFocus(this);
    for (QLineEdit* e : {TransID, TrxDate, TransAmt, LoanID}) EnterMovesOn(e);
    OnLeave(TransID, [this] {
        if (TransID->text().trimmed().isEmpty() || !TransID->isEnabled() || LoadSupplierTrans()) return;
        // A number not found keeps the focus: no command runs on the emptied screen.
        ClearSupplierTransForm();
        TransID->setFocus();
    });
    // An accepted date is rewritten as dd-MM-yyyy, so the box shows how the typing was understood.
    // An empty box may be left here; SaveCmd_Click is what insists on a date.
    OnLeave(TrxDate, [this] {
        const QString t = TrxDate->text().trimmed();
        if (t.isEmpty()) return;
        if (const auto d = ParseTypedDate(t)) TrxDate->setText(d->toString(QStringLiteral("dd-MM-yyyy")));
        else {
            MsgBox(QStringLiteral("Invalid Date"), MsgCritical, windowTitle());
            TrxDate->setFocus();
        }
    });
    // Same pattern as the date: a readable amount is shown again in display form, an unreadable
    // one keeps the focus, and an empty one is caught only on saving.
    OnLeave(TransAmt, [this] {
        const QString t = TransAmt->text().trimmed();
        if (t.isEmpty()) return;
        if (const auto m = Money::parse(t)) TransAmt->setText(m->toDisplay());
        else {
            MsgBox(QStringLiteral("Invalid amount"), MsgCritical, windowTitle());
            TransAmt->setFocus();
        }
    });
    OnLeave(LoanID, [this] {
        const bool typed = !LoanID->text().trimmed().isEmpty();
        if (typed && LinkSupplierTransLoan()) return;
        CustID->clear();
        // The box is enabled before the index is set because companyChanged ignores a disabled
        // box, and the access check would then be skipped for the company selected here.
        CompCode->setEnabled(true);
        CompCode->setCurrentIndex(CompCode->findText(CurrentCompCode));
        // A loan not found keeps the focus: the document is not saved without the loan typed.
        if (typed) LoanID->setFocus();
    });
    connect(CompCode, &QComboBox::currentIndexChanged, this, &SuppTransfrm::companyChanged);
    connect(SearchCmd1, &QPushButton::clicked, this, [this] {
        // The supplier code goes along with the request, as LoadSupplierTrans later asks for the
        // picked number together with that same supplier.
        const QString picked = PickFromLookup(this, LookupRequest{QStringLiteral("SuppTransPop"), SuppID->text()});
        if (picked.isEmpty()) return;
        TransID->setText(picked);
        LoadSupplierTrans();
    });
    connect(SSCommand1, &QPushButton::clicked, this, [this] {
        const QString picked = PickFromLookup(this, QStringLiteral("LoanPop"));
        if (picked.isEmpty()) return;
        LoanID->setText(picked);
        // Focus goes to the loan box after a failure, so leaving it runs the leave handler above,
        // which clears the customer or tries the loan again.
        if (!LinkSupplierTransLoan()) LoanID->setFocus();
    });
    connect(CalSearch, &QPushButton::clicked, this, [this] { PickDateInto(TrxDate); });
    connect(SaveCmd, &QPushButton::clicked, this, &SuppTransfrm::SaveCmd_Click);
    connect(CmdDelete, &QPushButton::clicked, this, &SuppTransfrm::CmdDelete_Click);
    connect(CmdClear, &QPushButton::clicked, this, &SuppTransfrm::ClearSupplierTransForm);
    connect(CancelCmd, &QPushButton::clicked, this, &QDialog::reject);

    // Clearing comes first because it empties TransID, LoanID and the rest; run after the
    // hand-over it would wipe the document just loaded.
    ClearSupplierTransForm();
    if (!HandOverSuppID.isEmpty()) {
        SuppID->setText(HandOverSuppID);
        // A database error here costs only the name: the box stays empty and the screen still
        // opens with the supplier code.
        try {
            SuppName->setText(QueryValue(QStringLiteral("SELECT SuppName FROM SupplierMast WHERE SuppID = ?"), {HandOverSuppID}));
        } catch (const DbError&) {
            SuppName->clear();
        }
    }
    // The supplier must already be in SuppID at this point, since LoadSupplierTrans reads it to
    // find the document. With no number handed over the form stays blank for a new document.
    if (!HandOverTransID.isEmpty()) {
        TransID->setText(HandOverTransID);
        LoadSupplierTrans();
    }
    FocusFirstBoxOnOpen(this);
}

SuppTransfrm::~SuppTransfrm() { SuppTransEditAuthorised = false; }

// Brings the form back to a new document for the same supplier: SuppID and SuppName are
// deliberately not in the lists below, so they survive. The co-sign approval is dropped, the
// company list is read afresh, and the controls that a load, a loan or a refused company had
// disabled are enabled again.
void SuppTransfrm::ClearSupplierTransForm()
{
    SuppTransEditAuthorised = false;
    for (QLineEdit* e : {TransID, TrxDate, TransAmt, LoanID, CustID}) e->clear();
    TransDesc->clear();
    TransType->setCurrentIndex(-1);
    UserID->setText(CurrentUserID);
    {
        // Filling the box moves its index, for instance to the first row when the first item is
        // added. Blocked signals keep companyChanged from checking companies nobody chose.
        QSignalBlocker block(CompCode);
        CompCode->setEnabled(true);
        CompCode->clear();
        try {
            CompCode->addItems(ListEntries(QStringLiteral("CompMast"), QStringLiteral("CompCode"), false));
        } catch (const DbError& e) {
            MsgBox(QStringLiteral("an error occur during reading record\n") + e.text(), MsgCritical, windowTitle());
        }
        // With an empty list, also after a failed read, the box is disabled and companyChanged
        // below does nothing.
        CompCode->setEnabled(CompCode->count() > 0);
        // A single company is selected whatever the login company is. With three companies the
        // login company's row is taken, or -1, meaning no selection, if it is not among them.
        CompCode->setCurrentIndex(CompCode->count() == 1 ? 0 : CompCode->findText(CurrentCompCode));
    }
    // These are enabled before companyChanged runs, because that method may return early and leave
    // them as they are, or disable them again when access is refused.
    for (QWidget* w : {static_cast<QWidget*>(SaveCmd), static_cast<QWidget*>(CmdDelete), static_cast<QWidget*>(SSCommand1),
                       static_cast<QWidget*>(LoanID)})
        w->setEnabled(true);
    // Called by hand because the signals were blocked while the index was set.
    companyChanged();
    TransID->setEnabled(true);
    SearchCmd1->setEnabled(true);
}

void SuppTransfrm::companyChanged()
{
    // A disabled box means that a loan has fixed the company, the list is empty or access was
    // refused; index -1 means nothing is chosen. In these cases the buttons keep their state.
    if (!CompCode->isEnabled() || CompCode->currentIndex() < 0) return;
    const bool ok = CheckCompanyAccess(CompCode);
    // The company box is disabled along with the rest on a refusal, so the user cannot simply pick
    // another company; ClearSupplierTransForm enables it again.
    for (QWidget* w : {static_cast<QWidget*>(SaveCmd), static_cast<QWidget*>(CmdDelete), static_cast<QWidget*>(SSCommand1),
                       static_cast<QWidget*>(LoanID), static_cast<QWidget*>(CompCode)})
        w->setEnabled(ok);
}

// Shows the document whose number is in TransID, and returns true only when it was found and
// shown. On failure it reports the reason and leaves the controls untouched, so the caller decides
// whether to clear them. The leading :: is needed to reach the free function, which this method's
// name hides.
bool SuppTransfrm::LoadSupplierTrans()
{
    const QString id = TransID->text().trimmed();
    const SupplierTransLoad l = ::LoadSupplierTrans(id, SuppID->text());
    if (!l.ok) {
        MsgBox(QStringLiteral("an error occur during reading record\n") + l.error, MsgCritical, windowTitle());
        return false;
    }
    if (!l.found) {
        // A document of another supplier is not offered here.
        MsgBox(QStringLiteral("Record ") + id + QStringLiteral(" not found"), MsgCritical, windowTitle());
        return false;
    }
    const SupplierTransRow& r = l.row;
    // An approval given for the document shown before must not carry over to this one.
    SuppTransEditAuthorised = false;
    TransID->setText(r.TransID);
    TrxDate->setText(r.TrxDate.isValid() ? r.TrxDate.toString(QStringLiteral("dd-MM-yyyy")) : QString());
    LoanID->setText(r.LoanID);
    CustID->setText(r.CustID);
    TransDesc->setPlainText(r.TransDesc);
    // A stored type that is not in the list gives -1, and SaveCmd_Click then asks for a type
    // before it saves.
    TransType->setCurrentIndex(TransType->findText(r.TransType));
    TransAmt->setText(r.TransAmt.toDisplay());
    UserID->setText(r.UserID);
    // A company not in the list is added, because saving takes the code from the box's current
    // text and would otherwise lose it.
    if (CompCode->findText(r.CompCode) < 0) CompCode->addItem(r.CompCode);
    CompCode->setCurrentIndex(CompCode->findText(r.CompCode));
    // Locked only after the index is set, so that companyChanged can still check the document's
    // company.
    if (!r.LoanID.isEmpty()) CompCode->setEnabled(false);
    // The number stays fixed while its document is shown, so a save cannot go to another number;
    // clearing the form frees it.
    TransID->setEnabled(false);
    SearchCmd1->setEnabled(false);
    return true;
}

// Takes customer and company from the loan named in LoanID and returns true only if that loan
// exists. An unknown loan is cleared from the box and the company freed, while a database error
// leaves the typed number for another try. The callers make sure that the number is not empty.
bool SuppTransfrm::LinkSupplierTransLoan()
{
    const QString id = LoanID->text().trimmed();
    try {
        const Recordset rs = OpenQuery(QStringLiteral("SELECT LoanID, CustID, CompCode FROM LoanMast WHERE LoanID = ?"), {id});
        if (rs.isEmpty()) {
            MsgBox(QStringLiteral("Loan ID ") + id + QStringLiteral(" not found"), MsgCritical, windowTitle());
            LoanID->clear();
            CompCode->setEnabled(true);
            return false;
        }
        LoanID->setText(rs.text(0, 0));
        CustID->setText(rs.text(0, 1));
        const QString comp = rs.text(0, 2);
        if (CompCode->findText(comp) < 0) CompCode->addItem(comp);
        CompCode->setCurrentIndex(CompCode->findText(comp));
        // From here the company follows the loan and cannot be chosen by hand. The lock comes
        // after setCurrentIndex, since companyChanged skips a disabled box.
        CompCode->setEnabled(false);
        return true;
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("an error occur during reading record\n") + e.text(), MsgCritical, windowTitle());
        return false;
    }
}

// Works in a fixed order: right to edit, field checks, account links, confirmation, save, posting.
// Each step before the save can end the method with nothing stored.
void SuppTransfrm::SaveCmd_Click()
{
    if (SuppID->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Supplier ID is required"), MsgCritical, windowTitle());
        return;
    }
    // A number in the box means an existing document, which needs the edit right or a
    // co-signature. An approval is remembered, so saving the same document again does not ask
    // twice.
    const bool stored = !TransID->text().trimmed().isEmpty();
    if (stored && !UserAllowEdit && !SuppTransEditAuthorised) {
        if (!BoCoSignEdit(this)) return;
        SuppTransEditAuthorised = true;
    }
    auto fail = [this](QWidget* box, const QString& text) {
        MsgBox(text, MsgCritical, windowTitle());
        box->setFocus();
    };
    // The date is parsed here again because the leave handler only warns. An empty box is tested
    // before the parse result, so it gets its own message; past both tests date holds a value.
    const auto date = ParseTypedDate(TrxDate->text());
    if (TrxDate->text().trimmed().isEmpty()) return fail(TrxDate, QStringLiteral("Date is required"));
    if (!date) return fail(TrxDate, QStringLiteral("Invalid Date"));
    if (TransType->currentIndex() < 0) return fail(TransType, QStringLiteral("Transaction Type is required"));
    if (TransAmt->text().trimmed().isEmpty()) return fail(TransAmt, QStringLiteral("Amount is required"));
    const auto amt = Money::parse(TransAmt->text());
    if (!amt) return fail(TransAmt, QStringLiteral("Invalid amount"));
    // Zero counts as no amount: 0.00 parses well but is refused with the same message as an empty
    // box.
    if (amt->isZero()) return fail(TransAmt, QStringLiteral("Amount is required"));
    if (TransDesc->toPlainText().trimmed().isEmpty()) return fail(TransDesc, QStringLiteral("Description is required"));
    // The answer is a message to show; an empty text means that the amount suits the chosen type.
    const QString amountCheck = CheckSupplierTransAmount(TransType->currentText(), *amt);
    if (!amountCheck.isEmpty()) return fail(TransAmt, amountCheck);
    SupplierTransRow r;
    r.TransID = TransID->text().trimmed();
    r.SuppID = SuppID->text().trimmed();
    r.LoanID = LoanID->text().trimmed();
    r.CustID = CustID->text();
    r.CompCode = CompCode->currentText();
    r.TrxDate = *date;
    r.TransDesc = TransDesc->toPlainText();
    r.TransType = TransType->currentText();
    r.TransAmt = *amt;
    // Only one column is asked about, so the lambda can ignore the column name and return the
    // description.
    if (const auto tooLong = FindTooLongValue(QStringLiteral("SupplierTrans"), {QStringLiteral("TransDesc")},
                                              [&](const QString&) { return r.TransDesc; }))
        return fail(TransDesc, ColumnTooLongMessage(*tooLong));
    const bool linked = Sys.LinkAcc == QLatin1String("1");
    if (linked) {
        try {
            // The links are checked again after each visit to the setup dialog. If setup is
            // completed the first time, the second check passes and the save goes on; answering No
            // abandons the save before anything is stored.
            while (!CheckAccountLinks(QStringList{QStringLiteral("APINV"), QStringLiteral("APCN")})) {
                if (MsgBox(QStringLiteral("Link Account not complete setup\nDo you want to setup now ?"), MsgYesNo | MsgExclamation,
                           windowTitle()) != MsgResYes)
                    return;
                LinkAccSetupfrm setup(this);
                ShowModal(setup);
            }
        } catch (const DbError& e) {
            MsgBox(QStringLiteral("an error occur during reading record\n") + e.text(), MsgCritical, windowTitle());
            return;
        }
    }
    if (MsgBox(QStringLiteral("Confirm to save record ?"), MsgYesNo | MsgExclamation, windowTitle()) != MsgResYes) return;
    const SupplierTransSave s = ::SaveSupplierTrans(r);
    // Tested before ok, so that a number with no stored record gets its own message instead of the
    // general error.
    if (s.missing) {
        MsgBox(QStringLiteral("Record ") + r.TransID + QStringLiteral(" not found"), MsgCritical, windowTitle());
        return;
    }
    if (!s.ok) {
        MsgBox(QStringLiteral("an error occur during saving record\n") + s.error, MsgCritical, windowTitle());
        return;
    }
    // A new document had an empty number until now. The row takes the one returned by the save,
    // because the posting and the messages below use it.
    r.TransID = s.TransID;
    TransID->setText(s.TransID);
    SuppTransChanged = true;
    // The user who has just saved may correct the same document without a co-signature, until the
    // form is cleared or another document is loaded.
    SuppTransEditAuthorised = true;
    if (linked) {
        BusyCursor busy;
        // Posting follows the save and does not undo it: if it fails, the document stays stored
        // and the user is only warned.
        if (!PostSupplierTrans(r, SuppName->text(), s.oldType)) {
            // The wording follows the direction of the document: a Payment 12 reads "Payment 12
            // to" the supplier, any other type reads "from".
            const QString what = r.TransType == QLatin1String("Payment")
                ? QStringLiteral("Payment ") + r.TransID + QStringLiteral(" to ")
                : r.TransType + QLatin1Char(' ') + r.TransID + QStringLiteral(" from ");
            MsgBox(QStringLiteral("Alert !!\n") + what + SuppName->text() + QStringLiteral(" not linked"), MsgExclamation, windowTitle());
        }
    }
    MsgBox(QStringLiteral("Transaction ") + r.TransID + QStringLiteral(" saved"), MsgInformation, windowTitle());
}

// Deletes the document whose number is on the screen. Unlike an edit, a missing delete right
// cannot be made up by a co-signature here. An empty number ends the method without a message.
void SuppTransfrm::CmdDelete_Click()
{
    const QString id = TransID->text().trimmed();
    if (id.isEmpty()) return;
    if (!UserAllowDelete) {
        MsgBox(QStringLiteral("You are not allow to delete record"), MsgCritical, windowTitle());
        return;
    }
    // This is the type on the screen, which may have been changed without saving, so it serves
    // only for the question. After the delete, d.type from the result is used instead.
    const QString type = TransType->currentText();
    if (MsgBox(QStringLiteral("Confirm to delete ") + type + QStringLiteral(" ID ") + id + QStringLiteral(" ?"), MsgYesNo | MsgExclamation,
               windowTitle()) != MsgResYes)
        return;
    const SupplierTransDelete d = ::DeleteSupplierTrans(id, SuppID->text().trimmed());
    if (!d.ok) {
        MsgBox(QStringLiteral("an error occur during deleting record\n") + d.error, MsgCritical, windowTitle());
        return;
    }
    if (!d.found) {
        MsgBox(QStringLiteral("Record ") + id + QStringLiteral(" not found"), MsgCritical, windowTitle());
        return;
    }
    SuppTransChanged = true;
    // The posting is removed only when linking is on, and after the document is gone; a failure
    // brings a warning but does not restore the document.
    if (Sys.LinkAcc == QLatin1String("1") && !UnpostSupplierTrans(id, d.type))
        MsgBox(QStringLiteral("Alert !!\n") + d.type + QLatin1Char(' ') + id + QStringLiteral(" posting not removed"), MsgExclamation, windowTitle());
    MsgBox(d.type + QStringLiteral(" ID ") + id + QStringLiteral(" deleted"), MsgInformation, windowTitle());
    // Empties the screen so that the deleted number cannot be saved or deleted again from it.
    ClearSupplierTransForm();
}
