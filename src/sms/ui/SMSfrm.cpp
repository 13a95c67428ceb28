/*
 * Runs one dialog whose whole behaviour hangs on the SMS type picked in SMSCat. Choosing a type
 * makes SMSCat_Click rebuild the grid columns and enable the matching filters. SSCommand1_Click
 * then checks the input and fills the grid through addRow, either from ListSmsRecipients or from a
 * text file. SendCmd_Click reads the ticked rows back out of the grid cells and hands them to
 * QueueSms, or to RequeueFailedSms for the resend type. The grid is the only store of a listing,
 * so column indexes must always fit the current type, and changing the type empties it.
 */
#include "sms/ui/SMSfrm.h"
#include "core/access.h"
#include "ui_SMSfrm.h"
#include "core/datecheck.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/format.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/ui/CalendarFrm.h"
#include "core/ui/lists_ui.h"
#include "core/ui/modal.h"
#include "core/ui/screenrules.h"
#include "lookup/ui/PopupFrm.h"
#include "sms/smsqueue.h"
#include "sms/smstemplates.h"
#include "sms/ui/templatefill.h"
#include "sms/smstextfile.h"
#include "sms/ui/focuswatch.h"
#include <QFileDialog>
#include <QHeaderView>
#include <QTextCursor>

namespace {
// Marks a row whose message is already queued: a second Send passes it over.
constexpr int kQueuedRole = Qt::UserRole + 1;

// The position in this array is the column number, so the order must follow SmsCol. The texts are
// only marked for translation here; setGridLayout passes them through tr(). HP stands twice: first
// the recipient's number, later the company's, which ImportSmsTextFile fills from CompMast.
const char* const kHeaders[SmsCol::Count] = {
    QT_TRANSLATE_NOOP("SMSfrm", "No"), QT_TRANSLATE_NOOP("SMSfrm", "Customer Code"), QT_TRANSLATE_NOOP("SMSfrm", "Company"),
    QT_TRANSLATE_NOOP("SMSfrm", "Customer Name"), QT_TRANSLATE_NOOP("SMSfrm", "HP"), QT_TRANSLATE_NOOP("SMSfrm", "Loan ID"),
    QT_TRANSLATE_NOOP("SMSfrm", "Status"), QT_TRANSLATE_NOOP("SMSfrm", "Due Date"), QT_TRANSLATE_NOOP("SMSfrm", "Due Amt"),
    QT_TRANSLATE_NOOP("SMSfrm", "Send"), QT_TRANSLATE_NOOP("SMSfrm", "Content"), QT_TRANSLATE_NOOP("SMSfrm", "Loan Amt"),
    QT_TRANSLATE_NOOP("SMSfrm", "Loan Date"), QT_TRANSLATE_NOOP("SMSfrm", "Installment Amt"), QT_TRANSLATE_NOOP("SMSfrm", "Loan Bal"),
    QT_TRANSLATE_NOOP("SMSfrm", "DOB"), QT_TRANSLATE_NOOP("SMSfrm", "Tel"), QT_TRANSLATE_NOOP("SMSfrm", "HP"),
    QT_TRANSLATE_NOOP("SMSfrm", "Area Code"), QT_TRANSLATE_NOOP("SMSfrm", "Length")};
// Resend rows have their own, shorter column order, so an SmsCol index must not be used on them:
// Send, for example, is column 7 here and column 9 in the list above.
const char* const kResend[SmsResendCol::Count] = {
    QT_TRANSLATE_NOOP("SMSfrm", "No"), QT_TRANSLATE_NOOP("SMSfrm", "Customer Code"), QT_TRANSLATE_NOOP("SMSfrm", "Company"),
    QT_TRANSLATE_NOOP("SMSfrm", "Customer Name"), QT_TRANSLATE_NOOP("SMSfrm", "HP"), QT_TRANSLATE_NOOP("SMSfrm", "Loan ID"),
    QT_TRANSLATE_NOOP("SMSfrm", "Status"), QT_TRANSLATE_NOOP("SMSfrm", "Send"), QT_TRANSLATE_NOOP("SMSfrm", "Date Sent"),
    QT_TRANSLATE_NOOP("SMSfrm", "Sent by"), QT_TRANSLATE_NOOP("SMSfrm", "Content"), QT_TRANSLATE_NOOP("SMSfrm", "ID")};

int sendColumn(int type) { return type == SmsResend ? int(SmsResendCol::Send) : int(SmsCol::Send); }

// Picks the blank first entry if the list has one, otherwise no entry at all; either way filters()
// then reads an empty text for the box.
void clearBox(QComboBox* box) { box->setCurrentIndex(box->count() > 0 && box->itemText(0).isEmpty() ? 0 : -1); }
}

