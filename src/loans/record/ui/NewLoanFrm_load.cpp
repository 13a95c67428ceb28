// The loan screen's loading: modes, lists, clearing, and a loan read into its boxes and grids.
#include "loans/record/ui/NewLoanFrm.h"
#include "core/ui/controltext.h"
#include "core/access.h"
#include "ui_NewLoanFrm.h"
#include "aml/amla.h"
#include "core/format.h"
#include "core/globals.h"
#include "core/lists.h"
#include "core/logs.h"
#include "core/prompts.h"
#include "core/settings.h"
#include "core/ui/creditgauge.h"
#include "core/ui/lists_ui.h"
#include "customers/custload.h"
#include "loans/record/loanload.h"
#include "loans/parties/ui/LoanPartiesPart.h"
#include <QPixmap>
#include <QSignalBlocker>

namespace {
// Takes the loan screen from one state to another: opened in a mode, emptied, or showing a stored
// loan. Form_Load chooses the path from LoanScreenMode. Emptying runs ClearLoanForm,
// LoadPaymentRecords, LoadDrawdowns and FillLoanCombos in that order, because clearing removes
// list entries that the last step puts back. LoadLoan checks one row, spreads it over the boxes in
// three parts, reads the grids and then keeps the shown amounts in OldAmounts and LoadedPosting.
// The drawn-down amount in PayOutAmt decides whether the terms may be edited, and modeLocked_
// keeps the close, open and delete locks through a load.
const QStringList kGuarantorFields = {
    "GuarantorName", "GuarantorNIC", "GuarantorOIC", "GuarantorOthIC", "GuarantorRelationship", "GuarantorComp",
    "GuarantorCompBiz", "GuarantorCompPos", "GuarantorCompIncome", "GuarantorCompAdd1", "GuarantorCompAdd2",
    "GuarantorCompAdd3", "GuarantorCompPostCode", "GuarantorCompCity", "GuarantorCompState", "GuarantorRace",
    "GuarantorGender", "GuarantorCompTel1", "GuarantorCompFax1", "GuarantorHP1", "GuarantorMN"};

// The guarantor column of a field and slot: GuarantorCompAdd1 slot 1 is GuarantorCompAdd12.
QString guarantorColumn(const QString& fieldName, int slot) { return slot == 0 ? fieldName : fieldName + QLatin1Char('2'); }

// Locked in the close, open and delete modes: disabled and light red (LateChargePerDay is
// so in every mode).
const QStringList kModeLockedRed = {
    "CustID", "TrxDate", "LoanAmt", "TopUpAmt", "LoanAmt2", "InsRate", "DepositAmt2", "LoanTerm", "LoanTerm3",
    "LoanTerm2", "FirstPayment", "InstallmentAmt", "LastPayment", "LoanTypeID", "OfferDays", "AdvertiseID",
    "LoanGroupID", "SalesmanID", "SalesmanComm", "NextDueDate", "Bank", "BankBranch", "IntType",
    "Memo1", "Memo2", "Memo3", "Memo4", "Memo5", "LoanPurpose", "CompCode"};
// Names without the slot suffix; setModeLocks adds it for both guarantors.
const QStringList kModeLockedGuarantor = {
    "GuarantorName", "GuarantorNIC", "GuarantorOIC", "GuarantorRelationship", "GuarantorComp", "GuarantorCompBiz",
    "GuarantorCompPos", "GuarantorCompIncome", "GuarantorCompAdd1", "GuarantorCompAdd2", "GuarantorCompAdd3",
    "GuarantorCompPostCode", "GuarantorCompCity", "GuarantorCompState", "GuarantorRace", "GuarantorGender",
    "GuarantorCompTel1", "GuarantorCompFax1", "GuarantorHP1"};
// Disabled, colour unchanged.
const QStringList kModeDisabled = {"SearchCmd2", "SaveCmd", "Command3", "Command5", "SchChanged",
                                   "TermInt", "OathsAmt", "LegalFee", "MiscAmt"};
// Light red, left enabled.
const QStringList kModeRedOnly = {"PayOutAmt", "PayOutAmt2", "NextCall", "OldLoanCode", "Introducer", "IntroducerAmt"};

// The terms and fees that a loan with drawdowns keeps.
const QStringList kTermFields = {"LoanAmt", "LoanAmt2", "TopUpAmt", "InsRate", "LoanTerm", "LoanTerm2", "LoanTerm3",
                                 "FirstPayment", "InstallmentAmt", "LastPayment", "LoanTypeID", "NextDueDate",
                                 "DepositAmt", "ProcessFee", "TermInt", "OathsAmt", "LegalFee", "MiscAmt"};

// The count goes to 0 first to drop the old cells, since a row shorter than the grid would
// otherwise keep old text at its end. Values beyond the last column are left out, so the headers
// must be set before. Cells without a value get no item, and reading one gives null.
void fillGrid(QTableWidget* g, const QVector<QStringList>& rows)
{
    g->setRowCount(0);
    g->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size() && c < g->columnCount(); ++c) g->setItem(r, c, new QTableWidgetItem(rows[r][c]));
}
}

