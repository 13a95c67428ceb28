// The customer screen's loading: load and unload, the defaults, clearing, and a customer read into the boxes.
#include "customers/ui/NewCustFrm.h"
#include "core/ui/controltext.h"
#include "core/access.h"
#include "ui_NewCustFrm.h"
#include "aml/amla.h"
#include "core/db.h"
#include "core/format.h"
#include "core/globals.h"
#include "core/logs.h"
#include "core/photos.h"
#include "core/prompts.h"
#include "core/settings.h"
#include "core/ui/creditgauge.h"
#include "core/ui/lists_ui.h"
#include "customers/custload.h"
#include "customers/custrecord.h"
#include <QSignalBlocker>

namespace {
// The order matters: SetCustomerDefaults writes these by position and then picks index 1, Private.
const QStringList kEmployers = {"Government", "Private", "Own Business", "Unemployment", "Student"};
}

// The order counts. The mode is taken over before the caption, heading and load that use it, and
// the defaults fill the lists before LoadCustomer selects the customer's values in them.
void NewCustFrm::Form_Load()
{
    ui->SSTab1->setCurrentIndex(0);
    CustomerEditAuthorised = false;
    ui->ECust->setEnabled(Sys.EInv);
    ui->CmdDelete->setEnabled(UserMayDeleteRecords());
    ui->CmdNew->setVisible(!Sys.LinkDB.isEmpty());
    // Hidden, not emptied: LoadCustomer still reads the total from this box for the company check.
    if (UserSpecial) ui->TotLoan->setVisible(false);
    // HandOverText carries the mode from the caller. CustomerScreenMode then decides whether a
    // customer is loaded and also titles most messages of the screen.
    CustomerScreenMode = HandOverText;
    setCaptionFromMode();
    if (CustomerScreenMode == QLatin1String("New Customer")) {
        paint(ui->CustID, 255, 192, 192);
        ui->CustID->setEnabled(false);
    }
    showModeHeading();
    SetCustomerDefaults();
    // The photo flags are reset before the load, whose photo paths raise them again.
    Timer1.setInterval(1000);
    CardPhotoFetchPending = CardPhotoReloadPending = SpousePhotoFetchPending = SpousePhotoReloadPending = false;
    // In other modes the screen stays on its defaults, and a handed-over customer ID is ignored.
    static const QStringList loadModes = {"Edit Customer", "Follow Up", "Inquiry Customer", "Due Date Inquiry"};
    if (loadModes.contains(CustomerScreenMode)) {
        ui->CustID->setText(HandOverCustID);
        if (!HandOverCustID.isEmpty()) {
            LoadCustomer();
            // Repeated here because a refused load runs ClearCustomerForm, which enables the box
            // again; in these modes the ID stays fixed either way.
            ui->CustID->setEnabled(false);
        }
    }
    ui->CreditLimit->setEnabled(UserAllowCreditLimit);
    ui->CreditLimitType->setEnabled(UserAllowCreditLimit);
    // Started last, so no tick comes while the load is still setting the photo flags, not even
    // when a message box is open and events are running.
    Timer1.start();
}

void NewCustFrm::Form_Unload()
{
    // The cleanup runs once, however often the dialog is told to close.
    if (unloaded_) return;
    unloaded_ = true;
    // Stopped before the clearing, so no tick works on a half-emptied form.
    Timer1.stop();
    ClearCustomerForm();
    HandOverText.clear();
    SelectedLoanID.clear();
    CustomerEditAuthorised = false;
}

// accept and reject both end in done, so the cleanup sits here and covers either way out. It runs
// before the base class hides the dialog and reports the result.
void NewCustFrm::done(int r)
{
    Form_Unload();
    QDialog::done(r);
}

// ---- Defaults and clearing ----

