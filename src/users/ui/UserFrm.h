#pragma once
#include "users/usermaint.h"
#include <QDialog>
#include <memory>
namespace Ui { class UserFrm; }

// User management: users, their level, companies, rights, sign-in window and menu grants.
class UserFrm : public QDialog {
    Q_OBJECT
public:
    explicit UserFrm(QWidget* parent = nullptr);
    ~UserFrm() override;
    // False when the user is not stored, or is shown a refusal (refused set).
    bool loadUser(const QString& userId, bool* refused = nullptr);
public slots:
    void SaveCmd_Click();
    void CmdDelete_Click();
    void CmdClear_Click();
    void SearchCmd_Click();
private:
    UserRecord readForm() const;
    void showRecord(const UserRecord& u);
    std::unique_ptr<Ui::UserFrm> ui;
    bool stored_ = false;   // the user shown is stored
};
