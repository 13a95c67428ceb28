#pragma once
// The data exporter: stored statements run read only, their result shown and written to CSV;
// the statement editor for users granted it.
#include "core/db.h"
#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

namespace Ui { class NPLExportfrm; }
class QStandardItemModel;

class NPLExportfrm : public QDialog {
    Q_OBJECT
public:
    explicit NPLExportfrm(QWidget* parent = nullptr);
    ~NPLExportfrm() override;
    // The folder dialog: the prompt gives the chosen folder, or empty when cancelled.
    static std::function<QString(QWidget*, const QString&)>& BrowseForFolder();

private:
    void editorView(bool on);
    void LoadExporter();
    void ClearExporter();
    void SQLID_Click();
    bool RunExportStatement();
    void SaveCmd_Click();
    void SSCommand1_Click();
    void Command4_Click();
    void Command1_Click();
    void Command2_Click();
    std::unique_ptr<Ui::NPLExportfrm> ui;
    QStandardItemModel* grid_ = nullptr;
    std::optional<Recordset> ExportResult;
    QString ExportHeaderFlag = QStringLiteral("1");
    QString ExportQuoteFlag;
    QString DefaultCompanyFilter;
};
