#pragma once
// The document-set window: the documents of PrintListName's list that apply to PrintLoanID,
// ticked and printed or previewed in one go.
#include "reports/window/docset.h"
#include <QDialog>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;
class ReportEngine;
class EngineTarget;
namespace Ui { class frmPrinting; }

class frmPrinting : public QDialog {
    Q_OBJECT
public:
    // target: where the documents go; the window's own engine when null.
    explicit frmPrinting(QWidget* parent = nullptr, ReportTarget* target = nullptr);
    ~frmPrinting() override;
    QTableWidget* grid() const { return vsd; }
    // What the screen does for the calendar and the statement (tests replace them).
    DocumentSetHooks hooks;

private:
    void FillList();
    void SaveCmd_Click();

    QLabel* banner = nullptr;
    QTableWidget* vsd = nullptr;
    QRadioButton *Option1 = nullptr, *Option2 = nullptr;
    QPushButton *SaveCmd = nullptr, *CancelCmd = nullptr;
    QCheckBox* Check1 = nullptr;
    std::unique_ptr<ReportEngine> Cr2;
    std::unique_ptr<EngineTarget> ownTarget_;
    ReportTarget* target_ = nullptr;
    std::unique_ptr<Ui::frmPrinting> ui;
};

// Opens the window for a record of the list ("loan" or "gold") and clears the hand-over after.
void OpenDocumentPrinting(QWidget* parent, const QString& listName, const QString& key);
