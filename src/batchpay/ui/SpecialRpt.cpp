/*
 * Lists due payments for a filter, proposes interest and late charges per row, and posts a row as
 * a payment when it is double-clicked. The hidden columns hold the figures that ComputeDueRow
 * needs, so a row can be recalculated from the grid without running the list query again. Edits go
 * through cellChanged, which refreshes total and refund. setCell writes text with filling_ set,
 * which keeps code's writes from being taken for edits. A filled Save cell marks a row as posted
 * and turns the next double-click into opening that payment.
 */
#include "batchpay/ui/SpecialRpt.h"
#include "batchpay/paymentdue.h"
#include "batchpay/quickpay.h"
#include "core/datecheck.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/ui/CalendarFrm.h"
#include "core/ui/lists_ui.h"
#include "core/ui/menuactions.h"
#include "core/ui/screenrules.h"
#include "ui_SpecialRpt.h"
#include <QHeaderView>
#include <QKeyEvent>

namespace {
// Yellow is the ground of new cells; light red marks a row posted from this grid.
const QColor kYellow(255, 255, 192), kLightRed(255, 192, 192);
// The shown columns' headings (padded to their widths), then the hidden columns' names.
const char* const kShownHeads[] = {QT_TRANSLATE_NOOP("SpecialRpt", "No    "),
                                   QT_TRANSLATE_NOOP("SpecialRpt", "Loan ID      "),
                                   QT_TRANSLATE_NOOP("SpecialRpt", "Old Code    "),
                                   QT_TRANSLATE_NOOP("SpecialRpt", "Due Date       "),
                                   QT_TRANSLATE_NOOP("SpecialRpt", "Customer                                  "),
                                   QT_TRANSLATE_NOOP("SpecialRpt", "Balance        "),
                                   QT_TRANSLATE_NOOP("SpecialRpt", "Payment      "),
                                   QT_TRANSLATE_NOOP("SpecialRpt", "Interest     "),
                                   QT_TRANSLATE_NOOP("SpecialRpt", "Late Charge    "),
                                   QT_TRANSLATE_NOOP("SpecialRpt", "Total          "),
                                   QT_TRANSLATE_NOOP("SpecialRpt", "Withdrawal         "),
                                   QT_TRANSLATE_NOOP("SpecialRpt", "Refund            ")};
// Continues kShownHeads in column order after splitting at the bar, so the two together must
// follow the column enum.
const char* kHiddenHeads = "Save |LoanTypeID|OfferDays|LateChargePerDay|LoanBal|DragLoan|InsRate|LoanAmt|SchID";
// Blank or unreadable text counts as zero, so a sum over cells never fails on an unfilled one.
Money amountOf(const QString& t) { return Money::parse(t.trimmed()).value_or(Money()); }
}

SpecialRpt::SpecialRpt(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::SpecialRpt>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QTableWidget* g = ui->Vsd;
    g->setColumnCount(ColCount);
    QStringList heads;
    for (const char* h : kShownHeads) heads << tr(h);
    heads << QString::fromLatin1(kHiddenHeads).split(QLatin1Char('|'));
    g->setHorizontalHeaderLabels(heads);
    g->verticalHeader()->hide();
    // Key presses go to the grid and not to the dialog while it has the focus, so F3 has to be
    // caught through this filter.
    g->installEventFilter(this);
    setStyleSheet(QStringLiteral("QLineEdit, QComboBox, QTableWidget { background-color: rgb(255, 255, 192); } "
                                 "QLabel { background-color: rgb(192, 255, 192); }"));
    TabMovesFocus(this);
    // Both boxes share one handler. box is captured by value, because the loop variable is gone by
    // the time the handler runs.
    for (QLineEdit* box : {ui->DateFrom, ui->DateTo})
        OnLeave(box, [this, box] {
            if (box->text().isEmpty()) return;
            const auto d = ParseTypedDate(box->text());
            if (!d) {
                MsgBox(tr("Invalid Date Format"), MsgCritical, windowTitle());
                box->setFocus();
                return;
            }
            box->setText(d->toString(QStringLiteral("dd-MM-yyyy")));
        });
    connect(ui->CalSearchFr, &QPushButton::clicked, this, [this] { PickDateInto(ui->DateFrom); });
    connect(ui->CalSearchTo, &QPushButton::clicked, this, [this] { PickDateInto(ui->DateTo); });
    connect(ui->CompCode, &QComboBox::activated, this, [this] { CheckCompanyAccess(ui->CompCode); });
    connect(ui->SaveCmd, &QPushButton::clicked, this, [this] { SaveCmd_Click(); });
    connect(ui->CmdClear, &QPushButton::clicked, this, [this] { ClearPaymentDueForm(); });
    connect(ui->CancelCmd, &QPushButton::clicked, this, &QDialog::reject);
    connect(g, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { Vsd_DblClick(r); });
    connect(g, &QTableWidget::cellChanged, this, [this](int r, int c) { cellChanged(r, c); });
    LoadPaymentDueFilters();
}

