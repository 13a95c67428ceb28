#pragma once
// The settlement quotation: up to three settlement dates quoted side by side, the letter,
// and the first quote handed to the payment screen.
#include <QDialog>
#include <memory>

namespace Ui { class Settlementfrm; }
class QLabel;
class QLineEdit;
class QPushButton;
class ReportEngine;

class Settlementfrm : public QDialog {
    Q_OBJECT
public:
    explicit Settlementfrm(QWidget* parent = nullptr);
    ~Settlementfrm() override;
    bool LoadSettlementLoan();
    void ClearSettlementForm();
    void PrintSettlementLetter();

    QLineEdit *LoanID, *CustName, *OldLoanCode, *TrxDate, *LoanAmt, *DragLoan, *InsRate, *LoanTerm, *InstallmentAmt,
        *LastPayment, *NextDueDate, *LoanBal, *OthBal, *TotalBal;
    QLineEdit *SettledDate, *SettledDate2, *SettledDate3, *NPayment, *NPayment2, *NPayment3, *OPayment, *OPayment2,
        *OPayment3, *EPayment, *EPayment2, *EPayment3, *SettledAmt, *SettledAmt2, *SettledAmt3;
    QLabel *Label10, *Label11;
    QPushButton *SearchCmd1, *CmdPrint, *Command4, *CmdClear, *Command1, *CalSearch, *Command2, *Command3;
    ReportEngine* CR1 = nullptr;

private:
    struct Column {
        QLineEdit *date, *second, *other, *fourth, *total;
        int index;
    };
    Column column(int i) const;
    void ComputeSettlementColumn(const Column& c);
    void firstDateLeft();
    void laterDateLeft(int i);
    void schemeChanged();
    void Command4_Click();
    bool loaded_ = false;
    QString quotedLoan_[3]; // the loan each column's amounts were quoted for
    std::unique_ptr<Ui::Settlementfrm> ui;
protected:
    // No control box: Esc does not close the window, only its close button does.
    void reject() override {}
};
