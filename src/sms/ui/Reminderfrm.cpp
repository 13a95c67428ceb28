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

Reminderfrm::Reminderfrm(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::Reminderfrm>())
{
    ui_->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ui_->vsd->setColumnCount(5);
    ui_->vsd->setHorizontalHeaderLabels({tr("No"), tr("Loan ID"), tr("Customer"), tr("Due Date"), tr("1st Reminder")});
    ui_->vsd->verticalHeader()->hide();
    ui_->vsd->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(ui_->SaveCmd, &QPushButton::clicked, this, &Reminderfrm::SaveCmdClick);
    connect(ui_->CancelCmd, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->CalSearchTo, &QPushButton::clicked, this, [this] {
        HandOverText = ui_->DateTo->text();
        CalendarFrm cal(this);
        ShowModal(cal);
        ui_->DateTo->setText(HandOverText);
    });
}

Reminderfrm::~Reminderfrm() = default;

void Reminderfrm::SaveCmdClick()
{
    if (MsgBox(QStringLiteral("Confirm to process"), MsgYesNo | MsgExclamation, kTitle) != MsgResYes) return;
    BusyCursor busy;
    OverdueList list;
    try {
        list = ListOverdueLoans(ServerToday());
    } catch (const DbError& e) {
        list.ok = false;
        list.error = e.text();
    }
    busy.restore();
    if (!list.ok) {
        MsgBox(QStringLiteral("an error occur during listing overdue loans\n") + list.error, MsgCritical, kTitle);
        return;
    }
    ui_->vsd->setRowCount(0);
    for (const QStringList& r : list.rows) {
        const int row = ui_->vsd->rowCount();
        ui_->vsd->insertRow(row);
        for (int c = 0; c < r.size(); ++c) ui_->vsd->setItem(row, c, new QTableWidgetItem(r.at(c)));
    }
    MsgBox(QStringLiteral("Process completed"), MsgInformation, kTitle);
}
