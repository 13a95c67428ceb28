/*
 * Maintains supplier records and lists each supplier's documents in a grid below the details. A
 * code typed or picked is loaded into the controls, which also fills the grid; saving checks the
 * controls, stores the record and, with linking on, posts the supplier as a creditor. Clearing
 * takes two calls in order, ClearSupplierForm and then FillSupplierCompanies, since the first
 * leaves the company box empty. Documents open in SuppTransfrm, which gets supplier and number
 * through shared hand-over variables and reports changes through SuppTransChanged.
 */
#include "backoffice/ui/Supplierfrm.h"
#include "core/access.h"
#include "core/ui/firstbox.h"
#include "core/datecheck.h"
#include "ui_Supplierfrm.h"
#include "core/ui/CalendarFrm.h"
#include "backoffice/suppliers.h"
#include "backoffice/ui/SuppTransfrm.h"
#include "backoffice/ui/screenkit.h"
#include "acclink/postings.h"
#include "core/checks.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/lists.h"
#include "core/prompts.h"
#include "core/settings.h"
#include "core/ui/lists_ui.h"
#include "core/ui/modal.h"
#include "core/ui/screenrules.h"
#include "lookup/ui/PopupFrm.h"
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTableWidget>

Supplierfrm::Supplierfrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::Supplierfrm>())
{
    ui->setupUi(this);
    SuppID = ui->SuppID;
    TrxDate = ui->TrxDate;
    CompCode = ui->CompCode;
    SuppName = ui->SuppName;
    Add1 = ui->Add1;
    Add2 = ui->Add2;
    Add3 = ui->Add3;
    Add4 = ui->Add4;
    Tel1 = ui->Tel1;
    Tel2 = ui->Tel2;
    Remark = ui->Remark;
    UserID = ui->UserID;
    SuppTransDG = ui->SuppTransDG;
    SearchCmd1 = ui->SearchCmd1;
    CalSearch = ui->CalSearch;
    SaveCmd = ui->SaveCmd;
    cmdInvoice = ui->cmdInvoice;
    CmdClear = ui->CmdClear;
    CmdDelete = ui->CmdDelete;
    CancelCmd = ui->CancelCmd;
    // Column 3 holds the description, as filled by LoadSupplierTransList, and takes up the spare
    // width.
    SuppTransDG->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);

    LimitToColumns(this, QStringLiteral("SupplierMast"));
    TabMovesFocus(this);
    for (QLineEdit* e : {SuppID, TrxDate, SuppName, Add1, Add2, Add3, Add4, Tel1, Tel2}) EnterMovesOn(e);
    // The test for a disabled box keeps a supplier already shown from being loaded again, since
    // LoadSupplier disables the code box on success.
    OnLeave(SuppID, [this] {
        if (SuppID->text().trimmed().isEmpty() || !SuppID->isEnabled()) return;
        if (!LoadSupplier()) {
            ClearSupplierForm();
            FillSupplierCompanies();
            // A code not found keeps the focus: no command runs on the emptied screen.
            SuppID->setFocus();
        }
    });
    // A readable date is rewritten as dd-MM-yyyy and an unreadable one keeps the focus. An empty
    // box passes here and is refused on saving.
    OnLeave(TrxDate, [this] {
        const QString t = TrxDate->text().trimmed();
        if (t.isEmpty()) return;
        if (const auto d = ParseTypedDate(t)) TrxDate->setText(d->toString(QStringLiteral("dd-MM-yyyy")));
        else {
            MsgBox(QStringLiteral("Invalid Date"), MsgCritical, windowTitle());
            TrxDate->setFocus();
        }
    });
    connect(CompCode, &QComboBox::currentIndexChanged, this, &Supplierfrm::companyChanged);
    connect(SearchCmd1, &QPushButton::clicked, this, [this] {
        const QString picked = PickFromLookup(this, QStringLiteral("SuppPop"));
        if (picked.isEmpty()) return;
        SuppID->setText(picked);
        LoadSupplier();
    });
    connect(CalSearch, &QPushButton::clicked, this, [this] { PickDateInto(TrxDate); });
    connect(SaveCmd, &QPushButton::clicked, this, &Supplierfrm::SaveCmd_Click);
    connect(CmdDelete, &QPushButton::clicked, this, &Supplierfrm::CmdDelete_Click);
    connect(CmdClear, &QPushButton::clicked, this, [this] {
        ClearSupplierForm();
        FillSupplierCompanies();
    });
    // An empty number opens the document screen blank, for a new document of this supplier.
    connect(cmdInvoice, &QPushButton::clicked, this, [this] { openDocument(QString()); });
    // Column 0 carries the document number, whichever cell of the row was clicked. The item is
    // tested because a cell without one gives null.
    connect(SuppTransDG, &QTableWidget::cellDoubleClicked, this, [this](int r, int) {
        if (QTableWidgetItem* it = SuppTransDG->item(r, 0)) openDocument(it->text());
    });
    connect(CancelCmd, &QPushButton::clicked, this, &QDialog::reject);
    ClearSupplierForm();
    FillSupplierCompanies();
    FocusFirstBoxOnOpen(this);
}

