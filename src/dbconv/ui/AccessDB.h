#pragma once
// "DB Conversion": imports a legacy data file under a typed company code. Its layout is
// AccessDB.ui.
#include <QDialog>
#include <functional>
#include <memory>

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
namespace Ui { class AccessDB; }

class AccessDB : public QDialog {
    Q_OBJECT
public:
    explicit AccessDB(QWidget* parent = nullptr);
    ~AccessDB() override;
    // The open-file dialog; tests replace it.
    std::function<QString(QWidget*)> chooseFile;

    QLineEdit* CompCode = nullptr;
    QLineEdit* FileName = nullptr;
    QCheckBox* ClearData = nullptr;
    QCheckBox* ExpOpt = nullptr;
    QProgressBar* P1 = nullptr;
    QProgressBar* P2 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* SSCommand1 = nullptr;
    QPushButton* CancelCmd = nullptr;

    void Command4_Click();
    void SSCommand1_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::unique_ptr<Ui::AccessDB> ui;
};
