/*
 * Keeps the program's settings in an ini file and brings shipped files into the program folder
 * without overwriting those changed there. A setting is found by reading the file afresh on each
 * call; a write changes or adds one line and replaces the file as a whole. Shipped files are
 * compared by SHA-256, and a manifest of the digests installed earlier tells an untouched old copy
 * from a changed one. The ini path follows ReportPath, which must be set before settings are used,
 * or the current folder is taken.
 */
#include "core/install.h"
#include "core/globals.h"
#include "core/logs.h"
#include "core/protect.h"
#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QHash>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <optional>

namespace {
const QString kSection = QStringLiteral("Kestrel");

// Only a mark at the start makes a comment; in "a=b ; c" the value is "b ; c".
bool isComment(const QString& trimmed) { return trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#')); }

// The name of a "[name]" line.
std::optional<QString> sectionOf(const QString& trimmed)
{
    if (!trimmed.startsWith(QLatin1Char('[')) || !trimmed.endsWith(QLatin1Char(']'))) return std::nullopt;
    return trimmed.mid(1, trimmed.size() - 2).trimmed();
}

// The key of a "key=value" line (empty for any other line).
QString keyOf(const QString& trimmed)
{
    if (trimmed.isEmpty() || isComment(trimmed) || sectionOf(trimmed)) return QString();
    const qsizetype eq = trimmed.indexOf(QLatin1Char('='));
    // The first equals sign splits the line, so a value may hold others. A line that starts with
    // one has no key.
    return eq <= 0 ? QString() : trimmed.left(eq).trimmed();
}

// A value as written: plain, or quoted with backslash escapes (the form QSettings writes).
QString unescape(const QString& raw)
{
    const QString v = raw.trimmed();
    // An unquoted value is taken literally, backslashes included: C:\new keeps its \n as two
    // characters.
    if (!v.startsWith(QLatin1Char('"'))) return v;
    QString out;
    for (qsizetype i = 1; i < v.size(); ++i) {
        const QChar c = v.at(i);
        // Whatever follows the closing quote is ignored; when that quote is missing, the value
        // runs to the end of the line.
        if (c == QLatin1Char('"')) break;
        if (c != QLatin1Char('\\') || i + 1 >= v.size()) {
            out += c;
            continue;
        }
        const QChar e = v.at(++i);
        switch (e.unicode()) {
        case 'n': out += QLatin1Char('\n'); break;
        case 'r': out += QLatin1Char('\r'); break;
        case 't': out += QLatin1Char('\t'); break;
        case '0': out += QChar(0); break;
        case 'x': {
            // Takes up to four hex digits. For \x1f, j stops behind the f and i is set back onto
            // it, so that the loop's own step moves on to the next character. Without digits the
            // result is a null character.
            qsizetype j = i + 1;
            while (j < v.size() && j < i + 5 && QStringLiteral("0123456789abcdefABCDEF").contains(v.at(j))) ++j;
            out += QChar(char16_t(v.mid(i + 1, j - i - 1).toUInt(nullptr, 16)));
            i = j - 1;
            break;
        }
        default: out += e; break;
        }
    }
    return out;
}

// Writes a value so that unescape gives it back. Quotes are added only where the plain form would
// be read differently here or by other ini readers.
QString escape(const QString& value)
{
    // The reader trims plain values and takes a leading quote as the start of the quoted form, so
    // both cases need quotes.
    bool quote = value.trimmed() != value || value.startsWith(QLatin1Char('"'));
    QString body;
    // A hex escape reads every hex digit that follows it: a digit after one is escaped too.
    bool afterHex = false;
    for (const QChar c : value) {
        const bool hexDigit = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
                              || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
        // The character 1 followed by "AB" becomes \x1\x41\x42; written as \x1AB it would be read
        // as the single character 0x1AB. The flag stays set because the text again ends in a hex
        // escape.
        if (afterHex && hexDigit) {
            body += QStringLiteral("\\x") + QString::number(c.unicode(), 16);
            continue;
        }
        afterHex = false;
        if (c == QLatin1Char('"') || c == QLatin1Char('\\')) {
            body += QLatin1Char('\\');
            body += c;
            quote = true;
        } else if (c == QLatin1Char(';') || c == QLatin1Char(',')) {
            body += c;
            quote = true; // read as a comment or a list by other readers of ini files
        } else if (c.unicode() < 0x20) {
            quote = true;
            if (c == QLatin1Char('\n')) body += QStringLiteral("\\n");
            else if (c == QLatin1Char('\r')) body += QStringLiteral("\\r");
            else if (c == QLatin1Char('\t')) body += QStringLiteral("\\t");
            else {
                body += QStringLiteral("\\x") + QString::number(c.unicode(), 16);
                afterHex = true;
            }
        } else {
            body += c;
        }
    }
    return quote ? QLatin1Char('"') + body + QLatin1Char('"') : body;
}

// A missing file gives no lines and no error, so the first write can create it. A file that exists
// but cannot be opened sets the error, which keeps SetInstallSetting from replacing it with a file
// holding just one setting.
QStringList readLines(const QString& path, bool* crlf, QString* error)
{
    QFile f(path);
    if (!f.exists()) return {};
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = f.errorString();
        return {};
    }
    QString text = QString::fromUtf8(f.readAll());
    // A byte order mark left in front would hide the "[" of a section on the first line.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    // One CRLF anywhere makes the whole file count as CRLF, and a write then ends every line so.
    if (crlf) *crlf = text.contains(QStringLiteral("\r\n"));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // The final line break leaves an empty last piece. Kept, it would add a blank line at each
    // write.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}
}

QString InstallIniPath()
{
    return (ReportPath.isEmpty() ? QDir::currentPath() : ReportPath) + QStringLiteral("/kestrel.ini");
}

// The first match in file order wins. A key with nothing after its equals sign gives an empty
// text, not the default; a file that is missing or cannot be read gives the default.
QString InstallSetting(const QString& key, const QString& defaultValue)
{
    bool inSection = false;
    for (const QString& line : readLines(InstallIniPath(), nullptr, nullptr)) {
        const QString t = line.trimmed();
        if (const auto s = sectionOf(t)) {
            inSection = s->compare(kSection, Qt::CaseInsensitive) == 0;
            continue;
        }
        // Blank lines and comments have an empty key, which an empty key asked for would match
        // without the last test.
        if (inSection && keyOf(t).compare(key, Qt::CaseInsensitive) == 0 && !keyOf(t).isEmpty())
            return unescape(t.mid(t.indexOf(QLatin1Char('=')) + 1));
    }
    return defaultValue;
}

// Until commit succeeds the old file stays in place, so a failure at any step leaves the settings
// as they were.
bool SetInstallSetting(const QString& key, const QString& value, QString* error)
{
    const QString path = InstallIniPath();
    auto fail = [&](const QString& why) {
        if (error) *error = QStringLiteral("kestrel.ini (%1) cannot be written: %2").arg(QDir::toNativeSeparators(path), why);
        return false;
    };
    bool crlf = false;
    QString readError;
    QStringList lines = readLines(path, &crlf, &readError);
    if (!readError.isEmpty()) return fail(readError);

    const QString newLine = key + QLatin1Char('=') + escape(value);
    // lastInSection is the section's last line that is not blank. With the header at 0, a key at
    // 1, a blank line at 2 and the next header at 3, a new key goes in at 2, above the blank line.
    qsizetype sectionAt = -1, lastInSection = -1;
    bool inSection = false, done = false;
    for (qsizetype i = 0; i < lines.size() && !done; ++i) {
        const QString t = lines.at(i).trimmed();
        if (const auto s = sectionOf(t)) {
            // Only the first section of the name is edited. InstallSetting meets that one first
            // too, so the new value is the one read back.
            if (inSection) break;
            inSection = s->compare(kSection, Qt::CaseInsensitive) == 0;
            if (inSection) sectionAt = lastInSection = i;
            continue;
        }
        if (!inSection) continue;
        if (!t.isEmpty()) lastInSection = i;
        const QString k = keyOf(t);
        if (!k.isEmpty() && k.compare(key, Qt::CaseInsensitive) == 0) {
            // The key keeps the spelling the file has, whatever case the caller uses.
            lines[i] = k + QLatin1Char('=') + escape(value);
            done = true;
        }
    }
    if (!done) {
        if (sectionAt >= 0) {
            lines.insert(lastInSection + 1, newLine);
        } else {
            if (!lines.isEmpty() && !lines.last().trimmed().isEmpty()) lines << QString();
            lines << QLatin1Char('[') + kSection + QLatin1Char(']') << newLine;
        }
    }

    // The file holds secrets: whatever it was, it is written owner read-write and group read at
    // most (a stricter file stays so).
    const QFileDevice::Permissions restricted = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    const QFileInfo before(path);
    // Rights beyond the restricted set are cut and the owner's are put back: 0644 becomes 0640,
    // while 0600 stays 0600.
    const QFileDevice::Permissions perms = before.exists() ? (before.permissions() & restricted) | QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                           : restricted;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return fail(f.errorString());
    // Set before any data is written, so the secrets do not lie in a temporary file with wider
    // rights.
    if (!f.setPermissions(perms)) return fail(f.errorString());
    const QString eol = crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    const QByteArray data = (lines.join(eol) + eol).toUtf8();
    if (f.write(data) != data.size()) {
        // The reason is taken before cancelWriting can change the file's error state.
        const QString why = f.errorString();
        f.cancelWriting();
        return fail(why);
    }
    if (!f.commit()) return fail(f.errorString());
    return true;
}

namespace {
// An empty installed digest means the program never put the file there; an empty declined one
// means no newer copy has been turned down.
struct ManifestEntry {
    QString installed;  // SHA-256 of the copy installed
    QString declined;   // SHA-256 of a newer copy not installed over a changed file
};

QString digestOf(const QByteArray& data) { return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex()); }

// Only lower-case digits pass, the form digestOf writes.
bool isDigest(const QString& s)
{
    static const QString hex = QStringLiteral("0123456789abcdef");
    if (s.size() != 64) return false;
    for (const QChar c : s)
        if (!hex.contains(c)) return false;
    return true;
}

// path TAB installed digest ("-" for a file the program never installed) [TAB declined digest];
// lines that do not read so are left out (their files then count as changed here and are kept).
QHash<QString, ManifestEntry> readManifest(const QString& path)
{
    QHash<QString, ManifestEntry> out;
    QFile f(path);
    // Without a readable manifest the files here count as unknown: those equal to the shipped copy
    // are recorded again, the others are kept.
    if (!f.open(QIODevice::ReadOnly)) return out;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).remove(QLatin1Char('\r'));
        if (line.isEmpty() || isComment(line)) continue;
        const QStringList parts = line.split(QLatin1Char('\t'));
        if (parts.size() < 2 || parts.size() > 3 || parts.at(0).isEmpty()) continue;
        if (!isDigest(parts.at(1)) && parts.at(1) != QLatin1String("-")) continue;
        // "-" becomes an empty installed digest. A third part that is no digest is dropped without
        // losing the rest of the line.
        ManifestEntry e{isDigest(parts.at(1)) ? parts.at(1) : QString(), parts.size() == 3 && isDigest(parts.at(2)) ? parts.at(2) : QString()};
        out.insert(parts.at(0), e);
    }
    return out;
}

