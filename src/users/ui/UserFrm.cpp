/*
 * Edits one user at a time, moving a UserRecord between the database functions and the boxes
 * through showRecord and readForm. The flag stored_ says whether the form holds an existing user:
 * loadUser sets it and CmdClear_Click resets it, each also switching the user ID box and the
 * delete button to match. Saving passes its negation on to tell a new user from a changed one.
 * Saving and deleting both check the rules first, then ask for confirmation, then write.
 */
#include "users/ui/UserFrm.h"
#include "core/access.h"
#include "ui_userfrm.h"
#include "core/ui/firstbox.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/ui/lists_ui.h"
#include "core/ui/menuactions.h"
#include "core/ui/openers.h"
#include "core/ui/screenrules.h"
#include "shell/profile.h"
#include "users/signin.h"

namespace {
void setChecked(QListWidget* list, const QStringList& keys)
{
    // Sets every item both ways, so ticks left from the user shown before disappear.
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* it = list->item(i);
        it->setCheckState(keys.contains(it->data(Qt::UserRole).toString()) ? Qt::Checked : Qt::Unchecked);
    }
}

QStringList checkedKeys(const QListWidget* list)
{
    QStringList out;
    // Returns the keys kept as item data, not the visible texts, which contain descriptions or
    // translated labels.
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked) out << list->item(i)->data(Qt::UserRole).toString();
    return out;
}
}

UserFrm::UserFrm(QWidget* parent) : QDialog(parent), ui(new Ui::UserFrm)
{
    ui->setupUi(this);
    setWindowTitle(windowTitle() + QStringLiteral(" - ") + CurrentCompDesc);
    FillList(ui->CompCode, QStringLiteral("CompMast"), QStringLiteral("CompCode"), true);
    for (const QString& l : UserLevelNames()) ui->UserLevel->addItem(l);
    // Starts with no level chosen, as the box would otherwise stand on the first one added, Clerk.
    ui->UserLevel->setCurrentIndex(-1);
    // The user ID keeps the sign-in box's width; the password boxes hold a password, not its digest.
    LimitToColumns(this, QStringLiteral("UserMast"), {{QStringLiteral("UserID"), QString()},
                                                      {QStringLiteral("UserDept"), QString()},
                                                      {QStringLiteral("UserDept2"), QString()}});
    try {
        const Recordset rs = OpenQuery(QStringLiteral("SELECT CompCode, CompDesc FROM CompMast ORDER BY CompCode"));
        for (int i = 0; i < rs.rowCount(); ++i) {
            auto* it = new QListWidgetItem(rs.text(i, 0) + QStringLiteral("  ") + rs.text(i, 1), ui->CompanyList);
            // The visible text joins code and description, so the bare code is kept apart for
            // checkedKeys and setChecked.
            it->setData(Qt::UserRole, rs.text(i, 0));
            it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
            it->setCheckState(Qt::Unchecked);
        }
    } catch (const DbError&) {
    }
    for (const MenuCatalogEntry& e : MenuCatalog) {
        auto* it = new QListWidgetItem((ChineseLanguage && !e.chinese.isEmpty() ? e.chinese : e.english), ui->MenuListLV);
        // The control name is the key, so the ticks mean the same menu item in whichever language
        // the label is shown.
        it->setData(Qt::UserRole, e.controlName);
        it->setToolTip(e.controlName);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
    }
    ui->CmdDelete->setEnabled(false);
    connect(ui->SaveCmd, &QPushButton::clicked, this, &UserFrm::SaveCmd_Click);
    connect(ui->CmdDelete, &QPushButton::clicked, this, &UserFrm::CmdDelete_Click);
    connect(ui->CmdClear, &QPushButton::clicked, this, &UserFrm::CmdClear_Click);
    connect(ui->SearchCmd, &QPushButton::clicked, this, &UserFrm::SearchCmd_Click);
    connect(ui->CancelCmd, &QPushButton::clicked, this, &QDialog::accept);
    OnLeave(ui->UserID, [this] {
        const QString id = ui->UserID->text().trimmed();
        // loadUser returns false both for an unknown ID and for a refusal, and only the second may
        // hold the focus: an unknown ID is how a new user is entered. The test of stored_ keeps a
        // loaded user from being read again over unsaved edits.
        bool refused = false;
        // A user this one may not change keeps the focus in the box: no command runs on it.
        if (!id.isEmpty() && !stored_ && !loadUser(id, &refused) && refused) ui->UserID->setFocus();
    });
    EnterMovesOn(ui->UserID);
    ui->SearchCmd->setVisible(HasLookupOpener());
    FocusFirstBoxOnOpen(this);
}

