#pragma once
// Direct Debit Process: lists the loans with overdue instalments and exports the ticked
// ones as the bank's direct-debit file.
#include <QDialog>
#include <functional>
#include <memory>

namespace Ui { class SIProcessfrm; }

class SIProcessfrm : public QDialog {
    Q_OBJECT
public:
    explicit SIProcessfrm(QWidget* parent = nullptr);
    ~SIProcessfrm() override;
    // The folder choice of the export (the folder browser unless replaced); empty = none.
    void setFolderChooser(std::function<QString()> chooser) { chooseFolder_ = std::move(chooser); }
    QString lastFile() const { return lastFile_; }

    enum Column { ColNo, ColLoanID, ColDueDate, ColCustName, ColAccountNo, ColRef, ColAltCode, ColLotNo, ColDueAmount, ColProceed };

private:
    bool ListDirectDebitLoans();
    void SetDirectDebitTicks(bool all);
    void ExportCmd_Click();
    void checkDate(class QLineEdit* box);
    std::unique_ptr<Ui::SIProcessfrm> ui;
    std::function<QString()> chooseFolder_;
    QString lastFile_;
};
