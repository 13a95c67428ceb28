/*
 * Holds the dialog's widgets, the column order of its grid and the gold type list. No GoldBuy is
 * kept between calls: loading spreads a record over the widgets and saving gathers it from them
 * again.
 */
#pragma once
// The gold buying screen: one buy of a customer with its item lines.
#include "backoffice/gold.h"
#include <QDialog>
#include <memory>
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
namespace Ui { class FrmBuyGold; }

class FrmBuyGold : public QDialog {
    Q_OBJECT
public:
    explicit FrmBuyGold(QWidget* parent = nullptr);
    // Must be defined where Ui::FrmBuyGold is complete, since the unique_ptr below deletes it.
    ~FrmBuyGold() override;
    // The controls of the form's layout (FrmBuyGold.ui).
    QLineEdit *LoanID, *TrxDate, *CustID, *CustName, *UserID, *TotEstAmt, *TotAmt, *OtherAmt, *PayAmt;
    QComboBox* CompCode;
    QPlainTextEdit* Remarks;
    QTableWidget* Vsd2;
    QPushButton *CalSearch, *SaveCmd, *CmdClear, *CmdPrint, *CmdDelete, *CancelCmd;
    QLabel *CustLbl, *Label20, *Label24, *Label2, *Label1, *Label13, *Label5, *Label3, *Label8, *Label9, *Label4;
    // These are the grid's real column positions. The headings and the cell list in
    // LoadGoldBuyLines follow the same order, so a new column has to be added to all of them.
    // ColCount stays last.
    enum Col { ColNo, ColGold, ColDesc, ColQty, ColPrice, ColWeight, ColEst, ColBuy, ColRemark, ColCount };
    QStringList goldTypes() const { return goldTypes_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void LoadGoldTypeCodes();
    void ClearGoldBuyForm();
    bool LoadGoldBuy();
    void LoadGoldBuyLines(const QList<GoldLine>& lines);
    void AddGoldLine();
    void CalcLineEstimate(int row);
    void SumGoldLines();
    void CalcPayAmount();
    void SaveCmd_Click();
    bool SaveGoldBuy();
    void DeleteGoldBuy();
    void CmdPrint_Click();
    void cellEdited(int row, int col);
    QString cell(int row, int col) const;
    void setCell(int row, int col, const QString& text);
    QStringList goldTypes_;
    std::unique_ptr<Ui::FrmBuyGold> ui;
};
