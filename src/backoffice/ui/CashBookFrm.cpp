#include "backoffice/ui/CashBookFrm.h"
#include "core/access.h"
#include "core/ui/firstbox.h"
#include "core/datecheck.h"
#include "ui_CashBookFrm.h"
#include "backoffice/cashbook.h"
#include "core/checks.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/format.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/ui/modal.h"
#include "core/ui/screenrules.h"
#include "lookup/ui/PopupFrm.h"
#include "users/ui/frmUserSignIn.h"
#include <QApplication>

CashBookFrm::CashBookFrm(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::CashBookFrm>())
{
    ui_->setupUi(this);
    // The opener's title in English; the Chinese window keeps its own name.
    const QString name = ChineseLanguage ? tr("Cash Book") : ActionTitle;
    setWindowTitle(name);
    ui_->CBLbl->setText(name);
    LimitToColumns(this, QStringLiteral("CashBook"));
    TabMovesFocus(this);
    for (QWidget* w : {static_cast<QWidget*>(ui_->CashBookNo), static_cast<QWidget*>(ui_->TranDate),
                       static_cast<QWidget*>(ui_->TranDesc), static_cast<QWidget*>(ui_->TranAmt)})
        EnterMovesOn(w);
    OnLeave(ui_->CashBookNo, [this] {
        const QString t = ui_->CashBookNo->text().trimmed();
        if (t.isEmpty()) return;
        bool ok = false;
        t.toLongLong(&ok);
        if (!ok) {
            MsgBox(tr("numeric is require, Please check"), MsgCritical, ActionTitle);
            ui_->CashBookNo->setFocus();
            return;
        }
        LoadCashBookEntry();
    });
    OnLeave(ui_->TranAmt, [this] {
        const QString t = ui_->TranAmt->text().trimmed();
        if (t.isEmpty()) return;
        if (const auto m = Money::parse(t)) ui_->TranAmt->setText(m->toDisplay());
        else {
            MsgBox(tr("Invalid Amount, Please check"), MsgCritical, ActionTitle);
            ui_->TranAmt->setFocus();
        }
    });
    OnLeave(ui_->TranDate, [this] {
        const QString t = ui_->TranDate->text().trimmed();
        if (t.isEmpty() || ParseTypedDate(t)) return;
        MsgBox(tr("Invalid Date, Please check"), MsgCritical, ActionTitle);
        ui_->TranDate->setText(GetServerDate(true));
        ui_->TranDate->setFocus();
    });
    connect(ui_->CompCode, &QComboBox::currentIndexChanged, this, &CashBookFrm::ShowCashBookCompanyName);
    connect(ui_->SearchCmd, &QPushButton::clicked, this, &CashBookFrm::searchEntry);
    connect(ui_->SaveCmd, &QPushButton::clicked, this, &CashBookFrm::SaveCmdClick);
    connect(ui_->Command1, &QPushButton::clicked, this, &CashBookFrm::DeleteClick);
    connect(ui_->CancelCmd, &QPushButton::clicked, this, &QDialog::reject);
    FillCashBookLists();
    FocusFirstBoxOnOpen(this);
}

CashBookFrm::~CashBookFrm() { HandOverText.clear(); }

void CashBookFrm::FillCashBookLists()
{
    QSignalBlocker block(ui_->CompCode);
    ui_->CompCode->clear();
    try {
        if (UserSeesAllCompanies()) {
            const Recordset rs = OpenQuery(QStringLiteral("SELECT CompCode FROM CompMast ORDER BY CompCode"));
            for (int i = 0; i < rs.rowCount(); ++i) ui_->CompCode->addItem(rs.text(i, 0));
            ui_->CompCode->setEnabled(rs.rowCount() > 0);
            ui_->CompCode->setCurrentIndex(rs.rowCount() == 1 ? 0 : -1);
        } else {
            ui_->CompCode->addItem(CurrentCompCode);
            ui_->CompCode->setCurrentIndex(0);
        }
        ui_->TranType->clear();
        ui_->TranType->addItems(CashBookTypes());
        ui_->TranType->setCurrentIndex(-1);
        ui_->TranDate->setText(GetServerDate(false));
        ui_->CBCat->clear();
        const Recordset cats = OpenQuery(QStringLiteral("SELECT CatCode FROM CashBookCat ORDER BY CatCode"));
        for (int i = 0; i < cats.rowCount(); ++i) ui_->CBCat->addItem(cats.text(i, 0));
        ui_->CBCat->setCurrentIndex(-1);
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("an error occur during reading record\n") + e.text(), MsgCritical, ActionTitle);
    }
    ShowCashBookCompanyName();
}

void CashBookFrm::ClearCashBookForm()
{
    ui_->CompCode->clear();
    ui_->CashBookNo->clear();
    ui_->TranDate->clear();
    ui_->CompDesc->clear();
    ui_->TranDesc->clear();
    ui_->TranAmt->clear();
    ui_->TranMemo->clear();
    ui_->TranType->setCurrentIndex(-1);
    ui_->CBCat->setCurrentIndex(-1);
}

void CashBookFrm::ShowCashBookCompanyName()
{
    const QString code = ui_->CompCode->currentText();
    if (code.isEmpty()) { ui_->CompDesc->clear(); return; }
    try {
        ui_->CompDesc->setText(QueryValue(QStringLiteral("SELECT CompDesc FROM CompMast WHERE CompCode = ?"), {code}));
    } catch (const DbError&) {
        ui_->CompDesc->clear();
    }
}

void CashBookFrm::searchEntry()
{
    const QString picked = PickFromLookup(this, QStringLiteral("CashBookPop"));
    if (picked.isEmpty()) return;
    ui_->CashBookNo->setText(picked);
    LoadCashBookEntry();
}

