/*
 * Lets the user edit a loan's planned payments in a grid and keeps the remaining balance in step
 * with them. The grid itself holds the working copy: showRows fills it, gridRows reads it back,
 * and nothing reaches the database before Command1_Click. Edits pass through cellChanged, which
 * normalizes or reverts the text, while rows are added and removed by keys caught in eventFilter.
 * Code that writes to cells raises filling_ first, so that its own changes are not taken for the
 * user's. Loading, saving and deleting each read HandOverLoanID anew, so it must name the same
 * loan while the dialog is open.
 */
#include "batchpay/ui/PaymentListFrm.h"
#include "core/datecheck.h"
#include "core/ui/cellcommit.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/ui/screenrules.h"
#include "ui_PaymentListFrm.h"
#include <QHeaderView>
#include <QKeyEvent>

namespace {
// The item role that holds the last accepted text of a cell, to which a refused entry goes back.
constexpr int kAccepted = Qt::UserRole + 1;
// The headings, the widths and the texts in showRows are arrays in this same order; a new column
// has to be added to each of them.
enum { ColNo, ColDue, ColPayDate, ColPayment, ColPayID, ColActual, ColUser, ColCount };
}

PaymentListFrm::PaymentListFrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::PaymentListFrm>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QTableWidget* g = ui->vsd;
    g->setColumnCount(ColCount);
    const char* heads[] = {"No", "Due Date", "Payment Date", "Payment", "Pay ID", "Actual Date", "User ID"};
    const int widths[] = {6, 19, 15, 19, 22, 20, 7};
    QStringList labels;
    for (int c = 0; c < ColCount; ++c) labels << QString::fromLatin1(heads[c]).leftJustified(widths[c]);
    g->setHorizontalHeaderLabels(labels);
    g->verticalHeader()->hide();
    // Insert and Delete reach eventFilter through this.
    g->installEventFilter(this);
    ui->LoanBal->setReadOnly(true);
    ui->LoanBal->setText(QStringLiteral("0.00"));
    TabMovesFocus(this);
    connect(g, &QTableWidget::cellChanged, this, [this](int r, int c) { cellChanged(r, c); });
    connect(ui->Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(ui->Command6, &QPushButton::clicked, this, [this] { LoadPlannedList(); });
    connect(ui->Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(ui->Command2, &QPushButton::clicked, this, &QDialog::reject);
    // The total is read once, before the first rows are shown, because the balance is computed
    // from it. A failed read is reported and the dialog still opens.
    try {
        totalPayable_ = PlannedTotalPayable(HandOverLoanID);
    } catch (const DbError& e) {
        failed(QStringLiteral("reading Payment Schedule"), e.text());
    }
    LoadPlannedList();
}

PaymentListFrm::~PaymentListFrm() = default;

QTableWidget* PaymentListFrm::grid() const { return ui->vsd; }

void PaymentListFrm::failed(const QString& action, const QString& error)
{
    MsgBox(QStringLiteral("an error occur during ") + action + QLatin1Char('\n') + error, MsgCritical, windowTitle());
}

// Replaces whatever the grid holds, unsaved edits included.
void PaymentListFrm::showRows(const QVector<PlannedPaymentRow>& rows)
{
    QTableWidget* g = ui->vsd;
    filling_ = true;
    g->setRowCount(0);
    g->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const PlannedPaymentRow& p = rows.at(r);
        const QString texts[] = {QString::number(r + 1), p.dueDate, p.payDate, p.payAmt, p.payId, p.dateCreated, p.userId};
        for (int c = 0; c < ColCount; ++c) {
            auto* it = new QTableWidgetItem(texts[c]);
            // Each loaded text starts out as accepted, so the first bad entry in a cell can be
            // undone.
            it->setData(kAccepted, texts[c]);
            // The pay date and the payment can be edited; the other columns are for display and
            // are carried along when saving.
            if (c != ColPayDate && c != ColPayment) it->setFlags(it->flags() & ~Qt::ItemIsEditable);
            g->setItem(r, c, it);
        }
    }
    // Lowered before the balance is recalculated, because filling_ is a plain flag and not a
    // counter: recalcBalance raises and lowers it itself, and would end the protection early if
    // called inside.
    filling_ = false;
    recalcBalance();
}

// The No column is left out, since SavePlannedList numbers the rows by position. A cell without an
// item reads as empty.
QVector<PlannedPaymentRow> PaymentListFrm::gridRows() const
{
    QVector<PlannedPaymentRow> out;
    const QTableWidget* g = ui->vsd;
    auto t = [g](int r, int c) { return g->item(r, c) ? g->item(r, c)->text() : QString(); };
    for (int r = 0; r < g->rowCount(); ++r)
        out.push_back({t(r, ColDue), t(r, ColPayDate), t(r, ColPayment), t(r, ColPayID), t(r, ColActual), t(r, ColUser)});
    return out;
}

void PaymentListFrm::LoadPlannedList()
{
    try {
        // The leading :: selects the free function; without it the name would find this method. If
        // the read throws, the grid keeps its previous rows.
        showRows(::LoadPlannedList(HandOverLoanID));
    } catch (const DbError& e) {
        failed(QStringLiteral("reading Payment Schedule"), e.text());
    }
}