void NewLoanFrm::Form_Load()
{
    ui->SSTab1->setCurrentIndex(0);
    for (int t : {1, 2, 7, 8, 9}) ui->SSTab1->setTabVisible(t, false);
    ui->Command9->setVisible(Sys.CalcAmt);
    ui->Command8->setVisible(Sys.PaymentReader);
    LoanEditAuthorised = false;
    // This user gets InsRate2 in place of the real rate and does not see the loan amount. The
    // boxes are hidden and not emptied, so code reading them by name still finds their values.
    if (UserSpecial) {
        for (QWidget* w : {static_cast<QWidget*>(ui->lblOwnerName), static_cast<QWidget*>(ui->OwnerName),
                           static_cast<QWidget*>(ui->LoanAmt), static_cast<QWidget*>(ui->TopUpAmt),
                           static_cast<QWidget*>(ui->Command5), static_cast<QWidget*>(ui->InsRate)})
            w->setVisible(false);
        ui->InsRate2->setVisible(true);
        ui->lblInsRate2->setVisible(true);
    }
    // Without a handed-over mode LoanScreenMode stays as it is, which is empty when the
    // constructor calls this. None of the mode branches below then runs, and the screen opens with
    // its lists filled only.
    if (!HandOverText.isEmpty()) {
        LoanScreenMode = HandOverText;
        ui->LoanID->setText(HandOverLoanID);
        ui->CustID->setText(HandOverCustID);
    }
    setCaptionFromMode();
    FillLoanCombos();
    if (LoanScreenMode == LoanMode::New) {
        CmdNew_Click();
        // CmdNew_Click empties the customer box filled above and puts back a handed-over code only
        // when there is one; these two lines run for an empty code as well.
        ui->CustID->setText(HandOverCustID);
        CustID_LostFocus();
        // Clearing has already set index 0 with the signals blocked, so this line alone would
        // raise no change; the handler is called by hand to put its rules in force.
        ui->DragLoan->setCurrentIndex(0);
        DragLoan_Click();
    } else if (LoanScreenMode == LoanMode::Edit) {
        if (!ui->LoanID->text().isEmpty()) LoadLoan();
    } else if (LoanScreenMode == LoanMode::Close || LoanScreenMode == LoanMode::Open || LoanScreenMode == LoanMode::Delete) {
        ui->SaveCmd->setText(LoanScreenMode == LoanMode::Close  ? tr("Close")
                             : LoanScreenMode == LoanMode::Open ? tr("Open")
                                                                : tr("&Delete"));
        // Locked before the load for two reasons: LoadPaymentRecords looks at modeLocked_ and
        // would otherwise open the term fields, and LoadLoan enables SaveCmd at its end, which a
        // later lock would undo. Without a loan code the button stays disabled until a loan is
        // loaded.
        setModeLocks(true);
        if (!ui->LoanID->text().isEmpty()) LoadLoan();
    }
}

// With on false each listed field is enabled and loses its style sheet, so it returns to the plain
// colour and not to the light yellow of an entry field. Names without a control are skipped.
void NewLoanFrm::setModeLocks(bool on)
{
    modeLocked_ = on;
    auto apply = [&](QWidget* w, bool disable, bool red) {
        if (!w) return;
        if (disable) w->setEnabled(!on);
        if (red) {
            if (on) paint(w, 255, 192, 192);
            else w->setStyleSheet(QString());
        }
    };
    for (const QString& n : kModeLockedRed) apply(field(n), true, true);
    for (const QString& n : kModeLockedGuarantor)
        for (int s = 0; s < 2; ++s) apply(field(slotName(n, s)), true, true);
    for (const QString& n : kModeDisabled) apply(field(n), true, false);
    for (const QString& n : kModeRedOnly) apply(field(n), false, true);
}