SMSfrm::SMSfrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::SMSfrm>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Kept in a replaceable member so that the Browse button can run without a real file dialog;
    // an empty path, as after a cancel, leaves the file name unchanged.
    chooseFile = [](QWidget* w) { return QFileDialog::getOpenFileName(w, QStringLiteral("Select File")); };
    ui->vsd->verticalHeader()->hide();
    ui->SMSContent->setMaximumHeight(90);
    ui->Text1->setMaximumHeight(90);
    ui->Text1->setStyleSheet(QStringLiteral("color: blue; background: rgb(255, 192, 192);"));

    // currentIndexChanged also fires when code changes the type, which ClearSmsScreen relies on.
    // The company box uses activated instead, so only a choice by the user runs companyCheck, not
    // the resets done in code.
    connect(ui->SMSCat, &QComboBox::currentIndexChanged, this, &SMSfrm::SMSCat_Click);
    connect(ui->CompCode, &QComboBox::activated, this, &SMSfrm::companyCheck);
    OnLeave(ui->DateFrom, [this] { dateCheck(ui->DateFrom); });
    OnLeave(ui->DateTo, [this] { dateCheck(ui->DateTo); });
    for (auto [button, box] : {std::pair{ui->CalSearchFr, ui->DateFrom}, std::pair{ui->CalSearchTo, ui->DateTo}}) {
        // box is a structured binding, which a lambda cannot capture before C++20, so the pointer
        // is first copied to a plain local.
        QLineEdit* target = box;
        connect(button, &QPushButton::clicked, this, [this, target] {
            // The global HandOverText carries the date both ways: it is set before the calendar
            // opens and copied back after it closes, so the box takes whatever it holds by then.
            HandOverText = target->text();
            CalendarFrm cal(this);
            ShowModal(cal);
            target->setText(HandOverText);
        });
    }
    connect(ui->SearchCmd1, &QPushButton::clicked, this, &SMSfrm::searchTemplate);
    OnLeave(ui->TID, [this] {
        // An empty ID is left alone here. An ID that cannot be loaded clears the whole screen and
        // brings the focus back, so no unknown ID stays beside an old text.
        if (ui->TID->text().isEmpty() || LoadSmsTemplate()) return;
        ClearSmsScreen();
        ui->TID->setFocus();
    });
    ui->SMSContent->installEventFilter(new FocusWatch(this, QEvent::FocusIn, [this] { ui->SMSContent->moveCursor(QTextCursor::End); }));
    TabMovesFocus(this);
    LimitToColumns(this, QStringLiteral("SMSMast"));
    connect(ui->SMSContent, &QPlainTextEdit::textChanged, this, &SMSfrm::contentChanged);
    connect(ui->Command1, &QPushButton::clicked, this, &SMSfrm::insertField);
    connect(ui->Command4, &QPushButton::clicked, this, [this] {
        const QString path = chooseFile ? chooseFile(this) : QString();
        if (!path.isEmpty()) ui->TextFileName->setText(path);
    });
    connect(ui->CmdCheckAll, &QPushButton::clicked, this, [this] { SetSendTicks(true); });
    connect(ui->CmdUncheckAll, &QPushButton::clicked, this, [this] { SetSendTicks(false); });
    connect(ui->SSCommand1, &QPushButton::clicked, this, &SMSfrm::SSCommand1_Click);
    connect(ui->SendCmd, &QPushButton::clicked, this, &SMSfrm::SendCmd_Click);
    connect(ui->CmdClear, &QPushButton::clicked, this, &SMSfrm::ClearSmsScreen);
    connect(ui->CancelCmd, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->vsd, &QTableWidget::cellClicked, this, [this](int row, int) { rowClicked(row); });
    // Text1 is the message preview that rowClicked opens over the dialog; it goes away as soon as
    // the grid loses the focus.
    ui->vsd->installEventFilter(new FocusWatch(this, QEvent::FocusOut, [this] { ui->Text1->hide(); }));

    LoadSmsScreenLists();
    ui->SMSCat->setCurrentIndex(SmsOutstandingDue);
    // setCurrentIndex signals only when the index really changes, so this direct call sets up the
    // screen even if the box already stood on that type.
    SMSCat_Click();
}

