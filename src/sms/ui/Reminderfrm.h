#pragma once
// The overdue reminder list: loans past their next due date with their first reminder date.
#include <QDialog>
#include <memory>

namespace Ui { class Reminderfrm; }

class Reminderfrm : public QDialog {
    Q_OBJECT
public:
    explicit Reminderfrm(QWidget* parent = nullptr);
    ~Reminderfrm() override;
    void SaveCmd_Click();
private:
    std::unique_ptr<Ui::Reminderfrm> ui;
};