Supplierfrm::~Supplierfrm() { SupplierEditAuthorised = false; }

// Empties the form for another supplier and frees the code box that LoadSupplier locked. The
// company box is left without entries, so callers follow up with FillSupplierCompanies.
void Supplierfrm::ClearSupplierForm()
{
    SupplierEditAuthorised = false;
    for (QLineEdit* e : {SuppID, TrxDate, SuppName, Add1, Add2, Add3, Add4, Tel1, Tel2}) e->clear();
    Remark->clear();
    {
        // Clearing the box changes its index, and the blocked signal keeps companyChanged out of
        // it.
        QSignalBlocker block(CompCode);
        CompCode->clear();
    }
    UserID->setText(CurrentUserID);
    SuppID->setEnabled(true);
    SearchCmd1->setEnabled(true);
    // SuppID is already empty here, so this only removes the grid rows and runs no query.
    LoadSupplierTransList();
}

// Reads the company list, selects a company and checks access to it. A failed read is reported and
// leaves the box without entries, and the check at the end then returns at once.
void Supplierfrm::FillSupplierCompanies()
{
    {
        QSignalBlocker block(CompCode);
        CompCode->clear();
        try {
            CompCode->addItems(ListEntries(QStringLiteral("CompMast"), QStringLiteral("CompCode"), false));
        } catch (const DbError& e) {
            MsgBox(QStringLiteral("an error occur during reading record\n") + e.text(), MsgCritical, windowTitle());
        }
        CompCode->setCurrentIndex(CompCode->count() == 1 ? 0 : -1);
        // Enabled according to the user's right to choose. For a user without it the box stays
        // disabled, and companyChanged does not run its check.
        CompCode->setEnabled(UserMayChooseCompany());
    }
    const int login = CompCode->findText(CurrentCompCode);
    // Signals are live again here. With three companies the index goes from -1 to the login
    // company and companyChanged runs by itself; with only that one company it is already 0,
    // nothing is signalled, and the call below does the check.
    if (login >= 0) CompCode->setCurrentIndex(login);
    companyChanged();
}

// Runs the access check for the chosen company and lets saving and deleting follow its result. A
// disabled box or an empty choice leaves both buttons as they are.
void Supplierfrm::companyChanged()
{
    if (!CompCode->isEnabled() || CompCode->currentIndex() < 0) return;
    const bool ok = CheckCompanyAccess(CompCode);
    SaveCmd->setEnabled(ok);
    CmdDelete->setEnabled(ok);
    // The box is known to be enabled here, so only a refusal has to change it. It then stays
    // locked until FillSupplierCompanies sets it again.
    if (!ok) CompCode->setEnabled(false);
}

