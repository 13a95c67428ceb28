/*
 * Edits one self-billed invoice with its supplier and lines, saves and submits it, cancels it or
 * asks its status. Between screen and store it travels as a SelfBill: readForm builds one from the
 * boxes and the grid, loadBill and loadLines put one back. clearScreen followed by loadDefaults
 * gives a blank bill and, through companyPick, puts the company's supplier block and token into
 * ep_ for the service calls. filling_ is raised while these methods write grid cells, so that
 * cellEdited does not take them for the user's edits.
 */
#include "einvoice/ui/SelfBillFrm.h"
#include "core/ui/firstbox.h"
#include "core/datecheck.h"
#include "ui_SelfBillFrm.h"
#include "core/dates.h"
#include "core/format.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/ui/CalendarFrm.h"
#include "core/ui/lists_ui.h"
#include "core/ui/modal.h"
#include "core/ui/screenrules.h"
#include "einvoice/profile.h"
#include "einvoice/seller.h"
#include "lookup/ui/PopupFrm.h"
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {
const QString kCaption = QStringLiteral("Self-Bill Submission");
// kFill is for the bill number while it can be typed, kReadOnly for when a loaded bill has locked
// it.
const QColor kFill(255, 255, 192);
const QColor kReadOnly(255, 192, 192);
namespace LineCol {
// Positions in the grid and in the starting values of addLine, so a new column needs a value there
// too. Count is the number of columns and must stay last.
enum : int { No = 0, Desc = 1, Qty = 2, Class = 3, Tax = 4, Rate = 5, TaxAmt = 6, Amt = 7, Count = 8 };
}

void paint(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
}
// Drops thousands commas, so "1,234.50" is read as 1234.50. Text that is no amount gives a default
// Money, the value the totals start from, instead of an error.
Money moneyOf(const QString& text)
{
    QString t = text;
    return Money::parse(t.remove(QLatin1Char(',')).trimmed()).value_or(Money());
}
}

