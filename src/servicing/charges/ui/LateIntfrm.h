#pragma once
// The late-interest process screen: its one active button checks the date box.
#include <QDialog>
#include <memory>

namespace Ui { class LateIntfrm; }
class QLineEdit;
class QPushButton;
class QTableWidget;

class LateIntfrm : public QDialog {
    Q_OBJECT
public:
    explicit LateIntfrm(QWidget* parent = nullptr);
    ~LateIntfrm() override;
    QLineEdit* DateTo;
    QTableWidget* Vsd;
    QPushButton *CalSearchTo, *SaveCmd, *CmdClear, *Command1;
protected:
    // No control box: Esc does not close the window, only its close button does.
    void reject() override {}
private:
    std::unique_ptr<Ui::LateIntfrm> ui;
};
