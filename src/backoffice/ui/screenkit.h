#pragma once
// Small pieces the back-office screens share.
#include <QString>
class QWidget;

// The co-signature of a change to a stored record by a user without the edit right: true when
// the save may go on; otherwise the refusal has been shown (titled ActionTitle).
// refusal: the message, %1 the user ID, translated in the "BackOffice" context.
bool BoCoSignEdit(QWidget* parent,
                  const char* refusal = QT_TRANSLATE_NOOP("BackOffice", "User %1 Level not allow to edit or delete record"));
