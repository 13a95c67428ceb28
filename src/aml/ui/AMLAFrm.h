#pragma once
// "AML/CFT": the suspicious transaction report (STR) of a customer, opened from the loan or
// payment screen with the customer, the report linked and the loan or payment (StrOpening).
#include "aml/strreport.h"
#include "core/ui/openers.h"
#include <QDialog>
#include <memory>

namespace Ui { class AMLAFrm; }
class ReportEngine;

class AMLAFrm : public QDialog {
    Q_OBJECT
public:
    explicit AMLAFrm(const StrOpening& opening, QWidget* parent = nullptr);
    ~AMLAFrm() override;

    void ClearSTRForm(bool withReference);
    void PrefillSTRFromCustomer();
    bool LoadSTR();
    bool SaveSTR();

    void SaveCmd_Click();
    void CmdClear_Click();
    void CmdPrint_Click();
    void SearchCmd_Click();

    // A box's text by its name (lists: the entry's text; multi-line boxes with CR LF).
    QString fieldText(const QString& name) const;
    void setFieldText(const QString& name, const QString& text);

    ReportEngine* Cr2 = nullptr;
    // The report the opener links to: the one saved last, else the one it was opened with.
    const QString& linkedId() const { return linkedId_; }
    const StrOpening& opening() const { return opening_; }

private:
    StrReportValues values() const;
    void setValues(const StrReportValues& v);
    void setupChecks();
    std::unique_ptr<Ui::AMLAFrm> ui;
    StrOpening opening_;
    QString linkedId_;
};
