// What every screen reads from and writes into its controls.
#include "core/ui/controltext.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

// Reads every widget back through ControlText after filling it with Qt's own setter, then writes
// two of them through SetControlText. The widgets are reused down the test, so the order of the
// steps matters.
TEST(ControlText, ReadsEachKindOfControl)
{
    QLineEdit date;
    date.setInputMask(QStringLiteral("99-99-9999"));
    // Qt's own text() for an untouched box with this mask gives the separators "--", so
    // ControlText has to tell a blank mask from typed text.
    EXPECT_EQ(ControlText(&date), QString()) << "a masked box with nothing typed is empty";
    date.setText(QStringLiteral("01022024"));
    EXPECT_EQ(ControlText(&date), QStringLiteral("01-02-2024"));
    QLineEdit plain;
    plain.setText(QStringLiteral(" A1 "));
    EXPECT_EQ(ControlText(&plain), QStringLiteral(" A1 ")) << "an unmasked box keeps its blanks";
    QCheckBox tick;
    EXPECT_EQ(ControlText(&tick), QStringLiteral("0"));
    tick.setChecked(true);
    EXPECT_EQ(ControlText(&tick), QStringLiteral("1"));
    QLabel label(QStringLiteral("RM 1.00"));
    EXPECT_EQ(ControlText(&label), QStringLiteral("RM 1.00"));
    QPlainTextEdit note;
    note.setPlainText(QStringLiteral("line 1\nline 2"));
    EXPECT_EQ(ControlText(&note), QStringLiteral("line 1\nline 2"));
    EXPECT_EQ(ControlText(&note, LineEnds::Crlf), QStringLiteral("line 1\r\nline 2"));
    SetControlText(&note, QStringLiteral("a\r\nb"), LineEnds::Crlf);
    // Turning every \n into \r\n without recognising the existing pair would give a\r\r\nb here.
    EXPECT_EQ(ControlText(&note, LineEnds::Crlf), QStringLiteral("a\r\nb")) << "CRLF stays one line end";
    EXPECT_EQ(ControlText(nullptr), QString());
    // The box is still ticked from the reads above, so the 0 with blanks around it really has to
    // clear it.
    SetControlText(&tick, QStringLiteral(" 0 "));
    EXPECT_FALSE(tick.isChecked());
    SetControlText(&tick, QStringLiteral("1"));
    EXPECT_TRUE(tick.isChecked());
}

TEST(ControlText, ListValues)
{
    struct Case {
        const char* name;
        bool editable;
        UnknownListValue unknown;
        const char* value;
        const char* shown;
        // Two entries are offered, so 3 means the value was added as a new entry and 2 means the
        // list was left alone.
        int count; // entries after
    };
    const Case cases[] = {
        {"offered", false, UnknownListValue::Shown, "MONTH", "MONTH", 2},
        {"unknown kept as an entry", false, UnknownListValue::Shown, "WEEK", "WEEK", 3},
        {"unknown ignored", false, UnknownListValue::Ignored, "WEEK", "DAY", 2},
        {"empty selects nothing", false, UnknownListValue::Shown, "", "", 2},
        {"editable takes any text", true, UnknownListValue::Shown, "WEEK", "WEEK", 2},
        {"case matters", false, UnknownListValue::Shown, "month", "month", 3},
    };
    for (const Case& c : cases) {
        QComboBox box;
        box.setEditable(c.editable);
        box.addItems({QStringLiteral("DAY"), QStringLiteral("MONTH")});
        // Starting on DAY makes the outcomes differ: an ignored WEEK leaves DAY showing, while an
        // empty value must clear it.
        box.setCurrentIndex(0);
        SetListValue(&box, QString::fromLatin1(c.value), c.unknown);
        EXPECT_EQ(ControlText(&box), QString::fromLatin1(c.shown)) << c.name;
        EXPECT_EQ(box.count(), c.count) << c.name;
    }
}