SelfBillFrm::SelfBillFrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::SelfBillFrm>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The members are short names for widgets the dialog owns.
    SID = ui->SID;
    TrxDate = ui->TrxDate;
    InvoiceNo = ui->InvoiceNo;
    SuppName = ui->SuppName;
    SuppSST = ui->SuppSST;
    SuppIDNo = ui->SuppIDNo;
    SuppTin = ui->SuppTin;
    SuppMiscCode = ui->SuppMiscCode;
    SuppBankAcc = ui->SuppBankAcc;
    SelfBillStatus = ui->SelfBillStatus;
    uuid = ui->uuid;
    SuppPostCode = ui->SuppPostCode;
    SuppCity = ui->SuppCity;
    SuppState = ui->SuppState;
    SuppCountry = ui->SuppCountry;
    SuppTel = ui->SuppTel;
    SuppEmail = ui->SuppEmail;
    SelfBillTaxAmt = ui->SelfBillTaxAmt;
    SelfBillAmt = ui->SelfBillAmt;
    SuppAdd = ui->SuppAdd;
    Result = ui->Result;
    CompCode = ui->CompCode;
    SuppIDType = ui->SuppIDType;
    SelfBillTaxCat = ui->SelfBillTaxCat;
    SaveCmd = ui->SaveCmd;
    CmdStatus = ui->CmdStatus;
    CmdClear = ui->CmdClear;
    CancelCmd = ui->CancelCmd;
    SSCommand3 = ui->SSCommand3;
    SSCommand4 = ui->SSCommand4;
    Command1 = ui->Command1;
    CalSearch = ui->CalSearch;
    UserID = ui->UserID;
    Label14 = ui->Label14;
    Label10 = ui->Label10;
    Label12 = ui->Label12;
    Label7 = ui->Label7;
    vsd = ui->vsd;
    QPushButton* classBtn = ui->SSCommand1;
    QPushButton* taxBtn = ui->SSCommand2;
    QPushButton* Command3 = ui->Command3;
    QPushButton* SearchCmd1 = ui->SearchCmd1;
    QPushButton* Command2 = ui->Command2;
    vsd->horizontalHeader()->setSectionResizeMode(LineCol::Desc, QHeaderView::Stretch);
    // Brings the Insert and Delete keys of the grid to eventFilter.
    vsd->installEventFilter(this);
    Result->hide();

    LimitToColumns(this, QStringLiteral("SelfBillMast"));
    TabMovesFocus(this);
    for (QLineEdit* b : {SID, TrxDate, InvoiceNo, SuppName, SuppSST, SuppIDNo, SuppTin, SuppMiscCode, SuppBankAcc, SuppPostCode,
                         SuppCity, SuppState, SuppCountry, SuppTel, SuppEmail})
        EnterMovesOn(b);

    // The handlers copy this lambda, because it is a local that is gone when the constructor ends.
    auto refuse = [this](QWidget* box, const QString& text) {
        MsgBox(text, MsgCritical, caption());
        box->setFocus();
    };
    // An empty date may be left; saving asks for it.
    OnLeave(TrxDate, [this, refuse] {
        if (TrxDate->text().trimmed().isEmpty()) return;
        if (const auto d = ParseTypedDate(TrxDate->text())) TrxDate->setText(FormatDate(*d));
        else refuse(TrxDate, QStringLiteral("Invalid Date"));
    });
    for (QLineEdit* b : {InvoiceNo, SuppName, SuppSST}) OnLeave(b, [b] { b->setText(b->text().toUpper()); });
    // Tidies a code to trimmed upper case and then looks it up. A database error counts as not
    // found, so the user is sent back to the box.
    auto code = [this, refuse](QLineEdit* box, EInvCode kind) {
        OnLeave(box, [this, box, kind, refuse] {
            box->setText(box->text().trimmed().toUpper());
            if (box->text().isEmpty()) return;
            bool known = false;
            try {
                known = EInvCodeExists(kind, box->text());
            } catch (const DbError&) {
            }
            if (!known) refuse(box, InvalidCodeMessage(kind));
        });
    };
    code(SuppMiscCode, EInvCode::Misc);
    code(SuppState, EInvCode::State);
    code(SuppCountry, EInvCode::Country);
    // The label is the connection's context, so the connection ends with it. A failed lookup
    // blanks the name and shows no message, as this runs while the user types.
    auto name = [](QLineEdit* box, QLabel* label, EInvCode kind) {
        connect(box, &QLineEdit::textChanged, label, [box, label, kind] {
            QString n;
            try {
                n = EInvCodeName(kind, box->text());
            } catch (const DbError&) {
            }
            label->setText(n);
        });
    };
    name(SuppMiscCode, Label14, EInvCode::Misc);
    name(SuppState, Label10, EInvCode::State);
    name(SuppCountry, Label12, EInvCode::Country);
    OnLeave(SuppEmail, [this, refuse] {
        if (!SuppEmail->text().isEmpty() && !SuppEmail->text().contains(QLatin1Char('@')))
            refuse(SuppEmail, QStringLiteral("Invalid email"));
    });
    // The code is only tested as a number and not rewritten, so the leading zero of "05000" is
    // kept.
    OnLeave(SuppPostCode, [this, refuse] {
        bool ok = false;
        SuppPostCode->text().toDouble(&ok);
        if (!SuppPostCode->text().isEmpty() && !ok) refuse(SuppPostCode, QStringLiteral("Invalid Post Code"));
    });
    // Hyphens go first: "+6012-3456789" becomes "+60123456789" and passes. "012-3456789" becomes
    // "0123456789", which is a number but is refused for not starting with +6.
    OnLeave(SuppTel, [this, refuse] {
        if (SuppTel->text().isEmpty()) return;
        SuppTel->setText(SuppTel->text().trimmed().remove(QLatin1Char('-')));
        const QString t = SuppTel->text();
        bool number = false;
        t.toDouble(&number);
        if (!number || t.contains(QLatin1Char(' '))) refuse(SuppTel, QStringLiteral("Invalid Phone format"));
        else if (!t.startsWith(QLatin1String("+6")))
            refuse(SuppTel, QStringLiteral("Invalid Phone format") + QLatin1Char('\n') + Label7->text());
    });
    // The search needs an ID type and an ID number, and an empty TIN box so that it does not
    // overwrite a TIN. Each of the three boxes can change the answer, so each calls this.
    auto updateTin = [this] {
        Command1->setEnabled(!SuppIDType->currentText().isEmpty() && !SuppIDNo->text().isEmpty() && SuppTin->text().isEmpty());
    };
    connect(SuppIDType, &QComboBox::currentIndexChanged, this, updateTin);
    connect(SuppIDNo, &QLineEdit::textChanged, this, updateTin);
    connect(SuppTin, &QLineEdit::textChanged, this, updateTin);
    // A uuid means the bill has been submitted, so saving, which submits again, is turned off.
    connect(uuid, &QLineEdit::textChanged, this, [this](const QString& t) { SaveCmd->setEnabled(t.isEmpty()); });
    auto lookup = [this](const char* mode, QLineEdit* box) {
        const QString picked = PickFromLookup(this, QString::fromLatin1(mode));
        if (!picked.isEmpty()) box->setText(picked);
    };
    connect(SearchCmd1, &QPushButton::clicked, this, [lookup, this] { lookup("eStatePop", SuppState); });
    connect(Command2, &QPushButton::clicked, this, [lookup, this] { lookup("eCountryPop", SuppCountry); });
    connect(Command3, &QPushButton::clicked, this, [lookup, this] { lookup("eMiscPop", SuppMiscCode); });
    // This button and the next open the code lists for reading only; the pick is dropped, as each
    // grid line has its own choice boxes.
    connect(classBtn, &QPushButton::clicked, this, [this] {
        PickFromLookup(this, QStringLiteral("eClassPop"));
    });
    connect(taxBtn, &QPushButton::clicked, this, [this] {
        PickFromLookup(this, QStringLiteral("eTaxPop"));
    });
    connect(SSCommand3, &QPushButton::clicked, this, [this] {
        const QString picked = PickFromLookup(this, QStringLiteral("SelfBillPop"));
        if (picked.isEmpty()) return;
        SID->setText(picked);
        // A bill that cannot be loaded leaves a blank screen, not a number beside another bill's
        // data.
        if (!loadBill()) {
            clearScreen();
            loadDefaults();
        }
    });
    OnLeave(SID, [this] {
        // The box is disabled while a bill is on screen; loading again then would overwrite the
        // user's edits.
        if (SID->text().trimmed().isEmpty() || !SID->isEnabled()) return;
        if (!loadBill()) {
            clearScreen();
            loadDefaults();
        }
    });
    connect(CalSearch, &QPushButton::clicked, this, [this] { PickDateInto(TrxDate); });
    connect(SaveCmd, &QPushButton::clicked, this, &SelfBillFrm::SaveCmd_Click);
    connect(SSCommand4, &QPushButton::clicked, this, &SelfBillFrm::SSCommand4_Click);
    connect(CmdStatus, &QPushButton::clicked, this, &SelfBillFrm::CmdStatus_Click);
    connect(Command1, &QPushButton::clicked, this, &SelfBillFrm::Command1_Click);
    // A double click on this box has no signal to connect to, so its events are watched; it opens
    // the reply box.
    UserID->installEventFilter(this);
    connect(CmdClear, &QPushButton::clicked, this, [this] {
        clearScreen();
        loadDefaults();
    });
    connect(CancelCmd, &QPushButton::clicked, this, [this] {
        // The first press closes an open reply box, the next one the screen.
        if (Result->isVisible()) Result->hide();
        else reject();
    });
    connect(vsd, &QTableWidget::cellChanged, this, &SelfBillFrm::cellEdited);
    // activated fires only for the user's own choice, so code that sets the company must call
    // companyPick itself, as loadDefaults and loadBill do.
    connect(CompCode, &QComboBox::activated, this, &SelfBillFrm::companyPick);

    clearScreen();
    loadDefaults();
    FocusFirstBoxOnOpen(this);
}

