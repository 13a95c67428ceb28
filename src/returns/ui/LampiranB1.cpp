/*
 * Lists a company's loans of a period in a table and lets the user switch the agreement flag of
 * one loan at a time. SaveCmd_Click fills the table from ListB1Loans, and vsd_Click writes a
 * changed flag straight to the database through SetAgreementPrint, so there is no separate save
 * step. CmdPrint_Click opens the report window with the dates and company filled in; it works from
 * the input fields, not from the rows listed.
 */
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
// Index of the last of the six columns. SaveCmd_Click fills it and vsd_Click reacts to it, so it
// must match the header order.
const int kFlag = 5;
}

LampiranB1::LampiranB1(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::LampiranB1>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ui->CompLbl->setBuddy(ui->CompCode);
    ui->FromDateLbl->setBuddy(ui->FromDate);
    ui->ToDateLbl->setBuddy(ui->ToDate);
    for (QDateEdit* d : {ui->FromDate, ui->ToDate}) {
        d->setDisplayFormat(S("dd-MM-yyyy"));
        d->setCalendarPopup(true);
        d->setDateRange(FirstTypedDate(), LastTypedDate());
    }
    ui->vsd->setColumnCount(6);
    ui->vsd->setHorizontalHeaderLabels({S("No"), S("Laon ID"), S("Loan Date"), S("Customer"), S("Loan Amount"), S("Lampiran")});
    const int widths[] = {6, 15, 14, 78, 17, 9};
    // Widths are given in characters and scaled by the width of a zero, so the columns follow the
    // dialog's font.
    const int ch = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    for (int c = 0; c < 6; ++c) ui->vsd->setColumnWidth(c, widths[c] * ch);
    ui->vsd->verticalHeader()->hide();
    ui->vsd->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A database failure leaves the dialog open without a message. If the date cannot be read, the
    // company list is not filled either.
    try {
        const QDate today = ServerToday();
        ui->FromDate->setDate(today);
        ui->ToDate->setDate(today);
        FillListForUser(ui->CompCode, S("CompMast"), S("CompCode"), false);
    } catch (const DbError&) {
    }
    // If the current company is not in the list, findText gives -1 and nothing is selected.
    ui->CompCode->setCurrentIndex(ui->CompCode->findText(CurrentCompCode));
    connect(ui->SaveCmd, &QPushButton::clicked, this, &LampiranB1::SaveCmd_Click);
    connect(ui->CmdPrint, &QPushButton::clicked, this, &LampiranB1::CmdPrint_Click);
    connect(ui->CancelCmd, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->vsd, &QTableWidget::cellClicked, this, &LampiranB1::vsd_Click);
}

LampiranB1::~LampiranB1() = default;

void LampiranB1::SaveCmd_Click()
{
    if (MsgBox(S("Retrieve Loan ?"), MsgYesNo | MsgExclamation, windowTitle()) != MsgResYes) return;
    BusyCursor busy;
    ui->vsd->setRowCount(0);
    // Hidden while it fills, to spare repainting per row; both ways out of the method must show it
    // again.
    ui->vsd->hide();
    try {
        const QVector<B1Loan> loans = ListB1Loans(ui->CompCode->currentText(), ui->FromDate->date(), ui->ToDate->date());
        for (const B1Loan& l : loans) {
            const int r = ui->vsd->rowCount();
            ui->vsd->insertRow(r);
            const QString cells[] = {QString::number(r + 1), l.loanId, FormatDate(l.date), l.custName, l.amount.toDisplay()};
            for (int c = 0; c < 5; ++c) ui->vsd->setItem(r, c, new QTableWidgetItem(cells[c]));
            auto* flag = new QTableWidgetItem;
            // Leaves out Qt::ItemIsUserCheckable, so Qt does not switch the box itself on a click.
            // Otherwise vsd_Click would see a state already changed and turn it back.
            flag->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            flag->setCheckState(l.agreement ? Qt::Checked : Qt::Unchecked);
            ui->vsd->setItem(r, kFlag, flag);
        }
    } catch (const DbError& e) {
        ui->vsd->show();
        // Ends the busy cursor before the message waits for an answer.
        busy.restore();
        MsgBox(S("an error occur during get loan list\n") + e.text(), MsgCritical, windowTitle());
        return;
    }
    ui->vsd->show();
}

// A click on the flag column turns the loan's flag over at once; a failed write puts the box back.
void LampiranB1::vsd_Click(int row, int column)
{
    if (column != kFlag) return;
    QTableWidgetItem* flag = ui->vsd->item(row, kFlag);
    QTableWidgetItem* id = ui->vsd->item(row, 1);
    // A cell may have no item, in which case there is no loan to write to.
    if (!flag || !id) return;
    const bool on = flag->checkState() != Qt::Checked;
    QString why;
    // The database is written first. The box still shows the old state here and changes after a
    // successful write.
    if (!SetAgreementPrint(id->text(), on, &why)) {
        MsgBox(S("an error occur during update Lampiran\n") + why, MsgCritical, windowTitle());
        return;
    }
    flag->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void LampiranB1::CmdPrint_Click()
{
    // Set before the report window is built, so the name is already in place when its constructor
    // runs.
    ReportFileName = S("RekodTrans.rpt");
    ReportFrm f(this);
    // The fields are looked up by object name. If one is renamed in the report window, findChild
    // gives null and that value is silently not filled in.
    if (auto* d = f.findChild<QLineEdit*>(S("DateFrom"))) d->setText(ui->FromDate->date().toString(S("dd-MM-yyyy")));
    if (auto* d = f.findChild<QLineEdit*>(S("DateTo"))) d->setText(ui->ToDate->date().toString(S("dd-MM-yyyy")));
    if (auto* list = f.findChild<QListWidget*>(S("List1"))) {
        const auto found = list->findItems(ui->CompCode->currentText(), Qt::MatchExactly);
        // A company missing from the window's list leaves its selection as it was.
        if (!found.isEmpty()) list->setCurrentItem(found.first());
    }
    ShowModal(f);
}