// The error pointer must not be null. The target is replaced only at commit, so a failed write
// leaves the earlier copy whole.
bool writeRestricted(const QString& path, const QByteArray& data, QString* error)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        *error = f.errorString();
        return false;
    }
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    if (f.write(data) != data.size()) {
        *error = f.errorString();
        f.cancelWriting();
        return false;
    }
    if (!f.commit()) {
        *error = f.errorString();
        return false;
    }
    RestrictToOwnerAndGroup(path);
    return true;
}

bool writeManifest(const QString& path, const QHash<QString, ManifestEntry>& entries, QString* error)
{
    QStringList paths = entries.keys();
    // QHash has no fixed order; sorting gives the same file for the same entries.
    paths.sort();
    QByteArray data = "; The files the program installed here: path, SHA-256 of the copy installed, and of a newer\n"
                      "; copy not installed because the file here was changed. Kept by the program.\n";
    for (const QString& p : paths) {
        const ManifestEntry& e = entries.value(p);
        data += (p + QLatin1Char('\t') + (e.installed.isEmpty() ? QStringLiteral("-") : e.installed) + (e.declined.isEmpty() ? QString() : QLatin1Char('\t') + e.declined)).toUtf8() + '\n';
    }
    return writeRestricted(path, data, error);
}

// Today's day log of the program folder, whatever folder the process works in.
void logLine(const QString& programFolder, const QString& text)
{
    const QString name = QFileInfo(DayLogPath(QDate::currentDate())).fileName();
    AppendToRestrictedFile(QDir(programFolder).filePath(QStringLiteral("logs/") + name), (DayLogPrefix() + text + QLatin1Char('\n')).toUtf8());
}
}

