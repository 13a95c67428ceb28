#pragma once
// Direct Debit Setup: the six DD- settings of the bank file.
#include <QDialog>
#include <array>
#include <memory>

namespace Ui { class ISSetupfrm; }
class QLineEdit;
class QLabel;

class ISSetupfrm : public QDialog {
    Q_OBJECT
public:
    explicit ISSetupfrm(QWidget* parent = nullptr);
    ~ISSetupfrm() override;
    QLineEdit* txt(int index) const { return txt_[index]; }

private:
    void LoadDirectDebitSetup();
    void SaveCmd_Click();
    std::unique_ptr<Ui::ISSetupfrm> ui;
    std::array<QLineEdit*, 6> txt_{};
    std::array<QLabel*, 6> label_{};
};
