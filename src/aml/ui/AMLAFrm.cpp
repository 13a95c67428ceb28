/*
 * Runs the dialog for one suspicious transaction report, opened on a stored reference or on a
 * customer whose details are filled in. Boxes are found by column name, so values and setValues
 * move a whole report between the screen and the functions of strreport.h. LoadSTR and SaveSTR
 * show their own errors and return false, which lets their callers stop or clear the form. The
 * reference in TrxID decides what a save does: empty makes a new report, filled updates that one.
 * opening_ supplies the loan and payment to link, while linkedId_ follows the last successful
 * save.
 */
#include "aml/ui/AMLAFrm.h"
#include "core/ui/controltext.h"
#include "core/ui/firstbox.h"
#include "core/datecheck.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/format.h"
#include "core/globals.h"
#include "core/money.h"
#include "core/prompts.h"
#include "core/sqltext.h"
#include "core/ui/CalendarFrm.h"
#include "core/ui/modal.h"
#include "core/ui/screenrules.h"
#include "lookup/ui/PopupFrm.h"
#include "reports/engine/ui/reportengine.h"
#include "reports/engine/ui/reportpreview.h"
#include "ui_AMLAFrm.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>

namespace {

QString today() { return ServerToday().toString(QStringLiteral("dd-MM-yyyy")); }

// Digits in groups of 6, 2 and 4 with both hyphens: "123456-12-1234" passes, "123456121234" does
// not. Only the shape is tested, not whether the digits form a real date.
bool isNewIc(const QString& t)
{
    static const QRegularExpression re(QStringLiteral("^[0-9]{6}-[0-9]{2}-[0-9]{4}$"));
    return re.match(t).hasMatch();
}

}

AMLAFrm::AMLAFrm(const StrOpening& opening, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::AMLAFrm>()), opening_(opening), linkedId_(opening.strId)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(size().expandedTo(minimumSizeHint()));
    Cr2 = new ReportEngine(this);
    ui->Gender->addItems(StrGenderEntries());
    ui->MaritalStatus->addItems(StrMaritalStatusEntries());
    ui->SuspiciousWork->addItems(StrGroundsEntries());
    LimitToColumns(this, QStringLiteral("AMLATrans"));
    LimitLength(ui->TrxID, 50);
    LimitLength(ui->SpouseName, 255);
    LimitLength(ui->CompCode, 100);
    LimitLength(ui->TrxDate, 10);
    LimitLength(ui->TransDate, 10);
    // The grounds take any typed text; the save refuses what the column cannot hold.
    LimitLength(ui->SuspiciousWork, 32767);
    TabMovesFocus(this);
    setupChecks();
    connect(ui->SaveCmd, &QPushButton::clicked, this, &AMLAFrm::SaveCmd_Click);
    connect(ui->CmdClear, &QPushButton::clicked, this, &AMLAFrm::CmdClear_Click);
    connect(ui->CmdPrint, &QPushButton::clicked, this, &AMLAFrm::CmdPrint_Click);
    connect(ui->Command1, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->SearchCmd, &QPushButton::clicked, this, &AMLAFrm::SearchCmd_Click);
    connect(ui->CalSearch, &QPushButton::clicked, this, [this] { PickDateInto(ui->TrxDate); });
    connect(ui->SSCommand1, &QPushButton::clicked, this, [this] { PickDateInto(ui->TransDate); });

    ui->SSTab1->setCurrentIndex(0);
    // Clearing comes before the load or prefill because it also sets the user and company and
    // refills the lists; done later, it would wipe the values just read.
    ClearSTRForm(true);
    // A stored reference wins over the customer: when both are given, the customer's details are
    // not read.
    if (!opening_.strId.isEmpty()) {
        ui->TrxID->setText(opening_.strId);
        LoadSTR();
    } else {
        PrefillSTRFromCustomer();
    }
    FocusFirstBoxOnOpen(this);
}

AMLAFrm::~AMLAFrm() = default;

// The name is a column name and must equal the object name of its box. Line ends are asked for as
// CR LF, the form StrAddressBlock also uses.
QString AMLAFrm::fieldText(const QString& name) const { return ControlText(findChild<QWidget*>(name), LineEnds::Crlf); }

