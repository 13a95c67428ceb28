#pragma once
// A save command run the way a clerk runs it while still typing in a box: the value is typed
// into the box and the command's Alt letter pressed (a click where its caption has none),
// the focus still in the box, or the command clicked. Used by the test_saveroute tables of
// every subsystem.
#include "core/db.h"
#include "support/realprompts.h"
#include "support/responder.h"
#include "support/testdb.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QPointer>
#include <QStackedWidget>
#include <QTableWidget>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <memory>

// The Alt letter of a caption ("&Save" and "储存(&S)" give S, "A && B" none); null when none.
inline QChar MnemonicOf(const QString& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&')) continue;
        if (caption.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return caption.at(i + 1).toUpper();
    }
    return {};
}

inline bool ShowActive(QWidget& w)
{
    w.show();
    w.activateWindow();
    return QTest::qWaitFor([&w] { return QApplication::activeWindow() == &w; });
}

// The widget that takes the keys of a box: the line edit of an editable combo box.
inline QWidget* KeyTarget(QWidget* box)
{
    if (auto* c = qobject_cast<QComboBox*>(box); c && c->lineEdit()) return c->lineEdit();
    return box;
}

inline bool HoldsFocus(QWidget* box)
{
    QWidget* f = QApplication::focusWidget();
    return f && (f == box || box->isAncestorOf(f));
}

// Shows the tab page holding the box, as the clerk does before typing in it.
inline void ShowPageOf(QWidget* box)
{
    for (QWidget* w = box; w && w->parentWidget(); w = w->parentWidget())
        if (auto* pages = qobject_cast<QStackedWidget*>(w->parentWidget())) pages->setCurrentWidget(w);
}

// Puts the focus in the box and replaces its text by typing (an empty value deletes it).
inline void TypeInto(QWidget* box, const QString& text)
{
    QWidget* target = KeyTarget(box);
    box->setFocus(Qt::OtherFocusReason);
    (void)QTest::qWaitFor([box] { return HoldsFocus(box); }, 1000);
    if (auto* e = qobject_cast<QLineEdit*>(target)) e->selectAll();
    else if (auto* p = qobject_cast<QPlainTextEdit*>(target)) p->selectAll();
    else if (auto* t = qobject_cast<QTextEdit*>(target)) t->selectAll();
    if (text.isEmpty()) QTest::keyClick(target, Qt::Key_Delete);
    else QTest::keyClicks(target, text);
}

// How the clerk runs the command: its Alt letter (a click where its caption has none), or a
// mouse click, which takes the focus from the box before the button sees the press.
enum class CommandRoute { AltLetter, Click };

// Runs the command from the box by the route, and waits for the button's animated click.
inline void RunCommandFrom(QWidget* box, QAbstractButton* command, CommandRoute route = CommandRoute::AltLetter)
{
    const QChar letter = MnemonicOf(command->text());
    if (route == CommandRoute::AltLetter && !letter.isNull())
        QTest::keyClick(KeyTarget(box), letter.toLower().toLatin1(), Qt::AltModifier);
    else QTest::mouseClick(command, Qt::LeftButton);
    QTest::qWait(150);
}

inline void TypeAndRunCommand(QWidget* box, const QString& text, QAbstractButton* command)
{
    TypeInto(box, text);
    RunCommandFrom(box, command);
}

// Opens the editor of a grid cell as the clerk does (F2) and returns it.
inline QWidget* OpenCellEditor(QTableWidget* grid, int row, int col)
{
    grid->setFocus(Qt::OtherFocusReason);
    grid->setCurrentCell(row, col);
    QTest::keyClick(grid, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    return editor && editor != grid && grid->isAncestorOf(editor) ? editor : nullptr;
}

// Every row of a table as text, sorted: two snapshots are equal when nothing was stored.
// "conn:table" reads a table of another connection (the SMS store).
inline QStringList TableRows(const QString& table)
{
    const qsizetype colon = table.indexOf(QLatin1Char(':'));
    const QString conn = colon < 0 ? ConnName::Kestrel : table.left(colon);
    const Recordset rs = OpenQuery(QStringLiteral("SELECT * FROM ") + table.mid(colon + 1), {}, conn);
    QStringList rows;
    for (int r = 0; r < rs.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < rs.columnCount(); ++c) cells << rs.text(r, c);
        rows << cells.join(QLatin1Char('|'));
    }
    rows.sort();
    return rows;
}

// One row of a subsystem's table: a screen that saves, opened on its fixture's data, a box,
// the bad value typed into it, the save command, the message that must be shown, and the
// tables whose rows must not change.
struct SaveRouteCase {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> open;
    const char* box;
    QString typed;
    const char* command;
    QString message;
    QStringList tables;
    // A grid cell instead of a named box: opens its editor and returns it. The focus then
    // stays in the grid.
    std::function<QWidget*(QWidget&)> editor = {};
};

