/*
 * Declares the profile dialog: it loads its row on construction, and SaveCmd_Click writes the
 * texts of boxes() back in the same order.
 */
#pragma once
// The company profile of this installation (CompanyProfileKey).
#include <QDialog>
#include <QList>
#include <memory>

class QLineEdit;
namespace Ui { class CompProfileFrm; }

class CompProfileFrm : public QDialog {
    Q_OBJECT
public:
    explicit CompProfileFrm(QWidget* parent = nullptr);
    ~CompProfileFrm() override;
    void SaveCmd_Click();
private:
    QList<QLineEdit*> boxes() const;
    std::unique_ptr<Ui::CompProfileFrm> ui;
};