// Shows the supplier whose code is in SuppID and returns true only when it was found. On failure
// it gives the message but leaves the controls alone; the leave handler does the clearing. The ::
// calls the free function instead of this method.
bool Supplierfrm::LoadSupplier()
{
    const QString id = SuppID->text().trimmed();
    const SupplierLoad l = ::LoadSupplier(id);
    if (!l.ok) {
        MsgBox(QStringLiteral("an error occur during reading record\n") + l.error, MsgCritical, windowTitle());
        return false;
    }
    if (!l.found) {
        MsgBox(QStringLiteral("Supplier ID ") + id + QStringLiteral(" not found"), MsgCritical, windowTitle());
        return false;
    }
    const Supplier& s = l.supp;
    if (s.SuppID != SuppID->text()) SupplierEditAuthorised = false;
    SuppID->setText(s.SuppID);
    // A company missing from the list is added, because findText would give -1 and a later save
    // would store an empty company code.
    if (CompCode->findText(s.CompCode) < 0) CompCode->addItem(s.CompCode);
    CompCode->setCurrentIndex(CompCode->findText(s.CompCode));
    SuppName->setText(s.SuppName);
    // An invalid stored date is shown as an empty box, which saving then refuses until a date is
    // entered.
    TrxDate->setText(s.TrxDate.isValid() ? s.TrxDate.toString(QStringLiteral("dd-MM-yyyy")) : QString());
    Add1->setText(s.Add1);
    Add2->setText(s.Add2);
    Add3->setText(s.Add3);
    Add4->setText(s.Add4);
    Tel1->setText(s.Tel1);
    Tel2->setText(s.Tel2);
    Remark->setPlainText(s.Remark);
    UserID->setText(s.UserID);
    SuppID->setEnabled(false);
    SearchCmd1->setEnabled(false);
    // Has to come after SuppID is set, because the list is read for the code in that box.
    LoadSupplierTransList();
    return true;
}

// Fills the grid with the documents of the supplier in SuppID. The old rows go first, so an empty
// code or a failed read never leaves another supplier's documents on view.
void Supplierfrm::LoadSupplierTransList()
{
    SuppTransDG->setRowCount(0);
    const QString id = SuppID->text().trimmed();
    if (id.isEmpty()) return;
    // Errors come back through this text; as long as it is empty the list can be used, even with
    // no rows in it.
    QString error;
    const QList<SupplierTransRow> rows = SupplierTransList(id, &error);
    if (!error.isEmpty()) {
        MsgBox(QStringLiteral("an error occur during reading record\n") + error, MsgCritical, windowTitle());
        return;
    }
    // The rows must exist before the cells are set, as setItem does not add rows.
    SuppTransDG->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const SupplierTransRow& t = rows.at(r);
        // The order here is the column order of the grid: the double-click handler relies on the
        // number being in column 0, and the constructor stretches column 3.
        const QStringList cells = {t.TransID, t.CompCode, t.TrxDate.toString(QStringLiteral("dd-MM-yyyy")), t.TransDesc, t.TransType,
                                   t.TransAmt.toDisplay()};
        // The table takes ownership of each item and deletes it when the rows are removed.
        for (int c = 0; c < cells.size(); ++c) SuppTransDG->setItem(r, c, new QTableWidgetItem(cells.at(c)));
    }
}

