#pragma once
// SQL text forms. Each yields exactly one literal or refuses with SqlValueError:
// no raw text ever reaches SQL through them.
#include <QString>
#include <QVariant>
#include <stdexcept>

class SqlValueError : public std::runtime_error {
public:
    explicit SqlValueError(const QString& msg) : std::runtime_error(msg.toStdString()), text_(msg) {}
    const QString& text() const { return text_; }
private:
    QString text_;
};

// "'" + the value's text with every ' doubled + "'".
QString QuoteSql(const QVariant& value);
QString QuoteSql(const QString& value);
QString QuoteSql(const char* value);
// The text with every ' doubled, no enclosing quotes.
QString EscapeSqlText(const QString& text);
// Empty gives "0"; otherwise the number with its "," removed (full-width digits read as
// ASCII ones). Not a number, or one no double holds ("1e999"): SqlValueError.
QString SqlNumber(const QVariant& value);
// As SqlNumber, but empty gives "null".
QString SqlNumberOrNull(const QVariant& value);
// Empty gives "null"; otherwise 'yyyy-MM-dd'. Not a date: SqlValueError.
QString SqlDate(const QVariant& value);
// Empty gives "null"; otherwise 'yyyy-MM-dd hh:mm:ss'. A time of day alone is dated 1899-12-30.
QString SqlDateTime(const QVariant& value);
// "{LoanMast.CompCode}" with "l." gives "l.CompCode". A reference that is not a plain
// {Table.Column} name gives SqlValueError.
QString SqlColumnFromField(const QString& fieldRef, const QString& aliasPrefix);
// A LIKE pattern in which %, _ and [ of the text match themselves; use with " ESCAPE '!'".
QString LikeContains(const QString& text);
QString LikeEscape(const QString& text);
// "?, ?, ..., ?": n bind markers.
QString SqlPlaceholders(int n);
// True for a plain SQL identifier (letters, digits, underscore; not starting with a digit).
bool IsSqlIdentifier(const QString& name);
