/*
 * Turns one card read by an outside reader program into a 13-element record and a photo file in
 * the program folder. ReadMyKadCard chooses the path: with a reader folder set, the reader runs
 * inside the installed wait screen and its text file goes through ReadMyKadFile; otherwise the
 * reader fills a database table and the last row is copied. The wait screen and the time limit are
 * shared by file-level variables, so both have to be set before the read they are meant for.
 * ReadGuarantorCard builds on the same read and judges it by element 0 of the record, not by the
 * returned flag.
 */
#include "identity/mykad.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/install.h"
#include "core/outside.h"
#include "core/prompts.h"
#include "core/settings.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>

namespace {
MyKadWaitScreen g_waitScreen;
int g_timeLimitMs = 120000;

const QString kReadError = QStringLiteral("An error occur during reading myKad info");
const QString kReadTitle = QStringLiteral("Card Reader");

QString programFolderFile(const QString& name)
{
    return QDir(ReportPath.isEmpty() ? QDir::currentPath() : ReportPath).filePath(name);
}

// Common end of a failed read. The target photo is removed before the message appears, so no
// picture is left under that name while the user is still reading the text.
bool failRead(const QString& why, const QString& targetPath)
{
    QFile::remove(targetPath);
    MsgBox(kReadError + QLatin1Char('\n') + why, MsgCritical, kReadTitle);
    return false;
}

// The reader program of the text-file mode: the program the installation names, else
// MyKadReader.exe in its folder.
QString readerProgram()
{
    if (!MyKadReaderPath.isEmpty() && QFileInfo(MyKadReaderPath).isFile()) return MyKadReaderPath;
    return MyKadReaderFolder + QStringLiteral("MyKadReader.exe");
}

bool readTextFileMode(MyKadInfo& card, const QString& targetPath)
{
    const QString folder = MyKadReaderFolder;
    const QString textFile = folder + QStringLiteral("MyKad.txt");
    const QString photo = folder + QStringLiteral("Photo.jpg");
    bool ran = false, ranOk = true;
    QString why;
    // Captures local variables by reference, so the wait screen must call it before returning and
    // must not keep it. The outcome is held in ran and ranOk because the wait screen itself
    // returns nothing.
    const auto runReader = [&] {
        ran = true;
        // What an earlier read left behind is never taken for this card.
        QFile::remove(textFile);
        QFile::remove(photo);
        ranOk = RunAndWaitWithin(readerProgram(), {QStringLiteral("Read")}, g_timeLimitMs, &why);
        return ranOk;
    };
    if (g_waitScreen) g_waitScreen(runReader);
    else runReader();
    // When the screen closed without starting the reader, ran is still false and this is not
    // treated as a reader failure.
    if (ran && !ranOk) return failRead(why, targetPath);

    ReadMyKadFile(card, textFile);
    // QFile::copy does not overwrite, so the old target has to go first. The reader's own photo is
    // deleted only once the copy has succeeded.
    QFile::remove(targetPath);
    if (QFileInfo(photo).isFile() && QFile::copy(photo, targetPath)) QFile::remove(photo);
    return true;
}

bool readDatabaseMode(MyKadInfo& card, const QString& targetPath)
{
    QString setting;
    try {
        setting = QueryValue(QStringLiteral("SELECT Value FROM Systemast WHERE Param = ?"), {QStringLiteral("MyKAD")});
    } catch (const DbError& e) {
        return failRead(e.text(), targetPath);
    }
    // Only the exact text "0" switches card reading off; an empty or different value goes on. This
    // exit shows no message.
    if (setting == QLatin1String("0")) return false;

    const QString conn = ConnName::CardReader;
    const bool wasOpen = Db::isOpen(conn);
    QString err;
    // A blank setting stops the test before the open is tried, so err stays empty and the message
    // about the setting is chosen. A failed open shows the text the database gave.
    if (!wasOpen && (Sys.MyKadDatabase.trimmed().isEmpty() || !Db::open(conn, Sys.MyKadDatabase, &err)))
        return failRead(err.isEmpty() ? QStringLiteral("The card reader's database is not set: set it in the MyKadDatabase setting.")
                                      : err,
                        targetPath);
    // Closes only a connection this call opened; one that was already open stays open. The failure
    // exits below call it before showing their message.
    const auto closeIt = [&] {
        if (!wasOpen) Db::close(conn);
    };
    try {
        // Emptying the table first means that rows found after the run were not there before it.
        Exec(QStringLiteral("DELETE FROM JPNInfo"), {}, conn);
        if (!RunAndWaitWithin(Sys.MyKadPath, g_timeLimitMs, &err)) {
            closeIt();
            return failRead(err, targetPath);
        }
        const Recordset rs = OpenQuery(QStringLiteral("SELECT * FROM JPNInfo"), {}, conn);
        QFile::remove(targetPath);
        // No row leaves the record as it was, and the function still returns true. With several
        // rows the last one returned is taken.
        if (!rs.isEmpty()) {
            const int r = rs.rowCount() - 1;
            // A null column leaves its element empty; the rest of the card is read.
            const QString name = rs.text(r, QStringLiteral("NameOriginal"));
            card[0] = rs.text(r, QStringLiteral("NewIC"));
            card[1] = name.isEmpty() ? rs.text(r, QStringLiteral("NameGMPC")) : name;
            card[2] = rs.text(r, QStringLiteral("Gender"));
            card[3] = rs.text(r, QStringLiteral("OldIC"));
            card[4] = rs.text(r, QStringLiteral("Race"));
            const char* rest[] = {"Add1", "Add2", "Add3", "Postcode", "City", "State"};
            // The list order must match the record: Add1 goes to element 5, Postcode (i = 3) to 8
            // and State (i = 5) to 10. Elements 11 and 12 are not filled in this mode.
            for (int i = 0; i < 6; ++i) card[5 + i] = rs.text(r, QString::fromLatin1(rest[i]));
            const QByteArray bytes = rs.value(r, QStringLiteral("photo")).toByteArray();
            if (!bytes.isEmpty()) {
                QFile f(targetPath);
                if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
                    // The error text is taken before close(), which resets it. The file is closed
                    // before failRead deletes what was partly written.
                    const QString fileError = f.errorString();
                    f.close();
                    closeIt();
                    return failRead(fileError, targetPath);
                }
            }
        }
    } catch (const DbError& e) {
        closeIt();
        return failRead(e.text(), targetPath);
    }
    closeIt();
    return true;
}
}

