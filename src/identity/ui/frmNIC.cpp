/*
 * Shows the loans found for an identity number in a table, with the customer's name above. The
 * number arrives either from HandOverIC, which fills both at once, or by typing. When typed, the
 * end of editing fetches the name and the Go button fetches the loans, so the two queries run
 * separately. Database errors are caught in the two fetching methods and end in a message box.
 */
#include "identity/ui/frmNIC.h"
#include "ui_frmNIC.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "identity/nic.h"
#include <QHeaderView>
#include <QStyle>
#include <iterator>

namespace {
// The order here is the column order of the table; kWidths and the cells list in ListLoansForIC
// must follow it entry by entry.
const char* const kHeaders[] = {QT_TRANSLATE_NOOP("frmNIC", "No"), QT_TRANSLATE_NOOP("frmNIC", "Comp Code"),
                                QT_TRANSLATE_NOOP("frmNIC", "Loan ID"), QT_TRANSLATE_NOOP("frmNIC", "Date"),
                                QT_TRANSLATE_NOOP("frmNIC", "Due Date"), QT_TRANSLATE_NOOP("frmNIC", "Type"),
                                QT_TRANSLATE_NOOP("frmNIC", "Customer Name"), QT_TRANSLATE_NOOP("frmNIC", "Loan Amount"),
                                QT_TRANSLATE_NOOP("frmNIC", "Balance"), QT_TRANSLATE_NOOP("frmNIC", "Status")};
constexpr int kColumns = int(std::size(kHeaders));
const int kWidths[] = {50, 90, 260, 100, 100, 90, 300, 100, 90, 140};
const QColor kGuarantorColour(255, 192, 192);
}

frmNIC::frmNIC(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::frmNIC>())
{
    ui->setupUi(this);
    // CustomizeWindowHint with the title alone drops the close button, so the user leaves by
    // CancelCmd or Escape.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ui->CmdGo->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    QFont banner = ui->CustLbl->font();
    banner.setPointSize(banner.pointSize() + 6);
    banner.setBold(true);
    ui->CustLbl->setFont(banner);
    QStringList headers;
    for (const char* h : kHeaders) headers << tr(h);
    ui->Vsd->setColumnCount(kColumns);
    ui->Vsd->setHorizontalHeaderLabels(headers);
    for (int c = 0; c < kColumns; ++c) ui->Vsd->setColumnWidth(c, kWidths[c]);
    ui->Vsd->verticalHeader()->setVisible(false);
    ui->Vsd->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui->Vsd->setSelectionBehavior(QAbstractItemView::SelectRows);

    connect(ui->CmdGo, &QPushButton::clicked, this, &frmNIC::CmdGo_Click);
    connect(ui->CmdClear, &QPushButton::clicked, this, &frmNIC::ClearICLookup);
    connect(ui->CancelCmd, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->CustIC, &QLineEdit::editingFinished, this, &frmNIC::CustIC_LostFocus);

    ui->CustIC->setText(HandOverIC);
    if (!ui->CustIC->text().isEmpty()) {
        LookupNameForIC();
        ListLoansForIC();
    }
}

frmNIC::~frmNIC() = default;

void frmNIC::showFailure(const QString& why)
{
    MsgBox(QStringLiteral("an error occur during reading record\n") + why, MsgCritical, windowTitle());
}

void frmNIC::LookupNameForIC()
{
    try {
        // The leading :: is needed: the member of the same name would otherwise hide the free
        // function.
        ui->CustName->setText(::LookupNameForIC(ui->CustIC->text()));
    } catch (const DbError& e) {
        ui->CustName->clear();
        showFailure(e.text());
    }
}

void frmNIC::ListLoansForIC()
{
    // Emptied before the query, so a failed read does not leave the previous number's loans under
    // the new one.
    ui->Vsd->setRowCount(0);
    QVector<ICLoanRow> rows;
    try {
        rows = ::ListLoansForIC(ui->CustIC->text());
    } catch (const DbError& e) {
        showFailure(e.text());
        return;
    }
    ui->Vsd->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const ICLoanRow& x = rows[r];
        const QStringList cells = {QString::number(r + 1), x.compCode, x.loanId, x.trxDate, x.dueDate, x.type,
                                   x.custName, x.loanAmt, x.loanBal, x.status};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // Columns 7 and 8 are Loan Amount and Balance. A guarantor's row is tinted from column
            // 1 on, which leaves the running number plain.
            if (c == 7 || c == 8) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (x.guarantor && c >= 1) item->setBackground(kGuarantorColour);
            ui->Vsd->setItem(r, c, item);
        }
    }
}

void frmNIC::ClearICLookup()
{
    ui->CustIC->clear();
    ui->CustName->clear();
    ui->Vsd->setRowCount(0);
}

void frmNIC::CmdGo_Click()
{
    if (!ui->CustIC->text().isEmpty()) {
        ListLoansForIC();
        return;
    }
    MsgBox(tr("Customer IC is require"), MsgCritical, windowTitle());
}

void frmNIC::CustIC_LostFocus()
{
    if (ui->CustIC->text().isEmpty()) return;
    // setText does not emit editingFinished, so writing the upper-case text back does not call
    // this slot again.
    ui->CustIC->setText(ui->CustIC->text().toUpper());
    LookupNameForIC();
}
