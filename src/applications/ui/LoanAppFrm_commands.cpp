// The loan application screen's commands: save, the parties' links, the calendar, the prints and Cancel.
#include "applications/ui/LoanAppFrm.h"
#include "ui_LoanAppFrm.h"
#include "applications/appparties.h"
#include "applications/appprint.h"
#include "applications/apprecord.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/ui/CalendarFrm.h"
#include "core/ui/modal.h"
#include "customers/custloans.h"
#include "lookup/ui/PopupFrm.h"
#include "reports/engine/ui/reportengine.h"
#include "reports/engine/ui/reportpreview.h"

// ---- Saving ----

ApplicationFields LoanAppFrm::applicationFields() const
{
    ApplicationFields f;
    // Column names double as control names here, and fieldValue supplies the typed value where a
    // box shows a display form.
    for (const QString& c : AppMastColumns()) f.insert(c, fieldValue(c));
    // Inserted after the loop so that the index replaces any caption the loop may have stored
    // under the same key: "0" for Personal Loan, "1" for Flexi Loan, and an empty text when
    // nothing is chosen.
    f.insert(QStringLiteral("DragLoan"), ui->DragLoan->currentIndex() < 0 ? QString() : QString::number(ui->DragLoan->currentIndex()));
    f.insert(QStringLiteral("CompCode"), ui->CompCode->currentText());
    return f;
}

void LoanAppFrm::SaveCmd_Click()
{
    ApplicationFields f = applicationFields();
    // SaveApplication reads the controls again and does not take this f, so a default filled in
    // here reaches the record by way of the boxes written just below.
    const AppSaveCheck check = CheckApplicationSave(f);
    // The defaults the checks fill show at once, also when a later check stops the save.
    for (const char* n : {"TopUpAmt", "TermInt"})
        if (line(QString::fromLatin1(n))->text() != f.value(QString::fromLatin1(n))) line(QString::fromLatin1(n))->setText(f.value(QString::fromLatin1(n)));
    if (!check.ok()) {
        MsgBox(check.message, MsgCritical, caption());
        // A disabled box cannot take the focus, so then only the message is given.
        if (QWidget* w = findChild<QWidget*>(check.field); w && w->isEnabled()) w->setFocus();
        return;
    }
    // An empty AppID marks an application that has not been stored. Its two statuses are set
    // before the question is asked, so they stay set when the user answers No.
    if (ui->AppID->text().isEmpty()) {
        selectText(ui->AppStatus, QStringLiteral("Pending"));
        ui->AppStatus2->setCurrentIndex(0);
    }
    // Done before the save so that the summary box agrees with the MRTA lines stored with it.
    BuildMrtaSummary();
    if (MsgBox(QStringLiteral("Confirm to save application ?"), MsgYesNo | MsgExclamation, caption()) != MsgResYes) return;
    if (!SaveApplication()) return;
    MsgBox(QStringLiteral("Application saved"), MsgInformation, caption());
    // Reached only after a successful save. After a refusal or an error the screen keeps what the
    // user entered.
    LoadApplication();
}

// The leading colons call the free function; without them the name would mean this method, which
// takes no argument.
void LoanAppFrm::BuildMrtaSummary() { ui->MRTA->setText(::BuildMrtaSummary(mrtaLines())); }

bool LoanAppFrm::SaveApplication()
{
    ApplicationSaveInput in;
    in.fields = applicationFields();
    in.history = historyLines();
    in.mrta = mrtaLines();
    ApplicationSaveOutcome out;
    {
        // The inner block ends the busy cursor before any message box opens.
        BusyCursor busy;
        out = SaveApplicationRecord(in);
    }
    if (!out.ok) {
        // The number is taken over after a failure too. SaveCmd_Click tells a new application from
        // a stored one by this box, so it has to match what the save reports.
        ui->AppID->setText(out.appId);
        // A refusal already carries a text for the user, while another error is first turned into
        // a message.
        MsgBox(out.refused ? out.error : ApplicationSaveErrorMessage(out.error), MsgCritical, caption());
        // The test for an empty name is needed because findChild treats a null name as a match for
        // any child, and the focus would land on some unrelated control.
        if (QWidget* w = findChild<QWidget*>(out.field); w && !out.field.isEmpty() && w->isEnabled()) w->setFocus();
        return false;
    }
    ui->AppID->setText(out.appId);
    return true;
}

// ---- Parties ----

