/*
 * Declares a dialog that shows planned payment rows in a table and returns them through gridRows,
 * keeping a payable total and a fill flag beside its form.
 */
#pragma once
// "Payment Schedule": the planned payments of the loan in HandOverLoanID.
#include "batchpay/plannedlist.h"
#include <QDialog>
#include <memory>

namespace Ui { class PaymentListFrm; }
class QTableWidget;

class PaymentListFrm : public QDialog {
    Q_OBJECT
public:
    explicit PaymentListFrm(QWidget* parent = nullptr);
    // Defined out of line because unique_ptr can delete Ui::PaymentListFrm only where that type is
    // complete.
    ~PaymentListFrm() override;
    QTableWidget* grid() const;
    QVector<PlannedPaymentRow> gridRows() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showRows(const QVector<PlannedPaymentRow>& rows);
    void LoadPlannedList();
    void recalcBalance();
    void renumber();
    void cellChanged(int row, int col);
    void Command1_Click();
    void Command3_Click();
    void failed(const QString& action, const QString& error);
    std::unique_ptr<Ui::PaymentListFrm> ui;
    Money totalPayable_;
    bool filling_ = false;
};
