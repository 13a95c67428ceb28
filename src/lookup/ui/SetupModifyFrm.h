#pragma once
// The record editor of one code-table row (SetupEditMode "New" or "Edit").
#include "lookup/codetables.h"
#include <QDialog>
#include <memory>

namespace Ui { class SetupModifyFrm; }

class SetupModifyFrm : public QDialog {
    Q_OBJECT
public:
    // code: the row to change (Edit mode).
    SetupModifyFrm(const CodeTableKind& kind, const QString& code, QWidget* parent = nullptr);
    ~SetupModifyFrm() override;
    // The code box's lost-focus rule; false when the repayment form is wrong.
    bool leaveCode();
    void save();
    void remove();
private:
    std::unique_ptr<Ui::SetupModifyFrm> ui;
    const CodeTableKind& kind_;
    bool adding_ = true;
    bool codeRefused_ = false;   // the code box has just shown the format message for this text
};
