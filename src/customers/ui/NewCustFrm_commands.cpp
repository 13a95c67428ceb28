// The customer screen's commands: save, clear, new, delete, the calendar, e-invoice and the application link.
#include "customers/ui/NewCustFrm.h"
#include "core/access.h"
#include "ui_NewCustFrm.h"
#include "acclink/callers.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/logs.h"
#include "core/prompts.h"
#include "core/settings.h"
#include "core/ui/CalendarFrm.h"
#include "core/ui/modal.h"
#include "customers/custloans.h"
#include "customers/custrecord.h"
#include "customers/custsave.h"
#include "customers/identity.h"
#include "lookup/ui/CompCodeFrm.h" // OpenECustMastScreen
#include "users/rights.h"
#include "users/ui/AccessPasswordFrm.h"
#include "users/ui/frmUserSignIn.h"
#include <QApplication>

// In QDialog, Esc and closing the window also go through reject(), which ends in done(), so all of
// them reach this class's override of done().
void NewCustFrm::CancelCmd_Click() { reject(); }

// Empties the screen for looking up an existing customer. The form is cleared before the loans are
// listed, so the list follows the emptied screen, and the mode is set before setCaptionFromMode
// reads it.
void NewCustFrm::CmdClear_Click()
{
    ClearCustomerForm();
    ListCustomerLoans();
    SetCustomerDefaults();
    paint(ui->CustID, 255, 255, 192);
    ui->CustID->setEnabled(true);
    CustomerScreenMode = QStringLiteral("Edit Customer");
    setCaptionFromMode();
}

// The same order as CmdClear_Click, but the ID box is disabled and painted pink instead of yellow:
// a new customer's code is not typed in, it comes back from SaveCustomerRecord at the save.
void NewCustFrm::StartNewCustomer()
{
    ClearCustomerForm();
    ListCustomerLoans();
    SetCustomerDefaults();
    paint(ui->CustID, 255, 192, 192);
    ui->CustID->setEnabled(false);
    CustomerScreenMode = QStringLiteral("New Customer");
    setCaptionFromMode();
}

void NewCustFrm::CmdDelete_Click()
{
    if (ui->CustID->text().isEmpty()) return;
    // An empty result means no password was given, which ends the command silently. The password
    // comes before the question, so DeleteCustomer is reached only after both.
    const std::optional<QString> digest = AskOwnPasswordDigest(this);
    if (!digest || !CheckOwnPassword(*digest)) return;
    if (MsgBox(QStringLiteral("Confirm to delete customer ") + ui->CustID->text() + QLatin1Char(' ') + ui->CustName->text() +
                   QStringLiteral(" ?"),
               MsgYesNo | MsgExclamation, caption()) != MsgResYes)
        return;
    DeleteCustomer();
}

void NewCustFrm::CalSearch_Click() { PickDateInto(ui->TrxDate); }

void NewCustFrm::ECust_Click()
{
    if (ui->CustID->text().isEmpty()) return;
    // The ID is handed over through a global that is filled only for the duration of the call. The
    // opened screen has to take it before returning, and clearing it keeps a later caller from
    // picking up this customer. The opener is a hook that may be unset, hence the test.
    HandOverCustID = ui->CustID->text();
    if (OpenECustMastScreen) OpenECustMastScreen();
    HandOverCustID.clear();
}

// ---- Saving ----