void PaymentListFrm::recalcBalance()
{
    // Writing to an item makes the table report a change, which would lead through cellChanged
    // back into this method; the flag breaks that circle.
    filling_ = true;
    for (int r = 0; r < ui->vsd->rowCount(); ++r) {
        QTableWidgetItem* it = ui->vsd->item(r, ColPayment);
        // A blank payment becomes 0.00 and counts as accepted, which also gives a newly inserted
        // row its starting amount.
        if (it && it->text().trimmed().isEmpty()) {
            it->setText(QStringLiteral("0.00"));
            it->setData(kAccepted, it->text());
        }
    }
    filling_ = false;
    ui->LoanBal->setText(CalcPaymentBalance(totalPayable_, gridRows()).toDisplay());
}

// Needed after each insert or removal, so that the shown number equals the SeqNo the row will be
// saved with.
void PaymentListFrm::renumber()
{
    filling_ = true;
    for (int r = 0; r < ui->vsd->rowCount(); ++r)
        if (QTableWidgetItem* it = ui->vsd->item(r, ColNo)) it->setText(QString::number(r + 1));
    filling_ = false;
}

void PaymentListFrm::cellChanged(int row, int col)
{
    if (filling_ || (col != ColPayDate && col != ColPayment)) return;
    QTableWidgetItem* it = ui->vsd->item(row, col);
    const QString before = it->data(kAccepted).toString();
    // Stores the text as the cell's new accepted value too, so a later refusal returns to this
    // one. The flag is raised because both calls signal a change of the cell.
    auto put = [&](const QString& text) {
        filling_ = true;
        it->setText(text);
        it->setData(kAccepted, text);
        filling_ = false;
    };
    if (col == ColPayDate) {
        const auto d = ParseTypedDate(it->text());
        if (!d) {
            MsgBox(QStringLiteral("Invalid date"), MsgCritical, windowTitle());
            put(before);
        } else {
            put(d->toString(QStringLiteral("dd-MM-yyyy")));
        }
        return;
    }
    const auto m = PlannedAmount(it->text());
    // PlannedAmount takes an empty text as 0, but a cell the user has cleared is refused here.
    // Clearing 1,000.00 therefore brings up the message and puts 1,000.00 back.
    if (!m || it->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Invalid amount"), MsgCritical, windowTitle());
        put(before);
    } else {
        put(m->toDisplay());
    }
    // Runs after the cell has its final text, since the balance is summed from the grid.
    recalcBalance();
}

bool PaymentListFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->vsd && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        QTableWidget* g = ui->vsd;
        // The new row goes to the end, wherever the cursor stands. Its due date cannot be typed
        // and stays empty, and it holds no accepted pay date, so a refused date there returns to
        // empty.
        if (key == Qt::Key_Insert) {
            const int r = g->rowCount();
            filling_ = true;
            g->insertRow(r);
            for (int c = 0; c < ColCount; ++c) {
                auto* it = new QTableWidgetItem(QString());
                if (c != ColPayDate && c != ColPayment) it->setFlags(it->flags() & ~Qt::ItemIsEditable);
                g->setItem(r, c, it);
            }
            filling_ = false;
            renumber();
            recalcBalance();
            return true;
        }
        if (key == Qt::Key_Delete) {
            const int r = g->currentRow();
            // The key is consumed even without a current row, so the table never handles it
            // itself.
            if (r < 0) return true;
            const QString due = g->item(r, ColDue) ? g->item(r, ColDue)->text() : QString();
            // A row with a due date is removed after a confirmation that names the date; one
            // without, such as a row just inserted, goes at once. The removal touches the grid and
            // not the database until the list is saved.
            if (!due.isEmpty()
                && MsgBox(QStringLiteral("Confirm to remove ") + due, MsgYesNo | MsgExclamation, windowTitle()) != MsgResYes)
                return true;
            g->removeRow(r);
            renumber();
            recalcBalance();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PaymentListFrm::Command1_Click()
{
    // Text still being typed is not in the grid yet, so the open editor is closed first. If that
    // does not succeed, nothing is saved.
    if (!CommitCellEditor(ui->vsd)) return;
    if (MsgBox(QStringLiteral("Confirm to save Payment Schedule ?"), MsgYesNo | MsgExclamation, windowTitle()) != MsgResYes) return;
    QString error;
    {
        BusyCursor busy;
        if (!SavePlannedList(HandOverLoanID, gridRows(), &error)) {
            // The normal cursor has to be back before the message box waits for the user.
            busy.restore();
            failed(QStringLiteral("saving Payment Schedule"), error);
            return;
        }
    }
    try {
        // Shows what was stored. The stored rows are read directly, because LoadPlannedList would
        // answer a list saved empty with the schedule's defaults. A failure here does not undo the
        // save, so the message below still appears.
        showRows(LoadSavedPlannedRows(HandOverLoanID));
    } catch (const DbError& e) {
        failed(QStringLiteral("reading Payment Schedule"), e.text());
    }
    MsgBox(QStringLiteral("Payment Schedule saved"), MsgInformation, windowTitle());
}

void PaymentListFrm::Command3_Click()
{
    if (MsgBox(QStringLiteral("Confirm to delete Payment Schedule ?"), MsgYesNo | MsgExclamation, windowTitle()) != MsgResYes) return;
    QString error;
    // The delete takes effect at once and does not wait for a save.
    if (!RemovePlannedList(HandOverLoanID, &error)) {
        failed(QStringLiteral("deleting Payment Schedule"), error);
        return;
    }
    MsgBox(QStringLiteral("Payment Schedule deleted"), MsgInformation, windowTitle());
    try {
        // These rows are proposals from the schedule and are stored only if the user saves them.
        showRows(LoadDefaultPlannedRows(HandOverLoanID));
    } catch (const DbError& e) {
        failed(QStringLiteral("reading Payment Schedule"), e.text());
    }
}
