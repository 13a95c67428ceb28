#pragma once
// The SMS screen: recipient lists by SMS type, each row's message merged from a template,
// and the ticked rows queued for the gateway (or failed ones queued again).
#include "sms/smslists.h"
#include <QDialog>
#include <functional>
#include <memory>

namespace Ui { class SMSfrm; }
class QLineEdit;

class SMSfrm : public QDialog {
    Q_OBJECT
public:
    explicit SMSfrm(QWidget* parent = nullptr);
    ~SMSfrm() override;
    void SMSCat_Click();
    void SSCommand1_Click();
    void SendCmd_Click();
    void ClearSmsScreen();
    bool LoadSmsTemplate();
    void ImportSmsTextFile();
    void SetSendTicks(bool ticked);
    int smsType() const;
    // The open-file dialog of "Browse"; tests put their own chooser here.
    std::function<QString(QWidget*)> chooseFile;
private:
    void LoadSmsScreenLists();
    void setGridLayout(int type);
    void addRow(const QStringList& cells);
    void companyCheck();
    void dateCheck(QLineEdit* box);
    void searchTemplate();
    void insertField();
    void rowClicked(int row);
    void contentChanged();
    SmsFilters filters() const;
    // Runs the check when the user leaves the box.
    QString title() const { return QStringLiteral("SMS Master"); }
    std::unique_ptr<Ui::SMSfrm> ui;
};
