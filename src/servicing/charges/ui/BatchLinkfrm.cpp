/*
 * Dialog in which a user marks late charges as reversed or restored and then saves the marks. A
 * date range lists late-keyed payments; double-clicking one, or entering a loan, fills the charge
 * grid. Changing a mark moves the amount between the visible and the hidden column on screen only,
 * and nothing reaches the database before SaveLateChargeReversal. That method compares each mark
 * with the state stored when the row was read and sends only the differences. The flag filling_
 * keeps the form's own grid writes from being handled as user changes.
 */
#include "servicing/charges/ui/BatchLinkfrm.h"
#include "servicing/charges/latecharges.h"
#include "core/datecheck.h"
#include "core/db.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/ui/CalendarFrm.h"
#include "core/ui/modal.h"
#include "core/ui/screenrules.h"
#include "lookup/ui/PopupFrm.h"
#include "ui_BatchLinkfrm.h"

namespace {
const QString kDateForm = QStringLiteral("dd-MM-yyyy");
// These values index the columns of vsd, so they must follow the grid's column order.
enum { ColNo, ColBatchID, ColLoanID, ColDate, ColDueDate, ColAmount, ColReverse, ColOrgAmt };
// The row's state as read from the database, kept on its "Reverse" cell.
constexpr int kReadReversed = Qt::UserRole + 1;

// Clearing the flag only stops typing into the cell; code can still change its text, as
// reverseToggled does with the amounts.
QTableWidgetItem* fixedItem(const QString& text)
{
    auto* it = new QTableWidgetItem(text);
    it->setFlags(it->flags() & ~Qt::ItemIsEditable);
    return it;
}
}

BatchLinkfrm::BatchLinkfrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::BatchLinkfrm>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // These pointers are valid only after setupUi has created the widgets.
    FromDate = ui->FromDate;
    ToDate = ui->ToDate;
    LoanID = ui->LoanID;
    Check1 = ui->Check1;
    CalSearchFr = ui->CalSearchFr;
    CalSearchTo = ui->CalSearchTo;
    SearchCmd1 = ui->SearchCmd1;
    SaveCmd = ui->SaveCmd;
    SSCommand2 = ui->SSCommand2;
    CmdClear = ui->CmdClear;
    CancelCmd = ui->CancelCmd;
    PaymentDG = ui->PaymentDG;
    vsd = ui->vsd;
    // Each column of the charge grid as wide as its heading; the original amount stays hidden.
    const QFontMetrics fm(vsd->font());
    // The width is taken from the heading item, so each column must have one.
    for (int c = 0; c < vsd->columnCount(); ++c)
        vsd->setColumnWidth(c, fm.horizontalAdvance(vsd->horizontalHeaderItem(c)->text()) + 12);
    vsd->setColumnWidth(ColOrgAmt, 0);
    vsd->setColumnHidden(ColOrgAmt, true);

    TabMovesFocus(this);
    for (QLineEdit* e : {FromDate, ToDate, LoanID}) EnterMovesOn(e);
    // The handler captures e by value because it runs long after this loop has ended. An empty
    // date is let through here and refused only when the payments are listed. An accepted one is
    // rewritten in the dd-MM-yyyy form.
    for (QLineEdit* e : {FromDate, ToDate})
        OnLeave(e, [this, e] {
            const QString t = e->text().trimmed();
            if (t.isEmpty()) return;
            if (const auto d = ParseTypedDate(t)) e->setText(d->toString(kDateForm));
            else {
                MsgBox(QStringLiteral("Invalid Date"), MsgCritical, windowTitle());
                e->setFocus();
            }
        });
    OnLeave(LoanID, [this] { loanLeft(); });
    connect(CalSearchFr, &QPushButton::clicked, this, [this] { PickDateInto(FromDate); });
    connect(CalSearchTo, &QPushButton::clicked, this, [this] { PickDateInto(ToDate); });
    connect(SearchCmd1, &QPushButton::clicked, this, [this] {
        const QString picked = PickFromLookup(this, QStringLiteral("LoanPop"));
        if (picked.isEmpty()) return;
        LoanID->setText(picked);
        // A picked loan takes the same path as a typed one: confirmation first, then loading.
        loanLeft();
    });
    // This button lists the payments; the charges are written by SSCommand2 below.
    connect(SaveCmd, &QPushButton::clicked, this, [this] {
        if (FromDate->text().trimmed().isEmpty()) {
            MsgBox(QStringLiteral("Date From is require"), MsgCritical, windowTitle());
            return;
        }
        if (ToDate->text().trimmed().isEmpty()) {
            MsgBox(QStringLiteral("Date To is require"), MsgCritical, windowTitle());
            return;
        }
        ListLateEntryPayments();
    });
    connect(PaymentDG, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (row < 0 || row >= PaymentDG->rowCount()) return;
        auto text = [&](int c) { return PaymentDG->item(row, c) ? PaymentDG->item(row, c)->text() : QString(); };
        // Columns 1, 4 and 5 hold the loan, the payment date and the date keyed in, in the order
        // ListLateEntryPayments fills them.
        LoadPaymentLateCharges(text(1), text(4), text(5));
    });
    // cellChanged also fires for changes made by code, which is why the slot tests filling_.
    connect(vsd, &QTableWidget::cellChanged, this, &BatchLinkfrm::reverseToggled);
    // clicked is not emitted by setChecked, so resetting the box in code leaves the row marks
    // alone.
    connect(Check1, &QCheckBox::clicked, this, &BatchLinkfrm::ApplyReverseToAll);
    connect(SSCommand2, &QPushButton::clicked, this, [this] {
        if (vsd->rowCount() == 0) return;
        if (MsgBox(QStringLiteral("Confirm to update changes ?"), MsgYesNo | MsgExclamation, windowTitle()) != MsgResYes) return;
        if (SaveLateChargeReversal()) MsgBox(QStringLiteral("Process changs done"), MsgInformation, windowTitle());
    });
    connect(CmdClear, &QPushButton::clicked, this, &BatchLinkfrm::ClearReversalForm);
    connect(CancelCmd, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

BatchLinkfrm::~BatchLinkfrm() = default;

void BatchLinkfrm::ListLateEntryPayments()
{
    Check1->setChecked(false);
    // The old list goes first, so an unreadable date or a failed query leaves an empty list rather
    // than rows of an earlier range. The charge grid is not touched.
    PaymentDG->setRowCount(0);
    const auto from = ParseTypedDate(FromDate->text()), to = ParseTypedDate(ToDate->text());
    if (!from || !to) return;
    QList<LateEntryPayment> rows;
    try {
        BusyCursor busy;
        // The leading :: selects the free function; the member of the same name would otherwise
        // hide it.
        rows = ::ListLateEntryPayments(*from, *to);
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("an error occur during retrieve payment\n") + e.text(), MsgCritical, windowTitle());
        return;
    }
    PaymentDG->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const LateEntryPayment& p = rows[r];
        const QStringList cells = {p.PayID, p.LoanID, p.CustName, p.LotNo, p.PayDate, p.ServerDate, p.DueDate, p.Amount};
        for (int c = 0; c < cells.size(); ++c) PaymentDG->setItem(r, c, fixedItem(cells[c]));
    }
}

