#pragma once
// Fills a screen's template boxes from a stored SMS template; shared by the SMS screens.
#include <QString>

class QLineEdit;
class QWidget;
class QPlainTextEdit;

// The template ID picked in the lookup window ("SMSMastPop"); empty when none was picked.
QString PickSmsTemplateId(QWidget* parent);
// Reads template id and shows its ID, name and text; false (after its message) when it
// cannot be read or is not stored.
bool FillSmsTemplate(const QString& id, QLineEdit* tid, QLineEdit* name, QPlainTextEdit* content, const QString& title);
