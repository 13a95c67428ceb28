#include "returns/ui/LampiranB1.h"
#include "ui_LampiranB1.h"
#include "core/datecheck.h"
#include "core/db.h"
#include "core/format.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/ui/lists_ui.h"
#include "core/ui/modal.h"
#include "reports/window/ui/ReportFrm.h"
#include "returns/npl.h"
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>

namespace {
QString S(const char* t) { return QString::fromUtf8(t); }
const int kFlag = 5;
}

LampiranB1::LampiranB1(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::LampiranB1>())
{
    ui_->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ui_->CompLbl->setBuddy(ui_->CompCode);
    ui_->FromDateLbl->setBuddy(ui_->FromDate);
    ui_->ToDateLbl->setBuddy(ui_->ToDate);
    for (QDateEdit* d : {ui_->FromDate, ui_->ToDate}) {
        d->setDisplayFormat(S("dd-MM-yyyy"));
        d->setCalendarPopup(true);
        d->setDateRange(FirstTypedDate(), LastTypedDate());
    }
    ui_->vsd->setColumnCount(6);
    ui_->vsd->setHorizontalHeaderLabels({S("No"), S("Laon ID"), S("Loan Date"), S("Customer"), S("Loan Amount"), S("Lampiran")});
    const int widths[] = {6, 15, 14, 78, 17, 9};
    const int ch = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    for (int c = 0; c < 6; ++c) ui_->vsd->setColumnWidth(c, widths[c] * ch);
    ui_->vsd->verticalHeader()->hide();
    ui_->vsd->setEditTriggers(QAbstractItemView::NoEditTriggers);
    try {
        const QDate today = ServerToday();
        ui_->FromDate->setDate(today);
        ui_->ToDate->setDate(today);
        FillListForUser(ui_->CompCode, S("CompMast"), S("CompCode"), false);
    } catch (const DbError&) {
    }
    ui_->CompCode->setCurrentIndex(ui_->CompCode->findText(CurrentCompCode));
    connect(ui_->SaveCmd, &QPushButton::clicked, this, &LampiranB1::SaveCmd_Click);
    connect(ui_->CmdPrint, &QPushButton::clicked, this, &LampiranB1::CmdPrint_Click);
    connect(ui_->CancelCmd, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->vsd, &QTableWidget::cellClicked, this, &LampiranB1::vsd_Click);
}

LampiranB1::~LampiranB1() = default;

void LampiranB1::SaveCmd_Click()
{
    if (MsgBox(S("Retrieve Loan ?"), MsgYesNo | MsgExclamation, windowTitle()) != MsgResYes) return;
    BusyCursor busy;
    ui_->vsd->setRowCount(0);
    ui_->vsd->hide();
    try {
        const QVector<B1Loan> loans = ListB1Loans(ui_->CompCode->currentText(), ui_->FromDate->date(), ui_->ToDate->date());
        for (const B1Loan& l : loans) {
            const int r = ui_->vsd->rowCount();
            ui_->vsd->insertRow(r);
            const QString cells[] = {QString::number(r + 1), l.loanId, FormatDate(l.date), l.custName, l.amount.toDisplay()};
            for (int c = 0; c < 5; ++c) ui_->vsd->setItem(r, c, new QTableWidgetItem(cells[c]));
            auto* flag = new QTableWidgetItem;
            flag->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            flag->setCheckState(l.agreement ? Qt::Checked : Qt::Unchecked);
            ui_->vsd->setItem(r, kFlag, flag);
        }
    } catch (const DbError& e) {
        ui_->vsd->show();
        busy.restore();
        MsgBox(S("an error occur during get loan list\n") + e.text(), MsgCritical, windowTitle());
        return;
    }
    ui_->vsd->show();
}

// A click on the flag column turns the loan's flag over at once; a failed write puts the box back.
void LampiranB1::vsd_Click(int row, int column)
{
    if (column != kFlag) return;
    QTableWidgetItem* flag = ui_->vsd->item(row, kFlag);
    QTableWidgetItem* id = ui_->vsd->item(row, 1);
    if (!flag || !id) return;
    const bool on = flag->checkState() != Qt::Checked;
    QString why;
    if (!SetAgreementPrint(id->text(), on, &why)) {
        MsgBox(S("an error occur during update Lampiran\n") + why, MsgCritical, windowTitle());
        return;
    }
    flag->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void LampiranB1::CmdPrint_Click()
{
    ReportFileName = S("RekodTrans.rpt");
    ReportFrm f(this);
    if (auto* d = f.findChild<QLineEdit*>(S("DateFrom"))) d->setText(ui_->FromDate->date().toString(S("dd-MM-yyyy")));
    if (auto* d = f.findChild<QLineEdit*>(S("DateTo"))) d->setText(ui_->ToDate->date().toString(S("dd-MM-yyyy")));
    if (auto* list = f.findChild<QListWidget*>(S("List1"))) {
        const auto found = list->findItems(ui_->CompCode->currentText(), Qt::MatchExactly);
        if (!found.isEmpty()) list->setCurrentItem(found.first());
    }
    ShowModal(f);
}
