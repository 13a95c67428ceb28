#include "sms/ui/SMSTemplatefrm.h"
#include "ui_SMSTemplatefrm.h"
#include "core/ui/firstbox.h"
#include "core/format.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/ui/lists_ui.h"
#include "core/ui/modal.h"
#include "core/ui/screenrules.h"
#include "lookup/ui/PopupFrm.h"
#include "sms/smsmerge.h"
#include "sms/smstemplates.h"
#include "sms/ui/templatefill.h"
#include "sms/ui/focuswatch.h"
#include <QEvent>
#include <QTextCursor>


SMSTemplatefrm::SMSTemplatefrm(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::SMSTemplatefrm>())
{
    ui_->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // English captions in either language.
    connect(ui_->SearchCmd1, &QPushButton::clicked, this, &SMSTemplatefrm::searchTemplate);
    OnLeave(ui_->TID, [this] {
        if (ui_->TID->text().isEmpty() || LoadSmsTemplate()) return;
        // An unknown code keeps the focus: no command runs on the emptied screen.
        ClearTemplateScreen();
        ui_->TID->setFocus();
    });
    ui_->SMSContent->installEventFilter(new FocusWatch(this, QEvent::FocusIn, [this] { ui_->SMSContent->moveCursor(QTextCursor::End); }));
    TabMovesFocus(this);
    LimitToColumns(this, QStringLiteral("SMSMast"));
    connect(ui_->SMSContent, &QPlainTextEdit::textChanged, this, &SMSTemplatefrm::contentChanged);
    connect(ui_->Command1, &QPushButton::clicked, this, &SMSTemplatefrm::insertField);
    connect(ui_->SaveCmd, &QPushButton::clicked, this, &SMSTemplatefrm::SaveCmdClick);
    connect(ui_->CmdDelete, &QPushButton::clicked, this, &SMSTemplatefrm::CmdDeleteClick);
    connect(ui_->CmdClear, &QPushButton::clicked, this, &SMSTemplatefrm::ClearTemplateScreen);
    connect(ui_->CancelCmd, &QPushButton::clicked, this, &QDialog::reject);
    LoadTemplateFieldList();
    FocusFirstBoxOnOpen(this);
}

SMSTemplatefrm::~SMSTemplatefrm() = default;

void SMSTemplatefrm::LoadTemplateFieldList()
{
    if (!Db::isOpen(ConnName::Sms)) {
        MsgBox(QStringLiteral("an error occur during loading SMS fields\nThe SMS database is not open (no SMS server is set)."),
               MsgCritical, title());
        return;
    }
    FillSmsList(ui_->SMSField, false);
    ui_->SMSField->setCurrentIndex(-1);
}

void SMSTemplatefrm::searchTemplate()
{
    const QString id = PickSmsTemplateId(this);
    if (id.isEmpty()) return;
    ui_->TID->setText(id);
    if (!LoadSmsTemplate()) ClearTemplateScreen();
}

bool SMSTemplatefrm::LoadSmsTemplate()
{
    const QString id = ui_->TID->text();
    return FillSmsTemplate(id, ui_->TID, ui_->TName, ui_->SMSContent, title());
}

void SMSTemplatefrm::ClearTemplateScreen()
{
    ui_->TID->clear();
    ui_->TName->clear();
    ui_->SMSContent->clear();
    ui_->SMSField->setCurrentIndex(ui_->SMSField->count() > 0 ? 0 : -1);
}

void SMSTemplatefrm::contentChanged()
{
    const QString t = ui_->SMSContent->toPlainText();
    if (CharacterCount(t) > kSmsContentMax) {
        ui_->SMSContent->setPlainText(LeftCharacters(t, kSmsContentMax));
        ui_->SMSContent->moveCursor(QTextCursor::End);
        return;
    }
    ui_->LengthLbl->setText(SmsLengthText(t));
}

void SMSTemplatefrm::insertField()
{
    if (ui_->SMSField->currentIndex() < 0) return;
    ui_->SMSContent->setPlainText(ui_->SMSContent->toPlainText() + ui_->SMSField->currentText());
    ui_->SMSContent->setFocus();
    ui_->SMSContent->moveCursor(QTextCursor::End);
}

void SMSTemplatefrm::SaveCmdClick()
{
    if (ui_->TName->text().isEmpty()) {
        MsgBox(QStringLiteral("SMS Template Name is required"), MsgCritical, title());
        return;
    }
    if (ui_->SMSContent->toPlainText().isEmpty()) {
        MsgBox(QStringLiteral("SMS Contents is required"), MsgCritical, title());
        return;
    }
    if (MsgBox(QStringLiteral("Confirm to save SMS Tempalte ?"), MsgYesNo | MsgExclamation, title()) != MsgResYes) return;
    const SmsTemplateSave s = SaveSmsTemplate(ui_->TID->text(), ui_->TName->text(), ui_->SMSContent->toPlainText());
    if (!s.ok) {
        MsgBox(QStringLiteral("an error occur during saving SMS Template\n") + s.error, MsgCritical, title());
        return;
    }
    ui_->TID->setText(s.TID);
    MsgBox(QStringLiteral("Template ") + s.TID + QStringLiteral(", saved"), MsgInformation, title());
}

void SMSTemplatefrm::CmdDeleteClick()
{
    const QString id = ui_->TID->text();
    if (id.isEmpty()) return;
    if (MsgBox(QStringLiteral("Confirm to delete SMS template ") + id + QStringLiteral(" ?"), MsgYesNo | MsgExclamation, title()) != MsgResYes)
        return;
    const SmsTemplateDelete d = DeleteSmsTemplate(id);
    if (!d.ok) {
        MsgBox(QStringLiteral("an error occur during deleting SMS Template\n") + d.error, MsgCritical, title());
        return;
    }
    MsgBox(QStringLiteral("SMS ") + id + QStringLiteral(" Template deleted"), MsgInformation, title());
    ClearTemplateScreen();
}
