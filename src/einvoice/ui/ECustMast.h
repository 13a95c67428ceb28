#pragma once
// The e-invoice profile of a customer or a company (HandOverCustID).
#include "einvoice/profile.h"
#include "einvoice/tinlookup.h"
#include <QDialog>
#include <memory>

namespace Ui { class ECustMast; }
class QLineEdit;

class ECustMast : public QDialog {
    Q_OBJECT
public:
    explicit ECustMast(QWidget* parent = nullptr);
    ~ECustMast() override;
    PartyProfile readForm() const;
    void SaveCmd_Click();
    void Command1_Click();
private:
    void loadProfile();
    void fill(const PartyProfile& p);
    void lookup(const char* mode, QLineEdit* box);
    // The check of a box the user leaves; false (after its message) keeps the focus there.
    bool leaveBox(QWidget* box);
    bool leaveCode(QLineEdit* box, EInvCode kind);
    void showName(QLineEdit* box, EInvCode kind);
    QString caption() const;
    std::unique_ptr<Ui::ECustMast> ui;
    TaxCredentials credentials_;
    StateList states_;
};
