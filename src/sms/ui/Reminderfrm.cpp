#include "sms/ui/Reminderfrm.h"
#include "ui_Reminderfrm.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/ui/CalendarFrm.h"
#include "core/ui/captions.h"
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
    ui_->vsd->setHorizontalHeaderLabels({QStringLiteral("No"), QStringLiteral("Loan ID"), QStringLiteral("Customer"),
                                         QStringLiteral("Due Date"), QStringLiteral("1st Reminder")});
    ui_->vsd->verticalHeader()->hide();
    ui_->vsd->setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (ChineseLanguage) ApplyChineseCaptions();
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

void Reminderfrm::ApplyChineseCaptions()
{
    setWindowTitle(QStringLiteral("催款信"));
    ui_->LoanLBL->setText(QStringLiteral("催款信"));
    ui_->vsd->setHorizontalHeaderLabels({QStringLiteral("号"), QStringLiteral("贷款号码"), QStringLiteral("顾客"),
                                         QStringLiteral("到期日"), QStringLiteral("第一次催款")});
    ui_->SaveCmd->setText(QStringLiteral("处理"));
    SetChineseCaption(ui_->CmdPrint, QStringLiteral("打印"));
    SetChineseCaption(ui_->CmdClear, QStringLiteral("清除"));
    SetChineseCaption(ui_->CancelCmd, QStringLiteral("取消"));
}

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