// Rebuilds the lists and sets the defaults of an empty screen, so it belongs after ClearLoanForm
// and not on a loaded loan: it would replace the loan's choices and the company shown.
void NewLoanFrm::FillLoanCombos()
{
    BusyCursor busy;
    {
        QSignalBlocker b(ui->IntType);
        ui->IntType->clear();
        ui->IntType->addItems({"%", "$"});
        ui->IntType->setCurrentIndex(1);
    }
    // Index 1 is Unsecured. The handler is called directly because Qt reports only a changed
    // index, and the box may stand at 1 already.
    ui->LoanType->setCurrentIndex(1);
    LoanType_Click();
    // Fills with the signals blocked, so the passing index changes reach no handler. The list ends
    // with no choice, as its first entry must not look like one the clerk made; a list that
    // FillList could not fill is disabled.
    auto fill = [](QComboBox* list, const char* table, const char* column) {
        QSignalBlocker b(list);
        if (!FillList(list, QString::fromLatin1(table), QString::fromLatin1(column), false)) list->setEnabled(false);
        list->setCurrentIndex(-1);
    };
    fill(ui->LoanTypeID, "LoanTypeMast", "LoanTypeID");
    fill(ui->SalesmanID, "SalesmanMast", "SalesmanID");
    fill(ui->AdvertiseID, "AdvertiseMast", "AdvertiseID");
    fill(ui->LoanGroupID, "LoanGroupMast", "LoanGroupID");
    fill(ui->CollateralID, "CollateralMast", "CollateralID");
    fill(ui->Bank, "BankMast", "BankCode");
    fill(ui->OwnerName, "OwnerMast", "OwnerName");
    {
        QSignalBlocker b(ui->CompCode);
        ui->CompCode->clear();
        QStringList companies;
        // A failed read is logged and leaves the list empty, which the count test below treats
        // like a single company: the box is disabled.
        try {
            companies = LoanCompanyEntries();
        } catch (const DbError& e) {
            WriteDayLogLine(LoanScreenMode + QStringLiteral(" - ") + e.text());
        }
        ui->CompCode->addItems(companies);
        if (companies.size() <= 1) ui->CompCode->setEnabled(false);
        // The entry must equal the login company's code exactly; when it is not in the list,
        // findText gives -1 and no company is chosen.
        ui->CompCode->setCurrentIndex(ui->CompCode->findText(CurrentCompCode));
        if (!UserMayChooseCompany()) ui->CompCode->setEnabled(false);
    }
    SetListValue(ui->LoanTypeID, QStringLiteral("MONTH"));
    for (int s = 0; s < 2; ++s) {
        auto* race = findChild<QComboBox*>(slotName("GuarantorRace", s));
        QSignalBlocker b(race);
        if (!FillList(race, QStringLiteral("CustRaceMast"), QStringLiteral("CustRaceID"), true)) race->setEnabled(false);
        // Unlike the lists above, race starts on its first entry.
        race->setCurrentIndex(0);
    }
    // The template check list stands in until LoadLoan finds the loan's own.
    LoadLoanCheckList(true);
    if (Sys.AMLA) {
        QSignalBlocker b(ui->AMLACode);
        ui->AMLACode->clear();
        ui->AMLACode->addItems(AMLACodeListEntries(QStringLiteral("LoanMast"), QStringLiteral("0"), true));
    }
    // A fee is typed by hand only while no automatic rate is set; with a rate the box keeps the
    // state it has. Run on a drawn-down loan, this block and the next would open fee boxes that
    // setTermLocks had closed.
    if (Sys.AutoProcessingFeeRate.isEmpty()) {
        ui->ProcessFee->setEnabled(true);
        paint(ui->ProcessFee, 255, 255, 192);
    }
    if (Sys.AutoStampingFeeRate.isEmpty()) {
        ui->DepositAmt->setEnabled(true);
        paint(ui->DepositAmt, 255, 255, 192);
    }
}

void NewLoanFrm::Form_Unload()
{
    // Clearing runs once per dialog, however often this is called.
    if (unloaded_) return;
    unloaded_ = true;
    ClearLoanForm();
    // Emptied so that the next loan screen does not open in the mode of this one.
    HandOverText.clear();
    LoanEditAuthorised = false;
}

void NewLoanFrm::done(int r)
{
    // Runs before the base call, which hides the dialog and signals its end, so whoever waits for
    // that finds the screen already emptied.
    Form_Unload();
    QDialog::done(r);
}

