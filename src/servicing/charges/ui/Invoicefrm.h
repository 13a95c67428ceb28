#pragma once
// The charge-document screen: invoices and credit notes on a loan, and the loan's stored
// charge rows (late charges of the daily batch program among them).
#include <QDialog>
#include <memory>

namespace Ui { class Invoicefrm; }
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class ReportEngine;

class Invoicefrm : public QDialog {
    Q_OBJECT
public:
    explicit Invoicefrm(QWidget* parent = nullptr);
    ~Invoicefrm() override;
    void ClearChargeForm();
    bool LoadChargeDocument();

    QLineEdit *ChargeID, *TrxDate, *LoanID, *CustID, *CustName, *CompCode, *PType, *ChargeAmt, *DueDate, *LateAmt, *LateInt,
        *UserID, *BatchDate;
    QPlainTextEdit* ChargeDesc;
    QLabel* LoanLBL;
    QPushButton *SearchCmd1, *CalSearch, *SaveCmd, *CmdClear, *CmdPrint, *CmdDelete, *CancelCmd;
    ReportEngine* CR1 = nullptr;

protected:
    // No control box: Esc does not close the window, only its close button does.
    void reject() override {}
    void done(int r) override;

private:
    void SaveCmd_Click();
    void CmdDelete_Click();
    void CmdPrint_Click();
    bool ChargeEditAuthorised = false;
    bool stored_ = false;   // the fields show a row that is in the database
    std::unique_ptr<Ui::Invoicefrm> ui;
};
