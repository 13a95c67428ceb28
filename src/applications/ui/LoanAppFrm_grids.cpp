// The loan application screen's history and MRTA grids: their lines, keys and cell checks.
#include "applications/ui/LoanAppFrm.h"
#include "ui_LoanAppFrm.h"
#include "applications/appparties.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/money.h"
#include "core/prompts.h"
#include <QKeyEvent>

// The grid takes ownership of the new item and deletes the one it replaces. The row must already
// exist, which is why callers size or extend the grid first.
void LoanAppFrm::setCell(QTableWidget* grid, int row, int col, const QString& text, bool editable)
{
    auto* item = new QTableWidgetItem(text);
    if (!editable) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    grid->setItem(row, col, item);
}

namespace {
QString cellText(const QTableWidget* g, int row, int col)
{
    // A cell that was never filled has no item and reads as empty text.
    const QTableWidgetItem* i = g->item(row, col);
    return i ? i->text() : QString();
}
}

void LoanAppFrm::LoadApplicationHistory()
{
    // Emptied before reading, so after a database error the grid is blank and does not show lines
    // of the application loaded before.
    ui->vsd->setRowCount(0);
    QVector<HistoryLine> lines;
    try {
        lines = ReadApplicationHistory(ui->AppID->text());
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("an error occur during reading record") + QChar(10) + e.text(), MsgCritical, caption());
    }
    ui->vsd->setRowCount(int(lines.size()));
    for (int r = 0; r < lines.size(); ++r) {
        const HistoryLine& h = lines.at(r);
        // Column 0 holds the running number, so the stored values start at column 1. historyLines
        // reads columns 1 to 4 back in the same order, and the two must stay in step.
        setCell(ui->vsd, r, 1, h.date);
        setCell(ui->vsd, r, 2, h.desc);
        setCell(ui->vsd, r, 3, h.user);
        setCell(ui->vsd, r, 4, h.created);
    }
    RenumberHistoryLines();
}

void LoanAppFrm::LoadMrtaList()
{
    ui->vsdd->setRowCount(0);
    QVector<MrtaLine> lines;
    try {
        lines = ReadMrtaLines(ui->AppID->text());
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("an error occur during reading record") + QChar(10) + e.text(), MsgCritical, caption());
    }
    ui->vsdd->setRowCount(int(lines.size()));
    for (int r = 0; r < lines.size(); ++r) {
        // This grid has no number column, so its values start at column 0, as mrtaLines expects.
        setCell(ui->vsdd, r, 0, lines.at(r).name);
        setCell(ui->vsdd, r, 1, lines.at(r).sumInsured);
        setCell(ui->vsdd, r, 2, lines.at(r).premium);
    }
}

void LoanAppFrm::RenumberHistoryLines()
{
    // Needed after every insertion and removal, because the number is plain text made from the row
    // position. If the second of three lines is removed, the last one changes from "3 " to "2 ".
    // The cell is locked against editing.
    for (int r = 0; r < ui->vsd->rowCount(); ++r) setCell(ui->vsd, r, 0, QString::number(r + 1) + QLatin1Char(' '), false);
}

void LoanAppFrm::stampHistoryLine(int row)
{
    // Date and description start blank for the user to fill; the user code and the server time are
    // supplied here.
    for (int c = 1; c <= 2; ++c) setCell(ui->vsd, row, c, QString());
    setCell(ui->vsd, row, 3, CurrentUserID);
    QString now;
    try {
        // If the server cannot be asked, the time stays empty and the line is still added.
        now = GetServerDate(true);
    } catch (const DbError&) {}
    setCell(ui->vsd, row, 4, now);
}

QVector<HistoryLine> LoanAppFrm::historyLines() const
{
    QVector<HistoryLine> out;
    // Lines are returned in screen order, blank ones included, and the running number is left out.
    for (int r = 0; r < ui->vsd->rowCount(); ++r)
        out.push_back({cellText(ui->vsd, r, 1), cellText(ui->vsd, r, 2), cellText(ui->vsd, r, 3), cellText(ui->vsd, r, 4)});
    return out;
}

QVector<MrtaLine> LoanAppFrm::mrtaLines() const
{
    QVector<MrtaLine> out;
    for (int r = 0; r < ui->vsdd->rowCount(); ++r)
        out.push_back({cellText(ui->vsdd, r, 0), cellText(ui->vsdd, r, 1), cellText(ui->vsdd, r, 2)});
    return out;
}

