#pragma once
// Chinese captions that keep the Alt+letter of the English design caption: "&Save" and
// "储存" make "储存(&S)".
#include <QString>

class QAbstractButton;
class QTabWidget;
class QGroupBox;

// The Alt+letter of a caption ("&Save" gives 'S'), or a null character when it has none.
QChar CaptionMnemonic(const QString& caption);
// chinese + "(&X)" with X the letter of english; chinese alone when english has none.
QString ChineseCaption(const QString& chinese, const QString& english);
// Replace the caption by its Chinese text, keeping the letter of the caption it replaces.
void SetChineseCaption(QAbstractButton* button, const QString& chinese);
void SetChineseTabCaption(QTabWidget* tabs, int index, const QString& chinese);
void SetChineseCaption(QGroupBox* group, const QString& chinese);