SpecialRpt::~SpecialRpt() = default;

QTableWidget* SpecialRpt::grid() const { return ui->Vsd; }

// Preselects the current company. If it is not in the list findText gives -1, nothing is selected,
// and SaveCmd_Click then asks for a company.
void SpecialRpt::LoadPaymentDueFilters()
{
    FillList(ui->CompCode, QStringLiteral("CompMast"), QStringLiteral("CompCode"), true);
    FillList(ui->Bank, QStringLiteral("BankMast"), QStringLiteral("BankCode"), true);
    FillList(ui->LoanStatus, QStringLiteral("LoanGroupMast"), QStringLiteral("LoanGroupID"), true);
    ui->Sorting->clear();
    ui->Sorting->addItems({QStringLiteral("Customer Name"), QStringLiteral("Loan ID"), QStringLiteral("Alt Code"), QStringLiteral("Due Date")});
    ui->Sorting->setCurrentIndex(0);
    ui->CompCode->setCurrentIndex(ui->CompCode->findText(CurrentCompCode));
    // From Save onwards the columns are working data for the row calculations and the posting, not
    // for display.
    for (int c = ColSave; c < ColCount; ++c) ui->Vsd->setColumnHidden(c, true);
}

QString SpecialRpt::cell(int row, int col) const
{
    const QTableWidgetItem* it = ui->Vsd->item(row, col);
    return it ? it->text() : QString();
}

// Writes one cell, creating it on first use; only payment, interest, late charge and withdrawal
// are made editable.
void SpecialRpt::setCell(int row, int col, const QString& text)
{
    // The earlier value is restored instead of plain false. During a load filling_ is already
    // true, and resetting it after the first cell would let later changes run cellChanged on
    // half-filled rows.
    const bool was = filling_;
    filling_ = true;
    QTableWidgetItem* it = ui->Vsd->item(row, col);
    if (!it) {
        it = new QTableWidgetItem;
        const bool editable = col == ColPayment || col == ColInterest || col == ColLateCharge || col == ColWithdrawal;
        if (!editable) it->setFlags(it->flags() & ~Qt::ItemIsEditable);
        it->setBackground(kYellow);
        ui->Vsd->setItem(row, col, it);
    }
    it->setText(text);
    filling_ = was;
}

// Checks the filter and then fills the grid; no payment is posted here. Date To and a company are
// required, while an empty Date From is passed on as a null date.
void SpecialRpt::SaveCmd_Click()
{
    if (ui->DateTo->text().trimmed().isEmpty()) {
        MsgBox(tr("Date To is required"), MsgCritical, windowTitle());
        return;
    }
    if (ui->CompCode->currentText().isEmpty()) {
        MsgBox(tr("Company Code To is required"), MsgCritical, windowTitle());
        return;
    }
    if (!CheckCompanyAccess(ui->CompCode)) return;
    if (MsgBox(tr("Conform to proceed?"), MsgYesNo | MsgExclamation, windowTitle()) != MsgResYes) return;
    if (ListPaymentDueRows()) MsgBox(QStringLiteral("Process completed"), MsgInformation, windowTitle());
}