SMSfrm::~SMSfrm() = default;

void SMSfrm::LoadSmsScreenLists()
{
    FillList(ui->LoanStatus, QStringLiteral("LoanGroupMast"), QStringLiteral("LoanGroupID"), true);
    FillList(ui->CustRace, QStringLiteral("CustRaceMast"), QStringLiteral("CustRaceID"), true);
    // The field list comes from the separate SMS database. Without that connection the other lists
    // still load, and the message waits until the end of the method so that the screen is filled
    // by then.
    if (Db::isOpen(ConnName::Sms)) FillSmsList(ui->SMSField, true);
    FillList(ui->CompCode, QStringLiteral("CompMast"), QStringLiteral("CompCode"), false);
    ui->CompCode->setEnabled(UserMayChooseCompany());
    // A single company is chosen outright. Otherwise the current one is looked up, and findText
    // gives -1 if it is not in the list, which leaves the box empty.
    if (ui->CompCode->count() == 1) ui->CompCode->setCurrentIndex(0);
    else ui->CompCode->setCurrentIndex(ui->CompCode->findText(CurrentCompCode));
    if (!Db::isOpen(ConnName::Sms))
        MsgBox(QStringLiteral("an error occur during loading SMS fields\nThe SMS database is not open (no SMS server is set)."),
               MsgCritical, title());
}

// The index itself is the type, so the entries of SMSCat must stand in the order of the SMS type
// values.
int SMSfrm::smsType() const { return ui->SMSCat->currentIndex(); }

void SMSfrm::setGridLayout(int type)
{
    QTableWidget* g = ui->vsd;
    // Rows go first because the same column number can mean something else in the next type.
    g->setRowCount(0);
    const bool resend = type == SmsResend;
    const int n = resend ? int(SmsResendCol::Count) : int(SmsCol::Count);
    g->setColumnCount(n);
    QStringList headers;
    for (int c = 0; c < n; ++c) {
        headers << tr(resend ? kResend[c] : kHeaders[c]);
    }
    // Staff rows reuse the customer columns under other headings, so the user level travels in
    // LoanID; SendCmd_Click passes it on in that place.
    if (type == SmsStaff) {
        headers[SmsCol::Code] = tr("Staff ID");
        headers[SmsCol::Name] = tr("Staff Name");
        headers[SmsCol::LoanID] = tr("User Level");
    }
    if (type == SmsTextFile) headers[SmsCol::AreaCode] = tr("AreaCode");
    g->setHorizontalHeaderLabels(headers);
    QList<int> hidden;
    // Both ends are included: range(6, 8) hides columns 6, 7 and 8, which for staff leaves column
    // 5, the user level, in view. Hidden columns still hold their values, as merging and sending
    // need them.
    auto range = [&](int a, int b) { for (int c = a; c <= b; ++c) hidden << c; };
    switch (type) {
    case SmsOutstandingDue: range(11, 18); break;
    case SmsFullSettled:
    case SmsOther: range(5, 8); range(11, 18); break;
    case SmsStaff: range(6, 8); range(11, 18); break;
    case SmsTextFile: hidden << 1; range(5, 8); range(11, 18); break;
    // The resend type ends up here. Its ID column is hidden but must stay filled, because
    // SendCmd_Click uses it to name the messages to queue again.
    default: hidden << SmsResendCol::ID; break;
    }
    // Each column is set, not just the hidden ones, so that columns the previous type had hidden
    // come back.
    for (int c = 0; c < n; ++c) g->setColumnHidden(c, hidden.contains(c));
}

