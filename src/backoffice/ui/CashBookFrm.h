#pragma once
// The cash book screen: manual entries and the company's running balances.
#include <QDialog>
#include <memory>

namespace Ui { class CashBookFrm; }

class CashBookFrm : public QDialog {
    Q_OBJECT
public:
    explicit CashBookFrm(QWidget* parent = nullptr);
    ~CashBookFrm() override;
    bool LoadCashBookEntry();
    void SaveCmd_Click();
    void Command1_Click();
private:
    void FillCashBookLists();
    void ClearCashBookForm();
    void ShowCashBookCompanyName();
    void searchEntry();
    std::unique_ptr<Ui::CashBookFrm> ui;
};