void AMLAFrm::setFieldText(const QString& name, const QString& text)
{
    SetControlText(findChild<QWidget*>(name), text, LineEnds::Crlf);
}

StrReportValues AMLAFrm::values() const
{
    StrReportValues v;
    for (const QString& c : StrReportColumns()) v.insert(c, fieldText(c));
    return v;
}

void AMLAFrm::setValues(const StrReportValues& v)
{
    // Only the columns present in the map are written, so a customer prefill leaves the remaining
    // boxes as ClearSTRForm set them.
    for (auto it = v.begin(); it != v.end(); ++it) setFieldText(it.key(), it.value());
}

// With withReference false the reference stays on screen, which SaveCmd_Click needs to read the
// saved report back.
void AMLAFrm::ClearSTRForm(bool withReference)
{
    if (withReference) ui->TrxID->clear();
    ui->UserID->setText(CurrentUserID);
    ui->CompCode->setText(CurrentCompCode);
    for (const QString& c : StrReportColumns()) {
        // CompCode has just been set to the current company and TrxID was dealt with by the flag,
        // so the loop must not empty them.
        if (c == QLatin1String("TrxID") || c == QLatin1String("CompCode")) continue;
        QWidget* w = findChild<QWidget*>(c);
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->clear();
        else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->clear();
    }
    // Back to the fixed entries: a value read earlier that the list does not offer goes away.
    ui->Gender->clear();
    ui->Gender->addItems(StrGenderEntries());
    ui->MaritalStatus->clear();
    ui->MaritalStatus->addItems(StrMaritalStatusEntries());
    ui->SuspiciousWork->clear();
    ui->SuspiciousWork->addItems(StrGroundsEntries());
    ui->SuspiciousWork->setCurrentIndex(0);
}

void AMLAFrm::PrefillSTRFromCustomer()
{
    if (opening_.custId.isEmpty()) return;
    try {
        // A customer that is not found gives no message; the form simply stays as cleared, without
        // today's date in TrxDate.
        if (const auto v = StrPrefillFromCustomer(opening_.custId, today())) setValues(*v);
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("an error occur during reading of record") + QLatin1Char('\n') + e.text(), MsgCritical, windowTitle());
    }
}

// Fills the form from the reference in TrxID. The boxes are written only after a successful read,
// so on false they still hold their earlier contents and the user has already seen the message.
bool AMLAFrm::LoadSTR()
{
    BusyCursor busy;
    std::optional<StrReportValues> v;
    try {
        v = ReadStrReport(ui->TrxID->text());
    } catch (const DbError& e) {
        busy.restore();
        MsgBox(QStringLiteral("an error occur during reading of record") + QLatin1Char('\n') + e.text(), MsgCritical, windowTitle());
        return false;
    }
    if (!v) {
        busy.restore();
        MsgBox(QStringLiteral("Record not found"), MsgCritical, windowTitle());
        return false;
    }
    setValues(*v);
    return true;
}

bool AMLAFrm::SaveSTR()
{
    BusyCursor busy;
    StrSaveInput in;
    in.values = values();
    // The loan and payment come from the opening, not from the report on screen. Saving a report
    // picked through the search therefore links the opener's records to that one.
    in.loanId = opening_.loanId;
    in.payId = opening_.payId;
    const StrSaveOutcome o = SaveStrReport(in);
    if (!o.ok) {
        // Nothing was stored: the screen and the opener keep the reference they had.
        busy.restore();
        MsgBox(QStringLiteral("an error occur during saving of record") + QLatin1Char('\n') + o.error, MsgCritical, windowTitle());
        return false;
    }
    // With the reference now in its box, the next save updates this report instead of inserting a
    // second one.
    ui->TrxID->setText(o.trxId);
    // The opener's own save writes the report it is linked to now, never an earlier one.
    linkedId_ = o.trxId;
    return true;
}