void NewLoanFrm::ClearLoanForm()
{
    // LoanID_Change must not run on a half-emptied screen. The signals stay blocked until
    // everything is cleared, and the handler is then called once at the end.
    QSignalBlocker bl(ui->LoanID);
    ui->LoanID->clear();
    ui->LoanID->setEnabled(true);
    paint(ui->LoanID, 255, 255, 192);
    ui->CreditLimit->setText(QStringLiteral("0"));
    ui->p1->setValue(1);
    ui->SaveCmd->setEnabled(false);
    // Photos staged for the former loan must not go into the save of the next one.
    PendingGuarantorPhoto[0].clear();
    PendingGuarantorPhoto[1].clear();
    // LoanPostingNeeded compares a save with this copy, so it must not outlive the loan it was
    // taken from.
    LoadedPosting.reset();
    for (const char* n : {"CustID", "CustName", "TrxDate"}) setFieldText(QString::fromLatin1(n), QString());
    ui->LoanAmt->clear();
    ui->LoanAmt->setEnabled(true);
    paint(ui->LoanAmt, 255, 255, 192);
    for (const char* n : {"LoanAmt2", "TopUpAmt", "InsRate2", "PayOutAmt", "DepositAmt", "DepositAmt2", "TermInt",
                          "OathsAmt", "LegalFee", "MiscAmt", "LoanTerm", "ProcessFee", "FirstPayment", "InstallmentAmt",
                          "LastPayment", "OfferDays", "NextDueDate", "SalesmanComm", "BankBranch", "Memo1", "Memo2",
                          "Memo3", "Memo4", "Memo5", "LoanDuration", "OldLoanCode", "AgreementNo", "NumberToText",
                          "NextCall", "LoanID2", "Introducer", "IntroducerAmt", "UserID", "LoanTerm2",
                          "InstallmentAmt2", "LastPayment2", "PayOutAmt2", "SIBank", "SIBankBranch",
                          "SIBankContactPerson", "SIBankContactNo", "SIBankNo", "SIBankAmt", "SIBankDate",
                          "ForceSalesAmt", "ValuerName", "ValuationDate", "PropertyAdd1", "BuiltUpArea", "LandArea",
                          "LeaseHoldExpDate", "ExpectRental", "StampingDate", "TitleNo", "Mukim", "LotNoPTNo",
                          "District", "SectionNo", "State", "PurchasePrice", "PropertyLand", "BumiPrice",
                          "Construction", "InsuranceComp", "SumInsured", "MRTA", "CustID2", "CustName2", "CustNIC2",
                          "CustAdd12", "LoanTerm3", "StopInt", "EndTermIntDate"})
        setFieldText(QString::fromLatin1(n), QString());
    ui->InsRate->setText(QStringLiteral("0"));
    ui->IntType->clear();
    ui->LateChargePerDay->setText(Sys.DefaultLateCharge);
    {
        // Blocked so that clearing does not run DragLoan_Click; a caller that needs its rules
        // calls it itself, as Form_Load does.
        QSignalBlocker b(ui->DragLoan);
        ui->DragLoan->setCurrentIndex(0);
    }
    ui->LoanTypeID->clear();
    for (int s = 0; s < 2; ++s) {
        for (const QString& n : kGuarantorFields) {
            // The race entries come back with FillLoanCombos. The gender entries are added in the
            // constructor alone, so that list only loses its choice; clear() would leave it empty
            // for good.
            if (n == QLatin1String("GuarantorRace")) findChild<QComboBox*>(slotName(n, s))->clear();
            else if (n == QLatin1String("GuarantorGender")) findChild<QComboBox*>(slotName(n, s))->setCurrentIndex(-1);
            else setFieldText(slotName(n, s), QString());
        }
        setFieldText(slotName("Pic1", s), QString());
        findChild<QLabel*>(slotName("jpnpic", s))->setPixmap(QPixmap());
    }
    // The entries go as well as the choice, so these boxes offer nothing until FillLoanCombos has
    // run.
    for (QComboBox* c : {ui->SalesmanID, ui->AdvertiseID, ui->LoanGroupID, ui->Bank, ui->CompCode, ui->CollateralID}) {
        QSignalBlocker b(c);
        c->clear();
    }
    for (QLineEdit* e : {ui->TotPay, ui->TotInt, ui->TotCharge, ui->LoanBal, ui->TotCollectorAmt, ui->TotDiscAmt,
                         ui->PayExtra, ui->IntBal})
        e->setText(QStringLiteral("0.00"));
    ui->AgreementPrint->setChecked(false);
    ui->LoanPurpose->setCurrentIndex(0);
    // Apart from OwnerName these lists get their entries in the constructor only, so just the
    // choice is taken back.
    for (QComboBox* c : {ui->ValuerFrom, ui->PropertyStatus, ui->PropertyType, ui->LandStatus, ui->OwnerName}) c->setCurrentIndex(-1);
    ui->SpecialSch->setChecked(false);
    OldAmounts = OldLoanAmounts{Money(), Money(), Money(), Money(), OldAmounts.OldTopUpAmt, QString()};
    ui->SchChanged->setChecked(false);
    {
        QSignalBlocker b(ui->LoanType);
        ui->LoanType->setCurrentIndex(-1);
    }
    ui->DragIntType->setCurrentIndex(-1);
    ui->TitleType->setEditText(QString());
    ui->vsd->setRowCount(0);
    if (Sys.AMLA) {
        ui->AMLACode->setCurrentIndex(-1);
        ui->AMLADesc->clear();
        LoanAmlaId.clear();
    }
    // The emptied code box gives its buttons as an emptied code does: the loan search back.
    bl.unblock();
    LoanID_Change();
}

// Leaves the screen empty and ready for another code in the same mode. ClearLoanForm empties
// PayOutAmt, which LoadPaymentRecords reads as 0, so the terms of the refused loan do not stay
// locked. The lists come last because LoadPaymentRecords may open the company box that
// FillLoanCombos closes for some users.
void NewLoanFrm::refusalEnding()
{
    ClearLoanForm();
    LoadPaymentRecords();
    LoadDrawdowns();
    FillLoanCombos();
}