void NewCustFrm::SaveCmd_Click()
{
    const QString notAllowed = CustomerChangeNotAllowedMessage(CurrentUserID);
    // Only an existing customer needs the edit right; an empty ID means a new one. This stands
    // before the delete branch, so deleting from here passes through it too.
    if (!ui->CustID->text().isEmpty() && !authoriseEdit()) return;
    if (CustomerScreenMode == QLatin1String("Delete Customer")) {
        // The same right and question as the Delete button.
        if (ui->CustID->text().isEmpty()) return;
        if (!UserMayDeleteRecords()) {
            MsgBox(notAllowed, MsgCritical, CustomerScreenMode);
            return;
        }
        // The second button is the default, so pressing Enter by habit answers No.
        if (MsgBox(QStringLiteral("Confirm to delete customer ") + ui->CustID->text() + QLatin1Char(' ') +
                       ui->CustName->text() + QStringLiteral(" ?"),
                   MsgYesNo | MsgExclamation | MsgDefaultButton2, caption()) != MsgResYes)
            return;
        DeleteCustomer();
        return;
    }
    // SaveCustomer takes referrers from the list, not from the entry boxes, so one typed but not
    // yet added would be left out of the save. Answering No goes on without it.
    if (!ui->RefererName->text().isEmpty()) {
        if (MsgBox(tr("Save Unsave Referrer ?"),
                   MsgYesNo | MsgExclamation, CustomerScreenMode) == MsgResYes)
            AddEditCmd_Click();
    }
    CustomerFields f;
    for (const QString& c : CustMastColumns()) f[c] = fieldText(c);
    const CustomerCheckResult check = CheckCustomerForm(f, Sys.IDEAL);
    // Empty amount boxes take the value f holds after the check. They must be written back because
    // SaveCustomer reads the boxes again instead of using f. This happens before the refusal
    // below, so it also applies when the check fails.
    for (const char* c : {"CustCompIncome", "CustSpouseCompIncome", "CustChild", "CreditLimit"})
        if (fieldText(QString::fromLatin1(c)).trimmed().isEmpty()) setFieldText(QString::fromLatin1(c), f.value(QString::fromLatin1(c)));
    if (!check.ok()) {
        MsgBox(check.message, MsgCritical, check.captionTitle ? caption() : CustomerScreenMode);
        if (QWidget* w = field(check.field)) w->setFocus();
        return;
    }
    // The identity numbers and dates of birth again: a leave check may have been passed by.
    QDate today;
    // If the server cannot be asked, today stays a null date and the identity check still runs
    // with it.
    try { today = ServerToday(); } catch (const DbError&) {}
    const CustomerCheckResult ids = CheckIdentityAtSave(f, today);
    if (!ids.ok()) {
        MsgBox(ids.message, MsgCritical, ids.captionTitle ? caption() : CustomerScreenMode);
        if (QWidget* w = field(ids.field)) w->setFocus();
        return;
    }
    // Another customer of the company holding one of the numbers, whatever was typed first.
    try {
        // These messages only inform: the save goes on to the question below, where the clerk
        // decides. A failed lookup shows nothing and does not block the save.
        for (const DuplicateICWarning& w : DuplicateICWarnings(f.value("CustNIC"), f.value("CustOIC"), f.value("CustOthIC"),
                                                                ui->CustID->text(), f.value("CompCode")))
            MsgBox(w.message, MsgInformation, CustomerScreenMode);
    } catch (const DbError&) {
    }
    QApplication::beep();
    if (MsgBox(tr("Confirm to save ?"), MsgYesNo | MsgQuestion,
               CustomerScreenMode) != MsgResYes)
        return;
    // Set to true beforehand because SaveCustomer only ever sets it to false, on failure.
    CustomerSaveOk = true;
    SaveCustomer();
    if (!CustomerSaveOk) return;
    // Runs after the save because a new customer's code is in the ID box only then.
    PostSavedCustomer(DebtorLink{ui->CustID->text(), ui->CustName->text(), ui->CustNIC->text(), fieldText("CustAdd1"),
                                 ui->CustHP1->text(), ui->CustHP2->text(), ui->CustFax->text()},
                      caption());
    const QString code = ui->CustID->text();
    WriteDayLogLine(CustomerScreenMode + QStringLiteral(" - Customer ID ") + code + QStringLiteral(" saved"));
    MsgBox(tr("Customer ID %1 saved").arg(code), MsgInformation, CustomerScreenMode);
}

// A right of the user or an earlier approval for this form is enough. Otherwise a supervisor signs
// in, and the approval is remembered in CustomerEditAuthorised so that later changes do not ask
// again.
bool NewCustFrm::authoriseEdit()
{
    if (UserAllowEdit || CustomerEditAuthorised) return true;
    // This global may still hold an earlier approval, so it is reset before the window opens. The
    // inner block destroys the sign-in window before a refusal is shown.
    SupervisorApproved = false;
    {
        frmUserSignIn sign(this);
        ShowModal(sign);
    }
    if (!SupervisorApproved) {
        MsgBox(CustomerChangeNotAllowedMessage(CurrentUserID), MsgCritical, CustomerScreenMode);
        return false;
    }
    CustomerEditAuthorised = true;
    return true;
}

