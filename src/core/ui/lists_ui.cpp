/*
 * Fills combo boxes and list widgets from table columns, checks the chosen company, and places
 * selections and carets. The public fill functions differ only in the kind, connection and fixed
 * names they pass to one template, fill. It reads the entries through readEntries, which logs
 * database and value errors instead of passing them on, and then replaces the list's content. The
 * result tells whether rows came back, not whether the list has entries.
 */
#include "core/ui/lists_ui.h"
#include "core/access.h"
#include "core/globals.h"
#include "core/lists.h"
#include "core/logs.h"
#include "core/prompts.h"
#include "core/sqltext.h"
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>

namespace {
// The entries of a list, or nullopt when they could not be read.
std::optional<QStringList> readEntries(const QString& table, const QString& column, bool blankFirst, ListFill kind,
                                       const QString& conn, bool* rows)
{
    BusyCursor busy;
    try {
        QStringList e = ListEntries(table, column, blankFirst, kind, conn);
        // A leading blank or "ALL" is not a row and must not count as one. With a blank asked for,
        // three rows make four entries and 4 > 1 is true; an empty table leaves the blank alone,
        // and 1 > 1 is false.
        const bool lead = kind == ListFill::WithAll ? table.compare(QStringLiteral("CompMast"), Qt::CaseInsensitive) == 0
                                                    : blankFirst;
        *rows = e.size() > (lead ? 1 : 0);
        return e;
    } catch (const DbError& err) {
        WriteDayLogLine(QStringLiteral("list of ") + table + QStringLiteral(": ") + err.text());
    } catch (const SqlValueError& err) {
        WriteDayLogLine(QStringLiteral("list of ") + table + QStringLiteral(": ") + err.text());
    }
    *rows = false;
    // The caller can tell a failed read from an empty table by this, though rows is false for
    // both.
    return std::nullopt;
}

template <class List>
void putEntries(List* list, const QStringList& entries)
{
    list->clear();
    list->addItems(entries);
}

// A template serves both widget classes, which offer the same clear, addItem and addItems calls
// but share no base class that declares them.
template <class List>
bool fill(List* list, const QString& table, const QString& column, bool blankFirst, ListFill kind,
          const QString& conn = ConnName::Kestrel)
{
    if (!list) return false;
    bool rows = false;
    const auto e = readEntries(table, column, blankFirst, kind, conn, &rows);
    // Old entries go even when the read failed, so the list never shows another fill's values.
    list->clear();
    // After a failed read the blank entry is still added if asked for, so the user can leave the
    // choice empty.
    if (e) putEntries(list, *e);
    else if (blankFirst && kind != ListFill::WithAll) list->addItem(QString());
    return rows;
}
}

bool FillList(QComboBox* list, const QString& table, const QString& column, bool blankFirst)
{ return fill(list, table, column, blankFirst, ListFill::Plain); }
bool FillList(QListWidget* list, const QString& table, const QString& column, bool blankFirst)
{ return fill(list, table, column, blankFirst, ListFill::Plain); }
bool FillListForUser(QComboBox* list, const QString& table, const QString& column, bool blankFirst)
{ return fill(list, table, column, blankFirst, ListFill::ForUser); }
bool FillListForUser(QListWidget* list, const QString& table, const QString& column, bool blankFirst)
{ return fill(list, table, column, blankFirst, ListFill::ForUser); }
bool FillListWithAll(QComboBox* list, const QString& table, const QString& column)
{ return fill(list, table, column, false, ListFill::WithAll); }
bool FillListWithAll(QListWidget* list, const QString& table, const QString& column)
{ return fill(list, table, column, false, ListFill::WithAll); }
bool FillSmsList(QComboBox* list, bool blankFirst)
{ return fill(list, QStringLiteral("SMSField"), QStringLiteral("FieldID"), blankFirst, ListFill::Plain, ConnName::Sms); }
bool FillSmsList(QListWidget* list, bool blankFirst)
{ return fill(list, QStringLiteral("SMSField"), QStringLiteral("FieldID"), blankFirst, ListFill::Plain, ConnName::Sms); }

bool CheckCompanyAccess(QComboBox* companyList)
{
    // No list, or one the user cannot change, counts as passed.
    if (!companyList || !companyList->isEnabled()) return true;
    const QString code = companyList->currentText().trimmed();
    if (code.isEmpty() || UserMayAccessCompany(code)) return true;
    MsgBox(QCoreApplication::translate("Lists", "You Cannot Access Company %1").arg(code), MsgCritical, ActionTitle);
    return false;
}

void SelectAllText(QLineEdit* box)
{
    // The length is in UTF-16 units, as setSelection expects.
    if (box) box->setSelection(0, int(box->text().size()));
}

void MoveCaretToEnd(QLineEdit* box)
{
    if (box) box->setCursorPosition(int(box->text().size()));
}

void MoveCaretToEnd(QTextEdit* box)
{
    if (!box) return;
    // Moving without keeping the anchor also drops any selection.
    box->moveCursor(QTextCursor::End);
}

void MoveCaretToEnd(QPlainTextEdit* box)
{
    if (!box) return;
    box->moveCursor(QTextCursor::End);
}
