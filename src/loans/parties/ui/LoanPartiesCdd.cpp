// The customer-due-diligence print of the loan screen, through the report engine.
#include "loans/parties/ui/LoanPartiesPart.h"
#include "core/db.h"
#include "core/sqltext.h"
#include "loans/record/ui/NewLoanFrm.h"
#include "reports/engine/ui/reportengine.h"
#include "reports/engine/ui/reportpreview.h"
#include <QApplication>

// Keeps one report engine, owned by the part through Qt parenting, and runs the CDD report on it
// for the loan whose code stands in the LoanID box.
void LoanPartiesPart::makeReportEngine() { Cr2 = new ReportEngine(this); }

void LoanPartiesPart::SSCommand6_Click()
{
    const QString loan = f_->fieldText(QStringLiteral("LoanID"));
    // Without a code the formula would match no particular loan.
    if (loan.isEmpty()) {
        QApplication::beep();
        return;
    }
    Cr2->setConnect(ConnName::Kestrel);
    Cr2->setSelectionFormula(QStringLiteral("{LoanMast.LoanID}=") + QuoteSql(loan));
    Cr2->setReportFileName(QStringLiteral("CDD.rpt"));
    Cr2->setParameterField(0, QStringLiteral("RptID;;True"));
    Cr2->run();
}

