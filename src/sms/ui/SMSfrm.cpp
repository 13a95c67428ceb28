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

const char* const kHeaders[SmsCol::Count] = {
    QT_TRANSLATE_NOOP("SMSfrm", "No"), QT_TRANSLATE_NOOP("SMSfrm", "Customer Code"), QT_TRANSLATE_NOOP("SMSfrm", "Company"),
    QT_TRANSLATE_NOOP("SMSfrm", "Customer Name"), QT_TRANSLATE_NOOP("SMSfrm", "HP"), QT_TRANSLATE_NOOP("SMSfrm", "Loan ID"),
    QT_TRANSLATE_NOOP("SMSfrm", "Status"), QT_TRANSLATE_NOOP("SMSfrm", "Due Date"), QT_TRANSLATE_NOOP("SMSfrm", "Due Amt"),
    QT_TRANSLATE_NOOP("SMSfrm", "Send"), QT_TRANSLATE_NOOP("SMSfrm", "Content"), QT_TRANSLATE_NOOP("SMSfrm", "Loan Amt"),
    QT_TRANSLATE_NOOP("SMSfrm", "Loan Date"), QT_TRANSLATE_NOOP("SMSfrm", "Installment Amt"), QT_TRANSLATE_NOOP("SMSfrm", "Loan Bal"),
    QT_TRANSLATE_NOOP("SMSfrm", "DOB"), QT_TRANSLATE_NOOP("SMSfrm", "Tel"), QT_TRANSLATE_NOOP("SMSfrm", "HP"),
    QT_TRANSLATE_NOOP("SMSfrm", "Area Code"), QT_TRANSLATE_NOOP("SMSfrm", "Length")};
const char* const kResend[SmsResendCol::Count] = {
    QT_TRANSLATE_NOOP("SMSfrm", "No"), QT_TRANSLATE_NOOP("SMSfrm", "Customer Code"), QT_TRANSLATE_NOOP("SMSfrm", "Company"),
    QT_TRANSLATE_NOOP("SMSfrm", "Customer Name"), QT_TRANSLATE_NOOP("SMSfrm", "HP"), QT_TRANSLATE_NOOP("SMSfrm", "Loan ID"),
    QT_TRANSLATE_NOOP("SMSfrm", "Status"), QT_TRANSLATE_NOOP("SMSfrm", "Send"), QT_TRANSLATE_NOOP("SMSfrm", "Date Sent"),
    QT_TRANSLATE_NOOP("SMSfrm", "Sent by"), QT_TRANSLATE_NOOP("SMSfrm", "Content"), QT_TRANSLATE_NOOP("SMSfrm", "ID")};

int sendColumn(int type) { return type == SmsResend ? int(SmsResendCol::Send) : int(SmsCol::Send); }

void clearBox(QComboBox* box) { box->setCurrentIndex(box->count() > 0 && box->itemText(0).isEmpty() ? 0 : -1); }
}

SMSfrm::SMSfrm(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::SMSfrm>())
{
    ui_->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    chooseFile = [](QWidget* w) { return QFileDialog::getOpenFileName(w, QStringLiteral("Select File")); };
    ui_->vsd->verticalHeader()->hide();
    ui_->SMSContent->setMaximumHeight(90);
    ui_->Text1->setMaximumHeight(90);
    ui_->Text1->setStyleSheet(QStringLiteral("color: blue; background: rgb(255, 192, 192);"));

    connect(ui_->SMSCat, &QComboBox::currentIndexChanged, this, &SMSfrm::SMSCatClick);
    connect(ui_->CompCode, &QComboBox::activated, this, &SMSfrm::companyCheck);
    OnLeave(ui_->DateFrom, [this] { dateCheck(ui_->DateFrom); });
    OnLeave(ui_->DateTo, [this] { dateCheck(ui_->DateTo); });
    for (auto [button, box] : {std::pair{ui_->CalSearchFr, ui_->DateFrom}, std::pair{ui_->CalSearchTo, ui_->DateTo}}) {
        QLineEdit* target = box;
        connect(button, &QPushButton::clicked, this, [this, target] {
            HandOverText = target->text();
            CalendarFrm cal(this);
            ShowModal(cal);
            target->setText(HandOverText);
        });
    }
    connect(ui_->SearchCmd1, &QPushButton::clicked, this, &SMSfrm::searchTemplate);
    OnLeave(ui_->TID, [this] {
        if (ui_->TID->text().isEmpty() || LoadSmsTemplate()) return;
        ClearSmsScreen();
        ui_->TID->setFocus();
    });
    ui_->SMSContent->installEventFilter(new FocusWatch(this, QEvent::FocusIn, [this] { ui_->SMSContent->moveCursor(QTextCursor::End); }));
    TabMovesFocus(this);
    LimitToColumns(this, QStringLiteral("SMSMast"));
    connect(ui_->SMSContent, &QPlainTextEdit::textChanged, this, &SMSfrm::contentChanged);
    connect(ui_->Command1, &QPushButton::clicked, this, &SMSfrm::insertField);
    connect(ui_->Command4, &QPushButton::clicked, this, [this] {
        const QString path = chooseFile ? chooseFile(this) : QString();
        if (!path.isEmpty()) ui_->TextFileName->setText(path);
    });
    connect(ui_->CmdCheckAll, &QPushButton::clicked, this, [this] { SetSendTicks(true); });
    connect(ui_->CmdUncheckAll, &QPushButton::clicked, this, [this] { SetSendTicks(false); });
    connect(ui_->SSCommand1, &QPushButton::clicked, this, &SMSfrm::SSCommand1Click);
    connect(ui_->SendCmd, &QPushButton::clicked, this, &SMSfrm::SendCmdClick);
    connect(ui_->CmdClear, &QPushButton::clicked, this, &SMSfrm::ClearSmsScreen);
    connect(ui_->CancelCmd, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->vsd, &QTableWidget::cellClicked, this, [this](int row, int) { rowClicked(row); });
    ui_->vsd->installEventFilter(new FocusWatch(this, QEvent::FocusOut, [this] { ui_->Text1->hide(); }));

    LoadSmsScreenLists();
    ui_->SMSCat->setCurrentIndex(SmsOutstandingDue);
    SMSCatClick();
}

