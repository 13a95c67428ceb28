#pragma once
// "Restructuring Payment Receipt No": renumbers the signed-in company's receipts from a
// start date.
#include <QDialog>
#include <memory>

namespace Ui { class RecalcReceiptNo; }

class RecalcReceiptNo : public QDialog {
    Q_OBJECT
public:
    explicit RecalcReceiptNo(QWidget* parent = nullptr);
    ~RecalcReceiptNo() override;
    void SaveCmd_Click();
private:
    void TrxDate_LostFocus();
    void StartFrom_LostFocus();
    bool monthly_ = false;
    std::unique_ptr<Ui::RecalcReceiptNo> ui;
};
