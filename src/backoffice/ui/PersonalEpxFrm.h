/*
 * Declares a dialog that exposes its form controls as public pointers and LoadExpense as its one
 * public action, keeping the remaining steps private.
 */
#pragma once
// The expenses and income screen (PersonalExp).
#include <QDialog>
#include <memory>
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace Ui { class PersonalEpxFrm; }

class PersonalEpxFrm : public QDialog {
    Q_OBJECT
public:
    explicit PersonalEpxFrm(QWidget* parent = nullptr);
    ~PersonalEpxFrm() override;
    bool LoadExpense();
    // The controls of the form's layout (PersonalEpxFrm.ui).
    QLineEdit *TrxID, *ExpDate, *UserID, *DebitAmt, *CreditAmt, *ChqNo;
    QComboBox *CompCode, *ExpDesc, *Bank, *CBCat;
    QPushButton *SearchCmd, *SaveCmd, *DeleteCmd, *Command2, *CancelCmd;
    QLabel *Label3, *Label2, *Label1, *Label16, *Label4, *Label5, *Label9, *Label7, *Label6;
private:
    void FillExpenseLists();
    void ClearExpenseForm();
    void SaveCmd_Click();
    void DeleteCmd_Click();
    void searchExpense();
    bool amountLeft(QLineEdit* box, QLineEdit* other, bool income);
    // Ui::PersonalEpxFrm is only forward declared here, so the destructor has to be defined where
    // the full type is known: unique_ptr cannot delete an incomplete type.
    std::unique_ptr<Ui::PersonalEpxFrm> ui;
};