void BatchLinkfrm::fillCharges(const QList<LateChargeLine>& rows)
{
    // Each setItem below emits cellChanged, and half-built rows must not reach reverseToggled.
    filling_ = true;
    // Going through 0 rows discards the old items together with their marks and stored states.
    vsd->setRowCount(0);
    vsd->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const LateChargeLine& l = rows[r];
        vsd->setItem(r, ColNo, fixedItem(QString::number(r + 1) + QLatin1Char(' ')));
        vsd->setItem(r, ColBatchID, fixedItem(l.ChargeID));
        vsd->setItem(r, ColLoanID, fixedItem(l.LoanID));
        vsd->setItem(r, ColDate, fixedItem(l.TrxDate.isValid() ? l.TrxDate.toString(kDateForm) : QString()));
        vsd->setItem(r, ColDueDate, fixedItem(l.DueDate.isValid() ? l.DueDate.toString(kDateForm) : QString()));
        vsd->setItem(r, ColAmount, fixedItem(l.ChargeAmt.toDisplay()));
        auto* box = new QTableWidgetItem;
        box->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        // A zero charge alone makes a row count as reversed; OrgAmt is not consulted.
        const bool reversed = l.ChargeAmt.isZero();
        box->setCheckState(reversed ? Qt::Checked : Qt::Unchecked);
        // SaveLateChargeReversal later compares the mark with this value to find what the user
        // changed.
        box->setData(kReadReversed, reversed);
        vsd->setItem(r, ColReverse, box);
        vsd->setItem(r, ColOrgAmt, fixedItem(l.OrgAmt.toDisplay()));
    }
    filling_ = false;
}

void BatchLinkfrm::LoadPaymentLateCharges(const QString& loan, const QString& payDate, const QString& keyedDate)
{
    // The period runs from the payment date to the date it was keyed in, both included: paid on 3
    // March and keyed on 6 March, it covers charges dated 3 to 6 March. If either text is not a
    // date, no query runs and the grid is emptied; after a database failure it keeps its former
    // rows.
    const auto from = ParseDate(payDate), to = ParseDate(keyedDate);
    QList<LateChargeLine> rows;
    if (from && to) {
        try {
            BusyCursor busy;
            rows = PeriodLateCharges(loan, *from, *to);
        } catch (const DbError& e) {
            MsgBox(QStringLiteral("an error occur during retrieve late charge\n") + e.text(), MsgCritical, windowTitle());
            return;
        }
    }
    fillCharges(rows);
}