void NewCustFrm::SetCustomerDefaults()
{
    // The lists are filled with their signals blocked, and CompCode and AreaCode get their final
    // selection only after the block ends, so their handlers see one change instead of every step
    // of the refill. Runs at load and again after a refused customer.
    BusyCursor busy;
    ui->HideSettledLoan->setChecked(true);
    for (QLineEdit* e : {ui->TotLoan, ui->TotLoanBal, ui->TotLoanAmt2, ui->TotTopUpAmt}) e->setText(QStringLiteral("0.00"));
    SetListValue(ui->CustStatus, QStringLiteral("ACTIVE"));
    ui->CustStatus->setEnabled(true);
    paint(ui->CustStatus, 255, 255, 255);
    for (QComboBox* g : {ui->CustGender, ui->CustSpouseGender}) {
        // Qt selects the first entry when one is added to an empty combo box. Restoring the old
        // index keeps the gender unchosen: after ClearCustomerForm it is -1, two entries are
        // added, and it is set to -1 again.
        const int sel = g->currentIndex();
        QSignalBlocker b(g);
        while (g->count() < 2) g->addItem(QString());
        g->setItemText(0, QStringLiteral("MALE"));
        g->setItemText(1, QStringLiteral("FEMALE"));
        g->setCurrentIndex(sel);
    }
    {
        QSignalBlocker b(ui->CustRace);
        const bool rows = FillList(ui->CustRace, QStringLiteral("CustRaceMast"), QStringLiteral("CustRaceID"), false);
        ui->CustRace->setEnabled(rows);
        // A race is preselected only when it is the sole entry; otherwise the user has to choose.
        ui->CustRace->setCurrentIndex(ui->CustRace->count() == 1 ? 0 : -1);
    }
    {
        QSignalBlocker b(ui->CompCode);
        const bool rows = FillListForUser(ui->CompCode, QStringLiteral("CompMast"), QStringLiteral("CompCode"), false);
        if (!rows) ui->CompCode->setEnabled(false);
        // A user who sees all companies gets the box even when the list came back empty. For
        // others it is closed when CompCode2 is empty; failing both, it keeps the state it had.
        if (UserSeesAllCompanies()) ui->CompCode->setEnabled(true);
        else if (Sys.CompCode2.isEmpty()) ui->CompCode->setEnabled(false);
        // Reset while still blocked, so the selection after the block counts as a change even if
        // filling the list had already picked that company.
        ui->CompCode->setCurrentIndex(-1);
    }
    // findText gives -1 for a company that is not in this user's list, which leaves none selected.
    ui->CompCode->setCurrentIndex(ui->CompCode->findText(CurrentCompCode));
    {
        QSignalBlocker b(ui->AreaCode);
        ui->AreaCode->setEnabled(FillList(ui->AreaCode, QStringLiteral("AreaMast"), QStringLiteral("AreaCode"), false));
        ui->AreaCode->setCurrentIndex(-1);
    }
    ui->AreaCode->setCurrentIndex(ui->AreaCode->findText(QStringLiteral("PERSONAL")));
    {
        QSignalBlocker b(ui->CompCatCode);
        ui->CompCatCode->setEnabled(
            FillList(ui->CompCatCode, QStringLiteral("CampanyCategory"), QStringLiteral("CompCatCode"), false));
    }
    ui->CompCatCode->setCurrentIndex(ui->CompCatCode->findText(QStringLiteral("NIL")));
    while (ui->Employer->count() < kEmployers.size()) ui->Employer->addItem(QString());
    // Existing entries are renamed in place, so calling this again does not make the list longer.
    for (int i = 0; i < kEmployers.size(); ++i) ui->Employer->setItemText(i, kEmployers[i]);
    ui->Employer->setCurrentIndex(1);
    ui->WargaNegara->setCurrentIndex(1);
    try {
        ui->TrxDate->setText(GetServerDate(false));
    } catch (const DbError&) {
        // Without the server date the box stays empty; the date of the PC is not used instead.
        ui->TrxDate->clear();
    }
    DeleteFtpScripts();
}

