/*
 * Runs the screen on which SMS templates are looked up, edited, saved and deleted. The ID box
 * decides what a command works on: leaving it or picking from the search loads that template, and
 * an empty box makes the save create a new one. Edits to the message pass through one handler that
 * holds the length limit and refreshes the length label. Storage is left to the template
 * functions, whose errors are shown here as messages.
 */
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


SMSTemplatefrm::SMSTemplatefrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::SMSTemplatefrm>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // English captions in either language.
    connect(ui->SearchCmd1, &QPushButton::clicked, this, &SMSTemplatefrm::searchTemplate);
    // An empty box is accepted, as it stands for a new template, and so is a code that loads.
    OnLeave(ui->TID, [this] {
        if (ui->TID->text().isEmpty() || LoadSmsTemplate()) return;
        // An unknown code keeps the focus: no command runs on the emptied screen.
        ClearTemplateScreen();
        ui->TID->setFocus();
    });
    // Entering the message box puts the cursor behind the text, ready for typing on.
    ui->SMSContent->installEventFilter(new FocusWatch(this, QEvent::FocusIn, [this] { ui->SMSContent->moveCursor(QTextCursor::End); }));
    TabMovesFocus(this);
    LimitToColumns(this, QStringLiteral("SMSMast"));
    // Also fires when code sets the text, so loading, clearing and inserting a field go through
    // the same limit and label update.
    connect(ui->SMSContent, &QPlainTextEdit::textChanged, this, &SMSTemplatefrm::contentChanged);
    connect(ui->Command1, &QPushButton::clicked, this, &SMSTemplatefrm::insertField);
    connect(ui->SaveCmd, &QPushButton::clicked, this, &SMSTemplatefrm::SaveCmd_Click);
    connect(ui->CmdDelete, &QPushButton::clicked, this, &SMSTemplatefrm::CmdDelete_Click);
    connect(ui->CmdClear, &QPushButton::clicked, this, &SMSTemplatefrm::ClearTemplateScreen);
    connect(ui->CancelCmd, &QPushButton::clicked, this, &QDialog::reject);
    LoadTemplateFieldList();
    FocusFirstBoxOnOpen(this);
}

// Placed where Ui::SMSTemplatefrm is a complete type, which the unique_ptr needs to delete it.
SMSTemplatefrm::~SMSTemplatefrm() = default;

void SMSTemplatefrm::LoadTemplateFieldList()
{
    // The constructor calls this, so a closed SMS database gives a message and an unfilled field
    // list, and the dialog itself is still built.
    if (!Db::isOpen(ConnName::Sms)) {
        MsgBox(QStringLiteral("an error occur during loading SMS fields\nThe SMS database is not open (no SMS server is set)."),
               MsgCritical, title());
        return;
    }
    FillSmsList(ui->SMSField, false);
    // Starts with no field selected, so the insert button does nothing until one is chosen.
    ui->SMSField->setCurrentIndex(-1);
}

void SMSTemplatefrm::searchTemplate()
{
    const QString id = PickSmsTemplateId(this);
    // With no ID picked, the screen keeps what it shows.
    if (id.isEmpty()) return;
    ui->TID->setText(id);
    // A picked template that fails to load empties the screen, so its ID does not stay beside the
    // text of another template.
    if (!LoadSmsTemplate()) ClearTemplateScreen();
}

bool SMSTemplatefrm::LoadSmsTemplate()
{
    const QString id = ui->TID->text();
    return FillSmsTemplate(id, ui->TID, ui->TName, ui->SMSContent, title());
}

void SMSTemplatefrm::ClearTemplateScreen()
{
    ui->TID->clear();
    ui->TName->clear();
    ui->SMSContent->clear();
    // Selects the first field, or none when the list is empty because it could not be filled.
    ui->SMSField->setCurrentIndex(ui->SMSField->count() > 0 ? 0 : -1);
}

void SMSTemplatefrm::contentChanged()
{
    const QString t = ui->SMSContent->toPlainText();
    if (CharacterCount(t) > kSmsContentMax) {
        // Setting the text fires textChanged again. With 305 characters, this call cuts to 300 and
        // the nested call, now within the limit, sets the label; hence the return without touching
        // it. The cut text cannot trigger a further cut, so the recursion ends there.
        ui->SMSContent->setPlainText(LeftCharacters(t, kSmsContentMax));
        // Setting the whole text sends the cursor to the start, so it is moved back for the user
        // to go on typing.
        ui->SMSContent->moveCursor(QTextCursor::End);
        return;
    }
    ui->LengthLbl->setText(SmsLengthText(t));
}

void SMSTemplatefrm::insertField()
{
    if (ui->SMSField->currentIndex() < 0) return;
    // The field goes to the end of the text, wherever the cursor was. The limit applies here too:
    // a field of 10 characters added to 295 keeps its first 5.
    ui->SMSContent->setPlainText(ui->SMSContent->toPlainText() + ui->SMSField->currentText());
    ui->SMSContent->setFocus();
    ui->SMSContent->moveCursor(QTextCursor::End);
}

void SMSTemplatefrm::SaveCmd_Click()
{
    // The name and the message are checked before the confirmation, so the user is not asked about
    // a save that would be refused.
    if (ui->TName->text().isEmpty()) {
        MsgBox(QStringLiteral("SMS Template Name is required"), MsgCritical, title());
        return;
    }
    if (ui->SMSContent->toPlainText().isEmpty()) {
        MsgBox(QStringLiteral("SMS Contents is required"), MsgCritical, title());
        return;
    }
    if (MsgBox(QStringLiteral("Confirm to save SMS Tempalte ?"), MsgYesNo | MsgExclamation, title()) != MsgResYes) return;
    const SmsTemplateSave s = SaveSmsTemplate(ui->TID->text(), ui->TName->text(), ui->SMSContent->toPlainText());
    // On failure the boxes are left as they are, so the user can correct the entry and save again.
    if (!s.ok) {
        MsgBox(QStringLiteral("an error occur during saving SMS Template\n") + s.error, MsgCritical, title());
        return;
    }
    // Shows the ID of a newly inserted template, so that a second save updates it rather than
    // inserting another.
    ui->TID->setText(s.TID);
    MsgBox(QStringLiteral("Template ") + s.TID + QStringLiteral(", saved"), MsgInformation, title());
}

void SMSTemplatefrm::CmdDelete_Click()
{
    // Copied first, since the ID is used again in the closing message.
    const QString id = ui->TID->text();
    if (id.isEmpty()) return;
    if (MsgBox(QStringLiteral("Confirm to delete SMS template ") + id + QStringLiteral(" ?"), MsgYesNo | MsgExclamation, title()) != MsgResYes)
        return;
    const SmsTemplateDelete d = DeleteSmsTemplate(id);
    if (!d.ok) {
        MsgBox(QStringLiteral("an error occur during deleting SMS Template\n") + d.error, MsgCritical, title());
        return;
    }
    MsgBox(QStringLiteral("SMS ") + id + QStringLiteral(" Template deleted"), MsgInformation, title());
    // Reached after a successful delete. Emptying the ID box matters, because a save with the
    // deleted ID would be refused as not found.
    ClearTemplateScreen();
}
