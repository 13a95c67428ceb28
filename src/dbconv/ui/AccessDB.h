#pragma once
// "DB Conversion": imports a legacy data file under a typed company code.
#include <QDialog>
#include <functional>

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;

class AccessDB : public QDialog {
    Q_OBJECT
public:
    explicit AccessDB(QWidget* parent = nullptr);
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
};
