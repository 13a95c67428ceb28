/*
 * Limits files and folders to their owner and group, and blanks passwords in connection strings.
 * RestrictToOwnerAndGroup does the work for existing paths; the folder, append and SQLite
 * functions create what is missing and then pass through it or set the same bits. RestrictNewFiles
 * covers what the process creates by other means.
 */
#include "core/protect.h"
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif
#include "core/db.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace {
constexpr QFileDevice::Permissions kFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
constexpr QFileDevice::Permissions kFolder = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
    | QFileDevice::ReadGroup | QFileDevice::ExeGroup;

// The permission bits that matter here (Qt's "user" bits repeat the owner's).
QFileDevice::Permissions unixBits(QFileDevice::Permissions p)
{
    // Without this mask the comparison with kFile or kFolder would fail on the extra user bits.
    return p & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
                | QFileDevice::ExeOther);
}
}

bool RestrictToOwnerAndGroup(const QString& path)
{
    const QFileInfo fi(path);
    if (!fi.exists()) return false;
    const QFileDevice::Permissions wanted = fi.isDir() ? kFolder : kFile;
    // A path that already has the wanted bits succeeds without a change, even where this process
    // could not set them.
    if (unixBits(fi.permissions()) == wanted) return true;
    return QFile::setPermissions(path, wanted);
}

bool MakeRestrictedFolder(const QString& path)
{
    if (path.isEmpty()) return false;
    QStringList made;
    // The missing levels are noted before mkpath, because afterwards new and old folders look
    // alike. With /a present and /a/b/c asked for, made holds /a/b and /a/b/c, and /a keeps its
    // permissions.
    for (QString p = QDir::cleanPath(QDir(path).absolutePath()); !QFileInfo::exists(p);) {
        made.prepend(p);
        const QString up = QFileInfo(p).absolutePath();
        // A root is its own parent, so the walk would not end without this.
        if (up == p) break;
        p = up;
    }
    if (!QDir().mkpath(path)) return false;
    for (const QString& p : made) RestrictToOwnerAndGroup(p);
    RestrictToOwnerAndGroup(path);
    return true;
}

bool AppendToRestrictedFile(const QString& path, const QByteArray& data)
{
    if (!MakeRestrictedFolder(QFileInfo(path).absolutePath())) return false;
    QFile f(path);
    if (!f.open(QIODevice::Append | QIODevice::Text)) return false;
    // Restricted before anything is in it.
    RestrictToOwnerAndGroup(path);
    // A short write counts as a failure, though part of the data may be in the file by then.
    return f.write(data) == data.size();
}

void RestrictSqliteStore(const QString& dataSource)
{
    if (!Db::isSqliteSource(dataSource)) return;
    const QString path = dataSource.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive) ? dataSource.mid(7) : dataSource;
    if (path.isEmpty() || path == QLatin1String(":memory:")) return;
    if (!QFileInfo::exists(path)) {
        // An empty file is a new database to SQLite; made here so that it is never readable by others.
        QFile f(path);
        // NewOnly makes the open fail if the file has appeared since the check, so a database just
        // made by another process is not emptied.
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return;
        f.setPermissions(kFile);
        return;
    }
    // The side files hold database content too, so they need the same limits as the main file.
    for (const QString& p : {path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm"), path + QStringLiteral("-journal")})
        if (QFileInfo::exists(p)) RestrictToOwnerAndGroup(p);
}

QString MaskConnectionString(const QString& text)
{
    // KEY=value up to the next ";", or KEY={value} where "}}" stands for "}".
    static const QRegularExpression re(QStringLiteral("((?:^|;)\\s*(?:PWD|PASSWORD)\\s*=\\s*)(\\{(?:[^}]|\\}\\})*\\}?|[^;]*)"),
                                       QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype last = 0;
    auto it = re.globalMatch(text);
    // Group 1 is the key with its equals sign and is kept; group 2 is the value and is replaced.
    // "DSN=x;PWD={a;b}}c};UID=u" becomes "DSN=x;PWD=***;UID=u". A brace that is never closed masks
    // the rest of the text.
    while (it.hasNext()) {
        const auto m = it.next();
        out += text.mid(last, m.capturedStart(2) - last);
        out += QStringLiteral("***");
        last = m.capturedEnd(2);
    }
    out += text.mid(last);
    return out;
}

void RestrictNewFiles()
{
#ifdef Q_OS_UNIX
    // Takes write from the group and everything from others: 0666 becomes 0640 and 0777 becomes
    // 0750.
    umask(027);
#endif
}
