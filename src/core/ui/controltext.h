#pragma once
// The text a screen reads from and writes into one of its controls, whatever its kind.
#include <QString>

class QComboBox;
class QWidget;

// A note's line ends as the screen stores them.
enum class LineEnds { Plain, Crlf };
// What a pick-only list does with a value it does not offer.
enum class UnknownListValue { Shown, Ignored };

// A box's text (a masked box where nothing was typed, only the mask's '-' and blanks, is
// empty; else its text trimmed), a list's current text, a note's text, a tick box's "1" or
// "0", a label's text; empty for anything else or no control.
QString ControlText(const QWidget* w, LineEnds ends = LineEnds::Plain);
// Puts text back: a list by SetListValue, a tick box ticked by "1", a note (CRLF line ends
// read as line ends when the screen stores them so).
void SetControlText(QWidget* w, const QString& text, LineEnds ends = LineEnds::Plain,
                    UnknownListValue unknown = UnknownListValue::Shown);
// A list's value: its entry of that text; an editable list shows any text; an empty value on a
// pick-only list without an empty entry selects nothing. A value the list does not offer is
// added as an entry of its own (so a save does not lose it), or left alone when Ignored.
void SetListValue(QComboBox* box, const QString& value, UnknownListValue unknown = UnknownListValue::Shown);
