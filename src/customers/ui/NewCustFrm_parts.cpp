// The customer screen's loan tab, photo slots, documents, applications and linked import: wiring and lists.
#include "customers/ui/NewCustFrm.h"
#include "core/globals.h"
#include "customers/ui/NewCustFrm_documents.h"
#include "customers/ui/NewCustFrm_loans.h"
#include "customers/ui/NewCustFrm_photos.h"
#include "customers/ui/NewCustFrm_records.h"
#include "core/ui/screenrules.h"
#include "lookup/ui/PopupFrm.h"
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

namespace {
// Gives null when no child has that name and type, which is why most uses sit inside an if or go
// to functions that accept null.
template <class T> T* child(NewCustFrm& f, const char* name) { return f.findChild<T*>(QString::fromLatin1(name)); }
QLineEdit* pic(NewCustFrm& f, int slot) { return f.findChild<QLineEdit*>(QStringLiteral("Pic%1").arg(slot)); }
QString custId(NewCustFrm& f) { return f.fieldText(QStringLiteral("CustID")); }
QString compCode(NewCustFrm& f) { return f.fieldText(QStringLiteral("CompCode")); }

// The widgets are looked up at each call. One that is not on the form stays null, and
// FillCustomerLoans skips it.
CustomerLoanWidgets loanWidgets(NewCustFrm& f)
{
    CustomerLoanWidgets w;
    w.vsd = child<QTableWidget>(f, "vsd");
    w.TotLoan = child<QLineEdit>(f, "TotLoan");
    w.TotLoanAmt2 = child<QLineEdit>(f, "TotLoanAmt2");
    w.TotLoanBal = child<QLineEdit>(f, "TotLoanBal");
    w.PnL = child<QLineEdit>(f, "PnL");
    w.TotTopUpAmt = child<QLineEdit>(f, "TotTopUpAmt");
    w.TotalDragInt = child<QLineEdit>(f, "TotalDragInt");
    w.TotalLateInt = child<QLineEdit>(f, "TotalLateInt");
    w.ALimit = child<QLineEdit>(f, "ALimit");
    w.p1 = child<QProgressBar>(f, "p1");
    return w;
}

// A form without the check box shows settled loans too.
bool hideSettled(NewCustFrm& f)
{
    auto* c = child<QCheckBox>(f, "HideSettledLoan");
    return c && c->isChecked();
}

// Focus and key handling of the photo slots and key handling of the documents grid.
class PartsFilter : public QObject {
public:
    // The form is the filter's parent and deletes it, so connectScreenParts can create it without
    // keeping a pointer.
    explicit PartsFilter(NewCustFrm& f) : QObject(&f), f_(f) {}
    // Returning true swallows the event, which happens only for keys that the photo or document
    // handler has used up. Other events go on to the widget.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QString name = watched->objectName();
        auto* box = qobject_cast<QLineEdit*>(watched);
        // "Pic3" gives 3. A name without a number after "Pic" gives 0 and "Pic6" gives 6; both
        // fall outside the range tested next.
        const int slot = name.startsWith(QLatin1String("Pic")) ? name.mid(3).toInt() : 0;
        if (box && slot >= 1 && slot <= 5) {
            QLabel* preview = child<QLabel>(f_, "ImgPic1");
            if (event->type() == QEvent::KeyPress && PhotoSlot_KeyPress(box, static_cast<QKeyEvent*>(event)->key()))
                return true;
            // The event is not swallowed, so the box still takes the focus after the preview is
            // loaded.
            if (event->type() == QEvent::FocusIn) PhotoSlot_GotFocus(slot, box, preview, custId(f_), compCode(f_));
        } else if (name == QLatin1String("vsd3") && event->type() == QEvent::KeyPress) {
            auto* grid = qobject_cast<QTableWidget*>(watched);
            const int key = static_cast<QKeyEvent*>(event)->key();
            // While the current cell has a persistent editor open, the key is left to that editor
            // and the grid's own handling is skipped.
            if (grid && !grid->isPersistentEditorOpen(grid->currentItem()) && DocumentGrid_KeyDown(grid, key, compCode(f_), f_.windowTitle(), &f_)) return true;
        }
        return QObject::eventFilter(watched, event);
    }
private:
    NewCustFrm& f_;
};
}