bool CashBookFrm::LoadCashBookEntry()
{
    const QString no = ui_->CashBookNo->text().trimmed();
    const CashBookLoad l = ::LoadCashBookEntry(no);
    if (!l.ok) {
        MsgBox(QStringLiteral("an error occur during reading record\n") + l.error, MsgCritical, ActionTitle);
        return false;
    }
    if (!l.found) {
        MsgBox(QStringLiteral("Cash Book transaction ") + no + QStringLiteral(" not found"), MsgCritical, ActionTitle);
        ClearCashBookForm();
        FillCashBookLists();
        return false;
    }
    const CashBookEntry& e = l.entry;
    if (ui_->CompCode->findText(e.CompCode) < 0) ui_->CompCode->addItem(e.CompCode);
    ui_->CompCode->setCurrentIndex(ui_->CompCode->findText(e.CompCode));
    ui_->CashBookNo->setText(e.DocID);
    ui_->TranDate->setText(FormatDate(e.TranDate));
    ui_->TranType->setCurrentIndex(ui_->TranType->findText(e.TranType));
    ui_->TranDesc->setText(e.TranDesc);
    ui_->TranMemo->setPlainText(e.TranMemo);
    ui_->TranAmt->setText(e.TranAmt.toDisplay());
    ui_->CBCat->setCurrentIndex(ui_->CBCat->findText(e.CatCode));
    return true;
}

void CashBookFrm::SaveCmdClick()
{
    const bool stored = !ui_->CashBookNo->text().trimmed().isEmpty();
    if (stored && !UserAllowEdit) {
        SupervisorApproved = false;
        frmUserSignIn sign(this);
        ShowModal(sign);
    }
    if (stored && !UserAllowEdit && !SupervisorApproved) {
        MsgBox(tr("User %1 Level not allow to edit or delete record").arg(CurrentUserID), MsgCritical, ActionTitle);
        return;
    }
    if (ui_->TranAmt->text().trimmed().isEmpty()) ui_->TranAmt->setText(QStringLiteral("0"));
    if (ui_->TranDate->text().trimmed().isEmpty()) ui_->TranDate->setText(GetServerDate(true));
    auto fail = [this](QWidget* box, const QString& text) {
        MsgBox(text, MsgCritical, ActionTitle);
        box->setFocus();
    };
    if (ui_->CompCode->currentText().isEmpty())
        return fail(ui_->CompCode, tr("Company Code is require, Please check"));
    if (ui_->TranType->currentIndex() < 0)
        return fail(ui_->TranType, tr("Transaction Type is require, Please check"));
    const auto amt = Money::parse(ui_->TranAmt->text());
    if (!amt || *amt <= Money())
        return fail(ui_->TranAmt, tr("Amount cannot be %1").arg(ui_->TranAmt->text()));
    if (ui_->TranDesc->text().trimmed().isEmpty())
        return fail(ui_->TranDesc, tr("Transaction Description is require, Please check"));
    if (ui_->CBCat->currentIndex() < 0)
        return fail(ui_->CBCat, tr("Category is require, Please check"));
    QApplication::beep();
    if (MsgBox(tr("Confirm Save ?"), MsgYesNo | MsgQuestion, ActionTitle) != MsgResYes) return;
    CashBookEntry e;
    e.DocID = ui_->CashBookNo->text().trimmed();
    e.CompCode = ui_->CompCode->currentText();
    const QString dt = ui_->TranDate->text().trimmed();
    if (const auto full = ParseDateTime(dt)) e.TranDate = *full;
    else e.TranDate = QDateTime(ParseDate(dt).value_or(ServerToday()), QTime(0, 0));
    e.TranType = ui_->TranType->currentText();
    e.TranDesc = ui_->TranDesc->text();
    e.TranMemo = ui_->TranMemo->toPlainText();
    e.TranAmt = *amt;
    e.CatCode = ui_->CBCat->currentText();
    if (const auto tooLong = FindTooLongValue(QStringLiteral("CashBook"), {QStringLiteral("TranDesc"), QStringLiteral("TranMemo")},
                                              [&](const QString& c) { return c == QLatin1String("TranDesc") ? e.TranDesc : e.TranMemo; })) {
        MsgBox(ColumnTooLongMessage(*tooLong), MsgCritical, ActionTitle);
        return;
    }
    const CashBookSave s = SaveCashBookEntry(e);
    if (!s.ok) {
        MsgBox(QStringLiteral("an error occur during saving record\n") + s.error, MsgCritical, ActionTitle);
        return;
    }
    MsgBox(tr("Cash Book Transaction saved"), MsgInformation, ActionTitle);
    ClearCashBookForm();
    FillCashBookLists();
}

void CashBookFrm::DeleteClick()
{
    const QString no = ui_->CashBookNo->text().trimmed();
    if (no.isEmpty()) return;
    if (!UserAllowDelete) {
        MsgBox(QStringLiteral("You are not allow to delete record"), MsgCritical, ActionTitle);
        return;
    }
    if (MsgBox(QStringLiteral("Confirm to delete cash book transaction ") + no, MsgYesNo | MsgExclamation, ActionTitle) != MsgResYes) return;
    const CashBookDelete d = DeleteCashBookEntry(no);
    if (!d.ok) {
        MsgBox(QStringLiteral("an error occur during deleting record\n") + d.error, MsgCritical, ActionTitle);
        return;
    }
    MsgBox(QStringLiteral("Cash book transaction ") + no + QStringLiteral(" deleted, please recalculate your cash book balance"),
           MsgInformation, ActionTitle);
    ClearCashBookForm();
    FillCashBookLists();
}