// Empties boxes, flags and grids, and also the entries of six lists. A form that is to be used
// again needs SetCustomerDefaults afterwards to refill them, as the refusal in LoadCustomer does.
void NewCustFrm::ClearCustomerForm()
{
    ui->vsd3->setRowCount(0);
    FoundByIdentityNo = false;
    CustomerEditAuthorised = false;
    PendingCardPhoto.clear();
    PendingSpouseCardPhoto.clear();
    SelectedLoanID.clear();
    CardPhotoFetchPending = CardPhotoReloadPending = SpousePhotoFetchPending = SpousePhotoReloadPending = false;
    // Belongs to the customer being cleared and must not be carried over to the next one.
    unreadablePin_.clear();
    warnedIC_.clear();
    ui->CustID->clear();
    ui->CustID->setEnabled(true);
    ui->OldCode->setCurrentIndex(-1);
    ui->OldCode->setEnabled(false);
    ui->CustIDLR->clear();
    ui->TrxDate->clear();
    ui->CompCode->setEnabled(!Sys.CompCode2.isEmpty());
    for (QComboBox* c : {ui->CompCode, ui->CustGender, ui->CustRace, ui->AreaCode, ui->Employer, ui->CompCatCode}) {
        // Blocked so that emptying a list does not run its selection handler on a half-cleared
        // form.
        QSignalBlocker b(c);
        c->clear();
    }
    static const QStringList emptied = {
        "CustName", "CustNickName", "CustNIC", "CustOIC", "CustOthIC", "TotLoan", "TotLoanBal", "TotLoanAmt2",
        "TotTopUpAmt", "CustAdd1", "CustAdd2", "CustAdd3", "CustPostCode", "CustState", "CustCity", "CustTel1",
        "CustTel2", "CustFax", "CustHP1", "CustHP2", "CustComp", "CustCompBiz", "CustCompPos", "CustCompIncome",
        "CustCompAdd1", "CustCompAdd2", "CustCompAdd3", "CustCompPostCode", "CustCompTel1", "CustCompTel2",
        "CustCompFax", "CustCompName2", "CustCompPos2", "CustCompWork2", "CustSpouseName", "CustSpouseNIC",
        "CustSpouseOIC", "CustSpouseComp", "CustSpouseCompBiz", "CustSpouseCompPos", "CustSpouseCompIncome",
        "CustSpouseCompAdd1", "CustSpouseCompAdd2", "CustSpouseCompAdd3", "CustSpouseCompPostCode",
        "CustSpouseCompCity", "CustSpouseCompState", "CustSpouseCompTel1", "CustSpouseCompFax1", "CustSpouseHP1",
        "Pic1", "Pic2", "Pic3", "Pic4", "Pic5", "Pic6", "CustVehicleNo", "CustVehicleModel", "UserID", "DOB",
        "StartWorkDate", "EndWorkDate", "SalaryDate", "ATMCardNo", "ATMPinNo", "BankAccNo", "BankTransferName",
        "Remark", "MotherName", "CompNo", "email", "CustSpouseRace", "CustSpouseDOB", "CustSpouseemail",
        "HouseLiving", "LinkApp", "LinkRelation"};
    // Boxes are reached by name, so a new text box has to be added to the list above or it keeps
    // the previous customer's text.
    for (const QString& n : emptied) setFieldText(n, QString());
    SetListValue(ui->CustStatus, QStringLiteral("ACTIVE"));
    ui->CustStatus->setEnabled(true);
    paint(ui->CustStatus, 255, 255, 255);
    for (QLineEdit* e : {ui->PnL, ui->TotalDragInt, ui->TotalLateInt}) e->setText(QStringLiteral("0.00"));
    ui->CustChild->setCurrentIndex(0);
    for (QComboBox* c : {ui->WargaNegara, ui->MaritalStatus, ui->JobType, ui->CustSpouseGender, ui->PreLanguage,
                         ui->LinkType, ui->CreditLimitType})
        c->setCurrentIndex(-1);
    // Typed text that matches no entry already has index -1, so resetting the index alone would
    // leave it standing; the edit text is cleared as well.
    for (QComboBox* c : {ui->HouseStatus, ui->BankCagaran, ui->Academic}) {
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
    // DOB is empty by now, so this only blanks the age.
    ComputeAge();
    ClearReferrerFields();
    referrers_.clear();
    renderReferrers();
    ui->jpnpic->clear();
    ListLoanPayments(QString());
    ListCustomerApplications(QString());
    ui->CreditLimit->setText(QStringLiteral("0.00"));
}

// ---- Loading ----

void NewCustFrm::LoadCustomer()
{
    // The steps build on each other: resolve the code, read the row, list the loans, check the
    // company, fill the boxes, screen for AMLA, then load the referrers, applications, documents
    // and credit gauge. A refusal before the filling leaves a cleared form with fresh defaults.
    CustomerEditAuthorised = false;
    FoundByIdentityNo = false;
    warnedIC_.clear();
    const QString text = ui->CustID->text();
    if (text.isEmpty()) return;
    Recordset rs;
    try {
        const ResolvedCustomer r = ResolveCustomerCode(text, ui->CompCode->currentText());
        // Set before the boxes are filled, because CompCode_Click reads it when the company
        // changes.
        FoundByIdentityNo = r.foundByIC;
        ui->CustID->setText(r.custId);
        rs = ReadCustomerRow(r.custId);
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("an error occur during reading record") + QChar(10) + e.text(), MsgCritical, CustomerScreenMode);
        return;
    }
    // The message comes first, while the refused customer is still on screen. The loans are listed
    // again after the ID is cleared, and the defaults come last because clearing emptied their
    // lists.
    auto refuse = [this](const QString& msg) {
        MsgBox(msg, MsgCritical, CustomerScreenMode);
        ClearCustomerForm();
        ListCustomerLoans();
        SetCustomerDefaults();
    };
    if (rs.rowCount() < 1) {
        refuse(CustomerNotFoundMessage(ui->CustID->text()));
        return;
    }
    // Has to run before the company check, which reads the loan total from the TotLoan box.
    ListCustomerLoans();
    const auto totLoan = Money::parse(ui->TotLoan->text());
    // A total that cannot be read counts as no loans: an empty box and 0.00 both pass true, 150.00
    // passes false.
    if (CustomerCompanyRefused(rs.text(0, "CompCode"), !totLoan || totLoan->isZero(), FoundByIdentityNo)) {
        refuse(CustomerRefusedMessage());
        return;
    }
    fillFromRow(rs);
    if (Sys.AMLA) {
        // Uses the company stored in the row, not the one selected in the box.
        if (screenIdentityNumbers(rs.text(0, "CompCode"))) {
            lockStatusAMLA();
            // The form is locked before the mark is stored. If storing fails, the lock stays and
            // only the day log tells of it.
            if (!MarkCustomerAMLA(ui->CustID->text()))
                WriteDayLogLine(CustomerScreenMode + QStringLiteral(" - Customer ID ") + ui->CustID->text() +
                                QStringLiteral(" AMLA status not stored"));
        } else {
            // No hit undoes a lock left by an earlier screening. Only the box is opened again; the
            // status read from the row stays selected.
            ui->CustStatus->setEnabled(true);
            paint(ui->CustStatus, 255, 255, 255);
        }
    }
    ListReferrers();
    ListCustomerApplications(ui->CustID->text());
    ListCustomerDocuments();
    // An unreadable limit goes to the gauge as a default Money value.
    const auto limit = Money::parse(ui->CreditLimit->text());
    ShowCreditLimitGauge(ui->CustID->text(), limit ? *limit : Money(), ui->CreditLimitType->currentText(), ui->ALimit, ui->p1);
    // Reached only after a full load; from here the ID cannot be changed under the loaded data.
    ui->CustID->setEnabled(false);
}

