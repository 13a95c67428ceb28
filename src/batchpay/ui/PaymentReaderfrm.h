#pragma once
// "Payment Reader": the due rows of running loans up to a date with their planned payments,
// the bank collection files, and the batch posting of the ticked rows.
#include "batchpay/bankfiles.h"
#include "batchpay/paymentreader.h"
#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>

namespace Ui { class PaymentReaderfrm; }
class QTableWidget;

class PaymentReaderfrm : public QDialog {
    Q_OBJECT
public:
    // Grid columns.
    enum Col { ColNo, ColLoanID, ColCompany, ColLoanDate, ColCustName, ColLoanAmt, ColRepayment, ColLoanBal, ColSch,
               ColDueDate, ColPayDate, ColPayment, ColPay, ColStatus, ColPayID, ColErrMsg, ColSeqNo, ColRefNo, ColRemarks,
               ColRecordKey, ColCount };

    explicit PaymentReaderfrm(QWidget* parent = nullptr);
    ~PaymentReaderfrm() override;
    QTableWidget* grid() const;
    // The year-month receipt flag of the picked company.
    bool ReceiptYearMonthFlag() const { return receiptYearMonth_; }
    // The file chooser of the bank-file buttons (tests replace it).
    std::function<QString(QWidget*, const QString& title)> chooseFile;

    bool LoadDueRows(bool readAll);
    void SetAllTicks(bool on);

private:
    void InitReaderScreen();
    void CompCode_Click();
    void readClicked(bool readAll);
    void SSCommand1_Click();
    void CmdClear_Click();
    void chooseBankFile(bool jomPay);
    bool readBankFile(const QString& path, bool jomPay);
    void showSkipped();
    void vsd_DblClick(int row, int col);
    void cellChanged(int row, int col);
    void fillRows(const QVector<BatchPayDueRow>& rows);
    void paintRow(int row);
    void resetGrid();
    std::unique_ptr<Ui::PaymentReaderfrm> ui;
    QStringList loanGroups_;
    bool receiptYearMonth_ = false;
    bool posted_ = false;
    bool filling_ = false;
    QVector<BankFileSkip> skipped_; // the lines the last bank-file reading passed over
};