bool LoanAppFrm::historyKey(QKeyEvent* k)
{
    QTableWidget* g = ui->vsd;
    // Without edit triggers the history is read-only, so none of these keys may change it. They
    // fall through to the grid's usual handling, as do key combinations.
    if (g->editTriggers() == QAbstractItemView::NoEditTriggers || k->modifiers() != Qt::NoModifier) return false;
    const int row = g->currentRow();
    switch (k->key()) {
    case Qt::Key_Down:
        // Down adds a line only from the last row or in an empty grid. With three lines, Down on
        // row 1 just moves on, while on row 2 it appends row 3.
        if (g->rowCount() > 0 && row != g->rowCount() - 1) return false;
        g->insertRow(g->rowCount());
        stampHistoryLine(g->rowCount() - 1);
        RenumberHistoryLines();
        g->setCurrentCell(g->rowCount() - 1, 1);
        return true;
    case Qt::Key_Insert: {
        // The new line goes above the current one, or to the top when no row is current.
        const int at = row < 0 ? 0 : row;
        g->insertRow(at);
        stampHistoryLine(at);
        RenumberHistoryLines();
        g->setCurrentCell(at, 1);
        return true;
    }
    case Qt::Key_Delete:
        if (row < 0) return true;
        // A line without a date is removed at once; the question is asked only when there is one.
        if (!cellText(g, row, 1).isEmpty() &&
            MsgBox(QStringLiteral("Confirm to remove ?"), MsgYesNo | MsgExclamation, caption()) != MsgResYes)
            return true;
        g->removeRow(row);
        RenumberHistoryLines();
        return true;
    default: return false;
    }
}

bool LoanAppFrm::mrtaKey(QKeyEvent* k)
{
    QTableWidget* g = ui->vsdd;
    if (k->modifiers() != Qt::NoModifier) return false;
    const int row = g->currentRow();
    switch (k->key()) {
    case Qt::Key_Insert: {
        // Unlike in the history grid, Insert always appends at the end here, whatever row is
        // current.
        g->insertRow(g->rowCount());
        for (int c = 0; c < 3; ++c) setCell(g, g->rowCount() - 1, c, QString());
        try {
            // Names are fetched again for each new line, so parties linked in the meantime can be
            // picked. If that fails, the main customer's name is the only one offered.
            mrtaNames_ = MrtaInsuredNames(ui->AppID->text(), ui->CustName->text());
        } catch (const DbError&) {
            mrtaNames_ = QStringList{ui->CustName->text()};
        }
        g->setCurrentCell(g->rowCount() - 1, 0);
        return true;
    }
    case Qt::Key_Delete:
        if (row < 0) return true;
        if (MsgBox(QStringLiteral("Confirm to remove ") + cellText(g, row, 1) + QStringLiteral(" ?"),
                   MsgYesNo | MsgExclamation, caption()) == MsgResYes)
            g->removeRow(row);
        // The key counts as handled after a No as well, so the grid does not act on it too.
        return true;
    default: return false;
    }
}

std::optional<QString> LoanAppFrm::checkHistoryCell(int col, const QString& text)
{
    if (col != 1) return text;
    // Whatever form ParseDate accepts is stored the same way, so 5 March 2024 becomes
    // "05-03-2024".
    if (const auto d = ParseDate(text.trimmed())) return d->toString(QStringLiteral("dd-MM-yyyy"));
    // Shown once the editor has closed.
    QMetaObject::invokeMethod(this, [this] { MsgBox(QStringLiteral("Invlaid Date"), MsgCritical, caption()); }, Qt::QueuedConnection);
    return std::nullopt;
}

std::optional<QString> LoanAppFrm::checkMrtaCell(int col, const QString& text)
{
    // The name is free text, since the pick list only suggests; the two amount columns must parse
    // as money.
    if (col == 0) return text;
    if (const auto m = Money::parse(text.trimmed())) return m->toDisplay();
    // Queued because this runs while the editor is handing over its text, and a message box opened
    // right here would start its own event loop in the middle of that.
    QMetaObject::invokeMethod(this, [this] { MsgBox(QStringLiteral("Invlaid value"), MsgCritical, caption()); }, Qt::QueuedConnection);
    return std::nullopt;
}
