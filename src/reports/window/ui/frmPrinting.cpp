/*
 * Lists the documents that apply to one record and prints or previews those the user ticks.
 * FillList() puts each document in a table row, with its report file and selection field in hidden
 * columns, and SaveCmd_Click() rebuilds the ticked rows from those cells for PrintDocumentSet().
 * The constructor reads PrintListName and PrintLoanID, so both must be set first, as
 * OpenDocumentPrinting() does.
 */
#include "reports/window/ui/frmPrinting.h"
#include "ui_frmPrinting.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/ui/CalendarFrm.h"
#include "core/ui/modal.h"
#include "reports/engine/ui/reportengine.h"
#include "reports/engine/ui/reportpreview.h"
#include "reports/window/ui/ReportFrm.h"
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace {
QString S(const char* t) { return QString::fromUtf8(t); }
}

frmPrinting::frmPrinting(QWidget* parent, ReportTarget* target)
    : QDialog(parent), Cr2(std::make_unique<ReportEngine>()), ui(std::make_unique<Ui::frmPrinting>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    banner = ui->Label1;
    vsd = ui->vsd;
    Option1 = ui->Option1;
    Option2 = ui->Option2;
    Check1 = ui->Check1;
    SaveCmd = ui->SaveCmd;
    CancelCmd = ui->CancelCmd;
    // The banner stands four points over the system's font.
    QFont bf = banner->font();
    bf.setPointSize(bf.pointSize() + 4);
    banner->setFont(bf);
    vsd->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // Columns 2 and 3 hold the report file and selection field, which the user needn't see but
    // SaveCmd_Click() reads back.
    vsd->setColumnHidden(2, true);
    vsd->setColumnHidden(3, true);
    // The arrow keys move through the documents; Tab goes on to the other controls.
    vsd->setTabKeyNavigation(false);

    if (!target) {
        ownTarget_ = std::make_unique<EngineTarget>(Cr2.get());
        target = ownTarget_.get();
    }
    target_ = target;
    // HandOverText carries the date both ways: today goes in as the calendar's opening date, and
    // the choice is read from it after the dialog closes. It is then cleared so the next user of
    // the global doesn't find it, and today stands in for an invalid date.
    hooks.pickInvoiceDate = [this](const QDate& today) {
        HandOverText = today.toString(S("dd-MM-yyyy"));
        CalendarFrm cal(this);
        ShowModal(cal);
        const QDate d = CalendarFrm::openingDate(HandOverText);
        HandOverText.clear();
        return d.isValid() ? d : today;
    };
    // The statement window is given no target, so it prints through its own engine and not through
    // target_.
    hooks.openStatement = [this] {
        ReportFrm f(this);
        ShowModal(f);
    };
    connect(SaveCmd, &QPushButton::clicked, this, &frmPrinting::SaveCmd_Click);
    connect(CancelCmd, &QPushButton::clicked, this, &QDialog::reject);
    // This reacts to the user's click only and works one way: changing a single row doesn't alter
    // Check1.
    connect(Check1, &QCheckBox::clicked, this, [this](bool on) {
        for (int r = 0; r < vsd->rowCount(); ++r) vsd->item(r, 4)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    });

    // The Chinese caption names the company as well.
    if (ChineseLanguage) setWindowTitle(tr("Documents Printing") + S(" - ") + CurrentCompDesc);
    target_->setConnect(ConnName::Kestrel);
    FillList();
}

frmPrinting::~frmPrinting() = default;

void frmPrinting::FillList()
{
    vsd->setRowCount(0);
    try {
        const QVector<ReportListRecord> records = ReadReportList(PrintListName + S(".ini"));
        // An empty list is raised as an error so that it ends in the same message as a failed
        // read, with the table left empty.
        if (records.isEmpty()) throw DbError(S("The list ") + PrintListName + S(".ini cannot be read."));
        for (const DocumentSetRow& d : DocumentSetRows(records, PrintLoanID)) {
            const int r = vsd->rowCount();
            vsd->insertRow(r);
            vsd->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
            vsd->setItem(r, 1, new QTableWidgetItem(d.title));
            vsd->setItem(r, 2, new QTableWidgetItem(d.reportFile));
            vsd->setItem(r, 3, new QTableWidgetItem(d.selectionField));
            auto* tick = new QTableWidgetItem;
            tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
            // Qt draws a check box only when the item has a check state, so it must be set even
            // for an unticked row.
            tick->setCheckState(Qt::Unchecked);
            vsd->setItem(r, 4, tick);
        }
    } catch (const DbError& e) {
        MsgBox(S("an error occur during reading printing code") + e.text(), MsgCritical, windowTitle());
    }
}

void frmPrinting::SaveCmd_Click()
{
    if (vsd->rowCount() == 0) return;
    if (MsgBox(tr("Confirm to print report?"), MsgYesNo | MsgExclamation, windowTitle()) != MsgResYes) return;
    QVector<DocumentSetRow> ticked;
    for (int r = 0; r < vsd->rowCount(); ++r)
        if (vsd->item(r, 4)->checkState() == Qt::Checked)
            ticked << DocumentSetRow{vsd->item(r, 1)->text(), vsd->item(r, 2)->text(), vsd->item(r, 3)->text()};
    PrintDocumentSet(ticked, PrintLoanID, Option1->isChecked(), *target_, hooks, windowTitle());
}

void OpenDocumentPrinting(QWidget* parent, const QString& listName, const QString& key)
{
    // A blank key returns before the globals are touched.
    if (key.trimmed().isEmpty()) return;
    PrintListName = listName;
    PrintLoanID = key;
    {
        frmPrinting f(parent);
        ShowModal(f);
    }
    // ReportFrm treats a filled PrintLoanID as a loan hand-over and locks its code boxes, so the
    // key must not outlast this window. The inner block destroys the window first.
    PrintLoanID.clear();
}
