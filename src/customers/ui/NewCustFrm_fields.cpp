// The customer screen's field rules: leave checks of the numbers, dates, amounts and texts; list changes.
#include "customers/ui/NewCustFrm.h"
#include "ui_NewCustFrm.h"
#include "aml/amla.h"
#include "core/datecheck.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/lists.h"
#include "core/prompts.h"
#include "core/settings.h"
#include "core/ui/lists_ui.h"
#include "core/ui/screenrules.h"
#include "customers/custloans.h"
#include "customers/identity.h"
#include <QApplication>

namespace {

// Fields tidied when they are left.
const QStringList kCapLockFields = {
    "CustAdd2", "CustAdd3", "CustCity", "CustState", "CustTel1", "CustTel2", "CustFax", "CustHP1", "CustHP2",
    "MotherName", "HouseStatus", "BankCagaran", "CustCompAdd1", "CustCompAdd2", "CustCompAdd3", "CustVehicleNo",
    "CustVehicleModel", "CustSpouseComp", "CustSpouseCompBiz", "CustSpouseCompPos", "CustSpouseCompAdd1",
    "CustSpouseCompAdd2", "CustSpouseCompAdd3", "CustSpouseCompTel1", "CustSpouseCompFax1", "CustSpouseHP1", "Remark",
    "RefererRelationship", "RefererComp", "RefererCompBiz", "RefererCompPos", "RefererCompAdd1", "RefererCompAdd2",
    "RefererCompAdd3", "RefererCompTel1", "RefererCompFax1", "RefererHP1"};
// FieldRule_LostFocus tests the lists in the order upper, collapse, cap lock and applies the first
// match only. A name belongs in one list: in two, it would be handed to OnLeave twice and the
// later rule would never reach it.
const QStringList kUpperFields = {"CustNickName", "CustComp", "CustCompBiz", "CustCompName2", "CustCompPos2",
                                  "CustSpouseName", "RefererName"};
const QStringList kCollapseFields = {"CustName", "CustAdd1", "CustCompPos"};
}

// Hooks each check to its box through OnLeave. The boxes are looked up by name while the program
// runs, so renaming a widget means changing its string here too; the compiler does not notice a
// mismatch.
void NewCustFrm::connectFieldRules()
{
    // Leave checks: they run when the user moves on from the box.
    auto leave = [this](const char* name, std::function<void()> check) { OnLeave(field(QString::fromLatin1(name)), std::move(check)); };
    leave("CustID", [this] { CustID_LostFocus(); });
    leave("CustNIC", [this] { CustNIC_LostFocus(); });
    leave("CustOIC", [this] { CustOIC_LostFocus(); });
    leave("CustOthIC", [this] { CustOthIC_LostFocus(); });
    leave("DOB", [this] { DOB_LostFocus(); });
    leave("CustSpouseNIC", [this] { CustSpouseNIC_LostFocus(); });
    leave("CustSpouseOIC", [this] { CustSpouseOIC_LostFocus(); });
    leave("CustSpouseDOB", [this] { CustSpouseDOB_LostFocus(); });
    leave("RefererNIC", [this] { RefererNIC_LostFocus(); });
    leave("RefererOIC", [this] { RefererOIC_LostFocus(); });
    leave("RefererCompIncome", [this] { RefererCompIncome_LostFocus(); });
    leave("LinkApp", [this] { LinkApp_LostFocus(); });
    // n points at a string literal, which lives as long as the program, so the lambda can keep the
    // pointer after the loop has ended.
    for (const char* n : {"CustCompIncome", "CustSpouseCompIncome"})
        leave(n, [this, n] { IncomeBox_LostFocus(QString::fromLatin1(n)); });
    // WargaNegara is a combo box and no date, but shares this hookup; DateField_LostFocus branches
    // it off before any date is parsed.
    for (const char* n : {"TrxDate", "StartWorkDate", "EndWorkDate", "WargaNegara"})
        leave(n, [this, n] { DateField_LostFocus(QString::fromLatin1(n)); });
    // The lambda copies the QString. The joined list is a temporary that is gone after the loop,
    // so a capture by reference would dangle.
    for (const QString& n : kCapLockFields + kUpperFields + kCollapseFields)
        OnLeave(field(n), [this, n] { FieldRule_LostFocus(n); });
}

