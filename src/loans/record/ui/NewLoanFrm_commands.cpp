// The loan screen's commands: a new loan, clearing the screen, printing and the loan search.
#include "loans/record/ui/NewLoanFrm.h"
#include "ui_NewLoanFrm.h"
#include "core/globals.h"
#include "loans/record/loanload.h"
#include "lookup/ui/PopupFrm.h"
#include "reports/window/ui/frmPrinting.h"

void NewLoanFrm::CmdNew_Click()
{
    ClearLoanForm();
    LoadPaymentRecords();
    LoadDrawdowns();
    // The locks and the save button's caption of the close, open and delete modes stay.
    FillLoanCombos();
    ui->LoanID->setEnabled(false);
    paint(ui->LoanID, 255, 192, 192);
    ui->CustID->setEnabled(true);
    paint(ui->CustID, 255, 255, 192);
    ui->SearchCmd2->setEnabled(true);
    ui->LoanStatus->setText(QStringLiteral("ACTIVE"));
    LoanScreenMode = LoanMode::New;
    setCaptionFromMode();
    ui->SaveCmd->setEnabled(true);
    if (!HandOverCustID.isEmpty()) {
        ui->CustID->setText(HandOverCustID);
        CustID_LostFocus();
    }
}

void NewLoanFrm::CmdClear_Click()
{
    LoanEditAuthorised = false;
    ClearLoanForm();
    LoadPaymentRecords();
    LoadDrawdowns();
    FillLoanCombos();
}

void NewLoanFrm::CmdPrint_Click() { OpenDocumentPrinting(this, QStringLiteral("loan"), ui->LoanID->text()); }

void NewLoanFrm::SearchCmd1_Click()
{
    const QString code = PickFromLookup(this, QStringLiteral("LoanPop"));
    if (code.isEmpty()) return;
    ui->LoanID->setText(code);
    LoadLoan();
}