// Types the value and runs the command with the focus still in the box: only the message
// is shown, the focus stays in the box (a cell's grid, on that cell) and nothing is stored.
// Unscripted questions take their default button, so a check that lets the value through goes
// on to store it.
inline void ExpectSaveRefused(const SaveRouteCase& c, CommandRoute route = CommandRoute::AltLetter)
{
    SCOPED_TRACE(std::string(c.name) + (route == CommandRoute::Click ? " (click)" : " (Alt letter)"));
    std::map<QString, QStringList> before;
    for (const QString& t : c.tables) before[t] = TableRows(t);
    // Prompts do not take the focus here: a rule refuses by putting the focus back itself,
    // not by the window giving it to its first box when a message box closes.
    ScriptedResponder r;
    std::unique_ptr<QWidget> w = c.open();
    ASSERT_TRUE(w);
    r.clear();
    ASSERT_TRUE(ShowActive(*w));
    QPointer<QWidget> box = c.editor ? c.editor(*w) : w->findChild<QWidget*>(QString::fromLatin1(c.box));
    auto* command = w->findChild<QAbstractButton*>(QString::fromLatin1(c.command));
    ASSERT_TRUE(box) << c.box;
    ASSERT_TRUE(command) << c.command;
    ASSERT_TRUE(box->isEnabled()) << c.box;
    QWidget* holder = box;
    QAbstractItemView* grid = nullptr;
    for (QWidget* p = box; p; p = p->parentWidget())
        if (auto* g = qobject_cast<QAbstractItemView*>(p)) holder = grid = g;
    const QModelIndex cell = grid ? grid->currentIndex() : QModelIndex();
    TypeInto(box, c.typed);
    ASSERT_TRUE(command->isEnabled()) << c.command;
    RunCommandFrom(box, command, route);
    EXPECT_EQ(r.texts(), QStringList{c.message});
    EXPECT_TRUE(HoldsFocus(holder)) << "focus in "
                                    << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
    if (grid) EXPECT_EQ(grid->currentIndex(), cell) << "the refused cell is no longer the current one";
    for (const QString& t : c.tables) EXPECT_EQ(TableRows(t), before[t]) << t.toStdString();
    w->close();
}

// The box corrected after a refusal, on a real display: the value is refused on Tab by a real
// message box answered with Enter, which leaves the window for the window system to activate
// again; typing a value the rule refuses once more and Tab shows the refusal again, and typing
// it once more and the command's Alt letter does too. A value only the save refuses (no rule
// speaks on Tab) is refused by the Alt letter twice instead, the focus back in the box each
// time. Nothing is stored. Keys go through the window, as the window system delivers them.
// Runs only on a real display (xvfb-run, the xcb platform).
inline void ExpectRefusedAgainAfterARefusal(const SaveRouteCase& c)
{
    if (!OnRealDisplay() || c.editor) return;
    SCOPED_TRACE(std::string(c.name) + " (corrected after a refusal)");
    std::map<QString, QStringList> before;
    for (const QString& t : c.tables) before[t] = TableRows(t);
    RealPrompts prompts;
    std::unique_ptr<QWidget> w = c.open();
    ASSERT_TRUE(w);
    prompts.clear();
    ASSERT_TRUE(ShowActive(*w));
    QPointer<QWidget> box = w->findChild<QWidget*>(QString::fromLatin1(c.box));
    auto* command = w->findChild<QAbstractButton*>(QString::fromLatin1(c.command));
    ASSERT_TRUE(box) << c.box;
    ASSERT_TRUE(command) << c.command;
    const QChar letter = MnemonicOf(command->text());
    auto retype = [&box, &w, &c] {
        if (auto* e = qobject_cast<QLineEdit*>(KeyTarget(box))) e->selectAll();
        else KeyToWindow(w.get(), Qt::Key_A, Qt::ControlModifier);
        if (c.typed.isEmpty()) KeyToWindow(w.get(), Qt::Key_Delete);
        else TextToWindow(w.get(), c.typed);
    };
    auto boxHeld = [&box, &w] {
        QWidget* f = w->focusWidget();
        return f && (f == box || box->isAncestorOf(f));
    };
    auto waitAnswered = [&prompts](int n, int ms = 3000) {
        return QTest::qWaitFor([&prompts, n] { return prompts.texts().size() >= n && !QApplication::activeModalWidget(); }, ms);
    };
    auto runCommand = [&] {
        retype();
        KeyToWindow(w.get(), Qt::Key(letter.unicode()), Qt::AltModifier);
    };
    ShowPageOf(box);
    box->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&box] { return HoldsFocus(box); }, 1000));
    QTest::qWait(20); // what the box does on entry (select its text) is done before the typing
    retype();
    KeyToWindow(w.get(), Qt::Key_Tab);
    int expected = 0;
    if (waitAnswered(1, 600)) {
        EXPECT_TRUE(boxHeld()) << "the refused box lost the focus";
        retype();
        KeyToWindow(w.get(), Qt::Key_Tab);
        EXPECT_TRUE(waitAnswered(2)) << "the box was left without its check";
        expected = 2;
        if (!letter.isNull()) {
            runCommand();
            EXPECT_TRUE(waitAnswered(3));
            expected = 3;
        }
    } else {
        // Refused by the save: the command, twice, from the box.
        if (letter.isNull()) return;
        ASSERT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(QLatin1Char('|')).toStdString();
        box->setFocus(Qt::OtherFocusReason);
        QTest::qWait(20);
        runCommand();
        ASSERT_TRUE(waitAnswered(1)) << "no refusal by the command";
        EXPECT_TRUE(boxHeld()) << "the refusal left the focus elsewhere";
        runCommand();
        EXPECT_TRUE(waitAnswered(2)) << "no refusal by the command after a refusal";
        expected = 2;
    }
    QTest::qWait(150);
    EXPECT_EQ(prompts.texts(), QStringList(expected, c.message));
    EXPECT_TRUE(boxHeld()) << "the refused box lost the focus";
    for (const QString& t : c.tables) EXPECT_EQ(TableRows(t), before[t]) << t.toStdString();
    w->close();
}

