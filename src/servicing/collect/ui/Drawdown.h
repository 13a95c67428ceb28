#pragma once
// "Loan Progressive Drawdown": one drawdown of a loan at a time, in English or Chinese.
#include <QDialog>
#include <memory>

namespace Ui { class Drawdown; }
class QLineEdit;

class Drawdown : public QDialog {
    Q_OBJECT
public:
    explicit Drawdown(QWidget* parent = nullptr);
    ~Drawdown() override;
    bool LoadDrawdownLoan();
    bool LoadDrawdown();
    void ClearDrawdownForm();
    void SaveCmd_Click();
    void CmdDelete_Click();
protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
private:
    void setButtons();
    std::unique_ptr<Ui::Drawdown> ui;
    QString scheme_;        // DragLoan of the loan
    bool loanPaid_ = false; // the loan has taken payments: its drawdowns stay as they are
};
