#include "servicing/charges/ui/LateIntfrm.h"
#include "servicing/charges/ui/chargeskit.h"
#include "core/prompts.h"
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

LateIntfrm::LateIntfrm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LateIntfrm"));
    setWindowTitle(QStringLiteral("Late Interest Process"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* banner = ChgLabel(this, "Label1", QStringLiteral("Late Interest Process"));
    banner->setStyleSheet(QStringLiteral("font-size: 18pt; font-weight: bold;"));
    auto* label = ChgLabel(this, "Label4", QStringLiteral("Process Up to Date"));
    DateTo = ChgNamed<QLineEdit>(this, "DateTo");
    DateTo->setMaxLength(10);
    CalSearchTo = ChgButton(this, "CalSearchTo", QStringLiteral("..."), QStringLiteral("Calendar"));
    Vsd = ChgNamed<QTableWidget>(this, "Vsd");
    Vsd->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SaveCmd = ChgButton(this, "SaveCmd", QStringLiteral("Process"));
    CmdClear = ChgButton(this, "CmdClear", QStringLiteral("Clear"));
    Command1 = ChgButton(this, "Command1", QStringLiteral("Exit"));
    auto* date = new QHBoxLayout;
    date->addWidget(label);
    date->addWidget(DateTo);
    date->addWidget(CalSearchTo);
    date->addStretch();
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {SaveCmd, CmdClear, Command1}) buttons->addWidget(b);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(banner);
    outer->addLayout(date);
    outer->addWidget(Vsd);
    outer->addLayout(buttons);
    connect(SaveCmd, &QPushButton::clicked, this, [this, label] {
        if (DateTo->text().isEmpty()) MsgBox(label->text() + QStringLiteral(" is required"), MsgCritical, windowTitle());
    });
    connect(Command1, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}