// Each shipped file takes one of four ways: absent here, it is installed; equal to the shipped
// copy, it is only recorded; equal to the copy installed before, it is replaced; otherwise it is
// kept. With A in the manifest and B shipped, a file A becomes B, but a file C stays. A failure is
// noted in the outcome and the loop goes on with the next file.
ShippedFilesOutcome InstallShippedFiles(const QString& sourceRoot, const QString& programFolder, const QStringList& folders)
{
    ShippedFilesOutcome out;
    const QDir home(programFolder);
    const QString manifestPath = home.filePath(kInstalledFilesManifest);
    QHash<QString, ManifestEntry> manifest = readManifest(manifestPath);
    // Set only when an entry differs, so a run that finds everything up to date does not rewrite
    // the manifest.
    bool changed = false;
    for (const QString& folder : folders) {
        const QDir source(sourceRoot + QLatin1Char('/') + folder);
        if (!source.exists()) continue;
        if (!MakeRestrictedFolder(home.filePath(folder))) {
            out.failed << folder;
            logLine(programFolder, QStringLiteral("The folder %1 cannot be made in the program folder; its files are not installed.").arg(folder));
            continue;
        }
        QStringList names = source.entryList(QDir::Files);
        names.sort();
        for (const QString& name : names) {
            // The manifest's key: always with a forward slash and relative, so it holds when the
            // program folder is moved.
            const QString rel = folder + QLatin1Char('/') + name;
            const QString target = home.filePath(rel);
            QFile in(source.filePath(name));
            if (!in.open(QIODevice::ReadOnly)) continue;
            const QByteArray shipped = in.readAll();
            const QString shippedDigest = digestOf(shipped);
            const bool known = manifest.contains(rel);
            const ManifestEntry entry = manifest.value(rel);
            const QFileInfo here(target);
            QString why;
            // A folder of that name, for example, can be neither compared nor replaced.
            if (here.exists() && !here.isFile()) {
                out.failed << rel;
                logLine(programFolder, QStringLiteral("%1 cannot be installed: something else has its name in the program folder.").arg(rel));
                continue;
            }
            // A file deleted here comes back this way too, even one whose newer copy was declined
            // before.
            if (!here.exists()) {
                if (!writeRestricted(target, shipped, &why)) {
                    out.failed << rel;
                    logLine(programFolder, QStringLiteral("%1 cannot be installed: %2").arg(rel, why));
                    continue;
                }
                out.installed << rel;
                manifest.insert(rel, {shippedDigest, QString()});
                changed = true;
                continue;
            }
            QFile cur(target);
            if (!cur.open(QIODevice::ReadOnly)) {
                out.failed << rel;
                logLine(programFolder, QStringLiteral("%1 cannot be read to see whether it is up to date: %2").arg(rel, cur.errorString()));
                continue;
            }
            const QString hereDigest = digestOf(cur.readAll());
            // Closed before the file is replaced below, since Windows does not let an open file be
            // replaced.
            cur.close();
            if (hereDigest == shippedDigest) {
                // Up to date (also a copy made before the program kept its list).
                if (!known || entry.installed != shippedDigest || !entry.declined.isEmpty()) {
                    // The file now counts as installed by the program, so a later version may
                    // replace it while it stays unchanged. Any declined digest is cleared.
                    manifest.insert(rel, {shippedDigest, QString()});
                    changed = true;
                }
                continue;
            }
            if (!entry.installed.isEmpty() && hereDigest == entry.installed) {
                // The copy installed before, unchanged: the newer one replaces it.
                if (!writeRestricted(target, shipped, &why)) {
                    out.failed << rel;
                    logLine(programFolder, QStringLiteral("%1 cannot be brought up to date: %2").arg(rel, why));
                    continue;
                }
                out.updated << rel;
                manifest.insert(rel, {shippedDigest, QString()});
                changed = true;
                continue;
            }
            // Changed here, or put here by hand: the lender's file stays.
            out.kept << rel;
            // The log names each declined copy once; a later copy with another digest is logged
            // again. The outcome lists the file as kept on every run.
            if (entry.declined == shippedDigest) continue;  // said before
            logLine(programFolder, QStringLiteral("%1 was changed in the program folder and is kept; the newer copy this program brings "
                                                  "is not installed.").arg(rel));
            // A file the program never installed keeps no installed digest: it stays the lender's.
            manifest.insert(rel, {entry.installed, shippedDigest});
            // The entry still holds the installed digest, so a file put back to that copy is
            // brought up to date on the next run.
            changed = true;
        }
    }
    // The manifest is written once, after all folders. If that fails, the installed files stay,
    // and the next run records them again because they equal the shipped copies.
    QString why;
    if (changed && !writeManifest(manifestPath, manifest, &why))
        logLine(programFolder, QStringLiteral("The list of installed files %1 cannot be written: %2").arg(kInstalledFilesManifest, why));
    return out;
}

// A setting that is present but blank gives the default too, as a missing one does.
QString WorkstationCodePage()
{
    const QString page = InstallSetting(QString::fromLatin1(kCodePageKey)).trimmed();
    return page.isEmpty() ? QStringLiteral("Windows-1252") : page;
}
