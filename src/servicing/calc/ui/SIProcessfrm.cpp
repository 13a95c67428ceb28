/*
 * Lists the loans due for direct debit up to a date and writes the ticked ones to a bank file.
 * SaveCmd fills the grid through ListDirectDebitLoans, the user or SetDirectDebitTicks sets the
 * ticks, and ExportCmd_Click reads the ticked rows back out of the grid. The grid is the only
 * store between listing and export, so its cell texts are what reaches the file. Settings and
 * server date are read afresh at each export.
 */
#include "servicing/calc/ui/SIProcessfrm.h"
#include "ui_SIProcessfrm.h"
#include "core/datecheck.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/format.h"
#include "core/prompts.h"
#include "core/ui/CalendarFrm.h"
#include "core/ui/modal.h"
#include "core/ui/screenrules.h"
#include "servicing/calc/directdebit.h"
#include "servicing/calc/ui/ISSetupfrm.h"
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QUrl>

namespace {
// The explicit flags leave out editing and the check box, which a new table item has by default.
QTableWidgetItem* cell(const QString& text)
{
    auto* it = new QTableWidgetItem(text);
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return it;
}
}

SIProcessfrm::SIProcessfrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::SIProcessfrm>())
{
    ui->setupUi(this);
    ui->Label4->setBuddy(ui->ToDate);
    ui->Label1->setBuddy(ui->PDate);
    QTableWidget* g = ui->vsd;
    g->setColumnCount(10);
    g->setHorizontalHeaderLabels({QStringLiteral("No"), QStringLiteral("Loan ID"), QStringLiteral("Due Date"),
                                  QStringLiteral("Customer Name"), QStringLiteral("Account No"),
                                  QStringLiteral("Unigue Ref  No"), QStringLiteral("Alt Code"), QStringLiteral("Lot No"),
                                  QStringLiteral("Due Amount"), QStringLiteral("Proceed")});
    g->verticalHeader()->setVisible(false);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The default chooser opens the folder browser; setFolderChooser can put another function in
    // its place, so the export can run without that window.
    chooseFolder_ = [this] {
        return QFileDialog::getExistingDirectory(this, QStringLiteral("Choose a Folder"), QString(), QFileDialog::ShowDirsOnly);
    };
    // With the server out of reach the box stays empty and the dialog still opens; SaveCmd then
    // asks for the date.
    try {
        ui->ToDate->setText(GetServerDate(false));
    } catch (const DbError&) {
    }
    OnLeave(ui->ToDate, [this] { checkDate(ui->ToDate); });
    OnLeave(ui->PDate, [this] { checkDate(ui->PDate); });
    connect(ui->CalSearchTo, &QPushButton::clicked, this, [this] { PickDateInto(ui->ToDate); });
    connect(ui->Command1, &QPushButton::clicked, this, [this] { PickDateInto(ui->PDate); });
    connect(ui->SaveCmd, &QPushButton::clicked, this, [this] {
        if (ui->ToDate->text().trimmed().isEmpty()) {
            MsgBox(QStringLiteral("Process Date is require"), MsgCritical, windowTitle());
            ui->ToDate->setFocus();
            return;
        }
        if (ListDirectDebitLoans()) MsgBox(QStringLiteral("Process completed"), MsgInformation, windowTitle());
    });
    // Removes the listed rows only; both dates stay.
    connect(ui->CmdClear, &QPushButton::clicked, this, [this] { ui->vsd->setRowCount(0); });
    connect(ui->CmdCheckAll, &QPushButton::clicked, this, [this] { SetDirectDebitTicks(true); });
    connect(ui->CmdUncheckAll, &QPushButton::clicked, this, [this] { SetDirectDebitTicks(false); });
    connect(ui->SSCommand1, &QPushButton::clicked, this, &SIProcessfrm::ExportCmd_Click);
    connect(ui->SSCommand2, &QPushButton::clicked, this, [this] {
        ISSetupfrm f(this);
        ShowModal(f);
    });
    connect(ui->CancelCmd, &QPushButton::clicked, this, &QDialog::reject);
}

SIProcessfrm::~SIProcessfrm() = default;

// Rewrites a readable date as dd-MM-yyyy, so 5 March 2024 becomes 05-03-2024. A wrong one is
// reported and the cursor returns, but the text remains, so users of the box parse it again.
void SIProcessfrm::checkDate(QLineEdit* box)
{
    const QString t = box->text().trimmed();
    if (t.isEmpty()) return;
    const auto d = ParseTypedDate(t);
    if (d) {
        box->setText(d->toString(QStringLiteral("dd-MM-yyyy")));
        return;
    }
    MsgBox(QStringLiteral("Invalid date"), MsgCritical, windowTitle());
    box->setFocus();
}