SelfBillFrm::~SelfBillFrm() = default;

QString SelfBillFrm::caption() const { return kCaption; }

// Empties the screen but leaves the reply box, so the last reply can still be read. loadDefaults
// has to follow before the screen is used.
void SelfBillFrm::clearScreen()
{
    SID->clear();
    SID->setEnabled(true);
    paint(SID, kFill);
    UserID->clear();
    InvoiceNo->clear();
    TrxDate->clear();
    // Removes the list's items too, not just the choice; until loadDefaults fills it again, no
    // company can be found in it.
    CompCode->clear();
    for (QLineEdit* b : {SuppTin, SuppIDNo, SuppMiscCode, SuppBankAcc, SuppSST, SuppName, SuppTel, SuppEmail, SuppPostCode,
                         SuppCity, SuppState, SuppCountry, SelfBillTaxAmt, SelfBillAmt, SelfBillStatus, uuid})
        b->clear();
    SuppAdd->clear();
    SuppIDType->setCurrentIndex(-1);
    SelfBillTaxCat->setCurrentIndex(-1);
    // Removing the rows also deletes their items and choice boxes.
    vsd->setRowCount(0);
}

void SelfBillFrm::loadDefaults()
{
    CompCode->setEnabled(FillList(CompCode, QStringLiteral("CompMast"), QStringLiteral("CompCode"), false));
    CompCode->setCurrentIndex(CompCode->findText(CurrentCompCode));
    // Setting the index does not fire activated, hence the direct call. It puts the supplier block
    // and token into ep_.
    if (CompCode->currentIndex() >= 0) companyPick();
    FillList(SelfBillTaxCat, QStringLiteral("eTax"), QStringLiteral("TaxCode"), false);
    classCodes_.clear();
    taxCodes_.clear();
    try {
        // Kept for addLine, which gives each new line its own choice boxes with these codes.
        const Recordset c = OpenQuery(QStringLiteral("SELECT ClassCode FROM eClass ORDER BY ClassCode"));
        for (int i = 0; i < c.rowCount(); ++i) classCodes_ << c.text(i, 0);
        const Recordset t = OpenQuery(QStringLiteral("SELECT TaxCode FROM eTax ORDER BY TaxCode"));
        for (int i = 0; i < t.rowCount(); ++i) taxCodes_ << t.text(i, 0);
        // Read into a separate object, of which only the three addresses are taken over, so the
        // supplier block and token that companyPick has just stored in ep_ stay untouched.
        SelfBillEndpoints read;
        LoadSelfBillSettings(read);
        ep_.submitUrl = read.submitUrl;
        ep_.statusUrl = read.statusUrl;
        ep_.cancelUrl = read.cancelUrl;
    } catch (const DbError&) {
    }
    // The tax code a new line starts with as well. If eTax has no such code nothing is selected,
    // and saving asks for one.
    SelfBillTaxCat->setCurrentIndex(SelfBillTaxCat->findText(QStringLiteral("06")));
    TrxDate->setText(FormatDate(ServerToday()));
    SuppIDType->setCurrentIndex(-1);
    Command1->setEnabled(false);
}