void AMLAFrm::SaveCmd_Click()
{
    if (MsgBox(QStringLiteral("Confirm to save ?"), MsgYesNo | MsgExclamation, windowTitle()) != MsgResYes) return;
    if (!SaveSTR()) return;
    MsgBox(QStringLiteral("Record saved"), MsgInformation, windowTitle());
    // The form is emptied but for the reference and then filled from the database, so it shows the
    // values as stored, in their display forms.
    ClearSTRForm(false);
    LoadSTR();
}

void AMLAFrm::CmdClear_Click() { ClearSTRForm(true); }

// The report is selected by its reference, so it is the stored row that is printed and not changes
// still unsaved on screen. Without a reference nothing happens.
void AMLAFrm::CmdPrint_Click()
{
    const QString ref = ui->TrxID->text();
    if (ref.isEmpty()) return;
    if (MsgBox(QStringLiteral("Confirm to print STR report ?"), MsgYesNo | MsgExclamation, windowTitle()) != MsgResYes) return;
    QString officer;
    try {
        officer = StrReportOfficer(ui->CompCode->text());
    } catch (const DbError&) {
        // A failed read of the officer does not stop the print; the report goes out with that
        // parameter empty.
        officer.clear();
    }
    Cr2->setConnect(ConnName::Kestrel);
    Cr2->setSelectionFormula(QStringLiteral("{AMLATrans.TrxID}=") + QuoteSql(ref));
    Cr2->setReportFileName(QStringLiteral("STR-BNM.rpt"));
    // The parameter is one text of name, value and flag parted by semicolons: an officer "A" gives
    // "RptID;A;True".
    Cr2->setParameterField(0, QStringLiteral("RptID;") + officer + QStringLiteral(";True"));
    Cr2->run();
}

void AMLAFrm::SearchCmd_Click()
{
    const QString picked = PickFromLookup(this, QStringLiteral("AMLAPop"));
    if (picked.isEmpty()) return;
    ui->TrxID->setText(picked);
    LoadSTR();
}

// Attaches the checks that run when a box is left. A value that passes may be rewritten in its
// display form; one that fails brings a message and puts the focus back in the box.
void AMLAFrm::setupChecks()
{
    auto fail = [](QLineEdit* e, const QString& message, const QString& title) {
        MsgBox(message, MsgCritical, title);
        e->setFocus();
    };
    for (QLineEdit* e : {ui->NRIC, ui->SpouseNIC})
        OnLeave(e, [e, fail] {
            if (e->text().isEmpty() || isNewIc(e->text())) return;
            fail(e, QStringLiteral("Invalid New IC, Please check"), ActionTitle);
        });
    OnLeave(ui->Trans, [this, fail] {
        QLineEdit* e = ui->Trans;
        if (e->text().isEmpty()) return;
        if (const auto m = Money::parse(e->text().trimmed())) e->setText(FormatCount(m->toDouble()));
        else fail(e, QStringLiteral("Invalid value, Please check"), ActionTitle);
    });
    OnLeave(ui->TransAmt, [this, fail] {
        QLineEdit* e = ui->TransAmt;
        if (e->text().isEmpty()) return;
        const auto m = ParseTypedAmount(e->text());
        if (m && *m >= Money()) e->setText(m->toDisplay());
        else fail(e, QStringLiteral("Invalid Amount, Please check"), windowTitle());
    });
    for (QLineEdit* e : {ui->TransDate, ui->TrxDate})
        OnLeave(e, [this, e, fail] {
            if (e->text().trimmed().isEmpty()) {
                // TransDate may stay empty and is then stored as a null date, while an empty
                // TrxDate is filled with today's date and goes on to the check below.
                if (e != ui->TrxDate) return;
                e->setText(today());
            }
            if (const auto d = ParseTypedDate(e->text())) e->setText(FormatDate(*d));
            else fail(e, QStringLiteral("Invalid Date, Please check"), windowTitle());
        });
    OnLeave(ui->TrxID, [this] {
        if (ui->TrxID->text().isEmpty()) return;
        // A typed reference that cannot be loaded clears the whole form, reference included, so a
        // later save makes a new report. LoadSTR has already told the user why.
        if (!LoadSTR()) ClearSTRForm(true);
    });
}