void NewLoanFrm::LoadLoan()
{
    // The message boxes below run their own event loop and filling the boxes fires handlers, so a
    // second load could start inside this one. Every way out must set the flag back, or no later
    // load would start.
    if (loading_) return;
    loading_ = true;
    BusyCursor busy;
    // Taken before the mode can turn from new to edit, so the messages carry the mode in which the
    // load began.
    const QString title = LoanScreenMode;
    // The message is shown while the refused code is still on the screen; the clearing follows
    // once the user has closed it.
    auto refuse = [&](const QString& text) {
        MsgBox(text, MsgCritical, title);
        refusalEnding();
        loading_ = false;
    };
    try {
        const QString typed = ui->LoanID->text();
        // The typed text is tried as an old loan code first and wins over a loan code of the same
        // spelling. Without a match it is taken as the loan code itself.
        const QString byOld = FindLoanIdByOldCode(typed, ui->CompCode->currentText());
        if (!byOld.isEmpty()) {
            QSignalBlocker b(ui->LoanID);
            ui->LoanID->setText(byOld);
        }
        const Recordset rs = ReadLoanRow(ui->LoanID->text());
        if (rs.isEmpty()) return refuse(LoanNotFoundMessage(ui->LoanID->text()));
        if (!LoanCompanyOpen(rs.text(0, "CompCode"))) return refuse(LoanCompanyRefusedMessage());
        // A stored loan must not be saved as a new one. The change comes before the status test,
        // so the status is judged by the rules for editing, and a loan refused there leaves the
        // mode at edit.
        if (LoanScreenMode == LoanMode::New) LoanScreenMode = LoanMode::Edit;
        const QString status = rs.text(0, "LoanStatus");
        if (LoanStatusRefused(LoanScreenMode, status)) return refuse(LoanStatusRefusedMessage(status));

        fillFromRow(rs, 1);
        // Has to follow part 1, which fills these boxes; parts 2 and 3 do not write them again.
        // PayOutAmt holds LoanAmt2 only until LoadDrawdowns, but LoadPaymentRecords reads it
        // before that: a LoanAmt2 of 5000 therefore locks the terms for this user.
        if (UserSpecial) {
            for (QLineEdit* e : {ui->DepositAmt, ui->DepositAmt2, ui->ProcessFee, ui->TermInt, ui->OathsAmt, ui->LegalFee,
                                 ui->MiscAmt})
                e->setText(QStringLiteral("0"));
            ui->PayOutAmt->setText(ui->LoanAmt2->text());
            for (QWidget* w : {static_cast<QWidget*>(ui->Label44), static_cast<QWidget*>(ui->Label15),
                               static_cast<QWidget*>(ui->Bank), static_cast<QWidget*>(ui->Label16),
                               static_cast<QWidget*>(ui->BankBranch)})
                w->setVisible(false);
        }
        fillFromRow(rs, 2);
        fillFromRow(rs, 3);
        if (Sys.AMLA) {
            ui->AMLACode->setEnabled(false);
            SetListValue(ui->AMLACode, rs.text(0, "AMLACode"));
            ui->AMLACode->setEnabled(true);
            ui->AMLADesc->setText(rs.text(0, "AMLADesc"));
            LoanAmlaId = rs.text(0, "AMLAID");
        }
    } catch (const DbError& e) {
        // Unlike a refusal, a failed read does not clear the screen: the boxes keep what was
        // filled so far and the steps after the block are skipped.
        MsgBox(QStringLiteral("an error occur during reading record\n") + e.text(), MsgCritical, title);
        WriteDayLogLine(LoanScreenMode + QStringLiteral(" - ") + e.text());
        loading_ = false;
        return;
    }
    // Reads PayOutAmt as part 1 left it to set the term locks; LoadDrawdowns then replaces that
    // amount with the sum of the drawdown rows.
    LoadPaymentRecords();
    LoadDrawdowns();
    // Must run after the boxes are filled and before the clerk can change them, as it keeps what
    // they show.
    KeepOldLoanAmounts();
    // The values are matched to LoanPosting by position. The charges are all strings, so two of
    // them in the wrong order would compile and make LoanPostingNeeded compare different charges.
    LoadedPosting = LoanPosting{ui->LoanID->text(), fieldText(QStringLiteral("TrxDate")), ui->CustID->text(), ui->CustName->text(),
                                ui->Bank->currentText(), ui->DragLoan->currentIndex() == 0, ui->TermInt->text(),
                                ui->DepositAmt->text(), ui->OathsAmt->text(), ui->LegalFee->text(), ui->ProcessFee->text(),
                                ui->MiscAmt->text()};
    LoadLoanCheques();
    // A loaded loan's company counts as chosen: its AML/CFT tab and threshold apply.
    ShowCompanyAmla();
    ui->LoanID->setEnabled(false);
    // This also lifts the lock setModeLocks put on the button: close, open and delete are carried
    // out with it, and they need a loaded loan.
    ui->SaveCmd->setEnabled(true);
    paint(ui->CustID, 255, 192, 192);
    // The customer of a stored loan is fixed; CmdNew_Click opens the box and its search again.
    ui->CustID->setEnabled(false);
    ui->SearchCmd2->setEnabled(false);
    // The code box was filled without its change rule: the loan search goes with the code.
    LoanID_Change();
    loading_ = false;
}