// Everything tied to the former company is dropped first, so a refusal or an error on the way
// cannot leave its token or credentials in use for the new one.
void SelfBillFrm::companyPick()
{
    ep_.supplierBlock.clear();
    ep_.token.clear();
    credentials_ = {};
    if (!CheckCompanyAccess(CompCode)) {
        SaveCmd->setEnabled(false);
        return;
    }
    try {
        // The taxpayer lookup runs with the buying company's own credentials.
        credentials_ = ChooseTaxCredentials(CompCode->currentText());
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("an error occur during reading record") + QLatin1Char('\n') + e.text(), MsgCritical, caption());
    }
    QString why;
    {
        BusyCursor busy;
        ep_.supplierBlock = GetSupplierBlockAndToken(CompCode->currentText(), ep_.token, &why);
    }
    // An empty block means failure, and without it saving stays off.
    if (!ep_.supplierBlock.isEmpty()) {
        // Turned on without regard to the uuid, which is why loadBill tests the uuid again after
        // its call.
        SaveCmd->setEnabled(true);
        return;
    }
    MsgBox(SupplierFailureText(why), MsgCritical, caption());
    SaveCmd->setEnabled(false);
}

void SelfBillFrm::Command1_Click()
{
    if (SuppIDType->currentText().isEmpty() || SuppIDNo->text().isEmpty()) return;
    // Each click fetches its own token; the search replies go to the reply box.
    QString token;
    // Starts from the text on show, so the box keeps it if the search adds no reply.
    QString reply = Result->toPlainText();
    QString tin = SuppTin->text();
    {
        BusyCursor busy;
        LookupTin({SuppIDType->currentText(), SuppIDNo->text(), credentials_, &token, caption(), &reply}, tin);
    }
    Result->setPlainText(reply);
    SuppTin->setText(tin);
}

// Appends a line with quantity 1, tax code 06 and zero amounts. The line number stays empty until
// recalcTotals or loadLines writes it.
void SelfBillFrm::addLine()
{
    // Setting the items fires cellChanged, which would start the checks on a half-built row.
    filling_ = true;
    const int r = vsd->rowCount();
    vsd->insertRow(r);
    const QStringList values{QString(), QString(), QStringLiteral("1"), QString(), QStringLiteral("06"),
                             QStringLiteral("0.00"), QStringLiteral("0.00"), QStringLiteral("0.00")};
    for (int c = 0; c < LineCol::Count; ++c) {
        auto* item = new QTableWidgetItem(values[c]);
        // The number can be seen but not edited, as the code assigns it.
        if (c == LineCol::No) item->setFlags(Qt::ItemIsEnabled);
        if (c >= LineCol::Qty && c != LineCol::Class && c != LineCol::Tax) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        vsd->setItem(r, c, item);
    }
    // The choice box covers the cell, but the item beneath holds the value: readForm and the save
    // checks read only the items.
    for (int c : {int(LineCol::Class), int(LineCol::Tax)}) {
        auto* pick = new QComboBox(vsd);
        pick->setObjectName(c == LineCol::Class ? QStringLiteral("ClassPick") : QStringLiteral("TaxPick"));
        pick->addItems(c == LineCol::Class ? classCodes_ : taxCodes_);
        pick->setCurrentIndex(pick->findText(values[c]));
        // The row is looked for when the pick changes, not remembered, because deleting a line
        // moves those below it. A box made in row 2 is in row 1 once row 0 is gone, and a
        // remembered 2 would write into the wrong line.
        connect(pick, &QComboBox::currentTextChanged, vsd, [this, pick, c](const QString& t) {
            for (int row = 0; row < vsd->rowCount(); ++row)
                if (vsd->cellWidget(row, c) == pick) vsd->item(row, c)->setText(t);
        });
        vsd->setCellWidget(r, c, pick);
    }
    filling_ = false;
}