SMSfrm::~SMSfrm() = default;

void SMSfrm::LoadSmsScreenLists()
{
    FillList(ui_->LoanStatus, QStringLiteral("LoanGroupMast"), QStringLiteral("LoanGroupID"), true);
    FillList(ui_->CustRace, QStringLiteral("CustRaceMast"), QStringLiteral("CustRaceID"), true);
    if (Db::isOpen(ConnName::Sms)) FillSmsList(ui_->SMSField, true);
    FillList(ui_->CompCode, QStringLiteral("CompMast"), QStringLiteral("CompCode"), false);
    ui_->CompCode->setEnabled(UserMayChooseCompany());
    if (ui_->CompCode->count() == 1) ui_->CompCode->setCurrentIndex(0);
    else ui_->CompCode->setCurrentIndex(ui_->CompCode->findText(CurrentCompCode));
    if (!Db::isOpen(ConnName::Sms))
        MsgBox(QStringLiteral("an error occur during loading SMS fields\nThe SMS database is not open (no SMS server is set)."),
               MsgCritical, title());
}

int SMSfrm::smsType() const { return ui_->SMSCat->currentIndex(); }

void SMSfrm::setGridLayout(int type)
{
    QTableWidget* g = ui_->vsd;
    g->setRowCount(0);
    const bool resend = type == SmsResend;
    const int n = resend ? int(SmsResendCol::Count) : int(SmsCol::Count);
    g->setColumnCount(n);
    QStringList headers;
    for (int c = 0; c < n; ++c) {
        headers << tr(resend ? kResend[c] : kHeaders[c]);
    }
    if (type == SmsStaff) {
        headers[SmsCol::Code] = tr("Staff ID");
        headers[SmsCol::Name] = tr("Staff Name");
        headers[SmsCol::LoanID] = tr("User Level");
    }
    if (type == SmsTextFile) headers[SmsCol::AreaCode] = tr("AreaCode");
    g->setHorizontalHeaderLabels(headers);
    QList<int> hidden;
    auto range = [&](int a, int b) { for (int c = a; c <= b; ++c) hidden << c; };
    switch (type) {
    case SmsOutstandingDue: range(11, 18); break;
    case SmsFullSettled:
    case SmsOther: range(5, 8); range(11, 18); break;
    case SmsStaff: range(6, 8); range(11, 18); break;
    case SmsTextFile: hidden << 1; range(5, 8); range(11, 18); break;
    default: hidden << SmsResendCol::ID; break;
    }
    for (int c = 0; c < n; ++c) g->setColumnHidden(c, hidden.contains(c));
}

