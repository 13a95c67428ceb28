/*
 * Declares the dialog for a single supplier document, with its controls and its load open to
 * callers, while clearing, loan linking, saving and deleting stay private.
 */
#pragma once
// A supplier's document (SupplierTrans): invoice, payment or credit note.
#include <QDialog>
#include <memory>
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
namespace Ui { class SuppTransfrm; }

class SuppTransfrm : public QDialog {
    Q_OBJECT
public:
    explicit SuppTransfrm(QWidget* parent = nullptr);
    ~SuppTransfrm() override;
    bool LoadSupplierTrans();
    // The controls of the form's layout (SuppTransfrm.ui).
    QLineEdit *TransID, *TrxDate, *SuppID, *SuppName, *TransAmt, *LoanID, *CustID, *UserID;
    QComboBox *TransType, *CompCode;
    QPlainTextEdit* TransDesc;
    QPushButton *SearchCmd1, *SSCommand1, *CalSearch, *SaveCmd, *CmdClear, *CmdDelete, *CancelCmd;
private:
    void ClearSupplierTransForm();
    bool LinkSupplierTransLoan();
    void SaveCmd_Click();
    void CmdDelete_Click();
    void companyChanged();
    // True once a co-signature was given or a save succeeded; clearing the form or loading a
    // document resets it.
    bool SuppTransEditAuthorised = false;
    std::unique_ptr<Ui::SuppTransfrm> ui;
};