void SMSfrm::SMSCat_Click()
{
    const int type = smsType();
    setGridLayout(type);
    // Clearing and enabling are separate: a box can be disabled yet keep its choice, and filters()
    // reads disabled boxes too.
    auto state = [](QComboBox* box, bool enabled, bool clear) {
        if (clear) clearBox(box);
        box->setEnabled(enabled);
    };
    const bool od = type == SmsOutstandingDue, fs = type == SmsFullSettled, other = type == SmsOther, staff = type == SmsStaff;
    if (od) {
        ui->Label3->setText(tr("Due Date From"));
        ui->Label4->setText(tr("Due Date To"));
    } else if (fs) {
        ui->Label3->setText(tr("Register Date From"));
        ui->Label4->setText(tr("Register Date To"));
    }
    state(ui->LoanStatus, od || fs, !od);
    state(ui->LoanType2, od || fs, !od);
    state(ui->CustRace, fs || other, true);
    state(ui->CustStatus, other, !other && !staff && type != SmsTextFile && type != SmsResend);
    state(ui->UserLevel, staff, !staff);
    // The month is cleared for the outstanding, settled, other and staff types, and kept for the
    // text file and resend types. It can be chosen for the other type alone.
    state(ui->MMonth, other, !other && !staff ? type != SmsTextFile && type != SmsResend : true);
    if (staff) ui->MMonth->setEnabled(false);
    ui->T1->setEnabled(od);
    ui->T2->setEnabled(od);
    ui->Command4->setEnabled(type == SmsTextFile);
    // Staff and text file messages are typed by hand, with merge fields to insert. For the
    // remaining types the text comes from a template and is read-only, which still lets code fill
    // it.
    const bool typed = staff || type == SmsTextFile;
    ui->SMSContent->setReadOnly(!typed);
    ui->SMSContent->setStyleSheet(typed ? QStringLiteral("background: rgb(255, 255, 192);") : QStringLiteral("background: rgb(255, 192, 192);"));
    ui->SMSField->setVisible(typed);
    ui->Command1->setVisible(typed);
    ui->Command1->setEnabled(typed);
    ui->Text1->hide();
}

void SMSfrm::companyCheck()
{
    // An empty company passes to the access check only for users who see all companies. A refused
    // choice falls back to the current company.
    if (!ui->CompCode->currentText().isEmpty() || UserSeesAllCompanies()) {
        if (!CheckCompanyAccess(ui->CompCode)) ui->CompCode->setCurrentIndex(ui->CompCode->findText(CurrentCompCode));
    } else {
        MsgBox(QStringLiteral("Company code is required"), MsgCritical, title());
    }
}

void SMSfrm::dateCheck(QLineEdit* box)
{
    const QString t = box->text().trimmed();
    if (t.isEmpty()) return;
    // A date that can be read is rewritten in one form, so 5 March 2024 becomes 05-03-2024. An
    // unreadable one stays in the box for correction and the focus returns to it.
    if (const auto d = ParseTypedDate(t)) {
        box->setText(d->toString(QStringLiteral("dd-MM-yyyy")));
        return;
    }
    MsgBox(tr("Invalid Date Format"), MsgCritical, title());
    box->setFocus();
}

void SMSfrm::searchTemplate()
{
    const QString id = PickSmsTemplateId(this);
    if (id.isEmpty()) return;
    ui->TID->setText(id);
    if (!LoadSmsTemplate()) ClearSmsScreen();
}

bool SMSfrm::LoadSmsTemplate()
{
    const QString id = ui->TID->text();
    if (id.isEmpty()) {
        ui->TName->clear();
        ui->SMSContent->clear();
        // Clearing the boxes for an empty ID counts as success, so callers do not go on to reset
        // the screen.
        return true;
    }
    return FillSmsTemplate(id, ui->TID, ui->TName, ui->SMSContent, title());
}

