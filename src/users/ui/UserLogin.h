#pragma once
#include <QDialog>
#include <memory>
namespace Ui { class UserLogin; }
class MenuState;

// The sign-in screen: user ID and password; a success sets the sign-in state and the menus.
class UserLogin : public QDialog {
    Q_OBJECT
public:
    explicit UserLogin(MenuState* menus, QWidget* parent = nullptr);
    ~UserLogin() override;
    bool signedIn() const { return signedIn_; }
public slots:
    void CmdOK_Click();
private:
    std::unique_ptr<Ui::UserLogin> ui;
    MenuState* menus_;
    bool signedIn_ = false;
};