// Meant to run once per form: a second run would connect the buttons again, and one click would
// then open its screen twice.
void NewCustFrm::connectScreenParts()
{
    // The lambdas capture f by reference, which is valid after this function returns because it
    // names the form itself. The other locals they use are captured by value, since those end with
    // the function.
    NewCustFrm& f = *this;
    auto* filter = new PartsFilter(f);
    for (int slot = 1; slot <= 5; ++slot)
        if (QLineEdit* b = pic(f, slot)) {
            b->installEventFilter(filter);
            // The rule passes on the answer of PhotoSlot_LostFocus, which is false for a load
            // failure that should hold the focus in the box.
            OnLeaveRule(b, [&f, b] { return PhotoSlot_LostFocus(b, child<QLabel>(f, "ImgPic1"), compCode(f)); });
        }
    if (auto* c = child<QLineEdit>(f, "CreditLimit"))
        OnLeaveRule(c, [&f, c] {
            return CreditLimit_LostFocus(c, child<QComboBox>(f, "CreditLimitType"), child<QLineEdit>(f, "ALimit"),
                                         child<QProgressBar>(f, "p1"), custId(f), f.windowTitle());
        });
    if (auto* g = child<QTableWidget>(f, "vsd3")) {
        g->installEventFilter(filter);
        SetupDocumentGrid(g);
        QObject::connect(g, &QTableWidget::cellDoubleClicked, &f, [&f, g] { OpenCustomerDocument(g, compCode(f)); });
    }

    // The order sets the slot: Command3 has index 0 and fills Pic1, Command7 has index 4 and fills
    // Pic5.
    const char* browse[] = {"Command3", "Command4", "Command5", "Command6", "Command7"};
    for (int i = 0; i < 5; ++i)
        if (auto* b = child<QPushButton>(f, browse[i]))
            QObject::connect(b, &QPushButton::clicked, &f, [&f, i] {
                // A browsed photo is recorded at once: the mode and the edit right are checked first.
                if (!custId(f).isEmpty() && !f.PhotoChangeAllowed()) return;
                // Without a customer id the check above is skipped, and UploadPhotoSlot answers
                // with its own message.
                UploadPhotoSlot(pic(f, i + 1), i + 1, custId(f), compCode(f), child<QLabel>(f, "ImgPic1"), f.windowTitle(), &f);
            });
    if (auto* b = child<QPushButton>(f, "GetPic1"))
        QObject::connect(b, &QPushButton::clicked, &f, [&f] {
            // Only raises the pending flag; Timer1_Timer hands that flag to the photo timer code
            // later.
            RetrieveCardPhoto(f.fieldText(QStringLiteral("Pic1")), f.CardPhotoFetchPending);
        });

    auto* vsd = child<QTableWidget>(f, "vsd");
    // The three setup functions accept null, so the check on vsd is needed only for the
    // connections below.
    SetupCustomerLoanGrid(vsd);
    SetupLoanPaymentGrid(child<QTableWidget>(f, "PaymentRecordDG"));
    SetupCustomerApplicationGrid(child<QTableWidget>(f, "AppDG"));
    if (vsd) {
        // The click stores the picked loan in SelectedLoanID, which CmdPay uses later.
        QObject::connect(vsd, &QTableWidget::cellClicked, &f, [&f, vsd] {
            LoanGrid_Click(vsd, child<QTableWidget>(f, "PaymentRecordDG"), f.SelectedLoanID, f.windowTitle());
        });
        // The first click of the pair also emits cellClicked, so the loan is picked and its
        // payments are listed before it opens.
        QObject::connect(vsd, &QTableWidget::cellDoubleClicked, &f, [&f, vsd] {
            if (OpenCustomerLoan(vsd)) f.ReloadCustomer();
        });
    }
    // The button acts on the current row of vsd; a null vsd was captured as null and makes
    // OpenCustomerLoan return false.
    if (auto* b = child<QPushButton>(f, "CmdLoan"))
        QObject::connect(b, &QPushButton::clicked, &f, [&f, vsd] {
            if (OpenCustomerLoan(vsd)) f.ReloadCustomer();
        });
    if (auto* b = child<QPushButton>(f, "CmdNewLoan_1"))
        QObject::connect(b, &QPushButton::clicked, &f, [&f] {
            if (OpenNewCustomerLoan(custId(f))) f.ReloadCustomer();
        });
    // No ReloadCustomer here, because TakeLoanPayment refills the loans, totals and payments
    // itself. The rest of the form, with any unsaved typing, is left alone.
    if (auto* b = child<QPushButton>(f, "CmdPay"))
        QObject::connect(b, &QPushButton::clicked, &f, [&f] {
            TakeLoanPayment(loanWidgets(f), child<QTableWidget>(f, "PaymentRecordDG"), f.SelectedLoanID, custId(f),
                            f.FoundByIdentityNo, hideSettled(f), f.windowTitle());
        });
    // clicked comes from the user, not from setChecked, so code may set the box without starting a
    // read.
    if (auto* c = child<QCheckBox>(f, "HideSettledLoan"))
        QObject::connect(c, &QCheckBox::clicked, &f, [&f] { f.ListCustomerLoans(); });
    // activated is emitted for a choice by the user, so setting the combo from code does not
    // redraw the gauge.
    if (auto* c = child<QComboBox>(f, "CreditLimitType"))
        QObject::connect(c, &QComboBox::activated, &f, [&f, c] {
            CreditLimitType_Click(child<QLineEdit>(f, "CreditLimit"), c, child<QLineEdit>(f, "ALimit"), child<QProgressBar>(f, "p1"),
                                  custId(f));
        });
    auto* app = child<QTableWidget>(f, "AppDG");
    if (app)
        QObject::connect(app, &QTableWidget::cellDoubleClicked, &f, [&f, app] {
            OpenCustomerApplication(app, custId(f), f.windowTitle());
        });
    // app may be null here: the application screen still opens, and the relisting afterwards
    // ignores a missing grid.
    if (auto* b = child<QPushButton>(f, "CmdBuyGold"))
        QObject::connect(b, &QPushButton::clicked, &f, [&f, app] {
            OpenNewCustomerApplication(app, custId(f), f.windowTitle());
        });
    if (auto* b = child<QPushButton>(f, "SearchCmd"))
        QObject::connect(b, &QPushButton::clicked, &f, [&f] { f.SearchCmd_Click(); });
    if (auto* b = child<QPushButton>(f, "CmdNew"))
        QObject::connect(b, &QPushButton::clicked, &f, [&f] { ImportLinkedCustomer(&f, compCode(f), f.windowTitle()); });

    // Decided once, at this call; a screen that becomes available later does not show its button
    // until this runs again.
    ShowLoanTabButtons(child<QWidget>(f, "CmdLoan"), child<QWidget>(f, "CmdNewLoan_1"), child<QWidget>(f, "CmdPay"),
                       child<QWidget>(f, "CmdBuyGold"));
    // The frame stays as long as either of the two screens can be opened.
    if (auto* frame = child<QWidget>(f, "SSFrame1"))
        frame->setVisible(LoanScreenAvailable() || PaymentScreenAvailable());
}