// Returns false after showing the database error itself. filling_ is set for the whole load, so
// both ways out have to clear it, or later edits would no longer update the totals.
bool SpecialRpt::ListPaymentDueRows()
{
    BusyCursor busy;
    PaymentDueFilter f;
    f.dateFrom = ParseTypedDate(ui->DateFrom->text()).value_or(QDate());
    f.dateTo = ParseTypedDate(ui->DateTo->text()).value_or(QDate());
    f.compCode = ui->CompCode->currentText();
    f.bank = ui->Bank->currentText();
    f.loanGroup = ui->LoanStatus->currentText();
    f.sorting = ui->Sorting->currentText();
    filling_ = true;
    ui->Vsd->setRowCount(0);
    try {
        const QVector<PaymentDueRow> rows = ::ListPaymentDueRows(f);
        ui->Vsd->setRowCount(int(rows.size()));
        for (int r = 0; r < rows.size(); ++r) {
            const PaymentDueRow& d = rows.at(r);
            // Follows the column order. The hidden money values are written with four decimals and
            // the rate with up to 15 significant digits, because ComputeDueRow reads these texts
            // back as its input.
            const QString texts[] = {QString::number(r + 1), d.loanId, d.oldCode,
                                     d.dueDate.toString(QStringLiteral("dd-MM-yyyy")), d.custName, d.balance.toDisplay(),
                                     d.payment.toDisplay(), QString(), QString(), QString(), QString(), QString(), QString(),
                                     d.loanTypeId, QString::number(d.offerDays), d.lateChargePerDay.toPlain(4),
                                     d.loanBal.toPlain(4), QString::number(d.dragLoan), QString::number(d.insRate, 'g', 15),
                                     d.loanAmt.toPlain(4), QString::number(d.schId)};
            for (int c = 0; c < ColCount; ++c) setCell(r, c, texts[c]);
            // Has to follow the loop above, since it takes its figures from the cells just
            // written.
            ComputeDueRow(r);
        }
    } catch (const DbError& e) {
        filling_ = false;
        busy.restore();
        MsgBox(QStringLiteral("an error occur during reading payment due") + QLatin1Char('\n') + e.text(), MsgCritical, windowTitle());
        return false;
    }
    filling_ = false;
    return true;
}

// Proposes the charges for one row, after loading or on F3. The payment cell is kept as it stands,
// while withdrawal, refund, interest and late charge start again from 0.00, so charges typed by
// the user are replaced.
void SpecialRpt::ComputeDueRow(int row)
{
    for (int c : {ColWithdrawal, ColRefund, ColInterest, ColLateCharge}) setCell(row, c, QStringLiteral("0.00"));
    QDate today;
    try {
        today = ServerToday();
    } catch (const DbError&) {
        // Without the server's date the charges are worked out from this computer's date, so the
        // row still gets a proposal.
        today = QDate::currentDate();
    }
    const auto charges = ProposeDueCharges(cell(row, ColLoanTypeID), today, ParseDate(cell(row, ColDueDate)).value_or(QDate()),
                                           amountOf(cell(row, ColLateChargePerDay)), cell(row, ColOfferDays).toInt(),
                                           amountOf(cell(row, ColLoanBal)), cell(row, ColDragLoan).toInt(),
                                           cell(row, ColInsRate).toDouble(), amountOf(cell(row, ColLoanAmt)));
    // With no proposal both charges stay at 0.00 and the total equals the payment. With payment
    // 350.00, interest 0.00 and late charge 10.00 the total is 360.00.
    if (charges) {
        setCell(row, ColInterest, charges->interest.toDisplay());
        setCell(row, ColLateCharge, charges->lateCharge.toDisplay());
    }
    setCell(row, ColTotal, (amountOf(cell(row, ColPayment)) + amountOf(cell(row, ColInterest)) + amountOf(cell(row, ColLateCharge)))
                               .toDisplay());
    // The palette's base colour sets the four editable cells apart from the yellow read-only ones.
    const QColor window = palette().color(QPalette::Base);
    for (int c : {ColPayment, ColInterest, ColLateCharge, ColWithdrawal})
        if (QTableWidgetItem* it = ui->Vsd->item(row, c)) it->setBackground(window);
}

// Refund is withdrawal minus total: payment 500.00, interest 20.00 and late charge 5.00 make
// 525.00, so a withdrawal of 600.00 gives 75.00. It is negative while the withdrawal is below the
// total.
void SpecialRpt::RecalcDueRowTotals(int row)
{
    const Money total = amountOf(cell(row, ColPayment)) + amountOf(cell(row, ColInterest)) + amountOf(cell(row, ColLateCharge));
    setCell(row, ColTotal, total.toDisplay());
    setCell(row, ColRefund, (amountOf(cell(row, ColWithdrawal)) - total).toDisplay());
}

// Handles user edits: an amount is rewritten in display form, unreadable text becomes 0.00, and
// the totals follow. The cell is corrected first, because RecalcDueRowTotals reads it back.
void SpecialRpt::cellChanged(int row, int col)
{
    if (filling_) return;
    const QString t = cell(row, col).trimmed();
    if (t.isEmpty()) return;
    if (col == ColPayment || col == ColInterest || col == ColLateCharge || col == ColWithdrawal) {
        const auto m = Money::parse(t);
        if (!m) {
            MsgBox(QStringLiteral("Invalid Amount"), MsgCritical, windowTitle());
            setCell(row, col, QStringLiteral("0.00"));
        } else {
            setCell(row, col, m->toDisplay());
        }
    }
    RecalcDueRowTotals(row);
}