void SMSfrm::ClearSmsScreen()
{
    ui->TID->clear();
    ui->TName->clear();
    ui->SMSContent->clear();
    ui->SMSField->setCurrentIndex(-1);
    ui->vsd->setRowCount(0);
    // Changing the type runs SMSCat_Click through its signal; if the type is already the first one
    // no signal comes, so it is called directly. The lines below must follow, since they override
    // some of what it sets.
    if (smsType() != SmsOutstandingDue) ui->SMSCat->setCurrentIndex(SmsOutstandingDue);
    else SMSCat_Click();
    ui->DateFrom->clear();
    ui->DateTo->clear();
    ui->CompCode->setCurrentIndex(ui->CompCode->findText(CurrentCompCode));
    ui->Command4->setEnabled(false);
    ui->TextFileName->clear();
    ui->T1->setEnabled(true);
    ui->T2->setEnabled(true);
}

void SMSfrm::contentChanged()
{
    const QString t = ui->SMSContent->toPlainText();
    if (CharacterCount(t) > kSmsContentMax) {
        // Setting the text fires textChanged again. That inner call finds the text within the
        // limit and updates the length label, so this outer one can simply return.
        ui->SMSContent->setPlainText(LeftCharacters(t, kSmsContentMax));
        ui->SMSContent->moveCursor(QTextCursor::End);
        return;
    }
    ui->LengthLbl->setText(SmsLengthText(t));
}

void SMSfrm::insertField()
{
    if (ui->SMSField->currentText().isEmpty()) return;
    // The field is added at the end of the text, not at the cursor, and contentChanged cuts it if
    // the message grows past the limit.
    ui->SMSContent->setPlainText(ui->SMSContent->toPlainText() + ui->SMSField->currentText());
    ui->SMSContent->setFocus();
    ui->SMSContent->moveCursor(QTextCursor::End);
}

