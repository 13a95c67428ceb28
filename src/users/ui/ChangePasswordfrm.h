#pragma once
#include <QDialog>
#include <memory>
namespace Ui { class ChangePasswordfrm; }
class QLineEdit;

// The signed-in user's own password change.
class ChangePasswordfrm : public QDialog {
    Q_OBJECT
public:
    explicit ChangePasswordfrm(QWidget* parent = nullptr);
    ~ChangePasswordfrm() override;
    QLineEdit* txt(int index) const;
public slots:
    void CmdSave_Click();
    void ChangeOwnPassword();
    bool SavePasswordDigest();
    void ClearPasswordFields();
protected:
    void reject() override {} // no close box: CmdExit only
private:
    std::unique_ptr<Ui::ChangePasswordfrm> ui;
};