// A line without a description goes without a question. The totals are redone even when the user
// declines, which changes nothing then.
void SelfBillFrm::deleteLine()
{
    const int r = vsd->currentRow();
    if (r < 0 || r >= vsd->rowCount()) return;
    const QString desc = vsd->item(r, LineCol::Desc)->text();
    if (desc.isEmpty()
        || MsgBox(QStringLiteral("Confirm to delete line ") + desc + QStringLiteral(" ?"), MsgYesNo | MsgExclamation, caption())
               == MsgResYes)
        vsd->removeRow(r);
    recalcTotals();
}

bool SelfBillFrm::eventFilter(QObject* o, QEvent* e)
{
    if (o == UserID && e->type() == QEvent::MouseButtonDblClick) {
        if (Result->isHidden()) {
            Result->show();
            Result->raise();
        }
        // The double click counts as handled even when the reply box is already open.
        return true;
    }
    // While a cell is being edited its editor has the focus, so Delete there removes text and not
    // the line.
    if (o == vsd && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Insert) {
            addLine();
            // Gives the new line its number; addLine leaves that out.
            recalcTotals();
            return true;
        }
        if (key == Qt::Key_Delete) {
            if (vsd->rowCount() > 0) deleteLine();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// Tidies and checks a cell the user has changed. A bad entry is reported and replaced by a
// default, so the grid keeps only readable numbers.
void SelfBillFrm::cellEdited(int r, int c)
{
    if (filling_) return;
    QTableWidgetItem* item = vsd->item(r, c);
    if (!item) return;
    // The corrections below write cells themselves and would otherwise call this method again.
    filling_ = true;
    if (c == LineCol::Qty) {
        QString t = item->text();
        bool ok = false;
        // "1,200" is read as 1200. The quantity enters neither the tax nor the totals: the amount
        // is that of the whole line.
        const double q = t.remove(QLatin1Char(',')).trimmed().toDouble(&ok);
        if (ok) item->setText(FormatCount(q));
        else {
            MsgBox(QStringLiteral("Invalid Qty"), MsgCritical, caption());
            item->setText(QStringLiteral("1"));
        }
    } else if (c == LineCol::Rate || c == LineCol::TaxAmt || c == LineCol::Amt) {
        QString t = item->text();
        const auto m = Money::parse(t.remove(QLatin1Char(',')).trimmed());
        if (m) item->setText(FormatMoney(m->toSql()));
        else {
            MsgBox(QStringLiteral("Invalid Amount"), MsgCritical, caption());
            item->setText(QStringLiteral("0.00"));
        }
        // The tax follows the rate and the amount; typed into its own cell it stands.
        if (c != LineCol::TaxAmt)
            vsd->item(r, LineCol::TaxAmt)
                ->setText(FormatMoney(SelfBillLineTax(moneyOf(vsd->item(r, LineCol::Amt)->text()),
                                                      moneyOf(vsd->item(r, LineCol::Rate)->text()))
                                          .toSql()));
    }
    filling_ = false;
    // Called after filling_ is lowered, since recalcTotals raises and lowers it itself. Columns
    // before the rate do not affect the totals.
    if (c >= LineCol::Rate) recalcTotals();
}

// Adds up the lines: amounts of 100.00 and 50.00 with taxes of 6.00 and 3.00 give 150.00 and 9.00.
// It ends with filling_ false, so it must not be called in the middle of a fill.
void SelfBillFrm::recalcTotals()
{
    filling_ = true;
    Money tax, amt;
    for (int r = 0; r < vsd->rowCount(); ++r) {
        // Empty amounts become 0.00, so they do not hold up the save as missing values.
        for (int c : {int(LineCol::TaxAmt), int(LineCol::Amt)})
            if (vsd->item(r, c)->text().isEmpty()) vsd->item(r, c)->setText(QStringLiteral("0.00"));
        // Numbers run from 1 without gaps, also after a line in the middle was deleted.
        vsd->item(r, LineCol::No)->setText(QString::number(r + 1));
        tax += moneyOf(vsd->item(r, LineCol::TaxAmt)->text());
        amt += moneyOf(vsd->item(r, LineCol::Amt)->text());
    }
    SelfBillTaxAmt->setText(FormatMoney(tax.toSql()));
    SelfBillAmt->setText(FormatMoney(amt.toSql()));
    filling_ = false;
}

// Takes the bill as the screen shows it. The totals come from their boxes and are not added up
// again, so each change of an amount must have passed through recalcTotals.
SelfBill SelfBillFrm::readForm() const
{
    SelfBill b;
    b.SID = SID->text();
    b.InvoiceNo = InvoiceNo->text();
    // A date that cannot be read becomes an invalid QDate.
    b.TrxDate = ParseTypedDate(TrxDate->text()).value_or(QDate());
    b.CompCode = CompCode->currentText();
    b.SuppTin = SuppTin->text();
    b.SuppIDNo = SuppIDNo->text();
    b.SuppIDType = SuppIDType->currentText();
    b.SuppMiscCode = SuppMiscCode->text();
    b.SuppBankAcc = SuppBankAcc->text();
    b.SuppSST = SuppSST->text();
    b.SuppName = SuppName->text();
    b.SuppTel = SuppTel->text();
    b.SuppEmail = SuppEmail->text();
    b.SuppAdd = SuppAdd->toPlainText();
    b.SuppPostCode = SuppPostCode->text();
    b.SuppCity = SuppCity->text();
    b.SuppState = SuppState->text();
    b.SuppCountry = SuppCountry->text();
    b.SelfBillTaxAmt = moneyOf(SelfBillTaxAmt->text());
    b.SelfBillTaxCat = SelfBillTaxCat->currentText();
    b.SelfBillAmt = moneyOf(SelfBillAmt->text());
    b.SelfBillStatus = SelfBillStatus->text();
    b.uuid = uuid->text();
    for (int r = 0; r < vsd->rowCount(); ++r) {
        SelfBillLine l;
        l.desc = vsd->item(r, LineCol::Desc)->text();
        // Commas are removed first, because toLongLong does not accept the grouped form by default
        // and would give 0.
        l.qty = vsd->item(r, LineCol::Qty)->text().remove(QLatin1Char(',')).toLongLong();
        l.classCode = vsd->item(r, LineCol::Class)->text();
        l.taxCode = vsd->item(r, LineCol::Tax)->text();
        l.taxPer = moneyOf(vsd->item(r, LineCol::Rate)->text());
        l.taxAmt = moneyOf(vsd->item(r, LineCol::TaxAmt)->text());
        l.amt = moneyOf(vsd->item(r, LineCol::Amt)->text());
        b.lines << l;
    }
    return b;
}

// Checks, saves and then submits, in this order, so that a failed submission leaves a stored bill
// to send again.
void SelfBillFrm::SaveCmd_Click()
{
    // The order here is the order in which gaps are reported, one at a time, with the focus put on
    // the box. Invoice number, SST number, bank account and email may stay empty.
    const std::pair<QWidget*, const char*> required[] = {
        {TrxDate, "Date required"},          {CompCode, "Company Code required"}, {SuppName, "Company Name reqired"},
        {SuppIDType, "ID Type reqired"},     {SuppIDNo, "ID No reqired"},         {SuppTin, "Tin No reqired"},
        {SuppMiscCode, "Misc Code reqired"}, {SuppAdd, "Address reqired"},        {SuppPostCode, "Post Code reqired"},
        {SuppCity, "City reqired"},          {SuppState, "State Code reqired"},   {SuppCountry, "Country Code reqired"},
        {SuppTel, "Phone reqired"},          {SelfBillTaxCat, "Tax Code reqired"}};
    for (const auto& [box, text] : required) {
        QString v;
        // The boxes are of three kinds, and the cast finds which; a widget of another kind would
        // count as empty.
        if (auto* e = qobject_cast<QLineEdit*>(box)) v = e->text();
        else if (auto* c = qobject_cast<QComboBox*>(box)) v = c->currentText();
        else if (auto* p = qobject_cast<QPlainTextEdit*>(box)) v = p->toPlainText();
        if (v.isEmpty()) {
            MsgBox(QString::fromLatin1(text), MsgCritical, caption());
            box->setFocus();
            return;
        }
    }
    if (vsd->rowCount() == 0) {
        MsgBox(QStringLiteral("Item Description required"), MsgCritical, caption());
        vsd->setFocus();
        return;
    }
    // Goes row by row and stops at the first empty cell. Column 0 is left out because the code
    // numbers it.
    for (int r = 0; r < vsd->rowCount(); ++r)
        for (int c = 1; c < LineCol::Count; ++c)
            if (vsd->item(r, c)->text().isEmpty()) {
                MsgBox(QStringLiteral("Item No ") + QString::number(r + 1) + QLatin1Char(' ')
                           + vsd->horizontalHeaderItem(c)->text() + QStringLiteral("  reqired"),
                       MsgCritical, caption());
                vsd->setFocus();
                vsd->setCurrentCell(r, c);
                return;
            }
    if (MsgBox(QStringLiteral("Confirm to save and submit ? "), MsgYesNo | MsgExclamation, caption()) != MsgResYes) return;
    SelfBill bill = readForm();
    QString err;
    bool saved;
    {
        BusyCursor busy;
        saved = SaveSelfBill(bill, &err);
    }
    if (!saved) {
        MsgBox(QStringLiteral("an error occur during saving record") + QLatin1Char('\n') + err, MsgCritical, caption());
        return;
    }
    // The number comes back in bill from the save. Showing and locking it makes another try carry
    // the same number, and stops leaving the box from loading the bill.
    SID->setText(bill.SID);
    SID->setEnabled(false);
    SelfBillOutcome out;
    {
        BusyCursor busy;
        out = SubmitSelfBill(bill, ep_);
    }
    Result->setPlainText(out.reply);
    // No return here: the tests on ok below still decide what the user sees and what stays on
    // screen.
    if (!out.sent && !out.error.isEmpty())
        MsgBox(QStringLiteral("an error occur during submission") + QLatin1Char('\n') + out.error, MsgCritical, caption());
    if (out.ok && !out.recorded) {
        // Sent well but not stored here: the uuid is in the day log; no second submission.
        uuid->setText(out.value);
        MsgBox(QStringLiteral("Submitted, uuid ") + out.value + QStringLiteral(", but not recorded here: ") + out.error,
               MsgCritical, caption());
        return;
    }
    // The reply is opened so the reason can be read, and the screen keeps the bill with its number
    // for another save.
    if (!out.ok) {
        Result->show();
        Result->raise();
        MsgBox(QStringLiteral("Record Saved and Submited Failed, Please Save Again"), MsgInformation, caption());
        return;
    }
    MsgBox(QStringLiteral("Record Saved and Submited Successfully"), MsgInformation, caption());
    const QString sid = bill.SID;
    // The bill is read back from the store to show what was recorded. loadDefaults must come
    // between, as clearScreen empties the company list that loadBill searches.
    clearScreen();
    loadDefaults();
    SID->setText(sid);
    loadBill();
}

// Returns false, after its message, before any box has been touched; clearing the screen is left
// to the caller.
bool SelfBillFrm::loadBill()
{
    SelfBill b;
    bool found = false;
    try {
        BusyCursor busy;
        b = LoadSelfBill(SID->text().trimmed(), &found);
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("an error occur during reading record") + QLatin1Char('\n') + e.text(), MsgCritical, caption());
        return false;
    }
    if (!found) {
        MsgBox(QStringLiteral("Record not found"), MsgCritical, caption());
        return false;
    }
    SID->setText(b.SID);
    InvoiceNo->setText(b.InvoiceNo);
    TrxDate->setText(FormatDate(b.TrxDate));
    CompCode->setCurrentIndex(CompCode->findText(b.CompCode));
    // Setting the index does not start a company pick, so it is done here; the service calls then
    // use the token of this bill's company and not of the one chosen before.
    companyPick();
    SuppTin->setText(b.SuppTin);
    SuppIDNo->setText(b.SuppIDNo);
    SuppIDType->setCurrentIndex(SuppIDType->findText(b.SuppIDType));
    SuppMiscCode->setText(b.SuppMiscCode);
    SuppBankAcc->setText(b.SuppBankAcc);
    SuppSST->setText(b.SuppSST);
    SuppName->setText(b.SuppName);
    SuppTel->setText(b.SuppTel);
    SuppEmail->setText(b.SuppEmail);
    SuppAdd->setPlainText(b.SuppAdd);
    SuppPostCode->setText(b.SuppPostCode);
    SuppCity->setText(b.SuppCity);
    SuppState->setText(b.SuppState);
    SuppCountry->setText(b.SuppCountry);
    // The stored totals are shown as they are, not worked out from the lines.
    SelfBillTaxAmt->setText(FormatMoney(b.SelfBillTaxAmt.toSql()));
    SelfBillTaxCat->setCurrentIndex(SelfBillTaxCat->findText(b.SelfBillTaxCat));
    SelfBillAmt->setText(FormatMoney(b.SelfBillAmt.toSql()));
    SelfBillStatus->setText(b.SelfBillStatus);
    uuid->setText(b.uuid);
    // companyPick may have turned saving on again, and an unchanged uuid fires no signal to turn
    // it off, so it is tested here once more.
    if (!b.uuid.isEmpty()) SaveCmd->setEnabled(false);
    UserID->setText(QStringLiteral("User ID : ") + b.UserID + QStringLiteral(" Submited at ")
                    + b.DateCreated.toString(QStringLiteral("dd-MM-yyyy h:mm AP")) + QLatin1Char(' '));
    loadLines(b);
    // With the box locked, leaving it does not load the bill again over the user's changes.
    // clearScreen unlocks it.
    SID->setEnabled(false);
    paint(SID, kReadOnly);
    return true;
}

void SelfBillFrm::loadLines(const SelfBill& b)
{
    vsd->setRowCount(0);
    for (const SelfBillLine& l : b.lines) {
        // addLine builds the items and choice boxes, and the stored values then replace its
        // defaults. It lowers filling_ on its way out, so the flag is raised again after it.
        addLine();
        filling_ = true;
        const int r = vsd->rowCount() - 1;
        vsd->item(r, LineCol::No)->setText(QString::number(r + 1));
        vsd->item(r, LineCol::Desc)->setText(l.desc);
        vsd->item(r, LineCol::Qty)->setText(QString::number(l.qty));
        for (auto [c, v] : {std::pair{int(LineCol::Class), l.classCode}, {int(LineCol::Tax), l.taxCode}}) {
            auto* pick = static_cast<QComboBox*>(vsd->cellWidget(r, c));
            // A stored code that has left the code table is added to this line's list, so an old
            // bill still shows it.
            if (pick->findText(v) < 0) pick->addItem(v);
            pick->setCurrentIndex(pick->findText(v));
            // Written directly, because the choice box gives no signal when its value stays the
            // same, as with a stored 06 that addLine has already chosen.
            vsd->item(r, c)->setText(v);
        }
        vsd->item(r, LineCol::Rate)->setText(FormatMoney(l.taxPer.toSql()));
        vsd->item(r, LineCol::TaxAmt)->setText(FormatMoney(l.taxAmt.toSql()));
        vsd->item(r, LineCol::Amt)->setText(FormatMoney(l.amt.toSql()));
        filling_ = false;
    }
}

// Cancels the bill on screen with the service, after a confirmation.
void SelfBillFrm::SSCommand4_Click()
{
    if (SID->text().isEmpty()) return;
    if (MsgBox(QStringLiteral("Confirm to Cancel Selfbill ") + SID->text() + QStringLiteral(" ?"), MsgYesNo | MsgExclamation, caption())
        != MsgResYes)
        return;
    SelfBillOutcome out;
    {
        BusyCursor busy;
        // The request is built from the screen, so it carries the uuid and status shown there.
        out = CancelSelfBill(readForm(), ep_);
    }
    // Nothing reached the service, so the status and the last reply stay as they are.
    if (!out.sent) {
        MsgBox(QStringLiteral("an error occur during submission") + QLatin1Char('\n') + out.error, MsgCritical, caption());
        return;
    }
    Result->setPlainText(out.reply);
    MsgBox(out.reply, MsgExclamation, caption());
    // The status changes on screen only when the cancellation was also recorded. If it was
    // accepted but not recorded, the user is told so; if it was not accepted, the reply shown
    // above is all.
    if (out.ok && out.recorded) {
        SelfBillStatus->setText(QStringLiteral("Cancelled"));
        MsgBox(QStringLiteral("Selfbill Cancelled"), MsgInformation, caption());
    } else if (out.ok) {
        MsgBox(QStringLiteral("Cancelled, but not recorded here: ") + out.error, MsgCritical, caption());
    }
}

void SelfBillFrm::CmdStatus_Click()
{
    SelfBillOutcome out;
    {
        BusyCursor busy;
        out = GetSelfBillStatus(readForm(), ep_);
    }
    // An empty answer does not wipe the reply already in the box.
    if (!out.reply.isEmpty()) Result->setPlainText(out.reply);
    if (out.sent == false && !out.error.isEmpty()) {
        MsgBox(QStringLiteral("an error occur during Get Status") + QLatin1Char('\n') + out.error, MsgCritical, caption());
        return;
    }
    // Only a good answer replaces the status; otherwise the message repeats the one already shown.
    if (out.ok) SelfBillStatus->setText(out.value);
    MsgBox(QStringLiteral("Status ") + SelfBillStatus->text(), MsgInformation, caption());
}