UserFrm::~UserFrm() = default;

UserRecord UserFrm::readForm() const
{
    // The password boxes are left out of the record; SaveCmd_Click passes their texts separately.
    UserRecord u;
    u.userId = ui->UserID->text().trimmed();
    u.userName = ui->UserName->text().trimmed();
    u.compCode = ui->CompCode->currentText().trimmed();
    u.userLevel = ui->UserLevel->currentText();
    u.userHP1 = ui->UserHP1->text().trimmed();
    u.companies = checkedKeys(ui->CompanyList);
    u.allowEdit = ui->AllowEdit->isChecked();
    u.allowDelete = ui->AllowDelete->isChecked();
    u.allowDisc = ui->AllowDisc->isChecked();
    u.allowCreditLimit = ui->AllowCreditLimit->isChecked();
    u.special = ui->Special->isChecked();
    u.followUp = ui->FollowUpFlag->isChecked();
    u.accessLoan = ui->AccessLoan->isChecked();
    u.accessPayment = ui->AccessPayment->isChecked();
    u.timeFrom = ui->TimeFrom->text().trimmed();
    u.timeTo = ui->TimeTo->text().trimmed();
    u.grants = checkedKeys(ui->MenuListLV);
    // Lists every menu key the form offers, ticked or not, beside the ticked ones in grants. An
    // unticked item can thus be told from one the form never offered.
    for (int i = 0; i < ui->MenuListLV->count(); ++i) u.grantChoices << ui->MenuListLV->item(i)->data(Qt::UserRole).toString();
    return u;
}

void UserFrm::showRecord(const UserRecord& u)
{
    ui->UserID->setText(u.userId);
    ui->UserName->setText(u.userName);
    // A company code that is not in the list gives index -1, which leaves the box without a
    // selection.
    ui->CompCode->setCurrentIndex(ui->CompCode->findText(u.compCode));
    // This match ignores letter case, as UserLevelNumber does, so a stored "manager" selects
    // Manager.
    ui->UserLevel->setCurrentIndex(ui->UserLevel->findText(u.userLevel, Qt::MatchFixedString));
    ui->UserHP1->setText(u.userHP1);
    // Only a digest is stored, so there is no password to show; this also removes what was typed
    // once a saved user is reloaded.
    ui->UserDept->clear();
    ui->UserDept2->clear();
    ui->TimeFrom->setText(u.timeFrom);
    ui->TimeTo->setText(u.timeTo);
    ui->AllowEdit->setChecked(u.allowEdit);
    ui->AllowDelete->setChecked(u.allowDelete);
    ui->AllowDisc->setChecked(u.allowDisc);
    ui->AllowCreditLimit->setChecked(u.allowCreditLimit);
    ui->Special->setChecked(u.special);
    ui->FollowUpFlag->setChecked(u.followUp);
    ui->AccessLoan->setChecked(u.accessLoan);
    ui->AccessPayment->setChecked(u.accessPayment);
    setChecked(ui->CompanyList, u.companies);
    setChecked(ui->MenuListLV, u.grants);
}

