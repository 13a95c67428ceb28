/*
 * Fills the loan, payment and application grids of the customer screen and opens the loan, payment
 * and application screens from them. Screens are found by name through FindMenuAction, and what
 * they need travels in the HandOver globals, which are set before the screen runs and cleared once
 * it returns; DataChanged carries the loan screen's answer back. A DbError during a fill ends in a
 * message box and an empty grid, so the callers need no error path of their own. The picked loan's
 * id belongs to the caller and ties the loan grid to the payment grid.
 */
#include "customers/ui/NewCustFrm_loans.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/ui/creditgauge.h"
#include "core/ui/menuactions.h"
#include "customers/custloans.h"
#include "users/rights.h"
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableWidget>

namespace {
// Background for the cells of a loan whose row is flagged as owing.
const QColor kOwing(255, 192, 192);

// The column count has to be set before the labels, and existing rows are dropped. A null grid is
// ignored, so a screen may lack one.
void setupGrid(QTableWidget* g, const QStringList& headers)
{
    if (!g) return;
    g->setColumnCount(int(headers.size()));
    g->setHorizontalHeaderLabels(headers);
    g->setRowCount(0);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->setVisible(false);
    g->horizontalHeader()->setStretchLastSection(true);
}

// Needs a non-null grid whose columns are already set up: cells past the column count are dropped,
// and a short row leaves its last cells without an item.
void fillRows(QTableWidget* g, const QVector<QStringList>& rows)
{
    // Going through zero rows deletes the old items, so a short new row cannot show text left from
    // the previous list.
    g->setRowCount(0);
    g->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size() && c < g->columnCount(); ++c) g->setItem(r, c, new QTableWidgetItem(rows[r][c]));
}

void setText(QLineEdit* e, const QString& t)
{
    if (e) e->setText(t);
}

QString readError(const QString& d) { return QStringLiteral("an error occur during reading record\n") + d; }

// The callers clear the hand-over globals as soon as this returns, so the action must have read
// them by then.
bool runScreen(const QString& name)
{
    const MenuAction a = FindMenuAction(name);
    if (!a) return false;
    a();
    return true;
}
}

QString CustomerLoanGridFormat()
{
    return QCoreApplication::translate("CustomerGrids", "No    |Comp    |Loan Code      |Alt Code         |Loan Date      |Loan Amt               |Capital                  |Term                     |Tot Paid                  | Balance                |Status      ");
}

// The blanks in the format text are measured, not shown. A width is the larger of the padded text
// and the trimmed header plus four blanks, plus 8. For example, a 40-pixel header padded with six
// 4-pixel blanks gives max(64, 56) + 8 = 72. The last column stretches, as setupGrid asked.
void ApplyLoanGridFormat(QTableWidget* vsd, const QString& format)
{
    if (!vsd) return;
    const QStringList parts = format.split(QLatin1Char('|'));
    QStringList headers;
    for (const QString& p : parts) headers << p.trimmed();
    setupGrid(vsd, headers);
    const QFontMetrics fm(vsd->horizontalHeader()->font());
    const int blank = fm.horizontalAdvance(QLatin1Char(' '));
    for (int i = 0; i < parts.size(); ++i)
        vsd->setColumnWidth(i, std::max(fm.horizontalAdvance(parts[i]), fm.horizontalAdvance(headers[i]) + 4 * blank) + 8);
}

void SetupCustomerLoanGrid(QTableWidget* vsd) { ApplyLoanGridFormat(vsd, CustomerLoanGridFormat()); }

void SetupLoanPaymentGrid(QTableWidget* PaymentRecordDG) { setupGrid(PaymentRecordDG, LoanPaymentHeaders()); }
void SetupCustomerApplicationGrid(QTableWidget* AppDG) { setupGrid(AppDG, CustomerApplicationHeaders()); }

