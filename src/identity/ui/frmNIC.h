#pragma once
// "Customer New IC": the loans in which an identity number is the borrower's or a guarantor's.
#include <QDialog>
#include <memory>
namespace Ui { class frmNIC; }

class frmNIC : public QDialog {
    Q_OBJECT
public:
    explicit frmNIC(QWidget* parent = nullptr); // loads: HandOverIC is read here
    ~frmNIC() override;
    void LookupNameForIC();
    void ListLoansForIC();
    void ClearICLookup();
    void CmdGo_Click();
    void CustIC_LostFocus();
private:
    void showFailure(const QString& why);
    std::unique_ptr<Ui::frmNIC> ui;
};
