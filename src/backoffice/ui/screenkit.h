#pragma once
// Small pieces the back-office screens share.
#include <QString>
class QWidget;

// English or Chinese by the language setting.
QString BoText(const char* en, const char* zh);
// The co-signature of a change to a stored record by a user without the edit right: true when
// the save may go on; otherwise the refusal has been shown (titled ActionTitle).
// record: the words after "edit or delete" in the English refusal ("record").
bool BoCoSignEdit(QWidget* parent, const QString& record = QStringLiteral("record"));
