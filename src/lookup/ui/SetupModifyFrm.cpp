#include "lookup/ui/SetupModifyFrm.h"
#include "ui_SetupModifyFrm.h"
#include "core/ui/firstbox.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/globals.h"
#include "core/ui/screenrules.h"
#include <QApplication>

SetupModifyFrm::SetupModifyFrm(const CodeTableKind& kind, const QString& code, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::SetupModifyFrm>()), kind_(kind)
{
    ui_->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    adding_ = SetupEditMode == QLatin1String("New");
    setWindowTitle(SetupEditMode + QLatin1Char(' ') + ActionTitle + QStringLiteral(" - ") + CurrentCompDesc);
    ui_->SetupModifyLbl->setText(CodeTableEditorTitle(kind, adding_, SetupEditMode + QLatin1Char(' ') + ActionTitle));
    // An empty text has no translation: these kinds show no title in Chinese when editing.
    if (ChineseLanguage && !adding_ && kind.noEditTitleZh) ui_->SetupModifyLbl->clear();
    ui_->SetupModifyCodeLbl->setText(CodeTableCodeLabel(kind));
    ui_->SetupModifyDescLbl->setText(CodeTableDescLabel(kind));
    if (kind.hasPANo) {
        ui_->Label1->setText(QStringLiteral("PA No."));
        ui_->Label1->setVisible(true);
        ui_->PANo->setVisible(true);
    }
    connect(ui_->SetupModifyCode, &QLineEdit::textChanged, this,
            [this](const QString& t) {
                ui_->SaveCmd->setEnabled(!t.isEmpty());
                codeRefused_ = false;
            });
    LimitToColumns(this, kind.table, {{QStringLiteral("SetupModifyCode"), kind.codeColumn},
                                      {QStringLiteral("SetupModifyDesc"), kind.descColumn}});
    OnLeave(ui_->SetupModifyCode, [this] { leaveCode(); });
    EnterMovesOn(ui_->SetupModifyCode);
    connect(ui_->SaveCmd, &QPushButton::clicked, this, &SetupModifyFrm::save);
    connect(ui_->Command2, &QPushButton::clicked, this, &SetupModifyFrm::remove);
    connect(ui_->Command1, &QPushButton::clicked, this, &QDialog::reject);

    ui_->SaveCmd->setEnabled(false);
    if (adding_) {
        ui_->SetupModifyCode->setEnabled(true);
        ui_->Command2->setEnabled(false);
    } else {
        ui_->Command2->setEnabled(true);
        try {
            const Recordset rs = OpenQuery(QStringLiteral("SELECT * FROM ") + kind.table + QStringLiteral(" WHERE ")
                                               + kind.codeColumn + QStringLiteral(" = ?"),
                                           {code});
            if (!rs.isEmpty()) {
                ui_->SetupModifyCode->setText(rs.text(0, kind.codeColumn));
                ui_->SetupModifyDesc->setText(rs.text(0, kind.descColumn));
                if (kind.hasPANo) ui_->PANo->setText(rs.text(0, QStringLiteral("PANo")));
            }
            if (CodeReferenceCount(kind, code) > 0) ui_->Command2->setEnabled(false);
        } catch (const DbError& e) {
            ui_->Command2->setEnabled(false);
            MsgBox(QStringLiteral("an error occur during loading ") + kind.kind + QLatin1Char('\n') + e.text(), MsgCritical,
                   ActionTitle);
        }
    }
    if (ui_->SetupModifyCode->text() == QLatin1String("NIL")) ui_->Command2->setEnabled(false);
    FocusFirstBoxOnOpen(this);
}

SetupModifyFrm::~SetupModifyFrm() = default;

bool SetupModifyFrm::leaveCode()
{
    if (!ui_->SetupModifyCode->isEnabled()) return true;
    const QString code = NormaliseCode(kind_, ui_->SetupModifyCode->text());
    if (code != ui_->SetupModifyCode->text()) ui_->SetupModifyCode->setText(code);
    if (code.isEmpty() || !kind_.repayment || ValidRepaymentCode(code)) return true;
    MsgBox(RepaymentCodeMessage(), MsgCritical, ActionTitle);
    codeRefused_ = true;
    ui_->SetupModifyCode->setFocus();
    return false;
}

void SetupModifyFrm::save()
{
    const QString code = ui_->SetupModifyCode->text();
    if (code.isEmpty()) return;
    if (adding_) {
        // Checked again at save; a code the box has just refused is not reported twice.
        if (codeRefused_) return;
        if (!leaveCode()) return;
        const CodeWriteOutcome o = AddCodeRow(kind_, ui_->SetupModifyCode->text(), ui_->SetupModifyDesc->text(),
                                              ui_->PANo->text());
        if (!o.ok) {
            MsgBox(o.message, MsgCritical, ActionTitle);
            if (o.aboutCode) {
                ui_->SetupModifyCode->setFocus(Qt::OtherFocusReason);
                ui_->SetupModifyCode->selectAll();
            }
            return;
        }
        ui_->SetupModifyCode->clear();
        ui_->SetupModifyDesc->clear();
        ui_->SaveCmd->setEnabled(false);
        ui_->SetupModifyCode->setFocus();
        return;
    }
    const CodeWriteOutcome o = UpdateCodeRow(kind_, code, ui_->SetupModifyDesc->text(), ui_->PANo->text());
    if (!o.ok) {
        MsgBox(o.message, MsgCritical, ActionTitle);
        return;
    }
    accept();
}

void SetupModifyFrm::remove()
{
    const QString code = ui_->SetupModifyCode->text();
    QApplication::beep();
    const QString q = tr("Confirm to delete %1 ?").arg(code);
    if (MsgBox(q, MsgYesNo | MsgQuestion, ActionTitle) != MsgResYes) return;
    const CodeWriteOutcome o = RemoveCodeRow(kind_, code);
    if (!o.ok) {
        MsgBox(o.message, MsgCritical, ActionTitle);
        ui_->Command2->setEnabled(false);
        return;
    }
    accept();
}