void LoanAppFrm::Command1_Click()
{
    // Without an application number or a customer there is nothing to link, and the button does
    // nothing, with no message.
    if (ui->AppID->text().isEmpty() || ui->LinkCust->text().isEmpty()) return;
    if (ui->LinkRelation->text().isEmpty()) {
        MsgBox(QStringLiteral("Relationship is require"), MsgCritical, caption());
        ui->LinkRelation->setFocus();
        return;
    }
    if (ui->LinkType->currentIndex() < 0) {
        MsgBox(QStringLiteral("Applicant / Guarantor is required"), MsgCritical, caption());
        ui->LinkType->setFocus();
        return;
    }
    QString error;
    {
        BusyCursor busy;
        error = LinkCustomerApplication(ui->AppID->text(), ui->LinkCust->text(), ui->LinkType->currentText(),
                                        ui->LinkRelation->text());
    }
    // An empty error text means success. The list of parties is read again before the message, so
    // the new link is already visible behind it.
    if (error.isEmpty()) {
        ListApplicationCustomers();
        MsgBox(QStringLiteral("Update done"), MsgInformation, caption());
    } else {
        MsgBox(QStringLiteral("an error occur during update application") + QChar(10) + error, MsgCritical, caption());
    }
    // The three inputs are emptied after a failure as well, so another try starts from blank
    // boxes.
    ui->LinkCust->clear();
    ui->LinkType->setCurrentIndex(-1);
    ui->LinkRelation->clear();
}

void LoanAppFrm::DG_DblClick(int row)
{
    // A row can exist without an item in its first column, and such a row has no customer code to
    // work with.
    if (row < 0 || row >= ui->DG->rowCount() || !ui->DG->item(row, 0)) return;
    const QString code = ui->DG->item(row, 0)->text();
    // The applicant the application belongs to is recognised by code and is turned away before the
    // question is asked.
    if (code == ui->CustID->text()) {
        MsgBox(QStringLiteral("Main Applicant cannot be removed"), MsgCritical, caption());
        return;
    }
    if (MsgBox(QStringLiteral("Are you sure want to remove Customer ") + code + QStringLiteral(" ?"),
               MsgYesNo | MsgExclamation, caption()) != MsgResYes)
        return;
    QString error;
    try {
        RemoveApplicationLink(ui->AppID->text(), code);
    } catch (const DbError& e) {
        error = e.text();
    }
    if (!error.isEmpty()) MsgBox(QStringLiteral("an error occur during process") + QChar(10) + error, MsgCritical, QStringLiteral("Update1Feld"));
    // The list is read again after success and failure alike, so it shows the links as stored.
    ListApplicationCustomers();
    if (error.isEmpty()) MsgBox(QStringLiteral("Remove done"), MsgInformation, caption());
}

void LoanAppFrm::SearchCmd_Click()
{
    const QString picked = PickFromLookup(this, QStringLiteral("CustPop"));
    // An empty result keeps the customer already entered.
    if (!picked.isEmpty()) ui->LinkCust->setText(picked);
}

// ---- Calendar and Cancel ----

void LoanAppFrm::CalSearch_Click()
{
    // The global carries the date both ways: the calendar starts from it and its text is put back
    // in the box afterwards. If the calendar leaves it alone, the box gets its own text back.
    HandOverText = ui->TrxDate->text();
    {
        CalendarFrm cal(this);
        ShowModal(cal);
    }
    ui->TrxDate->setText(HandOverText);
}

void LoanAppFrm::CancelCmd_Click() { reject(); }

// ---- Prints ----

bool LoanAppFrm::runPrint(const ApplicationPrint& p)
{
    // The engine keeps its settings between prints, so file, selection, connection and title are
    // all set again before each run.
    cr1_->setReportFileName(p.reportFile);
    cr1_->setSelectionFormula(p.formula);
    cr1_->setConnect(Conn2());
    cr1_->setWindowTitle(caption());
    // Parameters go by position, counted from 0, so their order in the print description has to
    // match the report's.
    for (int i = 0; i < p.parameters.size(); ++i) cr1_->setParameterField(i, p.parameters.at(i));
    return cr1_->run();
}

void LoanAppFrm::CmdPrint_Click()
{
    const QString code = ui->AppID->text();
    if (code.isEmpty()) return;
    if (MsgBox(QString::fromLatin1(kApplicationPrintQuestion), MsgYesNo | MsgExclamation, caption()) != MsgResYes) return;
    ApplicationPrint p;
    // The print is prepared completely before the engine is touched; a database error ends the
    // command with a message and no report.
    try {
        p = ApplicationFormPrint(code, ui->CustID->text());
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("an error occur during reading record") + QChar(10) + e.text(), MsgCritical, caption());
        return;
    }
    runPrint(p);
}

void LoanAppFrm::SSCommand1_Click()
{
    const QString code = ui->AppID->text();
    // The button stays silent unless the second status on screen reads Approved. That is only the
    // first hurdle, as the stored record is asked next.
    if (code.isEmpty() || ui->AppStatus2->currentText() != QLatin1String("Approved")) return;
    ApplicationPrint p;
    // The block covers both database calls, so a failure in either gives the same message and no
    // letter. The question comes between them and is put only once the stored approval is
    // confirmed.
    try {
        // The letter shows the application as stored: an approval not yet saved is not one.
        if (!FinalApprovalSaved(code)) {
            MsgBox(QString::fromLatin1(kApprovalNotSaved), MsgCritical, caption());
            return;
        }
        if (MsgBox(QString::fromLatin1(kLetterOfferQuestion), MsgYesNo | MsgExclamation, caption()) != MsgResYes) return;
        p = LetterOfOfferPrint(code);
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("an error occur during reading record") + QChar(10) + e.text(), MsgCritical, caption());
        return;
    }
    runPrint(p);
}
