#pragma once
// Loan Settlement: settles a loan in one payment, or deletes such a settlement payment.
// Its menu entry stays hidden.
#include <QDialog>
#include <memory>

namespace Ui { class LoanSettlementfrm; }

class LoanSettlementfrm : public QDialog {
    Q_OBJECT
public:
    explicit LoanSettlementfrm(QWidget* parent = nullptr);
    ~LoanSettlementfrm() override;
    bool LoadLoan();
    bool LoadSettlement(bool fromBox);
    void ClearScreen();
    void done(int r) override;

private:
    void FillPaymentGrid(const QString& loanId);
    void checkPayDate();
    void checkPayment();
    void SettleCmd_Click();
    void DeleteCmd_Click();
    std::unique_ptr<Ui::LoanSettlementfrm> ui;
    QString custId_;
    int schId_ = 0;
};
