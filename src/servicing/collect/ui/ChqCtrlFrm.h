#pragma once
// "Cheque Control": the post-dated cheques of one loan at a time.
#include "servicing/collect/cheques.h"
#include <QDialog>
#include <memory>

namespace Ui { class ChqCtrlFrm; }

class ChqCtrlFrm : public QDialog {
    Q_OBJECT
public:
    explicit ChqCtrlFrm(QWidget* parent = nullptr);
    ~ChqCtrlFrm() override;
    void LoadChequeLoan();
    void ClearChequeScreen();
    void Cmd1_Click();   // Add New
    void Cmd2_Click();   // Edit
    void Cmd3_Click();   // Update
    void Cmd4_Click();   // Remove
protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
private:
    void showCheques();
    void clearEntry();
    bool readEntry(ChequeEntry& e, bool needAll);
    void done(const QString& number, const QString& message, const char* logWord);
    void failed(const QString& what, const QString& error);
    std::unique_ptr<Ui::ChqCtrlFrm> ui;
    QString loanId_;      // the loan shown
    QString custId_;
    qint64 loadedSeq_ = 0; // the row Edit took into the entry fields
};
