/*
 * Edits one code-table row: the constructor fills the boxes and decides which buttons are live,
 * and save and remove pass the texts to the code-table functions and close the dialog once the
 * change succeeds. Adding is the exception: the boxes are emptied and the dialog stays open for
 * the next code. The mode is read from the global SetupEditMode in the constructor, so that must
 * be set before the dialog is built. The code box is checked on leaving it and again at save, and
 * codeRefused_ links the two checks.
 */
#include "lookup/ui/SetupModifyFrm.h"
#include "ui_SetupModifyFrm.h"
#include "core/ui/firstbox.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/globals.h"
#include "core/ui/screenrules.h"
#include <QApplication>

SetupModifyFrm::SetupModifyFrm(const CodeTableKind& kind, const QString& code, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::SetupModifyFrm>()), kind_(kind)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    adding_ = SetupEditMode == QLatin1String("New");
    setWindowTitle(SetupEditMode + QLatin1Char(' ') + ActionTitle + QStringLiteral(" - ") + CurrentCompDesc);
    ui->SetupModifyLbl->setText(CodeTableEditorTitle(kind, adding_, SetupEditMode + QLatin1Char(' ') + ActionTitle));
    // An empty text has no translation: these kinds show no title in Chinese when editing.
    if (ChineseLanguage && !adding_ && kind.noEditTitleZh) ui->SetupModifyLbl->clear();
    ui->SetupModifyCodeLbl->setText(CodeTableCodeLabel(kind));
    ui->SetupModifyDescLbl->setText(CodeTableDescLabel(kind));
    if (kind.hasPANo) {
        ui->Label1->setText(QStringLiteral("PA No."));
        ui->Label1->setVisible(true);
        ui->PANo->setVisible(true);
    }
    connect(ui->SetupModifyCode, &QLineEdit::textChanged, this,
            [this](const QString& t) {
                ui->SaveCmd->setEnabled(!t.isEmpty());
                codeRefused_ = false;
            });
    LimitToColumns(this, kind.table, {{QStringLiteral("SetupModifyCode"), kind.codeColumn},
                                      {QStringLiteral("SetupModifyDesc"), kind.descColumn}});
    OnLeave(ui->SetupModifyCode, [this] { leaveCode(); });
    EnterMovesOn(ui->SetupModifyCode);
    connect(ui->SaveCmd, &QPushButton::clicked, this, &SetupModifyFrm::save);
    connect(ui->Command2, &QPushButton::clicked, this, &SetupModifyFrm::remove);
    connect(ui->Command1, &QPushButton::clicked, this, &QDialog::reject);

    // Must come before the load below: putting a code into the box fires textChanged, which turns
    // Save on. When no row is found, Save therefore stays off.
    ui->SaveCmd->setEnabled(false);
    if (adding_) {
        ui->SetupModifyCode->setEnabled(true);
        ui->Command2->setEnabled(false);
    } else {
        ui->Command2->setEnabled(true);
        try {
            const Recordset rs = OpenQuery(QStringLiteral("SELECT * FROM ") + kind.table + QStringLiteral(" WHERE ")
                                               + kind.codeColumn + QStringLiteral(" = ?"),
                                           {code});
            if (!rs.isEmpty()) {
                ui->SetupModifyCode->setText(rs.text(0, kind.codeColumn));
                ui->SetupModifyDesc->setText(rs.text(0, kind.descColumn));
                if (kind.hasPANo) ui->PANo->setText(rs.text(0, QStringLiteral("PANo")));
            }
            // A code that is still referred to cannot be deleted from here.
            if (CodeReferenceCount(kind, code) > 0) ui->Command2->setEnabled(false);
        } catch (const DbError& e) {
            // Without a completed load and count, nothing shows that the code is unused, so Delete
            // is turned off.
            ui->Command2->setEnabled(false);
            MsgBox(QStringLiteral("an error occur during loading ") + kind.kind + QLatin1Char('\n') + e.text(), MsgCritical,
                   ActionTitle);
        }
    }
    if (ui->SetupModifyCode->text() == QLatin1String("NIL")) ui->Command2->setEnabled(false);
    FocusFirstBoxOnOpen(this);
}

SetupModifyFrm::~SetupModifyFrm() = default;

bool SetupModifyFrm::leaveCode()
{
    if (!ui->SetupModifyCode->isEnabled()) return true;
    const QString code = NormaliseCode(kind_, ui->SetupModifyCode->text());
    // Rewriting the box fires textChanged, which clears codeRefused_, so the flag has to be set
    // after this step.
    if (code != ui->SetupModifyCode->text()) ui->SetupModifyCode->setText(code);
    if (code.isEmpty() || !kind_.repayment || ValidRepaymentCode(code)) return true;
    MsgBox(RepaymentCodeMessage(), MsgCritical, ActionTitle);
    // Until the text changes again, save() returns without a second message when adding.
    codeRefused_ = true;
    ui->SetupModifyCode->setFocus();
    return false;
}

void SetupModifyFrm::save()
{
    const QString code = ui->SetupModifyCode->text();
    if (code.isEmpty()) return;
    if (adding_) {
        // Checked again at save; a code the box has just refused is not reported twice.
        if (codeRefused_) return;
        if (!leaveCode()) return;
        // The box is read again because leaveCode() may have normalised it since the code was
        // taken above.
        const CodeWriteOutcome o = AddCodeRow(kind_, ui->SetupModifyCode->text(), ui->SetupModifyDesc->text(),
                                              ui->PANo->text());
        if (!o.ok) {
            MsgBox(o.message, MsgCritical, ActionTitle);
            if (o.aboutCode) {
                ui->SetupModifyCode->setFocus(Qt::OtherFocusReason);
                ui->SetupModifyCode->selectAll();
            }
            return;
        }
        ui->SetupModifyCode->clear();
        ui->SetupModifyDesc->clear();
        ui->SaveCmd->setEnabled(false);
        ui->SetupModifyCode->setFocus();
        return;
    }
    // When editing, the code only tells which row to change; the description and the PANo text are
    // what is written.
    const CodeWriteOutcome o = UpdateCodeRow(kind_, code, ui->SetupModifyDesc->text(), ui->PANo->text());
    if (!o.ok) {
        MsgBox(o.message, MsgCritical, ActionTitle);
        return;
    }
    accept();
}

void SetupModifyFrm::remove()
{
    const QString code = ui->SetupModifyCode->text();
    QApplication::beep();
    const QString q = tr("Confirm to delete %1 ?").arg(code);
    if (MsgBox(q, MsgYesNo | MsgQuestion, ActionTitle) != MsgResYes) return;
    const CodeWriteOutcome o = RemoveCodeRow(kind_, code);
    if (!o.ok) {
        MsgBox(o.message, MsgCritical, ActionTitle);
        // After a refused delete the dialog stays open, but Delete cannot be tried again in it.
        ui->Command2->setEnabled(false);
        return;
    }
    accept();
}
