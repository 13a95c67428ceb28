#pragma once
// The loan application screen: one application of one customer, its terms, collateral,
// conditions and two approval steps.
#include "applications/appsave.h"
#include <QDialog>
#include <QHash>
#include <functional>
#include <memory>
#include <optional>
namespace Ui { class LoanAppFrm; }
class QComboBox;
class QKeyEvent;
class QLineEdit;
class QTableWidget;
class ReportEngine;

class LoanAppFrm : public QDialog {
    Q_OBJECT
public:
    explicit LoanAppFrm(QWidget* parent = nullptr); // runs Form_Load
    ~LoanAppFrm() override;

    // A field's text by control name (line boxes, lists, multi-line boxes), as it shows.
    QString fieldText(const QString& name) const;
    // The value a field holds, as the calculator and the save take it: the typed text of a
    // box that shows a display form of it, else its text.
    QString fieldValue(const QString& name) const;

public slots:
    void Form_Load();
    void FillApplicationLists();
    void PrepareNewApplication();
    bool LoadApplication();
    void LockByApprovalState();
    void ClearApplicationForm();
    void CalculateInstallment(bool showMessages);
    void ComputeTotalLoanAmount();
    void AppStatus_Click();
    void AppStatus2_Click();
    void DragLoan_Click();
    void CalSearch_Click();
    void CancelCmd_Click();

    // Saving.
    void SaveCmd_Click();
    void BuildMrtaSummary();
    bool SaveApplication();
    // Parties.
    void ListApplicationCustomers();
    void Command1_Click();
    void DG_DblClick(int row);
    void SearchCmd_Click();
    bool LinkCust_LostFocus();
    // History and MRTA lines.
    void LoadApplicationHistory();
    void LoadMrtaList();
    void RenumberHistoryLines();
    // Prints.
    void CmdPrint_Click();
    void SSCommand1_Click();

public:
    // The report engine the prints go through (its settings stay from one print to the next).
    ReportEngine* CR1() const { return cr1_; }
    // The grids' lines as the save takes them.
    QVector<HistoryLine> historyLines() const;
    QVector<MrtaLine> mrtaLines() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool leaveTermsField(const QString& name);
    bool leaveCollateralValue();
    void refocus(QWidget* w);
    QLineEdit* line(const QString& name) const;
    QString valueOf(const QLineEdit* box) const;
    void setBoxText(QLineEdit* box, const QString& text);
    QComboBox* list(const QString& name) const;
    static int selectText(QComboBox* c, const QString& text);
    QString caption() const { return windowTitle(); }
    ApplicationFields applicationFields() const;
    bool historyKey(QKeyEvent* k);
    bool mrtaKey(QKeyEvent* k);
    void stampHistoryLine(int row);
    void setCell(QTableWidget* grid, int row, int col, const QString& text, bool editable = true);
    // A cell edit of a grid, checked when it ends: the rewritten text, or nullopt after the
    // refusal was shown.
    std::optional<QString> checkHistoryCell(int col, const QString& text);
    std::optional<QString> checkMrtaCell(int col, const QString& text);
    bool runPrint(const struct ApplicationPrint& p);

    std::unique_ptr<Ui::LoanAppFrm> ui;
    ReportEngine* cr1_ = nullptr;
    QStringList mrtaNames_;   // the pick list of the MRTA grid's first column
    // Boxes that show a display form of the value typed: the box shows `shown` while it
    // does not have the focus and takes back `typed` when it gets it.
    struct ShownForm {
        QString typed, shown;
    };
    QHash<const QLineEdit*, ShownForm> shownForms_;
};
