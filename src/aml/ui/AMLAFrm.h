#pragma once
// "AML/CFT": the suspicious transaction report (STR) of a customer, opened from the loan or
// payment screen through the HandOverSTR* values.
#include "aml/strreport.h"
#include <QDialog>
#include <memory>

namespace Ui { class AMLAFrm; }
class ReportEngine;

class AMLAFrm : public QDialog {
    Q_OBJECT
public:
    explicit AMLAFrm(QWidget* parent = nullptr);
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

private:
    StrReportValues values() const;
    void setValues(const StrReportValues& v);
    void setupChecks();
    std::unique_ptr<Ui::AMLAFrm> ui;
};