// Fills the grid with the loans due up to ToDate and returns false after a message on failure. The
// rows are fetched before the grid is touched, so a failed read leaves the previous list in place.
bool SIProcessfrm::ListDirectDebitLoans()
{
    BusyCursor busy;
    QVector<DirectDebitLoanRow> rows;
    try {
        const auto to = ParseTypedDate(ui->ToDate->text());
        // Thrown as a DbError so that a bad date takes the same route as a failed read: cursor
        // restored, one message, false returned.
        if (!to) throw DbError(QStringLiteral("Invalid Loan Due Date ") + ui->ToDate->text());
        // The leading :: is needed: without it the name finds this class's own method, which takes
        // no date.
        rows = ::ListDirectDebitLoans(*to);
    } catch (const DbError& e) {
        busy.restore();
        MsgBox(QStringLiteral("an error occur during process direc debit\n") + e.text(), MsgCritical, windowTitle());
        return false;
    }
    QTableWidget* g = ui->vsd;
    // Dropping all rows first discards the old items and their ticks, so a new list starts with
    // nothing chosen.
    g->setRowCount(0);
    g->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const DirectDebitLoanRow& d = rows[r];
        g->setItem(r, ColNo, cell(QString::number(r + 1) + QLatin1Char(' ')));
        g->setItem(r, ColLoanID, cell(d.LoanID));
        g->setItem(r, ColDueDate, cell(FormatDate(d.DueDate)));
        g->setItem(r, ColCustName, cell(d.CustName));
        g->setItem(r, ColAccountNo, cell(d.BankAccNo));
        g->setItem(r, ColRef, cell(d.BankTransferName));
        g->setItem(r, ColAltCode, cell(d.OldLoanCode + QLatin1Char(' ')));
        g->setItem(r, ColLotNo, cell(d.Memo5 + QLatin1Char(' ')));
        g->setItem(r, ColDueAmount, cell(d.DueAmount.toDisplay()));
        // The tick cell can be clicked only when DirectDebitRowTickable accepts the account number
        // and reference. Its check state is set either way, so other rows show an empty box that
        // cannot be changed by hand.
        auto* tick = new QTableWidgetItem;
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (DirectDebitRowTickable(d.BankAccNo, d.BankTransferName)) flags |= Qt::ItemIsUserCheckable;
        tick->setFlags(flags);
        tick->setCheckState(Qt::Unchecked);
        g->setItem(r, ColProceed, tick);
    }
    return true;
}

// Clears all ticks, or sets them on the rows that may be ticked. The test is repeated because
// setCheckState ignores the item's flags and would tick a row the user cannot.
void SIProcessfrm::SetDirectDebitTicks(bool all)
{
    QTableWidget* g = ui->vsd;
    for (int r = 0; r < g->rowCount(); ++r) {
        QTableWidgetItem* tick = g->item(r, ColProceed);
        if (!tick) continue;
        if (!all) tick->setCheckState(Qt::Unchecked);
        else if (DirectDebitRowTickable(g->item(r, ColAccountNo)->text(), g->item(r, ColRef)->text()))
            tick->setCheckState(Qt::Checked);
    }
}

// Goes through the checks in order, then writes the file: rows listed, bank date filled in, user's
// consent, complete settings, folder chosen. An empty grid ends it without a message. Each refusal
// comes before WriteDirectDebitFile is called.
void SIProcessfrm::ExportCmd_Click()
{
    QTableWidget* g = ui->vsd;
    if (g->rowCount() == 0) return;
    if (ui->PDate->text().trimmed().isEmpty()) {
        MsgBox(ui->Label1->text() + QStringLiteral(" is required"), MsgCritical, windowTitle());
        return;
    }
    if (MsgBox(QStringLiteral("Confirm to export the text file ?"), MsgYesNo | MsgExclamation, windowTitle()) != MsgResYes) return;
    DirectDebitSettings s;
    QDate fileDate;
    {
        BusyCursor busy;
        try {
            s = ReadDirectDebitSettings();
            fileDate = ServerToday();
        } catch (const DbError& e) {
            busy.restore();
            MsgBox(QStringLiteral("an error occur during getting Direct Debit Setting\n") + e.text(), MsgCritical, windowTitle());
            return;
        }
    }
    // One empty setting is enough to stop the export, since the file is built from them.
    for (const QString& v : s)
        if (v.isEmpty()) {
            MsgBox(QStringLiteral("Fail to get Direct Debit setting record"), MsgCritical, windowTitle());
            return;
        }
    // Calling an empty std::function throws, so a missing chooser is treated like a cancelled
    // choice.
    const QString folder = chooseFolder_ ? chooseFolder_() : QString();
    if (folder.isEmpty()) {
        MsgBox(QStringLiteral("No folder was chosen, no file written"), MsgCritical, windowTitle());
        return;
    }
    // Only emptiness was checked above; text that does not parse reaches the writer as an invalid
    // QDate.
    const auto bankDate = ParseTypedDate(ui->PDate->text());
    QVector<DirectDebitFileRow> rows;
    // Collects the ticked rows in grid order, with the due amount as the displayed text. With no
    // ticks the list is empty and the writer is still called.
    for (int r = 0; r < g->rowCount(); ++r) {
        const QTableWidgetItem* tick = g->item(r, ColProceed);
        if (!tick || tick->checkState() != Qt::Checked) continue;
        rows << DirectDebitFileRow{g->item(r, ColAccountNo)->text(), g->item(r, ColCustName)->text(), g->item(r, ColRef)->text(),
                                   g->item(r, ColDueAmount)->text()};
    }
    QString path, error;
    bool ok = false;
    {
        BusyCursor busy;
        ok = WriteDirectDebitFile(folder, s, fileDate, bankDate.value_or(QDate()), rows, &path, &error);
    }
    if (!ok) {
        MsgBox(error, MsgCritical, windowTitle());
        return;
    }
    // Set only after a successful write, so after a failed export lastFile() still names the
    // previous file.
    lastFile_ = path;
    if (MsgBox(QStringLiteral("Output file at ") + QDir::toNativeSeparators(path) + QStringLiteral("\nOpen the file folder ?"),
               MsgYesNo | MsgInformation, windowTitle()) == MsgResYes)
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}