bool NewCustFrm::PhotoChangeAllowed()
{
    static const QStringList readOnly = {"Inquiry Customer", "Due Date Inquiry", "Delete Customer"};
    // The mode is tested first, so nobody is asked for a supervisor's signature in a mode where
    // the photo stays locked anyway.
    if (readOnly.contains(CustomerScreenMode)) {
        MsgBox(QStringLiteral("Photo can not be changed in ") + CustomerScreenMode, MsgExclamation, caption());
        return false;
    }
    return authoriseEdit();
}

// Collects the whole screen into one input, lets SaveCustomerRecord write it and puts the outcome
// back on the screen. Success or failure reaches SaveCmd_Click through CustomerSaveOk.
void NewCustFrm::SaveCustomer()
{
    CustomerSaveInput in;
    for (const QString& c : CustMastColumns()) in.fields[c] = fieldText(c);
    in.unreadablePin = unreadablePin_;
    in.referrers = referrers_.entries();
    for (int r = 0; r < ui->vsd3->rowCount(); ++r) {
        auto cell = [&](int c) { auto* it = ui->vsd3->item(r, c); return it ? it->text() : QString(); };
        // Column 0 is only the row number and is left out; columns 1 to 4 are the description,
        // file name, user and creation time. A cell without an item counts as empty.
        in.documents.push_back({cell(1), cell(2), cell(3), cell(4)});
    }
    in.pendingCardPhoto = PendingCardPhoto;
    in.pendingSpouseCardPhoto = PendingSpouseCardPhoto;
    in.mode = CustomerScreenMode;
    CustomerSaveOutcome out;
    {
        // The block restores the normal cursor before an error message can open.
        BusyCursor busy;
        out = SaveCustomerRecord(in);
    }
    // Done before the test of out.ok, since a photo can be stored although the record failed; the
    // picture box then shows where it is. The pending paths are cleared only on success, so a
    // repeated save passes them again.
    if (out.cardPhotoStored) ui->Pic1->setText(out.pic1);
    if (out.spouseCardPhotoStored) ui->Pic6->setText(out.pic6);
    if (!out.ok) {
        // A new customer gives its drawn code back: the next Save numbers it again.
        ui->CustID->setText(out.custId);
        MsgBox(QStringLiteral("An error occur durint saving customer record") + QChar(10) + out.error, MsgCritical,
               CustomerScreenMode);
        if (QWidget* w = field(out.field)) w->setFocus();
        CustomerSaveOk = false;
        return;
    }
    ui->CustID->setText(out.custId);
    if (out.cardPhotoStored) PendingCardPhoto.clear();
    if (out.spouseCardPhotoStored) PendingSpouseCardPhoto.clear();
    // A new customer now has an ID, which would make the next save ask for the edit right; this
    // lets the same form go on saving.
    CustomerEditAuthorised = true;
}

// ---- Application link ----

void NewCustFrm::Command2_Click()
{
    // Links the customer to an application typed in by ID. A refusal returns early with the
    // entries kept and the focus on the box to correct.
    const QString cust = ui->CustID->text(), app = ui->LinkApp->text().trimmed();
    if (cust.isEmpty() || app.isEmpty()) return;
    if (ui->LinkRelation->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Relationship is require"), MsgCritical, caption());
        ui->LinkRelation->setFocus();
        return;
    }
    if (ui->LinkType->currentIndex() < 0) {
        MsgBox(QStringLiteral("Applicant / Guarantor is required"), MsgCritical, caption());
        ui->LinkType->setFocus();
        return;
    }
    bool found = false;
    // A failed lookup leaves found false and is reported as not found, so no link is written on an
    // unconfirmed ID.
    try { found = ApplicationExists(app); } catch (const DbError&) {}
    if (!found) {
        MsgBox(QStringLiteral("Application ID ") + app + QStringLiteral(" not found"), MsgCritical, caption());
        ui->LinkApp->setFocus();
        return;
    }
    const QString error = LinkCustomerApplication(app, cust, ui->LinkType->currentText(), ui->LinkRelation->text());
    if (error.isEmpty()) {
        ListCustomerApplications(cust);
        MsgBox(QStringLiteral("Update done"), MsgInformation, caption());
    } else {
        MsgBox(QStringLiteral("an error occur during update application") + QChar(10) + error, MsgCritical, caption());
    }
    // Once the link has been tried the entry is emptied, after an error as well as after success.
    ui->LinkApp->clear();
    ui->LinkRelation->clear();
    ui->LinkType->setCurrentIndex(-1);
}