// ---- The loan tab, documents and applications lists ----

void NewCustFrm::ListCustomerLoans()
{
    // Refreshes the grid and totals only; SelectedLoanID and the payment grid keep what they had.
    FillCustomerLoans(loanWidgets(*this), custId(*this), FoundByIdentityNo, hideSettled(*this), windowTitle());
}

void NewCustFrm::ListLoanPayments(const QString& loanId)
{
    FillLoanPayments(child<QTableWidget>(*this, "PaymentRecordDG"), loanId, windowTitle());
}

void NewCustFrm::ListCustomerDocuments()
{
    FillCustomerDocuments(child<QTableWidget>(*this, "vsd3"), custId(*this), windowTitle());
}

// Lists for the id passed in, while the loan and document lists read the CustID field.
void NewCustFrm::ListCustomerApplications(const QString& id)
{
    FillCustomerApplications(child<QTableWidget>(*this, "AppDG"), id, windowTitle());
}

// Deletes the customer on the screen; on success clears the screen as its Clear button does.
void NewCustFrm::DeleteCustomer()
{
    if (DeleteCustomerFromScreen(custId(*this), CustomerScreenMode)) CmdClear_Click();
}

// ---- Photos ----

void NewCustFrm::Timer1_Timer()
{
    // The flags are form members. PicChanged and the GetPic1 button raise the fetch flags, and a
    // tick updates all four. The card photo goes to jpnpic and the spouse photo to Image1.
    PhotoTimer_Tick(CardPhotoFetchPending, CardPhotoReloadPending, SpousePhotoFetchPending, SpousePhotoReloadPending,
                    compCode(*this), fieldText(QStringLiteral("Pic1")), child<QLabel>(*this, "jpnpic"),
                    fieldText(QStringLiteral("Pic6")), child<QLabel>(*this, "Image1"));
}

// Slots 1 and 6 have a label and a fetch flag each, slots 2 to 5 share the ImgPic1 preview, and
// other numbers are ignored.
void NewCustFrm::PicChanged(int slot)
{
    const QString text = fieldText(QStringLiteral("Pic%1").arg(slot));
    // Fills the reference parameter for slots 2 to 5; PhotoSlot_Change writes the flag only for 1
    // and 6.
    bool unused = false;
    if (slot == 1) PhotoSlot_Change(1, text, child<QLabel>(*this, "jpnpic"), CardPhotoFetchPending, compCode(*this));
    else if (slot == 6) PhotoSlot_Change(6, text, child<QLabel>(*this, "Image1"), SpousePhotoFetchPending, compCode(*this));
    else if (slot >= 2 && slot <= 5) PhotoSlot_Change(slot, text, child<QLabel>(*this, "ImgPic1"), unused, compCode(*this));
}

// ---- Search and reload ----

void NewCustFrm::ReloadCustomer()
{
    // Saved before the form is cleared and put back after the defaults, because LoadCustomer takes
    // no id as an argument.
    const QString code = custId(*this);
    ClearCustomerForm();
    SetCustomerDefaults();
    setFieldText(QStringLiteral("CustID"), code);
    LoadCustomer();
}

void NewCustFrm::SearchCmd_Click()
{
    const QString code = PickFromLookup(this, QStringLiteral("CustPop"));
    // An empty pick leaves the customer on the screen untouched.
    if (code.isEmpty()) return;
    setFieldText(QStringLiteral("CustID"), code);
    LoadCustomer();
}
