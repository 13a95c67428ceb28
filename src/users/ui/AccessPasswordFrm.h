#pragma once
#include <QDialog>
#include <memory>
namespace Ui { class AccessPasswordFrm; }

// The own-password prompt: OK leaves the digest of the typed text in PopupParam2.
class AccessPasswordFrm : public QDialog {
    Q_OBJECT
public:
    explicit AccessPasswordFrm(QWidget* parent = nullptr);
    ~AccessPasswordFrm() override;
public slots:
    void CmdOK_Click();
private:
    std::unique_ptr<Ui::AccessPasswordFrm> ui;
};