bool BatchLinkfrm::LoadLoanLateCharges()
{
    try {
        BusyCursor busy;
        // The query finishes before fillCharges starts, so a failure leaves the grid as it was. A
        // loan without charges empties the grid and still returns true.
        fillCharges(::LoanLateCharges(LoanID->text().trimmed()));
        return true;
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("an error occur during retrieve late charge\n") + e.text(), MsgCritical, windowTitle());
        return false;
    }
}

void BatchLinkfrm::loanLeft()
{
    if (LoanID->text().trimmed().isEmpty()) return;
    const QString loan = LoanID->text().trimmed().toUpper();
    LoanID->setText(loan);
    if (MsgBox(QStringLiteral("Confirm to retrieve all Late Charges from Loan ID ") + loan + QStringLiteral(" ?"), MsgYesNo | MsgExclamation,
               windowTitle())
        != MsgResYes) {
        // Clearing the field keeps the question from coming up again, since an empty loan returns
        // at once.
        LoanID->clear();
        return;
    }
    if (LoadLoanLateCharges())
        MsgBox(QStringLiteral("All late charges for Loan ID ") + loan, MsgInformation, windowTitle());
}

void BatchLinkfrm::setReverse(int row, bool on)
{
    QTableWidgetItem* box = vsd->item(row, ColReverse);
    if (!box) return;
    // Changing the state emits cellChanged, and reverseToggled then moves the amounts. This works
    // only while filling_ is false.
    box->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void BatchLinkfrm::reverseToggled(int row, int col)
{
    if (filling_ || col != ColReverse) return;
    QTableWidgetItem* box = vsd->item(row, ColReverse);
    QTableWidgetItem* amount = vsd->item(row, ColAmount);
    QTableWidgetItem* org = vsd->item(row, ColOrgAmt);
    if (!box || !amount || !org) return;
    filling_ = true;
    if (box->checkState() == Qt::Checked) {
        // Ticking moves 12.50 into the hidden column and shows zero; unticking brings it back. A
        // row whose amount is already zero is left alone, as copying it would wipe the original
        // amount kept in the hidden column.
        if (!Money::parse(amount->text()).value_or(Money()).isZero()) {
            org->setText(amount->text());
            amount->setText(Money().toDisplay());
        }
    } else if (amount->text() == Money().toDisplay()) {
        amount->setText(org->text());
        org->setText(Money().toDisplay());
    }
    filling_ = false;
}

void BatchLinkfrm::ApplyReverseToAll()
{
    const bool on = Check1->isChecked();
    for (int r = 0; r < vsd->rowCount(); ++r) {
        QTableWidgetItem* box = vsd->item(r, ColReverse);
        // Rows already in the wanted state are skipped; the others change as if clicked one by one
        // and still have to be saved.
        if (box && (box->checkState() == Qt::Checked) != on) setReverse(r, on);
    }
}

bool BatchLinkfrm::SaveLateChargeReversal()
{
    // Only the rows whose mark the user changed are written, each from what it holds now.
    QList<LateChargeReversalMark> marks;
    for (int r = 0; r < vsd->rowCount(); ++r) {
        const QTableWidgetItem* box = vsd->item(r, ColReverse);
        if (!box) continue;
        const bool on = box->checkState() == Qt::Checked;
        // A mark changed twice is back at its read state and sends nothing.
        if (on != box->data(kReadReversed).toBool()) marks << LateChargeReversalMark{vsd->item(r, ColBatchID)->text(), on};
    }
    const LateChargeReversalSave s = ::SaveLateChargeReversal(marks);
    // On failure the marks and the stored states stay as they are, so the same changes can be
    // saved again.
    if (!s.ok) {
        MsgBox(QStringLiteral("an error occur during update late charge\n") + s.error, MsgCritical, windowTitle());
        return false;
    }
    // The saved marks become the new starting point; otherwise the next save would send them
    // again. Setting the data emits cellChanged too, hence the flag.
    filling_ = true;
    for (int r = 0; r < vsd->rowCount(); ++r)
        if (QTableWidgetItem* box = vsd->item(r, ColReverse)) box->setData(kReadReversed, box->checkState() == Qt::Checked);
    filling_ = false;
    return true;
}

void BatchLinkfrm::ClearReversalForm()
{
    for (QLineEdit* e : {FromDate, ToDate, LoanID}) e->clear();
    // Marks not yet saved are dropped here without a question.
    fillCharges({});
    Check1->setChecked(false);
    // With the date fields already cleared, this call only empties the payment list.
    ListLateEntryPayments();
}
