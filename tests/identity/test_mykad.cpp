// The card-reader hand-over against the stand-in reader, in both modes.
#include "identfixture.h"
#include "core/db.h"
#include "core/install.h"
#include "core/ui/modal.h"
#include "identity/ui/ReadMyKadfrm.h"
#include <QPushButton>
#include <QTest>

namespace {
// Element order, which differs from the text file's line order: 0 is the number and 1 the name,
// whereas the file has the name on its first line and the number on its second.
const MyKadInfo kGoodCard = {"900101145678", "TAN AH KOW", "MALE", "A1234567", "CINA", "12 JALAN MAWAR", "TAMAN BUNGA",
                             "", "43000", "KAJANG", "SELANGOR", "BUDDHA", "WARGANEGARA"};
}

TEST_F(ReaderTest, TextFileGoodCardFillsTheRecordAndMovesThePhoto)
{
    ScriptedResponder r;
    useTextFile();
    mode("good");
    MyKadInfo card;
    EXPECT_TRUE(ReadMyKadCard(card, QStringLiteral("cust0.jpg")));
    EXPECT_EQ(card, kGoodCard);
    EXPECT_EQ(bytes(target()), bytes(cardPhoto_));
    // Both hand-over files must be gone after a good read, so the next card cannot pick them up.
    EXPECT_FALSE(QFile::exists(readerFolder_ + "MyKad.txt"));
    EXPECT_FALSE(QFile::exists(readerFolder_ + "Photo.jpg"));
    EXPECT_TRUE(r.prompts().isEmpty()) << r.lastText().toStdString();
}

// What each failing reader leaves: the message, the result, and never the earlier card's photo.
TEST_F(ReaderTest, TextFileReaderWithoutPhotoOrFailing)
{
    // A failing reader still gives true in text-file mode, with a message and an empty card. A
    // caller has to look at card[0] to know whether a card was read.
    const struct { const char* mode; bool result; bool filled; const char* message; } cases[] = {
        {"nophoto", true, true, nullptr},
        {"fail", true, false, "an error occur reading MyKad detail file"},
    };
    useTextFile();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ScriptedResponder r;
        // Puts a photo at the target first. It must be gone after both cases, or the new customer
        // would be shown with the previous card's picture.
        leaveEarlierPhoto();
        mode(c.mode);
        MyKadInfo card;
        EXPECT_EQ(ReadMyKadCard(card, QStringLiteral("cust0.jpg")), c.result);
        EXPECT_EQ(card[0].isEmpty(), !c.filled);
        EXPECT_FALSE(QFile::exists(target()));
        if (c.message) {
            ASSERT_EQ(r.prompts().size(), 1);
            EXPECT_TRUE(r.lastText().startsWith(QString::fromLatin1(c.message))) << r.lastText().toStdString();
        } else {
            EXPECT_TRUE(r.prompts().isEmpty());
        }
    }
}

TEST_F(ReaderTest, HangingReaderIsStoppedAndReported)
{
    ScriptedResponder r;
    useTextFile();
    mode("hang");
    MyKadInfo card;
    // Unlike a reader that fails and ends, one that has to be stopped gives false.
    EXPECT_FALSE(ReadMyKadCard(card, QStringLiteral("cust0.jpg")));
    EXPECT_TRUE(r.lastText().contains(QLatin1String("did not end within 3 seconds"))) << r.lastText().toStdString();
    EXPECT_EQ(r.lastTitle(), "Card Reader");
}

TEST_F(ReaderTest, ReaderThatCannotStartIsAFailure)
{
    ScriptedResponder r;
    useTextFile();
    // Without the execute permission the program exists but cannot be launched, which is a
    // different path from a reader that starts and fails.
    QFile(readerProgram_).setPermissions(QFile::ReadOwner | QFile::WriteOwner); // not runnable
    MyKadInfo card;
    EXPECT_FALSE(ReadMyKadCard(card, QStringLiteral("cust0.jpg")));
    ASSERT_EQ(r.prompts().size(), 1);
    EXPECT_TRUE(r.lastText().contains(QLatin1String("could not be started"))) << r.lastText().toStdString();
    EXPECT_TRUE(card[0].isEmpty());
}

TEST_F(ReaderTest, AnEarlierTextFileIsNeverReadForANewCard)
{
    ScriptedResponder r;
    useTextFile();
    // The failing reader leaves this earlier file as the only candidate; if it were read, its two
    // lines would fill elements 1 and 0.
    QFile old(readerFolder_ + "MyKad.txt");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("OLD NAME\r\n111111111111\r\n");
    old.close();
    mode("fail");
    MyKadInfo card;
    ReadMyKadCard(card, QStringLiteral("cust0.jpg"));
    EXPECT_TRUE(card[0].isEmpty());
    EXPECT_TRUE(card[1].isEmpty());
}