// Checks the form, asks for confirmation, stores the supplier and then posts it. A filled code box
// means an existing supplier, which needs the edit right or a co-signature; an empty one means a
// new supplier.
void Supplierfrm::SaveCmd_Click()
{
    const bool stored = !SuppID->text().trimmed().isEmpty();
    if (stored && !UserAllowEdit && !SupplierEditAuthorised) {
        if (!BoCoSignEdit(this)) return;
        SupplierEditAuthorised = true;
    }
    const auto date = ParseTypedDate(TrxDate->text());
    if (TrxDate->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Date is require"), MsgCritical, windowTitle());
        TrxDate->setFocus();
        return;
    }
    if (SuppName->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Supplier Name is required"), MsgCritical, windowTitle());
        SuppName->setFocus();
        return;
    }
    // Reported only after the name check, though parsed earlier. Past this point date holds a
    // value and may be dereferenced.
    if (!date) {
        MsgBox(QStringLiteral("Invalid Date"), MsgCritical, windowTitle());
        TrxDate->setFocus();
        return;
    }
    Supplier s;
    s.SuppID = SuppID->text().trimmed();
    s.CompCode = CompCode->currentText();
    s.SuppName = SuppName->text();
    s.TrxDate = *date;
    s.Add1 = Add1->text();
    s.Add2 = Add2->text();
    s.Add3 = Add3->text();
    s.Add4 = Add4->text();
    s.Tel1 = Tel1->text();
    s.Tel2 = Tel2->text();
    s.Remark = Remark->toPlainText();
    s.UserID = UserID->text();
    // Remark is the only column asked about, so the lambda ignores the name it is given.
    if (const auto tooLong = FindTooLongValue(QStringLiteral("SupplierMast"), {QStringLiteral("Remark")},
                                              [&](const QString&) { return s.Remark; })) {
        MsgBox(ColumnTooLongMessage(*tooLong), MsgCritical, windowTitle());
        return;
    }
    if (MsgBox(QStringLiteral("Confirm to save record ?"), MsgYesNo | MsgExclamation, windowTitle()) != MsgResYes) return;
    const SupplierSave r = ::SaveSupplier(s);
    // A code without a stored record is told apart from other failures, so this test comes before
    // ok.
    if (r.missing) {
        MsgBox(QStringLiteral("Supplier ID ") + s.SuppID + QStringLiteral(" not found"), MsgCritical, windowTitle());
        return;
    }
    if (!r.ok) {
        MsgBox(QStringLiteral("an error occur during saving record\n") + r.error, MsgCritical, windowTitle());
        return;
    }
    SupplierEditAuthorised = true;
    SuppID->setText(r.SuppID);
    // A new supplier had no code until the save returned one. The copy in s must be updated too,
    // since the posting values and the messages are made from it.
    s.SuppID = r.SuppID;
    if (Sys.LinkAcc == QLatin1String("1")) {
        BusyCursor busy;
        // The supplier is already stored at this point, so a failed posting only brings a warning
        // and the saved message still follows.
        if (!PostCreditor(CreditorValues(s)))
            MsgBox(QStringLiteral("Alert !!\nDebtor Code ") + s.SuppID + QLatin1Char(' ') + s.SuppName + QStringLiteral(" not linked"),
                   MsgExclamation, windowTitle());
    }
    MsgBox(QStringLiteral("Supplier ID ") + s.SuppID + QStringLiteral(" saved"), MsgInformation, windowTitle());
}

// Deletes the supplier on the screen after a check of the delete right and a confirmation. No
// co-signature can stand in for the right here, and an error leaves the form as it was.
void Supplierfrm::CmdDelete_Click()
{
    const QString id = SuppID->text().trimmed();
    if (id.isEmpty()) return;
    if (!UserAllowDelete) {
        MsgBox(QStringLiteral("You are not allow to delete record"), MsgCritical, windowTitle());
        return;
    }
    if (MsgBox(QStringLiteral("Confirm to delete supplier ID ") + id + QStringLiteral(" ?"), MsgYesNo | MsgExclamation, windowTitle()) != MsgResYes)
        return;
    const SupplierDelete d = ::DeleteSupplier(id);
    if (!d.ok) {
        MsgBox(QStringLiteral("an error occur during deleting record\n") + d.error, MsgCritical, windowTitle());
        return;
    }
    MsgBox(QStringLiteral("Supplier ID ") + id + QStringLiteral(" deleted"), MsgInformation, windowTitle());
    // Clearing removes the deleted code from the screen and empties the grid; the second call is
    // needed to fill the company box again.
    ClearSupplierForm();
    FillSupplierCompanies();
}

// Opens the document screen for the current supplier, with a number to load or an empty text for a
// new document. Without a supplier code it does nothing.
void Supplierfrm::openDocument(const QString& transId)
{
    if (SuppID->text().trimmed().isEmpty()) return;
    // The hand-over must be set before the dialog is created, because its constructor reads it.
    // The changed flag is reset so that an earlier visit does not count.
    HandOverSuppID = SuppID->text().trimmed();
    HandOverTransID = transId;
    SuppTransChanged = false;
    {
        SuppTransfrm f(this);
        ShowModal(f);
    }
    // Emptied after use, so that a SuppTransfrm created later does not start with this supplier
    // and document.
    HandOverSuppID.clear();
    HandOverTransID.clear();
    // The grid is read again only if a document was saved or deleted; closing the screen without a
    // change costs no query.
    if (SuppTransChanged) LoadSupplierTransList();
}
