#pragma once
// The repayment screen: a new payment of a loan, a stored payment changed or deleted.
#include "core/money.h"
#include "payments/entry/paymententry.h"
#include <QDialog>
#include <QStringList>
#include <QVector>
#include <memory>
namespace Ui { class PaymentFrm; }
class QComboBox;
class QLineEdit;
class ReportEngine;

class PaymentFrm : public QDialog {
    Q_OBJECT
public:
    explicit PaymentFrm(QWidget* parent = nullptr); // runs the load step
    ~PaymentFrm() override;

    // The mode word; it stays from one opening to the next.
    static inline QString PaymentScreenMode;
    // Form-level state.
    QString PaymentLoanCompCode;
    bool PaymentSaveOk = false;
    bool PaymentEditAuthorised = false;
    QString PaymentAmlaId;
    QString PendingChargeWaiver;
    bool OutstandingInterestAsked = false;
    // The loaded payment's amounts (PayAmt, IntAmt, CollectorAmt, ChargeAmt, SalesmanComm,
    // IntChargeAmt, DragInt, DiscAmt, TopUpAmt, TopTerm, TopAmt) and codes (SalesmanID,
    // ChqNo, CollectInfoID).
    QVector<Money> PaymentOldAmounts = QVector<Money>(11);
    QStringList PaymentOldCodes = QStringList(3);

    // A box's text by control name (line, masked, multi-line and list boxes).
    QString fieldText(const QString& name) const;
    void setFieldText(const QString& name, const QString& text);
    QString caption() const;
    // The report engine the receipt and the CDD form print through.
    ReportEngine* CR2() const { return cr2_; }

public slots:
    void Form_Load();
    void Form_Unload();
    void FillPaymentCombos();
    void ClearPaymentForm();
    void LoadPaymentLoan();
    void LoadPaymentRecord();
    void StorePaymentOldValues();
    QString banner() const; // the mode's word above the tabs
    void PreviewNewBalance();
    void RecalcTotalPayment();
    void SearchCmd1_Click();
    void SearchCmd2_Click();
    void CalSearch_Click();
    void Command2_Click();
    void CmdClear_Click();
    void SSCommand5_Click();
    void SSCommand6_Click();
    // The receipt of the payment in PayID, printed only when that payment is stored.
    void CmdPrint_Click();
    // The typed or picked cheque among the loan's post-dated cheques.
    void FindLoanCheque();
    // The save command: its checks in order, the confirmation and the action of the mode.
    void SaveCommand();
    // Asked again by the save: true when the pay date may be used (a Sunday or holiday that
    // the user does not confirm stops the save).
    bool PayDateAllowedForSave();
    // The field rules run when the user leaves a box.
    void PayID_Change();
    void LoanID_LostFocus();
    void PayDate_LostFocus();
    void PayAmt_LostFocus();
    void IntAmt_LostFocus();
    void TotPay_LostFocus();
    bool CheckSameMonthPayment();
    // The screen's operations that no control invokes.
    void StepPaymentRecord(const QString& direction);
    void CheckInstalmentSplit();
    bool CheckDepositRefund();
    void CalcLateChargeMemo();
    void CalcOverdueCharges(bool lateCharge, bool interest);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int r) override;

private:
    void connectRules();
    void applyModeLocks();
    void refuseLoan(bool focusPayDate);
    void ClearPaymentLoan();
    void ShowPaymentCustomer();
    void applyFields(const PaymentFieldTexts& f);
    void fillHistory(const QVector<QStringList>& rows);
    void fillCode(QComboBox* list, const char* table, const char* column);
    void refuseField(QWidget* box, const QString& message, const QString& title = QString());
    void batchChargesForPayDate();
    void saveShownPayment(bool isNew);
    void deleteShownPayment();
    void showSavedPayment(const QString& payId, bool firstTab);
    void postSavedPayment(bool isNew);
    void settlementHandOver();
    // A Flexi Loan's settlement: the balance it leaves, in the new-balance preview.
    void previewSettlementBalance();
    int dragLoan() const;
    QWidget* field(const QString& name) const;
    static void paint(QWidget* w, bool readOnlyColour);

    std::unique_ptr<Ui::PaymentFrm> ui;
    ReportEngine* cr2_ = nullptr;
    QString loadedPayId_;         // the payment on the screen, empty when none
    bool unloaded_ = false;
    // The batch late charges listed for the pay date, waived with a new payment.
    QStringList waiverChargeIds_;
    QString waiverPayDate_, waiverNextDueDate_;
    // A settlement quote taken over: the loan it settles (empty when none), whether it is a
    // Flexi Loan, its quoted instalment part and the interest in it.
    QString settlementLoan_;
    bool settlementFlexi_ = false;
    Money settlementInstal_, settlementInterest_;
};