TEST_F(ReaderTest, TextFileLineCounts)
{
    // Fourteen lines are enough and further ones are ignored. With ten the read fails with one
    // message and the file stays on disk.
    const struct { int lines; bool ok; bool deleted; } cases[] = {{14, true, true}, {20, true, true}, {10, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        ScriptedResponder r;
        const QString path = home_ + "/MyKad.txt";
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Lines end in a lone carriage return here, so the file must be split on that as well as
        // on the CR LF pairs used in the code page test.
        for (int i = 1; i <= c.lines; ++i) f.write(QStringLiteral(" line %1 \r").arg(i).toLatin1());
        f.close();
        MyKadInfo card;
        card[12] = "kept";
        EXPECT_EQ(ReadMyKadFile(card, path), c.ok);
        // Checked for the ten-line file too: a failed read still leaves the elements filled from
        // the lines that were present. The card is not rolled back, so the result must be checked
        // before its contents are used.
        EXPECT_EQ(card[1], " line 1 ");   // blanks kept
        EXPECT_EQ(card[0], " line 2 ");
        EXPECT_EQ(card[2], " line 5 ");
        EXPECT_EQ(card[12], c.ok ? " line 14 " : "kept");
        EXPECT_EQ(QFile::exists(path), !c.deleted);
        EXPECT_EQ(r.prompts().size(), c.ok ? 0 : 1);
        if (!c.ok) EXPECT_EQ(r.lastTitle(), "MyKad Reader");
        QFile::remove(path);
    }
}

// The card file is read in the workstation's code page: Windows-1252 by default (0x92 is a
// right single quote, 0xC9 an E with acute), or the one kestrel.ini's CodePage names.
TEST_F(ReaderTest, TextFileIsReadInTheWorkstationsCodePage)
{
    // Byte 0x92 is the same quote in both pages, so only 0xC9 tells them apart: E with acute in
    // 1252, capital iota in 1253. The empty page stands for the default.
    const struct { const char* page; QString name; } cases[] = {
        {"", QStringLiteral("MARY O\u2019NEIL JOS\u00C9")},
        {"Windows-1253", QStringLiteral("MARY O\u2019NEIL JOS\u0399")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        ASSERT_TRUE(SetInstallSetting(QStringLiteral("CodePage"), QString::fromLatin1(c.page)));
        ScriptedResponder r;
        const QString path = home_ + "/MyKad.txt";
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A hex escape takes in every hex digit that follows. N and the carriage return are none,
        // so each escape ends after two digits; a letter from A to F there would be swallowed.
        f.write("MARY O\x92NEIL JOS\xC9\r\n900101145678\r\n");
        // Fills up to the fourteen lines a valid file needs.
        for (int i = 3; i <= 14; ++i) f.write(QStringLiteral("line %1\r\n").arg(i).toLatin1());
        f.close();
        MyKadInfo card;
        EXPECT_TRUE(ReadMyKadFile(card, path));
        EXPECT_EQ(card[1], c.name);
        EXPECT_EQ(card[0], "900101145678");
        EXPECT_TRUE(r.prompts().isEmpty()) << r.lastText().toStdString();
    }
    // The setting is stored outside the test's own variables, so it is emptied again to bring back
    // the default page.
    ASSERT_TRUE(SetInstallSetting(QStringLiteral("CodePage"), QString()));
}

TEST_F(ReaderTest, DatabaseGoodCardAndNullFields)
{
    useDatabase();
    const struct { const char* mode; const char* name; const char* oldIc; const char* add2; } cases[] = {
        {"good", "TAN AH KOW", "A1234567", "TAMAN BUNGA"},
        // A null field leaves its element empty and the rest of the card is read.
        {"nulls", "TAN AH KOW GMPC", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ScriptedResponder r;
        mode(c.mode);
        MyKadInfo card;
        // The database route does not write element 11, so a value already there stays; in
        // text-file mode the same element is filled from the card.
        card[11] = "untouched";
        EXPECT_TRUE(ReadMyKadCard(card, QStringLiteral("cust0.jpg")));
        EXPECT_EQ(card[0], "900101145678");
        EXPECT_EQ(card[1], c.name);
        EXPECT_EQ(card[2], "MALE");
        EXPECT_EQ(card[3], c.oldIc);
        EXPECT_EQ(card[6], c.add2);
        EXPECT_EQ(card[10], "SELANGOR");
        EXPECT_EQ(card[11], "untouched");
        EXPECT_EQ(bytes(target()), bytes(cardPhoto_));
        EXPECT_TRUE(r.prompts().isEmpty()) << r.lastText().toStdString();
        // The reader's database must be closed again after each read, whatever the card held.
        EXPECT_FALSE(Db::isOpen(ConnName::CardReader));
    }
}

TEST_F(ReaderTest, DatabaseMissingPhotoFailureHangAndSwitchedOff)
{
    useDatabase();
    // Here a failing reader gives true without a message, unlike in text-file mode, so an empty
    // card is the only sign. A hanging one gives false with a message. With the setting at "0" the
    // call gives false silently and leaves even the earlier photo alone.
    const struct { const char* mode; const char* myKad; bool result; bool filled; bool message; bool photoGone; } cases[] = {
        {"nophoto", nullptr, true, true, false, true},
        {"fail", nullptr, true, false, false, true},   // nothing written: no card, no photo
        {"hang", nullptr, false, false, true, true},
        {"good", "0", false, false, false, false},     // card reading off: nothing happens
        {"good", " 0", true, true, false, false},      // only exactly "0" switches it off
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + (c.myKad ? c.myKad : ""));
        // Removed first so that no case inherits the setting of the one before; a null myKad then
        // means no row at all, with which card reading is on.
        Exec(QStringLiteral("DELETE FROM Systemast WHERE Param = 'MyKAD'"));
        if (c.myKad) Exec(QStringLiteral("INSERT INTO Systemast (Param, Value) VALUES ('MyKAD', ?)"), {QString::fromLatin1(c.myKad)});
        ScriptedResponder r;
        leaveEarlierPhoto();
        mode(c.mode);
        MyKadInfo card;
        EXPECT_EQ(ReadMyKadCard(card, QStringLiteral("cust0.jpg")), c.result);
        EXPECT_EQ(!card[0].isEmpty(), c.filled);
        EXPECT_EQ(r.prompts().size(), c.message ? 1 : 0);
        if (c.photoGone) EXPECT_FALSE(QFile::exists(target()));
        else if (!c.filled) EXPECT_EQ(bytes(target()), "earlier card");
        EXPECT_FALSE(Db::isOpen(ConnName::CardReader));
    }
}

TEST_F(ReaderTest, PhotoLandsInTheProgramFolderWhateverTheWorkingFolder)
{
    ScriptedResponder r;
    useTextFile();
    mode("good");
    const QString keep = QDir::currentPath();
    QDir().mkpath(home_ + "/elsewhere");
    // The read gets a bare file name; resolved against this folder, the photo would end up in
    // elsewhere.
    QDir::setCurrent(home_ + "/elsewhere");
    MyKadInfo card;
    ReadMyKadCard(card, QStringLiteral("user.jpg"));
    QDir::setCurrent(keep);
    EXPECT_TRUE(QFile::exists(home_ + "/user.jpg"));
    EXPECT_FALSE(QFile::exists(home_ + "/elsewhere/user.jpg"));
}

TEST_F(ReaderTest, GuarantorSlotStagesItsPhoto)
{
    ScriptedResponder r;
    useTextFile();
    mode("good");
    // Slot 1 gives the file name guarantor1.jpg in the home folder.
    const GuarantorCard g = ReadGuarantorCard(1);
    EXPECT_TRUE(g.read());
    EXPECT_EQ(g.stagedPhoto, home_ + "/guarantor1.jpg");
    EXPECT_EQ(bytes(g.stagedPhoto), bytes(cardPhoto_));
    // The second read fails while the first one's photo is still staged. That file must go and the
    // returned path stay empty, so that the earlier guarantor's picture is not taken for the new
    // one.
    mode("fail");
    const GuarantorCard none = ReadGuarantorCard(1);
    EXPECT_FALSE(none.read());
    EXPECT_TRUE(none.stagedPhoto.isEmpty());
    EXPECT_FALSE(QFile::exists(home_ + "/guarantor1.jpg"));
}

TEST(CardNumber, LaidOutSixTwoFour)
{
    // Counted from the right: four characters, then two, then the rest, padded on the left to six.
    // "1145678" splits into 1, 14 and 5678, and the 1 gets five blanks; a longer rest such as
    // X900101 is kept whole.
    EXPECT_EQ(FormatCardNumber("900101145678"), "900101-14-5678");
    EXPECT_EQ(FormatCardNumber("1145678"), "     1-14-5678");
    EXPECT_EQ(FormatCardNumber("X900101145678"), "X900101-14-5678");
}

// The wait screen: Read runs the reader (by a real click), Exit runs nothing.
TEST_F(ReaderTest, WaitScreenReadAndExit)
{
    useTextFile();
    mode("good");
    InstallMyKadWaitScreen();
    for (const char* button : {"Command1", "Command2"}) {
        SCOPED_TRACE(button);
        ScriptedResponder r;
        QString caption;
        // Stands in for the dialog's own modal loop: the button is clicked at once and the
        // dialog's result is returned, so the test does not wait for a user.
        const auto previous = SetModalInterceptor([&](QDialog& d) -> std::optional<int> {
            caption = d.windowTitle();
            d.show();
            QTest::mouseClick(d.findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
            return d.result();
        });
        MyKadInfo card;
        // True for Exit as well, where no reader ran: once more the empty card is what tells the
        // two apart.
        EXPECT_TRUE(ReadMyKadCard(card, QStringLiteral("cust0.jpg")));
        // The interceptor holds references to this round's caption and button, so it must not
        // outlive the round.
        SetModalInterceptor(previous);
        EXPECT_EQ(caption, "Reading MyKad Detail");
        const bool read = QLatin1String(button) == QLatin1String("Command1");
        EXPECT_EQ(card[0].isEmpty(), !read);
        // Exit: the reader's file is missing, which is reported.
        EXPECT_EQ(r.prompts().size(), read ? 0 : 1);
    }
    // An empty screen takes the installed one out, so that later tests read without a dialog.
    SetMyKadWaitScreen({});
}