// One name serves as both the column and the control, so a renamed box needs a column of the same
// name or a line of its own. The helpers differ in the format they give the value. Part 1 holds
// the customer and the amounts, part 2 the terms, guarantors and totals, and any other number the
// rest.
void NewLoanFrm::fillFromRow(const Recordset& rs, int part)
{
    auto as = [&](const char* col) { setFieldText(QString::fromLatin1(col), LoanStoredText(rs, QString::fromLatin1(col))); };
    auto money = [&](const char* col) { setFieldText(QString::fromLatin1(col), FormatMoney(rs.value(0, QString::fromLatin1(col)))); };
    auto date = [&](const char* col) { setFieldText(QString::fromLatin1(col), FormatDate(rs.value(0, QString::fromLatin1(col)))); };
    auto count = [&](const char* col) { setFieldText(QString::fromLatin1(col), FormatCount(rs.value(0, QString::fromLatin1(col)))); };
    auto text = [&](const char* col) { setFieldText(QString::fromLatin1(col), rs.text(0, QString::fromLatin1(col))); };
    auto list = [&](const char* col) { SetListValue(findChild<QComboBox*>(QString::fromLatin1(col)), rs.text(0, QString::fromLatin1(col))); };
    auto tick = [&](const char* col) { setFieldText(QString::fromLatin1(col), QString::number(rs.integer(0, QString::fromLatin1(col)))); };
    if (part == 1) {
        {
            // Takes the code as the row spells it, without running LoanID_Change.
            QSignalBlocker b(ui->LoanID);
            ui->LoanID->setText(rs.text(0, "LoanID"));
        }
        ui->CustID->setText(rs.text(0, "CustID"));
        // An inactive customer is only noted here, and the company is not taken from the customer.
        // The bank box may still be empty, in which case the customer's latest bank is put in;
        // part 2 then overwrites it with the loan's own.
        LoadLoanCustomer(false, true);
        date("TrxDate");
        list("CompCode");
        list("LoanTypeID");
        as("OfferDays");
        // The column holds the list index, 0 for Personal Loan and 1 for Flexi Loan, so the
        // entries added in the constructor must keep their order.
        ui->DragLoan->setCurrentIndex(int(rs.integer(0, "DragLoan")));
        list("LoanType");
        for (const char* c : {"LoanAmt", "LoanAmt2"}) as(c);
        money("TopUpAmt");
        as("InsRate");
        as("InsRate2");
        money("PayOutAmt");
        as("DepositAmt");
        money("DepositAmt2");
        for (const char* c : {"ProcessFee", "TermInt", "OathsAmt", "LegalFee", "MiscAmt"}) as(c);
    } else if (part == 2) {
        for (const char* c : {"LoanTerm", "FirstPayment", "InstallmentAmt", "LastPayment"}) as(c);
        date("NextDueDate");
        list("IntType");
        as("LateChargePerDay");
        for (int s = 0; s < 2; ++s)
            for (const QString& n : kGuarantorFields) {
                // For slot 1 the column GuarantorNIC2 fills the box GuarantorNIC_1.
                const QString col = guarantorColumn(n, s);
                const QString v = n == QLatin1String("GuarantorCompIncome") ? FormatMoney(rs.value(0, col)) : rs.text(0, col);
                // The kind of control decides how the value is set, so a field turned into a list
                // needs no change here.
                if (auto* c = findChild<QComboBox*>(slotName(n, s))) SetListValue(c, v);
                else setFieldText(slotName(n, s), v);
            }
        list("SalesmanID");
        as("SalesmanComm");
        list("AdvertiseID");
        text("LoanStatus");
        list("LoanGroupID");
        for (const char* c : {"TotPay", "TotInt", "TotCharge", "LoanBal", "TotDiscAmt", "TotCollectorAmt", "PayExtra"}) as(c);
        // IntBal is not read from the row but added up from the two boxes filled just before:
        // 150.00 and 30.00 give 180.00. A text that is no amount counts as zero.
        const Money intBal = Money::parse(ui->TotCollectorAmt->text()).value_or(Money()) +
                             Money::parse(ui->TotInt->text()).value_or(Money());
        ui->IntBal->setText(intBal.toPlain(2));
        const QString bank = rs.text(0, "Bank");
        // A loan stored without a bank shows Cash. The bank is set before the customer is loaded
        // again below, because LoadLoanCustomer fills a bank that is still empty from another
        // source.
        if (bank.isEmpty()) SetListValue(ui->Bank, QStringLiteral("Cash"));
        else SetListValue(ui->Bank, bank);
        text("BankBranch");
        for (const char* c : {"Memo1", "Memo2", "Memo3"}) text(c);
        money("Memo4");
        text("Memo5");
        const QString purpose = rs.text(0, "LoanPurpose");
        if (purpose.isEmpty()) ui->LoanPurpose->setCurrentIndex(0);
        else SetListValue(ui->LoanPurpose, purpose);
        text("OldLoanCode");
        // Without a check list of its own the loan shows the template.
        if (!LoadLoanCheckList(false)) LoadLoanCheckList(true);
        LoadLoanCustomer(false, true);
    } else {
        ui->LoanID2->setText(ui->LoanID->text());
        text("Introducer");
        as("IntroducerAmt");
        text("UserID");
        date("LoanDuration");
        text("AgreementNo");
        tick("AgreementPrint");
        text("NumberToText");
        date("NextCall");
        tick("SchChanged");
        list("DragIntType");
        date("StampingDate");
        // These columns are Pic1 and Pic2, so guarantorColumn does not fit: it would give Pic12.
        // Setting the path also loads the picture, through the connection made in the constructor.
        setFieldText(slotName("Pic1", 0), rs.text(0, "Pic1"));
        setFieldText(slotName("Pic1", 1), rs.text(0, "Pic2"));
        list("CollateralID");
        count("LoanTerm2");
        money("InstallmentAmt2");
        money("LastPayment2");
        money("PayOutAmt2");
        for (const char* c : {"SIBank", "SIBankBranch", "SIBankContactPerson", "SIBankContactNo", "SIBankNo"}) text(c);
        money("SIBankAmt");
        date("SIBankDate");
        money("ForceSalesAmt");
        text("ValuerName");
        list("ValuerFrom");
        date("ValuationDate");
        list("PropertyStatus");
        text("PropertyAdd1");
        list("PropertyType");
        count("BuiltUpArea");
        count("LandArea");
        list("LandStatus");
        date("LeaseHoldExpDate");
        money("ExpectRental");
        // Set as free text, so a stored title type that is not among the entries is shown too.
        ui->TitleType->setEditText(rs.text(0, "TitleType"));
        for (const char* c : {"TitleNo", "Mukim", "LotNoPTNo", "District", "SectionNo", "State"}) text(c);
        for (const char* c : {"PurchasePrice", "PropertyLand", "BumiPrice", "Construction"}) money(c);
        text("InsuranceComp");
        money("SumInsured");
        for (const char* c : {"CustID2", "CustName2", "CustNIC2", "CustAdd12", "MRTA"}) text(c);
        count("LoanTerm3");
        // Anything but "0" ticks the box, an empty text included; blanks around the 0 do not
        // matter.
        ui->SpecialSch->setChecked(rs.text(0, "SpecialSch").trimmed() != QLatin1String("0"));
        date("StopInt");
        list("OwnerName");
        date("EndTermIntDate");
    }
}

