/*
 * Declares a modal-capable dialog whose controls are public raw pointers, while loading, saving
 * and status steps stay private. A SelfBill value is what passes between the controls and the
 * rest: readForm builds one without changing the form, and loadLines takes one in.
 */
#pragma once
// Self-billed invoices: the supplier's particulars and the lines, saved and submitted at
// once, loaded by ID, cancelled and asked for their status.
#include "einvoice/selfbill.h"
#include "einvoice/tinlookup.h"
#include <QDialog>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
namespace Ui { class SelfBillFrm; }

class SelfBillFrm : public QDialog {
    Q_OBJECT
public:
    explicit SelfBillFrm(QWidget* parent = nullptr);
    // Defined out of line because Ui::SelfBillFrm is only forward declared here: unique_ptr needs
    // the complete type where it deletes it.
    ~SelfBillFrm() override;
    // The controls of the form's layout (SelfBillFrm.ui).
    QLineEdit *SID, *TrxDate, *InvoiceNo, *SuppName, *SuppSST, *SuppIDNo, *SuppTin, *SuppMiscCode, *SuppBankAcc,
        *SelfBillStatus, *uuid, *SuppPostCode, *SuppCity, *SuppState, *SuppCountry, *SuppTel, *SuppEmail, *SelfBillTaxAmt,
        *SelfBillAmt;
    // None of these pointers has an initializer, so they hold no usable value until the
    // constructor assigns them.
    QPlainTextEdit *SuppAdd, *Result;
    QComboBox *CompCode, *SuppIDType, *SelfBillTaxCat;
    QPushButton *SaveCmd, *CmdStatus, *CmdClear, *CancelCmd, *SSCommand3, *SSCommand4, *Command1, *CalSearch;
    QLabel *UserID, *Label14, *Label10, *Label12, *Label7;
    QTableWidget* vsd;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void clearScreen();
    void loadDefaults();
    void companyPick();
    bool loadBill();
    void loadLines(const SelfBill& b);
    void SaveCmd_Click();
    void SSCommand4_Click();
    void CmdStatus_Click();
    void Command1_Click();
    void addLine();
    void deleteLine();
    void cellEdited(int r, int c);
    void recalcTotals();
    SelfBill readForm() const;
    QString caption() const;
    SelfBillEndpoints ep_;
    TaxCredentials credentials_;
    QStringList classCodes_, taxCodes_;
    bool filling_ = false;
    std::unique_ptr<Ui::SelfBillFrm> ui;
};