// Only the exact text COMPANY opens OldCode and CompNo. With another area, or none, both are
// emptied as well as disabled, so values entered for a company do not stay behind in locked boxes.
void NewCustFrm::AreaCode_Click()
{
    const bool company = ui->AreaCode->currentText() == QLatin1String("COMPANY");
    if (company) {
        ui->OldCode->setEnabled(true);
        ui->CompNo->setEnabled(true);
    } else {
        ui->OldCode->setCurrentIndex(-1);
        ui->OldCode->setEnabled(false);
        ui->CompNo->clear();
        ui->CompNo->setEnabled(false);
    }
    SetCustomerTypeCaptions(company);
}

void NewCustFrm::CompCode_Click()
{
    // LoadCustomer sets FoundByIdentityNo before it fills the boxes, so a company put in for a
    // customer found by identity number does not go through the access check here. A locked box is
    // skipped too.
    if (FoundByIdentityNo || !ui->CompCode->isEnabled()) return;
    CheckCompanyAccess(ui->CompCode);
    if (Sys.AMLA) LoadCompanyAMLA(ui->CompCode->currentText());
}

void NewCustFrm::CustStatus_Click()
{
    // Remark turns red for a status other than ACTIVE. The normal colour is taken from the
    // application palette, because the palette of the box itself may still hold the red of an
    // earlier status.
    QPalette p = ui->Remark->palette();
    p.setColor(QPalette::Text, ui->CustStatus->currentText() == QLatin1String("ACTIVE")
                                   ? QApplication::palette().color(QPalette::Text)
                                   : QColor(255, 0, 0));
    ui->Remark->setPalette(p);
}

// ---- Identity numbers ----

void NewCustFrm::ComputeAge()
{
    // today stays invalid when DOB is empty or the server cannot be read, and the age is then
    // blanked rather than worked out from the clock of the PC. An empty DOB costs no database
    // call, which ClearCustomerForm uses to wipe the age.
    QDate today;
    if (!ui->DOB->text().isEmpty()) {
        try { today = ServerToday(); } catch (const DbError&) { today = QDate(); }
    }
    ui->CustAge->setText(today.isValid() ? AgeText(ui->DOB->text(), today) : QString());
}

void NewCustFrm::WarnDuplicateIC(const QString& kind)
{
    // An unknown kind gives no box and ends the check quietly, so a new kind has to be added to
    // this chain.
    QLineEdit* box = kind == QLatin1String("NIC") ? ui->CustNIC : kind == QLatin1String("OIC") ? ui->CustOIC
                   : kind == QLatin1String("OthIC") ? ui->CustOthIC : nullptr;
    if (!box) return;
    std::optional<DuplicateIC> d;
    try {
        d = FindDuplicateIC(kind, box->text(), ui->CustID->text(), ui->CompCode->currentText());
    } catch (const DbError&) {
        // A failed lookup gives no warning and does not hold the user in the box.
        return;
    }
    if (!d) return;
    // Once per number: the warning informs, and leaving the box again (or a command) goes on.
    if (warnedIC_.value(kind) == box->text()) return;
    // Stored before the message opens, so the next leave with the same number passes. Only the
    // last warned number per kind is kept: after warnings for A and then B, going back to A warns
    // again. LoadCustomer and ClearCustomerForm empty the map.
    warnedIC_[kind] = box->text();
    MsgBox(DuplicateICMessage(kind, box->text(), *d), MsgInformation, CustomerScreenMode);
    box->setFocus();
}

void NewCustFrm::CustID_Change()
{
    const bool empty = ui->CustID->text().isEmpty();
    ui->SearchCmd->setEnabled(empty);
    ui->CmdNew->setEnabled(empty);
}

void NewCustFrm::CustID_LostFocus()
{
    // The ID is upper-cased first because LoadCustomer reads it back from the box. A successful
    // load disables the box, so leaving it cannot load the record again over later edits.
    ui->CustID->setText(ui->CustID->text().toUpper());
    if (!ui->CustID->text().isEmpty()) LoadCustomer();
}

// Goes from format to birth date, duplicate, hook and AMLA screening. The first two end the check
// when they fail; a duplicate or a refusing hook only moves the focus back, and the screening
// still runs.
void NewCustFrm::CustNIC_LostFocus()
{
    const QString nic = ui->CustNIC->text();
    if (nic.isEmpty()) return;
    const QString bad = tr("Invalid New IC, Please check");
    if (!IsNewICFormat(nic)) {
        MsgBox(bad, MsgCritical, CustomerScreenMode);
        ui->CustNIC->setFocus();
        return;
    }
    QDate today;
    try { today = ServerToday(); } catch (const DbError&) {}
    const auto dob = BirthDateFromNewIC(nic, today);
    // The date in the number replaces whatever DOB held. When no date can be read from it, DOB and
    // age are already blank by the time the message shows.
    ui->DOB->setText(dob ? dob->toString(QStringLiteral("dd-MM-yyyy")) : QString());
    ComputeAge();
    if (!dob) {
        MsgBox(bad, MsgCritical, CustomerScreenMode);
        ui->CustNIC->setFocus();
        return;
    }
    WarnDuplicateIC(QStringLiteral("NIC"));
    if (!IdentityCheckHook(QStringLiteral("CheckIC"), nic)) ui->CustNIC->setFocus();
    // One number is screened per call, with the other two left empty. A hit locks the status; a
    // miss leaves it as it stands, so an earlier lock is not lifted here.
    if (Sys.AMLA && ScreenAMLAMast(nic, QString(), QString(), ui->CompCode->currentText())) lockStatusAMLA();
}