// Gives false when the customer is not found, is refused for its status or cannot be read, each
// time after a message. With refuseInactive off, an inactive customer is named in a note and
// accepted. fromLoad marks a stored loan, whose company must not be replaced.
bool NewLoanFrm::LoadLoanCustomer(bool refuseInactive, bool fromLoad)
{
    const QString title = LoanScreenMode;
    try {
        const QString code = ResolveLoanCustomerCode(ui->CustID->text(), ui->CompCode->currentText());
        ui->CustID->setText(code);
        const Recordset rs = ReadCustomerRow(code);
        bool ok = true;
        if (rs.isEmpty()) {
            MsgBox(LoanCustomerNotFoundMessage(code), MsgCritical, title);
            ok = false;
        } else {
            const QString status = rs.text(0, "CustStatus");
            // The comparison is exact, so an empty status or another spelling counts as inactive.
            // Such a customer gets neither the company nor the credit gauge set, even when
            // accepted.
            if (status != QLatin1String("ACTIVE")) {
                if (refuseInactive) {
                    MsgBox(LoanCustomerStatusRefusal(status), MsgCritical, title);
                    ok = false;
                } else {
                    MsgBox(LoanCustomerStatusNote(status), MsgCritical, title);
                    ui->CustName->setText(rs.text(0, "CustName"));
                }
            } else {
                ui->CustName->setText(rs.text(0, "CustName"));
                // A stored loan keeps its own company; only a new loan takes the customer's.
                if (!fromLoad) SetListValue(ui->CompCode, rs.text(0, "CompCode"));
                ShowCreditLimitGauge(code, Money::parse(FormatMoney(rs.value(0, "CreditLimit"))).value_or(Money()),
                                     rs.text(0, "CreditLimitType"), ui->CreditLimit, ui->p1);
            }
        }
        // Only an empty bank is filled, so a stored or chosen one is never replaced. This runs for
        // a refused customer as well.
        if (ui->Bank->currentText().isEmpty()) {
            const LoanBank b = LatestCustomerLoanBank(code, ui->LoanID->text());
            SetListValue(ui->Bank, b.bank);
            ui->BankBranch->setText(b.branch);
        }
        return ok;
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("an error occur during reading record\n") + e.text(), MsgCritical, title);
        return false;
    }
}