void SMSfrm::SetSendTicks(bool ticked)
{
    // Rows already queued are ticked too; SendCmd_Click passes them over by their mark, not by
    // their tick.
    const int c = sendColumn(smsType());
    for (int r = 0; r < ui->vsd->rowCount(); ++r)
        if (QTableWidgetItem* it = ui->vsd->item(r, c)) it->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void SMSfrm::addRow(const QStringList& cells)
{
    const int type = smsType();
    QTableWidget* g = ui->vsd;
    const int row = g->rowCount();
    g->insertRow(row);
    const int send = sendColumn(type);
    // cells must be in column order; a short list leaves the remaining columns empty. The table
    // owns the items once they are set.
    for (int c = 0; c < g->columnCount(); ++c) {
        auto* it = new QTableWidgetItem(c < cells.size() ? cells.at(c) : QString());
        bool editable = true;
        if (type == SmsResend) editable = c != SmsResendCol::No;
        else if (type <= SmsOther) editable = c > SmsCol::Content && c != SmsCol::Length;
        else editable = c != SmsCol::No && c != SmsCol::Length;
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // Any text given for the Send column is dropped and the box starts unticked, so nothing is
        // sent until the user ticks it.
        if (c == send) {
            flags |= Qt::ItemIsUserCheckable;
            it->setText(QString());
            it->setCheckState(Qt::Unchecked);
        } else if (editable) {
            flags |= Qt::ItemIsEditable;
        }
        it->setFlags(flags);
        g->setItem(row, c, it);
    }
}

SmsFilters SMSfrm::filters() const
{
    SmsFilters f;
    f.type = smsType();
    // A date that is empty or unreadable leaves the filter at its default.
    if (const auto d = ParseTypedDate(ui->DateFrom->text())) f.dateFrom = *d;
    if (const auto d = ParseTypedDate(ui->DateTo->text())) f.dateTo = *d;
    f.compCode = ui->CompCode->currentText();
    f.loanStatus = ui->LoanStatus->currentText();
    f.custStatus = ui->CustStatus->currentText();
    f.custRace = ui->CustRace->currentText();
    f.userLevel = ui->UserLevel->currentText();
    f.loanType2 = ui->LoanType2->currentText();
    // Entry 0 and no selection both give 0, no month; the entry at index 3 gives 3, so the months
    // must stand in calendar order from index 1.
    f.birthMonth = ui->MMonth->currentIndex() > 0 ? ui->MMonth->currentIndex() : 0;
    f.showLoanBal = ui->T1->isChecked();
    f.content = ui->SMSContent->toPlainText();
    return f;
}

void SMSfrm::SSCommand1_Click()
{
    const int type = smsType();
    if (type == SmsOutstandingDue && ui->DateTo->text().trimmed().isEmpty()) {
        MsgBox(tr("Date To required"), MsgCritical, title());
        ui->DateTo->setFocus();
        return;
    }
    if (type <= SmsOther && ui->TID->text().isEmpty()) {
        MsgBox(tr("SMS Template is required"), MsgCritical, title());
        return;
    }
    if ((type == SmsStaff || type == SmsTextFile) && ui->SMSContent->toPlainText().isEmpty()) {
        MsgBox(tr("SMS Contents is required"), MsgCritical, title());
        return;
    }
    if (!UserSeesAllCompanies() && ui->CompCode->currentText().isEmpty()) {
        MsgBox(QStringLiteral("Company Code is required"), MsgCritical, title());
        return;
    }
    if (MsgBox(tr("Conform to process ?"), MsgYesNo | MsgExclamation, title()) != MsgResYes) return;
    if (type == SmsTextFile) {
        // Even users who see all companies must name one here, because the import takes the area
        // code and phone numbers from that company's record.
        if (ui->CompCode->currentText().isEmpty()) {
            MsgBox(QStringLiteral("Company Code is required"), MsgCritical, title());
            return;
        }
        ImportSmsTextFile();
        return;
    }
    SmsFilters f = filters();
    SmsListing listing;
    {
        // The inner block ends the busy cursor before a message box appears. The server's date is
        // used, so listings do not depend on the workstation clock.
        BusyCursor busy;
        try {
            f.today = ServerToday();
            listing = ListSmsRecipients(f);
        } catch (const DbError& e) {
            listing.ok = false;
            listing.error = e.text();
        }
    }
    ui->vsd->setRowCount(0);
    // Old rows stay until the query is over. Rows that came with a failed listing are shown too,
    // before its error message.
    for (const QStringList& r : listing.rows) addRow(r);
    if (!listing.ok) {
        MsgBox(QStringLiteral("an error occur during listing SMS recipients\n") + listing.error, MsgCritical, title());
        return;
    }
    MsgBox(QStringLiteral("Process completed"), MsgInformation, title());
}

void SMSfrm::ImportSmsTextFile()
{
    ui->vsd->setRowCount(0);
    const QString comp = ui->CompCode->currentText();
    QString area, tel, hp;
    QDate today;
    // The company values and the date are read before the file, so a database error leaves the
    // grid empty instead of half filled.
    try {
        area = QueryValue(QStringLiteral("SELECT AreaCode FROM CompMast WHERE CompCode = ?"), {comp});
        tel = QueryValue(QStringLiteral("SELECT Tel1 FROM CompMast WHERE CompCode = ?"), {comp});
        hp = QueryValue(QStringLiteral("SELECT HP1 FROM CompMast WHERE CompCode = ?"), {comp});
        today = ServerToday();
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("an error occur during reading text file\n") + e.text(), MsgCritical, title());
        return;
    }
    BusyCursor busy;
    const SmsRecipientFile file = ReadSmsTextFile(ui->TextFileName->text());
    int n = 0;
    for (const auto& [name, number] : file.pairs) {
        const QString mobile = NormalizeMobileNo(number, false);
        // Unusable numbers are skipped without using up a row number: if the second of three is
        // bad, the third gets No 2.
        if (mobile.isEmpty()) continue;
        QStringList cells;
        for (int c = 0; c < SmsCol::Count; ++c) cells << QString();
        cells[SmsCol::No] = QString::number(++n);
        cells[SmsCol::Name] = name;
        cells[SmsCol::Company] = comp;
        cells[SmsCol::HP] = mobile;
        cells[SmsCol::Tel] = tel;
        cells[SmsCol::CompHP] = hp;
        cells[SmsCol::AreaCode] = area;
        // Merging reads the cells, so it must come after they are filled, and the length must come
        // after the merged content.
        cells[SmsCol::Content] = MergeSmsTemplate(SmsTextFile, ui->SMSContent->toPlainText(), cells, today);
        cells[SmsCol::Length] = SmsLengthText(cells[SmsCol::Content]);
        addRow(cells);
    }
    busy.restore();
    // Pairs read before a file error are already listed at this point; the message only adds the
    // reason.
    if (!file.ok) MsgBox(QStringLiteral("an error occur during reading text file\n") + file.error, MsgCritical, title());
}

