#pragma once
// "AML/CFT Description Setup": the loan purposes (tab 0) and sources of fund (tab 1).
#include <QDialog>
#include <memory>

namespace Ui { class AMLADescFrm; }
class QPlainTextEdit;

class AMLADescFrm : public QDialog {
    Q_OBJECT
public:
    explicit AMLADescFrm(QWidget* parent = nullptr);
    ~AMLADescFrm() override;
    // The box of a list: AMLADesc(0) loan purposes, AMLADesc(1) sources of fund.
    QPlainTextEdit* AMLADesc(int index) const;
    bool LoadReasonCodes();
    bool SaveReasonCodes();
    void SaveCmd_Click();
private:
    std::unique_ptr<Ui::AMLADescFrm> ui;
};
