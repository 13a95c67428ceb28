/*
 * Shows a calendar dialog and exchanges the date with its caller through the shared HandOverText.
 * The constructor reads that text, so it must be set before the dialog is created. A pick
 * overwrites it and accepts, while a cancel leaves it untouched.
 */
#include "core/ui/CalendarFrm.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/ui/modal.h"
#include "ui_CalendarFrm.h"
#include <QLineEdit>

CalendarFrm::CalendarFrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::CalendarFrm>())
{
    ui->setupUi(this);
    if (ChineseLanguage) ui->Calendar->setLocale(QLocale(QLocale::Chinese, QLocale::China)); // month and day names
    const QDate start = openingDate(HandOverText);
    ui->Calendar->setSelectedDate(start);
    ui->Calendar->setCurrentPage(start.year(), start.month());
    connect(ui->Calendar, &QCalendarWidget::clicked, this, &CalendarFrm::pick);
    connect(ui->Calendar, &QCalendarWidget::activated, this, &CalendarFrm::pick);
    connect(ui->CancelCmd, &QPushButton::clicked, this, &QDialog::reject);
}

CalendarFrm::~CalendarFrm() = default;

QDate CalendarFrm::shownDate() const { return ui->Calendar->selectedDate(); }

void CalendarFrm::pick(const QDate& date)
{
    if (!date.isValid()) return;
    HandOverText = date.toString(QStringLiteral("dd-MM-yyyy"));
    accept();
}

QDate CalendarFrm::openingDate(const QString& handOver)
{
    // The server is asked only when the text is no date, and this machine's date stands in when
    // the database fails.
    if (const auto d = ParseDate(handOver.trimmed())) return *d;
    try {
        return ServerToday();
    } catch (const DbError&) {
        return QDate::currentDate();
    }
}

bool PickDateInto(QLineEdit* box)
{
    if (!box) return false;
    HandOverText = box->text();
    bool picked = false;
    {
        CalendarFrm dlg(box->window());
        picked = ShowModal(dlg) == QDialog::Accepted;
    }
    // After a cancel HandOverText still holds the box's own text, so the box keeps it.
    box->setText(HandOverText);
    HandOverText.clear();
    return picked;
}
