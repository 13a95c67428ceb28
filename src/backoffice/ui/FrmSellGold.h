#pragma once
// The gold sale screen: the lines of the buys of a period, with their sale columns.
#include "backoffice/gold.h"
#include <QDialog>
#include <memory>
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
namespace Ui { class FrmSellGold; }

class FrmSellGold : public QDialog {
    Q_OBJECT
public:
    explicit FrmSellGold(QWidget* parent = nullptr);
    ~FrmSellGold() override;
    // The controls of the form's layout (FrmSellGold.ui).
    QLineEdit *DateFrom, *DateTo;
    QComboBox* CompCode;
    QPushButton *CmdGo, *SaveCmd, *CmdClear, *CancelCmd;
    QTableWidget* Vsd2;
    QLabel *CustLbl, *DateFromLbl, *DateToLbl, *Label2;
    enum Col { ColSoldDate = 13, ColSoldAmt = 14, ColSoldRemark = 15, ColCount = 16 };
private:
    void ClearGoldSaleForm();
    void ListGoldLinesForSale();
    void SaveCmd_Click();
    void cellEdited(int row, int col);
    QList<GoldSaleLine> listed_;
    std::unique_ptr<Ui::FrmSellGold> ui;
};
