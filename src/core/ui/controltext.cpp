/*
 * Moves text between a control and its caller, choosing the conversion by the control's runtime
 * type. ControlText and SetControlText test for the same kinds of control, so text read from one
 * can be put back. Lists go through SetListValue, which looks for a matching entry before the
 * unknown-value choice counts.
 */
#include "core/ui/controltext.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

QString ControlText(const QWidget* w, LineEnds ends)
{
    if (auto* e = qobject_cast<const QLineEdit*>(w)) {
        if (e->inputMask().isEmpty()) return e->text();
        QString bare = e->text();
        // An untouched date mask can read as "--", which is not empty until its dashes are gone.
        bare.remove(QLatin1Char('-'));
        return bare.trimmed().isEmpty() ? QString() : e->text().trimmed();
    }
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(w)) {
        QString t = p->toPlainText();
        // Existing CRLF pairs are folded first, or their LF would gain a second CR: "a\r\nb\nc"
        // becomes "a\nb\nc", then "a\r\nb\r\nc".
        if (ends == LineEnds::Crlf) t.replace(kCrLf, QStringLiteral("\n")).replace(QLatin1Char('\n'), kCrLf);
        return t;
    }
    if (auto* b = qobject_cast<const QCheckBox*>(w)) return b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    return QString();
}

void SetControlText(QWidget* w, const QString& text, LineEnds ends, UnknownListValue unknown)
{
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(text);
    else if (auto* c = qobject_cast<QComboBox*>(w)) SetListValue(c, text, unknown);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        p->setPlainText(ends == LineEnds::Crlf ? QString(text).replace(kCrLf, QStringLiteral("\n")) : text);
    else if (auto* b = qobject_cast<QCheckBox*>(w)) b->setChecked(text.trimmed() == QLatin1String("1"));
    else if (auto* l = qobject_cast<QLabel*>(w)) l->setText(text);
}

void SetListValue(QComboBox* box, const QString& value, UnknownListValue unknown)
{
    // The whole text must match, case included, so "abc" does not select an entry "ABC".
    const int found = box->findText(value, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (box->isEditable()) {
        if (found >= 0) box->setCurrentIndex(found);
        else box->setEditText(value);
        return;
    }
    if (found >= 0) {
        box->setCurrentIndex(found);
        return;
    }
    // Ignored keeps the current selection, for an empty value too.
    if (unknown == UnknownListValue::Ignored) return;
    if (value.isEmpty()) {
        box->setCurrentIndex(-1);
        return;
    }
    box->addItem(value);
    box->setCurrentIndex(box->count() - 1);
}
