#pragma once
// The customer screen: one customer created, looked up, edited or deleted.
#include "customers/referrers.h"
#include <QDialog>
#include <QHash>
#include <QTimer>
#include <functional>
#include <memory>
namespace Ui { class NewCustFrm; }
class QComboBox;
class QLineEdit;
class Recordset;

class NewCustFrm : public QDialog {
    Q_OBJECT
public:
    explicit NewCustFrm(QWidget* parent = nullptr); // runs Form_Load
    ~NewCustFrm() override;

    // Form-level state.
    QString CustomerScreenMode;
    bool CustomerEditAuthorised = false;
    bool CustomerSaveOk = false;
    bool FoundByIdentityNo = false;
    QString PendingCardPhoto, PendingSpouseCardPhoto;
    QString SelectedLoanID;
    bool CardPhotoFetchPending = false, CardPhotoReloadPending = false;
    bool SpousePhotoFetchPending = false, SpousePhotoReloadPending = false;
    QTimer Timer1;
    ReferrerList& referrers() { return referrers_; }

    // A field's text by control name (line, masked, multi-line and list boxes).
    QString fieldText(const QString& name) const;
    void setFieldText(const QString& name, const QString& text);

public slots:
    void Form_Load();
    void Form_Unload();
    void SaveCmd_Click();
    void SaveCustomer();
    void CmdClear_Click();
    void StartNewCustomer();
    void CancelCmd_Click();
    void CmdDelete_Click();
    void AreaCode_Click();
    void SetCustomerTypeCaptions(bool company);
    void CompCode_Click();
    void CustStatus_Click();
    void CalSearch_Click();
    void ECust_Click();
    void LoadCustomer();
    void ClearCustomerForm();
    void SetCustomerDefaults();
    void showModeHeading();
    void ComputeAge();
    void WarnDuplicateIC(const QString& kind);
    // Referrers.
    void ListReferrers();
    void ClearReferrerFields();
    void AddEditCmd_Click();
    void Command22_Click();
    void Command21_Click();
    void RefLV_Click();
    // Leave and key rules of the fields.
    void CustID_Change();
    void CustID_LostFocus();
    void CustNIC_LostFocus();
    void CustOIC_LostFocus();
    void CustOthIC_LostFocus();
    void DOB_LostFocus();
    void CustSpouseNIC_LostFocus();
    void CustSpouseOIC_LostFocus();
    void CustSpouseDOB_LostFocus();
    void RefererNIC_LostFocus();
    void RefererOIC_Change();
    void RefererOIC_LostFocus();
    void RefererCompIncome_LostFocus();
    void IncomeBox_LostFocus(const QString& name);
    void FieldRule_LostFocus(const QString& name);

    // The loan tab, documents, applications, photos and delete (NewCustFrm_parts.cpp).
    void ListCustomerLoans();
    void ListLoanPayments(const QString& loanId);
    void ListCustomerDocuments();
    void ListCustomerApplications(const QString& custId);
    void DeleteCustomer();
    void Timer1_Timer();
    void PicChanged(int slot);
    // "&Search": picks a customer in the lookup window and loads it; no choice changes nothing.
    void SearchCmd_Click();
    // Reloads the customer on the screen from the database (after the loan screen changed it).
    void ReloadCustomer();
    // A card button (0 customer, 1 spouse, 2 referrer): the card read filled into the screen
    // (NewCustFrm_card.cpp).
    void cmdCardReader_Click(int index);
    // CmdIC 0, 1, 2: frmNIC over the new, old or other IC on the screen; an empty box does
    // nothing (NewCustFrm_webcam.cpp).
    void CmdIC_Click(int index);
    void DateField_LostFocus(const QString& name);
    // Whether a photo of the customer on the screen may be changed now: not in the inquiry
    // and delete modes, and with the edit right (or a supervisor's co-signature).
    bool PhotoChangeAllowed();
    // The application link entry: LinkApp leaving and "Add Link Application" (Command2).
    void LinkApp_LostFocus();
    void Command2_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int r) override;

private:
    QString caption() const { return windowTitle(); }
    // The leave checks of the boxes (NewCustFrm_fields.cpp).
    void connectFieldRules();
    // Signal connections and the focus and key handling of Pic1 to Pic5, CreditLimit and vsd3;
    // hides the loan, payment and application buttons whose screens are not there.
    void connectScreenParts();
    // The webcam buttons, the CmdIC buttons and F4 of vsd3.
    void connectCapture();
    void setCaptionFromMode();
    // The co-signature of a user without the edit right; false (message shown) when refused.
    bool authoriseEdit();
    void lockStatusAMLA();
    void paint(QWidget* w, int r, int g, int b);
    void renderReferrers();
    ReferrerEntry referrerFields() const;
    void setReferrerFields(const ReferrerEntry& e);
    void fillFromRow(const Recordset& rs);
    bool screenIdentityNumbers(const QString& compCode);
    QWidget* field(const QString& name) const;

    std::unique_ptr<Ui::NewCustFrm> ui;
    ReferrerList referrers_;
    QString saveCaption_;     // the Save button's caption outside the delete mode
    QString unreadablePin_;   // a stored PIN this installation's key cannot read: kept as stored
    QHash<QString, QString> warnedIC_; // identity kind -> the number last warned about as another customer's
    bool unloaded_ = false;
};

