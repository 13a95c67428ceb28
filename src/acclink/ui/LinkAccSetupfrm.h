#pragma once
// "Link Account Setup": maps the fixed link IDs to accounts of the accounting package's chart.
#include <QDialog>
#include <QStringList>
#include <memory>

namespace Ui { class LinkAccSetupfrm; }
class QTableWidget;

class LinkAccSetupfrm : public QDialog {
    Q_OBJECT
public:
    explicit LinkAccSetupfrm(QWidget* parent = nullptr);
    ~LinkAccSetupfrm() override;
    QTableWidget* vsd() const;
    // The drop-down entries of the account column ("AccNo~Description").
    QStringList accountList() const { return accountList_; }
    bool LoadLinkAccounts();
    bool SaveLinkAccounts();
    void ClearLinkAccounts();
    void SaveCmd_Click();
    // A cell edit ended: a picked "code~description" of column 3 is split into columns 3 and 4.
    void vsd_AfterEdit(int row, int col);
    // Backspace in column 3 removes the mapping of the current row.
    void vsd_KeyPress(int keyAscii);
protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
private:
    void setCell(int row, int col, const QString& text, bool editable = false);
    std::unique_ptr<Ui::LinkAccSetupfrm> ui;
    QStringList accountList_;
    bool filling_ = false;
};

// The saving screens' test of their link IDs: while CheckAccountLinks reports an unmapped
// ID, asks "Link Account not complete setup" / "Do you want to setup now ?" (titled with the
// caption); Yes opens the setup screen and tests again, No gives false. True when mapped.
bool EnsureAccountLinks(const QString& quotedLinkIds, const QString& caption, QWidget* parent = nullptr);
