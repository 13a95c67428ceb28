/*
 * Declares a dialog whose controls are public pointers, so other code can read and fill them
 * directly, while saving, clearing and deleting stay private.
 */
#pragma once
// The supplier screen (SupplierMast) with the list of the supplier's documents.
#include <QDialog>
#include <memory>
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
namespace Ui { class Supplierfrm; }

class Supplierfrm : public QDialog {
    Q_OBJECT
public:
    explicit Supplierfrm(QWidget* parent = nullptr);
    ~Supplierfrm() override;
    bool LoadSupplier();
    // The controls of the form's layout (Supplierfrm.ui).
    QLineEdit *SuppID, *TrxDate, *SuppName, *Add1, *Add2, *Add3, *Add4, *Tel1, *Tel2, *UserID;
    QComboBox* CompCode;
    QPlainTextEdit* Remark;
    QTableWidget* SuppTransDG;
    QPushButton *SearchCmd1, *CalSearch, *SaveCmd, *cmdInvoice, *CmdClear, *CmdDelete, *CancelCmd;
private:
    void ClearSupplierForm();
    void FillSupplierCompanies();
    void LoadSupplierTransList();
    void SaveCmd_Click();
    void CmdDelete_Click();
    void openDocument(const QString& transId);
    void companyChanged();
    bool SupplierEditAuthorised = false;
    // Ui::Supplierfrm is incomplete here, so the destructor must be defined where the full type is
    // known; defaulting it in this header would not compile.
    std::unique_ptr<Ui::Supplierfrm> ui;
};