// Every route of a row: the Alt letter; a click for a grid cell; and, on a real display, the
// box corrected after a refusal.
inline void ExpectSaveRefusedByEveryRoute(const SaveRouteCase& c)
{
    ExpectSaveRefused(c);
    if (c.editor) ExpectSaveRefused(c, CommandRoute::Click);
    ExpectRefusedAgainAfterARefusal(c);
}

// ---- Text boxes within their columns ----
#include "core/checks.h"

// The text boxes of a window whose names are text columns of the table (or that boxColumn
// maps to one; an empty result leaves the box out): line edits without a mask, multi-line boxes
// and editable combo boxes that the clerk can type in.
inline std::vector<std::pair<QWidget*, QString>> ColumnBoxes(QWidget& w, const QString& table,
                                                             const std::function<QString(const QString&)>& boxColumn = {})
{
    std::vector<std::pair<QWidget*, QString>> out;
    for (QWidget* box : w.findChildren<QWidget*>()) {
        const QString name = box->objectName();
        if (name.isEmpty() || !box->isEnabled()) continue;
        if (auto* e = qobject_cast<QLineEdit*>(box)) {
            if (e->isReadOnly() || !e->inputMask().isEmpty() || qobject_cast<QComboBox*>(e->parentWidget())) continue;
        } else if (auto* c = qobject_cast<QComboBox*>(box)) {
            if (!c->isEditable()) continue;
        } else if (auto* p = qobject_cast<QPlainTextEdit*>(box)) {
            if (p->isReadOnly()) continue;
        } else if (auto* t = qobject_cast<QTextEdit*>(box)) {
            if (t->isReadOnly()) continue;
        } else {
            continue;
        }
        const QString column = boxColumn ? boxColumn(name) : name;
        if (!column.isEmpty() && TextColumnSize(table, column) > 0) out.emplace_back(box, column);
    }
    return out;
}

inline QString TextOfBox(QWidget* box)
{
    if (auto* e = qobject_cast<QLineEdit*>(box)) return e->text();
    if (auto* c = qobject_cast<QComboBox*>(box)) return c->currentText();
    if (auto* p = qobject_cast<QPlainTextEdit*>(box)) return p->toPlainText();
    if (auto* t = qobject_cast<QTextEdit*>(box)) return t->toPlainText();
    return {};
}

// Types a few characters more than its column holds into each of those boxes: each keeps at
// most what its column holds. minimum: how many such boxes the window must have at least.
inline void ExpectBoxesWithinColumns(QWidget& w, const QString& table, size_t minimum,
                                     const std::function<QString(const QString&)>& boxColumn = {})
{
    const auto boxes = ColumnBoxes(w, table, boxColumn);
    EXPECT_GE(boxes.size(), minimum) << table.toStdString();
    QStringList over;
    for (const auto& [box, column] : boxes) {
        const int size = TextColumnSize(table, column);
        QWidget* target = KeyTarget(box);
        if (auto* e = qobject_cast<QLineEdit*>(target)) e->clear();
        else if (auto* p = qobject_cast<QPlainTextEdit*>(target)) p->clear();
        else if (auto* t = qobject_cast<QTextEdit*>(target)) t->clear();
        QTest::keyClicks(target, QString(size + 3, QLatin1Char('W')));
        const qsizetype held = TextOfBox(box).size();
        if (held > size) over << QStringLiteral("%1 (%2: %3 of %4)").arg(box->objectName(), column).arg(held).arg(size);
    }
    EXPECT_TRUE(over.isEmpty()) << over.join(QStringLiteral(", ")).toStdString();
}
