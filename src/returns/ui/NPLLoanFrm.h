#pragma once
// Non-performing loans: the figures by year, their print, and the move of overdue current
// loans into the recovery group.
#include <QDialog>
#include <array>
#include <memory>

namespace Ui { class NPLLoanFrm; }
class QLineEdit;
class QLabel;
class ReportEngine;
class ReportTarget;
class EngineTarget;

class NPLLoanFrm : public QDialog {
    Q_OBJECT
public:
    // target: where the print goes; the screen's own engine when null.
    explicit NPLLoanFrm(QWidget* parent = nullptr, ReportTarget* target = nullptr);
    ~NPLLoanFrm() override;

private:
    void ResetNplFigures();
    void LoadNplLists();
    void showYears();
    bool ComputeNplFigures();
    void SaveCmd_Click();
    void CmdPrint_Click();
    void SSCommand2_Click();
    std::unique_ptr<Ui::NPLLoanFrm> ui;
    std::array<QLineEdit*, 6> noLoan_{}, loanAmt_{};
    std::array<QLabel*, 6> yearLbl_{};
    std::unique_ptr<ReportEngine> CR2;
    std::unique_ptr<EngineTarget> ownTarget_;
    ReportTarget* target_ = nullptr;
};
