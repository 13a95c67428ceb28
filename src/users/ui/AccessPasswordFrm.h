#pragma once
#include <QDialog>
#include <memory>
#include <optional>
namespace Ui { class AccessPasswordFrm; }

// The own-password prompt: OK keeps the digest of the typed text (digest()) and closes.
class AccessPasswordFrm : public QDialog {
    Q_OBJECT
public:
    explicit AccessPasswordFrm(QWidget* parent = nullptr);
    ~AccessPasswordFrm() override;
public slots:
    void CmdOK_Click();
public:
    // The digest of the password typed; nullopt until OK.
    const std::optional<QString>& digest() const { return digest_; }
private:
    std::unique_ptr<Ui::AccessPasswordFrm> ui;
    std::optional<QString> digest_;
};

// Shows the prompt modally: the digest of the password typed, nullopt when it was cancelled.
std::optional<QString> AskOwnPasswordDigest(QWidget* parent);
