#pragma once
// The company master screen (CompMast).
#include "lookup/company.h"
#include <QDialog>
#include <functional>
#include <memory>

namespace Ui { class CompCodeFrm; }

// Opens the e-invoice profile screen for HandOverCustID; set by the e-invoicing screens.
inline std::function<void()> OpenECustMastScreen;

class CompCodeFrm : public QDialog {
    Q_OBJECT
public:
    explicit CompCodeFrm(QWidget* parent = nullptr);
    ~CompCodeFrm() override;
    void LoadCompanyRecord();
    void SaveCmd_Click();
    void DeleteCmd_Click();
    void ClearCompanyForm(const QString& mode);
    void ApplyCompanyScope();
    void unlockCredentials();
    // For tests: the wait after a wrong access code (the default waits for real).
    std::function<void(int ms)> waitAfterWrongCode;
protected:
    void done(int r) override;
private:
    void leaveCode();
    bool leaveThreshold(class QLineEdit* box);
    CompanyRecord readForm() const;
    void setCredentialsLocked(bool locked);
    QString caption() const;
    std::unique_ptr<Ui::CompCodeFrm> ui;
    CredentialGate gate_;
    bool amla_ = false;
    bool inScope_ = false;
    // Stored secrets of the loaded company that this workstation's key cannot read.
    QString clientSecretUnreadable_, myTaxSecretUnreadable_;
};
