/*
 * Creates named controls that their Qt parent owns and deletes.
 */
#pragma once
// Building the back-office screens' controls by name.
#include <QLabel>
#include <QPushButton>
#include <QString>

template <class W> W* BoNamed(QWidget* parent, const char* name)
{
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}
inline QLabel* BoLabel(QWidget* parent, const char* name, const char* text)
{
    auto* l = BoNamed<QLabel>(parent, name);
    l->setText(QString::fromUtf8(text));
    return l;
}
inline QPushButton* BoButton(QWidget* parent, const char* name, const char* text)
{
    auto* b = BoNamed<QPushButton>(parent, name);
    b->setText(QString::fromUtf8(text));
    // Push buttons in a dialog are auto-default, so without this, Enter pressed in an input field
    // could click one of them.
    b->setAutoDefault(false);
    return b;
}