// An empty customer id reads nothing and a failed read falls back to an empty list, so the totals
// are rewritten in both cases and never stay those of the previous customer. The result depends on
// the error text alone, so an empty id counts as success.
bool FillCustomerLoans(const CustomerLoanWidgets& w, const QString& custId, bool foundByIdentityNo, bool hideSettled,
                       const QString& title)
{
    // The format text has 11 columns; a grid that already has them keeps its current widths.
    if (w.vsd && w.vsd->columnCount() < 11) SetupCustomerLoanGrid(w.vsd);
    // Emptied before the read, so that the old rows do not stand behind the error box.
    if (w.vsd) w.vsd->setRowCount(0);
    QString error;
    std::optional<CustomerLoanList> list;
    if (!custId.isEmpty()) list = ReadCustomerLoans(custId, foundByIdentityNo, hideSettled, &error);
    else list = CustomerLoanList();
    if (!list) {
        MsgBox(readError(error), MsgCritical, title);
        list = CustomerLoanList();
    }
    if (w.vsd) {
        w.vsd->setRowCount(int(list->rows.size()));
        for (int r = 0; r < list->rows.size(); ++r) {
            const CustomerLoanRow& l = list->rows[r];
            // The order must match the headers in CustomerLoanGridFormat. Column 2, the loan id,
            // is the one CurrentLoanCode reads back.
            const QStringList cells{QString::number(r + 1), l.compCode, l.loanId,  l.oldLoanCode, l.loanDate, l.loanAmt,
                                    l.capital,              l.term,     l.totPaid, l.balance,     l.status};
            for (int c = 0; c < cells.size(); ++c) {
                auto* item = new QTableWidgetItem(cells[c]);
                // The running number in column 0 keeps its normal background.
                if (l.owing && c >= 1) item->setBackground(kOwing);
                w.vsd->setItem(r, c, item);
            }
        }
        // Moving the current cell from code does not emit cellClicked, so this does not pick the
        // loan or list its payments.
        if (w.vsd->rowCount() > 0) w.vsd->setCurrentCell(w.vsd->rowCount() - 1, 0);
    }
    const CustomerLoanTotals& t = list->totals;
    setText(w.PnL, t.pnl);
    setText(w.TotLoan, t.totLoan);
    setText(w.TotLoanBal, t.totLoanBal);
    setText(w.TotLoanAmt2, t.totLoanAmt2);
    setText(w.TotTopUpAmt, t.totTopUpAmt);
    setText(w.TotalDragInt, QStringLiteral("0.00"));
    setText(w.TotalLateInt, QStringLiteral("0.00"));
    // ALimit keeps what the gauge last showed; a gauge never drawn shows nothing available.
    if (w.ALimit && w.ALimit->text().isEmpty()) w.ALimit->setText(QStringLiteral("0.00"));
    return bool(error.isEmpty());
}

void FillLoanPayments(QTableWidget* PaymentRecordDG, const QString& loanId, const QString& title)
{
    if (!PaymentRecordDG) return;
    // Headers come first because fillRows drops cells beyond the column count.
    if (PaymentRecordDG->columnCount() < 12) SetupLoanPaymentGrid(PaymentRecordDG);
    try {
        fillRows(PaymentRecordDG, ReadLoanPayments(loanId));
    } catch (const DbError& e) {
        // ReadLoanPayments throws before fillRows is entered, so without this the payments of the
        // previous loan would stay listed.
        PaymentRecordDG->setRowCount(0);
        MsgBox(readError(e.text()), MsgCritical, title);
    }
}

// Works like FillLoanPayments: columns are set up when too few, and a DbError leaves the grid
// empty after the message.
void FillCustomerApplications(QTableWidget* AppDG, const QString& custId, const QString& title)
{
    if (!AppDG) return;
    if (AppDG->columnCount() < 5) SetupCustomerApplicationGrid(AppDG);
    try {
        fillRows(AppDG, ReadCustomerApplications(custId));
    } catch (const DbError& e) {
        AppDG->setRowCount(0);
        MsgBox(readError(e.text()), MsgCritical, title);
    }
}

QString CurrentLoanCode(QTableWidget* vsd)
{
    if (!vsd || vsd->currentRow() < 0) return QString();
    const QTableWidgetItem* it = vsd->item(vsd->currentRow(), 2);
    return it ? it->text() : QString();
}

// An empty code leaves selectedLoanId and the payments as they were. Clicking the loan that is
// already picked also returns true and reads its payments again.
bool LoanGrid_Click(QTableWidget* vsd, QTableWidget* PaymentRecordDG, QString& selectedLoanId, const QString& title)
{
    const QString code = CurrentLoanCode(vsd);
    if (code.isEmpty()) return false;
    selectedLoanId = code;
    FillLoanPayments(PaymentRecordDG, code, title);
    return true;
}

bool LoanScreenAvailable() { return bool(FindMenuAction(QStringLiteral("NewLoanFrm"))); }
bool PaymentScreenAvailable() { return bool(FindMenuAction(QStringLiteral("PaymentFrm"))); }
bool ApplicationScreenAvailable() { return bool(FindMenuAction(QStringLiteral("LoanAppFrm"))); }

// CmdLoan and CmdNewLoan depend on the same screen, so they appear and vanish together. A null
// button is skipped.
void ShowLoanTabButtons(QWidget* CmdLoan, QWidget* CmdNewLoan, QWidget* CmdPay, QWidget* CmdBuyGold)
{
    if (CmdLoan) CmdLoan->setVisible(LoanScreenAvailable());
    if (CmdNewLoan) CmdNewLoan->setVisible(LoanScreenAvailable());
    if (CmdPay) CmdPay->setVisible(PaymentScreenAvailable());
    if (CmdBuyGold) CmdBuyGold->setVisible(ApplicationScreenAvailable());
}

// The access right is asked for only once there is a row and a screen to open.
bool OpenCustomerLoan(QTableWidget* vsd)
{
    if (!vsd || vsd->rowCount() < 1 || !LoanScreenAvailable()) return false;
    if (!CheckUserAccess(QStringLiteral("AccessLoan"))) return false;
    HandOverText = QStringLiteral("Edit Loan");
    HandOverLoanID = CurrentLoanCode(vsd);
    // Shared by the screens, so it is reset first: a true left from earlier would be taken for
    // this screen's answer.
    DataChanged = false;
    runScreen(QStringLiteral("NewLoanFrm"));
    HandOverText.clear();
    HandOverLoanID.clear();
    return DataChanged;
}