// One number per call, stopping at the first hit, so the later numbers are not screened once one
// has matched.
bool NewCustFrm::screenIdentityNumbers(const QString& compCode)
{
    // Screened under the customer's own company's switches.
    if (ScreenAMLAMast(ui->CustNIC->text(), QString(), QString(), compCode)) return true;
    if (ScreenAMLAMast(QString(), ui->CustOIC->text(), QString(), compCode)) return true;
    return ScreenAMLAMast(QString(), QString(), ui->CustOthIC->text(), compCode);
}

// Changes the form only. LoadCustomer stores the mark itself; the leave checks call this without
// storing anything.
void NewCustFrm::lockStatusAMLA()
{
    SetListValue(ui->CustStatus, QStringLiteral("AMLA"));
    ui->CustStatus->setEnabled(false);
    paint(ui->CustStatus, 255, 192, 192);
}

// Expects at least one row and reads row 0, so the caller checks the row count first.
void NewCustFrm::fillFromRow(const Recordset& rs)
{
    auto t = [&](const char* c) { return rs.text(0, QString::fromLatin1(c)); };
    // A null date becomes an empty box.
    auto anyDate = [&](const char* c) {
        const auto d = rs.date(0, QString::fromLatin1(c));
        return d ? d->toString(QStringLiteral("dd-MM-yyyy")) : QString();
    };
    // Works because these columns and their boxes share one name; renaming either side breaks the
    // pair.
    auto set = [&](std::initializer_list<const char*> cols) {
        for (const char* c : cols) setFieldText(QString::fromLatin1(c), t(c));
    };
    ui->CustIDLR->setText(ui->CustID->text());
    ui->TrxDate->setText(anyDate("TrxDate"));
    if (Sys.CompCode2.isEmpty()) ui->CompCode->setEnabled(false);
    SetListValue(ui->CompCode, t("CompCode"));
    SetListValue(ui->OldCode, t("OldCode"));
    set({"CustName", "CustNickName", "CustNIC", "CustOIC", "CustOthIC"});
    set({"CustGender", "CustRace", "AreaCode", "Employer"});
    set({"CustAdd1", "CustAdd2", "CustAdd3", "CustPostCode", "CustState", "CustCity"});
    set({"CustTel1", "CustTel2", "CustFax", "CustHP1", "CustHP2"});
    set({"CustStatus"});
    set({"CustComp", "CustCompBiz", "CustCompPos"});
    // Null stays blank instead of 0.00, so an income never entered can be told from an income of
    // zero.
    ui->CustCompIncome->setText(rs.isNull(0, "CustCompIncome") ? QString() : FormatMoney(rs.value(0, "CustCompIncome")));
    set({"CustCompAdd1", "CustCompAdd2", "CustCompAdd3", "CustCompPostCode", "CustCompTel1", "CustCompTel2",
         "CustCompFax", "CustCompName2", "CustCompPos2", "CustCompWork2"});
    set({"CustSpouseName", "CustSpouseNIC", "CustSpouseOIC", "CustSpouseComp", "CustSpouseCompBiz", "CustSpouseCompPos"});
    ui->CustSpouseCompIncome->setText(rs.isNull(0, "CustSpouseCompIncome") ? QString()
                                                                           : FormatMoney(rs.value(0, "CustSpouseCompIncome")));
    set({"CustSpouseCompAdd1", "CustSpouseCompAdd2", "CustSpouseCompAdd3", "CustSpouseCompPostCode",
         "CustSpouseCompCity", "CustSpouseCompState", "CustSpouseCompTel1", "CustSpouseCompFax1", "CustSpouseHP1"});
    set({"CompCatCode"});
    set({"Pic1", "Pic2", "Pic3", "Pic4", "Pic5", "Pic6"});
    set({"CustVehicleNo", "CustVehicleModel"});
    // A null count is shown as 0, so the list has a selection.
    SetListValue(ui->CustChild, rs.isNull(0, "CustChild") ? QStringLiteral("0") : QString::number(rs.integer(0, "CustChild")));
    set({"UserID"});
    ui->DOB->setText(anyDate("DOB"));
    ComputeAge();
    set({"HouseStatus"});
    SetListValue(ui->JobType, t("JobType"), UnknownListValue::Ignored);
    ui->StartWorkDate->setText(anyDate("StartWorkDate"));
    {
        const auto end = rs.date(0, QStringLiteral("EndWorkDate"));
        // An end date before 2000 is shown as empty: 31-12-1999 gives a blank box, 01-01-2000 is
        // shown. The start date has no such limit.
        ui->EndWorkDate->setText(end && end->year() >= 2000 ? end->toString(QStringLiteral("dd-MM-yyyy")) : QString());
    }
    set({"SalaryDate", "ATMCardNo"});
    QString pinError;
    const auto pin = RevealPin(t("ATMPinNo"), &pinError);
    ui->ATMPinNo->setText(pin ? *pin : QString());
    // When the stored value cannot be revealed, the box is blank and the stored text is kept here,
    // so the blank can be told from a customer without a PIN. After a readable one this is empty.
    unreadablePin_ = pin ? QString() : t("ATMPinNo");
    if (!pin) WriteDayLogLine(CustomerScreenMode + QStringLiteral(" - Customer ID ") + ui->CustID->text() + QStringLiteral(" - ") + pinError);
    set({"BankAccNo", "BankTransferName", "BankCagaran", "Remark", "MotherName", "CompNo", "email", "CustSpouseRace"});
    set({"CustSpouseGender"});
    ui->CustSpouseDOB->setText(anyDate("CustSpouseDOB"));
    set({"MaritalStatus", "WargaNegara", "CustSpouseemail", "PreLanguage", "Academic", "HouseLiving"});
    ui->CreditLimit->setText(FormatMoney(rs.value(0, "CreditLimit")));
    set({"CreditLimitType"});
}
