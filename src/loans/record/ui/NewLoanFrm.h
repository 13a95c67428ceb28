#pragma once
// The loan screen: one loan booked, looked at, closed, reopened or deleted.
#include "core/money.h"
#include "loans/record/loansave.h"
#include <optional>
#include <QDialog>
#include <QStringList>
#include <QVector>
#include <QHash>
#include <memory>
namespace Ui { class NewLoanFrm; }
class QComboBox;
class QTableWidget;
class QTableWidgetItem;
class Recordset;

// The loan as loaded, for taking it off the customer's and the salesman's totals later.
struct OldLoanAmounts {
    Money OldLoanAmt, OldLoanBal, OldSalesmanComm, OldLoanAmt2, OldTopUpAmt;
    QString OldSalesmanID;
};

class NewLoanFrm : public QDialog {
    Q_OBJECT
public:
    explicit NewLoanFrm(QWidget* parent = nullptr); // runs Form_Load
    ~NewLoanFrm() override;

    // Form-level state.
    QString LoanScreenMode;
    bool LoanEditAuthorised = false;
    bool LoanSaveOk = false;
    bool LoanTermsEditable = true;
    QString LoanAmlaId;
    OldLoanAmounts OldAmounts;
    QString PendingGuarantorPhoto[2];
    // The loan's charges as loaded (what the accounting package holds of it).
    std::optional<LoanPosting> LoadedPosting;

    // A field's text by control name (line, masked, multi-line and list boxes).
    QString fieldText(const QString& name) const;
    void setFieldText(const QString& name, const QString& text);

public slots:
    void Form_Load();
    void Form_Unload();
    void FillLoanCombos();
    void CmdNew_Click();
    void CmdClear_Click();
    void CmdPrint_Click();
    void ClearLoanForm();
    void LoadLoan();
    bool LoadLoanCustomer(bool refuseInactive, bool fromLoad = false);
    void LoadLoanCheques();
    void KeepOldLoanAmounts();
    void LoadPaymentRecords();
    void LoadDrawdowns();
    bool LoadLoanCheckList(bool tmpl);
    void SaveCmd_Click();
    void SearchCmd1_Click();
    void CustID_LostFocus();
    void OldLoanCode_LostFocus();
    void LoanID_Change();
    void LoanType_Click();
    void DragLoan_Click();
    void CompCode_Click();
    void ShowCompanyAmla();
    // The terms tab and the field rules (NewLoanFrm_terms.cpp).
    void FieldLeave(const QString& name);
    void CalcInstalments(bool showMessages);
    void LoanTypeID_Click();
    void Memo4_LostFocus();
    void Introducer_Change();
    void AMLACode_Change();
    void Command3_Click();
    void Command8_Click();
    void Command9_Click();
    void CalSearch_Click();
    void CalSearch2_Click();
    void SearchCmd2_Click();
    // The save command's steps (NewLoanFrm_save.cpp).
    QHash<QString, QString> collectLoanFields() const;
    bool CheckScheduleCapital();
    // The special schedule grid: hand edits of the payable column while "New Schedule" is
    // ticked, the header totals and the repayment text built after a save.
    void ShowScheduleTotals();
    void SchDG_AfterEdit(QTableWidgetItem* item);
    void BuildRepaymentMemo();
    void emptyAfterRecordAction();
    // One step of the save command each, and one function per mode.
    bool authoriseLoanSave(const QString& mode);
    bool checkLoanSave(const QString& mode, LoanFields& f);
    bool checkLoanRecordRules(const QString& mode, const LoanFields& f);
    bool checkLoanAmla(const QString& mode, LoanFields& f);
    void showSaveRefusal(const LoanCheckResult& check, const QString& mode);
    LoanSaveInput loanSaveInput(const QString& mode, const LoanFields& f) const;
    void saveLoanRecord(const QString& mode, const LoanFields& f);
    void deleteLoanRecord(const QString& mode);
    void closeOrOpenLoanRecord(const QString& mode);
    // The payment records tab (NewLoanFrm_payments.cpp).
    void Command4_Click();
    void PaymentRecordDG_DblClick();
    void PaymentRecordDG_KeyDown();
    bool DeleteLoanPayments();
    // The charge documents: a new invoice, and a charge row or a month of late interest.
    void cmdInvoice_Click();
    void ChargesDG_DblClick(QTableWidget* g);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void done(int r) override;

private:
    void setCaptionFromMode();
    // The grids' columns fit their headings and contents.
    void fitGridColumns();
    // The locks of the close, open and delete modes; off gives the fields back.
    void setModeLocks(bool on);
    void setTermLocks(bool locked);
    void refusalEnding();
    void fillFromRow(const Recordset& rs, int part);
    // The leave checks, copies, lists and buttons of the terms and the field rules.
    void connectFieldRules();
    void connectScheduleGrid();
    void prepareScheduleGrid();
    void setFirstDueDate();
    void setupPaymentRecords();
    void fillPaymentRecords(const QVector<QStringList>& rows, const QVector<QStringList>& charges);
    // Keeps the code, clears the screen and loads the loan again.
    void reloadLoan();
    QWidget* field(const QString& name) const;
    // A guarantor slot's box: GuarantorName slot 1 is GuarantorName_1.
    static QString slotName(const QString& fieldName, int slot);
    static void paint(QWidget* w, int r, int g, int b);

    std::unique_ptr<Ui::NewLoanFrm> ui;
    bool unloaded_ = false;
    bool modeLocked_ = false;
    bool loading_ = false;
};
