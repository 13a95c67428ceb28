#pragma once
// The SMS template screen (SMSMast on the SMS store).
#include <QDialog>
#include <functional>
#include <memory>

namespace Ui { class SMSTemplatefrm; }
class QLineEdit;

class SMSTemplatefrm : public QDialog {
    Q_OBJECT
public:
    explicit SMSTemplatefrm(QWidget* parent = nullptr);
    ~SMSTemplatefrm() override;
    bool LoadSmsTemplate();
    void ClearTemplateScreen();
    void SaveCmd_Click();
    void CmdDelete_Click();
private:
    void LoadTemplateFieldList();
    void searchTemplate();
    void insertField();
    void contentChanged();
    // Runs the check when the user leaves the box.
    QString title() const { return QStringLiteral("SMS Template Setup"); }
    std::unique_ptr<Ui::SMSTemplatefrm> ui;
};
