/*
 * Shows the overdue loans in a table once the user has confirmed. The save button drives the whole
 * run: it asks, fetches the list for the server's date, and either reports an error or refills the
 * table. A helper button passes the date box's text through the calendar dialog.
 */
#include "sms/ui/Reminderfrm.h"
#include "ui_Reminderfrm.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/ui/CalendarFrm.h"
#include "core/ui/modal.h"
#include "sms/reminders.h"
#include <QHeaderView>

namespace {
const QString kTitle = QStringLiteral("Reminder Letter");
}

Reminderfrm::Reminderfrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::Reminderfrm>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ui->vsd->setColumnCount(5);
    ui->vsd->setHorizontalHeaderLabels({tr("No"), tr("Loan ID"), tr("Customer"), tr("Due Date"), tr("1st Reminder")});
    ui->vsd->verticalHeader()->hide();
    ui->vsd->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(ui->SaveCmd, &QPushButton::clicked, this, &Reminderfrm::SaveCmd_Click);
    connect(ui->CancelCmd, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->CalSearchTo, &QPushButton::clicked, this, [this] {
        // HandOverText is shared, so it is set just before the calendar opens and read back right
        // after it closes. If the calendar leaves it unchanged, the box keeps its date.
        HandOverText = ui->DateTo->text();
        CalendarFrm cal(this);
        ShowModal(cal);
        ui->DateTo->setText(HandOverText);
    });
}

// Defined here because the unique_ptr needs the complete Ui::Reminderfrm to delete it, and the
// header has just a forward declaration.
Reminderfrm::~Reminderfrm() = default;

void Reminderfrm::SaveCmd_Click()
{
    if (MsgBox(QStringLiteral("Confirm to process"), MsgYesNo | MsgExclamation, kTitle) != MsgResYes) return;
    BusyCursor busy;
    OverdueList list;
    try {
        list = ListOverdueLoans(ServerToday());
    } catch (const DbError& e) {
        // Turns the exception into the list's own failure fields, so the one check below covers
        // both kinds of failure.
        list.ok = false;
        list.error = e.text();
    }
    // Ends the busy cursor before a message box waits for the user.
    busy.restore();
    if (!list.ok) {
        MsgBox(QStringLiteral("an error occur during listing overdue loans\n") + list.error, MsgCritical, kTitle);
        return;
    }
    // Cleared after the error check, so a failed run leaves the earlier rows on the screen.
    ui->vsd->setRowCount(0);
    for (const QStringList& r : list.rows) {
        const int row = ui->vsd->rowCount();
        ui->vsd->insertRow(row);
        // The table takes ownership of each item.
        for (int c = 0; c < r.size(); ++c) ui->vsd->setItem(row, c, new QTableWidgetItem(r.at(c)));
    }
    MsgBox(QStringLiteral("Process completed"), MsgInformation, kTitle);
}