// Uses the same loan screen as OpenCustomerLoan; the hand-over text and a customer id in place of
// a loan id tell the two cases apart.
bool OpenNewCustomerLoan(const QString& custId)
{
    if (custId.isEmpty() || !LoanScreenAvailable()) return false;
    HandOverScheme = QStringLiteral("Scheme");
    HandOverText = QStringLiteral("New Loan");
    HandOverCustID = custId;
    DataChanged = false;
    runScreen(QStringLiteral("NewLoanFrm"));
    HandOverText.clear();
    HandOverCustID.clear();
    HandOverScheme.clear();
    return DataChanged;
}

// Pays the loan in selectedLoanId, which need not be the grid's current row.
bool TakeLoanPayment(const CustomerLoanWidgets& w, QTableWidget* PaymentRecordDG, const QString& selectedLoanId,
                     const QString& custId, bool foundByIdentityNo, bool hideSettled, const QString& title)
{
    if (selectedLoanId.isEmpty() || !PaymentScreenAvailable()) return false;
    HandOverText = QStringLiteral("New Payment");
    HandOverLoanID = selectedLoanId;
    runScreen(QStringLiteral("PaymentFrm"));
    HandOverText.clear();
    HandOverLoanID.clear();
    // Remembered because the refill moves to the last row. With row 2 of five current, the refill
    // selects row 4 and row 2 is then restored. If only two rows remain, 2 is out of range and row
    // 1 stays current. The row is kept by position, not by loan.
    const int row = w.vsd ? w.vsd->currentRow() : -1;
    FillCustomerLoans(w, custId, foundByIdentityNo, hideSettled, title);
    if (w.vsd && row >= 0 && row < w.vsd->rowCount()) w.vsd->setCurrentCell(row, 0);
    // Listed by loan id, so the payments appear even when the loan's row has left the list.
    FillLoanPayments(PaymentRecordDG, selectedLoanId, title);
    return true;
}

bool OpenCustomerApplication(QTableWidget* AppDG, const QString& custId, const QString& title)
{
    if (!AppDG || AppDG->currentRow() < 0 || !ApplicationScreenAvailable()) return false;
    // Column 0 of the applications grid holds the id handed to the screen.
    const QTableWidgetItem* it = AppDG->item(AppDG->currentRow(), 0);
    HandOverAppID = it ? it->text() : QString();
    runScreen(QStringLiteral("LoanAppFrm"));
    HandOverAppID.clear();
    FillCustomerApplications(AppDG, custId, title);
    return true;
}

bool OpenNewCustomerApplication(QTableWidget* AppDG, const QString& custId, const QString& title)
{
    if (custId.isEmpty() || !ApplicationScreenAvailable()) return false;
    HandOverCustID = custId;
    runScreen(QStringLiteral("LoanAppFrm"));
    // Only the customer id was set here, but all three are emptied, so the next screen opened does
    // not find leftovers in them.
    HandOverText.clear();
    HandOverCustID.clear();
    HandOverScheme.clear();
    FillCustomerApplications(AppDG, custId, title);
    return true;
}

namespace {
// CreditLimit must not be null; both callers check it. Text that does not parse counts as a
// default Money value.
void showGauge(QLineEdit* CreditLimit, QComboBox* CreditLimitType, QLineEdit* ALimit, QProgressBar* p1,
               const QString& custId)
{
    const Money limit = Money::parse(CreditLimit->text()).value_or(Money());
    ShowCreditLimitGauge(custId, limit, CreditLimitType ? CreditLimitType->currentText() : QString(), ALimit, p1);
}
}

// An empty entry is accepted and leaves the gauge as it was drawn last.
bool CreditLimit_LostFocus(QLineEdit* CreditLimit, QComboBox* CreditLimitType, QLineEdit* ALimit, QProgressBar* p1,
                           const QString& custId, const QString& caption)
{
    if (!CreditLimit) return true;
    const CreditLimitEntry e = CheckCreditLimitText(CreditLimit->text());
    if (e.kind == CreditLimitEntry::Empty) return true;
    if (e.kind == CreditLimitEntry::Invalid) {
        MsgBox(InvalidAmountMessage(), MsgCritical, caption);
        CreditLimit->setFocus();
        return false;
    }
    // The display form goes into the box first, because showGauge parses the limit from the box
    // again.
    CreditLimit->setText(e.text);
    showGauge(CreditLimit, CreditLimitType, ALimit, p1, custId);
    return true;
}

void CreditLimitType_Click(QLineEdit* CreditLimit, QComboBox* CreditLimitType, QLineEdit* ALimit, QProgressBar* p1,
                           const QString& custId)
{
    if (!CreditLimit) return;
    if (CreditLimit->text().isEmpty()) CreditLimit->setText(QStringLiteral("0"));
    showGauge(CreditLimit, CreditLimitType, ALimit, p1, custId);
}
