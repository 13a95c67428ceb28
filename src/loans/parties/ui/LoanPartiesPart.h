#pragma once
// The loan screen's people and papers: guarantor slots, second applicant, attorney, the side
// field checks, the import from an application, the linked windows and the checklist and
// cheque grids. It works on the loan screen's own boxes (by name) and adds the buttons the
// screen lacks.
#include "identity/mykad.h"
#include <QObject>
#include <QString>
#include <QWidget>
#include <memory>

class NewLoanFrm;
class QTableWidget;
class QComboBox;
class ReportEngine;
namespace Ui { class LoanAmlaButtons; }

// The "AML/CFT" tab's frame with "Submit STR" and "CDD".
class LoanAmlaButtons : public QWidget {
    Q_OBJECT
public:
    explicit LoanAmlaButtons(QWidget* parent = nullptr);
    ~LoanAmlaButtons() override;
    std::unique_ptr<Ui::LoanAmlaButtons> ui;
};

class LoanPartiesPart : public QObject {
    Q_OBJECT
public:
    explicit LoanPartiesPart(NewLoanFrm* form);
    ~LoanPartiesPart() override;

    // Guarantors.
    void cmdCardReader_Click(int slot);
    void FillGuarantorFromCard(const MyKadInfo& card, int slot);
    void Command7_Click(int slot);
    void CmdGetGuarantor_Click(int slot);
    void FillGuarantorFromCust(const QString& custId, int slot);
    void GetPic_Click(int slot);
    void ConfirmGuarantorLookup(int index);
    void LookupGuarantor(int index);
    void LookupGuarantorIC(int index);

    // Second applicant and attorney.
    void SearchCust_Click();
    void LoadSecondApplicant();
    void OwnerName_Click();

    // Import from an approved application.
    void SSCommand3_Click();
    bool ImportApplication();
    // The application imported onto the screen, for the loan save to mark ("" when none).
    QString ImportedAppID;

    // Linked windows.
    void SSCommand1_Click();
    void SSCommand2_Click();
    void SSCommand4_Click();
    void SSCommand5_Click();
    void SSCommand6_Click();
    ReportEngine* Cr2 = nullptr;

    // Grids.
    bool LoadLoanCheckList(bool tmpl);
    void renumber(QTableWidget* grid);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString caption() const;
    void makeReportEngine();
    void reloadLoan();
    void setupGuarantorRules();
    void setupSideRules();
    void setupGrids();
    void setupButtons();
    void checklistKey(int key);
    void chequeKey(int key);
    void setSlotValues(int slot, const QMap<QString, QString>& values, bool withRelationship);
    void stagePhotoFrom(const QString& path, int slot);
    void selectCardRace(const QString& race, int slot);
    QWidget* box(const QString& name) const;
    // A guarantor slot's box: GuarantorName slot 1 is GuarantorName_1.
    static QString slotName(const QString& field, int slot);

    NewLoanFrm* f_;
    LoanAmlaButtons* aml_ = nullptr;
    QTableWidget* checklist_ = nullptr;
    QTableWidget* cheques_ = nullptr;
};
