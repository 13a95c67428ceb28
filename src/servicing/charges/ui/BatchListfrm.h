#pragma once
// The batch listing: the waivable late charges the payment screen found, and the month list
// of one loan's late charges. A double click opens the charge-document screen on the row.
#include <QDialog>
#include <memory>

namespace Ui {
class BatchListfrm;
class LoanLateChargefrm;
}
class QPushButton;
class QTableWidget;

class BatchListfrm : public QDialog {
    Q_OBJECT
public:
    explicit BatchListfrm(QWidget* parent = nullptr);
    ~BatchListfrm() override;
    QTableWidget* DG;
    QPushButton* Command1;
private:
    void DG_DblClick();
    std::unique_ptr<Ui::BatchListfrm> ui;
};

class LoanLateChargefrm : public QDialog {
    Q_OBJECT
public:
    explicit LoanLateChargefrm(QWidget* parent = nullptr);
    ~LoanLateChargefrm() override;
    void LoadMonthLateCharges();
    QTableWidget* ChargesDG;
    QPushButton* Command1;
    QString LateChargeMonth;
    QString loanId() const { return loan_; }
private:
    void ChargesDG_DblClick();
    QString loan_;
    std::unique_ptr<Ui::LoanLateChargefrm> ui;
};