void SMSfrm::SMSCatClick()
{
    const int type = smsType();
    setGridLayout(type);
    auto state = [](QComboBox* box, bool enabled, bool clear) {
        if (clear) clearBox(box);
        box->setEnabled(enabled);
    };
    const bool od = type == SmsOutstandingDue, fs = type == SmsFullSettled, other = type == SmsOther, staff = type == SmsStaff;
    if (od) {
        ui_->Label3->setText(tr("Due Date From"));
        ui_->Label4->setText(tr("Due Date To"));
    } else if (fs) {
        ui_->Label3->setText(tr("Register Date From"));
        ui_->Label4->setText(tr("Register Date To"));
    }
    state(ui_->LoanStatus, od || fs, !od);
    state(ui_->LoanType2, od || fs, !od);
    state(ui_->CustRace, fs || other, true);
    state(ui_->CustStatus, other, !other && !staff && type != SmsTextFile && type != SmsResend);
    state(ui_->UserLevel, staff, !staff);
    state(ui_->MMonth, other, !other && !staff ? type != SmsTextFile && type != SmsResend : true);
    if (staff) ui_->MMonth->setEnabled(false);
    ui_->T1->setEnabled(od);
    ui_->T2->setEnabled(od);
    ui_->Command4->setEnabled(type == SmsTextFile);
    const bool typed = staff || type == SmsTextFile;
    ui_->SMSContent->setReadOnly(!typed);
    ui_->SMSContent->setStyleSheet(typed ? QStringLiteral("background: rgb(255, 255, 192);") : QStringLiteral("background: rgb(255, 192, 192);"));
    ui_->SMSField->setVisible(typed);
    ui_->Command1->setVisible(typed);
    ui_->Command1->setEnabled(typed);
    ui_->Text1->hide();
}

void SMSfrm::companyCheck()
{
    if (!ui_->CompCode->currentText().isEmpty() || UserSeesAllCompanies()) {
        if (!CheckCompanyAccess(ui_->CompCode)) ui_->CompCode->setCurrentIndex(ui_->CompCode->findText(CurrentCompCode));
    } else {
        MsgBox(QStringLiteral("Company code is required"), MsgCritical, title());
    }
}

void SMSfrm::dateCheck(QLineEdit* box)
{
    const QString t = box->text().trimmed();
    if (t.isEmpty()) return;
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
    ui_->TID->setText(id);
    if (!LoadSmsTemplate()) ClearSmsScreen();
}

bool SMSfrm::LoadSmsTemplate()
{
    const QString id = ui_->TID->text();
    if (id.isEmpty()) {
        ui_->TName->clear();
        ui_->SMSContent->clear();
        return true;
    }
    return FillSmsTemplate(id, ui_->TID, ui_->TName, ui_->SMSContent, title());
}

void SMSfrm::ClearSmsScreen()
{
    ui_->TID->clear();
    ui_->TName->clear();
    ui_->SMSContent->clear();
    ui_->SMSField->setCurrentIndex(-1);
    ui_->vsd->setRowCount(0);
    if (smsType() != SmsOutstandingDue) ui_->SMSCat->setCurrentIndex(SmsOutstandingDue);
    else SMSCatClick();
    ui_->DateFrom->clear();
    ui_->DateTo->clear();
    ui_->CompCode->setCurrentIndex(ui_->CompCode->findText(CurrentCompCode));
    ui_->Command4->setEnabled(false);
    ui_->TextFileName->clear();
    ui_->T1->setEnabled(true);
    ui_->T2->setEnabled(true);
}

void SMSfrm::contentChanged()
{
    const QString t = ui_->SMSContent->toPlainText();
    if (CharacterCount(t) > kSmsContentMax) {
        ui_->SMSContent->setPlainText(LeftCharacters(t, kSmsContentMax));
        ui_->SMSContent->moveCursor(QTextCursor::End);
        return;
    }
    ui_->LengthLbl->setText(SmsLengthText(t));
}

void SMSfrm::insertField()
{
    if (ui_->SMSField->currentText().isEmpty()) return;
    ui_->SMSContent->setPlainText(ui_->SMSContent->toPlainText() + ui_->SMSField->currentText());
    ui_->SMSContent->setFocus();
    ui_->SMSContent->moveCursor(QTextCursor::End);
}

