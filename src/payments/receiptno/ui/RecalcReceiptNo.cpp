/*
 * Takes a start date and, when the company is not on the monthly series, an optional number, then
 * hands both to RenumberReceipts after a confirmation. The constructor reads the company's series
 * into monthly_, which decides both which boxes are shown and whether StartFrom is read when
 * saving. The leave handlers tidy what was typed but leave a bad entry in its box, so
 * SaveCmd_Click checks the values again before it acts. Renumbering runs synchronously in the
 * click handler and reports back through the progress bar.
 */
#include "payments/receiptno/ui/RecalcReceiptNo.h"
#include "ui_RecalcReceiptNo.h"
#include "core/datecheck.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/ui/CalendarFrm.h"
#include "core/ui/modal.h"
#include "core/ui/screenrules.h"
#include "payments/receiptseries.h"
#include <QApplication>

namespace {
// A box holding nothing but its two separators, "--", counts as empty, so it is not reported as a
// bad date.
QString boxText(const QString& t) { return t.trimmed() == QLatin1String("--") ? QString() : t.trimmed(); }
}

RecalcReceiptNo::RecalcReceiptNo(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::RecalcReceiptNo>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // A failed lookup does not stop the dialog from opening. If the first query throws, monthly_
    // keeps its default of false and the number box stays visible.
    try {
        monthly_ = CompanyUsesMonthlyReceipts(CurrentCompCode);
        ui->Label1->setText(QueryValue(QStringLiteral("SELECT CompDesc FROM CompMast WHERE CompCode = ?"), {CurrentCompCode}));
    } catch (const DbError& e) {
        MsgBox(e.text(), MsgCritical, windowTitle());
    }
    ui->StartFrom->setVisible(!monthly_);
    ui->Label3->setVisible(!monthly_);
    ui->Label2->setVisible(!monthly_);
    OnLeave(ui->TrxDate, [this] { TrxDate_LostFocus(); });
    OnLeave(ui->StartFrom, [this] { StartFrom_LostFocus(); });
    EnterMovesOn(ui->TrxDate);
    EnterMovesOn(ui->StartFrom);
    connect(ui->SaveCmd, &QPushButton::clicked, this, &RecalcReceiptNo::SaveCmd_Click);
    connect(ui->CancelCmd, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->CalSearchFr, &QPushButton::clicked, this, [this] {
        // HandOverText is shared state: it carries the current date into the calendar and is read
        // back once the modal call returns, so nothing else may use it in between.
        HandOverText = ui->TrxDate->text();
        CalendarFrm cal(this);
        ShowModal(cal);
        ui->TrxDate->setText(HandOverText);
    });
}

RecalcReceiptNo::~RecalcReceiptNo() = default;

void RecalcReceiptNo::TrxDate_LostFocus()
{
    const QString t = boxText(ui->TrxDate->text());
    if (t.isEmpty()) return;
    if (const auto d = ParseTypedDate(t)) {
        ui->TrxDate->setText(d->toString(QStringLiteral("dd-MM-yyyy")));
        return;
    }
    MsgBox(tr("Invaid Date, please check"), MsgCritical,
           ActionTitle.isEmpty() ? windowTitle() : ActionTitle);
    ui->TrxDate->setFocus();
}

void RecalcReceiptNo::StartFrom_LostFocus()
{
    const QString t = ui->StartFrom->text().trimmed();
    if (t.isEmpty()) return;
    if (const auto n = WholeNumberText(t)) {
        ui->StartFrom->setText(*n);
        return;
    }
    MsgBox(QStringLiteral("Number are required"), MsgCritical, windowTitle());
    ui->StartFrom->setFocus();
}

void RecalcReceiptNo::SaveCmd_Click()
{
    const QString t = boxText(ui->TrxDate->text());
    if (t.isEmpty()) {
        MsgBox(QStringLiteral("Date are required"), MsgCritical, windowTitle());
        return;
    }
    const auto d = ParseTypedDate(t);
    if (!d) {
        MsgBox(QStringLiteral("Invaid Date, please check"), MsgCritical, windowTitle());
        ui->TrxDate->setFocus();
        return;
    }
    // In the monthly series the number box is hidden, so its text is ignored and an empty start is
    // passed on.
    const QString from = monthly_ ? QString() : ui->StartFrom->text().trimmed();
    if (!from.isEmpty() && !WholeNumberText(from)) {
        MsgBox(QStringLiteral("Number are required"), MsgCritical, windowTitle());
        ui->StartFrom->setFocus();
        return;
    }
    QString ask = QStringLiteral("Confirm to restructuring payment receipt no") + QStringLiteral(" from ") +
                  d->toString(QStringLiteral("dd-MM-yyyy"));
    if (!from.isEmpty()) ask += QStringLiteral(" and number start from ") + from;
    ask += QStringLiteral(" ? ");
    if (MsgBox(ask, MsgYesNo | MsgExclamation, windowTitle()) != MsgResYes) return;
    ReceiptRenumberOutcome o;
    {
        BusyCursor busy;
        // The callback runs inside the renumbering transaction. Events are processed so that the
        // bar repaints, but user input is held back, otherwise a second click on Save could start
        // another run within this one.
        o = RenumberReceipts({CurrentCompCode, *d, from, monthly_}, [this](int i, int n) {
            ui->P1->setMaximum(n);
            ui->P1->setValue(i);
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    }
    if (!o.ok) {
        MsgBox(o.message, MsgCritical, windowTitle());
        return;
    }
    MsgBox(QStringLiteral("Process completed"), MsgInformation, windowTitle());
}
