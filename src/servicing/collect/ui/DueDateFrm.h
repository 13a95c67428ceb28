/*
 * Declares the inquiry dialog, whose code checks can rewrite the search boxes and return whether
 * the code was confirmed.
 */
#pragma once
// "Due Date Inquiry": unpaid repayments, newest due date first.
#include <QDialog>
#include <memory>

namespace Ui { class DueDateFrm; }
class QLineEdit;

class DueDateFrm : public QDialog {
    Q_OBJECT
public:
    explicit DueDateFrm(QWidget* parent = nullptr);
    ~DueDateFrm() override;
    bool CheckDueCustomerCode();
    bool CheckDueLoanCode();
    // True empties the grid without reading the database.
    void LoadDueRows(bool emptyGrid);
    void ClearDueCriteria();
protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
private:
    void checkDateBox(QLineEdit* box);
    void openRow(int row, int col);
    std::unique_ptr<Ui::DueDateFrm> ui;
};