void SMSfrm::SetSendTicks(bool ticked)
{
    const int c = sendColumn(smsType());
    for (int r = 0; r < ui_->vsd->rowCount(); ++r)
        if (QTableWidgetItem* it = ui_->vsd->item(r, c)) it->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void SMSfrm::addRow(const QStringList& cells)
{
    const int type = smsType();
    QTableWidget* g = ui_->vsd;
    const int row = g->rowCount();
    g->insertRow(row);
    const int send = sendColumn(type);
    for (int c = 0; c < g->columnCount(); ++c) {
        auto* it = new QTableWidgetItem(c < cells.size() ? cells.at(c) : QString());
        bool editable = true;
        if (type == SmsResend) editable = c != SmsResendCol::No;
        else if (type <= SmsOther) editable = c > SmsCol::Content && c != SmsCol::Length;
        else editable = c != SmsCol::No && c != SmsCol::Length;
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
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
    if (const auto d = ParseTypedDate(ui_->DateFrom->text())) f.dateFrom = *d;
    if (const auto d = ParseTypedDate(ui_->DateTo->text())) f.dateTo = *d;
    f.compCode = ui_->CompCode->currentText();
    f.loanStatus = ui_->LoanStatus->currentText();
    f.custStatus = ui_->CustStatus->currentText();
    f.custRace = ui_->CustRace->currentText();
    f.userLevel = ui_->UserLevel->currentText();
    f.loanType2 = ui_->LoanType2->currentText();
    f.birthMonth = ui_->MMonth->currentIndex() > 0 ? ui_->MMonth->currentIndex() : 0;
    f.showLoanBal = ui_->T1->isChecked();
    f.content = ui_->SMSContent->toPlainText();
    return f;
}

void SMSfrm::SSCommand1Click()
{
    const int type = smsType();
    if (type == SmsOutstandingDue && ui_->DateTo->text().trimmed().isEmpty()) {
        MsgBox(tr("Date To required"), MsgCritical, title());
        ui_->DateTo->setFocus();
        return;
    }
    if (type <= SmsOther && ui_->TID->text().isEmpty()) {
        MsgBox(tr("SMS Template is required"), MsgCritical, title());
        return;
    }
    if ((type == SmsStaff || type == SmsTextFile) && ui_->SMSContent->toPlainText().isEmpty()) {
        MsgBox(tr("SMS Contents is required"), MsgCritical, title());
        return;
    }
    if (!UserSeesAllCompanies() && ui_->CompCode->currentText().isEmpty()) {
        MsgBox(QStringLiteral("Company Code is required"), MsgCritical, title());
        return;
    }
    if (MsgBox(tr("Conform to process ?"), MsgYesNo | MsgExclamation, title()) != MsgResYes) return;
    if (type == SmsTextFile) {
        if (ui_->CompCode->currentText().isEmpty()) {
            MsgBox(QStringLiteral("Company Code is required"), MsgCritical, title());
            return;
        }
        ImportSmsTextFile();
        return;
    }
    SmsFilters f = filters();
    SmsListing listing;
    {
        BusyCursor busy;
        try {
            f.today = ServerToday();
            listing = ListSmsRecipients(f);
        } catch (const DbError& e) {
            listing.ok = false;
            listing.error = e.text();
        }
    }
    ui_->vsd->setRowCount(0);
    for (const QStringList& r : listing.rows) addRow(r);
    if (!listing.ok) {
        MsgBox(QStringLiteral("an error occur during listing SMS recipients\n") + listing.error, MsgCritical, title());
        return;
    }
    MsgBox(QStringLiteral("Process completed"), MsgInformation, title());
}

void SMSfrm::ImportSmsTextFile()
{
    ui_->vsd->setRowCount(0);
    const QString comp = ui_->CompCode->currentText();
    QString area, tel, hp;
    QDate today;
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
    const SmsRecipientFile file = ReadSmsTextFile(ui_->TextFileName->text());
    int n = 0;
    for (const auto& [name, number] : file.pairs) {
        const QString mobile = NormalizeMobileNo(number, false);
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
        cells[SmsCol::Content] = MergeSmsTemplate(SmsTextFile, ui_->SMSContent->toPlainText(), cells, today);
        cells[SmsCol::Length] = SmsLengthText(cells[SmsCol::Content]);
        addRow(cells);
    }
    busy.restore();
    if (!file.ok) MsgBox(QStringLiteral("an error occur during reading text file\n") + file.error, MsgCritical, title());
}

void SMSfrm::rowClicked(int row)
{
    const int type = smsType();
    const int content = type == SmsResend ? int(SmsResendCol::Content) : int(SmsCol::Content);
    QTableWidgetItem* it = ui_->vsd->item(row, content);
    if (!it) return;
    ui_->Text1->setPlainText(LeftCharacters(it->text(), kSmsContentMax));
    ui_->Text1->setFixedWidth(ui_->SMSContent->width());
    ui_->Text1->show();
    ui_->Text1->raise();
    ui_->LengthLbl->setText(SmsLengthText(it->text()));
}

void SMSfrm::SendCmdClick()
{
    QTableWidget* g = ui_->vsd;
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
        if (g->item(r, SmsCol::Send)->data(kQueuedRole).toBool()) continue;
        const QString hp = NormalizeMobileNo(cell(r, SmsCol::HP), true);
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
    for (int r : queued) g->item(r, SmsCol::Send)->setData(kQueuedRole, true);
    MsgBox(QStringLiteral("SMS sent"), MsgInformation, title());
}
