#pragma once
// "Next Receipt No": shows and sets the last number of the signed-in company's R series.
#include <QDialog>
#include <memory>

namespace Ui { class ReceiptNoFrm; }

class ReceiptNoFrm : public QDialog {
    Q_OBJECT
public:
    explicit ReceiptNoFrm(QWidget* parent = nullptr);
    ~ReceiptNoFrm() override;
    void SaveCmd_Click();
private:
    void V_LostFocus();
    std::unique_ptr<Ui::ReceiptNoFrm> ui;
};
