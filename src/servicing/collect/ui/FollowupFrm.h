/*
 * Declares a dialog that holds its due calls in due_ and lets others read them through dueList(),
 * while an event filter lets it act on events of the widgets it is installed on before they do.
 */
#pragma once
// "Follow Up": the collectors' call desk.
#include "servicing/collect/followup.h"
#include <QDialog>
#include <memory>

namespace Ui { class FollowupFrm; }

class FollowupFrm : public QDialog {
    Q_OBJECT
public:
    explicit FollowupFrm(QWidget* parent = nullptr);
    // Ui::FollowupFrm is incomplete here, so the body must stand where the generated form header
    // is included.
    ~FollowupFrm() override;
    void ResetFollowUpScreen();
    void ClearFollowUpFields();
    void FillFollowUpStatusList();
    void LoadDueCallList();
    void LoadFollowUpHistory();
    void LoadFollowUpLoan();
    void SaveCmd_Click();
    void Command2_Click();
    const FollowUpDueList& dueList() const { return due_; }
protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
private:
    void takeDueRow();
    void showHistoryRow();
    void setEntryColours(bool history);
    void setLoanTextColour(bool red);
    void setEntryEnabled(bool on);
    void showError(const QString& what, const QString& error);
    std::unique_ptr<Ui::FollowupFrm> ui;
    FollowUpDueList due_;
    QString prefix_;
};
