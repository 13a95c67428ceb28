/*
 * Small factories that create a child widget, set its object name and text, and return a raw
 * pointer that the parent, when there is one, deletes.
 */
#pragma once
// Building the charge screens' controls by name.
#include <QLabel>
#include <QPushButton>
#include <QString>

template <class W> W* ChgNamed(QWidget* parent, const char* name)
{
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}
inline QLabel* ChgLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* l = ChgNamed<QLabel>(parent, name);
    l->setText(text);
    return l;
}
inline QPushButton* ChgButton(QWidget* parent, const char* name, const QString& text, const QString& tip = QString())
{
    auto* b = ChgNamed<QPushButton>(parent, name);
    b->setText(text);
    b->setToolTip(tip);
    // Inside a QDialog a push button is otherwise auto-default, so Enter in an entry field could
    // press it.
    b->setAutoDefault(false);
    return b;
}