bool UserFrm::loadUser(const QString& userId, bool* refused)
{
    // Set to true at the start so that the error and level exits below report a refusal without
    // further code; the unknown user and the success set it to false.
    if (refused) *refused = true;
    UserRecord u;
    try {
        if (!LoadUserRecord(userId, &u)) {
            if (refused) *refused = false;
            return false;
        }
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("an error occur during load user\n") + e.text(), MsgCritical, windowTitle());
        return false;
    }
    // Checked before showRecord, so a refused user's data does not reach the form and stored_
    // stays as it was. An unrecognised level text is passed on as 0.
    if (!UserMayGrantLevel(UserLevelNumber(u.userLevel))) {
        MsgBox(tr("You cannot change a user of a higher level"), MsgCritical, windowTitle());
        return false;
    }
    if (refused) *refused = false;
    showRecord(u);
    stored_ = true;
    // The ID is locked while a stored user is shown, because saving and deleting take it from this
    // box.
    ui->UserID->setReadOnly(true);
    ui->CmdDelete->setEnabled(true);
    return true;
}

void UserFrm::SaveCmd_Click()
{
    const UserRecord u = readForm();
    QString box;
    // Receives the object name of the box at fault, which findChild uses below to move the focus.
    QString problem = CheckUserRecord(u, !stored_, ui->UserDept->text(), ui->UserDept2->text(), &box);
    try {
        // The level rule is asked only when the record itself is in order, so the first problem
        // found is the one shown. It names no box, hence the UserLevel default on the next line.
        if (problem.isEmpty()) problem = UserLevelRefusal(u, !stored_);
        if (!problem.isEmpty() && box.isEmpty()) box = QStringLiteral("UserLevel");
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("an error occur during save user\n") + e.text(), MsgCritical, windowTitle());
        return;
    }
    if (!problem.isEmpty()) {
        MsgBox(problem, MsgCritical, windowTitle());
        // The clerk mends the box the message names.
        if (auto* w = findChild<QWidget*>(box); w && w->isEnabled()) w->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (MsgBox(tr("Confirm to save user ?"), MsgYesNo | MsgQuestion, windowTitle()) != MsgResYes) return;
    QString err;
    if (!SaveUserRecord(u, !stored_, ui->UserDept->text(), &err)) {
        MsgBox(QStringLiteral("an error occur during save user\n") + err, MsgCritical, windowTitle());
        return;
    }
    MsgBox(tr("User saved"), MsgInformation, windowTitle());
    // Reloading shows the record as stored and sets stored_, so that another save is a change and
    // not a second new user.
    loadUser(u.userId);
}

void UserFrm::CmdDelete_Click()
{
    // The button is disabled without a loaded user, but the slot tests it again for itself.
    if (!stored_) return;
    const QString id = ui->UserID->text().trimmed();
    QString problem;
    try {
        problem = UserRemovalRefusal(id);
    } catch (const DbError& e) {
        // A failed check is treated like a refusal: it shares the message below and stops the
        // deletion.
        problem = QStringLiteral("an error occur during delete user\n") + e.text();
    }
    if (!problem.isEmpty()) {
        MsgBox(problem, MsgCritical, windowTitle());
        return;
    }
    // The second button, No, is the default, so pressing Enter does not delete the user.
    if (MsgBox(tr("Confirm to remove user %1 ?").arg(id), MsgYesNo | MsgQuestion | MsgDefaultButton2,
               windowTitle()) != MsgResYes)
        return;
    QString err;
    if (!DeleteUserRecord(id, &err)) {
        MsgBox(QStringLiteral("an error occur during delete user\n") + err, MsgCritical, windowTitle());
        return;
    }
    // Empties the form so that the deleted user cannot be saved or deleted again from it.
    CmdClear_Click();
}

void UserFrm::CmdClear_Click()
{
    // A default UserRecord shown through the normal path resets the boxes, choices and ticks
    // together.
    showRecord(UserRecord());
    stored_ = false;
    ui->UserID->setReadOnly(false);
    ui->CmdDelete->setEnabled(false);
    ui->UserID->setFocus();
}

void UserFrm::SearchCmd_Click()
{
    const QString id = OpenLookup(this, {QStringLiteral("UserPop"), QString(), QStringLiteral("UserID")});
    // An empty ID means nothing was picked, and the form keeps its present contents.
    if (!id.isEmpty()) {
        // Must come before setText, as it empties the ID box too. If the load then fails, the
        // picked ID stands in an otherwise blank, unlocked form instead of beside the previous
        // user's data.
        CmdClear_Click();
        ui->UserID->setText(id);
        loadUser(id);
    }
}