// Returns the screen installed until now, so a caller can put it back later.
MyKadWaitScreen SetMyKadWaitScreen(MyKadWaitScreen screen)
{
    MyKadWaitScreen old = std::move(g_waitScreen);
    g_waitScreen = std::move(screen);
    return old;
}

void SetCardReaderTimeLimit(int ms) { g_timeLimitMs = ms; }

bool ReadMyKadFile(MyKadInfo& card, const QString& path)
{
    const auto fail = [](const QString& why) {
        MsgBox(QStringLiteral("an error occur reading MyKad detail file\n") + why, MsgCritical, QStringLiteral("MyKad Reader"));
        return false;
    };
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return fail(QStringLiteral("File not found: ") + QDir::toNativeSeparators(path));
    // The workstation's single-byte code page, as the data exporter writes; a line ends at CR,
    // CR LF or LF.
    const QString page = WorkstationCodePage();
    QStringDecoder decode(page.toLatin1().constData());
    if (!decode.isValid()) {
        f.close();
        return fail(QStringLiteral("Unknown code page ") + page);
    }
    // CR LF stands first in the pattern; otherwise it would count as two line ends and put an
    // empty line after each real one.
    QStringList lines = QString(decode(f.readAll())).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    f.close();
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast(); // the last line's own end
    // Maps a line index to its record element, -1 meaning skip. The second line (index 1) goes to
    // element 0, the new IC, and the eighth (index 7) to element 6.
    static const int elementOfLine[14] = {1, 0, 3, -1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    for (int i = 0; i < std::min<int>(14, int(lines.size())); ++i)
        if (elementOfLine[i] >= 0) card[elementOfLine[i]] = lines[i];
    // The count is tested after the copy, so a short file still fills what it has, and it stays on
    // disk because the removal comes later.
    if (lines.size() < 14) return fail(QStringLiteral("Input past end of file"));
    QFile::remove(path);
    return true;
}

bool ReadMyKadCard(MyKadInfo& card, const QString& target)
{
    BusyCursor busy;
    const QString targetPath = programFolderFile(target);
    if (!MyKadReaderFolder.isEmpty()) {
        // The normal cursor comes back before the wait screen opens, since the user has to work
        // with that screen.
        busy.restore();
        return readTextFileMode(card, targetPath);
    }
    return readDatabaseMode(card, targetPath);
}

QString FormatCardNumber(const QString& number)
{
    const QString pattern = QStringLiteral("@@@@@@-@@-@@@@");
    QString out = pattern;
    int src = int(number.size()) - 1;
    for (int i = int(pattern.size()) - 1; i >= 0; --i) {
        if (pattern[i] != QLatin1Char('@')) continue;
        // "900101145678" becomes "900101-14-5678". The short "12345" puts 2345 in the last group
        // and 1 before it, with blanks in the places left of that.
        out[i] = src >= 0 ? number[src--] : QLatin1Char(' ');
    }
    // Characters beyond the twelve places stay in front, never dropped.
    return number.left(std::max(0, src + 1)) + out;
}

QString GuarantorCardTarget(int slot) { return QStringLiteral("guarantor%1.jpg").arg(slot); }

GuarantorCard ReadGuarantorCard(int slot)
{
    GuarantorCard g;
    const QString target = GuarantorCardTarget(slot);
    ReadMyKadCard(g.card, target);
    // The staged path is set only for a record with a card number; otherwise the file is deleted,
    // so path and record agree.
    if (g.read()) g.stagedPhoto = programFolderFile(target);
    else QFile::remove(programFolderFile(target));
    return g;
}