void NewLoanFrm::LoadLoanCheques()
{
    try {
        fillGrid(ui->vsd, ReadLoanCheques(ui->LoanID->text()));
    } catch (const DbError& e) {
        // The rows of the former loan must not stand under this one, so a failed read empties the
        // grid; it is logged without a message.
        ui->vsd->setRowCount(0);
        WriteDayLogLine(LoanScreenMode + QStringLiteral(" - ") + e.text());
    }
}

// Reads the boxes and not the row, so it holds the amounts as shown; an empty or unreadable box
// counts as zero. The values follow the member order of OldLoanAmounts.
void NewLoanFrm::KeepOldLoanAmounts()
{
    auto m = [](QLineEdit* e) { return Money::parse(e->text()).value_or(Money()); };
    OldAmounts = OldLoanAmounts{m(ui->LoanAmt), m(ui->LoanBal), m(ui->SalesmanComm), m(ui->LoanAmt2), m(ui->TopUpAmt),
                                ui->SalesmanID->currentText()};
}

// Covers the schedule grid and Command3 along with the listed fields. Unlocking paints the fields
// light yellow whatever colour they had, which is why LoadPaymentRecords does not call it while
// the mode locks are on.
void NewLoanFrm::setTermLocks(bool locked)
{
    for (const QString& n : kTermFields)
        if (QWidget* w = field(n)) {
            w->setEnabled(!locked);
            if (locked) paint(w, 255, 192, 192);
            else paint(w, 255, 255, 192);
        }
    ui->Command3->setEnabled(!locked);
    ui->SchDG->setEnabled(!locked);
    // Only a Flexi Loan, index 1, can have a special schedule, so DragLoan must be set before this
    // runs.
    if (locked) ui->SpecialSch->setEnabled(false);
    else ui->SpecialSch->setEnabled(ui->DragLoan->currentIndex() == 1);
}

// Fills the payment, charge and schedule grids, then decides from PayOutAmt whether the terms are
// open. That box must therefore be filled or cleared for the current loan before the call. With an
// empty code it serves to reset the screen.
void NewLoanFrm::LoadPaymentRecords()
{
    const QString loanId = ui->LoanID->text();
    try {
        fillPaymentRecords(ReadLoanPaymentRecords(loanId), ReadLoanCharges(loanId));
        fillGrid(ui->SchDG, loanId.isEmpty() ? QVector<QStringList>() : ReadLoanSchedule(loanId));
    } catch (const DbError& e) {
        WriteDayLogLine(LoanScreenMode + QStringLiteral(" - ") + e.text());
    }
    // Both calls run after a failed read too, on the rows the grid holds then.
    prepareScheduleGrid();
    ShowScheduleTotals();
    if (ui->PayOutAmt->text().isEmpty()) ui->PayOutAmt->setText(QStringLiteral("0"));
    const Money payOut = Money::parse(ui->PayOutAmt->text()).value_or(Money());
    // Any amount above zero counts as drawn down: 0.01 locks the terms and the company, 0 leaves
    // them open. A text that is no amount is taken as zero. SaveLoan builds the schedule of a
    // stored loan again only while its terms are editable.
    if (payOut > Money()) {
        setTermLocks(true);
        ui->CompCode->setEnabled(false);
        LoanTermsEditable = false;
    } else if (LoanScreenMode != LoanMode::Delete) {
        // In the close and open modes the fields stay locked although LoanTermsEditable turns
        // true. In delete mode nothing here runs, so the flag keeps its earlier value.
        if (!modeLocked_) {
            setTermLocks(false);
            // Open again for a loan not drawn down; FillLoanCombos closes it for a user kept
            // to the login company.
            ui->CompCode->setEnabled(true);
            paint(ui->CompCode, 255, 255, 192);
        }
        LoanTermsEditable = true;
    }
}

// The sum of the drawdown rows replaces the amount in PayOutAmt, but the term locks are not set
// again here. A failed read keeps the grid and the amount as they were.
void NewLoanFrm::LoadDrawdowns()
{
    try {
        const LoanDrawdowns d = ReadLoanDrawdowns(ui->LoanID->text());
        fillGrid(ui->DrawDownDG, d.rows);
        ui->PayOutAmt->setText(d.total.toDisplay());
    } catch (const DbError& e) {
        WriteDayLogLine(LoanScreenMode + QStringLiteral(" - ") + e.text());
    }
}

bool NewLoanFrm::LoadLoanCheckList(bool tmpl)
{
    // The part is a direct child of the dialog and is found by type. Without it the answer is
    // false, the same as for a check list that could not be loaded.
    auto* parties = findChild<LoanPartiesPart*>(QString(), Qt::FindDirectChildrenOnly);
    return parties && parties->LoadLoanCheckList(tmpl);
}
