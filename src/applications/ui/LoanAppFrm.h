#pragma once
// The loan application screen: one application of one customer, its terms, collateral,
// conditions and two approval steps.
#include <QDialog>
#include <functional>
#include <memory>
namespace Ui { class LoanAppFrm; }
class QComboBox;
class QLineEdit;

class LoanAppFrm : public QDialog {
    Q_OBJECT
public:
    explicit LoanAppFrm(QWidget* parent = nullptr); // runs Form_Load
    ~LoanAppFrm() override;

    // A field's text by control name (line boxes, lists, multi-line boxes).
    QString fieldText(const QString& name) const;

public slots:
    void Form_Load();
    void FillApplicationLists();
    void PrepareNewApplication();
    bool LoadApplication();
    void LockByApprovalState();
    void ClearApplicationForm();
    void ApplyChineseCaptions();
    void CalculateInstallment(bool showMessages);
    void ComputeTotalLoanAmount();
    void AppStatus_Click();
    void AppStatus2_Click();
    void DragLoan_Click();
    void CalSearch_Click();
    void CancelCmd_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The check that runs when the user leaves a field: the one place that ties a field's
    // leave to its rule.
    void onLeave(QWidget* w, std::function<bool()> check);
    bool leaveTermsField(const QString& name);
    bool leaveCollateralValue();
    void refocus(QWidget* w);
    QLineEdit* line(const QString& name) const;
    QComboBox* list(const QString& name) const;
    QString caption() const { return windowTitle(); }

    std::unique_ptr<Ui::LoanAppFrm> ui;
    QHash<QObject*, std::function<bool()>> leaveChecks_;
};
