/*
 * Carries the Alt+letter of an English caption over to its Chinese text by appending it in
 * brackets. The setters take the letter from the caption now on the widget, so they must run while
 * it still has one; a caption they set earlier does.
 */
#include "core/ui/captions.h"
#include <QAbstractButton>
#include <QGroupBox>
#include <QTabWidget>

QChar CaptionMnemonic(const QString& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&')) continue;
        if (caption.at(i + 1) == QLatin1Char('&')) { ++i; continue; } // "&&" is a plain ampersand
        return caption.at(i + 1).toUpper();
    }
    return QChar();
}

QString ChineseCaption(const QString& chinese, const QString& english)
{
    const QChar letter = CaptionMnemonic(english);
    // A Chinese text that brings its own letter is kept as it is, so it never gets two.
    if (letter.isNull() || !CaptionMnemonic(chinese).isNull()) return chinese;
    return chinese + QStringLiteral("(&") + letter + QLatin1Char(')');
}

void SetChineseCaption(QAbstractButton* button, const QString& chinese)
{
    if (button) button->setText(ChineseCaption(chinese, button->text()));
}

void SetChineseTabCaption(QTabWidget* tabs, int index, const QString& chinese)
{
    if (tabs && index < tabs->count()) tabs->setTabText(index, ChineseCaption(chinese, tabs->tabText(index)));
}

void SetChineseCaption(QGroupBox* group, const QString& chinese)
{
    if (group) group->setTitle(ChineseCaption(chinese, group->title()));
}