void NewCustFrm::CustOIC_LostFocus()
{
    if (ui->CustOIC->text().isEmpty()) return;
    // Upper-cased before the duplicate, hook and AMLA checks, so all three see the same text that
    // stays in the box. No birth date is derived from this number.
    ui->CustOIC->setText(ui->CustOIC->text().toUpper());
    WarnDuplicateIC(QStringLiteral("OIC"));
    if (!IdentityCheckHook(QStringLiteral("CheckIC"), ui->CustOIC->text())) ui->CustOIC->setFocus();
    if (Sys.AMLA && ScreenAMLAMast(QString(), ui->CustOIC->text(), QString(), ui->CompCode->currentText())) lockStatusAMLA();
}

void NewCustFrm::CustOthIC_LostFocus()
{
    ui->CustOthIC->setText(ui->CustOthIC->text().toUpper());
    if (!ui->CustOthIC->text().isEmpty()) WarnDuplicateIC(QStringLiteral("OthIC"));
}

void NewCustFrm::DOB_LostFocus()
{
    if (ui->DOB->text().isEmpty()) return;
    QDate today;
    try { today = ServerToday(); } catch (const DbError&) {}
    // The plausibility test runs only on a date that parsed. An accepted date is rewritten in one
    // form, so 5 March 1980 becomes 05-03-1980 however it was typed; a refused one is cleared and
    // the age blanked with it.
    if (const auto d = ParseDate(ui->DOB->text()); d && IsPlausibleBirthDate(*d, today)) {
        ui->DOB->setText(d->toString(QStringLiteral("dd-MM-yyyy")));
        ComputeAge();
        return;
    }
    MsgBox(tr("Invalid Date"), MsgCritical, CustomerScreenMode);
    ui->DOB->clear();
    ComputeAge();
    // The box keeps the focus: a command waiting on it does not run over the refused date.
    ui->DOB->setFocus();
}

void NewCustFrm::CustSpouseNIC_LostFocus()
{
    const QString nic = fieldText("CustSpouseNIC");
    if (nic.isEmpty()) return;
    if (!IsNewICFormat(nic)) {
        MsgBox(tr("Invalid New IC format, Please check"),
               MsgCritical, CustomerScreenMode);
        ui->CustSpouseNIC->setFocus();
        return;
    }
    QDate today;
    try { today = ServerToday(); } catch (const DbError&) {}
    const auto dob = BirthDateFromNewIC(nic, today);
    // A well-formed number without a readable date just empties the spouse's birth date; unlike
    // CustNIC_LostFocus, no message follows.
    ui->CustSpouseDOB->setText(dob ? dob->toString(QStringLiteral("dd-MM-yyyy")) : QString());
    IdentityCheckHook(QStringLiteral("CheckIC"), nic);
}

void NewCustFrm::CustSpouseOIC_LostFocus()
{
    ui->CustSpouseOIC->setText(ui->CustSpouseOIC->text().toUpper());
    if (!ui->CustSpouseOIC->text().isEmpty()) IdentityCheckHook(QStringLiteral("CheckIC"), ui->CustSpouseOIC->text());
}

void NewCustFrm::CustSpouseDOB_LostFocus()
{
    if (ui->CustSpouseDOB->text().isEmpty()) return;
    QDate today;
    try { today = ServerToday(); } catch (const DbError&) {}
    // Same rule as DOB_LostFocus, but no age is recomputed.
    if (const auto d = ParseDate(ui->CustSpouseDOB->text()); d && IsPlausibleBirthDate(*d, today)) {
        ui->CustSpouseDOB->setText(d->toString(QStringLiteral("dd-MM-yyyy")));
        return;
    }
    MsgBox(QStringLiteral("Invalid date"), MsgCritical, caption());
    ui->CustSpouseDOB->clear();
    ui->CustSpouseDOB->setFocus();
}