void SMSfrm::rowClicked(int row)
{
    const int type = smsType();
    const int content = type == SmsResend ? int(SmsResendCol::Content) : int(SmsCol::Content);
    QTableWidgetItem* it = ui->vsd->item(row, content);
    if (!it) return;
    // The preview is cut to the message limit, while the length label below counts the full cell
    // text.
    ui->Text1->setPlainText(LeftCharacters(it->text(), kSmsContentMax));
    ui->Text1->setFixedWidth(ui->SMSContent->width());
    ui->Text1->show();
    ui->Text1->raise();
    ui->LengthLbl->setText(SmsLengthText(it->text()));
}

void SMSfrm::SendCmd_Click()
{
    QTableWidget* g = ui->vsd;
    if (g->rowCount() == 0) return;
    if (MsgBox(tr("Conform to process ?"), MsgYesNo | MsgExclamation, title()) != MsgResYes) return;
    const int type = smsType();
    auto cell = [g](int r, int c) { QTableWidgetItem* it = g->item(r, c); return it ? it->text() : QString(); };
    auto ticked = [g](int r, int c) { QTableWidgetItem* it = g->item(r, c); return it && it->checkState() == Qt::Checked; };
    if (type == SmsResend) {
        QStringList ids;
        for (int r = 0; r < g->rowCount(); ++r)
            if (ticked(r, SmsResendCol::Send)) ids << cell(r, SmsResendCol::ID);
        const SmsQueueOutcome out = RequeueFailedSms(ids);
        if (!out.ok) {
            MsgBox(QStringLiteral("an error occur during resending SMS\n") + out.error, MsgCritical, title());
            return;
        }
        MsgBox(QStringLiteral("SMS resent"), MsgInformation, title());
        return;
    }
    QVector<SmsQueueRow> rows;
    QList<int> queued;
    for (int r = 0; r < g->rowCount(); ++r) {
        if (!ticked(r, SmsCol::Send) || cell(r, SmsCol::HP).isEmpty()) continue;
        // The mark sits on the Send item, so it lasts until the grid is emptied; listing again
        // makes every row sendable.
        if (g->item(r, SmsCol::Send)->data(kQueuedRole).toBool()) continue;
        const QString hp = NormalizeMobileNo(cell(r, SmsCol::HP), true);
        // One bad number stops the whole send before anything is queued and moves the cell cursor
        // to it, so no partial batch goes out.
        if (hp.isEmpty()) {
            g->setCurrentCell(r, SmsCol::HP);
            return;
        }
        rows.append({cell(r, SmsCol::Code), cell(r, SmsCol::Name), cell(r, SmsCol::LoanID), cell(r, SmsCol::Company), hp,
                     cell(r, SmsCol::Content)});
        queued << r;
    }
    const SmsQueueOutcome out = QueueSms(rows);
    if (!out.ok) {
        MsgBox(QStringLiteral("an error occur during sending SMS\n") + out.error, MsgCritical, title());
        return;
    }
    // Rows are marked only after QueueSms succeeds; after a failure they stay unmarked and a
    // second Send takes them again.
    for (int r : queued) g->item(r, SmsCol::Send)->setData(kQueuedRole, true);
    MsgBox(QStringLiteral("SMS sent"), MsgInformation, title());
}
