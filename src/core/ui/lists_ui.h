#pragma once
// Lists and text boxes of the screens: filling from tables, the company check, selection.
#include "core/db.h"
#include <QString>
class QComboBox;
class QListWidget;
class QLineEdit;
class QTextEdit;
class QPlainTextEdit;

// Empties the list, adds a blank first entry when asked, then the column's values in
// ascending order (busy pointer meanwhile). True when the table gave rows; false also when
// it could not be read (the reason goes to the day log).
bool FillList(QComboBox* list, const QString& table, const QString& column, bool blankFirst);
bool FillList(QListWidget* list, const QString& table, const QString& column, bool blankFirst);
// As FillList; the companies of CompMast follow the company scoping rule.
bool FillListForUser(QComboBox* list, const QString& table, const QString& column, bool blankFirst);
bool FillListForUser(QListWidget* list, const QString& table, const QString& column, bool blankFirst);
// As FillList without a blank entry; "ALL" first for CompMast.
bool FillListWithAll(QComboBox* list, const QString& table, const QString& column);
bool FillListWithAll(QListWidget* list, const QString& table, const QString& column);
// SMSField.FieldID from the SMS database (smsconn).
bool FillSmsList(QComboBox* list, bool blankFirst);
bool FillSmsList(QListWidget* list, bool blankFirst);

// True when the list is disabled or shows no code, the user is of level 4 or above, or the
// code is the login company or one of the user's companies; otherwise "You Cannot Access
// Company " + the code (error icon, titled ActionTitle) and false. The list is not changed.
bool CheckCompanyAccess(QComboBox* companyList);

// Selects the whole text of a box.
void SelectAllText(QLineEdit* box);
// Puts the caret after the last character.
void MoveCaretToEnd(QLineEdit* box);
void MoveCaretToEnd(QTextEdit* box);
void MoveCaretToEnd(QPlainTextEdit* box);