void NewCustFrm::RefererNIC_LostFocus()
{
    const QString nic = fieldText("RefererNIC");
    if (nic.isEmpty()) return;
    if (!IsNewICFormat(nic)) {
        MsgBox(tr("Invalid New IC"), MsgCritical,
               CustomerScreenMode);
        ui->RefererNIC->setFocus();
    }
    IdentityCheckHook(QStringLiteral("CheckIC"), nic);
}

void NewCustFrm::RefererOIC_Change()
{
    const QString up = ui->RefererOIC->text().toUpper();
    // Writing only on a difference lets a repeated call from setText end at once, as the text is
    // upper case by then. setText moves the cursor to the end, so it is put back: a c typed
    // between A and B gives ACB with the cursor still after the C.
    if (up != ui->RefererOIC->text()) {
        const int pos = ui->RefererOIC->cursorPosition();
        ui->RefererOIC->setText(up);
        ui->RefererOIC->setCursorPosition(pos);
    }
}

void NewCustFrm::RefererOIC_LostFocus()
{
    if (!ui->RefererOIC->text().isEmpty()) IdentityCheckHook(QStringLiteral("CheckIC"), ui->RefererOIC->text());
}

void NewCustFrm::RefererCompIncome_LostFocus()
{
    const QString t = ui->RefererCompIncome->text();
    // Blank means no income given and is accepted. A refused text stays in the box for correction.
    if (t.trimmed().isEmpty() || IsAmountText(t)) return;
    MsgBox(tr("Invalid Income"), MsgCritical, CustomerScreenMode);
    ui->RefererCompIncome->setFocus();
}

void NewCustFrm::IncomeBox_LostFocus(const QString& name)
{
    // The cast gives null for a missing widget or one that is not a line edit, and then nothing is
    // checked.
    auto* box = qobject_cast<QLineEdit*>(field(name));
    if (!box) return;
    const QString t = box->text();
    // Stricter than the referrer's income, which is tested with IsAmountText: a negative amount is
    // refused here.
    if (t.trimmed().isEmpty() || IsNonNegativeAmountText(t)) return;
    MsgBox(tr("Invalid Amount, Please check"),
           MsgCritical, CustomerScreenMode);
    box->setFocus();
}

void NewCustFrm::FieldRule_LostFocus(const QString& name)
{
    const QString t = fieldText(name);
    QString v = t;
    if (kUpperFields.contains(name)) v = t.toUpper();
    else if (kCollapseFields.contains(name)) v = CollapseSpaces(t);
    else if (kCapLockFields.contains(name)) v = ApplyCapLock(t);
    // Written back only when the rule changed something, so leaving a tidy box causes no change
    // signal.
    if (v != t) setFieldText(name, v);
}

// ---- Application link ----

void NewCustFrm::LinkApp_LostFocus()
{
    // Trimmed for the lookup and the message only; the box keeps what was typed.
    const QString app = ui->LinkApp->text().trimmed();
    if (app.isEmpty()) return;
    bool found = false;
    try { found = ApplicationExists(app); } catch (const DbError&) {}
    if (found) return;
    MsgBox(QStringLiteral("Application ID ") + app + QStringLiteral(" not found"), MsgCritical, caption());
    ui->LinkApp->setFocus();
}

// ---- Dates ----

void NewCustFrm::DateField_LostFocus(const QString& name)
{
    // Null for WargaNegara, which is not a line edit; its branch therefore has to come before the
    // null check.
    auto* box = findChild<QLineEdit*>(name);
    if (name == QLatin1String("WargaNegara")) {
        const QString t = ui->WargaNegara->currentText(), v = ApplyCapLock(t);
        if (v != t) ui->WargaNegara->setEditText(v);
        return;
    }
    if (!box || box->text().isEmpty()) return;
    const auto d = ParseTypedDate(box->text());
    // TrxDate is only checked: a valid date stays as typed, where the work dates below are
    // rewritten as dd-MM-yyyy.
    if (name == QLatin1String("TrxDate")) {
        if (!d) {
            MsgBox(tr("Invaid Date, please check"),
                   MsgCritical, CustomerScreenMode);
            box->setFocus();
        }
        return;
    }
    if (d) {
        box->setText(d->toString(QStringLiteral("dd-MM-yyyy")));
        return;
    }
    MsgBox(name == QLatin1String("StartWorkDate") ? tr("Invalid date format") : tr("Invalid date"), MsgCritical, CustomerScreenMode);
    // The refused text is kept, not cleared as in DOB_LostFocus, so the user can correct it.
    box->setFocus();
}
