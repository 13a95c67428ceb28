// The parts of the customer screen that the loans, payments, documents, photos and delete
// work fills in: here they keep the screen consistent (empty lists, totals 0.00).
#include "customers/ui/NewCustFrm.h"
#include "ui_NewCustFrm.h"
#include "customers/ui/NewCustFrm_wiring.h"
#include "core/dates.h"
#include "core/datecheck.h"
#include "core/db.h"
#include "core/format.h"
#include "core/globals.h"
#include "core/lists.h"
#include "core/prompts.h"
#include <QPixmap>

// This and the short methods below pass the form itself to a CustScreen_ function that does the
// work.
void NewCustFrm::ListCustomerLoans()
{
    CustScreen_ListCustomerLoans(*this);
}

void NewCustFrm::ListLoanPayments(const QString& loanId) { CustScreen_ListLoanPayments(*this, loanId); }

void NewCustFrm::ListCustomerDocuments()
{
    CustScreen_ListCustomerDocuments(*this);
}

void NewCustFrm::ListCustomerApplications(const QString& custId) { CustScreen_ListCustomerApplications(*this, custId); }

void NewCustFrm::DeleteCustomer() { CustScreen_DeleteCustomer(*this); }

void NewCustFrm::Timer1_Timer() { CustScreen_Timer1(*this); }

void NewCustFrm::PicChanged(int slot)
{
    CustScreen_PicChanged(*this, slot);
}

// Empty boxes and unknown names are accepted silently. A refused date keeps its text and gets the
// focus back, so the user can correct it.
void NewCustFrm::DateField_LostFocus(const QString& name)
{
    auto* box = findChild<QLineEdit*>(name);
    // WargaNegara is a combo box, so the line edit lookup does not serve it and it is handled
    // before the null test on box.
    if (name == QLatin1String("WargaNegara")) {
        const QString t = ui->WargaNegara->currentText(), v = ApplyCapLock(t);
        // Written back only when changed, so the caret does not move needlessly.
        if (v != t) ui->WargaNegara->setEditText(v);
        return;
    }
    if (!box || box->text().isEmpty()) return;
    const auto d = ParseTypedDate(box->text());
    // A valid TrxDate stays as typed, while the other dates are rewritten: 5 March 2024 becomes
    // "05-03-2024".
    if (name == QLatin1String("TrxDate")) {
        if (!d) {
            MsgBox(ChineseLanguage ? QStringLiteral("日期不正确，请检查") : QStringLiteral("Invaid Date, please check"),
                   MsgCritical, CustomerScreenMode);
            box->setFocus();
        }
        return;
    }
    if (d) {
        box->setText(d->toString(QStringLiteral("dd-MM-yyyy")));
        return;
    }
    // StartWorkDate differs only in the English wording; the Chinese message is shared.
    const QString en = name == QLatin1String("StartWorkDate") ? QStringLiteral("Invalid date format") : QStringLiteral("Invalid date");
    MsgBox(ChineseLanguage ? QStringLiteral("日期不正确") : en, MsgCritical, CustomerScreenMode);
    box->setFocus();
}
