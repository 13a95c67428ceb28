#pragma once
// Reversal of the daily batch's late charges for days a late-keyed payment had covered.
#include <QDialog>
#include <memory>

namespace Ui { class BatchLinkfrm; }
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
struct LateChargeLine;

class BatchLinkfrm : public QDialog {
    Q_OBJECT
public:
    explicit BatchLinkfrm(QWidget* parent = nullptr);
    ~BatchLinkfrm() override;
    void ListLateEntryPayments();
    void LoadPaymentLateCharges(const QString& loan, const QString& payDate, const QString& keyedDate);
    bool LoadLoanLateCharges();
    void ApplyReverseToAll();
    bool SaveLateChargeReversal();
    void ClearReversalForm();

    QLineEdit *FromDate, *ToDate, *LoanID;
    QCheckBox* Check1;
    QTableWidget *PaymentDG, *vsd;
    QPushButton *CalSearchFr, *CalSearchTo, *SearchCmd1, *SaveCmd, *SSCommand2, *CmdClear, *CancelCmd;

private:
    void fillCharges(const QList<LateChargeLine>& rows);
    void setReverse(int row, bool on);
    void reverseToggled(int row, int col);
    void loanLeft();
    bool filling_ = false;
    std::unique_ptr<Ui::BatchLinkfrm> ui;
protected:
    // No control box: Esc does not close the window, only its close button does.
    void reject() override {}
};
