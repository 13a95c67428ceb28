#pragma once
// The e-invoice export screen: lists a company's documents of a period, sends or cancels
// the ticked ones, and asks their status.
#include "einvoice/einvexport.h"
#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QFrame;
namespace Ui { class EInvFrm; }

class EInvFrm : public QDialog {
    Q_OBJECT
public:
    explicit EInvFrm(QWidget* parent = nullptr);
    ~EInvFrm() override;
    const QVector<ExportRow>& rows() const { return rows_; }
    // The controls of the form's layout (EInvFrm.ui).
    QLabel *CustLbl, *DateFromLbl, *DateToLbl, *Label1, *Label2;
    QLineEdit *DateFrom, *DateTo;
    QPushButton *CalSearchFr, *CalSearchTo, *SaveCmd, *CmdPrint, *CmdStatus, *CmdClear, *CancelCmd;
    QComboBox *CompCode, *SendType, *SubmitMethod;
    QCheckBox* C3;
    QFrame *Frame1, *SSFrame1;
    QTableWidget* vsd;
    QPlainTextEdit* Msg;

private:
    void companyPick();
    void layOutGrid();
    void clearGrid();
    void showRows();
    void showRow(int r);
    void allClicked();
    void SaveCmd_Click();
    void CmdPrint_Click();
    void CmdStatus_Click();
    void CancelCmd_Click();
    void cellClicked(int r, int c);
    void cellDoubleClicked(int r, int c);
    bool checkDate(QLineEdit* box);
    QString caption() const;
    ExportContext ctx_;
    QVector<ExportRow> rows_;
    bool filling_ = false;
    std::unique_ptr<Ui::EInvFrm> ui;
};
