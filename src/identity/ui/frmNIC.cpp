#include "identity/ui/frmNIC.h"
#include "ui_frmNIC.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/ui/captions.h"
#include "identity/nic.h"
#include <QHeaderView>
#include <QStyle>

namespace {
const QStringList kHeaders = {"No", "Comp Code", "Loan ID", "Date", "Due Date", "Type", "Customer Name", "Loan Amount",
                              "Balance", "Status"};
const QStringList kHeadersZh = {"编号", "公司代号", "贷款编号", "日期", "到期日", "类别", "顾客姓名", "贷款额", "余额", "状态"};
const int kWidths[] = {50, 90, 260, 100, 100, 90, 300, 100, 90, 140};
const QColor kGuarantorColour(255, 192, 192);
}

frmNIC::frmNIC(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::frmNIC>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ui->CmdGo->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    QFont banner = ui->CustLbl->font();
    banner.setPointSize(banner.pointSize() + 6);
    banner.setBold(true);
    ui->CustLbl->setFont(banner);
    ui->Vsd->setColumnCount(int(kHeaders.size()));
    ui->Vsd->setHorizontalHeaderLabels(kHeaders);
    for (int c = 0; c < int(kHeaders.size()); ++c) ui->Vsd->setColumnWidth(c, kWidths[c]);
    ui->Vsd->verticalHeader()->setVisible(false);
    ui->Vsd->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui->Vsd->setSelectionBehavior(QAbstractItemView::SelectRows);

    connect(ui->CmdGo, &QPushButton::clicked, this, &frmNIC::CmdGo_Click);
    connect(ui->CmdClear, &QPushButton::clicked, this, &frmNIC::ClearICLookup);
    connect(ui->CancelCmd, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->CustIC, &QLineEdit::editingFinished, this, &frmNIC::CustIC_LostFocus);

    if (ChineseLanguage) ApplyChineseCaptions();
    ui->CustIC->setText(HandOverIC);
    if (!ui->CustIC->text().isEmpty()) {
        LookupNameForIC();
        ListLoansForIC();
    }
}

frmNIC::~frmNIC() = default;

void frmNIC::ApplyChineseCaptions()
{
    setWindowTitle(QStringLiteral("顾客身份证查询"));
    ui->CustLbl->setText(QStringLiteral("顾客身份证查询"));
    ui->Label1->setText(QStringLiteral("新/旧/其他身份证"));
    ui->Label2->setText(QStringLiteral("顾客姓名"));
    SetChineseCaption(ui->CmdClear, QStringLiteral("清除"));
    SetChineseCaption(ui->CancelCmd, QStringLiteral("返回"));
    ui->Vsd->setHorizontalHeaderLabels(kHeadersZh);
}

void frmNIC::showFailure(const QString& why)
{
    MsgBox(QStringLiteral("an error occur during reading record\n") + why, MsgCritical, windowTitle());
}

void frmNIC::LookupNameForIC()
{
    try {
        ui->CustName->setText(::LookupNameForIC(ui->CustIC->text()));
    } catch (const DbError& e) {
        ui->CustName->clear();
        showFailure(e.text());
    }
}

void frmNIC::ListLoansForIC()
{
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
    MsgBox(ChineseLanguage ? QStringLiteral("需要顾客身份证号码") : QStringLiteral("Customer IC is require"), MsgCritical,
           windowTitle());
}

void frmNIC::CustIC_LostFocus()
{
    if (ui->CustIC->text().isEmpty()) return;
    ui->CustIC->setText(ui->CustIC->text().toUpper());
    LookupNameForIC();
}