// F3 on a row with a loan ID asks and then recalculates that row. The key is consumed even without
// such a row or after a refusal; other events go on to QDialog.
bool SpecialRpt::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->Vsd && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F3) {
        const int r = ui->Vsd->currentRow();
        if (r >= 0 && !cell(r, ColLoanID).isEmpty()
            && MsgBox(QStringLiteral("Confirm to reset ?"), MsgYesNo | MsgExclamation, windowTitle()) == MsgResYes)
            ComputeDueRow(r);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Called after a posting. One loan can have several instalments in the list, so each of its rows
// gets the new loan balance, which a later F3 uses. The balance due comes from the row's own
// instalment: payable 500 less paid 200 shows 300. Proposed charges are left alone.
void SpecialRpt::refreshLoanRows(const QString& loanId)
{
    try {
        const QString bal = QueryValue(QStringLiteral("SELECT LoanBal FROM LoanMast WHERE LoanID = ?"), {loanId});
        for (int r = 0; r < ui->Vsd->rowCount(); ++r) {
            if (cell(r, ColLoanID) != loanId) continue;
            setCell(r, ColLoanBal, Money::fromText(bal).value_or(Money()).toPlain(4));
            const Recordset rs = OpenQuery(QStringLiteral("SELECT PayableAmt - Payment AS B FROM SchMast WHERE LoanID = ? AND SchID = ?"),
                                           {loanId, cell(r, ColSchID).toInt()});
            if (!rs.isEmpty()) setCell(r, ColBalance, rs.money(0, "B").toDisplay());
        }
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("an error occur during reading payment due") + QLatin1Char('\n') + e.text(), MsgCritical, windowTitle());
    }
}

// Opens the payment of a posted row, or posts an unposted one straight away with the amounts in
// its cells. A row whose total is zero is refused.
void SpecialRpt::Vsd_DblClick(int row)
{
    if (row < 0 || row >= ui->Vsd->rowCount()) return;
    const QString loan = cell(row, ColLoanID);
    if (loan.isEmpty()) return;
    // Five slots shared through a global: 0 to 3 hold payment, interest, late charge and
    // withdrawal, 4 holds the payment ID.
    QuickPayValues = QStringList(5);
    const QString posted = cell(row, ColSave);
    // This test keeps a row from being posted twice: Save is filled only after a successful
    // posting, so a failed row stays blank and can be tried again.
    if (!posted.isEmpty()) {
        const MenuAction open = FindMenuAction(QStringLiteral("PaymentFrm"));
        if (!open) return;
        QuickPayValues[4] = posted;
        HandOverText = QStringLiteral("Edit Payment");
        HandOverPayID = posted;
        PaymentSaved = false;
        open();
        HandOverText.clear();
        HandOverPayID.clear();
        QuickPayValues[4].clear();
        return;
    }
    if (amountOf(cell(row, ColTotal)).isZero()) {
        MsgBox(QStringLiteral("No Payment, please check"), MsgCritical, windowTitle());
        return;
    }
    HandOverLoanID = loan;
    PaymentSaved = false;
    QuickPayValues = {cell(row, ColPayment), cell(row, ColInterest), cell(row, ColLateCharge), cell(row, ColWithdrawal), QString()};
    QuickPayOutcome out;
    {
        BusyCursor busy;
        out = PostQuickPayment({loan, QuickPayValues[0], QuickPayValues[1], QuickPayValues[2],
                                QuickPayValues[3], ui->Bank->currentText(), windowTitle()});
    }
    for (int i = 0; i < 4; ++i) QuickPayValues[i].clear();
    if (out.ok) {
        PaymentSaved = DataChanged = true;
        QuickPayValues[4] = out.payId;
        // Marks the row as posted before the balances are refreshed, so the mark is there even if
        // that refresh fails.
        setCell(row, ColSave, out.payId);
        for (int c = ColLoanID; c < ColCount; ++c)
            if (QTableWidgetItem* it = ui->Vsd->item(row, c)) it->setBackground(kLightRed);
        refreshLoanRows(loan);
    } else {
        MsgBox(out.message, MsgCritical, windowTitle());
    }
    QuickPayValues[4].clear();
    HandOverLoanID.clear();
}

// Empties the filter and the grid but keeps the sort choice. The company ends up unselected,
// unlike at opening, so one must be picked before the next listing.
void SpecialRpt::ClearPaymentDueForm()
{
    ui->DateFrom->clear();
    ui->DateTo->clear();
    ui->CompCode->setCurrentIndex(-1);
    ui->Bank->setCurrentIndex(-1);
    ui->LoanStatus->setCurrentIndex(-1);
    filling_ = true;
    ui->Vsd->setRowCount(0);
    filling_ = false;
}
