#pragma once
// Loan Calculation: what-if loan terms, their instalments and schedule (scratch rows
// under company#LC-nnnn, removed on closing), printed as LoanCalcList.rpt.
#include <QDialog>
#include <memory>

namespace Ui { class LoanCalcfrm; }
class QLineEdit;
class ReportEngine;

class LoanCalcfrm : public QDialog {
    Q_OBJECT
public:
    explicit LoanCalcfrm(QWidget* parent = nullptr);
    ~LoanCalcfrm() override;
    ReportEngine* reportEngine() const { return CR1.get(); }
    void done(int r) override;

private:
    bool CalcPayment();
    void PrintCmd_Click();
    void companySelected();
    void proposeNextDueDate();
    bool checkField(QLineEdit* box);
    void removeScratchRows();
    std::unique_ptr<Ui::LoanCalcfrm> ui;
    std::unique_ptr<ReportEngine> CR1;
};
