#pragma once
// "Extend Schedule": moves a loan's outstanding repayments one period later or earlier.
#include "servicing/collect/extend.h"
#include <QDialog>
#include <memory>

namespace Ui { class LoanExtendfrm; }

class LoanExtendfrm : public QDialog {
    Q_OBJECT
public:
    explicit LoanExtendfrm(QWidget* parent = nullptr);
    ~LoanExtendfrm() override;
    // Reads the loan of the code box and its schedule; false (after the message) when the code
    // is not found, is another company's or cannot be read.
    bool LoadExtendLoan();
    void ClearExtendForm();
    void SaveCmd_Click() { shift(false); }
    void Command2_Click() { shift(true); }
    const QVector<ExtendScheduleRow>& scheduleList() const { return rows_; }
protected:
    void closeEvent(class QCloseEvent* e) override;
    void reject() override;
private:
    void shift(bool backward);
    void SearchCmd1_Click();
    std::unique_ptr<Ui::LoanExtendfrm> ui;
    QVector<ExtendScheduleRow> rows_;
    bool listRead_ = false;
    bool closing_ = false;
};
