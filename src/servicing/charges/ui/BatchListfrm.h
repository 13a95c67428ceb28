#pragma once
// The batch listing: the waivable late charges the payment screen found, and the month list
// of one loan's late charges. A double click opens the charge-document screen on the row.
#include <QDialog>
class QPushButton;
class QTableWidget;

class BatchListfrm : public QDialog {
    Q_OBJECT
public:
    explicit BatchListfrm(QWidget* parent = nullptr);
    QTableWidget* DG;
    QPushButton* Command1;
private:
    void DG_DblClick();
};

class LoanLateChargefrm : public QDialog {
    Q_OBJECT
public:
    explicit LoanLateChargefrm(QWidget* parent = nullptr);
    void LoadMonthLateCharges();
    QTableWidget* ChargesDG;
    QPushButton* Command1;
    QString LateChargeMonth;
    QString loanId() const { return loan_; }
private:
    void ChargesDG_DblClick();
    QString loan_;
};
