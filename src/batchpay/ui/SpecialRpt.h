#pragma once
// "Loan Summary" (Payment Due): a company's unpaid schedule rows due up to a date with the
// proposed interest and late charge, and the quick payment of a row on a double click.
#include <QDialog>
#include <memory>

namespace Ui { class SpecialRpt; }
class QTableWidget;

class SpecialRpt : public QDialog {
    Q_OBJECT
public:
    enum Col { ColNo, ColLoanID, ColOldCode, ColDueDate, ColCustomer, ColBalance, ColPayment, ColInterest, ColLateCharge,
               ColTotal, ColWithdrawal, ColRefund, ColSave, ColLoanTypeID, ColOfferDays, ColLateChargePerDay, ColLoanBal,
               ColDragLoan, ColInsRate, ColLoanAmt, ColSchID, ColCount };
    explicit SpecialRpt(QWidget* parent = nullptr);
    ~SpecialRpt() override;
    QTableWidget* grid() const;
    bool ListPaymentDueRows();
    void ComputeDueRow(int row);
    void RecalcDueRowTotals(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadPaymentDueFilters();
    void SaveCmd_Click();
    void ClearPaymentDueForm();
    void Vsd_DblClick(int row);
    void cellChanged(int row, int col);
    void refreshLoanRows(const QString& loanId);
    QString cell(int row, int col) const;
    void setCell(int row, int col, const QString& text);
    std::unique_ptr<Ui::SpecialRpt> ui;
    bool filling_ = false;
};
