#pragma once
#include <QDialog>
#include <memory>
namespace Ui { class frmUserSignIn; }

// The supervisor co-signature: sets SupervisorApproved.
class frmUserSignIn : public QDialog {
    Q_OBJECT
public:
    explicit frmUserSignIn(QWidget* parent = nullptr);
    ~frmUserSignIn() override;
public slots:
    void Command1_Click();
    void CheckCoSigner();
protected:
    void reject() override {} // no close box: Command2 only
private:
    std::unique_ptr<Ui::frmUserSignIn> ui;
};
