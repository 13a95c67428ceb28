#pragma once
// The report window: filters for the report named by ReportFileName, then the print step.
#include "reports/window/printstep.h"
#include <QDialog>
#include <memory>

class QLineEdit;
class ReportEngine;
namespace Ui { class ReportFrm; }

// The print step's target over the window's report engine.
class EngineTarget : public ReportTarget {
public:
    explicit EngineTarget(ReportEngine* e) : e_(e) {}
    void setReportFileName(const QString& f) override;
    QString reportFileName() const override;
    void setSelectionFormula(const QString& f) override;
    QString selectionFormula() const override;
    void setWindowTitle(const QString& t) override;
    QString windowTitle() const override;
    void setConnect(const QString& c) override;
    void setParameterField(int slot, const QString& text) override;
    QString parameterField(int slot) const override;
    bool templateExists(const QString& reportFile) const override;
    QString templateProblem(const QString& reportFile) const override;
    bool run() override;
    QString lastError() const override;
    void setDestination(int d) override;
private:
    ReportEngine* e_;
};

class ReportFrm : public QDialog {
    Q_OBJECT
public:
    // target: where the print step goes; the window's own engine when null.
    explicit ReportFrm(QWidget* parent = nullptr, ReportTarget* target = nullptr);
    ~ReportFrm() override;
    const FilterModel& model() const { return model_; }
    const ReportSetup* setup() const { return setup_; }
    ReportTarget& target() const { return *target_; }
    // Redraws both lists of the chosen category and compacts its tables.
    void RefreshDataList();
    void done(int r) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load();
    void applySetup();
    void RefreshListButtons();
    // The check that runs when the user leaves a date box.
    void installLeaveCheck(QLineEdit* box);
    bool DateLeft(QLineEdit* box);
    void DateToRule();
    void pickDate(QLineEdit* box);
    void lookup(QLineEdit* box);
    void move(bool one, bool toSelected);
    void SaveCmd_Click();

    std::unique_ptr<Ui::ReportFrm> ui;
    std::unique_ptr<ReportEngine> CR1;
    std::unique_ptr<EngineTarget> ownTarget_;
    ReportTarget* target_ = nullptr;
    const ReportSetup* setup_ = nullptr;
    FilterModel model_;
    bool closed_ = false;
};
