/*
 * Supplies a stable key for the workstation in the form of a network address. A key already kept
 * in the file wins; otherwise a random one is made and saved, and the adapter's address is the
 * last resort. Both file text and raw bytes pass through the same formatting, so equal addresses
 * compare equal as text.
 */
#include "core/ui/workstation.h"
#include "core/globals.h"
#include <QDir>
#include <QFile>
#include <QNetworkInterface>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QRegularExpression>
#include <QStringList>

QString FormatMacAddress(const QByteArray& bytes)
{
    if (bytes.size() != 6) return QString();
    bool any = false;
    QStringList parts;
    for (const char b : bytes) {
        any = any || b != 0;
        // The cast keeps bytes above 0x7F positive where char is signed: 0x9C must print as 9C,
        // not as a negative number.
        parts << QStringLiteral("%1").arg(uchar(b), 2, 16, QLatin1Char('0')).toUpper();
    }
    return any ? parts.join(':') : QString();
}

QString FormatMacAddress(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^([0-9A-Fa-f]{2})([:-][0-9A-Fa-f]{2}){5}$"));
    const QString t = text.trimmed();
    if (!re.match(t).hasMatch()) return QString();
    QByteArray bytes;
    for (const auto& p : t.split(QRegularExpression(QStringLiteral("[:-]")))) bytes.append(char(p.toUInt(nullptr, 16)));
    return FormatMacAddress(bytes);
}

QString ReadAdapterAddress()
{
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        const auto f = i.flags();
        if (!(f & QNetworkInterface::IsUp) || (f & QNetworkInterface::IsLoopBack)) continue;
        const QString key = FormatMacAddress(i.hardwareAddress());
        if (!key.isEmpty()) return key;
    }
    return QString();
}

QString ReadWorkstationKey()
{
    const QString file = QDir(ReportPath.isEmpty() ? QDir::currentPath() : ReportPath).filePath(QStringLiteral("workstation.key"));
    QFile in(file);
    if (in.open(QIODevice::ReadOnly)) {
        const QString kept = FormatMacAddress(QString::fromLatin1(in.readAll()).trimmed());
        // A file whose content is not an address falls through and is replaced like a missing one.
        if (!kept.isEmpty()) return kept;
    }
    QByteArray bytes(6, 0);
    for (char& b : bytes) b = char(QRandomGenerator::system()->bounded(256));
    // For example 0x35 becomes 0x37, then 0x36. The bit set here also keeps the key from being all
    // zeros, which would format as empty.
    bytes[0] = char((uchar(bytes[0]) | 0x02) & 0xFE);  // locally administered, unicast: never an adapter's
    const QString key = FormatMacAddress(bytes);
    QSaveFile out(file);
    // The new key is returned only once commit has put the file in place; an unsaved random key
    // would change at the next call.
    if (out.open(QIODevice::WriteOnly) && out.write(key.toLatin1()) == key.size() && out.commit()) return key;
    return ReadAdapterAddress();
}
